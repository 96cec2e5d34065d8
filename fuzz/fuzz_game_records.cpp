// Games, matches and items: the replies of "games" and "games/match".
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/ZVGame.h"
#include "data/ZVMatch.h"
#include "data/ZVTeam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const ZVGame& game : ZVGame::loadFromString(text)) (void)game.first_round_only;
    for (const ZVMatch& match : ZVMatch::loadFromString(text)) {
        // The winner is worked out per parsed match, so text that yields no matches never gets
        // this far.
        ZVTeam winner = match.getRealWinner();
        (void)winner;
    }
    // Takes the whole raw text, whatever the two loaders made of it.
    ZVTeam team(text);
    return 0;
}
