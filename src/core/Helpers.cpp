/*
 * Gathers stateless helpers for number and time text, random picks, spell selection and row
 * layout. The random functions all draw from the generator returned by GameRand(), so the number
 * and order of their draws affect later results. CalcRandValue and SelectSpells check their input
 * before drawing, and GetRectsHeight derives its answer from the positions GetRectOffset computes.
 */
#include "core/Helpers.h"

#include <algorithm>

#include "core/Random.h"
#include "core/SpellDesc.h"

namespace {

// The decimal digits of the magnitude, with a minus sign when asked: every attribute of
// a map or a save is written through here, so the formatter is left out.
iWideString Decimal(uint32_t magnitude, bool negative) {
    // Room for the ten digits of 4294967295 and a minus sign. No terminator is stored, as the
    // length is passed on.
    wchar_t text[11];
    wchar_t* const end = text + 11;
    wchar_t* first = end;
    // The body runs at least once, so 0 yields one digit.
    do {
        *--first = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--first = L'-';
    return iWideString(first, static_cast<size_t>(end - first));
}

}  // namespace

iWideString sh_uint(uint32_t value) {
    return Decimal(value, false);
}
iWideString sh_int(int32_t value) {
    // Negating in unsigned arithmetic also handles the lowest value, whose magnitude 2147483648
    // does not fit in int32_t.
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    return Decimal(magnitude, value < 0);
}

iPoint PointFromXY(const Attributes& attributes) {
    return iPoint(attributes[L"x"].GetInt(10), attributes[L"y"].GetInt(10));
}

// With a = 100 and b = 10, three items land on 90, 100 and 110, and four on 85, 95, 105 and 115.
float getXPos(float a, float b, int c, int d) {
    // Kept in this order, in single precision, so positions match to the last bit.
    if (d % 2 != 0) return a - static_cast<float>(d + 1 - 2) * b * 0.5f + static_cast<float>(c) * b;
    return (a - b * 0.5f) - static_cast<float>(d - 2) * b * 0.5f + static_cast<float>(c) * b;
}

int32_t CalcRandValue(const uint8_t* weights, int32_t count) {
    if (!weights || count <= 0) return -1;
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += weights[i];
    if (sum == 0) return -1;
    const uint32_t r = GameRand().Rand(sum);
    uint32_t running = 0;
    for (int32_t i = 0; i < count; ++i) {
        running += weights[i];
        // An index owns as many values of r as its weight. Weights 1, 0, 3 map r = 0 to index 0
        // and r = 1 to 3 to index 2; a zero weight is never chosen.
        if (running > r) return i;
    }
    return -1;  // not reached: r is below the sum
}

uint32_t InitialExpPts() {
    return 50 + GameRand().Rand(100);
}

namespace {

// The range test comes before the shift, which would be undefined for a negative or too large
// value.
bool Admits(uint32_t mask, int32_t value) {
    return value >= 0 && value < 8 && (mask & (1u << value)) != 0;
}

}  // namespace

// A spell must pass all three masks, so an empty mask admits none. The forced spell bypasses the
// filter and is added even for a count of 0. Entries already in out are kept and not checked for
// duplicates.
uint32_t SelectSpells(std::vector<uint16_t>& out, iSpellFilter filter, uint32_t count, MAGIC_SPELL forced) {
    const uint32_t types = filter & 0xFF;
    const uint32_t levels = (filter >> 8) & 0xFF;
    const uint32_t schools = (filter >> 16) & 0xFF;
    const bool hasForced = forced >= 0 && forced < MSP_COUNT;

    std::vector<uint16_t> candidates;
    for (int spell = 0; spell < MSP_COUNT; ++spell) {
        // Leaving the forced spell out of the candidates keeps it from being drawn a second time.
        if (hasForced && spell == forced) continue;
        const SPELL_DESCRIPTOR& row = SPELL_DESCRIPTORS[spell];
        if (Admits(types, row.type) && Admits(levels, row.level) && Admits(schools, row.school))
            candidates.push_back(static_cast<uint16_t>(spell));
    }

    uint32_t toDraw = hasForced ? (count > 0 ? count - 1 : 0) : count;
    // This cap also keeps left at 1 or more for every draw in the loop.
    toDraw = std::min<uint32_t>(toDraw, static_cast<uint32_t>(candidates.size()));
    size_t left = candidates.size();
    for (uint32_t i = 0; i < toDraw; ++i) {
        const uint32_t pick = GameRand().Rand(static_cast<uint32_t>(left));
        out.push_back(candidates[pick]);
        // The last live candidate fills the gap, so no spell repeats: drawing index 1 of A, B, C,
        // D leaves A, D, C.
        candidates[pick] = candidates[left - 1];
        --left;
    }
    if (hasForced) {
        // The + 1 allows a place after the last entry; the position may also fall among entries
        // the caller had put in out.
        const uint32_t pos = GameRand().Rand(static_cast<uint32_t>(out.size() + 1));
        out.insert(out.begin() + pos, static_cast<uint16_t>(forced));
    }
    return static_cast<uint32_t>(out.size());
}

std::time_t GetCurrentTimestamp() {
    return std::time(nullptr);
}

// Division drops the remainder, so 1999 becomes 1K. Negative values are written in full.
iWideString FormatShortNumber(int32_t value) {
    if (value > 999999) return iFormat(L"%dM", value / 1000000);
    if (value >= 1000) return iFormat(L"%dK", value / 1000);
    return iFormat(L"%d", value);
}

// Shortening starts later than in FormatShortNumber: 99999 stays whole, 123456 becomes 123K and
// 99999999 becomes 99999K. Zero gets no plus sign.
iWideString FormatNumber(int32_t value, bool withPlus) {
    int32_t shown = value;
    const wchar_t* suffix = L"";
    if (value >= 100000000) {
        shown = value / 1000000;
        suffix = L"M";
    } else if (value >= 100000) {
        shown = value / 1000;
        suffix = L"K";
    }
    // No suffix means no letter at all, not a stray character.
    return iFormat(L"%s%d%s", withPlus && shown > 0 ? L"+" : L"", shown, suffix);
}

iWideString FormatTime(std::time_t timestamp) {
    std::tm local{};
    localtime_r(&timestamp, &local);
    return iFormat(L"%d:%02d", local.tm_hour, local.tm_min);
}

// In width 10, sizes 4x2, 5x3 and 6x1 put the third item at y 3, giving height 4. Each lookup
// walks the list from its start, so the time grows with the square of the item count.
int32_t GetRectsHeight(int32_t rowWidth, const std::vector<iSize>& sizes) {
    if (sizes.empty()) return 0;
    const iPoint last = GetRectOffset(rowWidth, sizes, sizes.size() - 1);
    int32_t rowHeight = 0;
    // The last row's height: the tallest item that shares the last item's row.
    for (size_t i = 0; i < sizes.size(); ++i)
        if (GetRectOffset(rowWidth, sizes, i).y == last.y) rowHeight = std::max(rowHeight, sizes[i].h);
    return last.y + rowHeight;
}

iPoint GetRectOffset(int32_t rowWidth, const std::vector<iSize>& sizes, size_t index) {
    int32_t x = 0, y = 0, rowHeight = 0;
    for (size_t i = 0; i < sizes.size() && i <= index; ++i) {
        // An item wider than the row stays at x 0 instead of leaving an empty row above it.
        if (x > 0 && x + sizes[i].w > rowWidth) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        if (i == index) return iPoint(x, y);
        x += sizes[i].w;
        rowHeight = std::max(rowHeight, sizes[i].h);
    }
    // Reached only when index is past the end of the list.
    return iPoint(0, 0);
}
