// Tests of opening the display: headless through the offscreen driver with EGL, and the
// one-line reasons given when no window can be had.
#include "device/Display.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Display, HeadlessOpensAGlEs3ContextWithoutAnyDisplayServer) {
    std::string error;
    dev::DisplayOptions o;
    o.width = 200;
    o.height = 100;
    o.headless = true;
    auto d = dev::Display::open(o, error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->width(), 200);
    EXPECT_EQ(d->height(), 100);
    EXPECT_TRUE(d->headless());
    EXPECT_NE(d->description().find("OpenGL ES"), std::string::npos) << d->description();
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    EXPECT_GE(major, 3);
    d->present();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A second, windowed display cannot share the process with the offscreen driver.
    dev::DisplayOptions windowed;
    auto w = dev::Display::open(windowed, error);
    EXPECT_FALSE(w);
    EXPECT_NE(error.find("offscreen"), std::string::npos) << error;
}

TEST(Display, WindowedWithoutADisplayServerSaysSoInOneLine) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display server is here";
    std::string error;
    dev::DisplayOptions o; // not headless
    auto d = dev::Display::open(o, error);
    EXPECT_FALSE(d);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;

    // And headless still works afterwards in the same process.
    o.headless = true;
    auto h = dev::Display::open(o, error);
    EXPECT_TRUE(h) << error;
}

} // namespace
