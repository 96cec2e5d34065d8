/*
 * Pins down the exact keys, the flushing and the stored text of the per-game state kept in the
 * settings store. A key joins a name, the game id, the user id, the start date and an optional
 * suffix, so the storage objects hold no state that the tests rely on: a second object built from
 * the same values must read what the first one wrote. Reopening the store stands in for an app
 * restart, and whatever a test reads afterwards must have reached the disk. A table of rows covers
 * the plain values, and separate tests cover defaults, separation between games, and pick lists.
 */
#include <gtest/gtest.h>

#include "data/ZVGameDataStorage.h"
#include "engine/SettingsStore.h"
#include "support/ScratchDir.h"

#include <functional>

using engine::SettingsStore;

namespace {

const char kStart[] = "2020-03-01 18:00:00";
using Ids = std::vector<std::string>;

// Every test gets its own settings file in a scratch folder, so keys and flush counts start from
// nothing.
class ZVGameDataStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::open(folder.path() + "settings.kv");
    }
    // Runs before the folder member is destroyed, so the store is closed while its directory still
    // exists.
    void TearDown() override { SettingsStore::destroyInstance(); }

    // Looked up on each use instead of being kept, since restartStore opens the store anew.
    SettingsStore* settings() { return SettingsStore::getInstance(); }
    // Drops what was not flushed, as a killed app would.
    void restartStore() { SettingsStore::open(folder.path() + "settings.kv"); }

    ScratchDir folder;
};

// The constructor takes the start date before the user id, but in the key the user id comes first
// and the date follows.
ZVGameDataStorage game57(const std::string& suffix = "") {
    ZVGameDataStorage s("57", kStart, "1203");
    s.keySuffix = suffix;
    return s;
}

// One stored value: its key, a call that writes it and a check that reads it back. The check gets
// a const object, so reading must work without changing the storage object.
struct Row {
    const char* key;  // without the start date and suffix
    std::function<void(ZVGameDataStorage&)> write;
    std::function<void(const ZVGameDataStorage&)> expectRead;
};

// Round numbers sit directly before the date, with no separator: round 2 gives a key ending in
// ___22020-03-01 18:00:00. Round -1 is accepted as well, negative points are kept, the vote text
// must return with its final line break, and the repeated id in the user selection must not be
// merged.
const Row kRows[] = {
    {"storage__bet57_1203", [](auto& s) { s.saveBet(250); }, [](auto& s) { EXPECT_EQ(s.loadBet(), 250); }},
    {"storage__round__submited57_1203___2", [](auto& s) { s.setRoundSubmited(2); },
     [](auto& s) { EXPECT_TRUE(s.isRoundSubmited(2)); }},
    {"storage__round__submited57_1203___-1", [](auto& s) { s.setRoundSubmited(-1); },
     [](auto& s) { EXPECT_TRUE(s.isRoundSubmited(-1)); }},
    {"storage__current__round57_1203", [](auto& s) { s.saveCurrentRound(3); },
     [](auto& s) { EXPECT_EQ(s.loadCurrentRound(), 3); }},
    {"storage__bb57_1203", [](auto& s) { s.saveBB(-40); }, [](auto& s) { EXPECT_EQ(s.loadBB(), -40); }},
    {"storage__points57_1203", [](auto& s) { s.savePoints(1700); }, [](auto& s) { EXPECT_EQ(s.loadPoints(), 1700); }},
    {"storage__perdidos57_1203", [](auto& s) { s.savePerdidos(4); }, [](auto& s) { EXPECT_EQ(s.loadPerdidos(), 4); }},
    {"storage__ganados57_1203", [](auto& s) { s.saveGanados(11); }, [](auto& s) { EXPECT_EQ(s.loadGanados(), 11); }},
    {"storage__gameover__57_1203", [](auto& s) { s.setGameOver(); }, [](auto& s) { EXPECT_TRUE(s.isGameOver()); }},
    {"storage__real_votes57_1203", [](auto& s) { s.saveRealVotes("[{\"id\":\"9\",\"votes\":\"3\"}]\n"); },
     [](auto& s) { EXPECT_EQ(s.loadRealVotes(), "[{\"id\":\"9\",\"votes\":\"3\"}]\n"); }},
    {"storage__game_completed57_1203", [](auto& s) { s.setGameCompleted(); },
     [](auto& s) { EXPECT_TRUE(s.isGameCompleted()); }},
    {"storage__perfects57_1203", [](auto& s) { s.savePerfects(2); }, [](auto& s) { EXPECT_EQ(s.loadPerfects(), 2); }},
    {"storage__game_access_code57_1203", [](auto& s) { s.saveGameWithAccessCode(); },
     [](auto& s) { EXPECT_TRUE(s.isGameWithAccesCode()); }},
    {"storage__first__round57_1203", [](auto& s) { s.saveFirstRoundSeleccion({"12", "7"}); },
     [](auto& s) { EXPECT_EQ(s.loadFirstRoundSeleccion(), (Ids{"12", "7"})); }},
    {"storage__user__selection57_1203", [](auto& s) { s.saveUserSeleccion({"12", "7", "12"}); },
     [](auto& s) { EXPECT_EQ(s.loadUserSeleccion(), (Ids{"12", "7", "12"})); }},
};

TEST_F(ZVGameDataStorageTest, EachWriteGoesToItsExactKeyIsFlushedAtOnceAndSurvivesARestart) {
    for (const char* suffix : {"", "_editor_"}) {
        for (const Row& row : kRows) {
            const std::string expectedKey = std::string(row.key) + kStart + suffix;
            SCOPED_TRACE(expectedKey);
            settings()->clear();
            settings()->flush();
            // Taken after the clear has been flushed, so the one extra flush expected below
            // belongs to the write alone.
            const std::size_t flushesBefore = settings()->flushCount();

            auto storage = game57(suffix);
            row.write(storage);
            // Comparing the whole key list also catches a write that leaves a second key behind.
            EXPECT_EQ(settings()->keys(), Ids{expectedKey});
            EXPECT_EQ(settings()->flushCount(), flushesBefore + 1);
            EXPECT_FALSE(settings()->isDirty());

            restartStore();
            // Reads through a new object after the restart, so the value can come only from the
            // file and not from memory held by the writer.
            row.expectRead(game57(suffix));
        }
    }
}

TEST_F(ZVGameDataStorageTest, AGameNeverPlayedReadsDefaultsWithoutWritingOrFlushing) {
    // A lookup that matched by prefix or left out the date would return 999 here instead of the
    // default.
    settings()->setString("storage__bet57_1203", "999");  // same prefix, no start date
    const auto s = game57();
    EXPECT_EQ(s.loadBet(), 0);
    EXPECT_EQ(s.loadCurrentRound(), 0);
    EXPECT_EQ(s.loadBB(), 0);
    EXPECT_EQ(s.loadPoints(), 0);
    EXPECT_EQ(s.loadGanados(), 0);
    EXPECT_EQ(s.loadPerdidos(), 0);
    EXPECT_EQ(s.loadPerfects(), 0);
    EXPECT_FALSE(s.isRoundSubmited(0));
    EXPECT_FALSE(s.isGameOver());
    EXPECT_FALSE(s.isGameCompleted());
    EXPECT_FALSE(s.isGameWithAccesCode());
    EXPECT_EQ(s.loadRealVotes(), "");
    EXPECT_TRUE(s.loadFirstRoundSeleccion().empty());
    EXPECT_TRUE(s.loadUserSeleccion().empty());
    // The single key is the one planted above, so none of the reads stored its default.
    EXPECT_EQ(settings()->keys().size(), 1u);
    EXPECT_EQ(settings()->flushCount(), 0u);
}

TEST_F(ZVGameDataStorageTest, UsersStartDatesAndTheEditorSuffixKeepApartStates) {
    auto mine = game57();
    auto editor = game57("_editor_");
    // This object and the next one each differ from game57 in a single part, the user or the date,
    // so a key that dropped either part would show up as a shared bet.
    ZVGameDataStorage otherUser("57", kStart, "1204");
    ZVGameDataStorage rescheduled("57", "2020-03-08 18:00:00", "1203");

    mine.saveBet(100);
    mine.setGameCompleted();
    editor.saveUserSeleccion({"3"});
    EXPECT_EQ(editor.loadBet(), 0);
    EXPECT_FALSE(editor.isGameCompleted());
    EXPECT_TRUE(mine.loadUserSeleccion().empty());
    EXPECT_EQ(editor.loadUserSeleccion(), Ids{"3"});
    for (const auto* other : {&otherUser, &rescheduled}) {
        EXPECT_EQ(other->loadBet(), 0);
        EXPECT_FALSE(other->isGameCompleted());
    }
    EXPECT_EQ(mine.loadBet(), 100);
}

TEST_F(ZVGameDataStorageTest, RoundFlagsAreSeparateAndOnlyCompletedCanBeCleared) {
    auto s = game57();
    s.setRoundSubmited(1);
    EXPECT_FALSE(s.isRoundSubmited(0));
    EXPECT_TRUE(s.isRoundSubmited(1));
    // Round 1 ends in ___12020-03-01 and round 11 in ___112020-03-01, so an exact key comparison
    // tells them apart.
    EXPECT_FALSE(s.isRoundSubmited(11));  // "1" + date must not be read as "11"

    s.setGameCompleted();
    s.setGameCompleted(false);
    EXPECT_FALSE(s.isGameCompleted());
    restartStore();
    // Setting the flag was flushed at once, so a clear that stayed in memory would be lost in the
    // restart and the game would read as completed again.
    EXPECT_FALSE(game57().isGameCompleted());
}

TEST_F(ZVGameDataStorageTest, PickListsAreCompactJsonAndComeBackUnchanged) {
    auto s = game57();
    s.saveFirstRoundSeleccion({"12", "7"});
    // The two lists use different member names, first_round and all_rounds_selections, and ids are
    // written as strings, not numbers.
    EXPECT_EQ(settings()->getString(std::string("storage__first__round57_1203") + kStart),
              "{\"first_round\":[\"12\",\"7\"]}");
    s.saveUserSeleccion({});
    // An empty selection is stored as an empty array, not skipped, so it replaces whatever was
    // saved before.
    EXPECT_EQ(settings()->getString(std::string("storage__user__selection57_1203") + kStart),
              "{\"all_rounds_selections\":[]}");
    EXPECT_TRUE(s.loadUserSeleccion().empty());

    // Quotes, backslashes and line breaks need escaping in JSON, the comma would break a plain
    // joined list, and the empty id must keep its place.
    const Ids awkward = {"say \"hi\"", "back\\slash", "line\nbreak", "", "ñ☃", "a,b"};
    s.saveUserSeleccion(awkward);
    restartStore();
    EXPECT_EQ(game57().loadUserSeleccion(), awkward);
}

// Unusable text yields an empty list, while a usable array keeps its length: elements that are not
// strings become empty ones, so "3" stays at index 4. In the closed deep case the outer array
// holds one element, itself an array, hence a single empty string. The 100000 levels would exhaust
// the stack of a reader that recursed without a limit.
TEST_F(ZVGameDataStorageTest, AStoredPickTextThatIsNotOursReadsSafely) {
    const std::string key = std::string("storage__first__round57_1203") + kStart;
    const struct {
        const char* name;
        std::string text;
        Ids expected;
    } cases[] = {
        {"not JSON", "12,7", {}},
        {"trailing characters", "{\"first_round\":[\"1\"]} x", {}},
        {"trailing blank", "{\"first_round\":[\"1\"]} ", {"1"}},
        {"root is an array", "[\"1\"]", {}},
        {"member missing", "{\"all_rounds_selections\":[\"1\"]}", {}},
        {"member not an array", "{\"first_round\":\"12\"}", {}},
        {"elements not strings keep their place", "{\"first_round\":[\"1\",2,null,{},\"3\"]}", {"1", "", "", "", "3"}},
        {"nested far too deep", "{\"first_round\":" + std::string(100000, '[') + std::string(100000, ']') + "}", {""}},
        {"unclosed deep nesting", std::string(100000, '['), {}},
    };
    // One object serves all cases, so each load has to read the store again; a list remembered
    // from the previous case would fail the comparison.
    const auto s = game57();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings()->setString(key, c.text);
        EXPECT_EQ(s.loadFirstRoundSeleccion(), c.expected);
    }
}

}  // namespace
