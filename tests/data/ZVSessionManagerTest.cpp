/*
 * Runs ZVSessionManager against a local test server: login, registration, logout, balance and
 * point changes, the user's picture URL and replies that arrive after the session is gone. Tests
 * route a canned reply, call the manager, let the pending work settle and then check the callback
 * results, the requests sent and the stored state. The user name and the signed-in flag belong in
 * settings, while the password belongs only in the platform's credential store. Balance tests also
 * follow the loading overlay, which is shared by all changes in flight.
 */
#include <optional>
#include <string>
#include <vector>

#include "tests/data/SessionTestFixture.h"

namespace {

const char kPassword[] = "s3cret-Pa55";

// The numbers arrive as JSON strings, so "1500" and "320" must be converted before they reach bb
// and prized.
const char kLoginOk[] =
    R"({"code":"LOGIN_SUCCESS","user_id":"57","bb":"1500","prized":"320","first_name":"Ana",)"
    R"("last_name":"Ruiz","email":"ana@example.com","picture":"http://x/p.png"})";

struct LoginResult {
    bool ok;
    int status;
};

class ZVSessionManagerTest : public SessionTestFixture {
protected:
    void SetUp() override {
        SessionTestFixture::SetUp();
        registerSecret(kPassword);
    }
    // Signs in through the real login path and waits for the callback. A failed ASSERT here leaves
    // only this helper; the calling test goes on.
    void signIn(const std::string& body = kLoginOk) {
        routePost("login", reply(200, body));
        session()->username = "ana";
        session()->password = kPassword;
        bool done = false;
        session()->login([&](bool, ZVSessionManager::LoginStatus) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }
    std::vector<std::pair<bool, int>> results;
    // Gives a callback that appends to the shared results list, so the list shows outcomes in the
    // order they arrived. It captures the fixture, which must outlive any pending request.
    ZVSessionManager::UpdateCallback record() {
        return [this](bool ok, int status) { results.emplace_back(ok, status); };
    }
};

TEST_F(ZVSessionManagerTest, LoginRepliesGiveTheirStatusAndOnlySuccessStoresTheSession) {
    struct Case {
        const char* name;
        Reply reply;
        bool ok;
        int status;
    };
    // Status 0 is success, 1 a 401 reply and 2 any other failure listed here. The HTTP status is
    // decisive: the "refused" row carries LOGIN_SUCCESS in its body and still fails.
    const std::vector<Case> cases = {
        {"success", reply(200, kLoginOk), true, 0},
        {"another code", reply(200, R"({"code":"LOGIN_FAILED","user_id":"57"})"), false, 2},
        {"no code", reply(200, R"({"user_id":"57"})"), false, 2},
        {"not JSON", reply(200, "<html>oops</html>"), false, 2},
        {"an array", reply(200, R"(["LOGIN_SUCCESS"])"), false, 2},
        {"code not text", reply(200, R"({"code":1})"), false, 2},
        {"refused", reply(401, R"({"code":"LOGIN_SUCCESS"})"), false, 1},
        {"server error", reply(500, ""), false, 2},
        {"dropped", dropped(), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The successful row runs first and leaves a session, a password and settings behind.
        // Without these resets the later rows would find them and their checks for absent keys
        // would fail.
        ZVSessionManager::destroyInstance();
        platform().credentials().entries.clear();
        settings().clear();
        server().clearRequests();
        routePost("login", c.reply);

        session()->username = "ana";
        session()->password = kPassword;
        std::vector<LoginResult> got;
        session()->login([&](bool ok, ZVSessionManager::LoginStatus s) { got.push_back({ok, s}); });
        ASSERT_TRUE(settle());
        // Checked after everything has settled, so a callback that ran twice would be caught as
        // well as one that did not run.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].ok, c.ok);
        EXPECT_EQ(got[0].status, c.status);

        auto sent = requestsTo("login");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(member(sent[0], "username"), "ana");
        EXPECT_EQ(member(sent[0], "password"), kPassword);

        if (c.ok) {
            EXPECT_EQ(session()->user_id, "57");
            EXPECT_EQ(session()->bb, 1500);
            EXPECT_EQ(session()->prized, 320);
            EXPECT_EQ(session()->email, "ana@example.com");
            EXPECT_TRUE(settings().getBool("_loggedIn", false));
            EXPECT_EQ(settings().getString("_username"), "ana");
            EXPECT_EQ(platform().credentials().entries["_password"], kPassword);
        } else {
            // The LOGIN_FAILED and "no code" replies both contain user_id 57, so this shows that
            // the fields of a failed reply are not taken over.
            EXPECT_EQ(session()->user_id, "");
            EXPECT_FALSE(settings().hasKey("_loggedIn"));
            EXPECT_FALSE(settings().hasKey("_username"));
            EXPECT_EQ(platform().credentials().entries.count("_password"), 0u);
        }
        expectNoPasswordInSettings(kPassword);
    }
}

TEST_F(ZVSessionManagerTest, RegistrationRepliesGiveTheirStatusAndStoreNoCredentials) {
    struct Case {
        const char* name;
        Reply reply;
        bool ok;
        int status;
    };
    // Registration has its own numbers: 1 is a 409 for an existing user, 2 a 200 reply without the
    // success code, and 3 the 503 and the dropped connection.
    const std::vector<Case> cases = {
        {"success", reply(200, R"({"code":"REGISTER_SUCCESS","user_id":"88"})"), true, 0},
        {"another code", reply(200, R"({"code":"REGISTER_FAILED"})"), false, 2},
        {"not an object", reply(200, "REGISTER_SUCCESS"), false, 2},
        {"exists", reply(409, ""), false, 1},
        {"unavailable", reply(503, ""), false, 3},
        {"dropped", dropped(), false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVSessionManager::destroyInstance();
        server().clearRequests();
        routePost("register", c.reply);
        ZVSessionManager* s = session();
        s->username = "bea";
        s->password = kPassword;
        s->first_name = "Bea";
        s->last_name = "Lopez";
        s->email = "bea@example.com";
        std::vector<LoginResult> got;
        s->registerUser([&](bool ok, ZVSessionManager::RegisterStatus st) { got.push_back({ok, st}); });
        ASSERT_TRUE(settle());
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].ok, c.ok);
        EXPECT_EQ(got[0].status, c.status);
        EXPECT_EQ(s->user_id, c.ok ? "88" : "");

        auto sent = requestsTo("register");
        ASSERT_EQ(sent.size(), 1u);
        // The body is compared as one string, so the order of its members is fixed as well as
        // their values.
        EXPECT_EQ(sent[0].body,
                  std::string(R"({"username":"bea","password":")") + kPassword +
                      R"(","first_name":"Bea","last_name":"Lopez","email":"bea@example.com"})");
        // Registering gives the session a user id but does not sign in, so neither the flag nor
        // the password may be stored.
        EXPECT_FALSE(settings().hasKey("_loggedIn"));
        EXPECT_TRUE(platform().credentials().entries.empty());
        expectNoPasswordInSettings(kPassword);
    }
}

TEST_F(ZVSessionManagerTest, OverlappingLoginsAndRegistrationAllReachTheirCallers) {
    routePost("login", reply(200, kLoginOk));
    routePost("register", reply(409, ""));
    session()->username = "ana";
    session()->password = kPassword;
    std::vector<std::string> order;
    // All three requests start before any reply is handled. Each must keep its own callback: one
    // shared slot would lose the first login's when the second begins.
    session()->login([&](bool ok, ZVSessionManager::LoginStatus) { order.push_back(ok ? "login1 ok" : "login1"); });
    session()->registerUser(
        [&](bool ok, ZVSessionManager::RegisterStatus st) { order.push_back("register " + std::to_string(st)); });
    session()->login([&](bool ok, ZVSessionManager::LoginStatus) { order.push_back(ok ? "login2 ok" : "login2"); });
    ASSERT_TRUE(settle());
    EXPECT_EQ(order, (std::vector<std::string>{"login1 ok", "register 1", "login2 ok"}));
}

TEST_F(ZVSessionManagerTest, CreationRestoresTheUserNameAndThePasswordFromTheCredentialStore) {
    // Both stores are filled before this test first asks for the session, because the values are
    // read when the instance is created.
    settings().setString("_username", "ana");
    platform().credentials().entries["_password"] = kPassword;
    EXPECT_EQ(session()->username, "ana");
    EXPECT_EQ(session()->password, kPassword);
    EXPECT_EQ(platform().appleSignIn().initCount, 1);
    EXPECT_EQ(platform().social().listener(), session());
    EXPECT_EQ(platform().appleSignIn().listener(), session());
}

TEST_F(ZVSessionManagerTest, LogoutClearsTheStoredSignInInOrderAndKeepsTheProfile) {
    signIn();
    // Creates the goal manager so that logout has an instance to destroy; the callback below
    // checks that the pointer is null.
    ZVGoalManager::getInstance();
    platform().social().loggedIn = true;
    std::vector<std::string> steps;
    // A banner waiting at sign-out must not show to the next user.
    KWNotificationsManager::getInstance()->addNotification(ZVNotifData{"Game starts soon", "", 3.f, 7, ""});
    ASSERT_TRUE(KWNotificationsManager::getInstance()->isChecking());
    const std::size_t flushesBefore = settings().flushCount();
    // The checks inside the callback pin the order: the goal manager is gone and the social logout
    // done before the caller hears of it. The steps are read right after the call with no waiting,
    // so logout must finish before it returns.
    session()->logout([&](bool ok) {
        EXPECT_EQ(ZVGoalManager::_goalManager, nullptr);
        EXPECT_EQ(platform().social().logoutCount, 1);
        steps.push_back(ok ? "done" : "failed");
    });
    EXPECT_EQ(steps, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(KWNotificationsManager::getInstance()->isChecking());
    EXPECT_TRUE(KWNotificationsManager::getInstance()->getQueue().empty());
    EXPECT_GE(settings().flushCount(), flushesBefore + 2);
    // The fallback "x" tells a stored empty name from a missing key, which would return "x".
    EXPECT_EQ(settings().getString("_username", "x"), "");
    EXPECT_EQ(session()->username, "");
    EXPECT_EQ(session()->password, "");
    // The profile values from the login stay in memory; only the name and password are emptied.
    EXPECT_EQ(session()->user_id, "57");
    EXPECT_EQ(session()->bb, 1500);
    EXPECT_EQ(session()->prized, 320);
    expectNoPasswordInSettings(kPassword);

    // After a restart nothing signs in again on its own.
    restartStore();
    ZVSessionManager::destroyInstance();
    EXPECT_FALSE(settings().getBool("_loggedIn", false));
    EXPECT_EQ(session()->password, "");
}

// Covers changes sent one at a time from a balance of 300. Status -1 means refused locally without
// a request, while 0 accompanies any answer from the server, good or bad.
TEST_F(ZVSessionManagerTest, BalanceChangeOutcomes) {
    struct Case {
        const char* name;
        int change;
        std::optional<Reply> reply;  // none: refused before sending
        std::pair<bool, int> result;
        int balance;
    };
    // The whole balance may be spent: -300 from 300 gives 0, while -500 is refused. In the failing
    // rows the balance stays at 300, including the one where a 500 reply carries BB_SUCCESS.
    const std::vector<Case> cases = {
        {"charge above the balance", -500, std::nullopt, {false, -1}, 300},
        {"charge of the whole balance", -300, reply(200, R"({"code":"BB_SUCCESS"})"), {true, 0}, 0},
        {"payout", 200, reply(200, R"({"code":"BB_SUCCESS"})"), {true, 0}, 500},
        {"another code", -100, reply(200, R"({"code":"BB_FAILED"})"), {false, 0}, 300},
        {"not JSON", -100, reply(200, "BB_SUCCESS"), {false, 0}, 300},
        {"server error", -100, reply(500, R"({"code":"BB_SUCCESS"})"), {false, 0}, 300},
    };
    session()->user_id = "57";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session()->bb = 300;
        results.clear();
        server().clearRequests();
        if (c.reply) routePost("update_bb", *c.reply);
        session()->sendUpdateBBs(c.change, record());
        if (!c.reply) {
            // A refusal reaches the callback during the call itself, so the result is there before
            // any frame runs.
            ASSERT_EQ(results.size(), 1u);
            // The static pointer is tested first because ZVApp may not exist yet when the change
            // was refused.
            EXPECT_EQ(ZVApp::_appManager ? ZVApp::_appManager->loadingLayer : nullptr, nullptr);
        } else {
            EXPECT_NE(ZVApp::getInstance()->loadingLayer, nullptr);
        }
        ASSERT_TRUE(settle());
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        EXPECT_EQ(session()->bb, c.balance);
        auto sent = requestsTo("update_bb");
        ASSERT_EQ(sent.size(), c.reply ? 1u : 0u);
        if (c.reply) {
            EXPECT_EQ(member(sent[0], "user_id"), "57");
            EXPECT_EQ(member(sent[0], "bb"), std::to_string(c.change));  // the change, not the new balance
        }
        advance(0.4);  // the overlay's fade-out
        EXPECT_EQ(ZVApp::_appManager ? ZVApp::_appManager->loadingLayer : nullptr, nullptr);
    }
}

TEST_F(ZVSessionManagerTest, ConcurrentChargeAndPayoutBothCount) {
    session()->user_id = "57";
    session()->bb = 100;
    routePost("update_bb", reply(200, R"({"code":"BB_SUCCESS"})"));
    session()->sendUpdateBBs(-80, record());
    session()->sendUpdateBBs(50, record());
    // Each reply applies its own change to the balance of that moment: 100 - 80 + 50 = 70. Writing
    // back a total computed when the request was sent would lose one of the two.
    ASSERT_TRUE(settle());
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{true, 0}, {true, 0}}));
    EXPECT_EQ(session()->bb, 70);
}

TEST_F(ZVSessionManagerTest, ChargesInFlightCountAgainstTheBalanceUntilAnswered) {
    session()->user_id = "57";
    session()->bb = 100;
    // The third argument holds the reply on the server until it is released, which keeps the first
    // charge unanswered.
    Reply held = reply(500, "", true);
    routePost("update_bb", held);
    session()->sendUpdateBBs(-80, record());
    stepFrames(2);
    // 20 left once the first charge goes through, and an unconfirmed payout does not help.
    session()->sendUpdateBBs(50, record());
    // Of the 100, 80 are tied up by the first charge, so 20 are free and a charge of 30 is refused
    // at once. The pending payout of 50 is not counted.
    session()->sendUpdateBBs(-30, record());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_pair(false, -1));
    EXPECT_EQ(requestsTo("update_bb").size(), 1u);

    // The first charge fails: its amount is free again; the overlay stays while the payout runs.
    routePost("update_bb", reply(200, R"({"code":"BB_SUCCESS"})"));
    server().releaseAll();
    ASSERT_TRUE(settle());
    // The failed charge takes nothing and the payout adds 50, giving 150. The next charge of 130
    // passes only if the 80 are no longer reserved, and leaves 20.
    EXPECT_EQ(session()->bb, 150);
    session()->sendUpdateBBs(-130, record());
    ASSERT_TRUE(settle());
    EXPECT_EQ(session()->bb, 20);
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{false, -1}, {false, 0}, {true, 0}, {true, 0}}));
}

TEST_F(ZVSessionManagerTest, OverlayStaysUntilTheLastBalanceChangeIsAnswered) {
    session()->bb = 100;
    Reply held = reply(200, R"({"code":"BB_SUCCESS"})", true);
    routePost("update_bb", held);
    session()->sendUpdateBBs(10, record());
    session()->sendUpdateBBs(20, record());
    stepFrames(2);
    // Releases a single held reply, so one change is answered while the other is still waiting.
    server().release("POST", api("update_bb"));
    ASSERT_TRUE(runUntil([&] { return results.size() == 1; }));
    // Longer than the 0.4 seconds the outcome test allows for the fade-out, so an overlay closed
    // too early would already be gone.
    advance(0.5);
    EXPECT_NE(ZVApp::getInstance()->loadingLayer, nullptr);
    server().releaseAll();
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_EQ(ZVApp::getInstance()->loadingLayer, nullptr);
    EXPECT_EQ(session()->bb, 130);
}

TEST_F(ZVSessionManagerTest, PointChangesAddUpAtReplyTime) {
    session()->user_id = "57";
    session()->prized = 100;
    // The three replies are used in order, one per request. The first two succeed and give 100 +
    // 30 + 20 = 150; the third has an unknown code, so its -5 is not applied.
    server().route("POST", api("update_prizes"), std::vector<Reply>{reply(200, R"({"code":"PRIZES_UPDATE_SUCCESS"})"),
                                                  reply(200, R"({"code":"PRIZES_UPDATE_SUCCESS"})"),
                                                  reply(200, R"({"code":"NOPE"})")});
    session()->sendUpdatePoints(30, record());
    // A null callback is accepted and the points still count, which is why results holds two
    // entries for three requests.
    session()->sendUpdatePoints(20, nullptr);
    session()->sendUpdatePoints(-5, record());
    ASSERT_TRUE(settle());
    EXPECT_EQ(session()->prized, 150);
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{true, 0}, {false, 0}}));
    auto sent = requestsTo("update_prizes");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(member(sent[0], "prizes"), "30");
    EXPECT_EQ(member(sent[2], "prizes"), "-5");
    EXPECT_EQ(ZVApp::_appManager, nullptr);  // no overlay for points
}

TEST_F(ZVSessionManagerTest, UserPictureComesFromTheSiteOrFromFacebook) {
    session()->user_id = "57";
    // Without a social login the address is built from the site root and the user id; once logged
    // in there, the social id is used instead.
    EXPECT_EQ(session()->getUrlUserPicture(), server().baseUrl() + "images/users/57.png");
    platform().social().loggedIn = true;
    platform().social().userId = "fb42";
    EXPECT_EQ(session()->getUrlUserPicture(),
              ZVSessionManager::links.graphApiBase + "fb42/picture?width=200&height=200");
}

TEST_F(ZVSessionManagerTest, ALateReplyAfterTheSessionIsGoneTouchesNothing) {
    Reply held = reply(200, kLoginOk, true);
    routePost("login", held);
    routePost("update_bb", held);
    bool called = false;
    // The callbacks capture a local variable by reference, so the pending work must settle before
    // the test ends.
    session()->login([&](bool, ZVSessionManager::LoginStatus) { called = true; });
    session()->sendUpdateBBs(5, [&](bool, int) { called = true; });
    stepFrames(2);
    ZVSessionManager::destroyInstance();
    // Should the balance change still go out after the session is destroyed, it gets a success
    // reply, and even that must not reach the old callback.
    routePost("update_bb", reply(200, R"({"code":"BB_SUCCESS"})"));
    server().releaseAll();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(called);
}

}  // namespace
