#pragma once

#include <functional>

#include "engine/Node.h"

namespace engine {

// A tappable entry of a Menu. The callback runs on activate() while enabled; the item holds a
// retain on itself during the call, so the callback may remove it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    static MenuItem* create(Callback callback = nullptr);
    bool init() override;
    const char* kindName() const override { return "MenuItem"; }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

protected:
    MenuItem() = default;

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
