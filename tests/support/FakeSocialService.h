/*
 * Gives tests a social service whose state, answers and records are open fields. A test sets the
 * answers before the game makes its calls, lets the posted listener calls run, then inspects the
 * records. Calls without a canned answer can be finished by hand with the fire methods.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PostedListener.h"
#include "platform/SocialService.h"

// Scriptable social kit: the public fields are its state and its canned answers; every call is
// recorded; the fire methods play any listener call, posted to the main thread.
class FakeSocialService : public platform::SocialService {
public:
    // None is the default and leaves a share recorded but unanswered.
    enum class ShareOutcome { None, Success, Failed, Cancel };
    // Keeps the caller's tag, which a test can hand to fireAPI() to answer this very call later.
    struct ApiCall {
        std::string path, method;
        std::map<std::string, std::string> params;
        std::string tag;
    };
    struct Invite {
        std::vector<std::string> ids;
        std::string title, message;
    };

    void init() override { ++initCount; }
    void setListener(platform::SocialListener* listener) override { listener_.set(listener); }
    void login() override;
    void logout() override;
    // Reads the plain field, so a test can start in the logged-in state without going through
    // login().
    bool isLoggedIn() override { return loggedIn; }
    std::string getAccessToken() override { return accessToken; }
    std::string getUserId() override { return userId; }
    void api(const std::string& path, const std::string& method,
             const std::map<std::string, std::string>& params, const std::string& tag) override;
    void shareLink(const platform::ShareInfo& info) override;
    void openInviteDialog(const std::string& appLinkUrl, const std::string& previewUrl) override;
    void inviteFriends(const std::vector<std::string>& ids, const std::string& title,
                       const std::string& message) override;
    void requestInvitableFriends() override;

    platform::SocialListener* listener() const { return listener_.get(); }

    // ok and msg reach the listener unchanged; nothing checks them against loginAnswer.
    void fireLogin(bool ok, const std::string& msg);
    void fireLogout();
    void fireGetUserInfo(const std::string& json);
    void fireAPI(const std::string& tag, const std::string& json);
    void fireSharedSuccess(const std::string& msg);
    void fireSharedFailed(const std::string& msg);
    void fireSharedCancel();
    void fireRequestInvitableFriends(const std::string& json);
    void fireInviteFriendsResult(bool ok, const std::string& msg);
    void fireInviteFriendsWithInviteIdsResult(bool ok, const std::string& msg);
    void firePermission(bool ok, const std::string& msg);
    void fireFetchFriends(bool ok, const std::string& msg);

    // State.
    bool loggedIn = false;
    // Returned as it stands whatever loggedIn says, and logout() does not clear it, nor userId.
    std::string accessToken;
    std::string userId;
    // Canned answers; unset ones leave the call unanswered until a fire method.
    std::optional<std::pair<bool, std::string>> loginAnswer;  // a successful one also logs in
    // The key must equal the path given to api() exactly: an entry for "/me" does not answer "me".
    // Replies stay after use.
    std::map<std::string, std::string> apiReplies;             // by path, answered through onAPI
    ShareOutcome shareOutcome = ShareOutcome::None;
    std::string shareMessage;
    // Passed on as raw JSON text. An empty string still counts as an answer; only an unset value
    // keeps the request silent.
    std::optional<std::string> invitableFriends;
    // Records.
    int initCount = 0, loginCount = 0, logoutCount = 0, invitableRequests = 0;
    std::vector<ApiCall> apiCalls;
    std::vector<platform::ShareInfo> shares;
    // Each pair holds the app link first and the preview address second.
    std::vector<std::pair<std::string, std::string>> inviteDialogs;
    std::vector<Invite> invites;

private:
    platform::PostedListener<platform::SocialListener> listener_;
};
