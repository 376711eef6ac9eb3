/*
 * Runs an A* search over a pass map and puts the route it finds into a path. The public searches
 * choose a variant and go through Dispatch, which checks both ends and picks the traced or
 * untraced body of Search. Search starts a new generation, puts its start in the open list, blocks
 * exits for the masks, then closes the cheapest node and opens its neighbours until an end cell is
 * at the root or the list runs empty. Arrival directions in the cell records lead back to the
 * start. Finders share these buffers, so searches must not overlap.
 */
#include "world/PathFinder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "core/Log.h"
#include "core/MapDesc.h"

// Opposite directions are four rows apart, as 1 (up) and 5 (down), and share a factor. Bit d of
// every exit or entry mask means row d, so the rows cannot be reordered without changing the
// border masks and the callers' masks.
const iPathFinder::Direction iPathFinder::DIRECTIONS[8] = {
    {0xFFFFFFFFu, 3, 4},  // (-1, -1)
    {0xFFFF0000u, 2, 5},  // ( 0, -1)
    {0xFFFF0001u, 3, 6},  // ( 1, -1)
    {0x00000001u, 2, 7},  // ( 1,  0)
    {0x00010001u, 3, 0},  // ( 1,  1)
    {0x00010000u, 2, 1},  // ( 0,  1)
    {0x0001FFFFu, 3, 2},  // (-1,  1)
    {0x0000FFFFu, 2, 3},  // (-1,  0)
};

namespace {

constexpr const char* kGroup = "pathfinding";
// Warnings about bad input go to the general group, which is written; the trace group
// is not.
constexpr const char* kWarnGroup = "vd";

// Both water values are negative, so a variant that does not replace them with a cost rejects
// water just as it rejects blocked cells.
constexpr signed char kOpenWater = -128;
constexpr signed char kShore = -127;
constexpr bool IsWater(int v) {
    return v == kOpenWater || v == kShore;
}

// Search states in the low three bits of a record's state byte.
constexpr uint8_t ST_NEW = 0;
constexpr uint8_t ST_OPEN = 1;
constexpr uint8_t ST_CLOSED = 2;
constexpr uint8_t ST_MASK = 0x07;
constexpr uint8_t SEA_FLAG = 0x08;
// The arrival direction sits above the sea flag. An open sea cell reached in direction 5 has the
// state byte 1 | 8 | 5 << 4 = 0x59.
constexpr int DIR_SHIFT = 4;

constexpr uint32_t kInitialNodes = 1024;
// Node indices are the low half of a key: the node array never grows past them.
constexpr uint32_t kMaxNodeEntries = 0x10000;
constexpr uint32_t kNodeCostCut = iPathFinder::MAX_ROUTE_COST + 1;

// Row and column directions of the border, blocked so that no search wraps round.
constexpr uint8_t kTopRow = 0x07;
constexpr uint8_t kBottomRow = 0x70;
constexpr uint8_t kLeftColumn = 0xC1;
constexpr uint8_t kRightColumn = 0x1C;

// Valid only while the stamp equals the current generation; g repeats the cost in the cell's node,
// so that a cheaper way is recognised without looking the node up.
struct CellRec {
    uint32_t stamp;  // a record of another generation reads as a fresh one
    uint8_t state;   // search state, sea flag, arrival direction
    // A set bit d closes the exit in direction d, whether for the map border, the start's exit
    // mask or the goal's entry mask.
    uint8_t blocked;
    uint16_t g;
};

// An open-list key refers to its node by index. A search hands out indices from 1, and a node can
// move to another index while it is open, so an index must not be kept across expansions.
struct Node {
    SmallPnt cell;
    uint16_t g;
};

// The class-wide buffers.
std::vector<Node> nodes;
// Kept equal to the size of the node array, so the highest usable index is one less.
uint32_t maxNodesNum = 0;
std::unique_ptr<uint32_t[]> heap;
// The number of keys and also the last filled slot, since slots count from 1. A search works on
// its own copy and writes the count back when its loop ends.
uint32_t lastHeapNode = 0;
// Where each node's key sits in the open list (0: not there). It spares the update a
// scan of the open list; traced searches still scan, to log what they look at.
std::vector<uint16_t> nodeSlot;
std::vector<CellRec> cellRecs;
// The node of each open cell.
std::vector<uint16_t> cellNode;
// Raised before a search touches any record, so 0 is never current and freshly allocated records,
// stamped 0, read as unused.
uint32_t generation = 0;
iPathFinder::SearchStats lastStats;

// A key holds f in the high half and the node index in the low half, so comparing whole keys
// orders by f and then by index. Node 1 with f = 17 has the key 0x00110001.
inline uint16_t NodeOf(uint32_t key) {
    return static_cast<uint16_t>(key & 0xFFFFu);
}

// The corner 0,0 of a larger map gets 0x07 | 0xC1 = 0xC7, which leaves only directions 3, 4 and 5
// open: right, down-right and down.
inline uint8_t BorderExits(int x, int y, int width, int height) {
    uint8_t b = 0;
    if (y == 0) b |= kTopRow;
    if (y == height - 1) b |= kBottomRow;
    if (x == 0) b |= kLeftColumn;
    if (x == width - 1) b |= kRightColumn;
    return b;
}

// The open list on raw buffers, so that a search keeps them in registers.
struct OpenList {
    uint32_t* keys;
    uint16_t* slots;
    uint32_t count;
    uint32_t dropped;
    uint32_t largest;

    // Moves the key up past larger parents, with the slot table following each move, and returns
    // where it settles. A key 0x000F0003 in slot 3 under 0x00110002 in slot 1 swaps places with it
    // and 1 is returned. Slot 0 holds no key.
    uint32_t SiftUp(uint32_t slot) {
        if (slot == 0) return 0;
        const uint32_t key = keys[slot];
        while (slot > 1 && key < keys[slot >> 1]) {
            keys[slot] = keys[slot >> 1];
            slots[NodeOf(keys[slot])] = static_cast<uint16_t>(slot);
            slot >>= 1;
        }
        keys[slot] = key;
        slots[NodeOf(key)] = static_cast<uint16_t>(slot);
        return slot;
    }

    uint32_t Insert(uint32_t key) {
        // When the list is full, the key given up is the one in the last slot. That is a leaf, but
        // not necessarily the largest key.
        if (count < iPathFinder::MAX_OPEN_KEYS) {
            if (++count > largest) largest = count;
        } else {
            // Full: the key in the last slot leaves the list; its cell stays open.
            slots[NodeOf(keys[count])] = 0;
            ++dropped;
        }
        keys[count] = key;
        return SiftUp(count);
    }

    // The last key fills the root and sinks past smaller children. With 10, 20, 15, 30 in slots 1
    // to 4, 30 moves to the root, 15 rises from slot 3 and 30 settles there, leaving 15, 20, 30.
    // The old root's slot entry is cleared first, so it ends as not listed even when it was the
    // only key.
    void RemoveRoot() {
        if (count == 0) return;
        slots[NodeOf(keys[1])] = 0;
        const uint32_t key = keys[count];
        keys[1] = key;
        --count;
        if (count == 0) return;
        uint32_t slot = 1;
        if (count >= 2) {
            for (;;) {
                const uint32_t left = slot << 1;
                if (left > count) break;
                uint32_t child = left;
                // The right child wins a tie.
                if (left + 1 <= count && keys[left + 1] <= keys[left]) child = left + 1;
                if (key <= keys[child]) break;
                keys[slot] = keys[child];
                slots[NodeOf(keys[slot])] = static_cast<uint16_t>(slot);
                slot = child;
            }
        }
        keys[slot] = key;
        slots[NodeOf(key)] = static_cast<uint16_t>(slot);
    }
};

bool BuffersReady() {
    return heap != nullptr && !nodeSlot.empty();
}

// The pointers reach the shared buffers, but the count and the statistics are copies: whoever
// changes them must pass the list to StoreOpenList.
OpenList SharedOpenList() {
    return OpenList{heap.get(), nodeSlot.data(), lastHeapNode, lastStats.droppedKeys, lastStats.largestOpenList};
}

void StoreOpenList(const OpenList& list) {
    lastHeapNode = list.count;
    lastStats.droppedKeys = list.dropped;
    lastStats.largestOpenList = list.largest;
}

// The search's view of the cell records.
struct Cells {
    CellRec* recs;
    int width;
    int height;
    uint32_t stamp;

    static int Index(SmallPnt p, int width) { return SmallPntX(p) + SmallPntY(p) * width; }
    int Index(SmallPnt p) const { return Index(p, width); }

    // Gives a record that may be written. A stale one is first reset with its border exits
    // blocked, so the first touch in a generation must go through here, or old exits and costs
    // would pass for current.
    CellRec& Touch(int index, SmallPnt p) {
        CellRec& r = recs[index];
        if (r.stamp != stamp) r = CellRec{stamp, 0, BorderExits(SmallPntX(p), SmallPntY(p), width, height), 0};
        return r;
    }
    uint8_t State(int index) const {
        const CellRec& r = recs[index];
        return r.stamp == stamp ? static_cast<uint8_t>(r.state & ST_MASK) : ST_NEW;
    }
    // Returns the whole state byte, direction included; a stale record gives 0, which reads as
    // direction 0 without the sea flag.
    uint8_t Flags(int index) const { return recs[index].stamp == stamp ? recs[index].state : 0; }
};

// True for the cell itself as well as for its eight neighbours.
bool Near(SmallPnt p, int x, int y) {
    return sdif(SmallPntX(p), x) <= 1 && sdif(SmallPntY(p), y) <= 1;
}

}  // namespace

iPathFinder::iPathFinder(const PassMapView& passMap) {
    m_width = passMap.width;
    m_height = passMap.height;
    m_passValues = passMap.values;
    m_usable = m_passValues != nullptr && m_width > 0 && m_height > 0 && m_width <= MAX_SIDE && m_height <= MAX_SIDE;
    if (!m_usable) {
        LOG_WARN(kWarnGroup, "path finder: a pass map of %dx%d cells cannot be searched (1 to %d cells a side)",
                 static_cast<int>(m_width), static_cast<int>(m_height), static_cast<int>(MAX_SIDE));
        return;
    }
    // True for the first finder and after Purge. An array that an earlier search enlarged is kept
    // as it is.
    if (maxNodesNum < kInitialNodes) {
        maxNodesNum = kInitialNodes;
        nodes.assign(maxNodesNum, Node{0, 0});
    }
    nodes[0] = Node{0, 0};
    if (!heap) heap = std::make_unique<uint32_t[]>(HEAP_SLOTS);
    if (nodeSlot.empty()) nodeSlot.assign(kMaxNodeEntries, 0);
    heap[0] = 0;
    lastHeapNode = 0;
    const size_t cellCount = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    // The records only grow. On a map of another width the same index means another cell, which
    // does no harm because the next search makes all earlier stamps stale.
    if (cellRecs.size() < cellCount) {
        cellRecs.resize(cellCount, CellRec{0, 0, 0, 0});
        cellNode.resize(cellCount, 0);
    }
}

iPathFinder::~iPathFinder() = default;

// Only the constructor allocates these buffers again, so a new finder has to be built before the
// next search.
void iPathFinder::Purge() {
    maxNodesNum = 0;
    std::vector<Node>().swap(nodes);
    heap.reset();
    lastHeapNode = 0;
    std::vector<uint16_t>().swap(nodeSlot);
    std::vector<CellRec>().swap(cellRecs);
    std::vector<uint16_t>().swap(cellNode);
    generation = 0;
}

uint32_t iPathFinder::MaxNodesNum() {
    return maxNodesNum;
}

const iPathFinder::SearchStats& iPathFinder::LastStats() {
    return lastStats;
}

uint32_t iPathFinder::HeapInsert(uint32_t key) {
    if (!BuffersReady()) return 0;
    OpenList list = SharedOpenList();
    const uint32_t slot = list.Insert(key);
    StoreOpenList(list);
    return slot;
}

uint32_t iPathFinder::HeapRebuild(uint32_t slot) {
    if (!BuffersReady() || slot > lastHeapNode) return 0;
    OpenList list = SharedOpenList();
    // Sifting changes neither the count nor the statistics, so there is nothing to store back.
    return list.SiftUp(slot);
}

void iPathFinder::HeapRemoveRoot() {
    if (!BuffersReady()) return;
    OpenList list = SharedOpenList();
    list.RemoveRoot();
    StoreOpenList(list);
}

uint32_t iPathFinder::HeapCount() {
    return BuffersReady() ? lastHeapNode : 0;
}

uint32_t iPathFinder::HeapKey(uint32_t slot) {
    if (!BuffersReady() || slot == 0 || slot > lastHeapNode) return 0;
    return heap[slot];
}

// Has to come before the exits are set up and the start is touched: whatever was written under the
// old stamp is lost.
void iPathFinder::PrepareEmptyWorld() {
    if (++generation == 0) {
        // The stamps came round: clear them once so that none can pass for current.
        for (CellRec& r : cellRecs) r.stamp = 0;
        generation = 1;
    }
}

// Turns both masks into blocked exits, so the search loop needs no special case for its ends. The
// start's exits are blocked directly; an entry to the goal is blocked on the neighbour it would
// come from. Bits are only added, so border exits stay closed.
void iPathFinder::SetupEntryExitFlags(SmallPnt start, SmallPnt goal, unsigned char exitMask, unsigned char entryMask) {
    Cells cells{cellRecs.data(), m_width, m_height, generation};
    CellRec& s = cells.Touch(cells.Index(start), start);
    s.blocked |= static_cast<uint8_t>(~exitMask);
    const uint8_t goalExits = cells.Touch(cells.Index(goal), goal).blocked;
    for (unsigned d = 0; d < 8; ++d) {
        if (!IsDirectionPassable(goalExits, d)) continue;
        const unsigned o = DIRECTIONS[d].opposite;
        // The neighbour in direction d enters the goal in the opposite direction. With entryMask
        // 0x02 only the cell below the goal (d = 5, o = 1) keeps its exit to it.
        if (entryMask & (1u << o)) continue;
        const SmallPnt n = MovePoint(goal, DIRECTIONS[d].offset);
        cells.Touch(cells.Index(n), n).blocked |= static_cast<uint8_t>(1u << o);
    }
}

bool iPathFinder::CheckSearch(const iPoint& from, const iPoint& to) const {
    if (!m_usable) {
        LOG_WARN(kWarnGroup, "path finder: no usable pass map, no route from %d,%d to %d,%d", from.x, from.y, to.x,
                 to.y);
        return false;
    }
    const PassMapView view(m_width, m_height, m_passValues);
    // Packing keeps one byte per coordinate, so an x of 300 would turn into 44; both ends are
    // therefore checked before they are packed.
    if (!view.IsInside(from.x, from.y) || !view.IsInside(to.x, to.y)) {
        LOG_WARN(kWarnGroup, "path finder: route from %d,%d to %d,%d leaves the %dx%d map", from.x, from.y, to.x, to.y,
                 static_cast<int>(m_width), static_cast<int>(m_height));
        return false;
    }
    return true;
}

int iPathFinder::FindPath(const iPoint& from, const iPoint& to, iPath& path, unsigned char exitMask,
                          unsigned char entryMask, bool) {
    return Dispatch<Variant::Land>(from, to, path, exitMask, entryMask);
}

int iPathFinder::FindPathToShip(const iPoint& from, const iPoint& to, iPath& path, unsigned char mask1,
                                unsigned char mask2) {
    return Dispatch<Variant::ToShip>(from, to, path, mask2, mask1);
}

int iPathFinder::FindPathForShip(const iPoint& from, const iPoint& to, iPath& path, unsigned char mask1,
                                 unsigned char mask2) {
    return Dispatch<Variant::ForShip>(from, to, path, mask1, mask2);
}

template <iPathFinder::Variant V>
int iPathFinder::Dispatch(const iPoint& from, const iPoint& to, iPath& path, unsigned char exitMask,
                          unsigned char entryMask) {
    if (!CheckSearch(from, to)) return -1;
    // The two bodies differ in logging and in how they find a key in the open list; a change to
    // either must leave both with the same route.
    if (logkit::IsHeard(logkit::LEVEL_DEBUG, kGroup)) return Search<V, true>(from, to, path, exitMask, entryMask);
    return Search<V, false>(from, to, path, exitMask, entryMask);
}

// exitMask and entryMask are those of the search's own start and goal: for the ship
// variants the search starts at `to` and aims at `from`.
template <iPathFinder::Variant V, bool kTrace>
int iPathFinder::Search(const iPoint& from, const iPoint& to, iPath& path, unsigned char exitMask,
                        unsigned char entryMask) {
    constexpr bool kLand = V == Variant::Land;
    constexpr bool kForShip = V == Variant::ForShip;
    constexpr const char* kPickedFormat = kLand ? "# picked up node #%d @ %d,%d\n" : "# picked up node #%d @  %d,%d\n";

    if constexpr (kTrace) LOG_DEBUG(kGroup, "# routing from %d,%d to %d,%d\n", from.x, from.y, to.x, to.y);

    const iPoint& startPt = kLand ? from : to;
    const iPoint& goalPt = kLand ? to : from;
    const SmallPnt start = PackPoint(startPt.x, startPt.y);
    const SmallPnt goal = PackPoint(goalPt.x, goalPt.y);
    const int gx = goalPt.x, gy = goalPt.y;
    const int tx = to.x, ty = to.y;
    const unsigned short waterCost = SURF_MOVE_COST[SURF_WATER];
    const signed char* pass = m_passValues;

    PrepareEmptyWorld();
    Cells cells{cellRecs.data(), m_width, m_height, generation};
    uint16_t* const cellNodes = cellNode.data();

    lastStats = SearchStats{};
    nodes[1] = Node{start, 0};
    OpenList open{heap.get(), nodeSlot.data(), 0, 0, 0};
    // With the goal 3 cells right and 1 down, the estimate is 5 * 4 - 3 * 1 = 17 and the first key
    // is 0x00110001.
    open.Insert((static_cast<uint32_t>(Distance(start, gx, gy)) << 16) | 1u);
    SetupEntryExitFlags(start, goal, exitMask, entryMask);
    if constexpr (kForShip) {
        CellRec& r = cells.Touch(cells.Index(start), start);
        // A target on water puts the search at sea from its first step, so it accepts open water
        // only and the route has no landing.
        if (IsWater(pass[cells.Index(start)])) {
            r.state |= SEA_FLAG;
        } else {
            r.state &= static_cast<uint8_t>(~SEA_FLAG);
        }
    }

    uint32_t nodeCount = 1;
    uint32_t opened = 1, closed = 0, deleted = 0, peak = 1, missed = 0;
    // The slot of the key inserted last, or 0 when the closed node's entry is not to be reused.
    uint32_t marker = 1;
    Node* nodeArr = nodes.data();
    int delta[8];
    for (int d = 0; d < 8; ++d) {
        const int dx = static_cast<int16_t>(DIRECTIONS[d].offset & 0xFFFFu);
        const int dy = static_cast<int16_t>(DIRECTIONS[d].offset >> 16);
        // The index step that matches each packed offset: on a map 100 cells wide, direction 0 is
        // -101 and direction 4 is +101.
        delta[d] = dx + dy * m_width;
    }

    bool outOfNodes = false;
    while (open.count != 0) {
        const uint32_t rootKey = open.keys[1];
        const uint16_t curIndex = NodeOf(rootKey);
        // Copied, because the node array may be reallocated and this entry overwritten during the
        // expansion.
        const Node cur = nodeArr[curIndex];
        if constexpr (kLand) {
            // Leaves the goal's key at the root, where the code after the loop looks for it.
            if (cur.cell == goal) break;
        }
        const int ci = cells.Index(cur.cell);
        CellRec& cr = cells.Touch(ci, cur.cell);
        cr.state = static_cast<uint8_t>((cr.state & ~ST_MASK) | ST_CLOSED);
        if constexpr (kForShip) {
            // The first water cell reached from land gets its flag here, before its neighbours are
            // looked at and before the loop can end on it; the walk back relies on that flag to
            // find the landing.
            if (IsWater(pass[ci])) cr.state |= SEA_FLAG;
        }
        if constexpr (!kLand) {
            // The hero's own cell is never needed: a cell next to it will do.
            if (Near(cur.cell, gx, gy)) break;
        }
        if constexpr (kTrace) {
            LOG_DEBUG(kGroup, kPickedFormat, static_cast<int>(rootKey >> 16), SmallPntX(cur.cell), SmallPntY(cur.cell));
        }
        open.RemoveRoot();
        ++closed;
        // Step costs are never negative, so nothing beyond this node could come back under the
        // route limit. A node of exactly 2048 is still expanded.
        if (cur.g > kNodeCostCut) {
            if constexpr (kTrace) LOG_DEBUG(kGroup, "## current path cost is too high, reject\n");
            continue;
        }

        const uint8_t blocked = cr.blocked;
        const uint8_t curSea = kForShip ? static_cast<uint8_t>(cr.state & SEA_FLAG) : 0;
        for (unsigned d = 0; d < 8; ++d) {
            if (!IsDirectionPassable(blocked, d)) {
                if constexpr (kTrace) LOG_DEBUG(kGroup, "### direction %d is blocked\n", static_cast<int>(d));
                continue;
            }
            const SmallPnt n = MovePoint(cur.cell, DIRECTIONS[d].offset);
            if constexpr (kTrace) {
                LOG_DEBUG(kGroup, "### checking direction %d\n", static_cast<int>(d));
                LOG_DEBUG(kGroup, "### pos %d,%d\n", SmallPntX(n), SmallPntY(n));
            }
            // The index is in range only because exits over the border were rejected above.
            const int ni = ci + delta[d];
            int value = pass[ni];
            if constexpr (V == Variant::ToShip) {
                // Shore is open only right around the ship, so a land route can reach the ship
                // over shore cells but cannot run along the coast.
                if (value == kShore && Near(n, tx, ty)) value = waterCost;
            } else if constexpr (kForShip) {
                // Seen from the target, the route may go from land to water but not back. The
                // first water cell after land may be shore; from there on only open water is
                // accepted.
                if (curSea) {
                    value = value == kOpenWater ? waterCost : -1;
                } else if (IsWater(value)) {
                    value = waterCost;
                }
            }
            // A value of 0 passes and makes the step free.
            if (value < 0) {
                if constexpr (kTrace) LOG_DEBUG(kGroup, "#### rejected due constraints\n");
                continue;
            }
            const uint8_t state = cells.State(ni);
            // A closed cell is not opened again, even when this way to it would be cheaper.
            if (state == ST_CLOSED) {
                if constexpr (kTrace) LOG_DEBUG(kGroup, "#### rejected due constraints\n");
                continue;
            }
            // From g = 10, a diagonal step onto a cell of value 5 costs 15 >> 1 = 7 and gives 17.
            const uint16_t newG =
                static_cast<uint16_t>(CalculateCost(static_cast<unsigned short>(value), DIRECTIONS[d].factor) + cur.g);
            if (state == ST_NEW) {
                CellRec& nr = cells.Touch(ni, n);
                uint8_t flags = static_cast<uint8_t>(ST_OPEN | (d << DIR_SHIFT));
                flags |= kForShip ? curSea : static_cast<uint8_t>(nr.state & SEA_FLAG);
                nr.state = flags;
                nr.g = newG;
                // Index 0 is not used, so an array of 1024 is full at node 1023 and doubles before
                // the next one is stored.
                if (nodeCount == maxNodesNum - 1) {
                    if (maxNodesNum >= kMaxNodeEntries) {
                        // A further node would need an index beyond 16 bits.
                        outOfNodes = true;
                        break;
                    }
                    maxNodesNum *= 2;
                    nodes.resize(maxNodesNum, Node{0, 0});
                    // Resizing can move the array, so the pointer has to be fetched again before
                    // the store below.
                    nodeArr = nodes.data();
                    if constexpr (kTrace) {
                        LOG_DEBUG(kGroup, "### Nodes array extended to hold up to %d elements",
                                  static_cast<int>(maxNodesNum));
                    }
                }
                ++nodeCount;
                nodeArr[nodeCount] = Node{n, newG};
                cellNodes[ni] = static_cast<uint16_t>(nodeCount);
                const uint32_t f = newG + static_cast<uint32_t>(Distance(n, gx, gy));
                if constexpr (kTrace) {
                    LOG_DEBUG(kGroup, "#### opened - cost %d, g:%d, f:%d\n", value, static_cast<int>(newG),
                              static_cast<int>(f));
                }
                marker = open.Insert((f << 16) | nodeCount);
                ++opened;
            } else if (cells.recs[ni].g > newG) {
                CellRec& nr = cells.recs[ni];
                uint32_t slot = 0;
                if constexpr (kTrace) {
                    LOG_DEBUG(kGroup, "#### looking for node in heap with coords %04x\n", static_cast<unsigned>(n));
                    for (uint32_t i = 1; i <= open.count; ++i) {
                        const uint16_t idx = NodeOf(open.keys[i]);
                        LOG_DEBUG(kGroup, "##### %03d > %03d : %04x\n", static_cast<int>(i), static_cast<int>(idx),
                                  static_cast<unsigned>(nodeArr[idx].cell));
                        if (nodeArr[idx].cell == n) {
                            slot = i;
                            break;
                        }
                    }
                } else {
                    const uint16_t idx = cellNodes[ni];
                    const uint32_t s = open.slots[idx];
                    // Slot entries are not cleared between searches, nor when a node changes its
                    // index, so an entry counts only if the key there carries this index and the
                    // node is this cell.
                    if (s != 0 && s <= open.count && NodeOf(open.keys[s]) == idx && nodeArr[idx].cell == n) slot = s;
                }
                if (slot != 0) {
                    const uint32_t key = open.keys[slot];
                    const uint16_t idx = NodeOf(key);
                    if constexpr (kTrace) {
                        LOG_DEBUG(kGroup, "#### updated - dir:%d > %d g:%d > %d\n",
                                  static_cast<int>(nr.state >> DIR_SHIFT), static_cast<int>(d), static_cast<int>(nr.g),
                                  static_cast<int>(newG));
                    }
                    uint8_t flags = static_cast<uint8_t>((nr.state & (ST_MASK | SEA_FLAG)) | (d << DIR_SHIFT));
                    // Whether the cell lies behind the landing depends on the way to it, so the
                    // flag follows the new predecessor.
                    if constexpr (kForShip) flags = static_cast<uint8_t>((flags & ~SEA_FLAG) | curSea);
                    nr.state = flags;
                    nr.g = newG;
                    // The estimate stays the same, so f falls by as much as g: f = 40 with g going
                    // from 20 to 15 becomes 35. The key can only get smaller, which is why sifting
                    // up is enough.
                    const uint32_t f = (key >> 16) + newG - nodeArr[idx].g;
                    open.keys[slot] = idx | ((f & 0xFFFFu) << 16);
                    nodeArr[idx].g = newG;
                    open.SiftUp(slot);
                } else {
                    // The full list gave up this cell's key. The cell keeps its old cost and
                    // direction and is not listed again.
                    ++missed;
                    if constexpr (kTrace) LOG_DEBUG(kGroup, "##### rare - node not on the open list\n");
                }
                // The sift may have moved the key inserted last, so its remembered slot no longer
                // counts. Unless a later direction opens a cell, the closed node's entry is not
                // reused.
                marker = 0;
            }
        }
        if (outOfNodes) break;
        peak = std::max(peak, nodeCount);
        if (marker != 0) {
            // The node just closed gives its entry to the last node.
            const Node last = nodeArr[nodeCount];
            nodeArr[curIndex] = last;
            --nodeCount;
            // Only the index half changes, so the key keeps its f and may stay in its slot.
            open.keys[marker] = (open.keys[marker] & 0xFFFF0000u) | curIndex;
            // If the start opens nothing, marker still has its initial 1 while the list is empty,
            // and there is no slot to record.
            if (marker <= open.count) open.slots[curIndex] = static_cast<uint16_t>(marker);
            cellNodes[cells.Index(last.cell)] = curIndex;
            ++deleted;
            marker = 0;
        }
    }

    // HeapCount and HeapKey then show the list as the search left it.
    lastHeapNode = open.count;
    lastStats = SearchStats{opened, closed, deleted, peak, open.count, open.dropped, open.largest, missed};
    if (outOfNodes) {
        LOG_WARN(kWarnGroup, "path finder: the search from %d,%d to %d,%d needs more than %d nodes, no route", from.x,
                 from.y, to.x, to.y, static_cast<int>(kMaxNodeEntries - 1));
        return -1;
    }
    if constexpr (kTrace) {
        LOG_DEBUG(kGroup, "# finished (opened=%d,closed=%d,deleted=%d,peak=%d,heapsz=%d)\n", static_cast<int>(opened),
                  static_cast<int>(closed), static_cast<int>(deleted), static_cast<int>(peak),
                  static_cast<int>(open.count));
    }
    // A search that reaches its end breaks with that node still at the root, so an empty list
    // means that no route was found.
    if (open.count == 0) return -1;
    const Node& found = nodeArr[NodeOf(open.keys[1])];
    if (found.g > MAX_ROUTE_COST) return -1;
    if constexpr (kLand) {
        if (found.cell != goal) return -1;
    } else {
        if (!Near(found.cell, gx, gy)) return -1;
    }

    // Walk the arrival directions back to the search start.
    const size_t maxSteps = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    // Collected apart from the path, so that a failure during the walk leaves the path as it was.
    std::vector<iPath::iStep> steps;
    if constexpr (kLand) {
        if constexpr (kTrace) LOG_DEBUG(kGroup, "# packing route from %d,%d to %d,%d\n", to.x, to.y, from.x, from.y);
    } else {
        if constexpr (kTrace) LOG_DEBUG(kGroup, "# packing route from %d,%d to %d,%d\n", from.x, from.y, to.x, to.y);
    }
    // Ship routes charge water at the water cost.
    auto chargedValue = [&](int index) -> unsigned short {
        const int v = pass[index];
        if constexpr (!kLand) {
            // Tested before the cast, since a shore value of -127 would become 65409 in 16 bits.
            if (IsWater(v)) return waterCost;
        }
        return static_cast<unsigned short>(v);
    };
    SmallPnt cell = kLand ? goal : found.cell;
    // If the end found is the start itself, no step is collected: a land route then succeeds
    // without adding any, and a ship route consists of the start cell alone.
    while (cell != start) {
        // A route cannot have more steps than the map has cells, so this stops a walk caught in a
        // loop.
        if (steps.size() >= maxSteps) {
            LOG_WARN(kWarnGroup, "path finder: the route from %d,%d to %d,%d does not lead back, no route", from.x,
                     from.y, to.x, to.y);
            return -1;
        }
        const int index = cells.Index(cell);
        const uint8_t flags = cells.Flags(index);
        // The cell was entered in the stored direction, so the opposite one leads to its
        // predecessor and has the same factor.
        const unsigned o = DIRECTIONS[flags >> DIR_SHIFT].opposite;
        const unsigned short cost = CalculateCost(chargedValue(index), DIRECTIONS[o].factor);
        const SmallPnt next = MovePoint(cell, DIRECTIONS[o].offset);
        int action = PATH_ACT_MOVE;
        if constexpr (kForShip) {
            // The next cell lies nearer the target. Sea here and no sea there marks the last water
            // cell before the landing.
            if ((flags & SEA_FLAG) && !(cells.Flags(cells.Index(next)) & SEA_FLAG)) action = PATH_ACT_LEAVE_SHIP;
        }
        if constexpr (kTrace) {
            LOG_DEBUG(kGroup, "### adding point %d,%d cost %d, dir %d\n", SmallPntX(cell), SmallPntY(cell),
                      static_cast<int>(cost), static_cast<int>(o));
        }
        steps.push_back(iPath::iStep{SmallPntX(cell), SmallPntY(cell), cost, action});
        cell = next;
    }
    if constexpr (kLand) {
        // The walk ran from the target back to the hero, the order that AddMovesToFront expects.
        path.AddMovesToFront(steps);
    } else {
        // The search start has no arrival direction: direction 0 is read, whose
        // opposite gives the diagonal factor.
        const int index = cells.Index(start);
        const unsigned o = DIRECTIONS[cells.Flags(index) >> DIR_SHIFT].opposite;
        const unsigned short cost = CalculateCost(chargedValue(index), DIRECTIONS[o].factor);
        if constexpr (kTrace) {
            LOG_DEBUG(kGroup, "### adding point %d,%d cost %d, dir %d\n", SmallPntX(start), SmallPntY(start),
                      static_cast<int>(cost), static_cast<int>(o));
        }
        // A ship search starts at the target, so walking back from the hero's side already gives
        // travel order. The steps are appended as they are and the target comes last.
        for (const iPath::iStep& s : steps) path.AppendStep(s);
        path.AppendStep(iPath::iStep{SmallPntX(start), SmallPntY(start), cost, PATH_ACT_MOVE});
    }
    return 1;
}
