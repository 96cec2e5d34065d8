#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/TextMeasurer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

// The layout rules are checked with the fixed-advance measurer (0.5 x size per character, 1.2 x size
// per line), so expected sizes are exact; real fonts are covered by the measurer's own tests.
class LabelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextMeasurer::setInstance(std::make_unique<engine::FixedAdvanceMeasurer>());
    }
};

// Fixed advance at size 20: 10 points a character, 24 a line.
TEST_F(LabelTest, ContentSizeRules) {
    struct Case {
        const char* text;
        Size dimensions;
        Size expected;
    };
    const Case cases[] = {
        {"hello", Size::ZERO, Size(50, 24)},
        {"", Size::ZERO, Size(0, 24)},                      // one line high
        {"a\nbcd", Size::ZERO, Size(30, 48)},
        {"aa bb cc", Size(55, 0), Size(50, 48)},            // wraps at the blank, never wider than the width
        {"abcdefgh", Size(35, 0), Size(30, 72)},            // a long word breaks at the last character that fits
        {"hello", Size(200, 0), Size(50, 24)},              // a wrap width alone does not widen the box
        {"hello", Size(0, 100), Size(50, 24)},              // a height alone is no box either
        {"a very long text that wraps", Size(200, 100), Size(200, 100)},  // both: exactly the dimensions
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithTTF(c.text, "fonts/ITCAvantGardeStd-Bk.otf", 20, c.dimensions);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize(), c.expected) << '"' << c.text << "\" in " << c.dimensions.width << "x"
                                                   << c.dimensions.height;
    }
}

TEST_F(LabelTest, RemeasuresAtOnceOnEveryChange) {
    Label* l = Label::createWithSystemFont("ab", "Arial", 20);
    l->setString("abcd");
    EXPECT_EQ(l->getContentSize(), Size(40, 24));
    l->setFontSize(10);
    EXPECT_EQ(l->getContentSize(), Size(20, 12));
    l->setWidth(12);
    EXPECT_EQ(l->getContentSize(), Size(10, 24));
    EXPECT_EQ(l->getDimensions(), Size(12, 0));
    l->setMaxLineWidth(0);
    EXPECT_EQ(l->getContentSize(), Size(20, 12));
    EXPECT_EQ(l->getStringLength(), 4u);
    l->setString("\xC3\xA1" "b\xFF");  // two-byte letter, ASCII, one invalid byte
    EXPECT_EQ(l->getStringLength(), 3u);
}

TEST_F(LabelTest, AlignmentPlacesLinesInsideTheBox) {
    Label* l = Label::createWithTTF("ab\nabcd", "f.ttf", 20, Size(100, 100), TextHAlignment::Right,
                                    TextVAlignment::Bottom);
    EXPECT_EQ(l->lineOrigin(0), Vec2(80, 24));  // top line of two, box bottom-aligned
    EXPECT_EQ(l->lineOrigin(1), Vec2(60, 0));
    l->setHorizontalAlignment(TextHAlignment::Center);
    l->setVerticalAlignment(TextVAlignment::Top);
    EXPECT_EQ(l->lineOrigin(0), Vec2(40, 76));
}

TEST_F(LabelTest, DrawnColourIsTextColourTimesDisplayedColour) {
    RefPtr<Node> parent(Node::create());
    Label* l = Label::createWithTTF("x", "f.ttf", 10);
    parent->addChild(l);
    l->setTextColor(Color4B(255, 128, 0, 200));
    l->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(l->getDrawnColor(), Color4B(128, 128, 0, 200));
    parent->setColor(Color3B(0, 255, 255));
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(l->getDrawnColor(), Color4B(0, 128, 0, 200));
}

namespace {
// Stands for a secure text field: shows bullets, keeps the text.
class SecureLabel : public Label {
public:
    static SecureLabel* create(const std::string& text) {
        auto* l = new SecureLabel();
        l->initWith(FontKind::TTF, text, "f.ttf", 20, Size::ZERO, TextHAlignment::Left, TextVAlignment::Top);
        l->autorelease();
        return l;
    }

protected:
    std::string displayedText() const override {
        std::string bullets;
        for (std::size_t i = 0; i < getString().size(); ++i) bullets += "\xE2\x80\xA2";
        return bullets;
    }
};
}  // namespace

TEST_F(LabelTest, DumpShowsTextFontAndNeverSecureText) {
    Scene* scene = Scene::create();
    runScene(scene);
    Label* title = Label::createWithTTF("Say \"hi\"\nnow", "fonts/a.ttf", 30.5f);
    title->setPosition(375, 1200);
    scene->addChild(title);
    SecureLabel* pw = SecureLabel::create("hunter2");
    registerSecret("hunter2");
    scene->addChild(pw);
    EXPECT_EQ(scene->dump(),
              "Scene pos=(0,0) size=(750,1334)\n"
              "  Label pos=(375,1200) size=(122,73.2) text=\"Say \\\"hi\\\"\\nnow\" font=\"fonts/a.ttf\" fontSize=30.5\n"
              "  Label pos=(0,0) size=(70,24) text=\"\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"
              "\xE2\x80\xA2\xE2\x80\xA2\" font=\"f.ttf\" fontSize=20\n");
    std::string snapshot = dump();
    EXPECT_EQ(snapshot.find("size=(122"), std::string::npos) << "snapshot dumps leave out measured sizes";
    EXPECT_EQ(snapshot.find("hunter2"), std::string::npos);
}
