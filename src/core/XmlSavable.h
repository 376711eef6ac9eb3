// The attribute map of one XML element and the interface of every object that is
// read from and written to maps and saved games.
#pragma once

#include <map>

#include "core/WideString.h"

class XmlBuilder;

// Ordered by plain character comparison; names are unique (the first of two equal
// names is kept by the reader).
class Attributes : public std::map<iWideString, iWideString> {
public:
    using std::map<iWideString, iWideString>::map;
    // The value of the attribute, or the empty string when absent. Values come back
    // cut to the formatter's limit.
    iWideString operator[](const iWideString& name) const;
    bool Has(const iWideString& name) const { return find(name) != end(); }
};

class XMLSavable {
public:
    virtual ~XMLSavable() = default;
    // path: the element's path relative to the object's own element ("" for it).
    virtual void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) = 0;
    virtual void WriteToXML(XmlBuilder& builder) const = 0;
};
