#pragma once

#include <string>

// A fresh temporary folder for one test, removed with its contents at destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Ends with "/".
    const std::string& path() const { return path_; }
    // Writes a file under the folder (parents created) and returns its full path.
    std::string write(const std::string& relative, const std::string& contents) const;

private:
    std::string path_;
};
