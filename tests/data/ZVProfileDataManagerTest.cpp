/*
 * Exercises the per-user play statistics and the leaderboard held by ZVProfileDataManager.
 * Starting a game writes the current moment to settings under keys that end in the user id, and
 * getDataWithOption turns those moments into titled rows such as "Today". The tests write settings
 * directly or go through startingAGame, then read the rows back, dropping the singleton where
 * stored data must be loaded again. The leaderboard test runs on replies routed to the test
 * server.
 */
#include <ctime>
#include <string>
#include <vector>

#include "data/ZVGame.h"
#include "tests/data/SessionTestFixture.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

class ZVProfileDataManagerTest : public SessionTestFixture {
protected:
    void SetUp() override {
        SessionTestFixture::SetUp();
        // The id becomes the suffix of the settings keys below, as in lastGame8Played_42.
        session()->user_id = "42";
    }
    // The local moment `hoursAgo` before the clock's now.
    std::string momentAgo(double hoursAgo) {
        // The cast drops fractions of a second: 23.99 hours is 86364 seconds, 36 short of a full
        // day. A negative argument gives a moment in the future.
        std::time_t t = clock().nowTime() - static_cast<std::time_t>(hoursAgo * 3600);
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[30];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
        return buf;
    }
    Rows rows(int option) {
        Rows out;
        for (const auto& cell : ZVProfileDataManager::getInstance()->getDataWithOption(option))
            out.emplace_back(cell.title, cell.value);
        return out;
    }
    // Only the style is set, since it decides which moments startingAGame stores.
    static ZVGame game(const std::string& style) {
        ZVGame g;
        g.game_style = style;
        return g;
    }
};

TEST_F(ZVProfileDataManagerTest, LabelsCountElapsedHours) {
    struct Case {
        double hoursAgo;
        bool datePart;
        const char* label;
    };
    // Labels follow elapsed time, not calendar days: under 24 hours is "Today", from 24 to under
    // 48 is "Yesterday", and from 48 on the date itself is shown. A moment five hours ahead still
    // counts as "Today".
    const std::vector<Case> cases = {
        {3, false, "Today"},     {23.99, false, "Today"}, {24, false, "Yesterday"}, {47.99, false, "Yesterday"},
        {48, true, nullptr},     {49, true, nullptr},     {-5, false, "Today"},  // set back: in the future
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoursAgo);
        const std::string moment = momentAgo(c.hoursAgo);
        // The first ten characters of the moment are its date, year-month-day.
        const std::string expected = c.datePart ? moment.substr(0, 10) : c.label;
        EXPECT_EQ(ZVProfileDataManager::labelForMoment(moment), expected);
    }
    // Texts the system never writes still give something.
    EXPECT_NO_FATAL_FAILURE(ZVProfileDataManager::labelForMoment("2019-01-01"));
    EXPECT_NO_FATAL_FAILURE(ZVProfileDataManager::labelForMoment(""));
}

TEST_F(ZVProfileDataManagerTest, RowsPerOptionFromTheStoredMoments) {
    EXPECT_TRUE(rows(0).empty());
    EXPECT_TRUE(rows(1).empty());
    EXPECT_TRUE(rows(2).empty());

    settings().setString("___ProfileValue__lastGameBracketPlayed_42", momentAgo(3));
    settings().setString("___ProfileValue__lastGame8Played_42", momentAgo(30));
    // rows() has already created the manager, so it is dropped here to make the next one read the
    // moments just written to settings.
    ZVProfileDataManager::destroyInstance();
    const std::pair<std::string, std::string> bracket{"Last Bracket played", "Today"};
    const std::pair<std::string, std::string> eight{"Last 8-IN-A-ROW played", "Yesterday"};
    // Option 0 gives the bracket row and 1 gives both, bracket first; 2 gives the 8-in-a-row row,
    // as do the out-of-range values 3 and -1.
    EXPECT_EQ(rows(0), (Rows{bracket}));
    EXPECT_EQ(rows(1), (Rows{bracket, eight}));
    EXPECT_EQ(rows(2), (Rows{eight}));
    EXPECT_EQ(rows(3), (Rows{eight}));
    EXPECT_EQ(rows(-1), (Rows{eight}));
}

TEST_F(ZVProfileDataManagerTest, OpeningAGameStoresTheMomentsOfItsStyle) {
    ZVProfileDataManager* m = ZVProfileDataManager::getInstance();
    // Taken before the games start and compared as text in whole seconds, so the fixture's clock
    // must not pass into another second before the last comparison.
    const std::string now = momentAgo(0);
    // A style that is neither of the two known ones updates just the general moment, so no row
    // appears.
    m->startingAGame(game("other"));
    EXPECT_EQ(settings().getString("___ProfileValue__lastGamePlayed_42"), now);
    EXPECT_TRUE(rows(1).empty());

    m->startingAGame(game("brackets"));
    EXPECT_EQ(settings().getString("___ProfileValue__lastGameBracketPlayed_42"), now);
    EXPECT_FALSE(settings().hasKey("___ProfileValue__lastGame8Played_42"));
    m->startingAGame(game("8-in-a-row"));
    EXPECT_EQ(settings().getString("___ProfileValue__lastGame8Played_42"), now);
    restartStore();  // flushed
    // With the old instance gone, both rows must come from what was flushed to the store.
    ZVProfileDataManager::destroyInstance();
    EXPECT_EQ(rows(1).size(), 2u);
}

TEST_F(ZVProfileDataManagerTest, AnotherSignedInUserGetsTheirOwnStatistics) {
    ZVProfileDataManager::getInstance()->startingAGame(game("brackets"));
    EXPECT_EQ(rows(0).size(), 1u);
    // The user changes while the manager instance lives on, so its rows must follow the current
    // user id and not what it loaded for 42.
    session()->user_id = "77";
    EXPECT_TRUE(rows(0).empty());
    ZVProfileDataManager::getInstance()->startingAGame(game("8-in-a-row"));
    EXPECT_TRUE(settings().hasKey("___ProfileValue__lastGame8Played_77"));
    EXPECT_FALSE(settings().hasKey("___ProfileValue__lastGame8Played_42"));
    session()->user_id = "42";
    EXPECT_EQ(rows(1).size(), 1u);
}

TEST_F(ZVProfileDataManagerTest, LeaderboardRowsComeOnlyFromASuccessfulReply) {
    routePost("leaderboard", reply(200, R"([{"user_id":"1","username":"a"},{"user_id":"2","username":"b"}])"));
    std::vector<bool> got;
    ZVProfileDataManager* m = ZVProfileDataManager::getInstance();
    m->updateFromLeaderboard([&](bool ok) { got.push_back(ok); });
    ASSERT_TRUE(settle());
    EXPECT_EQ(m->leaderboard.size(), 2u);
    EXPECT_EQ(requestsTo("leaderboard")[0].body, "{}");

    // The two rows from the first reply are still held here, so the empty list checked below shows
    // that a failed update clears them.
    routePost("leaderboard", reply(500, "[]"));
    m->updateFromLeaderboard([&](bool ok) { got.push_back(ok); });
    // A null callback is allowed; the request still runs but adds nothing to got, which is why
    // four updates leave three entries.
    m->updateFromLeaderboard(nullptr);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(m->leaderboard.empty());
    // A 200 that is not a list is not reported as a loaded leaderboard.
    routePost("leaderboard", reply(200, "<html>Bad gateway</html>"));
    m->updateFromLeaderboard([&](bool ok) { got.push_back(ok); });
    ASSERT_TRUE(settle());
    EXPECT_TRUE(m->leaderboard.empty());
    EXPECT_EQ(got, (std::vector<bool>{true, false, false}));
}

}  // namespace
