#pragma once

#include "platform/AppleSignIn.h"
#include "platform/PostedListener.h"

namespace platform {

// No Sign in with Apple on Linux: start() is answered "not available" in the next frame step.
class DesktopAppleSignIn : public AppleSignIn {
public:
    void init() override {}
    void setListener(AppleSignInListener* listener) override { listener_.set(listener); }
    void start() override;

private:
    PostedListener<AppleSignInListener> listener_;
};

}  // namespace platform
