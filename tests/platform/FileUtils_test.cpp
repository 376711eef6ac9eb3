/*
 * Checks how the process-wide FileUtils instance makes writable folders, removes files, finds
 * resources and reads whole files, using real files in a temporary folder. The fixture points the
 * writable root at that folder, and tests about resources add their own roots and subfolder on
 * top. That state is shared through the singleton, so it is reset after each fixture test. The
 * last test needs no fixture, because it calls only a static path function.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/FileUtils.h"
#include "support/TempDir.h"

namespace {

using platform::FileUtils;
using testing_support::TempDir;

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override { FileUtils::Instance().SetWritableRoot(root.Path().string()); }
    void TearDown() override { FileUtils::Instance().Reset(); }
    // Built before SetUp and destroyed after TearDown, so the folder exists for as long as the
    // singleton points into it.
    TempDir root;
};

TEST_F(FileUtilsTest, WritableFoldersLieUnderTheRootAndEndInASeparator) {
    auto& f = FileUtils::Instance();
    for (const std::string& folder : {f.GetDocumentsPath(), f.GetLibraryPath(), f.GetLogPath()}) {
        SCOPED_TRACE(folder);
        // With a start position of 0, rfind can match only at index 0, so this is a prefix test.
        EXPECT_EQ(folder.rfind(root.Path().string(), 0), 0u);
        EXPECT_EQ(folder.back(), '/');
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    EXPECT_NE(f.GetDocumentsPath(), f.GetLibraryPath());
    EXPECT_NE(f.GetLibraryPath(), f.GetLogPath());
}

TEST_F(FileUtilsTest, TouchAndRemove) {
    auto& f = FileUtils::Instance();
    const std::string marker = f.GetLibraryPath() + "marker";
    EXPECT_FALSE(f.Exists(marker));
    EXPECT_TRUE(f.Touch(marker));
    EXPECT_TRUE(f.Exists(marker));
    EXPECT_TRUE(f.RemoveFileOrEmptyFolder(marker));
    EXPECT_FALSE(f.Exists(marker));
    // The marker is already gone, so a second removal reports false.
    EXPECT_FALSE(f.RemoveFileOrEmptyFolder(marker));
}

TEST_F(FileUtilsTest, RemovesOnlyEmptyFolders) {
    auto& f = FileUtils::Instance();
    const std::string logs = f.GetLogPath();
    ASSERT_TRUE(f.Touch(logs + "old.log"));
    // The refusal must also leave the content alone. Once old.log is removed, the same call on the
    // same path succeeds.
    EXPECT_FALSE(f.RemoveFileOrEmptyFolder(logs));
    EXPECT_TRUE(f.Exists(logs + "old.log"));
    ASSERT_TRUE(f.RemoveFileOrEmptyFolder(logs + "old.log"));
    EXPECT_TRUE(f.RemoveFileOrEmptyFolder(logs));
    EXPECT_FALSE(f.Exists(logs));
}

TEST_F(FileUtilsTest, ResourcesResolveSubfolderFirstThenRoot) {
    auto& f = FileUtils::Instance();
    root.Write("res/a.txt", "root");
    root.Write("res/pc/a.txt", "pc");
    root.Write("res/b.txt", "only root");
    f.SetResourceRoot(root.File("res"));
    f.SetResourceSubfolder("pc");
    std::vector<char> bytes;
    ASSERT_TRUE(f.ReadWholeFile("a.txt", bytes));
    // Both res/pc/a.txt and res/a.txt exist, so the content shows which one was taken; b.txt has
    // no copy under pc and falls back to the root.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "pc");
    ASSERT_TRUE(f.ReadWholeFile("b.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "only root");
    EXPECT_FALSE(f.ReadWholeFile("missing.txt", bytes));
    ASSERT_TRUE(f.ReadWholeFile(root.File("res/a.txt"), bytes));  // absolute stays absolute
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "root");
    EXPECT_EQ(f.GetBundlePath(), root.File("res") + "/");
}

TEST_F(FileUtilsTest, EmptyFileReadsAsNoBytes) {
    // Starts with a byte in it, so the read has to empty the vector as well as return true.
    std::vector<char> bytes{'x'};
    ASSERT_TRUE(FileUtils::Instance().ReadWholeFile(root.Write("empty", ""), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(FileUtils::Instance().ReadWholeFile(root.Path().string(), bytes)) << "a folder is not a file";
}

TEST_F(FileUtilsTest, FindResourceFileTakesTheCandidateFullPathForFilenameWouldTake) {
    auto& f = FileUtils::Instance();
    root.Write("res/both.txt", "root");
    root.Write("extra/both.txt", "extra");
    root.Write("extra/only_extra.txt", "extra");
    // Writing a file below it makes res/folder.txt a folder, so the search must pass over it to
    // the plain file in the second root.
    root.Write("res/folder.txt/inside", "");
    root.Write("extra/folder.txt", "a file");
    root.Write("res/pc/sub.txt", "pc");
    f.SetResourceRoot(root.File("res"));
    f.AddResourceRoot(root.File("extra"));
    EXPECT_EQ(f.FindResourceFile("both.txt"), root.File("res/both.txt"));
    EXPECT_EQ(f.FindResourceFile("only_extra.txt"), root.File("extra/only_extra.txt"));
    EXPECT_EQ(f.FindResourceFile("folder.txt"), root.File("extra/folder.txt"));  // a folder is no file
    EXPECT_EQ(f.FindResourceFile("missing.txt"), "");
    // The file lies only in res/pc, which is not searched until the subfolder is set.
    EXPECT_EQ(f.FindResourceFile("sub.txt"), "");
    f.SetResourceSubfolder("pc");
    EXPECT_EQ(f.FindResourceFile("sub.txt"), root.File("res/pc/sub.txt"));
    EXPECT_EQ(f.FindResourceFile(root.File("res/both.txt")), root.File("res/both.txt"));
    EXPECT_EQ(f.FindResourceFile(root.File("res/none.txt")), "");
    for (const char* name : {"both.txt", "only_extra.txt", "folder.txt", "missing.txt", "sub.txt"}) {
        const std::string full = f.FullPathForFilename(name);
        // FullPathForFilename may return a path where no file exists, which counts here as the
        // empty result of FindResourceFile.
        EXPECT_EQ(f.FindResourceFile(name), f.IsFileExist(full) ? full : "") << name;
    }
}

TEST_F(FileUtilsTest, WholeFilesOfAnySizeReadAndAPipeIsRefusedAtOnce) {
    std::string big(200000, 'x');
    // Every seventh byte gets a letter that varies with its position (0 gives 'a', 7 gives 'h', 14
    // gives 'o'), so misplaced blocks are likely to show in the comparison.
    for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
    std::vector<char> bytes;
    ASSERT_TRUE(FileUtils::Instance().ReadWholeFile(root.Write("big", big), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);

    const std::string pipe = root.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(FileUtils::Instance().ReadWholeFile(pipe, bytes));  // no writer: it would block
    // The vector still held the 200000 bytes of the earlier read, so a refused read must clear it.
    EXPECT_TRUE(bytes.empty());
}

TEST(FileUtilsPaths, AbsolutePathsAreTakenFromTheWorkingFolderOnce) {
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::string given;
        std::string absolute;
    };
    // Dot segments, doubled separators and a trailing separator are dropped: in "a/../b/./c" the
    // ".." cancels "a" and the "." vanishes, leaving "b/c" under the working folder. The root
    // keeps its only separator, and an empty path stays empty instead of becoming the working
    // folder.
    const Case cases[] = {
        {"data", cwd + "/data"},
        {"./data/", cwd + "/data"},
        {"a/../b/./c", cwd + "/b/c"},
        {"/opt/game/data/", "/opt/game/data"},
        {"/opt//game/./data", "/opt/game/data"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUtils::AbsolutePath(c.given), c.absolute) << c.given;
}

}  // namespace
