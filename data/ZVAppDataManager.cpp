/*
 * Holds the catalogue of categories, topics and games, loads it from the server, and decides which
 * games a screen may list. A load creates a ZVApi, fills its fields and sends it; the completion
 * reads the reply, in some cases sends the same client again for the next step, and deletes it
 * when the exchange ends. Completions that use the manager first test a weak copy of alive_, since
 * a reply can come after destroyInstance(). The list queries copy entries out of `games`, choosing
 * by date, joined mark and the user's saved game state.
 */
#include "data/ZVAppDataManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "data/ZVApi.h"
#include "data/ZVGameDataStorage.h"
#include "data/ZVJson.h"
#include "data/ZVSessionManager.h"
#include "engine/HttpResponse.h"
#include "util/DateHelpers.h"

ZVAppDataManager* ZVAppDataManager::instance_ = nullptr;

namespace {

const char* const kUnsetDate = "0000-00-00 00:00:00";

bool statusOk(const engine::HttpResponse* response) {
    return response != nullptr && response->getResponseCode() == 200;
}

// The body of a 200 reply when it is a JSON array; a list reply of any other shape is a
// failure, not an empty list.
bool arrayBody(const engine::HttpResponse* response, std::string& body) {
    // `body` is filled before the shape is tested, so it may hold text even when the result is
    // false; callers read it only after true.
    if (!statusOk(response)) return false;
    body = response->getResponseDataString();
    rapidjson::Document doc;
    return ZVJson::parseArray(body, doc);
}

// Whole seconds from the date until now, as an int64: dates far in the past overflow an int.
std::int64_t wholeSecondsSince(const std::string& date) {
    // Cuts towards zero, so 0.9 s and -0.9 s both give 0. Past dates give positive numbers and
    // future ones negative.
    return static_cast<std::int64_t>(std::trunc(secondsSinceDate(date)));
}

std::int64_t secondsAway(const std::string& date) {
    // Drops the sign: a date 100 s ahead and one 100 s ago both give 100. Callers that care about
    // the side test isFutureDate as well.
    return std::llabs(wholeSecondsSince(date));
}

bool isUnsetDate(const std::string& date) {
    // The all-zero date counts as no date, just like an empty string.
    return date.empty() || date == kUnsetDate;
}

bool hasStarted(const ZVGame& game) {
    // The exact opposite of isFutureDate, so by start date a game is either current or upcoming
    // and never both.
    return !isFutureDate(game.start_date);
}

// Rounds of a bracket of this many teams: 16 give 4, 12 give 3, fewer than 2 give 0.
int roundsOf(const std::string& bracketsQuantity) {
    // Empty or non-numeric text reads as 0 and so gives no rounds; the test below also keeps log2
    // away from 0 and negative numbers.
    const int teams = std::atoi(bracketsQuantity.c_str());
    if (teams < 2) return 0;
    return static_cast<int>(std::log2(static_cast<double>(teams)));
}

// Copies the callback out before the client goes, then answers.
template <typename Callback, typename... Args>
void finish(ZVApi* api, Callback callback, Args... args) {
    // Also destroys the completion that is running and all it captured. The parameters here are
    // copies and survive, but a caller must return after finish() without reading a captured
    // variable.
    delete api;
    if (callback) callback(args...);
}

}  // namespace

// --- lifetime

ZVAppDataManager::ZVAppDataManager() : alive_(std::make_shared<char>(0)) {}

ZVAppDataManager* ZVAppDataManager::getInstance() {
    // Gives null when there is no memory for the object; the next call then tries again.
    if (instance_ == nullptr) instance_ = new (std::nothrow) ZVAppDataManager();
    return instance_;
}

void ZVAppDataManager::destroyInstance() {
    // Drops alive_ with the object, so the weak copies held by waiting completions expire and
    // those completions leave the manager alone.
    delete instance_;
    instance_ = nullptr;
}

std::string ZVAppDataManager::currentUserId() {
    // Read from the session on every call, so a change of user takes effect at once.
    return ZVSessionManager::getInstance()->user_id;
}

// --- start-up chain and lists

void ZVAppDataManager::updateFromServer(const BoolCallback& callback) {
    std::weak_ptr<char> alive = alive_;
    // The steps run one after another, and the first failure stops the chain with false. Lists
    // already loaded by then stay loaded. If the manager goes away between steps, the callback is
    // not called.
    updateCategoriesFromServer([this, alive, callback](bool ok) {
        if (alive.expired()) return;
        if (!ok) {
            if (callback) callback(false);
            return;
        }
        updateTopicsFromServer([this, alive, callback](bool ok) {
            if (alive.expired()) return;
            if (!ok) {
                if (callback) callback(false);
                return;
            }
            // Needs no weak check of its own, because this last lambda uses nothing but the
            // callback.
            updateGamesFromServer([callback](bool ok) {
                if (callback) callback(ok);
            });
        });
    });
}

template <typename Record>
void ZVAppDataManager::loadListFromServer(int requestId, std::vector<Record>& list,
                                          const BoolCallback& callback) {
    auto* api = new ZVApi();
    std::weak_ptr<char> alive = alive_;
    // `list` refers to a member of the manager, so it may be touched only after the expired()
    // test. A failed load keeps the old list.
    api->completion = [alive, api, &list, callback](engine::HttpClient*, engine::HttpResponse* response) {
        if (alive.expired()) {
            delete api;
            return;
        }
        std::string body;
        const bool ok = arrayBody(response, body);
        if (ok) list = Record::loadFromString(body);
        finish(api, callback, ok);
    };
    api->sendRequest(requestId, "", false);
}

void ZVAppDataManager::updateCategoriesFromServer(const BoolCallback& callback) {
    loadListFromServer(36, categories, callback);
}

void ZVAppDataManager::updateTopicsFromServer(const BoolCallback& callback) {
    loadListFromServer(37, topics, callback);
}

void ZVAppDataManager::updateGamesFromServer(const BoolCallback& callback) {
    // One load at a time: the running one shares pendingGames, so an overlapping call is answered
    // with false at once and sends nothing.
    if (loadingGames) {
        if (callback) callback(false);
        return;
    }
    loadingGames = true;
    pendingGames.clear();
    auto* api = new ZVApi();
    // First of four requests: instant games, then live ones with an empty byob_type, then
    // "fantasy", then "real".
    api->type = "instant";
    api->byob_type.clear();
    std::weak_ptr<char> alive = alive_;
    api->completion = [this, alive, api, callback](engine::HttpClient*, engine::HttpResponse* response) {
        if (alive.expired()) {
            delete api;
            return;
        }
        std::string body;
        if (!arrayBody(response, body)) {
            loadingGames = false;
            finish(api, callback, false);
            return;
        }
        std::vector<ZVGame> read = ZVGame::loadFromString(body);
        // The client's own fields tell which reply this is. While type is "instant" it is the
        // first; after that byob_type goes from empty to "fantasy" to "real", and each branch sets
        // the fields before sending the next request.
        if (api->type == "instant") {
            pendingGames = std::move(read);
            api->type = "live";
            api->sendRequest(5, "POST_GAMES_ENDPOINT2", true);
            return;
        }
        pendingGames.insert(pendingGames.end(), read.begin(), read.end());
        if (api->byob_type.empty()) {
            api->byob_type = "fantasy";
            api->sendRequest(5, "POST_GAMES_ENDPOINT3", true);
        } else if (api->byob_type == "fantasy") {
            api->byob_type = "real";
            api->sendRequest(5, "POST_GAMES_ENDPOINT4", true);
        } else {
            // `games` changes only here, after all four replies, so a failed load leaves the old
            // catalogue whole. Pointers from getGameById() do not survive this assignment.
            games = pendingGames;
            loadingGames = false;
            finish(api, callback, true);
        }
    };
    api->sendRequest(5, "POST_GAMES_ENDPOINT1", false);
}

void ZVAppDataManager::updateYourGamesFromServer(const BoolCallback& callback) {
    // Each call takes a new number, and replies carrying an older one are dropped without calling
    // their callback. If load 1 is waiting when load 2 starts, only load 2 goes on.
    const unsigned load = ++yourGamesLoad_;
    auto* api = new ZVApi();
    api->games_user_id = currentUserId();
    api->type = "live";
    api->byob_type.clear();
    std::weak_ptr<char> alive = alive_;
    api->completion = [this, alive, api, load, callback](engine::HttpClient*,
                                                         engine::HttpResponse* response) {
        if (alive.expired() || load != yourGamesLoad_) {
            delete api;
            return;
        }
        std::string body;
        if (!arrayBody(response, body)) {
            finish(api, callback, false);
            return;
        }
        std::vector<ZVGame> read = ZVGame::loadFromString(body);
        // The order here is an empty byob_type, then "real", then "fantasy". The first reply
        // replaces yourGames and the others add to it, so after a later failure it holds what was
        // read so far and the joined marks are unchanged.
        if (api->byob_type.empty()) {
            yourGames = std::move(read);
            api->byob_type = "real";
            api->sendRequest(6, "", false);
            return;
        }
        yourGames.insert(yourGames.end(), read.begin(), read.end());
        if (api->byob_type == "real") {
            api->byob_type = "fantasy";
            api->sendRequest(6, "", false);
            return;
        }
        setJoinedMarks();
        finish(api, callback, true);
    };
    api->sendRequest(6, "", false);
}

void ZVAppDataManager::setJoinedMarks() {
    // Clears all marks first, so a game no longer in yourGames loses its mark. Ids that are not in
    // the catalogue are skipped.
    for (ZVGame& game : games) game.user_joined = false;
    for (const ZVGame& mine : yourGames) {
        if (ZVGame* game = getGameById(mine.id)) game->user_joined = true;
    }
}

void ZVAppDataManager::updateMatchsOfGameFromServer(const std::string& gameId, const BoolCallback& callback) {
    auto* api = new ZVApi();
    api->game_id = gameId;
    std::weak_ptr<char> alive = alive_;
    api->completion = [this, alive, api, gameId, callback](engine::HttpClient*,
                                                           engine::HttpResponse* response) {
        if (alive.expired()) {
            delete api;
            return;
        }
        std::string body;
        // The game may have left the catalogue while the request was out.
        ZVGame* game = getGameById(gameId);
        // The game is looked up when the reply comes, not when the request goes out, because a
        // reload of `games` in between would leave a stored pointer dangling.
        const bool ok = game != nullptr && arrayBody(response, body);
        if (ok) game->matches = ZVMatch::loadFromString(body);
        finish(api, callback, ok);
    };
    api->sendRequest(7, "", false);
}

// --- votes

void ZVAppDataManager::getMatchVotes(const std::string& gameId, int roundCount,
                                     const VotesCallback& callback) {
    // Makes any earlier poll stale: its next reply fails the comparison, deletes its client and
    // never reaches its callback.
    const unsigned poll = ++votePoll_;
    stopMatchVotes = false;
    matchVotes.clear();
    matchVotesJson.clear();
    auto* api = new ZVApi();
    api->game_id = gameId;
    api->round = 1;
    std::weak_ptr<char> alive = alive_;
    api->completion = [this, alive, api, poll, roundCount, callback](engine::HttpClient*,
                                                                     engine::HttpResponse* response) {
        if (alive.expired() || poll != votePoll_) {
            delete api;
            return;
        }
        std::string body;
        if (!arrayBody(response, body)) {
            // One failed round ends the whole poll with (false, true), against (true, false) after
            // the last round. Rows already read stay in matchVotes, while matchVotesJson stays
            // empty.
            finish(api, callback, false, true);
            return;
        }
        std::vector<ZVUserVote> rows = ZVUserVote::loadFromString(body);
        matchVotes.insert(matchVotes.end(), rows.begin(), rows.end());
        // Rounds are asked one by one. With roundCount 3 the replies for 1 and 2 each send the
        // next request, and the reply for 3 goes on to build the text. Round 1 is asked even when
        // roundCount is 0.
        if (api->round < roundCount) {
            ++api->round;
            api->sendRequest(14, "", false);
            return;
        }
        // Built once from all rounds together, as an array of objects whose three values are JSON
        // strings; without any rows it is [].
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartArray();
        auto text = [&writer](const std::string& s) {
            writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        };
        for (const ZVUserVote& row : matchVotes) {
            writer.StartObject();
            writer.Key("item_id");
            text(row.item_id);
            writer.Key("current_votes");
            text(row.current_votes);
            writer.Key("round_number");
            text(row.round_number);
            writer.EndObject();
        }
        writer.EndArray();
        matchVotesJson.assign(buffer.GetString(), buffer.GetSize());
        finish(api, callback, true, false);
    };
    api->sendRequest(14, "", false);
}

void ZVAppDataManager::stopGetMatchVotes() {
    stopMatchVotes = true;
    // The new number is what stops the poll: the reply still on its way no longer matches, so no
    // further round is asked and the callback is not called.
    ++votePoll_;
}

void ZVAppDataManager::sendMatchVote(const std::string& gameId, const std::string& itemId, int round,
                                     int votes) {
    auto* api = new ZVApi();
    api->game_id = gameId;
    api->item_id = itemId;
    api->round = round;
    api->current_votes = votes;
    // Counts sends in all, not repeats. Failed transfers take it from 3 to 2 and to 1, each with
    // another send; the third failure takes it to 0 and the vote is given up.
    api->attempts_left = 3;
    // Uses only the client, so votes are still sent again after the manager has been destroyed.
    api->completion = [api](engine::HttpClient*, engine::HttpResponse* response) {
        // Only a transfer that never got an answer is sent again: a server that answered,
        // whatever it said, may have counted the vote already.
        const bool transferFailed = response == nullptr || response->getResponseCode() < 0;
        if (transferFailed && --api->attempts_left > 0) {
            api->sendRequest(12, "", false);
            return;
        }
        delete api;
    };
    api->sendRequest(12, "", false);
}

// --- item counters

namespace {

enum class Counter { Win, Losses, TotalBrackets, Total8inaRow };

void sendItemCounter(const std::string& itemId, Counter counter) {
    auto* api = new ZVApi();
    api->item_id = itemId;
    // Sets a single field and leaves the other three at kAbsent, so the request names one counter
    // only.
    switch (counter) {
        case Counter::Win:
            api->win = 1;
            break;
        case Counter::Losses:
            api->losses = 1;
            break;
        case Counter::TotalBrackets:
            api->total_brackets = 1;
            break;
        case Counter::Total8inaRow:
            api->total_8inaRow = 1;
            break;
    }
    api->completion = [api](engine::HttpClient*, engine::HttpResponse*) { delete api; };
    api->sendRequest(13, "", false);
}

// One request whose callback gets whether the status was 200.
void sendStatusRequest(ZVApi* api, int id, const ZVAppDataManager::BoolCallback& callback) {
    // Takes over the client, which is deleted before the callback runs. The reply body is ignored.
    // There is no check on the manager here, so the callback runs even after destroyInstance() and
    // must guard what it captured.
    api->completion = [api, callback](engine::HttpClient*, engine::HttpResponse* response) {
        finish(api, callback, statusOk(response));
    };
    api->sendRequest(id, "", false);
}

}  // namespace

void ZVAppDataManager::sendUpdateItem(const std::string& itemId, bool won) {
    sendItemCounter(itemId, won ? Counter::Win : Counter::Losses);
}

void ZVAppDataManager::sendUpdateItems(const std::string& winnerItemId, const std::string& loserItemId) {
    // Two separate requests without a callback: one can fail while the other gets through, and the
    // caller is not told.
    sendItemCounter(loserItemId, Counter::Losses);
    sendItemCounter(winnerItemId, Counter::Win);
}

void ZVAppDataManager::sendTotalBracketUpdateItems(const std::string& itemIdA, const std::string& itemIdB) {
    sendItemCounter(itemIdA, Counter::TotalBrackets);
    sendItemCounter(itemIdB, Counter::TotalBrackets);
}

void ZVAppDataManager::sendTotal8inaRowUpdateItems(const std::string& itemIdA, const std::string& itemIdB) {
    sendItemCounter(itemIdA, Counter::Total8inaRow);
    sendItemCounter(itemIdB, Counter::Total8inaRow);
}

// --- results and user-made games

void ZVAppDataManager::setGameYourGame(const std::string& gameId, int rightAnswers, int wrongAnswers,
                                       const BoolCallback& callback, int bb) {
    auto* api = new ZVApi();
    api->user_id = currentUserId();
    api->game_id = gameId;
    api->right_answers = rightAnswers;
    api->wrong_answers = wrongAnswers;
    // A value of -1 leaves "bb" out of the request.
    api->game_bb = bb;
    sendStatusRequest(api, 10, callback);
}

void ZVAppDataManager::addPlayerToGame(const std::string& gameId, const BoolCallback& callback) {
    auto* api = new ZVApi();
    api->game_id = gameId;
    api->added_players = "1";
    sendStatusRequest(api, 31, callback);
}

void ZVAppDataManager::addBBPoolToGame(const std::string& gameId, int amount, const BoolCallback& callback) {
    auto* api = new ZVApi();
    api->game_id = gameId;
    api->bb_in_pool = amount;
    sendStatusRequest(api, 32, callback);
}

void ZVAppDataManager::editEndDateGame(const std::string& gameId, const std::string& endDate,
                                       const BoolCallback& callback) {
    auto* api = new ZVApi();
    api->game_id = gameId;
    api->end_date = endDate;
    sendStatusRequest(api, 33, callback);
}

void ZVAppDataManager::sendEndGameDate(const std::string& gameId, const std::string& endEdition) {
    auto* api = new ZVApi();
    api->game_id = gameId;
    api->end_edition = endEdition;
    std::weak_ptr<char> alive = alive_;
    api->completion = [this, alive, api, gameId, endEdition](engine::HttpClient*,
                                                             engine::HttpResponse* response) {
        // The local copy follows the server only after a 200 reply, and only if the game is still
        // in the catalogue.
        if (!alive.expired() && statusOk(response)) {
            if (ZVGame* game = getGameById(gameId)) game->end_edition = endEdition;
        }
        delete api;
    };
    api->sendRequest(35, "", false);
}

void ZVAppDataManager::readOneGame(const std::string& gameId,
                                   const std::function<void(const ZVGame*)>& answer) {
    auto* api = new ZVApi();
    api->game_id = gameId;
    api->completion = [api, answer](engine::HttpClient*, engine::HttpResponse* response) {
        std::string body;
        std::vector<ZVGame> read;
        // `read` stays empty when the reply is not a 200 with an array, which is how failure
        // reaches the answer below.
        if (arrayBody(response, body)) read = ZVGame::loadFromString(body);
        // Copied to the stack because deleting the client destroys the captured `answer`. The game
        // pointer passed to it is good only during that call, as `read` ends with this function.
        const auto reply = answer;
        delete api;
        // A 200 reply without a game answers like a failed one.
        reply(read.empty() ? nullptr : &read.front());
    };
    api->sendRequest(34, "", false);
}

void ZVAppDataManager::getGameEndEdition(const std::string& gameId, const TextCallback& callback) {
    readOneGame(gameId, [callback](const ZVGame* game) {
        // An empty string can mean a failed read or a game without an end_edition; the caller
        // cannot tell them apart.
        if (callback) callback(game ? game->end_edition : std::string());
    });
}

void ZVAppDataManager::getGameEndDate(const std::string& gameId, const TextCallback& callback) {
    readOneGame(gameId, [callback](const ZVGame* game) {
        if (callback) callback(game ? game->end_date : std::string());
    });
}

void ZVAppDataManager::getGamePoolById(const std::string& gameId, const IntCallback& callback) {
    readOneGame(gameId, [callback](const ZVGame* game) {
        // -1 stands for a failed read or an empty pool field. "250" gives 250, and text that is
        // not a number gives 0.
        int pool = -1;
        if (game != nullptr && !game->bb_in_pool.empty()) pool = std::atoi(game->bb_in_pool.c_str());
        if (callback) callback(pool);
    });
}

// --- lookups

int ZVAppDataManager::getTopicIndexByDescription(const std::string& description) const {
    // Without this test an empty search text would match a topic whose description is empty.
    if (description.empty()) return -1;
    for (std::size_t i = 0; i < topics.size(); ++i)
        if (topics[i].description == description) return static_cast<int>(i);
    return -1;
}

ZVTopic* ZVAppDataManager::getTopicByDescription(const std::string& description) {
    const int index = getTopicIndexByDescription(description);
    // Points into `topics`, so it is valid only until that list is loaded again.
    return index < 0 ? nullptr : &topics[static_cast<std::size_t>(index)];
}

ZVCategory* ZVAppDataManager::getCategoryById(const std::string& categoryId) {
    for (ZVCategory& category : categories)
        if (category.id == categoryId) return &category;
    return nullptr;
}

ZVGame* ZVAppDataManager::getGameById(const std::string& gameId) {
    // Takes the first match. The pointer leads into `games` and must not be kept across a
    // catalogue reload.
    for (ZVGame& game : games)
        if (game.id == gameId) return &game;
    return nullptr;
}

// --- lists

std::vector<ZVGame> ZVAppDataManager::getGamesByTypeStyle(const std::string& type,
                                                          const std::string& style) const {
    std::vector<ZVGame> out;
    for (const ZVGame& game : games)
        if (game.type == type && game.game_style == style) out.push_back(game);
    return out;
}

std::vector<ZVGame> ZVAppDataManager::getCurrentGames(const std::string& categoryId, const std::string& type,
                                                      const std::string& style) const {
    std::vector<ZVGame> out;
    for (const ZVGame& game : games) {
        // Games with a byob_type are left out here and listed by the overload that takes one.
        // commonGameFilter adds the entry windows and the user's own progress to the plain
        // comparison.
        if (game.category_id == categoryId && hasStarted(game) && commonGameFilter(game, type, style) &&
            game.byob_type.empty())
            out.push_back(game);
    }
    return out;
}

std::vector<ZVGame> ZVAppDataManager::getUpcomingGames(const std::string& categoryId, const std::string& type,
                                                       const std::string& style) const {
    std::vector<ZVGame> out;
    for (const ZVGame& game : games) {
        if (game.category_id == categoryId && game.type == type && game.game_style == style &&
            !hasStarted(game) && game.byob_type.empty())
            out.push_back(game);
    }
    return out;
}

std::vector<ZVGame> ZVAppDataManager::getCurrentGames(const std::string& byobType) const {
    std::vector<ZVGame> out;
    // The comparison with byobType happens inside commonGameFilterBYOB, together with the rules on
    // owner and end date.
    for (const ZVGame& game : games)
        if (hasStarted(game) && commonGameFilterBYOB(game, byobType)) out.push_back(game);
    return out;
}

std::vector<ZVGame> ZVAppDataManager::getUpcomingGames(const std::string& byobType) const {
    std::vector<ZVGame> out;
    for (const ZVGame& game : games)
        if (game.byob_type == byobType && !hasStarted(game)) out.push_back(game);
    return out;
}

bool ZVAppDataManager::containCurrentGames(const std::string& categoryId, const std::string& type,
                                           const std::string& style) const {
    // Compares only category, type, style and start date, stopping at the first match. Entry
    // windows and byob_type are not looked at, so true does not promise a non-empty list from
    // getCurrentGames().
    for (const ZVGame& game : games)
        if (game.category_id == categoryId && game.type == type && game.game_style == style &&
            hasStarted(game))
            return true;
    return false;
}

bool ZVAppDataManager::containUpcomingGames(const std::string& categoryId, const std::string& type,
                                            const std::string& style) const {
    for (const ZVGame& game : games)
        if (game.category_id == categoryId && game.type == type && game.game_style == style &&
            !hasStarted(game))
            return true;
    return false;
}

std::vector<ZVGame> ZVAppDataManager::getAllMyCurrentGames() const {
    const std::string userId = currentUserId();
    std::vector<ZVGame> out;
    for (const ZVGame& game : games) {
        if (!game.user_joined) continue;
        if (!game.byob_type.empty()) {
            // Passing the game's own byob_type makes the type comparison hold, so only the owner
            // and date rules decide. The checks further down do not apply to these games.
            if (commonGameFilterBYOB(game, game.byob_type)) out.push_back(game);
            continue;
        }
        // A joined game that has not started is listed at once; the time limits below count from a
        // start or end already reached.
        if (!hasStarted(game)) {
            out.push_back(game);
            continue;
        }
        const ZVGameDataStorage state(game.id, game.start_date, userId);
        // A day after its end (or start) a game leaves the list; an unknown end keeps it out.
        const bool withinDay = game.first_round_only
                                   ? isFutureDate(game.end_date) ||
                                         (!isUnsetDate(game.end_date) && secondsAway(game.end_date) <= 86400)
                                   : secondsAway(game.start_date) <= 86400;
        // An end 23 hours ago is 82,800 s and passes the limit of 86,400; one 25 hours ago is
        // 90,000 s and drops the game.
        if (!withinDay) continue;
        if (game.type == "live" && game.game_style == "brackets") {
            if (game.first_round_only) {
                // Until the end date the game is listed either way; after it, only if the user
                // submitted round 0.
                if (!isFutureDate(game.end_date) && !state.isRoundSubmited(0)) continue;
                out.push_back(game);
            } else if (state.isRoundSubmited(0) || wholeSecondsSince(game.start_date) <= 900) {
                // Reached with round 0 submitted, or within the first 900 s after the start while
                // it can still be submitted.
                out.push_back(game);
            }
        } else if (game.type == "live" && game.game_style == "8-in-a-row") {
            // A live 8-in-a-row game leaves this list as soon as it has started.
            continue;
        } else {
            out.push_back(game);
        }
    }
    return out;
}

std::vector<ZVGame> ZVAppDataManager::getAllMyUpcomingGames(const std::string& byobType) const {
    std::vector<ZVGame> out;
    for (const ZVGame& game : games)
        if (!hasStarted(game) && game.user_joined && game.byob_type == byobType) out.push_back(game);
    return out;
}

std::string ZVAppDataManager::findGameByAccessCode(const std::string& accessCode,
                                                   const std::string& byobType) const {
    // An empty code must not match, or it would find any game that has no code.
    if (accessCode.empty()) return std::string();
    for (const ZVGame& game : getCurrentGames(byobType))
        if (game.byob_type == byobType && game.access_code == accessCode) return game.id;
    return std::string();
}

ZVGame ZVAppDataManager::findUpcommingGameByAccessCode(const std::string& accessCode,
                                                       const std::string& byobType) const {
    // No match gives a default-made ZVGame, not null, so the caller has to look at its fields to
    // tell.
    if (accessCode.empty()) return ZVGame();
    for (const ZVGame& game : getUpcomingGames(byobType))
        if (game.byob_type == byobType && game.access_code == accessCode) return game;
    return ZVGame();
}

// --- filters

bool commonGameFilter(const ZVGame& game, const std::string& type, const std::string& style) {
    if (game.game_style != style || game.type != type) return false;
    // Outside the live type, style and type are the whole test.
    if (type != "live") return true;
    // The entry window of a live 8-in-a-row game.
    if (style == "8-in-a-row") return wholeSecondsSince(game.start_date) <= 120;
    const ZVGameDataStorage state(game.id, game.start_date, ZVAppDataManager::currentUserId());
    if (game.first_round_only) {
        // Before the end date everyone sees the game. After it, only a user who submitted round 0
        // does, and only until the saved state says the game is completed.
        if (isFutureDate(game.end_date)) return true;
        if (!state.isRoundSubmited(0)) return false;
        return !state.isGameCompleted();
    }
    // 900 s for each round: 16 teams make 4 rounds and 3,600 s, so the game drops out an hour
    // after its start. Fewer than 2 teams give a window of 0.
    const std::int64_t window = static_cast<std::int64_t>(roundsOf(game.brackets_quantity)) * 900;
    if (secondsAway(game.start_date) > window) return false;
    // The first 15-minute round is open to all; after it only to those who submitted it.
    if (wholeSecondsSince(game.start_date) <= 900) return true;
    return state.isRoundSubmited(0);
}

bool commonGameFilterBYOB(const ZVGame& game, const std::string& byobType) {
    if (game.byob_type != byobType) return false;
    const std::string userId = ZVAppDataManager::currentUserId();
    // The owner skips these tests and keeps seeing the game without having played. Anyone else
    // needs an end date still ahead or play of their own on record.
    if (game.owner_id != userId) {
        const ZVGameDataStorage state(game.id, game.start_date, userId);
        const bool endAhead = isFutureDate(game.end_date);
        // For "real" games a saved selection counts as having played; for the other kinds it is
        // the submitted round 0.
        if (byobType == "real") {
            if (state.loadUserSeleccion().empty() && !endAhead) return false;
        } else if (!state.isRoundSubmited(0) && !endAhead) {
            return false;
        }
    }
    // Ended by its owner: listed for one more day.
    if (isUnsetDate(game.end_edition)) return true;
    if (isFutureDate(game.end_edition)) return true;
    // An end 20 hours ago is 72,000 s and still listed; 30 hours ago is 108,000 s and not.
    return secondsAway(game.end_edition) <= 86400;
}
