// A slider for a whole number between a minimum and a maximum: a track
// ("background") that takes touches and drags, a filled bar ("ctrl") whose width
// shows the value, and two step buttons ("upbtn", "downbtn"; selectors "onUp",
// "onDown"). Its owner sets the range and a starting value and calls update(); the
// delegate hears of each change the player makes, before the bar is redrawn.
//
// A touch at x on a track of width w from left l, with step = w / (max - min), gives
// min + (x - step / 2 - l) / step + 1, truncated toward zero and kept in range. The
// bar's full size is what the layout gave it, taken at the first update. A slider
// whose maximum is at or below its minimum holds the minimum, hides its bar and
// ignores touches; its buttons still tell the delegate.
#pragma once

#include <string>

#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Size.h"
#include "platform/engine/StandardLoaders.h"
#include "platform/engine/Touch.h"
#include "ui/RootLayers.h"

class SliderUILayer;

class SliderDelegate {
public:
    virtual ~SliderDelegate() = default;
    virtual void sliderDidChanged(SliderUILayer* slider) = 0;
};

class SliderUILayer : public engine::Layer, public engine::LayoutMemberAssigner, public engine::LayoutSelectorResolver {
public:
    SliderUILayer();
    static engine::RefPtr<SliderUILayer> create() { return engine::MakeRef<SliderUILayer>(); }

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Value() const { return m_value; }
    void SetMin(int min) { m_min = min; }
    void SetMax(int max) { m_max = max; }
    void SetValue(int value) { m_value = value; }
    SliderDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(SliderDelegate* delegate) { m_delegate = delegate; }
    const engine::Size& FullSize() const { return m_fullSize; }

    // Redraws the bar.
    void update();
    void onUp(engine::Object* sender);
    void onDown(engine::Object* sender);
    // The value a touch at a point of the screen gives; the minimum without a track or range.
    int ValueAt(const engine::Point& world) const;

    engine::Scale9Sprite* Bar() const { return m_ctrl.Get(); }
    engine::Scale9Sprite* Track() const { return m_background.Get(); }
    engine::MenuItem* UpButton() const { return m_up.Get(); }
    engine::MenuItem* DownButton() const { return m_down.Get(); }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;

private:
    bool HasRange() const { return m_max > m_min; }
    void Change(int value);

    int m_min = 0;
    int m_max = 0;
    int m_value = 0;
    engine::Size m_fullSize;
    SliderDelegate* m_delegate = nullptr;
    engine::RefPtr<engine::Scale9Sprite> m_ctrl;
    engine::RefPtr<engine::Scale9Sprite> m_background;
    engine::RefPtr<engine::MenuItem> m_up;
    engine::RefPtr<engine::MenuItem> m_down;
};

using SliderUILoader = UILayerLoader<SliderUILayer>;
