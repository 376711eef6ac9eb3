// The queue of acts of a battle turn, front first: the front is the next act to run.
// The list owns its acts. Commands append at the back; the act loop puts the castle
// gate's acts around a move, the moat handling puts moat damage right after the move
// that enters the moat, and the loop drops acts whose subject or targets have died.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "battle/BattleAct.h"
#include "core/Geometry.h"

class iBattleGroup;

class iBattleActList {
public:
    using Acts = std::list<std::unique_ptr<iBattleAct>>;
    using iterator = Acts::iterator;
    using const_iterator = Acts::const_iterator;

    iBattleActList() = default;
    iBattleActList(const iBattleActList&) = delete;
    iBattleActList& operator=(const iBattleActList&) = delete;

    bool IsEmpty() const { return m_acts.empty(); }
    size_t Count() const { return m_acts.size(); }
    // Null when the list is empty.
    iBattleAct* Front() const { return m_acts.empty() ? nullptr : m_acts.front().get(); }

    // Null acts are not taken.
    void PushBack(std::unique_ptr<iBattleAct> act);
    void PushFront(std::unique_ptr<iBattleAct> act);
    // Puts the act in front of pos, or right after it; answers where it went, or pos
    // for a null act.
    iterator InsertBefore(iterator pos, std::unique_ptr<iBattleAct> act);
    iterator InsertAfter(iterator pos, std::unique_ptr<iBattleAct> act);
    // Takes the front act out of the list; null when the list is empty.
    std::unique_ptr<iBattleAct> PopFront();
    // Moves every act of the other list, in order, to the back of this one.
    void Append(iBattleActList& other);
    // Deletes every act.
    void Clear() { m_acts.clear(); }

    // Drops the front acts that no longer make sense (their subject died, or every
    // target of a strike or shot did), as the act loop does between two acts. False
    // when the list has run empty.
    bool DropStaleFront();

    // Where the group will stand after the queued acts, from its present position and
    // facing: moves set the position, turns flip the facing (and move a two-cell
    // group's head onto its tail cell); other acts and other groups' acts change nothing.
    void EndDirPos(const iBattleGroup* group, iPoint& position, uint8_t& facing) const;
    // The queued turns of the group.
    size_t CountRotates(const iBattleGroup* group) const;

    iterator begin() { return m_acts.begin(); }
    iterator end() { return m_acts.end(); }
    const_iterator begin() const { return m_acts.begin(); }
    const_iterator end() const { return m_acts.end(); }

private:
    Acts m_acts;
};
