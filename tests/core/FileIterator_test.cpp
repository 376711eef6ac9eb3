/*
 * Checks that a file iterator turns a folder, a pattern and a directory number into one glob
 * request to the host, and the answer into records holding a full path and a file name. The
 * fixture points FileUtils into a temporary folder and installs a fake host, where globResult is
 * the scripted answer and globCalls keeps the requests. The last test installs a desktop host over
 * the fake one to list real files. Several tests share the global gFileIterator, so it is cleared
 * around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/FileIterator.h"
#include "platform/DesktopHost.h"
#include "platform/FakeHost.h"
#include "platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using platform::FileUtils;

std::vector<std::wstring> Names(const FileIterator& it) {
    std::vector<std::wstring> out;
    for (const auto& r : it) out.push_back(r.filename.ToStd());
    return out;
}

std::vector<std::wstring> Paths(const FileIterator& it) {
    std::vector<std::wstring> out;
    for (const auto& r : it) out.push_back(r.fullpath.ToStd());
    return out;
}

class FileIteratorTest : public testing::Test {
protected:
    void SetUp() override {
        FileUtils::Instance().SetWritableRoot(root.File("rw"));
        FileUtils::Instance().SetResourceRoot(root.File("bundle"));
        gFileIterator.Clear();
    }
    void TearDown() override {
        gFileIterator.Clear();
        // TearDown runs before the members are destroyed, so the shared FileUtils instance is
        // reset while the temporary folder still exists.
        FileUtils::Instance().Reset();
    }
    // Members are destroyed in reverse order: the guard goes before the host it was given, and the
    // folder goes last.
    testing_support::TempDir root;
    platform::FakeHost host;
    platform::ScopedHost guard{host};
};

TEST_F(FileIteratorTest, BasePathsAreTheFileUtilsFolders) {
    const FileUtils& f = FileUtils::Instance();
    EXPECT_EQ(FileIterator::GetBasePath(0).toUTF().Std(), f.GetDocumentsPath());
    EXPECT_EQ(FileIterator::GetBasePath(1).toUTF().Std(), f.GetLibraryPath());
    EXPECT_EQ(FileIterator::GetBasePath(2).toUTF().Std(), f.GetBundlePath());
    EXPECT_EQ(FileIterator::GetBasePath(3).toUTF().Std(), f.GetLogPath());
    EXPECT_TRUE(FileIterator::GetBasePath(-1).Empty());
    EXPECT_TRUE(FileIterator::GetBasePath(4).Empty());
}

TEST_F(FileIteratorTest, AsksTheHostForTheBaseNameFollowedByTheSubfolder) {
    const std::string bundle = FileUtils::Instance().GetBundlePath();
    struct Case {
        const wchar_t* folder;
        const wchar_t* pattern;
        int dir;
        std::string hostFolder;
    };
    // The subfolder is glued straight onto the base name, so a slash appears only if the caller
    // passes one, as L"/old" does. The bundle case differs: the host gets the real bundle path
    // with the pattern joined on after a slash, and still receives the pattern separately.
    const Case cases[] = {
        {L"", L"save*.hsx", FileIterator::IBD_DOCUMENTS, "save"},
        {L"slot", L"*.hsx", FileIterator::IBD_DOCUMENTS, "saveslot"},  // no separator
        {L"", L"vd_*", FileIterator::IBD_LIBRARY, "store"},
        {L"/old", L"*.log", FileIterator::IBD_LOG, "log/old"},
        {L"xml", L"*.xml", FileIterator::IBD_BUNDLE, bundle + "xml/*.xml"},
    };
    for (const Case& c : cases) {
        host.globCalls.clear();
        FileIterator it;
        it.Iterate(c.folder, c.pattern, c.dir, false);
        ASSERT_EQ(host.globCalls.size(), 1u);
        EXPECT_EQ(host.globCalls[0].first, c.hostFolder);
        EXPECT_EQ(host.globCalls[0].second, iWideString(c.pattern).toUTF().Std());
    }
    // Directory number 5 matches no base, so the host is not asked at all.
    host.globCalls.clear();
    FileIterator it;
    it.Iterate(L"", L"*", 5, false);
    EXPECT_TRUE(host.globCalls.empty());
}

TEST_F(FileIteratorTest, RecordsTakeTheLastComponentAsTheirNameAndAreLogged) {
    // The name is whatever follows the last slash: the whole string without a slash, nothing after
    // a trailing one. The literal is split after \x9C because the hex escape would otherwise
    // swallow the "be" of the next part as hex digits.
    host.globResult = std::vector<std::string>{"/a/b/c/save1.hsx", "plain.txt",
                                               "/x/\xC3\x9C"
                                               "berfall.hsx",
                                               "/ends/"};
    testing_support::LogCapture log;
    gFileIterator.Iterate(L"", L"*", FileIterator::IBD_DOCUMENTS, false);
    EXPECT_EQ(Names(gFileIterator), (std::vector<std::wstring>{L"save1.hsx", L"plain.txt", L"\u00DCberfall.hsx", L""}));
    EXPECT_EQ(Paths(gFileIterator),
              (std::vector<std::wstring>{L"/a/b/c/save1.hsx", L"plain.txt", L"/x/\u00DCberfall.hsx", L"/ends/"}));
    // Four paths with two records each, the full path before the name, make 8.
    ASSERT_EQ(log.Count(logkit::LEVEL_DEBUG, "vd"), 8u);
    EXPECT_EQ(log.Records()[0].message, "iteration fullpath: /a/b/c/save1.hsx");
    EXPECT_EQ(log.Records()[1].message, "iteration filename: save1.hsx");
}

TEST_F(FileIteratorTest, AppendKeepsEarlierRecordsFirstAndAMissingHostAddsNothing) {
    host.globResult = std::vector<std::string>{"/l/one.log", "/l/two.log"};
    gFileIterator.Iterate(L"", L"*.log", FileIterator::IBD_LOG, false);
    host.globResult = std::vector<std::string>{"/d/map.hmxs"};
    gFileIterator.Iterate(L"", L"*.hmxs", FileIterator::IBD_DOCUMENTS, true);
    EXPECT_EQ(Names(gFileIterator), (std::vector<std::wstring>{L"one.log", L"two.log", L"map.hmxs"}));

    host.globResult = std::nullopt;  // no "glob" method, or a null answer
    // Without an answer an appending call keeps its three records, but a replacing call has
    // already dropped the old ones and ends up empty.
    gFileIterator.Iterate(L"", L"*", FileIterator::IBD_LOG, true);
    EXPECT_EQ(gFileIterator.size(), 3u);
    gFileIterator.Iterate(L"", L"*", FileIterator::IBD_LOG, false);
    EXPECT_EQ(gFileIterator.size(), 0u);

    host.globResult = std::vector<std::string>{"/d/a.hsx"};
    gFileIterator.Iterate(L"", L"*", FileIterator::IBD_DOCUMENTS, false);
    host.globResult = std::vector<std::string>{};
    gFileIterator.Iterate(L"", L"*", FileIterator::IBD_DOCUMENTS, false);
    EXPECT_EQ(gFileIterator.size(), 0u);
}

TEST_F(FileIteratorTest, ListsRealFilesThroughTheDesktopHost) {
    platform::DesktopHost desktop;
    platform::ScopedHost real(desktop);
    const std::string docs = FileUtils::Instance().GetDocumentsPath();
    // Three files must be left out of the first listing: autosave.hsx fails the prefix, save1.txt
    // the extension, and save3.hsx lies in a subfolder. save2 is written before save1, yet the
    // result is expected in name order.
    for (const char* name : {"save2.hsx", "save1.hsx", "autosave.hsx", "save1.txt", "slot/save3.hsx"})
        root.Write("rw/documents/" + std::string(name), "x");
    root.Write("bundle/xml/spells.xml", "<Spells/>");

    gFileIterator.Iterate(L"", L"save*.hsx", FileIterator::IBD_DOCUMENTS, false);
    EXPECT_EQ(Names(gFileIterator), (std::vector<std::wstring>{L"save1.hsx", L"save2.hsx"}));
    EXPECT_EQ(gFileIterator[0].fullpath.toUTF().Std(), docs + "save1.hsx");

    // Both calls append, so results stay in call order. The request for L"slot" carries the joined
    // name "saveslot", which the desktop host has to map back to the folder documents/slot.
    gFileIterator.Iterate(L"slot", L"*.hsx", FileIterator::IBD_DOCUMENTS, true);
    gFileIterator.Iterate(L"xml", L"*.xml", FileIterator::IBD_BUNDLE, true);
    EXPECT_EQ(Names(gFileIterator),
              (std::vector<std::wstring>{L"save1.hsx", L"save2.hsx", L"save3.hsx", L"spells.xml"}));
}

}  // namespace
