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
    return true;
}
bool iXMLParser::OnTextBlock(const iWideString&, const iWideString&) {
    return true;
}

bool iXMLParser::OnTextRun(const iWideString& path, std::string_view utf8) {
    m_text.Truncate(0);
    m_text.AppendUtf8(utf8.data(), utf8.size());
    return OnTextBlock(path, m_text);
}

bool iXMLParser::OnCDataRun(const iWideString& path, std::string_view utf8) {
    m_text.Truncate(0);
    m_text.AppendUtf8(utf8.data(), utf8.size());
    return OnCDataBlock(path, m_text);
}

bool iXMLParser::run(const iWideString& path) {
    m_failure.clear();
    platform::SAXParser parser;
    if (!parser.init("UTF-8")) {
        m_failure = "the UTF-8 front end cannot be set up";
        return false;
    }
    parser.setDelegator(this);
    const bool ok = parser.parse(path.toUTF().Std());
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
