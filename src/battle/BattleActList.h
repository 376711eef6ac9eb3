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

// A place of the list, holding an act the list owns. A plain pointer, so that the
// array is emptied without a step per place.
class iBattleActSlot {
public:
    iBattleAct* get() const { return m_act; }
    iBattleAct* operator->() const { return m_act; }
    iBattleAct& operator*() const { return *m_act; }
    explicit operator bool() const { return m_act != nullptr; }

private:
    friend class iBattleActList;
    explicit iBattleActSlot(iBattleAct* act) : m_act(act) {}

    iBattleAct* m_act;
};

class iBattleActList {
public:
    using Acts = std::vector<iBattleActSlot>;
    using iterator = Acts::iterator;
    using const_iterator = Acts::const_iterator;

    iBattleActList() = default;
    iBattleActList(const iBattleActList&) = delete;
    iBattleActList& operator=(const iBattleActList&) = delete;
    ~iBattleActList() { Clear(); }

    bool IsEmpty() const { return m_head == m_acts.size(); }
    size_t Count() const { return m_acts.size() - m_head; }
    // Null when the list is empty.
    iBattleAct* Front() const { return IsEmpty() ? nullptr : m_acts[m_head].get(); }

    // Null acts are not taken. Inline: every queued act comes this way.
    void PushBack(std::unique_ptr<iBattleAct> act) {
        if (!act) return;
        m_acts.push_back(iBattleActSlot(act.get()));
        act.release();
    }
    void PushFront(std::unique_ptr<iBattleAct> act);
    // Puts the act in front of pos, or right after it; answers where it went, or pos
    // for a null act.
    iterator InsertBefore(iterator pos, std::unique_ptr<iBattleAct> act);
    iterator InsertAfter(iterator pos, std::unique_ptr<iBattleAct> act);
    // Takes the front act out of the list; null when the list is empty.
    iBattleActPtr PopFront() { return iBattleActPtr(ReleaseFront()); }
    // Takes the front act out of the list and hands it over: the caller deletes it with
    // iBattleAct::Destroy or EndAndDestroy. Null when the list is empty.
    iBattleAct* ReleaseFront() {
        if (IsEmpty()) return nullptr;
        iBattleAct* act = m_acts[m_head].get();
        Taken();
        return act;
    }
    // Deletes the front act; the list must not be empty.
    void DropFront() {
        iBattleAct* act = m_acts[m_head].get();
        Taken();
        iBattleAct::Destroy(act);
    }
    // Moves every act of the other list, in order, to the back of this one.
    void Append(iBattleActList& other);
    // Deletes every act.
    void Clear();

    // Drops the front acts that no longer make sense (their subject died, or every
    // target of a strike or shot did), as the act loop does between two acts. False
    // when the list has run empty.
    bool DropStaleFront() {
        while (!IsEmpty()) {
            iBattleAct* front = m_acts[m_head].get();
            if (front->Playable()) return true;
            DropFront();
        }
        return false;
    }

    // Where the group will stand after the queued acts, from its present position and
    // facing: moves set the position, turns flip the facing (and move a two-cell
    // group's head onto its tail cell); other acts and other groups' acts change nothing.
    void EndDirPos(const iBattleGroup* group, iPoint& position, uint8_t& facing) const;
    // The queued turns of the group.
    size_t CountRotates(const iBattleGroup* group) const;

    iterator begin() { return m_acts.begin() + static_cast<std::ptrdiff_t>(m_head); }
    iterator end() { return m_acts.end(); }
    const_iterator begin() const { return m_acts.begin() + static_cast<std::ptrdiff_t>(m_head); }
    const_iterator end() const { return m_acts.end(); }

private:
    // The front place no longer holds its act; the array is emptied, keeping its
    // storage, once the last act was taken.
    void Taken() {
        if (++m_head == m_acts.size()) {
            m_acts.clear();
            m_head = 0;
        }
    }

    Acts m_acts;
    size_t m_head = 0;  // acts before it have been taken; their places are stale
};
