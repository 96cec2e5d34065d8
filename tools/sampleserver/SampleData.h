#pragma once

#include <rapidjson/document.h>

#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace sampleserver {

struct SampleReply {
    int status = 200;
    std::string body;
};

struct SampleOptions {
    std::string dataDir;         // folder of the JSON data files
    std::string samplePassword;  // password of the account "sample"; never logged
    std::time_t startTime = 0;   // moment the data set's offsets count from; 0 = now
};

// The sample data set and every change the requests make to it, in memory only.
// Thread-safe: the HTTP server calls handle() from its worker threads.
class SampleData {
public:
    // Reads every data file; on failure leaves a line in `error` and returns false.
    bool load(const SampleOptions& options, std::string& error);
    // Address of the server's top folder ("http://127.0.0.1:PORT/"), put in front of picture paths.
    void setSiteRoot(const std::string& siteRoot);

    // Answers one request; `path` is relative to the API base ("games/match").
    SampleReply handle(const std::string& method, const std::string& path, const std::string& body);

    // A moment as the game writes it: "%Y-%m-%d %H:%M:%S" in the fixed zone UTC-5.
    static std::string formatDate(std::time_t moment);

private:
    struct Item {
        std::string id, description, information, longInformation, url, topicId, creatorId;
        std::vector<std::string> pictures;
        int totalBrackets = 0, total8inaRow = 0, wins = 0, losses = 0;
    };
    struct Match {
        std::string id, round, finishDatetime, rightAnswer, itemA, itemB;
    };
    struct Game {
        std::string id, description, bracketsQuantity, categoryId, topicId, status, type, startDate, endDate,
            actualRound, gameStyle, accessCode, entryFee, players, placesPaid, byobType, firstRoundOnly,
            actualPlayers, ownerId, bbInPool, endEdition;
        std::vector<Match> matches;
    };
    struct Account {
        std::string userId, username, password, firstName, lastName, email, picture, appleId;
        long long bb = 0, prized = 0;
        int rightAnswers = 0, wrongAnswers = 0;
        std::set<std::string> joined;
    };
    struct Vote {
        std::string gameId, itemId;
        int round = 0;
        long long votes = 0;
    };
    struct Message {
        std::string id, gameId, userId, datetime, text;
        bool flagged = false;
    };
    struct Result {
        std::string gameId, userId;
        int rightAnswers = 0, wrongAnswers = 0;
        long long bb = 0;
    };
    struct Category {
        std::string id, description, icon, iconInstant, color, iconSmall, iconSmall2;
    };
    struct Topic {
        std::string id, description, categoryId;
    };
    struct Faq {
        std::string id, question, answer;
    };

    class Request;
    using Handler = SampleReply (SampleData::*)(Request&);

    std::string dateAt(long long offsetMinutes) const;
    std::string site(const std::string& text) const;

    Game* findGame(const std::string& id);
    Item* findItem(const std::string& id);
    Account* findAccount(const std::string& userId);
    bool gameHasItem(const Game& game, const std::string& itemId) const;
    std::string nextId(int& counter);

    // Requests that change a user's data must come from the account signed in on this server.
    bool isSignedIn(const std::string& userId) const;

    std::string gameJson(const Game& game) const;
    std::string matchesJson(const Game& game) const;
    std::string accountReply(const Account& account, const char* code) const;

    SampleReply login(Request& r);
    SampleReply registerAppleId(Request& r);
    SampleReply loginFacebook(Request& r);
    SampleReply registerUser(Request& r);
    SampleReply recovery(Request& r);
    SampleReply games(Request& r);
    SampleReply gameMatches(Request& r);
    SampleReply updateBB(Request& r);
    SampleReply updatePrizes(Request& r);
    SampleReply postUserGame(Request& r);
    SampleReply editProfile(Request& r);
    SampleReply updateMatchVotes(Request& r);
    SampleReply updateItem(Request& r);
    SampleReply matchVotes(Request& r);
    SampleReply postMessage(Request& r);
    SampleReply messages(Request& r);
    SampleReply flagMessage(Request& r);
    SampleReply leaderboard(Request& r);
    SampleReply apiRoot(Request& r);
    SampleReply itemsCreate(Request& r);
    SampleReply itemsEdit(Request& r);
    SampleReply gamesEdit(Request& r);
    SampleReply gamesCreate(Request& r);
    SampleReply itemImage(Request& r);
    SampleReply topicsCreate(Request& r);
    SampleReply matchesCreate(Request& r);
    SampleReply matchesEdit(Request& r);
    SampleReply itemsTopic(Request& r);
    SampleReply verifyAccessCode(Request& r);
    SampleReply addPlayer(Request& r);
    SampleReply addBBPool(Request& r);
    SampleReply addEndEdition(Request& r);
    SampleReply categories(Request& r);
    SampleReply topics(Request& r);
    SampleReply faq(Request& r);
    SampleReply terms(Request& r);
    SampleReply policy(Request& r);

    // Shared by games_create and the full form of games_edit.
    SampleReply fillGame(Request& r, Game& game, bool creating);

    mutable std::mutex mutex_;
    std::time_t start_ = 0;
    std::string siteRoot_ = "http://127.0.0.1/";
    std::string signedIn_;  // user id of the account that signed in last; empty before
    std::vector<Category> categories_;
    std::vector<Topic> topics_;
    std::vector<Item> items_;
    std::vector<Game> games_;
    std::vector<Account> accounts_;
    std::vector<Vote> votes_;
    std::vector<Message> messages_;
    std::vector<Result> results_;
    std::vector<Faq> faqs_;
    std::string terms_, policy_;
    int nextItem_ = 1, nextGame_ = 1, nextMatch_ = 1, nextTopic_ = 1, nextMessage_ = 1, nextAccount_ = 1;
};

}  // namespace sampleserver
