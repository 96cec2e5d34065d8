/*
 * Reads a text map from font names to font files and answers lookups from it. Each lookup goes
 * through ensureLoaded(), which calls loadMap() once; loadMap() rebuilds the entries, the default
 * and the problem list together and asks locateFontFile() for paths. All state lives in one
 * instance made on demand. reset() destroys it, so references from getInstance() or resolve() must
 * not be kept across it.
 */
#include "engine/FontRegistry.h"

#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

const char* const kMapName = "fonts/fontmap.txt";
const char* const kFallbackFile = "DejaVuSans.ttf";
const char* const kSystemFontDir = "/usr/share/fonts";

std::unique_ptr<FontRegistry>& holder() {
    static std::unique_ptr<FontRegistry> instance;
    return instance;
}

}  // namespace

FontRegistry& FontRegistry::getInstance() {
    auto& h = holder();
    if (!h) h = std::make_unique<FontRegistry>();
    return *h;
}

void FontRegistry::reset() { holder().reset(); }

std::string FontRegistry::locateFontFile(const std::string& file) {
    if (file.empty()) return "";
    if (file[0] == '/') {
        std::error_code ec;
        return fs::is_regular_file(file, ec) ? file : "";
    }
    // A font shipped in res/fonts/ wins over an installed one of the same name.
    const std::string shipped = FileUtils::getInstance()->fullPathForFilename("fonts/" + file);
    if (!shipped.empty()) return shipped;
    if (!systemScanned_) {
        // Set before the scan, so a missing or unreadable folder is not walked again. loadMap()
        // leaves the flag alone: fonts installed later are seen only after reset().
        systemScanned_ = true;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(kSystemFontDir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            // emplace keeps the first path found, so a second file of the same name in another
            // folder is ignored.
            if (it->is_regular_file(ec)) systemFonts_.emplace(it->path().filename().string(), it->path().string());
        }
    }
    auto it = systemFonts_.find(file);
    return it == systemFonts_.end() ? "" : it->second;
}

bool FontRegistry::loadMap(const std::string& path) {
    // Set even if reading fails below; otherwise each lookup would try the unreadable file again.
    // Until another load, names then resolve to the default.
    loaded_ = true;
    entries_.clear();
    problems_.clear();
    loggedUnknown_.clear();
    // Filled before the map is read, so a failed load still leaves a usable default if this font
    // is found.
    default_ = Entry{locateFontFile(kFallbackFile), 0.f};

    std::string text;
    if (!path.empty()) text = FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        problems_.push_back("font map not readable: " + path);
        engine::log("FontRegistry: font map not readable: %s", path.c_str());
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string name, file, sizeText, extra;
        if (!(fields >> name)) continue;
        fields >> file >> sizeText >> extra;
        // The name must be longer than the suffix: ".fnt" alone has 4 characters and does not
        // count as a bitmap name.
        const bool bitmapName = name.size() > 4 && name.compare(name.size() - 4, 4, ".fnt") == 0;
        float size = 0.f;
        bool ok = !file.empty() && extra.empty();
        if (ok && !sizeText.empty()) {
            std::size_t used = 0;
            try {
                size = std::stof(sizeText, &used);
            } catch (...) {
                used = 0;
            }
            // Trailing text fails the size: "32px" parses as 32 with used = 2, but the field has 4
            // characters.
            ok = used == sizeText.size() && size > 0.f && size < 1000.f;
        }
        if (ok) ok = bitmapName == (size > 0.f);  // a bitmap name needs its size, a TrueType one has none
        if (!ok) {
            problems_.push_back("line " + std::to_string(number) + ": " + line);
            continue;
        }
        Entry entry{locateFontFile(file), size};
        if (entry.file.empty()) problems_.push_back("line " + std::to_string(number) + ": not installed: " + file);
        if (name == "default") {
            // A default whose file is not found leaves the built-in fallback in place. The name
            // "default" never enters entries_, so find() does not report it.
            if (!entry.file.empty()) default_ = entry;
        } else {
            // A later line for the same name replaces the earlier one.
            entries_[name] = entry;
        }
    }
    // A missing font file still keeps its name's bitmap size; the default font stands in.
    for (auto& kv : entries_) {
        // Done after the last line, because a "default" line may come below the names that need
        // it.
        if (kv.second.file.empty()) kv.second.file = default_.file;
    }
    for (const auto& p : problems_) engine::log("FontRegistry: %s", p.c_str());
    return true;
}

void FontRegistry::ensureLoaded() {
    if (!loaded_) loadMap(FileUtils::getInstance()->fullPathForFilename(kMapName));
}

// The returned reference points into this object, and the next loadMap() can overwrite or destroy
// what it refers to.
const FontRegistry::Entry& FontRegistry::resolve(const std::string& fontName) {
    ensureLoaded();
    auto it = entries_.find(fontName);
    if (it != entries_.end()) return it->second;
    if (loggedUnknown_.insert(fontName).second) {
        engine::log("FontRegistry: no font for \"%s\", using the default", fontName.c_str());
    }
    return default_;
}

std::optional<FontRegistry::Entry> FontRegistry::find(const std::string& fontName) {
    ensureLoaded();
    auto it = entries_.find(fontName);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> FontRegistry::mappedNames() {
    ensureLoaded();
    std::vector<std::string> names;
    for (const auto& kv : entries_) names.push_back(kv.first);
    return names;
}

}  // namespace engine
