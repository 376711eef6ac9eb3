/*
 * Maps class names to loaders it holds by reference, beside a list that remembers the order in
 * which names were first registered; the two must change together.
 */
#include "platform/engine/NodeLoaderLibrary.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/engine/StandardLoaders.h"

namespace engine {

RefPtr<NodeLoaderLibrary> NodeLoaderLibrary::CreateStandard() {
    RefPtr<NodeLoaderLibrary> library = Create();
    RegisterStandardLoaders(*library);
    return library;
}

void NodeLoaderLibrary::RegisterNodeLoader(const std::string& className, NodeLoader* loader) {
    if (className.empty() || !loader) {
        ENGINE_LOG(logkit::LEVEL_WARN, "node loaders: a loader needs a class name and a loader");
        return;
    }
    // Replacing a loader keeps the name's place in m_order; pushing it again would list the name
    // twice.
    auto found = m_loaders.find(className);
    if (found != m_loaders.end()) {
        found->second = RefPtr<NodeLoader>(loader);
        return;
    }
    m_loaders.emplace(className, RefPtr<NodeLoader>(loader));
    m_order.push_back(className);
}

void NodeLoaderLibrary::UnregisterNodeLoader(const std::string& className) {
    if (m_loaders.erase(className) == 0) return;
    m_order.erase(std::remove(m_order.begin(), m_order.end(), className), m_order.end());
}

// The pointer is borrowed: the library's reference backs it only until the name is replaced or
// unregistered.
NodeLoader* NodeLoaderLibrary::LoaderForClass(std::string_view className) const {
    const auto found = m_loaders.find(className);
    return found == m_loaders.end() ? nullptr : found->second.Get();
}

}  // namespace engine
