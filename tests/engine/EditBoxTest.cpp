/*
 * Checks how the edit box reports typing, limits its text and opens and closes the keyboard. A
 * delegate turns each callback into one short line, so a test can compare the exact order of
 * events. The box is driven through the fixture's taps and typed text, and tests clear the log
 * after opening the keyboard when the opening itself is of no interest.
 */
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/TextField.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class Notes : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("began"); }
    // Logs the whole text after the change, not just the typed part.
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed " + text); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back("ended"); }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// A 400 x 80 box centred at (375, 667).
class EditBoxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        NineSliceSprite* background = NineSliceSprite::create("whitepixel.9.png");
        // A fatal failure here ends SetUp() and makes gtest skip the test body, so a null box is
        // never used.
        ASSERT_NE(background, nullptr);
        box = EditBox::create(Size(400, 80), background);
        ASSERT_NE(box, nullptr);
        box->setFont("fonts/ITCAvantGardeStd-Md.otf", 30);
        box->setPlaceHolder("Amount?");
        box->setPosition(375, 667);
        box->setDelegate(&notes);
        scene->addChild(box);
        runScene(scene);
    }

    Scene* scene = nullptr;
    EditBox* box = nullptr;
    Notes notes;
};

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    struct Case {
        const char* name;
        int max;
        std::vector<std::string> typed;
        std::string text;
        Log log;
    };
    // Limit 5: "ab" takes two places and the next three characters fill the rest, so the last two
    // are dropped. The kept text is 5 characters but 9 bytes, so a byte count would cut it too
    // early.
    const Case cases[] = {
        {"cut inside one insert", 5, {"ab", "\xC3\xB1\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80x"},
         "ab\xC3\xB1\xC3\xA9\xE2\x82\xAC", {"changed ab", "changed ab\xC3\xB1\xC3\xA9\xE2\x82\xAC"}},
        {"full box reports nothing", 2, {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "z"},
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", {"changed \xF0\x9F\x98\x80\xF0\x9F\x98\x80"}},
        {"no limit", 0, {"12345", "678901"}, "12345678901", {"changed 12345", "changed 12345678901"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setText("");
        box->setMaxLength(c.max);
        box->openKeyboard();
        // Cleared after opening, so "began" is not part of the expected logs.
        notes.log.clear();
        for (const std::string& t : c.typed) typeText(t);
        EXPECT_EQ(box->getText(), c.text);
        EXPECT_EQ(notes.log, c.log);
        box->closeKeyboard();
    }
}

TEST_F(EditBoxTest, BeganChangedEndedReturnInOrder) {
    tap(box);
    EXPECT_EQ(attachedField(), box);
    typeText("1");
    typeText("2");
    deleteBackward();
    // Return closes the keyboard as well, and "ended" is reported before "return".
    pressReturn();
    EXPECT_EQ(notes.log, (Log{"began", "changed 1", "changed 12", "changed 1", "ended", "return"}));
    EXPECT_FALSE(isKeyboardShown());
    EXPECT_EQ(box->getText(), "1");
}

TEST_F(EditBoxTest, ClosingOrAnotherFieldGivesEndedOnly) {
    box->openKeyboard();
    box->closeKeyboard();
    EXPECT_EQ(notes.log, (Log{"began", "ended"}));

    notes.log.clear();
    TextField* other = TextField::create("", "fonts/ITCAvantGardeStd-Md.otf", 20);
    scene->addChild(other);
    box->openKeyboard();
    // Attaching another field ends editing in the box without a "return", just as closing does.
    other->attachWithIME();
    EXPECT_EQ(notes.log, (Log{"began", "ended"}));
    EXPECT_EQ(attachedField(), other);
}

TEST_F(EditBoxTest, OnlyATapInsideAVisibleBoxOpensTheKeyboard) {
    struct Case {
        const char* name;
        Vec2 down;
        Vec2 up;
        bool visible;
        bool opens;
    };
    // The box covers x from 175 to 575 and y from 627 to 707, so (100, 667) and (375, 800) are
    // outside. Both the press and the release have to be inside for the keyboard to open.
    const Case cases[] = {
        {"inside", Vec2(375, 667), Vec2(375, 667), true, true},
        {"outside", Vec2(100, 667), Vec2(100, 667), true, false},
        {"slid out before release", Vec2(375, 667), Vec2(375, 800), true, false},
        {"hidden", Vec2(375, 667), Vec2(375, 667), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setVisible(c.visible);
        touchDown(1, c.down);
        touchUp(1, c.up);
        EXPECT_EQ(attachedField() == box, c.opens);
        // Detaches the box, so a row that opened it cannot make the next one look open.
        box->closeKeyboard();
    }
}

TEST_F(EditBoxTest, SetTextReportsNothingAndIsNotCut) {
    box->setMaxLength(2);
    box->openKeyboard();
    notes.log.clear();
    // Five characters against a limit of 2: the limit applies to typing, while text set by code is
    // kept whole and not reported.
    box->setText("12345");
    EXPECT_EQ(box->getText(), "12345");
    EXPECT_TRUE(notes.log.empty());
}

TEST_F(EditBoxTest, PasswordShowsBulletsAndThePlaceholderShowsWhenEmpty) {
    EXPECT_EQ(box->getShownLabel()->getString(), "Amount?");
    box->setInputFlag(EditBox::InputFlag::Password);
    box->openKeyboard();
    typeText("s\xC3\xA9");
    // Two bullets for two characters, though the second one takes two bytes.
    EXPECT_EQ(box->getShownLabel()->getString(), "\xE2\x80\xA2\xE2\x80\xA2");
    // The typed text must not show up in the scene dump either.
    EXPECT_EQ(dump().find("s\xC3\xA9"), std::string::npos);
    deleteBackward(2);
    EXPECT_EQ(box->getShownLabel()->getString(), "Amount?");
}

TEST_F(EditBoxTest, LeavingTheSceneEndsEditing) {
    box->openKeyboard();
    // The scene may hold the last reference, so box is not used after this.
    box->removeFromParent();
    EXPECT_EQ(notes.log, (Log{"began", "ended"}));
    EXPECT_FALSE(isKeyboardShown());
}

}  // namespace
