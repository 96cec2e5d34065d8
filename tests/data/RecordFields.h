/*
 * Ties JSON reply keys to the text members they fill, one table for each record type, and builds
 * JSON objects from such a table. Each table function hands out a reference to a list that is made
 * on its first call and shared afterwards. elementWith walks a table in order and asks its
 * callback for the value of each key. A test can so use the same table to write a reply and,
 * through the member pointers, to check the record read from it.
 */
#pragma once

#include <string>
#include <vector>

#include "data/LBoardItemData.h"
#include "data/ZVCategory.h"
#include "data/ZVChatMessage.h"
#include "data/ZVFaq.h"
#include "data/ZVGame.h"
#include "data/ZVTopic.h"
#include "data/ZVUserVote.h"

// Which reply key fills which text member of a flat record.
template <class Record>
struct RecordField {
    // The key points at text it does not own. The tables below use string literals, which live as
    // long as the program.
    const char* key;
    // Applied as record.*member. The type admits std::string members only, so counts such as
    // bb_in_pool or total are held as text too.
    std::string Record::*member;
};

// The reply key for a game's text is game_description, while the create and edit requests in the
// API tests send the same text as description.
inline const std::vector<RecordField<ZVGame>>& gameFields() {
    // A static inside an inline function is one object for the whole program, so each file that
    // includes this header sees the same list.
    static const std::vector<RecordField<ZVGame>> fields = {
        {"id", &ZVGame::id},
        {"game_description", &ZVGame::game_description},
        {"brackets_quantity", &ZVGame::brackets_quantity},
        {"category_id", &ZVGame::category_id},
        {"topic_id", &ZVGame::topic_id},
        {"status", &ZVGame::status},
        {"type", &ZVGame::type},
        {"start_date", &ZVGame::start_date},
        {"end_date", &ZVGame::end_date},
        {"actual_round", &ZVGame::actual_round},
        {"game_style", &ZVGame::game_style},
        {"access_code", &ZVGame::access_code},
        {"entry_fee", &ZVGame::entry_fee},
        {"players", &ZVGame::players},
        {"places_paid", &ZVGame::places_paid},
        {"byob_type", &ZVGame::byob_type},
        {"actual_players", &ZVGame::actual_players},
        {"owner_id", &ZVGame::owner_id},
        {"bb_in_pool", &ZVGame::bb_in_pool},
        {"end_edition", &ZVGame::end_edition},
    };
    return fields;
}

inline const std::vector<RecordField<ZVCategory>>& categoryFields() {
    static const std::vector<RecordField<ZVCategory>> fields = {
        {"id", &ZVCategory::id},
        {"description", &ZVCategory::description},
        {"icon", &ZVCategory::icon},
        {"icon_instant", &ZVCategory::icon_instant},
        {"color", &ZVCategory::color},
        {"icon_small", &ZVCategory::icon_small},
        {"icon_small2", &ZVCategory::icon_small2},
    };
    return fields;
}

inline const std::vector<RecordField<ZVTopic>>& topicFields() {
    static const std::vector<RecordField<ZVTopic>> fields = {
        {"id", &ZVTopic::id}, {"description", &ZVTopic::description}, {"category_id", &ZVTopic::category_id}};
    return fields;
}

inline const std::vector<RecordField<ZVUserVote>>& voteFields() {
    static const std::vector<RecordField<ZVUserVote>> fields = {
        {"item_id", &ZVUserVote::item_id},
        {"round_number", &ZVUserVote::round_number},
        {"current_votes", &ZVUserVote::current_votes}};
    return fields;
}

inline const std::vector<RecordField<ZVChatMessage>>& chatFields() {
    static const std::vector<RecordField<ZVChatMessage>> fields = {
        {"id", &ZVChatMessage::id},           {"datetime", &ZVChatMessage::datetime},
        {"message", &ZVChatMessage::message}, {"user_id", &ZVChatMessage::user_id},
        {"username", &ZVChatMessage::username}};
    return fields;
}

inline const std::vector<RecordField<LBoardItemData>>& leaderboardFields() {
    static const std::vector<RecordField<LBoardItemData>> fields = {
        {"user_id", &LBoardItemData::user_id},
        {"username", &LBoardItemData::username},
        {"LBs", &LBoardItemData::LBs},
        {"total", &LBoardItemData::total},
        {"right_answers", &LBoardItemData::right_answers},
        {"wrong_answers", &LBoardItemData::wrong_answers},
        {"bb", &LBoardItemData::bb}};
    return fields;
}

inline const std::vector<RecordField<ZVFaq>>& faqFields() {
    static const std::vector<RecordField<ZVFaq>> fields = {
        {"id", &ZVFaq::id}, {"question", &ZVFaq::question}, {"answer", &ZVFaq::answer}};
    return fields;
}

// One array element whose every key holds `value(key)` (already JSON text).
template <class Record, class ValueOf>
std::string elementWith(const std::vector<RecordField<Record>>& fields, ValueOf value) {
    // The callback's text goes in unquoted, so a string value must bring its own quotes. With
    // topicFields() and a callback that returns 1, the result is
    // {"id":1,"description":1,"category_id":1}. An empty table gives {}.
    std::string json = "{";
    for (size_t i = 0; i < fields.size(); ++i) {
        // The comma goes before each member but the first, which leaves no trailing comma for a
        // JSON parser to reject.
        if (i) json += ",";
        json += std::string("\"") + fields[i].key + "\":" + value(fields[i].key);
    }
    return json + "}";
}
