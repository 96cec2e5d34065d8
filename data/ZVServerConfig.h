#pragma once

#include <string>

// Where the game server lives. Each setting comes from its environment variable
// (ZARVEL_API_BASE, ZARVEL_SITE_ROOT), else from "server.cfg" in the writable folder
// (lines "api_base=..." and "site_root=..."), else the shipped https address.
class ZVServerConfig {
public:
    // Loaded from the environment and the defaults on first use, unless load() ran before.
    static ZVServerConfig* getInstance();
    static void destroyInstance();

    // Called at start with the writable folder (ending in "/").
    void load(const std::string& writableFolder);

    // Ends in "api/v1/".
    const std::string& getApiBase() const { return apiBase_; }
    // Ends in "/".
    const std::string& getSiteRoot() const { return siteRoot_; }

    static const char* const kDefaultApiBase;
    static const char* const kDefaultSiteRoot;

private:
    ZVServerConfig();

    std::string apiBase_;
    std::string siteRoot_;
};
