/*
 * Tests the resource checker against the real resource folder and against small made-up input,
 * then looks inside the real files. The checker's scanner gets a source text with known traps, and
 * its full run gets a scratch tree that is first broken and then repaired, so both the reports and
 * their disappearance are shown. The last test goes further than existence: pictures must decode
 * to their manifest size and sounds must start like an MP3. The fixture resets the shared font
 * registry and file utilities after each test, so nothing they hold reaches the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ScratchDir.h"
#include "engine/FileUtils.h"
#include "engine/FontRegistry.h"
#include "engine/Image.h"
#include "engine/ResourceManifest.h"
#include "res/ResourceCheck.h"

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::FontRegistry::reset();
        engine::FileUtils::destroyInstance();
    }
};

// A substring match, so a test can name just the file and stay independent of the wording around
// it.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

// Puts one problem on each line for use in failure messages.
std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// Runs on the project's own sources and resources, so a new literal without its file, font map
// entry or manifest pattern fails here, and the message lists the problems found.
TEST_F(ResourcesTest, EveryNameTheGameLoadsIsInRes) {
    const auto problems = ResourceCheck::run(ZARVEL_SOURCE_DIR, std::string(ZARVEL_SOURCE_DIR) + "/res");
    EXPECT_TRUE(problems.empty()) << join(problems);
}

TEST_F(ResourcesTest, FindsResourceLiteralsOnlyInCode) {
    // A raw string lets the sample hold quotes and backslashes exactly as a source file would. The
    // quoted double quote before the .fnt name checks that a character literal does not open a
    // string and swallow what follows.
    const std::string src = R"src(
        // "commented.png" in a line comment
        /* "blocked.mp3" in a block comment */
        auto a = Sprite::create("btn_ok.png");
        auto q = '"'; auto b = "fonts/EurostileLT_Std_40.fnt";
        auto c = std::string("images/users/") + id + ".png";
        auto d = "say \"hi\".mp3";
        auto e = "not a picture";
    )src";
    // The bare ".png" is expected because the scanner judges endings only; dropping such fragments
    // is the job of run(). "images/users/" and "not a picture" lack a resource ending, and the
    // escaped quotes come back as plain ones.
    const std::vector<std::string> expected = {"btn_ok.png", "fonts/EurostileLT_Std_40.fnt", ".png", "say \"hi\".mp3"};
    EXPECT_EQ(ResourceCheck::resourceLiterals(src), expected);
}

TEST_F(ResourcesTest, ReportsEachMissingNameOnATemporaryTree) {
    ScratchDir tree;
    // Three entries are left without a file on purpose: gone.png, silent.mp3 and the middle frame
    // of the coin series. The external line covers a name that the code uses but the folder does
    // not hold.
    tree.write("res/manifest.txt",
               "picture here.png 4x4 fill=#ff0000   # a comment\n"
               "picture gone.png 4x4\n"
               "frames coin_%02d.png 1..3 8x8\n"
               "sound click.mp3 0.1 880\n"
               "sound silent.mp3 0.1 880\n"
               "external tempdirimgs/slot.png\n");
    tree.write("res/fonts/fontmap.txt", "default DejaVuSans.ttf\nfonts/Known.otf DejaVuSans.ttf\n");
    // One byte is enough as content, since the checker asks only whether the files exist.
    tree.write("res/here.png", "x");
    tree.write("res/click.mp3", "x");
    tree.write("res/coin_01.png", "x");
    tree.write("res/coin_03.png", "x");
    tree.write("res/used.jpg", "x");
    // Mixes names that resolve with three that do not: nowhere.mp3, Unknown_30.fnt and
    // star_%d.png. The fragments "pic_" and "_thumb.png" must give no report, the first for lack
    // of an ending and the second for its leading underscore.
    tree.write("widgets/KWThing.cpp",
               "void f() {\n"
               "  Sprite::create(\"here.png\"); Sprite::create(\"used.jpg\");\n"
               "  play(\"click.mp3\"); play(\"nowhere.mp3\");\n"
               "  Label::createWithTTF(\"x\", \"fonts/Known.otf\", 20);\n"
               "  Label::createWithBMFont(\"fonts/Unknown_30.fnt\", \"x\");\n"
               "  format(\"coin_%02d.png\", i); format(\"star_%d.png\", i);\n"
               "  save(\"tempdirimgs/slot.png\"); load(std::string(\"pic_\") + id + \"_thumb.png\");\n"
               "}\n");
    // Sits one level below a game folder and in a header, which shows that the scan is recursive
    // and not limited to .cpp files.
    tree.write("games/live/Screen.h", "const char* kBg = \"screens/missing_bg.png\";\n");
    // The tests folder is not among the game folders, so this name must stay unreported; scanning
    // it would give an eighth problem.
    tree.write("tests/Ignored.cpp", "auto x = \"not_scanned.png\";\n");

    // The path is joined to "res" without a separator, so it has to end in a slash.
    const auto problems = ResourceCheck::run(tree.path(), tree.path() + "res");
    const std::vector<std::string> expectedMissing = {
        "gone.png",             // manifest entry not on disk
        "coin_02.png",          // one frame of a series
        "silent.mp3",           // manifest sound not on disk
        "nowhere.mp3",          // used in code
        "fonts/Unknown_30.fnt", // not in the font map
        "star_%d.png",          // frame pattern not in the manifest
        "screens/missing_bg.png",
    };
    for (const auto& name : expectedMissing) EXPECT_TRUE(mentions(problems, name)) << name << "\n" << join(problems);
    // The exact count catches false reports, which the search for each expected name would let
    // through.
    EXPECT_EQ(problems.size(), expectedMissing.size()) << join(problems);
    EXPECT_TRUE(mentions(problems, "games/live/Screen.h"));

    // Adding the files clears every report.
    for (const char* f : {"res/gone.png", "res/coin_02.png", "res/silent.mp3", "res/nowhere.mp3", "res/screens/missing_bg.png"}) {
        tree.write(f, "x");
    }
    // The star pattern is cleared by a manifest entry and not by a file of that name. Its range
    // 0..0 expands to the single frame star_0.png, which then has to exist as well.
    tree.write("res/manifest.txt",
               "picture here.png 4x4\npicture gone.png 4x4\nframes coin_%02d.png 1..3 8x8\nframes star_%d.png 0..0 8x8\n"
               "sound click.mp3 0.1 880\nsound silent.mp3 0.1 880\nexternal tempdirimgs/slot.png\n");
    tree.write("res/star_0.png", "x");
    // A font is cleared by its line in the map alone; no file fonts/Unknown_30.fnt is written.
    tree.write("res/fonts/fontmap.txt",
               "default DejaVuSans.ttf\nfonts/Known.otf DejaVuSans.ttf\nfonts/Unknown_30.fnt DejaVuSans.ttf 30\n");
    EXPECT_TRUE(ResourceCheck::run(tree.path(), tree.path() + "res").empty())
        << join(ResourceCheck::run(tree.path(), tree.path() + "res"));
}

TEST_F(ResourcesTest, GeneratedPicturesDecodeAtTheirManifestSize) {
    const std::string res = std::string(ZARVEL_SOURCE_DIR) + "/res/";
    engine::ResourceManifest manifest;
    ASSERT_TRUE(manifest.load(res + "manifest.txt"));
    // With an empty list the loop below would pass without checking a single picture.
    ASSERT_FALSE(manifest.pictures().empty());
    for (const auto& p : manifest.pictures()) {
        SCOPED_TRACE(p.name);
        engine::Image image;
        ASSERT_TRUE(image.initWithFile(res + p.name)) << image.getError();
        // The length test guards the unsigned subtraction and asks for at least one character
        // before the ending: "a.9.png" has 7 and compares from index 1.
        const bool ninePatch = p.name.size() > 6 && p.name.compare(p.name.size() - 6, 6, ".9.png") == 0;
        // A nine-patch file carries a one-pixel marker border on each side, while the manifest
        // gives the size without it: a width of 40 means 42 pixels in the file.
        EXPECT_EQ(image.getWidth(), p.width + (ninePatch ? 2 : 0));
        EXPECT_EQ(image.getHeight(), p.height + (ninePatch ? 2 : 0));
        if (ninePatch) {
            // The corner is clear and the stretch markers are opaque black.
            const auto& px = image.getPixels();
            // Pixels take four bytes with alpha last, so index 3 is the alpha of the top left
            // corner.
            EXPECT_EQ(px[3], 0);
            bool marker = false;
            // Walks the top row between the two corners. No row offset is needed in row 0, so x =
            // 1 reads byte 7 for alpha and byte 4 for the first colour channel. One marker pixel
            // is enough.
            for (int x = 1; x <= p.width; ++x) marker |= px[x * 4 + 3] == 255 && px[x * 4] == 0;
            EXPECT_TRUE(marker);
        }
    }
    for (const auto& s : manifest.sounds()) {
        SCOPED_TRACE(s.name);
        engine::Bytes head;
        ASSERT_TRUE(engine::FileUtils::getInstance()->getDataFromFile(res + s.name, head));
        // An MP3 frame sync or an ID3 tag at the start.
        ASSERT_GE(head.size(), 3u);
        // A frame sync is eleven set bits: the whole first byte and the top three of the second,
        // so 0xFF 0xFB passes because 0xFB & 0xE0 is 0xE0. The size check above has to come first,
        // as up to three bytes are read.
        EXPECT_TRUE((head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) || (head[0] == 'I' && head[1] == 'D' && head[2] == '3'));
    }
}
