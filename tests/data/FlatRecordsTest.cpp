/*
 * Checks that well-formed replies reach the right members of the flat records. One test runs over
 * the shared field tables with generated values, so a key added to a table is covered without
 * further code. The other tests use hand-written replies for what generated text does not reach:
 * escapes, whitespace, members with no key in the reply and empty replies.
 */
#include <gtest/gtest.h>

#include "tests/data/RecordFields.h"

namespace {

// Every key lands in its own member: each key carries a value naming it, so a swapped or
// missed key shows as a wrong text. Two elements check that order is kept.
template <class Record>
void expectEveryKeyInItsMember(const std::vector<RecordField<Record>>& fields) {
    // Works in two steps: the tag picks the element, then the inner function is given each key.
    // For tag "first-" and key "id" it gives "first-id" with its JSON quotes.
    auto tagged = [](const char* tag) {
        return [tag](const char* key) { return std::string("\"") + tag + key + "\""; };
    };
    std::string reply = "[" + elementWith(fields, tagged("first-")) + "," +
                        elementWith(fields, tagged("second-")) + "]";
    std::vector<Record> records = Record::loadFromString(reply);
    // Must stop the test on failure, because both records are indexed below.
    ASSERT_EQ(records.size(), 2u);
    for (const auto& field : fields) {
        EXPECT_EQ(records[0].*field.member, std::string("first-") + field.key) << field.key;
        EXPECT_EQ(records[1].*field.member, std::string("second-") + field.key) << field.key;
    }
}

TEST(FlatRecords, EveryKeyFillsItsMemberInOrder) {
    expectEveryKeyInItsMember(gameFields());
    expectEveryKeyInItsMember(categoryFields());
    expectEveryKeyInItsMember(topicFields());
    expectEveryKeyInItsMember(voteFields());
    expectEveryKeyInItsMember(chatFields());
    expectEveryKeyInItsMember(leaderboardFields());
    expectEveryKeyInItsMember(faqFields());
}

TEST(FlatRecords, RealShapedRepliesReadAsSent) {
    auto topics = ZVTopic::loadFromString(
        R"([{"id":"3","description":"NFL","category_id":"1"},{"id":"4","description":"NBA","category_id":"1"}])");
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[1].description, "NBA");

    // Line breaks and spaces between elements, and after the closing bracket, must not count as
    // trailing text.
    auto votes = ZVUserVote::loadFromString(
        "[\n {\"item_id\":\"812\",\"round_number\":\"1\",\"current_votes\":\"17\"},\n"
        " {\"item_id\":\"813\",\"round_number\":\"1\",\"current_votes\":\"4\"}\n]\n");
    ASSERT_EQ(votes.size(), 2u);
    EXPECT_EQ(votes[0].current_votes, "17");
    EXPECT_EQ(votes[1].item_id, "813");

    auto chat = ZVChatMessage::loadFromString(
        R"([{"id":"77","datetime":"2024-03-02 18:04:11","message":"Go \"Hawks\"! \u00e9","user_id":"12","username":"ana"}])");
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].message, "Go \"Hawks\"! \xC3\xA9");
    EXPECT_EQ(chat[0].datetime, "2024-03-02 18:04:11");

    auto rows = LBoardItemData::loadFromString(
        R"([{"user_id":"12","username":"ana","LBs":"340","total":"12","right_answers":"9","wrong_answers":"3","bb":"1200"}])");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].LBs, "340");
    // The reply has no place member, so the field must keep 0 rather than an undefined value.
    EXPECT_EQ(rows[0].place, 0);

    auto faq = ZVFaq::loadFromString(R"([{"id":"1","question":"What is BB$?","answer":"<p>Bracket Bucks</p>"}])");
    ASSERT_EQ(faq.size(), 1u);
    EXPECT_EQ(faq[0].answer, "<p>Bracket Bucks</p>");
}

// Empty text and an empty array give the same result, so a caller cannot tell them apart by the
// list.
TEST(FlatRecords, EmptyVoteTextGivesNoVotes) {
    EXPECT_TRUE(ZVUserVote::loadFromString("").empty());
    EXPECT_TRUE(ZVUserVote::loadFromString("[]").empty());
}

}  // namespace
