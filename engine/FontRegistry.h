#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The font map "fonts/fontmap.txt" (found through the search paths): which installed open font
// stands for each font name the game uses, and the point size of each bitmap ".fnt" name.
// Main thread only.
class FontRegistry {
public:
    struct Entry {
        std::string file;       // the full path of the font file, "" when it is not installed
        float pointSize = 0.f;  // > 0 for bitmap names
        bool isBitmap() const { return pointSize > 0.f; }
    };

    static FontRegistry& getInstance();
    // Forgets the map and what was logged; the next lookup loads it again (tests).
    static void reset();

    // Loads a map file in place of the current one; false (and an empty map) when unreadable.
    bool loadMap(const std::string& path);
    // The entry for a game font name; names missing from the map get the default entry, logged once.
    const Entry& resolve(const std::string& fontName);
    // Only what the map itself lists, with no default and no log.
    std::optional<Entry> find(const std::string& fontName);
    std::vector<std::string> mappedNames();
    // Map lines that could not be read or whose font file is not installed.
    const std::vector<std::string>& problems() { ensureLoaded(); return problems_; }

private:
    void ensureLoaded();
    std::string locateFontFile(const std::string& file);

    bool loaded_ = false;
    std::map<std::string, Entry> entries_;
    Entry default_;
    std::set<std::string> loggedUnknown_;
    std::vector<std::string> problems_;
    std::map<std::string, std::string> systemFonts_;  // file name -> full path, built on first need
    bool systemScanned_ = false;
};

}  // namespace engine
