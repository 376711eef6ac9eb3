/*
 * Looks up name/value pairs that are in one of two states: a view of a null-terminated array of
 * UTF-8 pointers owned by a document, or decoded entries sorted by name. Lookups with [] and Has
 * search a view in place and decode no more than the value asked for. Copying, iterating, size,
 * find and insert first call Own, which turns the view into entries for good, even on a const
 * object. The document's array must outlive the view.
 */
#include "core/XmlSavable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/Utf8.h"

namespace {

// A value read through the map is cut where the formatter cuts "%s".
iWideString Cut(iWideString value) {
    // A value of 3000 characters comes back as its first 2047; entries reached through find or the
    // iterators keep their full length.
    if (value.Length() > iWideString::kMaxFormatted) value.Truncate(iWideString::kMaxFormatted);
    return value;
}

bool NameLess(const Attributes::value_type& entry, std::wstring_view name) {
    return entry.first.View() < name;
}

// Whether a document name decodes to name. Names are ASCII nearly always: those are
// compared here byte by byte; the first byte that is not goes to the decoder.
bool NameIs(const char* utf8, std::wstring_view name) {
    size_t i = 0;
    for (;; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == 0) return i == name.size();
        if (b >= 0x80) break;
        // The length test comes first because a view need not end in a NUL. It also keeps i within
        // name.size(), so the substr below cannot throw.
        if (i == name.size() || static_cast<uint32_t>(name[i]) != b) return false;
    }
    return platform::utf8::DecodesTo(utf8 + i, name.substr(i));
}

// The same for a name ending in a NUL, whose length is not known.
bool NameIs(const char* utf8, const wchar_t* name) {
    size_t i = 0;
    for (;; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0x80) break;
        // Comparing before testing for the end stops at the NUL of a shorter name: "idx" against
        // L"id" fails at index 2, and nothing past the NUL is read.
        if (static_cast<uint32_t>(name[i]) != b) return false;
        if (b == 0) return true;
    }
    return platform::utf8::DecodesTo(utf8 + i, std::wstring_view(name + i));
}

// The value of the first pair of the list whose name decodes to name, or null.
template <class Name>
const char* FindInDocument(const char* const* pairs, Name name) {
    // The first match wins, as in Own, so a repeated name gives the same value in both states.
    for (const char* const* a = pairs; a[0] && a[1]; a += 2)
        if (NameIs(a[0], name)) return a[1];
    return nullptr;
}

}  // namespace

Attributes::Attributes(std::initializer_list<value_type> entries) {
    for (const value_type& e : entries) insert(e);
}

Attributes::Attributes(const Attributes& other) {
    other.Own();
    m_entries = other.m_entries;
}

Attributes::Attributes(Attributes&& other) noexcept {
    // A moved view would still point into the document; the entries move instead.
    other.Own();
    m_entries = std::move(other.m_entries);
}

Attributes& Attributes::operator=(const Attributes& other) {
    if (this != &other) {
        other.Own();
        // Lookups test m_document first, so a view left here would hide the new entries.
        m_document = nullptr;
        m_entries = other.m_entries;
    }
    return *this;
}

Attributes& Attributes::operator=(Attributes&& other) noexcept {
    if (this != &other) {
        other.Own();
        m_document = nullptr;
        m_entries = std::move(other.m_entries);
    }
    return *this;
}

void Attributes::Own() const {
    if (!m_document) return;
    const char* const* pairs = m_document;
    m_document = nullptr;
    m_entries.clear();
    for (const char* const* a = pairs; a[0] && a[1]; a += 2) {
        const iWideString name(a[0]);
        // Sorted insertion keeps the order the binary searches rely on: the pairs b=1, a=2, b=3
        // become a=2, b=1.
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), name.View(), NameLess);
        if (at != m_entries.end() && at->first == name) continue;  // the first of two equal names
        m_entries.emplace(at, name, iWideString(a[1]));
    }
}

iWideString Attributes::operator[](std::wstring_view name) const {
    if (m_document) {
        const char* value = FindInDocument(m_document, name);
        return value ? Cut(iWideString(value)) : iWideString();
    }
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), name, NameLess);
    // A missing name gives an empty string, just like an empty value; Has tells them apart.
    if (at == m_entries.end() || at->first.View() != name) return iWideString();
    return Cut(at->second);
}

iWideString Attributes::operator[](const wchar_t* name) const {
    if (!m_document) return (*this)[std::wstring_view(name)];
    const char* value = FindInDocument(m_document, name);
    return value ? Cut(iWideString(value)) : iWideString();
}

bool Attributes::Has(const wchar_t* name) const {
    if (!m_document) return Has(std::wstring_view(name));
    return FindInDocument(m_document, name) != nullptr;
}

bool Attributes::Has(std::wstring_view name) const {
    if (m_document) return FindInDocument(m_document, name) != nullptr;
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), name, NameLess);
    return at != m_entries.end() && at->first.View() == name;
}

size_t Attributes::size() const {
    // Repeated names count once, so the pairs must be decoded before counting.
    Own();
    return m_entries.size();
}

bool Attributes::empty() const {
    // One complete pair is enough to make an entry, so nothing needs decoding here.
    if (m_document) return !(m_document[0] && m_document[1]);
    return m_entries.empty();
}

Attributes::const_iterator Attributes::begin() const {
    Own();
    return m_entries.begin();
}

Attributes::const_iterator Attributes::end() const {
    // Does nothing after begin has run, so both iterators belong to the same entries.
    Own();
    return m_entries.end();
}

Attributes::const_iterator Attributes::find(const iWideString& name) const {
    Own();
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), name.View(), NameLess);
    return at != m_entries.end() && at->first == name ? at : m_entries.end();
}

std::pair<Attributes::const_iterator, bool> Attributes::insert(const value_type& entry) {
    // Must come before the insertion, since a later Own would clear the new entry.
    Own();
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry.first.View(), NameLess);
    if (at != m_entries.end() && at->first == entry.first) return {at, false};
    return {m_entries.insert(at, entry), true};
}

void Attributes::clear() {
    m_document = nullptr;
    m_entries.clear();
}
