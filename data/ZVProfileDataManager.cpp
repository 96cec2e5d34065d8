/*
 * Remembers when games were opened, as local-time text held in memory and in the settings store,
 * and turns it into profile rows. startingAGame and getDataWithOption first compare the session's
 * user id with the one loaded and reload on a change, so moments are never written under a
 * previous user's key. The leaderboard is separate: each fetch has its own client, deleted by its
 * completion, and alive_ tells that completion whether the manager still exists.
 */
#include "data/ZVProfileDataManager.h"

#include <ctime>

#include "data/ZVApi.h"
#include "data/ZVJson.h"
#include "data/ZVGame.h"
#include "data/ZVSessionManager.h"
#include "engine/Clock.h"
#include "engine/HttpResponse.h"
#include "engine/SettingsStore.h"
#include "util/DateHelpers.h"

using engine::SettingsStore;

namespace {

const char kPrefix[] = "___ProfileValue_";
const char kLastGame[] = "_lastGamePlayed";
const char kLast8[] = "_lastGame8Played";
const char kLastBracket[] = "_lastGameBracketPlayed";
constexpr int kLeaderboardRequest = 18;

std::string currentUserId() { return ZVSessionManager::getInstance()->user_id; }

// The kind brings its own leading underscore, so user "7" gives
// "___ProfileValue__lastGamePlayed_7".
std::string keyFor(const char* kind, const std::string& userId) {
    return std::string(kPrefix) + kind + "_" + userId;
}

}  // namespace

ZVProfileDataManager* ZVProfileDataManager::_instance = nullptr;

ZVProfileDataManager* ZVProfileDataManager::getInstance() {
    if (!_instance) {
        _instance = new ZVProfileDataManager();
        _instance->load();
    }
    return _instance;
}

void ZVProfileDataManager::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

// The shared cell holds the manager's address. Requests keep only a weak handle to it, so a late
// reply finds out that the manager is gone.
ZVProfileDataManager::ZVProfileDataManager() : alive_(std::make_shared<ZVProfileDataManager*>(this)) {}

ZVProfileDataManager::~ZVProfileDataManager() { *alive_ = nullptr; }

void ZVProfileDataManager::load() {
    // Set first, because the three keys below are built from it.
    loadedUserId_ = currentUserId();
    SettingsStore* store = SettingsStore::getInstance();
    lastPlayed = store->getString(keyFor(kLastGame, loadedUserId_), "");
    last8Played = store->getString(keyFor(kLast8, loadedUserId_), "");
    lastBracketPlayed = store->getString(keyFor(kLastBracket, loadedUserId_), "");
}

void ZVProfileDataManager::followSignedInUser() {
    if (currentUserId() != loadedUserId_) load();
}

void ZVProfileDataManager::startingAGame(const ZVGame& game) {
    followSignedInUser();
    const std::time_t now = engine::Clock::instance()->nowTime();
    std::tm local{};
    localtime_r(&now, &local);
    // The format yields 19 characters plus the terminator for a four-digit year.
    char buffer[30];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    const std::string moment = buffer;

    SettingsStore* store = SettingsStore::getInstance();
    lastPlayed = moment;
    store->setString(keyFor(kLastGame, loadedUserId_), moment);
    store->flush();
    // One opening updates lastPlayed and at most one of the two style moments; another style
    // changes lastPlayed alone.
    if (game.game_style == "8-in-a-row") {
        last8Played = moment;
        store->setString(keyFor(kLast8, loadedUserId_), moment);
        store->flush();
    }
    if (game.game_style == "brackets") {
        lastBracketPlayed = moment;
        store->setString(keyFor(kLastBracket, loadedUserId_), moment);
        store->flush();
    }
}

std::string ZVProfileDataManager::labelForMoment(const std::string& moment) {
    // Counts elapsed hours, not calendar days: a game opened at 23:00 and viewed at 01:00 is 2
    // hours old and still "Today", while 30 hours reads "Yesterday".
    const float hours = static_cast<float>(secondsSinceDate(moment) / 60.0 / 60.0);
    if (hours < 24.f) return "Today";
    if (hours < 48.f) return "Yesterday";
    return moment.substr(0, moment.find(' '));
}

std::vector<ProfileDataCell> ZVProfileDataManager::getDataWithOption(int option) {
    followSignedInUser();
    std::vector<ProfileDataCell> rows;
    // Option 1 satisfies both tests and so gets both rows. A row whose moment is empty is left
    // out, so the list may be empty.
    const bool bracketRow = option == 0 || option == 1;
    const bool eightRow = option != 0;
    if (bracketRow && !lastBracketPlayed.empty())
        rows.push_back({"Last Bracket played", labelForMoment(lastBracketPlayed)});
    if (eightRow && !last8Played.empty())
        rows.push_back({"Last 8-IN-A-ROW played", labelForMoment(last8Played)});
    return rows;
}

void ZVProfileDataManager::updateFromLeaderboard(std::function<void(bool)> callback) {
    auto* api = new ZVApi();
    // Old rows go before the request is sent, so a failed fetch leaves the list empty.
    leaderboard.clear();
    std::weak_ptr<ZVProfileDataManager*> weak = alive_;
    api->completion = [weak, callback, api](engine::HttpClient*, engine::HttpResponse* response) {
        auto alive = weak.lock();
        ZVProfileDataManager* self = alive ? *alive : nullptr;
        // A 200 whose body is not a list is a failure: it neither replaces the rows nor reports success.
        rapidjson::Document doc;
        const std::string body = response ? response->getResponseDataString() : std::string();
        const bool reached = response && response->getResponseCode() == 200 && ZVJson::parseArray(body, doc);
        if (self && reached) self->leaderboard = LBoardItemData::loadFromString(body);
        // With the manager gone the callback is not called at all, not even with false.
        if (self && callback) callback(reached);
        // Must stay last: deleting the client also destroys this completion and what it captured.
        delete api;
    };
    api->sendRequest(kLeaderboardRequest, "", false);
}
