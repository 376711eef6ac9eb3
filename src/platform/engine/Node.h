// The engine's scene-graph node: a reference-counted object with a place, a size, an
// anchor, a scale and children, and the actions that run on it. A parent holds one
// reference on each child; a node that goes stops its actions and lets its children
// go. Drawing comes with the renderer; here a node is the bookkeeping it draws from.
//
// Geometry: a node's own space has its origin at the bottom left of its content. Its
// position is where its anchor sits in the parent's space, or, for a node that ignores
// the anchor for its position (layers and scenes), where its bottom left sits; the
// scale pivots on the anchor either way. The screen is the space of the tree's root:
// points from the bottom left of the window, as touches and the mouse report them.
//
// Scale, skew and rotation: the scale may differ between the axes (a negative one
// mirrors); a skew of a degrees on x leans the node's vertical lines by a (x grows by
// tan(a) for each point of y), on y its horizontal ones; the rotation turns the node
// clockwise. All pivot on the anchor: the skew applies first, then the scale, then the
// rotation.
//
// Colour and opacity: a node has its own, and shows its own times what its parent
// shows when the parent cascades them (each 255 is "unchanged"), so fading or tinting a
// panel fades or tints everything in it. Nodes cascade both unless told not to.
//
// A node is running while it is in the tree of the running scene. The director and
// the parents tell it so through four hooks, each passed down to the children:
// OnEnter when it joins the running scene, OnEnterTransitionDidFinish when its scene's
// entry transition has ended (at once when there is none), OnExitTransitionDidStart
// when its scene begins to go, and OnExit when it leaves. A node that leaves pauses
// its actions and timers, and one that enters resumes them. Overrides call the base
// first on entry (the children are running by then) and last on exit.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Object.h"
#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Size.h"

namespace engine {

class Action;

class Node : public Object {
public:
    static constexpr int kNoTag = -1;

    Node() = default;
    ~Node() override;

    static RefPtr<Node> Create() { return MakeRef<Node>(); }

    // Children are kept by z order, and in the order they were added within one z
    // order. A child that already has a parent, a null child or the node itself is
    // refused with a warning. A child added to a running node enters at once.
    void AddChild(Node* child, int zOrder = 0, int tag = kNoTag);
    // Lets the child go (which may destroy it); a node that is not a child is ignored.
    // A running child exits first; with cleanup its actions and timers, and its
    // children's, are stopped for good.
    void RemoveChild(Node* child, bool cleanup = true);
    // Leaves the parent; the parent's reference goes, so a caller that keeps using
    // the node must hold one of its own.
    void RemoveFromParent(bool cleanup = true);
    void RemoveAllChildren(bool cleanup = true);
    const std::vector<Node*>& Children() const { return m_children; }
    size_t ChildrenCount() const { return m_children.size(); }
    Node* Parent() const { return m_parent; }
    // The first child with the tag, or null.
    Node* ChildByTag(int tag) const;

    // In points, in the parent's space.
    const Point& GetPosition() const { return m_position; }
    void SetPosition(const Point& position) { m_position = position; }
    // The node's own extent in points; a sprite takes its frame's untrimmed size.
    const Size& GetContentSize() const { return m_contentSize; }
    // Nodes whose parts follow their size (scale-9 pictures, buttons) redo them here.
    virtual void SetContentSize(const Size& size) { m_contentSize = size; }
    // Where the position sits in the node, as fractions of its size.
    const Point& GetAnchorPoint() const { return m_anchorPoint; }
    void SetAnchorPoint(const Point& anchor) { m_anchorPoint = anchor; }
    // The horizontal scale; SetScale sets both.
    float GetScale() const { return m_scaleX; }
    void SetScale(float scale) { m_scaleX = m_scaleY = scale; }
    float GetScaleX() const { return m_scaleX; }
    void SetScaleX(float scale) { m_scaleX = scale; }
    float GetScaleY() const { return m_scaleY; }
    void SetScaleY(float scale) { m_scaleY = scale; }
    // In degrees.
    float GetSkewX() const { return m_skewX; }
    void SetSkewX(float degrees) { m_skewX = degrees; }
    float GetSkewY() const { return m_skewY; }
    void SetSkewY(float degrees) { m_skewY = degrees; }
    // In degrees, clockwise.
    float GetRotation() const { return m_rotation; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // Whether the node and every ancestor are visible: what the player can see of it.
    bool IsVisibleWithAncestors() const;
    bool IsIgnoreAnchorPointForPosition() const { return m_ignoreAnchorForPosition; }
    void SetIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorForPosition = ignore; }

    // A point of the node's own space in its parent's space, and in the screen's.
    Point ConvertToParentSpace(const Point& local) const;
    Point ConvertToWorldSpace(const Point& local) const;
    // A point of the screen in the node's own space.
    Point ConvertToNodeSpace(const Point& world) const;
    // The node's content as a rectangle in its parent's space, and on the screen.
    Rect BoundingBox() const;
    Rect ScreenRect() const;

    const Color3B& GetColor() const { return m_color; }
    virtual void SetColor(const Color3B& color) { m_color = color; }
    uint8_t GetOpacity() const { return m_opacity; }
    virtual void SetOpacity(uint8_t opacity) { m_opacity = opacity; }
    bool IsCascadeColorEnabled() const { return m_cascadeColor; }
    void SetCascadeColorEnabled(bool cascade) { m_cascadeColor = cascade; }
    bool IsCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void SetCascadeOpacityEnabled(bool cascade) { m_cascadeOpacity = cascade; }
    // What is drawn: the own values times the ones the ancestors pass down.
    Color3B GetDisplayedColor() const;
    uint8_t GetDisplayedOpacity() const;

    // Whatever the node's owner attaches to it (a model object a control stands for);
    // not owned, never touched by the engine.
    void* GetUserData() const { return m_userData; }
    void SetUserData(void* data) { m_userData = data; }
    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    int GetZOrder() const { return m_zOrder; }

    virtual void OnEnter();
    virtual void OnEnterTransitionDidFinish();
    virtual void OnExitTransitionDidStart();
    virtual void OnExit();
    bool IsRunning() const { return m_running; }
    // Stops the actions and timers of the node and of its whole subtree.
    void Cleanup();

    // Starts an action on this node through the action manager, which holds it
    // until it is done or stopped. Returns the action; null is ignored.
    Action* RunAction(Action* action);
    void StopAction(Action* action);
    void StopAllActions();
    size_t NumberOfRunningActions() const;

private:
    // Calls the hook on each child that is still a child when its turn comes; the
    // children are held meanwhile, so a hook may add or remove others.
    void ForEachChild(void (Node::*hook)());
    void Detach(Node* child, bool cleanup);

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    Point m_position;
    Size m_contentSize;
    Point m_anchorPoint{0.5f, 0.5f};
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_skewX = 0.0f;
    float m_skewY = 0.0f;
    float m_rotation = 0.0f;
    bool m_visible = true;
    bool m_ignoreAnchorForPosition = false;
    bool m_running = false;
    Color3B m_color;
    uint8_t m_opacity = 255;
    bool m_cascadeColor = true;
    bool m_cascadeOpacity = true;
    void* m_userData = nullptr;
    int m_tag = kNoTag;
    int m_zOrder = 0;
};

}  // namespace engine
