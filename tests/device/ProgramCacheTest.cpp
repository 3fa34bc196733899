// Programs kept as binaries between runs: compiled once, linked from the binary after, and a
// kept file that is damaged or not this program's is refused and made again.
#include "DeviceFixture.h"

#include "device/GlProgram.h"
#include "device/ProgramCache.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using devtest::DeviceTest;

// One triangle covers the whole target without a vertex buffer. Ids 0, 1 and 2 give p = (0, 0),
// (2, 0) and (0, 2), hence corners at (-1, -1), (3, -1) and (-1, 3), and the square from -1 to 1
// lies inside them.
constexpr const char* kVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The product keeps uColor in use, so drawing also shows that uniforms can still be set on a
// program linked from a binary. draw() sets it to white, which leaves the constant color as it is.
constexpr const char* kRed = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 0.0, 1.0) * uColor; }
)";
constexpr const char* kGreen = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0) * uColor; }
)";

class ProgramCacheTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Neither this folder nor its parent exists when a test starts, so a cache has to make
        // both levels before it can keep a file.
        folder_ = fs::path(::testing::TempDir()) /
                  ("lastshot-programs-" + std::to_string(::getpid())) / "nested";
        fs::remove_all(folder_.parent_path());
    }
    void TearDown() override {
        fs::remove_all(folder_.parent_path());
        DeviceTest::TearDown();
    }

    // The colour a program draws over a small target.
    std::array<int, 3> draw(dev::GlProgram& program) {
        GLuint texture = 0, fbo = 0, vao = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 8, 8);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glViewport(0, 0, 8, 8);
        // The fixture's renderer has used this context before, so blending is switched off here
        // instead of being assumed off.
        glDisable(GL_BLEND);
        // Black is no test's expected color, so a program that draws nothing cannot pass.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        program.use();
        program.set("uColor", glm::vec4(1, 1, 1, 1));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::uint8_t px[4] = {};
        glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vao);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &texture);
        return {px[0], px[1], px[2]};
    }

    fs::path folder_;
};

TEST_F(ProgramCacheTest, AProgramIsCompiledOnceThenLinkedFromItsBinaryAndDrawsTheSame) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // OpenGL ES 3.0 allows a driver to offer no binary formats; nothing could then be kept, and
    // the second pass would have nothing to load.
    if (formats <= 0) GTEST_SKIP() << "this GL keeps no program binaries";
    const dev::ProgramCache cache(folder_.string());
    std::string error;
    for (const char* pass : {"compiled", "from the binary"}) {
        SCOPED_TRACE(pass);
        dev::GlProgram red;
        ASSERT_TRUE(red.build("red", kVertex, kRed, error, &cache)) << error;
        // The folder starts empty, so the first pass must compile. The second builds a new
        // GlProgram from the file the first one left.
        EXPECT_EQ(red.loadedFromCache(), std::string_view(pass) == "from the binary");
        EXPECT_TRUE(fs::is_regular_file(cache.pathOf("red", kVertex, kRed)));
        EXPECT_EQ(draw(red), (std::array<int, 3>{255, 0, 0}));
    }
    // Other sources under the same name are another program, compiled for themselves.
    dev::GlProgram green;
    // Only the fragment source differs from the kept program. If the name alone chose the file,
    // red's binary would be linked here and the draw below would come out red.
    ASSERT_TRUE(green.build("red", kVertex, kGreen, error, &cache)) << error;
    EXPECT_FALSE(green.loadedFromCache());
    EXPECT_EQ(draw(green), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramCacheTest, AKeptFileThatIsDamagedOrNotThisProgramsIsRefusedAndMadeAgain) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "this GL keeps no program binaries";
    const dev::ProgramCache cache(folder_.string());
    std::string error;
    const std::string path = cache.pathOf("red", kVertex, kRed);
    auto bytesOf = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    // The temporary stream closes at the end of the statement, so build() reads a complete file
    // afterwards.
    auto write = [](const std::string& p, const std::vector<char>& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    };
    {
        dev::GlProgram first, other;
        ASSERT_TRUE(first.build("red", kVertex, kRed, error, &cache)) << error;
        ASSERT_TRUE(other.build("green", kVertex, kGreen, error, &cache)) << error;
    }
    const std::vector<char> good = bytesOf(path);
    const std::vector<char> greens = bytesOf(cache.pathOf("green", kVertex, kGreen));
    // The cases below change bytes up to index 39 and the ninth from the end, so the file has to
    // be long enough for both to exist and lie apart.
    ASSERT_GT(good.size(), 64u);
    struct Case {
        const char* what;
        std::function<std::vector<char>()> bytes;
    };
    // Each case starts from the intact bytes and spoils one thing: the length, the header or the
    // content. The last one is a well-formed file under the wrong path, so it can only be refused
    // by telling which program it belongs to.
    const Case cases[] = {
        {"empty", [] { return std::vector<char>{}; }},
        {"cut short",
         [&] { return std::vector<char>(good.begin(), good.begin() + good.size() / 2); }},
        {"one more byte",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }},
        {"another magic",
         [&] {
             auto b = good;
             b[0] = 'X';
             return b;
         }},
        {"a byte of the binary flipped",
         [&] {
             auto b = good;
             b[b.size() - 9] ^= 0x5a;
             return b;
         }},
        {"a length past the limit",
         [&] {
             auto b = good;
             // All four bytes at 0xff read as 4294967295 in an unsigned field, whatever the byte
             // order.
             for (std::size_t i = 36; i < 40; ++i) // the header's length field
                 b[i] = static_cast<char>(0xff);
             return b;
         }},
        {"another program's file", [&] { return greens; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(path, c.bytes());
        dev::GlProgram red;
        // A refused file costs a compile, not a failure: build() still succeeds and the program
        // draws as usual.
        ASSERT_TRUE(red.build("red", kVertex, kRed, error, &cache)) << error;
        EXPECT_FALSE(red.loadedFromCache());
        EXPECT_EQ(draw(red), (std::array<int, 3>{255, 0, 0}));
        // This compares byte for byte, so it relies on the driver giving the same binary for the
        // same sources each time. It also leaves the good file in place for the next case.
        EXPECT_EQ(bytesOf(path), good) << "kept again once compiled";
        // A second build shows that the file written after the refusal is itself accepted.
        dev::GlProgram again;
        ASSERT_TRUE(again.build("red", kVertex, kRed, error, &cache)) << error;
        EXPECT_TRUE(again.loadedFromCache());
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A folder that cannot be made keeps nothing, and programs are compiled as without one.
TEST_F(ProgramCacheTest, AFolderThatCannotBeMadeKeepsNothing) {
    fs::create_directories(folder_.parent_path());
    // A regular file stands where a parent folder would have to be, so "file/programs" cannot be
    // created whatever the user's permissions.
    std::ofstream(folder_.parent_path() / "file") << "not a folder";
    for (const std::string& folder :
         {(folder_.parent_path() / "file" / "programs").string(), std::string()}) {
        SCOPED_TRACE(folder);
        const dev::ProgramCache cache(folder);
        std::string error;
        // The first pass could never load anything; only the second would show that something had
        // been kept. Compiling is expected both times, so this test needs no skip on a driver
        // without binary formats.
        for (int pass = 0; pass < 2; ++pass) {
            dev::GlProgram red;
            ASSERT_TRUE(red.build("red", kVertex, kRed, error, &cache)) << error;
            EXPECT_FALSE(red.loadedFromCache());
            EXPECT_EQ(draw(red), (std::array<int, 3>{255, 0, 0}));
        }
    }
}

} // namespace
