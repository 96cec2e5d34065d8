#pragma once

#include <string>
#include <vector>

// What one user has done in one game, kept in the settings store under keys built from the
// game, the user and the game's start date. Holds only those texts; every accessor goes to the
// store at once and every write is flushed.
class ZVGameDataStorage {
public:
    ZVGameDataStorage(const std::string& gameId, const std::string& startDate, const std::string& userId);

    std::string gameId;
    std::string userId;
    std::string startDate;
    // "_editor_" keeps the owner's master bracket apart from the owner's own play.
    std::string keySuffix;

    void saveBet(int bet);
    int loadBet() const;
    void setRoundSubmited(int round);
    bool isRoundSubmited(int round) const;
    void saveCurrentRound(int round);
    int loadCurrentRound() const;
    void saveBB(int bb);
    int loadBB() const;
    void savePoints(int points);
    int loadPoints() const;
    void savePerdidos(int lost);
    int loadPerdidos() const;
    void saveGanados(int won);
    int loadGanados() const;
    void setGameOver();
    bool isGameOver() const;
    void saveRealVotes(const std::string& votesJson);
    std::string loadRealVotes() const;
    void setGameCompleted();
    void setGameCompleted(bool completed);
    bool isGameCompleted() const;
    void savePerfects(int perfects);
    int loadPerfects() const;
    void saveGameWithAccessCode();
    bool isGameWithAccesCode() const;
    void saveFirstRoundSeleccion(const std::vector<std::string>& itemIds);
    std::vector<std::string> loadFirstRoundSeleccion() const;
    void saveUserSeleccion(const std::vector<std::string>& itemIds);
    std::vector<std::string> loadUserSeleccion() const;

private:
    // prefix + game id + "_" + user id + start date + suffix
    std::string keyFor(const std::string& prefix) const;
    std::string roundSubmitedKey(int round) const;
    void saveInt(const std::string& prefix, int value);
    int loadInt(const std::string& prefix) const;
    void saveFlag(const std::string& key, bool value);
    bool loadFlag(const std::string& key) const;
    void saveList(const std::string& prefix, const char* member, const std::vector<std::string>& items);
    std::vector<std::string> loadList(const std::string& prefix, const char* member) const;
};
