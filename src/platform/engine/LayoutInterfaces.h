// What the owner of a layout, and the nodes in it, offer the layout reader
// (LayoutReader.h). A node naming a member is handed to the nearest node above it
// that assigns members, then to the next, and last to the layout's owner, until one
// takes it; a menu item naming a handler gets the first handler of that name that the
// nodes above it, then the owner, resolve. A widget thus binds the parts of itself
// that its layout names, and its owner everything else.
#pragma once

#include <string>

#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"

namespace engine {

class LayoutMemberAssigner {
public:
    virtual ~LayoutMemberAssigner() = default;
    // True when the name is one of the assigner's members. A member of a kind it
    // cannot take is still its member: it reports that and keeps nothing.
    virtual bool onAssignLayoutMember(const std::string& name, Node* node) = 0;
};

class LayoutSelectorResolver {
public:
    virtual ~LayoutSelectorResolver() = default;
    // The handler of that name, or null; the resolver is then the item's target, so
    // it must be an engine object.
    virtual MenuHandler onResolveMenuSelector(const std::string& name) = 0;
};

class AnimationManager;

class AnimationManagerDelegate {
public:
    virtual ~AnimationManagerDelegate() = default;
    // A named sequence of the layout has played to its end.
    virtual void completedAnimationSequenceNamed(const std::string& name) = 0;
};

}  // namespace engine
