// The save files' paths in the documents folder and the numbered slots: which names
// are slots, their order, the first free one, over a scripted file lister and over a
// real folder.
#include "game/SaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/FakeHost.h"
#include "platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

// The documents folder inside a fresh temporary root.
class SaveManagerTest : public ::testing::Test {
protected:
    // The writable root belongs to a shared FileUtils instance, so the old one is remembered
    // before it is replaced and TearDown can put it back for the tests that follow. The documents
    // path ends in a slash, so an expected path is made by appending a bare file name.
    void SetUp() override {
        previousRoot = platform::FileUtils::Instance().WritableRoot();
        platform::FileUtils::Instance().SetWritableRoot(root.Path().string());
        documents = root.Path().string() + "/documents/";
    }
    void TearDown() override { platform::FileUtils::Instance().SetWritableRoot(previousRoot); }

    // (number, path) of every slot, in the order listed.
    static std::vector<std::pair<int, std::string>> Listed(const std::vector<SaveManager::saveSlot>& slots) {
        // The paths become UTF-8 so that they compare directly with the std::string paths built
        // here. The order is kept, so comparing the result also checks the sorting.
        std::vector<std::pair<int, std::string>> out;
        for (const SaveManager::saveSlot& s : slots) out.emplace_back(s.slot, s.path.toUTF().Std());
        return out;
    }

    TempDir root;
    std::string previousRoot;
    std::string documents;
};

TEST_F(SaveManagerTest, PathsLieInTheDocumentsFolder) {
    EXPECT_EQ(gSaveManager.getAutosavePath().toUTF().Std(), documents + "autosave.hsx");
    EXPECT_EQ(gSaveManager.getQuickSavePath().toUTF().Std(), documents + "quicksave.hsx");
    EXPECT_EQ(gSaveManager.getSlotPath(1).toUTF().Std(), documents + "save1.hsx");
    // The number is not padded with zeros, so as text "save10" comes before "save2" and the names
    // alone do not give the slot order.
    EXPECT_EQ(gSaveManager.getSlotPath(10).toUTF().Std(), documents + "save10.hsx");
}

TEST_F(SaveManagerTest, ANumberBelowOneHasNoSlotFile) {
    for (const int slot : {0, -1}) {
        // A new capture for each number keeps the count at one warning per call.
        LogCapture log;
        EXPECT_TRUE(gSaveManager.getSlotPath(slot).Empty()) << slot;
        const auto warnings = log.Find(logkit::LEVEL_WARN, "vd");
        ASSERT_EQ(warnings.size(), 1u) << log.Dump();
        EXPECT_EQ(warnings[0].message, "there is no save slot " + std::to_string(slot) + ": slots are numbered from 1");
    }
}

TEST_F(SaveManagerTest, OnlySaveWithAPlainNumberFromOneIsASlotName) {
    const struct {
        const wchar_t* name;
        // 0 stands for a name that is no slot, which cannot clash with a real one because slots
        // are numbered from 1. The largest number accepted is 2147483647, the top of a 32-bit int;
        // one more must give 0 and not wrap round.
        int slot;
    } cases[] = {
        {L"save1.hsx", 1},
        {L"save9.hsx", 9},
        {L"save10.hsx", 10},
        {L"save123.hsx", 123},
        {L"save2147483647.hsx", 2147483647},
        // One file name per slot: no leading zeros, no slot 0.
        {L"save01.hsx", 0},
        {L"save0.hsx", 0},
        {L"save00.hsx", 0},
        // Not a number, or not the whole name.
        {L"savex.hsx", 0},
        {L"save.hsx", 0},
        {L"save1x.hsx", 0},
        {L"save-3.hsx", 0},
        {L"save+3.hsx", 0},
        {L"save 4.hsx", 0},
        {L"save1.hsx.bak", 0},
        {L"save1.hsx~", 0},
        {L"save1.tmp.hsx", 0},
        {L"save1.HSX", 0},
        {L"Save1.hsx", 0},
        {L"save2147483648.hsx", 0},
        {L"save99999999999.hsx", 0},
        // Never slots.
        {L"autosave.hsx", 0},
        {L"quicksave.hsx", 0},
        {L"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveManager::SlotNumberOf(c.name), c.slot) << iWideString(c.name).toUTF().Std();
}

TEST_F(SaveManagerTest, SlotsAreListedByNumberWhateverTheListerReports) {
    platform::FakeHost host;
    host.globResult = std::vector<std::string>{
        documents + "save10.hsx", documents + "save2.hsx",     documents + "autosave.hsx",  documents + "save9.hsx",
        documents + "save01.hsx", documents + "save1.hsx.bak", documents + "quicksave.hsx", documents + "save1.hsx",
        documents + "savex.hsx",  documents + "save0.hsx",
    };
    platform::ScopedHost installed(host);
    const auto slots = Listed(gSaveManager.getAllSlots());
    // Ten reported files leave four slots, ordered by number: a sort of the names as text would
    // put 10 ahead of 2.
    EXPECT_EQ(slots, (std::vector<std::pair<int, std::string>>{{1, documents + "save1.hsx"},
                                                               {2, documents + "save2.hsx"},
                                                               {9, documents + "save9.hsx"},
                                                               {10, documents + "save10.hsx"}}));
    ASSERT_EQ(host.globCalls.size(), 1u);
    // The pattern is wider than the slot names, as it also matches save01.hsx and savex.hsx. The
    // names therefore have to be checked again after the listing.
    EXPECT_EQ(host.globCalls[0], (std::pair<std::string, std::string>{"save", "save*.hsx"}));
}

// In the case {10, 1, 9, 2} the answer is 3: neither the count of slots, the largest number nor
// the order reported matters.
TEST_F(SaveManagerTest, TheFirstFreeSlotIsTheSmallestGapFromOne) {
    const struct {
        std::vector<int> slots;
        int free;
    } cases[] = {
        {{}, 1}, {{1, 2, 3}, 4}, {{2, 3}, 1}, {{1, 2, 4}, 3}, {{3, 1}, 2}, {{10, 1, 9, 2}, 3}, {{1}, 2},
    };
    for (const auto& c : cases) {
        platform::FakeHost host;
        // The result must hold a list before anything can be pushed into it. Left unset, the fake
        // acts as a host without the listing method.
        host.globResult = std::vector<std::string>{};
        // Files that are no slots never fill a gap.
        host.globResult->push_back(documents + "save01.hsx");
        for (const int n : c.slots) host.globResult->push_back(documents + "save" + std::to_string(n) + ".hsx");
        // Declared after the host, so it is destroyed first at the end of each round and does not
        // outlive the host it installed.
        platform::ScopedHost installed(host);
        EXPECT_EQ(gSaveManager.getFirstFreeSlot(), c.free) << testing::PrintToString(c.slots);
    }
}

TEST_F(SaveManagerTest, AListerWithNothingGivesNoSlotsAndSlotOne) {
    platform::FakeHost host;  // a host without the listing method
    platform::ScopedHost installed(host);
    EXPECT_TRUE(gSaveManager.getAllSlots().empty());
    EXPECT_EQ(gSaveManager.getFirstFreeSlot(), 1);
}

TEST_F(SaveManagerTest, TheRealFolderListsItsSlotFilesOnly) {
    const std::vector<std::string> files = {"save3.hsx",     "save1.hsx",  "save10.hsx",    "autosave.hsx",
                                            "quicksave.hsx", "save02.hsx", "save4.hsx.bak", "notes.txt"};
    // Writing these files first also brings the documents folder into being, which
    // create_directory needs below: it makes only the last folder of a path.
    for (const std::string& name : files) root.Write("documents/" + name, "<Map/>");
    // A folder with a slot's name is no saved game.
    std::filesystem::create_directory(documents + "save2.hsx");
    EXPECT_EQ(Listed(gSaveManager.getAllSlots()),
              (std::vector<std::pair<int, std::string>>{
                  {1, documents + "save1.hsx"}, {3, documents + "save3.hsx"}, {10, documents + "save10.hsx"}}));
    // 1 and 3 are taken. 2 counts as free because save2.hsx is a folder and save02.hsx is no slot
    // name.
    EXPECT_EQ(gSaveManager.getFirstFreeSlot(), 2);
    // The path built for a slot is the one listed for it.
    EXPECT_EQ(gSaveManager.getSlotPath(3).toUTF().Std(), documents + "save3.hsx");
}

TEST_F(SaveManagerTest, SortSlotOrdersByNumberOnly) {
    // The folders run against the numbers, /z for 2 and /a for 10, so a comparison by path would
    // give the opposite answer.
    const SaveManager::saveSlot two{2, L"/z/save2.hsx"};
    const SaveManager::saveSlot ten{10, L"/a/save10.hsx"};
    EXPECT_TRUE(SortSlot(two, ten));
    EXPECT_FALSE(SortSlot(ten, two));
    // An element must not come before itself, or the comparison would break the strict ordering
    // that std::sort requires.
    EXPECT_FALSE(SortSlot(two, two));
}

}  // namespace
