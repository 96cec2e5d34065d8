/*
 * Types into a text field through the harness's keyboard and checks the text, the display and the
 * questions the field puts to its delegate. The delegate logs each question before answering, so
 * refused changes appear in the log as well. Each test starts with the field in a running scene,
 * already attached to the keyboard, and with an empty log. Text is UTF-8, so several checks depend
 * on the difference between characters and bytes.
 */
#include <string>
#include <vector>

#include "engine/TextField.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Records every question and answers with the scripted refusals.
class Gate : public TextFieldDelegate {
public:
    // In these callbacks true means refuse, so the default flags let everything through.
    bool onTextFieldAttachWithIME(TextField*) override {
        log.push_back("attach");
        return refuseAttach;
    }
    bool onTextFieldDetachWithIME(TextField*) override {
        log.push_back("detach");
        return false;
    }
    bool onTextFieldInsertText(TextField*, const char* text, std::size_t len) override {
        // The length is passed along with the pointer, so the string is built from both and does
        // not rely on a terminator.
        log.push_back("insert " + std::string(text, len));
        // refuseReturn matches only a line break that arrives alone, which works because the field
        // asks about a return separately from the text around it.
        return refuseInsert || (refuseReturn && std::string(text, len) == "\n");
    }
    bool onTextFieldDeleteBackward(TextField*, const char* text, std::size_t len) override {
        log.push_back("delete " + std::string(text, len) + " " + std::to_string(len));
        return refuseDelete;
    }

    std::vector<std::string> log;
    bool refuseAttach = false;
    bool refuseInsert = false;
    bool refuseReturn = false;
    bool refuseDelete = false;
};

class TextFieldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        field = TextField::create("Code?", "fonts/ITCAvantGardeStd-Md.otf", 30);
        ASSERT_NE(field, nullptr);
        field->setDelegate(&gate);
        scene->addChild(field);
        runScene(scene);
        ASSERT_TRUE(field->attachWithIME());
        // Attaching has just logged "attach"; clearing it lets tests compare the log from their
        // first keystroke.
        gate.log.clear();
    }

    Scene* scene = nullptr;
    TextField* field = nullptr;
    Gate gate;
};

TEST_F(TextFieldTest, RefusedChangesLeaveTheTextAsItWas) {
    typeText("ab");
    gate.refuseInsert = true;
    typeText("cd");
    EXPECT_EQ(field->getString(), "ab");
    gate.refuseInsert = false;
    gate.refuseDelete = true;
    deleteBackward();
    EXPECT_EQ(field->getString(), "ab");
    // Typed text is asked about as one piece, not letter by letter, and a refused piece is dropped
    // whole.
    EXPECT_EQ(gate.log, (std::vector<std::string>{"insert ab", "insert cd", "delete b 1"}));
}

TEST_F(TextFieldTest, DeleteTakesOneWholeCharacterAndIsNotAskedWhenEmpty) {
    typeText("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a, e acute, euro, emoji: 10 bytes
    EXPECT_EQ(field->getCharCount(), 4u);
    // One deletion more than there are characters. The fifth finds the field empty, so the log
    // holds only four deletes, with 4, 3, 2 and 1 bytes.
    deleteBackward(5);
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(gate.log, (std::vector<std::string>{"insert a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                                                  "delete \xF0\x9F\x98\x80 4", "delete \xE2\x82\xAC 3",
                                                  "delete \xC3\xA9 2", "delete a 1"}));
}

TEST_F(TextFieldTest, ReturnIsAskedOnItsOwnAndClosesTheKeyboardWhenAccepted) {
    struct Case {
        const char* name;
        std::string typed;
        bool refuseReturn;
        std::string text;
        bool attached;
        std::vector<std::string> log;
    };
    // Typed text is split at the line break. In "ab\ncd" the field asks for "ab", then for the
    // return; accepting that detaches the keyboard, and "cd" is neither asked about nor inserted.
    // The line break does not enter the text in any case.
    const Case cases[] = {
        {"accepted", "\n", false, "", false, {"insert \n", "detach"}},
        {"refused", "\n", true, "", true, {"insert \n"}},
        {"text then return", "ab\ncd", false, "ab", false, {"insert ab", "insert \n", "detach"}},
        {"text then refused return", "ab\n", true, "ab", true, {"insert ab", "insert \n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setString("");
        // An accepted return in the previous case closed the keyboard. After a refused one the
        // field is still attached, and attaching again must also report success.
        ASSERT_TRUE(field->attachWithIME());
        gate.log.clear();
        gate.refuseReturn = c.refuseReturn;
        typeText(c.typed);
        EXPECT_EQ(field->getString(), c.text);
        EXPECT_EQ(field->isAttached(), c.attached);
        EXPECT_EQ(isKeyboardShown(), c.attached);
        EXPECT_EQ(gate.log, c.log);
    }
}

TEST_F(TextFieldTest, SecureTextShowsOneBulletPerByteAndNeverTheText) {
    field->setSecureTextEntry(true);
    typeText("p\xC3\xA9");  // 2 characters, 3 bytes
    EXPECT_EQ(field->getString(), "p\xC3\xA9");
    const std::string shown = dump();
    // Three bullets of three bytes each (E2 80 A2): the mask counts the bytes of the text, not its
    // two characters.
    EXPECT_NE(shown.find("text=\"\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find("p\xC3\xA9"), std::string::npos);
}

TEST_F(TextFieldTest, PlaceholderShowsInItsColourWhileEmpty) {
    field->setPlaceholderColor(Color4B(10, 20, 30, 255));
    field->setTextColor(Color4B(200, 0, 0, 255));
    // Taken while the placeholder is showing, to compare with the width once text has been typed
    // and deleted again.
    const float placeholderWidth = field->getContentSize().width;
    EXPECT_NE(dump().find("text=\"Code?\""), std::string::npos);
    // The getter reports the colour now in use, so the text colour set above stays hidden until
    // something is typed.
    EXPECT_EQ(field->getTextColor(), Color4B(10, 20, 30, 255));
    typeText("a");
    EXPECT_EQ(field->getTextColor(), Color4B(200, 0, 0, 255));
    // The content size follows the string on display, and "a" is narrower than "Code?".
    EXPECT_LT(field->getContentSize().width, placeholderWidth);
    deleteBackward();
    EXPECT_EQ(field->getTextColor(), Color4B(10, 20, 30, 255));
    EXPECT_EQ(field->getContentSize().width, placeholderWidth);
}

TEST_F(TextFieldTest, RefusedAttachKeepsTheKeyboardClosed) {
    // The fixture has already attached the field, so it must be detached before a new attach can
    // be refused.
    field->detachWithIME();
    gate.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_FALSE(isKeyboardShown());
    EXPECT_EQ(attachedField(), nullptr);
}

TEST_F(TextFieldTest, LeavingTheSceneDetaches) {
    field->removeFromParent();
    // Asks the harness rather than the field, which need not outlive its removal from the scene.
    EXPECT_FALSE(isKeyboardShown());
    EXPECT_EQ(attachedField(), nullptr);
}

}  // namespace
