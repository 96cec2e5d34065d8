/*
 * Holds credentials in a map, where saving an empty value removes the key instead of storing it.
 */
#pragma once

#include <map>
#include <string>

#include "platform/CredentialStore.h"

// In memory; tests read and seed `entries` directly.
class FakeCredentialStore : public platform::CredentialStore {
public:
    std::optional<std::string> load(const std::string& key) override {
        auto it = entries.find(key);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }
    bool save(const std::string& key, const std::string& value) override {
        ++saveCount;
        // Such a save still raises saveCount, and it reports success even if the key was absent,
        // because erase() returns true either way.
        if (value.empty()) return erase(key);
        entries[key] = value;
        return true;
    }
    bool erase(const std::string& key) override {
        entries.erase(key);
        return true;
    }

    std::map<std::string, std::string> entries;
    int saveCount = 0;
};
