/*
 * Builds the black cover at construction; the scene owns it as a child and m_cover only points to
 * it.
 */
#include "ui/RotatableScene.h"

RotatableScene::RotatableScene() {
    engine::RefPtr<engine::LayerColor> cover = engine::LayerColor::Create(engine::Color4B{0, 0, 0, 255}, 2048, 2048);
    AddChild(cover.Get(), kCoverZOrder);
    cover->SetPosition(engine::Point{0, 0});
    cover->SetOpacity(0);
    m_cover = cover.Get();
}
