/*
 * Builds the CRC-32 table at compile time, mixes a cell's coordinates into a table index and
 * reduces the entry found there modulo n.
 */
#include "mapview/TileVariant.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

}  // namespace

// Filled at compile time.
constexpr std::array<uint32_t, 256> iRandTable = MakeCrcTable();
static_assert(iRandTable[1] == 0x77073096u && iRandTable[255] == 0x2D02EF8Du);

uint32_t CalcCellSeq(const iPoint& cell, uint32_t n) {
    if (n == 0) return 0;
    const auto x = static_cast<uint32_t>(cell.x);
    const auto y = static_cast<uint32_t>(cell.y);
    // The shifts of x keep its sign, as the hash was made with signed cells.
    const auto xShift5 = static_cast<uint32_t>(cell.x >> 5);
    const auto xShift13 = static_cast<uint32_t>(cell.x >> 13);
    // The complement binds before the addition, and the unsigned sum may wrap.
    uint32_t h = ~(y << 16) + x;
    h ^= xShift5;
    h += y << 3;
    h ^= xShift13;
    h += ~(y << 9);
    h ^= h >> 17;
    // Folds the three low bytes into an index: cell (0, 0) arrives with h = 0xFFFF8001, and 01, 80
    // and FF xor to 0x7E.
    const uint32_t i = (h ^ (h >> 8) ^ (h >> 16)) & 0xFFu;
    return iRandTable[i] % n;
}
