#pragma once

#include <string>

namespace platform {

// Sign in with Apple's answers; ZVSessionManager implements them. Every call arrives on the main
// thread. The payload carries the user's identity: never log or store it.
class AppleSignInListener {
public:
    virtual ~AppleSignInListener() = default;
    virtual void onAuthorizationDidComplete(const std::string& payloadJson) {}
    virtual void onAuthorizationCompleteWithError(const std::string& msg) {}
    virtual void onAuthorizationStatus(const std::string& status) {}
};

class AppleSignIn {
public:
    virtual ~AppleSignIn() = default;
    virtual void init() = 0;
    // Not owned; null stops the answers.
    virtual void setListener(AppleSignInListener* listener) = 0;
    virtual void start() = 0;
};

}  // namespace platform
