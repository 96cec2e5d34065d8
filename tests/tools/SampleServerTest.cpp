/*
 * Runs the sample server inside the test process and checks its API with real HTTP requests. The
 * fixture starts the server, then points a client at it; send() turns an answer into a Reply,
 * which the tests read through text() and member(). Those two return a placeholder for a missing
 * or non-string member, so one comparison covers presence, type and value. Changes made by one
 * request stay in the server for the next, so the order of calls within a test matters. The last
 * two tests use the data and server classes directly.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <set>
#include <string>
#include <vector>

#include "tools/sampleserver/SampleServer.h"

namespace {

using sampleserver::SampleData;
using sampleserver::SampleOptions;
using sampleserver::SampleServer;

// 2023-11-14 22:13:20 UTC, that is 17:13:20 in the game's zone.
constexpr std::time_t kStart = 1700000000;

struct Reply {
    int status = 0;
    rapidjson::Document json;
    std::string text(const char* key) const {
        return json.IsObject() && json.HasMember(key) && json[key].IsString() ? json[key].GetString() : "<none>";
    }
};

// Every record member the client reads arrives as a JSON string.
std::string member(const rapidjson::Value& o, const char* key) {
    // The placeholder makes a number fail as well: {"id":3} gives "<not a string>", while
    // {"id":"3"} gives "3" and {"id":""} gives an empty string, which counts as present.
    if (!o.IsObject() || !o.HasMember(key) || !o[key].IsString()) return "<not a string>";
    return o[key].GetString();
}

// googletest builds a new fixture object for each test, so votes, balances and accounts changed in
// one test are not carried over in server_ to the next. client_ is declared after server_ and is
// therefore destroyed first.
class SampleServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SampleOptions options;
        options.dataDir = ZARVEL_SAMPLE_DATA_DIR;
        options.samplePassword = "test-pass";
        options.startTime = kStart;
        std::string error;
        // The port is passed as 0 and read back from the server below, so start() has to succeed
        // before the client is made. When this assertion fails, googletest skips the test body,
        // which would otherwise use a null client_.
        ASSERT_TRUE(server_.start(options, 0, error)) << error;
        client_ = std::make_unique<httplib::Client>(SampleServer::kHost, server_.port());
        client_->set_connection_timeout(5);
        client_->set_read_timeout(5);
    }

    Reply send(const std::string& method, const std::string& path, const std::string& body) {
        const std::string url = std::string(SampleServer::kApiBase) + path;
        // Any method other than "GET" goes out as a POST, and a GET drops the body.
        auto res = method == "GET" ? client_->Get(url) : client_->Post(url, body, "application/json");
        Reply r;
        // The result is empty when the connection fails or times out; the Reply then keeps status
        // 0 and a null JSON value, so the caller's status check fails instead of a dereference
        // here.
        if (!res) return r;
        r.status = res->status;
        r.json.Parse(res->body.c_str());
        return r;
    }
    Reply post(const std::string& path, const std::string& body) { return send("POST", path, body); }
    Reply get(const std::string& path) { return send("GET", path, ""); }

    // The server itself remembers who is signed in, since send() attaches nothing from this reply
    // to later requests. A failed ASSERT returns from this helper only; the calling test carries
    // on.
    void signIn() { ASSERT_EQ(post("login", R"({"username":"sample","password":"test-pass"})").status, 200); }

    // Keeps the order in which the server lists the games, and callers compare whole vectors, so a
    // change of order fails a test too. A reply that is not an array gives an empty list, which is
    // why the status is checked separately.
    std::vector<std::string> gameIds(const std::string& body) {
        Reply r = post("games", body);
        std::vector<std::string> ids;
        EXPECT_EQ(r.status, 200);
        if (!r.json.IsArray()) return ids;
        for (const auto& g : r.json.GetArray()) ids.push_back(member(g, "id"));
        return ids;
    }

    // Returns the votes of one item in one round: 0 when the round has no row for it, -1 when the
    // reply is not an array. The game id and the round are sent as JSON strings, as the server
    // expects.
    long long votesOf(const std::string& game, int round, const std::string& item) {
        Reply r = post("games/match_votes", R"({"game_id":")" + game + R"(","round":")" + std::to_string(round) + R"("})");
        EXPECT_EQ(r.status, 200);
        if (!r.json.IsArray()) return -1;
        for (const auto& row : r.json.GetArray()) {
            // Rows of another round would mean that the server ignored the filter. Rows after the
            // matching item are not looked at, since the loop returns there.
            EXPECT_EQ(member(row, "round_number"), std::to_string(round));
            if (member(row, "item_id") == item) return std::stoll(member(row, "current_votes"));
        }
        return 0;
    }

    SampleServer server_;
    std::unique_ptr<httplib::Client> client_;
};

// Separates wrong credentials (401) from requests that are malformed (400). The near misses, one
// letter short and one trailing space, make sure that the password is compared whole and
// untrimmed, and the number 12 shows that a password of another JSON type is a bad request, not a
// failed sign-in.
TEST_F(SampleServerTest, SignInAcceptsOnlyTheSamplePassword) {
    struct Case {
        const char* body;
        int status;
        const char* code;
    } cases[] = {
        {R"({"username":"sample","password":"test-pass"})", 200, "LOGIN_SUCCESS"},
        {R"({"username":"sample","password":"test-pas"})", 401, "LOGIN_FAILED"},
        {R"({"username":"sample","password":"test-pass "})", 401, "LOGIN_FAILED"},
        {R"({"username":"sample","password":""})", 401, "LOGIN_FAILED"},
        // Players seen in boards and chats have no password and cannot sign in.
        {R"({"username":"anna","password":""})", 401, "LOGIN_FAILED"},
        {R"({"username":"nobody","password":"test-pass"})", 401, "LOGIN_FAILED"},
        {R"({"username":"sample","password":12})", 400, "BAD_REQUEST"},
        {R"({"username":"sample"})", 400, "BAD_REQUEST"},
        {R"(username=sample&password=test-pass)", 400, "BAD_REQUEST"},
        {R"(["sample","test-pass"])", 400, "BAD_REQUEST"},
    };
    for (const auto& c : cases) {
        Reply r = post("login", c.body);
        EXPECT_EQ(r.status, c.status) << c.body;
        EXPECT_EQ(r.text("code"), c.code) << c.body;
    }

    // The full account as the data set defines it. The balance of 5000 and the 120 points are the
    // starting numbers for the sums in the balance test below.
    Reply ok = post("login", R"({"username":"sample","password":"test-pass"})");
    EXPECT_EQ(ok.text("user_id"), "1");
    EXPECT_EQ(ok.text("bb"), "5000");
    EXPECT_EQ(ok.text("prized"), "120");
    EXPECT_EQ(ok.text("first_name"), "Sam");
    EXPECT_EQ(ok.text("last_name"), "Pell");
    EXPECT_EQ(ok.text("email"), "sample@example.com");
    EXPECT_EQ(ok.text("picture"), "");
    EXPECT_FALSE(ok.json.HasMember("password"));
}

TEST_F(SampleServerTest, CategoriesTopicsAndTextsCarryTheMembersTheClientReads) {
    Reply c = get("categories");
    ASSERT_EQ(c.status, 200);
    ASSERT_TRUE(c.json.IsArray());
    ASSERT_EQ(c.json.Size(), 3u);
    const std::string site = "http://127.0.0.1:" + std::to_string(server_.port()) + "/";
    // rfind() with position 0 tries a match only at the start of the string, so a result of 0
    // means that the icon address begins with this server's own address, port included.
    for (const auto& cat : c.json.GetArray()) {
        for (const char* key : {"id", "description", "icon", "icon_instant", "color", "icon_small", "icon_small2"})
            EXPECT_NE(member(cat, key), "<not a string>") << key;
        // Icons point at this server and arrive URL-encoded, as the client decodes them.
        EXPECT_EQ(member(cat, "icon").rfind(site, 0), 0u);
        EXPECT_NE(member(cat, "icon").find("%20"), std::string::npos);
    }
    EXPECT_EQ(member(c.json[2], "description"), "Custom");

    Reply t = get("topics");
    ASSERT_TRUE(t.json.IsArray());
    // The size is asserted before indexing, because rapidjson does not allow reading past the end
    // of an array.
    ASSERT_EQ(t.json.Size(), 3u);
    EXPECT_EQ(member(t.json[0], "category_id"), "1");

    Reply f = get("faq");
    ASSERT_TRUE(f.json.IsArray());
    ASSERT_GE(f.json.Size(), 1u);
    EXPECT_NE(member(f.json[0], "answer"), "<not a string>");

    for (const char* page : {"terms", "policy"}) {
        Reply p = get(page);
        EXPECT_EQ(p.status, 200);
        EXPECT_FALSE(p.text("detail").empty());
        EXPECT_NE(p.text("detail"), "<none>");
    }
}

// The type and byob_type pair selects the catalogue, while user_id narrows it to one user's games.
// An empty byob_type leaves the fantasy and real games out: 7 and 8 are absent from the plain live
// list and appear under their own kinds.
TEST_F(SampleServerTest, GamesOfEachKindAreServedWithDatesRelativeToTheStart) {
    struct Case {
        const char* body;
        std::vector<std::string> ids;
    } cases[] = {
        {R"({"type":"instant","byob_type":""})", {"4", "5", "6"}},
        {R"({"type":"live","byob_type":""})", {"1", "2", "3", "9"}},
        {R"({"type":"live","byob_type":"fantasy"})", {"8"}},
        {R"({"type":"live","byob_type":"real"})", {"7"}},
        // The signed-in user's games: joined or owned, by kind.
        {R"({"user_id":"1","type":"live"})", {"1"}},
        {R"({"user_id":"1","type":"live","byob_type":"real"})", {"7"}},
        {R"({"user_id":"1","type":"live","byob_type":"fantasy"})", {"8"}},
        {R"({"user_id":"999","type":"live"})", {}},
        // One game by id; an unknown id gives an empty list.
        {R"({"id":"3"})", {"3"}},
        {R"({"id":"300"})", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(gameIds(c.body), c.ids) << c.body;

    Reply live = post("games", R"({"type":"live","byob_type":""})");
    ASSERT_TRUE(live.json.IsArray());
    // Index 0 is game 1, as the list order checked above shows.
    const auto& running = live.json[0];
    for (const char* key : {"id", "game_description", "brackets_quantity", "category_id", "topic_id", "status", "type",
                            "start_date", "end_date", "actual_round", "game_style", "access_code", "entry_fee",
                            "players", "places_paid", "byob_type", "first_round_only", "actual_players", "owner_id",
                            "bb_in_pool"})
        EXPECT_NE(member(running, key), "<not a string>") << key;
    // Offsets of -20 and +25 minutes from the start, written in the fixed zone UTC-5.
    EXPECT_EQ(member(running, "start_date"), "2023-11-14 16:53:20");
    // The start is 17:13:20 in the fixed zone: 20 minutes earlier is 16:53:20 and 25 minutes later
    // is 17:38:20.
    EXPECT_EQ(member(running, "end_date"), "2023-11-14 17:38:20");
    // The member is left out here, while the real game further down carries it, so a reader of
    // these replies has to cope with both forms.
    EXPECT_FALSE(running.HasMember("end_edition"));
    // Index 2 is game 3 and index 1 is game 2.
    EXPECT_EQ(member(live.json[2], "game_style"), "8-in-a-row");
    EXPECT_EQ(member(live.json[1], "first_round_only"), "1");

    Reply real = post("games", R"({"type":"live","byob_type":"real"})");
    EXPECT_EQ(member(real.json[0], "end_edition"), "0000-00-00 00:00:00");
    // This code belongs to game 7; the editor test relies on it being taken.
    EXPECT_EQ(member(real.json[0], "access_code"), "ANNA8");
}

// Checks the shape of the matches for both styles, live and instant. An instant bracket arrives
// complete, 4 + 2 + 1 = 7 matches over three rounds, while the live bracket has just the 4 matches
// of round 1. In the 8-in-a-row style the 8 matches share round 1.
TEST_F(SampleServerTest, MatchesOfEachStyleCarryTwoItemsAndTheRightAnswer) {
    struct Case {
        const char* game;
        size_t matches;
        bool answersKnown;
    } cases[] = {
        {"1", 4, false},  // live bracket: the crowd decides
        {"3", 8, false},  // live 8-in-a-row
        {"4", 7, true},   // instant bracket: the whole bracket, round after round
        {"5", 8, true},   // instant 8-in-a-row
    };
    for (const auto& c : cases) {
        Reply r = post("games/match", std::string(R"({"game_id":")") + c.game + R"("})");
        ASSERT_EQ(r.status, 200) << c.game;
        ASSERT_TRUE(r.json.IsArray());
        ASSERT_EQ(r.json.Size(), c.matches) << c.game;
        std::string lastRound = "1";
        for (const auto& m : r.json.GetArray()) {
            EXPECT_NE(member(m, "finish_datetime"), "<not a string>");
            // Rounds must not go backwards. They are compared as text, which works for one digit,
            // but "10" would sort before "9".
            EXPECT_GE(member(m, "round"), lastRound);
            lastRound = member(m, "round");
            ASSERT_TRUE(m.HasMember("detail"));
            const auto& d = m["detail"];
            EXPECT_NE(member(d, "id"), "<not a string>");
            // Presence is asserted before each nested read, because rapidjson does not allow
            // operator[] on a member that does not exist.
            ASSERT_TRUE(d.HasMember("items") && d["items"].IsArray());
            ASSERT_EQ(d["items"].Size(), 2u);
            std::set<std::string> sides;
            for (const auto& item : d["items"].GetArray()) {
                for (const char* key : {"item_id", "item_description", "item_information", "url"})
                    EXPECT_NE(member(item, key), "<not a string>") << key;
                ASSERT_TRUE(item.HasMember("item_long_information"));
                EXPECT_TRUE(item["item_long_information"].IsString() || item["item_long_information"].IsNull());
                ASSERT_TRUE(item.HasMember("pictures") && item["pictures"].IsArray());
                // Pictures need a full address, not a relative one. An empty array passes, so an
                // item may have no picture.
                for (const auto& p : item["pictures"].GetArray()) EXPECT_EQ(member(p, "picture").rfind("http", 0), 0u);
                sides.insert(member(item, "item_id"));
            }
            const std::string right = member(d, "right_answer");
            // A known answer has to be the id of one of the two items in this very match; an
            // undecided match carries "0" instead.
            if (c.answersKnown)
                EXPECT_EQ(sides.count(right), 1u) << c.game << " match " << member(d, "id");
            else
                EXPECT_EQ(right, "0");
        }
        // Only the case with 7 matches and known answers, the instant bracket, ends in round "3".
        EXPECT_EQ(lastRound, c.answersKnown && c.matches == 7 ? "3" : "1");
    }
    // A match request for an unknown game is an error, unlike the games list, which answers an
    // unknown id with an empty array.
    EXPECT_EQ(post("games/match", R"({"game_id":"404"})").status, 404);
}

TEST_F(SampleServerTest, AVoteUpdateShowsInTheVotesOfItsRoundOnly) {
    // A count above 0 also rules out the -1 and 0 that votesOf() returns for a bad reply or a
    // missing row, so the later comparison starts from a real row.
    const long long before = votesOf("1", 1, "101");
    ASSERT_GT(before, 0);
    const long long roundTwo = votesOf("1", 2, "101");

    // current_votes is the number of votes to add, not the new total: sending "1" raises the count
    // by one. Round 2 is read before and after, to show that the same item keeps separate counts
    // per round.
    Reply up = post("games/update_match_votes", R"({"game_id":"1","item_id":"101","current_votes":"1","round":"1"})");
    EXPECT_EQ(up.status, 200);
    EXPECT_EQ(votesOf("1", 1, "101"), before + 1);
    EXPECT_EQ(votesOf("1", 2, "101"), roundTwo);

    // A first vote for an item in a later round adds a row for it.
    EXPECT_EQ(votesOf("1", 3, "103"), 0);
    EXPECT_EQ(post("games/update_match_votes", R"({"game_id":"1","item_id":"103","current_votes":"2","round":"3"})")
                  .status,
              200);
    EXPECT_EQ(votesOf("1", 3, "103"), 2);

    // Refused updates. Unknown games and items of another game give 404. A negative count,
    // trailing letters as in "1x", a JSON number in place of a string, round 0 and a missing round
    // give 400.
    struct Bad {
        const char* body;
        int status;
    } bad[] = {
        {R"({"game_id":"1","item_id":"201","current_votes":"1","round":"1"})", 404},  // item of another game
        {R"({"game_id":"99","item_id":"101","current_votes":"1","round":"1"})", 404},
        {R"({"game_id":"1","item_id":"101","current_votes":"-5","round":"1"})", 400},
        {R"({"game_id":"1","item_id":"101","current_votes":"1x","round":"1"})", 400},
        {R"({"game_id":"1","item_id":"101","current_votes":1,"round":"1"})", 400},
        {R"({"game_id":"1","item_id":"101","current_votes":"1","round":"0"})", 400},
        {R"({"game_id":"1","item_id":"101","current_votes":"1"})", 400},
    };
    for (const auto& b : bad) EXPECT_EQ(post("games/update_match_votes", b.body).status, b.status) << b.body;
    // The count still stands at the one accepted vote, so none of the refused requests against
    // this row changed it.
    EXPECT_EQ(votesOf("1", 1, "101"), before + 1);
}

// Follows one balance through a series of requests: 5000 + 100 = 5100, a charge of 5101 is
// refused, and a charge of 5100 brings it to exactly 0, which is allowed. The first call is made
// before signing in and must have no effect, or these sums would be off by 100.
TEST_F(SampleServerTest, BalanceAndPointsChangeOnlyForTheSignedInAccountAndStay) {
    EXPECT_EQ(post("update_bb", R"({"user_id":"1","bb":"100"})").status, 403);
    signIn();
    Reply more = post("update_bb", R"({"user_id":"1","bb":"100"})");
    EXPECT_EQ(more.status, 200);
    EXPECT_EQ(more.text("code"), "BB_SUCCESS");
    // A charge below 0 is refused and leaves the balance as it was.
    Reply tooMuch = post("update_bb", R"({"user_id":"1","bb":"-5101"})");
    EXPECT_NE(tooMuch.text("code"), "BB_SUCCESS");
    EXPECT_EQ(post("update_bb", R"({"user_id":"1","bb":"-5100"})").text("code"), "BB_SUCCESS");
    // Signing in as user 1 gives no right to change the balance of user 2.
    EXPECT_EQ(post("update_bb", R"({"user_id":"2","bb":"100"})").status, 403);

    // Points are added too: 120 + 30 = 150.
    Reply points = post("update_prizes", R"({"user_id":"1","prizes":"30"})");
    EXPECT_EQ(points.text("code"), "PRIZES_UPDATE_SUCCESS");

    // The totals are read back through a new sign-in, because they have to be stored in the
    // account and not just echoed in the update's reply.
    Reply again = post("login", R"({"username":"sample","password":"test-pass"})");
    EXPECT_EQ(again.text("bb"), "0");
    EXPECT_EQ(again.text("prized"), "150");
}

// Registers a name, tries it again with another password and address, then signs in with the first
// password. That last step shows that the refused attempt did not overwrite the account.
TEST_F(SampleServerTest, RegistrationRefusesATakenNameAndTheNewAccountCanSignIn) {
    Reply r = post("register",
                   R"({"username":"newbie","password":"pw1","first_name":"N","last_name":"B","email":"n@example.com"})");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text("code"), "REGISTER_SUCCESS");
    EXPECT_NE(r.text("user_id"), "<none>");
    Reply taken = post("register",
                       R"({"username":"newbie","password":"x","first_name":"","last_name":"","email":"o@example.com"})");
    EXPECT_EQ(taken.status, 409);
    Reply in = post("login", R"({"username":"newbie","password":"pw1"})");
    EXPECT_EQ(in.text("code"), "LOGIN_SUCCESS");
    EXPECT_EQ(in.text("user_id"), r.text("user_id"));
}

// Game 3 is missing from the user's live games until a result is posted for it. Entering with zero
// answers is enough to add it.
TEST_F(SampleServerTest, PlayingAGameMakesItOneOfTheUsersGames) {
    signIn();
    EXPECT_EQ(gameIds(R"({"user_id":"1","type":"live"})"), (std::vector<std::string>{"1"}));
    Reply entered =
        post("games/post_user_game", R"({"user_id":"1","game_id":"3","right_answers":"0","wrong_answers":"0"})");
    EXPECT_EQ(entered.status, 200);
    EXPECT_EQ(gameIds(R"({"user_id":"1","type":"live"})"), (std::vector<std::string>{"1", "3"}));

    // A second post for the same user and game replaces the first result: the leaderboard has one
    // row, with 6 right answers, rather than a second row beside the zeros.
    post("games/post_user_game", R"({"user_id":"1","game_id":"3","right_answers":"6","wrong_answers":"2","bb":"40"})");
    Reply board = post("leaderboard", R"({"game_id":"3"})");
    ASSERT_TRUE(board.json.IsArray());
    ASSERT_EQ(board.json.Size(), 1u);
    EXPECT_EQ(member(board.json[0], "username"), "sample");
    EXPECT_EQ(member(board.json[0], "right_answers"), "6");
    EXPECT_EQ(member(board.json[0], "bb"), "40");
    EXPECT_NE(member(board.json[0], "LBs"), "<not a string>");
}

// A path the server does not know gives 404, a known path with the wrong method gives 405, and a
// body it cannot use gives 400. The last case has a type but neither byob_type nor user_id; with a
// user_id the type alone is accepted, as the games test shows.
TEST_F(SampleServerTest, UnknownPathsWrongMethodsAndBadBodies) {
    struct Case {
        const char* method;
        const char* path;
        const char* body;
        int status;
    } cases[] = {
        {"POST", "no_such_request", "{}", 404},
        {"GET", "games/unknown", "", 404},
        {"GET", "login", "", 405},
        {"POST", "categories", "{}", 405},
        {"POST", "games", "not json", 400},
        {"POST", "games", "", 400},
        {"POST", "games/match", R"({"game_id":7})", 400},
        {"POST", "games", R"({"type":"live"})", 400},
    };
    for (const auto& c : cases) EXPECT_EQ(send(c.method, c.path, c.body).status, c.status) << c.path;
    // Outside the API base, user pictures included, nothing is served.
    auto res = client_->Get("/images/users/1.png");
    // The client is called directly here, since send() would put the API base in front of the
    // path. The result must be checked before it is dereferenced.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

// Walks through making a game in the order its ids require: the topic first, then items that name
// the topic, then the game, then a match that names the game and both items. The replies supply
// those ids, so a failed step makes the later ones fail too.
TEST_F(SampleServerTest, TheEditorsChainGetsItsSuccessWordsAndIds) {
    // Building needs the owner signed in on this server.
    const std::string game =
        R"({"description":"My Cup","brackets_quantity":"2","category_id":"3","topic_id":"3",)"
        R"("start_date":"2023-11-15 10:00:00","end_date":"2023-11-16 10:00:00","access_code":"MYCUP",)"
        R"("entry_fee":"10","players":"4","places_paid":"1","byob_type":"fantasy","privacy":"public",)"
        R"("first_round_only":"1","owner_id":"1","status":"open","type":"live","duration_per_round":"1",)"
        R"("actual_round":"1","game_style":"brackets"})";
    // The same body succeeds further down, so this refusal comes from the missing sign-in and not
    // from the data. It must not reserve the code either, as MYCUP is still free in the check
    // after signIn().
    EXPECT_EQ(post("games_create", game).status, 403);
    signIn();

    EXPECT_EQ(post("verify_access_code", R"({"access_code":"MYCUP"})").text("code"), "ACCESS_CODE_SUCCESS");
    EXPECT_NE(post("verify_access_code", R"({"access_code":"ANNA8"})").text("code"), "ACCESS_CODE_SUCCESS");

    Reply topic = post("topics_create", R"({"category_id":"3","description":"Office","private":"1"})");
    ASSERT_EQ(topic.status, 200);
    const std::string topicId = topic.text("id");
    // Creates an item in the new topic and returns its id. The name is pasted into the JSON
    // unescaped, so it must not contain quotes or backslashes.
    auto item = [&](const char* name) {
        Reply r = post("items_create", std::string(R"({"description":")") + name +
                                           R"(","information":"","long_description":"","url":"","topic_id":")" +
                                           topicId + R"("})");
        EXPECT_EQ(r.text("code"), "ITEMS_SUCCESS");
        return r.text("id");
    };
    // Desk A is created before Desk B, and the topic listing below expects that order.
    const std::string a = item("Desk A"), b = item("Desk B");
    EXPECT_NE(a, b);
    EXPECT_EQ(post("item_image", R"({"picture":"data:image/png;base64,AAAA","item_id":")" + a + R"("})").text("code"),
              "ITEM_PICTURE_SUCCESS");

    Reply created = post("games_create", game);
    ASSERT_EQ(created.text("code"), "GAMES_SUCCESS");
    const std::string gameId = created.text("id");
    // The code is taken now.
    EXPECT_EQ(post("games_create", game).status, 409);
    // A right_answer of "0" leaves the match undecided, the value that live matches carry in the
    // earlier test.
    Reply match = post("matches", R"({"game_id":")" + gameId + R"(","item_id_1":")" + a + R"(","item_id_2":")" + b +
                                      R"(","right_answer":"0","round_number":"1"})");
    EXPECT_EQ(match.text("code"), "MATCHES_SUCCESS");

    Reply items = post("items_topic", R"({"topic_id":")" + topicId + R"("})");
    ASSERT_TRUE(items.json.IsObject() && items.json["items"].IsArray());
    EXPECT_EQ(items.json["items"].Size(), 2u);
    EXPECT_EQ(member(items.json["items"][0], "description"), "Desk A");

    Reply matches = post("games/match", R"({"game_id":")" + gameId + R"("})");
    ASSERT_TRUE(matches.json.IsArray());
    ASSERT_EQ(matches.json.Size(), 1u);
    // Index 1 is the second side, so item_id_2 must come back as Desk B.
    EXPECT_EQ(member(matches.json[0]["detail"]["items"][1], "item_description"), "Desk B");
    // The new game shows up among the user's fantasy games without being played, because its
    // owner_id is 1.
    EXPECT_EQ(gameIds(R"({"user_id":"1","type":"live","byob_type":"fantasy"})"),
              (std::vector<std::string>{"8", gameId}));

    // Only the owner closes a game; anyone who pays adds a player and BB$ to the pot.
    EXPECT_EQ(post("add_end_edition", R"({"game_id":"7","end_edition":"2023-11-15 10:00:00"})").status, 403);
    // The signed-in user has just been refused as owner of game 7, yet may do both of these. The
    // requests carry amounts to add, not totals: 1 player leads to 4 in the game, and 100 leads to
    // 400 in the pot.
    EXPECT_EQ(post("add_player", R"({"game_id":"7","players":"1"})").status, 200);
    EXPECT_EQ(post("add_bb_pool", R"({"game_id":"7","bb_in_pool":"100"})").status, 200);
    Reply seven = post("games", R"({"id":"7"})");
    EXPECT_EQ(member(seven.json[0], "actual_players"), "4");
    EXPECT_EQ(member(seven.json[0], "bb_in_pool"), "400");
}

// Covers account replies outside the password sign-in. An unknown address gets 404 in recovery,
// and editing a profile without being signed in gets 401, where the balance and game requests
// answer 403.
TEST_F(SampleServerTest, RecoveryProfileAndSocialSignInReplies) {
    EXPECT_EQ(post("recovery", R"({"email":"sample@example.com"})").text("code"), "RECOVERY_SUCCESS");
    EXPECT_EQ(post("recovery", R"({"email":"nobody@example.com"})").status, 404);
    // A Facebook token cannot be checked here, so it signs nobody in.
    EXPECT_EQ(post("login_facebook", R"({"social_token":"anything"})").status, 401);

    const char* profile = R"({"email":"sam@example.com","password":"","first_name":"Sammy","last_name":"P"})";
    EXPECT_EQ(post("edit_profile", profile).status, 401);
    signIn();
    EXPECT_EQ(post("edit_profile", profile).text("code"), "EDIT_PROFILE_SUCCESS");
    // An empty password keeps the old one.
    Reply again = post("login", R"({"username":"sample","password":"test-pass"})");
    // Read from a new sign-in with the old password, so this shows both that the profile was
    // stored and that the password survived.
    EXPECT_EQ(again.text("first_name"), "Sammy");
    EXPECT_EQ(again.text("email"), "sam@example.com");

    Reply apple = post("register_apple_id", R"({"apple_id":"apple.123","device_token":"t"})");
    EXPECT_EQ(apple.status, 200);
    EXPECT_EQ(apple.text("email"), "");
    // An empty value passes; what matters is that the member is present as a string.
    for (const char* key : {"user_id", "bb", "prized", "first_name", "last_name"}) EXPECT_NE(apple.text(key), "<none>");
    EXPECT_EQ(post("register_apple_id", R"({"apple_id":"apple.123"})").text("user_id"), apple.text("user_id"));
}

TEST(SampleServerDates, AreWrittenInTheFixedZoneWhateverTheProcessZone) {
    // 22:13:20 UTC less five hours is 17:13:20. The July time is 16:00:00 UTC and must give
    // 11:00:00; daylight saving would make it 12:00:00.
    EXPECT_EQ(SampleData::formatDate(kStart), "2023-11-14 17:13:20");
    // Mid-July: no daylight saving in the game's zone.
    EXPECT_EQ(SampleData::formatDate(1689436800), "2023-07-15 11:00:00");
}

// A missing data folder makes start() return false with a message that names the file it could not
// load, so whoever runs the server can see what is wrong.
TEST(SampleServerStart, FailsCleanlyWithoutItsDataSet) {
    SampleServer server;
    SampleOptions options;
    options.dataDir = "/nonexistent/sample/data";
    std::string error;
    EXPECT_FALSE(server.start(options, 0, error));
    EXPECT_NE(error.find("categories.json"), std::string::npos);
}

}  // namespace
