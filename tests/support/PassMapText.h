// Pass maps written as text grids, one character per cell, for path tests:
//   '1'-'9' that cost, '0' cost 0, '#' -1 (never discovered), 'o' -2 (an object's cell),
//   '~' -128 (open water), '-' -127 (shore);
// any other character must be given a value in the legend. Rows must be of one length.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "world/PassMapView.h"

namespace testing_support {

class TextPassMap {
public:
    TextPassMap() = default;
    TextPassMap(int width, int height, signed char fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    signed char At(int x, int y) const { return m_values[x + y * m_width]; }
    void Set(int x, int y, signed char value) { m_values[x + y * m_width] = value; }
    PassMapView View() const { return PassMapView(m_width, m_height, m_values.data()); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<signed char> m_values;
};

// Fails the running test on a ragged grid or an unknown character.
TextPassMap PassMapFromText(const std::vector<std::string>& rows, const std::map<char, int>& legend = {});

}  // namespace testing_support
