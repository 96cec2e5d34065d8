/*
 * Describes the game server's requests: for an id it gives the path, the HTTP method, the extra
 * headers and the body pairs. The caller fills the public fields, sets completion and calls
 * sendRequest, which comes back to these methods for the parts. The id is the only link between
 * the path table, the method rule and the body switch, so the three have to be changed together.
 * The body is built from the fields at the moment of sending, so one object can be altered and
 * sent again from its own completion.
 */
#include "data/ZVApi.h"

#include "data/ZVServerConfig.h"

namespace {

// The position is the request id, so entries must not be moved or removed. With fewer entries than
// kRequestCount the array still compiles, but its tail is null and cannot be turned into a string.
// Some ids share a path and differ only in the body, such as 5, 6 and 34, or 23 and 33.
const char* const kPaths[ZVApi::kRequestCount] = {
    "login",                     // 0
    "register_apple_id",         // 1
    "login_facebook",            // 2
    "register",                  // 3
    "recovery",                  // 4
    "games",                     // 5
    "games",                     // 6
    "games/match",               // 7
    "update_bb",                 // 8
    "update_prizes",             // 9
    "games/post_user_game",      // 10
    "edit_profile",              // 11
    "games/update_match_votes",  // 12
    "games/update_item",         // 13
    "games/match_votes",         // 14
    "post_message",              // 15
    "messages",                  // 16
    "flag_message",              // 17
    "leaderboard",               // 18
    "",                          // 19
    "items_create",              // 20
    "items_edit",                // 21
    "games_create",              // 22
    "games_edit",                // 23
    "games/match_cms",           // 24
    "item_image",                // 25
    "topics_create",             // 26
    "matches",                   // 27
    "matches_edit",              // 28
    "items_topic",               // 29
    "verify_access_code",        // 30
    "add_player",                // 31
    "add_bb_pool",               // 32
    "games_edit",                // 33
    "games",                     // 34
    "add_end_edition",           // 35
    "categories",                // 36
    "topics",                    // 37
    "faq",                       // 38
    "terms",                     // 39
    "policy",                    // 40
};

// Guards the array index: 0 to 40 pass, while -1 and 41 do not.
bool inTable(int id) { return id >= 0 && id < ZVApi::kRequestCount; }

}  // namespace

std::string ZVApi::getUrlBase(int) { return ZVServerConfig::getInstance()->getApiBase(); }

std::string ZVApi::getUrlSiteBase() { return ZVServerConfig::getInstance()->getSiteRoot(); }

// An id outside the table gives an empty path, as 19 does, so the URL is then the API base alone.
std::string ZVApi::getEndPointPath(int id) { return inTable(id) ? kPaths[id] : ""; }

engine::HttpRequest::Type ZVApi::getRequestType(int id) {
    // Reads are 19, 36 to 40 and ids outside the table; 0 to 18 and 20 to 35 are posts. A new id
    // from 41 up would count as a read unless this test is changed.
    if (!inTable(id) || id == 19 || id >= 36) return engine::HttpRequest::Type::Get;
    return engine::HttpRequest::Type::Post;
}

void ZVApi::httpAsyncCallback(engine::HttpClient* client, engine::HttpResponse* response) {
    // The completion may delete this object, so no member may be touched after the call.
    if (completion) completion(client, response);
}

std::vector<std::string> ZVApi::getHeaderData(int id) {
    // Only request 1 names a content type here; for the other ids the empty list makes sendRequest
    // leave the headers unset.
    if (id == 1) return {"Content-Type: application/json; charset=UTF-8"};
    return {};
}

KWHttpClientBase::Parameters ZVApi::getRequestData(int id) {
    Parameters p;
    // Writes the key even when the value is empty, so the server sees "key":"". The IfSet form
    // below leaves the key out instead.
    auto add = [&p](const char* key, const std::string& value) { p.emplace_back(key, value); };
    auto addIfSet = [&p](const char* key, const std::string& value) {
        if (!value.empty()) p.emplace_back(key, value);
    };
    auto addInt = [&p](const char* key, int value) { p.emplace_back(key, std::to_string(value)); };
    // The absent value is passed in because the fields use different markers: -1 for game_bb and
    // kAbsent for the item counters. A real 0 is still sent.
    auto addIntUnless = [&p](const char* key, int value, int absent) {
        if (value != absent) p.emplace_back(key, std::to_string(value));
    };
    auto itemKeys = [&] {
        add("description", item_description);
        add("information", information);
        add("long_description", long_description);
        add("url", url);
        add("topic_id", topic_id);
    };
    // Shared by create (22) and edit (23). The privacy, status, type, round and style values are
    // fixed here, so the `type` field has no effect on these two requests.
    auto gameKeys = [&] {
        add("description", game_description);
        add("brackets_quantity", brackets_quantity);
        add("category_id", category_id);
        add("topic_id", topic_id);
        add("start_date", start_date);
        add("end_date", end_date);
        add("access_code", access_code);
        add("entry_fee", entry_fee);
        add("players", players);
        add("places_paid", places_paid);
        add("byob_type", byob_type);
        add("privacy", "public");
        add("first_round_only", first_round_only);
        add("owner_id", owner_id);
        add("status", "open");
        add("type", "live");
        add("duration_per_round", "1");
        add("actual_round", "1");
        add("game_style", "brackets");
    };
    // Shared by 27 and 28; the edit puts match_id in front of these keys.
    auto matchKeys = [&] {
        add("game_id", game_id);
        add("item_id_1", item_id_1);
        add("item_id_2", item_id_2);
        add("right_answer", right_answer);
        add("round_number", round_number);
    };

    switch (id) {
        case 0:
            add("username", username);
            add("password", password);
            break;
        case 1:
            addIfSet("apple_id", apple_id);
            addIfSet("email", email);
            addIfSet("device_token", device_token);
            break;
        case 2:
            add("social_token", social_token);
            break;
        case 3:
            add("username", username);
            add("password", password);
            add("first_name", first_name);
            add("last_name", last_name);
            add("email", email);
            break;
        case 4:
            add("email", recovery_email);
            break;
        case 5:
            // Both keys go out even when empty, so a blank byob_type reaches the server as "".
            // Request 6 leaves the key out in that case.
            add("type", type);
            add("byob_type", byob_type);
            break;
        case 6:
            // Uses games_user_id, not user_id, so the owner of the wanted list is set apart from
            // the user that other requests name.
            add("user_id", games_user_id);
            add("type", type);
            addIfSet("byob_type", byob_type);
            break;
        case 7:
        case 24:
            add("game_id", game_id);
            break;
        case 8:
            add("user_id", user_id);
            addInt("bb", bb);
            break;
        case 9:
            add("user_id", user_id);
            addInt("prizes", prizes);
            break;
        case 10:
            add("user_id", user_id);
            add("game_id", game_id);
            addInt("right_answers", right_answers);
            addInt("wrong_answers", wrong_answers);
            // At its default of -1 the key is missing from the body; 0 is sent as "0".
            addIntUnless("bb", game_bb, -1);
            break;
        case 11:
            add("email", email);
            add("password", password);
            add("first_name", first_name);
            add("last_name", last_name);
            addIfSet("picture", picture);
            break;
        case 12:
            add("game_id", game_id);
            add("item_id", item_id);
            addInt("current_votes", current_votes);
            addInt("round", round);
            break;
        case 13:
            // Counters still at kAbsent are left out. With item_id "7" and win 1 the body is
            // {"item_id":"7","win":"1"}.
            add("item_id", item_id);
            addIntUnless("total_brackets", total_brackets, kAbsent);
            addIntUnless("total_8inaRow", total_8inaRow, kAbsent);
            addIntUnless("win", win, kAbsent);
            addIntUnless("losses", losses, kAbsent);
            break;
        case 14:
            add("game_id", game_id);
            addInt("round", round);
            break;
        case 15:
            add("game_id", game_id);
            add("user_id", user_id);
            add("message", message);
            break;
        case 16:
            add("game_id", game_id);
            addIfSet("to", to);
            addIfSet("from", from);
            addIfSet("from_id", from_id);
            break;
        case 17:
            add("message_id", message_id);
            break;
        case 18:
            // Each filter is optional; with none of them set the body is {}.
            addIfSet("game_id", game_id);
            addIfSet("category_id", category_id);
            addIfSet("topic_id", topic_id);
            break;
        case 20:
            itemKeys();
            break;
        case 21:
            itemKeys();
            // An edit is the create body plus the id of the record, here taken from item_id and in
            // request 23 from game_id.
            add("id", item_id);
            break;
        case 22:
            gameKeys();
            break;
        case 23:
            gameKeys();
            add("id", game_id);
            break;
        case 25:
            add("picture", picture);
            add("item_id", item_id);
            break;
        case 26:
            add("category_id", category_id);
            add("description", topic_description);
            add("private", "1");
            break;
        case 27:
            matchKeys();
            break;
        case 28:
            add("match_id", match_id);
            matchKeys();
            break;
        case 29:
            add("topic_id", topic_id);
            break;
        case 30:
            add("access_code", code_to_verify);
            break;
        case 31:
            add("game_id", game_id);
            add("players", added_players);
            break;
        case 32:
            add("game_id", game_id);
            addInt("bb_in_pool", bb_in_pool);
            break;
        case 33:
            // Goes to the same path as 23 but carries only the id and the new end date.
            add("id", game_id);
            add("end_date", end_date);
            break;
        case 34:
            add("id", game_id);
            break;
        case 35:
            add("game_id", game_id);
            add("end_edition", end_edition);
            break;
        // The empty list still becomes the body {}, because sendRequest sets a body for reads as
        // well.
        default:  // 19, the reads 36 to 40, and ids outside the table
            break;
    }
    return p;
}
