/*
 * Drives LogMgr through whole runs in a temporary folder and compares what reaches the log file,
 * the console and the running marker. A typical test builds a LogMgr, at times with a DebugMgr of
 * switches, calls Start, logs through the macros, takes the console text with Console and reads
 * the file after Deinit or update. The logging kit, the clock, the writable root and gFileIterator
 * are process-wide, so the fixture sets them up before each test and clears them after it. A
 * parameterized fixture repeats the start after an unclean exit with switch 20 off and on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/DebugMgr.h"
#include "core/FileIterator.h"
#include "core/Log.h"
#include "core/LogMgr.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/logkit/Kit.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using testing_support::Lines;
using testing_support::ReadFile;

namespace fs = std::filesystem;
using platform::FileUtils;

// A folder that does not exist gives an empty list, the same as an empty folder. The names are
// sorted because directory_iterator promises no order, and the tests compare whole lists.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> out;
    if (!fs::exists(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Builds the "file:line: " prefix a log line must carry. It uses __FILE__ of this source, so it
// fits only messages logged from here.
std::string At(int line) {
    return std::string(__FILE__) + ":" + std::to_string(line) + ": ";
}

// Puts a backslash before each character that has a meaning in a regex, so a path matches as plain
// text: "a.log" becomes "a\.log". In the replacement, $& stands for the matched character.
std::string RegexEscape(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

class LogMgrTest : public testing::Test {
protected:
    void SetUp() override {
        // An earlier test may have left the kit running in this process, and this test must start
        // it anew.
        logkit::Shutdown();
        FileUtils::Instance().SetWritableRoot(root.Path().string());
        // 21 December 2026, 00:14:05. The file name in ThisRunsLog is made from this minute.
        clock.SetLocalTime(2026, 12, 21, 0, 14, 5);
        platform::SetClock(&clock);
        gFileIterator.Clear();
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the temporary folder and the clock
        // still exist while logging shuts down.
        logkit::Shutdown();
        platform::SetClock(nullptr);
        FileUtils::Instance().Reset();
        gFileIterator.Clear();
    }

    fs::path Logs() const { return root.Path() / "logs"; }
    fs::path Docs() const { return root.Path() / "documents"; }
    std::string Marker() const { return (root.Path() / "library" / "vd_running").string(); }
    std::string ThisRunsLog() const { return (Logs() / "vd_26-12-21 00-14.log").string(); }

    // Starts logging with the switches given, keeping what the console shows.
    bool Start(LogMgr& mgr) {
        mgr.Init();
        // gtest allows one stdout capture at a time. Each Start therefore needs a Console call,
        // which ends the capture and returns its text, before the next Start.
        testing::internal::CaptureStdout();
        const bool started = mgr.StartedGame();
        return started;
    }
    std::string Console() { return testing::internal::GetCapturedStdout(); }

    testing_support::TempDir root;
    platform::ManualClock clock;
};

TEST_F(LogMgrTest, DefaultStartWritesTheLineLayoutToTheFileAndTheConsole) {
    LogMgr mgr;
    ASSERT_TRUE(Start(mgr));
    EXPECT_EQ(mgr.LogFilePath(), ThisRunsLog());
    // The expected prefixes count from this value: it names the LOG_INFO line right below, and the
    // calls after it are at line + 1 to line + 6. Inserting or moving a line among them breaks the
    // offsets used further down.
    const int line = __LINE__ + 1;
    LOG_INFO("vd", "hero %s moved %d cells", iWideString(L"Ivan"), 3);
    LOG_DEBUG("vd", "debug detail");
    LOG_WARN("trans", "never written");
    LOG_CRIT("battle_engine", "never written either");
    LOG_ERROR("world_render", "render %s", iWideString(L"fog"));
    ENGINE_LOG(logkit::LEVEL_INFO, "engine says %d", 1);
    ENGINE_LOG(logkit::LEVEL_ALL, "the engine's filter stops at debug");
    const std::string console = Console();
    mgr.Deinit();

    const std::string file = ReadFile(ThisRunsLog());
    EXPECT_EQ(console, file);
    const std::vector<std::string> lines = Lines(file);
    // Four of the seven calls above get through, and LogMgr's own message about the file comes
    // first.
    ASSERT_EQ(lines.size(), 5u) << file;
    // The line number is left open with \d+, since it belongs to LogMgr.cpp and moves with edits
    // there.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(src/core/LogMgr\.cpp:\d+: info: \{vd\} Logging to file: )" +
                                                      RegexEscape(ThisRunsLog()))))
        << lines[0];
    EXPECT_EQ(lines[1], At(line) + "info: {vd} hero Ivan moved 3 cells");
    EXPECT_EQ(lines[2], At(line + 1) + "debug: {vd} debug detail");
    EXPECT_EQ(lines[3], At(line + 4) + "error: {world_render} render fog");
    EXPECT_EQ(lines[4], At(line + 5) + "info: {engine_core} engine says 1");
    EXPECT_EQ(FilesIn(Logs()), std::vector<std::string>{"vd_26-12-21 00-14.log"});
}

TEST_F(LogMgrTest, OnlyTheListedGroupsAndTheEngineGroupAreWritten) {
    struct Case {
        const char* group;
        int level;
        bool written;
    };
    // A group passes when it contains a listed name, as the row with the longer device_probing
    // name shows. The engine's group goes by level instead: 80 passes and 88 does not. An empty
    // group name is dropped.
    const Case cases[] = {
        {"vd", 80, true},
        {"vd", 24, true},
        {"vd", 88, true},  // the listed groups take every level
        {"centering", 72, true},
        {"world_render", 40, true},
        {"creatures_loading", 32, true},
        {"device_probing", 72, true},
        {"device_probing_extra", 72, true},  // a group containing a listed name
        {"engine_core", 80, true},
        {"engine_core", 88, false},
        {"trans", 24, false},
        {"battle_engine", 24, false},
        {"pathfinding", 40, false},
        {"map_saving", 32, false},
        {"sprites_loading", 32, false},
        {"", 24, false},
    };
    LogMgr mgr;
    ASSERT_TRUE(Start(mgr));
    for (const Case& c : cases) VD_LOG(c.level, c.group, "case %s at %d", c.group, c.level);
    const std::string console = Console();
    mgr.Deinit();
    const std::string file = ReadFile(ThisRunsLog());
    for (const Case& c : cases) {
        // The closing brace before the text and the newline after it make the search match a whole
        // message, not the start of a longer one.
        const std::string text = std::string("} case ") + c.group + " at " + std::to_string(c.level) + "\n";
        EXPECT_EQ(file.find(text) != std::string::npos, c.written) << c.group << " " << c.level;
        EXPECT_EQ(console.find(text) != std::string::npos, c.written) << c.group << " " << c.level;
    }
}

TEST_F(LogMgrTest, StartsInTheSameMinuteAppendToOneFile) {
    LogMgr mgr;
    ASSERT_TRUE(Start(mgr));
    LOG_INFO("vd", "first run");
    Console();
    mgr.Deinit();

    // The name holds minutes, not seconds, so 00:14:05 and 00:14:45 lead to the same file.
    clock.Advance(40.0);  // 00:14:45
    ASSERT_TRUE(Start(mgr));
    LOG_INFO("vd", "second run");
    Console();
    mgr.Deinit();

    const std::string file = ReadFile(ThisRunsLog());
    EXPECT_NE(file.find("first run"), std::string::npos);
    EXPECT_LT(file.find("first run"), file.find("second run"));
    // Two runs with two lines each: the message naming the file and the test's own.
    EXPECT_EQ(Lines(file).size(), 4u);
    EXPECT_EQ(FilesIn(Logs()).size(), 1u);

    clock.Advance(20.0);  // the next minute starts a new file
    ASSERT_TRUE(Start(mgr));
    Console();
    mgr.Deinit();
    EXPECT_EQ(FilesIn(Logs()), (std::vector<std::string>{"vd_26-12-21 00-14.log", "vd_26-12-21 00-15.log"}));
}

TEST_F(LogMgrTest, LogsOfEarlierRunsStayBesideTheNewOne) {
    // Written before the start, so the checks below show that starting neither deletes nor changes
    // an older log.
    root.Write("logs/vd_26-12-20 10-00.log", "old run\n");
    LogMgr mgr;
    ASSERT_TRUE(Start(mgr));
    Console();
    mgr.Deinit();
    EXPECT_EQ(FilesIn(Logs()), (std::vector<std::string>{"vd_26-12-20 10-00.log", "vd_26-12-21 00-14.log"}));
    EXPECT_EQ(ReadFile((Logs() / "vd_26-12-20 10-00.log").string()), "old run\n");
}

TEST_F(LogMgrTest, TheRunningMarkerFollowsForegroundAndBackground) {
    LogMgr mgr;
    // Constructing a LogMgr leaves no marker; it appears with the start.
    EXPECT_FALSE(fs::exists(Marker()));
    ASSERT_TRUE(Start(mgr));
    Console();
    EXPECT_TRUE(fs::exists(Marker()));
    mgr.Suspend();
    EXPECT_FALSE(fs::exists(Marker()));
    mgr.Resume();
    EXPECT_TRUE(fs::exists(Marker()));
    mgr.Suspend();
    mgr.Suspend();  // a failed delete is ignored
    mgr.Resume();
    EXPECT_TRUE(fs::exists(Marker()));
    mgr.Deinit();
    EXPECT_FALSE(fs::exists(Marker()));
    EXPECT_FALSE(logkit::IsInitialized());
}

TEST_F(LogMgrTest, ALeftoverMarkerIsIgnoredByDefault) {
    // Stands for a run that ended without Deinit or Suspend, the two calls that remove the marker.
    root.Write("library/vd_running", "");
    LogMgr mgr;
    ASSERT_TRUE(Start(mgr));
    Console();
    EXPECT_TRUE(fs::exists(Marker()));
    EXPECT_EQ(gFileIterator.size(), 0u);
    mgr.Deinit();
}

// One setting of switch 20 and the file names that must then be in gFileIterator, in order.
struct UncleanCase {
    bool logToDocuments;
    std::vector<std::wstring> listed;
};

// gtest finds this overload through the argument's type and uses it to name the parameter in
// failure messages.
void PrintTo(const UncleanCase& c, std::ostream* os) {
    *os << (c.logToDocuments ? "switch 20 on" : "switch 20 off");
}

class UncleanExitTest : public LogMgrTest, public testing::WithParamInterface<UncleanCase> {};

TEST_P(UncleanExitTest, ListsTheLogsAndMapDumpsAndStopsWithoutOutput) {
    root.Write("library/vd_running", "");
    root.Write("logs/a.log", "a");
    root.Write("logs/b.log", "b");
    root.Write("logs/notes.txt", "n");
    root.Write("documents/d.log", "d");
    root.Write("documents/crash.hmxs", "m");
    root.Write("documents/save1.hsx", "s");
    // With switch 21 off, a leftover marker makes the start return false; with the default
    // switches the same marker is ignored.
    const DebugMgr debug{{21, false}, {20, GetParam().logToDocuments}};
    LogMgr mgr(debug);
    EXPECT_FALSE(Start(mgr));
    LOG_CRIT("vd", "nobody hears this");
    EXPECT_EQ(Console(), "");
    EXPECT_FALSE(fs::exists(Marker()));
    // The refused start creates no log and removes none of the files it lists.
    EXPECT_EQ(FilesIn(Logs()), (std::vector<std::string>{"a.log", "b.log", "notes.txt"}));
    EXPECT_EQ(FilesIn(Docs()), (std::vector<std::string>{"crash.hmxs", "d.log", "save1.hsx"}));
    // Switch 20 chooses the folder the .log files are taken from, while the .hmxs dump comes from
    // the documents either way. notes.txt and save1.hsx match neither ending and stay out.
    std::vector<std::wstring> listed;
    for (const auto& r : gFileIterator) listed.push_back(r.filename.ToStd());
    EXPECT_EQ(listed, GetParam().listed);
    EXPECT_TRUE(mgr.LogFilePath().empty());

    // The marker is gone, so the next start goes ahead.
    ASSERT_TRUE(Start(mgr));
    LOG_INFO("vd", "now heard");
    EXPECT_NE(Console().find("{vd} now heard"), std::string::npos);
    EXPECT_TRUE(fs::exists(Marker()));
    mgr.Deinit();
}

INSTANTIATE_TEST_SUITE_P(Switch20, UncleanExitTest,
                         testing::Values(UncleanCase{false, {L"a.log", L"b.log", L"crash.hmxs"}},
                                         UncleanCase{true, {L"d.log", L"crash.hmxs"}}),
                         [](const auto& info) { return info.param.logToDocuments ? "LogsInDocuments" : "LogFolder"; });

TEST_F(LogMgrTest, BufferedOutputsWriteOutOnlyOnUpdateAndAtTheEnd) {
    // Switch 22 off makes both outputs hold their lines until update or Deinit.
    const DebugMgr debug{{22, false}};
    LogMgr mgr(debug);
    ASSERT_TRUE(Start(mgr));
    LOG_INFO("vd", "held %d", 1);
    LOG_INFO("trans", "dropped");
    // Not even the file is created before the first update.
    EXPECT_FALSE(fs::exists(ThisRunsLog()));
    mgr.update();
    std::string console = Console();
    std::string file = ReadFile(ThisRunsLog());
    EXPECT_EQ(console, file);
    ASSERT_EQ(Lines(file).size(), 2u);
    EXPECT_NE(Lines(file)[0].find("{vd} Logging to file: "), std::string::npos);
    EXPECT_NE(Lines(file)[1].find("{vd} held 1"), std::string::npos);

    // The Console call above ended the first capture, so the text written at Deinit needs a new
    // one.
    testing::internal::CaptureStdout();
    LOG_INFO("vd", "held %d", 2);
    mgr.Suspend();  // the background writes nothing out
    mgr.Resume();
    EXPECT_EQ(ReadFile(ThisRunsLog()), file);
    mgr.Deinit();
    console = Console();
    file = ReadFile(ThisRunsLog());
    EXPECT_EQ(Lines(file).size(), 3u);
    EXPECT_NE(file.find("{vd} held 2\n"), std::string::npos);
    EXPECT_NE(console.find("{vd} held 2\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(Marker()));
}

TEST_F(LogMgrTest, Switch20PutsTheFileInTheDocumentsAndKeepsTheLogFolder) {
    // Made up front, so the last two checks can tell that the folder was kept and that nothing was
    // written into it.
    fs::create_directories(Logs());
    const DebugMgr debug{{20, true}};
    LogMgr mgr(debug);
    ASSERT_TRUE(Start(mgr));
    LOG_INFO("vd", "in the documents");
    Console();
    mgr.Deinit();
    EXPECT_EQ(mgr.LogFilePath(), (Docs() / "vd_26-12-21 00-14.log").string());
    EXPECT_NE(ReadFile(mgr.LogFilePath()).find("{vd} in the documents"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(Logs()));
    EXPECT_TRUE(FilesIn(Logs()).empty());
}

TEST_F(LogMgrTest, AFileThatCannotBeOpenedLeavesTheConsoleGoing) {
    // A plain file under this name keeps the folder from being created, so the log file inside it
    // cannot be opened.
    root.Write("documents", "a file where the documents folder should be");
    const DebugMgr debug{{20, true}};
    LogMgr mgr(debug);
    // The start still succeeds: the failed file output costs only the file.
    ASSERT_TRUE(Start(mgr));
    LOG_INFO("vd", "console only");
    EXPECT_NE(Console().find("{vd} console only"), std::string::npos);
    mgr.Deinit();
    EXPECT_EQ(ReadFile(Docs().string()), "a file where the documents folder should be");
}

TEST_F(LogMgrTest, FormattedTimeAndNodeNames) {
    // formatted_time needs no start. It reads the clock on each call and cuts the seconds, so
    // 17:05:59 gives 17-05.
    const LogMgr mgr;
    EXPECT_EQ(mgr.formatted_time(), "26-12-21 00-14");
    clock.SetLocalTime(2031, 3, 4, 17, 5, 59);
    EXPECT_EQ(mgr.formatted_time(), "31-03-04 17-05");
    EXPECT_TRUE(mgr.IsLoggableNodeName("CastleUILayer"));
    EXPECT_FALSE(mgr.IsLoggableNodeName("castleUILayer"));
    EXPECT_FALSE(mgr.IsLoggableNodeName(""));
}

TEST(EnabledLoggingGroups, ListInOrderAndNullTerminated) {
    std::vector<std::string> groups;
    // The loop has no count and stops at the null pointer, so the array must keep that as its last
    // element.
    for (const char* const* g = ENABLED_LOGGING_GROUPS; *g; ++g) groups.emplace_back(*g);
    EXPECT_EQ(groups,
              (std::vector<std::string>{"vd", "centering", "world_render", "creatures_loading", "device_probing"}));
}

}  // namespace
