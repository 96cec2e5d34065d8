/*
 * Plays the sign-in service for tests, holding one listener that receives both scripted and
 * hand-fired results.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/AppleSignIn.h"
#include "platform/PostedListener.h"

// Scriptable Sign in with Apple: start() answers the canned payload or error when one is set.
class FakeAppleSignIn : public platform::AppleSignIn {
public:
    void init() override { ++initCount; }
    void setListener(platform::AppleSignInListener* listener) override { listener_.set(listener); }
    void start() override;

    platform::AppleSignInListener* listener() const { return listener_.get(); }

    void fireAuthorizationDidComplete(const std::string& payloadJson);
    void fireAuthorizationCompleteWithError(const std::string& msg);
    void fireAuthorizationStatus(const std::string& status);

    // Read when start() runs and not cleared by it, so repeated attempts get the same answer until
    // the test changes it.
    std::optional<std::string> payload;
    std::optional<std::string> error;
    int initCount = 0, startCount = 0;

private:
    platform::PostedListener<platform::AppleSignInListener> listener_;
};
