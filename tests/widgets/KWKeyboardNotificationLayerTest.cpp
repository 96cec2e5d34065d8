/*
 * Taps and types into a small form to check how the keyboard layer moves focus, shows its cursor
 * and calls its hooks. A tap on a field reports the old field as unselected and the new one as
 * selected, makes the placeholder transparent, attaches the keyboard and builds a cursor label.
 * Typing or deleting hides that cursor at once, and a step about 0.1 s later moves it behind the
 * new text and shows it again. That is why tests advance time before they read its position. The
 * form writes every hook call into one list, which tests clear after their set-up taps.
 */
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TextField.h"
#include "tests/support/EngineTest.h"
#include "widgets/KWKeyboardNotificationLayer.h"

using namespace engine;

namespace {

const char* kFont = "fonts/ITCAvantGardeStd-Md.otf";

// A form as the game's forms are built: fields made in the constructor, hooks recorded.
class TestForm : public KWKeyboardNotificationLayer {
public:
    // The constructor has already added the fields when init runs. The order matters: a field
    // added after init can still take the focus, but its typing is not reported.
    static TestForm* create(bool cursorOn = true) {
        return finishCreate(new TestForm(cursorOn), [](TestForm* f) { return f->init(); });
    }

    void onFieldSelected(Node* node) override { calls.push_back("selected " + nameOf(node)); }
    void onFieldUnselected(Node* node) override { calls.push_back("unselected " + nameOf(node)); }
    void onTextFieldChange(TextField* field) override { calls.push_back("change " + nameOf(field)); }
    // Returning true refuses the text. The base method runs first in either case, so the cursor is
    // hidden and brought back even for refused text. One digit is enough to refuse the whole
    // insertion.
    bool onTextFieldInsertText(TextField* field, const char* text, std::size_t len) override {
        KWKeyboardNotificationLayer::onTextFieldInsertText(field, text, len);
        // Refuses digits, as a form with a letters-only field would.
        return std::string(text, len).find_first_of("0123456789") != std::string::npos;
    }

    TextField* name = nullptr;
    TextField* secret = nullptr;
    TextField* amount = nullptr;
    std::vector<std::string> calls;

private:
    explicit TestForm(bool cursorOn) {
        // The first two fields have no fixed size, so their width follows the text. The third is
        // 300 wide whatever it holds, which lets a test pin the cursor to its right edge.
        name = add("Name", Size::ZERO, TextHAlignment::Left, Vec2(200, 1000));
        secret = add("Password", Size::ZERO, TextHAlignment::Left, Vec2(200, 800));
        secret->setSecureTextEntry(true);
        amount = add("Amount", Size(300, 50), TextHAlignment::Right, Vec2(375, 600));
        if (!cursorOn) setCursorEnabled(false);
    }
    TextField* add(const char* placeholder, const Size& dims, TextHAlignment align, const Vec2& pos) {
        TextField* f = TextField::create(placeholder, dims, align, kFont, 30);
        // The placeholder doubles as the node name, which is what nameOf writes into the call
        // list.
        f->setName(placeholder);
        f->setAnchorPoint(Vec2(0, 0.5f));
        f->setPosition(pos);
        addChild(f);
        return f;
    }
    // The layer passes null when no field had the focus before; that is logged as "none".
    static std::string nameOf(Node* n) { return n ? n->getName() : "none"; }
};

class KeyboardLayerTest : public EngineTest {
protected:
    TestForm* show(bool cursorOn = true) {
        scene = Scene::create();
        form = TestForm::create(cursorOn);
        scene->addChild(form);
        runScene(scene);
        return form;
    }
    Vec2 centreOf(Node* n) const {
        const Rect b = worldBox(n);
        return Vec2(b.getMidX(), b.getMidY());
    }
    // Where the cursor belongs behind a left-aligned field's shown text.
    float endOfText(TextField* f) const { return f->getBoundingBox().getMinX() + f->getContentSize().width + 2; }
    float middleOf(TextField* f) const { return f->getBoundingBox().getMidY(); }

    Scene* scene = nullptr;
    TestForm* form = nullptr;
};

TEST_F(KeyboardLayerTest, TapFocusesTheFieldAndDragsChangeNothing) {
    struct Case {
        Vec2 offset;
        bool focuses;
    };
    // Each axis has its own limit of 15, and 15 itself still counts as a tap. The move (15, -15)
    // is about 21 long and focuses, while 15.5 along one axis does not.
    const Case cases[] = {
        {{15, -15}, true},
        {{-15, 15}, true},
        {{15.5f, 0}, false},
        {{0, -15.5f}, false},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        // Every case has to start without focus. The list is cleared after closing, so that a hook
        // called by closing does not count for the case.
        form->closeKeyboard();
        form->calls.clear();
        const Vec2 start = centreOf(form->name);
        touchDown(1, start);
        touchUp(1, start + c.offset);
        EXPECT_EQ(form->getFocusedField() == form->name, c.focuses);
        EXPECT_EQ(attachedField() == form->name, c.focuses);
        EXPECT_EQ(form->getCursor() != nullptr, c.focuses);
        // A drag calls no hook at all, not even the one for unselecting.
        EXPECT_EQ(form->calls.empty(), !c.focuses);
    }
}

TEST_F(KeyboardLayerTest, FocusColoursPlaceholdersAndPutsTheCursorBehindTheText) {
    show();
    for (TextField* f : {form->name, form->secret, form->amount}) EXPECT_EQ(f->getPlaceholderColor(), Color4B(200, 200, 200, 255));
    // Set before the tap, so the new cursor has to find the end of text that is already there.
    form->name->setString("Al");
    tap(form->name);
    EXPECT_EQ(form->calls, (std::vector<std::string>{"unselected none", "selected Name"}));
    EXPECT_EQ(form->name->getPlaceholderColor(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(form->secret->getPlaceholderColor(), Color4B(200, 200, 200, 255));
    EXPECT_EQ(attachedField(), form->name);
    EXPECT_TRUE(isKeyboardShown());
    Label* cursor = form->getCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->getString(), "|");
    EXPECT_EQ(cursor->getColor(), Color3B(150, 50, 50));
    EXPECT_TRUE(cursor->isVisible());
    EXPECT_NEAR(cursor->getPositionX(), endOfText(form->name), 0.01);
    EXPECT_NEAR(cursor->getPositionY(), middleOf(form->name), 0.01);
    EXPECT_EQ(cursor->getNumberOfRunningActions(), 1u);  // the blink
    // The blink is nearly transparent at 0.5 s and nearly opaque again at 0.75 s.
    advance(0.5);
    EXPECT_LT(cursor->getOpacity(), 20);
    advance(0.25);
    EXPECT_GT(cursor->getOpacity(), 235);
}

TEST_F(KeyboardLayerTest, TypingAndDeletingHideTheCursorUntilItMovesToTheNewEnd) {
    show();
    tap(form->name);
    form->calls.clear();
    // Typing moves this same label, so the pointer serves for the whole test; a new tap on a field
    // would rebuild the cursor.
    Label* cursor = form->getCursor();
    typeText("Bob");
    EXPECT_EQ(form->name->getString(), "Bob");
    EXPECT_FALSE(cursor->isVisible());
    advance(0.1);
    EXPECT_TRUE(cursor->isVisible());
    EXPECT_NEAR(cursor->getPositionX(), endOfText(form->name), 0.01);
    const float afterBob = cursor->getPositionX();

    deleteBackward();
    EXPECT_EQ(form->name->getString(), "Bo");
    EXPECT_FALSE(cursor->isVisible());
    advance(0.1);
    EXPECT_TRUE(cursor->isVisible());
    EXPECT_NEAR(cursor->getPositionX(), endOfText(form->name), 0.01);
    EXPECT_LT(cursor->getPositionX(), afterBob);

    // Refused: the text stays, the cursor comes back where it was.
    typeText("7");
    EXPECT_EQ(form->name->getString(), "Bo");
    advance(0.1);
    EXPECT_TRUE(cursor->isVisible());
    EXPECT_NEAR(cursor->getPositionX(), endOfText(form->name), 0.01);
    // One entry each for "Bob", the deletion and the refused "7": an insertion counts once however
    // long it is, and a refused one is reported too.
    EXPECT_EQ(form->calls, (std::vector<std::string>{"change Name", "change Name", "change Name"}));
}

TEST_F(KeyboardLayerTest, QuickTypingKeepsOneStepThatUsesTheLatestText) {
    show();
    tap(form->name);
    Label* cursor = form->getCursor();
    typeText("a");
    // Letters arrive at 0, 0.05 and 0.10 s, closer together than the cursor's delay. At 0.20 s the
    // cursor must stand behind "abc", not behind a text that an earlier letter left.
    advance(0.05);
    typeText("b");
    EXPECT_FALSE(cursor->isVisible());
    advance(0.05);
    typeText("c");
    advance(0.1);
    EXPECT_TRUE(cursor->isVisible());
    EXPECT_NEAR(cursor->getPositionX(), endOfText(form->name), 0.01);
    EXPECT_EQ(form->name->getString(), "abc");
}

TEST_F(KeyboardLayerTest, SecureFieldCursorCountsOneBulletPerByte) {
    show();
    tap(form->secret);
    struct Case {
        const char* typed;
        std::size_t bullets;
    };
    // The count follows the bytes of the stored string, so a single accented letter yields two
    // bullets.
    const Case cases[] = {{"abc", 3}, {"\xC3\xA9", 2}};  // three letters; one two-byte "é"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form->secret->setString("");
        typeText(c.typed);
        advance(0.1);
        ASSERT_EQ(form->secret->getString().size(), c.bullets);
        // The field shows as many bullets; the cursor stands right behind them.
        std::string shown;
        for (std::size_t i = 0; i < c.bullets; ++i) shown += "\xE2\x80\xA2";
        // Same font and size as the field, so equal widths mean an equal number of bullets.
        Label* probe = Label::createWithSystemFont(shown, kFont, 30);
        EXPECT_NEAR(form->secret->getContentSize().width, probe->getContentSize().width, 0.01);
        EXPECT_NEAR(form->getCursor()->getPositionX(), endOfText(form->secret), 0.01);
    }
}

TEST_F(KeyboardLayerTest, RightAlignedFieldKeepsTheCursorOnItsRightEdge) {
    show();
    tap(form->amount);
    // The field starts at x 375 and is 300 wide, so the edge is at 675. There is no gap of 2 here,
    // unlike behind left-aligned text.
    const float edge = form->amount->getBoundingBox().getMaxX();
    EXPECT_NEAR(form->getCursor()->getPositionX(), edge, 0.01);
    typeText("12345");  // refused by the form
    typeText("abcdef");
    advance(0.1);
    EXPECT_EQ(form->amount->getString(), "abcdef");
    EXPECT_NEAR(form->getCursor()->getPositionX(), edge, 0.01);
}

TEST_F(KeyboardLayerTest, TappingTheFocusedFieldAgainRebuildsTheCursorAndKeepsTheKeyboard) {
    show();
    tap(form->name);
    form->calls.clear();
    tap(form->name);
    EXPECT_EQ(form->calls, (std::vector<std::string>{"unselected Name", "selected Name"}));
    EXPECT_EQ(attachedField(), form->name);
    EXPECT_TRUE(isKeyboardShown());
    ASSERT_NE(form->getCursor(), nullptr);
    int cursors = 0;
    // Text fields pass the cast to Label as well, so they are ruled out; what is left is the
    // cursor, and a second one would mean the old label was not removed.
    for (Node* n : form->getChildren())
        if (dynamic_cast<Label*>(n) && !dynamic_cast<TextField*>(n)) ++cursors;
    EXPECT_EQ(cursors, 1);
}

TEST_F(KeyboardLayerTest, TapOutsideEveryFieldClosesTheKeyboard) {
    show();
    tap(form->secret);
    form->calls.clear();
    // Far below the lowest field, which is at y 600.
    tapAt(Vec2(700, 100));
    EXPECT_EQ(form->calls, std::vector<std::string>{"unselected Password"});
    EXPECT_EQ(form->getFocusedField(), nullptr);
    EXPECT_EQ(attachedField(), nullptr);
    EXPECT_FALSE(isKeyboardShown());
    EXPECT_EQ(form->getCursor(), nullptr);
    for (TextField* f : {form->name, form->secret, form->amount}) EXPECT_EQ(f->getPlaceholderColor(), Color4B(200, 200, 200, 255));
}

TEST_F(KeyboardLayerTest, DisabledCursorStillFocusesAndOpensTheKeyboard) {
    show(false);
    tap(form->name);
    EXPECT_EQ(attachedField(), form->name);
    EXPECT_EQ(form->name->getPlaceholderColor(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(form->getCursor(), nullptr);
    typeText("x");
    // Longer than the cursor's delay, so a step started by the typing would have run by now.
    advance(0.2);
    EXPECT_EQ(form->getCursor(), nullptr);
}

TEST_F(KeyboardLayerTest, FieldAddedAfterInitTakesTheFocusButReportsNoTyping) {
    show();
    TextField* late = TextField::create("Late", kFont, 30);
    late->setName("Late");
    late->setAnchorPoint(Vec2(0, 0.5f));
    late->setPosition(200, 400);
    form->addChild(late);
    tap(late);
    EXPECT_EQ(attachedField(), late);
    // Dropped here because the tap itself calls the selection hooks; the check below is about
    // typing alone.
    form->calls.clear();
    typeText("hi");
    EXPECT_EQ(late->getString(), "hi");
    EXPECT_TRUE(form->calls.empty());
}

TEST_F(KeyboardLayerTest, DyingLayerLeavesNoFieldOnTheKeyboard) {
    show();
    tap(form->name);
    typeText("x");  // leaves the cursor step pending
    form->removeFromParent();
    // Gives a step left behind by the form the frames it needs to fire. The form pointer must not
    // be used after the removal, so the checks ask the fixture instead.
    stepFrames(10);
    EXPECT_EQ(attachedField(), nullptr);
    EXPECT_FALSE(isKeyboardShown());
}

}  // namespace
