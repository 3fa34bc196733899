// Tests of text layout with the DejaVu fonts: size steps, line breaking, alignment and the
// errors for missing font files.
#include "DeviceFixture.h"

#include "device/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using dev::Text;

namespace {

std::string fontDir() {
    std::string error;
    auto dir = dev::DataPaths::fromProcess().findFontDir(error);
    EXPECT_TRUE(dir) << error;
    return dir.value_or("");
}

class TextTest : public devtest::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        std::string error;
        ASSERT_TRUE(text_.open(fontDir(), error)) << error;
    }
    struct Extent {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    };
    Extent layout(std::string_view s, Text::Style style, Text::Box box) {
        quads_.clear();
        text_.layout(s, style, box, quads_);
        Extent e;
        for (const auto& q : quads_) {
            e.x0 = std::min(e.x0, q.x0), e.y0 = std::min(e.y0, q.y0);
            e.x1 = std::max(e.x1, q.x1), e.y1 = std::max(e.y1, q.y1);
        }
        return e;
    }
    Text text_;
    std::vector<Text::Quad> quads_;
};

TEST_F(TextTest, SizesRoundUpToARasterStep) {
    EXPECT_EQ(Text::rasterSize(12), 13);
    EXPECT_EQ(Text::rasterSize(13), 13);
    EXPECT_EQ(Text::rasterSize(1), 10);
    EXPECT_EQ(Text::rasterSize(500), 128);
}

TEST_F(TextTest, WrappingBreaksAtSpacesToFitTheWidth) {
    const std::string words = "MOVE TO THE MARKED BUILDING AND CLEAR IT";
    Text::Style s;
    s.pixelSize = 24;
    s.wrap = true;
    Extent wide = layout(words, s, {0, 0, 2000, 100});
    std::size_t glyphs = quads_.size();
    Extent narrow = layout(words, s, {0, 0, 200, 100});
    EXPECT_EQ(quads_.size(), glyphs) << "the same glyphs, on more lines";
    EXPECT_LE(narrow.x1, 200.5f);
    float lineHeight = text_.lineHeight(s);
    EXPECT_GT(narrow.y1 - narrow.y0, (wide.y1 - wide.y0) + 2 * lineHeight);
    // Without wrapping the text runs past the box on one line.
    s.wrap = false;
    Extent oneLine = layout(words, s, {0, 0, 200, 100});
    EXPECT_GT(oneLine.x1, 400.f);
    EXPECT_NEAR(oneLine.y1 - oneLine.y0, wide.y1 - wide.y0, 1.f);
    // A word longer than the line is broken inside.
    s.wrap = true;
    Extent word = layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ", s, {0, 0, 100, 100});
    EXPECT_LE(word.x1, 100.5f);
    EXPECT_EQ(quads_.size(), 26u);
}

TEST(TextFit, ALineWiderThanItsBoxShrinksInProportionDownToTheFloor) {
    struct Case {
        float size, natural, box, want;
    } cases[] = {
        {24, 100, 200, 24},     // fits: its own size
        {24, 200, 200, 24},     // exactly as wide as the box
        {24, 240, 200, 20},     // a sixth too wide: a sixth smaller
        {30, 400, 300, 22.5f},  // a quarter smaller
        {24, 1000, 200, 14.4f}, // far too wide: held at the floor (0.6)
        {24, 300, 0, 14.4f},    // a box with no width: the floor, not zero
        {24, 0, 200, 24},       // nothing to draw
        {0, 300, 200, 0},       // no size stays no size
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Text::shrinkToWidth(c.size, c.natural, c.box), c.want)
            << c.size << " px, " << c.natural << " wide in " << c.box;
    EXPECT_FLOAT_EQ(Text::shrinkToWidth(24, 1000, 200, 0.f), 4.8f) << "no floor";
}

TEST_F(TextTest, TextThatOverrunsItsBoxIsGivenTheLargestSizeThatFits) {
    const std::string words = "THE CONVOY LEAVES AT DAWN: STOP IT BEFORE IT REACHES THE BRIDGE";
    Text::Style s;
    s.pixelSize = 24;
    // One line: shrunk until it spans the box, no further.
    const float natural = text_.measureWidth(words, s);
    Text::Style fitted = s;
    fitted.pixelSize = text_.fitPixelSize(words, s, {0, 0, natural * 0.8f, 40});
    EXPECT_LT(fitted.pixelSize, 24.f);
    EXPECT_LE(text_.measureWidth(words, fitted), natural * 0.8f + 1.f);
    EXPECT_GT(text_.measureWidth(words, fitted), natural * 0.7f);
    EXPECT_FLOAT_EQ(text_.fitPixelSize(words, s, {0, 0, natural + 10, 40}), 24.f);
    // Wrapped: shrunk until its lines fit the height; a roomy box keeps the size.
    s.wrap = true;
    const float height = text_.measureHeight(words, s, 300);
    EXPECT_FLOAT_EQ(text_.fitPixelSize(words, s, {0, 0, 300, height + 2}), 24.f);
    const float smaller = text_.fitPixelSize(words, s, {0, 0, 300, height * 0.7f});
    EXPECT_LT(smaller, 24.f);
    EXPECT_GE(smaller, 24.f * Text::kFitFloor);
    fitted = s;
    fitted.pixelSize = smaller;
    EXPECT_LE(text_.measureHeight(words, fitted, 300), height * 0.7f + 0.5f);
    // One line in a box shorter than a line keeps its size.
    EXPECT_FLOAT_EQ(text_.fitPixelSize("GO", s, {0, 0, 300, 10}), 24.f);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInsideTheBox) {
    Text::Style s;
    s.pixelSize = 30;
    const Text::Box box{100, 50, 600, 300};
    struct Case {
        Text::Align a;
        Text::VAlign v;
    };
    for (auto c : {Case{Text::Align::Left, Text::VAlign::Top},
                   Case{Text::Align::Centre, Text::VAlign::Middle},
                   Case{Text::Align::Right, Text::VAlign::Bottom}}) {
        s.align = c.a;
        s.valign = c.v;
        Extent e = layout("Mission 4", s, box);
        float w = text_.measureWidth("Mission 4", s);
        SCOPED_TRACE(static_cast<int>(c.a));
        if (c.a == Text::Align::Left) {
            EXPECT_NEAR(e.x0, box.x, 3);
        }
        if (c.a == Text::Align::Centre) {
            EXPECT_NEAR((e.x0 + e.x1) / 2, box.x + box.width / 2, 3);
        }
        if (c.a == Text::Align::Right) {
            EXPECT_NEAR(e.x0 + w, box.x + box.width, 3);
        }
        if (c.v == Text::VAlign::Top) {
            EXPECT_NEAR(e.y1, box.y + box.height, 2);
        }
        if (c.v == Text::VAlign::Middle) {
            EXPECT_NEAR((e.y0 + e.y1) / 2, box.y + box.height / 2, 3);
        }
        if (c.v == Text::VAlign::Bottom) {
            EXPECT_NEAR(e.y0, box.y, 2);
        }
    }
}

TEST_F(TextTest, MeasuringAndOddInput) {
    Text::Style s;
    s.pixelSize = 20;
    float a = text_.measureWidth("FIRE", s);
    EXPECT_GT(a, 30);
    EXPECT_GT(text_.measureWidth("FIRE FIRE", s), 2 * a);
    s.bold = true;
    EXPECT_GT(text_.measureWidth("FIRE", s), a);
    s.pixelSize = 40;
    EXPECT_GT(text_.measureWidth("FIRE", s), 1.8f * a);
    // Broken UTF-8 becomes replacement marks rather than being dropped or read past the end.
    layout(std::string("A\xff\xc3"), s, {0, 0, 500, 100});
    EXPECT_EQ(quads_.size(), 3u);
    layout("", s, {0, 0, 500, 100});
    EXPECT_TRUE(quads_.empty());
    layout("Ünïcödé €", s, {0, 0, 500, 100});
    EXPECT_EQ(quads_.size(), 8u);
}

// Glyphs made ahead in slices, each stopped when its time is up, lay out as if made on the spot;
// a text already made needs no slice at all.
TEST_F(TextTest, WarmingAheadStopsWhenTimeIsUpAndResumes) {
    const std::string words = "BRIEFING: Ann\xc3\xa9"
                              "e 42";
    Text::Style s;
    s.pixelSize = 30;
    s.bold = true;
    const std::size_t count = 18; // code points, the accented letter one of them
    int asked = 0;
    std::size_t at = 0, slices = 0;
    while (at < count && slices < 100) {
        at = text_.warm(words, s, at, [&] { return ++asked % 3 == 0; });
        ++slices;
    }
    EXPECT_EQ(at, count);
    EXPECT_GT(slices, 3u) << "each slice stops once its time is up";
    asked = 0;
    EXPECT_EQ(text_.warm(words, s, 0, [&] { return ++asked > 0; }), count);
    EXPECT_EQ(asked, 0) << "nothing left to make, so no time asked for";

    Text fresh;
    std::string error;
    ASSERT_TRUE(fresh.open(fontDir(), error)) << error;
    std::vector<Text::Quad> direct;
    fresh.layout(words, s, {0, 0, 600, 60}, direct);
    layout(words, s, {0, 0, 600, 60});
    ASSERT_EQ(quads_.size(), direct.size());
    for (std::size_t i = 0; i < direct.size(); ++i) {
        EXPECT_FLOAT_EQ(quads_[i].x0, direct[i].x0) << i;
        EXPECT_FLOAT_EQ(quads_[i].x1 - quads_[i].x0, direct[i].x1 - direct[i].x0) << i;
        EXPECT_FLOAT_EQ(quads_[i].y1 - quads_[i].y0, direct[i].y1 - direct[i].y0) << i;
    }
    // A size of nothing makes nothing and says it is done.
    s.pixelSize = 0;
    EXPECT_EQ(text_.warm(words, s, 0, {}), count);
}

TEST(TextFonts, AMissingFontFileIsNamed) {
    namespace fs = std::filesystem;
    auto dir = fs::path(::testing::TempDir()) / "lastshot_fonts";
    fs::create_directories(dir);
    fs::remove(dir / Text::kBoldFile);
    fs::copy_file(fs::path(fontDir()) / Text::kRegularFile, dir / Text::kRegularFile,
                  fs::copy_options::overwrite_existing);
    Text t;
    std::string error;
    EXPECT_FALSE(t.open(dir.string(), error));
    EXPECT_NE(error.find((dir / Text::kBoldFile).string()), std::string::npos) << error;
    EXPECT_FALSE(t.isOpen());

    // A file that is there but is not a font, or is empty.
    for (const char* content : {"not a font", ""}) {
        SCOPED_TRACE(content);
        std::ofstream(dir / Text::kBoldFile, std::ios::trunc) << content;
        EXPECT_FALSE(t.open(dir.string(), error));
        EXPECT_NE(error.find("cannot read font file"), std::string::npos) << error;
        EXPECT_NE(error.find(Text::kBoldFile), std::string::npos) << error;
        EXPECT_FALSE(t.isOpen());
    }
    // Mended, it opens.
    fs::copy_file(fs::path(fontDir()) / Text::kBoldFile, dir / Text::kBoldFile,
                  fs::copy_options::overwrite_existing);
    EXPECT_TRUE(t.open(dir.string(), error)) << error;
    fs::remove_all(dir);
}

} // namespace
