/*
 * Turns each typed save or load into one settings-store entry. Numbers, flags and the votes text
 * are stored directly, while pick lists are wrapped in a small JSON object by saveList and
 * unwrapped by loadList. Nothing is cached: the key is rebuilt from the public fields on every
 * call, so changing gameId, userId, startDate or keySuffix sends all later calls to other entries.
 * An absent entry reads as 0, false, empty text or an empty list, so a caller can't tell it from a
 * saved value of that kind.
 */
#include "data/ZVGameDataStorage.h"

#include "engine/SettingsStore.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

// The prefixes are part of the keys of data already saved on a device. Changing a spelling, even
// an odd one, makes the old entries unreachable.
const char kBet[] = "storage__bet";
const char kRoundSubmited[] = "storage__round__submited";
const char kCurrentRound[] = "storage__current__round";
const char kBB[] = "storage__bb";
const char kPoints[] = "storage__points";
const char kPerdidos[] = "storage__perdidos";
const char kGanados[] = "storage__ganados";
const char kGameOver[] = "storage__gameover__";
const char kRealVotes[] = "storage__real_votes";
const char kGameCompleted[] = "storage__game_completed";
const char kPerfects[] = "storage__perfects";
const char kAccessCode[] = "storage__game_access_code";
const char kFirstRound[] = "storage__first__round";
const char kUserSelection[] = "storage__user__selection";

// Member names inside the saved JSON. A list reads back only when loadList is given the same name
// saveList wrote.
const char kFirstRoundMember[] = "first_round";
const char kAllRoundsMember[] = "all_rounds_selections";

}  // namespace

// All three parameters are strings, so swapped arguments still compile and address different
// entries. The suffix starts empty and is set by the owner afterwards.
ZVGameDataStorage::ZVGameDataStorage(const std::string& gameId_, const std::string& startDate_,
                                     const std::string& userId_)
    : gameId(gameId_), userId(userId_), startDate(startDate_) {}

// --- keys

std::string ZVGameDataStorage::keyFor(const std::string& prefix) const {
    // For prefix "storage__bet", game "12", user "7", start text "S" and no suffix the key is
    // "storage__bet12_7S".
    return prefix + gameId + "_" + userId + startDate + keySuffix;
}

// Puts the round inside the key, so each round has a flag of its own: round 2 of game "12" for
// user "7" with start text "S" gives "storage__round__submited12_7___2S".
std::string ZVGameDataStorage::roundSubmitedKey(int round) const {
    return kRoundSubmited + gameId + "_" + userId + "___" + std::to_string(round) + startDate + keySuffix;
}

// --- store access

void ZVGameDataStorage::saveInt(const std::string& prefix, int value) {
    store()->setInt(keyFor(prefix), value);
    store()->flush();
}

int ZVGameDataStorage::loadInt(const std::string& prefix) const { return store()->getInt(keyFor(prefix), 0); }

// Takes a finished key, unlike saveInt and saveList, which take a prefix. Callers build it with
// keyFor or roundSubmitedKey first.
void ZVGameDataStorage::saveFlag(const std::string& key, bool value) {
    store()->setBool(key, value);
    store()->flush();
}

bool ZVGameDataStorage::loadFlag(const std::string& key) const { return store()->getBool(key, false); }

// Produces text such as {"first_round":["a","b"]}, with the writer escaping quotes and control
// characters. An empty list is stored as an empty array and replaces any earlier picks.
void ZVGameDataStorage::saveList(const std::string& prefix, const char* member,
                                 const std::vector<std::string>& items) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key(member);
    writer.StartArray();
    for (const auto& item : items) writer.String(item.data(), static_cast<rapidjson::SizeType>(item.size()));
    writer.EndArray();
    writer.EndObject();
    store()->setString(keyFor(prefix), std::string(buffer.GetString(), buffer.GetSize()));
    store()->flush();
}

// Every failure, from a missing entry to a member of the wrong type, gives an empty list, so
// damaged text looks like no picks at all.
std::vector<std::string> ZVGameDataStorage::loadList(const std::string& prefix, const char* member) const {
    std::vector<std::string> out;
    const std::string text = store()->getString(keyFor(prefix), "");
    if (text.empty()) return out;
    rapidjson::Document doc;
    // Iterative parsing keeps nesting off the call stack, however deep the stored text is.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return out;
    auto it = doc.FindMember(member);
    if (it == doc.MemberEnd() || !it->value.IsArray()) return out;
    // A foreign element keeps its place as an empty id, so later picks stay on their matches.
    for (const auto& element : it->value.GetArray()) {
        out.push_back(element.IsString() ? std::string(element.GetString(), element.GetStringLength())
                                         : std::string());
    }
    return out;
}

// --- values

void ZVGameDataStorage::saveBet(int bet) { saveInt(kBet, bet); }
int ZVGameDataStorage::loadBet() const { return loadInt(kBet); }

// Submission goes one way in this class: the flag is only ever written as true.
void ZVGameDataStorage::setRoundSubmited(int round) { saveFlag(roundSubmitedKey(round), true); }
bool ZVGameDataStorage::isRoundSubmited(int round) const { return loadFlag(roundSubmitedKey(round)); }

void ZVGameDataStorage::saveCurrentRound(int round) { saveInt(kCurrentRound, round); }
int ZVGameDataStorage::loadCurrentRound() const { return loadInt(kCurrentRound); }

void ZVGameDataStorage::saveBB(int bb) { saveInt(kBB, bb); }
int ZVGameDataStorage::loadBB() const { return loadInt(kBB); }

void ZVGameDataStorage::savePoints(int points) { saveInt(kPoints, points); }
int ZVGameDataStorage::loadPoints() const { return loadInt(kPoints); }

void ZVGameDataStorage::savePerdidos(int lost) { saveInt(kPerdidos, lost); }
int ZVGameDataStorage::loadPerdidos() const { return loadInt(kPerdidos); }

void ZVGameDataStorage::saveGanados(int won) { saveInt(kGanados, won); }
int ZVGameDataStorage::loadGanados() const { return loadInt(kGanados); }

void ZVGameDataStorage::setGameOver() { saveFlag(keyFor(kGameOver), true); }
bool ZVGameDataStorage::isGameOver() const { return loadFlag(keyFor(kGameOver)); }

// The text is stored as given, with no check that it is JSON, so whoever loads it has to parse it
// defensively.
void ZVGameDataStorage::saveRealVotes(const std::string& votesJson) {
    store()->setString(keyFor(kRealVotes), votesJson);
    store()->flush();
}
std::string ZVGameDataStorage::loadRealVotes() const { return store()->getString(keyFor(kRealVotes), ""); }

// Shorthand for marking the game done; the overload below can also take the mark back.
void ZVGameDataStorage::setGameCompleted() { setGameCompleted(true); }
void ZVGameDataStorage::setGameCompleted(bool completed) { saveFlag(keyFor(kGameCompleted), completed); }
bool ZVGameDataStorage::isGameCompleted() const { return loadFlag(keyFor(kGameCompleted)); }

void ZVGameDataStorage::savePerfects(int perfects) { saveInt(kPerfects, perfects); }
int ZVGameDataStorage::loadPerfects() const { return loadInt(kPerfects); }

void ZVGameDataStorage::saveGameWithAccessCode() { saveFlag(keyFor(kAccessCode), true); }
bool ZVGameDataStorage::isGameWithAccesCode() const { return loadFlag(keyFor(kAccessCode)); }

// Uses its own prefix and member name, so these picks and the all-rounds selection never overwrite
// each other.
void ZVGameDataStorage::saveFirstRoundSeleccion(const std::vector<std::string>& itemIds) {
    saveList(kFirstRound, kFirstRoundMember, itemIds);
}
std::vector<std::string> ZVGameDataStorage::loadFirstRoundSeleccion() const {
    return loadList(kFirstRound, kFirstRoundMember);
}

void ZVGameDataStorage::saveUserSeleccion(const std::vector<std::string>& itemIds) {
    saveList(kUserSelection, kAllRoundsMember, itemIds);
}
std::vector<std::string> ZVGameDataStorage::loadUserSeleccion() const {
    return loadList(kUserSelection, kAllRoundsMember);
}
