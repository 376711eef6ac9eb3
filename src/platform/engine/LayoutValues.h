// The value syntax of layout files (LayoutReader.h), as pure functions: each reads the
// whole text or fails, so "12px" or "1,2,3" for a pair is refused rather than half read.
//
// - numbers: decimal, optionally signed, with a fraction and an exponent;
// - integers: decimal, optionally signed, within the 32-bit range;
// - booleans: "true", "false", "1", "0", "yes", "no";
// - coordinates: a number of layout units, or a share of the parent's length
//   ("50%"), or both ("100%-24", "50%+10"); units are scaled by the reader, shares not;
// - lists: numbers separated by commas, blanks around them allowed.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct LayoutCoordinate {
    float share = 0.0f;  // of the parent's length, 1 for 100%
    float units = 0.0f;

    // The coordinate for a parent length, with units scaled by the coefficient.
    float Resolve(float parentLength, float coefficient) const { return share * parentLength + units * coefficient; }
};

std::optional<float> ParseLayoutFloat(std::string_view text);
std::optional<int> ParseLayoutInt(std::string_view text);
std::optional<bool> ParseLayoutBool(std::string_view text);
std::optional<LayoutCoordinate> ParseLayoutCoordinate(std::string_view text);
// The comma-separated parts, blanks trimmed; "" gives one empty part.
std::vector<std::string_view> SplitLayoutList(std::string_view text);

}  // namespace engine
