// The event-driven XML reader. A concrete reader overrides the events it needs and
// recognises elements by their whole dotted path from the root
// ("Map.Heroes.Hero.Army").
//
// The path is one buffer with the length it had before each open element, so entering
// and leaving an element only appends or cuts; attributes reach the reader as a view
// of the parsed document and text runs are decoded into one reused buffer. In the
// steady state an event allocates nothing, unless the reader keeps a copy of what it
// is handed (the copy then keeps its text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"
#include "platform/SaxParser.h"

class iXMLParser : public platform::SAXDelegator {
public:
    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* text, int len) override;
    void cdataHandler(void* ctx, const char* text, int len) override;
    ~iXMLParser() override = default;

    // The results are not used by the framework.
    virtual bool OnEnterElement(const iWideString& path, const Attributes& attributes);
    virtual bool OnLeaveElement(const iWideString& path);
    virtual bool OnCDataBlock(const iWideString& path, const iWideString& text);
    virtual bool OnTextBlock(const iWideString& path, const iWideString& text);

    // A text run or CDATA section as the document holds it (UTF-8, valid during the
    // call), for a reader that decodes only what it wants. The defaults decode it and
    // call OnTextBlock or OnCDataBlock.
    virtual bool OnTextRun(const iWideString& path, std::string_view utf8);
    virtual bool OnCDataRun(const iWideString& path, std::string_view utf8);

    // path: a packaged resource ("xml/move_cost.xml") or an absolute file path.
    // True when the file was read and parsed; nothing is delivered otherwise, and
    // FailureReason says why.
    bool run(const iWideString& path);
    // Why the last run failed ("the file cannot be read", the parser's description with
    // the line and column, ...); empty after a success.
    const std::string& FailureReason() const { return m_failure; }

    void incLevel(const char* name);
    void decLevel();
    // Kept for readers that rebuild the path: incLevel and decLevel keep it current,
    // so there is nothing left to do.
    void makePath();

    const iWideString& Path() const { return m_path; }

private:
    iWideString m_path;
    // Length of the path before each open element, from the root down.
    std::vector<uint32_t> m_levels;
    iWideString m_text;
    std::string m_failure;
};

// The shape every game-data load function shares: announce, read with a fresh
// reader, report, in the file's log group.
template <class Reader, class... Args>
bool LoadXmlWithReader(const iWideString& path, const char* group, Args&&... readerArgs) {
    LOG_INFO(group, "Loading from %s", path);
    Reader reader(std::forward<Args>(readerArgs)...);
    const bool ok = reader.run(path);
    if (ok) {
        LOG_INFO(group, "...loading done");
    } else {
        LOG_ERROR(group, "Cannot load %s: %s", path, reader.FailureReason());
        LOG_CRIT(group, "...failed");
    }
    return ok;
}
