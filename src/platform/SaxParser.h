// The engine's SAX front end over pugixml: the whole file is parsed first, then
// the root element is walked depth-first, without recursion, and delivered as events.
//
// A file that is read twice back to back (a saved game's header, then the whole game)
// need not be parsed twice: a parse asked to keep its document leaves it for the next
// parse, which delivers it again when the file is unchanged.
//
// Large character-data sections (a map's cell dumps) are taken out of the text before
// the parse and handed over from the file's bytes (see CDataSplit); the events are
// those of the whole text.
#pragma once

#include <cstddef>
#include <string>

namespace pugi {
class xml_document;
}

namespace platform {

class CDataSplit;

class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    // atts: null-terminated list of alternating attribute names and values (UTF-8).
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* text, int len) = 0;
    virtual void cdataHandler(void* ctx, const char* text, int len) = 0;

    // Asked from inside an event: no further event of this parse is delivered (the
    // elements still open are not ended), and the parse still counts as a success.
    void stopDelivery() { m_stopped = true; }
    bool deliveryStopped() const { return m_stopped; }
    // Called by the parser before the first event.
    void resumeDelivery() { m_stopped = false; }
    // A delegate that takes no character data sections is handed none.
    void setTakesCData(bool takes) { m_takesCData = takes; }
    bool takesCData() const { return m_takesCData; }

private:
    bool m_stopped = false;
    bool m_takesCData = true;
};

class SAXParser {
public:
    // Elements nested deeper than this are refused before any event: no map or data
    // file comes near it, and a reader working on paths that long would crawl.
    static constexpr int kMaxDepth = 1000;

    // Only UTF-8 output is offered; anything else fails.
    bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { m_delegator = delegator; }

    // Reads a packaged resource (or an absolute path) and delivers its events.
    // False, with no event delivered, when the file cannot be read, is empty or is
    // malformed, or when there is no delegator.
    bool parse(const std::string& path);
    // With keep set, a successful parse of a file keeps its document (one for the
    // whole program) until the next parse of a file, by any parser: when that names
    // the same file, and the file's id, size and times and then its bytes are what they
    // were, it delivers the kept document without parsing the file again. Either way
    // the kept document is then gone, unless that parse keeps its own.
    void setKeepDocument(bool keep) { m_keep = keep; }
    // Frees a kept document (tests; a caller that read a header it will not load).
    static void DropKeptDocument();
    // Parses of the program so far that delivered a kept document.
    static size_t KeptDeliveries();
    // Parses of the program so far that parsed the markup with the large character-data
    // sections taken out (see CDataSplit).
    static size_t SplitParses();
    // Parses bytes that the caller hands over (copied).
    bool parse(const char* data, size_t size);
    // Parses a buffer the caller lends, changing its bytes.
    bool parseInPlace(char* data, size_t size);

    // Why the last parse gave false: the parser's description with the line and
    // column of the fault, or what kept the file from being parsed. Empty after a
    // success.
    const std::string& errorText() const { return m_error; }

private:
    struct Fault;
    // Parses into the document, which the data and the split must outlive, and
    // delivers it; splitUsed tells whether the split's markup was what was parsed.
    bool Deliver(pugi::xml_document& doc, CDataSplit& split, bool& splitUsed, char* data, size_t size, Fault& fault);
    // Sets the error text; original holds the bytes as they were before parsing
    // (null when they are gone), for the line and column.
    void Report(const Fault& fault, const char* original, size_t size);

    SAXDelegator* m_delegator = nullptr;
    std::string m_error;
    bool m_keep = false;
};

}  // namespace platform
