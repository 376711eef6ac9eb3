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
    // Sixteen bytes at a time in vectors: a large map's dumps are megabytes of digits.
    using Bytes = unsigned char __attribute__((vector_size(16)));
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        Bytes b;
        std::memcpy(&b, bytes + i, sizeof b);
        const Bytes high = b >> 4;
        const Bytes low = b & 0x0F;
        // '0' + n, and seven more past '9' for 'A'..'F'.
        const Bytes highDigits = high + '0' + (reinterpret_cast<Bytes>(high > 9) & 7);
        const Bytes lowDigits = low + '0' + (reinterpret_cast<Bytes>(low > 9) & 7);
        const Bytes first =
            __builtin_shufflevector(highDigits, lowDigits, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const Bytes second = __builtin_shufflevector(highDigits, lowDigits, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13,
                                                     29, 14, 30, 15, 31);
        std::memcpy(out + 2 * i, &first, sizeof first);
        std::memcpy(out + 2 * i + 16, &second, sizeof second);
    }
    for (; i < count; ++i) std::memcpy(out + 2 * i, &kDigitPairs[2 * size_t{bytes[i]}], 2);
}

std::string XmlBuilder::HexDigits(const unsigned char* bytes, size_t count) {
    std::string out(count * 2, '0');
    if (count) WriteHexDigits(bytes, count, out.data());
    return out;
}
