/*
 * Turns the text of layout attributes into numbers, booleans, coordinates and list parts, or gives
 * an empty optional when a value is malformed. The number parsers trim blanks, check the syntax of
 * the whole text by hand and only then let the C library convert, so strtof and strtoll get
 * nothing they would read halfway. A coordinate goes through the float parser up to twice, for the
 * share before the percent sign and for the units after it. List parts are views into the caller's
 * text, which must outlive them.
 */
#include "platform/engine/LayoutValues.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the number at the start of the text (sign, digits, fraction,
// exponent), 0 when there is none; strtof would also take "inf", "nan" and hex.
size_t NumberLength(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass while "." and "-" do
    // not.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t exponent = 0;
        while (j < text.size() && IsDigit(text[j])) ++j, ++exponent;
        // An exponent without digits is not counted: "2e" gives length 1, which differs from its
        // size of 2, so ParseLayoutFloat refuses it.
        if (exponent > 0) i = j;
    }
    return i;
}

std::optional<float> ToFloat(std::string_view text) {
    // A view need not end in a null character, which strtof relies on to stop.
    const std::string copy(text);
    const float value = std::strtof(copy.c_str(), nullptr);
    // Well-formed text can still overflow: "1e39" becomes infinity here and is refused.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<float> ParseLayoutFloat(std::string_view text) {
    text = Trim(text);
    const size_t length = NumberLength(text);
    if (length == 0 || length != text.size()) return std::nullopt;
    return ToFloat(text);
}

std::optional<int> ParseLayoutInt(std::string_view text) {
    text = Trim(text);
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return std::nullopt;
    for (size_t j = i; j < text.size(); ++j)
        if (!IsDigit(text[j])) return std::nullopt;
    const std::string copy(text);
    // strtoll sets errno only on failure, so an old ERANGE would otherwise refuse a good number.
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), nullptr, 10);
    // "3000000000" fits a long long and is caught by the int limits; ERANGE catches what exceeds
    // even a long long.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<bool> ParseLayoutBool(std::string_view text) {
    text = Trim(text);
    if (text == "true" || text == "1" || text == "yes") return true;
    if (text == "false" || text == "0" || text == "no") return false;
    return std::nullopt;
}

std::optional<LayoutCoordinate> ParseLayoutCoordinate(std::string_view text) {
    text = Trim(text);
    LayoutCoordinate coordinate;
    const size_t percent = text.find('%');
    if (percent == std::string_view::npos) {
        const std::optional<float> units = ParseLayoutFloat(text);
        if (!units) return std::nullopt;
        coordinate.units = *units;
        return coordinate;
    }
    const std::optional<float> share = ParseLayoutFloat(text.substr(0, percent));
    if (!share) return std::nullopt;
    coordinate.share = *share / 100.0f;
    std::string_view rest = Trim(text.substr(percent + 1));
    if (rest.empty()) return coordinate;
    // Only "+ n" or "- n" may follow the share.
    if (rest.front() != '+' && rest.front() != '-') return std::nullopt;
    const bool minus = rest.front() == '-';
    rest = Trim(rest.substr(1));
    // ParseLayoutFloat takes a sign of its own, so without this "50%--10" would pass as plus 10.
    if (rest.empty() || rest.front() == '+' || rest.front() == '-') return std::nullopt;
    const std::optional<float> units = ParseLayoutFloat(rest);
    if (!units) return std::nullopt;
    // "100%-24" ends as share 1 and units -24; for a parent of 760 and a coefficient of 0.5 that
    // resolves to 748.
    coordinate.units = minus ? -*units : *units;
    return coordinate;
}

std::vector<std::string_view> SplitLayoutList(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t comma = text.find(',');
        // Without a comma the count is npos and substr takes all that remains. A trailing comma
        // leaves an empty last part, so "1,2," has three.
        parts.push_back(Trim(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

}  // namespace engine
