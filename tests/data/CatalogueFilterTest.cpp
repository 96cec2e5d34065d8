/*
 * Checks which games the catalogue lists as current, upcoming or the user's own, and how its
 * lookups choose a match. Most cases are table rows: each builds one game with dates relative to
 * the test clock, stores the user's progress for it, makes it the only game in a new catalogue and
 * compares the lists with the expected flags. Stored progress and the session share one user id,
 * which ties the two together. The remaining tests move the clock or fill the catalogue by hand.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "data/ZVAppDataManager.h"
#include "data/ZVGameDataStorage.h"
#include "data/ZVSessionManager.h"
#include "tests/support/EngineTest.h"

namespace {

constexpr int kMin = 60;
constexpr int kHour = 3600;
// About 34 years in seconds, far outside the offsets used in the tables, the longest being three
// days, so it cannot be mistaken for a real one.
constexpr int kNone = 1 << 30;  // no date: the text is left empty

// Kept an aggregate so that rows can be short: {} is no progress, {true} is submitted, {true,
// true} is submitted and completed, {false, false, true} is picks alone.
struct Saved {
    bool submitted = false;
    bool completed = false;
    bool picks = false;
};

}  // namespace

// The clock stands at 2020-03-01 12:00:00 in EST5; every date is set relative to it.
class CatalogueFilterTest : public EngineTest {
protected:
    // The session gets the same id that save() stores progress under; with another id the rows
    // with saved progress would describe a different user.
    void SetUp() override {
        EngineTest::SetUp();
        ZVSessionManager::getInstance()->user_id = user_;
    }
    // Undoes the set-up in reverse: the singletons go before the base fixture, and the next test
    // starts with new ones.
    void TearDown() override {
        ZVAppDataManager::destroyInstance();
        ZVSessionManager::destroyInstance();
        EngineTest::TearDown();
    }

    // Fetched anew on each call, because the table loops destroy the instance and a kept pointer
    // would dangle.
    ZVAppDataManager* cat() { return ZVAppDataManager::getInstance(); }

    const std::string user_ = "u7";  // the signed-in user

    // The local date-time `offset` seconds from the clock's now.
    std::string at(int offset) {
        if (offset == kNone) return "";
        // With the clock at 12:00:00, at(-120) gives "2020-03-01 11:58:00". The conversion uses
        // the local time zone, so the text is local time and not UTC.
        std::time_t t = clock().nowTime() + offset;
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
        return buf;
    }

    // Leaves byob_type unset, which makes a scheduled game; the user-made cases set it afterwards.
    // The game is joined from the start, so its place in the user's own list depends on the dates
    // and progress of the row.
    ZVGame game(const std::string& id, const std::string& type, const std::string& style, int startOffset) {
        ZVGame g;
        g.id = id;
        g.type = type;
        g.game_style = style;
        g.category_id = "1";
        g.brackets_quantity = "16";
        g.start_date = at(startOffset);
        g.user_joined = true;
        return g;
    }

    // The storage is opened by game id, start date and user. Call this after the id and start date
    // are final, or the progress is stored under a different key than the one the game has.
    void save(const ZVGame& g, const Saved& s) {
        ZVGameDataStorage state(g.id, g.start_date, user_);
        if (s.submitted) state.setRoundSubmited(0);
        if (s.completed) state.setGameCompleted();
        if (s.picks) state.saveUserSeleccion({"item1"});
    }

    static bool contains(const std::vector<ZVGame>& list, const std::string& id) {
        for (const ZVGame& g : list)
            if (g.id == id) return true;
        return false;
    }
};

TEST_F(CatalogueFilterTest, ScheduledGamesAroundTheirStartAndEnd) {
    // The two flags differ on purpose: a game can leave the open list and stay among the user's
    // own, as the 16-team game does at 61 minutes, or the reverse, as an 8-in-a-row does once it
    // has started.
    struct Case {
        const char* name;
        const char* type;
        const char* style;
        const char* size;
        bool firstRoundOnly;
        int start;  // offset from now
        int end;
        Saved saved;
        bool current;  // getCurrentGames of its category, type and style
        bool mine;     // getAllMyCurrentGames, joined
    };
    const char* L = "live";
    const char* I = "instant";
    const char* B = "brackets";
    const char* R = "8-in-a-row";
    // Limits are inclusive: 120 s in is listed, 121 s is not. An untouched bracket stays 15
    // minutes. A submitted one stays 60 minutes with 16 teams and 45 with 12, which fits 15
    // minutes per whole halving (four and three); one team or no size gives no time. With first
    // round only, the end date decides, and after it just a submitted, uncompleted game stays
    // current.
    const std::vector<Case> cases = {
        {"8-in-a-row at its start", L, R, "16", false, 0, kNone, {}, true, false},
        {"8-in-a-row 120 s in", L, R, "16", false, -120, kNone, {}, true, false},
        {"8-in-a-row 121 s in", L, R, "16", false, -121, kNone, {}, false, false},
        {"8-in-a-row a minute ahead", L, R, "16", false, 60, kNone, {}, false, true},
        {"16 teams 10 min in, nothing done", L, B, "16", false, -10 * kMin, kNone, {}, true, true},
        {"16 teams 15 min in, nothing done", L, B, "16", false, -15 * kMin, kNone, {}, true, true},
        {"16 teams 15 min 1 s in, nothing done", L, B, "16", false, -15 * kMin - 1, kNone, {}, false, false},
        {"16 teams 20 min in, submitted", L, B, "16", false, -20 * kMin, kNone, {true}, true, true},
        {"16 teams 60 min in, submitted", L, B, "16", false, -60 * kMin, kNone, {true}, true, true},
        {"16 teams 61 min in, submitted", L, B, "16", false, -61 * kMin, kNone, {true}, false, true},
        {"16 teams 25 h in, submitted", L, B, "16", false, -25 * kHour, kNone, {true}, false, false},
        {"12 teams 45 min in, submitted", L, B, "12", false, -45 * kMin, kNone, {true}, true, true},
        {"12 teams 46 min in, submitted", L, B, "12", false, -46 * kMin, kNone, {true}, false, true},
        {"one team 10 s in", L, B, "1", false, -10, kNone, {true}, false, true},
        {"no size 10 s in", L, B, "", false, -10, kNone, {true}, false, true},
        {"first round only, end ahead", L, B, "16", true, -2 * kHour, kHour, {}, true, true},
        {"first round only, end passed, nothing done", L, B, "16", true, -2 * kHour, -kHour, {}, false, false},
        {"first round only, end passed, submitted", L, B, "16", true, -2 * kHour, -kHour, {true}, true, true},
        {"first round only, end passed, completed", L, B, "16", true, -2 * kHour, -kHour, {true, true}, false, true},
        {"first round only, end 25 h past, submitted", L, B, "16", true, -30 * kHour, -25 * kHour, {true}, true, false},
        {"first round only, no end, submitted", L, B, "16", true, -kHour, kNone, {true}, true, false},
        {"instant an hour in", I, B, "16", false, -kHour, kNone, {}, true, true},
        {"instant 8-in-a-row three days in", I, R, "16", false, -72 * kHour, kNone, {}, true, false},
        {"instant a day ahead", I, B, "16", false, 24 * kHour, kNone, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new catalogue, and the row name in the game id keeps the stored
        // progress of one row away from the next.
        ZVAppDataManager::destroyInstance();
        ZVGame g = game(std::string("g-") + c.name, c.type, c.style, c.start);
        g.brackets_quantity = c.size;
        g.first_round_only = c.firstRoundOnly;
        g.end_date = at(c.end);
        // Progress is stored before the lists are asked for, since the expected flags depend on
        // it.
        save(g, c.saved);
        cat()->games = {g};
        EXPECT_EQ(contains(cat()->getCurrentGames("1", c.type, c.style), g.id), c.current);
        EXPECT_EQ(contains(cat()->getAllMyCurrentGames(), g.id), c.mine);
        // Another category, type or style never lists it.
        EXPECT_FALSE(contains(cat()->getCurrentGames("2", c.type, c.style), g.id));
        // The std::string makes this a comparison of text rather than of pointers. The type is
        // swapped for the other one while the style stays right, and the next line does the
        // opposite.
        EXPECT_FALSE(commonGameFilter(g, c.type == std::string(L) ? I : L, c.style));
        EXPECT_FALSE(commonGameFilter(g, c.type, c.style == std::string(B) ? R : B));
        // Upcoming depends on the start alone, and a start at exactly now is no longer upcoming.
        EXPECT_EQ(contains(cat()->getUpcomingGames("1", c.type, c.style), g.id), c.start > 0);
        EXPECT_EQ(cat()->containUpcomingGames("1", c.type, c.style), c.start > 0);
        // This check looks at the start only, so it can be true while getCurrentGames is empty, as
        // for the 8-in-a-row 121 s in.
        EXPECT_EQ(cat()->containCurrentGames("1", c.type, c.style), c.start <= 0);
    }
}

// The game starts 5 s ahead. Advancing by 5, 120 and 1 puts the clock at 0, 120 and 121 s after
// the start, both sides of each limit. The catalogue is not refilled in between, so the lists must
// follow the clock on each call.
TEST_F(CatalogueFilterTest, ALive8InARowLeavesTheListAsTheClockPassesItsEntryWindow) {
    cat()->games = {game("8", "live", "8-in-a-row", 5)};
    EXPECT_TRUE(cat()->getCurrentGames("1", "live", "8-in-a-row").empty());
    EXPECT_EQ(cat()->getUpcomingGames("1", "live", "8-in-a-row").size(), 1u);
    clock().advance(5);
    EXPECT_EQ(cat()->getCurrentGames("1", "live", "8-in-a-row").size(), 1u);
    EXPECT_TRUE(cat()->getUpcomingGames("1", "live", "8-in-a-row").empty());
    clock().advance(120);
    EXPECT_EQ(cat()->getCurrentGames("1", "live", "8-in-a-row").size(), 1u);
    clock().advance(1);
    EXPECT_TRUE(cat()->getCurrentGames("1", "live", "8-in-a-row").empty());
}

TEST_F(CatalogueFilterTest, UserMadeGamesByOwnerPicksAndEndEdition) {
    struct Case {
        const char* name;
        const char* kind;
        bool owner;
        int start;
        int end;
        std::string endEdition;  // "" stays empty; "unset" is the server's unset date
        int edition;             // offset, used when endEdition is "at"
        Saved saved;
        bool current;  // getCurrentGames(kind)
    };
    // Before the end date anyone sees a started game. After it the owner still does, while others
    // need stored picks for "real" and a submission for "fantasy"; a missing end date counts like
    // a passed one here. The end edition overrules even the owner: 24 h past is still listed, 25 h
    // is not. An unset or empty end edition sets no such limit.
    const std::vector<Case> cases = {
        {"owner, end passed, nothing stored", "real", true, -2 * kHour, -kHour, "unset", 0, {}, true},
        {"real, end passed, no picks", "real", false, -2 * kHour, -kHour, "unset", 0, {}, false},
        {"real, end passed, picks stored", "real", false, -2 * kHour, -kHour, "unset", 0, {false, false, true}, true},
        {"real, end passed, only submitted", "real", false, -2 * kHour, -kHour, "unset", 0, {true}, false},
        {"real, end ahead, no picks", "real", false, -2 * kHour, kHour, "unset", 0, {}, true},
        {"real, no end date, no picks", "real", false, -2 * kHour, kNone, "unset", 0, {}, false},
        {"fantasy, end passed, not submitted", "fantasy", false, -2 * kHour, -kHour, "unset", 0, {false, false, true}, false},
        {"fantasy, end passed, submitted", "fantasy", false, -2 * kHour, -kHour, "unset", 0, {true}, true},
        {"ended 23 h ago", "real", true, -48 * kHour, kHour, "at", -23 * kHour, {}, true},
        {"ended 24 h ago", "real", true, -48 * kHour, kHour, "at", -24 * kHour, {}, true},
        {"ended 25 h ago", "real", true, -48 * kHour, kHour, "at", -25 * kHour, {}, false},
        {"end edition ahead", "fantasy", true, -48 * kHour, kHour, "at", kHour, {}, true},
        {"end edition not sent", "fantasy", true, -48 * kHour, kHour, "", 0, {}, true},
        {"not started yet", "real", true, kHour, 2 * kHour, "unset", 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVAppDataManager::destroyInstance();
        ZVGame g = game(std::string("b-") + c.name, "live", "brackets", c.start);
        g.byob_type = c.kind;
        g.owner_id = c.owner ? user_ : "someone-else";
        g.end_date = at(c.end);
        // Three forms: the zero date for "unset", a real date for "at", and empty text for the
        // rest.
        g.end_edition = c.endEdition == "unset" ? "0000-00-00 00:00:00" : c.endEdition == "at" ? at(c.edition) : "";
        g.access_code = "Code1";
        save(g, c.saved);
        cat()->games = {g};
        const std::string other = c.kind == std::string("real") ? "fantasy" : "real";
        EXPECT_EQ(contains(cat()->getCurrentGames(c.kind), g.id), c.current);
        EXPECT_FALSE(contains(cat()->getCurrentGames(other), g.id));
        // Joined, it is in the user's current games by the same rule, upcoming or not.
        EXPECT_EQ(contains(cat()->getAllMyCurrentGames(), g.id), commonGameFilterBYOB(g, c.kind));
        // The code finds a game only while it is current, and returns its id or empty text. The
        // next line shows that letter case counts.
        EXPECT_EQ(cat()->findGameByAccessCode("Code1", c.kind), c.current ? g.id : "");
        EXPECT_EQ(cat()->findGameByAccessCode("code1", c.kind), "");
        // Here a game comes back instead of an id, so "not found" is seen as an empty id.
        EXPECT_EQ(cat()->findUpcommingGameByAccessCode("Code1", c.kind).id, c.start > 0 ? g.id : "");
        EXPECT_EQ(contains(cat()->getAllMyUpcomingGames(c.kind), g.id), c.start > 0);
        // Scheduled-game lists never hold a user-made game.
        EXPECT_TRUE(cat()->getCurrentGames("1", "live", "brackets").empty());
        EXPECT_TRUE(cat()->getUpcomingGames("1", "live", "brackets").empty());
    }
}

TEST_F(CatalogueFilterTest, LookupsTakeTheFirstExactMatch) {
    // The first topic has an empty description, so a plain comparison would find it for "". The
    // expected -1 and null show that empty text is never a match.
    cat()->topics.resize(3);
    cat()->topics[0].description = "";
    cat()->topics[1].description = "Soccer";
    cat()->topics[2].description = "Soccer";
    cat()->topics[2].id = "second";
    EXPECT_EQ(cat()->getTopicIndexByDescription(""), -1);
    EXPECT_EQ(cat()->getTopicByDescription(""), nullptr);
    EXPECT_EQ(cat()->getTopicIndexByDescription("Soccer"), 1);
    // Comparing addresses proves which of the two equal topics was chosen, and that the result
    // points into the catalogue's own list.
    EXPECT_EQ(cat()->getTopicByDescription("Soccer"), &cat()->topics[1]);
    EXPECT_EQ(cat()->getTopicIndexByDescription("soccer"), -1);

    cat()->categories.resize(2);
    cat()->categories[0].id = "3";
    cat()->categories[1].id = "3";
    EXPECT_EQ(cat()->getCategoryById("3"), &cat()->categories[0]);
    // Ids are compared as text, so "03" is not "3".
    EXPECT_EQ(cat()->getCategoryById("03"), nullptr);

    // Two games share the id "a" but differ in type: the id lookup must stop at the first, while
    // the type and style query must pick the second.
    cat()->games = {game("a", "live", "brackets", 0), game("a", "instant", "brackets", 0),
                    game("b", "instant", "8-in-a-row", 0)};
    EXPECT_EQ(cat()->getGameById("a"), &cat()->games[0]);
    EXPECT_EQ(cat()->getGameById("A"), nullptr);
    EXPECT_EQ(cat()->getGamesByTypeStyle("instant", "brackets").size(), 1u);
    // None of these games was given an access code, and an empty code must still not find one.
    EXPECT_EQ(cat()->findGameByAccessCode("", "real"), "");
    EXPECT_EQ(cat()->findUpcommingGameByAccessCode("", "real").id, "");
}

// Nothing is loaded before the queries: lists come back empty, the contain check false and the
// pointer lookups null, so callers must test a pointer before using it.
TEST_F(CatalogueFilterTest, EmptyCatalogueAnswersEmpty) {
    EXPECT_TRUE(cat()->getCurrentGames("1", "live", "brackets").empty());
    EXPECT_TRUE(cat()->getCurrentGames("real").empty());
    EXPECT_TRUE(cat()->getAllMyCurrentGames().empty());
    EXPECT_FALSE(cat()->containCurrentGames("1", "live", "brackets"));
    EXPECT_EQ(cat()->getGameById("x"), nullptr);
    EXPECT_EQ(cat()->getCategoryById("x"), nullptr);
}
