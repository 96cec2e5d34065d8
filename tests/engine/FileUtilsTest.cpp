/*
 * Checks file lookup, reading, writing and folder operations of FileUtils against real files in
 * scratch folders. The fixture points the shared FileUtils instance at one folder for resources
 * and another for writable data, and destroys the instance after each test so that no path
 * settings carry over. Lookups go through the list of search paths, while reads and writes mostly
 * use absolute paths in the writable folder. The last test runs without the fixture, because it
 * needs the instance to be created under a changed environment variable.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "support/ScratchDir.h"
#include "engine/FileUtils.h"

using engine::Bytes;
using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = FileUtils::getInstance();
        fu->setResourceRoot(root.path());
        fu->setWritablePath(writable.path());
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    // Members outlive TearDown, so the FileUtils instance is destroyed before these folders are.
    // GoogleTest builds a new fixture object for each test, which gives each one fresh folders.
    ScratchDir root;
    ScratchDir writable;
    FileUtils* fu = nullptr;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsResolveInOrderRelativeToTheRoot) {
    root.write("res/a.png", "first");
    root.write("extra/a.png", "second");
    root.write("extra/b.png", "only extra");
    // Creates a folder called res/dir.png. Looking up "dir.png" must give an empty path, since
    // only files count as found.
    root.write("res/dir.png/x", "a folder named like a file");
    const std::string other = writable.write("c.png", "absolute");

    // One entry has a trailing slash and the other has none; both must give paths with exactly one
    // slash before the file name.
    fu->setSearchPaths({"res", "extra/"});
    struct Case {
        std::string name;
        std::string expected;
    } cases[] = {
        {"a.png", root.path() + "res/a.png"},
        {"b.png", root.path() + "extra/b.png"},
        {"missing.png", ""},
        {"dir.png", ""},
        {"", ""},
        {other, other},
        {writable.path() + "gone.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected);
        // An empty path is the sign for "not found", so both calls must agree on each name.
        EXPECT_EQ(fu->isFileExist(c.name), !c.expected.empty());
    }
    EXPECT_EQ(fu->getStringFromFile("a.png"), "first");

    // Replacing the list drops the old paths; an absolute search path is used as is.
    fu->setSearchPaths({root.path() + "extra"});
    EXPECT_EQ(fu->fullPathForFilename("a.png"), root.path() + "extra/a.png");
    fu->addSearchPath("res/");
    // The name is joined to each search path, giving extra/res/a.png and res/res/a.png, and
    // neither exists.
    EXPECT_EQ(fu->fullPathForFilename("res/a.png"), "");
    EXPECT_EQ(fu->getSearchPaths().size(), 2u);
}

TEST_F(FileUtilsTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
    const std::string path = fu->getWritablePath() + "pic.png";
    ASSERT_EQ(fu->getWritablePath().back(), '/');
    // The long text comes first so that a write which failed to truncate would show: 5 bytes must
    // remain, not 1000.
    ASSERT_TRUE(fu->writeStringToFile(std::string(1000, 'x'), path));
    ASSERT_TRUE(fu->writeStringToFile("short", path));
    EXPECT_EQ(fu->getStringFromFile(path), "short");
    EXPECT_EQ(fu->getFileSize(path), 5);

    // Zero bytes at the start, middle and end would be lost if the data were handled as a C string
    // instead of by its length.
    const Bytes binary{0, 1, 0, 255, '\n', 0};
    ASSERT_TRUE(fu->writeDataToFile(binary, path));
    Bytes back;
    ASSERT_TRUE(fu->getDataFromFile(path, back));
    EXPECT_EQ(back, binary);

    int entries = 0;
    // Any temporary file left in the folder would raise the count above one or fail the name
    // check.
    for (const auto& e : std::filesystem::directory_iterator(writable.path())) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "pic.png");
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(FileUtilsTest, FailedWriteKeepsTheOldFile) {
    const std::string path = writable.path() + "keep.txt";
    ASSERT_TRUE(fu->writeStringToFile("old", path));
    // A folder where the target should be, and a missing parent folder.
    ASSERT_TRUE(fu->createDirectory(writable.path() + "adir"));
    EXPECT_FALSE(fu->writeStringToFile("new", writable.path() + "adir"));
    EXPECT_FALSE(fu->writeStringToFile("new", writable.path() + "no/such/dir/f.txt"));
    EXPECT_FALSE(fu->writeStringToFile("new", ""));
    EXPECT_EQ(fu->getStringFromFile(path), "old");
    EXPECT_TRUE(fu->isDirectoryExist(writable.path() + "adir"));
}

TEST_F(FileUtilsTest, WriteSetsTheRequestedMode) {
    const std::string path = writable.path() + "private";
    ASSERT_TRUE(fu->writeStringToFile("s", path, 0600));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits; 0600 is read and
    // write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileUtilsTest, FolderAndFileOperations) {
    const std::string dir = writable.path() + "tempdirimgs/a/b";
    ASSERT_TRUE(fu->createDirectory(dir));
    EXPECT_TRUE(fu->isDirectoryExist(dir));
    const std::string slot = writable.path() + "tempdirimgs/1.png";
    const std::string swap = writable.path() + "tempdirimgs/9999.png";
    ASSERT_TRUE(fu->writeStringToFile("one", slot));
    ASSERT_TRUE(fu->writeStringToFile("other", swap));
    EXPECT_TRUE(fu->renameFile(slot, swap));  // replaces the target
    EXPECT_FALSE(fu->isFileExist(slot));
    EXPECT_EQ(fu->getStringFromFile(swap), "one");
    // The first rename moved slot away, so there is no source any more.
    EXPECT_FALSE(fu->renameFile(slot, swap));
    EXPECT_TRUE(fu->removeFile(swap));
    EXPECT_FALSE(fu->removeFile(swap));
    // A missing file gives -1, which keeps it apart from an empty file of size 0.
    EXPECT_EQ(fu->getFileSize(swap), -1);

    // Filled beforehand, so that finding it empty proves a failed read clears the caller's buffer.
    Bytes out{1, 2, 3};
    EXPECT_FALSE(fu->getDataFromFile(swap, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(fu->getDataFromFile(writable.path() + "tempdirimgs", out));

    // The folder still holds a/b, so removal has to work on the whole tree. A second removal
    // reports false.
    EXPECT_TRUE(fu->removeDirectory(writable.path() + "tempdirimgs"));
    EXPECT_FALSE(fu->isDirectoryExist(dir));
    EXPECT_FALSE(fu->removeDirectory(writable.path() + "tempdirimgs"));
}

TEST(FileUtilsDesktopTest, WritablePathFollowsXdgDataHome) {
    ScratchDir data;
    const char* old = getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    // The instance must be created after the variable is set for its writable path to follow it.
    FileUtils::destroyInstance();
    const std::string path = FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(path, data.path() + "zarvel/");
    EXPECT_TRUE(FileUtils::getInstance()->isDirectoryExist(path));
    FileUtils::destroyInstance();
    // A variable that was not set before is removed again rather than left as an empty string.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}
