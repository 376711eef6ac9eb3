/*
 * Formats each screen's stored values as one line of text; the recruit line reads the offer's
 * count at the call, after any purchase.
 */
#include "game/ScreenDialogs.h"

#include "core/WideString.h"

iWideString DialogController_Recruit::Describe() const {
    return iFormat(L"Recruit: %s / %d of creature %d", m_title, m_offer.Count(), static_cast<int32_t>(m_offer.Type()));
}

iWideString DialogController_WarAcademy::Describe() const {
    return iWideString(L"WarAcademy");
}

iWideString DialogController_Puzzle::Describe() const {
    return iFormat(L"Puzzle: %u of %u", m_opened, m_total);
}
