// The map view's drawing: its three programs and their warm-up, the per-frame draw of
// the blocks in the window through them, the renderer's drawer of map views, and the
// rebuild after the graphics context was lost.
#include <algorithm>
#include <memory>
#include <numeric>

#include "core/Log.h"
#include "game/GameLoadTasks.h"
#include "mapview/MapAnimations.h"
#include "mapview/WorldNode.h"
#include "platform/engine/Director.h"
#include "platform/render/DrawContext.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/TextureMgr.h"
#include "world/GameWorld.h"
#include "world/Hero.h"

namespace {

constexpr const char* kGroup = "world_render";

// The sources of one program and the vertex attributes it reads. The flags decide which attribute
// arrays renderVBOMT switches on.
struct ProgramDesc {
    const char* label;
    const char* vertexFile;
    const char* fragmentFile;
    int attribFlags;
};

// By SHADER_TYPE.
constexpr ProgramDesc kPrograms[iWorldNode::SHADER_COUNT] = {
    {"overland", "shaders/overland.vert", "shaders/overland.frag",
     iWorldNode::kAttribPosition | iWorldNode::kAttribTexCoords},
    {"overland_shadow", "shaders/overland_shadow.vert", "shaders/overland_shadow.frag",
     iWorldNode::kAttribPosition | iWorldNode::kAttribTexCoords},
    {"overland_fog", "shaders/overland_fog.vert", "shaders/overland_fog.frag",
     iWorldNode::kAttribPosition | iWorldNode::kAttribColor | iWorldNode::kAttribTexCoords},
};

// Where each attribute of the 32-byte vertex lies, by location.
struct AttribLayout {
    int flag;
    int components;
    gl::Enum type;
    size_t offset;
};
// The array index is the attribute location, so the order here must match the kVertexAttrib
// constants that prewarmShaders binds by name. Position fills bytes 0 to 3, texture coordinates 4
// to 11 and colour 12 to 27 of each vertex.
constexpr AttribLayout kAttribs[] = {
    {iWorldNode::kAttribPosition, 2, gl::kShort, 0},
    {iWorldNode::kAttribColor, 4, gl::kFloat, 12},
    {iWorldNode::kAttribTexCoords, 2, gl::kFloat, 4},
};
constexpr int kStride = static_cast<int>(sizeof(_TexturedVertex));

}  // namespace

// ---- Programs.

void iWorldNode::prewarmShaders() {
    LOG_INFO(kGroup, "Prewarming shaders");
    for (int type = 0; type < SHADER_COUNT; ++type) {
        const ProgramDesc& desc = kPrograms[type];
        ShaderRecord& record = m_programs[static_cast<size_t>(type)];
        // The old program goes before its successor is made; assigning directly would keep both
        // alive for a moment.
        record.program.reset();
        record.program = std::make_unique<render::ShaderProgram>(m_gl, desc.label);
        // A program whose files fail is reported by the program object; drawing goes
        // on with it.
        record.program->InitWithFiles(desc.vertexFile, desc.fragmentFile);
        record.attribFlags = desc.attribFlags;
        // Attribute locations take effect only at the next link, so all of them are bound before
        // Link. Uniform locations exist only after it, so they are looked up last.
        record.program->BindAttribLocation(render::ShaderProgram::kAttributeNamePosition,
                                           render::ShaderProgram::kVertexAttribPosition);
        record.program->BindAttribLocation(render::ShaderProgram::kAttributeNameTexCoord,
                                           render::ShaderProgram::kVertexAttribTexCoords);
        if (desc.attribFlags & kAttribColor)
            record.program->BindAttribLocation(render::ShaderProgram::kAttributeNameColor,
                                               render::ShaderProgram::kVertexAttribColor);
        record.program->Link();
        record.program->UpdateUniforms();
        record.texturesLocation = record.program->UniformLocation("u_textures");
        record.textureLocation = record.program->UniformLocation("u_texture");
    }
}

// Passes the overland textures of the current scale to the renderer's texture store. Without a
// renderer it does nothing, so it has to be called again once one is set.
void iWorldNode::prepareOverlandTextures() {
    if (!m_renderer) return;
    for (const auto& texture : gTextureMgr.OverlandTextureObjects(gResolutionMgr.CurrentScale()))
        m_renderer->Textures().Prepare(texture);
}

// Makes a program current and binds the textures listed for its shader type. A type outside the
// table, such as that of a block without a shader, changes nothing.
void iWorldNode::switchToProgram(SHADER_TYPE shader, const render::MatrixStack& matrices) {
    if (shader < 0 || shader >= SHADER_COUNT) return;
    ShaderRecord& record = m_programs[static_cast<size_t>(shader)];
    if (!record.program) return;
    // Uniform calls act on the program in use, so Use comes before the matrices and the sampler
    // array are set.
    record.program->Use();
    record.program->SetUniformsForBuiltins(matrices);
    const std::vector<uint32_t>& textures = m_textures[static_cast<size_t>(shader)];
    // With several textures, texture i goes to unit i and the sampler array gets the same numbers:
    // three textures give units 0, 1 and 2. This leaves the last unit active, which renderVBOMT
    // puts right after the draw.
    if (textures.size() >= 2) {
        for (size_t i = 0; i < textures.size(); ++i) {
            m_gl.ActiveTexture(gl::kTexture0 + static_cast<gl::Enum>(i));
            m_gl.BindTexture(gl::kTexture2D, textures[i]);
        }
        std::vector<int> units(textures.size());
        std::iota(units.begin(), units.end(), 0);
        m_gl.Uniform1iv(record.texturesLocation, static_cast<int>(units.size()), units.data());
    } else if (textures.size() == 1) {
        // A single texture is bound to whatever unit is active, so this relies on unit 0 having
        // been restored.
        m_gl.BindTexture(gl::kTexture2D, textures[0]);
    }
    checkGlError(__FILE__, "switchToProgram", __LINE__);
}

// Draws one block with one call. Blocks with no indices or no valid shader are skipped before any
// GL state changes, which is how emptied blocks and unused path buffers cost nothing.
void iWorldNode::renderVBOMT(const single_vbo& buffer, const render::MatrixStack& matrices) {
    if (buffer.indexCount <= 0 || buffer.shader < 0 || buffer.shader >= SHADER_COUNT) return;
    switchToProgram(buffer.shader, matrices);
    const int flags = m_programs[static_cast<size_t>(buffer.shader)].attribFlags;
    // Each location is set one way or the other, because the enabled arrays carry over from the
    // previous block. After a fog block, for instance, a terrain block must switch colour off
    // again.
    for (uint32_t location = 0; location < std::size(kAttribs); ++location) {
        if (flags & kAttribs[location].flag)
            m_gl.EnableVertexAttribArray(location);
        else
            m_gl.DisableVertexAttribArray(location);
    }
    // VertexAttribPointer takes its source from the array buffer bound at the time of the call, so
    // this binding must come first.
    m_gl.BindBuffer(gl::kArrayBuffer, buffer.vertexBuffer);
    for (uint32_t location = 0; location < std::size(kAttribs); ++location) {
        const AttribLayout& attrib = kAttribs[location];
        if (flags & attrib.flag)
            m_gl.VertexAttribPointer(location, attrib.components, attrib.type, false, kStride, attrib.offset);
    }
    checkGlError(__FILE__, "renderVBOMT", __LINE__);
    m_gl.BindBuffer(gl::kElementArrayBuffer, buffer.indexBuffer);
    // The index type must match the uint16_t that the buffers are filled with, and the final 0 is
    // an offset into the bound index buffer, not a pointer.
    m_gl.DrawElements(buffer.mode, buffer.indexCount, gl::kUnsignedShort, 0);
    ++m_drawStats.drawCalls;
    m_drawStats.quads += buffer.indexCount / kQuadIndices;
    checkGlError(__FILE__, "renderVBOMT", __LINE__);
    m_gl.BindBuffer(gl::kArrayBuffer, 0);
    m_gl.BindBuffer(gl::kElementArrayBuffer, 0);
    m_gl.ActiveTexture(gl::kTexture0);
    checkGlError(__FILE__, "renderVBOMT", __LINE__);
}

// Draws in list order, so where blocks overlap the later ones cover the earlier ones.
void iWorldNode::renderVBOlist(const std::vector<single_vbo>& buffers, const render::MatrixStack& matrices) {
    for (const single_vbo& buffer : buffers) renderVBOMT(buffer, matrices);
}

// ---- The frame.

engine::Rect iWorldNode::VisibleNodeRect() const {
    const engine::Size& window = engine::Director::Instance().DesignSize();
    const float scale = GetScale();
    // The window's origin moves into node space, and its size is divided by the scale: at scale
    // 0.5 a window of 1000 by 600 shows 2000 by 1200 node units. A scale of 0 or less gives an
    // empty rectangle instead of a division by zero.
    const engine::Point origin = ConvertToNodeSpace(engine::Point{0.0f, 0.0f});
    if (scale <= 0.0f) return engine::Rect{origin, engine::Size{}};
    return engine::Rect{origin, engine::Size{window.width / scale, window.height / scale}};
}

// Draws back to front: terrain, shadows, path marks, objects, target mark, fog. The order is what
// puts objects over the path but the target mark over the objects. The statistics start again
// here, so they cover one call.
void iWorldNode::drawMap(const render::MatrixStack& matrices) {
    m_drawStats = DrawStats{};
    const engine::Rect visible = VisibleNodeRect();
    // A puzzle or bird-view rendering takes in the whole map, not just the window, and leaves out
    // the path, the target mark and the fog.
    const bool all = m_puzzleRendering || m_birdViewRendering;
    const int lod = currentLOD();
    // Once the bird view takes over at this LOD, the map layers are skipped and only fog is drawn
    // here; prepareFrame shows the bird-view sprite from the same LOD on.
    if (!(gDeviceMgr.UseBirdView() && lod >= gDeviceMgr.BirdViewLOD())) {
        // An LOD past the prerendered levels uses the last of them: with 3 levels, LOD 5 draws
        // level 2.
        const size_t level = static_cast<size_t>(std::min(lod, levels() - 1));
        if (level < m_terrain.size())
            renderVBOlist(m_terrain[level].by_node_rect(visible, all, m_blockRects), matrices);
        if (level < m_shadows.size())
            renderVBOlist(m_shadows[level].by_node_rect(visible, all, m_blockRects), matrices);
        if (!all) renderVBOMT(m_pathMarks, matrices);
        if (level < m_objects.size())
            renderVBOlist(m_objects[level].by_node_rect(visible, all, m_blockRects), matrices);
        if (all) return;
        renderVBOMT(m_targetMark, matrices);
    }
    if (all || !m_showFog) return;
    // Unlike the map layers, the LOD is not clamped here, so one past the last fog level draws no
    // fog.
    const size_t fogLevel = static_cast<size_t>(lod);
    if (fogLevel < m_fog.size()) renderVBOlist(m_fog[fogLevel].by_node_rect(visible, false, m_blockRects), matrices);
}

void iWorldNode::prepareFrame() {
    if (m_birdViewSprite) m_birdViewSprite->SetVisible(currentLOD() >= gDeviceMgr.BirdViewLOD());
}

// Registers two callbacks for map views: one that draws and one that updates the bird-view
// sprite's visibility.
void iWorldNode::RegisterDrawer(render::NodeDrawers& drawers) {
    drawers.Register<iWorldNode>(
        [](iWorldNode& view, render::DrawContext& context) {
            // drawMap makes raw GL calls, so it has to stay between BeginCustomGl and EndCustomGl,
            // and it uses the matrices handed out here.
            render::MatrixStack& matrices = context.BeginCustomGl();
            // The atlases carry straight alpha: fog edges and shadows blend over the map.
            context.GetRenderer().State().Blend(render::kStraightAlphaBlend);
            view.drawMap(matrices);
            context.EndCustomGl();
        },
        [](iWorldNode& view) { view.prepareFrame(); });
}

// ---- A lost context.

void iWorldNode::onContextDestroyed(engine::Object* /*sender*/) {
    // Nothing of the old context may be deleted or written in the new one, where its
    // names may belong to others: the records forget them first.
    const bool hadPrograms = std::any_of(m_programs.begin(), m_programs.end(),
                                         [](const ShaderRecord& record) { return record.program != nullptr; });
    // This must precede prewarmShaders, which destroys the old program objects: by then they must
    // no longer hold names from the lost context.
    for (ShaderRecord& record : m_programs)
        if (record.program) record.program->Forget();
    forgetBuffers();

    if (!m_mapLoaded) {
        // The next game's loading warms up no programs (that ran once per run): they
        // are made again now.
        if (hadPrograms) {
            prewarmShaders();
            initRender();
        }
        return;
    }

    // The heroes are collected first because deleteAllAnimations takes away the moves that tell
    // which heroes were walking. Finished moves and those without a hero are passed over.
    std::vector<iHero*> walking;
    for (const auto& ani : m_animations)
        if (const auto* move = dynamic_cast<const AniHeroMove*>(ani.get()); move && !move->finished() && move->Hero())
            walking.push_back(move->Hero());
    deleteAllAnimations();
    // Their step will never be shown, so nothing would take their next one: a turn
    // waiting on them would wait for ever.
    for (iHero* hero : walking)
        if (hero->IsMoving()) hero->StopMoving();

    // With a map loaded, the block buffers are gone as well as the programs, so the rebuild runs
    // through loading tasks in the loading dialog, starting with the programs. The dialog takes
    // ownership of the tasks.
    std::vector<std::unique_ptr<LoadTask>> tasks;
    tasks.push_back(std::make_unique<LoadTask_PrewarmShaders>());
    tasks.push_back(std::make_unique<LoadTask_InitRender>());
    tasks.push_back(std::make_unique<LoadTask_PrepareRenderList>());
    tasks.push_back(std::make_unique<LoadTask_PuzzleRender>());
    tasks.push_back(std::make_unique<LoadTask_BirdviewRender>());
    tasks.push_back(std::make_unique<LoadTask_FullPrerender>());
    runInLoadingDialog(std::move(tasks));
}
