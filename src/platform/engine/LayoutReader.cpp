/*
 * Builds a tree of nodes from an XML layout. Read parses the text, Build makes the root and calls
 * itself for the children, and BuildInclude puts another file's root where an include stands.
 * Build records named nodes as it goes, and ReadSequences uses those names afterwards to attach
 * animation tracks, so the tree has to be complete first. The stack m_open holds the nodes whose
 * children are being built, and Bind and Resolve search it from the innermost outwards before they
 * ask the owner. A faulty part is warned about and left out, while a layout without a usable root
 * gives null and sets m_lastError.
 */
#include "platform/engine/LayoutReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/engine/Director.h"
#include "platform/engine/LayoutValues.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/SpriteFrameCache.h"

namespace engine {

namespace {

constexpr const char* kInclude = "Include";
constexpr const char* kSequences = "Sequences";

// The attributes the reader itself reads on every node element.
bool IsReaderAttribute(std::string_view name) {
    // These are kept from the loaders, so a node class cannot have a property with one of these
    // names.
    return name == "member" || name == "selector" || name == "doubleSelector" || name == "name" || name == "z";
}

// The folder part of a path, with its slash ("" for none).
std::string FolderOf(const std::string& path) {
    // "ui/shop/main.xml" gives "ui/shop/", ready to have a file name appended.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "a/b/../c" gives "a/c": includes name files beside the including one.
std::string Tidy(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    const bool absolute = !path.empty() && path.front() == '/';
    // Runs once more when start equals the length, which handles an empty path or a closing slash
    // as an empty part.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            // Only a real folder can be taken back. "a/../../b" drops a, keeps the second ".." and
            // gives "../b".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string tidy = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) tidy += (i ? "/" : "") + parts[i];
    return tidy;
}

bool IsNodeElement(const pugi::xml_node& node) {
    // Comments and loose text are nodes to the XML parser too, so the type is checked as well as
    // the name.
    return node.type() == pugi::node_element && std::strcmp(node.name(), kSequences) != 0;
}

}  // namespace

// A parsed file together with its source text, which is kept so that an element can be traced to
// its line. The XML nodes point into the document, so it has to outlive every use of them.
struct LayoutReader::Document {
    std::string name;
    std::string text;
    pugi::xml_document xml;

    int LineOf(const pugi::xml_node& node) const {
        const ptrdiff_t offset = node.offset_debug();
        if (offset < 0 || static_cast<size_t>(offset) > text.size()) return 0;
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
    }
};

LayoutReader::LayoutReader(NodeLoaderLibrary* library) : m_library(library), m_logGroup(logkit::kEngineGroup) {}

LayoutReader::~LayoutReader() = default;

std::string LayoutReader::ResolveText(const std::string& key) const {
    // Without a resolver the key itself is the text.
    return m_textResolver ? m_textResolver(key) : key;
}

void LayoutReader::Warn(std::string_view file, int line, std::string_view element, const std::string& what) {
    ++m_warnings;
    // String views need not end in a zero, so the lengths are passed along with the pointers.
    logkit::Logf(__FILE__, __LINE__, logkit::LEVEL_WARN, m_logGroup, "%.*s:%d: <%.*s>: %s",
                 static_cast<int>(file.size()), file.data(), line, static_cast<int>(element.size()), element.data(),
                 what.c_str());
}

RefPtr<Node> LayoutReader::ReadNodeGraphFromFile(const std::string& path, Object* owner) {
    platform::FileUtils& files = platform::FileUtils::Instance();
    const std::string full = files.FullPathForFilename(path);
    std::vector<char> bytes;
    if (!files.IsFileExist(full) || !files.ReadWholeFile(full, bytes)) {
        // Read is not reached on this path, so what it would reset for the caller is reset here.
        m_warnings = 0;
        // Whoever asks for the manager gets one, empty.
        m_animationManager = AnimationManager::Create();
        m_lastError = "no layout file " + path;
        return nullptr;
    }
    // Passes the path as it was asked for, not the full one: warnings show it, and includes are
    // looked up relative to its folder.
    return Read(std::string_view(bytes.data(), bytes.size()), path, owner);
}

RefPtr<Node> LayoutReader::ReadNodeGraphFromText(std::string_view text, const std::string& name, Object* owner) {
    // The name appears in warnings, and its folder part is where the text's includes are looked
    // for.
    return Read(text, name, owner);
}

bool LayoutReader::LoadDocument(std::string_view text, const std::string& name, Document& out) {
    out.name = name;
    out.text.assign(text.data(), text.size());
    // load_buffer parses a copy of its own, so the text stays as it was and LineOf can count its
    // line feeds.
    const pugi::xml_parse_result result = out.xml.load_buffer(out.text.data(), out.text.size());
    if (!result) {
        const int line =
            1 + static_cast<int>(std::count(
                    out.text.begin(),
                    out.text.begin() + std::clamp<ptrdiff_t>(result.offset, 0, static_cast<ptrdiff_t>(out.text.size())),
                    '\n'));
        Warn(name, line, "Layout", std::string("the file is not well-formed XML: ") + result.description());
        m_lastError = name + " is not well-formed XML";
        return false;
    }
    const pugi::xml_node layout = out.xml.document_element();
    // An unexpected outer element is refused here, before any node is made.
    if (std::strcmp(layout.name(), "Layout") != 0) {
        Warn(name, out.LineOf(layout), layout.name(), "a layout file holds one <Layout> element");
        m_lastError = name + " is not a layout";
        return false;
    }
    return true;
}

RefPtr<Node> LayoutReader::Read(std::string_view text, const std::string& name, Object* owner) {
    // Everything a layout gathers is cleared first, so one reader can read several layouts in turn
    // and the warnings count for the last one.
    m_owner = owner;
    m_open.clear();
    m_bound.clear();
    m_named.clear();
    m_warnings = 0;
    m_lastError.clear();
    m_animationManager = AnimationManager::Create();
    // An owner that is no such delegate, or no owner at all, gives null from the cast and the
    // manager is left without one.
    if (auto* delegate = dynamic_cast<AnimationManagerDelegate*>(owner)) m_animationManager->SetDelegate(delegate);

    Document doc;
    if (!LoadDocument(text, name, doc)) return nullptr;
    const pugi::xml_node layout = doc.xml.document_element();
    pugi::xml_node rootElement;
    for (pugi::xml_node child : layout.children()) {
        if (child.type() != pugi::node_element) continue;
        // Sequences may stand before or after the root node; they are read once the tree exists.
        if (std::strcmp(child.name(), kSequences) == 0) continue;
        if (rootElement) {
            Warn(name, doc.LineOf(child), child.name(), "a layout has one root node; this one is left out");
            continue;
        }
        rootElement = child;
    }
    if (!rootElement) {
        m_lastError = name + " has no root node";
        return nullptr;
    }
    // The root has no parent yet, so this size stands in for the parent's when its properties are
    // read.
    const Size rootParent = m_rootSizeSet ? m_rootParentSize : Director::Instance().DesignSize();
    RefPtr<Node> root = Build(rootElement, doc, rootParent, {}, 0);
    if (!root) {
        m_lastError = name + ": its root node could not be built";
        return nullptr;
    }
    m_animationManager->SetRootNode(root.Get());
    // Tracks find their nodes through the names collected by Build, which are cleared just below.
    for (pugi::xml_node sequences : layout.children(kSequences)) ReadSequences(sequences, doc);
    m_owner = nullptr;
    m_named.clear();
    // Started last, when every sequence has been added and the root is set.
    if (!m_animationManager->AutoPlaySequenceName().empty())
        m_animationManager->RunAnimationsForSequenceNamed(m_animationManager->AutoPlaySequenceName());
    return root;
}

// Builds the root node of another layout file in place of the include element. Returns null, after
// a warning, when the file cannot give one; the caller then goes on without that node.
RefPtr<Node> LayoutReader::BuildInclude(const pugi::xml_node& element, const Document& doc, const Size& parentSize,
                                        int depth) {
    const int line = doc.LineOf(element);
    const std::string file = element.attribute("file").value();
    if (file.empty()) {
        Warn(doc.name, line, kInclude, "an include names its file");
        return nullptr;
    }
    // Stops a file that includes itself, directly or through others, from recursing without end.
    // The depth counts includes, not nodes inside nodes.
    if (depth >= kMaxIncludeDepth) {
        Warn(doc.name, line, kInclude, "includes nested deeper than " + std::to_string(kMaxIncludeDepth));
        return nullptr;
    }
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element)
            Warn(doc.name, doc.LineOf(child), child.name(), "an include holds nothing; this is left out");
    // In "ui/shop/main.xml", the file "../common/button.xml" becomes "ui/common/button.xml"; one
    // that starts with a slash ignores the including folder.
    const std::string path = Tidy(file.front() == '/' ? file : FolderOf(doc.name) + file);
    platform::FileUtils& files = platform::FileUtils::Instance();
    const std::string full = files.FullPathForFilename(path);
    std::vector<char> bytes;
    if (!files.IsFileExist(full) || !files.ReadWholeFile(full, bytes)) {
        Warn(doc.name, line, kInclude, "no layout file " + path);
        return nullptr;
    }
    // Lives until the Build call below returns, which reads its elements throughout.
    Document included;
    if (!LoadDocument(std::string_view(bytes.data(), bytes.size()), path, included)) return nullptr;
    const pugi::xml_node layout = included.xml.document_element();
    pugi::xml_node root;
    for (pugi::xml_node child : layout.children()) {
        if (std::strcmp(child.name(), kSequences) == 0)
            Warn(path, included.LineOf(child), kSequences, "an included layout's sequences are not played");
        else if (IsNodeElement(child) && !root)
            root = child;
    }
    if (!root) {
        Warn(path, included.LineOf(layout), "Layout", "the included layout has no root node");
        return nullptr;
    }
    std::vector<std::pair<std::string, std::string>> overrides;
    // Everything but the file name is meant for the included root, so an include can give it
    // another position, name or member.
    for (pugi::xml_attribute attribute : element.attributes())
        if (std::strcmp(attribute.name(), "file") != 0) overrides.emplace_back(attribute.name(), attribute.value());
    return Build(root, included, parentSize, overrides, depth + 1);
}

// Makes one node and what it holds. The order matters: properties first, since children read the
// node's size, then the children, and last the node's own handlers and member. A child's member is
// therefore assigned before its parent's.
RefPtr<Node> LayoutReader::Build(const pugi::xml_node& element, const Document& doc, const Size& parentSize,
                                 const std::vector<std::pair<std::string, std::string>>& overrides, int depth) {
    const std::string_view className = element.name();
    const int line = doc.LineOf(element);
    if (className == kInclude) return BuildInclude(element, doc, parentSize, depth);
    NodeLoader* loader = m_library ? m_library->LoaderForClass(className) : nullptr;
    if (!loader) {
        Warn(doc.name, line, className, "unknown node class; left out with what it holds");
        return nullptr;
    }
    RefPtr<Node> node = loader->CreateNode();
    if (!node) {
        Warn(doc.name, line, className, "the node could not be made; left out with what it holds");
        return nullptr;
    }

    // The element's own attributes, then those an include puts on it.
    std::vector<std::pair<std::string, std::string>> attributes;
    for (pugi::xml_attribute attribute : element.attributes())
        attributes.emplace_back(attribute.name(), attribute.value());
    // An override replaces the value but keeps the attribute's place; a new one goes to the end.
    // With pos="0,0" on the root and pos="5,5" on the include, only "5,5" is applied.
    for (const auto& override : overrides) {
        auto same = std::find_if(attributes.begin(), attributes.end(),
                                 [&](const auto& a) { return a.first == override.first; });
        if (same != attributes.end())
            same->second = override.second;
        else
            attributes.push_back(override);
    }

    std::string member, selector, doubleSelector;
    struct Pending {
        int phase;
        size_t order;
        // Points into the attribute list above, which must not grow or move once the first entry
        // is made.
        const std::pair<std::string, std::string>* attribute;
    };
    std::vector<Pending> properties;
    for (size_t i = 0; i < attributes.size(); ++i) {
        const auto& [name, value] = attributes[i];
        if (IsReaderAttribute(name)) {
            if (name == "member") member = value;
            if (name == "selector") selector = value;
            if (name == "doubleSelector") doubleSelector = value;
            if (name == "name") {
                // The names belong to the whole read, included files too. A node is entered before
                // its children are built, so an outer node wins over an inner one of the same
                // name.
                if (m_named.count(value))
                    Warn(doc.name, line, className, "a second node named \"" + value + "\"; tracks see the first");
                else
                    m_named.emplace(value, node);
            }
            // Only checked here. The value is used by the parent, which reads it from the child's
            // element when it adds the child.
            if (name == "z" && !ParseLayoutInt(value))
                Warn(doc.name, line, className, "attribute \"z\": \"" + value + "\" is not a whole number");
            continue;
        }
        // The loader knows its properties; no phase means the node class has none of that name.
        const std::optional<int> phase = loader->PhaseOf(name);
        if (!phase) {
            Warn(doc.name, line, className, "unknown property \"" + name + "\"");
            continue;
        }
        properties.push_back(Pending{*phase, i, &attributes[i]});
    }
    // Lower phases go first, and within a phase the written order holds: phases 1, 0, 1 are
    // applied as second, first, third.
    std::stable_sort(properties.begin(), properties.end(),
                     [](const Pending& a, const Pending& b) { return a.phase < b.phase; });
    for (const Pending& pending : properties) {
        const LayoutProperty property(*this, doc.name, line, className, pending.attribute->first,
                                      pending.attribute->second, parentSize);
        loader->HandleProperty(*node, property);
    }

    // Opened for the children only. It is closed again before the node's own member and handlers
    // are looked up, so a node is not asked to assign or resolve for itself.
    m_open.push_back(Open{node.Get(), dynamic_cast<LayoutMemberAssigner*>(node.Get()),
                          dynamic_cast<LayoutSelectorResolver*>(node.Get())});
    for (pugi::xml_node childElement : element.children()) {
        if (childElement.type() != pugi::node_element) continue;
        // The size is read anew for each child, after the node's properties have set it, so values
        // relative to the parent use its current size. The depth stays the same, as this is no
        // include.
        RefPtr<Node> child = Build(childElement, doc, node->GetContentSize(), {}, depth);
        if (!child) continue;
        // Its z-order among its siblings (a bad one was reported as the child was built).
        const int childZ = ParseLayoutInt(childElement.attribute("z").value()).value_or(0);
        // Has no property name or value; it tells the loader which element is being added, for its
        // warnings.
        const LayoutProperty where(*this, doc.name, doc.LineOf(childElement), childElement.name(), "", "",
                                   node->GetContentSize());
        // The parent's loader does the adding, so each node class can decide where its children
        // go.
        loader->AddChildNode(*node, *child, childZ, where);
    }
    m_open.pop_back();

    if (!selector.empty()) Resolve(*node, selector, false, doc, line, className);
    if (!doubleSelector.empty()) Resolve(*node, doubleSelector, true, doc, line, className);
    if (!member.empty()) Bind(*node, member, doc, line, className);
    return node;
}

// Offers the node to the assigners from the inside out and stops at the first that takes the name,
// or that already has it.
void LayoutReader::Bind(Node& node, const std::string& member, const Document& doc, int line,
                        std::string_view element) {
    auto take = [&](LayoutMemberAssigner* assigner) {
        if (!assigner) return false;
        // Names are kept per assigner, so two widgets may each have a member "title". A second use
        // in the same one ends the search, so the node does not land with an outer assigner
        // instead.
        if (m_bound.count({assigner, member})) {
            Warn(doc.name, line, element, "member \"" + member + "\" is bound twice; this node stays unbound");
            return true;
        }
        // A refusal means the name is not this assigner's, and the search moves outwards.
        if (!assigner->onAssignLayoutMember(member, &node)) return false;
        m_bound.insert({assigner, member});
        return true;
    };
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
        if (take(it->assigner)) return;
    // Without an owner, or with one that assigns no members, the cast gives null and the warning
    // below follows.
    if (take(dynamic_cast<LayoutMemberAssigner*>(m_owner))) return;
    Warn(doc.name, line, element, "member \"" + member + "\" is nobody's");
}

void LayoutReader::Resolve(Node& node, const std::string& selector, bool doublePress, const Document& doc, int line,
                           std::string_view element) {
    auto* item = dynamic_cast<MenuItem*>(&node);
    if (!item) {
        Warn(doc.name, line, element, "only a menu item has a handler (\"" + selector + "\")");
        return;
    }
    auto resolve = [&](LayoutSelectorResolver* resolver) {
        // The item needs an engine object as its target, so a resolver that is none is passed
        // over, as is an open node that resolves nothing.
        auto* target = dynamic_cast<Object*>(resolver);
        if (!target) return false;
        const MenuHandler handler = resolver->onResolveMenuSelector(selector);
        // Null means the name is unknown here; the next resolver outwards is asked.
        if (!handler) return false;
        // An item can have both handlers. Each is looked up by its own name, so they may end up
        // with different targets.
        if (doublePress)
            item->SetDoublePressTarget(target, handler);
        else
            item->SetTarget(target, handler);
        return true;
    };
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
        if (resolve(it->resolver)) return;
    if (resolve(dynamic_cast<LayoutSelectorResolver*>(m_owner))) return;
    Warn(doc.name, line, element, "nobody resolves the handler \"" + selector + "\"");
}

}  // namespace engine

namespace engine {

namespace {

// A name added here also needs a case in the switch in ReadSequences and a place in its warning,
// which lists the names.
std::optional<AnimationManager::Property> PropertyNamed(std::string_view name) {
    using Property = AnimationManager::Property;
    if (name == "pos") return Property::kPosition;
    if (name == "scale") return Property::kScale;
    if (name == "opacity") return Property::kOpacity;
    if (name == "color") return Property::kColor;
    if (name == "visible") return Property::kVisible;
    if (name == "frame") return Property::kFrame;
    return std::nullopt;
}

}  // namespace

// Turns the sequence elements into descriptions for the animation manager. A bad key costs that
// key, a bad track that track and a nameless sequence itself; the rest is still used.
void LayoutReader::ReadSequences(const pugi::xml_node& element, const Document& doc) {
    using Property = AnimationManager::Property;
    const Size rootParent = m_rootSizeSet ? m_rootParentSize : Director::Instance().DesignSize();
    for (pugi::xml_node sequence : element.children()) {
        if (sequence.type() != pugi::node_element) continue;
        const int line = doc.LineOf(sequence);
        if (std::strcmp(sequence.name(), "Sequence") != 0) {
            Warn(doc.name, line, sequence.name(), "sequences hold <Sequence> elements; left out");
            continue;
        }
        AnimationManager::SequenceDescription description;
        description.name = sequence.attribute("name").value();
        description.next = sequence.attribute("next").value();
        if (description.name.empty()) {
            Warn(doc.name, line, "Sequence", "a sequence has a name; left out");
            continue;
        }
        // The latest time among the accepted keys of all the sequence's tracks.
        float lastKey = 0.0f;
        for (pugi::xml_node trackElement : sequence.children()) {
            if (trackElement.type() != pugi::node_element) continue;
            const int trackLine = doc.LineOf(trackElement);
            const std::string nodeName = trackElement.attribute("node").value();
            const std::optional<Property> property = PropertyNamed(trackElement.attribute("property").value());
            const auto named = m_named.find(nodeName);
            // An unknown node is reported ahead of the other faults, as the warning can then name
            // it.
            if (std::strcmp(trackElement.name(), "Track") != 0 || named == m_named.end() || !property) {
                Warn(doc.name, trackLine, trackElement.name(),
                     named == m_named.end() ? "no node named \"" + nodeName + "\"; the track is left out"
                                            : "a track names a node and one of the properties pos, scale, opacity, "
                                              "color, visible, frame; left out");
                continue;
            }
            AnimationManager::Track track;
            track.node = named->second;
            track.property = *property;
            const Node* parent = track.node->Parent();
            // Key values are measured against the same size as the node's own properties: its
            // parent's, or for the root the size Read used.
            const Size parentSize = parent ? parent->GetContentSize() : rootParent;
            for (pugi::xml_node keyElement : trackElement.children("Key")) {
                const int keyLine = doc.LineOf(keyElement);
                const LayoutProperty time(*this, doc.name, keyLine, "Key", "time", keyElement.attribute("time").value(),
                                          parentSize);
                const LayoutProperty value(*this, doc.name, keyLine, "Key", "value",
                                           keyElement.attribute("value").value(), parentSize);
                AnimationManager::Key key;
                const std::optional<float> at = time.Float();
                // Times may repeat but not go back. Of keys at 0, 0.5, 0.5 and 0.3 the first three
                // stay and the last is dropped, since each is compared with the last one kept.
                if (!at || *at < 0.0f || (!track.keys.empty() && *at < track.keys.back().time)) {
                    if (at) time.Warn("keys run forwards in time from 0");
                    continue;
                }
                key.time = *at;
                bool good = false;
                // Only the field that belongs to the track's property is filled; the key's other
                // fields keep their defaults.
                switch (*property) {
                    case Property::kPosition:
                        // Goes through the reader's position scale, which the other kinds of value
                        // do not use.
                        if (auto v = value.PointIn(m_scales.position)) key.position = *v, good = true;
                        break;
                    case Property::kScale:
                        if (auto v = value.Float()) key.scale = *v, good = true;
                        break;
                    case Property::kOpacity:
                        if (auto v = value.Byte()) key.opacity = *v, good = true;
                        break;
                    case Property::kColor:
                        if (auto v = value.Color3()) key.color = *v, good = true;
                        break;
                    case Property::kVisible:
                        if (auto v = value.Bool()) key.visible = *v, good = true;
                        break;
                    case Property::kFrame:
                        // The key holds on to the frame, since it is used long after the layout
                        // has been read.
                        if (SpriteFrame* frame = value.Frame()) key.frame = frame->KeepAlive(), good = true;
                        break;
                }
                // Skipped before the latest time is updated, so an unreadable last key does not
                // lengthen the sequence.
                if (!good) continue;
                lastKey = std::max(lastKey, key.time);
                track.keys.push_back(std::move(key));
            }
            description.tracks.push_back(std::move(track));
        }
        const pugi::xml_attribute duration = sequence.attribute("duration");
        // Without a readable duration a sequence lasts to its latest key: keys up to 1.5 give 1.5,
        // while duration="2" makes it 2. A given value may also be shorter than the keys, and a
        // negative one counts as 0.
        description.duration = lastKey;
        if (duration) {
            const LayoutProperty given(*this, doc.name, line, "Sequence", "duration", duration.value(), rootParent);
            if (auto v = given.Float()) description.duration = std::max(0.0f, *v);
        }
        m_animationManager->AddSequence(std::move(description));
    }
    const std::string autoplay = element.attribute("autoplay").value();
    if (autoplay.empty()) return;
    // Checked after the loop, so it can name any sequence of this element wherever it stands. An
    // unknown name is reported and leaves an earlier choice as it was.
    if (m_animationManager->HasSequence(autoplay))
        m_animationManager->SetAutoPlaySequenceName(autoplay);
    else
        Warn(doc.name, doc.LineOf(element), kSequences, "no sequence \"" + autoplay + "\" to play first");
}

}  // namespace engine
