/*
 * Plays a social network for tests: calls are recorded, checked against the canned answers and,
 * where one matches, answered through the posted listener. Login state changes at once inside
 * login() and logout(), while listener calls go through PostedListener. The fire methods only post
 * and leave the public state alone.
 */
#include "support/FakeSocialService.h"

using platform::SocialListener;

void FakeSocialService::login() {
    ++loginCount;
    if (!loginAnswer) return;
    // Set before the answer is posted, so isLoggedIn() is already true when login() returns. A
    // failed answer leaves the flag as it was, even if it was true.
    if (loginAnswer->first) loggedIn = true;
    fireLogin(loginAnswer->first, loginAnswer->second);
}

void FakeSocialService::logout() {
    ++logoutCount;
    // No onLogout is posted here; a test that expects one calls fireLogout().
    loggedIn = false;
}

void FakeSocialService::api(const std::string& path, const std::string& method,
                            const std::map<std::string, std::string>& params, const std::string& tag) {
    apiCalls.push_back({path, method, params, tag});
    // The lookup uses the path alone, so a GET and a POST to the same path get the same reply. The
    // caller's tag goes back with it, which lets the listener tell them apart.
    auto reply = apiReplies.find(path);
    if (reply != apiReplies.end()) fireAPI(tag, reply->second);
}

void FakeSocialService::shareLink(const platform::ShareInfo& info) {
    shares.push_back(info);
    // shareMessage goes out with Success and Failed, while Cancel carries no text.
    switch (shareOutcome) {
        case ShareOutcome::None: break;
        case ShareOutcome::Success: fireSharedSuccess(shareMessage); break;
        case ShareOutcome::Failed: fireSharedFailed(shareMessage); break;
        case ShareOutcome::Cancel: fireSharedCancel(); break;
    }
}

void FakeSocialService::openInviteDialog(const std::string& appLinkUrl, const std::string& previewUrl) {
    // Only recorded. To play a result, call one of the fireInvite methods.
    inviteDialogs.emplace_back(appLinkUrl, previewUrl);
}

void FakeSocialService::inviteFriends(const std::vector<std::string>& ids, const std::string& title,
                                      const std::string& message) {
    // Like the dialog, this stores the request and answers nothing by itself.
    invites.push_back({ids, title, message});
}

void FakeSocialService::requestInvitableFriends() {
    ++invitableRequests;
    if (invitableFriends) fireRequestInvitableFriends(*invitableFriends);
}

// Unlike login(), this does not touch loggedIn, so a test that wants both must set the flag too.
void FakeSocialService::fireLogin(bool ok, const std::string& msg) {
    listener_.post([ok, msg](SocialListener& l) { l.onLogin(ok, msg); });
}
void FakeSocialService::fireLogout() {
    listener_.post([](SocialListener& l) { l.onLogout(); });
}
void FakeSocialService::fireGetUserInfo(const std::string& json) {
    listener_.post([json](SocialListener& l) { l.onGetUserInfo(json); });
}
void FakeSocialService::fireAPI(const std::string& tag, const std::string& json) {
    listener_.post([tag, json](SocialListener& l) { l.onAPI(tag, json); });
}
void FakeSocialService::fireSharedSuccess(const std::string& msg) {
    listener_.post([msg](SocialListener& l) { l.onSharedSuccess(msg); });
}
void FakeSocialService::fireSharedFailed(const std::string& msg) {
    listener_.post([msg](SocialListener& l) { l.onSharedFailed(msg); });
}
void FakeSocialService::fireSharedCancel() {
    listener_.post([](SocialListener& l) { l.onSharedCancel(); });
}
void FakeSocialService::fireRequestInvitableFriends(const std::string& json) {
    listener_.post([json](SocialListener& l) { l.onRequestInvitableFriends(json); });
}
void FakeSocialService::fireInviteFriendsResult(bool ok, const std::string& msg) {
    listener_.post([ok, msg](SocialListener& l) { l.onInviteFriendsResult(ok, msg); });
}
void FakeSocialService::fireInviteFriendsWithInviteIdsResult(bool ok, const std::string& msg) {
    listener_.post([ok, msg](SocialListener& l) { l.onInviteFriendsWithInviteIdsResult(ok, msg); });
}
void FakeSocialService::firePermission(bool ok, const std::string& msg) {
    listener_.post([ok, msg](SocialListener& l) { l.onPermission(ok, msg); });
}
void FakeSocialService::fireFetchFriends(bool ok, const std::string& msg) {
    listener_.post([ok, msg](SocialListener& l) { l.onFetchFriends(ok, msg); });
}
