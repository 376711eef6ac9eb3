/*
 * Writes real files through WriteFileAtomically and checks three things: the result with its error
 * text, the bytes that land, and what else is left in the folder. Most tests walk a table of cases
 * inside a temporary folder of their own, with the case named in the trace. Links, a pipe, a
 * socket and an ended child process are made with system calls to set up the targets and
 * leftovers. Counting folder entries is how a stray temporary file is noticed.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

// Counts what lies directly in the folder, be it file, link, socket or subfolder; the contents of
// subfolders are not counted.
size_t Entries(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(AtomicFile, WritesOrReplacesTheWholeFile) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string before;  // "-": no file yet
        std::string bytes;
    };
    // A short file over a long one would show a leftover tail if the old file were merely
    // overwritten in place. The bytes with a NUL are built with an explicit length, since the
    // string would otherwise end at the NUL.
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
        // The previous case's file goes first, so that the "-" case starts without one and each
        // case begins from its own contents.
        std::filesystem::remove(path);
        if (c.before != "-") dir.Write("slot.hsx", c.before);
        // A text left from before must be cleared by a successful write.
        std::string error = "stale";
        ASSERT_TRUE(platform::WriteFileAtomically(path, c.bytes, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(ReadFile(path), c.bytes);
        EXPECT_EQ(Entries(dir.Path()), 1u) << "no temporary file is left";
    }
    // Made like any other file of the user's, not private to the writer.
    struct stat info {};
    // The file of the last case is still there and is the one examined.
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022, for example, the file must have mode 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST(AtomicFile, ReportsWhatStoppedIt) {
    TempDir dir;
    // The folder in this path is never made, so the temporary file cannot be created beside the
    // target.
    const std::string missing = dir.File("missing/slot.hsx");
    struct Case {
        std::string path;
        // The temporary name in the middle of the message varies with the process, so only the
        // text around it is compared.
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
        // Stops the test before the subtraction below, which is unsigned and would wrap round for
        // an error shorter than the expected end.
        ASSERT_GE(error.size(), c.end.size());
        EXPECT_EQ(error.substr(error.size() - c.end.size()), c.end) << error;
    }
    // A failed write leaves nothing behind, not even the folder that was lacking.
    EXPECT_EQ(Entries(dir.Path()), 0u);
}

// A save named by a link lands in the file the link leads to; the links stay links.
TEST(AtomicFile, ALinkIsFollowedToTheFileItNames) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "saves");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it names
        std::string written;                                     // the path handed over
        std::string lands;                                       // the file that takes the bytes
        bool existed;
    };
    // A relative target counts from the folder that holds the link, not from the working
    // directory. The last case starts with a link that leads nowhere, and the write has to make
    // the file at its far end.
    const Case cases[] = {
        {"an absolute link", {{"link.hsx", dir.File("real.hsx")}}, "link.hsx", "real.hsx", true},
        {"a relative link into a folder", {{"rel.hsx", "saves/slot.hsx"}}, "rel.hsx", "saves/slot.hsx", true},
        {"a link to a link", {{"first.hsx", "second.hsx"}, {"second.hsx", "real.hsx"}}, "first.hsx", "real.hsx", true},
        {"a link to a file not made yet",
         {{"new.hsx", "saves/new_target.hsx"}},
         "new.hsx",
         "saves/new_target.hsx",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Old contents are put back for each case, because real.hsx serves two of them and would
        // otherwise already hold the expected bytes.
        if (c.existed) dir.Write(c.lands, "old contents");
        for (const auto& [link, target] : c.links) {
            // Removing a link takes away the link itself and not its target; creating one fails if
            // the name is taken.
            std::filesystem::remove(dir.File(link));
            std::filesystem::create_symlink(target, dir.File(link));
        }
        std::string error;
        ASSERT_TRUE(platform::WriteFileAtomically(dir.File(c.written), "new save", error)) << error;
        EXPECT_EQ(ReadFile(dir.File(c.lands)), "new save");
        for (const auto& [link, target] : c.links) {
            // Had the new file been moved over the link's own name, a regular file would stand
            // here. The stored target is compared as well, so a link made anew with another path
            // is also noticed.
            EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link))) << link;
            EXPECT_EQ(std::filesystem::read_symlink(dir.File(link)).string(), target);
        }
    }
    // The search goes into subfolders, since a temporary file could lie beside the link or beside
    // the file it leads to.
    size_t temporary = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
        temporary += e.path().extension() == ".tmp" ? 1 : 0;
    EXPECT_EQ(temporary, 0u);
}

// Only a regular file is replaced: a folder, a pipe or a device keeps what it is.
TEST(AtomicFile, ATargetThatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    TempDir dir;
    const std::string pipe = dir.File("pipe.hsx");
    // Opening a pipe for writing normally waits for a reader, so a writer that opened it before
    // checking its kind could hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = dir.File("folder.hsx");
    std::filesystem::create_directories(folder);
    const std::string toFolder = dir.File("to_folder.hsx");
    std::filesystem::create_symlink(folder, toFolder);
    // A device is left out: a test that failed on one as root would replace it.
    const std::string socketPath = dir.File("socket.hsx");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The socket address holds the path in a small fixed array. The path and its closing NUL must
    // fit, so a very long temporary folder ends the test here.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // Binding is what creates the socket's entry in the folder; closing the descriptor later does
    // not remove it.
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string loop = dir.File("loop.hsx");
    // The link names itself, so following it never reaches a file and the system gives up with an
    // error.
    std::filesystem::create_symlink("loop.hsx", loop);
    struct Case {
        std::string path;
        std::string error;
    };
    // For the link to a folder the error names the folder: the kind is checked on what the links
    // lead to, not on the path handed over.
    const Case cases[] = {
        {pipe, "not a regular file: " + pipe},
        {folder, "not a regular file: " + folder},
        {toFolder, "not a regular file: " + folder},
        {socketPath, "not a regular file: " + socketPath},
        {loop, "cannot follow the links of " + loop + ": Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(platform::WriteFileAtomically(c.path, "bytes", error));
        EXPECT_EQ(error, c.error);
    }
    struct stat info {};
    // lstat looks at the entry itself and follows no link, so a replaced pipe or socket would show
    // its new kind.
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_TRUE(std::filesystem::is_symlink(toFolder));
    ASSERT_EQ(::lstat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    ::close(listening);
    // The five are the pipe, the folder, the link to it, the socket and the loop.
    EXPECT_EQ(Entries(dir.Path()), 5u) << "no temporary file is made";
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

// The process id of a child that has ended: no process has it until the system hands
// it out again, which it does only after a long round.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    // _exit leaves at once, without running the exit handlers or flushing the output buffers
    // copied from the test process.
    if (child == 0) ::_exit(0);
    // Waiting also reaps the child: until then it keeps its id as a zombie and would still count
    // as an existing process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(AtomicFile, TemporaryFilesOfWritersThatAreGoneAreRemovedOthersStay) {
    TempDir dir;
    const std::string dead = std::to_string(EndedProcess());
    const std::string self = std::to_string(::getpid());
    // The parent process is running during the test, so its id serves as that of another live
    // writer.
    const std::string alive = std::to_string(::getppid());
    const std::string path = dir.File("slot.hsx");
    dir.Write("slot.hsx", "previous save");
    // A temporary name is the target's name, the writer's process id, a number and ".tmp". Both
    // names here fit the target and carry the ended process's id, with different numbers.
    const std::vector<std::string> removed = {"slot.hsx." + dead + ".0.tmp", "slot.hsx." + dead + ".17.tmp"};
    // Each name misses the removable pattern in one respect, so a looser match on the target, the
    // process or the form of the name would delete one of them.
    const std::vector<std::string> kept = {
        "slot.hsx." + alive + ".3.tmp",     // another copy of the game, still writing
        "slot.hsx." + self + ".900.tmp",    // this one's own
        "other.hsx." + dead + ".0.tmp",     // another target's
        "slot.hsx.notes.tmp",               // not a writer's
        "slot.hsx." + dead + ".tmp",        // no number of the writer's
        "slot.hsx." + dead + ".1.2.tmp",    // one number too many
        "slot.hsx." + dead + ".1.tmp.bak",  // not a temporary file
    };
    for (const std::string& name : removed) dir.Write(name, std::string(1000, 'x'));
    for (const std::string& name : kept) dir.Write(name, "y");
    std::string error;
    // The cleaning up is part of an ordinary write to the same target; no separate call is made
    // for it.
    ASSERT_TRUE(platform::WriteFileAtomically(path, "this save", error)) << error;
    EXPECT_EQ(ReadFile(path), "this save");
    for (const std::string& name : removed) EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
    // The target and the seven kept files make 8, so the temporary file of this write is gone too.
    EXPECT_EQ(Entries(dir.Path()), 1 + kept.size());
}

}  // namespace
