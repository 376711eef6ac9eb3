// Text types of the whole system: iWideString (32-bit characters), iUTF8String
// (bytes crossing to the engine and the file system) and iASCIIString (one byte a
// character), with the conversions between them and the printf-style formatter.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Format.h"

class iUTF8String;
class iASCIIString;

class iWideString {
public:
    iWideString() = default;
    iWideString(const iWideString& other) noexcept;
    iWideString(iWideString&& other) noexcept : m_rep(other.m_rep) { other.m_rep = nullptr; }
    iWideString& operator=(const iWideString& other) noexcept;
    iWideString& operator=(iWideString&& other) noexcept;
    ~iWideString() { Release(m_rep); }

    iWideString(const wchar_t* text);
    iWideString(const wchar_t* text, size_t count);
    iWideString(const std::wstring& text);
    iWideString(std::wstring_view text);
    // UTF-8 input: one character per sequence, holding the low 16 bits of its value.
    iWideString(const char* utf8);
    iWideString(const char* utf8, int byteCount);
    iWideString(const std::string& utf8);
    iWideString(const iUTF8String& utf8);

    iWideString& operator=(const iASCIIString& ascii);

    iUTF8String toUTF() const;
    iASCIIString toASCII() const;

    const wchar_t* CStr() const { return m_rep ? m_rep->Chars() : L""; }
    const wchar_t* c_str() const { return CStr(); }
    int Length() const { return m_rep ? static_cast<int>(m_rep->length) : 0; }
    bool Empty() const { return Length() == 0; }
    std::wstring_view View() const {
        return m_rep ? std::wstring_view(m_rep->Chars(), m_rep->length) : std::wstring_view();
    }
    wchar_t operator[](int pos) const { return m_rep->Chars()[pos]; }

    // Decimal for any radix but 16; clamps to the type's range; 0 on no digits.
    int32_t GetInt(int radix) const;
    uint32_t GetUInt(int radix) const;
    int64_t GetInt64(int radix) const;
    int32_t GetLong(int radix) const { return GetInt(radix); }

    iWideString Token(const iWideString& delimiters) const;
    // True when the text starts with the prefix; rest then takes what follows the
    // prefix and one separator character (Map.Heroes with Map gives Heroes).
    bool BeginsWith(const iWideString& prefix, iWideString& rest) const;
    iWideString Left(int count) const;
    iWideString Mid(int start, unsigned count) const;
    int Find(wchar_t ch, unsigned start = 0) const;
    void Ins(wchar_t ch, unsigned pos);
    void SetLength(unsigned length);

    // Editing in place: a string that no copy shares keeps its buffer, so text built
    // again and again (the XML reader's path and text) allocates only while it grows.
    void Append(std::wstring_view text);
    // Appends the decoding of count UTF-8 bytes (the rules of the UTF-8 constructors).
    void AppendUtf8(const char* utf8, size_t count);
    // Cuts to length characters; a longer length changes nothing.
    void Truncate(size_t length) {
        if (m_rep && length < m_rep->length && m_rep->refs.load(std::memory_order_acquire) == 1) {
            m_rep->length = static_cast<uint32_t>(length);
            m_rep->Chars()[length] = 0;
            return;
        }
        TruncateShared(length);
    }

    // Formatting. Output stops at kMaxFormatted characters.
    static constexpr int kMaxFormatted = 2047;
    void Set(const wchar_t* format, const FormatArgs& args);
    template <class... A>
    void Setf(const wchar_t* format, const A&... args) {
        Set(format, FormatArgs{MakeFormatArg(args)...});
    }
    template <class... A>
    void Addf(const wchar_t* format, const A&... args) {
        iWideString tmp;
        tmp.Set(format, FormatArgs{MakeFormatArg(args)...});
        *this += tmp;
    }

    iWideString& operator+=(const iWideString& other);
    iWideString& operator+=(wchar_t ch) {
        if (m_rep && m_rep->length < m_rep->capacity && m_rep->refs.load(std::memory_order_acquire) == 1) {
            wchar_t* chars = m_rep->Chars();
            chars[m_rep->length++] = ch;
            chars[m_rep->length] = 0;
            return *this;
        }
        return AppendGrowing(ch);
    }
    friend iWideString operator+(const iWideString& a, const iWideString& b);

    friend bool operator==(const iWideString& a, const iWideString& b) { return a.View() == b.View(); }
    // Readers compare paths with literals all the time: no length of the literal is
    // taken first, the comparison stops at the first difference.
    friend bool operator==(const iWideString& a, const wchar_t* b) {
        const std::wstring_view s = a.View();
        for (size_t i = 0; i < s.size(); ++i)
            if (b[i] != s[i] || b[i] == 0) return false;
        return b[s.size()] == 0;
    }
    friend auto operator<=>(const iWideString& a, const iWideString& b) { return a.View() <=> b.View(); }

    std::wstring ToStd() const { return std::wstring(View()); }

private:
    friend class iASCIIString;

    // One block: the header, then capacity + 1 characters (the text and its NUL).
    // Copies share a block until one of them changes.
    struct Rep {
        std::atomic<uint32_t> refs;
        uint32_t length;
        uint32_t capacity;
        wchar_t* Chars() { return reinterpret_cast<wchar_t*>(this + 1); }
        const wchar_t* Chars() const { return reinterpret_cast<const wchar_t*>(this + 1); }
    };
    static_assert(sizeof(Rep) % alignof(wchar_t) == 0);

    static Rep* Allocate(size_t capacity);
    static void Release(Rep* rep) noexcept;
    static Rep* Copy(std::wstring_view text);
    static Rep* Decode(const char* utf8, size_t count);
    // Makes the block this string's own with room for capacity characters, keeping
    // the text.
    wchar_t* Reserve(size_t capacity);
    void SetSize(size_t length);
    void TruncateShared(size_t length);
    iWideString& AppendGrowing(wchar_t ch);

    Rep* m_rep = nullptr;
};

class iUTF8String {
public:
    iUTF8String() = default;
    iUTF8String(const char* bytes, int count) : m_bytes(bytes, static_cast<size_t>(count)) {}
    explicit iUTF8String(std::string bytes) : m_bytes(std::move(bytes)) {}
    explicit iUTF8String(const iWideString& text);

    // Characters, counted as whole UTF-8 sequences.
    int Length() const;
    int ByteLength() const { return static_cast<int>(m_bytes.size()); }
    const char* CStr() const { return m_bytes.c_str(); }
    const char* c_str() const { return m_bytes.c_str(); }
    operator const char*() const { return m_bytes.c_str(); }
    const std::string& Std() const { return m_bytes; }

    friend bool operator==(const iUTF8String& a, const iUTF8String& b) { return a.m_bytes == b.m_bytes; }

private:
    std::string m_bytes;
};

class iASCIIString {
public:
    iASCIIString() = default;
    explicit iASCIIString(std::string bytes) : m_bytes(std::move(bytes)) {}
    iASCIIString(const char* bytes) : m_bytes(bytes ? bytes : "") {}

    iWideString toWide() const;
    int Length() const { return static_cast<int>(m_bytes.size()); }
    const char* CStr() const { return m_bytes.c_str(); }
    const std::string& Std() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Replaces out by the UTF-8 encoding of text.
void wstrToUtf8(std::string& out, const iWideString& text);

template <class... A>
iWideString iFormat(const wchar_t* format, const A&... args) {
    iWideString s;
    s.Set(format, FormatArgs{MakeFormatArg(args)...});
    return s;
}

// The narrow format is decoded from UTF-8 first; its %s still takes wide strings.
template <class... A>
iWideString iFormat(const char* format, const A&... args) {
    const iWideString wideFormat(format);
    iWideString s;
    s.Set(wideFormat.CStr(), FormatArgs{MakeFormatArg(args)...});
    return s;
}

// printf-compatible helpers for containers keyed by wide strings.
struct iWideStringHash {
    size_t operator()(const iWideString& s) const noexcept { return std::hash<std::wstring_view>{}(s.View()); }
};
