/*
 * Builds a list of problem texts in two passes over one resource folder. The first pass takes the
 * manifest and the font map and checks that the pictures, frames and sounds the manifest lists are
 * files on disk. The second pass reads the sources under the game folders, pulls the resource-like
 * string literals out of each with a small hand-written scanner, and looks each one up in the font
 * map, the manifest's frame patterns or the disk, depending on its form. The manifest has to be
 * loaded first, because its patterns and externals decide how literals are judged. An empty result
 * means that no check failed.
 */
#include "res/ResourceCheck.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/FontRegistry.h"
#include "engine/ResourceManifest.h"

namespace fs = std::filesystem;

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a string
// shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Fonts are told apart from other resources because run() resolves them through the font map and
// not by a file of that name.
bool isFontName(const std::string& s) { return endsWith(s, ".fnt") || endsWith(s, ".otf") || endsWith(s, ".ttf"); }

bool isResourceName(const std::string& s) {
    return endsWith(s, ".png") || endsWith(s, ".jpg") || endsWith(s, ".mp3") || isFontName(s);
}

// A percent sign marks a printf-style frame name such as coin_%02d.png, which stands for a series
// and so has no file of its own.
bool isPattern(const std::string& s) { return s.find('%') != std::string::npos; }

// A file that cannot be opened gives an empty string, which then yields no literals and no report.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

// Paths relative to the source root; run() scans nothing outside them, so a new source folder has
// to be added here to be checked. The list is built once and the reference stays valid for the
// rest of the program.
const std::vector<std::string>& ResourceCheck::gameFolders() {
    static const std::vector<std::string> folders = {"data",  "widgets", "util",  "screens", "bracket",
                                                     "goals", "shell",   "games", "editor"};
    return folders;
}

// Walks the text once, and each branch consumes a whole token, so quotes inside comments,
// character literals and raw strings cannot start a string by mistake. Results keep source order
// and duplicates. Pieces of a concatenation are judged one by one, so "pic_" + id + "_thumb.png"
// yields only "_thumb.png".
std::vector<std::string> ResourceCheck::resourceLiterals(const std::string& src) {
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = src.size();
    while (i < n) {
        const char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            const auto end = src.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '\'') {
            // A character literal; skips '"' so it does not open a string.
            ++i;
            while (i < n && src[i] != '\'' && src[i] != '\n') i += src[i] == '\\' ? 2 : 1;
            // Steps over the closing quote, or over the newline that ended an unclosed literal.
            ++i;
        } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(src[i - 1])))) {
            // The delimiter lies between the quote and the parenthesis. For R"src( the closing
            // text becomes )src" and a plain quote inside the body does not end the string. The
            // body counts as one literal, taken without escape handling.
            const auto open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const auto end = src.find(close, open + 1);
            std::string lit = src.substr(open + 1, (end == std::string::npos ? n : end) - open - 1);
            if (isResourceName(lit)) out.push_back(lit);
            i = end == std::string::npos ? n : end + close.size();
        } else if (c == '"') {
            std::string lit;
            ++i;
            // A newline also ends the literal, so an unbalanced quote costs one line and not the
            // rest of the file.
            while (i < n && src[i] != '"' && src[i] != '\n') {
                if (src[i] == '\\' && i + 1 < n) {
                    // Keeps the character after the backslash as it is, so \" adds a quote to the
                    // name without closing the string. Other escapes are not translated (\n
                    // becomes n), which is enough for comparing endings.
                    lit += src[i + 1];
                    i += 2;
                } else {
                    lit += src[i++];
                }
            }
            ++i;
            if (isResourceName(lit)) out.push_back(lit);
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<std::string> ResourceCheck::run(const std::string& sourceRoot, const std::string& resDir) {
    std::vector<std::string> problems;
    // Names are appended directly to this prefix, so "x/res" becomes "x/res/". An empty folder
    // stays empty, which makes the names relative to the working directory.
    const std::string res = resDir.empty() || resDir.back() == '/' ? resDir : resDir + "/";

    engine::ResourceManifest manifest;
    // A manifest that fails to load is reported but does not stop the run, so the code scan still
    // gives its own results.
    if (!manifest.load(res + "manifest.txt")) problems.push_back("missing " + res + "manifest.txt");
    for (const auto& p : manifest.problems()) problems.push_back("manifest " + p);
    engine::FontRegistry fonts;
    fonts.loadMap(res + "fonts/fontmap.txt");
    for (const auto& p : fonts.problems()) problems.push_back("font map " + p);

    // Externals are names the code may use without a file in the resource folder; sets make the
    // lookups per literal cheap.
    std::set<std::string> patterns, externals(manifest.externals().begin(), manifest.externals().end());
    for (const auto& s : manifest.frameSeries()) patterns.insert(s.pattern);

    // The error code form keeps a failing file system query from throwing; it simply counts as
    // absent. A directory of that name does not count either.
    auto exists = [&](const std::string& name) {
        std::error_code ec;
        return fs::is_regular_file(res + name, ec);
    };

    // Every manifest entry is on disk.
    for (const auto& p : manifest.pictures()) {
        if (!exists(p.name)) problems.push_back("missing " + p.name + " (manifest)");
    }
    for (const auto& s : manifest.frameSeries()) {
        // A series is expanded to its single frames, so one gap is reported by name: coin_%02d.png
        // over 1..3 with the second file absent reports coin_02.png.
        for (const auto& name : s.names()) {
            if (!exists(name)) problems.push_back("missing " + name + " (manifest frames " + s.pattern + ")");
        }
    }
    for (const auto& s : manifest.sounds()) {
        if (!exists(s.name)) problems.push_back("missing " + s.name + " (manifest)");
    }

    // Every name the code spells out resolves.
    for (const auto& folder : gameFolders()) {
        const fs::path dir = fs::path(sourceRoot) / folder;
        std::error_code ec;
        // A game folder that the tree does not have is skipped without a report, which lets a
        // small test tree hold just the folders it needs.
        if (!fs::is_directory(dir, ec)) continue;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (!it->is_regular_file(ec) || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc")) continue;
            // Reports show the path relative to the source root, such as games/live/Screen.h.
            const std::string where = fs::relative(it->path(), sourceRoot, ec).string();
            for (const auto& lit : resourceLiterals(readFile(it->path()))) {
                // Fragments of built names (".png", "_on.png", "-thumbnail.png"), URLs and absolute
                // paths are not resource names.
                if (!std::isalnum(static_cast<unsigned char>(lit[0])) || lit.find("://") != std::string::npos) continue;
                // Comes before the other lookups, so an external name is accepted whatever its
                // kind.
                if (externals.count(lit)) continue;
                if (isFontName(lit)) {
                    if (!fonts.find(lit)) problems.push_back("font " + lit + " not in the font map (" + where + ")");
                } else if (isPattern(lit)) {
                    // The pattern has to match the manifest's text exactly: star_%d.png and
                    // star_%02d.png are two different patterns.
                    if (!patterns.count(lit)) problems.push_back("frames " + lit + " not in the manifest (" + where + ")");
                } else if (!exists(lit)) {
                    problems.push_back("missing " + lit + " (" + where + ")");
                }
            }
        }
    }
    return problems;
}
