/*
 * Checks the file-backed credential store on a real temporary folder: what it writes, which
 * permissions it sets, and when it refuses to read. Several tests open a second store on the same
 * root, so the values must come from disk and not from the first object. Others tamper with the
 * file or folder between calls and check that load gives nothing while a later save works again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DesktopCredentialStore.h"

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a link is examined itself and not its target. If the call fails, the expectation
// is recorded and the zeroed struct makes the result 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

class DesktopCredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char tmpl[] = "/tmp/zarvel-cred-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = std::string(tmpl) + "/";
    }
    void TearDown() override { fs::remove_all(root); }

    std::string root;
};

TEST_F(DesktopCredentialStoreTest, SaveMakesAPrivateFolderAndFileThatAReopenReadsBack) {
    const mode_t oldMask = ::umask(0);  // a careless umask must not widen what the store creates
    {
        platform::DesktopCredentialStore store(root);
        // The quote, the line break and the non-ASCII bytes must survive the trip through the JSON
        // file.
        ASSERT_TRUE(store.save("_password", "s3cr\"et\n\xc3\xa9"));
        ASSERT_TRUE(store.save("other", "x"));
        // folderPath ends in a slash. It is cut off so that lstat looks at the folder entry
        // itself.
        EXPECT_EQ(modeOf(store.folderPath().substr(0, store.folderPath().size() - 1)), 0700u);
        EXPECT_EQ(modeOf(store.filePath()), 0600u);
        EXPECT_EQ(store.filePath().rfind(root, 0), 0u);
    }
    ::umask(oldMask);
    platform::DesktopCredentialStore reopened(root);
    EXPECT_EQ(reopened.load("_password"), std::optional<std::string>("s3cr\"et\n\xc3\xa9"));
    EXPECT_EQ(reopened.load("other"), std::optional<std::string>("x"));
    EXPECT_EQ(reopened.load("missing"), std::nullopt);
    // Nothing but the store's file is left in the folder (no temporary files).
    int files = 0;
    for (const auto& entry : fs::directory_iterator(reopened.folderPath())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(DesktopCredentialStoreTest, EmptyValueAndEraseRemoveOnlyTheirEntry) {
    platform::DesktopCredentialStore store(root);
    ASSERT_TRUE(store.save("_password", "pw"));
    ASSERT_TRUE(store.save("keep", "k"));

    // Saving an empty value counts as removing the entry, so load gives nothing instead of an
    // empty string.
    ASSERT_TRUE(store.save("_password", ""));
    EXPECT_EQ(platform::DesktopCredentialStore(root).load("_password"), std::nullopt);
    EXPECT_EQ(platform::DesktopCredentialStore(root).load("keep"), std::optional<std::string>("k"));

    ASSERT_TRUE(store.erase("keep"));
    EXPECT_EQ(store.load("keep"), std::nullopt);
    EXPECT_FALSE(fs::exists(store.filePath()));  // no empty secret file lingers
    // Erasing a name that was never stored is a success, so callers need not check for it first.
    EXPECT_TRUE(store.erase("never-saved"));
}

TEST_F(DesktopCredentialStoreTest, FileReadableByOthersIsTreatedAsAbsentAndRemoved) {
    platform::DesktopCredentialStore store(root);
    ASSERT_TRUE(store.save("_password", "pw"));
    // 0644 lets group and others read the file. The next load then refuses the value and deletes
    // the file, so the credential has to be saved anew.
    ASSERT_EQ(::chmod(store.filePath().c_str(), 0644), 0);

    EXPECT_EQ(store.load("_password"), std::nullopt);
    EXPECT_FALSE(fs::exists(store.filePath()));

    // The store works again afterwards, with owner-only permissions.
    ASSERT_TRUE(store.save("_password", "new"));
    EXPECT_EQ(modeOf(store.filePath()), 0600u);
    EXPECT_EQ(store.load("_password"), std::optional<std::string>("new"));
}

TEST_F(DesktopCredentialStoreTest, LinkInPlaceOfTheFileIsNotFollowed) {
    platform::DesktopCredentialStore store(root);
    ASSERT_TRUE(store.save("_password", "pw"));
    // The planted file holds valid JSON and gets mode 0600, so only the link itself can be the
    // reason for refusing it.
    const std::string elsewhere = root + "elsewhere.json";
    {
        std::ofstream out(elsewhere);
        out << "{\"_password\":\"planted\"}";
    }
    ::chmod(elsewhere.c_str(), 0600);
    fs::remove(store.filePath());
    fs::create_symlink(elsewhere, store.filePath());

    EXPECT_EQ(store.load("_password"), std::nullopt);
    EXPECT_TRUE(fs::exists(elsewhere));
}

TEST_F(DesktopCredentialStoreTest, WidenedFolderIsClosedAgainOnSave) {
    platform::DesktopCredentialStore store(root);
    ASSERT_TRUE(store.save("a", "1"));
    const std::string folder = store.folderPath().substr(0, store.folderPath().size() - 1);
    // The folder already exists when the next save runs, so its mode has to be corrected and not
    // just set on creation.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_TRUE(store.save("b", "2"));
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(DesktopCredentialStoreTest, DamagedFileReadsAsEmptyAndIsReplacedBySave) {
    platform::DesktopCredentialStore store(root);
    ASSERT_TRUE(store.save("a", "1"));
    {
        std::ofstream out(store.filePath(), std::ios::trunc);
        // Cuts the JSON off in the middle. The old entry is lost, but the next save starts from an
        // empty set and does not fail.
        out << "{\"a\":";
    }
    EXPECT_EQ(store.load("a"), std::nullopt);
    ASSERT_TRUE(store.save("b", "2"));
    EXPECT_EQ(store.load("b"), std::optional<std::string>("2"));
}

TEST_F(DesktopCredentialStoreTest, WithoutAWritableFolderNothingIsStored) {
    // An empty root gives the store no place to write. Save reports this by returning false, and
    // load finds nothing.
    platform::DesktopCredentialStore store("");
    EXPECT_FALSE(store.save("_password", "pw"));
    EXPECT_EQ(store.load("_password"), std::nullopt);
}

}  // namespace
