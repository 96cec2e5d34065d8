/*
 * Defines both directions of the social service: requests go out through SocialService, and
 * outcomes come back through the SocialListener given to setListener. Most requests return
 * nothing, so a caller learns the result from a later callback. The listener's methods have empty
 * bodies, so an implementer overrides just those it needs, while a service has to define every
 * request.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

// The social kit's answers; ZVSessionManager implements them. Every call arrives on the main thread.
class SocialListener {
public:
    virtual ~SocialListener() = default;
    virtual void onLogin(bool ok, const std::string& msg) {}
    virtual void onLogout() {}
    virtual void onGetUserInfo(const std::string& json) {}
    virtual void onAPI(const std::string& tag, const std::string& json) {}
    virtual void onSharedSuccess(const std::string& msg) {}
    virtual void onSharedFailed(const std::string& msg) {}
    virtual void onSharedCancel() {}
    virtual void onRequestInvitableFriends(const std::string& json) {}
    virtual void onInviteFriendsResult(bool ok, const std::string& msg) {}
    virtual void onInviteFriendsWithInviteIdsResult(bool ok, const std::string& msg) {}
    virtual void onPermission(bool ok, const std::string& msg) {}
    virtual void onFetchFriends(bool ok, const std::string& msg) {}
};

struct ShareInfo {
    int type = 1;  // 1: a link share
    std::string link;
    std::string title;
    std::string text;
    std::string image;
};

// Facebook sign-in and sharing.
class SocialService {
public:
    virtual ~SocialService() = default;

    virtual void init() = 0;
    // Not owned; null stops the answers.
    virtual void setListener(SocialListener* listener) = 0;
    virtual void login() = 0;
    virtual void logout() = 0;
    virtual bool isLoggedIn() = 0;
    // The desktop version returns an empty string here and for the user id, as nobody is signed
    // in.
    virtual std::string getAccessToken() = 0;
    virtual std::string getUserId() = 0;
    virtual void api(const std::string& path, const std::string& method,
                     const std::map<std::string, std::string>& params, const std::string& tag) = 0;
    virtual void shareLink(const ShareInfo& info) = 0;
    // The two kinds of invitation report separately: on the desktop this one ends in
    // onInviteFriendsResult, inviteFriends in onInviteFriendsWithInviteIdsResult.
    virtual void openInviteDialog(const std::string& appLinkUrl, const std::string& previewUrl) = 0;
    virtual void inviteFriends(const std::vector<std::string>& ids, const std::string& title,
                               const std::string& message) = 0;
    // An answer is not guaranteed: the desktop version sends none, so callers must not wait for
    // one.
    virtual void requestInvitableFriends() = 0;
};

}  // namespace platform
