/*
 * Drives the game catalogue against a scripted server and checks its request chains, the data it
 * keeps and the callbacks it makes. Categories, topics and games are loaded step by step, each
 * step being sent after the reply to the one before, so the tests script replies in order and read
 * the order back with trace. Several tests start a second operation, stop one or destroy the
 * catalogue while replies are out, to show that late replies change nothing. Each test has to let
 * all replies arrive before it ends, which teardown checks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/ZVAppDataManager.h"
#include "data/ZVSessionManager.h"
#include "engine/HttpClient.h"
#include "tests/support/EngineTest.h"

namespace {

using Reply = FixtureServer::Reply;

// The catalogue steps, the player's own games and the reads of a single game all post to this
// path. Replies for it are therefore scripted by order, and the last one is repeated when requests
// outnumber replies.
const char* const kGames = "/api/v1/games";

Reply reply(int code, const std::string& body) {
    Reply r;
    r.status = code;
    r.body = body;
    return r;
}
Reply ok(const std::string& body) { return reply(200, body); }
// The body is a valid empty list, so a load that fails with this reply fails because of the status
// alone.
Reply status(int code) { return reply(code, "[]"); }
// The transfer itself fails and no status arrives, which the vote test tells apart from a server
// error.
Reply dropped() {
    Reply r;
    r.fault = FixtureServer::Fault::Drop;
    return r;
}

// Turns ids into a reply list of games; no ids give []. The records have no end_edition or pot, so
// those members keep their defaults after a load.
std::string gamesJson(const std::vector<std::string>& ids) {
    std::string out = "[";
    for (const std::string& id : ids) {
        // A length of 1 means that only the opening bracket is there, so the first game gets no
        // comma.
        if (out.size() > 1) out += ",";
        out += R"({"id":")" + id + R"(","type":"live","game_style":"brackets"})";
    }
    return out + "]";
}

// Keeps order and duplicates, so comparing the result also checks in which order the games were
// stored.
std::vector<std::string> idsOf(const std::vector<ZVGame>& games) {
    std::vector<std::string> ids;
    for (const ZVGame& g : games) ids.push_back(g.id);
    return ids;
}

}  // namespace

class ZVAppDataManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before any request is made, because the requests for the player's own games and for
        // results take their user_id from the session.
        ZVSessionManager::getInstance()->user_id = "u7";
    }
    void TearDown() override {
        // Every client must have had its reply (and been deleted) before the test ends.
        EXPECT_EQ(engine::HttpClient::getInstance()->undeliveredCount(), 0u);
        // The singletons go before the engine they send through, and the next test starts with an
        // empty catalogue.
        ZVAppDataManager::destroyInstance();
        ZVSessionManager::destroyInstance();
        EngineTest::TearDown();
    }

    // Asks for the instance each time instead of keeping a pointer, since some tests destroy it
    // halfway and go on with a new one.
    ZVAppDataManager* cat() { return ZVAppDataManager::getInstance(); }

    // Waits until no reply is outstanding. A test's own callback may fire earlier than that, so
    // tests drain before they count requests.
    bool drain() {
        return runUntil([] { return engine::HttpClient::getInstance()->undeliveredCount() == 0; });
    }

    // "METHOD path" plus the members that tell the steps apart.
    std::vector<std::string> trace() {
        std::vector<std::string> out;
        for (const auto& r : server().requests()) {
            std::string line = r.method + " " + r.path;
            // Requests without a JSON body, such as the GETs, are listed by method and path alone.
            if (r.json && r.json->IsObject()) {
                // The members appear in this fixed order, not in the order of the body. A key sent
                // with an empty value shows as "byob_type=", while a key that was not sent shows
                // nothing, so the two cases can be told apart.
                for (const char* key : {"type", "byob_type", "user_id", "round", "item_id", "win", "losses"}) {
                    auto it = r.json->FindMember(key);
                    if (it != r.json->MemberEnd() && it->value.IsString())
                        line += std::string(" ") + key + "=" + it->value.GetString();
                }
            }
            out.push_back(line);
        }
        return out;
    }

    void routeStartUp() {
        server().route("GET", "/api/v1/categories", ok(R"([{"id":"1","description":"Sports"}])"));
        server().route("GET", "/api/v1/topics", ok(R"([{"id":"7","description":"Soccer","category_id":"1"}])"));
        // One reply for each game step in the order instant, live, fantasy, real. The ids begin
        // with the letter of their step, so the final list shows where each game came from.
        server().route("POST", kGames,
                       {ok(gamesJson({"i1"})), ok(gamesJson({"l1", "l2"})), ok(gamesJson({"f1"})), ok(gamesJson({"r1"}))});
    }

    // A catalogue filled by one complete reload.
    void loadGames(const std::vector<std::vector<std::string>>& steps) {
        // Each inner list is the reply to one of the four steps, so callers pass four lists; an
        // empty one stands for a step without games.
        std::vector<Reply> replies;
        for (const auto& ids : steps) replies.push_back(ok(gamesJson(ids)));
        server().route("POST", kGames, replies);
        std::optional<bool> result;
        cat()->updateGamesFromServer([&](bool r) { result = r; });
        ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
        ASSERT_TRUE(*result);
        // Forgets the four requests of this load, so that later counts and traces begin at zero.
        server().clearRequests();
    }
};

TEST_F(ZVAppDataManagerTest, StartUpChainAsksCategoriesTopicsThenTheFourGameSteps) {
    routeStartUp();
    // A counter rather than a flag, so that a second call of the callback would show after the
    // drain.
    int calls = 0;
    bool result = false;
    cat()->updateFromServer([&](bool r) {
        ++calls;
        result = r;
    });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    ASSERT_TRUE(drain());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(trace(), (std::vector<std::string>{
                           "GET /api/v1/categories",
                           "GET /api/v1/topics",
                           "POST /api/v1/games type=instant byob_type=",
                           "POST /api/v1/games type=live byob_type=",
                           "POST /api/v1/games type=live byob_type=fantasy",
                           "POST /api/v1/games type=live byob_type=real",
                       }));
    ASSERT_EQ(cat()->categories.size(), 1u);
    EXPECT_EQ(cat()->categories[0].description, "Sports");
    ASSERT_EQ(cat()->topics.size(), 1u);
    EXPECT_EQ(cat()->topics[0].description, "Soccer");
    // The four steps are joined in the order they were asked, and within a step the server's order
    // is kept.
    EXPECT_EQ(idsOf(cat()->games), (std::vector<std::string>{"i1", "l1", "l2", "f1", "r1"}));
    EXPECT_FALSE(cat()->loadingGames);
}

TEST_F(ZVAppDataManagerTest, StartUpChainStopsAtTheFirstFailedStep) {
    // One start-up with a reply for each of the two lists and the number of requests expected
    // before the chain ends.
    struct Case {
        const char* name;
        Reply categories;
        Reply topics;
        std::size_t requests;
        bool categoriesKept;  // the earlier list left as it was
        bool topicsKept;
    };
    const std::vector<Case> cases = {
        {"categories fail", status(500), ok("[]"), 1, true, true},
        {"categories not an array", ok(R"({"id":"1"})"), ok("[]"), 1, true, true},
        {"topics fail", ok(R"([{"id":"2","description":"New"}])"), status(404), 2, false, true},
        {"topics cut short", ok("[]"), ok(R"([{"id":"7")"), 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new instance for each case, so the sizes set below are the only earlier contents.
        ZVAppDataManager::destroyInstance();
        // The blank entries serve as markers: a list that still has 3 or 2 of them was not
        // replaced.
        cat()->categories.resize(3);
        cat()->topics.resize(2);
        server().clearRequests();
        server().route("GET", "/api/v1/categories", c.categories);
        server().route("GET", "/api/v1/topics", c.topics);
        server().route("POST", kGames, ok(gamesJson({"g"})));
        std::optional<bool> result;
        cat()->updateFromServer([&](bool r) { result = r; });
        ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
        ASSERT_TRUE(drain());
        EXPECT_FALSE(*result);
        EXPECT_EQ(server().requestCount(), c.requests);
        // In the last two cases the category step succeeds with one entry or none, so the size is
        // no longer 3. A later failure does not bring the old list back.
        EXPECT_EQ(cat()->categories.size() == 3, c.categoriesKept);
        // In each case the topic step fails or is never reached, so the two blank topics remain.
        EXPECT_EQ(cat()->topics.size(), 2u);
        EXPECT_TRUE(cat()->games.empty());
    }
}

// Covers the three list loads with the same reply. An empty array is a success that clears the
// list, while any other shape is a failure that leaves it alone.
TEST_F(ZVAppDataManagerTest, ListRepliesOfTheWrongShapeFailAndAnEmptyArrayEmpties) {
    struct Case {
        const char* body;
        bool success;
    };
    // The last body is a JSON string that contains brackets, so it parses well but is still not an
    // array.
    for (const Case& c : {Case{"[]", true}, Case{"{}", false}, Case{"", false}, Case{"<html>", false},
                          Case{R"("[]")", false}}) {
        SCOPED_TRACE(c.body);
        ZVAppDataManager::destroyInstance();
        cat()->categories.resize(2);
        cat()->topics.resize(2);
        cat()->games.resize(2);
        server().route("GET", "/api/v1/categories", ok(c.body));
        server().route("GET", "/api/v1/topics", ok(c.body));
        server().route("POST", kGames, ok(c.body));
        std::vector<bool> results;
        cat()->updateCategoriesFromServer([&](bool r) { results.push_back(r); });
        cat()->updateTopicsFromServer([&](bool r) { results.push_back(r); });
        cat()->updateGamesFromServer([&](bool r) { results.push_back(r); });
        ASSERT_TRUE(runUntil([&] { return results.size() == 3; }));
        ASSERT_TRUE(drain());
        // All three loads share one outcome, so the order in which they finish does not matter.
        EXPECT_EQ(results, std::vector<bool>(3, c.success));
        // Each list starts with two entries: a success leaves 0 and a failure leaves 2.
        const std::size_t left = c.success ? 0u : 2u;
        EXPECT_EQ(cat()->categories.size(), left);
        EXPECT_EQ(cat()->topics.size(), left);
        EXPECT_EQ(cat()->games.size(), left);
        EXPECT_FALSE(cat()->loadingGames);
    }
}

TEST_F(ZVAppDataManagerTest, ReloadFailingHalfWayKeepsTheCatalogueAndCanStartAgain) {
    loadGames({{"a"}, {"b"}, {"c"}, {"d"}});
    // The first two steps succeed and the third fails, so x and y are received but must not appear
    // in the catalogue.
    server().route("POST", kGames, {ok(gamesJson({"x"})), ok(gamesJson({"y"})), status(500)});
    std::optional<bool> result;
    cat()->updateGamesFromServer([&](bool r) { result = r; });
    // Queries during the reload see the previous catalogue.
    ASSERT_TRUE(runUntil([&] { return server().requestCount() >= 2; }));
    EXPECT_EQ(idsOf(cat()->games), (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(drain());
    EXPECT_FALSE(*result);
    // The fourth step is not asked after the third has failed.
    EXPECT_EQ(server().requestCount(), 3u);
    EXPECT_EQ(idsOf(cat()->games), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_FALSE(cat()->loadingGames);

    // A reload that is accepted now shows that the failure also ended the loading state. The empty
    // second step adds nothing and does not stop the chain.
    loadGames({{"e"}, {}, {"f"}, {"g", "h"}});
    EXPECT_EQ(idsOf(cat()->games), (std::vector<std::string>{"e", "f", "g", "h"}));
}

TEST_F(ZVAppDataManagerTest, SecondReloadWhileOneRunsIsRefusedAtOnce) {
    server().route("POST", kGames, ok(gamesJson({"a"})));
    std::vector<bool> first, second;
    cat()->updateGamesFromServer([&](bool r) { first.push_back(r); });
    cat()->updateGamesFromServer([&](bool r) { second.push_back(r); });
    // Checked before any frame is run: the refusal calls back inside the second call, without
    // waiting for the server.
    EXPECT_EQ(second, std::vector<bool>{false});
    ASSERT_TRUE(runUntil([&] { return !first.empty(); }));
    ASSERT_TRUE(drain());
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{false});
    // Four requests are the steps of the first reload alone, so the refused one sent nothing.
    EXPECT_EQ(server().requestCount(), 4u);
    // The same reply served all four steps, and the catalogue keeps the repeated id four times.
    EXPECT_EQ(idsOf(cat()->games), (std::vector<std::string>{"a", "a", "a", "a"}));
}

TEST_F(ZVAppDataManagerTest, DestroyedDuringAReloadTheLateReplyTouchesNothing) {
    Reply held = ok(gamesJson({"late"}));
    // Holding the second step's reply stops the old reload in the middle of its chain, with one
    // step already collected.
    held.hold = true;
    server().route("POST", kGames, {ok(gamesJson({"i"})), held, ok(gamesJson({"n"}))});
    int oldCalls = 0;
    cat()->updateGamesFromServer([&](bool) { ++oldCalls; });
    // The old reload is now waiting for its second reply, which is the moment at which the
    // instance is destroyed.
    ASSERT_TRUE(runUntil([&] { return server().heldCount() == 1; }));

    ZVAppDataManager::destroyInstance();  // sign-out
    ZVAppDataManager* fresh = cat();
    // The new instance does not take over the loading state, so its own reload is not refused.
    EXPECT_FALSE(fresh->loadingGames);
    std::optional<bool> freshResult;
    fresh->updateGamesFromServer([&](bool r) { freshResult = r; });
    ASSERT_TRUE(runUntil([&] { return freshResult.has_value(); }));
    EXPECT_TRUE(*freshResult);

    // The late reply is let go after the new reload has finished, when any effect on the new lists
    // would be visible.
    server().releaseAll();
    ASSERT_TRUE(drain());
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(idsOf(fresh->games), (std::vector<std::string>{"n", "n", "n", "n"}));
    // Four entries are the new reload's own steps; the late game would have made it five.
    EXPECT_TRUE(fresh->pendingGames.size() == 4u);
    EXPECT_EQ(server().requestCount(), 6u);  // the old reload asked no further
}

TEST_F(ZVAppDataManagerTest, DestroyedWhileOtherRepliesAreOutNoHandlerTouchesTheCatalogue) {
    server().route("GET", "/api/v1/categories", ok("[]"));
    server().route("POST", "/api/v1/games/match", ok("[]"));
    server().route("POST", "/api/v1/games/match_votes", ok("[]"));
    server().route("POST", "/api/v1/add_end_edition", ok("[]"));
    server().route("POST", kGames, ok("[]"));
    int calls = 0;
    // Five operations start here with one request each. The start-up chain, the own games and the
    // two-round vote poll would each send more after a good reply, so the final count shows
    // whether a handler went on.
    cat()->updateFromServer([&](bool) { ++calls; });
    cat()->updateYourGamesFromServer([&](bool) { ++calls; });
    cat()->updateMatchsOfGameFromServer("1", [&](bool) { ++calls; });
    cat()->getMatchVotes("1", 2, [&](bool, bool) { ++calls; });
    cat()->sendEndGameDate("1", "2020-03-01 12:00:00");
    // No frame has run since the calls, so none of the replies has been handled yet.
    ZVAppDataManager::destroyInstance();
    ASSERT_TRUE(drain());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server().requestCount(), 5u);  // no chain went on
}

TEST_F(ZVAppDataManagerTest, YourGamesMarkTheJoinedGamesAndAReloadClearsThem) {
    loadGames({{"a", "b"}, {"c"}, {"d"}, {}});
    // These replies are taken in the order live, real, fantasy, which differs from the catalogue
    // reload, where fantasy comes before real. The id zz is not in the catalogue and c comes
    // twice.
    server().route("POST", kGames, {ok(gamesJson({"c"})), ok(gamesJson({"a", "zz"})), ok(gamesJson({"c"}))});
    std::optional<bool> result;
    cat()->updateYourGamesFromServer([&](bool r) { result = r; });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(drain());
    EXPECT_TRUE(*result);
    EXPECT_EQ(trace(), (std::vector<std::string>{
                           "POST /api/v1/games type=live user_id=u7",
                           "POST /api/v1/games type=live byob_type=real user_id=u7",
                           "POST /api/v1/games type=live byob_type=fantasy user_id=u7",
                       }));
    // The list keeps what the server sent, including the unknown game and the repeated one.
    EXPECT_EQ(idsOf(cat()->yourGames), (std::vector<std::string>{"c", "a", "zz", "c"}));
    std::vector<std::string> joined;
    for (const ZVGame& g : cat()->games)
        if (g.user_joined) joined.push_back(g.id);
    // The marks are read in catalogue order, so a stands before c although c arrived first.
    EXPECT_EQ(joined, (std::vector<std::string>{"a", "c"}));

    // A failed step keeps what the earlier steps stored and leaves the marks alone.
    server().route("POST", kGames, {ok(gamesJson({"b"})), status(500)});
    // Cleared so that the next wait sees the new answer and not the one from the first load.
    result.reset();
    cat()->updateYourGamesFromServer([&](bool r) { result = r; });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    // The first step of the new load has already replaced the earlier list, and the failure does
    // not restore it.
    EXPECT_EQ(idsOf(cat()->yourGames), std::vector<std::string>{"b"});
    // Marks are set when a load completes, so a keeps its mark and b gets none although it is in
    // the list now.
    EXPECT_TRUE(cat()->getGameById("a")->user_joined);
    EXPECT_FALSE(cat()->getGameById("b")->user_joined);

    // The reload brings in new records, which start unmarked until the player's games are loaded
    // again.
    loadGames({{"a"}, {"b"}, {"c"}, {}});
    for (const ZVGame& g : cat()->games) EXPECT_FALSE(g.user_joined) << g.id;
}

TEST_F(ZVAppDataManagerTest, ANewerYourGamesLoadSupersedesTheOlderOne) {
    loadGames({{"a", "b"}, {}, {}, {}});
    // Both first requests wait in the one queue: the older one's reply comes first.
    server().route("POST", kGames,
                   {ok(gamesJson({"a"})), ok(gamesJson({"b"})), ok(gamesJson({})), ok(gamesJson({}))});
    // The older callback is counted because it must not be called at all, not even with false.
    int older = 0;
    std::optional<bool> newer;
    cat()->updateYourGamesFromServer([&](bool) { ++older; });
    cat()->updateYourGamesFromServer([&](bool r) { newer = r; });
    ASSERT_TRUE(runUntil([&] { return newer.has_value(); }));
    ASSERT_TRUE(drain());
    EXPECT_TRUE(*newer);
    EXPECT_EQ(older, 0);
    // One request from the older load and three from the newer: the older chain stops at its first
    // reply.
    EXPECT_EQ(server().requestCount(), 4u);
    // The older reply named a, and it was neither stored nor used for marks.
    EXPECT_EQ(idsOf(cat()->yourGames), std::vector<std::string>{"b"});
    EXPECT_FALSE(cat()->getGameById("a")->user_joined);
    EXPECT_TRUE(cat()->getGameById("b")->user_joined);
}

TEST_F(ZVAppDataManagerTest, MatchesGoToTheirGameAndAnUnknownGameFails) {
    loadGames({{"g1", "g2"}, {}, {}, {}});
    server().route("POST", "/api/v1/games/match", ok(R"([{"id":"m1","round":"1"},{"id":"m2","round":"1"}])"));
    std::vector<bool> results;
    cat()->updateMatchsOfGameFromServer("g2", [&](bool r) { results.push_back(r); });
    // The server answers this one with the same valid list, so the failure comes from there being
    // no such game to store it in.
    cat()->updateMatchsOfGameFromServer("missing", [&](bool r) { results.push_back(r); });
    ASSERT_TRUE(runUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(cat()->getGameById("g2")->matches.size(), 2u);
    EXPECT_TRUE(cat()->getGameById("g1")->matches.empty());

    server().route("POST", "/api/v1/games/match", ok("not json"));
    results.clear();
    cat()->updateMatchsOfGameFromServer("g2", [&](bool r) { results.push_back(r); });
    ASSERT_TRUE(runUntil([&] { return results.size() == 1; }));
    EXPECT_FALSE(results[0]);
    // An unreadable reply leaves the two matches from the earlier load in place.
    EXPECT_EQ(cat()->getGameById("g2")->matches.size(), 2u);
}

TEST_F(ZVAppDataManagerTest, VotePollAsksEachRoundInTurnAndWritesTheRows) {
    const char* path = "/api/v1/games/match_votes";
    server().route("POST", path,
                   {ok(R"([{"item_id":"5","current_votes":"3","round_number":"1"}])"), ok("[]"),
                    ok(R"([{"item_id":"6","current_votes":"1\"","round_number":"3"},{"item_id":"7","current_votes":"0","round_number":"3"}])")});
    std::vector<std::pair<bool, bool>> calls;
    // The callback gets two flags, and these tests see them as opposites: true and false after a
    // full poll, false and true after a failed one.
    cat()->getMatchVotes("g", 3, [&](bool s, bool f) { calls.emplace_back(s, f); });
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
    ASSERT_TRUE(drain());
    EXPECT_EQ(calls, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(trace(), (std::vector<std::string>{"POST /api/v1/games/match_votes round=1",
                                                 "POST /api/v1/games/match_votes round=2",
                                                 "POST /api/v1/games/match_votes round=3"}));
    // The rounds gave 1, 0 and 2 rows, and an empty round does not end the poll.
    EXPECT_EQ(cat()->matchVotes.size(), 3u);
    // The text is written anew from the stored rows, round after round. The quote inside one vote
    // count has to be escaped again, or the text could not be read back.
    EXPECT_EQ(cat()->matchVotesJson,
              R"([{"item_id":"5","current_votes":"3","round_number":"1"},)"
              R"({"item_id":"6","current_votes":"1\"","round_number":"3"},)"
              R"({"item_id":"7","current_votes":"0","round_number":"3"}])");
    // Reads the text back with the record's own loader, which must find the same three rows.
    EXPECT_EQ(ZVUserVote::loadFromString(cat()->matchVotesJson).size(), 3u);

    // A failure in round 2 ends the poll with round 1's rows and no text.
    server().clearRequests();
    server().route("POST", path, {ok(R"([{"item_id":"5","current_votes":"3","round_number":"1"}])"), status(500)});
    calls.clear();
    cat()->getMatchVotes("g", 3, [&](bool s, bool f) { calls.emplace_back(s, f); });
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
    ASSERT_TRUE(drain());
    EXPECT_EQ(calls, (std::vector<std::pair<bool, bool>>{{false, true}}));
    // Round 3 is not asked once round 2 has failed.
    EXPECT_EQ(server().requestCount(), 2u);
    EXPECT_EQ(cat()->matchVotes.size(), 1u);
    EXPECT_EQ(cat()->matchVotesJson, "");

    // A round count of 0 asks round 1 only; no rows give an empty array.
    server().clearRequests();
    server().route("POST", path, ok("[]"));
    calls.clear();
    cat()->getMatchVotes("g", 0, [&](bool s, bool f) { calls.emplace_back(s, f); });
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(server().requestCount(), 1u);
    // Even without votes a finished poll leaves a valid empty list as its text.
    EXPECT_EQ(cat()->matchVotesJson, "[]");
}

TEST_F(ZVAppDataManagerTest, ANewPollOrAStopSilencesTheOlderPoll) {
    const char* path = "/api/v1/games/match_votes";
    server().route("POST", path,
                   {ok(R"([{"item_id":"old","current_votes":"1","round_number":"1"}])"),
                    ok(R"([{"item_id":"new","current_votes":"2","round_number":"1"}])")});
    int older = 0;
    std::vector<std::pair<bool, bool>> newer;
    // This poll would ask three rounds. It is replaced before its first reply arrives.
    cat()->getMatchVotes("g", 3, [&](bool, bool) { ++older; });
    cat()->getMatchVotes("g", 1, [&](bool s, bool f) { newer.emplace_back(s, f); });
    ASSERT_TRUE(runUntil([&] { return !newer.empty(); }));
    ASSERT_TRUE(drain());
    EXPECT_EQ(older, 0);
    EXPECT_EQ(newer, (std::vector<std::pair<bool, bool>>{{true, false}}));
    // The old row is dropped and not mixed with the new one, even though both polls ask about the
    // same game.
    ASSERT_EQ(cat()->matchVotes.size(), 1u);
    EXPECT_EQ(cat()->matchVotes[0].item_id, "new");
    // One request from each poll: the older one does not go on to its second round.
    EXPECT_EQ(server().requestCount(), 2u);

    server().route("POST", path, ok(R"([{"item_id":"x","current_votes":"1","round_number":"1"}])"));
    int stopped = 0;
    cat()->getMatchVotes("g", 2, [&](bool, bool) { ++stopped; });
    // The first round's request is already out, so stopping does not recall it; its reply is
    // ignored when it comes.
    cat()->stopGetMatchVotes();
    EXPECT_TRUE(cat()->stopMatchVotes);
    ASSERT_TRUE(drain());
    EXPECT_EQ(stopped, 0);
    EXPECT_TRUE(cat()->matchVotes.empty());
    EXPECT_EQ(cat()->matchVotesJson, "");
    // The requests were not cleared in between, so this is the 2 from above plus the single one of
    // the stopped poll.
    EXPECT_EQ(server().requestCount(), 3u);
}

TEST_F(ZVAppDataManagerTest, VoteIsSentAgainOnlyWhenTheTransferFails) {
    // The replies are used up one send at a time, and sends is how many requests the server should
    // see.
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        std::size_t sends;
    };
    // A vote is sent three times at most. In the third case a good reply waits behind three
    // failures, so a fourth send would be answered and counted. Any status, even 500 or 404, ends
    // the attempts.
    const std::vector<Case> cases = {
        {"answered at once", {ok("")}, 1},
        {"two transfer failures then an answer", {dropped(), dropped(), ok("")}, 3},
        {"three transfer failures: given up", {dropped(), dropped(), dropped(), ok("")}, 3},
        {"a server error is an answer", {status(500), ok("")}, 1},
        {"a failure then a refusal", {dropped(), status(404), ok("")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearRequests();
        server().route("POST", "/api/v1/games/update_match_votes", c.replies);
        // The arguments are game, item, round and votes, while the body lists the votes before the
        // round.
        cat()->sendMatchVote("g9", "item4", 2, 17);
        ASSERT_TRUE(drain());
        // A few more frames give an unwanted further send the chance to show up.
        stepFrames(3);
        auto reqs = server().requests();
        ASSERT_EQ(reqs.size(), c.sends);
        // A repeated send must carry the same vote as the first one.
        for (const auto& r : reqs)
            EXPECT_EQ(r.body, R"({"game_id":"g9","item_id":"item4","current_votes":"17","round":"2"})");
    }
}

TEST_F(ZVAppDataManagerTest, ItemCountersSendOneCounterEachInTheGivenOrder) {
    // Each send gets an error status, which also shows that these counters are not sent again:
    // seven sends give seven requests.
    server().route("POST", "/api/v1/games/update_item", status(500));
    // The winner is given first, but the loser's counter is sent first, as the expected list
    // shows.
    cat()->sendUpdateItems("winner", "loser");
    // The flag chooses the counter: false counts a loss.
    cat()->sendUpdateItem("solo", false);
    cat()->sendTotalBracketUpdateItems("a", "b");
    cat()->sendTotal8inaRowUpdateItems("c", "d");
    ASSERT_TRUE(drain());
    std::vector<std::string> bodies;
    for (const auto& r : server().requests()) bodies.push_back(r.body);
    EXPECT_EQ(bodies, (std::vector<std::string>{
                          R"({"item_id":"loser","losses":"1"})",
                          R"({"item_id":"winner","win":"1"})",
                          R"({"item_id":"solo","losses":"1"})",
                          R"({"item_id":"a","total_brackets":"1"})",
                          R"({"item_id":"b","total_brackets":"1"})",
                          R"({"item_id":"c","total_8inaRow":"1"})",
                          R"({"item_id":"d","total_8inaRow":"1"})",
                      }));
}

TEST_F(ZVAppDataManagerTest, ReadingOneGameAnswersItsFieldsOrTheFailureValues) {
    // A reply together with the answers of the three reads. The texts are empty and the pot is -1
    // when there is nothing to report.
    struct Case {
        const char* name;
        Reply reply;
        std::string endEdition, endDate;
        int pool;
    };
    // The pot arrives as text, so "350" becomes 350, and a game without one gives -1 just as a
    // failed read does. The last case sends a complete game with status 500, so the status has to
    // be checked before the body.
    const std::vector<Case> cases = {
        {"a game", ok(R"([{"id":"g","end_edition":"2020-03-01 10:00:00","end_date":"2020-03-02 10:00:00","bb_in_pool":"350"}])"),
         "2020-03-01 10:00:00", "2020-03-02 10:00:00", 350},
        {"empty pot", ok(R"([{"id":"g","end_date":"d"}])"), "", "d", -1},
        {"no game in the reply", ok("[]"), "", "", -1},
        {"not an array", ok(R"({"id":"g","bb_in_pool":"5"})"), "", "", -1},
        {"server error", reply(500, R"([{"id":"g","end_date":"d","bb_in_pool":"5"}])"), "", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearRequests();
        server().route("POST", kGames, c.reply);
        // The optionals separate a callback that has not come yet from one that reported a failure
        // value.
        std::optional<std::string> edition, date;
        std::optional<int> pool;
        // Each read sends its own request, and all three get the same scripted reply, so one game
        // checks them all.
        cat()->getGameEndEdition("g", [&](const std::string& v) { edition = v; });
        cat()->getGameEndDate("g", [&](const std::string& v) { date = v; });
        cat()->getGamePoolById("g", [&](int v) { pool = v; });
        ASSERT_TRUE(runUntil([&] { return edition && date && pool; }));
        EXPECT_EQ(*edition, c.endEdition);
        EXPECT_EQ(*date, c.endDate);
        EXPECT_EQ(*pool, c.pool);
        EXPECT_EQ(server().requests().front().body, R"({"id":"g"})");
    }
}

TEST_F(ZVAppDataManagerTest, EndEditionIsKeptLocallyOnlyWhenTheServerTookIt) {
    loadGames({{"g"}, {}, {}, {}});
    // The first send is refused and the later ones are accepted, because the last reply repeats.
    server().route("POST", "/api/v1/add_end_edition", {status(500), ok("{}")});
    cat()->sendEndGameDate("g", "2020-03-01 11:00:00");
    ASSERT_TRUE(drain());
    // Still the default from the load: the refused date was not stored.
    EXPECT_EQ(cat()->getGameById("g")->end_edition, "");
    cat()->sendEndGameDate("g", "2020-03-01 11:30:00");
    // The server accepts this one, but there is no such game here, so nothing is stored and no
    // game is added.
    cat()->sendEndGameDate("not-here", "2020-03-01 11:30:00");
    ASSERT_TRUE(drain());
    EXPECT_EQ(cat()->getGameById("g")->end_edition, "2020-03-01 11:30:00");
    EXPECT_EQ(cat()->games.size(), 1u);
}

TEST_F(ZVAppDataManagerTest, ResultsAndPotRequestsReportTheStatus) {
    // Two replies for the two results sent below: the first is taken and the second is refused.
    server().route("POST", "/api/v1/games/post_user_game", {ok("{}"), status(500)});
    server().route("POST", "/api/v1/add_player", ok("{}"));
    server().route("POST", "/api/v1/add_bb_pool", status(403));
    server().route("POST", "/api/v1/games_edit", ok("{}"));
    std::vector<std::string> got;
    // Makes a callback that appends its label with + for success or - for failure, so one list
    // shows both the order and the outcome. It refers to got, which must outlive the replies.
    auto note = [&got](const char* what) { return [&got, what](bool r) { got.push_back(std::string(what) + (r ? "+" : "-")); }; };
    // A last argument of -1 leaves bb out of the body, while the 40 in the next call is sent as
    // "40".
    cat()->setGameYourGame("g", 0, 0, note("enter"), -1);
    cat()->setGameYourGame("g", 5, 2, note("end"), 40);
    cat()->addPlayerToGame("g", note("player"));
    cat()->addBBPoolToGame("g", 25, note("pool"));
    cat()->editEndDateGame("g", "2020-04-01 00:00:00", note("edit"));
    // Without a callback the request is still sent, which is why five callbacks are expected but
    // six bodies.
    cat()->addPlayerToGame("g", nullptr);
    ASSERT_TRUE(runUntil([&] { return got.size() == 5; }));
    // The sixth request has no callback to wait for, so the drain makes sure that it has been
    // answered as well.
    ASSERT_TRUE(drain());
    EXPECT_EQ(got, (std::vector<std::string>{"enter+", "end-", "player+", "pool-", "edit+"}));
    std::vector<std::string> bodies;
    for (const auto& r : server().requests()) bodies.push_back(r.body);
    EXPECT_EQ(bodies, (std::vector<std::string>{
                          R"({"user_id":"u7","game_id":"g","right_answers":"0","wrong_answers":"0"})",
                          R"({"user_id":"u7","game_id":"g","right_answers":"5","wrong_answers":"2","bb":"40"})",
                          R"({"game_id":"g","players":"1"})",
                          R"({"game_id":"g","bb_in_pool":"25"})",
                          R"({"id":"g","end_date":"2020-04-01 00:00:00"})",
                          R"({"game_id":"g","players":"1"})",
                      }));
}
