#pragma once

#include "platform/PostedListener.h"
#include "platform/PurchaseService.h"

namespace platform {

// No store on Linux: every request is answered "not available" in the next frame step.
class DesktopPurchaseService : public PurchaseService {
public:
    void init() override;
    void setDebug(bool on) override { debug_ = on && debugAllowed(); }
    void refresh() override;
    void setListener(PurchaseListener* listener) override { listener_.set(listener); }
    void purchase(const std::string& productName) override;

    bool isDebug() const { return debug_; }

private:
    PostedListener<PurchaseListener> listener_;
    bool debug_ = false;
};

}  // namespace platform
