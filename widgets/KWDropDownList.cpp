/*
 * Shows a list that unfolds, lets the player pick a text and folds up again. init builds it folded
 * and hidden, and a short timer then calls desplegar, which grows the frame and afterwards calls
 * reload to fit the table to the entries. A tap on a row leads to tableCellTouched, a tap outside
 * to close; both set folding_, run replegar and tell the delegate after a delay. items_ keeps the
 * full list, while shownItems_ is the filtered part that the table reads.
 */
#include "widgets/KWDropDownList.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/Easing.h"
#include "engine/EventDispatcher.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Touch.h"
#include "engine/Utf8.h"
#include "widgets/DropDownCell.h"
#include "widgets/KWContentSizeTo.h"

using namespace engine;

namespace {

constexpr float kFoldedHeight = 8.f;
constexpr float kInset = 4.f;
constexpr float kMoveSeconds = 0.2f;
// As long as the fold itself, so the answer comes about when the list has closed.
constexpr float kSelectDelay = 0.2f;
constexpr float kCloseDelay = 0.3f;

// ASCII case only; other bytes pass unchanged so UTF-8 stays whole.
std::string lowered(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Measured from a sample text in the list's font, plus half its height as spacing. Gives 0 when
// the font cannot be loaded.
float rowHeight() {
    Label* sample = Label::createWithBMFont(KWDropDownList::kFont, "asgdas");
    return sample ? sample->getContentSize().height * 1.5f : 0.f;
}

}  // namespace

KWDropDownList* KWDropDownList::create(const Size& size, const std::vector<std::string>& items,
                                       TextHAlignment alignment) {
    return finishCreate(new KWDropDownList(), [&](KWDropDownList* l) { return l->init(size, items, alignment); });
}

bool KWDropDownList::init(const Size& size, std::vector<std::string> items, TextHAlignment alignment) {
    if (!initWithFile("bbwinsBg.9.png")) return false;
    setColor(Color3B(0, 0, 250));
    setCascadeOpacityEnabled(true);
    // Copied first and moved second; the other way round would leave items_ empty.
    items_ = items;
    shownItems_ = std::move(items);
    alignment_ = alignment;

    listener_.reset(TouchListener::create());
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_.get(), this);

    foldedSize_ = Size(size.width, kFoldedHeight);
    fullSize_ = size;
    // Stays invisible while the frame is folded; reload replaces it once the list is open.
    table_ = makeTable(fullSize_.height, false);

    setContentSize(foldedSize_);
    setVisible(false);
    scheduleOnce(
        [this](float) {
            setVisible(true);
            desplegar();
        },
        0.01f, "showDropDown");
    return true;
}

// Leaves a margin of kInset on each side: a 200 by 100 list gets a 192 by 92 table at (4, 4).
TableView* KWDropDownList::makeTable(float height, bool visible) {
    TableView* table = TableView::create(this, Size(fullSize_.width - 2 * kInset, height - 2 * kInset));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    table->setCascadeOpacityEnabled(true);
    table->setPosition(Vec2(kInset, kInset));
    table->setVisible(visible);
    // The cast picks the table's own delegate interface from the base classes of the list.
    table->setDelegate(static_cast<TableViewDelegate*>(this));
    addChild(table);
    return table;
}

bool KWDropDownList::touchBegan(Touch* touch) {
    // Hidden, or already folding after its answer: the touch is not the list's.
    if (!isVisible() || folding_) return false;
    const Vec2 local = convertTouchToNodeSpace(touch);
    const Size& s = getContentSize();
    if (Rect(0, 0, s.width, s.height).containsPoint(local)) return true;
    // Claimed, so the tap that closes the list reaches nothing below it.
    close([](KWDropDownList* list) { list->cancelTouch(); });
    return true;
}

// Growing and fading in run side by side, but the table waits for the end of the growth, since its
// size is fixed and it would stick out of a frame still opening.
void KWDropDownList::desplegar() {
    folding_ = false;
    // Ends a fold still in progress, which would otherwise pull the size the other way.
    stopAllActions();
    auto* grow = Eased::create(KWContentSizeTo::create(kMoveSeconds, fullSize_), Easing::SineOut);
    auto* open = CallFunction::create([this]() {
        if (table_) table_->setVisible(true);
        reload();
    });
    runAction(Sequence::create({grow, open}));
    runAction(FadeIn::create(kMoveSeconds));
}

// Hides the table before the frame shrinks, because the table does not shrink with it. It does not
// set folding_; its callers do so first.
void KWDropDownList::replegar() {
    if (table_) table_->setVisible(false);
    stopAllActions();
    runAction(Eased::create(KWContentSizeTo::create(kMoveSeconds, foldedSize_), Easing::SineOut));
    runAction(Eased::create(FadeOut::create(kMoveSeconds), Easing::SineOut));
}

// Replaces the table by one that fits the entries, up to the full height. With rows of 30 and a
// full height of 200, three entries need 3 * 30 + 8 = 98, while ten would need 308 and are held at
// 200. No entries leave a frame of 8.
void KWDropDownList::reload() {
    const float height =
        std::min(fullSize_.height, rowHeight() * static_cast<float>(shownItems_.size()) + 2 * kInset);
    if (table_) {
        // Cut off first, so the old table cannot call the list if something still holds it after
        // the removal.
        table_->setDataSource(nullptr);
        table_->setDelegate(static_cast<TableViewDelegate*>(nullptr));
        table_->removeFromParent();
        table_ = nullptr;
    }
    setContentSize(Size(fullSize_.width, height));
    table_ = makeTable(height, true);
    table_->reloadData();
}

// Keeps the entries that contain the text anywhere, in their original order and without regard to
// ASCII case. An empty text is found in each entry and so restores the full list. It searches
// items_, so a shorter text brings entries back.
void KWDropDownList::setFilter(const std::string& text) {
    const std::string needle = lowered(text);
    shownItems_.clear();
    for (const std::string& item : items_) {
        if (lowered(item).find(needle) != std::string::npos) shownItems_.push_back(item);
    }
    reload();
}

void KWDropDownList::close(const std::function<void(KWDropDownList*)>& callback) {
    // Set at once, so that touches during the fold are no longer taken.
    folding_ = true;
    replegar();
    // The callback is copied into the timer because the caller's object may be gone by then. The
    // delay is longer than the fold, so it runs on a closed list.
    scheduleOnce(
        [this, callback](float) {
            if (callback) callback(this);
        },
        kCloseDelay, "showDropDown");
}

void KWDropDownList::cancelTouch() {
    if (delegate_) delegate_->onDropDownListCancel(this);
}

int KWDropDownList::numberOfCellsInTableView(TableView*) { return static_cast<int>(shownItems_.size()); }

// The row is 8 narrower than the table: a 200 wide list has a 192 wide table and rows of 184.
// Without a table the same width is worked out from the full size.
Size KWDropDownList::cellSizeForTable(TableView* table) {
    const float width = (table ? table->getViewSize().width : fullSize_.width - 2 * kInset) - 8;
    return Size(width, rowHeight());
}

// Returns the text unchanged if it fits into the cell less 12 for the margins. Otherwise it tries
// longer and longer beginnings with dots and takes the last one that fits.
std::string KWDropDownList::fitText(const std::string& item, float cellWidth, const std::string& fontFile) {
    if (item.empty()) return "";
    const float limit = std::floor(cellWidth - 12);
    Label* measure = Label::createWithBMFont(fontFile, item);
    if (!measure) return item;
    if (measure->getContentSize().width < limit) return item;
    // Shortened by whole characters, never inside one.
    const std::size_t length = utf8::count(item);
    for (std::size_t n = 1; n < length; ++n) {
        measure->setString(utf8::prefix(item, n) + "...");
        if (measure->getContentSize().width >= limit) {
            // n is the first length that is too wide, so n - 1 was the last good one: if four
            // characters overflow, "abcdef" becomes "abc...". If even one does not fit, the result
            // is empty.
            return n == 1 ? std::string() : utf8::prefix(item, n - 1) + "...";
        }
    }
    return item;
}

// Reuses a cell that has scrolled out of view where the table offers one. Such a cell still
// carries its old row, so text, colours, position and highlight are all set again below.
TableViewCell* KWDropDownList::tableCellAtIndex(TableView* table, int idx) {
    if (idx < 0 || idx >= static_cast<int>(shownItems_.size())) return nullptr;
    const std::string& item = shownItems_[idx];
    auto* cell = dynamic_cast<DropDownCell*>(table->dequeueCell());
    if (!cell) cell = DropDownCell::create(item, fullSize_.width - 2 * kInset, kFont, alignment_);
    if (!cell) return nullptr;
    cell->selectionBackground->setColor(selectionColor_);
    cell->label->setColor(textColor_);
    // Keeps the whole entry beside the shortened text that the label shows.
    cell->fullText = item;
    cell->label->setString(fitText(item, cell->cellWidth, cell->fontFile));
    // Position and anchor go together so that the margin stays 6 for any text length. For a
    // cellWidth of 192, left gives x = 6 with anchor 0, right 186 with anchor 1, centre 96 with
    // anchor 0.5.
    float x = 6;
    float anchorX = 0;
    if (alignment_ == TextHAlignment::Right) {
        x = cell->cellWidth - 6;
        anchorX = 1;
    } else if (alignment_ == TextHAlignment::Center) {
        x = cell->cellWidth / 2;
        anchorX = 0.5f;
    }
    cell->label->setAnchorPoint(Vec2(anchorX, 0.55f));
    cell->label->setPosition(Vec2(x, cell->cellHeight / 2));
    cell->selectionBackground->setOpacity(0);
    // tableCellTouched reads this index back to find the entry.
    cell->setIdx(idx);
    return cell;
}

// folding_ lets the first tap win; further taps during the fold are dropped. The index is checked
// against the current list, which a filter may have shortened.
void KWDropDownList::tableCellTouched(TableView*, TableViewCell* cell) {
    if (folding_ || !cell) return;
    const int idx = cell->getIdx();
    if (idx < 0 || idx >= static_cast<int>(shownItems_.size())) return;
    // Copied, because the answer is sent later and shownItems_ may have changed by then.
    const std::string item = shownItems_[idx];
    folding_ = true;
    replegar();
    scheduleOnce(
        [this, item](float) {
            if (delegate_) delegate_->onDropDownListSelect(this, item);
        },
        kSelectDelay, "closeDropDown");
}

// Selection is shown by making the background opaque; tableCellUnhighlight makes it transparent
// again. Cells of another type are ignored.
void KWDropDownList::tableCellHighlight(TableView*, TableViewCell* cell) {
    if (auto* c = dynamic_cast<DropDownCell*>(cell)) c->selectionBackground->setOpacity(255);
}

void KWDropDownList::tableCellUnhighlight(TableView*, TableViewCell* cell) {
    if (auto* c = dynamic_cast<DropDownCell*>(cell)) c->selectionBackground->setOpacity(0);
}
