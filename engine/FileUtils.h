#pragma once

#include <string>
#include <vector>

#include "engine/Bytes.h"

namespace engine {

// Finds resources through search paths and reads and writes whole files. Main thread only.
// Names are used as given: callers that build a file name from outside input hash it first.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // Search paths that are not absolute are relative to the resource root (the app: beside the
    // executable; tests: the source tree's res/ folder's parent).
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // An absolute path to an existing file is itself; otherwise the first search path holding the
    // file; otherwise "".
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& nameOrPath) const;

    // Always ends with "/". Desktop: $XDG_DATA_HOME (or ~/.local/share) + "/zarvel/", created on
    // first use. Tests set a fresh folder.
    std::string getWritablePath();
    void setWritablePath(const std::string& dir);

    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path);  // with parents; true when it exists afterwards
    bool removeDirectory(const std::string& path);  // with its contents
    bool removeFile(const std::string& path);
    bool renameFile(const std::string& from, const std::string& to);  // replaces `to`
    long long getFileSize(const std::string& nameOrPath) const;      // -1 when absent

    // Reads resolve the name like fullPathForFilename; any error gives false / "".
    bool getDataFromFile(const std::string& nameOrPath, Bytes& out) const;
    std::string getStringFromFile(const std::string& nameOrPath) const;

    // Writes go to a temporary file beside `path`, synced, then renamed over it, so a crash leaves
    // the old file or the new one. `mode` is the new file's permission bits.
    bool writeDataToFile(const Bytes& data, const std::string& path, unsigned mode = 0644);
    bool writeStringToFile(const std::string& text, const std::string& path, unsigned mode = 0644);
    bool writeBytesToFile(const void* data, std::size_t len, const std::string& path, unsigned mode = 0644);

private:
    FileUtils();
    std::string resolveRead(const std::string& nameOrPath) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace engine
