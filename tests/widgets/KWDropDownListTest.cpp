/*
 * Opens a drop-down list, filters it, taps on and around it, and checks its size, its rows and the
 * answer it gives. The fixture is itself the list's delegate and stores each answer as a string,
 * while a listener underneath counts the touches that the list lets through. A list starts hidden
 * and unfolds over some frames, so tests let time pass before they use its rows. A row tap or a
 * tap outside starts a fold, and the delegate hears the result only when that fold is over. The
 * last test checks the text shortening on its own, without a list on screen.
 */
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TouchListener.h"
#include "engine/Utf8.h"
#include "tests/support/EngineTest.h"
#include "widgets/DropDownCell.h"
#include "widgets/KWDropDownList.h"

using namespace engine;

namespace {

class KWDropDownListTest : public EngineTest, public KWDropDownListProtocol {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        auto* below = TouchListener::create();
        // Returns false so that the touch is counted but not claimed.
        below->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBelow;
            return false;
        };
        Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(below, 1);
        runScene(scene);
    }
    void open(const std::vector<std::string>& items, float height = 400) {
        list = KWDropDownList::create(Size(400, height), items, TextHAlignment::Right);
        ASSERT_NE(list, nullptr);
        // The anchor is the middle of the top edge, so that edge stays at y 1000 while the height
        // changes.
        list->setAnchorPoint(Vec2(0.5f, 1));
        list->setPosition(Vec2(375, 1000));
        list->setDelegate(this);
        scene->addChild(list);
        // Long enough for the unfolding to end; before that the table is not yet visible.
        advance(0.3);
    }
    // One row's height stands for all, so expected list heights are a multiple of it plus 8 for
    // the frame.
    float rowHeight() const { return list->cellSizeForTable(list->getTableView()).height; }
    // Can be null when the table holds no cell for that index, for instance after a filter has
    // removed the row.
    DropDownCell* row(int i) const { return static_cast<DropDownCell*>(list->getTableView()->cellAtIndex(i)); }

    void onDropDownListCancel(KWDropDownList*) override { answers.push_back("cancel"); }
    void onDropDownListSelect(KWDropDownList*, const std::string& item) override { answers.push_back("select " + item); }

    Scene* scene = nullptr;
    KWDropDownList* list = nullptr;
    std::vector<std::string> answers;
    int touchesBelow = 0;
};

const std::vector<std::string> kSports = {"Soccer", "Basketball", "Indoor SOCCER", "Ice Hockey", "Baseball"};

TEST_F(KWDropDownListTest, UnfoldsAfterItIsShown) {
    list = KWDropDownList::create(Size(400, 400), {"Soccer", "Basketball", "Baseball"}, TextHAlignment::Right);
    ASSERT_NE(list, nullptr);
    scene->addChild(list);
    EXPECT_FALSE(list->isVisible());
    // Still folded: the height is the frame's 8 alone. The same 8 is taken off the width for the
    // table, 400 - 8 = 392.
    EXPECT_EQ(list->getContentSize(), Size(400, 8));
    tapAt(Vec2(375, 667));  // hidden: the tap passes through
    EXPECT_EQ(touchesBelow, 1);
    advance(0.1);
    EXPECT_TRUE(list->isVisible());
    advance(0.2);
    ASSERT_TRUE(list->getTableView()->isVisible());
    EXPECT_EQ(list->getContentSize(), Size(400, rowHeight() * 3 + 8));
    EXPECT_EQ(list->getTableView()->getViewSize(), Size(392, rowHeight() * 3));
    EXPECT_EQ(list->getOpacity(), 255);
}

TEST_F(KWDropDownListTest, FilterKeepsMatchesInAnyCaseAndSizesToTheRows) {
    open(kSports);
    const float rowH = rowHeight();
    ASSERT_GT(rowH, 0);
    // Mixed case on purpose: it has to match "Soccer" as well as "SOCCER" inside a longer name.
    list->setFilter("sOc");
    EXPECT_EQ(list->getShownItems(), (std::vector<std::string>{"Soccer", "Indoor SOCCER"}));
    ASSERT_NE(row(1), nullptr);
    EXPECT_EQ(row(1)->label->getString(), "Indoor SOCCER");
    // Right alignment shows up as a label anchored at its right edge, x = 1.
    EXPECT_EQ(row(1)->label->getAnchorPoint(), Vec2(1, 0.55f));
    EXPECT_EQ(list->getContentSize().height, rowH * 2 + 8);

    list->setFilter("cricket");
    EXPECT_TRUE(list->getShownItems().empty());
    EXPECT_EQ(list->getContentSize().height, 8);
    EXPECT_EQ(list->getTableView()->cellsInUse(), 0u);

    list->setFilter("");
    EXPECT_EQ(list->getShownItems().size(), 5u);

    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i) many.push_back("Team " + std::to_string(i));
    // open() overwrites the list pointer, so the old list has to leave the scene first or it would
    // stay there beside the new one.
    list->removeFromParent();
    open(many);
    // Thirty rows need more room than the list may take, so the height stops at the 400 given to
    // create.
    EXPECT_EQ(list->getContentSize().height, 400);
}

TEST_F(KWDropDownListTest, SelectingARowAnswersOnceAfterTheFold) {
    open(kSports);
    ASSERT_NE(row(3), nullptr);
    tap(row(3));
    EXPECT_TRUE(list->isFolding());
    EXPECT_FALSE(list->getTableView()->isVisible());
    // While it folds it claims nothing: a tap outside reaches below and cancels nothing.
    tapAt(Vec2(50, 50));
    EXPECT_EQ(touchesBelow, 1);
    // No answer at 0.15 s and one at 0.25 s: the selection is reported at the end of the fold, not
    // at the tap.
    advance(0.15);
    EXPECT_TRUE(answers.empty());
    advance(0.1);
    EXPECT_EQ(answers, std::vector<std::string>{"select Ice Hockey"});
    advance(1);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(list->getContentSize(), Size(400, 8));
    EXPECT_EQ(list->getOpacity(), 0);
}

TEST_F(KWDropDownListTest, TapOutsideCancelsWithoutReachingBelow) {
    open(kSports);
    tapAt(Vec2(50, 50));
    EXPECT_EQ(touchesBelow, 0);
    tapAt(Vec2(60, 60));  // folding: this one goes through and adds no answer
    EXPECT_EQ(touchesBelow, 1);
    // Cancelling answers later than selecting does: still nothing at 0.25 s, and "cancel" by 0.35
    // s.
    advance(0.25);
    EXPECT_TRUE(answers.empty());
    advance(0.1);
    EXPECT_EQ(answers, std::vector<std::string>{"cancel"});
    advance(1);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(KWDropDownListTest, TapOnThePanelOutsideTheRowsIsKept) {
    open({"Soccer"});
    const Rect box = worldBox(list);
    tapAt(Vec2(box.getMinX() + 1, box.getMinY() + 1));  // on the frame, under the table
    EXPECT_EQ(touchesBelow, 0);
    advance(0.5);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(list->isFolding());
}

TEST_F(KWDropDownListTest, WithoutADelegateItOnlyFolds) {
    open(kSports);
    // open() made the fixture the delegate; clearing it leaves nobody to answer, yet the fold must
    // still run to its end.
    list->setDelegate(nullptr);
    tap(row(0));
    advance(0.5);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(list->getContentSize(), Size(400, 8));
}

TEST_F(KWDropDownListTest, LongTextsAreShortenedByWholeCharacters) {
    const float width = 392;
    // Shortened text has to stay below 392 - 12 = 380, measured in the list's own font.
    const float limit = width - 12;
    Label* measure = Label::createWithBMFont(KWDropDownList::kFont, "x");
    auto widthOf = [&](const std::string& s) {
        measure->setString(s);
        return measure->getContentSize().width;
    };
    std::string accented;
    // "Ñ" and "ú" take two bytes each in UTF-8, so the 72 characters fill 96 bytes and a cut by
    // bytes could split one.
    for (int i = 0; i < 12; ++i) accented += "Ñandú ";
    struct Case {
        std::string item;
        bool shortened;
    };
    for (const Case& c : {Case{"", false}, Case{"Soccer", false},
                          Case{"The quite extraordinarily long name of a tournament", true}, Case{accented, true}}) {
        const std::string shown = KWDropDownList::fitText(c.item, width, KWDropDownList::kFont);
        if (!c.shortened) {
            EXPECT_EQ(shown, c.item);
            continue;
        }
        ASSERT_GE(shown.size(), 3u) << c.item;
        EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(c.item.compare(0, kept.size(), kept), 0);
        // Cutting the original again after the same number of characters must give the same bytes;
        // half a character at the end would break the match.
        EXPECT_EQ(utf8::prefix(c.item, utf8::count(kept)), kept) << "cut inside a character";
        EXPECT_LT(widthOf(shown), limit);
        // One character more would reach the limit.
        EXPECT_GE(widthOf(utf8::prefix(c.item, utf8::count(kept) + 1) + "..."), limit);
    }
}

}  // namespace
