// The map view drawn by the engine renderer on the recording GL table: the view bed
// with a renderer of its own (the view's drawer registered, its render textures made
// there), a device whose default map scale is 2.0 with 1024-pixel render textures, and
// the programs warmed up from the bundled shader files and given the made-up atlas. A frame draws a scene holding
// the view into a 1024 x 768 window; the draws of the view's own programs are read back
// by the buffers and programs they used.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mapview/MapViewBed.h"
#include "platform/engine/Scene.h"
#include "platform/gl/RecordingGl.h"
#include "platform/render/Renderer.h"
#include "support/FakeDevice.h"

namespace mapview_test {

class MapDrawBed : public MapViewBed {
protected:
    void SetUp() override {
        MapViewBed::SetUp();
        // A 2x device: no 4x art below 4096-pixel textures, so the default map scale is 2.
        testing_support::ProbeFakeDevice(1024, 768, 2048);
        gDeviceMgr.setSupportedScale(RESOLUTION_2X);
        ASSERT_EQ(gDeviceMgr.DefaultMapZoom(), 2.0f);
        ASSERT_EQ(gDeviceMgr.RenderTextureSize(), 1024);
        renderer = std::make_unique<render::Renderer>(fake);
        ASSERT_TRUE(renderer->Init());
        iWorldNode::RegisterDrawer(renderer->Drawers());
        view->SetRenderer(renderer.get());
        view->prewarmShaders();
        // What the render set-up gives, without its sprite tables (they would replace
        // the made-up atlas's): the default scale, and the atlas as every program's
        // one texture, under a GL name of the fake's.
        fake.GenTextures(1, &atlas);
        renderer->Textures().Adopt(sprites->Texture(), atlas, MapSpriteSet::kAtlasWidth, MapSpriteSet::kAtlasHeight);
        view->SetScale(gDeviceMgr.DefaultMapZoom());
        for (int s = 0; s < iWorldNode::SHADER_COUNT; ++s)
            view->SetShaderTextures(static_cast<iWorldNode::SHADER_TYPE>(s), {atlas});
        scene = engine::Scene::Create();
        scene->AddChild(view.Get());
    }
    void TearDown() override {
        // The view's pictures belong to the renderer: the view goes first.
        screens.reset();
        if (scene) scene->RemoveAllChildren();
        scene.Reset();
        view.Reset();
        MapViewBed::TearDown();
        renderer.reset();
    }

    // One frame of the window, its record alone kept.
    void DrawFrame() {
        fake.ClearRecord();
        renderer->BeginFrame(1024, 768, std::nullopt);
        renderer->DrawTree(*scene);
        renderer->EndFrame();
    }
    uint32_t ProgramOf(iWorldNode::SHADER_TYPE shader) const {
        const iWorldNode::ShaderRecord& record = view->Shader(shader);
        return record.program ? record.program->Name() : 0;
    }
    bool IsViewProgram(uint32_t program) const {
        for (int s = 0; s < iWorldNode::SHADER_COUNT; ++s)
            if (program != 0 && program == ProgramOf(static_cast<iWorldNode::SHADER_TYPE>(s))) return true;
        return false;
    }
    // The draws the view made with its programs, in order.
    std::vector<gl::RecordingGl::Draw> ViewDraws() const {
        std::vector<gl::RecordingGl::Draw> out;
        for (const auto& draw : fake.Draws())
            if (IsViewProgram(draw.program)) out.push_back(draw);
        return out;
    }
    // The draws of the renderer's own sprite program.
    std::vector<gl::RecordingGl::Draw> SpriteDraws() const {
        std::vector<gl::RecordingGl::Draw> out;
        for (const auto& draw : fake.Draws())
            if (draw.program == renderer->SpriteProgram().Name()) out.push_back(draw);
        return out;
    }

    std::unique_ptr<render::Renderer> renderer;
    uint32_t atlas = 0;
};

}  // namespace mapview_test
