/*
 * Chooses the API base and the site root from ranked sources. Every candidate is trimmed and
 * checked first, so an unusable environment value falls through to the file and an unusable file
 * value to the default. Each load recomputes both settings from scratch; the one made by
 * getInstance passes no folder and so skips the file, and a later load with a folder replaces its
 * result.
 */
#include "data/ZVServerConfig.h"

#include <cstdlib>
#include <fstream>
#include <map>

const char* const ZVServerConfig::kDefaultApiBase = "https://www.zarvel.com/api/v1/";
const char* const ZVServerConfig::kDefaultSiteRoot = "https://www.zarvel.com/";

namespace {

ZVServerConfig* g_instance = nullptr;

// The size test comes first, since the subtraction would wrap around for a text shorter than the
// ending.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Only http and https are ever fetched; a missing final "/" is added. "" when unusable.
std::string siteUrl(const std::string& raw) {
    std::string url = trim(raw);
    if (url.compare(0, 7, "http://") != 0 && url.compare(0, 8, "https://") != 0) return "";
    if (url.find_first_of(" \t\r\n") != std::string::npos) return "";
    auto host = url.find("://") + 3;
    if (host >= url.size() || url[host] == '/') return "";
    if (!endsWith(url, "/")) url += "/";
    return url;
}

std::string apiUrl(const std::string& raw) {
    std::string url = siteUrl(raw);
    return endsWith(url, "/api/v1/") ? url : "";
}

std::string fromEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::map<std::string, std::string> readConfigFile(const std::string& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (in && std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first "=", so a value may contain more of them. A repeated key keeps its
        // last value.
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        values[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return values;
}

}  // namespace

ZVServerConfig::ZVServerConfig() : apiBase_(kDefaultApiBase), siteRoot_(kDefaultSiteRoot) {}

ZVServerConfig* ZVServerConfig::getInstance() {
    if (!g_instance) {
        g_instance = new ZVServerConfig();
        g_instance->load("");
    }
    return g_instance;
}

void ZVServerConfig::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void ZVServerConfig::load(const std::string& writableFolder) {
    std::map<std::string, std::string> file;
    if (!writableFolder.empty()) file = readConfigFile(writableFolder + "server.cfg");

    std::string api = apiUrl(fromEnvironment("ZARVEL_API_BASE"));
    // Indexing a missing key yields an empty string, which the check rejects like any other
    // unusable value.
    if (api.empty()) api = apiUrl(file["api_base"]);
    apiBase_ = api.empty() ? kDefaultApiBase : api;

    std::string site = siteUrl(fromEnvironment("ZARVEL_SITE_ROOT"));
    if (site.empty()) site = siteUrl(file["site_root"]);
    siteRoot_ = site.empty() ? kDefaultSiteRoot : site;
}
