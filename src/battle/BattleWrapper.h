// The battle driver as the battle rules see it: the one channel from the rules to the
// presentation and the AI. Groups, acts and spells report every change the player
// should see through these callbacks, so a battle runs the same with or without a screen.
#pragma once

#include "core/Geometry.h"
#include "core/WideString.h"

class iBattleGroup;
class iBattleSpellHost;

class iBattleWrapper {
public:
    iBattleWrapper() = default;
    iBattleWrapper(const iBattleWrapper&) = delete;
    iBattleWrapper& operator=(const iBattleWrapper&) = delete;
    virtual ~iBattleWrapper();

    // One line of the battle log.
    virtual void AddLogEvent(const iWideString& text) = 0;
    // A short text shown over a cell; the text may be empty.
    virtual void AddCellEvent(const iWideString& text, const iPoint& cell) = 0;
    // A group was put on a cell: at the start, on summoning and after every move step.
    virtual void OnBattleGroupAdded(iBattleGroup* group) { (void)group; }
    // The running battle as its spells see it; null while no engine runs.
    virtual iBattleSpellHost* SpellHost() const { return nullptr; }
};
