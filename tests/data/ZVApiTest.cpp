/*
 * Checks, against a local server, what the API client sends for each request id: method, path,
 * body, content type and tag. The fixture points the server settings at that server through
 * environment variables, then drops the configuration object so that it is built again. Requests
 * go out in a known order and each completion appends to delivered_, so the tests match a send,
 * the server's record of it and its delivery by index. Clients made for a single request are
 * deleted by their own completion.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "data/ZVApi.h"
#include "data/ZVServerConfig.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "tests/support/HttpFixture.h"

namespace {

// One completed request as the client side saw it, to compare with what the server recorded.
struct Delivered {
    std::string tag;
    std::string requestBody;  // what the request object holds
    // The response status. A path with no scripted route shows up here as 404.
    long code = 0;
};

// Every text field set to its name followed by "V"; ints to values that show in the body.
void fillAll(ZVApi& a) {
    a.user_id = "user_idV";
    a.username = "usernameV";
    a.password = "passwordV";
    a.first_name = "first_nameV";
    a.last_name = "last_nameV";
    a.email = "emailV";
    a.recovery_email = "recovery_emailV";
    a.type = "typeV";
    a.games_user_id = "games_user_idV";
    a.game_id = "game_idV";
    a.item_id = "item_idV";
    a.message = "messageV";
    a.to = "toV";
    a.from = "fromV";
    a.from_id = "from_idV";
    a.message_id = "message_idV";
    a.category_id = "category_idV";
    a.topic_description = "topic_descriptionV";
    a.topic_id = "topic_idV";
    a.picture = "pictureV";
    a.social_token = "social_tokenV";
    a.item_description = "item_descriptionV";
    a.information = "informationV";
    a.long_description = "long_descriptionV";
    a.url = "urlV";
    a.game_description = "game_descriptionV";
    a.brackets_quantity = "brackets_quantityV";
    a.start_date = "start_dateV";
    a.end_date = "end_dateV";
    a.access_code = "access_codeV";
    a.entry_fee = "entry_feeV";
    a.players = "playersV";
    a.places_paid = "places_paidV";
    a.byob_type = "byob_typeV";
    a.owner_id = "owner_idV";
    a.item_id_1 = "item_id_1V";
    a.item_id_2 = "item_id_2V";
    a.right_answer = "right_answerV";
    a.round_number = "round_numberV";
    a.match_id = "match_idV";
    a.code_to_verify = "code_to_verifyV";
    a.added_players = "added_playersV";
    a.end_edition = "end_editionV";
    a.apple_id = "apple_idV";
    a.device_token = "device_tokenV";
    // The numbers differ where a mix-up could hide: bb is 120 and game_bb is 50, and both are sent
    // under the key bb, by requests 8 and 10. The 0 in win and the -5 in prizes show that zero and
    // negative values are sent as well.
    a.bb_in_pool = 300;
    a.right_answers = 3;
    a.wrong_answers = 4;
    a.current_votes = 7;
    a.round = 2;
    a.total_brackets = 1;
    a.win = 0;
    a.losses = 2;
    a.total_8inaRow = 3;
    a.prizes = -5;
    a.bb = 120;
    a.game_bb = 50;
}

// Member text without the outer braces, so that the create request can use it as it is and the
// edit request can append the id.
const std::string kItem =
    R"("description":"item_descriptionV","information":"informationV","long_description":"long_descriptionV",)"
    R"("url":"urlV","topic_id":"topic_idV")";
// Some values here do not come from fillAll. The type stays live although fillAll sets it to
// typeV, and privacy, status, duration_per_round, actual_round and game_style are fixed as well.
const std::string kGame =
    R"("description":"game_descriptionV","brackets_quantity":"brackets_quantityV","category_id":"category_idV",)"
    R"("topic_id":"topic_idV","start_date":"start_dateV","end_date":"end_dateV","access_code":"access_codeV",)"
    R"("entry_fee":"entry_feeV","players":"playersV","places_paid":"places_paidV","byob_type":"byob_typeV",)"
    R"("privacy":"public","first_round_only":"1","owner_id":"owner_idV","status":"open","type":"live",)"
    R"("duration_per_round":"1","actual_round":"1","game_style":"brackets")";
// The create request wraps this alone in braces. The edit request puts match_id in front of it,
// where the item and game edits put their id at the end.
const std::string kMatch =
    R"("game_id":"game_idV","item_id_1":"item_id_1V","item_id_2":"item_id_2V","right_answer":"right_answerV",)"
    R"("round_number":"round_numberV")";

// What the server should record for one request id. The id itself is not stored, because it is the
// row's position in the table.
struct Expected {
    const char* method;
    const char* path;  // under /api/v1/
    std::string body;  // "" for GET: the wire carries none
};

// Row order is the request id, so a row added or moved in the middle shifts the ids after it. The
// same path may occur under several ids with different bodies: games is used by 5, 6 and 34, and
// games_edit by 23 and 33.
const std::vector<Expected>& expectedTable() {
    static const std::vector<Expected> table = {
        {"POST", "login", R"({"username":"usernameV","password":"passwordV"})"},
        {"POST", "register_apple_id", R"({"apple_id":"apple_idV","email":"emailV","device_token":"device_tokenV"})"},
        {"POST", "login_facebook", R"({"social_token":"social_tokenV"})"},
        {"POST", "register",
         R"({"username":"usernameV","password":"passwordV","first_name":"first_nameV","last_name":"last_nameV","email":"emailV"})"},
        {"POST", "recovery", R"({"email":"recovery_emailV"})"},
        {"POST", "games", R"({"type":"typeV","byob_type":"byob_typeV"})"},
        {"POST", "games", R"({"user_id":"games_user_idV","type":"typeV","byob_type":"byob_typeV"})"},
        {"POST", "games/match", R"({"game_id":"game_idV"})"},
        {"POST", "update_bb", R"({"user_id":"user_idV","bb":"120"})"},
        {"POST", "update_prizes", R"({"user_id":"user_idV","prizes":"-5"})"},
        {"POST", "games/post_user_game",
         R"({"user_id":"user_idV","game_id":"game_idV","right_answers":"3","wrong_answers":"4","bb":"50"})"},
        {"POST", "edit_profile",
         R"({"email":"emailV","password":"passwordV","first_name":"first_nameV","last_name":"last_nameV","picture":"pictureV"})"},
        {"POST", "games/update_match_votes",
         R"({"game_id":"game_idV","item_id":"item_idV","current_votes":"7","round":"2"})"},
        {"POST", "games/update_item",
         R"({"item_id":"item_idV","total_brackets":"1","total_8inaRow":"3","win":"0","losses":"2"})"},
        {"POST", "games/match_votes", R"({"game_id":"game_idV","round":"2"})"},
        {"POST", "post_message", R"({"game_id":"game_idV","user_id":"user_idV","message":"messageV"})"},
        {"POST", "messages", R"({"game_id":"game_idV","to":"toV","from":"fromV","from_id":"from_idV"})"},
        {"POST", "flag_message", R"({"message_id":"message_idV"})"},
        {"POST", "leaderboard", R"({"game_id":"game_idV","category_id":"category_idV","topic_id":"topic_idV"})"},
        {"GET", "", ""},
        {"POST", "items_create", "{" + kItem + "}"},
        {"POST", "items_edit", "{" + kItem + R"(,"id":"item_idV"})"},
        {"POST", "games_create", "{" + kGame + "}"},
        {"POST", "games_edit", "{" + kGame + R"(,"id":"game_idV"})"},
        {"POST", "games/match_cms", R"({"game_id":"game_idV"})"},
        {"POST", "item_image", R"({"picture":"pictureV","item_id":"item_idV"})"},
        {"POST", "topics_create", R"({"category_id":"category_idV","description":"topic_descriptionV","private":"1"})"},
        {"POST", "matches", "{" + kMatch + "}"},
        {"POST", "matches_edit", R"({"match_id":"match_idV",)" + kMatch + "}"},
        {"POST", "items_topic", R"({"topic_id":"topic_idV"})"},
        {"POST", "verify_access_code", R"({"access_code":"code_to_verifyV"})"},
        {"POST", "add_player", R"({"game_id":"game_idV","players":"added_playersV"})"},
        {"POST", "add_bb_pool", R"({"game_id":"game_idV","bb_in_pool":"300"})"},
        {"POST", "games_edit", R"({"id":"game_idV","end_date":"end_dateV"})"},
        {"POST", "games", R"({"id":"game_idV"})"},
        {"POST", "add_end_edition", R"({"game_id":"game_idV","end_edition":"end_editionV"})"},
        {"GET", "categories", ""},
        {"GET", "topics", ""},
        {"GET", "faq", ""},
        {"GET", "terms", ""},
        {"GET", "policy", ""},
    };
    return table;
}

// Builds the tag with a space on both sides of the colon, because the tests compare the text
// exactly. For an empty tag and id 7 it gives {"tag" : "","endpoint" : "7"}. The tag is not
// escaped here, so this helper suits plain words; RequestTagText spells out the others.
std::string tagFor(const std::string& tag, int id) {
    return "{\"tag\" : \"" + tag + "\",\"endpoint\" : \"" + std::to_string(id) + "\"}";
}

}  // namespace

class ZVApiTest : public HttpFixture {
protected:
    // The variables must be in place before the configuration is dropped, so that the next one is
    // built with them set.
    void SetUp() override {
        HttpFixture::SetUp();
        // The server's base address already ends in a slash, which is why the path is added
        // without one and the requests arrive under /api/v1/.
        setenv("ZARVEL_API_BASE", (server_.baseUrl() + "api/v1/").c_str(), 1);
        setenv("ZARVEL_SITE_ROOT", server_.baseUrl().c_str(), 1);
        ZVServerConfig::destroyInstance();
    }
    void TearDown() override {
        unsetenv("ZARVEL_API_BASE");
        unsetenv("ZARVEL_SITE_ROOT");
        // Drops the configuration made for this server, so that later tests do not inherit its
        // address.
        ZVServerConfig::destroyInstance();
        HttpFixture::TearDown();
    }

    // A client made for one request, deleted by its completion as callers do.
    void sendOnce(ZVApi* api, int id, const std::string& tag = "") {
        api->completion = [this, api](engine::HttpClient*, engine::HttpResponse* r) {
            // The bytes are copied into a string at once, since the request object is not kept
            // after the callback.
            const auto& data = r->getHttpRequest()->getRequestData();
            delivered_.push_back({r->getHttpRequest()->getTag(), std::string(data.begin(), data.end()),
                                  r->getResponseCode()});
            // This must stay the last statement. The lambda is stored in the client it deletes, so
            // its captures may be gone afterwards.
            delete api;
        };
        // Every send passes the same last argument. The base client's test shows that requests
        // sent with different values go on different workers, which would break the matching by
        // index.
        api->sendRequest(id, tag, false);
    }

    std::vector<Delivered> delivered_;
};

// Sends all ids in a row from one client and compares each with its row. It covers a client that
// is used again while earlier replies are still out.
TEST_F(ZVApiTest, EveryRequestReachesTheServerAsInTheTable) {
    ZVApi api;  // one client for all: replies come back to it in turn
    fillAll(api);
    // This client lives on the stack, so unlike in sendOnce the completion must not delete it.
    api.completion = [this](engine::HttpClient*, engine::HttpResponse* r) {
        const auto& data = r->getHttpRequest()->getRequestData();
        delivered_.push_back({r->getHttpRequest()->getTag(), std::string(data.begin(), data.end()),
                              r->getResponseCode()});
    };
    for (int id = 0; id < ZVApi::kRequestCount; ++id) api.sendRequest(id, "", false);
    // The literal 41 is deliberate: a change of kRequestCount has to be matched by a change here
    // and in the table.
    ASSERT_TRUE(runUntil([&] { return delivered_.size() == 41; }));

    const auto reqs = server_.requests();
    const auto& table = expectedTable();
    ASSERT_EQ(table.size(), 41u);
    ASSERT_EQ(reqs.size(), 41u);
    for (int id = 0; id < 41; ++id) {
        SCOPED_TRACE("request " + std::to_string(id));
        const auto& e = table[id];
        EXPECT_EQ(reqs[id].method, e.method);
        EXPECT_EQ(reqs[id].path, std::string("/api/v1/") + e.path);
        EXPECT_EQ(reqs[id].query, "");
        EXPECT_EQ(reqs[id].body, e.body);
        if (!e.body.empty()) EXPECT_TRUE(reqs[id].json) << "not JSON";
        // Request 1 alone is announced as JSON. The other POST requests carry JSON text too but
        // are labelled as form data, and a GET has no content type, which the server reports as an
        // empty string.
        std::string contentType = id == 1 ? "application/json; charset=UTF-8"
                                  : std::string(e.method) == "POST" ? "application/x-www-form-urlencoded"
                                                                    : "";
        EXPECT_EQ(reqs[id].header("Content-Type"), contentType);
        EXPECT_EQ(delivered_[id].tag, tagFor("", id));
        // A GET still holds {} in its request object, although its body on the wire is empty.
        EXPECT_EQ(delivered_[id].requestBody, e.body.empty() ? "{}" : e.body);
        EXPECT_EQ(delivered_[id].code, 404);  // unscripted routes
    }
}

TEST_F(ZVApiTest, AbsentKeysAndDefaults) {
    // One fresh client: fill sets the fields under test, and whatever it leaves alone shows its
    // default in the body.
    struct Case {
        const char* name;
        int id;
        std::function<void(ZVApi&)> fill;
        std::string body;
    };
    // Three behaviours are pinned here. Counters of request 13 are left out until set, and a set
    // -1 is sent as "-1". Request 10 leaves bb out while game_bb is untouched, but sends "0" once
    // it is 0. Empty texts depend on the request: 5 sends an empty byob_type where 6 leaves it
    // out, and 11 drops an empty picture but keeps an empty password.
    const std::vector<Case> cases = {
        {"13 with every counter absent", 13, [](ZVApi& a) { a.item_id = "9"; }, R"({"item_id":"9"})"},
        {"13 with win 0", 13, [](ZVApi& a) { a.item_id = "9"; a.win = 0; }, R"({"item_id":"9","win":"0"})"},
        {"13 with -1 counters", 13, [](ZVApi& a) { a.item_id = "9"; a.losses = -1; },
         R"({"item_id":"9","losses":"-1"})"},
        {"10 with game_bb -1", 10,
         [](ZVApi& a) { a.user_id = "u"; a.game_id = "g"; a.right_answers = 1; a.wrong_answers = 2; },
         R"({"user_id":"u","game_id":"g","right_answers":"1","wrong_answers":"2"})"},
        {"10 with game_bb 0", 10,
         [](ZVApi& a) { a.user_id = "u"; a.game_id = "g"; a.right_answers = 1; a.wrong_answers = 2; a.game_bb = 0; },
         R"({"user_id":"u","game_id":"g","right_answers":"1","wrong_answers":"2","bb":"0"})"},
        {"6 with empty byob_type", 6, [](ZVApi& a) { a.games_user_id = "u"; a.type = "live"; },
         R"({"user_id":"u","type":"live"})"},
        {"5 with empty byob_type", 5, [](ZVApi& a) { a.type = "live"; }, R"({"type":"live","byob_type":""})"},
        {"16 with only game_id", 16, [](ZVApi& a) { a.game_id = "g"; }, R"({"game_id":"g"})"},
        {"18 with every field empty", 18, [](ZVApi&) {}, "{}"},
        {"1 with every field empty", 1, [](ZVApi&) {}, "{}"},
        {"11 without picture", 11, [](ZVApi& a) { a.email = "e"; },
         R"({"email":"e","password":"","first_name":"","last_name":""})"},
        {"12 on a fresh client: ints start at 0", 12, [](ZVApi&) {},
         R"({"game_id":"","item_id":"","current_votes":"0","round":"0"})"},
        {"8 on a fresh client", 8, [](ZVApi&) {}, R"({"user_id":"","bb":"0"})"},
        {"22 keeps first_round_only 1 and the constants", 22, [](ZVApi&) {},
         R"({"description":"","brackets_quantity":"","category_id":"","topic_id":"","start_date":"","end_date":"",)"
         R"("access_code":"","entry_fee":"","players":"","places_paid":"","byob_type":"","privacy":"public",)"
         R"("first_round_only":"1","owner_id":"","status":"open","type":"live","duration_per_round":"1",)"
         R"("actual_round":"1","game_style":"brackets"})"},
    };
    for (const auto& c : cases) {
        // A new client for each case, so no field set by an earlier case can show up. The
        // completion set in sendOnce frees it.
        auto* api = new ZVApi();
        c.fill(*api);
        sendOnce(api, c.id);
    }
    ASSERT_TRUE(runUntil([&] { return delivered_.size() == cases.size(); }));
    const auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(reqs[i].method, "POST");
        EXPECT_EQ(reqs[i].body, cases[i].body);
        EXPECT_EQ(delivered_[i].requestBody, cases[i].body);
    }
    // Index 9 is the case for request 1, the one with the JSON content type. A case inserted
    // before it moves this index.
    EXPECT_EQ(reqs[9].header("Content-Type"), "application/json; charset=UTF-8");
}

// An unknown id is not refused: it falls back to a GET with no path of its own. Table ids run from
// 0 to 40, so 41 is the first one past the end.
TEST_F(ZVApiTest, IdsOutsideTheTableAreGetsToTheBaseItself) {
    for (int id : {41, -1, 1000}) sendOnce(new ZVApi(), id);
    ASSERT_TRUE(runUntil([&] { return delivered_.size() == 3; }));
    const auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), 3u);
    // Must list the ids in the order of the sending loop above, because the results are matched by
    // position.
    const int ids[] = {41, -1, 1000};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(reqs[i].method, "GET");
        EXPECT_EQ(reqs[i].path, "/api/v1/");
        EXPECT_EQ(reqs[i].body, "");
        EXPECT_EQ(delivered_[i].requestBody, "{}");
        // The tag carries the id as it was given, so -1 appears as "-1".
        EXPECT_EQ(delivered_[i].tag, tagFor("", ids[i]));
    }
}

TEST_F(ZVApiTest, TextsArriveEscapedAndReadBackUnchanged) {
    // The zero byte is added as a char, because a literal turned into a std::string would end at
    // it. The text also mixes quotes, a backslash, short escapes, another control character, a
    // slash and a two-byte UTF-8 letter.
    const std::string tricky = std::string("say \"hi\" C:\\dir\nline2\r\ttab") + '\x01' + "/\xC3\xA9" + '\0' + "end";
    auto* api = new ZVApi();
    api->game_id = "g";
    api->user_id = "u";
    api->message = tricky;
    sendOnce(api, 15);
    ASSERT_TRUE(runUntil([&] { return delivered_.size() == 1; }));
    const auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].body, std::string(R"({"game_id":"g","user_id":"u","message":"say \"hi\" C:\\dir\nline2\r\ttab)") +
                                R"(\u0001/)" + "\xC3\xA9" + R"(\u0000end"})");
    ASSERT_TRUE(reqs[0].json);
    const auto& m = (*reqs[0].json)["message"];
    ASSERT_TRUE(m.IsString());
    // The length is passed along because the text contains a zero byte, where a plain C string
    // would stop.
    EXPECT_EQ(std::string(m.GetString(), m.GetStringLength()), tricky);
}

// The tag is compared as exact text and then parsed, so both its spacing and its validity as JSON
// are covered.
TEST_F(ZVApiTest, RequestTagText) {
    struct Case {
        std::string tag;
        int id;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"", 38, R"({"tag" : "","endpoint" : "38"})"},
        {"", 7, R"({"tag" : "","endpoint" : "7"})"},
        {"POST_GAMES_ENDPOINT1", 5, R"({"tag" : "POST_GAMES_ENDPOINT1","endpoint" : "5"})"},
        {"POST_GAMES_ENDPOINT4", 5, R"({"tag" : "POST_GAMES_ENDPOINT4","endpoint" : "5"})"},
        // A tag that is not a plain word still yields valid JSON.
        {"a\"b\\c\nd", 15, R"({"tag" : "a\"b\\c\nd","endpoint" : "15"})"},
    };
    for (const auto& c : cases) sendOnce(new ZVApi(), c.id, c.tag);
    ASSERT_TRUE(runUntil([&] { return delivered_.size() == cases.size(); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(delivered_[i].tag, cases[i].text);
        rapidjson::Document d;
        d.Parse(delivered_[i].tag.c_str());
        // Checked before the lookups below, since a failed parse leaves no object to look in.
        ASSERT_FALSE(d.HasParseError());
        ASSERT_TRUE(d["tag"].IsString() && d["endpoint"].IsString());
        EXPECT_EQ(d["tag"].GetString(), cases[i].tag);
        // The endpoint is sent as text, not as a number, so it is converted before the comparison.
        EXPECT_EQ(std::atoi(d["endpoint"].GetString()), cases[i].id);
    }
}
