/*
 * Keeps a stack of views, each a controller with its root layer, and moves touch input to
 * whichever view is on top. Push and pop change m_subviews together with the scene's children,
 * while the reload methods swap a view's layer and leave its place in the stack alone. The z-order
 * ties the parts together: it is remembered in the entry while a layer is away, and the dimming
 * layer is found by it. Layers that enter a running scene register for touches by themselves, so
 * each path that adds one withdraws the covered views again.
 */
#include "ui/SceneWithSubviews.h"

#include <utility>

#include "core/Log.h"
#include "game/DialogManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/TouchDispatcher.h"

namespace {

// Lives until the end of the frame: whoever is on the stack below may still use it.
template <class T>
void Discard(engine::RefPtr<T>& held) {
    // Detach gives up the reference without releasing it, and the pool takes it over; the holder
    // is null afterwards, and an empty holder is left as it is.
    if (T* object = held.Detach()) object->Autorelease();
}

// Visits the node itself before its descendants. The node must not be null, which both callers
// check.
template <class Visit>
void ForEachLayer(engine::Node* node, const Visit& visit) {
    if (auto* layer = dynamic_cast<engine::Layer*>(node)) visit(*layer);
    // A copy: a visit may change the children.
    const std::vector<engine::Node*> children = node->Children();
    for (engine::Node* child : children) ForEachLayer(child, visit);
}

}  // namespace

// Only the dispatcher registrations go. The layers' own touch-enabled state is left as it was, and
// enable_node relies on it to know which ones to register again.
void disable_node(engine::Layer* layer, bool flag) {
    (void)flag;
    if (!layer) return;
    engine::TouchDispatcher& touches = engine::Director::Instance().GetTouchDispatcher();
    // Through plain nodes too: a control inside one would otherwise take touches under
    // a dialog.
    ForEachLayer(layer, [&](engine::Layer& each) { touches.removeDelegate(&each); });
}

// The flag decides only whether the layer is shown; touch input is given back either way.
void enable_node(engine::Layer* layer, bool flag) {
    if (!layer) return;
    if (flag) layer->SetVisible(true);
    ForEachLayer(layer, [](engine::Layer& each) {
        if (each.IsTouchEnabled() && each.IsRunning()) each.RegisterWithTouchDispatcher();
    });
}

SceneWithSubviews::~SceneWithSubviews() {
    // Top view first, the same order in which pops would take them off.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) it->controller->onExit();
}

// The result points into m_subviews, so it must not be kept across a push or a pop. Null means
// that the controller is not on the stack.
SubviewEntry* SceneWithSubviews::Find(const ViewController* controller) {
    for (SubviewEntry& entry : m_subviews)
        if (entry.controller.Get() == controller) return &entry;
    return nullptr;
}

void SceneWithSubviews::Centre(engine::Layer& layer) const {
    const engine::Size& window = engine::Director::Instance().DesignSize();
    const engine::Size& size = layer.GetContentSize();
    // A 400 x 300 layer in a 1024 x 768 window goes to (312, 234).
    layer.SetPosition(
        engine::Point{window.width * 0.5f - size.width * 0.5f, window.height * 0.5f - size.height * 0.5f});
}

void SceneWithSubviews::DisableCovered() {
    // Written as i + 1 < size so that an empty stack does not wrap around; the last entry, the top
    // view, is left out.
    for (size_t i = 0; i + 1 < m_subviews.size(); ++i) disable_node(m_subviews[i].layer.Get(), true);
}

void SceneWithSubviews::PushSubview(engine::Layer* layer, ViewController* controller) {
    if (!layer || !controller) {
        LOG_ERROR("vd", "a view without a %s cannot be pushed", layer ? "controller" : "layer");
        return;
    }
    const size_t below = m_subviews.size();
    const engine::Size& window = engine::Director::Instance().DesignSize();
    if (below >= 1) {
        // For the second view, below is 1: its layer goes to z-order 5 and the dimming layer to 4.
        // The 4 is also the tag by which PopSubview finds it.
        const int dimZ = ZOrderOfView(below) - 1;
        engine::RefPtr<engine::LayerColor> dim = engine::LayerColor::Create(kDimColor, window.width, window.height);
        AddChild(dim.Get(), dimZ, dimZ);
        dim->SetPosition(engine::Point{0, 0});
    }
    Centre(*layer);
    AddChild(layer, ZOrderOfView(below));
    SubviewEntry entry;
    entry.controller = engine::RefPtr<ViewController>(controller);
    entry.layer = engine::RefPtr<engine::Layer>(layer);
    entry.zOrder = layer->GetZOrder();
    controller->onEnter();
    // Must come before the push_back, while back() is still the view being covered.
    if (below >= 1) disable_node(m_subviews.back().layer.Get(), true);
    m_subviews.push_back(std::move(entry));
}

void SceneWithSubviews::PopSubview() {
    if (m_subviews.empty()) {
        LOG_ERROR("vd", "no view to pop");
        return;
    }
    // The entry leaves the stack before onExit and Cleanup run, so they already see the stack
    // without it; the local keeps the controller and the layer alive meanwhile.
    SubviewEntry top = std::move(m_subviews.back());
    m_subviews.pop_back();
    // A view whose layer was cleaned up still has its dimming layer, and the remembered z-order
    // leads to it.
    const int zOrder = top.layer ? top.layer->GetZOrder() : top.zOrder;
    // The bottom view has no dimming layer; the scene's own children are not looked at.
    if (!m_subviews.empty())
        if (engine::Node* dim = ChildByTag(zOrder - 1)) RemoveChild(dim, true);
    if (top.layer) RemoveChild(top.layer.Get(), true);
    top.controller->onExit();
    top.controller->Cleanup();
    Discard(top.layer);
    Discard(top.controller);
    if (!m_subviews.empty()) enable_node(m_subviews.back().layer.Get(), true);
}

void SceneWithSubviews::reloadAllViews() {
    for (SubviewEntry& entry : m_subviews) {
        // Read before the layer is dropped. Storing it even when the rebuild fails lets a later
        // reload put the view back in its place.
        const int zOrder = entry.layer ? entry.layer->GetZOrder() : entry.zOrder;
        if (entry.layer) RemoveChild(entry.layer.Get(), true);
        Discard(entry.layer);
        entry.layer = entry.controller->ReloadNode();
        entry.zOrder = zOrder;
        if (!entry.layer) {
            LOG_ERROR("vd", "a view could not be rebuilt; it stays without a layer");
            continue;
        }
        Centre(*entry.layer);
        AddChild(entry.layer.Get(), zOrder);
    }
    // New layers register as they enter, the covered ones too.
    DisableCovered();
}

// The z-order is saved for the later reload. A second call finds no layer and does nothing.
void SceneWithSubviews::onViewCleanup(ViewController* controller) {
    SubviewEntry* entry = Find(controller);
    if (!entry || !entry->layer) return;
    entry->zOrder = entry->layer->GetZOrder();
    RemoveChild(entry->layer.Get(), true);
    entry->controller->Cleanup();
    Discard(entry->layer);
}

// Works with or without an earlier onViewCleanup, since the z-order comes from the entry and not
// from the layer.
void SceneWithSubviews::onViewReloaded(ViewController* controller) {
    SubviewEntry* entry = Find(controller);
    if (!entry) return;
    if (entry->layer) RemoveChild(entry->layer.Get(), true);
    Discard(entry->layer);
    entry->controller->Cleanup();
    entry->layer = entry->controller->ReloadNode();
    if (!entry->layer) {
        LOG_ERROR("vd", "a view could not be rebuilt; it stays without a layer");
        return;
    }
    AddChild(entry->layer.Get(), entry->zOrder);
    // Entering the scene may have registered the new layer, so it is withdrawn again unless its
    // view is on top.
    if (entry != &m_subviews.back()) disable_node(entry->layer.Get(), true);
}

// Unlike onViewReloaded, it calls neither Cleanup nor ReloadNode, because the controller has
// already built the layer.
void SceneWithSubviews::ReplaceViewLayer(ViewController* controller, engine::Layer* layer) {
    SubviewEntry* entry = Find(controller);
    if (!entry || !layer) return;
    if (entry->layer) {
        entry->zOrder = entry->layer->GetZOrder();
        RemoveChild(entry->layer.Get(), true);
    }
    Discard(entry->layer);
    entry->layer = engine::RefPtr<engine::Layer>(layer);
    AddChild(layer, entry->zOrder);
    if (entry != &m_subviews.back()) disable_node(layer, true);
}

void SceneWithSubviews::CollectGarbage() {
    engine::TextureCache::Instance().RemoveUnusedTextures();
}

void SceneWithSubviews::CloseModalViews() {
    if (m_subviews.size() < 2) return;
    // The manager's dialogs go first, so the loop below meets only views that no dialog owns.
    gDialogMgr.CloseAll();
    while (m_subviews.size() > 1) PopSubview();
}

void SceneWithSubviews::OnEnter() {
    // The base call comes first because it lets the layers register; withdrawing them earlier
    // would be undone.
    RotatableScene::OnEnter();
    DisableCovered();
}
