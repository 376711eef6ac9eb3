// The registry of node loaders: the node class names a layout file may use, each with
// the loader that makes its nodes (NodeLoader.h). The standard library holds the
// engine's classes: "Node", "Layer", "LayerColor", "Sprite", "Scale9Sprite",
// "TilingSprite", "LabelBMFont", "Menu", "MenuItem", "MenuItemImage",
// "MenuItemScale9", "MenuItemColor", "ScrollView" and "PagedScrollView"; a game adds
// its own classes to it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/NodeLoader.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"

namespace engine {

class NodeLoaderLibrary : public Object {
public:
    static RefPtr<NodeLoaderLibrary> Create() { return MakeRef<NodeLoaderLibrary>(); }
    // A library holding the engine's standard loaders.
    static RefPtr<NodeLoaderLibrary> CreateStandard();

    // A second loader for a name replaces the first (a custom loader of a class).
    void RegisterNodeLoader(const std::string& className, NodeLoader* loader);
    void UnregisterNodeLoader(const std::string& className);
    NodeLoader* LoaderForClass(std::string_view className) const;
    size_t Count() const { return m_loaders.size(); }
    // The class names in the order they were first registered.
    const std::vector<std::string>& ClassNames() const { return m_order; }

private:
    std::map<std::string, RefPtr<NodeLoader>, std::less<>> m_loaders;
    std::vector<std::string> m_order;
};

}  // namespace engine
