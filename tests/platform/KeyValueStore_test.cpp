/*
 * Checks the stores that keep the game's integers and texts by key, one in memory and one in an
 * XML file. The file store reads its file when it is made, works in memory from then on, and
 * writes only on Flush. Tests therefore make a second store on the same path to see what reached
 * the disk. A damaged file is copied aside before it may be replaced, and a store that cannot make
 * the copy refuses to write. One instance is shared by the whole game, so the fixture drops it
 * after each test.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFile;

using platform::KeyValueStore;
using platform::MemoryKeyValueStore;
using platform::XmlKeyValueStore;
using testing_support::LogCapture;
using testing_support::TempDir;
// One value is kept per key, and it can be read as either kind. The default answers for a missing
// key and for a text that is not a number.
TEST(MemoryKeyValueStore, DefaultsValuesAndConversions) {
    MemoryKeyValueStore store;
    EXPECT_EQ(store.GetIntegerForKey("a", 7), 7);
    EXPECT_EQ(store.GetStringForKey("a", "none"), "none");
    EXPECT_FALSE(store.HasKey("a"));

    store.SetIntegerForKey("a", -12);
    store.SetStringForKey("lang", "RU");
    EXPECT_EQ(store.GetIntegerForKey("a", 7), -12);
    EXPECT_EQ(store.GetStringForKey("a", ""), "-12");
    EXPECT_EQ(store.GetStringForKey("lang", "en"), "RU");
    // A text is an integer only when it is a whole decimal number.
    EXPECT_EQ(store.GetIntegerForKey("lang", 3), 3);
    store.SetStringForKey("n", "42");
    EXPECT_EQ(store.GetIntegerForKey("n", 0), 42);
    store.SetStringForKey("n", "42x");
    // The leading 42 is not taken: the whole text has to be a number, so the default 5 comes back.
    EXPECT_EQ(store.GetIntegerForKey("n", 5), 5);
    // A key changes its kind with the last write.
    store.SetIntegerForKey("lang", 9);
    EXPECT_EQ(store.GetStringForKey("lang", ""), "9");
}

TEST(MemoryKeyValueStore, CountsWriteOutsOnly) {
    MemoryKeyValueStore store;
    store.SetIntegerForKey("a", 1);
    store.SetStringForKey("b", "x");
    // Setting values counts as no write, so a test can check exactly when the game asks for its
    // data to be saved.
    EXPECT_EQ(store.FlushCount(), 0);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.FlushCount(), 2);
}

class XmlKeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override { platform::FileUtils::Instance().SetWritableRoot(root.Path().string()); }
    // The shared instance is dropped before the root is reset, so no later test picks up a store
    // tied to this folder.
    void TearDown() override {
        KeyValueStore::SetInstance(nullptr);
        platform::FileUtils::Instance().Reset();
    }

    std::string Path() const { return root.File("store.xml"); }

    TempDir root;
    LogCapture log;
};

TEST_F(XmlKeyValueStoreTest, ValuesSurviveAFreshStore) {
    {
        XmlKeyValueStore store(Path());
        // Making a store on a missing path creates no file.
        EXPECT_FALSE(std::filesystem::exists(Path()));
        store.SetIntegerForKey("sfxvolume", 3);
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest int
        // cannot be spelled as one negated literal.
        store.SetIntegerForKey("negative", -2147483647 - 1);
        store.SetStringForKey("lang", "RU");
        // Quotes, angle brackets and the ampersand have meaning in XML and must be escaped on
        // writing; the last two bytes are one UTF-8 character.
        store.SetStringForKey("odd", "a \"quoted\" <tag> & \xd0\xaf");
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));

    XmlKeyValueStore again(Path());
    EXPECT_EQ(again.GetIntegerForKey("sfxvolume", 0), 3);
    EXPECT_EQ(again.GetIntegerForKey("negative", 0), -2147483647 - 1);
    EXPECT_EQ(again.GetStringForKey("lang", ""), "RU");
    EXPECT_EQ(again.GetStringForKey("odd", ""), "a \"quoted\" <tag> & \xd0\xaf");
    EXPECT_EQ(again.BackupPath(), "");
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(XmlKeyValueStoreTest, ChangesStayInMemoryUntilFlushed) {
    XmlKeyValueStore store(Path());
    store.SetIntegerForKey("a", 1);
    ASSERT_TRUE(store.Flush());
    store.SetIntegerForKey("a", 2);
    // A fresh store sees only the disk, so it still reads 1 while the first store already holds 2.
    EXPECT_EQ(XmlKeyValueStore(Path()).GetIntegerForKey("a", 0), 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(XmlKeyValueStore(Path()).GetIntegerForKey("a", 0), 2);
}

// One damaged file, with the value expected for key "a": 1 where the store can still take that
// entry, or -1, the default asked for, where it can take nothing.
struct BadFile {
    const char* name;
    const char* bytes;
    // Entries that the store still takes from the file.
    int readableA;
};

class BadStoreFile : public XmlKeyValueStoreTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadStoreFile, IsReportedKeptAsACopyAndReplacedOnlyOnWrite) {
    const BadFile& bad = GetParam();
    // The file must be in place before the store is made, because reading, reporting and copying
    // all happen in the constructor.
    root.Write("store.xml", bad.bytes);

    XmlKeyValueStore store(Path());
    // One error is logged per file, even where several entries in it are damaged.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 1u) << log.Dump();
    EXPECT_EQ(store.GetIntegerForKey("a", -1), bad.readableA);
    EXPECT_EQ(store.GetIntegerForKey("broken", -1), -1);
    ASSERT_EQ(store.BackupPath(), Path() + ".bad");
    EXPECT_EQ(ReadFile(store.BackupPath()), bad.bytes);
    // Reading alone leaves the damaged file as it was.
    EXPECT_EQ(ReadFile(Path()), bad.bytes);

    store.SetIntegerForKey("b", 4);
    ASSERT_TRUE(store.Flush());
    // The flush has replaced the damaged file with a good one, so this store needs no copy, and
    // the earlier copy is left alone.
    XmlKeyValueStore again(Path());
    EXPECT_EQ(again.GetIntegerForKey("b", 0), 4);
    EXPECT_EQ(again.BackupPath(), "");
    EXPECT_EQ(ReadFile(Path() + ".bad"), bad.bytes);
}

// A document that does not parse, or has another root, is dropped whole: the truncated case holds
// a complete entry for "a" and still gives -1. With damage confined to single entries, the rest
// are kept. The value 99999999999 is beyond the largest int, 2147483647, so it is refused rather
// than cut down.
INSTANTIATE_TEST_SUITE_P(Cases, BadStoreFile,
                         testing::Values(BadFile{"Truncated",
                                                 "<store version=\"1\"><int key=\"a\" value=\"1\"/><int ke", -1},
                                         BadFile{"NotXml", "sfxvolume=5\n", -1}, BadFile{"Empty", "", -1},
                                         BadFile{"WrongRoot", "<settings><int key=\"a\" value=\"1\"/></settings>", -1},
                                         BadFile{"DamagedEntry",
                                                 "<store><int key=\"a\" value=\"1\"/><int key=\"broken\" value=\"5x\"/>"
                                                 "<int value=\"3\"/><float key=\"f\" value=\"1.5\"/></store>",
                                                 1},
                                         BadFile{"OutOfRangeInteger",
                                                 "<store><int key=\"a\" value=\"1\"/><int key=\"broken\" "
                                                 "value=\"99999999999\"/></store>",
                                                 1}),
                         [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(XmlKeyValueStoreTest, AnEarlierCopyOfABadFileIsNotOverwritten) {
    root.Write("store.xml", "first bad");
    { XmlKeyValueStore store(Path()); }
    root.Write("store.xml", "second bad");
    XmlKeyValueStore store(Path());
    // The name ending in .bad is taken by the first copy, so a number is added.
    EXPECT_EQ(store.BackupPath(), Path() + ".bad1");
    EXPECT_EQ(ReadFile(Path() + ".bad"), "first bad");
    EXPECT_EQ(ReadFile(Path() + ".bad1"), "second bad");
}

TEST_F(XmlKeyValueStoreTest, AFileThatCannotBeCopiedIsNeverWrittenOver) {
    // A folder where the file should be: it cannot be read, nor copied.
    std::filesystem::create_directories(Path());
    // The file inside keeps the folder from being empty and serves to show afterwards that nothing
    // was removed.
    root.Write("store.xml/keep", "x");
    XmlKeyValueStore store(Path());
    EXPECT_FALSE(store.Writable());
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 1u) << log.Dump();
    store.SetIntegerForKey("a", 1);
    // The store still works for this run; only writing out is refused.
    EXPECT_EQ(store.GetIntegerForKey("a", 0), 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(std::filesystem::exists(root.File("store.xml/keep")));
}

TEST_F(XmlKeyValueStoreTest, AWriteThatFailsReportsAndLeavesNoTempFile) {
    // The parent folder does not exist. Flush reports the failure and does not create it.
    XmlKeyValueStore store(root.File("missing-folder/store.xml"));
    store.SetIntegerForKey("a", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 1u) << log.Dump();
    EXPECT_FALSE(std::filesystem::exists(root.File("missing-folder")));
}

// Copies of the game sharing one data folder write the store at the same time: every
// write succeeds, the last one wins, and a reader never finds a part of a file.
TEST_F(XmlKeyValueStoreTest, CopiesOfTheGameWritingAtOnceNeverLeaveAPartOfTheFile) {
    constexpr int kWriters = 6;
    constexpr int kWrites = 40;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Each child makes its own store after the fork and leaves through _exit, so the
        // destructors and exit handlers inherited from the test process do not run in it.
        if (child == 0) {
            XmlKeyValueStore store(Path());
            int failed = 0;
            for (int i = 0; i < kWrites; ++i) {
                store.SetIntegerForKey("writer", w);
                // The long text makes the file large enough for a partial write to be noticed.
                store.SetStringForKey("padding", std::string(2000, static_cast<char>('a' + w)));
                failed += store.Flush() ? 0 : 1;
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        writers.push_back(child);
    }
    size_t reads = 0;
    size_t partial = 0;
    // Every pass counts the writers still running, and the loop ends after a pass that finds none.
    // The file is read once per pass, so the reads overlap the writes.
    for (size_t running = writers.size(); running > 0;) {
        running = 0;
        for (pid_t& writer : writers) {
            // Zero marks a child already collected. It must be skipped, because waitpid takes 0 to
            // mean any child of the process group.
            if (writer == 0) continue;
            int status = 0;
            // With WNOHANG the call returns 0 at once while the child runs, so the reading below
            // is not held up.
            const pid_t done = ::waitpid(writer, &status, WNOHANG);
            if (done == 0) {
                ++running;
                continue;
            }
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's flush failed";
            writer = 0;
        }
        // Until the first writer finishes a flush there may be no file, which is not an error.
        if (!std::filesystem::exists(Path())) continue;
        const std::string text = ReadFile(Path());
        ++reads;
        // A whole file is longer than its 2000 characters of padding and contains the closing tag;
        // a cut-off file fails at least one of the two.
        const bool whole = text.size() > 2000 && text.find("</store>") != std::string::npos;
        partial += whole ? 0 : 1;
    }
    EXPECT_EQ(partial, 0u) << "of " << reads << " reads";
    XmlKeyValueStore after(Path());
    // Which writer comes last is not fixed, so any number from 0 up is accepted.
    EXPECT_GE(after.GetIntegerForKey("writer", -1), 0);
    EXPECT_EQ(after.GetStringForKey("padding", "").size(), 2000u);
    EXPECT_EQ(after.BackupPath(), "");
    size_t others = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root.Path())) ++others;
    EXPECT_EQ(others, 1u) << "no temporary file is left";
}

TEST_F(XmlKeyValueStoreTest, TheGameStoreLivesInTheLibraryFolderUnlessReplaced) {
    // Dropping the instance makes the next call to Instance build the default file store, using
    // the root set by the fixture.
    KeyValueStore::SetInstance(nullptr);
    auto* fileStore = dynamic_cast<XmlKeyValueStore*>(&KeyValueStore::Instance());
    ASSERT_NE(fileStore, nullptr);
    EXPECT_EQ(fileStore->Path(), platform::FileUtils::Instance().GetLibraryPath() + KeyValueStore::kFileName);
    KeyValueStore::Instance().SetIntegerForKey("a", 5);
    ASSERT_TRUE(KeyValueStore::Instance().Flush());
    EXPECT_TRUE(std::filesystem::exists(fileStore->Path()));

    auto memory = std::make_unique<MemoryKeyValueStore>();
    // The plain pointer is taken before ownership moves to the shared slot, as the unique_ptr is
    // empty afterwards.
    MemoryKeyValueStore* raw = memory.get();
    KeyValueStore::SetInstance(std::move(memory));
    EXPECT_EQ(&KeyValueStore::Instance(), raw);
    // Nothing is carried over from the file store, so the new one answers the default.
    EXPECT_EQ(KeyValueStore::Instance().GetIntegerForKey("a", 0), 0);

    // Back to the file store, which reads what was written.
    KeyValueStore::SetInstance(nullptr);
    EXPECT_EQ(KeyValueStore::Instance().GetIntegerForKey("a", 0), 5);
}

}  // namespace
