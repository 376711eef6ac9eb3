// The layout reader: builds a node tree from a layout file and binds it to an owner.
// A layout is our own XML (data/layouts/README.md has the whole format):
//
//   <Layout>
//     <Layer size="760,480">                          the root node, one only
//       <LabelBMFont member="title" font="fonts/font-14" pos="50%,440"/>
//       <Menu><MenuItemScale9 selector="onOk" .../></Menu>
//       <Include file="../widgets/scrollbar.xml" member="scrollbar" pos="700,40"/>
//     </Layer>
//     <Sequences autoplay="show"> ... </Sequences>    named animation sequences
//   </Layout>
//
// Each node element names its class; the class's loader (NodeLoader.h) from the
// library (NodeLoaderLibrary.h) makes the node and reads its attributes as properties.
// Besides properties an element may carry "member" (the node is bound to a member of
// its owner: LayoutInterfaces.h), "selector" and "doubleSelector" (a menu item's
// handlers), "name" (what animation tracks call it) and "z" (its z-order among its
// siblings). An Include element builds the root of another layout file, found beside
// the including one, in its place, its own attributes applied after the included
// root's.
//
// Units: positions, sizes and insets are in layout units, which the reader scales by
// its coefficients (for the device's resolution; the force-HD option asks for the
// coefficients of an HD device); shares of the parent ("50%") are not scaled.
//
// Faults of a file (a bad number, an unknown class, property or attribute, a missing
// picture, a member bound twice, a handler nobody resolves) each log one warning in
// the reader's log group naming the file, the line and the element, and the rest
// loads: the element with an unknown class is left out with what is inside it, a bad
// property is not applied, the second node of a member stays unbound. A file that is
// missing or is no layout gives no tree (LastError says why; a file that cannot be
// parsed also warns where).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/AnimationManager.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/Node.h"
#include "platform/engine/NodeLoaderLibrary.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Size.h"

namespace pugi {
class xml_node;
}

namespace engine {

struct LayoutScales {
    float position = 1.0f;
    float size = 1.0f;
    float insets = 1.0f;
};

class LayoutReader {
public:
    // Includes nested deeper than this are refused (a file that includes itself).
    static constexpr int kMaxIncludeDepth = 8;

    // The reader keeps the library alive while it lives.
    explicit LayoutReader(NodeLoaderLibrary* library);
    ~LayoutReader();
    LayoutReader(const LayoutReader&) = delete;
    LayoutReader& operator=(const LayoutReader&) = delete;

    const LayoutScales& Scales() const { return m_scales; }
    void SetScales(const LayoutScales& scales) { m_scales = scales; }
    bool IsForceHD() const { return m_forceHD; }
    void SetForceHD(bool forceHD) { m_forceHD = forceHD; }
    // The group of the warnings; the engine's own unless set.
    void SetLogGroup(std::string group) { m_logGroup = std::move(group); }
    const std::string& LogGroup() const { return m_logGroup; }
    // Turns a label's "textKey" into its text (UTF-8); without one the key is shown.
    using TextResolver = std::function<std::string(const std::string& key)>;
    void SetTextResolver(TextResolver resolver) { m_textResolver = std::move(resolver); }
    std::string ResolveText(const std::string& key) const;
    // What the root's shares refer to; the design size unless set.
    void SetRootParentSize(const Size& size) {
        m_rootParentSize = size;
        m_rootSizeSet = true;
    }

    // The tree of a layout file (a resource path, or an absolute one) bound to the
    // owner (may be null), or null. Each read starts afresh.
    RefPtr<Node> ReadNodeGraphFromFile(const std::string& path, Object* owner);
    // The same from text; the name stands for the file in warnings and includes are
    // found beside it.
    RefPtr<Node> ReadNodeGraphFromText(std::string_view text, const std::string& name, Object* owner);

    // The last read's animation manager (one with no sequences when the file has
    // none); it lives on while someone holds it.
    AnimationManager* GetAnimationManager() const { return m_animationManager.Get(); }
    // Why the last read gave no tree.
    const std::string& LastError() const { return m_lastError; }
    // Warnings of the last read.
    size_t WarningCount() const { return m_warnings; }

    // For loaders: a warning at a place of the file being read.
    void Warn(std::string_view file, int line, std::string_view element, const std::string& what);

private:
    struct Document;
    struct Open {
        Node* node;
        LayoutMemberAssigner* assigner;
        LayoutSelectorResolver* resolver;
    };

    RefPtr<Node> Read(std::string_view text, const std::string& name, Object* owner);
    bool LoadDocument(std::string_view text, const std::string& name, Document& out);
    RefPtr<Node> Build(const pugi::xml_node& element, const Document& doc, const Size& parentSize,
                       const std::vector<std::pair<std::string, std::string>>& overrides, int depth);
    RefPtr<Node> BuildInclude(const pugi::xml_node& element, const Document& doc, const Size& parentSize, int depth);
    void Bind(Node& node, const std::string& member, const Document& doc, int line, std::string_view element);
    void Resolve(Node& node, const std::string& selector, bool doublePress, const Document& doc, int line,
                 std::string_view element);
    void ReadSequences(const pugi::xml_node& element, const Document& doc);

    RefPtr<NodeLoaderLibrary> m_library;
    LayoutScales m_scales;
    bool m_forceHD = false;
    std::string m_logGroup;
    TextResolver m_textResolver;
    Size m_rootParentSize;
    bool m_rootSizeSet = false;

    // The read under way.
    Object* m_owner = nullptr;
    std::vector<Open> m_open;
    std::set<std::pair<const void*, std::string>> m_bound;
    std::map<std::string, RefPtr<Node>> m_named;
    RefPtr<AnimationManager> m_animationManager;
    std::string m_lastError;
    size_t m_warnings = 0;
};

}  // namespace engine
