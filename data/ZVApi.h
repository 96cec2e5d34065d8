#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/KWHttpClientBase.h"

// The game server's client: fields hold the parameters, sendRequest(id, ...) sends one of the
// 41 requests. Made with new for one exchange; by convention its completion deletes it last.
class ZVApi : public KWHttpClientBase {
public:
    using Completion = std::function<void(engine::HttpClient*, engine::HttpResponse*)>;

    ZVApi() = default;
    ~ZVApi() override = default;

    std::string getUrlBase(int id) override;
    // The site root, ending in "/": user pictures live under it.
    static std::string getUrlSiteBase();
    std::string getEndPointPath(int id) override;
    engine::HttpRequest::Type getRequestType(int id) override;
    // Hands the reply to `completion` when set; the reply is dropped otherwise.
    void httpAsyncCallback(engine::HttpClient* client, engine::HttpResponse* response) override;
    Parameters getRequestData(int id) override;
    std::vector<std::string> getHeaderData(int id) override;

    static constexpr int kRequestCount = 41;
    // Marks an int field whose key is left out of the body.
    static constexpr int kAbsent = -1000;

    std::string user_id;
    std::string username;
    std::string password;
    std::string first_name;
    std::string last_name;
    std::string email;
    std::string recovery_email;
    std::string type;
    std::string games_user_id;
    std::string game_id;
    std::string item_id;
    std::string message;
    std::string to;
    std::string from;
    std::string from_id;
    std::string message_id;
    std::string category_id;
    std::string topic_description;
    std::string topic_id;
    std::string picture;
    std::string social_token;
    std::string item_description;
    std::string information;
    std::string long_description;
    std::string url;
    std::string game_description;
    std::string brackets_quantity;
    std::string start_date;
    std::string end_date;
    std::string access_code;
    std::string entry_fee;
    std::string players;
    std::string places_paid;
    std::string byob_type;
    std::string first_round_only = "1";
    std::string owner_id;
    std::string item_id_1;
    std::string item_id_2;
    std::string right_answer;
    std::string round_number;
    std::string match_id;
    std::string code_to_verify;
    std::string added_players;
    std::string end_edition;
    std::string apple_id;
    std::string device_token;
    int bb_in_pool = 0;
    int right_answers = 0;
    int wrong_answers = 0;
    int current_votes = 0;
    int round = 0;
    int total_brackets = kAbsent;
    int win = kAbsent;
    int losses = kAbsent;
    int total_8inaRow = kAbsent;
    int prizes = 0;
    int bb = 0;
    int game_bb = -1;  // -1: "bb" left out of request 10
    int attempts_left = 0;  // the vote sender's re-send count; never sent
    Completion completion;
};
