/*
 * Answers a sign-in request through a posted status, never inside start().
 */
#include "platform/DesktopAppleSignIn.h"

namespace platform {

void DesktopAppleSignIn::start() {
    listener_.post([](AppleSignInListener& l) { l.onAuthorizationStatus("not available"); });
}

}  // namespace platform
