#pragma once

#include <string>
#include <vector>

// Checks that every resource name the game's sources spell out exists in res/, and that every
// manifest entry exists on disk. Each problem names the missing file (and where it was used).
class ResourceCheck {
public:
    // The game's source folders, scanned recursively.
    static const std::vector<std::string>& gameFolders();

    // String literals of a C++ source that name a resource by their ending.
    static std::vector<std::string> resourceLiterals(const std::string& source);

    static std::vector<std::string> run(const std::string& sourceRoot, const std::string& resDir);
};
