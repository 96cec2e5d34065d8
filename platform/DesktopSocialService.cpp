/*
 * Posts a fixed negative answer for login, sharing and both kinds of invitation, each through its
 * own listener callback. The arguments are ignored, so nothing the caller passes has to outlive
 * the call.
 */
#include "platform/DesktopSocialService.h"

namespace platform {

namespace {
const char* const kNotAvailable = "not available";
}

void DesktopSocialService::login() {
    listener_.post([](SocialListener& l) { l.onLogin(false, kNotAvailable); });
}

void DesktopSocialService::logout() {
    // Logging out is confirmed even though nobody can be signed in here.
    listener_.post([](SocialListener& l) { l.onLogout(); });
}

void DesktopSocialService::shareLink(const ShareInfo&) {
    listener_.post([](SocialListener& l) { l.onSharedFailed(kNotAvailable); });
}

void DesktopSocialService::openInviteDialog(const std::string&, const std::string&) {
    listener_.post([](SocialListener& l) { l.onInviteFriendsResult(false, kNotAvailable); });
}

void DesktopSocialService::inviteFriends(const std::vector<std::string>&, const std::string&,
                                         const std::string&) {
    listener_.post(
        [](SocialListener& l) { l.onInviteFriendsWithInviteIdsResult(false, kNotAvailable); });
}

}  // namespace platform
