// Web pages opened through the desktop's opener: which addresses it takes, that the
// address reaches the opener as its one argument with no shell between (a test program
// records what it was given), and the Facebook page request mapped to its address.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/UrlOpener.h"
#include "platform/engine/Application.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using platform::UrlOpener;
using testing_support::Lines;
using testing_support::ReadFile;
using testing_support::ShellQuote;

// A program that writes its argument count, each argument and where its standard input
// comes from, one a line, into record (written whole, then renamed into place).
std::string RecordingOpener(const testing_support::TempDir& dir, int exitStatus = 0) {
    // The script and Recorded() must agree on this name, which is the only link between the
    // program that was started and the test.
    const std::string record = dir.File("record");
    // The shell keeps $$ as the script's own process number inside the command substitution, so
    // the link read is the script's standard input. The exit comes last, so a script told to fail
    // still leaves its record.
    const std::string script =
        dir.Write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" \"$(readlink /proc/$$/fd/0)\" > " +
                                   ShellQuote(record + ".part") + " && mv " + ShellQuote(record + ".part") + " " +
                                   ShellQuote(record) + "\nexit " + std::to_string(exitStatus) + "\n");
    // The script is started as a program in its own right, which needs the execute bit.
    chmod(script.c_str(), 0755);
    return script;
}

std::vector<std::string> Recorded(const testing_support::TempDir& dir) {
    const std::string record = dir.File("record");
    // No record reads as an empty list, which is what the tests of refused addresses expect. Call
    // WaitAll() first, or a script that is still running looks like one that never started.
    if (!std::filesystem::exists(record)) return {};
    return Lines(ReadFile(record));
}

TEST(UrlOpener, TakesOnlyHttpAndHttpsAddressesOfPrintableAscii) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://www.example.org/page", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/A?b=1&c=2#top", true},
        {"https://example.org/a?q=$(id>x);`id`|&", true},  // shell characters are no matter without a shell
        {"https:/example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"http://?q", false},
        {"ftp://example.org/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"-https://example.org", false},
        {"example.org", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\ttab", false},
        {"https://example.org/\nsecond line", false},
        {"https://exämple.org", false},
        {"https://example.org/\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.openable) << c.url;
}

TEST(UrlOpener, HandsTheAddressToTheOpenerAsItsOneArgument) {
    testing_support::TempDir dir;
    UrlOpener opener;
    opener.SetProgram(RecordingOpener(dir));
    // Were a shell to read it, this address would make a file and run two commands.
    const std::string marker = dir.File("made-by-a-shell");
    // The marker path is the target of a command substitution, a backtick command and a pipe, so a
    // shell reading the address in any of these ways would create the file.
    const std::string url = "https://example.org/a?q=$(id>" + marker + ");b=`id>" + marker + "`&c=1|id>" + marker;
    testing_support::LogCapture log;
    ASSERT_TRUE(opener.Open(url)) << log.Dump();
    // Open() does not wait for the program. It stays counted even if it has already ended, until
    // WaitAll() or a later request collects it.
    EXPECT_EQ(opener.Running(), 1u);
    // The record can be read only after this, since the script writes it on its own time.
    opener.WaitAll();
    EXPECT_EQ(opener.Running(), 0u);
    // One argument, the address byte for byte, and a standard input that gives the program nothing
    // to read.
    EXPECT_EQ(Recorded(dir), (std::vector<std::string>{"1", url, "/dev/null"}));
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST(UrlOpener, RefusesAnAddressWithoutStartingTheOpener) {
    testing_support::TempDir dir;
    UrlOpener opener;
    opener.SetProgram(RecordingOpener(dir));
    testing_support::LogCapture log;
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_EQ(opener.Running(), 0u);
    // Gives an opener started by mistake the time to leave its record, so that the empty result
    // below means something.
    opener.WaitAll();
    EXPECT_TRUE(Recorded(dir).empty());
    EXPECT_EQ(log.CountContaining("url opener: refused \"file:///etc/passwd\""), 1u) << log.Dump();
}

TEST(UrlOpener, AnOpenerThatCannotStartOrFailsIsLogged) {
    testing_support::TempDir dir;
    UrlOpener opener;
    // Nothing is ever written at this path, so the start itself fails and Open() can report it at
    // once.
    opener.SetProgram(dir.File("no-such-opener"));
    {
        // A capture of its own keeps this error out of the counts for the second half.
        testing_support::LogCapture log;
        EXPECT_FALSE(opener.Open("https://example.org"));
        EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u) << log.Dump();
        EXPECT_EQ(log.CountContaining("cannot be started for https://example.org"), 1u) << log.Dump();
    }
    opener.SetProgram(RecordingOpener(dir, 3));
    testing_support::LogCapture log;
    // A program that starts counts as success here. Its exit status of 3 is known only once it has
    // been waited for, so it shows up in the log and not in the return value.
    ASSERT_TRUE(opener.Open("https://example.org"));
    opener.WaitAll();
    EXPECT_EQ(log.CountContaining("ended with status 3"), 1u) << log.Dump();
}

TEST(UrlOpener, FinishedOpenersAreReapedAtTheNextRequest) {
    testing_support::TempDir dir;
    UrlOpener opener;
    opener.SetProgram(RecordingOpener(dir));
    ASSERT_TRUE(opener.Open("https://example.org/1"));
    ASSERT_EQ(opener.Running(), 1u);
    // Every request reaps first, a refused one too: the first goes once it has ended.
    testing_support::LogCapture log;
    // A refused address starts nothing, so each turn can only reap. With 1000 turns of 10 ms the
    // wait is about ten seconds at most, and it stops as soon as the count is 0.
    for (int i = 0; i < 1000 && opener.Running() > 0; ++i) {
        opener.Open("not an address");
        usleep(10000);
    }
    EXPECT_EQ(opener.Running(), 0u) << "an opener that ended is not kept";
    ASSERT_TRUE(opener.Open("https://example.org/2"));
    // The count is 1 and not 2, as the first opener has been dropped.
    EXPECT_EQ(opener.Running(), 1u);
    opener.WaitAll();
}

// The application is one object for the whole process, so each test gets a recording opener and
// hands back a reset application.
class ApplicationPages : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Instance().Reset();
        // Must follow the reset, which puts the default program back. The script lies in the
        // fixture's own directory, so the program must not stay set after the test.
        engine::Application::Instance().Opener().SetProgram(RecordingOpener(dir));
    }
    void TearDown() override { engine::Application::Instance().Reset(); }
    testing_support::TempDir dir;
};

TEST_F(ApplicationPages, TheDesktopsOpenerIsTheDefault) {
    // Undoes the recording opener that SetUp() installed, so the default shows.
    engine::Application::Instance().Reset();
    EXPECT_EQ(engine::Application::Instance().Opener().Program(), "xdg-open");
}

TEST_F(ApplicationPages, OpensAnAddressThroughTheOpener) {
    engine::Application& app = engine::Application::Instance();
    ASSERT_TRUE(app.OpenURL("https://store.example.org/app/1"));
    app.Opener().WaitAll();
    // The record has the same three lines as with a bare UrlOpener: the application passes the
    // address on unchanged.
    EXPECT_EQ(Recorded(dir), (std::vector<std::string>{"1", "https://store.example.org/app/1", "/dev/null"}));
}

TEST_F(ApplicationPages, AFacebookPageOpensAtItsAddress) {
    engine::Application& app = engine::Application::Instance();
    ASSERT_TRUE(app.OpenFacebookPage("Vendaria", ""));
    app.Opener().WaitAll();
    EXPECT_EQ(Recorded(dir), (std::vector<std::string>{"1", "https://www.facebook.com/Vendaria", "/dev/null"}));
}

TEST_F(ApplicationPages, AFacebookPageNameOutsideLettersDigitsAndDotsIsRefused) {
    engine::Application& app = engine::Application::Instance();
    // Hyphens and underscores pass as well as letters, digits and dots.
    EXPECT_EQ(engine::Application::FacebookPageUrl("vendaria.game-1_x"), "https://www.facebook.com/vendaria.game-1_x");
    for (const char* name : {"", "two words", "../settings", "page?ref=x", "page#top", "p/q", "päge"}) {
        testing_support::LogCapture log;
        EXPECT_EQ(engine::Application::FacebookPageUrl(name), "") << name;
        EXPECT_FALSE(app.OpenFacebookPage(name, "")) << name;
        // Both calls above refuse the name, and together they log it once.
        EXPECT_EQ(log.CountContaining("facebook page: refused the page name"), 1u) << log.Dump();
    }
    // One wait after the loop covers all the names: a single started opener would leave a record.
    app.Opener().WaitAll();
    EXPECT_TRUE(Recorded(dir).empty());
}

}  // namespace
