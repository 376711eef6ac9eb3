// The root of a screen's node tree: the director runs one scene at a time and keeps
// the scenes beneath it on its stack. A scene takes the design size as its own when
// it is made and again, from the director, whenever the screen's orientation or size
// changes.
#pragma once

#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"

namespace engine {

class Scene : public Node {
public:
    Scene();

    static RefPtr<Scene> Create() { return MakeRef<Scene>(); }

    // Called on every scene of the director's stack, bottom first, after the screen
    // changed; the scene has its new size by then.
    virtual void OnScreenChanged() {}
};

}  // namespace engine
