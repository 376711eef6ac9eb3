#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/AtomicFile.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

size_t Entries(const std::filesystem::path& folder) {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.exists() ? 1 : 0;
    return n;
}

TEST(AtomicFile, WritesOrReplacesTheWholeFile) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string before;  // "-": no file yet
        std::string bytes;
    };
    const Case cases[] = {
        {"a new file", "-", "first"},
        {"a longer file over a shorter one", "ab", std::string(70000, 'x')},
        {"a shorter file over a longer one", std::string(5000, 'y'), "z"},
        {"no bytes at all", "old", ""},
        {"bytes with a NUL", "old", std::string("a\0b", 3)},
    };
    const std::string path = dir.File("slot.hsx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (c.before != "-") dir.Write("slot.hsx", c.before);
        std::string error = "stale";
        ASSERT_TRUE(platform::WriteFileAtomically(path, c.bytes, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(ReadFile(path), c.bytes);
        EXPECT_EQ(Entries(dir.Path()), 1u) << "no temporary file is left";
    }
    // Made like any other file of the user's, not private to the writer.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST(AtomicFile, ReportsWhatStoppedIt) {
    TempDir dir;
    const std::string missing = dir.File("missing/slot.hsx");
    struct Case {
        std::string path;
        std::string start, end;  // of the error
    };
    const Case cases[] = {
        {"", "no file name", ""},
        {dir.File("sub/"), "no file name", ""},
        {missing, "cannot create a temporary file " + missing + ".", ".tmp: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(platform::WriteFileAtomically(c.path, "bytes", error));
        EXPECT_EQ(error.substr(0, c.start.size()), c.start) << error;
        ASSERT_GE(error.size(), c.end.size());
        EXPECT_EQ(error.substr(error.size() - c.end.size()), c.end) << error;
    }
    EXPECT_EQ(Entries(dir.Path()), 0u);
}

}  // namespace
