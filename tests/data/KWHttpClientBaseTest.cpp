#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/KWHttpClientBase.h"
#include "engine/HttpResponse.h"
#include "tests/support/HttpFixture.h"

namespace {

// A client of the fixture server with headers and parameters chosen by the test.
class ScriptedClient : public KWHttpClientBase {
public:
    ScriptedClient(std::string base, int* replies) : base_(std::move(base)), replies_(replies) {}
    std::string getUrlBase(int) override { return base_; }
    std::string getEndPointPath(int) override { return "p"; }
    engine::HttpRequest::Type getRequestType(int) override { return engine::HttpRequest::Type::Post; }
    void httpAsyncCallback(engine::HttpClient*, engine::HttpResponse*) override { ++*replies_; }
    Parameters getRequestData(int) override { return params; }
    std::vector<std::string> getHeaderData(int) override { return headers; }

    Parameters params;
    std::vector<std::string> headers;
    std::vector<std::string> padding = std::vector<std::string>(8, "x");  // a derived part of its own

private:
    std::string base_;
    int* replies_;
};

}  // namespace

class KWHttpClientBaseTest : public HttpFixture {};

TEST_F(KWHttpClientBaseTest, BodyForms) {
    using P = KWHttpClientBase::Parameters;
    EXPECT_EQ(KWHttpClientBase::postParametersToJsonData(P{}), "{}");
    EXPECT_EQ(KWHttpClientBase::postParametersToJsonData(P{{"game_id", "12"}}), R"({"game_id":"12"})");
    EXPECT_EQ(KWHttpClientBase::postParametersToJsonData(P{{"game_id", "12"}, {"round", "2"}}),
              R"({"game_id":"12","round":"2"})");
    // The list is not a map: a repeated key stays, in order.
    EXPECT_EQ(KWHttpClientBase::postParametersToJsonData(P{{"k", "1"}, {"k", "2"}}), R"({"k":"1","k":"2"})");
    EXPECT_EQ(KWHttpClientBase::postParametersToJsonData(P{{"a\"\\\n", "v"}}), R"({"a\"\\\n":"v"})");
}

TEST_F(KWHttpClientBaseTest, HeaderLinesWithLineBreaksAreRefused) {
    int replies = 0;
    // Deleted through the base, as a generic owner would.
    std::unique_ptr<KWHttpClientBase> plain(new ScriptedClient(server_.baseUrl(), &replies));
    auto* scripted = new ScriptedClient(server_.baseUrl(), &replies);
    scripted->headers = {"X-Kept: 1", "X-Split: a\r\nX-Injected: 1", "X-Lf: b\nX-Injected2: 1", "X-Also-Kept: 2"};
    scripted->params = {{"a", "1"}};
    std::unique_ptr<KWHttpClientBase> owner(scripted);
    plain->sendRequest(0, "", false);
    owner->sendRequest(0, "", true);
    ASSERT_TRUE(runUntil([&] { return replies == 2; }));
    auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), 2u);
    // The two go on different workers: tell them apart by body.
    const bool firstIsScripted = reqs[0].body != "{}";
    const auto& withHeaders = firstIsScripted ? reqs[0] : reqs[1];
    const auto& without = firstIsScripted ? reqs[1] : reqs[0];
    EXPECT_EQ(withHeaders.header("X-Kept"), "1");
    EXPECT_EQ(withHeaders.header("X-Also-Kept"), "2");
    for (const char* h : {"X-Split", "X-Injected", "X-Lf", "X-Injected2"}) EXPECT_FALSE(withHeaders.hasHeader(h)) << h;
    EXPECT_EQ(withHeaders.body, R"({"a":"1"})");
    EXPECT_FALSE(without.hasHeader("X-Kept"));
    // Refused here already, not only by the engine below.
    EXPECT_EQ(KWHttpClientBase::acceptedHeaderLines(scripted->headers),
              (std::vector<std::string>{"X-Kept: 1", "X-Also-Kept: 2"}));
    EXPECT_EQ(without.body, "{}");
}
