/*
 * Turns rows of text into a grid of signed char values, the row index being y and the place in the
 * row x. Characters are looked up one at a time, and a ragged row or unknown character is reported
 * as a non-fatal GoogleTest failure, so a map of the full size still comes back.
 */
#include "support/PassMapText.h"

#include <gtest/gtest.h>

namespace testing_support {

TextPassMap::TextPassMap(int width, int height, signed char fill)
    : m_width(width), m_height(height), m_values(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

namespace {

// The legend is asked first, so it can also override a digit or '#'; its values must fit
// -128..127. On false the value stays as the caller set it.
bool CellValue(char c, const std::map<char, int>& legend, signed char& value) {
    if (const auto it = legend.find(c); it != legend.end()) {
        value = static_cast<signed char>(it->second);
        return true;
    }
    if (c >= '0' && c <= '9') {
        value = static_cast<signed char>(c - '0');
        return true;
    }
    switch (c) {
        case '#':
            value = -1;
            return true;
        case 'o':
            value = -2;
            return true;
        case '~':
            value = -128;
            return true;
        case '-':
            value = -127;
            return true;
        default:
            return false;
    }
}

}  // namespace

TextPassMap PassMapFromText(const std::vector<std::string>& rows, const std::map<char, int>& legend) {
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows[0].size()) : 0;
    TextPassMap map(width, height, 0);
    for (int y = 0; y < height; ++y) {
        // The first row sets the width. A row of another length keeps the fill of 0, and the rows
        // after it are still read.
        if (static_cast<int>(rows[y].size()) != width) {
            ADD_FAILURE() << "pass map row " << y << " is " << rows[y].size() << " wide, not " << width;
            continue;
        }
        for (int x = 0; x < width; ++x) {
            signed char value = 0;
            if (!CellValue(rows[y][x], legend, value)) {
                ADD_FAILURE() << "pass map cell " << x << "," << y << ": no value for '" << rows[y][x] << "'";
            }
            map.Set(x, y, value);
        }
    }
    return map;
}

}  // namespace testing_support
