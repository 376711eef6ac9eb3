/*
 * Counts raised messages and keeps don't-show flags in two arrays indexed by message number.
 * InTable guards each such index, so a number outside 0 to 34 changes nothing and reads as false
 * or 0.
 */
#include "game/Tutorial.h"

iTutorial gTutorial;

namespace {

bool InTable(TUT_MSG msg) {
    return msg >= 0 && msg < TUT_MSG_COUNT;
}

}  // namespace

void iTutorial::Trigger(TUT_MSG msg) {
    if (!InTable(msg) || m_dontShow[msg] != 0) return;
    ++m_raised[msg];
}

void iTutorial::MarkDontShow(TUT_MSG msg) {
    if (!InTable(msg)) return;
    m_dontShow[msg] = 1;
    Save();
}

void iTutorial::MarkDontShowAll() {
    for (uint8_t& flag : m_dontShow) {
        flag = 1;
        Save();
    }
}

void iTutorial::ResetDontShow() {
    m_dontShow.fill(0);
    Save();
}

bool iTutorial::DontShow(TUT_MSG msg) const {
    return InTable(msg) && m_dontShow[msg] != 0;
}

uint32_t iTutorial::Raised(TUT_MSG msg) const {
    return InTable(msg) ? m_raised[msg] : 0;
}
