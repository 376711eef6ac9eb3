// A vertical scroll bar for a scroll view: a track ("background") with a thumb
// ("ctrl") whose length shows the visible share of the content, and two step buttons
// ("upbtn", "downbtn"; selectors "onScrollUp", "onScrollDown"). It is the view's
// delegate: each scroll moves the thumb. Dragging the thumb scrolls the content, a tap
// on the track brings the thumb's centre under it, a step moves the content a tenth
// of its range and a held button moves the thumb 100 points a second.
//
// Measures are in points: the thumb is at least 50 high and runs between 3 points
// inside either end of the track; position 0 is the lowest offset (the top of the
// content, the thumb at the top), 1 the highest. The bar shows only while the
// content is higher than the view. A bar without its parts, or without a view, does
// nothing, and it never divides by a free run or a view height of 0.
#pragma once

#include <string>

#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/StandardLoaders.h"
#include "platform/engine/Touch.h"

class ScrollBarUILayer : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver,
                         public engine::ScrollViewDelegate {
public:
    static constexpr float kMinThumb = 50.0f;
    // Between the track's ends and the thumb's farthest places, both ends together.
    static constexpr float kEnds = 6.0f;
    static constexpr float kHeldSpeed = 100.0f;
    static constexpr float kStepShare = 0.1f;

    ScrollBarUILayer();
    ~ScrollBarUILayer() override;
    static engine::RefPtr<ScrollBarUILayer> create() { return engine::MakeRef<ScrollBarUILayer>(); }

    engine::ScrollView* GetScrollView() const { return m_scrollView.Get(); }
    // The view it controls (it stays the view's delegate only once the owner says so).
    void SetScrollView(engine::ScrollView* view);
    bool IsVertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }

    // Places and sizes the thumb from the view.
    void updateFromScrollview();
    // Moves the view's content to follow the thumb.
    void updateFromCtrlPos();
    // Moves the thumb up by how far the target is above the grab point (in the thumb's
    // space), then the content after it.
    void scrollPointToPoint(const engine::Point& grab, const engine::Point& target);
    void onScrollUp(engine::Object* sender);
    void onScrollDown(engine::Object* sender);

    float ViewHeight() const { return m_viewHeight; }
    float ContentHeight() const { return m_contentHeight; }
    float Position() const { return m_position; }
    engine::Scale9Sprite* Thumb() const { return m_ctrl.Get(); }
    engine::Scale9Sprite* Track() const { return m_background.Get(); }
    engine::MenuItem* UpButton() const { return m_up.Get(); }
    engine::MenuItem* DownButton() const { return m_down.Get(); }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void OnEnter() override;
    void Update(float dt) override;

private:
    float Bottom() const;
    void Step(float share);

    engine::RefPtr<engine::Scale9Sprite> m_ctrl;
    engine::RefPtr<engine::Scale9Sprite> m_background;
    engine::RefPtr<engine::MenuItem> m_up;
    engine::RefPtr<engine::MenuItem> m_down;
    bool m_vertical = false;
    float m_viewHeight = 0.0f;
    float m_contentHeight = 0.0f;
    float m_position = 0.0f;
    engine::Point m_grab;
    engine::RefPtr<engine::ScrollView> m_scrollView;
};

// Reads "vertical" besides the layer's properties.
class ScrollBarUILoader : public engine::LayerLoader {
public:
    ScrollBarUILoader();
    static engine::RefPtr<engine::NodeLoader> loader() { return engine::MakeRef<ScrollBarUILoader>(); }
    engine::RefPtr<engine::Node> CreateNode() override { return ScrollBarUILayer::create(); }
};
