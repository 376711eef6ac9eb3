// UTF-8 utilities of the engine layer: the decoder that gives one character per
// sequence (the low 16 bits of its value), a strict decoder to whole code points (what
// text on screen needs), the encoder of any value up to U+10FFFF, and a comparison of
// UTF-8 text with wide text that decodes nothing into a buffer. None of them allocates
// beyond the output string it is handed.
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
// out has room for byteCount characters (no byte gives more than one); returns the
// number written.
size_t DecodeLow16(const char* bytes, size_t byteCount, wchar_t* out);
// The same, replacing out.
void DecodeLow16(const char* bytes, size_t byteCount, std::wstring& out);

// Decodes well-formed UTF-8 into code points, replacing out. Each ill-formed part (a
// byte that cannot start a sequence, a sequence cut short, an overlong form, a
// surrogate, a value above U+10FFFF) gives one U+FFFD, as the Unicode standard
// recommends: the bytes of a valid prefix go with it and the next byte starts afresh.
// NUL bytes are characters like any other.
void DecodeCodePoints(std::string_view bytes, std::u32string& out);

// Encodes every value up to U+10FFFF (surrogates included, as plain values) and
// writes '?' for anything larger.
size_t EncodedLength(std::wstring_view text);
// out has room for EncodedLength(text) bytes; returns the number written.
size_t Encode(std::wstring_view text, char* out);
// The same, replacing out.
void Encode(std::wstring_view text, std::string& out);

// Number of whole sequences (as DecodeLow16 counts them) in the bytes.
int CountCharacters(std::string_view bytes);

// Whether the decoding of a NUL-terminated UTF-8 text (as DecodeLow16 does it) is the
// wide text.
bool DecodesTo(const char* text, std::wstring_view wide);

}  // namespace platform::utf8
