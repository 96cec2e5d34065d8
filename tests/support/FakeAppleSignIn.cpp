/*
 * Counts sign-in attempts and posts the scripted result to the registered listener.
 */
#include "support/FakeAppleSignIn.h"

using platform::AppleSignInListener;

void FakeAppleSignIn::start() {
    ++startCount;
    // The payload wins when both are set. With neither, the attempt stays open until a test calls
    // a fire method.
    if (payload) fireAuthorizationDidComplete(*payload);
    else if (error) fireAuthorizationCompleteWithError(*error);
}

void FakeAppleSignIn::fireAuthorizationDidComplete(const std::string& p) {
    listener_.post([p](AppleSignInListener& l) { l.onAuthorizationDidComplete(p); });
}
void FakeAppleSignIn::fireAuthorizationCompleteWithError(const std::string& msg) {
    listener_.post([msg](AppleSignInListener& l) { l.onAuthorizationCompleteWithError(msg); });
}
void FakeAppleSignIn::fireAuthorizationStatus(const std::string& status) {
    listener_.post([status](AppleSignInListener& l) { l.onAuthorizationStatus(status); });
}
