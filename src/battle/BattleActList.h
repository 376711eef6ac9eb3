// The queue of acts of a battle turn, front first: the front is the next act to run.
// The list owns its acts. Commands append at the back; the act loop puts the castle
// gate's acts around a move, the moat handling puts moat damage right after the move
// that enters the moat, and the loop drops acts whose subject or targets have died.
//
// The acts are held in one array whose front part has been played: taking the front
// moves a mark, and the array is emptied, keeping its storage, once the last act is
// taken, so that a battle queues its acts without asking for memory. An insertion
// moves the acts behind it and leaves iterators to them stale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "battle/BattleAct.h"
#include "core/Geometry.h"

class iBattleGroup;

class iBattleActList {
public:
    using Acts = std::vector<std::unique_ptr<iBattleAct>>;
    using iterator = Acts::iterator;
    using const_iterator = Acts::const_iterator;

    iBattleActList() = default;
    iBattleActList(const iBattleActList&) = delete;
    iBattleActList& operator=(const iBattleActList&) = delete;

    bool IsEmpty() const { return m_head == m_acts.size(); }
    size_t Count() const { return m_acts.size() - m_head; }
    // Null when the list is empty.
    iBattleAct* Front() const { return IsEmpty() ? nullptr : m_acts[m_head].get(); }

    // Null acts are not taken. Inline: every queued act comes this way.
    void PushBack(std::unique_ptr<iBattleAct> act) {
        if (act) m_acts.push_back(std::move(act));
    }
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
    void Clear() {
        m_acts.clear();
        m_head = 0;
    }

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
    // The queued turns of each of two groups, in one pass.
    std::pair<size_t, size_t> CountRotates(const iBattleGroup* first, const iBattleGroup* second) const;

    iterator begin() { return m_acts.begin() + static_cast<std::ptrdiff_t>(m_head); }
    iterator end() { return m_acts.end(); }
    const_iterator begin() const { return m_acts.begin() + static_cast<std::ptrdiff_t>(m_head); }
    const_iterator end() const { return m_acts.end(); }

private:
    // Drops the front act, emptying the array when it was the last.
    void DropFront();
    // Empties the array once every act was taken; out of line, so that taking an act
    // that is not the last stays short.
    [[gnu::noinline]] void ClearTaken();

    Acts m_acts;
    size_t m_head = 0;  // acts before it have been taken; their slots are empty
};
