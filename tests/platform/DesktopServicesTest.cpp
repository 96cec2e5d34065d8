/*
 * Checks the desktop versions of the social, purchase and Apple sign-in services, which answer
 * each request with "not available". The answers travel through the main queue, so they reach a
 * listener only when a test drains it. Between request and drain, the tests clear or swap the
 * listener or destroy the service, to show that delivery looks at the state of that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/MainQueue.h"
#include "platform/DesktopAppleSignIn.h"
#include "platform/DesktopPurchaseService.h"
#include "platform/DesktopSocialService.h"

namespace {

// Implements all three listener interfaces in one object, so answers from different services land
// in a single list and their relative order can be checked.
struct Calls : platform::SocialListener, platform::PurchaseListener, platform::AppleSignInListener {
    std::vector<std::string> seen;
    void onLogin(bool ok, const std::string& msg) override {
        seen.push_back(std::string("login ") + (ok ? "true " : "false ") + msg);
    }
    void onSharedFailed(const std::string& msg) override { seen.push_back("shareFailed " + msg); }
    void onSharedSuccess(const std::string&) override { seen.push_back("shareSuccess"); }
    void onInitialized(bool ok) override { seen.push_back(ok ? "initialized true" : "initialized false"); }
    void onProductRequestFailure(const std::string& msg) override { seen.push_back("products " + msg); }
    void onFailure(const platform::Product& p, const std::string& msg) override {
        seen.push_back("failure " + p.name + " " + msg);
    }
    void onSuccess(const platform::Product&) override { seen.push_back("success"); }
    void onAuthorizationStatus(const std::string& status) override { seen.push_back("apple " + status); }
    void onAuthorizationDidComplete(const std::string&) override { seen.push_back("apple complete"); }
};

class DesktopServicesTest : public ::testing::Test {
protected:
    // The queue is static and shared by the whole process. Clearing it on both sides keeps an
    // undelivered answer from running in another test.
    void SetUp() override { engine::MainQueue::clear(); }
    void TearDown() override { engine::MainQueue::clear(); }
    Calls calls;
};

TEST_F(DesktopServicesTest, NotAvailableAnswersArriveOnlyAtTheNextDrain) {
    platform::DesktopSocialService social;
    platform::DesktopPurchaseService purchase;
    platform::DesktopAppleSignIn apple;
    social.setListener(&calls);
    purchase.setListener(&calls);
    apple.setListener(&calls);

    social.login();
    social.shareLink(platform::ShareInfo{1, "https://zarvel.com", "Zarvel", "text", "https://x/logo.png"});
    purchase.init();
    purchase.refresh();
    purchase.purchase("BB_2000");
    apple.start();
    // No listener is called from inside a request, so a caller is not re-entered halfway through
    // its own work.
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_FALSE(social.isLoggedIn());
    EXPECT_EQ(social.getAccessToken(), "");

    engine::MainQueue::drain();
    // Answers come in the order of the requests, even across services. A failed purchase names the
    // product asked for, while refresh reports through the product request callback.
    EXPECT_EQ(calls.seen, (std::vector<std::string>{
                              "login false not available",
                              "shareFailed not available",
                              "initialized false",
                              "products not available",
                              "failure BB_2000 not available",
                              "apple not available",
                          }));
}

TEST_F(DesktopServicesTest, ListenerClearedOrServiceGoneBeforeTheDrainIsNotCalled) {
    // Held by pointer so that the service can be destroyed while its answer is still queued.
    auto social = std::make_unique<platform::DesktopSocialService>();
    platform::DesktopPurchaseService purchase;
    social->setListener(&calls);
    purchase.setListener(&calls);

    social->login();
    purchase.init();
    purchase.setListener(nullptr);  // the store screen closed meanwhile
    social.reset();                 // the service went away meanwhile
    engine::MainQueue::drain();
    // The queued answers still run in the drain, but must notice that the listener or the whole
    // service is gone.
    EXPECT_TRUE(calls.seen.empty());
}

TEST_F(DesktopServicesTest, AnswerGoesToTheListenerHeldAtDelivery) {
    platform::DesktopAppleSignIn apple;
    Calls later;
    apple.setListener(&calls);
    apple.start();
    // The swap happens after the request and before the drain. An answer bound to the first
    // listener at request time would show up in calls.
    apple.setListener(&later);
    engine::MainQueue::drain();
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_EQ(later.seen, (std::vector<std::string>{"apple not available"}));
}

}  // namespace
