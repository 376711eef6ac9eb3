// The base of every screen and dialog controller. A controller is not a node: it owns
// the behaviour of a view, builds the view's root layer on demand (ReloadNode, any
// number of times while the view is open: rotation, language change, rebuild in
// place), names the sprite sheets the view needs, and takes the view's input.
//
// A controller is also the owner of the layouts it loads (UICommon.h): it takes the
// nodes they name as its members, resolves their buttons' handlers by name and hears
// when a named animation sequence has ended. The base takes no member and resolves
// no handler.
//
// The subview stack (SceneWithSubviews.h) opens a view by adding its layer to the
// scene and calling onEnter, which registers the controller with the touch (standard,
// priority 0), mouse (priority 0), keyboard and back-key dispatchers; closing it calls
// onExit, which removes all four, then Cleanup. Every input handler keeps the
// interfaces' default (nothing handled); a controller that must stay quiet under a
// dialog answers its enabled queries with gDialogMgr.IsEmpty().
#pragma once

#include <string>
#include <vector>

#include "core/WideString.h"
#include "platform/engine/KeyboardDispatcher.h"
#include "platform/engine/KeypadDispatcher.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MouseDispatcher.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Touch.h"

class ViewController : public engine::Object,
                       public engine::LayoutSelectorResolver,
                       public engine::AnimationManagerDelegate,
                       public engine::LayoutMemberAssigner,
                       public engine::TouchDelegate,
                       public engine::MouseDelegate,
                       public engine::KeyboardDelegate,
                       public engine::KeypadDelegate {
public:
    // The default answer of the resource lists.
    static const std::vector<iWideString> sm_emptyList;

    // Full sprite-sheet names (constructPlistName) and texture names
    // (constructTextureName) the view needs.
    virtual std::vector<iWideString> RequiredFrames() const { return sm_emptyList; }
    virtual std::vector<iWideString> RequiredTextures() const { return sm_emptyList; }

    virtual void onEnter();
    virtual void onExit();
    // A new root layer for the view each time; the caller takes the old one away.
    // Null when the view cannot be built (its layout is missing).
    virtual engine::RefPtr<engine::Layer> ReloadNode() = 0;
    // The view's layer has just been taken off: let go of what pointed into it.
    virtual void Cleanup() {}

    // Adds the sheets of RequiredFrames, in order, to the sprite-frame cache.
    void Preload() const;

    engine::MenuHandler onResolveMenuSelector(const std::string& name) override {
        (void)name;
        return nullptr;
    }
    void completedAnimationSequenceNamed(const std::string& name) override { (void)name; }
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override {
        (void)name;
        (void)node;
        return false;
    }
};
