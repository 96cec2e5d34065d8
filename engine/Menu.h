#pragma once

#include <vector>

#include "engine/MenuItem.h"
#include "engine/Node.h"

namespace engine {

class MenuItem;
class Touch;
class TouchListener;

// Holds menu items and drives them by touch with a swallowing scene-graph listener: a touch that
// begins on an enabled, visible item (menu enabled and visible in the tree) selects it, sliding
// moves the selection, a release on the selected item unselects and activates it.
class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);
    bool init() override;
    ~Menu() override;
    const char* kindName() const override { return "Menu"; }

    void onEnter() override;
    void onExit() override;

    // Items side by side (or stacked), centred on the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

protected:
    Menu() = default;

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    void select(MenuItem* item);

    TouchListener* listener_ = nullptr;  // retained
    RefPtr<MenuItem> selectedItem_;      // while a touch is on it
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace engine
