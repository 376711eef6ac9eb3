// The automatic battle driver: it resolves a battle with no presentation, the battle
// AI playing every unit. It is always idle, so the engine plays one act per frame. At
// the end it shows the result (sound and dialog) only when a human player takes part,
// and cleans up at once either way; the dialog outlives the driver.
#pragma once

#include <cstdint>

#include "battle/BattleWrapper.h"
#include "core/Enums.h"

class iAutoBattle : public iBattleWrapper {
public:
    // The flag is the caller's wish for an automatic battle, which this driver always
    // is; it is kept and never consulted.
    iAutoBattle(bool automatic, SURF_TYPE surface, int32_t backgroundSeed);
    ~iAutoBattle() override;

    void OnBeginBattle() override {}
    // The last thing the driver does: it is cleaned up before this returns.
    void OnEndBattle() override;
    void AddLogEvent(const iWideString& text) override { (void)text; }
    void AddCellEvent(const iWideString& text, const iPoint& cell) override {
        (void)text;
        (void)cell;
    }
    // The AI plays the unit; a retreat may clean the driver up before this returns.
    void OnGroupChanged() override;
    bool idle() const override { return true; }
    bool isCurUnitAI() const override { return true; }
    bool ShowsLaterRounds() const override { return false; }
    bool ShowsTexts() const override { return false; }
    void OnStartActList() override {}
    void OnEndActList() override {}

    bool AutomaticWish() const { return m_automaticWish; }

private:
    bool m_automaticWish;
};
