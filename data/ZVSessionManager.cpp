/*
 * Holds the signed-in user's identity, balance and points and runs the requests that change them.
 * Password sign-in and registration share one long-lived client, whose replies are matched to
 * waiting callbacks by request id and then by age; the other requests each create a client that
 * its completion deletes. The platform's Facebook and Apple services report through listener
 * methods, which pass results to one stored callback per kind. Replies reach the session through
 * shared handles that the destructor clears, so a late reply changes nothing and calls no
 * callback.
 */
#include "data/ZVSessionManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <rapidjson/document.h>

#include "data/ZVApi.h"
#include "data/ZVApp.h"
#include "data/ZVJson.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "goals/ZVGoalManager.h"
#include "platform/Services.h"
#include "util/DesignScale.h"
#include "widgets/KWNodeContentManager.h"
#include "widgets/KWNotificationsManager.h"
#include "widgets/KWSDSprite.h"

using engine::HttpResponse;
using engine::SettingsStore;

namespace {

// Request ids passed to sendRequest. endpointOf reads the id back from a reply's tag, and
// onOwnReply compares it with these.
constexpr int kLogin = 0;
constexpr int kRegisterApple = 1;
constexpr int kLoginFacebook = 2;
constexpr int kRegister = 3;
constexpr int kUpdateBB = 8;
constexpr int kUpdatePrizes = 9;
constexpr int kEditProfile = 11;

// The username goes to the settings store, but the password goes to the platform's credential
// service under its own key.
const char kLoggedInKey[] = "_loggedIn";
const char kUsernameKey[] = "_username";
const char kPasswordKey[] = "_password";
const char kFbPictureKey[] = "fb_picture";

// Leading decimal digits (with an optional sign), 0 when there are none; clamped to int.
int leadingInt(const std::string& text) {
    errno = 0;
    // strtoll stops at the first non-digit and saturates on overflow: "12abc" gives 12, an empty
    // text 0, and a number too long for 64 bits still ends at the int limit below.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A reply number: a decimal text or a JSON integer; anything else reads 0.
int numberMember(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return 0;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return 0;
    const rapidjson::Value& v = it->value;
    if (v.IsString()) return leadingInt(std::string(v.GetString(), v.GetStringLength()));
    if (v.IsInt()) return v.GetInt();
    // IsInt has already failed, so the number lies outside the int range and its sign alone
    // decides the limit.
    if (v.IsInt64()) return v.GetInt64() > 0 ? INT_MAX : INT_MIN;
    return 0;
}

// For sums of two int values made in 64 bits, which can't overflow before they are clamped here.
int clampToInt(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// -1 means there was no response object, which no HTTP status can be confused with.
long statusOf(const HttpResponse* response) { return response ? response->getResponseCode() : -1; }

std::string bodyOf(const HttpResponse* response) {
    return response ? response->getResponseDataString() : std::string();
}

// The reply body, or the transfer's error text when the body is empty.
std::string replyText(const HttpResponse* response) {
    if (!response) return std::string();
    std::string body = response->getResponseDataString();
    return body.empty() ? response->getErrorBuffer() : body;
}

// The request id a reply answers, read back from its request tag.
int endpointOf(const HttpResponse* response) {
    if (!response || !response->getHttpRequest()) return -1;
    rapidjson::Document tag;
    if (!ZVJson::parse(response->getHttpRequest()->getTag(), tag) || !tag.IsObject()) return -1;
    auto it = tag.FindMember("endpoint");
    if (it == tag.MemberEnd()) return -1;
    if (it->value.IsString()) return leadingInt(it->value.GetString());
    if (it->value.IsInt()) return it->value.GetInt();
    return -1;
}

// A 200 reply whose body is a JSON object.
bool readObject(const HttpResponse* response, rapidjson::Document& doc) {
    // The order matters: a body is parsed only after a 200, and callers may read members only when
    // this returns true.
    return statusOf(response) == 200 && ZVJson::parse(bodyOf(response), doc) && doc.IsObject();
}

}  // namespace

// Shared by the session and its own client's completion, so it outlives whichever goes first.
// pending counts requests sent and not yet answered; session becomes null when the session is
// destroyed.
struct ZVSessionManager::OwnClientState {
    ZVSessionManager* session = nullptr;
    ZVApi* client = nullptr;
    int pending = 0;
};

ZVSessionManager* ZVSessionManager::_instance = nullptr;
ZVSessionManager::Links ZVSessionManager::links;

ZVSessionManager* ZVSessionManager::getInstance() {
    if (!_instance) {
        _instance = new ZVSessionManager();
        // Registered after the pointer is set, so a listener call that comes back through
        // getInstance finds this object and doesn't build a second one.
        platform::Services::social().setListener(_instance);
    }
    return _instance;
}

void ZVSessionManager::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

ZVSessionManager::ZVSessionManager() : alive_(std::make_shared<ZVSessionManager*>(this)) {
    platform::AppleSignIn& apple = platform::Services::appleSignIn();
    // The listener is set before init, so anything init reports already has a receiver.
    apple.setListener(this);
    apple.init();

    ownClient = new ZVApi();
    ownState_ = std::make_shared<OwnClientState>();
    ownState_->session = this;
    ownState_->client = ownClient;
    // The completion captures this handle instead of the session, because it may run after the
    // session is gone.
    std::shared_ptr<OwnClientState> state = ownState_;
    ownClient->completion = [state](engine::HttpClient*, HttpResponse* response) {
        // Counted down before the reply is handled, so a callback that sends again starts from the
        // right number.
        --state->pending;
        if (state->session) {
            state->session->onOwnReply(response);
        } else if (state->pending <= 0) {
            // The session went while requests were in flight; the last reply frees the client.
            ZVApi* client = state->client;
            delete client;  // destroys this function object too: touch nothing afterwards
        }
    };

    // Only restores the saved credentials; nothing is sent until login() is called. A missing
    // password becomes empty text.
    username = SettingsStore::getInstance()->getString(kUsernameKey, "");
    password = platform::Services::credentials().load(kPasswordKey).value_or("");
}

ZVSessionManager::~ZVSessionManager() {
    *alive_ = nullptr;
    platform::Services::social().setListener(nullptr);
    platform::Services::appleSignIn().setListener(nullptr);
    ownState_->session = nullptr;
    // With replies still due the client is left alive, and the completion deletes it once pending
    // reaches 0.
    if (ownState_->pending <= 0) delete ownClient;
    ownClient = nullptr;
}

// --- own client: sign-in and registration

void ZVSessionManager::sendOnOwnClient(int id) {
    // Raised before sending, so a completion that runs inside sendRequest doesn't take the count
    // below zero.
    ++ownState_->pending;
    ownClient->sendRequest(id, "", false);
}

void ZVSessionManager::login(LoginCallback callback) {
    // Queued even when the callback is empty, so each login request has one slot and later
    // callbacks stay paired with their own turn.
    pendingLogins_.push_back(std::move(callback));
    // The client gets the credentials as they are now, so callers set username and password before
    // calling.
    ownClient->username = username;
    ownClient->password = password;
    sendOnOwnClient(kLogin);
}

void ZVSessionManager::registerUser(RegisterCallback callback) {
    pendingRegistrations_.push_back(std::move(callback));
    ownClient->email = email;
    ownClient->first_name = first_name;
    ownClient->last_name = last_name;
    ownClient->username = username;
    ownClient->password = password;
    sendOnOwnClient(kRegister);
}

void ZVSessionManager::onOwnReply(HttpResponse* response) {
    const int endpoint = endpointOf(response);
    if (endpoint == kLogin && !pendingLogins_.empty()) {
        // The callback leaves the queue before it runs, so one that calls login() again only adds
        // a new entry at the back. Callbacks are taken oldest first, in the order replies arrive.
        LoginCallback callback = std::move(pendingLogins_.front());
        pendingLogins_.pop_front();
        handleLoginReply(response, callback);
    } else if (endpoint == kRegister && !pendingRegistrations_.empty()) {
        RegisterCallback callback = std::move(pendingRegistrations_.front());
        pendingRegistrations_.pop_front();
        handleRegisterReply(response, callback);
    }
}

void ZVSessionManager::handleLoginReply(HttpResponse* response, const LoginCallback& callback) {
    const long status = statusOf(response);
    rapidjson::Document doc;
    // Both the status and the code must agree. On any other reply the session's fields and the
    // saved sign-in flag stay as they were.
    if (status == 200 && readObject(response, doc) && ZVJson::stringMember(doc, "code") == "LOGIN_SUCCESS") {
        user_id = ZVJson::stringMember(doc, "user_id");
        bb = numberMember(doc, "bb");
        prized = numberMember(doc, "prized");
        first_name = ZVJson::stringMember(doc, "first_name");
        last_name = ZVJson::stringMember(doc, "last_name");
        email = ZVJson::stringMember(doc, "email");
        picture = ZVJson::stringMember(doc, "picture");
        // Saves only after the server has accepted the sign-in, so a refused password never
        // replaces the stored one.
        storeCredentials();
        SettingsStore* store = SettingsStore::getInstance();
        store->setBool(kLoggedInKey, true);
        store->flush();
        if (callback) callback(true, LoginSuccess);
        return;
    }
    // Only 401 counts as refused; no response, another status or a 200 without the success code is
    // LoginFailed.
    if (callback) callback(false, status == 401 ? LoginRefused : LoginFailed);
}

// Success takes over just the user id. It neither saves the credentials nor sets the signed-in
// flag; a successful login() does both.
void ZVSessionManager::handleRegisterReply(HttpResponse* response, const RegisterCallback& callback) {
    const long status = statusOf(response);
    RegisterStatus result = RegisterFailed;
    if (status == 200) {
        rapidjson::Document doc;
        if (readObject(response, doc) && ZVJson::stringMember(doc, "code") == "REGISTER_SUCCESS") {
            user_id = ZVJson::stringMember(doc, "user_id");
            if (callback) callback(true, RegisterSuccess);
            return;
        }
        // The server answered 200 but without the expected code, kept apart from a failed
        // transfer.
        result = RegisterNoSuccessCode;
    } else if (status == 409) {
        result = RegisterExists;
    }
    if (callback) callback(false, result);
}

void ZVSessionManager::storeCredentials() {
    SettingsStore* store = SettingsStore::getInstance();
    store->setString(kUsernameKey, username);
    // An empty password erases the entry.
    platform::Services::credentials().save(kPasswordKey, password);
    store->flush();
}

// --- balance and points

void ZVSessionManager::sendUpdateBBs(int change, UpdateCallback callback) {
    // Charges still in flight count already, so overlapping charges can never overdraw.
    const std::int64_t projected = static_cast<std::int64_t>(bb) + pendingCharges_ + change;
    // With bb 100 and a charge of 60 in flight, a new charge of 50 projects to -10: it is refused
    // with -1 and nothing is sent. Landing exactly on 0 is allowed.
    if (projected < 0) {
        if (callback) callback(false, -1);
        return;
    }
    // Only charges are reserved. A credit in flight can't be spent until the server confirms it.
    const std::int64_t charge = change < 0 ? change : 0;
    pendingCharges_ += charge;
    // Overlapping updates share one loading screen, which goes away when the last of them is
    // answered.
    ++bbInFlight_;
    ZVApp::getInstance()->showLoadingScreen(true, nullptr);

    auto* api = new ZVApi();
    api->user_id = user_id;
    // The request carries the change, not the new balance.
    api->bb = change;
    std::weak_ptr<ZVSessionManager*> weak = alive_;
    api->completion = [weak, change, charge, callback, api](engine::HttpClient*, HttpResponse* response) {
        auto alive = weak.lock();
        if (ZVSessionManager* self = alive ? *alive : nullptr) {
            // Released whether the update succeeded or not. Otherwise a confirmed charge would
            // count twice, once in bb and once here, and a failed one would block funds for good.
            self->pendingCharges_ -= charge;
            if (--self->bbInFlight_ == 0) ZVApp::getInstance()->showLoadingScreen(false, nullptr);
            rapidjson::Document doc;
            // Applied to the balance as it is now, so a change answered meanwhile is kept.
            if (readObject(response, doc) && ZVJson::stringMember(doc, "code") == "BB_SUCCESS") {
                self->bb = clampToInt(static_cast<std::int64_t>(self->bb) + change);
                if (callback) callback(true, 0);
            } else if (callback) {
                // The second argument separates the failures: 0 means the request was sent, -1
                // that it was refused locally.
                callback(false, 0);
            }
        }
        delete api;
    };
    api->sendRequest(kUpdateBB, "", false);
}

// Works like the balance update but without a funds check, reservation or loading screen. prized
// moves only after the server confirms.
void ZVSessionManager::sendUpdatePoints(int change, UpdateCallback callback) {
    auto* api = new ZVApi();
    api->user_id = user_id;
    api->prizes = change;
    std::weak_ptr<ZVSessionManager*> weak = alive_;
    api->completion = [weak, change, callback, api](engine::HttpClient*, HttpResponse* response) {
        auto alive = weak.lock();
        if (ZVSessionManager* self = alive ? *alive : nullptr) {
            rapidjson::Document doc;
            if (readObject(response, doc) && ZVJson::stringMember(doc, "code") == "PRIZES_UPDATE_SUCCESS") {
                self->prized = clampToInt(static_cast<std::int64_t>(self->prized) + change);
                if (callback) callback(true, 0);
            } else if (callback) {
                callback(false, 0);
            }
        }
        delete api;
    };
    api->sendRequest(kUpdatePrizes, "", false);
}

// --- profile completion and sign-out

void ZVSessionManager::completeProfile(const std::string& firstName, const std::string& lastName,
                                       const std::string& mail) {
    auto* api = new ZVApi();
    api->first_name = firstName;
    api->last_name = lastName;
    api->email = mail;
    api->picture.clear();
    std::weak_ptr<ZVSessionManager*> weak = alive_;
    // The three texts are captured as copies, because the caller's references may be gone when the
    // reply comes.
    api->completion = [weak, firstName, lastName, mail, api](engine::HttpClient*, HttpResponse* response) {
        auto alive = weak.lock();
        if (ZVSessionManager* self = alive ? *alive : nullptr) {
            const long status = statusOf(response);
            rapidjson::Document doc;
            // The session takes the new name and email only once the server has accepted them.
            if (readObject(response, doc) && ZVJson::stringMember(doc, "code") == "EDIT_PROFILE_SUCCESS") {
                self->first_name = firstName;
                self->last_name = lastName;
                self->email = mail;
                self->storeCredentials();
                if (self->appleCallback) self->appleCallback(0, "Ok");
            } else if (self->appleCallback) {
                // Passes on the HTTP status, so a 200 without the success code reports 200.
                // Callers must test for 0, not for a good status.
                self->appleCallback(status, replyText(response));
            }
        }
        delete api;
    };
    api->sendRequest(kEditProfile, "", false);
}

void ZVSessionManager::logout(std::function<void(bool)> callback) {
    SettingsStore* store = SettingsStore::getInstance();
    // The flag is written and flushed first, so an exit before the rest is done still leaves the
    // user signed out at the next start.
    store->setBool(kLoggedInKey, false);
    store->flush();

    username.clear();
    password.clear();
    store->setString(kUsernameKey, username);
    platform::Services::credentials().erase(kPasswordKey);
    store->flush();

    KWNotificationsManager* banners = KWNotificationsManager::getInstance();
    banners->stopCheck();
    banners->clearQueue();
    ZVGoalManager::destroyInstance();
    platform::Services::social().logout();
    // Everything here happens on the device with no request to wait for, so the callback gets true
    // before logout returns.
    if (callback) callback(true);
}

std::string ZVSessionManager::getUrlUserPicture() {
    platform::SocialService& social = platform::Services::social();
    // A Facebook session takes priority; otherwise the address is built on the site root from the
    // user id, so user_id must be set by then.
    if (social.isLoggedIn())
        return links.graphApiBase + social.getUserId() + "/picture?width=200&height=200";
    return ZVApi::getUrlSiteBase() + "images/users/" + user_id + ".png";
}

engine::Node* ZVSessionManager::createImageProfile(int size, const std::string& url) {
    using namespace engine;
    const Size scale = getDesignScale();
    // The smaller scale keeps the avatar round on any screen shape. Size 50 with scales 2.0 and
    // 1.5 gives px 75.
    const float g = std::min(scale.width, scale.height);
    const int px = static_cast<int>(static_cast<float>(size) * g);

    // Serves as the parent for the clipped picture and the frame. Callers must be ready for
    // nullptr when it can't be created.
    Sprite* root = Sprite::create("pixel.png");
    if (!root) return nullptr;

    DrawNode* stencil = DrawNode::create();
    // px / 2 is an integer division, so px 75 gives a radius of 37.
    stencil->drawSolidCircle(Vec2(0, 0), static_cast<float>(px / 2), 0.f, 100, 1.f, 1.f, Color4F(0, 1, 0, 1));
    stencil->setPosition(Vec2(0, 0));
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setTag(1);
    clip->setCascadeOpacityEnabled(true);
    clip->setInverted(false);

    // A box a tenth larger than the circle lets the picture reach past the clipped edge: px 75
    // gives 82.
    const int box = static_cast<int>(static_cast<float>(px) * 1.1f);
    // Handed to the sprite as its callback and also called directly below, so the node is sized at
    // once and again whenever the sprite calls back. box is captured by value because that may
    // happen after this method has returned.
    auto fit = [box](KWSDSprite* picture, bool) {
        KWNodeContentManager(KWNodeContentManager::ContentModeFit, box, box).applyToNode(picture);
    };
    if (KWSDSprite* picture = KWSDSprite::create(url, "empty_avatar.png", "avatar", fit, true)) {
        picture->setTag(1);
        picture->setPosition(Vec2(0, 0));
        clip->addChild(picture);
        fit(picture, true);
    }
    clip->setPosition(Vec2(0, 0));
    root->addChild(clip);

    // Added after the clip so that it draws over the picture's edge. A missing image only leaves
    // the frame out.
    if (Sprite* frame = Sprite::create("circ_avatar.png")) {
        frame->setPosition(Vec2(0, 0));
        frame->setScale(g);
        root->addChild(frame);
    }
    return root;
}

// --- Facebook

void ZVSessionManager::makeLoginFacebook(ResultCallback callback) {
    // Only one attempt is held, so a new call drops the callback of an earlier one that is still
    // waiting.
    facebookLoginCallback = nullptr;
    platform::SocialService& social = platform::Services::social();
    // With a session already open the callback runs before this method returns, so callers can't
    // count on a delay.
    if (social.isLoggedIn()) {
        loadFbData();
        if (callback) callback(0, "OK");
        return;
    }
    // Stored before login() starts, so a service that answers inside that call finds it.
    facebookLoginCallback = std::move(callback);
    social.login();
}

void ZVSessionManager::onLogin(bool isLoggedIn, const std::string& msg) {
    if (isLoggedIn) platform::Services::social().api("me", "GET", {}, "me");
    // A copy: the callback may start another attempt, which replaces the held one.
    ResultCallback callback = facebookLoginCallback;
    if (callback) callback(isLoggedIn ? 0 : -1, msg);
}

// Works in two stages: makeLoginFacebook obtains a platform session, then its access token is sent
// to the game server, whose reply fills in the user.
void ZVSessionManager::loginWithFacebook(ResultCallback callback) {
    std::weak_ptr<ZVSessionManager*> weak = alive_;
    makeLoginFacebook([weak, callback](long result, const std::string&) {
        auto alive = weak.lock();
        ZVSessionManager* self = alive ? *alive : nullptr;
        if (!self) return;
        if (result != 0) {
            // Any platform failure is reduced to -1 without text; the service's own message is not
            // passed on.
            if (callback) callback(-1, "");
            return;
        }
        auto* api = new ZVApi();
        self->socialClient = api;
        api->social_token = platform::Services::social().getAccessToken();
        api->completion = [weak, callback, api](engine::HttpClient*, HttpResponse* response) {
            auto alive = weak.lock();
            if (ZVSessionManager* s = alive ? *alive : nullptr) {
                // Cleared only when it still names this client. A newer sign-in may have replaced
                // it, and its pointer must stay.
                if (s->socialClient == api) s->socialClient = nullptr;
                s->handleFacebookReply(response, callback);
            }
            delete api;
        };
        api->sendRequest(kLoginFacebook, "", false);
    });
}

// Fills the session from the reply but, unlike handleLoginReply, saves no credentials and sets no
// signed-in flag.
void ZVSessionManager::handleFacebookReply(HttpResponse* response, const ResultCallback& callback) {
    const long status = statusOf(response);
    rapidjson::Document doc;
    // The "code" is not read here, but a sign-in needs an id to sign in as.
    if (readObject(response, doc) && !ZVJson::stringMember(doc, "user_id").empty()) {
        user_id = ZVJson::stringMember(doc, "user_id");
        bb = numberMember(doc, "bb");
        prized = numberMember(doc, "prized");
        first_name = ZVJson::stringMember(doc, "first_name");
        last_name = ZVJson::stringMember(doc, "last_name");
        email = ZVJson::stringMember(doc, "email");
        picture = ZVJson::stringMember(doc, "picture");
        if (callback) callback(0, "Ok");
        return;
    }
    // A 200 without a user id arrives here as 200, so only 0 means success.
    if (callback) callback(status, replyText(response));
}

void ZVSessionManager::onGetUserInfo(const std::string&) {
    SettingsStore* store = SettingsStore::getInstance();
    // The address is saved before loadFbData runs, because that method reads the picture back from
    // the store.
    store->setString(kFbPictureKey, getUrlUserPicture());
    store->flush();
    loadFbData();
}

void ZVSessionManager::loadFbData() { picture = SettingsStore::getInstance()->getString(kFbPictureKey, ""); }

void ZVSessionManager::shareOnFacebook(const std::string& text, ResultCallback callback) {
    // Clears the previous share's callback, so a late report can't be taken for this one.
    shareCallback = nullptr;
    platform::SocialService& social = platform::Services::social();
    if (!social.isLoggedIn()) {
        // Never opens a login by itself; safeShareOnFacebook is the variant that does.
        if (callback) callback(-1, "");
        return;
    }
    shareCallback = std::move(callback);
    platform::ShareInfo info;
    info.type = 1;
    info.link = links.webSite;
    info.title = "Zarvel";
    info.text = text;
    info.image = links.logoPicture;
    social.shareLink(info);
}

void ZVSessionManager::safeShareOnFacebook(const std::string& text, ResultCallback callback) {
    if (platform::Services::social().isLoggedIn()) {
        shareOnFacebook(text, std::move(callback));
        return;
    }
    // The text and callback travel inside the login callback, and the share continues from there
    // once the login succeeds.
    std::weak_ptr<ZVSessionManager*> weak = alive_;
    makeLoginFacebook([weak, text, callback](long result, const std::string&) {
        auto alive = weak.lock();
        ZVSessionManager* self = alive ? *alive : nullptr;
        if (!self) return;
        if (result != 0) {
            if (callback) callback(-1, "");
            return;
        }
        self->shareOnFacebook(text, callback);
    });
}

void ZVSessionManager::onSharedSuccess(const std::string& msg) {
    ResultCallback callback = shareCallback;
    // Sharing reports 1 for success, while the sign-in callbacks use 0.
    if (callback) callback(1, msg);
}

void ZVSessionManager::onSharedFailed(const std::string& msg) {
    ResultCallback callback = shareCallback;
    if (callback) callback(-1, msg);
}

void ZVSessionManager::onSharedCancel() {
    ResultCallback callback = shareCallback;
    // A cancelled share looks like a failed one with an empty message.
    if (callback) callback(-1, "");
}

void ZVSessionManager::invite() {
    platform::Services::social().openInviteDialog(links.appLink, links.invitePreview);
}

void ZVSessionManager::onRequestInvitableFriends(const std::string& json) {
    rapidjson::Document doc;
    if (!ZVJson::parse(json, doc)) return;
    // The kit's list, bare or under "data" as the Graph API sends it.
    const rapidjson::Value* list = doc.IsArray() ? &doc : ZVJson::arrayMember(doc, "data");
    if (!list) return;
    std::vector<std::string> ids;
    // Entries without a string id are skipped, so one odd entry doesn't stop the invitations to
    // the others.
    for (const auto& friendEntry : list->GetArray()) {
        std::string id = ZVJson::stringMember(friendEntry, "id");
        if (!id.empty()) ids.push_back(id);
    }
    // With nobody to invite, the service is not called.
    if (ids.empty()) return;
    platform::Services::social().inviteFriends(ids, "Zarvel", "I am playing Zarvel!");
}

// --- Sign in with Apple

void ZVSessionManager::loginWithApple(ResultCallback callback) {
    // Kept across the whole Apple sign-in: the authorization, the registration reply and a
    // possible profile completion all report through it.
    appleCallback = std::move(callback);
    platform::Services::appleSignIn().start();
}

void ZVSessionManager::onAuthorizationDidComplete(const std::string& payload) {
    rapidjson::Document doc;
    const std::string appleUser =
        ZVJson::parse(payload, doc) && doc.IsObject() ? ZVJson::stringMember(doc, "user") : std::string();
    if (appleUser.empty()) {
        // Nothing to register without the platform's user.
        if (appleCallback) appleCallback(-1, "");
        return;
    }
    auto* api = new ZVApi();
    // Lets later code recognise this request; the completion compares its own client with it
    // before clearing it.
    socialClient = api;
    api->device_token = links.appleDeviceToken;
    api->apple_id = appleUser;
    // Apple supplies the email and name only on the first authorization. Each is taken over only
    // when present, so a repeat sign-in keeps what the session already holds.
    auto mail = doc.FindMember("email");
    if (mail != doc.MemberEnd() && mail->value.IsString()) {
        email = ZVJson::stringMember(doc, "email");
        api->email = email;
    }
    auto given = doc.FindMember("givenName");
    if (given != doc.MemberEnd() && given->value.IsString()) first_name = ZVJson::stringMember(doc, "givenName");
    auto family = doc.FindMember("familyName");
    if (family != doc.MemberEnd() && family->value.IsString()) last_name = ZVJson::stringMember(doc, "familyName");

    std::weak_ptr<ZVSessionManager*> weak = alive_;
    api->completion = [weak, api](engine::HttpClient*, HttpResponse* response) {
        auto alive = weak.lock();
        if (ZVSessionManager* self = alive ? *alive : nullptr) {
            if (self->socialClient == api) self->socialClient = nullptr;
            self->handleAppleReply(response);
        }
        delete api;
    };
    api->sendRequest(kRegisterApple, "", false);
}

void ZVSessionManager::handleAppleReply(HttpResponse* response) {
    rapidjson::Document doc;
    // Without a user id the reply is a failure whatever its status, and the session keeps its
    // earlier user.
    if (!readObject(response, doc) || ZVJson::stringMember(doc, "user_id").empty()) {
        if (appleCallback) appleCallback(statusOf(response), replyText(response));
        return;
    }
    user_id = ZVJson::stringMember(doc, "user_id");
    bb = numberMember(doc, "bb");
    prized = numberMember(doc, "prized");
    const std::string replyFirst = ZVJson::stringMember(doc, "first_name");
    const std::string replyLast = ZVJson::stringMember(doc, "last_name");
    const std::string replyEmail = ZVJson::stringMember(doc, "email");
    // An email in the reply means the server already has a profile, so sign-in ends here, with
    // placeholder names where the reply has none. Without one, the details held by the session are
    // sent to complete it.
    if (!replyEmail.empty()) {
        first_name = replyFirst.empty() ? "John" : replyFirst;
        last_name = replyLast.empty() ? "Doe" : replyLast;
        email = replyEmail;
        storeCredentials();
        if (appleCallback) appleCallback(0, "Ok");
        return;
    }
    // No result is reported yet; completeProfile calls appleCallback when its own reply arrives.
    // The user id and balance are already set by then, even if that step fails.
    completeProfile(first_name, last_name, email);
}

void ZVSessionManager::onAuthorizationCompleteWithError(const std::string& error) {
    engine::log("onAuthorizationCompleteWithError: %s", error.c_str());
    // The error text goes to the log only; the caller gets -1 and an empty message.
    if (appleCallback) appleCallback(-1, "");
}

// Informational only: a status report neither changes the session nor answers a waiting callback.
void ZVSessionManager::onAuthorizationStatus(const std::string& status) {
    engine::log("onAuthorizationStatus: %s", status.c_str());
}
