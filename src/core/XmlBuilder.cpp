#include "core/XmlBuilder.h"

std::string XmlBuilder::HexDigits(const unsigned char* bytes, size_t count) {
    // Readers of byte grids accept upper-case digits only.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(count * 2, '0');
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return out;
}
