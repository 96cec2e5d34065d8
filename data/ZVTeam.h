#pragma once

#include <string>
#include <vector>

// One item of a match (one of its two sides, a team as a rule), as the server sends it.
class ZVTeam {
public:
    // An empty team: every text empty, no pictures, no votes.
    ZVTeam() = default;
    // Reads one item from the JSON text of one item object; anything else gives an empty team.
    explicit ZVTeam(const std::string& json);
    // A placeholder team of the play screens and the editor.
    ZVTeam(const std::string& description, const std::string& information);

    std::string item_id;
    std::string item_description;
    std::string item_information;
    std::string item_long_information;
    std::vector<std::string> pictures;  // only URLs that pass isPictureUrl, in the order sent
    std::string url;
    int votes = 0;                      // set by the bracket model

    // An http(s) URL naming a .png, .jpg, .jpeg or .tif picture, in any case.
    static bool isPictureUrl(const std::string& url);
};
