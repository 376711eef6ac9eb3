#include "battle/BattlePF.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "battle/BattleCells.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"
#include "battle/BattleReach.h"
#include "core/Log.h"

namespace {

const char* const kGroup = "pathfinding_battle";

// The path finder's warnings, out of the way of the code that runs at every turn: a
// path that gets one is refused anyway.
template <class... A>
[[gnu::cold, gnu::noinline]] void Warn(const char* format, const A&... args) {
    LOG_WARN(kGroup, format, args...);
}

// Both facings of every cell, and one turn between any two of them.
constexpr size_t kMaxChain = size_t(BATTLE_FIELD_W) * BATTLE_FIELD_H * 4 + 2;

constexpr int32_t kCells = BATTLE_FIELD_W * BATTLE_FIELD_H;

// A node of the flood: a cell by its index (row by row), the step code that led there
// and the distance.
struct Node {
    int32_t cell;
    uint32_t dist;
    uint8_t code;
};

// The flood's queue, emptied for each flood and kept for its capacity: a flood runs at
// every turn of every stack.
std::vector<Node>& Queue() {
    static thread_local std::vector<Node> queue;
    queue.clear();
    return queue;
}

using Cells = iBattleCells;
constexpr uint8_t kOff = Cells::OFF;

// The smallest distance queued so far for each key of a flood (a cell, or a cell and a
// facing). The queue is first in, first out, so a node queued earlier is processed
// earlier: a later node of the same key at no smaller distance finds every entry it
// could set already at most its distance, and every mark it could set already set, and
// would change nothing. Skipping such nodes keeps the flood's result while it queues
// each key about once instead of once per neighbour and facing.
template <size_t Keys>
class QueuedMin {
public:
    QueuedMin() { std::fill(std::begin(m_dist), std::end(m_dist), UINT32_MAX); }
    // A node of the key at this distance or less has been queued.
    bool Has(size_t key, uint32_t dist) const { return dist >= m_dist[key]; }
    void Take(size_t key, uint32_t dist) { m_dist[key] = dist; }

private:
    uint32_t m_dist[Keys];
};

using Entry = iDistEntry;

bool WithinReach(const Entry& entry, int32_t speed) {
    return IsReached(entry) && int32_t{entry.dist} <= speed;
}

uint8_t FacingOf(const iBattleGroup& group) {
    return uint8_t(group.Facing() & 1);
}

// One position of a two-cell stack on its way back to the start, and how it was
// entered from the position before it.
struct ChainState {
    iPoint head;
    uint8_t facing;
    uint8_t dist;
    bool rotated;  // entered by turning round on the same two cells
};

// The positions of one way back, dest first, in storage of a fixed size: every walk and
// every shortened move of a two-cell stack finds one.
struct Chain {
    ChainState states[kMaxChain];
    size_t size = 0;
};

// The thread's chain, emptied.
Chain& KeptChain() {
    static thread_local Chain chain;
    chain.size = 0;
    return chain;
}

// The way back from a position of a two-cell walker to its start, dest first.
//
// The two-cell flood records a node on both heads of its two cells: for the head it
// names, with the code of the step that led there (bit 0 equals the facing), and for
// the other cell with the stack turned round, under the same code (bit 0 then differs
// from the facing). So an entry whose code side matches its facing was entered by a
// step from cell + HEX_NEBS[opposite side], and one whose side differs was entered by
// turning round from the head x + TAIL_OFFSET[facing]. Every entry the flood stored for
// a walker has both cells standable, so the chain never crosses a blocked cell. Each
// step must lead to a reached entry with a smaller distance (a turn to one no larger,
// never two turns in a row); anything else is a broken map and is refused.
bool TwoCellChain(const iBattleGroup& group, const iPoint& dest, uint8_t facing, Chain& chain) {
    chain.size = 0;
    iPoint head = dest;
    uint8_t face = facing;
    Entry entry = DistEntry(group, head, face);
    if (!IsReached(entry)) return false;
    bool lastRotated = false;
    while (chain.size < kMaxChain) {
        if (entry.step >= STEP_CODE_LIMIT) {
            Warn("step code %d at %d,%d names no step", entry.step, head.x, head.y);
            return false;
        }
        const bool rotated = (entry.step & 1) != face;
        chain.states[chain.size++] = {head, face, entry.dist, rotated};
        if (entry.dist == 0 && !rotated) return head == group.Pos() && face == FacingOf(group);
        iPoint prev;
        uint8_t prevFace = face;
        if (rotated) {
            if (lastRotated) break;
            prev = {head.x + TAIL_OFFSET[face], head.y};
            prevFace = uint8_t(1 - face);
        } else if (!StepOrigin(head, entry.step, prev)) {
            break;
        }
        const Entry prevEntry = DistEntry(group, prev, prevFace);
        if (!IsReached(prevEntry) || prevEntry.dist > entry.dist || (!rotated && prevEntry.dist == entry.dist)) break;
        head = prev;
        face = prevFace;
        entry = prevEntry;
        lastRotated = rotated;
    }
    Warn("no way back from %d,%d facing %d to the group at %d,%d", dest.x, dest.y, facing, group.Pos().x,
         group.Pos().y);
    return false;
}

// The two-cell flood of PropagateDown2 on the group's field-sized maps.
void Flood2(iBattleGroup& group, int16_t x, int16_t y, uint8_t code, uint32_t dist, bool unlimited) {
    // A start whose cells are not both on the field is the only node, and dropped.
    if (!IsBattleCell(x, y) || !IsBattleCell(x + TAIL_OFFSET[code & 1], y)) return;
    uint8_t* pass = group.PassMap().GetPtr();
    iBattleGroup::iDistCell* dists = group.DistMap().GetPtr();
    const auto speed = uint32_t(group.Speed());
    const bool walks = !GroupFlies(group);
    const Cells& cells = Cells::Get();

    std::vector<Node>& queue = Queue();
    // A two-cell node stands for its head and its facing.
    QueuedMin<size_t(kCells) * 2> queued;
    queue.push_back({y * BATTLE_FIELD_W + x, dist, code});
    for (size_t idx = 0; idx < queue.size(); ++idx) {
        const Node n = queue[idx];
        if (!unlimited && n.dist > speed) continue;
        const uint8_t f = n.code & 1;
        const int32_t tail = cells.tail[n.cell][f];
        const uint8_t kh = PassKind(pass[n.cell]);
        const uint8_t kt = PassKind(pass[tail]);
        const bool bothStandable = IsStandable(kh) && IsStandable(kt);
        if (n.dist != 0 && !bothStandable && walks) continue;

        // The same two cells seen from either end: the head the node names, and the
        // stack turned round with its head on the other cell.
        const std::pair<int32_t, uint8_t> ends[2] = {{n.cell, f}, {tail, uint8_t(1 - f)}};
        for (const auto& [head, face] : ends) {
            Entry& entry = dists[head].data[face];
            if (n.dist >= entry.dist) continue;
            entry = {uint8_t(n.dist), n.code};
            if ((n.dist <= speed || unlimited) && (walks || bothStandable)) pass[head] |= BPASS_REACHABLE;
            if (kh == BPASS_MOAT && n.dist > 0 && walks) continue;
            const uint32_t next = n.dist + 1;
            if (!unlimited && next > speed) continue;
            for (uint32_t i = 0; i < 3; ++i) {
                // A node off the field, or one that improves neither of the two ends it
                // would stand on, would change nothing. A step keeps the facing.
                const Cells::PairStep step = cells.pairStep[head][face][i];
                const size_t key = size_t(step.head) * 2 + face;
                if (step.head == kOff || queued.Has(key, next)) continue;
                if (next >= dists[step.head].data[face].dist && next >= dists[step.tail].data[1 - face].dist) continue;
                queued.Take(key, next);
                queue.push_back({step.head, next, MakeStepCode(face, i)});
            }
        }
    }
}

// The floods below replace PropagateDown and Flood2 from a stack's own cells wherever
// every step costs one. The queue is then in distance order, so the first node queued
// for a cell (a pair of cells for a two-cell stack) is the one that sets its entries and
// the only one that spreads: any later node of it, or one of a cell the stack cannot
// stand on, changes nothing. Queuing each the first time it is reached, without a
// branch, keeps the order and so the step codes. The start is the exception: it is
// queued once more from its neighbours, which only marks it reachable.

// A queued node: its key in the flood's open table in the low byte (the cell, or for a
// two-cell stack the pair of cells by its left cell) and the step code that led there
// in the high byte, so that a node with its distance in the low byte is its distance
// entry as the map stores it. The same eleven bits pick its rows of the step tables:
// by code, then key, so that the rows of cells side by side, which a flood takes one
// after another, share cache lines. Its distance is queued beside it, its queuer's plus
// one: counting where each distance's nodes end in the queue was a branch that the
// field decides.
using BfsNode = uint16_t;
constexpr size_t kRows = size_t(STEP_CODE_LIMIT) << 8;
constexpr BfsNode MakeNode(uint8_t key, uint8_t code) {
    return BfsNode(key | code << 8);
}
constexpr uint8_t NodeKey(BfsNode node) {
    return uint8_t(node);
}
constexpr size_t NodeRow(BfsNode node) {
    return node & 0x7FFu;
}
// A two-cell node's head: the pair's right cell facing right, its left one facing left.
constexpr uint8_t NodeHead(BfsNode node) {
    return uint8_t(NodeKey(node) + 1 - (node >> 8 & 1));
}
// A step off the field: a key that is never open, nothing else.
constexpr BfsNode kOffStep = kOff;

// What a node queues, in the order it queues it, made once from the cell tables: a
// node's steps cost a load each instead of working out a neighbour and a code. Rows are
// by NodeRow.
struct FloodSteps {
    // One cell: its own side first. Only a start's rows are used (code 0 or 1).
    BfsNode one[kRows][HEX_NEB_COUNT];
    // One cell entered by a step: only the neighbours of `one` that are neither the cell
    // the step came from nor beside it, then off. That cell queued every neighbour of
    // its own before this node was taken, so the others are never open any more.
    static constexpr size_t AWAY = 3;
    BfsNode away[kRows][AWAY];
    // Two cells, by pair: the head's three steps, then the tail's turned round.
    BfsNode two[kRows][HEX_NEB_COUNT];
    // Two cells entered by a step, as `away`: only the steps of `two` to pairs that are
    // neither the pair the step came from nor one step from it, then off.
    BfsNode twoAway[kRows][AWAY];

    FloodSteps() : one{}, away{}, two{}, twoAway{} {
        const Cells& cells = Cells::Get();
        for (auto& row : one) std::fill(std::begin(row), std::end(row), kOffStep);
        for (auto& row : away) std::fill(std::begin(row), std::end(row), kOffStep);
        for (auto& row : two) std::fill(std::begin(row), std::end(row), kOffStep);
        for (auto& row : twoAway) std::fill(std::begin(row), std::end(row), kOffStep);
        const auto rowOf = [](int32_t key, uint8_t code) { return NodeRow(MakeNode(uint8_t(key), code)); };
        for (int32_t c = 0; c < kCells; ++c) {
            for (uint8_t f = 0; f < 2; ++f) {
                const uint8_t tail = cells.tail[c][f];
                const uint8_t pair = std::min(uint8_t(c), tail);
                for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) {
                    const uint8_t face = uint8_t(k < 3 ? f : f ^ 1);
                    const uint32_t i = k % 3;
                    const uint8_t code = MakeStepCode(face, i);
                    const uint8_t n = cells.neb[c][3u * face + i];
                    if (n != kOff) one[rowOf(c, f)][k] = MakeNode(n, code);
                    if (tail == kOff) continue;
                    const uint8_t head = k < 3 ? uint8_t(c) : tail;
                    const Cells::PairStep step = cells.pairStep[head][face][i];
                    if (step.head != kOff) two[rowOf(pair, f)][k] = MakeNode(step.pair, code);
                }
            }
            for (uint8_t code = 0; code < STEP_CODE_LIMIT; ++code) {
                const uint8_t f = code & 1;
                iPoint from;
                if (!StepOrigin({c % BATTLE_FIELD_W, c / BATTLE_FIELD_W}, code, from) || !IsBattleCell(from)) continue;
                const uint8_t origin = Cells::Index(from);
                size_t kept = 0;
                for (const BfsNode node : one[rowOf(c, f)]) {
                    const uint8_t n = NodeKey(node);
                    bool beside = n == kOff || n == origin;
                    for (const uint8_t m : cells.neb[origin]) beside |= m == n;
                    if (!beside && kept < AWAY) away[rowOf(c, code)][kept++] = node;
                }
            }
        }
        // The pair rows need every pair's `two` rows first.
        for (int32_t c = 0; c < kCells; ++c) {
            for (uint8_t code = 0; code < STEP_CODE_LIMIT; ++code) {
                const uint8_t f = code & 1;
                iPoint from;
                if (!StepOrigin({c % BATTLE_FIELD_W, c / BATTLE_FIELD_W}, code, from) || !IsBattleCell(from)) continue;
                const uint8_t origin = Cells::Index(from);
                const uint8_t originTail = cells.tail[origin][f];
                const uint8_t tail = cells.tail[c][f];
                if (originTail == kOff || tail == kOff) continue;
                const uint8_t originPair = std::min(origin, originTail);
                const auto near = [&](uint8_t pair) {
                    bool found = pair == kOff || pair == originPair;
                    for (const BfsNode step : two[rowOf(originPair, f)]) found |= NodeKey(step) == pair;
                    return found;
                };
                const uint8_t pair = std::min(uint8_t(c), tail);
                size_t kept = 0;
                for (const BfsNode step : two[rowOf(pair, f)])
                    if (!near(NodeKey(step)) && kept < AWAY) twoAway[rowOf(pair, code)][kept++] = step;
            }
        }
    }
};

const FloodSteps& Steps() {
    static const FloodSteps steps;
    return steps;
}

// The flood's queue: the nodes, and beside them their distances.
struct FloodQueue {
    BfsNode node[kCells + 1];  // one spare for the write of a node that is not kept
    uint8_t dist[kCells + 1];
};

// Queues the open keys of a row of steps, in the row's order, at the distance next.
inline size_t QueueSteps(const BfsNode* row, size_t count, uint8_t next, FloodQueue& queue, size_t size,
                         uint8_t* open) {
    for (size_t k = 0; k < count; ++k) {
        const BfsNode step = row[k];
        const uint8_t key = NodeKey(step);
        queue.node[size] = step;
        queue.dist[size] = next;
        size += open[key];
        open[key] = 0;
    }
    return size;
}

// What a flood reads and writes while it runs its queue.
struct FloodRun {
    const BfsNode (*rows)[FloodSteps::AWAY];  // away or twoAway
    uint8_t* pass;
    // Where a node's two entries go: those of its cell, or for a two-cell stack the left
    // cell's facing-left one and the right cell's facing-right one. Whichever way a stack
    // lies on a pair of cells, these are its two entries, side by side in the map.
    unsigned char* entries;
    FloodQueue* queue;
    uint8_t* open;
    // Bit 7 the reachable mark a node sets on a cell, bit 0 whether a walker stops there.
    const uint8_t* onCell;
    uint32_t last;  // the last distance a node may be queued at
};

// Runs the queue from a start already queued and settled, with open closed for every key
// queued. The variants leave out what a flood does not need at every node: two, a
// two-cell stack's; mayStop, a walker may stop in a moat (onCell bit 0) or the speed end
// the flood before the field does; walks, every node stands where it may stand, so it
// marks its cells without looking.
template <bool two, bool mayStop, bool walks>
void RunFlood(const FloodRun& run, size_t size) {
    FloodQueue& queue = *run.queue;
    for (size_t idx = 1; idx < size; ++idx) {
        const BfsNode node = queue.node[idx];
        const uint8_t dist = queue.dist[idx];
        const uint8_t key = NodeKey(node);
        const auto entry = uint16_t((node & 0xFF00) | dist);
        unsigned char* const cell = run.entries + size_t(key) * sizeof(iBattleGroup::iDistCell);
        std::memcpy(cell, &entry, sizeof entry);
        std::memcpy(cell + sizeof entry, &entry, sizeof entry);
        if (two) {
            const uint8_t mark = walks ? BPASS_REACHABLE : run.onCell[key] & run.onCell[key + 1] & BPASS_REACHABLE;
            run.pass[key] |= mark;
            run.pass[key + 1] |= mark;
        } else {
            run.pass[key] |= walks ? BPASS_REACHABLE : run.onCell[key] & BPASS_REACHABLE;
        }
        if (mayStop && ((run.onCell[two ? NodeHead(node) : key] & 1) != 0 || dist >= run.last)) continue;
        size = QueueSteps(run.rows[NodeRow(node)], FloodSteps::AWAY, uint8_t(dist + 1), queue, size, run.open);
    }
}

template <bool two>
void RunFlood(const FloodRun& run, size_t size, bool mayStop, bool walks) {
    if (mayStop)
        walks ? RunFlood<two, true, true>(run, size) : RunFlood<two, true, false>(run, size);
    else
        walks ? RunFlood<two, false, true>(run, size) : RunFlood<two, false, false>(run, size);
}

// A flood's tables of the field are made in one short loop over whole vectors of cells:
// the loop, unrolled, would be more code than every node of a flood runs. So the pass
// map is read from a copy padded to whole vectors with cells off the field (blocked),
// one vector more for the cells beside them.
constexpr size_t kVector = 16;
constexpr size_t kPadded = (size_t(kCells) + kVector - 1) / kVector * kVector;
struct PaddedPass {
    alignas(kVector) uint8_t cell[kPadded + kVector];
    explicit PaddedPass(const uint8_t* pass) : cell{} { std::memcpy(cell, pass, kCells); }
};

// False, with nothing written, for an unlimited walker on a field with a moat: leaving a
// moat costs more than a step then, which this flood does not count.
bool BfsFlood1(uint8_t* pass, iBattleGroup::iDistCell* dists, int32_t start, uint8_t facing, uint32_t speed, bool walks,
               bool unlimited) {
    static_assert(std::endian::native == std::endian::little && sizeof(iBattleGroup::iDistCell) == 4 &&
                  offsetof(iBattleGroup::iDistCell::Entry, step) == 1);
    const FloodSteps& steps = Steps();
    const PaddedPass padded(pass);
    uint8_t open[kPadded];
    // The start sets no mark (it is marked only when queued again) and spreads whatever
    // its cell, moat or not; it is never queued again.
    uint8_t onCell[kPadded];
    uint8_t moat = 0;
#pragma GCC unroll 1
    for (size_t c = 0; c < kPadded; ++c) {
        const uint8_t standable = IsStandable(padded.cell[c]);
        const uint8_t stops = walks & (PassKind(padded.cell[c]) == BPASS_MOAT);
        open[c] = uint8_t(standable | !walks);
        onCell[c] = uint8_t(standable << 7 | stops);
        moat |= stops;
    }
    if (moat != 0 && unlimited) return false;
    open[kOff] = 0;
    open[start] = 0;
    onCell[start] = 0;
    const uint32_t last = unlimited ? 0xFEu : std::min(speed, 0xFEu);
    FloodQueue queue;
    queue.node[0] = MakeNode(uint8_t(start), facing);
    // The start, with no step behind it, tries all its neighbours.
    dists[start].data[0] = dists[start].data[1] = {0, facing};
    size_t size = 1;
    if (last >= 1) size = QueueSteps(steps.one[NodeRow(queue.node[0])], HEX_NEB_COUNT, 1, queue, size, open);
    const size_t oneStepEnd = size;
    const FloodRun run{steps.away, pass, reinterpret_cast<unsigned char*>(dists), &queue, open, onCell, last};
    RunFlood<false>(run, size, moat != 0 || !unlimited, walks);
    // A node one step out that spreads queues the start again, which marks it.
    // Without a moat every node spreads.
    bool startAgain = moat == 0 && oneStepEnd > 1;
    if (last >= 2 && moat != 0)
        for (size_t idx = 1; idx < oneStepEnd; ++idx) startAgain |= (onCell[NodeKey(queue.node[idx])] & 1) == 0;
    startAgain &= last >= 2;
    if (startAgain && IsStandable(pass[start])) pass[start] |= BPASS_REACHABLE;
    return true;
}

// 1 for the left cell of a pair of cells of one row.
constexpr struct PairOnField {
    uint8_t cell[kPadded];
    constexpr PairOnField() : cell{} {
        for (int32_t c = 0; c < kCells; ++c) cell[c] = c % BATTLE_FIELD_W != BATTLE_FIELD_W - 1 ? 1 : 0;
    }
} kPairOnField;

void BfsFlood2(uint8_t* pass, iBattleGroup::iDistCell* dists, int32_t start, uint8_t facing, uint32_t speed, bool walks,
               bool unlimited) {
    const Cells& cells = Cells::Get();
    const FloodSteps& steps = Steps();
    const PaddedPass padded(pass);
    // A pair by its left cell: open while it has not been queued and the stack may
    // stand on both its cells.
    uint8_t open[kPadded];
    // A walker marks whatever it stands on, a flier where it may stand; a walker stops
    // on entering a moat with its head.
    uint8_t onCell[kPadded];
    uint8_t moat = 0;
#pragma GCC unroll 1
    for (size_t c = 0; c < kPadded; ++c) {
        const uint8_t stops = walks & (PassKind(padded.cell[c]) == BPASS_MOAT);
        const uint8_t left = IsStandable(padded.cell[c]) | !walks;
        const uint8_t right = IsStandable(padded.cell[c + 1]) | !walks;
        open[c] = uint8_t(kPairOnField.cell[c] & left & right);
        onCell[c] = uint8_t((walks | IsStandable(padded.cell[c])) << 7 | stops);
        moat |= stops;
    }
    open[kOff] = 0;
    const int32_t startPair = std::min(start, int32_t(cells.tail[start][facing]));
    open[startPair] = 0;
    FloodQueue queue;
    queue.node[0] = MakeNode(uint8_t(startPair), facing);
    // The start, with no step behind it, spreads whatever its cells and tries every step.
    dists[start].data[facing] = dists[cells.tail[start][facing]].data[facing ^ 1] = {0, facing};
    const uint8_t mark = onCell[startPair] & onCell[startPair + 1] & BPASS_REACHABLE;
    pass[startPair] |= mark;
    pass[startPair + 1] |= mark;
    size_t size = 1;
    if (unlimited || speed >= 1)
        size = QueueSteps(steps.two[NodeRow(queue.node[0])], HEX_NEB_COUNT, 1, queue, size, open);
    // Distances past 0xFE cannot be stored; a field of pairs never gets there.
    const uint32_t last = unlimited ? 0xFFu : std::min(speed, 0xFFu);
    const FloodRun run{
        steps.twoAway, pass, reinterpret_cast<unsigned char*>(dists) + offsetof(iBattleGroup::iDistCell, data[1]),
        &queue,        open, onCell,
        last};
    RunFlood<true>(run, size, moat != 0 || last < 0xFF, walks);
}

// A distance map is copied and cleared in halves: a copy or fill of half its size is a
// handful of vector moves, where the whole would be a string instruction with its
// start-up cost.
constexpr size_t kDistHalf = sizeof(iBattleGroup::iDistCell) * kCells / 2;
static_assert(kDistHalf * 2 == sizeof(iBattleGroup::iDistCell) * kCells);

[[gnu::noinline]] void CopyDists(void* to, const void* from) {
    std::memcpy(to, from, kDistHalf);
    std::memcpy(static_cast<char*>(to) + kDistHalf, static_cast<const char*>(from) + kDistHalf, kDistHalf);
}

// An empty distance map: every entry unreached.
[[gnu::noinline]] void ClearDists(iBattleGroup::iDistCell* dists) {
    static_assert(iBattleGroup::iDistCell{}.data[0].dist == 0xFF && iBattleGroup::iDistCell{}.data[0].step == 0xFF &&
                  iBattleGroup::iDistCell{}.data[1].dist == 0xFF && iBattleGroup::iDistCell{}.data[1].step == 0xFF);
    std::memset(static_cast<void*>(dists), 0xFF, kDistHalf);
    std::memset(reinterpret_cast<char*>(dists) + kDistHalf, 0xFF, kDistHalf);
}

// A two-cell flier flies over everything, so its unlimited flood reaches every pair of
// cells of a row, with the same steps wherever the other stacks and obstacles stand.
// Only its reachable marks depend on the field: both cells of every pair it can stand
// on. Each start cell and facing is flooded once per thread; later floods copy the
// distances and mark the pairs.
struct FlierFlood {
    iBattleGroup::iDistCell dists[kCells];
};

// 1 for a cell with a cell of its row on its left.
constexpr struct LeftOnField {
    uint8_t cell[kPadded];
    constexpr LeftOnField() : cell{} {
        for (int32_t c = 0; c < kCells; ++c) cell[c] = c % BATTLE_FIELD_W != 0 ? 1 : 0;
    }
} kLeftOnField;

// Over the whole field at once, with the rows' ends masked, in one short vector loop as
// the floods' tables are made.
void MarkStandablePairs(uint8_t* pass) {
    // A spare vector of cells off the field on either side.
    alignas(kVector) uint8_t cells[kVector + kPadded + kVector] = {};
    std::memcpy(cells + kVector, pass, kCells);
    const uint8_t* const left = cells + kVector - 1;
    const uint8_t* const here = cells + kVector;
    const uint8_t* const right = cells + kVector + 1;
    uint8_t marked[kPadded];
#pragma GCC unroll 1
    for (size_t c = 0; c < kPadded; ++c) {
        const uint8_t pairs =
            (IsStandable(left[c]) & kLeftOnField.cell[c]) | (IsStandable(right[c]) & kPairOnField.cell[c]);
        marked[c] = here[c] | (uint8_t(-(IsStandable(here[c]) & pairs)) & BPASS_REACHABLE);
    }
    std::memcpy(pass, marked, kCells);
}

[[gnu::noinline]] void FlierFloodUnlimited(uint8_t* pass, iBattleGroup::iDistCell* dists, int32_t start, uint8_t facing,
                                           uint32_t speed) {
    static thread_local std::unique_ptr<FlierFlood> floods[kCells][2];
    std::unique_ptr<FlierFlood>& flood = floods[start][facing];
    if (!flood) [[unlikely]] {
        auto made = std::make_unique<FlierFlood>();
        ClearDists(dists);
        BfsFlood2(pass, dists, start, facing, speed, false, true);
        CopyDists(made->dists, dists);
        flood = std::move(made);
        return;
    }
    CopyDists(dists, flood->dists);
    MarkStandablePairs(pass);
}

// Whether two field-sized maps of bytes hold the same, word by word without an early way
// out; the last word overlaps the one before it.
bool SameCells(const uint8_t* a, const uint8_t* b) {
    constexpr size_t kWord = sizeof(uint64_t);
    uint64_t diff = 0;
    for (size_t at = 0; at + kWord <= size_t(kCells); at += kWord) {
        uint64_t x, y;
        std::memcpy(&x, a + at, kWord);
        std::memcpy(&y, b + at, kWord);
        diff |= x ^ y;
    }
    uint64_t x, y;
    std::memcpy(&x, a + kCells - kWord, kWord);
    std::memcpy(&y, b + kCells - kWord, kWord);
    return (diff | (x ^ y)) == 0;
}

[[gnu::cold, gnu::noinline]] void RefuseOffField(iBattleGroup& group) {
    group.DistMap().FillMem(iBattleGroup::iDistCell{});
    Warn("group at %d,%d does not stand on the battlefield", group.Pos().x, group.Pos().y);
}

}  // namespace

inline bool iBattlePF::HasMaps() const {
    if (m_group != nullptr && m_group->DistMap().GetWidth() == BATTLE_FIELD_W &&
        m_group->DistMap().GetHeight() == BATTLE_FIELD_H && m_group->PassMap().GetWidth() == BATTLE_FIELD_W &&
        m_group->PassMap().GetHeight() == BATTLE_FIELD_H) [[likely]]
        return true;
    Warn("no group with field-sized reach maps to find paths for");
    return false;
}

void iBattlePF::MakeDistMap(bool unlimited) {
    if (!HasMaps()) return;
    const iPoint pos = m_group->Pos();
    if (!IsBattleCell(pos) || !IsBattleCell(m_group->TailPos())) [[unlikely]] {
        RefuseOffField(*m_group);
        return;
    }
    // The flood reads nothing but these and the pass map it starts from.
    iBattleGroup::iFloodMemo& memo = m_group->FloodMemo();
    uint8_t* pass = m_group->PassMap().GetPtr();
    iBattleGroup::iDistCell* dists = m_group->DistMap().GetPtr();
    constexpr size_t kPassBytes = iBattleGroup::iFloodMemo::CELLS;
    static_assert(kPassBytes == size_t(kCells) && sizeof(memo.dists) == sizeof(iBattleGroup::iDistCell) * kCells);
    const uint8_t facing = FacingOf(*m_group);
    const int32_t speed = m_group->Speed();
    const bool flies = GroupFlies(*m_group);
    const uint8_t size = uint8_t(m_group->Size());
    // All of it at once, as one test: whether the memo holds is up to the field.
    const bool same = memo.valid & (memo.unlimited == unlimited) & (memo.pos == pos) & (memo.facing == facing) &
                      (memo.size == size) & (memo.speed == speed) & (memo.flies == flies);
    if (same && SameCells(memo.passIn.data(), pass)) {
        std::memcpy(pass, memo.passOut.data(), kPassBytes);
        CopyDists(dists, memo.dists.data());
        return;
    }
    memo.valid = false;
    std::memcpy(memo.passIn.data(), pass, kPassBytes);
    const int32_t start = pos.y * BATTLE_FIELD_W + pos.x;
    const auto limit = uint32_t(speed);
    if (size == 2 && flies && unlimited) {
        FlierFloodUnlimited(pass, dists, start, facing, limit);
    } else {
        ClearDists(dists);
        if (size == 2)
            BfsFlood2(pass, dists, start, facing, limit, !flies, unlimited);
        else if (!BfsFlood1(pass, dists, start, facing, limit, !flies, unlimited))
            // Leaving a moat costs 20 steps here, so distances no longer grow by one a node.
            PropagateDown(int16_t(pos.x), int16_t(pos.y), facing, 0, unlimited);
    }
    std::memcpy(memo.passOut.data(), pass, kPassBytes);
    CopyDists(memo.dists.data(), dists);
    memo.unlimited = unlimited;
    memo.pos = pos;
    memo.facing = facing;
    memo.size = size;
    memo.speed = speed;
    memo.flies = flies;
    memo.valid = true;
}

void iBattlePF::PropagateDown(int16_t x, int16_t y, uint8_t code, uint32_t dist, bool unlimited) {
    if (!HasMaps()) return;
    // A start off the field is the only node, and dropped.
    if (!IsBattleCell(x, y)) return;
    uint8_t* pass = m_group->PassMap().GetPtr();
    iBattleGroup::iDistCell* dists = m_group->DistMap().GetPtr();
    const auto speed = uint32_t(m_group->Speed());
    const bool walks = !GroupFlies(*m_group);
    const Cells& cells = Cells::Get();

    std::vector<Node>& queue = Queue();
    // The start is not remembered: a later node marks the start cell reachable.
    QueuedMin<kCells> queued;
    queue.push_back({y * BATTLE_FIELD_W + x, dist, code});
    for (size_t idx = 0; idx < queue.size(); ++idx) {
        const Node n = queue[idx];  // appending may move the queue
        if (!unlimited && n.dist > speed) continue;
        uint8_t& cell = pass[n.cell];
        const uint8_t kind = PassKind(cell);
        if (n.dist > 0) {
            if (IsStandable(kind)) {
                if (n.dist <= speed || unlimited) cell |= BPASS_REACHABLE;
            } else if (walks) {
                continue;  // fliers pass over blocked and occupied cells but never stop there
            }
        }
        iBattleGroup::iDistCell& distCell = dists[n.cell];
        const uint8_t first = n.code & 1;
        for (const uint8_t face : {first, uint8_t(1 - first)}) {
            Entry& entry = distCell.data[face];
            if (n.dist >= entry.dist) continue;
            entry = {uint8_t(n.dist), n.code};
            uint32_t next = n.dist + 1;
            if (kind == BPASS_MOAT && n.dist > 0 && walks) {
                if (!unlimited) continue;  // a walker that enters the moat stops there
                next = n.dist + 20;
            }
            if (next >= 0xFF) continue;
            // Past the speed a limited flood drops the node when it comes to it.
            if (!unlimited && next > speed) continue;
            for (uint32_t i = 0; i < 3; ++i) {
                const int32_t neb = cells.neb[n.cell][3u * face + i];
                if (neb == kOff || queued.Has(size_t(neb), next)) continue;
                // A node that improves neither facing of its cell changes nothing but the
                // cell's reachable mark, which a node that came first has set already
                // unless the cell is the start.
                const iBattleGroup::iDistCell& there = dists[neb];
                if (next >= there.data[0].dist && next >= there.data[1].dist && (pass[neb] & BPASS_REACHABLE) != 0)
                    continue;
                queued.Take(size_t(neb), next);
                queue.push_back({neb, next, MakeStepCode(face, i)});
            }
        }
    }
}

void iBattlePF::PropagateDown2(int16_t x, int16_t y, uint8_t code, uint32_t dist, bool unlimited) {
    if (!HasMaps()) return;
    Flood2(*m_group, x, y, code, dist, unlimited);
}

namespace {

// The most steps one walk may take: each cell of the chain with a turn before it.
constexpr size_t kMaxWalkSteps = kMaxChain + 4;
static_assert(kMaxWalkSteps <= iBattleSteps::CAPACITY);

// A walk made as steps, put in front of what the path holds.
template <class Make>
bool IntoPath(iBattlePath& path, const Make& make) {
    static thread_local iBattleSteps steps;  // too big for the stack, and kept
    steps.clear();
    if (!make(steps)) return false;
    path.insert(path.begin(), steps.begin(), steps.end());
    return true;
}

}  // namespace

bool iBattlePF::MakePath(const iPoint& dest, uint8_t facing, iBattlePath& path) const {
    return IntoPath(path, [&](iBattleSteps& steps) { return MakePath(dest, facing, steps); });
}

bool iBattlePF::MakePath1(const iPoint& dest, uint8_t facing, iBattlePath& path) const {
    return IntoPath(path, [&](iBattleSteps& steps) { return MakePath1(dest, facing, steps); });
}

bool iBattlePF::MakePath2(const iPoint& dest, uint8_t facing, iBattlePath& path) const {
    return IntoPath(path, [&](iBattleSteps& steps) { return MakePath2(dest, facing, steps); });
}

bool iBattlePF::MakeDirectPath(const iPoint& from, const iPoint& to, uint8_t facing, iBattlePath& path) const {
    return IntoPath(path, [&](iBattleSteps& steps) { return MakeDirectPath(from, to, facing, steps); });
}

bool iBattlePF::MakePath(const iPoint& dest, uint8_t facing, iBattleSteps& steps) const {
    if (!HasMaps()) return false;
    if (!IsBattleCell(dest)) {
        Warn("path destination %d,%d lies off the battlefield", dest.x, dest.y);
        return false;
    }
    if (!IsCellReached(*m_group, dest)) return false;
    return m_group->Size() == 2 ? MakePath2(dest, facing, steps) : MakePath1(dest, facing, steps);
}

bool iBattlePF::MakePath1(const iPoint& dest, uint8_t facing, iBattleSteps& steps) const {
    if (!HasMaps()) return false;
    const iBattleGroup& group = *m_group;
    iPoint cell = dest;
    uint8_t face = facing != 0 ? 1 : 0;
    Entry entry = DistEntry(group, cell, face);
    if (!IsReached(entry)) return false;
    if (!steps.HasRoom(kMaxWalkSteps)) {
        Warn("no room for a walk to %d,%d", dest.x, dest.y);
        return false;
    }

    // Read from the destination back, each step in front of the one after it.
    const size_t front = steps.Front();
    steps.PushFront({iBattlePathStep::END_MOVING});
    while (entry.dist != 0) {
        iPoint prev;
        if (!StepOrigin(cell, entry.step, prev)) {
            Warn("step code %d at %d,%d names no step", entry.step, cell.x, cell.y);
            steps.Restore(front);
            return false;
        }
        const Entry prevEntry = DistEntry(group, prev, 0);
        if (!IsReached(prevEntry) || prevEntry.dist >= entry.dist || front - steps.Front() > kMaxChain) {
            Warn("no way back from %d,%d to the group at %d,%d", dest.x, dest.y, group.Pos().x, group.Pos().y);
            steps.Restore(front);
            return false;
        }
        // The stack faces the side it steps to, and turns between steps that change side.
        const uint8_t side = entry.step & 1;
        if (face != side) {
            steps.PushFront({iBattlePathStep::ROTATE});
            face = side;
        }
        steps.PushFront({iBattlePathStep::MOVE, cell});
        cell = prev;
        entry = DistEntry(group, cell, face);
        if (!IsReached(entry)) entry = prevEntry;
    }
    if (FacingOf(group) != face) steps.PushFront({iBattlePathStep::ROTATE});
    steps.PushFront({iBattlePathStep::BEGIN_MOVING});
    return true;
}

// Walks the two-cell chain from the start to dest: each step either moves the head on
// (the head leads, so no turn is needed before it) or turns the stack round in place.
bool iBattlePF::MakePath2(const iPoint& dest, uint8_t facing, iBattleSteps& steps) const {
    if (!HasMaps()) return false;
    const uint8_t face = facing != 0 ? 1 : 0;
    if (!IsReached(DistEntry(*m_group, dest, face))) {
        Warn("two-cell group at %d,%d cannot stand on %d,%d facing %d", m_group->Pos().x, m_group->Pos().y, dest.x,
             dest.y, face);
        return false;
    }
    if (!steps.HasRoom(kMaxWalkSteps)) {
        Warn("no room for a walk to %d,%d", dest.x, dest.y);
        return false;
    }
    Chain& chain = KeptChain();
    if (!TwoCellChain(*m_group, dest, face, chain)) return false;
    // The last state is the start itself; each state before it says how it was entered.
    steps.PushFront({iBattlePathStep::END_MOVING});
    for (size_t i = 0; i + 1 < chain.size; ++i) {
        if (chain.states[i].rotated)
            steps.PushFront({iBattlePathStep::ROTATE});
        else
            steps.PushFront({iBattlePathStep::MOVE, chain.states[i].head});
    }
    steps.PushFront({iBattlePathStep::BEGIN_MOVING});
    return true;
}

bool iBattlePF::MakeDirectPath(const iPoint& from, const iPoint& to, uint8_t facing, iBattleSteps& steps) const {
    if (m_group == nullptr) return false;
    if (!IsBattleCell(to)) {
        Warn("flight destination %d,%d lies off the battlefield", to.x, to.y);
        return false;
    }
    if (!steps.HasRoom(5)) {
        Warn("no room for a flight to %d,%d", to.x, to.y);
        return false;
    }
    const uint8_t own = FacingOf(*m_group);
    const uint8_t orient = BattleCellsOrient(from, to, own);
    steps.PushFront({iBattlePathStep::END_MOVING});
    if (orient != (facing != 0 ? 1 : 0)) steps.PushFront({iBattlePathStep::ROTATE});
    steps.PushFront({iBattlePathStep::MOVE, to});
    if (own != orient) steps.PushFront({iBattlePathStep::ROTATE});
    steps.PushFront({iBattlePathStep::BEGIN_MOVING});
    return true;
}

namespace {

// The reachable cell nearest to dest by the flier's score, rows first, then columns,
// then facing 0; false when none qualifies.
bool NearestReachable(const iBattleGroup& group, const iPoint& dest, iPoint& best, uint8_t& bestFacing) {
    uint32_t bestScore = 0xFFFF;
    bool found = false;
    for (int32_t y = 0; y < BATTLE_FIELD_H; ++y) {
        for (int32_t x = 0; x < BATTLE_FIELD_W; ++x) {
            if (iPoint{x, y} == group.Pos()) continue;
            const uint32_t dx = uint32_t(std::abs(x - dest.x));
            const uint32_t dy = uint32_t(std::abs(y - dest.y));
            const uint32_t score = dx + ((dy + (dx % 2 == 0 ? 1u : 0u)) >> 1);
            for (uint8_t face = 0; face < 2; ++face) {
                if (!WithinReach(DistEntry(group, {x, y}, face), group.Speed()) || !group.CanMove(x, y) ||
                    PassKind(group.PassMap().GetAt(x, y)) == BPASS_MOAT)
                    continue;
                if (score < bestScore) {
                    bestScore = score;
                    best = {x, y};
                    bestFacing = face;
                    found = true;
                    LOG_DEBUG(kGroup, "Ok\n");
                } else {
                    LOG_DEBUG(kGroup, "No\n");
                }
            }
        }
    }
    return found;
}

// The walk back of a one-cell walker along its step codes until a cell within reach.
bool WalkBackOneCell(const iBattleGroup& group, iPoint& dest, uint8_t& facing) {
    iPoint cell = dest;
    uint8_t face = facing;
    for (size_t steps = 0; steps < kMaxChain && group.CanMove(cell.x, cell.y); ++steps) {
        const Entry entry = DistEntry(group, cell, face);
        iPoint prev;
        if (!IsReached(entry) || !StepOrigin(cell, entry.step, prev)) break;
        const uint8_t side = entry.step & 1;
        face = side;
        cell = prev;
        if (WithinReach(DistEntry(group, cell, uint8_t(1 - side)), group.Speed())) {
            dest = cell;
            facing = face;
            return true;
        }
    }
    return false;
}

// The last position of the two-cell chain to dest that the group reaches this turn.
bool WalkBackTwoCell(const iBattleGroup& group, iPoint& dest, uint8_t& facing) {
    Chain& chain = KeptChain();
    if (!TwoCellChain(group, dest, facing, chain)) return false;
    for (size_t i = 0; i < chain.size; ++i) {
        const ChainState& state = chain.states[i];
        if (int32_t{state.dist} <= group.Speed()) {
            dest = state.head;
            facing = state.facing;
            return true;
        }
    }
    return false;
}

}  // namespace

// A two-cell walker follows the same chain of positions as its walk (turns included),
// so the cell it stops on lies on its way to the target.
void CalculatePath(const iBattleGroup* group, iPoint& dest, uint8_t& facing) {
    if (group == nullptr || !IsBattleCell(dest) || group->PassMap().GetWidth() != BATTLE_FIELD_W ||
        group->PassMap().GetHeight() != BATTLE_FIELD_H) {
        Warn("no move toward %d,%d", dest.x, dest.y);
        return;
    }
    facing = facing != 0 ? 1 : 0;
    const iPoint target = dest;
    const iPoint own = group->Pos();
    const uint8_t ownFacing = FacingOf(*group);
    if (GroupFlies(*group)) {
        if (!NearestReachable(*group, target, dest, facing)) {
            dest = own;
            facing = ownFacing;
        }
        return;
    }
    if (WithinReach(DistEntry(*group, dest, facing), group->Speed())) return;
    bool found = false;
    if (group->Size() == 2) {
        found = WalkBackTwoCell(*group, dest, facing);
        if (!found) {
            // The body may fit the target cell only the other way round.
            uint8_t other = uint8_t(1 - facing);
            iPoint cell = target;
            if (IsReached(DistEntry(*group, cell, other)) && WalkBackTwoCell(*group, cell, other)) {
                dest = cell;
                facing = other;
                found = true;
            }
        }
    } else {
        found = WalkBackOneCell(*group, dest, facing);
    }
    if (!found) found = NearestReachable(*group, target, dest, facing);
    if (!found) {
        dest = own;
        facing = ownFacing;
    }
}
