/*
 * Runs a table of addresses through openExternalUrl and checks which ones reach the platform's
 * opener and in what form. Only http and https addresses with a host get through; a last test
 * covers an opener that refuses.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/MainQueue.h"
#include "platform/UrlOpener.h"
#include "support/FakePlatform.h"

namespace {

struct UrlCase {
    const char* url;
    bool opened;
    const char* handedOver;  // what the opener receives when opened
};

// GoogleTest finds this function by its name and parameter type and prints the address when a case
// fails.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class OpenExternalUrl : public ::testing::TestWithParam<UrlCase> {
protected:
    // Built anew for each case, so the list of opened addresses starts empty.
    FakePlatform fakes;
};

TEST_P(OpenExternalUrl, OpensOnlyWebAddressesWithAHost) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(platform::openExternalUrl(c.url), c.opened) << c.url;
    if (c.opened) {
        ASSERT_EQ(fakes.urlOpener().opened.size(), 1u);
        EXPECT_EQ(fakes.urlOpener().opened[0], c.handedOver);
    } else {
        EXPECT_TRUE(fakes.urlOpener().opened.empty()) << c.url;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenExternalUrl,
    ::testing::Values(
        UrlCase{"https://x", true, "https://x"},
        UrlCase{"HTTP://x", true, "HTTP://x"},
        UrlCase{" https://x ", true, "https://x"},
        UrlCase{"\thttp://zarvel.com/faq?q=1#top\n", true, "http://zarvel.com/faq?q=1#top"},
        UrlCase{"hTTpS://user@host:8443/p", true, "hTTpS://user@host:8443/p"},
        UrlCase{"https://[::1]/", true, "https://[::1]/"},
        UrlCase{"javascript:alert(1)", false, ""},
        UrlCase{"javascript://x/%0aalert(1)", false, ""},
        UrlCase{"intent://scan/#Intent;scheme=zxing;end", false, ""},
        UrlCase{"file:///etc/passwd", false, ""},
        UrlCase{"tel:+15551234", false, ""},
        UrlCase{"http://", false, ""},
        UrlCase{"https:///path", false, ""},
        UrlCase{"https://user@/path", false, ""},
        UrlCase{"https://:443/", false, ""},
        UrlCase{"https:x", false, ""},
        UrlCase{"httpx://x", false, ""},
        UrlCase{"https://x y", false, ""},
        UrlCase{"https://x\n.evil", false, ""},
        UrlCase{"https:\\\\x", false, ""},
        UrlCase{"", false, ""},
        UrlCase{"   ", false, ""}));

TEST(OpenExternalUrlOpener, ReportsAnOpenerThatRefuses) {
    FakePlatform fakes;
    fakes.urlOpener().accept = false;
    EXPECT_FALSE(platform::openExternalUrl("https://x"));
    // The opener was asked once, so false can also mean that a valid address was turned down
    // there.
    EXPECT_EQ(fakes.urlOpener().opened.size(), 1u);
}

}  // namespace
