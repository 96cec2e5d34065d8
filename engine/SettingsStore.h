#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The key-value store behind every persisted setting. Values are kept as text; sets are seen by
// gets at once and reach the file only at flush(), which replaces the file atomically.
// Main thread only.
class SettingsStore {
public:
    // The shared store, opened from "settings.kv" in the writable folder on first use. Owned by
    // the class; valid until destroyInstance() or open(). It flushes when the app goes to the
    // background and at orderly exit.
    static SettingsStore* getInstance();
    // Drops the shared store without flushing (as a kill would); the next getInstance() reopens.
    static void destroyInstance();
    // Replaces the shared store with one read from `path` (unflushed sets of the old one are lost).
    static SettingsStore* open(const std::string& path);

    bool getBool(const std::string& key, bool def = false) const;
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    double getDouble(const std::string& key, double def = 0.0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    // An empty key is refused: these do nothing for it.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);

    // Writes the whole store to a temporary file beside it, syncs it and renames it over the
    // old file. False when the file could not be written; the old file is then untouched.
    bool flush();

    // For tests and the harness.
    std::vector<std::string> keys(const std::string& prefix = "") const;
    void clear();
    std::size_t flushCount() const { return flushCount_; }
    bool isDirty() const { return dirty_; }
    const std::string& path() const { return path_; }

    // Runs after the temporary file is synced and before the rename; returning false stops the
    // flush there, as a crash at that moment would. Tests only; null by default.
    using BeforeRenameHook = std::function<bool(const std::string& tempPath)>;
    static void setBeforeRenameHook(BeforeRenameHook hook);

    // The bytes flush() writes and load() accepts.
    static std::string encode(const std::map<std::string, std::string>& values);
    static bool decode(const std::string& bytes, std::map<std::string, std::string>& out);

    // A store apart from the shared one, read from `path` at once.
    explicit SettingsStore(std::string path);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    void load();
    void put(const std::string& key, std::string value);
    const std::string* find(const std::string& key) const;

    std::string path_;
    std::map<std::string, std::string> values_;
    std::size_t flushCount_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
