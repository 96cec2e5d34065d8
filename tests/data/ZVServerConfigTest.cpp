/*
 * Checks where ZVServerConfig gets the API base and the site root, and which URLs it accepts. Each
 * table row sets environment variables and may write a server.cfg in a temporary folder, then
 * loads a fresh instance from there. Each setting is resolved on its own: the environment first,
 * then the file, then the built-in default. The environment and the singleton are shared by the
 * whole process, so they are reset for each row and again at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "data/ZVServerConfig.h"

namespace {

// Owns a temporary folder for one table row and removes it when the row's scope ends.
class ScopedFolder {
public:
    ScopedFolder() {
        // mkdtemp replaces the X characters in place, so the name must be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/zvcfgXXXXXX";
        path_ = std::string(mkdtemp(name)) + "/";
    }
    ~ScopedFolder() {
        // The file goes first because rmdir removes only an empty folder.
        std::remove((path_ + "server.cfg").c_str());
        rmdir(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

TEST(ZVServerConfigTest, SourcesAndUrlRules) {
    struct Case {
        const char* name;
        const char* envApi;   // null: unset
        const char* envSite;  // null: unset
        const char* file;     // null: no file
        std::string api;
        std::string site;
    };
    const std::string defApi = ZVServerConfig::kDefaultApiBase;
    const std::string defSite = ZVServerConfig::kDefaultSiteRoot;
    const std::vector<Case> cases = {
        {"nothing set", nullptr, nullptr, nullptr, defApi, defSite},
        {"file", nullptr, nullptr, "# local server\napi_base = http://127.0.0.1:8080/api/v1/\nsite_root=http://127.0.0.1:8080/\n",
         "http://127.0.0.1:8080/api/v1/", "http://127.0.0.1:8080/"},
        {"environment beats the file", "https://a.example/api/v1/", "https://a.example/",
         "api_base=http://f/api/v1/\nsite_root=http://f/\n", "https://a.example/api/v1/", "https://a.example/"},
        {"each setting on its own", "https://a.example/api/v1/", nullptr, "site_root=http://f/\n",
         "https://a.example/api/v1/", "http://f/"},
        {"missing final slash added", "http://h:1/api/v1", "http://h:1", nullptr, "http://h:1/api/v1/",
         "http://h:1/"},
        {"api base must end in api/v1/", "http://h/api/v2/", nullptr, "api_base=http://h/\n", defApi, defSite},
        {"only http and https", "ftp://h/api/v1/", "javascript:alert(1)//", "site_root=file:///etc/\n", defApi,
         defSite},
        {"no host", "https:///api/v1/", "http://", nullptr, defApi, defSite},
        {"empty environment falls through", "", "", "api_base=https://f/api/v1/\n", "https://f/api/v1/", defSite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFolder folder;
        // The stream is a temporary, so it is closed at the end of this statement and the file is
        // complete before load reads it.
        if (c.file) std::ofstream(folder.path() + "server.cfg") << c.file;
        // The 1 overwrites a value left by an earlier row, and the else branch unsets it, so no
        // row sees another's environment.
        if (c.envApi) setenv("ZARVEL_API_BASE", c.envApi, 1);
        else unsetenv("ZARVEL_API_BASE");
        if (c.envSite) setenv("ZARVEL_SITE_ROOT", c.envSite, 1);
        else unsetenv("ZARVEL_SITE_ROOT");
        ZVServerConfig::destroyInstance();
        ZVServerConfig::getInstance()->load(folder.path());
        EXPECT_EQ(ZVServerConfig::getInstance()->getApiBase(), c.api);
        EXPECT_EQ(ZVServerConfig::getInstance()->getSiteRoot(), c.site);
    }
    unsetenv("ZARVEL_API_BASE");
    unsetenv("ZARVEL_SITE_ROOT");
    ZVServerConfig::destroyInstance();
    EXPECT_EQ(defApi.compare(0, 8, "https://"), 0);
    EXPECT_EQ(defSite.compare(0, 8, "https://"), 0);
}
