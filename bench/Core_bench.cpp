// Hot paths of the core: formatting names and keys, text conversion, name lookup and
// reading a game-data file.
#include <benchmark/benchmark.h>

#include <string>

#include "catalogue/XmlParser.h"
#include "core/EnumNames.h"
#include "core/WideString.h"

namespace {

// The group and base name are built once, but the L"2x" argument is constructed on every pass, so
// its cost counts too. The %02d pads 7 to 07, giving creatures.peasant_attack_07_2x.
void BM_FormatSpriteName(benchmark::State& state) {
    const iWideString group(L"creatures"), name(L"peasant_attack");
    for (auto _ : state) {
        iWideString s = iFormat(L"%s.%s_%02d_%s", group, name, 7, iWideString(L"2x"));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatSpriteName);

// The text mixes one-byte ASCII, two-byte Cyrillic and a three-byte dash, so both directions go
// through sequences of different lengths.
void BM_Utf8RoundTrip(benchmark::State& state) {
    const std::string text =
        "Mine d'or \xE2\x80\x94 \xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE\xD0\xB9 "
        "\xD1\x80\xD1\x83\xD0\xB4\xD0\xBD\xD0\xB8\xD0\xBA";
    for (auto _ : state) {
        const iWideString wide(text);
        iUTF8String back(wide);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_Utf8RoundTrip);

void BM_FindStrLastCreature(benchmark::State& state) {
    const iWideString name(L"GORYNYCH");
    for (auto _ : state) benchmark::DoNotOptimize(FindStr(CREAT_ID, CREAT_COUNT, name));
}
BENCHMARK(BM_FindStrLastCreature);

// The timing covers both making the copy and destroying it at the end of each pass.
void BM_CopyWideString(benchmark::State& state) {
    const iWideString source(std::wstring(64, L'x'));
    for (auto _ : state) {
        iWideString copy = source;  // shares the buffer
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyWideString);

// Event delivery over the bundled creatures file, without a reader's own work.
class CountingReader : public iXMLParser {
public:
    // Adds one for the element and one for each attribute, so an element with three attributes
    // counts as 4.
    bool OnEnterElement(const iWideString&, const Attributes& a) override {
        elements += 1 + static_cast<int>(a.size());
        return true;
    }
    int elements = 0;
};

// A new reader on each pass starts the count at zero. The path is built once, outside the timing.
void BM_ParseCreaturesFile(benchmark::State& state) {
    const iWideString path(std::string(VD_BUNDLED_DATA_DIR) + "/xml/creatures.xml");
    for (auto _ : state) {
        CountingReader reader;
        benchmark::DoNotOptimize(reader.run(path));
        benchmark::DoNotOptimize(reader.elements);
    }
}
BENCHMARK(BM_ParseCreaturesFile)->Unit(benchmark::kMillisecond);

}  // namespace
