// Tests of opening the display: headless through the offscreen driver with EGL, and the
// one-line reasons given when no window can be had.
#include "device/Display.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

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

// Libraries opened after the program started stay loaded once pinned, those opened after an
// earlier pin too, whoever closes them.
TEST(Display, PinnedLibrariesStayLoadedWhenClosed) {
    const char* first = "libbz2.so.1.0";
    const char* later = "libpciaccess.so.0";
    void* a = dlopen(first, RTLD_NOW | RTLD_LOCAL);
    if (!a) GTEST_SKIP() << first << " is not installed";
    dev::pinLoadedLibraries();
    void* b = dlopen(later, RTLD_NOW | RTLD_LOCAL);
    if (!b) GTEST_SKIP() << later << " is not installed";
    dev::pinLoadedLibraries();
    dlclose(a);
    dlclose(b);
    EXPECT_NE(dlopen(first, RTLD_NOW | RTLD_NOLOAD), nullptr) << first;
    EXPECT_NE(dlopen(later, RTLD_NOW | RTLD_NOLOAD), nullptr) << later;
}

} // namespace
