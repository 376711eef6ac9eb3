/*
 * Finds a node's drawing entry by its dynamic class, scanning from the newest registration back
 * and remembering the answer per class, with -1 for a miss; a new registration clears those
 * answers, since it may win over them.
 */
#include "platform/render/NodeDrawers.h"

#include <typeinfo>

namespace render {

void NodeDrawers::Add(Entry entry) {
    m_entries.push_back(std::move(entry));
    m_byClass.clear();
}

const NodeDrawers::Entry* NodeDrawers::Find(const engine::Node& node) const {
    const std::type_index cls(typeid(node));
    auto found = m_byClass.find(cls);
    if (found == m_byClass.end()) {
        int index = -1;
        for (int i = static_cast<int>(m_entries.size()) - 1; i >= 0 && index < 0; --i)
            if (m_entries[static_cast<size_t>(i)].matches(node)) index = i;
        found = m_byClass.emplace(cls, index).first;
    }
    return found->second < 0 ? nullptr : &m_entries[static_cast<size_t>(found->second)];
}

}  // namespace render
