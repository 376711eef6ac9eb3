/*
 * Keeps a tree of nodes: who owns whom, which nodes are running, and how colour and position
 * combine down the tree. A parent holds one reference to each child, while the child's link back
 * is a plain pointer. Entering and leaving the running tree spread from a node to its descendants
 * and resume or pause its scheduled calls and actions, which live in the scheduler and the action
 * manager. One conversion from a node's space to its parent's underlies the world positions, the
 * rectangles and the inverse conversion, so a change to it must be matched in the inverse.
 */
#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.h"
#include "platform/engine/Action.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Scheduler.h"

namespace engine {

Node::~Node() {
    ActionManager& actions = ActionManager::Instance();
    actions.RemoveAllActionsFromTarget(this);
    // Lifts the pause OnExit made, after the actions are removed so that none of them starts
    // again.
    actions.ResumeTarget(this);
    // The children's own actions go on: whoever else holds a child keeps it as it was.
    RemoveAllChildren(false);
}

void Node::AddChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) {
        ENGINE_LOG(logkit::LEVEL_WARN, "node: a %s cannot be added as a child", child ? "node itself" : "null node");
        return;
    }
    // A child is never moved implicitly: it must be removed from its old parent first, which keeps
    // it in one child list at a time.
    if (child->m_parent) {
        ENGINE_LOG(logkit::LEVEL_WARN, "node: the child already has a parent, not added");
        return;
    }
    // This reference belongs to the child list; Detach or RemoveAllChildren gives it back.
    child->Retain();
    child->m_parent = this;
    child->m_zOrder = zOrder;
    // Without a tag argument the child keeps the tag it already has.
    if (tag != kNoTag) child->m_tag = tag;
    // Keeps the list sorted by z-order, with a newcomer after its equals: adding z 0 to children
    // at 0, 0 and 1 puts it third.
    const auto at = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                                     [](int z, const Node* n) { return z < n->m_zOrder; });
    m_children.insert(at, child);
    // Under a node that is not running the child waits, and enters when this node's OnEnter
    // reaches it.
    if (m_running) {
        child->OnEnter();
        child->OnEnterTransitionDidFinish();
    }
}

void Node::Detach(Node* child, bool cleanup) {
    // Held until it is out: its exit hooks may drop the last other reference.
    RefPtr<Node> keep(child);
    // The exit hooks run while the child is still linked, so they can reach its parent.
    if (child->m_running) {
        child->OnExitTransitionDidStart();
        child->OnExit();
    }
    if (cleanup) child->Cleanup();
    // Looked up only now, because the hooks may have changed the list and made an earlier iterator
    // invalid.
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) return;  // a hook took it out already
    m_children.erase(found);
    child->m_parent = nullptr;
    // Gives back the list's reference; the local one delays destruction until this function
    // returns.
    child->Release();
}

void Node::RemoveChild(Node* child, bool cleanup) {
    // Compares pointers only, so null or another node's child is ignored without being touched.
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end()) return;
    Detach(child, cleanup);
}

void Node::RemoveFromParent(bool cleanup) {
    // If the parent held the last reference, this node is destroyed by the time the call returns;
    // nothing here may use a member after it.
    if (m_parent) m_parent->RemoveChild(this, cleanup);
}

void Node::RemoveAllChildren(bool cleanup) {
    // Taken out first: a child's destructor must not find itself still listed.
    std::vector<Node*> children;
    // With the list already empty, a hook that calls RemoveChild on one of these finds nothing, so
    // each reference is released just once.
    children.swap(m_children);
    for (Node* child : children) {
        if (child->m_running) {
            child->OnExitTransitionDidStart();
            child->OnExit();
        }
        if (cleanup) child->Cleanup();
        child->m_parent = nullptr;
        child->Release();
    }
}

bool Node::IsVisibleWithAncestors() const {
    for (const Node* node = this; node; node = node->m_parent)
        if (!node->m_visible) return false;
    return true;
}

namespace {

uint8_t Multiply(uint8_t a, uint8_t b) {
    // Adding 127 rounds to the nearest value: 100 times 130 is 13000, or 50.98 after division by
    // 255, and gives 51. 255 leaves the other factor unchanged.
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

}  // namespace

Color3B Node::GetDisplayedColor() const {
    Color3B shown = m_color;
    // Stops at the first ancestor that does not cascade; those above it have no effect even if
    // they cascade themselves.
    for (const Node* node = m_parent; node && node->m_cascadeColor; node = node->m_parent)
        shown = Color3B{Multiply(shown.r, node->m_color.r), Multiply(shown.g, node->m_color.g),
                        Multiply(shown.b, node->m_color.b)};
    return shown;
}

uint8_t Node::GetDisplayedOpacity() const {
    uint8_t shown = m_opacity;
    // An opacity of 128 under a cascading parent of 128 shows as 64.
    for (const Node* node = m_parent; node && node->m_cascadeOpacity; node = node->m_parent)
        shown = Multiply(shown, node->m_opacity);
    return shown;
}

namespace {

double Radians(float degrees) {
    return static_cast<double>(degrees) * std::numbers::pi / 180.0;
}

float Tangent(float degrees) {
    return degrees == 0.0f ? 0.0f : static_cast<float>(std::tan(Radians(degrees)));
}

// Clockwise in a space whose y runs up; back with the negated angle.
Point Turn(const Point& p, float degrees) {
    if (degrees == 0.0f) return p;
    const float c = static_cast<float>(std::cos(Radians(degrees))), s = static_cast<float>(std::sin(Radians(degrees)));
    // At 90 degrees (1, 0) goes to about (0, -1), from right to down.
    return Point{c * p.x + s * p.y, c * p.y - s * p.x};
}

}  // namespace

Point Node::ConvertToParentSpace(const Point& local) const {
    const Point anchor{m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
    Point origin = m_position;
    // The position normally places the anchor; with this flag it places the unscaled, unturned
    // bottom left. For a 100 by 50 node at (200, 100) with anchor (0.5, 0.5), local (0, 0) lands
    // on (150, 75) without the flag and on (200, 100) with it.
    if (m_ignoreAnchorForPosition) origin = Point{origin.x + anchor.x, origin.y + anchor.y};
    const float dx = local.x - anchor.x, dy = local.y - anchor.y;
    // Both skews read the unskewed offsets, then scale and rotation follow. ConvertToNodeSpace
    // undoes exactly this order and relies on this form of the skew.
    const float x = dx + Tangent(m_skewX) * dy;
    const float y = dy + Tangent(m_skewY) * dx;
    const Point turned = Turn(Point{x * m_scaleX, y * m_scaleY}, m_rotation);
    return Point{origin.x + turned.x, origin.y + turned.y};
}

Point Node::ConvertToWorldSpace(const Point& local) const {
    Point point = local;
    for (const Node* node = this; node; node = node->m_parent) point = node->ConvertToParentSpace(point);
    return point;
}

Point Node::ConvertToNodeSpace(const Point& world) const {
    // Root first: each node undoes its own step from its parent's space.
    std::vector<const Node*> chain;
    for (const Node* node = this; node; node = node->m_parent) chain.push_back(node);
    Point point = world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node* node = *it;
        const float tx = Tangent(node->m_skewX), ty = Tangent(node->m_skewY);
        // The determinant of the skew step. It is zero when the two skews flatten the node to a
        // line, as at 45 degrees each: 1 - 1 * 1.
        const float determinant = 1.0f - tx * ty;
        // A node scaled or skewed to nothing has no inverse: everything lies on its origin.
        if (node->m_scaleX == 0.0f || node->m_scaleY == 0.0f || determinant == 0.0f) {
            point = Point{};
            continue;
        }
        // The anchor lands on the pivot; undo the rotation, the scale, then the skew,
        // around it.
        const Point anchor{node->m_anchorPoint.x * node->m_contentSize.width,
                           node->m_anchorPoint.y * node->m_contentSize.height};
        // The anchor has zero offset from itself, so skew, scale and rotation leave it alone and
        // this yields the origin, with m_ignoreAnchorForPosition already counted.
        const Point pivot = node->ConvertToParentSpace(anchor);
        const Point unturned = Turn(Point{point.x - pivot.x, point.y - pivot.y}, -node->m_rotation);
        const float x = unturned.x / node->m_scaleX, y = unturned.y / node->m_scaleY;
        // Solves the two skew equations for the offsets. With tx 0.5 and ty 0, the offset (10, 4)
        // was skewed to (12, 4), and 12 - 0.5 * 4 gives 10 again.
        point = Point{anchor.x + (x - tx * y) / determinant, anchor.y + (y - ty * x) / determinant};
    }
    return point;
}

namespace {

Rect Spanning(const Point& a, const Point& b) {
    // A negative scale or a half turn can swap the corners; sorting them keeps the size from going
    // negative. (5, 2) and (1, 8) give origin (1, 2) and size 4 by 6.
    const float left = std::min(a.x, b.x);
    const float bottom = std::min(a.y, b.y);
    return Rect{Point{left, bottom}, Size{std::max(a.x, b.x) - left, std::max(a.y, b.y) - bottom}};
}

}  // namespace

Rect Node::BoundingBox() const {
    return Spanning(ConvertToParentSpace(Point{}),
                    ConvertToParentSpace(Point{m_contentSize.width, m_contentSize.height}));
}

Rect Node::ScreenRect() const {
    return Spanning(ConvertToWorldSpace(Point{}),
                    ConvertToWorldSpace(Point{m_contentSize.width, m_contentSize.height}));
}

Node* Node::ChildByTag(int tag) const {
    // Searches direct children only; of several with the tag, the first in z-order is returned.
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

void Node::ForEachChild(void (Node::*hook)()) {
    // Works on a copy that holds references, because a hook may add, remove or release children.
    // The parent test then skips a child that an earlier hook took away.
    std::vector<RefPtr<Node>> children;
    children.reserve(m_children.size());
    for (Node* child : m_children) children.emplace_back(child);
    for (const RefPtr<Node>& child : children)
        if (child->m_parent == this) ((*child).*hook)();
}

void Node::OnEnter() {
    ForEachChild(&Node::OnEnter);
    Scheduler::Instance().ResumeTarget(this);
    ActionManager::Instance().ResumeTarget(this);
    // Set last, so the children have entered before this node counts as running.
    m_running = true;
}

void Node::OnEnterTransitionDidFinish() {
    ForEachChild(&Node::OnEnterTransitionDidFinish);
}

void Node::OnExitTransitionDidStart() {
    ForEachChild(&Node::OnExitTransitionDidStart);
}

void Node::OnExit() {
    Scheduler::Instance().PauseTarget(this);
    ActionManager::Instance().PauseTarget(this);
    // Cleared before the children leave, so a child added here by one of their exit hooks is not
    // entered.
    m_running = false;
    ForEachChild(&Node::OnExit);
}

void Node::Cleanup() {
    // Leaving the tree only pauses actions and scheduled calls; this drops them for good, here and
    // in all descendants.
    ActionManager::Instance().RemoveAllActionsFromTarget(this);
    Scheduler& scheduler = Scheduler::Instance();
    const bool paused = scheduler.IsTargetPaused(this);
    scheduler.UnscheduleAllForTarget(this);
    // Still off the running tree: what is scheduled on it next waits for its entry.
    if (paused) scheduler.PauseTarget(this);
    // Walks the list itself and not a copy, so cleaning up a child must not add or remove children
    // of this node.
    for (Node* child : m_children) child->Cleanup();
}

Action* Node::RunAction(Action* action) {
    if (!action) return nullptr;
    ActionManager::Instance().AddAction(action, this);
    return action;
}

void Node::StopAction(Action* action) {
    // An action running on another node is ignored, so a node can stop only its own.
    if (action && action->Target() == this) ActionManager::Instance().RemoveAction(action);
}

void Node::StopAllActions() {
    ActionManager::Instance().RemoveAllActionsFromTarget(this);
}

size_t Node::NumberOfRunningActions() const {
    return ActionManager::Instance().NumberOfRunningActionsInTarget(this);
}

}  // namespace engine
