// What the battle's turn strip (TurnSequenceUILayer) tells about the pointer over its
// cells: which unit it entered and left. The battle field answers by outlining that
// unit's stack.
#pragma once

class iBattleUnit;

class TurnSequenceDelegate {
public:
    // The pointer entered the cell of this unit.
    virtual void onTurnSequenceUnitSelected(iBattleUnit* unit) = 0;
    // The pointer left it.
    virtual void onTurnSequenceUnitUnselected(iBattleUnit* unit) = 0;

protected:
    // Not deleted through this interface.
    ~TurnSequenceDelegate() = default;
};
