// The base of every scene of the game: a scene that hears when the window's
// orientation or size changes. It carries a black cover the size of any screen at
// z-order 1000, fully transparent, over everything it shows.
#pragma once

#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"

class RotatableScene : public engine::Scene {
public:
    static constexpr int kCoverZOrder = 1000;

    RotatableScene();

    // The window's orientation or size has changed (the director tells every stacked
    // scene), or the scene's entry transition has ended for a scene that lays itself
    // out then. The scene's size is the new one by now.
    virtual void OnRotationChanged() {}
    // Before a rotation; nothing asks for it yet.
    virtual void WillRotate() {}

    void OnScreenChanged() override { OnRotationChanged(); }

    engine::LayerColor* RotationCover() const { return m_cover; }

private:
    engine::LayerColor* m_cover;  // a child: the scene holds it
};
