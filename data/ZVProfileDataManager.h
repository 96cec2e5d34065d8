#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/LBoardItemData.h"

class ZVGame;

// One row of the profile tab's statistics list.
struct ProfileDataCell {
    std::string title;
    std::string value;
};

// When the signed-in user last opened a game, a bracket game and an 8-in-a-row game, kept per
// user in the settings store, and the rows the profile tab shows for them. A singleton; main
// thread only.
class ZVProfileDataManager {
public:
    static ZVProfileDataManager* getInstance();
    static void destroyInstance();

    // Reads the three moments of the signed-in user.
    void load();
    // Records that the signed-in user is opening `game` now.
    void startingAGame(const ZVGame& game);
    // 0: the bracket tab, 1: the totals tab, anything else: the 8-in-a-row tab.
    std::vector<ProfileDataCell> getDataWithOption(int option);
    // Fetches the overall leaderboard into `leaderboard`; `callback` may be empty.
    void updateFromLeaderboard(std::function<void(bool)> callback);

    // "Today" under 24 elapsed hours, "Yesterday" under 48, else the date part of the text.
    static std::string labelForMoment(const std::string& moment);

    std::string lastPlayed;
    std::string last8Played;
    std::string lastBracketPlayed;
    std::vector<LBoardItemData> leaderboard;

    static ZVProfileDataManager* _instance;

private:
    ZVProfileDataManager();
    ~ZVProfileDataManager();
    // Loads afresh when another user has signed in since the last load.
    void followSignedInUser();

    std::string loadedUserId_;
    std::shared_ptr<ZVProfileDataManager*> alive_;
};
