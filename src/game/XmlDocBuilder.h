// The XML writer of maps and saved games. It builds one document in memory with the
// XML library's tree, element by element as the records write themselves, and saves
// it as an indented UTF-8 file with the declaration version "1.0", encoding "UTF-8"
// and standalone "yes".
//
// The document stays well-formed whatever the callers do: an element after the root
// was closed is dropped with its whole subtree, a name that is not an XML name is
// dropped, and a character that XML cannot hold is written as '?'. Each of these is
// logged in "vd". A save never destroys the previous file: see Save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/WideString.h"
#include "core/XmlBuilder.h"

// The XML library's own node types, kept out of this header.
struct _xmlDoc;
struct _xmlNode;

class XmlDocBuilder final : public XmlBuilder {
public:
    XmlDocBuilder();
    ~XmlDocBuilder() override;
    XmlDocBuilder(const XmlDocBuilder&) = delete;
    XmlDocBuilder& operator=(const XmlDocBuilder&) = delete;

    // Back to a fresh UTF-8 document with no element.
    void Clear();
    // Starts a fresh document whose declaration names the encoding (the file is
    // written in it); any document held before is dropped first.
    void InitNew(const char* encoding);
    // Frees the document; until the next InitNew or Clear nothing can be written.
    void DropDoc();

    void StartElement(const iWideString& name) override;
    // With no element open logs "No node to end" and changes nothing.
    void EndElement() override;
    // With no element open logs "xmlSetProp failed" and adds nothing.
    void AddAttribute(const iWideString& name, const iWideString& value) override;
    // With no element open logs "xmlSetChild failed".
    void AddText(const iWideString& text) override;
    // With no element open these log "xmlAddChild failed".
    void AddComment(const iWideString& text) override;
    // Readers see a carriage return inside character data as a line feed; text that
    // must keep one goes through AddText.
    void AddCData(const iWideString& text) override;
    void AddCData(const unsigned char* bytes, uint32_t count) override;

    // The whole file as Save writes it; false, with out empty, when there is no
    // document or the XML library cannot serialise it.
    bool Serialize(std::string& out) const;
    // Writes the file to a temporary file in the target's folder and renames it over
    // the target once complete. False, logged with the reason and the path, when any
    // step fails; the previous file is then left byte for byte as it was. The
    // document stays in the builder either way.
    bool Save(const iWideString& path) const;

private:
    bool ElementOpen() const;
    // The attribute on the element open now, replacing the value of one of that name;
    // false when the library's memory runs out.
    bool SetAttribute(const std::string& name, const std::string& value);

    _xmlDoc* m_doc = nullptr;
    // The innermost element started and not yet ended; the document itself once the
    // root element is ended; null before the root exists.
    _xmlNode* m_current = nullptr;
    // Depth of the dropped element that everything written now belongs to (0: none).
    int m_droppedDepth = 0;
    // Bytes of character data in the document (nearly all of a map's output) and about
    // those of its markup, so the output is sized once instead of grown through copies.
    size_t m_cdataBytes = 0;
    size_t m_markupBytes = 0;
    // The UTF-8 of the name and the value at hand, their storage kept between calls.
    std::string m_utf8[2];
};
