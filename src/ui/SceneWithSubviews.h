// A scene that holds a stack of views: its own screen at the bottom, and above it each
// modal dialog or modal screen opened on it (the modal stack). View i, counting from
// 0 at the bottom, has its root layer at z-order 2i + 3; every view above the bottom
// one has a black dimming layer of alpha 128 the size of the window directly below it,
// at 2i + 2, tagged with its z-order. Only the top view takes touches: a push
// withdraws the touch input of the view below (its mouse, keyboard and back-key
// registrations stay), a pop gives it back. The scene may hold children of its own
// outside the stack (the map view at z-order 0).
//
// A popped view's controller and layer are handed to the autorelease pool, so a
// button that closes its own view returns into living objects. Dialogs opened by the
// rules reach the stack only through the dialog manager (DialogViews.h), so the
// stack and the manager's dialogs never differ.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefPtr.h"
#include "ui/RotatableScene.h"
#include "ui/ViewController.h"

struct SubviewEntry {
    engine::RefPtr<ViewController> controller;
    // Null while the view is cleaned up (onViewCleanup) or could not be rebuilt.
    engine::RefPtr<engine::Layer> layer;
    int zOrder = 0;
};

class SceneWithSubviews : public RotatableScene {
public:
    static constexpr engine::Color4B kDimColor{0, 0, 0, 128};
    static constexpr int ZOrderOfView(size_t index) { return 2 * static_cast<int>(index) + 3; }

    SceneWithSubviews() = default;
    // The open views' controllers leave their dispatchers and are let go.
    ~SceneWithSubviews() override;

    // Puts a view on top: dims what is below, centres the layer in the window, adds it
    // at its z-order, registers the controller (onEnter, whether or not the scene
    // runs) and withdraws touch input from the view below. A null layer or controller
    // is refused with an error.
    virtual void PushSubview(engine::Layer* layer, ViewController* controller);
    // Takes the top view off: its dimming layer and its layer go, its controller's
    // onExit and Cleanup run, and the new top view gets touch input back and is
    // shown. An empty stack logs an error.
    virtual void PopSubview();

    // Rebuilds every view's layer in place, bottom first, at the same z-orders, centred
    // again; the dimming layers stay, no controller enters or exits. The covered views'
    // new layers get no touch input.
    void reloadAllViews();
    // Takes the view's layer off and runs its Cleanup; the view keeps its place.
    void onViewCleanup(ViewController* controller);
    // Builds the view's layer anew at its z-order, where its controller places it.
    void onViewReloaded(ViewController* controller);
    // Puts a layer the controller has already built in place of its view's layer, at
    // the same z-order.
    void ReplaceViewLayer(ViewController* controller, engine::Layer* layer);
    // Drops every texture nothing uses any more.
    void CollectGarbage();
    // Closes every view above the scene's own screen: the dialog manager closes its
    // dialogs without firing their callbacks (freeing them), and any view pushed
    // without a dialog is popped. For a scene that comes back to a stack it left.
    void CloseModalViews();

    const std::vector<SubviewEntry>& Subviews() const { return m_subviews; }
    size_t SubviewCount() const { return m_subviews.size(); }
    ViewController* TopController() const { return m_subviews.empty() ? nullptr : m_subviews.back().controller.Get(); }

    // A scene entering the running scene registers every layer in it: the covered
    // views' touch input is withdrawn again.
    void OnEnter() override;

private:
    SubviewEntry* Find(const ViewController* controller);
    void Centre(engine::Layer& layer) const;
    void DisableCovered();

    std::vector<SubviewEntry> m_subviews;
};

// Withdraws a layer and every layer inside it from touch input.
void disable_node(engine::Layer* layer, bool flag);
// Gives a layer and every layer inside it their touch input back (those whose touch
// input is on, in the running scene); with the flag the layer is also shown.
void enable_node(engine::Layer* layer, bool flag);
