#include "core/WideString.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/Utf8.h"

namespace {

std::shared_ptr<std::wstring> MakeRep(std::wstring text) {
    if (text.empty()) return nullptr;
    return std::make_shared<std::wstring>(std::move(text));
}

std::shared_ptr<std::wstring> DecodeRep(const char* bytes, size_t count) {
    std::wstring out;
    platform::utf8::DecodeLow16(bytes, count, out);
    return MakeRep(std::move(out));
}

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return static_cast<int>(c - L'0');
    if (c >= L'a' && c <= L'f') return static_cast<int>(c - L'a') + 10;
    if (c >= L'A' && c <= L'F') return static_cast<int>(c - L'A') + 10;
    return -1;
}

// Stream-style parse: blanks, a sign, digits; the magnitude saturates at 2^64 - 1.
struct ParsedNumber {
    bool negative = false;
    uint64_t magnitude = 0;
    bool overflow = false;
};

ParsedNumber ParseNumber(std::wstring_view text, int radix) {
    ParsedNumber r;
    const size_t nul = text.find(L'\0');
    if (nul != std::wstring_view::npos) text = text.substr(0, nul);
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
        r.negative = text[pos] == L'-';
        ++pos;
    }
    const uint64_t base = radix == 16 ? 16 : 10;
    if (base == 16 && pos + 2 < text.size() && text[pos] == L'0' && (text[pos + 1] == L'x' || text[pos + 1] == L'X') &&
        HexDigit(text[pos + 2]) >= 0)
        pos += 2;
    for (; pos < text.size(); ++pos) {
        const int d = HexDigit(text[pos]);
        if (d < 0 || static_cast<uint64_t>(d) >= base) break;
        if (r.magnitude > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(d)) / base) {
            r.overflow = true;
            r.magnitude = std::numeric_limits<uint64_t>::max();
        } else if (!r.overflow) {
            r.magnitude = r.magnitude * base + static_cast<uint64_t>(d);
        }
    }
    return r;
}

}  // namespace

iWideString::iWideString(const wchar_t* text) : m_rep(text && *text ? MakeRep(std::wstring(text)) : nullptr) {}
iWideString::iWideString(const wchar_t* text, size_t count)
    : m_rep(text && count ? MakeRep(std::wstring(text, count)) : nullptr) {}
iWideString::iWideString(const std::wstring& text) : m_rep(MakeRep(text)) {}
iWideString::iWideString(std::wstring_view text) : m_rep(MakeRep(std::wstring(text))) {}
iWideString::iWideString(const char* utf8) : m_rep(utf8 ? DecodeRep(utf8, std::strlen(utf8)) : nullptr) {}
iWideString::iWideString(const char* utf8, int byteCount)
    : m_rep(utf8 && byteCount > 0 ? DecodeRep(utf8, static_cast<size_t>(byteCount)) : nullptr) {}
iWideString::iWideString(const std::string& utf8) : m_rep(DecodeRep(utf8.data(), utf8.size())) {}
iWideString::iWideString(const iUTF8String& utf8) : iWideString(utf8.Std()) {}

iWideString& iWideString::operator=(const iASCIIString& ascii) {
    *this = ascii.toWide();
    return *this;
}

std::wstring& iWideString::Mutable() {
    if (!m_rep)
        m_rep = std::make_shared<std::wstring>();
    else if (m_rep.use_count() > 1)
        m_rep = std::make_shared<std::wstring>(*m_rep);
    return *m_rep;
}

iUTF8String iWideString::toUTF() const {
    return iUTF8String(*this);
}

iASCIIString iWideString::toASCII() const {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(Length()));
    for (wchar_t c : View()) bytes.push_back(static_cast<char>(static_cast<uint32_t>(c) & 0xFF));
    return iASCIIString(std::move(bytes));
}

int32_t iWideString::GetInt(int radix) const {
    const ParsedNumber n = ParseNumber(View(), radix);
    if (n.negative) {
        if (n.magnitude > 2147483648ull) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(-static_cast<int64_t>(n.magnitude));
    }
    if (n.magnitude > 2147483647ull) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(n.magnitude);
}

uint32_t iWideString::GetUInt(int radix) const {
    const ParsedNumber n = ParseNumber(View(), radix);
    if (n.magnitude > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    const auto v = static_cast<uint32_t>(n.magnitude);
    return n.negative ? 0u - v : v;
}

iWideString iWideString::Token(const iWideString& delimiters) const {
    if (delimiters.Empty()) return *this;
    const size_t pos = View().find_first_of(delimiters.View());
    if (pos == std::wstring_view::npos) return *this;
    return iWideString(View().substr(0, pos));
}

bool iWideString::BeginsWith(const iWideString& prefix, iWideString& rest) const {
    const std::wstring_view self = View();
    const std::wstring_view p = prefix.View();
    if (self.size() < p.size() || self.substr(0, p.size()) != p) return false;
    // The character after the prefix is a separator and is skipped whatever it is.
    rest = self.size() > p.size() ? iWideString(self.substr(p.size() + 1)) : iWideString();
    return true;
}

iWideString iWideString::Left(int count) const {
    if (count < 0 || count >= Length()) return *this;
    return iWideString(View().substr(0, static_cast<size_t>(count)));
}

iWideString iWideString::Mid(int start, unsigned count) const {
    const std::wstring_view self = View();
    if (start < 0) start = 0;
    if (static_cast<size_t>(start) >= self.size()) return iWideString();
    return iWideString(self.substr(static_cast<size_t>(start), count == 0 ? std::wstring_view::npos : count));
}

int iWideString::Find(wchar_t ch, unsigned start) const {
    const size_t pos = View().find(ch, start);
    return pos == std::wstring_view::npos ? -1 : static_cast<int>(pos);
}

void iWideString::Ins(wchar_t ch, unsigned pos) {
    std::wstring& s = Mutable();
    s.insert(std::min<size_t>(pos, s.size()), 1, ch);
}

void iWideString::SetLength(unsigned length) {
    if (length == static_cast<unsigned>(Length())) return;
    if (length == 0) {
        m_rep.reset();
        return;
    }
    Mutable().resize(length, L'\0');
}

void iWideString::Set(const wchar_t* format, const FormatArgs& args) {
    wchar_t buf[kMaxFormatted + 1];
    const int n = VStrNPrintF_helper(buf, kMaxFormatted, format, args.begin(), args.size());
    m_rep = MakeRep(std::wstring(buf, static_cast<size_t>(n)));
}

iWideString& iWideString::operator+=(const iWideString& other) {
    if (other.Empty()) return *this;
    if (Empty()) return *this = other;
    Mutable().append(other.View());
    return *this;
}

iWideString& iWideString::operator+=(wchar_t ch) {
    Mutable().push_back(ch);
    return *this;
}

iWideString operator+(const iWideString& a, const iWideString& b) {
    iWideString r = a;
    r += b;
    return r;
}

iUTF8String::iUTF8String(const iWideString& text) {
    platform::utf8::Encode(text.View(), m_bytes);
}

int iUTF8String::Length() const {
    return platform::utf8::CountCharacters(m_bytes);
}

iWideString iASCIIString::toWide() const {
    std::wstring w;
    w.reserve(m_bytes.size());
    for (char c : m_bytes) w.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return iWideString(w);
}

void wstrToUtf8(std::string& out, const iWideString& text) {
    platform::utf8::Encode(text.View(), out);
}
