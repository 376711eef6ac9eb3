// The tutorial hook: the rules tell it when something a tutorial message would explain
// happens. It keeps one don't-show flag per message for the process only; no message
// is ever shown.
#pragma once

#include <array>
#include <cstdint>

// The tutorial messages the rules raise; 35 in all.
enum TUT_MSG : int32_t {
    TUT_PLAYER_SELECTED = 0,
    TUT_MAP_ITEM = 2,
    TUT_VISITABLE = 3,
    TUT_OWNERABLE_CAPTURED = 4,
    TUT_BATTLE_BEGINS = 18,
    TUT_FIRST_DAY = 20,
    TUT_SECOND_DAY = 21,
    TUT_THIRD_DAY = 22,
    TUT_TAVERN_HIRE = 24,
    TUT_FOURTH_DAY = 26,
    TUT_CASTLE_SELECTED = 27,
    TUT_HERO_OUT_OF_MOVES = 28,
    TUT_TURN_BEGINS = 29,
    TUT_GAME_STARTS = 34,
    TUT_MSG_COUNT = 35,
};

class iTutorial {
public:
    // A message raised: nothing is shown. A message outside the table is ignored.
    void Trigger(TUT_MSG msg);
    // Sets the message's flag, then stores the flags.
    void MarkDontShow(TUT_MSG msg);
    // Every flag set, the flags stored after each.
    void MarkDontShowAll();
    // Every flag cleared, then the flags stored.
    void ResetDontShow();
    bool DontShow(TUT_MSG msg) const;
    // Every flag and count back to 0.
    void Init() {
        m_dontShow.fill(0);
        m_raised.fill(0);
    }
    // The flags live for the process only: storing them and the finger help do
    // nothing.
    void Save() {}
    void ShowFingerHelp() {}
    // How often messages were raised since Init, for tests and logs.
    uint32_t Raised(TUT_MSG msg) const;

private:
    std::array<uint8_t, TUT_MSG_COUNT> m_dontShow{};
    std::array<uint32_t, TUT_MSG_COUNT> m_raised{};
};

extern iTutorial gTutorial;
