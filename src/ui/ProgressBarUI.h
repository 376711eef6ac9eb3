// A bar that shows a value against a maximum by shrinking one child, the bar ("ctrl",
// any node), along its width or, with the layout's "vertical" set, its height. The
// bar's full size is what the layout gave it, taken at the first update; later
// updates scale from it whatever the bar's size is then. The loading dialog, the hero
// panel and the selectors' travel and mana bars use it.
//
// percent = value x 100 / max (a max of 1 or less counts as 1), kept within 0 to 100
// (a result that is not a number shows full); the bar hides at 0. A drag receiver, when
// one is set, hears touches that begin or move on the layer as a percentage of the
// bar's full width from its left edge.
#pragma once

#include <string>

#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Size.h"
#include "platform/engine/StandardLoaders.h"
#include "platform/engine/Touch.h"

class ProgressBarUILayer;

class ProgressBarDragReceiver {
public:
    virtual ~ProgressBarDragReceiver() = default;
    virtual void progressBarDragged(ProgressBarUILayer* bar, float percent) = 0;
};

class ProgressBarUILayer : public engine::Layer,
                           public engine::LayoutMemberAssigner,
                           public engine::LayoutSelectorResolver {
public:
    ProgressBarUILayer();
    static engine::RefPtr<ProgressBarUILayer> create() { return engine::MakeRef<ProgressBarUILayer>(); }

    void updateProgressBar(float value, float max);
    // The percentage the last update showed.
    float Percent() const { return m_percent; }

    engine::Node* Bar() const { return m_ctrl.Get(); }
    const engine::Size& FullSize() const { return m_fullSize; }
    bool IsVertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    ProgressBarDragReceiver* DragReceiver() const { return m_dragReceiver; }
    void SetDragReceiver(ProgressBarDragReceiver* receiver) { m_dragReceiver = receiver; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;

private:
    // Tells the receiver where the touch is; false without a receiver or a bar.
    bool Drag(engine::Touch* touch);

    engine::RefPtr<engine::Node> m_ctrl;
    engine::Size m_fullSize;
    bool m_sizeTaken = false;
    bool m_vertical = false;
    float m_percent = 0.0f;
    ProgressBarDragReceiver* m_dragReceiver = nullptr;
};

// Reads "vertical" besides the layer's properties.
class ProgressBarUILoader : public engine::LayerLoader {
public:
    ProgressBarUILoader();
    static engine::RefPtr<engine::NodeLoader> loader() { return engine::MakeRef<ProgressBarUILoader>(); }
    engine::RefPtr<engine::Node> CreateNode() override { return ProgressBarUILayer::create(); }
};
