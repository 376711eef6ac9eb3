// Layout loading for every screen, dialog and widget. The shared node-class registry
// holds the engine's standard classes and the game's own, registered once; a layout
// file (its path from constructLayoutName) is read into a node tree bound to an owner:
// the nodes the layout names become the owner's members, its buttons call the owner's
// handlers, and widgets inside bind their own parts (engine/LayoutReader.h).
//
// Layout units are scaled by the device's layout coefficients (DeviceMgr), those of an
// HD device with the force-HD option; warnings about a file go to the "vd" group and a
// file that gives no tree is one critical line there. Labels' text keys are the game's
// texts (gTextMgr).
#pragma once

#include <string>
#include <vector>

#include "core/WideString.h"
#include "platform/engine/AnimationManager.h"
#include "platform/engine/MessageBox.h"
#include "platform/engine/Node.h"
#include "platform/engine/NodeLoaderLibrary.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"

class CommonNodeLibrary {
public:
    // The game's node classes, in the order they are registered: their layout names,
    // and the loader of each class built so far (null for a class still to come).
    struct GameClass {
        const char* layoutName;
        engine::RefPtr<engine::NodeLoader> (*loader)();
    };
    static const std::vector<GameClass>& GameClasses();

    // The shared registry, made and filled on first use, kept for the run.
    static engine::NodeLoaderLibrary* library();

    static engine::RefPtr<engine::NodeLoaderLibrary> m_pSharedLibrary;
};

// The tree of the layout file at the path bound to the owner, or null after the
// critical "couldn't load node from file: %s".
engine::RefPtr<engine::Node> LoadNodeFromLayout(const iWideString& path, engine::Object* owner, bool forceHD = false);
// The same, handing back the layout's animation manager (whether or not there is a
// tree), which lives while the caller holds it.
engine::RefPtr<engine::Node> LoadNodeFromLayout(const iWideString& path, engine::Object* owner,
                                                engine::RefPtr<engine::AnimationManager>& animationManager);

// Where a binding was asked for, for the "Assert error" box.
struct LayoutPlace {
    const char* file;
    const char* function;
    int line;
};
#define VD_LAYOUT_PLACE (::LayoutPlace{__FILE__, __func__, __LINE__})

// Binds an offered member to a slot when the names match: true then. A node of
// another kind than the slot's is reported with the "Assert error" box and the slot
// stays empty.
template <class T>
bool BindLayoutMember(const std::string& offered, engine::Node* node, const char* name, engine::RefPtr<T>& slot,
                      const LayoutPlace& place) {
    if (offered != name) return false;
    T* typed = dynamic_cast<T*>(node);
    if (!typed) {
        engine::AssertBox(place.file, place.function, place.line);
        slot.Reset();
        return true;
    }
    slot = engine::RefPtr<T>(typed);
    return true;
}
