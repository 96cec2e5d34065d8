/*
 * Drives the Facebook and Apple sign-in, sharing and invite paths of the session manager against a
 * fake platform and a test server. A test scripts the platform's answer and routes the server
 * replies first, then starts a call with record() as its callback, steps frames until results
 * fills, and compares codes, requests and session fields. Callbacks of one test pile up in one
 * vector, so a test that makes several calls clears it in between. The table-driven tests also
 * destroy the session instance for each row, so fields set by one row do not reach the next.
 */
#include <string>
#include <vector>

#include "tests/data/SessionTestFixture.h"

namespace {

const char kToken[] = "fb-token-XYZ123";
const char kAppleUser[] = "001234.apple.user.id";

// One callback call as plain values. The equality operator lets EXPECT_EQ compare whole vectors,
// which checks the number and order of calls along with their content.
struct Result {
    long code;
    std::string text;
    bool operator==(const Result& o) const { return code == o.code && text == o.text; }
};

class ZVSocialSignInTest : public SessionTestFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because the lines below already call into it.
        SessionTestFixture::SetUp();
        registerSecret(kToken);
        registerSecret(kAppleUser);
        // The sign-in cases expect this same token back as social_token in the request to the
        // server.
        platform().social().accessToken = kToken;
    }
    // The lambda holds this and appends to results, so the fixture has to outlive a callback that
    // is still pending. Appending instead of overwriting keeps an unwanted second call visible.
    ZVSessionManager::ResultCallback record() {
        return [this](long code, const std::string& text) { results.push_back({code, text}); };
    }
    std::vector<Result> results;
};

TEST_F(ZVSocialSignInTest, AnExistingFacebookSessionAnswersAtOnceWithTheStoredPicture) {
    settings().setString("fb_picture", "https://graph/pic");
    platform().social().loggedIn = true;
    session()->makeLoginFacebook(record());
    // Compared without stepping a frame, so the answer has to arrive inside makeLoginFacebook()
    // itself. The login count of 0 below shows that the kit was not asked.
    EXPECT_EQ(results, (std::vector<Result>{{0, "OK"}}));
    EXPECT_EQ(session()->picture, "https://graph/pic");
    EXPECT_EQ(platform().social().loginCount, 0);
}

TEST_F(ZVSocialSignInTest, AFailedKitLoginSendsNothing) {
    // The pair holds the success flag and the kit's message. The message does not reach the
    // caller, who gets -1 and an empty text.
    platform().social().loginAnswer = std::make_pair(false, "denied");
    session()->loginWithFacebook(record());
    ASSERT_TRUE(settle());
    // Extra frames give a late request the chance to show up before the count is checked.
    stepFrames(2);
    EXPECT_EQ(results, (std::vector<Result>{{-1, ""}}));
    EXPECT_EQ(server().requestCount(), 0u);
}

TEST_F(ZVSocialSignInTest, FacebookSignInReplies) {
    struct Case {
        const char* name;
        Reply reply;
        Result result;  // text "<body>" stands for the reply body
        // Picks the expected session fields: the reply's values when true, the ones set before the
        // call when false.
        bool signedIn;
    };
    // bb is a JSON number and prized a JSON string, so both spellings have to end up as integers,
    // 1200 and 40.
    const char kOk[] = R"({"code":"WHATEVER","user_id":"91","bb":1200,"prized":"40","first_name":"Eve"})";
    // A non-empty user_id in a 200 reply decides success, not the code: "WHATEVER" passes and
    // "LOGIN_SUCCESS" without a user_id fails. A refused reply hands the caller the HTTP status
    // and the raw body, so a 200 in the result can still mean failure, while success is 0.
    const std::vector<Case> cases = {
        {"accepted whatever the code", reply(200, kOk), {0, "Ok"}, true},
        {"no user id", reply(200, R"({"code":"LOGIN_SUCCESS","bb":"5"})"), {200, "<body>"}, false},
        {"empty user id", reply(200, R"({"user_id":""})"), {200, "<body>"}, false},
        {"not an object", reply(200, "[]"), {200, "<body>"}, false},
        {"server error", reply(500, "boom"), {500, "<body>"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVSessionManager::destroyInstance();
        server().clearRequests();
        results.clear();
        // Set back for each row, so that none starts with a kit session left by the row before.
        platform().social().loggedIn = false;
        platform().social().loginAnswer = std::make_pair(true, "logged");
        routePost("login_facebook", c.reply);
        // Start values that differ from anything in the replies. A refused reply must leave them
        // alone: the "no user id" row carries a bb of "5", yet bb has to stay 7.
        session()->user_id = "old";
        session()->bb = 7;
        session()->loginWithFacebook(record());
        ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
        // runUntil() stops at the first callback. Settling afterwards lets remaining work finish,
        // so the size check can catch a second one.
        ASSERT_TRUE(settle());
        ASSERT_EQ(results.size(), 1u);
        Result expected = c.result;
        if (expected.text == "<body>") expected.text = c.reply.body;
        EXPECT_EQ(results[0], expected);
        auto sent = requestsTo("login_facebook");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(member(sent[0], "social_token"), kToken);
        EXPECT_EQ(session()->user_id, c.signedIn ? "91" : "old");
        EXPECT_EQ(session()->bb, c.signedIn ? 1200 : 7);
        // Checked for accepted replies alone, because no start value was given to prized that a
        // refused one could be compared with.
        if (c.signedIn) {
            EXPECT_EQ(session()->prized, 40);
        }
        // Holds for the accepted row too: a Facebook sign-in leaves neither the _loggedIn setting
        // nor a stored credential behind.
        EXPECT_FALSE(settings().hasKey("_loggedIn"));
        EXPECT_TRUE(platform().credentials().entries.empty());
        // The kit was asked for the profile after its login.
        ASSERT_FALSE(platform().social().apiCalls.empty());
        EXPECT_EQ(platform().social().apiCalls.back().path, "me");
    }
}

TEST_F(ZVSocialSignInTest, ADroppedFacebookSignInPassesTheTransferError) {
    platform().social().loggedIn = true;
    routePost("login_facebook", dropped());
    session()->loginWithFacebook(record());
    ASSERT_TRUE(settle());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, -1);
    // The wording belongs to the transfer layer, so the test asks only that some text is passed
    // on.
    EXPECT_FALSE(results[0].text.empty());
}

TEST_F(ZVSocialSignInTest, SharingNeedsAFacebookSession) {
    session()->shareOnFacebook("I won", record());
    // Without a session the plain share fails inside the call, before a frame is stepped, and
    // opens no dialog.
    EXPECT_EQ(results, (std::vector<Result>{{-1, ""}}));
    EXPECT_TRUE(platform().social().shares.empty());

    // The safe share signs in first, then opens the dialog; a cancel is a failure.
    results.clear();
    platform().social().loginAnswer = std::make_pair(true, "logged");
    platform().social().shareOutcome = FakeSocialService::ShareOutcome::Cancel;
    session()->safeShareOnFacebook("I won", record());
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<Result>{{-1, ""}}));
    ASSERT_EQ(platform().social().shares.size(), 1u);
    // Refers to an element of shares, which grows with the next share, so it should be read only
    // before that.
    const platform::ShareInfo& share = platform().social().shares[0];
    EXPECT_EQ(share.type, 1);
    EXPECT_EQ(share.title, "Zarvel");
    EXPECT_EQ(share.text, "I won");
    EXPECT_EQ(share.link, ZVSessionManager::links.webSite);

    results.clear();
    platform().social().shareOutcome = FakeSocialService::ShareOutcome::Success;
    platform().social().shareMessage = "posted";
    session()->safeShareOnFacebook("Again", record());
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<Result>{{1, "posted"}}));
    // Still 1 after two safe shares: the second one found the session that the first had opened.
    EXPECT_EQ(platform().social().loginCount, 1);

    results.clear();
    platform().social().loggedIn = false;
    platform().social().loginAnswer = std::make_pair(false, "no");
    session()->safeShareOnFacebook("Third", record());
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<Result>{{-1, ""}}));
    // Stays at 2, since a failed login ends the share before a dialog opens.
    EXPECT_EQ(platform().social().shares.size(), 2u);
}

TEST_F(ZVSocialSignInTest, InvitableFriendsAreInvitedByIdAndAnEmptyListInvitesNobody) {
    // Called only so that the session instance exists before the events below are fired.
    session();
    platform().social().fireRequestInvitableFriends("[]");
    platform().social().fireRequestInvitableFriends(R"([{"id":"a1"},{"name":"no id"},{"id":"b2"}])");
    stepFrames(2);
    // Two events but one invite: the empty list gives none, and the second list gives one invite
    // with both ids. The entry without an id is skipped and does not spoil the rest.
    ASSERT_EQ(platform().social().invites.size(), 1u);
    EXPECT_EQ(platform().social().invites[0].ids, (std::vector<std::string>{"a1", "b2"}));
    EXPECT_EQ(platform().social().invites[0].title, "Zarvel");
    EXPECT_EQ(platform().social().invites[0].message, "I am playing Zarvel!");
}

TEST_F(ZVSocialSignInTest, UserInfoStoresTheFacebookPicture) {
    session();
    platform().social().loggedIn = true;
    platform().social().userId = "fb42";
    // The payload is empty, so the picture address has to be built from the kit's userId, here
    // "fb42", and not from the event.
    platform().social().fireGetUserInfo("{}");
    stepFrames(1);
    const std::string url = ZVSessionManager::links.graphApiBase + "fb42/picture?width=200&height=200";
    EXPECT_EQ(settings().getString("fb_picture"), url);
    EXPECT_EQ(session()->picture, url);
}

TEST_F(ZVSocialSignInTest, AppleSignInWithAnEmailFromTheServerUsesDefaultNames) {
    routePost("register_apple_id", reply(200, R"({"user_id":"300","bb":"900","prized":"12","email":"x@y.z"})"));
    // Set before loginWithApple(), so no completion event has to be fired by hand as in the next
    // test.
    platform().appleSignIn().payload =
        std::string(R"({"user":")") + kAppleUser + R"(","email":"p@apple.com","givenName":"Pat"})";
    session()->username = "pat";
    session()->loginWithApple(record());
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<Result>{{0, "Ok"}}));

    auto sent = requestsTo("register_apple_id");
    ASSERT_EQ(sent.size(), 1u);
    // The whole body is compared, so key order and spacing count. The given name "Pat" from the
    // platform is not sent.
    EXPECT_EQ(sent[0].body, std::string(R"({"apple_id":")") + kAppleUser + R"(","email":"p@apple.com","device_token":")" +
                                ZVSessionManager::links.appleDeviceToken + R"("})");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(session()->user_id, "300");
    EXPECT_EQ(session()->bb, 900);
    // The server's names win over the platform's; empty ones become the defaults.
    EXPECT_EQ(session()->first_name, "John");
    EXPECT_EQ(session()->last_name, "Doe");
    EXPECT_EQ(session()->email, "x@y.z");
    EXPECT_EQ(settings().getString("_username"), "pat");
    // A reply that carries an email counts as a complete profile, so no second request follows.
    EXPECT_EQ(requestsTo("edit_profile").size(), 0u);
}

TEST_F(ZVSocialSignInTest, AppleSignInWithoutAServerEmailCompletesTheProfile) {
    // An empty email is treated like a missing one and leads to the edit_profile request.
    routePost("register_apple_id", reply(200, R"({"user_id":"300","bb":"900","prized":"12","email":""})"));
    routePost("edit_profile", reply(200, R"({"code":"EDIT_PROFILE_SUCCESS"})"));
    // The platform payload below has no email either, so edit_profile has to fall back on this
    // value, while the names come from the payload.
    session()->email = "earlier@example.com";
    session()->loginWithApple(record());
    platform().appleSignIn().fireAuthorizationDidComplete(
        std::string(R"({"user":")") + kAppleUser + R"(","givenName":"Pat","familyName":"Lee"})");
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<Result>{{0, "Ok"}}));

    auto apple = requestsTo("register_apple_id");
    ASSERT_EQ(apple.size(), 1u);
    // member() yields this marker for a missing key: an unknown email is left out of the request,
    // not sent as an empty string.
    EXPECT_EQ(member(apple[0], "email"), "<absent>");
    auto edit = requestsTo("edit_profile");
    ASSERT_EQ(edit.size(), 1u);
    EXPECT_EQ(edit[0].body,
              R"({"email":"earlier@example.com","password":"","first_name":"Pat","last_name":"Lee"})");
    EXPECT_EQ(session()->first_name, "Pat");
    EXPECT_EQ(session()->last_name, "Lee");
}


TEST_F(ZVSocialSignInTest, AppleFailures) {
    const std::string payload = std::string(R"({"user":")") + kAppleUser + R"("})";
    struct Case {
        const char* name;
        std::string payload;  // empty: the platform reports an error
        Reply apple;
        Reply edit;
        Result result;
        // Shows how far the chain got: 0 stops before the network, 1 at register_apple_id, 2 at
        // edit_profile.
        std::size_t requests;
    };
    // The caller gets the status and body of the request that broke the chain, or -1 and no text
    // if none was sent. In the last two rows {"user_id":"3"} is accepted but has no email, so
    // edit_profile follows, and its refusal becomes the result even though the first request
    // succeeded.
    const std::vector<Case> cases = {
        {"platform error", "", reply(200, "{}"), reply(200, "{}"), {-1, ""}, 0},
        {"payload without user", R"({"email":"a@b.c"})", reply(200, "{}"), reply(200, "{}"), {-1, ""}, 0},
        {"payload not JSON", "user=1", reply(200, "{}"), reply(200, "{}"), {-1, ""}, 0},
        {"no user id", payload, reply(200, R"({"email":"a@b.c"})"), reply(200, "{}"), {200, R"({"email":"a@b.c"})"}, 1},
        {"not an object", payload, reply(200, "oops"), reply(200, "{}"), {200, "oops"}, 1},
        {"server error", payload, reply(502, "bad gateway"), reply(200, "{}"), {502, "bad gateway"}, 1},
        {"completion refused", payload, reply(200, R"({"user_id":"3"})"), reply(200, R"({"code":"NO"})"),
         {200, R"({"code":"NO"})"}, 2},
        {"completion failed", payload, reply(200, R"({"user_id":"3"})"), reply(500, "down"), {500, "down"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVSessionManager::destroyInstance();
        server().clearRequests();
        results.clear();
        routePost("register_apple_id", c.apple);
        routePost("edit_profile", c.edit);
        session()->first_name = "Kept";
        session()->loginWithApple(record());
        if (c.payload.empty()) platform().appleSignIn().fireAuthorizationCompleteWithError("user cancelled");
        else platform().appleSignIn().fireAuthorizationDidComplete(c.payload);
        ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
        ASSERT_TRUE(settle());
        EXPECT_EQ(results, (std::vector<Result>{c.result}));
        EXPECT_EQ(server().requestCount(), c.requests);
        // Also holds for the last two rows, where the first request was accepted: the name does
        // not change unless the whole chain succeeds.
        EXPECT_EQ(session()->first_name, "Kept");
        EXPECT_TRUE(platform().credentials().entries.empty());
    }
    bool errorLogged = false;
    // The callback got an empty text for the platform error, so its message is looked for in the
    // log.
    for (const std::string& line : logLines())
        if (line.find("onAuthorizationCompleteWithError: user cancelled") != std::string::npos) errorLogged = true;
    EXPECT_TRUE(errorLogged);
}

}  // namespace
