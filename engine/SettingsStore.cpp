/*
 * Keeps settings as text in a sorted map and rewrites the whole file from that map on a flush. The
 * constructor loads the file through decode. Typed getters parse the text found under a key and
 * fall back to the caller's default; typed setters turn the value into text and pass it to put,
 * which marks the store dirty. The shared store sits in g_instance, and both ways of opening it
 * register the background flush. Damaged input is refused as a whole, so a store starts with a
 * complete file or empty.
 */
#include "engine/SettingsStore.h"

#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace engine {

namespace {

// An array rather than a pointer, because decode takes its length with sizeof. The record count
// follows the trailing space directly.
const char kHeaderWord[] = "zarvel-settings 1 ";

std::unique_ptr<SettingsStore> g_instance;
SettingsStore::BeforeRenameHook g_beforeRename;

// Succeeds only when the number takes up the whole text: "12x" stops at the x, so res.ptr falls
// short of end. Leading spaces and out-of-range numbers fail too.
template <typename T>
bool parseWhole(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// Decimal digits up to `sep`; the value must fit what is left of the input.
bool readLength(const std::string& in, std::size_t& pos, char sep, std::size_t& out) {
    std::size_t start = pos;
    std::size_t value = 0;
    while (pos < in.size() && in[pos] >= '0' && in[pos] <= '9') {
        // A thirteenth digit is refused, which bounds the value before the multiplication can run
        // away on a damaged file.
        if (pos - start >= 12) return false;
        value = value * 10 + static_cast<std::size_t>(in[pos] - '0');
        ++pos;
    }
    if (pos == start || pos >= in.size() || in[pos] != sep) return false;
    ++pos;
    // Callers can then take a substring of this length and advance pos without leaving the input.
    // It suits the record count as well, since a record is longer than one byte.
    if (value > in.size() - pos) return false;
    out = value;
    return true;
}

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take only part of the bytes, so the loop goes on from where it stopped; an
        // interrupted call is repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// "settings.kv" gives ".", "/settings.kv" gives "/" and "/data/settings.kv" gives "/data".
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is not reported: the new file is already in place by the time this runs.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

template <typename T>
std::string numberText(T value, int precision) {
    char buf[64];
    // to_chars adds no terminator, so the end comes from res.ptr. Like from_chars it ignores the
    // locale, so the decimal point is the same on writing and reading.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    return std::string(buf, res.ptr);
}

// Sets written without a flush (paid bets, submitted picks) must survive a kill in the background.
void registerBackgroundFlush() {
    // The callback looks up g_instance when it runs instead of capturing a pointer, so it stays
    // valid after the store is replaced or destroyed.
    Application::setBackgroundFlush([] {
        if (g_instance) g_instance->flush();
    });
}

}  // namespace

// --- instance

SettingsStore* SettingsStore::getInstance() {
    if (!g_instance) {
        g_instance.reset(new SettingsStore(FileUtils::getInstance()->getWritablePath() + "settings.kv"));
        registerBackgroundFlush();
    }
    return g_instance.get();
}

void SettingsStore::destroyInstance() { g_instance.reset(); }

SettingsStore* SettingsStore::open(const std::string& path) {
    g_instance.reset();
    g_instance.reset(new SettingsStore(path));
    registerBackgroundFlush();
    return g_instance.get();
}

void SettingsStore::setBeforeRenameHook(BeforeRenameHook hook) { g_beforeRename = std::move(hook); }

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { load(); }

// --- file

std::string SettingsStore::encode(const std::map<std::string, std::string>& values) {
    std::string out = kHeaderWord;
    out += std::to_string(values.size());
    out += '\n';
    // A key "lives" with value "3" becomes "5 lives 1 3" and a newline. Lengths are in bytes and
    // go before the text, so keys and values may hold spaces or newlines without escaping.
    for (const auto& [key, value] : values) {
        out += std::to_string(key.size());
        out += ' ';
        out += key;
        out += ' ';
        out += std::to_string(value.size());
        out += ' ';
        out += value;
        out += '\n';
    }
    return out;
}

// On failure out may hold the records read so far, so the caller has to discard it, as load does.
bool SettingsStore::decode(const std::string& in, std::map<std::string, std::string>& out) {
    out.clear();
    const std::size_t headerLen = sizeof(kHeaderWord) - 1;
    if (in.compare(0, headerLen, kHeaderWord) != 0) return false;
    std::size_t pos = headerLen;
    std::size_t count = 0;
    if (!readLength(in, pos, '\n', count)) return false;
    // The count in the header catches a file cut at a record boundary.
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t keyLen = 0, valueLen = 0;
        if (!readLength(in, pos, ' ', keyLen) || keyLen == 0) return false;
        std::string key = in.substr(pos, keyLen);
        pos += keyLen;
        // readLength allows a key that reaches exactly to the end of the input, so pos must be
        // checked before it is used as an index.
        if (pos >= in.size() || in[pos] != ' ') return false;
        ++pos;
        if (!readLength(in, pos, ' ', valueLen)) return false;
        std::string value = in.substr(pos, valueLen);
        pos += valueLen;
        if (pos >= in.size() || in[pos] != '\n') return false;
        ++pos;
        // emplace reports a repeated key, which encode cannot produce from a map; the input is
        // then refused.
        if (!out.emplace(std::move(key), std::move(value)).second) return false;
    }
    // Bytes after the last counted record also make the input invalid.
    if (pos != in.size()) return false;
    return true;
}

void SettingsStore::load() {
    values_.clear();
    dirty_ = false;
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    // No file yet is the normal first start and leaves an empty store. Other open errors fall
    // through to the handling of unreadable files below.
    if (fd < 0 && errno == ENOENT) return;

    std::string bytes;
    bool readOk = fd >= 0;
    if (readOk) {
        char buf[16384];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                readOk = false;
                break;
            }
            if (n == 0) break;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
    }
    if (readOk && decode(bytes, values_)) return;

    // Keep the damaged file for inspection rather than overwrite it at the next flush.
    values_.clear();
    std::string aside = path_ + ".bad";
    // rename replaces an earlier ".bad" file, so just the latest one is kept.
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
        logTagged("SettingsStore", "unreadable settings file set aside as %s", aside.c_str());
    } else {
        logTagged("SettingsStore", "unreadable settings file could not be set aside: %s",
                  std::strerror(errno));
    }
}

// The order matters: the temporary file must be complete and synced before the rename, or a crash
// could leave a partial file under the real name. The write happens even when nothing is dirty.
bool SettingsStore::flush() {
    // Counts attempts, failed ones included.
    ++flushCount_;
    const std::string temp = path_ + ".tmp";
    const std::string bytes = encode(values_);

    // O_TRUNC discards what an interrupted flush may have left behind; mode 0600 limits a newly
    // created file to its owner.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        logTagged("SettingsStore", "flush failed: %s", std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is closed even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        logTagged("SettingsStore", "flush failed: %s", std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // A stop here leaves the temporary file on disk and the store dirty.
    if (g_beforeRename && !g_beforeRename(temp)) return false;
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        logTagged("SettingsStore", "flush failed: %s", std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folderOf(path_));
    // Reached only after the rename, so a failed flush keeps its changes marked as unsaved.
    dirty_ = false;
    return true;
}

// --- values

const std::string* SettingsStore::find(const std::string& key) const {
    // The result points into the map and must not be kept past a change or removal of that entry.
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SettingsStore::put(const std::string& key, std::string value) {
    if (key.empty()) return;
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Storing an equal value again does not make the store dirty.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    dirty_ = true;
}

// Only the exact words count; a stored "1" yields the default.
bool SettingsStore::getBool(const std::string& key, bool def) const {
    const std::string* v = find(key);
    if (!v) return def;
    if (*v == "true") return true;
    if (*v == "false") return false;
    return def;
}

// Types are not recorded, only text. A float 2 is stored as "2" and can be read as an int, while
// "2.5" gives the default here.
int SettingsStore::getInt(const std::string& key, int def) const {
    const std::string* v = find(key);
    int out = 0;
    return v && parseWhole(*v, out) ? out : def;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    const std::string* v = find(key);
    float out = 0;
    return v && parseWhole(*v, out) ? out : def;
}

double SettingsStore::getDouble(const std::string& key, double def) const {
    const std::string* v = find(key);
    double out = 0;
    return v && parseWhole(*v, out) ? out : def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    const std::string* v = find(key);
    return v ? *v : def;
}

void SettingsStore::setBool(const std::string& key, bool value) { put(key, value ? "true" : "false"); }
void SettingsStore::setInt(const std::string& key, int value) { put(key, std::to_string(value)); }
// Nine digits bring every float back exactly.
void SettingsStore::setFloat(const std::string& key, float value) { put(key, numberText(value, 9)); }
// Seventeen significant digits restore a double exactly; 0.1 is stored as 0.10000000000000001.
void SettingsStore::setDouble(const std::string& key, double value) { put(key, numberText(value, 17)); }
void SettingsStore::setString(const std::string& key, const std::string& value) { put(key, value); }

bool SettingsStore::hasKey(const std::string& key) const { return find(key) != nullptr; }

void SettingsStore::deleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

std::vector<std::string> SettingsStore::keys(const std::string& prefix) const {
    std::vector<std::string> out;
    // The map is sorted, so keys sharing a prefix are neighbours: start at the first candidate and
    // stop at the first mismatch. An empty prefix matches every key.
    for (auto it = values_.lower_bound(prefix); it != values_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

void SettingsStore::clear() {
    // Must be tested before the values go; clearing an empty store leaves nothing to save.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

}  // namespace engine
