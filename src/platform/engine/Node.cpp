#include "platform/engine/Node.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/engine/Action.h"
#include "platform/engine/ActionManager.h"

namespace engine {

Node::~Node() {
    ActionManager::Instance().RemoveAllActionsFromTarget(this);
    RemoveAllChildren();
}

void Node::AddChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) {
        ENGINE_LOG(logkit::LEVEL_WARN, "node: a %s cannot be added as a child", child ? "node itself" : "null node");
        return;
    }
    if (child->m_parent) {
        ENGINE_LOG(logkit::LEVEL_WARN, "node: the child already has a parent, not added");
        return;
    }
    child->Retain();
    child->m_parent = this;
    child->m_zOrder = zOrder;
    if (tag != kNoTag) child->m_tag = tag;
    const auto at = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                                     [](int z, const Node* n) { return z < n->m_zOrder; });
    m_children.insert(at, child);
}

void Node::RemoveChild(Node* child) {
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) return;
    m_children.erase(found);
    child->m_parent = nullptr;
    child->Release();
}

void Node::RemoveFromParent() {
    if (m_parent) m_parent->RemoveChild(this);
}

void Node::RemoveAllChildren() {
    // Taken out first: a child's destructor must not find itself still listed.
    std::vector<Node*> children;
    children.swap(m_children);
    for (Node* child : children) {
        child->m_parent = nullptr;
        child->Release();
    }
}

Node* Node::ChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Action* Node::RunAction(Action* action) {
    if (!action) return nullptr;
    ActionManager::Instance().AddAction(action, this);
    return action;
}

void Node::StopAction(Action* action) {
    if (action && action->Target() == this) ActionManager::Instance().RemoveAction(action);
}

void Node::StopAllActions() {
    ActionManager::Instance().RemoveAllActionsFromTarget(this);
}

size_t Node::NumberOfRunningActions() const {
    return ActionManager::Instance().NumberOfRunningActionsInTarget(this);
}

}  // namespace engine
