// The engine's SAX front end over pugixml: the whole file is parsed first, then
// the root element is walked depth-first and delivered as events.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    // atts: null-terminated list of alternating attribute names and values (UTF-8).
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* text, int len) = 0;
    virtual void cdataHandler(void* ctx, const char* text, int len) = 0;
};

class SAXParser {
public:
    // Only UTF-8 output is offered; anything else fails.
    bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { m_delegator = delegator; }

    // Reads a packaged resource (or an absolute path) and delivers its events.
    // False, with no event delivered, when the file cannot be read, is empty or is
    // malformed, or when there is no delegator.
    bool parse(const std::string& path);
    // Parses bytes that the caller hands over (copied).
    bool parse(const char* data, size_t size);
    // Parses a buffer the caller lends, changing its bytes.
    bool parseInPlace(char* data, size_t size);

private:
    SAXDelegator* m_delegator = nullptr;
};

}  // namespace platform
