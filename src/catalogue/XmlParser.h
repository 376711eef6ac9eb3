// The event-driven XML reader. A concrete reader overrides the events it needs and
// recognises elements by their whole dotted path from the root
// ("Map.Heroes.Hero.Army").
#pragma once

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

    // path: a packaged resource ("xml/move_cost.xml") or an absolute file path.
    // True when the file was read and parsed; nothing is delivered otherwise.
    bool run(const iWideString& path);

    void incLevel(const char* name);
    void decLevel();
    void makePath();

    const iWideString& Path() const { return m_path; }

private:
    std::vector<iWideString> m_stack;
    iWideString m_path;
};

// The shape every game-data load function shares: announce, read with a fresh
// reader, report, in the file's log group.
template <class Reader, class... Args>
bool LoadXmlWithReader(const iWideString& path, const char* group, Args&&... readerArgs) {
    LOG_INFO(group, "Loading from %s", path);
    Reader reader(std::forward<Args>(readerArgs)...);
    const bool ok = reader.run(path);
    if (ok)
        LOG_INFO(group, "...loading done");
    else
        LOG_CRIT(group, "...failed");
    return ok;
}
