#pragma once

#include <optional>
#include <string>

namespace platform {

// Protected storage for secrets (the automatic sign-in's "_password"). Never log what passes
// through here, and never copy it into the settings store.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<std::string> load(const std::string& key) = 0;
    // An empty value erases the entry. False when it could not be written.
    virtual bool save(const std::string& key, const std::string& value) = 0;
    virtual bool erase(const std::string& key) = 0;
};

}  // namespace platform
