/*
 * Checks that the font names used by the game lead to usable font files and that text is measured
 * with the real widths of those fonts. The registry turns a name into a file and, for bitmap
 * names, a fixed point size; the FreeType measurer then lays out text with that entry. The fixture
 * loads the project's own resources, installs the measurer and collects log lines, and undoes all
 * of this afterwards because these services are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScratchDir.h"
#include "engine/FileUtils.h"
#include "engine/FontRegistry.h"
#include "engine/FreeTypeMeasurer.h"
#include "engine/Log.h"
#include "engine/TextMeasurer.h"

using engine::FileUtils;
using engine::FontRegistry;
using engine::TextMeasurer;

namespace {

const std::vector<std::string> kTrueTypeNames = {
    "fonts/ITCAvantGardeStd-Demi.otf", "fonts/ITCAvantGardeStd-Md.otf",     "fonts/ITCAvantGardeStd-Bk.otf",
    "fonts/ITCAvantGardeStd-Bold.otf", "fonts/ITCAvantGardeStd-BoldCn.otf", "fonts/EurostileLTStd-DemiOblique.otf",
};
// Each size repeats the number at the end of its name, so a mapping to the wrong size is caught:
// "..._Std_22.fnt" must give 22.
const std::vector<std::pair<std::string, float>> kBitmapNames = {
    {"fonts/ITC_Avant_Garde_Gothic_Std_22.fnt", 22.f},   {"fonts/ITC_Avant_Garde_Gothic_Std_30.fnt", 30.f},
    {"fonts/ITC_Avant_Garde_Gothic_Std_40.fnt", 40.f},   {"fonts/ITC_Avant_Garde_Gothic_Std_Book_30.fnt", 30.f},
    {"fonts/EurostileLT_Std_40.fnt", 40.f},              {"fonts/EurostileLT_Std_45.fnt", 45.f},
    {"fonts/ITCAvantGardeStd-Demi_25.fnt", 25.f},        {"fonts/ITCAvantGardeStd-Demi_28.fnt", 28.f},
    {"fonts/ITCAvantGardeStd-Md_28.fnt", 28.f},          {"fonts/EurostileLTDemi_oblic_Std_40.fnt", 40.f},
    {"fonts/EurostileLTStd-DemiOblique_26.fnt", 26.f},
};

class FontTest : public ::testing::Test {
protected:
    // The log sink is in place before the measurer is installed, so messages from that step are
    // collected too. A failed assertion here keeps the test body from running without a measurer.
    void SetUp() override {
        FileUtils::getInstance()->setResourceRoot(ZARVEL_SOURCE_DIR);
        FileUtils::getInstance()->setSearchPaths({"res/"});
        FontRegistry::reset();
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        ASSERT_TRUE(engine::installFreeTypeMeasurer());
    }
    void TearDown() override {
        TextMeasurer::setInstance(nullptr);
        FontRegistry::reset();
        FileUtils::destroyInstance();
        // The sink holds a pointer to this fixture and must be removed before the fixture is
        // destroyed.
        engine::setLogSink(nullptr);
    }
    // Goes through the installed TextMeasurer instance. With wrap left at 0 the text is broken
    // only at its own line breaks.
    static engine::TextLayout measure(const std::string& text, const std::string& font, float size, float wrap = 0) {
        return TextMeasurer::instance().layout(text, font, size, wrap);
    }
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(FontTest, EveryGameFontIsMappedToAnInstalledFont) {
    auto& reg = FontRegistry::getInstance();
    // The streamed message is evaluated only when the check fails, and then the list has a front
    // element.
    EXPECT_TRUE(reg.problems().empty()) << reg.problems().front();
    for (const auto& name : kTrueTypeNames) {
        SCOPED_TRACE(name);
        auto e = reg.find(name);
        // An assertion rather than an expectation, because the lines below dereference the
        // optional.
        ASSERT_TRUE(e.has_value());
        EXPECT_FALSE(e->isBitmap());
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(e->file));
    }
    for (const auto& [name, size] : kBitmapNames) {
        SCOPED_TRACE(name);
        auto e = reg.find(name);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->pointSize, size);
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(e->file));
    }
    // Finding mapped names must not log anything; log lines are for names that fall back.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(FontTest, UnknownNamesUseTheDefaultAndAreLoggedOnce) {
    auto& reg = FontRegistry::getInstance();
    const auto& def = reg.resolve("Arial");
    EXPECT_FALSE(def.file.empty());
    EXPECT_FALSE(def.isBitmap());
    reg.resolve("Arial");
    // The third use of the same unknown name, this time through the measurer. It must not add a
    // log line, so Arial and Nope.otf together make two.
    measure("abc", "Arial", 20);
    reg.resolve("fonts/Nope.otf");
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("Arial"), std::string::npos);
    EXPECT_NE(logLines[1].find("fonts/Nope.otf"), std::string::npos);
    // The default measures like any mapped font.
    EXPECT_GT(measure("abc", "Arial", 20).width, 0.f);
}

// A map line with a mistake is refused and reported, whereas a line naming a font that is not
// installed is reported but still gives an entry.
TEST_F(FontTest, MapLinesAreCheckedAndAMissingFileKeepsTheBitmapSize) {
    ScratchDir dir;
    const std::string map = dir.write("fontmap.txt",
                                      "# comment\n"
                                      "default DejaVuSans.ttf\n"
                                      "good.otf   URWGothic-Book.otf  # trailing comment\n"
                                      "abs.otf    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf\n"
                                      "nosize.fnt URWGothic-Book.otf\n"
                                      "sized.otf  URWGothic-Book.otf 20\n"
                                      "badsize.fnt URWGothic-Book.otf 2x\n"
                                      "gone.fnt   NotInstalled.otf 33\n"
                                      "lonely\n");
    auto& reg = FontRegistry::getInstance();
    ASSERT_TRUE(reg.loadMap(map));
    // The five are nosize.fnt (a bitmap name without a size), sized.otf (a size where none
    // belongs), badsize.fnt ("2x" is no number), gone.fnt (file not found) and lonely (no file
    // given).
    EXPECT_EQ(reg.problems().size(), 5u);
    EXPECT_TRUE(reg.find("good.otf").has_value());
    EXPECT_EQ(reg.find("abs.otf")->file, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    for (const char* refused : {"nosize.fnt", "sized.otf", "badsize.fnt", "lonely"}) {
        EXPECT_FALSE(reg.find(refused).has_value()) << refused;
    }
    // The entry keeps its size of 33 while its file becomes the default's, the same one an
    // unmapped name gets, so text keeps roughly its intended size.
    const auto& gone = reg.resolve("gone.fnt");
    EXPECT_EQ(gone.pointSize, 33.f);
    EXPECT_EQ(gone.file, reg.resolve("Unmapped").file);
}

TEST_F(FontTest, MeasuresRealProportionalAdvances) {
    const std::string demi = "fonts/ITCAvantGardeStd-Demi.otf";
    // Equal letter counts with different widths show that glyph widths are used and not a fixed
    // width per character.
    EXPECT_GT(measure("WWWW", demi, 30).width, measure("iiii", demi, 30).width);
    EXPECT_GT(measure("Bracket Bucks", demi, 30).width, measure("Bracket", demi, 30).width);
    EXPECT_GT(measure("Bracket", demi, 40).width, measure("Bracket", demi, 30).width);
    EXPECT_NE(measure("Bracket", demi, 30).width, measure("Bracket", "fonts/EurostileLTStd-DemiOblique.otf", 30).width);
    // Line height grows with the size, and a text of n lines is n line heights high.
    const auto one = measure("A", demi, 20);
    const auto two = measure("A", demi, 40);
    // Doubling the size from 20 to 40 must double the line height; the small tolerance allows for
    // rounding.
    EXPECT_NEAR(two.lineHeight, 2 * one.lineHeight, 1e-3);
    EXPECT_GT(one.lineHeight, 0.f);
    EXPECT_FLOAT_EQ(measure("a\nb\nc", demi, 20).height, 3 * one.lineHeight);
    // A character the font lacks still takes the fallback glyph's room.
    EXPECT_GT(measure("\xEE\x80\x80", demi, 30).width, 0.f);
    EXPECT_EQ(measure("", demi, 30).width, 0.f);
}

TEST_F(FontTest, WrappingSplitsIntoLinesThatFit) {
    const std::string font = "fonts/ITCAvantGardeStd-Bk.otf";
    const std::string text = "Sorry, you do not have enough BB$ to enter this game.";
    const auto single = measure(text, font, 28);
    ASSERT_EQ(single.lines.size(), 1u);
    // Chosen to force at least three lines: if the single line is 500 wide, wrap is 200 and two
    // lines could hold only 400.
    const float wrap = single.width / 2.5f;
    const auto wrapped = measure(text, font, 28, wrap);
    EXPECT_GE(wrapped.lines.size(), 3u);
    // The extra 0.001 absorbs float rounding when glyph widths are added up.
    for (const auto& line : wrapped.lines) EXPECT_LE(line.width, wrap + 1e-3f);
    EXPECT_LE(wrapped.width, wrap + 1e-3f);
    EXPECT_GT(wrapped.height, single.height);
}

TEST_F(FontTest, BitmapNamesMeasureWithTheirMappedFontAndSize) {
    const std::string text = "8 in a row";
    // The size argument of 0 is ignored for a bitmap name; the 30 comes from the font map, which
    // is why the result equals the outline font measured at 30.
    const auto bitmap30 = measure(text, "fonts/ITC_Avant_Garde_Gothic_Std_30.fnt", 0);
    const auto ttf30 = measure(text, "fonts/ITCAvantGardeStd-Demi.otf", 30);
    EXPECT_FLOAT_EQ(bitmap30.width, ttf30.width);
    EXPECT_FLOAT_EQ(bitmap30.lineHeight, ttf30.lineHeight);
    // The size passed for a bitmap name does not change it.
    EXPECT_FLOAT_EQ(measure(text, "fonts/ITC_Avant_Garde_Gothic_Std_30.fnt", 12).width, bitmap30.width);
    EXPECT_GT(measure(text, "fonts/ITC_Avant_Garde_Gothic_Std_40.fnt", 0).width, bitmap30.width);
}
