// The event-driven XML reader. A concrete reader overrides the events it needs and
// recognises elements by their whole dotted path from the root
// ("Map.Heroes.Hero.Army").
//
// The path is one buffer with the length it had before each open element, so entering
// and leaving an element only appends or cuts; attributes reach the reader as a view
// of the parsed document and text runs are decoded into one reused buffer. In the
// steady state an event allocates nothing, unless the reader keeps a copy of what it
// is handed (the copy then keeps its text).
//
// A text or character-data block that reaches the defaults below tells the framework
// that the reader takes none at that path: later blocks at the same path are not
// decoded at all (a header reader passing over a map's megabytes of cell dumps). A
// reader that hands some blocks of a path on to the defaults and wants others of the
// same path must take them through OnTextRun or OnCDataRun instead.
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

    // The results are not used by the framework. The block defaults mark the path as
    // one the reader takes no blocks at (above).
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
    // FailureReason says why. A reader that has what it came for may end the events
    // early with stopDelivery(); the run is still a success.
    bool run(const iWideString& path);
    // For a reader whose file is read again at once by another (a saved game's
    // header before the game): a successful run leaves its parsed document for that
    // run, which then neither reads nor parses the file when it is unchanged (see
    // platform::SAXParser::setKeepDocument).
    void KeepDocumentForNextRun(bool keep) { m_keepDocument = keep; }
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
    // Decodes a run and hands it to OnTextBlock or OnCDataBlock unless that path is
    // known to reach the default.
    bool DeliverBlock(const iWideString& path, std::string_view utf8, bool cdata);

    iWideString m_path;
    // Length of the path before each open element, from the root down.
    std::vector<uint32_t> m_levels;
    // Blocks are decoded into one buffer that outlives the readers (a map's cell dumps
    // are megabytes, and a fresh buffer for every file costs more than the decoding);
    // a run inside another reader's event decodes into its own.
    iWideString& BlockBuffer();
    iWideString m_text;
    bool m_ownsSharedBuffer = false;
    std::string m_failure;
    // Paths whose blocks reached the defaults, text and character data apart; set by
    // the defaults while a block is delivered.
    std::vector<iWideString> m_unheard[2];
    bool m_reachedDefault = false;
    bool m_keepDocument = false;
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
