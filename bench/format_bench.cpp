// The formatter and the UTF-8 codecs against what they stand on: iFormat on the mix
// of formats the game builds names, keys and messages with, against snprintf into a
// buffer; the decoder and the encoder against a plain loop doing the same conversion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "core/WideString.h"
#include "platform/Utf8.h"

namespace {

// Passes over the mix or the texts in one call of a timed lambda. The item and byte totals are
// multiplied by it as well, so the rates stay per item when it changes.
constexpr int kRounds = 200;

// One round of the typical mix: sprite and frame names, text keys, paths, numbers and
// a log line, as the readers and screens build them.
size_t FormatMixWide() {
    // Static, so the strings are built on the first call only and later rounds measure the
    // formatting, not the making of the arguments.
    static const iWideString group(L"creatures"), name(L"peasant_attack"), scale(L"2x"), castle(L"citadel"),
        id(L"castle01"), folder(L"ui"), button(L"button_ok"), file(L"xml/creatures.xml"), hero(L"Knight"),
        walk(L"walk");
    // The lengths are summed and returned so that each result is used and the compiler has no
    // ground to drop a call.
    size_t total = 0;
    total += static_cast<size_t>(iFormat(L"%s.%s_%02d_%s", group, name, 7, scale).Length());
    total += static_cast<size_t>(iFormat(L"common.flags_%04d_%s", 12, scale).Length());
    total += static_cast<size_t>(iFormat(L"heroes.%s_%s_%02d_%s", hero, walk, 3, scale).Length());
    total += static_cast<size_t>(iFormat(L"CASTLE_NAME_%02d", 12).Length());
    total += static_cast<size_t>(iFormat(L"%s_%s", castle, id).Length());
    total += static_cast<size_t>(iFormat(L"%s/%s.png", folder, button).Length());
    total += static_cast<size_t>(iFormat(L"Loading from %s", file).Length());
    total += static_cast<size_t>(iFormat(L"%d", 123456).Length());
    total += static_cast<size_t>(iFormat(L"%d/%d", 37, 120).Length());
    total += static_cast<size_t>(iFormat(L"%+d", -4).Length());
    // Above the range of a signed 32-bit number: read as one it would print as -294967296, so this
    // line covers the unsigned conversion.
    total += static_cast<size_t>(iFormat(L"%u", 4000000000u).Length());
    total += static_cast<size_t>(iFormat(L"Day %d, week %d, month %d", 5, 2, 11).Length());
    total += static_cast<size_t>(iFormat(L"%.1f", 2.25).Length());
    return total;
}

// The same thirteen formats with the same arguments in the same order as FormatMixWide. A line
// changed in one must be changed in the other, or the ratio compares different work.
size_t FormatMixNarrow() {
    static const char *group = "creatures", *name = "peasant_attack", *scale = "2x", *castle = "citadel",
                      *id = "castle01", *folder = "ui", *button = "button_ok", *file = "xml/creatures.xml",
                      *hero = "Knight", *walk = "walk";
    // Far larger than any text of the mix, so nothing is cut short and the returned length is what
    // was written.
    char buf[2048];
    size_t total = 0;
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%s.%s_%02d_%s", group, name, 7, scale));
    // Makes the buffer count as read after each call; otherwise the compiler could work out the
    // length alone and skip writing the text.
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "common.flags_%04d_%s", 12, scale));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "heroes.%s_%s_%02d_%s", hero, walk, 3, scale));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "CASTLE_NAME_%02d", 12));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%s_%s", castle, id));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%s/%s.png", folder, button));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "Loading from %s", file));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%d", 123456));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%d/%d", 37, 120));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%+d", -4));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%u", 4000000000u));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "Day %d, week %d, month %d", 5, 2, 11));
    benchmark::DoNotOptimize(buf);
    total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%.1f", 2.25));
    benchmark::DoNotOptimize(buf);
    return total;
}

void BM_FormatTypicalMix(benchmark::State& state) {
    bench_support::TimeAgainst(
        state, "vs_snprintf",
        [] {
            size_t n = 0;
            for (int i = 0; i < kRounds; ++i) n += FormatMixWide();
            benchmark::DoNotOptimize(n);
        },
        [] {
            size_t n = 0;
            for (int i = 0; i < kRounds; ++i) n += FormatMixNarrow();
            benchmark::DoNotOptimize(n);
        });
    // 13 is the number of formats in one round, so an iteration counts 200 * 13 = 2600 items. It
    // has to follow any line added to the mix.
    state.SetItemsProcessed(state.iterations() * kRounds * 13);
}
// With manual time the library takes the iteration's time from what is reported to it, not from
// its own clock around the loop, which would cover both sides of the comparison.
BENCHMARK(BM_FormatTypicalMix)->UseManualTime();

// Texts of the kinds the game converts: keys and names, English, Russian, Polish and
// French messages, and a longer paragraph.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        // In the French text the letters c and e after \xA8 are written as \x63\x65, because a hex
        // escape takes in every hex digit that follows it.
        std::vector<std::string> t = {
            "CREAT_PEASANT",
            "creatures.peasant_attack_07_2x",
            "Gold mine: 1000 gold a day",
            "\xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE\xD0\xB9 \xD1\x80\xD1\x83\xD0\xB4\xD0\xBD\xD0\xB8\xD0\xBA",
            "Kopalnia z\xC5\x82ota przynosi 1000 sztuk z\xC5\x82ota dziennie",
            "Mine d'or \xE2\x80\x94 1000 pi\xC3\xA8\x63\x65s d'or par jour",
        };
        std::string paragraph;
        // Takes the sentences at 2, 3, 4, 5, 2, 3 and leaves out the two keys at the front, so the
        // paragraph mixes one-, two- and three-byte sequences.
        for (int i = 0; i < 6; ++i) paragraph += t[static_cast<size_t>(2 + i % 4)] + " ";
        t.push_back(paragraph);
        return t;
    }();
    return texts;
}

// Indexed by the length of the sequence: the bits of the first byte that carry the value, five for
// a two-byte sequence (0x1F), four for a three-byte one (0x0F). Lengths start at 1, so entry 0 is
// a filler.
constexpr unsigned char kFirstMask[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

// The straightforward decoder of the same rules, into a buffer it was handed.
size_t PlainDecode(const char* s, size_t n, wchar_t* out) {
    // Each pass writes one character and uses up at least one byte, so a buffer of n characters is
    // enough. Nothing here checks its size, and no terminator is written: the caller must keep the
    // returned count.
    size_t o = 0;
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == 0) break;
        // The first byte alone sets the length: 0xE2 gives 3. Bytes that cannot start a sequence
        // (0x80 to 0xBF, 0xFE, 0xFF) count as length 1 and are marked bad below.
        const size_t len = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : b < 0xFC ? 5 : b < 0xFE ? 6 : 1;
        // A sequence cut off by the end of the text ends the decoding and leaves no character
        // behind.
        if (i + len > n) break;
        bool ok = b < 0x80 || (b >= 0xC0 && b <= 0xFD);
        uint32_t v = b & kFirstMask[len];
        // Each further byte adds six bits: for E2 80 94 the value goes from 2 to 0x80 to 0x2014. A
        // wrong byte spoils the character but is still used up, so C3 41 gives one bad character
        // and the 41 is not decoded again.
        for (size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            v = (v << 6) | (c & 0x3F);
        }
        // A bad sequence becomes 0xFFFF. A good one keeps its low 16 bits only, so 0x1F600 comes
        // out as 0xF600.
        out[o++] = static_cast<wchar_t>(ok ? (v & 0xFFFF) : 0xFFFF);
        i += len;
    }
    return o;
}

// The plain counterpart of the encoder. It writes up to four bytes for a character without
// checking the room, so the buffer must hold 4 * n bytes. A zero character is written like any
// other and does not end the text, unlike in PlainDecode.
size_t PlainEncode(const wchar_t* s, size_t n, char* out) {
    size_t o = 0;
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so that a negative wchar_t, where the type is signed, becomes a huge value and
        // ends as a question mark instead of passing for ASCII.
        const auto c = static_cast<uint32_t>(s[i]);
        if (c < 0x80) {
            out[o++] = static_cast<char>(c);
        } else if (c < 0x800) {
            // 0x417 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x17 = 0x97.
            out[o++] = static_cast<char>(0xC0 | (c >> 6));
            out[o++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // 0x2014 gives E2 80 94, the bytes the decoder's loop turns into the same value.
            out[o++] = static_cast<char>(0xE0 | (c >> 12));
            out[o++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[o++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c <= 0x10FFFF) {
            out[o++] = static_cast<char>(0xF0 | (c >> 18));
            out[o++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out[o++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[o++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out[o++] = '?';
        }
    }
    return o;
}

void BM_Utf8Decode(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    // Kept across calls, so the decoder can use its storage again, as the plain loop does with its
    // buffer.
    std::wstring out;
    // The longest text is the paragraph of a few hundred bytes, and PlainDecode needs no more
    // characters than it has bytes.
    std::vector<wchar_t> buffer(4096);
    size_t bytes = 0;
    // Counts the UTF-8 input, not the characters produced, so the reported rate is bytes read.
    for (const std::string& t : texts) bytes += t.size();
    bench_support::TimeAgainst(
        state, "vs_loop",
        [&] {
            for (int i = 0; i < kRounds; ++i)
                for (const std::string& t : texts) {
                    platform::utf8::DecodeLow16(t.data(), t.size(), out);
                    benchmark::DoNotOptimize(out.data());
                }
        },
        [&] {
            for (int i = 0; i < kRounds; ++i)
                for (const std::string& t : texts) {
                    benchmark::DoNotOptimize(PlainDecode(t.data(), t.size(), buffer.data()));
                    benchmark::DoNotOptimize(buffer.data());
                }
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRounds * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Utf8Decode)->UseManualTime();

void BM_Utf8Encode(benchmark::State& state) {
    std::vector<std::wstring> texts;
    size_t chars = 0;
    for (const std::string& t : Texts()) {
        // Converted before the timing starts, so that only the encoding is measured.
        texts.push_back(iWideString(t).ToStd());
        // Counted in wide characters, the encoder's input, which is why this benchmark reports
        // items and the decoder's reports bytes.
        chars += texts.back().size();
    }
    std::string out;
    // Four bytes for each of 4096 characters, the most PlainEncode can write for them.
    std::vector<char> buffer(16384);
    bench_support::TimeAgainst(
        state, "vs_loop",
        [&] {
            for (int i = 0; i < kRounds; ++i)
                for (const std::wstring& t : texts) {
                    platform::utf8::Encode(t, out);
                    benchmark::DoNotOptimize(out.data());
                }
        },
        [&] {
            for (int i = 0; i < kRounds; ++i)
                for (const std::wstring& t : texts) {
                    benchmark::DoNotOptimize(PlainEncode(t.data(), t.size(), buffer.data()));
                    benchmark::DoNotOptimize(buffer.data());
                }
        });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRounds * static_cast<int64_t>(chars));
}
BENCHMARK(BM_Utf8Encode)->UseManualTime();

// The conversions as the rest of the system meets them: a new iWideString from UTF-8
// and back to an iUTF8String, against the plain loops into buffers.
void BM_WideStringRoundTrip(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    std::vector<wchar_t> wide(4096);
    std::vector<char> narrow(16384);
    bench_support::TimeAgainst(
        state, "vs_loop",
        [&] {
            for (int i = 0; i < kRounds; ++i)
                for (const std::string& t : texts) {
                    // Both objects are made anew for each text, so their construction and
                    // destruction are part of the measured time, while the plain side writes into
                    // buffers made beforehand.
                    const iWideString w(t);
                    const iUTF8String back(w);
                    benchmark::DoNotOptimize(back.CStr());
                }
        },
        [&] {
            for (int i = 0; i < kRounds; ++i)
                for (const std::string& t : texts) {
                    // The count links the two loops: without a terminator, PlainEncode would not
                    // know where this text ends and an earlier one's leftovers begin.
                    const size_t n = PlainDecode(t.data(), t.size(), wide.data());
                    benchmark::DoNotOptimize(PlainEncode(wide.data(), n, narrow.data()));
                    benchmark::DoNotOptimize(narrow.data());
                }
        });
}
BENCHMARK(BM_WideStringRoundTrip)->UseManualTime();

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be at global scope.
BENCHMARK_MAIN();
