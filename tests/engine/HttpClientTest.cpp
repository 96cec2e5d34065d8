/*
 * Runs the HTTP client against a local scripted server and checks results, ordering, request
 * contents and shutdown. A test scripts replies on the server, sends requests whose callbacks
 * record what they got, and then steps frames until the expected callbacks have arrived. Callbacks
 * are delivered from the main queue and not from inside send, so a test has to run frames, or
 * drain that queue, before it looks at results. Held replies keep a request open for as long as a
 * test needs in order to observe overlapping requests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HttpFixture.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/MainQueue.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using Reply = FixtureServer::Reply;

namespace {

// A copy of the response fields that tests compare, taken inside the callback so that nothing
// depends on how long the response object lives.
struct Seen {
    std::string tag;
    bool succeeded = false;
    // The HTTP status, or -1 when the exchange failed without a complete reply.
    long code = 0;
    std::string body;
    std::string error;
};

}  // namespace

class HttpClientTest : public HttpFixture {
protected:
    // Sends a request whose callback records what it got into seen_.
    HttpRequest* request(HttpRequest::Type type, const std::string& path, const std::string& tag,
                         const std::string& body = "") {
        // The caller owns the first reference of the new request. It normally passes to send()
        // below, which releases it.
        auto* r = new HttpRequest();
        r->setRequestType(type);
        // The base address already ends in a slash, so paths are given here without a leading one,
        // while routes and recorded paths have it.
        r->setUrl(server_.baseUrl() + path);
        r->setRequestData(body.data(), body.size());
        r->setTag(tag);
        r->setResponseCallback([this](HttpClient*, HttpResponse* resp) {
            seen_.push_back({resp->getHttpRequest()->getTag(), resp->isSucceed(), resp->getResponseCode(),
                             resp->getResponseDataString(), resp->getErrorBuffer()});
        });
        return r;
    }
    // Hands the request to the client and gives up the caller's reference. A test that wants to
    // use the request afterwards must call retain() before this.
    void send(HttpRequest* r, bool immediate = false) {
        if (immediate) client_->sendImmediate(r);
        else client_->send(r);
        r->release();
    }
    std::vector<std::string> seenTags() const {
        std::vector<std::string> tags;
        for (const auto& s : seen_) tags.push_back(s.tag);
        return tags;
    }
    // Paths in the order the server received them, which can differ from the order in which
    // callbacks ran.
    std::vector<std::string> arrivedPaths() const {
        std::vector<std::string> paths;
        for (const auto& r : server_.requests()) paths.push_back(r.path);
        return paths;
    }

    std::vector<Seen> seen_;
};

// Only status 200 counts as success. Other statuses keep their code and body with an empty error
// text, while transport failures give code -1, an empty body and an error message.
TEST_F(HttpClientTest, ServerBehavioursGiveSuccessStatusAndErrorText) {
    // Exactly the largest body the client accepts; one case sends it as it is and the last one
    // adds a single byte to go over the limit.
    const std::string big(HttpClient::kMaxBodyBytes, 'b');
    struct Case {
        const char* name;
        std::function<void(FixtureServer&, HttpClient&)> script;
        bool settle;  // the server holds the reply: wait for the client's own time-out
        bool succeeded;
        long code;
        std::string body;
        // Searched for as a substring, which is why "onnect" can match both "Connect" and
        // "connect".
        const char* errorPart;  // "" means the error text must be empty
    };
    std::vector<Case> cases = {
        {"200", [](FixtureServer& s, HttpClient&) { s.route("POST", "/x", Reply{200, "[1]"}); }, false, true,
         200, "[1]", ""},
        {"unscripted 404", [](FixtureServer&, HttpClient&) {}, false, false, 404, "", ""},
        {"500 keeps its body", [](FixtureServer& s, HttpClient&) { s.route("POST", "/x", Reply{500, "boom"}); },
         false, false, 500, "boom", ""},
        {"201 is not success", [](FixtureServer& s, HttpClient&) { s.route("POST", "/x", Reply{201, "made"}); },
         false, false, 201, "made", ""},
        {"redirect followed",
         [](FixtureServer& s, HttpClient&) {
             // The target is scripted for GET only, so the case passes only if the client turns
             // the redirected POST into a GET.
             s.route("POST", "/x", Reply{302, "", {{"Location", s.baseUrl() + "there"}}});
             s.route("GET", "/there", Reply{200, "arrived"});
         },
         false, true, 200, "arrived", ""},
        {"six redirects fail",
         [](FixtureServer& s, HttpClient&) {
             s.route("POST", "/x", Reply{302, "", {{"Location", s.baseUrl() + "loop"}}});
             // This route points to itself, so the chain ends only when the client gives up.
             s.route("GET", "/loop", Reply{302, "", {{"Location", s.baseUrl() + "loop"}}});
         },
         false, false, -1, "", "redirect"},
        {"dropped without reply",
         [](FixtureServer& s, HttpClient&) {
             Reply r;
             r.fault = FixtureServer::Fault::Drop;
             s.route("POST", "/x", r);
         },
         false, false, -1, "", "Empty reply"},
        {"refused", [](FixtureServer& s, HttpClient&) { s.stopListening(); }, false, false, -1, "", "onnect"},
        {"cut mid-body",
         [](FixtureServer& s, HttpClient&) {
             Reply r{200, std::string(200, 'c')};
             r.fault = FixtureServer::Fault::CutMidBody;
             s.route("POST", "/x", r);
         },
         false, false, -1, "", "transfer closed"},
        {"held past the time-out",
         [](FixtureServer& s, HttpClient& c) {
             Reply r{200, "late"};
             r.hold = true;
             s.route("POST", "/x", r);
             // The short limits apply to this case alone, since the client is destroyed at the end
             // of the loop body.
             c.setTimeouts(1.0, 0.3);
         },
         true, false, -1, "", "timed out"},
        {"body of exactly 16 MiB", [&](FixtureServer& s, HttpClient&) { s.route("POST", "/x", Reply{200, big}); },
         false, true, 200, big, ""},
        {"body over 16 MiB",
         [&](FixtureServer& s, HttpClient&) { s.route("POST", "/x", Reply{200, big + "!"}); }, false, false, -1, "",
         "16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server and client per case: a stopped listener or a held reply must not leak.
        FixtureServer server;
        // The previous round destroyed the shared client, so this call creates a new one with
        // default settings.
        HttpClient* client = HttpClient::getInstance();
        c.script(server, *client);
        std::vector<Seen> got;
        auto* r = new HttpRequest();
        r->setRequestType(HttpRequest::Type::Post);
        r->setUrl(server.baseUrl() + "x");
        r->setRequestData("{}", 2);
        r->setResponseCallback([&](HttpClient*, HttpResponse* resp) {
            got.push_back({"", resp->isSucceed(), resp->getResponseCode(), resp->getResponseDataString(),
                           resp->getErrorBuffer()});
        });
        client->send(r);
        r->release();
        if (c.settle) EXPECT_TRUE(client->waitUntilQuiet(5.0));
        // Each round waits for the client's work to progress and then drains the main queue, which
        // is where the callback runs. Sixty rounds without a callback end the loop and the size
        // check below fails.
        for (int frame = 0; frame < 60 && got.empty(); ++frame) {
            ASSERT_TRUE(server.waitForClient(client, 5.0));
            engine::MainQueue::drain();
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].succeeded, c.succeeded);
        EXPECT_EQ(got[0].code, c.code);
        // Compares inside EXPECT_TRUE so that a mismatch prints only the size and not up to 16 MiB
        // of text.
        EXPECT_TRUE(got[0].body == c.body) << "body of " << got[0].body.size() << " bytes";
        if (*c.errorPart) EXPECT_NE(got[0].error.find(c.errorPart), std::string::npos) << got[0].error;
        else EXPECT_EQ(got[0].error, "");
        HttpClient::destroyInstance();
    }
    // The pointer held by the fixture refers to a client destroyed in the loop; it must point to a
    // live one before the fixture uses it again.
    client_ = HttpClient::getInstance();
}

// Queued requests run one at a time, while an immediate send starts at once beside them.
TEST_F(HttpClientTest, QueuedSendsKeepOrderWhileAnImmediateSendOvertakesAHeldOne) {
    Reply held{200, "h"};
    held.hold = true;
    server_.route("POST", "/held", held);
    server_.route("POST", "/b", Reply{200, "b"});
    server_.route("POST", "/c", Reply{200, "c"});
    server_.route("POST", "/now", Reply{200, "now"});

    send(request(HttpRequest::Type::Post, "held", "held"));
    // Waits until the server is holding the first request, so that b and c are certain to queue up
    // behind a running one.
    ASSERT_TRUE(runUntil([&] { return server_.heldCount() == 1; }));
    send(request(HttpRequest::Type::Post, "b", "b"));
    send(request(HttpRequest::Type::Post, "c", "c"));
    send(request(HttpRequest::Type::Post, "now", "now"), true);

    ASSERT_TRUE(runUntil([&] { return !seen_.empty(); }));
    // One more frame gives b or c the chance to slip through before their absence is checked.
    stepFrame();
    EXPECT_EQ(seenTags(), (std::vector<std::string>{"now"}));
    EXPECT_EQ(arrivedPaths(), (std::vector<std::string>{"/held", "/now"}));
    // The held request is the one still running; b and c are the two in the queue.
    EXPECT_EQ(client_->runningCount(), 1u);
    EXPECT_EQ(client_->queuedCount(), 2u);

    server_.release("POST", "/held");
    ASSERT_TRUE(runUntil([&] { return seen_.size() == 4; }));
    // Once "held" is released it finishes, and only then may b and c follow, in the order they
    // were sent.
    EXPECT_EQ(seenTags(), (std::vector<std::string>{"now", "held", "b", "c"}));
    EXPECT_EQ(arrivedPaths(), (std::vector<std::string>{"/held", "/now", "/b", "/c"}));
    EXPECT_EQ(client_->undeliveredCount(), 0u);
}

TEST_F(HttpClientTest, CallbacksComeInFinishingOrderOnePerRequest) {
    Reply held{200, "x"};
    held.hold = true;
    server_.route("POST", "/first", held);
    server_.route("POST", "/second", held);
    // Both are sent as immediate because two queued requests could not be held by the server at
    // the same time.
    send(request(HttpRequest::Type::Post, "first", "first"), true);
    send(request(HttpRequest::Type::Post, "second", "second"), true);
    ASSERT_TRUE(runUntil([&] { return server_.heldCount() == 2; }));

    server_.release("POST", "/second");
    ASSERT_TRUE(runUntil([&] { return seen_.size() == 1; }));
    server_.release("POST", "/first");
    ASSERT_TRUE(runUntil([&] { return seen_.size() == 2; }));
    // Extra frames would expose a second callback for the same request.
    for (int i = 0; i < 30; ++i) stepFrame();
    EXPECT_EQ(seenTags(), (std::vector<std::string>{"second", "first"}));
}

TEST_F(HttpClientTest, DeliveryComesInTheFrameAfterTheSend) {
    server_.route("POST", "/x", Reply{200, "ok"});
    send(request(HttpRequest::Type::Post, "x", "x"));
    // A callback must not run inside send itself, even when the reply is ready straight away.
    EXPECT_TRUE(seen_.empty());
    stepFrame();
    EXPECT_EQ(seen_.size(), 1u);
}

// The server's delay is measured on the test's own clock, which advances with the frames, so two
// seconds pass without a real wait of that length.
TEST_F(HttpClientTest, DelayedReplyWaitsForTheManualClock) {
    Reply slow{200, "slow"};
    slow.delaySeconds = 2.0;
    server_.route("POST", "/slow", slow);
    const double start = clock_.now();
    send(request(HttpRequest::Type::Post, "slow", "slow"));
    ASSERT_TRUE(runUntil([&] { return !seen_.empty(); }, 5.0));
    EXPECT_GE(clock_.now() - start, 2.0);
    // The margin of 0.2 s allows for the frames needed to deliver the reply.
    EXPECT_LT(clock_.now() - start, 2.2);
    EXPECT_TRUE(seen_[0].succeeded);
}

// The callback is looked up at delivery, so changing it after the send still takes effect, unlike
// the address, data and headers.
TEST_F(HttpClientTest, ClearedCallbackIsNeverCalledAndAReplacementIs) {
    server_.route("POST", "/x", Reply{200, "ok"});
    HttpRequest* cleared = request(HttpRequest::Type::Post, "x", "cleared");
    HttpRequest* replaced = request(HttpRequest::Type::Post, "x", "replaced");
    // Keeps both requests usable after send() has released the first reference.
    cleared->retain();
    replaced->retain();
    send(cleared);
    send(replaced);
    cleared->setResponseCallback(nullptr);
    int replacementCalls = 0;
    replaced->setResponseCallback([&](HttpClient*, HttpResponse*) { ++replacementCalls; });
    ASSERT_TRUE(runUntil([&] { return client_->undeliveredCount() == 0; }));
    for (int i = 0; i < 10; ++i) stepFrame();
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(replacementCalls, 1);
    // The client has let go of both: ours are the last references.
    EXPECT_EQ(cleared->getReferenceCount(), 1u);
    EXPECT_EQ(replaced->getReferenceCount(), 1u);
    cleared->release();
    replaced->release();
}

TEST_F(HttpClientTest, GetCarriesNoBodyAndEverythingIsCopiedAtSend) {
    server_.route("GET", "/g", Reply{200, "g"});
    server_.route("POST", "/p", Reply{200, "p"});
    // A body is set on purpose, to show that a GET request leaves it out.
    HttpRequest* get = request(HttpRequest::Type::Get, "g", "g", "{}");
    HttpRequest* post = request(HttpRequest::Type::Post, "p", "p", "{\"a\":\"1\"}");
    // The line break in the second value would split it into two headers on the wire. The whole
    // entry must be dropped, so neither X-Evil nor Injected may arrive.
    post->setHeaders({"Content-Type: application/json; charset=UTF-8", "X-Evil: a\r\nInjected: 1"});
    post->retain();
    send(get);
    send(post);
    // Changes after the send must not reach the wire.
    post->setUrl(server_.baseUrl() + "elsewhere");
    post->setRequestData("changed", 7);
    post->setHeaders({});
    ASSERT_TRUE(runUntil([&] { return seen_.size() == 2; }));
    post->release();

    auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].body, "");
    // A GET may come without a Content-Length or with one of 0; any other value would announce a
    // body.
    EXPECT_FALSE(reqs[0].hasHeader("Content-Length") && reqs[0].header("Content-Length") != "0");
    EXPECT_EQ(reqs[1].method, "POST");
    EXPECT_EQ(reqs[1].path, "/p");
    EXPECT_EQ(reqs[1].body, "{\"a\":\"1\"}");
    // Guards the dereference below, as json is set only when the body could be parsed.
    ASSERT_TRUE(reqs[1].json);
    EXPECT_STREQ((*reqs[1].json)["a"].GetString(), "1");
    EXPECT_EQ(reqs[1].header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_FALSE(reqs[1].hasHeader("Injected"));
    EXPECT_FALSE(reqs[1].hasHeader("X-Evil"));
    EXPECT_FALSE(reqs[1].hasHeader("Cookie"));
}

// Shutdown has to deal with four kinds of request at once: running from the queue, waiting in the
// queue, running as immediate, and finished but not yet delivered.
TEST_F(HttpClientTest, ShutdownAbortsWithoutCallbacksAndTheClientWorksAgain) {
    Reply held{200, "x"};
    held.hold = true;
    server_.route("POST", "/held", held);
    server_.route("POST", "/quick", Reply{200, "q"});
    HttpRequest* r = request(HttpRequest::Type::Post, "held", "held");
    r->retain();
    send(r);
    send(request(HttpRequest::Type::Post, "quick", "behind"));
    send(request(HttpRequest::Type::Post, "held", "immediate"), true);
    // Two are held, the queued one and the immediate one, while "behind" still waits for its turn.
    ASSERT_TRUE(runUntil([&] { return server_.heldCount() == 2; }));
    // One more finishes and is posted but not yet delivered when the client shuts down.
    send(request(HttpRequest::Type::Post, "quick", "posted"), true);
    // Lets the "posted" request finish without draining the main queue, so its callback is still
    // pending when shutdown is called.
    ASSERT_TRUE(server_.waitForClient(client_, 5.0));

    client_->shutdown();
    EXPECT_EQ(client_->runningCount(), 0u);
    EXPECT_EQ(client_->queuedCount(), 0u);
    EXPECT_EQ(client_->undeliveredCount(), 0u);
    // Only the test's own reference is left, so the client has released even a request it aborted.
    EXPECT_EQ(r->getReferenceCount(), 1u);
    r->release();
    // Frames after the shutdown would run any callback still left on the main queue.
    for (int i = 0; i < 10; ++i) stepFrame();
    EXPECT_TRUE(seen_.empty());

    send(request(HttpRequest::Type::Post, "quick", "after"));
    ASSERT_TRUE(runUntil([&] { return !seen_.empty(); }));
    EXPECT_EQ(seenTags(), (std::vector<std::string>{"after"}));
    EXPECT_TRUE(seen_[0].succeeded);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    std::vector<std::string> urls = {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"};
    for (const auto& url : urls) {
        // The address is also used as the tag, so that a failure message names it. The one built
        // from the server's base address is replaced on the next line.
        auto* r = request(HttpRequest::Type::Get, "", url);
        r->setUrl(url);
        send(r);
    }
    // Refused schemes also report through the callback, one for each request, rather than failing
    // inside send.
    ASSERT_TRUE(runUntil([&] { return seen_.size() == urls.size(); }));
    for (const auto& s : seen_) {
        SCOPED_TRACE(s.tag);
        EXPECT_FALSE(s.succeeded);
        EXPECT_EQ(s.code, -1);
        EXPECT_EQ(s.body, "");
        EXPECT_NE(s.error, "");
    }
}
