// Helpers of the game-data reader tests: tables with guard rows around them, running a
// reader on a fixture, and the warnings a run logged.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "catalogue/AvatarsHolder.h"
#include "game/GameState.h"
#include "platform/AudioRecordingBackend.h"
#include "resources/Avatars.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reader_tests {

// A holder's avatars as (avatar, x offset, y offset), in order.
using AvatarEntry = std::tuple<int, int, int>;
inline std::vector<AvatarEntry> Entries(const iAvatarsHolder& holder) {
    std::vector<AvatarEntry> out;
    for (const auto& a : holder.Avatars()) out.emplace_back(a.aid, a.ox, a.oy);
    return out;
}

// A table with a guard row on either side. A reader that wrote outside the rows it was
// given would change a guard.
template <class Row, size_t N>
struct Guarded {
    Row before;
    Row rows[N];
    Row after;
};

// Runs a reader over a fixture under tests/data/.
template <class Reader, class... Args>
bool RunOn(const std::string& fixture, Args&&... readerArgs) {
    Reader reader(std::forward<Args>(readerArgs)...);
    return reader.run(iWideString(testing_support::FixturePath(fixture)));
}

// The messages logged at warning level in the group, in order.
inline std::vector<std::string> Warnings(const testing_support::LogCapture& log, const std::string& group) {
    std::vector<std::string> out;
    for (const auto& r : log.Find(logkit::LEVEL_WARN, group)) out.push_back(r.message);
    return out;
}

inline std::string NotANameWarning(const std::string& text) {
    return "invalid array value: " + text + ", assigning int value";
}

// The lines a load function logs, all in its group, for a file it cannot load: the
// announcement, which file and why, and the failure.
inline void ExpectLoadFailure(const testing_support::LogCapture& log, const std::string& group, const std::string& path,
                              const std::string& reason) {
    const auto& records = log.Records();
    ASSERT_EQ(records.size(), 3u) << log.Dump();
    EXPECT_EQ(records[0].message, "Loading from " + path);
    EXPECT_EQ(records[0].level, logkit::LEVEL_INFO);
    EXPECT_EQ(records[1].message, "Cannot load " + path + ": " + reason);
    EXPECT_EQ(records[1].level, logkit::LEVEL_ERROR);
    EXPECT_EQ(records[2].message, "...failed");
    EXPECT_EQ(records[2].level, logkit::LEVEL_CRITICAL);
    for (const auto& r : records) EXPECT_EQ(r.group, group);
}

// Records every sound preloaded while it lives, by its bare name, through a recording
// audio service.
class PreloadRecorder {
public:
    // The bare names ("wolf" for "sounds/wolf.mp3") preloaded so far, in order.
    std::vector<std::string> Names() const {
        static const std::string kPrefix = "PreloadEffect sounds/";
        static const std::string kSuffix = ".mp3";
        std::vector<std::string> out;
        for (const std::string& call : m_audio->Calls()) {
            if (call.compare(0, kPrefix.size(), kPrefix) != 0) continue;
            std::string name = call.substr(kPrefix.size());
            if (name.size() >= kSuffix.size() &&
                name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
                name.resize(name.size() - kSuffix.size());
            out.push_back(std::move(name));
        }
        return out;
    }

private:
    platform::ScopedAudioRecorder m_audio;
};

// Every test of the global tables starts and ends with them, and the rest of the game
// state, as at program start.
class GlobalTablesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

inline std::vector<std::string> Names(const AudioArray<iWideString>& list) {
    std::vector<std::string> out;
    for (const iWideString& name : list) out.push_back(name.toUTF().Std());
    return out;
}

}  // namespace reader_tests
