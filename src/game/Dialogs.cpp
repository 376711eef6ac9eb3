/*
 * Runs the callback queue that all dialog kinds share and builds the line each kind logs about
 * itself. Callbacks wait in the queue until the dialog manager, having taken the dialog off its
 * stack, calls ExecuteCallbacks. Each is handed the dialog, so it can read the result and value
 * set before closing.
 */
#include "game/Dialogs.h"

DialogController::~DialogController() = default;

void DialogController::AddCallback(std::unique_ptr<Callback> callback) {
    if (callback) m_callbacks.push_back(std::move(callback));
}

void DialogController::ExecuteCallbacks() {
    // The length is read again after each one: a callback may queue another.
    while (!m_callbacks.empty()) {
        // Taken off the queue before it fires, so a nested run started by the callback cannot fire
        // it twice.
        std::unique_ptr<Callback> next = std::move(m_callbacks.front());
        m_callbacks.pop_front();
        Fire(std::move(next), this);
    }
}

iWideString DialogController_Text::Describe() const {
    return iFormat(L"Text: %s / %s", m_title, m_text);
}

iWideString DialogController_YesNo::Describe() const {
    return iFormat(L"YesNo: %s / %s", m_title, m_text);
}

iWideString DialogController_Glyph::Describe() const {
    return iFormat(L"Glyph %s: %s / %s", m_icon, m_title, m_text);
}

iWideString DialogController_Rewards::Describe() const {
    return iFormat(L"Rewards: %s / %s (%d items)", m_title, m_text, static_cast<int32_t>(m_rewards.Count()));
}

iWideString DialogController_Fightguard::Describe() const {
    // The guard is not read, so this line does not depend on the army owner.
    return iFormat(L"Fightguard: %s", m_title);
}

iWideString DialogController_Pursue::Describe() const {
    return iFormat(L"Pursue: %d of creature %d", m_fleeing.Count(), static_cast<int32_t>(m_fleeing.Type()));
}

iWideString DialogController_Chest::Describe() const {
    return iFormat(L"Chest: %d gold or %d experience", m_gold, m_experience);
}

iWideString DialogController_Armyroom::Describe() const {
    return iFormat(L"Armyroom: %d of creature %d", m_newcomer.Count(), static_cast<int32_t>(m_newcomer.Type()));
}

iWideString DialogController_Leaveguards::Describe() const {
    return iWideString(L"Leaveguards");
}

iWideString DialogController_NewLevel::Describe() const {
    // A missing offer prints as -1: primary 2 with the single offer 5 gives "NewLevel: primary 2,
    // offers 5 and -1".
    return iFormat(L"NewLevel: primary %d, offers %d and %d", m_primary, m_first, m_second);
}
