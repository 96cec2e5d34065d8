/*
 * Checks which delegates hear of attachment, keyboard and text events, and in what order. Field
 * stands in for a text field: it keeps the text it is given and writes each notice, prefixed with
 * its name, to a log shared by the Fields of a test. Attach and detach notices go to the Field
 * concerned, while keyboard notices reach the other living Field too.
 */
#include <string>
#include <vector>

#include "engine/InputMethod.h"
#include "engine/InputMethodDelegate.h"
#include "engine/KeyboardInfo.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class Field : public InputMethodDelegate {
public:
    Field(const std::string& name, std::vector<std::string>* log) : name_(name), log_(log) {}
    void insertText(const char* text, std::size_t len) override { text_.append(text, len); }
    // Drops one byte, not one character. Deleting twice from "héllo" takes "o" and "l", one byte
    // each, and leaves the two-byte "é" whole.
    void deleteBackward() override {
        if (!text_.empty()) text_.pop_back();
    }
    std::string getContentText() override { return text_; }
    void keyboardWillShow(KeyboardInfo& info) override { log_->push_back(name_ + ":willShow"); end = info.end; }
    void keyboardDidShow(KeyboardInfo&) override { log_->push_back(name_ + ":didShow"); }
    void keyboardWillHide(KeyboardInfo&) override { log_->push_back(name_ + ":willHide"); }
    void keyboardDidHide(KeyboardInfo&) override { log_->push_back(name_ + ":didHide"); }
    void didAttachWithIME() override { log_->push_back(name_ + ":attached"); }
    void didDetachWithIME() override { log_->push_back(name_ + ":detached"); }
    Rect end;

private:
    std::string name_;
    // Not owned; the log must outlive the Field.
    std::vector<std::string>* log_;
    std::string text_;
};

class InputMethodTest : public EngineTest {
protected:
    std::vector<std::string> log;
};

TEST_F(InputMethodTest, AttachDetachNoticesComeInOrder) {
    Field a("a", &log), b("b", &log);
    ASSERT_TRUE(a.attachWithIME());
    EXPECT_EQ(log, (std::vector<std::string>{"a:attached", "a:willShow", "b:willShow", "a:didShow", "b:didShow"}));
    // The keyboard covers the full width of 750 and 0.4 of the height: 1334 x 0.4 = 533.6.
    EXPECT_EQ(a.end, Rect(0, 0, 750, 1334 * 0.4f));
    log.clear();
    ASSERT_TRUE(b.attachWithIME());  // takes over: a is detached first, then the keyboard shows
    // No hide notices on a takeover: the keyboard stays up and the show notices are sent again.
    EXPECT_EQ(log, (std::vector<std::string>{"a:detached", "b:attached", "a:willShow", "b:willShow", "a:didShow",
                                             "b:didShow"}));
    EXPECT_EQ(attachedField(), &b);
    log.clear();
    EXPECT_FALSE(a.detachWithIME());  // not attached: nothing happens
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(b.detachWithIME());
    EXPECT_EQ(log, (std::vector<std::string>{"b:detached", "a:willHide", "b:willHide", "a:didHide", "b:didHide"}));
    EXPECT_FALSE(isKeyboardShown());
    EXPECT_EQ(attachedField(), nullptr);
}

TEST_F(InputMethodTest, TypedTextGoesToTheAttachedDelegate) {
    Field a("a", &log), b("b", &log);
    b.attachWithIME();
    typeText("héllo");
    deleteBackward(2);
    EXPECT_EQ(b.getContentText(), std::string("hél"));
    EXPECT_EQ(a.getContentText(), "");
    EXPECT_TRUE(isKeyboardShown());
}

TEST_F(InputMethodTest, AnAttachedDelegateThatDiesLeavesNoDanglingAttachment) {
    Field a("a", &log);
    {
        Field b("b", &log);
        b.attachWithIME();
        // Drops the attach notices, so the log holds just what b's destruction causes. The dying b
        // gets no notice itself, but the keyboard hides for a.
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a:willHide", "a:didHide"}));
    EXPECT_EQ(attachedField(), nullptr);
    EXPECT_FALSE(InputMethod::getInstance()->dispatchInsertText("x"));
}

}  // namespace
