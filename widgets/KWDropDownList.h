#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/TableView.h"
#include "engine/TouchListener.h"
#include "widgets/KWDropDownListProtocol.h"

// A list of texts that unfolds under a text field, shows the entries that contain the filter
// text and reports the entry tapped, or a tap outside it. The owner removes it.
class KWDropDownList : public engine::NineSliceSprite,
                       public engine::TableViewDataSource,
                       public engine::TableViewDelegate {
public:
    static constexpr const char* kFont = "fonts/EurostileLT_Std_45.fnt";

    // Null when the panel picture cannot be loaded.
    static KWDropDownList* create(const engine::Size& size, const std::vector<std::string>& items,
                                  engine::TextHAlignment alignment);
    bool init(const engine::Size& size, std::vector<std::string> items, engine::TextHAlignment alignment);

    virtual engine::Color3B getSelectionColor() const { return selectionColor_; }
    virtual void setSelectionColor(const engine::Color3B& c) { selectionColor_ = c; }
    virtual engine::Color3B getTextColor() const { return textColor_; }
    virtual void setTextColor(const engine::Color3B& c) { textColor_ = c; }
    virtual KWDropDownListProtocol* getDelegate() const { return delegate_; }
    virtual void setDelegate(KWDropDownListProtocol* d) { delegate_ = d; }

    // Keeps the items that contain the text, ignoring case, and rebuilds the table.
    void setFilter(const std::string& text);
    void desplegar();
    void replegar();
    void reload();
    // Folds, then calls back 0.3 s later.
    void close(const std::function<void(KWDropDownList*)>& callback);
    void cancelTouch();

    // The text a row of the given width shows for the item: whole, or a prefix and "...".
    static std::string fitText(const std::string& item, float cellWidth, const std::string& fontFile);

    const std::vector<std::string>& getShownItems() const { return shownItems_; }
    engine::TableView* getTableView() const { return table_; }
    bool isFolding() const { return folding_; }

    // engine::TableViewDataSource
    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    // engine::TableViewDelegate
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;

protected:
    KWDropDownList() = default;

private:
    engine::TableView* makeTable(float height, bool visible);
    bool touchBegan(engine::Touch* touch);

    engine::RefPtr<engine::TouchListener> listener_;
    engine::Size fullSize_;
    engine::Size foldedSize_;
    std::vector<std::string> items_;
    std::vector<std::string> shownItems_;
    engine::TableView* table_ = nullptr;  // a child
    engine::TextHAlignment alignment_ = engine::TextHAlignment::Left;
    engine::Color3B selectionColor_{150, 150, 250};
    engine::Color3B textColor_{255, 255, 255};
    KWDropDownListProtocol* delegate_ = nullptr;
    // Set from the moment a row is chosen or the list is closed: one answer per opening.
    bool folding_ = false;
};
