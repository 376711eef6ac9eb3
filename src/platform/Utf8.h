// UTF-8 utilities of the engine layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::utf8 {

// Length of the sequence announced by a first byte (1 for bytes that cannot start
// one), and whether that byte is a valid first byte.
int SequenceLength(unsigned char first);
bool IsValidFirstByte(unsigned char first);

// Decodes at most byteCount bytes, stopping at the first NUL. Each sequence gives one
// character holding the low 16 bits of its value; a malformed sequence gives 0xFFFF
// and still swallows the bytes its first byte announced. A sequence cut by the end
// of the input is dropped.
void DecodeLow16(const char* bytes, size_t byteCount, std::wstring& out);

// Encodes every value up to U+10FFFF (surrogates included, as plain values) and
// writes '?' for anything larger.
void Encode(std::wstring_view text, std::string& out);

// Number of whole sequences (as DecodeLow16 counts them) in the bytes.
int CountCharacters(std::string_view bytes);

}  // namespace platform::utf8
