/*
 * Checks the persistent key-value store from the outside: what is set in one store object,
 * flushed, and read by a second object built on the same path. The fixture gives each test a
 * scratch folder and one file path in it. Most tests write in an inner scope, so that the first
 * store is gone before the file is opened again. Others stop a flush halfway, plant damaged files,
 * or use the shared instance. The hook, the shared store and the file utilities are static state,
 * so they are reset after each test.
 */
#include <gtest/gtest.h>

#include "engine/SettingsStore.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "support/ScratchDir.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

using engine::SettingsStore;

namespace {

// Binary mode keeps every byte as stored, which the whole-file comparisons need. A file that
// cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
bool exists(const std::string& path) { return std::filesystem::exists(path); }

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name is joined on directly, so the folder path has to end with a separator.
        path = folder.path() + "settings.kv";
    }
    void TearDown() override {
        // The hook is static and may hold references to a test's local variables, so it must not
        // stay set once the test body has returned.
        SettingsStore::setBeforeRenameHook(nullptr);
        SettingsStore::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    // Builds a second store that knows only what is in the file. Call it after the first store has
    // gone out of scope; the caller owns the result.
    std::unique_ptr<SettingsStore> reopen() { return std::make_unique<SettingsStore>(path); }

    ScratchDir folder;
    std::string path;
};

TEST_F(SettingsStoreTest, AnyNonEmptyKeyAndValueReadBackAfterFlushAndReopen) {
    // Keys and values carry blanks, line breaks, NUL bytes and text that imitates the file's own
    // header and records, so a reader that split on separators instead of counting lengths would
    // fail here. Being a std::map, it also yields the keys in sorted order, which the check on
    // keys() relies on.
    const std::map<std::string, std::string> cases = {
        {"plain", "value"},
        {"with blanks in it", "a b  c "},
        {"chat:user:name", "x:y"},
        {"<tag>", "</tag>"},
        {"a&b", "&amp;"},
        {"k=v", "=="},
        {"line\nbreak", "two\nlines\n"},
        {"niño ☃ 中文", "é"},
        {"\"quoted\" 'single'", "\\back\\slash"},
        {"123leading digits", "-42"},
        {"storage__bet57_12032020-03-01 18:00:00", "0"},
        {"zarvel-settings 1 5\n", "looks like a header"},
        {"3 abc 3 def\n", "looks like a record"},
        {" ", ""},
        {std::string("nul\0inside", 10), std::string("\0\x01\xff", 3)},
    };
    {
        SettingsStore store(path);
        for (const auto& [k, v] : cases) store.setString(k, v);
        ASSERT_TRUE(store.flush());
    }
    auto store = reopen();
    std::vector<std::string> expectedKeys;
    for (const auto& [k, v] : cases) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(store->hasKey(k));
        // The default tells a missing key from one stored with an empty value, as the key made of
        // a single blank is.
        EXPECT_EQ(store->getString(k, "<absent>"), v);
        expectedKeys.push_back(k);
    }
    EXPECT_EQ(store->keys(), expectedKeys);
    EXPECT_EQ(store->keys("chat:"), std::vector<std::string>{"chat:user:name"});
    // Loading and reading do not count as changes, and no .bad file means that the loader accepted
    // the bytes.
    EXPECT_FALSE(store->isDirty());
    EXPECT_FALSE(exists(path + ".bad"));
}

TEST_F(SettingsStoreTest, TypedValuesAreTextAndSurviveAReopenExactly) {
    {
        SettingsStore store(path);
        store.setBool("b", true);
        store.setBool("f", false);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        store.setFloat("fl", 0.1f);
        store.setDouble("d", 0.1);
        store.setDouble("tz", -18000.0);
        // The text form is fixed here: 0.1 is written with 17 significant digits, enough to get
        // the same double back, while -18000.0 has no fraction part.
        EXPECT_EQ(store.getString("b"), "true");
        EXPECT_EQ(store.getString("f"), "false");
        EXPECT_EQ(store.getString("d"), "0.10000000000000001");
        EXPECT_EQ(store.getString("tz"), "-18000");
        ASSERT_TRUE(store.flush());
    }
    auto store = reopen();
    // Each default differs from the stored value, so falling back to it would show as a failure.
    EXPECT_TRUE(store->getBool("b", false));
    EXPECT_FALSE(store->getBool("f", true));
    EXPECT_EQ(store->getInt("min", 0), INT_MIN);
    EXPECT_EQ(store->getInt("max", 0), INT_MAX);
    EXPECT_EQ(store->getFloat("fl", 0), 0.1f);
    EXPECT_EQ(store->getDouble("d", 0), 0.1);
    EXPECT_EQ(store->getDouble("tz", 0), -18000.0);
}

TEST_F(SettingsStoreTest, AGetReturnsTheDefaultWhenTheTextDoesNotParseAsItsType) {
    struct Case {
        const char* text;
        bool asBool;  // default true unless "false"
        int asInt;    // default 77
        double asDouble;  // default -1
    };
    // The whole text has to parse: a blank on either side, a plus sign or trailing letters give
    // the default. "3000000000" is above INT_MAX (2147483647), so the int read returns 77 while
    // the double read returns 3e9. With a default of true, only the exact text "false" gives
    // false.
    const Case cases[] = {
        {"", true, 77, -1},
        {"abc", true, 77, -1},
        {"12", true, 12, 12},
        {"-7", true, -7, -7},
        {" 12", true, 77, -1},
        {"12 ", true, 77, -1},
        {"12abc", true, 77, -1},
        {"+5", true, 77, -1},
        {"1.5", true, 77, 1.5},
        {"3000000000", true, 77, 3e9},
        {"1", true, 1, 1},
        {"TRUE", true, 77, -1},
        {"false", false, 77, -1},
        {"true ", true, 77, -1},
    };
    SettingsStore store(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        store.setString("k", c.text);
        EXPECT_EQ(store.getBool("k", true), c.asBool);
        EXPECT_EQ(store.getInt("k", 77), c.asInt);
        EXPECT_EQ(store.getDouble("k", -1), c.asDouble);
    }
    // 1e60 is beyond the largest float, about 3.4e38, so the float read returns its default, while
    // a double can hold it.
    store.setString("k", "1e60");
    EXPECT_EQ(store.getFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.getDouble("k", 0), 1e60);
    EXPECT_EQ(store.getInt("absent", 5), 5);
    EXPECT_EQ(store.getString("absent", "dflt"), "dflt");
}

// A refused set leaves no trace: no key appears and the store is not marked as changed.
TEST_F(SettingsStoreTest, AnEmptyKeyIsRefused) {
    SettingsStore store(path);
    store.setString("", "x");
    store.setInt("", 1);
    EXPECT_FALSE(store.hasKey(""));
    EXPECT_FALSE(store.isDirty());
    EXPECT_TRUE(store.keys().empty());
}

TEST_F(SettingsStoreTest, UnflushedChangesAreSeenAtOnceButLostOnReopen) {
    {
        SettingsStore store(path);
        store.setInt("kept", 1);
        store.setInt("gone", 1);
        ASSERT_TRUE(store.flush());
        store.setInt("kept", 2);
        store.deleteKey("gone");
        store.setString("new", "x");
        EXPECT_TRUE(store.isDirty());
        EXPECT_EQ(store.getInt("kept", 0), 2);
        EXPECT_FALSE(store.hasKey("gone"));
        EXPECT_TRUE(store.hasKey("new"));
    }
    // The first store was destroyed while dirty. Destruction does not flush, so the file still
    // holds the state of the one flush.
    auto store = reopen();
    EXPECT_EQ(store->getInt("kept", 0), 1);
    EXPECT_TRUE(store->hasKey("gone"));
    EXPECT_FALSE(store->hasKey("new"));
}

TEST_F(SettingsStoreTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
    std::string before;
    {
        SettingsStore store(path);
        store.setString("a", "old");
        ASSERT_TRUE(store.flush());
        before = readFile(path);

        store.setString("a", "new");
        store.setString("b", "added");
        bool reached = false;
        // The hook runs when the temporary file has been written but not yet renamed over the real
        // one. Returning false stops the flush there, as a crash would.
        SettingsStore::setBeforeRenameHook([&](const std::string& temp) {
            reached = true;
            // The new state is complete on disk beside the old file.
            std::map<std::string, std::string> pending;
            EXPECT_TRUE(SettingsStore::decode(readFile(temp), pending));
            EXPECT_EQ(pending.size(), 2u);
            return false;
        });
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(reached);
        // A failed flush keeps the store dirty, so the changes can still be written by a later
        // one.
        EXPECT_TRUE(store.isDirty());
        SettingsStore::setBeforeRenameHook(nullptr);
    }
    EXPECT_EQ(readFile(path), before);
    {
        auto store = reopen();
        EXPECT_EQ(store->getString("a"), "old");
        EXPECT_FALSE(store->hasKey("b"));
        EXPECT_FALSE(exists(path + ".bad"));
        // The leftover temporary file does not stop the next flush.
        store->setString("a", "again");
        ASSERT_TRUE(store->flush());
    }
    EXPECT_EQ(reopen()->getString("a"), "again");
    EXPECT_FALSE(exists(path + ".tmp"));
}

TEST_F(SettingsStoreTest, ADamagedOrForeignFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string good = SettingsStore::encode({{"a", "1"}, {"bb", "22"}});
    // The header carries a version and the record count. Each record is key length, key, value
    // length, value: in "2 bb 2 22" two bytes of key, then two bytes of value.
    ASSERT_EQ(good, "zarvel-settings 1 2\n1 a 1 1\n2 bb 2 22\n");
    // Each entry breaks one rule of the format. Dropping the last 3 bytes cuts off "22" and its
    // line break; the cut at a boundary leaves one whole record where the header promises two, so
    // only the count gives it away.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"foreign text", "<?xml version=\"1.0\"?><map/>"},
        {"other version", "zarvel-settings 2 0\n"},
        {"cut inside a record", good.substr(0, good.size() - 3)},
        {"cut at a record boundary", good.substr(0, good.find("2 bb"))},
        {"trailing bytes", good + "x"},
        {"length past the end", "zarvel-settings 1 1\n99 a 1 1\n"},
        {"huge length", "zarvel-settings 1 1\n99999999999999999999 a 1 1\n"},
        {"empty key", "zarvel-settings 1 1\n0  1 1\n"},
        {"duplicate key", "zarvel-settings 1 2\n1 a 1 1\n1 a 1 2\n"},
        {"missing separator", "zarvel-settings 1 1\n1 a1 1\n"},
        {"no count", "zarvel-settings 1 \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file set aside in the previous round, so the check below sees this round's
        // bytes.
        std::filesystem::remove(path + ".bad");
        folder.write("settings.kv", c.bytes);
        {
            SettingsStore store(path);
            EXPECT_TRUE(store.keys().empty());
            // The rejected file is moved, not copied: its path is free again and its bytes are
            // kept unchanged under .bad.
            EXPECT_FALSE(exists(path));
            EXPECT_EQ(readFile(path + ".bad"), c.bytes);
            store.setString("fresh", "yes");
            ASSERT_TRUE(store.flush());
        }
        EXPECT_EQ(reopen()->getString("fresh"), "yes");
    }
    // A missing file is simply a new store, with nothing set aside.
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bad");
    SettingsStore store(path);
    EXPECT_TRUE(store.keys().empty());
    EXPECT_FALSE(exists(path + ".bad"));
}

TEST_F(SettingsStoreTest, TheSharedStoreOpensInTheWritableFolderAndDropsUnflushedSetsWhenDestroyed) {
    engine::FileUtils::getInstance()->setWritablePath(folder.path());
    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_EQ(store->path(), path);
    EXPECT_EQ(SettingsStore::getInstance(), store);
    store->setInt("flushed", 1);
    store->flush();
    store->setInt("unflushed", 1);
    EXPECT_EQ(store->flushCount(), 1u);
    SettingsStore::destroyInstance();

    // The old pointer is dead after destroyInstance, so it has to be fetched again. The new object
    // reads the file and counts its flushes from zero.
    store = SettingsStore::getInstance();
    EXPECT_TRUE(store->hasKey("flushed"));
    EXPECT_FALSE(store->hasKey("unflushed"));
    EXPECT_EQ(store->flushCount(), 0u);

    const std::string other = folder.path() + "other.kv";
    // Opening another path replaces the shared instance, so pointers taken earlier must not be
    // used from here on.
    SettingsStore* opened = SettingsStore::open(other);
    EXPECT_EQ(SettingsStore::getInstance(), opened);
    EXPECT_EQ(opened->path(), other);
    EXPECT_FALSE(opened->hasKey("flushed"));
}

TEST_F(SettingsStoreTest, GoingToTheBackgroundFlushesTheSharedStore) {
    // Adds no background handling of its own, so the flush has to come from the engine's side of
    // enterBackground.
    struct App : engine::Application {
        bool applicationDidFinishLaunching() override { return true; }
    } app;
    SettingsStore* store = SettingsStore::open(path);
    store->setBool("paid", true);
    app.enterBackground();
    EXPECT_FALSE(store->isDirty());
    // Destroying the store drops unflushed sets, so the value read next can only come from the
    // file.
    SettingsStore::destroyInstance();
    EXPECT_TRUE(SettingsStore::open(path)->getBool("paid", false));
}

TEST_F(SettingsStoreTest, AFlushIntoAMissingFolderFailsAndKeepsTheChanges) {
    // Opening a path in a missing folder succeeds and gives an empty store; the error appears at
    // the flush, which does not create the folder.
    SettingsStore store(folder.path() + "no-such-folder/settings.kv");
    store.setInt("k", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.isDirty());
    EXPECT_EQ(store.getInt("k", 0), 1);
}

}  // namespace
