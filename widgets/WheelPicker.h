/*
 * Declares the wheel and the state its methods share. Setting a source or an alignment only stores
 * it; reload then asks the source for the rows and builds them anew. A selection, whether asked
 * for by text or index or reached by a snap, sets the scroll position, the index and the text
 * together.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "widgets/WheelPickerDataSource.h"
#include "widgets/WheelPickerProtocol.h"

namespace engine {
class TouchListener;
}

// A vertical spinning list of text rows that coasts after a flick and snaps one row under the
// middle band. It is its own default data source and delegate.
class WheelPicker : public engine::NineSliceSprite, public WheelPickerDataSource, public WheelPickerProtocol {
public:
    static WheelPicker* create(const engine::Size& size, const std::string& fontFile);
    ~WheelPicker() override;
    bool init(const engine::Size& size, const std::string& fontFile);
    const char* kindName() const override { return "WheelPicker"; }

    virtual WheelPickerDataSource* getDataSource() const { return dataSource_; }
    // Neither the source nor the delegate is owned, so each must outlive its use here or be
    // replaced first. With a null source, reload builds the rows it already has.
    virtual void setDataSource(WheelPickerDataSource* source) { dataSource_ = source; }
    virtual WheelPickerProtocol* getDelegate() const { return delegate_; }
    // Null turns the notices off.
    virtual void setDelegate(WheelPickerProtocol* delegate) { delegate_ = delegate; }
    // These only store: the wheel neither moves nor notifies.
    virtual int getIndexSelected() const { return indexSelected_; }
    virtual void setIndexSelected(int index) { indexSelected_ = index; }
    virtual std::string getItemSelected() const { return itemSelected_; }
    virtual void setItemSelected(std::string item) { itemSelected_ = std::move(item); }
    virtual engine::TextHAlignment getAlignment() const { return alignment_; }
    virtual void setAlignment(engine::TextHAlignment alignment) { alignment_ = alignment; }

    std::vector<std::string> wheelPickerDataSourceContent(WheelPicker* picker) override;
    void onWheelPickerSelectItem(WheelPicker* picker, int index, const std::string& item) override {}

    // Refits the view and the band; the rows keep their old layout until the next reload.
    void setContentSize(const engine::Size& size) override;
    void update(float dt) override;

    void setItemsColor(const engine::Color3B& rowColour, const engine::Color3B& selectedColour);
    void reload();
    // With notify false the wheel still moves and records the row, but the delegate is not told.
    void selectItem(const std::string& item, bool notify);
    void selectItem(int index, bool notify);
    void situarEnCercano();
    // Has to follow a change to scrollPc_, which does not show on screen by itself.
    void updateItemsWithPc();

    engine::ColorLayer* getSelectionBand() const { return band_; }
    // Read-only views of the wheel's state for owners and tests.
    const std::vector<std::string>& getItems() const { return items_; }
    float getScrollPosition() const { return scrollPc_; }
    float getVelocity() const { return velocity_; }
    float getRowHeight() const { return rowHeight_; }
    engine::Label* getRowLabel(int index) const;
    engine::Node* getRowContainer() const { return container_; }

protected:
    WheelPicker() = default;

private:
    void setup();
    void addEvents();

    WheelPickerDataSource* dataSource_ = nullptr;
    WheelPickerProtocol* delegate_ = nullptr;
    // Stays -1 until a row is selected or an index is stored from outside.
    int indexSelected_ = -1;
    std::string itemSelected_;
    engine::TextHAlignment alignment_ = engine::TextHAlignment::Center;
    std::vector<std::string> items_;
    // A plain pointer, so addEvents retains the listener and the destructor releases it.
    engine::TouchListener* listener_ = nullptr;
    engine::ColorLayer* view_ = nullptr;
    // A child of view_ that each reload replaces, so pointers to it or its rows must not be kept
    // across a reload.
    engine::ColorLayer* container_ = nullptr;
    engine::ColorLayer* band_ = nullptr;
    float scrollPc_ = 0.f;
    // Percent of scroll per frame while coasting; a positive value moves towards later rows.
    float velocity_ = 0.f;
    float touchStartY_ = 0.f;
    float touchCurrentY_ = 0.f;
    float scrollPcAtTouch_ = 0.f;
    bool touching_ = false;
    engine::Color3B rowColour_ = engine::Color3B::BLACK;
    engine::Color3B selectedColour_ = engine::Color3B::BLACK;
    // Zero until the first reload measures a label.
    float rowHeight_ = 0.f;
    std::string fontFile_;
    unsigned reloads_ = 0;  // tells a selection loop that its rows were rebuilt under it
};
