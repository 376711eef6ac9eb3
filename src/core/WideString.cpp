#include "core/WideString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <limits>
#include <new>

#include "platform/Utf8.h"

namespace {

// Names, keys and numbers are short ASCII: their characters are copied here, and only
// the rest of a text goes to the decoder.
size_t DecodeInto(const char* utf8, size_t count, wchar_t* out) {
    size_t i = 0;
    // Long ASCII runs (cell dumps of a map are megabytes of hexadecimal digits) go
    // sixteen bytes at a time, tested as two words and widened in a loop the compiler
    // vectorises.
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    constexpr uint64_t kLow = 0x0101010101010101ull;
    while (i + 16 <= count) {
        uint64_t a = 0;
        uint64_t b = 0;
        std::memcpy(&a, utf8 + i, 8);
        std::memcpy(&b, utf8 + i + 8, 8);
        // Neither a byte at or above 0x80 nor a NUL in either word.
        if (((a | b) & kHigh) != 0 || (((a - kLow) & ~a) | ((b - kLow) & ~b)) & kHigh) break;
        for (size_t k = 0; k < 16; ++k) out[i + k] = static_cast<wchar_t>(static_cast<unsigned char>(utf8[i + k]));
        i += 16;
    }
    for (; i < count; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == 0 || b >= 0x80) break;
        out[i] = static_cast<wchar_t>(b);
    }
    if (i == count || utf8[i] == 0) return i;
    return i + platform::utf8::DecodeLow16(utf8 + i, count - i, out + i);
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
    // A NUL is neither a blank, a sign nor a digit, so the reading stops at one by itself.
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
        if (r.overflow) continue;
        uint64_t next = 0;
        if (__builtin_mul_overflow(r.magnitude, base, &next) ||
            __builtin_add_overflow(next, static_cast<uint64_t>(d), &next)) {
            r.overflow = true;
            r.magnitude = std::numeric_limits<uint64_t>::max();
        } else {
            r.magnitude = next;
        }
    }
    return r;
}

// Short strings (names, keys, numbers, most attribute values) come and go by the
// million while a file is read: their blocks are kept per thread for the next ones, in
// three sizes. A block freed on another thread joins that thread's lists. Under
// AddressSanitizer nothing is kept, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define VD_POOL_STRINGS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VD_POOL_STRINGS 0
#endif
#endif
#ifndef VD_POOL_STRINGS
#define VD_POOL_STRINGS 1
#endif
constexpr size_t kPooledCapacity[] = {7, 15, 31};
constexpr size_t kPoolClasses = std::size(kPooledCapacity);
constexpr size_t kPooledPerClass = VD_POOL_STRINGS ? 4096 : 0;

struct FreeBlock {
    FreeBlock* next;
};

// Set once the thread's lists are gone (the thread is ending): blocks are freed then.
thread_local bool t_poolGone = false;

struct BlockPool {
    FreeBlock* heads[kPoolClasses] = {};
    size_t counts[kPoolClasses] = {};
    ~BlockPool() {
        t_poolGone = true;
        for (FreeBlock* head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

thread_local BlockPool t_pool;

// The pooled size a capacity rounds up to, or the number of classes when none fits.
size_t PoolClass(size_t capacity) {
    for (size_t c = 0; c < kPoolClasses; ++c)
        if (capacity <= kPooledCapacity[c]) return c;
    return kPoolClasses;
}

}  // namespace

iWideString::Rep* iWideString::Allocate(size_t capacity) {
    const size_t pooled = PoolClass(capacity);
    void* block = nullptr;
    if (pooled < kPoolClasses) {
        capacity = kPooledCapacity[pooled];
        if (VD_POOL_STRINGS && !t_poolGone && t_pool.heads[pooled]) {
            FreeBlock* head = t_pool.heads[pooled];
            t_pool.heads[pooled] = head->next;
            --t_pool.counts[pooled];
            block = head;
        }
    }
    if (!block) block = ::operator new(sizeof(Rep) + (capacity + 1) * sizeof(wchar_t));
    Rep* rep = new (block) Rep{{1}, 0, static_cast<uint32_t>(capacity)};
    rep->Chars()[0] = 0;
    return rep;
}

void iWideString::Release(Rep* rep) noexcept {
    if (!rep) return;
    // A block no copy shares has no other owner to race with: nearly every string dies
    // so (a value read from a file, a formatted text), and a locked decrement costs more
    // than all the rest of its short life.
    const bool last =
        rep->refs.load(std::memory_order_acquire) == 1 || rep->refs.fetch_sub(1, std::memory_order_acq_rel) == 1;
    if (last) {
        const size_t capacity = rep->capacity;
        rep->~Rep();
        // Every block of a pooled capacity was made at that class's size.
        const size_t pooled = PoolClass(capacity);
        if (pooled < kPoolClasses && capacity == kPooledCapacity[pooled] && !t_poolGone &&
            t_pool.counts[pooled] < kPooledPerClass) {
            auto* block = reinterpret_cast<FreeBlock*>(rep);
            block->next = t_pool.heads[pooled];
            t_pool.heads[pooled] = block;
            ++t_pool.counts[pooled];
            return;
        }
        ::operator delete(rep);
    }
}

iWideString::Rep* iWideString::Copy(std::wstring_view text) {
    if (text.empty()) return nullptr;
    Rep* rep = Allocate(text.size());
    std::wmemcpy(rep->Chars(), text.data(), text.size());
    rep->Chars()[text.size()] = 0;
    rep->length = static_cast<uint32_t>(text.size());
    return rep;
}

iWideString::Rep* iWideString::Decode(const char* utf8, size_t count) {
    if (!utf8 || count == 0) return nullptr;
    // No byte gives more than one character, so the byte count is room enough.
    Rep* rep = Allocate(count);
    const size_t n = DecodeInto(utf8, count, rep->Chars());
    if (n == 0) {
        Release(rep);
        return nullptr;
    }
    if (count - n > 32 && n < count / 2) {
        // Mostly multi-byte text: keep only what it needs.
        Rep* exact = Copy(std::wstring_view(rep->Chars(), n));
        Release(rep);
        return exact;
    }
    rep->Chars()[n] = 0;
    rep->length = static_cast<uint32_t>(n);
    return rep;
}

iWideString::iWideString(const iWideString& other) noexcept : m_rep(other.m_rep) {
    if (m_rep) m_rep->refs.fetch_add(1, std::memory_order_relaxed);
}

iWideString& iWideString::operator=(const iWideString& other) noexcept {
    if (other.m_rep) other.m_rep->refs.fetch_add(1, std::memory_order_relaxed);
    Release(m_rep);
    m_rep = other.m_rep;
    return *this;
}

iWideString& iWideString::operator=(iWideString&& other) noexcept {
    if (this != &other) {
        Release(m_rep);
        m_rep = other.m_rep;
        other.m_rep = nullptr;
    }
    return *this;
}

iWideString::iWideString(const wchar_t* text) : m_rep(text ? Copy(std::wstring_view(text)) : nullptr) {}
iWideString::iWideString(const wchar_t* text, size_t count)
    : m_rep(text ? Copy(std::wstring_view(text, count)) : nullptr) {}
iWideString::iWideString(const std::wstring& text) : m_rep(Copy(text)) {}
iWideString::iWideString(std::wstring_view text) : m_rep(Copy(text)) {}
iWideString::iWideString(const char* utf8) : m_rep(utf8 ? Decode(utf8, std::strlen(utf8)) : nullptr) {}
iWideString::iWideString(const char* utf8, int byteCount)
    : m_rep(utf8 && byteCount > 0 ? Decode(utf8, static_cast<size_t>(byteCount)) : nullptr) {}
iWideString::iWideString(const std::string& utf8) : m_rep(Decode(utf8.data(), utf8.size())) {}
iWideString::iWideString(const iUTF8String& utf8) : iWideString(utf8.Std()) {}

iWideString& iWideString::operator=(const iASCIIString& ascii) {
    *this = ascii.toWide();
    return *this;
}

wchar_t* iWideString::Reserve(size_t capacity) {
    const size_t length = static_cast<size_t>(Length());
    if (m_rep && m_rep->capacity >= capacity && m_rep->refs.load(std::memory_order_acquire) == 1) return m_rep->Chars();
    Rep* rep = Allocate(std::max(capacity, length));
    if (length) std::wmemcpy(rep->Chars(), m_rep->Chars(), length);
    rep->Chars()[length] = 0;
    rep->length = static_cast<uint32_t>(length);
    Release(m_rep);
    m_rep = rep;
    return rep->Chars();
}

void iWideString::SetSize(size_t length) {
    m_rep->length = static_cast<uint32_t>(length);
    m_rep->Chars()[length] = 0;
}

void iWideString::Append(std::wstring_view text) {
    if (text.empty()) return;
    const size_t length = static_cast<size_t>(Length());
    const size_t need = length + text.size();
    if (m_rep && m_rep->capacity >= need && m_rep->refs.load(std::memory_order_acquire) == 1) {
        // The text may be a part of this string; it lies before the end, where it goes.
        std::wmemcpy(m_rep->Chars() + length, text.data(), text.size());
        SetSize(need);
        return;
    }
    // A string that grows in place doubles its room; a fresh or shared one takes what
    // it needs. The old block outlives the copy, so the text may come from it.
    const bool growing = m_rep && m_rep->refs.load(std::memory_order_acquire) == 1;
    Rep* rep = Allocate(growing ? std::max<size_t>(need, 2 * static_cast<size_t>(m_rep->capacity)) : need);
    if (length) std::wmemcpy(rep->Chars(), m_rep->Chars(), length);
    std::wmemcpy(rep->Chars() + length, text.data(), text.size());
    rep->Chars()[need] = 0;
    rep->length = static_cast<uint32_t>(need);
    Release(m_rep);
    m_rep = rep;
}

void iWideString::AppendUtf8(const char* utf8, size_t count) {
    if (!utf8 || count == 0) return;
    const size_t length = static_cast<size_t>(Length());
    size_t room = length + count;
    wchar_t* chars = nullptr;
    if (m_rep && m_rep->refs.load(std::memory_order_acquire) == 1) {
        // The reader's path and text: their own buffer, nearly always large enough.
        if (m_rep->capacity >= room) {
            chars = m_rep->Chars();
        } else {
            room = std::max<size_t>(room, 2 * static_cast<size_t>(m_rep->capacity));
        }
    }
    if (!chars) chars = Reserve(room);
    SetSize(length + DecodeInto(utf8, count, chars + length));
}

void iWideString::TruncateShared(size_t length) {
    if (!m_rep || length >= m_rep->length) return;
    Rep* rep = Copy(std::wstring_view(m_rep->Chars(), length));
    Release(m_rep);
    m_rep = rep;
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

int64_t iWideString::GetInt64(int radix) const {
    const ParsedNumber n = ParseNumber(View(), radix);
    if (n.negative) {
        if (n.magnitude > 9223372036854775808ull) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(0 - n.magnitude);
    }
    if (n.magnitude > 9223372036854775807ull) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(n.magnitude);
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
    const size_t length = static_cast<size_t>(Length());
    const size_t at = std::min<size_t>(pos, length);
    wchar_t* chars = Reserve(length + 1);
    std::wmemmove(chars + at + 1, chars + at, length - at);
    chars[at] = ch;
    SetSize(length + 1);
}

void iWideString::SetLength(unsigned length) {
    const auto current = static_cast<size_t>(Length());
    if (length == current) return;
    if (length == 0) {
        Release(m_rep);
        m_rep = nullptr;
        return;
    }
    if (length < current) {
        Truncate(length);
        return;
    }
    wchar_t* chars = Reserve(length);
    std::wmemset(chars + current, L'\0', length - current);
    SetSize(length);
}

void iWideString::Set(const wchar_t* format, const FormatArgs& args) {
    wchar_t buf[kMaxFormatted + 1];
    const int n = VStrNPrintF_helper(buf, kMaxFormatted, format, args.begin(), args.size());
    Rep* rep = Copy(std::wstring_view(buf, static_cast<size_t>(n)));
    Release(m_rep);
    m_rep = rep;
}

iWideString& iWideString::operator+=(const iWideString& other) {
    if (other.Empty()) return *this;
    if (Empty()) return *this = other;
    Append(other.View());
    return *this;
}

iWideString& iWideString::AppendGrowing(wchar_t ch) {
    const size_t length = static_cast<size_t>(Length());
    size_t room = length + 1;
    if (m_rep && m_rep->refs.load(std::memory_order_acquire) == 1 && m_rep->capacity < room)
        room = std::max<size_t>(room, 2 * static_cast<size_t>(m_rep->capacity));
    Reserve(room)[length] = ch;
    SetSize(length + 1);
    return *this;
}

iWideString operator+(const iWideString& a, const iWideString& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const size_t n = a.View().size() + b.View().size();
    iWideString r;
    wchar_t* chars = r.Reserve(n);
    std::wmemcpy(chars, a.CStr(), a.View().size());
    std::wmemcpy(chars + a.View().size(), b.CStr(), b.View().size());
    r.SetSize(n);
    return r;
}

iUTF8String::iUTF8String(const iWideString& text) {
    platform::utf8::Encode(text.View(), m_bytes);
}

int iUTF8String::Length() const {
    return platform::utf8::CountCharacters(m_bytes);
}

iWideString iASCIIString::toWide() const {
    iWideString w;
    if (m_bytes.empty()) return w;
    wchar_t* chars = w.Reserve(m_bytes.size());
    for (size_t i = 0; i < m_bytes.size(); ++i) chars[i] = static_cast<wchar_t>(static_cast<unsigned char>(m_bytes[i]));
    w.SetSize(m_bytes.size());
    return w;
}

void wstrToUtf8(std::string& out, const iWideString& text) {
    platform::utf8::Encode(text.View(), out);
}
