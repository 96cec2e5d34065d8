#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ZVCategory.h"
#include "data/ZVGame.h"
#include "data/ZVTopic.h"
#include "data/ZVUserVote.h"

class ZVApi;
class ZVAppDataManager;
bool commonGameFilter(const ZVGame& game, const std::string& type, const std::string& style);
bool commonGameFilterBYOB(const ZVGame& game, const std::string& byobType);

// The game catalogue: categories, topics, all games and the user's games, the requests that
// fill them and the queries over them. Created on first use, destroyed at sign-out.
// Main thread only.
class ZVAppDataManager {
public:
    using BoolCallback = std::function<void(bool)>;
    using VotesCallback = std::function<void(bool success, bool failed)>;
    using TextCallback = std::function<void(const std::string&)>;
    using IntCallback = std::function<void(int)>;

    static ZVAppDataManager* getInstance();
    static void destroyInstance();

    std::vector<ZVCategory> categories;
    std::vector<ZVTopic> topics;
    std::vector<ZVGame> games;
    std::vector<ZVGame> yourGames;
    std::vector<ZVGame> pendingGames;
    bool stopMatchVotes = false;
    bool loadingGames = false;
    std::vector<ZVUserVote> matchVotes;
    std::string matchVotesJson;

    // --- loading and requests
    void updateFromServer(const BoolCallback& callback);
    void updateCategoriesFromServer(const BoolCallback& callback);
    void updateTopicsFromServer(const BoolCallback& callback);
    void updateGamesFromServer(const BoolCallback& callback);
    void updateYourGamesFromServer(const BoolCallback& callback);
    void updateMatchsOfGameFromServer(const std::string& gameId, const BoolCallback& callback);
    void getMatchVotes(const std::string& gameId, int roundCount, const VotesCallback& callback);
    void stopGetMatchVotes();
    void sendMatchVote(const std::string& gameId, const std::string& itemId, int round, int votes);
    void sendUpdateItem(const std::string& itemId, bool won);
    void sendUpdateItems(const std::string& winnerItemId, const std::string& loserItemId);
    void sendTotalBracketUpdateItems(const std::string& itemIdA, const std::string& itemIdB);
    void sendTotal8inaRowUpdateItems(const std::string& itemIdA, const std::string& itemIdB);
    void setGameYourGame(const std::string& gameId, int rightAnswers, int wrongAnswers,
                         const BoolCallback& callback, int bb);
    void addPlayerToGame(const std::string& gameId, const BoolCallback& callback);
    void addBBPoolToGame(const std::string& gameId, int amount, const BoolCallback& callback);
    void editEndDateGame(const std::string& gameId, const std::string& endDate, const BoolCallback& callback);
    void sendEndGameDate(const std::string& gameId, const std::string& endEdition);
    void getGameEndEdition(const std::string& gameId, const TextCallback& callback);
    void getGameEndDate(const std::string& gameId, const TextCallback& callback);
    void getGamePoolById(const std::string& gameId, const IntCallback& callback);

    // --- queries
    int getTopicIndexByDescription(const std::string& description) const;
    ZVTopic* getTopicByDescription(const std::string& description);
    ZVCategory* getCategoryById(const std::string& categoryId);
    ZVGame* getGameById(const std::string& gameId);
    std::vector<ZVGame> getGamesByTypeStyle(const std::string& type, const std::string& style) const;
    std::vector<ZVGame> getCurrentGames(const std::string& categoryId, const std::string& type,
                                        const std::string& style) const;
    std::vector<ZVGame> getUpcomingGames(const std::string& categoryId, const std::string& type,
                                         const std::string& style) const;
    std::vector<ZVGame> getCurrentGames(const std::string& byobType) const;
    std::vector<ZVGame> getUpcomingGames(const std::string& byobType) const;
    bool containCurrentGames(const std::string& categoryId, const std::string& type, const std::string& style) const;
    bool containUpcomingGames(const std::string& categoryId, const std::string& type, const std::string& style) const;
    std::vector<ZVGame> getAllMyCurrentGames() const;
    std::vector<ZVGame> getAllMyUpcomingGames(const std::string& byobType) const;
    std::string findGameByAccessCode(const std::string& accessCode, const std::string& byobType) const;
    ZVGame findUpcommingGameByAccessCode(const std::string& accessCode, const std::string& byobType) const;

private:
    // A plain list request: on a JSON-array reply `list` is replaced; the catalogue owns `list`.
    template <typename Record>
    void loadListFromServer(int requestId, std::vector<Record>& list, const BoolCallback& callback);
    friend bool commonGameFilter(const ZVGame&, const std::string&, const std::string&);
    friend bool commonGameFilterBYOB(const ZVGame&, const std::string&);

    // The signed-in user's id, as the filters and the requests read it.
    static std::string currentUserId();

    ZVAppDataManager();
    ~ZVAppDataManager() = default;
    ZVAppDataManager(const ZVAppDataManager&) = delete;
    ZVAppDataManager& operator=(const ZVAppDataManager&) = delete;

    void readOneGame(const std::string& gameId, const std::function<void(const ZVGame*)>& answer);
    void setJoinedMarks();

    static ZVAppDataManager* instance_;

    // Reply handlers hold a weak copy: once the catalogue is gone they touch nothing of it.
    std::shared_ptr<char> alive_;
    // Each your-games load and each vote poll takes a new number; an older one sees it changed
    // and stops without writing or calling back.
    unsigned yourGamesLoad_ = 0;
    unsigned votePoll_ = 0;
};

// The game the server schedules is listed as current for the given type and style.
bool commonGameFilter(const ZVGame& game, const std::string& type, const std::string& style);
// The user-made game is listed as current for the given kind ("real" or "fantasy").
bool commonGameFilterBYOB(const ZVGame& game, const std::string& byobType);
