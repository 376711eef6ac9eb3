#include "core/XmlBuilder.h"

#include <array>
#include <cstring>

namespace {

// Both digits of every byte value, so a byte costs one two-character copy: terrain and
// fog dumps are hundreds of thousands of bytes.
constexpr std::array<char, 512> MakeDigitPairs() {
    // Readers of byte grids accept upper-case digits only.
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (size_t b = 0; b < 256; ++b) {
        pairs[2 * b] = kDigits[b >> 4];
        pairs[2 * b + 1] = kDigits[b & 0x0F];
    }
    return pairs;
}

constexpr std::array<char, 512> kDigitPairs = MakeDigitPairs();

}  // namespace

void XmlBuilder::WriteHexDigits(const unsigned char* bytes, size_t count, char* out) {
    for (size_t i = 0; i < count; ++i) std::memcpy(out + 2 * i, &kDigitPairs[2 * size_t{bytes[i]}], 2);
}

std::string XmlBuilder::HexDigits(const unsigned char* bytes, size_t count) {
    std::string out(count * 2, '0');
    if (count) WriteHexDigits(bytes, count, out.data());
    return out;
}
