/*
 * Covers reading matches and their two teams from JSON, and picking the winner from an already
 * filled match. ZVMatch::loadFromString takes the reply's array, where id, right_answer and the
 * items sit in a nested "detail" object and the two items become team_a and team_b in order.
 * ZVTeam is also built directly, from one item's JSON text or from two plain texts. The winner
 * tests depend on right_answer holding the item_id of one of the teams.
 */
#include <gtest/gtest.h>

#include "data/ZVMatch.h"

namespace {

// The first match mixes a null text, an empty url, an empty picture list and a relative picture
// path; the items of the second have no "pictures" member at all.
const char* kMatchesReply = R"([
  {"finish_datetime":"2024-03-21 12:15:00","round":"1",
   "detail":{"id":"5001","right_answer":"0","items":[
     {"item_id":"812","item_description":"Hawks","item_information":"Seed 1",
      "item_long_information":null,"url":"https://example.com/hawks",
      "pictures":[{"picture":"https://cdn.example.com/hawks.png"},{"picture":"hawks.png"}]},
     {"item_id":"813","item_description":"Owls","item_information":"Seed 16",
      "item_long_information":"Founded in 1901","url":"",
      "pictures":[]}]}},
  {"finish_datetime":"2024-03-21 12:30:00","round":"2",
   "detail":{"id":"5002","right_answer":"815","items":[
     {"item_id":"814","item_description":"Bears","item_information":"","url":""},
     {"item_id":"815","item_description":"Lions","item_information":"","url":""}]}}
])";

TEST(ZVMatchReader, ReadsARealReplyWithBothItems) {
    std::vector<ZVMatch> matches = ZVMatch::loadFromString(kMatchesReply);
    ASSERT_EQ(matches.size(), 2u);

    const ZVMatch& first = matches[0];
    EXPECT_EQ(first.id, "5001");
    EXPECT_EQ(first.finish_datetime, "2024-03-21 12:15:00");
    EXPECT_EQ(first.round, "1");
    EXPECT_EQ(first.right_answer, "0");
    // The reply has no vote or percentage, so these are the starting values; -1 keeps a percentage
    // that was not set apart from a real 0.
    EXPECT_EQ(first.vote, 0);
    EXPECT_EQ(first.percentage, -1.0f);

    EXPECT_EQ(first.team_a.item_id, "812");
    EXPECT_EQ(first.team_a.item_description, "Hawks");
    EXPECT_EQ(first.team_a.item_information, "Seed 1");
    EXPECT_EQ(first.team_a.item_long_information, "");  // null
    EXPECT_EQ(first.team_a.url, "https://example.com/hawks");
    // Two pictures are sent, but "hawks.png" has no http or https scheme and is dropped, which
    // leaves one.
    EXPECT_EQ(first.team_a.pictures, std::vector<std::string>{"https://cdn.example.com/hawks.png"});
    EXPECT_EQ(first.team_a.votes, 0);

    EXPECT_EQ(first.team_b.item_id, "813");
    EXPECT_EQ(first.team_b.item_long_information, "Founded in 1901");
    EXPECT_TRUE(first.team_b.pictures.empty());

    EXPECT_EQ(matches[1].round, "2");
    // right_answer "815" equals the item_id of the second item, so team_b is returned.
    EXPECT_EQ(matches[1].getRealWinner().item_description, "Lions");
}

TEST(ZVTeamReader, KeepsOnlyHttpPictureUrlsOfKnownFormats) {
    struct Case {
        const char* url;
        bool kept;
    };
    // A picture is kept when it has an http or https scheme and a known image extension, both
    // compared without regard to case. A query after the extension is allowed, as in a.JPG?size=2,
    // while .gif is rejected even over http.
    const Case cases[] = {
        {"HTTP://CDN.EXAMPLE.COM/TEAM.PNG", true},
        {"https://cdn.example.com/a.jpeg", true},
        {"http://cdn.example.com/a.tiff", true},
        {"http://cdn.example.com/a.JPG?size=2", true},
        {"http://cdn.example.com/a.gif", false},
        {"ftp://cdn.example.com/a.png", false},
        {"images/a.png", false},
        {"", false},
    };
    std::string json = R"({"item_id":"1","pictures":[)";
    // Filled in the order of the cases and with the url text untouched, so the comparison at the
    // end also fails if the reader reorders pictures or changes their case.
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (i) json += ",";
        json += std::string(R"({"picture":")") + cases[i].url + "\"}";
        if (cases[i].kept) expected.push_back(cases[i].url);
    }
    // Entries that are not objects or carry no text picture are dropped too.
    json += R"(,"http://x/a.png",{"picture":7},{"other":"http://x/b.png"}]})";

    // A single argument is parsed as the JSON of one item; the constructor with two arguments
    // takes its texts literally.
    ZVTeam team(json);
    EXPECT_EQ(team.item_id, "1");
    EXPECT_EQ(team.pictures, expected);
}

TEST(ZVTeam, PlaceholderCarriesOnlyItsTwoTexts) {
    ZVTeam team("TBD", "Winner of match 3");
    EXPECT_EQ(team.item_description, "TBD");
    EXPECT_EQ(team.item_information, "Winner of match 3");
    EXPECT_EQ(team.item_id, "");
    EXPECT_TRUE(team.pictures.empty());
}

TEST(ZVMatch, RealWinnerIsTheItemOfTheRightAnswer) {
    struct Case {
        const char* name;
        const char* idA;
        const char* idB;
        const char* rightAnswer;
        const char* winner;  // description of the expected team, "" for an empty team
    };
    // Ids are compared as whole strings, with team A tried first. With ids 812 and 813, the answer
    // "812 " matches neither because of its trailing space, and "0" matches neither as well, so
    // both give an empty team.
    const Case cases[] = {
        {"team A", "812", "813", "812", "A"},
        {"team B", "812", "813", "813", "B"},
        {"same ids prefer A", "812", "812", "812", "A"},
        {"no match yet", "812", "813", "0", ""},
        {"unknown id", "812", "813", "999", ""},
        {"exact bytes only", "812", "813", "812 ", ""},
    };
    for (const Case& c : cases) {
        ZVMatch match;
        match.team_a = ZVTeam("A", "first");
        match.team_a.item_id = c.idA;
        match.team_b = ZVTeam("B", "second");
        match.team_b.item_id = c.idB;
        match.right_answer = c.rightAnswer;

        ZVTeam winner = match.getRealWinner();
        EXPECT_EQ(winner.item_description, c.winner) << c.name;
        // With no match, the other texts must be empty too, so that no part of either team leaks
        // into the result.
        if (*c.winner == '\0') {
            EXPECT_EQ(winner.item_id, "") << c.name;
            EXPECT_EQ(winner.item_information, "") << c.name;
        }
    }
}

}  // namespace
