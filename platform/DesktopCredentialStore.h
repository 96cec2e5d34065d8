#pragma once

#include <map>
#include <string>

#include "platform/CredentialStore.h"

namespace platform {

// Linux desktop: one JSON file, mode 0600, in the private folder "credentials/" (mode 0700) under
// the writable folder, replaced atomically on every change. A file that others could read, that is
// not a plain file or that belongs to another user is treated as absent and removed.
class DesktopCredentialStore : public CredentialStore {
public:
    // writablePath ends with "/"; an empty one stores nothing.
    explicit DesktopCredentialStore(std::string writablePath);

    std::optional<std::string> load(const std::string& key) override;
    bool save(const std::string& key, const std::string& value) override;
    bool erase(const std::string& key) override;

    const std::string& folderPath() const { return folder_; }
    const std::string& filePath() const { return file_; }

private:
    bool readAll(std::map<std::string, std::string>& out);
    bool writeAll(const std::map<std::string, std::string>& entries);
    bool ensureFolder();

    std::string folder_;
    std::string file_;
};

}  // namespace platform
