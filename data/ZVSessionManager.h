#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/AppleSignIn.h"
#include "platform/SocialService.h"

class ZVApi;
namespace engine {
class HttpResponse;
class Node;
}

// Who is playing: the signed-in user's identity, BB$ balance and prize points, and every server
// exchange that changes them (sign-in, registration, profile completion, balance and points), plus
// the Facebook and Sign in with Apple paths. A singleton created on first use; main thread only.
// The password of the automatic sign-in lives only in the platform's credential store.
class ZVSessionManager : public platform::SocialListener, public platform::AppleSignInListener {
public:
    enum LoginStatus { LoginSuccess = 0, LoginRefused = 1, LoginFailed = 2 };
    enum RegisterStatus { RegisterSuccess = 0, RegisterExists = 1, RegisterNoSuccessCode = 2, RegisterFailed = 3 };

    using LoginCallback = std::function<void(bool, LoginStatus)>;
    using RegisterCallback = std::function<void(bool, RegisterStatus)>;
    // (success, status): status is 0, or -1 for a charge refused before sending.
    using UpdateCallback = std::function<void(bool, int)>;
    using ResultCallback = std::function<void(long, const std::string&)>;

    // Addresses the Facebook and Apple paths use; settings of the build, changeable at start-up.
    struct Links {
        std::string graphApiBase = "https://graph.facebook.com/";
        std::string webSite = "https://www.zarvel.com/";
        std::string logoPicture = "https://www.zarvel.com/images/logo.png";
        std::string appLink = "https://www.zarvel.com/app";
        std::string invitePreview = "https://www.zarvel.com/images/invite.png";
        // The fixed device token the Apple registration sends (the same for every device).
        std::string appleDeviceToken = "00000000-0000-0000-0000-000000000000";
    };
    static Links links;


    static ZVSessionManager* getInstance();
    static void destroyInstance();

    // Signs in with `username` and `password`; on success stores the credentials.
    void login(LoginCallback callback);
    // Registers `username`, `password`, the names and `email`; stores nothing.
    void registerUser(RegisterCallback callback);
    // Adds a signed amount to the balance on the server, then locally. `callback` must be set.
    void sendUpdateBBs(int change, UpdateCallback callback);
    // Adds an amount to the points on the server, then locally. `callback` may be empty.
    void sendUpdatePoints(int change, UpdateCallback callback);
    // Sends the names and e-mail as a profile change; the result goes to `appleCallback`.
    void completeProfile(const std::string& firstName, const std::string& lastName, const std::string& mail);
    // Clears the stored credentials and the signed-in flag; always calls back true.
    void logout(std::function<void(bool)> callback);
    std::string getUrlUserPicture();
    // The round avatar of the profile and settings tabs: the picture at `url` clipped to a circle of
    // `size` design points, under the avatar frame. The placeholder shows until the picture arrives.
    static engine::Node* createImageProfile(int size, const std::string& url);

    virtual bool getFromRegister() { return fromRegister; }
    virtual void setFromRegister(bool value) { fromRegister = value; }

    // --- Facebook
    void loginWithFacebook(ResultCallback callback);
    void makeLoginFacebook(ResultCallback callback);
    void loadFbData();
    void shareOnFacebook(const std::string& text, ResultCallback callback);
    void safeShareOnFacebook(const std::string& text, ResultCallback callback);
    void invite();
    // --- Sign in with Apple: keeps `callback` as the Apple result callback and starts the flow.
    void loginWithApple(ResultCallback callback);

    // platform::SocialListener
    void onLogin(bool isLoggedIn, const std::string& msg) override;
    void onSharedSuccess(const std::string& msg) override;
    void onSharedFailed(const std::string& msg) override;
    void onSharedCancel() override;
    void onAPI(const std::string& tag, const std::string& json) override {}
    void onPermission(bool ok, const std::string& msg) override {}
    void onFetchFriends(bool ok, const std::string& msg) override {}
    void onRequestInvitableFriends(const std::string& json) override;
    void onInviteFriendsWithInviteIdsResult(bool ok, const std::string& msg) override {}
    void onInviteFriendsResult(bool ok, const std::string& msg) override {}
    void onGetUserInfo(const std::string& json) override;
    // platform::AppleSignInListener
    void onAuthorizationDidComplete(const std::string& payload) override;
    void onAuthorizationCompleteWithError(const std::string& error) override;
    void onAuthorizationStatus(const std::string& status) override;

    ResultCallback shareCallback;
    ResultCallback facebookLoginCallback;
    ResultCallback appleCallback;
    ZVApi* ownClient = nullptr;  // owned; carries every login and registration request
    bool fromRegister = false;
    std::string user_id;
    std::string username;
    std::string password;
    std::string first_name;
    std::string last_name;
    std::string email;
    std::string picture;
    int bb = 0;
    int prized = 0;
    ZVApi* socialClient = nullptr;  // the latest Facebook or Apple attempt's; it deletes itself

    static ZVSessionManager* _instance;

private:
    struct OwnClientState;

    ZVSessionManager();
    ~ZVSessionManager() override;

    void onOwnReply(engine::HttpResponse* response);
    void handleLoginReply(engine::HttpResponse* response, const LoginCallback& callback);
    void handleRegisterReply(engine::HttpResponse* response, const RegisterCallback& callback);
    void handleFacebookReply(engine::HttpResponse* response, const ResultCallback& callback);
    void handleAppleReply(engine::HttpResponse* response);
    void storeCredentials();
    void sendOnOwnClient(int id);

    // Replies to queued sends arrive in order, so each kind answers its oldest waiting caller.
    std::deque<LoginCallback> pendingLogins_;
    std::deque<RegisterCallback> pendingRegistrations_;
    std::shared_ptr<OwnClientState> ownState_;
    std::int64_t pendingCharges_ = 0;  // the sum of BB$ charges sent and not yet answered
    int bbInFlight_ = 0;
    std::shared_ptr<ZVSessionManager*> alive_;
};
