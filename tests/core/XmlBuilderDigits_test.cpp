// The two upper-case digits a byte grid is written with, for every byte value at every
// place of a run and for runs of every length around the sixteen-byte steps.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/XmlBuilder.h"

namespace {

std::string Printed(const std::vector<unsigned char>& bytes) {
    std::string out;
    char pair[3];
    for (const unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        out += pair;
    }
    return out;
}

TEST(XmlBuilderDigits, EveryByteAtEveryPlaceAndEveryLengthGivesItsTwoDigits) {
    std::vector<unsigned char> all(256 + 15);
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<unsigned char>(i * 37 + 11);
    for (size_t start = 0; start < 16; ++start) {
        std::vector<unsigned char> run(all.begin() + static_cast<long>(start),
                                       all.begin() + static_cast<long>(start) + 256);
        EXPECT_EQ(XmlBuilder::HexDigits(run.data(), run.size()), Printed(run)) << "from " << start;
    }
    for (size_t length = 0; length <= 49; ++length) {
        const std::vector<unsigned char> run(all.begin(), all.begin() + static_cast<long>(length));
        EXPECT_EQ(XmlBuilder::HexDigits(run.data(), run.size()), Printed(run)) << length << " bytes";
    }
}

}  // namespace
