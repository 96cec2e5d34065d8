/*
 * Pins how ZVGame::loadFromString turns the text of a JSON array into ZVGame values. The first
 * test feeds a reply with two games whose optional members differ, then checks the parsed fields
 * and the defaults of fields the reply lacks. The second sends one-member objects through the same
 * reader to fix the rule for first_round_only, so a change of number parsing shows up there.
 */
#include <gtest/gtest.h>

#include "data/ZVGame.h"

namespace {

// The two entries differ on purpose: the first has end_date but no end_edition, and the second the
// reverse, so each missing member must read as an empty string. The first also carries an unknown
// member, "extra", which must not disturb the parse.
const char* kGamesReply = R"([
  {"id":"101","game_description":"March Madness","brackets_quantity":"16","category_id":"2",
   "topic_id":"7","status":"open","type":"live","start_date":"2024-03-21 12:00:00",
   "end_date":"2024-04-08 21:00:00","actual_round":"1","game_style":"brackets","access_code":"",
   "entry_fee":"0","players":"0","places_paid":"0","byob_type":"","actual_players":"0",
   "owner_id":"0","bb_in_pool":"0","first_round_only":"1","extra":"ignored"},
  {"id":"102","game_description":"Office pool","brackets_quantity":"8","category_id":"5",
   "topic_id":"9","status":"open","type":"live","start_date":"2024-05-01 09:30:00",
   "actual_round":"2","game_style":"8-in-a-row","access_code":"K3X9Q","entry_fee":"50",
   "players":"20","places_paid":"3","byob_type":"real","actual_players":"4","owner_id":"12",
   "bb_in_pool":"200","first_round_only":"0","end_edition":"2024-05-03 10:00:00"}
])";

TEST(ZVGameReader, ReadsARealReplyWithItsOptionalDates) {
    std::vector<ZVGame> games = ZVGame::loadFromString(kGamesReply);
    ASSERT_EQ(games.size(), 2u);

    EXPECT_EQ(games[0].id, "101");
    EXPECT_EQ(games[0].end_date, "2024-04-08 21:00:00");
    EXPECT_EQ(games[0].end_edition, "");
    EXPECT_TRUE(games[0].first_round_only);

    EXPECT_EQ(games[1].game_style, "8-in-a-row");
    EXPECT_EQ(games[1].access_code, "K3X9Q");
    EXPECT_EQ(games[1].end_date, "");
    EXPECT_EQ(games[1].end_edition, "2024-05-03 10:00:00");
    EXPECT_FALSE(games[1].first_round_only);

    // Fields the server never sends start from their defaults.
    for (const ZVGame& game : games) {
        EXPECT_FALSE(game.user_joined);
        EXPECT_FALSE(game.editor_view);
        EXPECT_EQ(game.sort_seconds, 0);
        EXPECT_TRUE(game.matches.empty());
        EXPECT_TRUE(game.picks_matches.empty());
        EXPECT_TRUE(game.result_matches.empty());
    }
}

TEST(ZVGameReader, FirstRoundOnlyIsTheLeadingIntegerNotZero) {
    struct Case {
        const char* value;  // JSON text of the member
        bool expected;
    };
    // The text is read up to the first character that cannot continue a decimal number: "12abc"
    // gives 12 and so true, "  -3" skips the blanks and gives -3, and "0x1" stops at the x, which
    // leaves 0 and so false.
    const Case cases[] = {
        {R"("0")", false},         {R"("1")", true},  {R"("12abc")", true},
        {R"("  -3")", true},       {R"("abc")", false}, {R"("")", false},
        {R"("0x1")", false},
        // Past the range of int: still a non-zero number (atoi would wrap it to 0).
        {R"("4294967296")", true},
        // Not a string at all: reads as empty text.
        {"1", false},              {"true", false},
    };
    for (const Case& c : cases) {
        // The value is pasted in as raw JSON, so a case holds its own quotes when it means a
        // string; 1 and true without quotes test other JSON types.
        auto games = ZVGame::loadFromString(std::string(R"([{"first_round_only":)") + c.value + "}]");
        ASSERT_EQ(games.size(), 1u) << c.value;
        EXPECT_EQ(games[0].first_round_only, c.expected) << c.value;
    }
}

}  // namespace
