// The attribute map of one XML element and the interface of every object that is
// read from and written to maps and saved games.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/WideString.h"

class XmlBuilder;

// Attribute names and values, the names unique (the first of two equal names is kept)
// and iterated in plain character order of the names.
//
// The XML reader hands a view of the parsed document: nothing is converted until a
// value is asked for, and a value is decoded only then, so an element costs no
// allocation. Such a view is valid during the reader's event only; a copy owns its
// names and values and may be kept. Maps built in code (tests, objects) own theirs.
class Attributes {
public:
    using value_type = std::pair<iWideString, iWideString>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    Attributes() = default;
    Attributes(std::initializer_list<value_type> entries);
    // A view of a null-terminated list of alternating UTF-8 names and values, which
    // must outlive it.
    explicit Attributes(const char* const* utf8Pairs) : m_document(utf8Pairs) {}
    Attributes(const Attributes& other);
    Attributes(Attributes&& other) noexcept;
    Attributes& operator=(const Attributes& other);
    Attributes& operator=(Attributes&& other) noexcept;
    ~Attributes() = default;

    // The value of the attribute, or the empty string when absent. Values come back
    // cut to the formatter's limit.
    iWideString operator[](std::wstring_view name) const;
    // Names are literals nearly always: these take no length of them first.
    iWideString operator[](const wchar_t* name) const;
    iWideString operator[](const std::wstring& name) const { return (*this)[std::wstring_view(name)]; }
    iWideString operator[](const iWideString& name) const { return (*this)[name.View()]; }

    bool Has(std::wstring_view name) const;
    bool Has(const wchar_t* name) const;
    bool Has(const std::wstring& name) const { return Has(std::wstring_view(name)); }
    bool Has(const iWideString& name) const { return Has(name.View()); }
    size_t count(const iWideString& name) const { return Has(name.View()) ? 1 : 0; }
    bool contains(const iWideString& name) const { return Has(name.View()); }

    size_t size() const;
    bool empty() const;

    // Iteration, and find, convert a document view once, on first use.
    const_iterator begin() const;
    const_iterator end() const;
    const_iterator find(const iWideString& name) const;

    // Adds an attribute unless one of that name is there (which is then kept).
    std::pair<const_iterator, bool> insert(const value_type& entry);
    template <class Name, class Value>
    std::pair<const_iterator, bool> emplace(Name&& name, Value&& value) {
        return insert(value_type(iWideString(std::forward<Name>(name)), iWideString(std::forward<Value>(value))));
    }
    void clear();

private:
    // Turns a document view into owned, ordered entries.
    void Own() const;

    // The document's list while this is a view; null once the entries are owned.
    mutable const char* const* m_document = nullptr;
    mutable std::vector<value_type> m_entries;  // ordered by name
};

class XMLSavable {
public:
    virtual ~XMLSavable() = default;
    // path: the element's path relative to the object's own element ("" for it).
    virtual void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) = 0;
    virtual void WriteToXML(XmlBuilder& builder) const = 0;
};
