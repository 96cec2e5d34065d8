/*
 * Feeds malformed server replies to the record readers and checks how much of each survives. A
 * fault in the reply as a whole, such as cut text, trailing text or too much nesting, must give an
 * empty list. A fault inside one element must keep that element as a record with empty fields, so
 * positions in the list still match the reply. Matches and teams have nested parts and get their
 * own tables.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/ZVJson.h"
#include "tests/data/RecordFields.h"

namespace {

// Hides the record type behind a function, so readers returning vectors of different types fit in
// one table. Only the record count comes out, which is all the empty-list check needs.
struct Reader {
    const char* name;
    std::function<size_t(const std::string&)> count;
};

template <class Record>
Reader readerOf(const char* name) {
    return {name, [](const std::string& json) { return Record::loadFromString(json).size(); }};
}

// A record type added here is run against every bad reply of the first test.
const std::vector<Reader>& allReaders() {
    static const std::vector<Reader> readers = {
        readerOf<ZVGame>("games"),        readerOf<ZVMatch>("matches"),
        readerOf<ZVCategory>("categories"), readerOf<ZVTopic>("topics"),
        readerOf<ZVUserVote>("votes"),    readerOf<ZVChatMessage>("chat"),
        readerOf<LBoardItemData>("leaderboard"), readerOf<ZVFaq>("faq"),
    };
    return readers;
}

// nested(2, "") gives "[[]]", so depth is the number of array levels added around inner.
std::string nested(size_t depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// deepObject(2) gives {"a":{"a":"x"}}: the same growth through objects, so the limit is checked
// for both kinds of nesting.
std::string deepObject(size_t depth) {
    std::string json;
    for (size_t i = 0; i < depth; ++i) json += "{\"a\":";
    return json + "\"x\"" + std::string(depth, '}');
}

TEST(BadReplies, EveryReaderGivesAnEmptyListForAReplyThatIsNotAnArray) {
    // The NUL case passes its length, 13, because a string built from the bare literal would stop
    // at the NUL and lose the closing bracket. The "too deep" and "deep object" cases put
    // kMaxDepth levels inside the root array, which makes kMaxDepth + 1, just one over the limit.
    const std::pair<const char*, std::string> replies[] = {
        {"empty text", ""},
        {"not JSON", "<html>502 Bad Gateway</html>"},
        {"root object", R"({"code":"GAMES_SUCCESS"})"},
        {"root string", R"("[]")"},
        {"empty array", "[]"},
        {"truncated", R"([{"id":"1","description":"NF)"},
        {"trailing text", R"([{"id":"1"}] and more)"},
        {"two roots", "[] []"},
        {"NUL inside", std::string("[{\"id\":\"1\"}\0]", 13)},
        {"too deep", "[" + nested(ZVJson::kMaxDepth, "") + "]"},
        {"far too deep", nested(200000, "")},
        {"deep object", "[" + deepObject(ZVJson::kMaxDepth) + "]"},
        // The match reader writes items back out, recursively: depth must be refused first.
        {"deep item", R"([{"detail":{"items":[)" + nested(200000, "") + "]}}]"},
    };
    for (const Reader& reader : allReaders()) {
        for (const auto& [name, reply] : replies) {
            EXPECT_EQ(reader.count(reply), 0u) << reader.name << ": " << name;
        }
    }
}

TEST(BadReplies, NestingUpToTheLimitStillReads) {
    // The root array counts as one level.
    std::string reply = "[{\"id\":\"7\",\"deep\":" + nested(ZVJson::kMaxDepth - 2, "") + "}]";
    // Root array, object and kMaxDepth - 2 inner arrays add up to exactly kMaxDepth levels.
    auto topics = ZVTopic::loadFromString(reply);
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0].id, "7");
    // One more array goes over the limit, and the whole list is lost even though the id itself is
    // well formed.
    EXPECT_TRUE(ZVTopic::loadFromString("[{\"id\":\"7\",\"deep\":" + nested(ZVJson::kMaxDepth - 1, "") + "}]")
                    .empty());
}

// Each element that is not an object, and each member that is missing or is not a string,
// reads as an empty record or text; the list keeps one record per element.
template <class Record>
void expectEmptyFieldsForBadElements(const char* name, const std::vector<RecordField<Record>>& fields) {
    // One value of each JSON type other than string, with numbers both whole and fractional.
    const char* badValues[] = {"1", "-2.5", "true", "null", "[\"x\"]", "{\"a\":\"b\"}"};
    // Five fixed elements: four that are not objects and one object with no members. The count
    // checked below relies on this five.
    std::string reply = "[1, \"text\", null, [], {}";
    for (const char* value : badValues) {
        // The callback ignores the key, so all listed fields of one element carry the same wrong
        // value.
        reply += "," + elementWith(fields, [value](const char*) { return std::string(value); });
    }
    reply += "]";

    std::vector<Record> records = Record::loadFromString(reply);
    // Five fixed elements plus six bad values make 11 records; a reader that skipped an element
    // would fail here.
    ASSERT_EQ(records.size(), 5 + std::size(badValues)) << name;
    for (size_t i = 0; i < records.size(); ++i) {
        for (const auto& field : fields) {
            EXPECT_EQ(records[i].*field.member, "") << name << " element " << i << " " << field.key;
        }
    }
}

TEST(BadReplies, WrongTypesAndNonObjectElementsReadAsEmpty) {
    expectEmptyFieldsForBadElements("games", gameFields());
    expectEmptyFieldsForBadElements("categories", categoryFields());
    expectEmptyFieldsForBadElements("topics", topicFields());
    expectEmptyFieldsForBadElements("votes", voteFields());
    expectEmptyFieldsForBadElements("chat", chatFields());
    expectEmptyFieldsForBadElements("leaderboard", leaderboardFields());
    expectEmptyFieldsForBadElements("faq", faqFields());

    // A number 1 is not taken as true, and the bare 5 still yields a record with the flag off.
    auto games = ZVGame::loadFromString(R"([{"first_round_only":1}, 5])");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_FALSE(games[0].first_round_only);
    EXPECT_FALSE(games[1].first_round_only);

    // The color arrives as a number instead of text, so no color is read from it.
    auto categories = ZVCategory::loadFromString(R"([{"color":16744448}])");
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].color_value.r + categories[0].color_value.g + categories[0].color_value.b, 0);
}

// Teams are filled by position: a single item goes to team_a and leaves team_b empty. A numeric
// right_answer is ignored without spoiling the two teams beside it.
TEST(BadReplies, MalformedMatchesReadAsEmptyTeamsAndNoKnownWinner) {
    struct Case {
        const char* name;
        const char* element;
        const char* idA;  // expected team ids
        const char* idB;
    };
    const Case cases[] = {
        {"not an object", R"("match")", "", ""},
        {"no detail", R"({"round":"1"})", "", ""},
        {"detail a string", R"({"detail":"5001"})", "", ""},
        {"items an object", R"({"detail":{"id":"1","items":{"item_id":"812"}}})", "", ""},
        {"no items", R"({"detail":{"id":"1","items":[]}})", "", ""},
        {"one item", R"({"detail":{"id":"1","items":[{"item_id":"812"}]}})", "812", ""},
        {"items not objects", R"({"detail":{"id":"1","items":["812",[{"item_id":"813"}]]}})", "", ""},
        {"item members of other types",
         R"({"detail":{"id":"1","items":[{"item_id":812,"pictures":"http://x/a.png"},{"item_id":null,"pictures":{"picture":"http://x/a.png"}}]}})",
         "", ""},
        {"right answer a number", R"({"detail":{"id":"1","right_answer":812,"items":[{"item_id":"812"},{"item_id":"813"}]}})",
         "812", "813"},
    };
    for (const Case& c : cases) {
        auto matches = ZVMatch::loadFromString(std::string("[") + c.element + "]");
        ASSERT_EQ(matches.size(), 1u) << c.name;
        const ZVMatch& match = matches[0];
        EXPECT_EQ(match.team_a.item_id, c.idA) << c.name;
        EXPECT_EQ(match.team_b.item_id, c.idB) << c.name;
        EXPECT_TRUE(match.team_a.pictures.empty()) << c.name;
        EXPECT_TRUE(match.team_b.pictures.empty()) << c.name;
        // A missing or unusable answer keeps "0", so no winner is claimed.
        EXPECT_EQ(match.right_answer, "0") << c.name;
        EXPECT_EQ(match.vote, 0) << c.name;
        EXPECT_EQ(match.percentage, -1.0f) << c.name;
    }
}

TEST(BadReplies, TeamFromATextThatIsNotAnObjectIsEmpty) {
    // The last text holds a complete object followed by a stray x; it is refused as a whole, so
    // "812" must not come through.
    for (const char* text : {"", "[]", "\"812\"", "{\"item_id\":", "{\"item_id\":\"812\"} x"}) {
        // The braces matter: with parentheses this line would declare a function instead of a
        // team.
        ZVTeam team{std::string(text)};
        EXPECT_EQ(team.item_id, "") << text;
        EXPECT_TRUE(team.pictures.empty()) << text;
    }
}

}  // namespace
