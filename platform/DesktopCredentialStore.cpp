/*
 * Keeps key and value pairs in one JSON file by reading the whole file into a map, changing the
 * map and writing it all back. load, save and erase start with readAll; a change ends in writeAll,
 * which prepares the folder and swaps a finished temporary file into place. Nothing is cached
 * between calls. With an empty path, load finds nothing and both save and erase return false.
 */
#include "platform/DesktopCredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/Log.h"

namespace platform {

namespace {

// write may take fewer bytes than asked, so the loop moves on by what was taken: of 100 bytes with
// 60 written, 40 remain for the next turn. A call interrupted by a signal is repeated.
bool writeFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The mask 077 covers all group and other bits: mode 0600 leaves 0 and passes, 0640 leaves 040 and
// fails.
bool isPrivateFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

DesktopCredentialStore::DesktopCredentialStore(std::string writablePath) {
    if (writablePath.empty()) return;
    if (writablePath.back() != '/') writablePath += '/';
    folder_ = writablePath + "credentials/";
    file_ = folder_ + "store.json";
}

bool DesktopCredentialStore::ensureFolder() {
    // The slash is cut off because lstat on a path ending in one would follow a link instead of
    // reporting it.
    std::string path = folder_.substr(0, folder_.size() - 1);
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    // Someone else's folder or a link to elsewhere is not ours to keep secrets in.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

bool DesktopCredentialStore::readAll(std::map<std::string, std::string>& out) {
    out.clear();
    if (file_.empty()) return false;
    struct stat st {};
    // No file yet counts as an empty store, so a first save can go on. Other errors return false,
    // which keeps save from replacing entries it could not read.
    if (::lstat(file_.c_str(), &st) != 0) return errno == ENOENT;
    if (!isPrivateFile(st)) {
        ::unlink(file_.c_str());
        engine::logTagged("platform", "credential file was not private; removed");
        return true;
    }
    // O_NOFOLLOW makes the open fail if a link took the file's place after the lstat.
    int fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    // Checked again on the open file: it may have been swapped since the lstat.
    if (::fstat(fd, &st) != 0 || !isPrivateFile(st)) {
        ::close(fd);
        ::unlink(file_.c_str());
        return true;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);

    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    // An unreadable file holds nothing usable; the next save replaces it.
    if (doc.HasParseError() || !doc.IsObject()) return true;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        // Members that are not strings are skipped, so they vanish from the file at the next
        // change.
        if (!it->name.IsString() || !it->value.IsString()) continue;
        out.emplace(std::string(it->name.GetString(), it->name.GetStringLength()),
                    std::string(it->value.GetString(), it->value.GetStringLength()));
    }
    return true;
}

bool DesktopCredentialStore::writeAll(const std::map<std::string, std::string>& entries) {
    if (file_.empty()) return false;
    // An empty map means no file at all; one already missing counts as success.
    if (entries.empty()) return ::unlink(file_.c_str()) == 0 || errno == ENOENT;
    if (!ensureFolder()) return false;

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& entry : entries) {
        writer.Key(entry.first.data(), static_cast<rapidjson::SizeType>(entry.first.size()));
        writer.String(entry.second.data(), static_cast<rapidjson::SizeType>(entry.second.size()));
    }
    writer.EndObject();

    // The temporary file lies in the same folder because rename replaces its target atomically
    // only within one filesystem.
    std::string tmpl = file_ + ".XXXXXX";
    std::vector<char> tmpPath(tmpl.begin(), tmpl.end());
    tmpPath.push_back('\0');
    int fd = ::mkstemp(tmpPath.data());  // created 0600
    if (fd < 0) return false;
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    bool ok = ::fchmod(fd, 0600) == 0 && writeFully(fd, buffer.GetString(), buffer.GetSize()) &&
              ::fsync(fd) == 0;
    // close stands first so that it runs even when ok is already false.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmpPath.data(), file_.c_str()) == 0;
    if (!ok) {
        ::unlink(tmpPath.data());
        return false;
    }
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // makes the rename itself durable
        ::close(dir);
    }
    return true;
}

std::optional<std::string> DesktopCredentialStore::load(const std::string& key) {
    std::map<std::string, std::string> entries;
    if (key.empty() || !readAll(entries)) return std::nullopt;
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

bool DesktopCredentialStore::save(const std::string& key, const std::string& value) {
    // An empty value is never stored: saving one removes the key.
    if (value.empty()) return erase(key);
    std::map<std::string, std::string> entries;
    if (key.empty() || !readAll(entries)) return false;
    entries[key] = value;
    return writeAll(entries);
}

bool DesktopCredentialStore::erase(const std::string& key) {
    std::map<std::string, std::string> entries;
    if (key.empty() || !readAll(entries)) return false;
    // A key that was not there needs no rewrite and counts as erased.
    if (entries.erase(key) == 0) return true;
    return writeAll(entries);
}

}  // namespace platform
