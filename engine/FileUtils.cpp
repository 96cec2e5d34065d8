/*
 * Finds, reads and writes files through one shared instance that is made on first use. Names to
 * read go through fullPathForFilename(), which tries the search paths under the resource root,
 * while writing, removing and renaming take paths as given. Writes build a temporary file and
 * rename it over the target, so readers see the old content or the new. Failures come back as an
 * empty string, false or -1.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

std::unique_ptr<FileUtils>& holder() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

// Leaves an empty string empty, so an empty search path still means the resource root itself:
// "img" becomes "img/", "" stays "".
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string executableDir() {
    std::error_code ec;
    // On Linux this link names the running program, so the default root does not depend on the
    // directory it was started from.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return withSlash(fs::current_path(ec).string());
    return withSlash(exe.parent_path().string());
}

bool writeAll(int fd, const std::uint8_t* p, std::size_t len) {
    while (len > 0) {
        // write() may take fewer bytes than asked: if 4 of 10 go out, the loop carries on with the
        // remaining 6.
        const ssize_t n = ::write(fd, p, len);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        len -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& h = holder();
    if (!h) h.reset(new FileUtils());
    return h.get();
}

void FileUtils::destroyInstance() { holder().reset(); }

FileUtils::FileUtils() : root_(executableDir()) {}

void FileUtils::setResourceRoot(const std::string& dir) {
    std::error_code ec;
    // An empty dir means the current directory. From /opt/app, "data/../res" becomes
    // "/opt/app/res/"; a later change of directory does not move the root.
    const fs::path abs = fs::absolute(dir.empty() ? "." : dir, ec);
    root_ = withSlash(ec ? dir : abs.lexically_normal().string());
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(withSlash(path)); }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolute(name)) return isRegularFile(name) ? name : "";
    // With no search path the root itself is searched.
    static const std::vector<std::string> rootOnly{""};
    // Once a search path is added, the root is no longer searched unless "" is among the paths.
    // The first match wins, so order is priority.
    const auto& paths = searchPaths_.empty() ? rootOnly : searchPaths_;
    for (const auto& sp : paths) {
        const std::string candidate = (isAbsolute(sp) ? sp : root_ + sp) + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& nameOrPath) const {
    return !fullPathForFilename(nameOrPath).empty();
}

std::string FileUtils::getWritablePath() {
    if (writablePath_.empty()) {
        std::string base;
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // An unset, empty or relative XDG_DATA_HOME falls through to HOME. The result is cached,
        // so later changes to the environment have no effect.
        if (xdg && isAbsolute(xdg)) {
            base = xdg;
        } else {
            const char* home = std::getenv("HOME");
            base = std::string(home && *home ? home : "/tmp") + "/.local/share";
        }
        writablePath_ = withSlash(base) + "zarvel/";
        std::error_code ec;
        fs::create_directories(writablePath_, ec);
    }
    return writablePath_;
}

// Does not create the folder. An empty dir makes the next getWritablePath() work out the default
// again.
void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = withSlash(dir); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories() reports false for a folder that already exists, so success is judged by
    // what is there afterwards.
    return fs::is_directory(path, ec);
}

bool FileUtils::removeDirectory(const std::string& path) {
    // remove_all() would also delete a plain file, hence the check.
    if (!isDirectoryExist(path)) return false;
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec;
}

bool FileUtils::removeFile(const std::string& path) {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

long long FileUtils::getFileSize(const std::string& nameOrPath) const {
    const std::string path = resolveRead(nameOrPath);
    struct stat st {};
    // -1 keeps a missing file apart from an empty one, whose size is 0.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

std::string FileUtils::resolveRead(const std::string& nameOrPath) const {
    return fullPathForFilename(nameOrPath);
}

bool FileUtils::getDataFromFile(const std::string& nameOrPath, Bytes& out) const {
    out.clear();
    const std::string path = resolveRead(nameOrPath);
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        Bytes data(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // Only a read of 0 bytes proves the end. A 100-byte file fills the buffer, which grows to
        // 4196, gets 0 from the next read and is cut back to 100.
        while (ok) {
            if (got == data.size()) data.resize(data.size() + 4096);  // the file may have grown
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                ok = false;
            } else if (n == 0) {
                break;
            } else {
                got += static_cast<std::size_t>(n);
            }
        }
        if (ok) {
            data.resize(got);
            out.swap(data);
        }
    }
    ::close(fd);
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& nameOrPath) const {
    Bytes data;
    // An unreadable file and an empty one both give ""; use getDataFromFile() to tell them apart.
    if (!getDataFromFile(nameOrPath, data)) return "";
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeDataToFile(const Bytes& data, const std::string& path, unsigned mode) {
    return writeBytesToFile(data.data(), data.size(), path, mode);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path, unsigned mode) {
    return writeBytesToFile(text.data(), text.size(), path, mode);
}

bool FileUtils::writeBytesToFile(const void* data, std::size_t len, const std::string& path, unsigned mode) {
    if (path.empty() || path.back() == '/' || (len > 0 && !data)) return false;
    if (isDirectoryExist(path)) return false;
    // The temporary file sits beside the target because rename() cannot cross filesystems.
    // mkstemp() writes the real name into tmpl, which the rename and the cleanup then use.
    std::string tmpl = path + ".tmp.XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    // mkstemp() creates a private file, so the mode is set explicitly, and fchmod() ignores the
    // umask. The data is synced before the rename, so a crash cannot leave the new name on
    // unwritten content.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0 &&
              writeAll(fd, static_cast<const std::uint8_t*>(data), len) && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is closed even when an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmpl.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    // Sync the folder so the rename itself survives a crash.
    const std::string dir = fs::path(path).parent_path().string();
    // A bare file name has no parent path, so "." is opened. By now the file is in place, and a
    // failed folder sync does not change the result.
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
