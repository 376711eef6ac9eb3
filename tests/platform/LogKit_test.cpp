/*
 * Checks the logging kit from a submitted message to the written line. A message goes to the
 * observers and to the filters, which pass it by level and group to their targets; a target
 * formats it and puts it out, directly or by way of a buffer. The kit's wiring is global, so the
 * tests built on LogKitTest shut it down and start it afresh around themselves, while the tests of
 * formatters, filters, buffers and files mostly make their objects by hand. MemoryTarget shows
 * what got through the filters, and LogCapture shows what was submitted at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/logkit/Filter.h"
#include "platform/logkit/Kit.h"
#include "platform/logkit/LogBuffer.h"
#include "platform/logkit/Target.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFile;

using logkit::Record;

// Keeps the lines it is given.
class MemoryTarget : public logkit::Target {
public:
    using Target::Target;
    // Whole formatted lines, with their line breaks.
    std::vector<std::string> lines;

protected:
    // The view is copied into a string, so the line stays good after the call.
    void Output(std::string_view line) override { lines.emplace_back(line); }
};
// File and line are fixed, so a line made from such a record begins with "src/x.cpp:7:".
Record Rec(int level, std::string_view group, std::string_view message = "m") {
    return Record{"src/x.cpp", 7, level, group, message};
}

class LogKitTest : public testing::Test {
protected:
    void SetUp() override {
        // An earlier test may have left the kit running. Shutting it down first gives this test a
        // new default filter and no targets.
        logkit::Shutdown();
        logkit::Initialize();
    }
    void TearDown() override { logkit::Shutdown(); }
};

// An empty group drops its braces and the space after them, while an empty message leaves the
// space before it in place.
TEST(LogKitFormat, LineLayoutOfTheGccFormatter) {
    logkit::FormatterGCC f;
    EXPECT_EQ(f.Format(Record{"src/game/Hero.cpp", 42, 40, "vd", "hero moved 3"}),
              "src/game/Hero.cpp:42: warning: {vd} hero moved 3\n");
    EXPECT_EQ(f.Format(Record{"a.cpp", 1, 72, "", "no group"}), "a.cpp:1: info: no group\n");
    EXPECT_EQ(f.Format(Record{"a.cpp", 9, 24, "battle_engine", ""}), "a.cpp:9: critical: {battle_engine} \n");
}

// Both ends of the ranges are tried. Most names cover eight levels, but info runs from 41 to 72; 0
// and everything tried above 80 have no name.
TEST(LogKitFormat, LevelNamesByRange) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "unknown"},   {1, "emergency"}, {8, "emergency"}, {9, "alert"},    {16, "alert"},   {17, "critical"},
        {24, "critical"}, {25, "error"},    {32, "error"},    {33, "warning"}, {40, "warning"}, {41, "info"},
        {72, "info"},     {73, "debug"},    {80, "debug"},    {81, "unknown"}, {88, "unknown"},
    };
    for (const auto& [level, name] : cases) EXPECT_EQ(logkit::LevelName(level), name) << level;
}

// A message passes when its level is not above the filter's and its group contains the filter's
// text. Lower numbers are more severe, so raising a filter's level lets more through. An empty
// text is contained in every group, even the empty one; "engine" is found in "battle_engine", but
// "engine_core" is not.
TEST(LogKitFilter, PassesByLevelAndGroupSubstring) {
    struct Case {
        const char* filterGroup;
        int filterLevel;
        const char* group;
        int level;
        bool passes;
    };
    const Case cases[] = {
        {"", 80, "anything", 80, true},
        {"", 80, "anything", 81, false},
        {"", 80, "", 24, true},
        {"vd", 88, "vd", 88, true},
        {"vd", 88, "vd", 89, false},
        {"vd", 88, "vdx", 72, true},  // the group only has to contain the text
        {"vd", 88, "trans", 24, false},
        {"vd", 88, "", 24, false},
        {"engine_core", 80, "battle_engine", 24, false},
        {"engine", 80, "battle_engine", 24, true},
        {"device_probing", 88, "device_probing", 72, true},
    };
    for (const Case& c : cases) {
        const logkit::Filter filter(c.filterGroup, c.filterLevel);
        EXPECT_EQ(filter.Passes(Rec(c.level, c.group)), c.passes)
            << "filter {" << c.filterGroup << "} " << c.filterLevel << ", message {" << c.group << "} " << c.level;
    }
}

TEST_F(LogKitTest, NewNodesAreWiredToEverythingThatExists) {
    auto* first = logkit::Create<MemoryTarget>();
    // The default filter feeds a new target: no group, up to debug.
    logkit::Submit("a.cpp", 1, logkit::LEVEL_DEBUG, "trans", "debug line");
    // One step past the default filter's limit, so it must not arrive.
    logkit::Submit("a.cpp", 2, logkit::LEVEL_ALL, "trans", "above debug");
    ASSERT_EQ(first->lines.size(), 1u);
    EXPECT_EQ(first->lines[0], "a.cpp:1: debug: {trans} debug line\n");

    // A new filter feeds every target that exists, and a later target is fed by both.
    auto* vd = logkit::Create<logkit::Filter>("vd", logkit::LEVEL_ALL);
    auto* second = logkit::Create<MemoryTarget>();
    EXPECT_EQ(vd->Subscribers(), (std::vector<logkit::Target*>{first, second}));
    // Both filters pass this message, so each target gets it twice: the first goes from 1 line to
    // 3 and the second from 0 to 2.
    logkit::Submit("a.cpp", 3, logkit::LEVEL_INFO, "vd", "twice");
    EXPECT_EQ(first->lines.size(), 3u);
    EXPECT_EQ(second->lines.size(), 2u);

    // After these two calls one link is left, from the default filter to the second target, so the
    // next message arrives there once and nowhere else.
    vd->UnpublishToMultiple(logkit::AllTargets());
    logkit::GetDefaultFilter().UnpublishTo(*first);
    logkit::Submit("a.cpp", 4, logkit::LEVEL_INFO, "vd", "once");
    EXPECT_EQ(first->lines.size(), 3u);
    ASSERT_EQ(second->lines.size(), 3u);
    EXPECT_EQ(second->lines[2], "a.cpp:4: info: {vd} once\n");
}

// The target gets the one message its filter lets through, while the capture holds both.
TEST_F(LogKitTest, ObserversSeeEveryMessageTheFiltersStop) {
    testing_support::LogCapture capture;
    auto* target = logkit::Create<MemoryTarget>();
    logkit::GetDefaultFilter().SetGroup("only_this");
    logkit::Submit("a.cpp", 1, logkit::LEVEL_INFO, "other", "stopped");
    logkit::Submit("a.cpp", 2, logkit::LEVEL_INFO, "only_this", "passed");
    EXPECT_EQ(target->lines.size(), 1u);
    ASSERT_EQ(capture.Records().size(), 2u);
    EXPECT_EQ(capture.Records()[0].message, "stopped");
}

TEST_F(LogKitTest, IsHeardWhenAnObserverListensOrAFilterFeedsATarget) {
    // The default filter has no target yet: nothing would be written.
    EXPECT_FALSE(logkit::IsHeard(logkit::LEVEL_DEBUG, "pathfinding"));
    auto* target = logkit::Create<MemoryTarget>();
    EXPECT_TRUE(logkit::IsHeard(logkit::LEVEL_DEBUG, "pathfinding"));
    EXPECT_FALSE(logkit::IsHeard(logkit::LEVEL_ALL, "pathfinding"));  // above the default filter's level

    logkit::GetDefaultFilter().SetGroup("vd");
    EXPECT_FALSE(logkit::IsHeard(logkit::LEVEL_DEBUG, "pathfinding"));
    EXPECT_TRUE(logkit::IsHeard(logkit::LEVEL_DEBUG, "vd"));
    {
        // An observer takes any level and group, so even a message no filter would pass is heard.
        // The answer falls back as soon as the capture goes out of scope.
        testing_support::LogCapture capture;
        EXPECT_TRUE(logkit::IsHeard(logkit::LEVEL_ALL, "pathfinding"));
    }
    EXPECT_FALSE(logkit::IsHeard(logkit::LEVEL_DEBUG, "pathfinding"));
    // The filter still matches "vd", but with no target behind it the message would go nowhere.
    logkit::GetDefaultFilter().UnpublishTo(*target);
    EXPECT_FALSE(logkit::IsHeard(logkit::LEVEL_DEBUG, "vd"));
    logkit::Shutdown();
    EXPECT_FALSE(logkit::IsHeard(logkit::LEVEL_CRITICAL, "vd"));
}

TEST_F(LogKitTest, IsHeardFollowsEveryChangeOfTheWiring) {
    // Each answer is asked twice in a row, so that one kept from before a change would show.
    auto heard = [](int level, std::string_view group) {
        const bool first = logkit::IsHeard(level, group);
        EXPECT_EQ(logkit::IsHeard(level, group), first) << group;
        return first;
    };
    auto* target = logkit::Create<MemoryTarget>();
    logkit::Filter& filter = logkit::GetDefaultFilter();
    EXPECT_TRUE(heard(logkit::LEVEL_DEBUG, "vd"));
    // Moving the limit below debug must change the answer for debug at once and leave info heard.
    filter.SetLevel(logkit::LEVEL_INFO);
    EXPECT_FALSE(heard(logkit::LEVEL_DEBUG, "vd"));
    EXPECT_TRUE(heard(logkit::LEVEL_INFO, "vd"));
    filter.UnpublishTo(*target);
    EXPECT_FALSE(heard(logkit::LEVEL_INFO, "vd"));
    filter.PublishTo(*target);
    EXPECT_TRUE(heard(logkit::LEVEL_INFO, "vd"));

    // Groups are told apart by their text, wherever it lies.
    filter.SetGroup("sound");
    std::string group = "sound";
    EXPECT_TRUE(heard(logkit::LEVEL_INFO, group));
    // The text changes in the same storage with the same length, from "sound" to "round". An
    // answer remembered by address instead of by text would still be true here.
    group[0] = 'r';
    EXPECT_FALSE(heard(logkit::LEVEL_INFO, group));
    // The group still contains "sound", so its length must not change the answer.
    group = "a group name longer than any kept answer, sound";
    EXPECT_TRUE(heard(logkit::LEVEL_INFO, group));

    // A new filter feeds every target.
    logkit::Create<logkit::Filter>("round", logkit::LEVEL_ALL);
    EXPECT_TRUE(heard(logkit::LEVEL_DEBUG, "round"));
}

// The check runs one way: where some group is heard, MayBeHeard must be true. It may also be true
// for a group that is not heard, because it knows only the level.
TEST_F(LogKitTest, MayBeHeardIsFalseOnlyWhereNoGroupOfTheLevelIsHeard) {
    // The quick level test must never hide a message that IsHeard lets through, and must
    // settle a level nobody takes by itself.
    const char* groups[] = {"vd", "ai_battle", "sound", "a group name longer than any kept answer"};
    auto agrees = [&](const char* wiring) {
        for (int level :
             {logkit::LEVEL_CRITICAL, logkit::LEVEL_WARN, logkit::LEVEL_INFO, logkit::LEVEL_DEBUG, logkit::LEVEL_ALL}) {
            bool any = false;
            for (const char* group : groups) any = any || logkit::IsHeard(level, group);
            if (any) {
                EXPECT_TRUE(logkit::MayBeHeard(level)) << wiring << " level " << level;
            }
        }
    };
    struct Case {
        const char* wiring;
        bool debug, info, critical;
    };
    std::vector<Case> seen;
    // Checks the rule for the present wiring and notes three answers, to be compared with the
    // table at the end.
    auto look = [&](const char* wiring) {
        agrees(wiring);
        seen.push_back({wiring, logkit::MayBeHeard(logkit::LEVEL_DEBUG), logkit::MayBeHeard(logkit::LEVEL_INFO),
                        logkit::MayBeHeard(logkit::LEVEL_CRITICAL)});
    };
    // The fixture has already started the kit, so this look finds a default filter without a
    // target.
    look("no kit");
    auto* target = logkit::Create<MemoryTarget>();
    logkit::Filter& filter = logkit::GetDefaultFilter();
    look("default filter with a target");
    filter.SetLevel(logkit::LEVEL_INFO);
    look("default filter at info");
    // Wired to the target on creation. It takes "sound" alone, yet debug as a level may now be
    // heard.
    auto* narrow = logkit::Create<logkit::Filter>("sound", logkit::LEVEL_DEBUG);
    look("a narrow filter at debug");
    // Debug is settled again, while info stays open through the default filter, which still feeds
    // the target.
    narrow->UnpublishTo(*target);
    look("the narrow filter without its target");
    filter.UnpublishTo(*target);
    look("no filter feeds a target");
    {
        testing_support::LogCapture capture;
        look("an observer");
    }
    look("the observer gone");
    // In the order of the looks above, as the two lists are compared by index.
    const Case expected[] = {
        {"no kit", false, false, false},
        {"default filter with a target", true, true, true},
        {"default filter at info", false, true, true},
        {"a narrow filter at debug", true, true, true},
        {"the narrow filter without its target", false, true, true},
        {"no filter feeds a target", false, false, false},
        {"an observer", true, true, true},
        {"the observer gone", false, false, false},
    };
    // Stops the test if a look was added without its row, before the loop reads past either list.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].debug, expected[i].debug) << expected[i].wiring;
        EXPECT_EQ(seen[i].info, expected[i].info) << expected[i].wiring;
        EXPECT_EQ(seen[i].critical, expected[i].critical) << expected[i].wiring;
    }
}

// Works without the fixture, because it needs the kit shut down at the start. The capture hears
// all three messages, and the target hears the one sent while the kit is up.
TEST(LogKitLifecycle, NothingReachesTargetsOutsideInitializeAndShutdown) {
    logkit::Shutdown();
    testing_support::LogCapture capture;
    logkit::Submit("a.cpp", 1, logkit::LEVEL_CRITICAL, "vd", "before");
    EXPECT_FALSE(logkit::IsInitialized());

    auto* target = logkit::Create<MemoryTarget>();  // initialises the kit
    EXPECT_TRUE(logkit::IsInitialized());
    logkit::Submit("a.cpp", 2, logkit::LEVEL_CRITICAL, "vd", "during");
    EXPECT_EQ(target->lines.size(), 1u);
    EXPECT_EQ(logkit::AllTargets().size(), 1u);

    logkit::Shutdown();
    EXPECT_FALSE(logkit::IsInitialized());
    EXPECT_TRUE(logkit::AllTargets().empty());
    logkit::Submit("a.cpp", 3, logkit::LEVEL_CRITICAL, "vd", "after");
    EXPECT_EQ(capture.Records().size(), 3u);
}

// The buffer holds 30 bytes. Reaching that does not write it out; the next line that finds no room
// does, and the waiting lines then go to the target one by one, in order.
TEST(LogKitBuffer, WritesOutWhenFullAndDropsALineLongerThanItself) {
    MemoryTarget target;
    logkit::LogBuffer buffer(&target, 30);
    buffer.Write("123456789\n");  // 10 bytes each
    buffer.Write("abcdefghi\n");
    buffer.Write("ABCDEFGHI\n");
    EXPECT_TRUE(target.lines.empty());
    EXPECT_EQ(buffer.Used(), 30u);

    buffer.Write("fourth...\n");  // no room left: the three go out first
    EXPECT_EQ(target.lines, (std::vector<std::string>{"123456789\n", "abcdefghi\n", "ABCDEFGHI\n"}));
    EXPECT_EQ(buffer.Used(), 10u);

    // 31 bytes can never fit into 30. The waiting line is still written out first, then the long
    // one is dropped, so the buffer ends empty.
    buffer.Write(std::string(31, 'x'));  // does not fit even when empty
    EXPECT_EQ(target.lines.size(), 4u);
    EXPECT_EQ(target.lines[3], "fourth...\n");
    EXPECT_EQ(buffer.Used(), 0u);

    buffer.Write(std::string(30, 'y'));  // exactly the capacity fits
    EXPECT_EQ(target.lines.size(), 4u);
    buffer.Dump();
    EXPECT_EQ(target.lines.size(), 5u);
    EXPECT_EQ(target.lines[4], std::string(30, 'y'));
    // Dumping an empty buffer puts out nothing, not even an empty line.
    buffer.Dump();
    EXPECT_EQ(target.lines.size(), 5u);
}

// The buffer is given no formatter, only a target that has one, and the line must come out in the
// target's form.
TEST(LogKitBuffer, FormatsWithItsTargetsFormatter) {
    class Upper : public logkit::Formatter {
    public:
        std::string Format(const Record& r) const override { return "U " + std::string(r.message) + "\n"; }
    };
    MemoryTarget target(std::make_shared<Upper>());
    logkit::LogBuffer buffer(&target, 100);
    buffer.Receive(Rec(72, "vd", "hello"));
    buffer.Dump();
    EXPECT_EQ(target.lines, std::vector<std::string>{"U hello\n"});
}

// The default filter feeds both new targets. The file is cut off from it, so the line can reach
// the file only through the buffer and appears once. That the file does not exist before the
// shutdown shows the line is still waiting; the buffer has to be written out while its file target
// can still take it.
TEST_F(LogKitTest, ShutdownWritesOutTheBuffers) {
    testing_support::TempDir dir;
    const std::string path = dir.File("out.log");
    auto* file = logkit::Create<logkit::LogFile>(path);
    auto* buffer = logkit::Create<logkit::LogBuffer>(file, 1000);
    logkit::GetDefaultFilter().UnpublishTo(*file);
    logkit::Submit("a.cpp", 1, logkit::LEVEL_INFO, "vd", "kept");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_GT(buffer->Used(), 0u);
    logkit::Shutdown();
    EXPECT_EQ(ReadFile(path), "a.cpp:1: info: {vd} kept\n");
}

// Neither "gone" nor "logs" exists at first, and making the target creates nothing. The second
// target opens the same path and must add to it, not start it over.
TEST(LogKitFile, OpensOnTheFirstLineMakesItsFolderAndAppends) {
    testing_support::TempDir dir;
    const std::string path = dir.File("gone/logs/run.log");
    {
        logkit::LogFile file(path);
        EXPECT_FALSE(std::filesystem::exists(path));
        file.Receive(Rec(72, "vd", "one"));
        EXPECT_TRUE(file.IsOpen());
        // Flushed at once: readable while the target is open.
        EXPECT_EQ(ReadFile(path), "src/x.cpp:7: info: {vd} one\n");
    }
    {
        logkit::LogFile file(path);
        file.Receive(Rec(40, "vd", "two"));
    }
    EXPECT_EQ(ReadFile(path), "src/x.cpp:7: info: {vd} one\nsrc/x.cpp:7: warning: {vd} two\n");
}

// The path runs through a plain file, so its folder cannot be made. Both lines are dropped without
// an exception, the second one as quietly as the first, and the file in the way keeps its text.
TEST(LogKitFile, DropsItsLinesWhenTheFileCannotBeOpened) {
    testing_support::TempDir dir;
    const std::string blocker = dir.Write("plain", "not a folder");
    logkit::LogFile file(blocker + "/run.log");
    file.Receive(Rec(72, "vd", "lost"));
    file.Receive(Rec(72, "vd", "lost too"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFile(blocker), "not a folder");
}

TEST(LogKitConsole, WritesEachLineToStandardOutput) {
    logkit::Cout console;
    testing::internal::CaptureStdout();
    // The capture must be started before this and read after it, as it catches only what is
    // printed in between. Level 32 is the top of the error range.
    console.Receive(Rec(32, "vd", "to the console"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "src/x.cpp:7: error: {vd} to the console\n");
}

// The macro adds the group "engine_core" and the calling file by itself, while Logf is told both.
// A formatted message is cut at 1023 characters, so the 2000 letters arrive shortened and are not
// lost altogether.
TEST(LogKitEngineLog, PrintfMessagesInTheEngineGroup) {
    testing_support::LogCapture capture;
    ENGINE_LOG(logkit::LEVEL_INFO, "audio: %s at %d Hz", "dummy", 44100);
    logkit::Logf("a.cpp", 1, logkit::LEVEL_INFO, "vd", "%s", std::string(2000, 'z').c_str());
    ASSERT_EQ(capture.Records().size(), 2u);
    EXPECT_EQ(capture.Records()[0].group, "engine_core");
    EXPECT_EQ(capture.Records()[0].level, 72);
    EXPECT_EQ(capture.Records()[0].message, "audio: dummy at 44100 Hz");
    EXPECT_NE(capture.Records()[0].file.find("LogKit_test.cpp"), std::string::npos);
    EXPECT_EQ(capture.Records()[1].message, std::string(1023, 'z'));
}

}  // namespace
