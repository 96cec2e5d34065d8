// Votes, chat messages, leaderboard rows and FAQ entries.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/LBoardItemData.h"
#include "data/ZVChatMessage.h"
#include "data/ZVFaq.h"
#include "data/ZVUserVote.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Taking the length from size keeps zero bytes inside the input, and an empty input still
    // reaches all four loaders as an empty string.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ZVUserVote::loadFromString(text);
    ZVChatMessage::loadFromString(text);
    LBoardItemData::loadFromString(text);
    ZVFaq::loadFromString(text);
    return 0;
}
