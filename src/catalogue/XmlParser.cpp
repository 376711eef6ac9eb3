#include "catalogue/XmlParser.h"

#include <cstring>

void iXMLParser::startElement(void*, const char* name, const char** atts) {
    incLevel(name);
    static const char* const kNoAttributes[] = {nullptr, nullptr};
    const Attributes attributes(atts ? atts : kNoAttributes);
    OnEnterElement(m_path, attributes);
}

void iXMLParser::endElement(void*, const char*) {
    // The stack alone decides which element ends.
    OnLeaveElement(m_path);
    decLevel();
}

void iXMLParser::textHandler(void*, const char* text, int len) {
    OnTextRun(m_path, std::string_view(text ? text : "", text && len > 0 ? static_cast<size_t>(len) : 0));
}

void iXMLParser::cdataHandler(void*, const char* text, int len) {
    OnCDataRun(m_path, std::string_view(text ? text : "", text && len > 0 ? static_cast<size_t>(len) : 0));
}

bool iXMLParser::OnEnterElement(const iWideString&, const Attributes&) {
    return true;
}
bool iXMLParser::OnLeaveElement(const iWideString&) {
    return true;
}
bool iXMLParser::OnCDataBlock(const iWideString&, const iWideString&) {
    m_reachedDefault = true;
    return true;
}
bool iXMLParser::OnTextBlock(const iWideString&, const iWideString&) {
    m_reachedDefault = true;
    return true;
}

bool iXMLParser::OnTextRun(const iWideString& path, std::string_view utf8) {
    return DeliverBlock(path, utf8, false);
}

bool iXMLParser::OnCDataRun(const iWideString& path, std::string_view utf8) {
    return DeliverBlock(path, utf8, true);
}

bool iXMLParser::DeliverBlock(const iWideString& path, std::string_view utf8, bool cdata) {
    std::vector<iWideString>& unheard = m_unheard[cdata ? 1 : 0];
    // A reader has a handful of paths with blocks at most; a list is the fastest lookup.
    for (const iWideString& p : unheard)
        if (p == path) return true;
    iWideString& text = BlockBuffer();
    text.Truncate(0);
    text.AppendUtf8(utf8.data(), utf8.size());
    m_reachedDefault = false;
    const bool result = cdata ? OnCDataBlock(path, text) : OnTextBlock(path, text);
    if (m_reachedDefault) unheard.push_back(iWideString(path.View()));
    m_reachedDefault = false;
    return result;
}

namespace {

iWideString& SharedBlockBuffer() {
    static iWideString buffer;
    return buffer;
}

// Whether a run is delivering with the shared buffer now.
bool g_sharedBufferTaken = false;

}  // namespace

iWideString& iXMLParser::BlockBuffer() {
    return m_ownsSharedBuffer ? SharedBlockBuffer() : m_text;
}

bool iXMLParser::run(const iWideString& path) {
    m_failure.clear();
    // What a reader takes may change with what it has read; each run learns afresh.
    m_unheard[0].clear();
    m_unheard[1].clear();
    // A run that was stopped early left its elements open.
    m_path.Truncate(0);
    m_levels.clear();
    platform::SAXParser parser;
    if (!parser.init("UTF-8")) {
        m_failure = "the UTF-8 front end cannot be set up";
        return false;
    }
    parser.setDelegator(this);
    parser.setKeepDocument(m_keepDocument);
    // A reader handed the shared buffer keeps what it was handed only by copying it,
    // which the buffer's next use then does not touch.
    m_ownsSharedBuffer = !g_sharedBufferTaken;
    if (m_ownsSharedBuffer) g_sharedBufferTaken = true;
    const bool ok = parser.parse(path.toUTF().Std());
    if (m_ownsSharedBuffer) {
        g_sharedBufferTaken = false;
        m_ownsSharedBuffer = false;
    }
    if (!ok) m_failure = parser.errorText();
    return ok;
}

void iXMLParser::incLevel(const char* name) {
    m_levels.push_back(static_cast<uint32_t>(m_path.Length()));
    if (m_levels.size() > 1) m_path += L'.';
    if (name) m_path.AppendUtf8(name, std::strlen(name));
}

void iXMLParser::decLevel() {
    if (m_levels.empty()) return;
    m_path.Truncate(m_levels.back());
    m_levels.pop_back();
}

void iXMLParser::makePath() {
    // Nothing to rebuild: incLevel and decLevel keep the path current.
}
