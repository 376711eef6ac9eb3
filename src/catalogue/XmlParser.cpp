#include "catalogue/XmlParser.h"

void iXMLParser::startElement(void*, const char* name, const char** atts) {
    incLevel(name);
    Attributes attributes;
    if (atts) {
        for (const char** a = atts; a[0] && a[1]; a += 2) attributes.emplace(iWideString(a[0]), iWideString(a[1]));
    }
    OnEnterElement(m_path, attributes);
}

void iXMLParser::endElement(void*, const char*) {
    // The stack alone decides which element ends.
    OnLeaveElement(m_path);
    decLevel();
}

void iXMLParser::textHandler(void*, const char* text, int len) {
    OnTextBlock(m_path, iWideString(text, len));
}

void iXMLParser::cdataHandler(void*, const char* text, int len) {
    OnCDataBlock(m_path, iWideString(text, len));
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

bool iXMLParser::run(const iWideString& path) {
    platform::SAXParser parser;
    if (!parser.init("UTF-8")) return false;
    parser.setDelegator(this);
    return parser.parse(path.toUTF().Std());
}

void iXMLParser::incLevel(const char* name) {
    m_stack.emplace_back(name);
    makePath();
}

void iXMLParser::decLevel() {
    if (!m_stack.empty()) m_stack.pop_back();
    makePath();
}

void iXMLParser::makePath() {
    std::wstring path;
    for (size_t i = 0; i < m_stack.size(); ++i) {
        if (i) path.push_back(L'.');
        path.append(m_stack[i].View());
    }
    m_path = iWideString(path);
}
