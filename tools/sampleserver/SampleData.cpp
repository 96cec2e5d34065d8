/*
 * Answers the requests of a small game server from lists held in memory. load fills the lists from
 * JSON files, and handle matches method and path against a table, parses the body, takes the mutex
 * and runs one handler. A handler reads its members through Request, checks for a fault once,
 * looks up and changes the records, and returns a status with JSON text. The signed-in user is one
 * id shared by the whole server, so each sign-in replaces the one before. Changes stay in memory
 * and the next load discards them.
 */
#include "tools/sampleserver/SampleData.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

namespace sampleserver {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Kept as long long so that a sum is formed in the wider type first and compared with the int
// limit afterwards.
constexpr long long kMaxAmount = INT_MAX;
// Counted in bytes, not characters, because it is compared with std::string::size().
constexpr size_t kMaxText = 2000;
// gamesCreate stores this as the end edition of a new game, and addEndEdition replaces it later.
const char* const kNotClosed = "0000-00-00 00:00:00";

using Members = std::initializer_list<std::pair<const char*, std::string>>;

// The length is passed along, so a zero byte inside the value does not cut it short. Each value
// goes out as a JSON string, which is why numbers are turned into decimal text before they get
// here.
void put(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// One object of text members, in the order given.
void putObject(Writer& w, Members members) {
    w.StartObject();
    for (const auto& m : members) put(w, m.first, m.second);
    w.EndObject();
}

// The JSON text that `fill` writes.
template <typename Fill>
std::string jsonText(Fill fill) {
    // `fill` has to write one complete JSON value, closing what it opens, since the buffer is
    // returned as it stands.
    rapidjson::StringBuffer buf;
    Writer w(buf);
    fill(w);
    return buf.GetString();
}

// The lambda refers to `members` without copying it. That works because jsonText runs it before
// this call returns, while the caller's list still exists.
SampleReply objectReply(int status, Members members) {
    return {status, jsonText([&](Writer& w) { putObject(w, members); })};
}

SampleReply codeReply(int status, const char* code) { return objectReply(status, {{"code", code}}); }

SampleReply idReply(const char* code, const std::string& id) {
    return objectReply(200, {{"code", code}, {"id", id}});
}

// Whole text as a decimal integer; no blanks, no trailing characters.
bool parseNumber(const std::string& text, long long& out) {
    // The longest accepted text has 19 characters, sign included. A refusal here or in the digit
    // check leaves `out` as the caller set it, and addPlayer and addBBPool rely on that for their
    // starting value of 0.
    if (text.empty() || text.size() > 19) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    // strtoll would skip leading blanks and stop quietly at a trailing letter, so the digits are
    // checked first. "-12" passes, while " 12", "12a" and a lone "-" do not.
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') return false;
    }
    // strtoll reports overflow through errno and does not clear it on success, so it is reset
    // first. Nineteen digits can still be too many: 9999999999999999999 is above the long long
    // maximum and is refused.
    errno = 0;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0;
}

// Same cost whatever the first differing byte, so timing tells nothing about the password.
bool sameSecret(const std::string& a, const std::string& b) {
    // Starts at 1 for different lengths, because the shorter text is padded with zero bytes below.
    // Without it "ab" and "ab" followed by a zero byte would compare as equal.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= x ^ y;
    }
    return diff == 0;
}

// Reads the data files; every member is type-checked and the first fault names its file and member.
class FileReader {
public:
    explicit FileReader(std::string file) : file_(std::move(file)) {}

    // After a fault this returns an empty text and lets the caller carry on, so a whole record can
    // be read in one expression and error() checked once per file. `optional` excuses a missing
    // member, not one of the wrong type. `o` must be a JSON object, as FindMember requires, hence
    // the object() call before each record.
    std::string text(const rapidjson::Value& o, const char* key, bool optional = false) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) {
            if (!optional) fail(key, "is missing");
            return {};
        }
        if (!it->value.IsString()) {
            fail(key, "is not a string");
            return {};
        }
        return {it->value.GetString(), it->value.GetStringLength()};
    }

    long long number(const rapidjson::Value& o, const char* key, bool optional = false) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) {
            if (!optional) fail(key, "is missing");
            return 0;
        }
        // A fraction such as 1.5 or a quoted number such as "5" is refused here, unlike in request
        // bodies, where numbers come as text.
        if (!it->value.IsInt64()) {
            fail(key, "is not an integer");
            return 0;
        }
        return it->value.GetInt64();
    }

    std::vector<std::string> texts(const rapidjson::Value& o, const char* key) {
        std::vector<std::string> out;
        auto it = o.FindMember(key);
        // A missing list counts as an empty one and is no fault.
        if (it == o.MemberEnd()) return out;
        if (!it->value.IsArray()) {
            fail(key, "is not an array");
            return out;
        }
        for (const auto& v : it->value.GetArray()) {
            if (!v.IsString()) {
                fail(key, "holds a value that is not a string");
                // Drops the values collected so far, so a faulty list comes back empty and not
                // half filled.
                return {};
            }
            out.emplace_back(v.GetString(), v.GetStringLength());
        }
        return out;
    }

    // Callers leave their loop when this returns false and find the message in error() afterwards.
    bool object(const rapidjson::Value& v) {
        if (!v.IsObject()) fail("element", "is not an object");
        return v.IsObject();
    }

    void fail(const std::string& key, const char* what) {
        // Later faults are ignored, because they may only follow from the first one.
        if (error_.empty()) error_ = file_ + ": " + key + " " + what;
    }
    const std::string& error() const { return error_; }

private:
    std::string file_;
    std::string error_;
};

// Gives 0 for anything but a positive number below INT_MAX, so that load can add 1 without
// overflow. An id "17" moves the counter to 18, while "abc" gives 0 + 1 and leaves a counter of 1
// alone.
int idNumber(const std::string& id) {
    long long n = 0;
    return parseNumber(id, n) && n > 0 && n < INT_MAX ? static_cast<int>(n) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Request body access: every member is checked to be a string, numbers are decimal texts.

class SampleData::Request {
public:
    // `body` may be null when a GET came without one. Only the pointer is kept, so the parsed
    // document has to outlive this object, as it does in handle.
    explicit Request(const rapidjson::Value* body) : body_(body) {}

    // Tells a missing member from an empty one, without looking at its type and without recording
    // a fault.
    bool has(const char* key) const { return body_ && body_->HasMember(key); }

    // Records the key as the fault if the member is missing or no string, and returns an empty
    // text. Handlers therefore read all they need first and ask failed() once, before acting on
    // any value.
    std::string text(const char* key) { return read(key, false); }
    // A missing member gives an empty text without a fault, but one that is present and not a
    // string still fails the request.
    std::string optText(const char* key) { return read(key, true); }

    // Both limits are included. With limits 1 and 64 the texts "1" and "64" pass, and "0", "65" or
    // an unquoted 5 make the key the fault.
    long long number(const char* key, long long lo, long long hi) {
        const std::string t = read(key, false);
        long long n = 0;
        // An earlier fault ends the read here too, so that fault_ keeps naming the first bad
        // member.
        if (failed()) return 0;
        if (!parseNumber(t, n) || n < lo || n > hi) {
            fault_ = key;
            return 0;
        }
        return n;
    }

    // A text member that must not be empty and must stay within a sane length.
    std::string nonEmpty(const char* key) {
        std::string t = read(key, false);
        // The length limit applies to members read through this method; text() has none.
        if (!failed() && (t.empty() || t.size() > kMaxText)) fault_ = key;
        return t;
    }

    bool failed() const { return !fault_.empty(); }

    // Meant for use after failed() has returned true; before that the member name would be empty.
    SampleReply badRequest() const { return objectReply(400, {{"code", "BAD_REQUEST"}, {"member", fault_}}); }

private:
    // Finds the member and checks its type for all the readers above. fault_ is written only while
    // empty, which makes the first bad key win.
    std::string read(const char* key, bool optional) {
        if (!body_) {
            if (!optional && fault_.empty()) fault_ = key;
            return {};
        }
        auto it = body_->FindMember(key);
        if (it == body_->MemberEnd()) {
            if (!optional && fault_.empty()) fault_ = key;
            return {};
        }
        if (!it->value.IsString()) {
            if (fault_.empty()) fault_ = key;
            return {};
        }
        return {it->value.GetString(), it->value.GetStringLength()};
    }

    const rapidjson::Value* body_;
    std::string fault_;
};

// ---------------------------------------------------------------------------
// Loading

std::string SampleData::formatDate(std::time_t moment) {
    // The game's zone is fixed at UTC-5 without daylight saving, so shift and format as UTC.
    const std::time_t shifted = moment - 5 * 3600;
    std::tm tm{};
    // gmtime_r fills the local `tm`, where plain gmtime would use a buffer shared between threads.
    gmtime_r(&shifted, &tm);
    char buf[32];
    // For the moment 0 the text is "1969-12-31 19:00:00", five hours before the epoch. It takes 19
    // characters and a terminator, so 32 bytes are enough.
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Negative offsets give dates before the start: with -90 the result lies 5400 seconds earlier.
// start_ must be set before this is called, and load does so ahead of reading any file.
std::string SampleData::dateAt(long long offsetMinutes) const {
    return formatDate(start_ + static_cast<std::time_t>(offsetMinutes) * 60);
}

std::string SampleData::site(const std::string& text) const {
    static const std::string marker = "{site}";
    // Only a marker at the very beginning is replaced: "{site}/a.png" becomes the root followed by
    // "/a.png". Other text is returned unchanged.
    if (text.compare(0, marker.size(), marker) == 0) return siteRoot_ + text.substr(marker.size());
    return text;
}

// The root is put in while a reply is written, not during loading, so a change reaches the next
// reply without a new load. load does not reset it.
void SampleData::setSiteRoot(const std::string& siteRoot) {
    std::lock_guard<std::mutex> lock(mutex_);
    siteRoot_ = siteRoot;
}

namespace {

bool readJson(const std::string& path, rapidjson::Document& doc, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // An empty file arrives here as an empty text, which the parser reports as an error like any
    // other bad JSON.
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        error = path + ": " + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                std::to_string(doc.GetErrorOffset());
        return false;
    }
    return true;
}

// On failure `error` is filled either by readJson, with the full path, or here, with the bare file
// name.
bool readArray(const std::string& dir, const char* name, rapidjson::Document& doc, std::string& error) {
    if (!readJson(dir + "/" + name, doc, error)) return false;
    if (!doc.IsArray()) {
        error = std::string(name) + ": the root is not an array";
        return false;
    }
    return true;
}

}  // namespace

bool SampleData::load(const SampleOptions& options, std::string& error) {
    // Held for the whole load, so no request is handled while the lists are half filled.
    std::lock_guard<std::mutex> lock(mutex_);
    // A failed load may have filled some lists; a new one starts from nothing.
    categories_.clear();
    topics_.clear();
    items_.clear();
    games_.clear();
    accounts_.clear();
    votes_.clear();
    messages_.clear();
    results_.clear();
    faqs_.clear();
    // Whoever was signed in is signed out, since the account may not exist in the new data.
    signedIn_.clear();
    // The counters start again at 1, and the loops below raise them past the highest numeric id
    // found, so new records do not reuse an id from the files.
    nextItem_ = nextGame_ = nextMatch_ = nextTopic_ = nextMessage_ = nextAccount_ = 1;
    // A start time of 0 means now. A fixed one makes the dates computed from offsets the same on
    // each run.
    start_ = options.startTime != 0 ? options.startTime : std::time(nullptr);
    const std::string& dir = options.dataDir;
    // One document serves all files, and each parse replaces the content of the last. The records
    // hold std::string copies, so they do not depend on it.
    rapidjson::Document doc;

    if (!readArray(dir, "categories.json", doc, error)) return false;
    {
        FileReader f("categories.json");
        for (const auto& v : doc.GetArray()) {
            // Leaves the loop only; the fault is picked up by the check after it.
            if (!f.object(v)) break;
            // Members in a braced list are evaluated from left to right, so when several are bad
            // the first one listed is reported.
            categories_.push_back({f.text(v, "id"), f.text(v, "description"), f.text(v, "icon"),
                                   f.text(v, "icon_instant"), f.text(v, "color"), f.text(v, "icon_small"),
                                   f.text(v, "icon_small2")});
        }
        // Also clears `error` when the file was fine, because error() is then empty.
        if (!(error = f.error()).empty()) return false;
    }

    if (!readArray(dir, "topics.json", doc, error)) return false;
    {
        FileReader f("topics.json");
        for (const auto& v : doc.GetArray()) {
            if (!f.object(v)) break;
            topics_.push_back({f.text(v, "id"), f.text(v, "description"), f.text(v, "category_id")});
            // Uses the record just added. Ids need not be in order in the file, as the counter
            // only ever grows: ids 5, 2 and 9 lead to 6, 6 and 10.
            nextTopic_ = std::max(nextTopic_, idNumber(topics_.back().id) + 1);
        }
        if (!(error = f.error()).empty()) return false;
    }

    if (!readArray(dir, "items.json", doc, error)) return false;
    {
        FileReader f("items.json");
        for (const auto& v : doc.GetArray()) {
            if (!f.object(v)) break;
            Item item;
            item.id = f.text(v, "id");
            item.description = f.text(v, "description");
            item.information = f.text(v, "information");
            // The one text here that may be left out; an empty value later becomes null in
            // matchesJson.
            item.longInformation = f.text(v, "long_information", true);
            item.url = f.text(v, "url");
            item.topicId = f.text(v, "topic_id");
            item.pictures = f.texts(v, "pictures");
            nextItem_ = std::max(nextItem_, idNumber(item.id) + 1);
            items_.push_back(std::move(item));
        }
        if (!(error = f.error()).empty()) return false;
    }

    if (!readArray(dir, "games.json", doc, error)) return false;
    {
        FileReader f("games.json");
        for (const auto& v : doc.GetArray()) {
            if (!f.object(v)) break;
            Game g;
            g.id = f.text(v, "id");
            g.description = f.text(v, "game_description");
            g.bracketsQuantity = f.text(v, "brackets_quantity");
            g.categoryId = f.text(v, "category_id");
            g.topicId = f.text(v, "topic_id");
            g.status = f.text(v, "status");
            g.type = f.text(v, "type");
            // The file gives minutes relative to the start, not dates, so the sample games keep
            // their distance from the moment the server started.
            g.startDate = dateAt(f.number(v, "start_offset_minutes"));
            g.endDate = dateAt(f.number(v, "end_offset_minutes"));
            g.actualRound = f.text(v, "actual_round");
            g.gameStyle = f.text(v, "game_style");
            g.accessCode = f.text(v, "access_code");
            g.entryFee = f.text(v, "entry_fee");
            g.players = f.text(v, "players");
            g.placesPaid = f.text(v, "places_paid");
            g.byobType = f.text(v, "byob_type");
            g.firstRoundOnly = f.text(v, "first_round_only");
            g.actualPlayers = f.text(v, "actual_players");
            g.ownerId = f.text(v, "owner_id");
            g.bbInPool = f.text(v, "bb_in_pool");
            // When left out it stays empty, and gameJson then omits the member altogether.
            g.endEdition = f.text(v, "end_edition", true);
            auto ms = v.FindMember("matches");
            if (ms == v.MemberEnd() || !ms->value.IsArray()) {
                f.fail("matches", "is not an array");
                break;
            }
            for (const auto& mv : ms->value.GetArray()) {
                // Ends the loop over the matches only. The game is still appended, but the
                // recorded fault makes load return false after the outer loop.
                if (!f.object(mv)) break;
                Match m;
                m.id = f.text(mv, "id");
                // The file holds the round as an integer, while the record keeps it as text, the
                // form in which replies send it.
                m.round = std::to_string(f.number(mv, "round"));
                m.finishDatetime = dateAt(f.number(mv, "finish_offset_minutes"));
                m.rightAnswer = f.text(mv, "right_answer");
                const auto pair = f.texts(mv, "items");
                // Checked before pair[0] and pair[1] are read; a missing or faulty list arrives
                // here empty.
                if (pair.size() != 2) {
                    f.fail("items", "does not hold two item ids");
                    break;
                }
                m.itemA = pair[0];
                m.itemB = pair[1];
                // Relies on items.json having been loaded already, so the order of the two files
                // matters. The loop goes on after this fault, since the match itself is complete.
                if (!findItem(m.itemA) || !findItem(m.itemB)) f.fail("items of match " + m.id, "name an unknown item");
                nextMatch_ = std::max(nextMatch_, idNumber(m.id) + 1);
                g.matches.push_back(std::move(m));
            }
            nextGame_ = std::max(nextGame_, idNumber(g.id) + 1);
            games_.push_back(std::move(g));
        }
        if (!(error = f.error()).empty()) return false;
    }

    if (!readArray(dir, "accounts.json", doc, error)) return false;
    {
        FileReader f("accounts.json");
        for (const auto& v : doc.GetArray()) {
            if (!f.object(v)) break;
            Account a;
            a.userId = f.text(v, "user_id");
            a.username = f.text(v, "username");
            a.firstName = f.text(v, "first_name");
            a.lastName = f.text(v, "last_name");
            a.email = f.text(v, "email");
            a.picture = f.text(v, "picture");
            // Held as numbers, unlike most fields of a game, because updateBB and updatePrizes
            // calculate with them.
            a.bb = f.number(v, "bb");
            a.prized = f.number(v, "prized");
            a.rightAnswers = static_cast<int>(f.number(v, "right_answers"));
            a.wrongAnswers = static_cast<int>(f.number(v, "wrong_answers"));
            for (auto& id : f.texts(v, "joined")) a.joined.insert(id);
            // Only the sample account can sign in; the others are players seen in boards and chats.
            if (a.username == "sample") a.password = options.samplePassword;
            nextAccount_ = std::max(nextAccount_, idNumber(a.userId) + 1);
            accounts_.push_back(std::move(a));
        }
        if (!(error = f.error()).empty()) return false;
    }

    if (!readArray(dir, "votes.json", doc, error)) return false;
    {
        FileReader f("votes.json");
        for (const auto& v : doc.GetArray()) {
            if (!f.object(v)) break;
            votes_.push_back({f.text(v, "game_id"), f.text(v, "item_id"), static_cast<int>(f.number(v, "round")),
                              f.number(v, "votes")});
        }
        if (!(error = f.error()).empty()) return false;
    }

    if (!readArray(dir, "chat.json", doc, error)) return false;
    {
        FileReader f("chat.json");
        for (const auto& v : doc.GetArray()) {
            if (!f.object(v)) break;
            Message m;
            // Messages have no id in the file; they are numbered 1, 2, 3 in file order, and
            // postMessage carries on from there.
            m.id = std::to_string(nextMessage_++);
            m.gameId = f.text(v, "game_id");
            m.userId = f.text(v, "user_id");
            // Goes through dateAt like the game dates, whereas a message posted later gets the
            // real time.
            m.datetime = dateAt(f.number(v, "offset_minutes"));
            m.text = f.text(v, "message");
            messages_.push_back(std::move(m));
        }
        if (!(error = f.error()).empty()) return false;
    }

    if (!readArray(dir, "leaderboards.json", doc, error)) return false;
    {
        FileReader f("leaderboards.json");
        for (const auto& v : doc.GetArray()) {
            if (!f.object(v)) break;
            results_.push_back({f.text(v, "game_id"), f.text(v, "user_id"),
                                static_cast<int>(f.number(v, "right_answers")),
                                static_cast<int>(f.number(v, "wrong_answers")), f.number(v, "bb")});
        }
        if (!(error = f.error()).empty()) return false;
    }

    if (!readArray(dir, "faq.json", doc, error)) return false;
    {
        FileReader f("faq.json");
        for (const auto& v : doc.GetArray()) {
            if (!f.object(v)) break;
            faqs_.push_back({f.text(v, "id"), f.text(v, "question"), f.text(v, "answer")});
        }
        if (!(error = f.error()).empty()) return false;
    }

    if (!readJson(dir + "/texts.json", doc, error)) return false;
    {
        FileReader f("texts.json");
        // This root is an object and not an array, hence readJson and a check here. The comma
        // expression stores the message and then returns false.
        if (!f.object(doc)) return (error = f.error()), false;
        terms_ = f.text(doc, "terms");
        policy_ = f.text(doc, "policy");
        if (!(error = f.error()).empty()) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Lookups

SampleData::Game* SampleData::findGame(const std::string& id) {
    // Returns the stored record itself, so a handler's change through the pointer is kept. If two
    // records share an id the first one is found, and null means there is none. The two lookups
    // that follow work in the same way.
    for (auto& g : games_)
        if (g.id == id) return &g;
    return nullptr;
}

SampleData::Item* SampleData::findItem(const std::string& id) {
    for (auto& i : items_)
        if (i.id == id) return &i;
    return nullptr;
}

SampleData::Account* SampleData::findAccount(const std::string& userId) {
    for (auto& a : accounts_)
        if (a.userId == userId) return &a;
    return nullptr;
}

// Searches the matches of all rounds, so an item counts as part of the game whichever round it
// appears in.
bool SampleData::gameHasItem(const Game& game, const std::string& itemId) const {
    for (const auto& m : game.matches)
        if (m.itemA == itemId || m.itemB == itemId) return true;
    return false;
}

// Returns the present value and then steps on: a counter at 18 gives "18" and is left at 19.
std::string SampleData::nextId(int& counter) { return std::to_string(counter++); }

// The test for empty keeps an empty id, such as a record without an owner, from matching while
// nobody is signed in.
bool SampleData::isSignedIn(const std::string& userId) const { return !signedIn_.empty() && userId == signedIn_; }

// ---------------------------------------------------------------------------
// Reply records

std::string SampleData::gameJson(const Game& g) const {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.StartObject();
    // All values are sent as text, in the form in which the record stores them.
    put(w, "id", g.id);
    put(w, "game_description", g.description);
    put(w, "brackets_quantity", g.bracketsQuantity);
    put(w, "category_id", g.categoryId);
    put(w, "topic_id", g.topicId);
    put(w, "status", g.status);
    put(w, "type", g.type);
    put(w, "start_date", g.startDate);
    put(w, "end_date", g.endDate);
    put(w, "actual_round", g.actualRound);
    put(w, "game_style", g.gameStyle);
    put(w, "access_code", g.accessCode);
    put(w, "entry_fee", g.entryFee);
    put(w, "players", g.players);
    put(w, "places_paid", g.placesPaid);
    put(w, "byob_type", g.byobType);
    put(w, "first_round_only", g.firstRoundOnly);
    put(w, "actual_players", g.actualPlayers);
    put(w, "owner_id", g.ownerId);
    put(w, "bb_in_pool", g.bbInPool);
    // A game created here has kNotClosed in this field, which is not empty, so it is sent. Only a
    // game whose file entry gave no value lacks the member.
    if (!g.endEdition.empty()) put(w, "end_edition", g.endEdition);
    w.EndObject();
    return buf.GetString();
}

std::string SampleData::matchesJson(const Game& g) const {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    // Walks items_ itself because findItem is not const and this method is. An id without an item
    // still yields a full object, with empty texts, a null long text and no pictures, so the
    // reader finds the same keys each time.
    auto writeItem = [&](const std::string& id) {
        const Item* item = nullptr;
        for (const auto& i : items_)
            if (i.id == id) item = &i;
        w.StartObject();
        put(w, "item_id", id);
        put(w, "item_description", item ? item->description : "");
        put(w, "item_information", item ? item->information : "");
        w.Key("item_long_information");
        // An empty text and a missing item both become JSON null here, while the other texts are
        // sent as "".
        if (item && !item->longInformation.empty())
            w.String(item->longInformation.c_str());
        else
            w.Null();
        w.Key("pictures");
        w.StartArray();
        if (item) {
            for (const auto& p : item->pictures) {
                w.StartObject();
                put(w, "picture", site(p));
                w.EndObject();
            }
        }
        w.EndArray();
        put(w, "url", item ? item->url : "");
        w.EndObject();
    };
    w.StartArray();
    for (const auto& m : g.matches) {
        w.StartObject();
        // The id is sent twice, here and inside "detail", together with the answer and the items.
        put(w, "id", m.id);
        put(w, "finish_datetime", m.finishDatetime);
        put(w, "round", m.round);
        w.Key("detail");
        w.StartObject();
        put(w, "id", m.id);
        put(w, "right_answer", m.rightAnswer);
        w.Key("items");
        w.StartArray();
        // The order of the two items is kept as stored: itemA comes first.
        writeItem(m.itemA);
        writeItem(m.itemB);
        w.EndArray();
        w.EndObject();
        w.EndObject();
    }
    w.EndArray();
    return buf.GetString();
}

// Shared by the handlers that sign a user in, which differ only in `code`. The password is not
// among the members sent.
std::string SampleData::accountReply(const Account& a, const char* code) const {
    return jsonText([&](Writer& w) {
        putObject(w, {{"code", code},
                      {"user_id", a.userId},
                      {"username", a.username},
                      {"bb", std::to_string(a.bb)},
                      {"prized", std::to_string(a.prized)},
                      {"first_name", a.firstName},
                      {"last_name", a.lastName},
                      {"email", a.email},
                      {"picture", a.picture}});
    });
}

// ---------------------------------------------------------------------------
// Dispatch

SampleReply SampleData::handle(const std::string& method, const std::string& path, const std::string& body) {
    // Paths are compared as a whole, without a leading slash, and the empty path is the root of
    // the API.
    struct Route {
        const char* path;
        const char* method;
        Handler handler;
    };
    // Built once and never changed, so it can be searched before the mutex is taken. Two paths may
    // share a handler, as games/match and games/match_cms do.
    static const Route routes[] = {
        {"login", "POST", &SampleData::login},
        {"register_apple_id", "POST", &SampleData::registerAppleId},
        {"login_facebook", "POST", &SampleData::loginFacebook},
        {"register", "POST", &SampleData::registerUser},
        {"recovery", "POST", &SampleData::recovery},
        {"games", "POST", &SampleData::games},
        {"games/match", "POST", &SampleData::gameMatches},
        {"update_bb", "POST", &SampleData::updateBB},
        {"update_prizes", "POST", &SampleData::updatePrizes},
        {"games/post_user_game", "POST", &SampleData::postUserGame},
        {"edit_profile", "POST", &SampleData::editProfile},
        {"games/update_match_votes", "POST", &SampleData::updateMatchVotes},
        {"games/update_item", "POST", &SampleData::updateItem},
        {"games/match_votes", "POST", &SampleData::matchVotes},
        {"post_message", "POST", &SampleData::postMessage},
        {"messages", "POST", &SampleData::messages},
        {"flag_message", "POST", &SampleData::flagMessage},
        {"leaderboard", "POST", &SampleData::leaderboard},
        {"", "GET", &SampleData::apiRoot},
        {"items_create", "POST", &SampleData::itemsCreate},
        {"items_edit", "POST", &SampleData::itemsEdit},
        {"games_create", "POST", &SampleData::gamesCreate},
        {"games_edit", "POST", &SampleData::gamesEdit},
        {"games/match_cms", "POST", &SampleData::gameMatches},
        {"item_image", "POST", &SampleData::itemImage},
        {"topics_create", "POST", &SampleData::topicsCreate},
        {"matches", "POST", &SampleData::matchesCreate},
        {"matches_edit", "POST", &SampleData::matchesEdit},
        {"items_topic", "POST", &SampleData::itemsTopic},
        {"verify_access_code", "POST", &SampleData::verifyAccessCode},
        {"add_player", "POST", &SampleData::addPlayer},
        {"add_bb_pool", "POST", &SampleData::addBBPool},
        {"add_end_edition", "POST", &SampleData::addEndEdition},
        {"categories", "GET", &SampleData::categories},
        {"topics", "GET", &SampleData::topics},
        {"faq", "GET", &SampleData::faq},
        {"terms", "GET", &SampleData::terms},
        {"policy", "GET", &SampleData::policy},
    };
    const Route* route = nullptr;
    bool pathKnown = false;
    for (const auto& r : routes) {
        if (path != r.path) continue;
        // Remembers a path that exists under another method, which turns the answer from 404 into
        // 405. For example, GET on "login" gives 405 and GET on "logins" gives 404.
        pathKnown = true;
        if (method == r.method) route = &r;
    }
    if (!route) return codeReply(pathKnown ? 405 : 404, pathKnown ? "METHOD_NOT_ALLOWED" : "NOT_FOUND");

    // The client attaches "{}" even to its GET requests; a GET may also come without a body.
    rapidjson::Document doc;
    const bool isGet = method == "GET";
    // Only a GET may leave its body empty. A POST without one fails to parse and gets 400, and so
    // does any body whose root is not an object.
    if (!(isGet && body.empty())) {
        doc.Parse(body.c_str(), body.size());
        if (doc.HasParseError() || !doc.IsObject()) return codeReply(400, "BAD_REQUEST");
    }
    // Without a parse the document is a JSON null, so the handler gets a null body, and a required
    // member would then be reported as missing.
    Request request(doc.IsObject() ? &doc : nullptr);
    // Taken after parsing and held while the handler runs, so handlers see and change the lists
    // one at a time. A handler or helper must not lock mutex_ again, as std::mutex is not
    // recursive; calling setSiteRoot or load from one would block.
    std::lock_guard<std::mutex> lock(mutex_);
    return (this->*(route->handler))(request);
}

// ---------------------------------------------------------------------------
// Accounts

SampleReply SampleData::login(Request& r) {
    const std::string username = r.text("username");
    const std::string password = r.text("password");
    // The fault check comes before the search, so a missing password is a 400 and not a failed
    // login.
    if (r.failed()) return r.badRequest();
    for (auto& a : accounts_) {
        if (a.username != username) continue;
        // An account without a password cannot sign in, even if an empty one is sent. Leaving the
        // loop here gives the same reply as an unknown name.
        if (a.password.empty() || !sameSecret(a.password, password)) break;
        signedIn_ = a.userId;
        return {200, accountReply(a, "LOGIN_SUCCESS")};
    }
    return codeReply(401, "LOGIN_FAILED");
}

SampleReply SampleData::registerAppleId(Request& r) {
    // The request carries no proof of the Apple identity; the sample server takes the id as given.
    const std::string appleId = r.optText("apple_id");
    const std::string email = r.optText("email");
    // Read only for its type check; the value is not used.
    r.optText("device_token");
    if (r.failed()) return r.badRequest();
    // The id is read as optional, so a missing one ends up here and the reply has no "member" to
    // name it.
    if (appleId.empty() || appleId.size() > kMaxText) return codeReply(400, "BAD_REQUEST");
    Account* account = nullptr;
    for (auto& a : accounts_)
        if (!a.appleId.empty() && a.appleId == appleId) account = &a;
    // The first request with an id creates the account and later ones find it again, so repeating
    // the call adds no second account. It has no username, which keeps it off the general
    // leaderboard.
    if (!account) {
        Account a;
        a.userId = nextId(nextAccount_);
        a.appleId = appleId;
        accounts_.push_back(std::move(a));
        // Taken after the insertion, so that the changes below reach the stored record and not the
        // local one.
        account = &accounts_.back();
    }
    // Fills in the address once; a different one sent later does not replace it.
    if (account->email.empty() && !email.empty()) account->email = email;
    signedIn_ = account->userId;
    return {200, accountReply(*account, "REGISTER_SUCCESS")};
}

SampleReply SampleData::loginFacebook(Request& r) {
    // Checks that the token is there and is a string, so a malformed request still gets 400 and
    // not 401.
    r.text("social_token");
    if (r.failed()) return r.badRequest();
    // A Facebook token cannot be checked without Facebook, so it never signs anyone in here.
    return codeReply(401, "LOGIN_FAILED");
}

SampleReply SampleData::registerUser(Request& r) {
    const std::string username = r.nonEmpty("username");
    const std::string password = r.nonEmpty("password");
    const std::string firstName = r.text("first_name");
    const std::string lastName = r.text("last_name");
    const std::string email = r.text("email");
    if (r.failed()) return r.badRequest();
    // All members are checked before this, and nothing is added when the name or address is taken.
    // Empty addresses are not compared, so several users may register without one.
    for (const auto& a : accounts_) {
        if (a.username == username || (!email.empty() && a.email == email)) return codeReply(409, "USER_EXISTS");
    }
    Account a;
    a.userId = nextId(nextAccount_);
    a.username = username;
    a.password = password;
    a.firstName = firstName;
    a.lastName = lastName;
    a.email = email;
    // Stores a copy, so `a` can still be read for the sign-in and the reply below.
    accounts_.push_back(a);
    // The sign-up screen grants its BB$ right after registering, before any sign-in.
    signedIn_ = a.userId;
    return objectReply(200, {{"code", "REGISTER_SUCCESS"}, {"user_id", a.userId}});
}

SampleReply SampleData::recovery(Request& r) {
    const std::string email = r.nonEmpty("email");
    if (r.failed()) return r.badRequest();
    for (const auto& a : accounts_)
        if (a.email == email) return codeReply(200, "RECOVERY_SUCCESS");
    return codeReply(404, "EMAIL_NOT_FOUND");
}

SampleReply SampleData::editProfile(Request& r) {
    const std::string email = r.text("email");
    const std::string password = r.text("password");
    const std::string firstName = r.text("first_name");
    const std::string lastName = r.text("last_name");
    r.optText("picture");  // user pictures are not kept by the sample server
    if (r.failed()) return r.badRequest();
    // The request names no user: it changes the account signed in on this server.
    Account* a = findAccount(signedIn_);
    if (!a) return codeReply(401, "NOT_SIGNED_IN");
    // Compares addresses of records, not ids, to skip the user's own entry; sending back an
    // unchanged email is therefore no conflict.
    for (const auto& other : accounts_)
        if (&other != a && !email.empty() && other.email == email) return codeReply(409, "EMAIL_IN_USE");
    // An empty email or password means keep the old one. The names below have no such rule, and an
    // empty text erases them.
    if (!email.empty()) a->email = email;
    if (!password.empty()) a->password = password;
    a->firstName = firstName;
    a->lastName = lastName;
    return codeReply(200, "EDIT_PROFILE_SUCCESS");
}

SampleReply SampleData::updateBB(Request& r) {
    const std::string userId = r.text("user_id");
    // This is a change and not the new balance: with 100 stored, "-30" leaves 70, and "-101" is
    // refused with 409, leaving the 100 untouched.
    const long long change = r.number("bb", -kMaxAmount, kMaxAmount);
    if (r.failed()) return r.badRequest();
    Account* a = findAccount(userId);
    if (!a) return codeReply(404, "USER_NOT_FOUND");
    // An unknown user gets 404 and a known one who is not signed in gets 403, so the order of
    // these two checks decides the reply.
    if (!isSignedIn(userId)) return codeReply(403, "NOT_SIGNED_IN");
    const long long balance = a->bb + change;
    if (balance < 0) return codeReply(409, "BB_NOT_ENOUGH");
    if (balance > kMaxAmount) return codeReply(400, "BAD_REQUEST");
    a->bb = balance;
    return objectReply(200, {{"code", "BB_SUCCESS"}, {"bb", std::to_string(a->bb)}});
}

SampleReply SampleData::updatePrizes(Request& r) {
    const std::string userId = r.text("user_id");
    const long long change = r.number("prizes", -kMaxAmount, kMaxAmount);
    if (r.failed()) return r.badRequest();
    Account* a = findAccount(userId);
    if (!a) return codeReply(404, "USER_NOT_FOUND");
    if (!isSignedIn(userId)) return codeReply(403, "NOT_SIGNED_IN");
    // Unlike the balance in updateBB, this value may drop below zero: 10 with a change of "-25"
    // becomes -15.
    const long long points = a->prized + change;
    if (points < -kMaxAmount || points > kMaxAmount) return codeReply(400, "BAD_REQUEST");
    a->prized = points;
    return objectReply(200, {{"code", "PRIZES_UPDATE_SUCCESS"}, {"prized", std::to_string(a->prized)}});
}

// ---------------------------------------------------------------------------
// Games, matches and votes

SampleReply SampleData::games(Request& r) {
    // Three requests share this path and differ only in their keys.
    std::vector<const Game*> found;
    // The key that is present picks the request, with "id" ahead of "user_id". An id without a
    // game gives an empty array and status 200, not 404.
    if (r.has("id")) {
        const std::string id = r.text("id");
        if (r.failed()) return r.badRequest();
        if (const Game* g = findGame(id)) found.push_back(g);
    } else if (r.has("user_id")) {
        const std::string userId = r.text("user_id");
        const std::string type = r.text("type");
        // Left out, this is an empty text and selects the games whose own byobType is empty.
        const std::string byobType = r.optText("byob_type");
        if (r.failed()) return r.badRequest();
        const Account* a = findAccount(userId);
        for (const auto& g : games_) {
            // An unknown user matches nothing and gets an empty list.
            if (!a || g.type != type || g.byobType != byobType) continue;
            // A user's games are those entered through postUserGame or listed in the account file,
            // and also those the user owns.
            if (a->joined.count(g.id) || g.ownerId == userId) found.push_back(&g);
        }
    } else {
        const std::string type = r.text("type");
        const std::string byobType = r.text("byob_type");
        if (r.failed()) return r.badRequest();
        for (const auto& g : games_)
            if (g.type == type && g.byobType == byobType) found.push_back(&g);
    }
    // Joined by hand because gameJson already returns finished objects. No game gives "[]", and
    // the comma goes before each entry but the first.
    std::string out = "[";
    for (size_t i = 0; i < found.size(); ++i) {
        if (i) out += ",";
        out += gameJson(*found[i]);
    }
    out += "]";
    return {200, out};
}

SampleReply SampleData::gameMatches(Request& r) {
    const std::string gameId = r.text("game_id");
    if (r.failed()) return r.badRequest();
    const Game* g = findGame(gameId);
    if (!g) return codeReply(404, "GAME_NOT_FOUND");
    return {200, matchesJson(*g)};
}

SampleReply SampleData::postUserGame(Request& r) {
    const std::string userId = r.text("user_id");
    const std::string gameId = r.text("game_id");
    // The upper limits of the two counts keep the casts to int below from losing anything.
    const long long right = r.number("right_answers", 0, 10000);
    const long long wrong = r.number("wrong_answers", 0, 10000);
    // A missing "bb" and a "bb" of 0 are different requests: the first leaves the stored amount
    // alone, the second sets it to 0.
    const long long bb = r.has("bb") ? r.number("bb", -kMaxAmount, kMaxAmount) : 0;
    if (r.failed()) return r.badRequest();
    Account* a = findAccount(userId);
    if (!a) return codeReply(404, "USER_NOT_FOUND");
    if (!isSignedIn(userId)) return codeReply(403, "NOT_SIGNED_IN");
    if (!findGame(gameId)) return codeReply(404, "GAME_NOT_FOUND");
    a->joined.insert(gameId);
    // Each pair of game and user has one row here, made with zeros on the first call and reused
    // afterwards.
    Result* row = nullptr;
    for (auto& res : results_)
        if (res.gameId == gameId && res.userId == userId) row = &res;
    if (!row) {
        results_.push_back({gameId, userId, 0, 0, 0});
        row = &results_.back();
    }
    // Entering sends zeros; the end of the game sends the user's whole result.
    row->rightAnswers = static_cast<int>(right);
    // Replaces the count and does not add to it. Entering with 0 and 0 and finishing with 5 and 2
    // leaves 5 and 2, and sending the result twice changes nothing.
    row->wrongAnswers = static_cast<int>(wrong);
    if (r.has("bb")) row->bb = bb;
    return codeReply(200, "POST_USER_GAME_SUCCESS");
}

SampleReply SampleData::updateMatchVotes(Request& r) {
    const std::string gameId = r.text("game_id");
    const std::string itemId = r.text("item_id");
    // Despite its key this is an amount to add: 10 stored and "3" sent make 13. The lower limit of
    // 0 means votes cannot be taken back.
    const long long votes = r.number("current_votes", 0, 1000000);
    const long long round = r.number("round", 1, 64);
    if (r.failed()) return r.badRequest();
    const Game* g = findGame(gameId);
    if (!g) return codeReply(404, "GAME_NOT_FOUND");
    // The item must be in a match of this game; being a known item is not enough.
    if (!gameHasItem(*g, itemId)) return codeReply(404, "ITEM_NOT_FOUND");
    for (auto& v : votes_) {
        if (v.gameId == gameId && v.itemId == itemId && v.round == round) {
            v.votes += votes;
            return codeReply(200, "VOTES_SUCCESS");
        }
    }
    // Reached when the item has no votes in this round yet, so the first vote creates the row and
    // later ones find it above.
    votes_.push_back({gameId, itemId, static_cast<int>(round), votes});
    return codeReply(200, "VOTES_SUCCESS");
}

SampleReply SampleData::matchVotes(Request& r) {
    const std::string gameId = r.text("game_id");
    // Accepts 0 although updateMatchVotes starts at 1, so round 0 can find only rows that came
    // from votes.json.
    const long long round = r.number("round", 0, 64);
    if (r.failed()) return r.badRequest();
    if (!findGame(gameId)) return codeReply(404, "GAME_NOT_FOUND");
    return {200, jsonText([&](Writer& w) {
                w.StartArray();
                for (const auto& v : votes_) {
                    if (v.gameId != gameId || v.round != round) continue;
                    putObject(w, {{"item_id", v.itemId},
                                  {"round_number", std::to_string(v.round)},
                                  {"current_votes", std::to_string(v.votes)}});
                }
                w.EndArray();
            })};
}

SampleReply SampleData::updateItem(Request& r) {
    const std::string itemId = r.text("item_id");
    // All four counts are optional and default to 0, so a request may report just a win. The
    // values are added to the totals, not stored in their place.
    const long long brackets = r.has("total_brackets") ? r.number("total_brackets", 0, 1000) : 0;
    const long long rows = r.has("total_8inaRow") ? r.number("total_8inaRow", 0, 1000) : 0;
    const long long win = r.has("win") ? r.number("win", 0, 1000) : 0;
    const long long losses = r.has("losses") ? r.number("losses", 0, 1000) : 0;
    if (r.failed()) return r.badRequest();
    Item* item = findItem(itemId);
    if (!item) return codeReply(404, "ITEM_NOT_FOUND");
    item->totalBrackets += static_cast<int>(brackets);
    item->total8inaRow += static_cast<int>(rows);
    item->wins += static_cast<int>(win);
    item->losses += static_cast<int>(losses);
    return codeReply(200, "ITEM_UPDATE_SUCCESS");
}

// ---------------------------------------------------------------------------
// Chat and leaderboards

SampleReply SampleData::postMessage(Request& r) {
    const std::string gameId = r.text("game_id");
    const std::string userId = r.text("user_id");
    const std::string text = r.nonEmpty("message");
    if (r.failed()) return r.badRequest();
    if (!findGame(gameId)) return codeReply(404, "GAME_NOT_FOUND");
    if (!findAccount(userId)) return codeReply(404, "USER_NOT_FOUND");
    // Checked after the account lookup, so that a user can post only under the id that is signed
    // in.
    if (!isSignedIn(userId)) return codeReply(403, "NOT_SIGNED_IN");
    Message m;
    m.id = nextId(nextMessage_);
    m.gameId = gameId;
    m.userId = userId;
    // Uses the clock and not start_, so with a fixed start time new messages may be dated far from
    // the loaded ones.
    m.datetime = formatDate(std::time(nullptr));
    m.text = text;
    messages_.push_back(std::move(m));
    return codeReply(200, "MESSAGE_SUCCESS");
}

SampleReply SampleData::messages(Request& r) {
    const std::string gameId = r.text("game_id");
    // No caller fills the paging keys; they are accepted and the whole chat is answered.
    r.optText("to");
    r.optText("from");
    r.optText("from_id");
    if (r.failed()) return r.badRequest();
    if (!findGame(gameId)) return codeReply(404, "GAME_NOT_FOUND");
    return {200, jsonText([&](Writer& w) {
                w.StartArray();
                for (const auto& m : messages_) {
                    // A flagged message stays in the list and is merely left out here, so its id
                    // is not given to another message.
                    if (m.gameId != gameId || m.flagged) continue;
                    const Account* a = findAccount(m.userId);
                    // An author without an account is sent with an empty username, and the message
                    // itself is still shown.
                    putObject(w, {{"id", m.id},
                                  {"datetime", m.datetime},
                                  {"message", m.text},
                                  {"user_id", m.userId},
                                  {"username", a ? a->username : ""}});
                }
                w.EndArray();
            })};
}

SampleReply SampleData::flagMessage(Request& r) {
    const std::string id = r.text("message_id");
    if (r.failed()) return r.badRequest();
    for (auto& m : messages_) {
        if (m.id != id) continue;
        // A single flag hides the message from everyone. Nothing here lowers it again, and
        // flagging twice has the same effect as once.
        m.flagged = true;
        return codeReply(200, "FLAG_SUCCESS");
    }
    return codeReply(404, "MESSAGE_NOT_FOUND");
}

SampleReply SampleData::leaderboard(Request& r) {
    const std::string gameId = r.optText("game_id");
    const std::string categoryId = r.optText("category_id");
    const std::string topicId = r.optText("topic_id");
    if (r.failed()) return r.badRequest();
    struct Row {
        std::string userId;
        long long points = 0, right = 0, wrong = 0, bb = 0;
    };
    std::vector<Row> rows;
    // Without any of the three filters the board comes from the accounts, and its points are the
    // `prized` values. With a filter the points are right answers, so the two kinds of board do
    // not share a scale.
    if (gameId.empty() && categoryId.empty() && topicId.empty()) {
        for (const auto& a : accounts_)
            if (!a.username.empty()) rows.push_back({a.userId, a.prized, a.rightAnswers, a.wrongAnswers, a.bb});
    } else {
        // A game's board, or the sum of the boards of the games of a category or topic.
        for (const auto& res : results_) {
            const Game* g = findGame(res.gameId);
            // The filters given must all match, and an empty one is not applied. Results whose
            // game no longer can be found are skipped.
            if (!g || (!gameId.empty() && g->id != gameId) || (!categoryId.empty() && g->categoryId != categoryId) ||
                (!topicId.empty() && g->topicId != topicId))
                continue;
            // Gathers one row per user. Someone with 3 right answers in one game and 5 in another
            // of the same topic gets a single row with 8 points.
            auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& x) { return x.userId == res.userId; });
            // Only the id is given; the four counts start at 0 through their defaults in Row,
            // ready for the additions below.
            if (it == rows.end()) it = rows.insert(rows.end(), Row{res.userId});
            it->points += res.rightAnswers;
            it->right += res.rightAnswers;
            it->wrong += res.wrongAnswers;
            it->bb += res.bb;
        }
    }
    // Highest points first. The sort is stable, so users with equal points keep the order in which
    // their rows were added, and the board looks the same on each request.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.points > b.points; });
    return {200, jsonText([&](Writer& w) {
                w.StartArray();
                for (const auto& row : rows) {
                    const Account* a = findAccount(row.userId);
                    putObject(w, {{"user_id", row.userId},
                                  {"username", a ? a->username : ""},
                                  {"LBs", std::to_string(row.points)},
                                  {"total", std::to_string(row.right + row.wrong)},
                                  {"right_answers", std::to_string(row.right)},
                                  {"wrong_answers", std::to_string(row.wrong)},
                                  {"bb", std::to_string(row.bb)}});
                }
                w.EndArray();
            })};
}

SampleReply SampleData::apiRoot(Request&) { return codeReply(200, "OK"); }

// ---------------------------------------------------------------------------
// The game editor's requests

SampleReply SampleData::itemsCreate(Request& r) {
    const std::string description = r.nonEmpty("description");
    const std::string information = r.text("information");
    // Sent as "long_description" and stored as longInformation, which matchesJson returns under
    // "item_long_information".
    const std::string longDescription = r.text("long_description");
    const std::string url = r.text("url");
    const std::string topicId = r.text("topic_id");
    if (r.failed()) return r.badRequest();
    // Any signed-in user may create an item. The topic is checked next, and the id is drawn only
    // once nothing can be refused.
    if (signedIn_.empty()) return codeReply(401, "NOT_SIGNED_IN");
    if (std::none_of(topics_.begin(), topics_.end(), [&](const Topic& t) { return t.id == topicId; }))
        return codeReply(404, "TOPIC_NOT_FOUND");
    Item item;
    item.id = nextId(nextItem_);
    item.description = description;
    item.information = information;
    item.longInformation = longDescription;
    item.url = url;
    item.topicId = topicId;
    // Remembers who created the item, which itemsEdit and itemImage compare with the signed-in
    // user. load does not set this field.
    item.creatorId = signedIn_;
    items_.push_back(item);
    return idReply("ITEMS_SUCCESS", item.id);
}

SampleReply SampleData::itemsEdit(Request& r) {
    const std::string description = r.nonEmpty("description");
    const std::string information = r.text("information");
    const std::string longDescription = r.text("long_description");
    const std::string url = r.text("url");
    const std::string topicId = r.text("topic_id");
    const std::string id = r.text("id");
    if (r.failed()) return r.badRequest();
    Item* item = findItem(id);
    if (!item) return codeReply(404, "ITEM_NOT_FOUND");
    // Only the creator may edit. Past this point the five fields are replaced together, so a form
    // has to send the old values of those that should stay.
    if (!isSignedIn(item->creatorId)) return codeReply(403, "NOT_OWNER");
    item->description = description;
    item->information = information;
    item->longInformation = longDescription;
    item->url = url;
    item->topicId = topicId;
    return codeReply(200, "ITEMS_SUCCESS");
}

SampleReply SampleData::fillGame(Request& r, Game& g, bool creating) {
    // Works on a copy, so a request refused at any later step leaves the game as it was. Fields
    // that the form lacks, such as the id, the matches and the pool, are carried over from `g`.
    Game next = g;
    next.description = r.nonEmpty("description");
    // Turning the number back into text also tidies it: "+8" and "008" are both stored as "8".
    next.bracketsQuantity = std::to_string(r.number("brackets_quantity", 2, 64));
    next.categoryId = r.text("category_id");
    next.topicId = r.text("topic_id");
    next.startDate = r.nonEmpty("start_date");
    next.endDate = r.nonEmpty("end_date");
    next.accessCode = r.text("access_code");
    next.entryFee = std::to_string(r.number("entry_fee", 0, kMaxAmount));
    next.players = std::to_string(r.number("players", 0, 100000));
    next.placesPaid = std::to_string(r.number("places_paid", 0, 100000));
    next.byobType = r.text("byob_type");
    // Required and checked to be a string, but not stored; the same holds for "duration_per_round"
    // below.
    r.text("privacy");
    next.firstRoundOnly = std::to_string(r.number("first_round_only", 0, 1));
    const std::string ownerId = r.text("owner_id");
    next.status = r.nonEmpty("status");
    next.type = r.nonEmpty("type");
    r.text("duration_per_round");
    next.actualRound = std::to_string(r.number("actual_round", 1, 64));
    next.gameStyle = r.nonEmpty("game_style");
    if (r.failed()) return r.badRequest();
    if (next.byobType != "real" && next.byobType != "fantasy") return codeReply(400, "BAD_REQUEST");
    // The owner named in the form must be the one signed in. For an edit it must also be the
    // present owner, so a game cannot be passed to somebody else.
    if (!isSignedIn(ownerId) || (!creating && g.ownerId != ownerId)) return codeReply(403, "NOT_OWNER");
    if (std::none_of(categories_.begin(), categories_.end(), [&](const Category& c) { return c.id == next.categoryId; }))
        return codeReply(404, "CATEGORY_NOT_FOUND");
    if (std::none_of(topics_.begin(), topics_.end(), [&](const Topic& t) { return t.id == next.topicId; }))
        return codeReply(404, "TOPIC_NOT_FOUND");
    // No code means an open game, and any number of games may have none. A code in use must be
    // unique, but the game's own is skipped, so an edit can send it back unchanged. A new game
    // still has an empty id here and is compared with all the others.
    if (!next.accessCode.empty()) {
        for (const auto& other : games_)
            if (other.id != g.id && other.accessCode == next.accessCode) return codeReply(409, "ACCESS_CODE_IN_USE");
    }
    next.ownerId = ownerId;
    // The only write to the caller's game, made after the last check.
    g = std::move(next);
    return codeReply(200, "GAMES_SUCCESS");
}

SampleReply SampleData::gamesCreate(Request& r) {
    Game g;
    // The form does not carry these three values, so they are set before fillGame copies the game.
    g.actualPlayers = "0";
    g.bbInPool = "0";
    g.endEdition = kNotClosed;
    SampleReply reply = fillGame(r, g, true);
    // The id is drawn and the game stored after this test, so a refused form uses up no number.
    if (reply.status != 200) return reply;
    g.id = nextId(nextGame_);
    games_.push_back(g);
    // Takes the place of fillGame's own success reply, which has no id.
    return idReply("GAMES_SUCCESS", g.id);
}

SampleReply SampleData::gamesEdit(Request& r) {
    // The full form carries the keys of games_create; the short one only a new end date.
    const std::string id = r.text("id");
    if (r.failed()) return r.badRequest();
    Game* g = findGame(id);
    // The missing "description" marks the short form. A full form that lacks it is therefore taken
    // as a change of the end date alone.
    if (!r.has("description")) {
        const std::string endDate = r.nonEmpty("end_date");
        if (r.failed()) return r.badRequest();
        // The short form checks its date before this, so a bad date is a 400 even for an unknown
        // game. The full form below looks at the game first.
        if (!g) return codeReply(404, "GAME_NOT_FOUND");
        if (!isSignedIn(g->ownerId)) return codeReply(403, "NOT_OWNER");
        g->endDate = endDate;
        return codeReply(200, "GAMES_SUCCESS");
    }
    if (!g) return codeReply(404, "GAME_NOT_FOUND");
    // Passes the stored game itself, which fillGame overwrites only on success.
    return fillGame(r, *g, false);
}

SampleReply SampleData::itemImage(Request& r) {
    r.nonEmpty("picture");
    const std::string itemId = r.text("item_id");
    if (r.failed()) return r.badRequest();
    const Item* item = findItem(itemId);
    if (!item) return codeReply(404, "ITEM_NOT_FOUND");
    // Checks the same ownership as itemsEdit, so the reply codes are those of a real upload.
    if (!isSignedIn(item->creatorId)) return codeReply(403, "NOT_OWNER");
    // Pictures are not kept: the sample server serves no user pictures.
    return codeReply(200, "ITEM_PICTURE_SUCCESS");
}

SampleReply SampleData::topicsCreate(Request& r) {
    const std::string categoryId = r.text("category_id");
    const std::string description = r.nonEmpty("description");
    r.text("private");
    if (r.failed()) return r.badRequest();
    if (signedIn_.empty()) return codeReply(401, "NOT_SIGNED_IN");
    if (std::none_of(categories_.begin(), categories_.end(), [&](const Category& c) { return c.id == categoryId; }))
        return codeReply(404, "CATEGORY_NOT_FOUND");
    // The braces fill id, description and category in that order, the same as in load.
    Topic t{nextId(nextTopic_), description, categoryId};
    topics_.push_back(t);
    return idReply("TOPICS_SUCCESS", t.id);
}

SampleReply SampleData::matchesCreate(Request& r) {
    const std::string gameId = r.text("game_id");
    const std::string a = r.text("item_id_1");
    const std::string b = r.text("item_id_2");
    const std::string right = r.text("right_answer");
    const long long round = r.number("round_number", 1, 64);
    if (r.failed()) return r.badRequest();
    Game* g = findGame(gameId);
    if (!g) return codeReply(404, "GAME_NOT_FOUND");
    if (!isSignedIn(g->ownerId)) return codeReply(403, "NOT_OWNER");
    if (!findItem(a) || !findItem(b)) return codeReply(404, "ITEM_NOT_FOUND");
    // Allowed are an empty text, "0" or one of the two items. For a match of "4" and "9", "9" is
    // accepted and "7" refused; an empty text is stored as "0" below.
    if (!right.empty() && right != "0" && right != a && right != b) return codeReply(400, "BAD_REQUEST");
    Match m;
    m.id = nextId(nextMatch_);
    m.round = std::to_string(round);
    // Copied once from the game. A later change of the game's end date does not move the matches
    // already made.
    m.finishDatetime = g->endDate;
    m.rightAnswer = right.empty() ? "0" : right;
    m.itemA = a;
    m.itemB = b;
    // The match is added at the end, and matchesJson sends matches in that order, whatever their
    // round.
    g->matches.push_back(m);
    return idReply("MATCHES_SUCCESS", m.id);
}

SampleReply SampleData::matchesEdit(Request& r) {
    const std::string matchId = r.text("match_id");
    const std::string gameId = r.text("game_id");
    const std::string a = r.text("item_id_1");
    const std::string b = r.text("item_id_2");
    const std::string right = r.text("right_answer");
    const long long round = r.number("round_number", 1, 64);
    if (r.failed()) return r.badRequest();
    Game* g = findGame(gameId);
    if (!g) return codeReply(404, "GAME_NOT_FOUND");
    if (!isSignedIn(g->ownerId)) return codeReply(403, "NOT_OWNER");
    if (!findItem(a) || !findItem(b)) return codeReply(404, "ITEM_NOT_FOUND");
    if (!right.empty() && right != "0" && right != a && right != b) return codeReply(400, "BAD_REQUEST");
    // Searches this game only, so the id of a match in another game gives 404. All checks are done
    // before the loop, and a match is changed either completely or not at all; its finish time is
    // kept.
    for (auto& m : g->matches) {
        if (m.id != matchId) continue;
        m.itemA = a;
        m.itemB = b;
        m.rightAnswer = right.empty() ? "0" : right;
        m.round = std::to_string(round);
        return codeReply(200, "MATCHES_SUCCESS");
    }
    return codeReply(404, "MATCH_NOT_FOUND");
}

SampleReply SampleData::itemsTopic(Request& r) {
    const std::string topicId = r.text("topic_id");
    if (r.failed()) return r.badRequest();
    // An unknown topic is a 404, while a known one without items gives an empty "items" list.
    if (std::none_of(topics_.begin(), topics_.end(), [&](const Topic& t) { return t.id == topicId; }))
        return codeReply(404, "TOPIC_NOT_FOUND");
    return {200, jsonText([&](Writer& w) {
                w.StartObject();
                w.Key("items");
                w.StartArray();
                for (const auto& item : items_) {
                    if (item.topicId != topicId) continue;
                    putObject(w, {{"id", item.id},
                                  {"description", item.description},
                                  {"information", item.information},
                                  {"profile_picture",
                                   item.pictures.empty() ? std::string() : site(item.pictures.front())}});
                }
                w.EndArray();
                w.EndObject();
            })};
}

SampleReply SampleData::verifyAccessCode(Request& r) {
    // An empty code has to be refused before the search, because it would match each game that has
    // none.
    const std::string code = r.nonEmpty("access_code");
    if (r.failed()) return r.badRequest();
    // Both outcomes have status 200, so the caller must read "code" to tell a code already taken
    // from a free one.
    for (const auto& g : games_)
        if (g.accessCode == code) return codeReply(200, "ACCESS_CODE_IN_USE");
    return codeReply(200, "ACCESS_CODE_SUCCESS");
}

SampleReply SampleData::addPlayer(Request& r) {
    const std::string gameId = r.text("game_id");
    const long long added = r.number("players", 1, 1000);
    if (r.failed()) return r.badRequest();
    Game* g = findGame(gameId);
    if (!g) return codeReply(404, "GAME_NOT_FOUND");
    // Player counts are stored as text and parsed for the sum. A count that holds no number leaves
    // `now` at 0.
    long long now = 0, room = 0;
    parseNumber(g->actualPlayers, now);
    // A limit of 0, or one that is no number, means there is no limit. With "8" allowed and "7"
    // entered, adding 1 fits exactly and adding 2 is refused with 409.
    if (parseNumber(g->players, room) && room > 0 && now + added > room) return codeReply(409, "GAME_FULL");
    g->actualPlayers = std::to_string(now + added);
    return codeReply(200, "PLAYERS_SUCCESS");
}

SampleReply SampleData::addBBPool(Request& r) {
    const std::string gameId = r.text("game_id");
    // The lower limit of 0 means that this request can only raise the pool, never lower it.
    const long long amount = r.number("bb_in_pool", 0, kMaxAmount);
    if (r.failed()) return r.badRequest();
    Game* g = findGame(gameId);
    if (!g) return codeReply(404, "GAME_NOT_FOUND");
    long long pool = 0;
    parseNumber(g->bbInPool, pool);
    // Tested before the pool is written, so a refused amount leaves it alone. With "50" stored,
    // "25" makes "75".
    if (pool + amount > kMaxAmount) return codeReply(400, "BAD_REQUEST");
    g->bbInPool = std::to_string(pool + amount);
    return codeReply(200, "POOL_SUCCESS");
}

SampleReply SampleData::addEndEdition(Request& r) {
    const std::string gameId = r.text("game_id");
    const std::string endEdition = r.nonEmpty("end_edition");
    if (r.failed()) return r.badRequest();
    Game* g = findGame(gameId);
    if (!g) return codeReply(404, "GAME_NOT_FOUND");
    if (!isSignedIn(g->ownerId)) return codeReply(403, "NOT_OWNER");
    // Stored as sent, without a check of the date format, and returned by gameJson from then on.
    g->endEdition = endEdition;
    return codeReply(200, "END_EDITION_SUCCESS");
}

// ---------------------------------------------------------------------------
// Reads without parameters

SampleReply SampleData::categories(Request&) {
    // The icons pass through site() here, so the stored texts keep their marker and follow a later
    // setSiteRoot.
    return {200, jsonText([&](Writer& w) {
                w.StartArray();
                for (const auto& c : categories_)
                    putObject(w, {{"id", c.id},
                                  {"description", c.description},
                                  {"icon", site(c.icon)},
                                  {"icon_instant", site(c.iconInstant)},
                                  {"color", c.color},
                                  {"icon_small", site(c.iconSmall)},
                                  {"icon_small2", site(c.iconSmall2)}});
                w.EndArray();
            })};
}

SampleReply SampleData::topics(Request&) {
    // Topics come in the order of the file, followed by those added through topicsCreate.
    return {200, jsonText([&](Writer& w) {
                w.StartArray();
                for (const auto& t : topics_)
                    putObject(w, {{"id", t.id}, {"description", t.description}, {"category_id", t.categoryId}});
                w.EndArray();
            })};
}

SampleReply SampleData::faq(Request&) {
    return {200, jsonText([&](Writer& w) {
                w.StartArray();
                for (const auto& f : faqs_)
                    putObject(w, {{"id", f.id}, {"question", f.question}, {"answer", f.answer}});
                w.EndArray();
            })};
}

// Sent as one object with a single "detail" member, unlike the arrays of the reads above; policy
// uses the same shape.
SampleReply SampleData::terms(Request&) { return objectReply(200, {{"detail", terms_}}); }

SampleReply SampleData::policy(Request&) { return objectReply(200, {{"detail", policy_}}); }

}  // namespace sampleserver
