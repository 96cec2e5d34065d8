/*
 * Reads a whitespace-separated text manifest into typed lists and answers lookups on them. The
 * shared instance is built by the first getInstance() and then kept, until reset() drops it and
 * the next call loads afresh. load() empties the lists, splits each line into fields and passes
 * them through strict parsers; an entry is stored only when its whole line passes, and otherwise
 * the line goes to the problem list.
 */
#include "engine/ResourceManifest.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

std::unique_ptr<ResourceManifest>& holder() {
    static std::unique_ptr<ResourceManifest> instance;
    return instance;
}

// Digits only, so signs and spaces fail. The limit of 9 digits keeps std::stoi from overflowing:
// 999999999 still fits a 32-bit int. `out` is untouched on failure.
bool parseInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    out = std::stoi(s);
    return true;
}

// "640x480" splits at the first x into 640 and 480. "64x" fails because the second part is empty,
// though w is already written by then.
bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    return x != std::string::npos && parseInt(s.substr(0, x), w) && parseInt(s.substr(x + 1), h) && w > 0 &&
           h > 0 && w <= 4096 && h <= 4096;
}

bool parsePositive(const std::string& s, double& out) {
    std::size_t used = 0;
    try {
        out = std::stod(s, &used);
    } catch (...) {
        return false;
    }
    // std::stod stops at the first character it can't use, so "1.5s" gives used = 3 of 4 and is
    // refused.
    return used == s.size() && out > 0;
}

// Exactly one %d or %0Nd and no other conversion, so the pattern is safe to format.
bool validPattern(const std::string& p) {
    int conversions = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '%') continue;
        std::size_t j = i + 1;
        if (j < p.size() && p[j] == '0') ++j;
        while (j < p.size() && p[j] >= '1' && p[j] <= '9') ++j;
        // "%%" is refused here too, since the character after the first percent sign is not a d.
        if (j >= p.size() || p[j] != 'd') return false;
        ++conversions;
        i = j;
    }
    return conversions == 1;
}

std::string lastPart(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::vector<std::string> ResourceManifest::FrameSeries::names() const {
    std::vector<std::string> out;
    // The fields are public and may not have come through load(), so the pattern is checked again
    // before it is used as a format string.
    if (!validPattern(pattern)) return out;
    for (int i = first; i <= last; ++i) {
        char buf[512];
        std::snprintf(buf, sizeof buf, pattern.c_str(), i);
        out.emplace_back(buf);
    }
    return out;
}

ResourceManifest& ResourceManifest::getInstance() {
    auto& h = holder();
    if (!h) {
        // The instance is stored before loading, so after a failed load it stays as an empty
        // manifest and is not tried again until reset().
        h = std::make_unique<ResourceManifest>();
        const std::string path = FileUtils::getInstance()->fullPathForFilename("manifest.txt");
        if (!h->load(path)) engine::log("ResourceManifest: manifest.txt not found");
    }
    return *h;
}

void ResourceManifest::reset() { holder().reset(); }

bool ResourceManifest::load(const std::string& path) {
    pictures_.clear();
    frames_.clear();
    sounds_.clear();
    externals_.clear();
    problems_.clear();
    if (path.empty()) return false;
    Bytes data;
    if (!FileUtils::getInstance()->getDataFromFile(path, data)) return false;
    std::istringstream lines(std::string(data.begin(), data.end()));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count as well, so the number in a problem matches the line in
        // the file.
        ++number;
        std::istringstream in(line);
        std::vector<std::string> f;
        // A field starting with "#" begins a comment; colours ("fill=#ffffff") sit after "=".
        for (std::string w; in >> w && w[0] != '#';) f.push_back(w);
        if (f.empty()) continue;
        bool ok = false;
        if (f[0] == "picture" && f.size() >= 3) {
            Picture p{f[1]};
            ok = parseSize(f[2], p.width, p.height);
            if (ok) pictures_.push_back(p);
        } else if (f[0] == "frames" && f.size() >= 4) {
            FrameSeries s{f[1]};
            const auto dots = f[2].find("..");
            // "1..12" gives first 1 and last 12, both included; a series holds at most 1000
            // frames.
            ok = validPattern(s.pattern) && dots != std::string::npos && parseInt(f[2].substr(0, dots), s.first) &&
                 parseInt(f[2].substr(dots + 2), s.last) && s.first <= s.last && s.last - s.first < 1000 &&
                 parseSize(f[3], s.width, s.height);
            if (ok) frames_.push_back(s);
        } else if (f[0] == "sound" && f.size() == 4) {
            Sound s{f[1]};
            ok = parsePositive(f[2], s.seconds) && parsePositive(f[3], s.hz);
            if (ok) sounds_.push_back(s);
        } else if (f[0] == "external" && f.size() == 2) {
            externals_.push_back(f[1]);
            ok = true;
        }
        // An unknown keyword or a wrong field count also ends here, because `ok` was never set.
        if (!ok) problems_.push_back("line " + std::to_string(number) + ": " + line);
    }
    for (const auto& p : problems_) engine::log("ResourceManifest: %s", p.c_str());
    return true;
}

double ResourceManifest::soundDuration(const std::string& name) const {
    for (const auto& s : sounds_) {
        if (s.name == name) return s.seconds;
    }
    // "sfx/coin.wav" finds an entry "coin.wav" or "audio/coin.wav"; when several share the last
    // part, the first in the manifest wins.
    const std::string part = lastPart(name);
    for (const auto& s : sounds_) {
        if (lastPart(s.name) == part) return s.seconds;
    }
    return -1;
}

}  // namespace engine
