// The adventure-map view: one engine node that draws the whole map from buffers of its
// own instead of one sprite per object. It projects cells isometrically, cuts the map
// into roughly screen-sized blocks (the render grid) and keeps, per block, one buffer
// pair per layer (terrain, shadows, objects, fog) and level of detail, so that a change
// on the map rebuilds only the blocks it touches and drawing can skip the blocks out of
// the window. Per map cell it keeps a list of render items, each knowing where its quad
// lies in the buffers, so animations and world events rewrite single quads in place.
//
// It is the rules' iMapView: the game object relays world events to it, the loading
// tasks call its set-up, and its animations (MapAnimations.h) call back into the world
// when a move or a fade-out ends. All GL calls go through the table it was built with.
//
// Each frame the renderer draws it through its registered drawer (RegisterDrawer): its
// three programs (terrain and objects, shadows, fog) over the blocks in the window, or,
// zoomed out, the bird-view picture under the fog. Two pictures of the map are drawn
// into render textures once per map (the bird view, the puzzle map); a graphics
// context made anew is rebuilt through a loading dialog.
//
// Geometry uses the half cell of the current resolution scale, hw = ceil(cell width /
// 2) and hh = ceil(cell height / 2), read at each call: cell (x, y) lies at node point
// ((x - y) hw, -(x + y) hh - hh).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/Geometry.h"
#include "core/WideString.h"
#include "game/MapView.h"
#include "mapview/TexturedVertex.h"
#include "mapview/WorldRenderTypes.h"
#include "platform/engine/KeyboardDispatcher.h"
#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Size.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "platform/gl/GlApi.h"
#include "platform/render/MatrixStack.h"
#include "platform/render/NodeDrawers.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"
#include "resources/SfxMgr.h"
#include "resources/SpriteMgr.h"

class Ani;
class iBaseMapObject;
class iGameWorld;
class iHero;
class LoadTask;
class iOwnCnst;
class iPlayer;
class iShip;

class iWorldNode : public engine::Node,
                   public iMapView,
                   public iWorldRenderTypes,
                   public engine::TouchDelegate,
                   public engine::KeyboardDelegate {
public:
    using BlockSet = std::set<int>;

    // The view of the world, drawing through the GL table.
    explicit iWorldNode(iGameWorld& world, gl::GlApi& gl = gl::Api());
    ~iWorldNode() override;
    iWorldNode(const iWorldNode&) = delete;
    iWorldNode& operator=(const iWorldNode&) = delete;

    // Run once after construction: the largest scale the device supports, the fog
    // shown, no step sound, nothing rendered; a change of the grid setting prerenders
    // the map again (in a loading dialog) from then on, and so does a graphics context
    // made anew ("event_come_to_foreground"). True.
    bool init();

    // The renderer the view is drawn by: its textures are made ready for the programs
    // and the bird view and puzzle map are drawn into its render textures. Without one
    // the view still prerenders, but makes no pictures.
    void SetRenderer(render::Renderer* renderer) { m_renderer = renderer; }
    render::Renderer* GetRenderer() const { return m_renderer; }
    // The renderer's drawer of map views: the per-frame draw in GL of its own, and the
    // bird-view sprite shown or not before the view's children are drawn.
    static void RegisterDrawer(render::NodeDrawers& drawers);

    // The per-frame update runs while the view is in the running scene.
    void OnEnter() override;
    void OnExit() override;
    // Keyboard scrolling, then one tick of every running animation; the finished ones
    // are deleted after the tick.
    void Update(float dt) override;

    // The world screen's hooks for the lists its selectors show; nothing here.
    virtual void OnCastleListChanged() {}
    virtual void OnHeroListChanged() {}

    // ---- Geometry (node points; screen points are the parent's).
    float HalfCellWidth() const;
    float HalfCellHeight() const;
    engine::Point getNodePoint(const iPoint& cell) const;
    // Where an item's sprite is anchored in the cell: the cell's base point plus the
    // item's offset (mirrored in x for shadows) and anchor; the base point alone without
    // an item.
    engine::Point anchorOffset(const iPoint& cell, const RenderItem* item, bool mirror) const;
    engine::Point getScreenPointByCell(const iPoint& cell) const;
    // The cell under a screen point; it may lie outside the map.
    iPoint getCellByScreenPoint(const engine::Point& point) const;
    // The block a cell's node point falls in; cells off the map fall in edge blocks.
    int getRenderGridIndex(const iPoint& cell) const;
    int currentLOD() const;
    // Moves the view so that the cell's centre comes to lie on the screen point.
    void SetCellPosition(const iPoint& cell, const engine::Point& screenPoint);
    void CenterViewForScreenSize(const engine::Size& size, const iPoint& cell, bool flag, const engine::Point& offset);
    // The same for the window (the director's design size).
    void CenterView(const iPoint& cell, bool flag, const engine::Point& offset);

    // ---- Buffers.
    // Uploads the lists into the buffer pair, generating the GL buffers it lacks.
    // Nothing for an empty vertex list.
    void createVBO(const VertexList& vertices, const IndexList& indices, single_vbo& buffer, gl::Enum usage,
                   SHADER_TYPE shader);
    // Writes the lists in place from the first vertex (the same quads' place in the
    // index buffer) when they fit; else, with setCount, makes the buffer anew at the new
    // size, and without it changes nothing. Nothing for firstVertex -1 or no vertices.
    void updateVBO(bool setCount, const VertexList& vertices, const IndexList& indices, single_vbo& buffer,
                   int firstVertex);
    // The two hero-path buffer pairs, empty, 25 quads each.
    void createHeroPathBuffers();

    // ---- Render lists (one list of items per cell).
    // Drops every animation and fills the lists of the rectangle's cells from the
    // world: decorations and path elements, ownerables, visitables, castles, map items,
    // guards, ships, heroes (and one empty hero slot and flag slot per cell).
    void prepareRenderList(const iRect& rect);
    // The first item of the type in the cell; null when none or the cell is off the map.
    RenderItem* findRI(const iPoint& cell, RenderItemType type);
    const std::vector<RenderItem>* RenderList(const iPoint& cell) const;

    // ---- Prerender passes.
    void prerenderTerrain(bool noGrid);
    // The object and shadow buffers of the whole map; puzzle leaves the heroes out and
    // marks the ultimate artifact's cell with a cross.
    void prerenderObjects(const iRect& rect, bool puzzle);
    void prerenderObjects(const BlockSet& blocks, bool skipHeroes);
    void prerenderFog();
    void prerenderFog(const BlockSet& blocks);
    // The path marks (last false) or the target mark (last true) of the current hero.
    void prerenderHeroPath(bool last);
    // Blanks the quads of an object's items (a hero's and its flag's with hero) at once.
    void destroyFrame(const iBaseMapObject* object, const iPoint& cell, bool hero);

    // ---- Quad builders. base is added to the new quad's indices.
    void verticizeSpriteFrame(SHADER_TYPE shader, const iSpriteMgr::SpriteRenderInfo& info, VertexList& vertices,
                              IndexList& indices, const iPoint& cell, const iRgba& colour, int base, float factor);
    // False, adding nothing, for an id without a frame.
    bool verticizeSpriteId(SHADER_TYPE shader, uint32_t id, VertexList& vertices, IndexList& indices,
                           const engine::Point& anchor, const iRgba& colour, int base);
    bool verticizeShadowSpriteId(SHADER_TYPE shader, uint32_t id, VertexList& vertices, IndexList& indices,
                                 const engine::Point& anchor, int base);
    // A quad collapsed to a point, replacing the quad at the first vertex.
    static void verticizeNullFrame(VertexList& vertices, IndexList& indices, int firstVertex);
    // Rewrites an item's quad (in the colour, moved by extra) and its shadow in place, at
    // the finest level of detail only while the view shows it.
    void redrawItem(const RenderItem& item, const iPoint& cell, const iRgba& colour, const engine::Point& extra);
    // The index of a texture in a program's texture list; the list's size when absent.
    uint8_t getTextureUnit(uint32_t texture, SHADER_TYPE shader) const;
    void SetShaderTextures(SHADER_TYPE shader, std::vector<uint32_t> textures);

    // Sprites of the current scale's tables; -1 where the table has none.
    // The hero's walk frame in its direction and sprite set.
    static int32_t HeroSpriteId(const iHero& hero, int walkFrame);
    // Owner flag entry k (0..5) of a player's colour.
    static int32_t FlagSpriteId(int32_t playerId, int entry);
    // Where a hero's flag sits from the hero, for its direction.
    static engine::Point HeroFlagOffset(const iHero& hero);

    // ---- iMapView.
    void initRender() override;
    void prewarmShaders() override;
    void onMapLoaded() override;
    void onMapUnloaded() override;
    void renderPuzzleMap() override;
    void renderBirdView() override;
    void fullPrerender() override;
    void onDig(const iPoint& cell) override;
    void onDisapObject(iBaseMapObject* object) override;
    void onDisapObjectSilently(iBaseMapObject* object) override;
    void OnFogMapUpdated() override;
    void OnFogMapUpdated(const std::list<FogCircle>& changes) override;
    void onHeroBeganMoving(iHero* hero, const iPoint& from, const iPoint& to, const iWideString& sound) override;
    void OnHeroHiddenlyMoved(iHero* hero, const iPoint& from, const iPoint& to) override;
    void OnHeroMovesChanged(iHero* hero, unsigned int oldMoves, unsigned int newMoves) override;
    void onHeroStoppedMoving(iHero* hero) override;
    void onHeroTeleported(iHero* hero, const iPoint& from, const iPoint& to) override;
    void onOwnerableOwnerChanged(const iOwnCnst* cnst) override;
    void OnPassMapUpdated() override;
    // Into the cell's free hero and flag slots, the flag waving; nothing before the
    // map is rendered, or where a hero is drawn already.
    void onHeroAdded(iHero* hero) override;
    // After what the cell draws.
    void onShipAdded(iShip* ship) override;
    bool isPlayingBlockingAni() const override;

    // ---- Drawing (WorldNodeDraw.cpp).
    // Program attribute flags.
    static constexpr int kAttribPosition = 1;
    static constexpr int kAttribColor = 2;
    static constexpr int kAttribTexCoords = 4;
    struct ShaderRecord {
        std::unique_ptr<render::ShaderProgram> program;
        int attribFlags = 0;
        int texturesLocation = -1;  // "u_textures"
        int textureLocation = -1;   // "u_texture"
    };
    const ShaderRecord& Shader(SHADER_TYPE shader) const { return m_programs[static_cast<size_t>(shader)]; }
    // Uses the program with the matrix of the stack and binds its textures.
    void switchToProgram(SHADER_TYPE shader, const render::MatrixStack& matrices);
    // One buffer pair drawn with its program; nothing at all for an empty one.
    void renderVBOMT(const single_vbo& buffer, const render::MatrixStack& matrices);
    void renderVBOlist(const std::vector<single_vbo>& buffers, const render::MatrixStack& matrices);
    // The frame's draw in node space: the blocks in the window of terrain, shadows,
    // path marks, objects and the target mark, then the fog; zoomed out to the bird
    // view, the fog alone; every block and no marks or fog while a picture is drawn.
    void drawMap(const render::MatrixStack& matrices);
    // What the last draw of the map drew: its draw calls and their quads.
    struct DrawStats {
        int drawCalls = 0;
        int64_t quads = 0;
    };
    const DrawStats& LastDrawStats() const { return m_drawStats; }
    // Before the children are drawn: the bird-view sprite shows from its level of detail.
    void prepareFrame();
    // The node-space rectangle the window shows.
    engine::Rect VisibleNodeRect() const;

    // ---- The graphics context (WorldNodeDraw.cpp).
    // The context the view drew in is gone with its programs, buffers and pictures:
    // the running animations end (a hero's step is not taken: the hero stops), and a
    // loading dialog rebuilds everything for the map. With no map loaded nothing opens;
    // programs that existed are made again at once.
    void onContextDestroyed(engine::Object* sender);

    // ---- Pictures (WorldNodePictures.cpp).
    // The puzzle picture; null before it was drawn.
    engine::RefPtr<engine::Sprite> getPuzzleMapSprite() const;
    render::RenderTexture* PuzzleTexture() const { return m_puzzleTexture.get(); }
    render::RenderTexture* BirdViewTexture() const { return m_birdViewTexture.get(); }
    engine::Sprite* BirdViewSprite() const { return m_birdViewSprite.Get(); }
    bool BirdViewRendered() const { return m_birdViewRendered; }
    bool PuzzleRendered() const { return m_puzzleRendered; }
    // The ultimate artifact's cell from the puzzle picture's centre, in its points.
    const engine::Point& PuzzleOffset() const { return m_puzzleOffset; }
    // The puzzle picture's grid of half cells and the cell at its centre.
    int PuzzleColumns() const { return m_puzzleColumns; }
    int PuzzleRows() const { return m_puzzleRows; }
    const iPoint& PuzzleCentre() const { return m_puzzleCentre; }
    // The shift of the puzzle picture's centre from the ultimate artifact's cell, in
    // cells: x in -cols/2 .. cols/2 - 1 and y in -rows/2 .. rows/2 - 1 (even counts),
    // drawn from a generator seeded with the cell's x times its y.
    static iPoint PuzzleCentreShift(const iPoint& ultimate, int columns, int rows);

    // ---- Hooks' helpers and animation control.
    // Moves a hero's items (hero and flag) from one cell's slots to the other's and
    // rebuilds both blocks.
    void swapHeroFrames(iHero* hero, const iPoint& from, const iPoint& to);
    // Ends every hero step animation; they stay listed until the next update.
    void finalizeHeroAnimation();
    // Ends and deletes every animation.
    void deleteAllAnimations();
    void addAnimation(std::unique_ptr<Ani> ani);
    const std::vector<std::unique_ptr<Ani>>& Animations() const { return m_animations; }
    // The cursor the pointer shows over the map for the current hero.
    void UpdateCursorForCurHero();
    // The cell is out of sight of the player at the screen while the fog is shown.
    bool isHiddenInFogOfWar(const iPoint& cell) const;

    // ---- Input (WorldNodeInput.cpp). One finger drags the map (a press that moves
    // more than 4 points is a drag, never a tap), two fingers pinch-zoom keeping the
    // cell under their first midpoint in place, a tap plans the current hero's path
    // and a tap on its last cell starts the walk; held arrow keys scroll. Touches take
    // ids 0 to 4 only; others are ignored. The display's info mode, when it has one,
    // makes taps ask the info bar about the tapped cell instead.
    static constexpr int kTouches = 5;
    static constexpr float kDragThreshold = 4.0f;
    struct InfoHooks {
        std::function<bool()> isInfoMode;
        std::function<void(int mode, iBaseMapObject* object)> setupInfoBar;
    };
    void SetInfoHooks(InfoHooks hooks) { m_infoHooks = std::move(hooks); }
    bool touchDelegateEnabled() override;
    bool keyboardDelegateEnabled() override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void ccKeyDown(const engine::KeyEvent& event) override;
    void ccKeyUp(const engine::KeyEvent& event) override;
    // The scale clamped to the device's zoom range, the cursor cell kept in place.
    void ZoomTo(float scale);
    void MapDown(const engine::Point& point);
    bool ShowInfoOnObject(const engine::Point& point);
    void SetHeroPath(iHero* hero, const iPoint& cell);
    void BeginHeroMovement(iHero* hero);
    bool Dragged() const { return m_dragged; }
    bool Scrolling(int binding) const;

    // ---- State the drawing and the tests read.
    iGameWorld& World() const { return m_world; }
    gl::GlApi& Gl() const { return m_gl; }
    bool MapRendered() const { return m_mapRendered; }
    int RenderGridCount() const { return m_gridCount; }
    int BlocksPerSide() const { return m_gridSide; }
    float BlockWidth() const { return m_blockWidth; }
    float BlockHeight() const { return m_blockHeight; }
    const std::vector<engine::Rect>& BlockRects() const { return m_blockRects; }
    const std::vector<std::vector<iPoint>>& BlockCells() const { return m_blockCells; }
    const vbo_cascade& TerrainCascade() const { return m_terrain; }
    const vbo_cascade& FogCascade() const { return m_fog; }
    const vbo_cascade& ShadowCascade() const { return m_shadows; }
    const vbo_cascade& ObjectCascade() const { return m_objects; }
    const single_vbo& PathMarksBuffer() const { return m_pathMarks; }
    const single_vbo& TargetMarkBuffer() const { return m_targetMark; }
    // The map's corners in node space: the node points of cells (0, 0), (width,
    // height), (0, height) and (width, 0).
    const engine::Point& TopCorner() const { return m_top; }
    const engine::Point& BottomCorner() const { return m_bottom; }
    const engine::Point& LeftCorner() const { return m_left; }
    const engine::Point& RightCorner() const { return m_right; }
    // The outer corners of the map picture, taken while the terrain is prerendered.
    const engine::Point& PictureTop() const { return m_pictureTop; }
    const engine::Point& PictureRight() const { return m_pictureRight; }
    const engine::Point& PictureLeft() const { return m_pictureLeft; }
    const engine::Point& PictureBottom() const { return m_pictureBottom; }
    bool FogShown() const { return m_showFog; }
    void SetFogShown(bool shown) { m_showFog = shown; }
    bool PassMapOverlay() const { return m_passMapOverlay; }
    void SetPassMapOverlay(bool on) { m_passMapOverlay = on; }
    const iPoint& CursorCell() const { return m_cursorCell; }
    void SetCursorCell(const iPoint& cell) { m_cursorCell = cell; }
    // Where the mouse pointer was last seen; the pointer's kind is worked out only once
    // there is one.
    void SetMousePoint(const engine::Point& point) {
        m_mousePoint = point;
        m_hasMousePoint = true;
    }
    SoundId StepSoundId() const { return m_stepSound; }
    const iWideString& StepSoundName() const { return m_stepSoundName; }
    // After the graphics context was lost its buffer names mean nothing: the records
    // forget them (nothing is deleted) and the next passes generate new ones.
    void forgetBuffers();

private:
    // A sprite's quad before it becomes vertices.
    struct SpriteQuad {
        float left = 0, right = 0, bottom = 0, height = 0;
        float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
        uint8_t unit = 0;
    };
    bool spriteQuad(SHADER_TYPE shader, uint32_t id, const engine::Point& anchor, SpriteQuad& quad) const;
    // The quad's top edge moves left by shear.
    static void addSpriteQuad(const SpriteQuad& quad, float shear, const iRgba& colour, VertexList& vertices,
                              IndexList& indices, int base);

    // The render grid and cascades of the loaded map, and the content size.
    void setupRenderGrid();
    // The list goes to the record: created with the usage and shader when whole is set
    // (a pass that made every block anew), else written in place from vertex 0. An
    // empty list leaves nothing to draw. A list past what 16-bit indices reach is cut.
    void uploadBlock(VertexList& vertices, IndexList& indices, single_vbo& buffer, gl::Enum usage, SHADER_TYPE shader,
                     bool whole, const char* operation);
    // Deletes the GL buffers of the cascades (a new map in the same context).
    void releaseBuffers();
    // Opens a loading dialog running the tasks.
    static void runInLoadingDialog(std::vector<std::unique_ptr<LoadTask>> tasks);
    // The fog of the player at the screen lifted for a picture, and back again.
    void liftFog();
    void restoreFog();
    // The view drawn with its children into the picture (cleared to nothing first).
    void drawIntoTexture(render::RenderTexture& texture);
    // The picture's side in points.
    float PictureSide(const render::RenderTexture& texture) const;
    // The overland atlases' textures of the current scale made ready in the renderer,
    // so that they have their GL names.
    void prepareOverlandTextures();
    // Logs the GL error, if any, after a call sequence of the operation at the line of
    // the file.
    void checkGlError(const char* file, const char* operation, int line) const;

    // Render-list filling.
    std::vector<RenderItem>* cellList(const iPoint& cell);
    RenderItem* pushItem(const iPoint& cell, RenderItem item);
    void pushDecorRenderData(const iRect& rect);
    void pushOwnerablesRenderData(const iRect& rect);
    void pushOwnerableRenderData(iOwnCnst& cnst);
    void pushVisitablesRenderData(const iRect& rect);
    void pushCastlesRenderData();
    void pushMapItemsRenderData(const iRect& rect);
    void pushMapGuardsRenderData(const iRect& rect);
    void pushShipsRenderData(const iRect& rect);
    void pushHeroesRenderData(const iRect& rect);
    void pushHeroItems(iHero* hero, const iPoint& cell);
    RenderItem shipItem(const iShip& ship) const;
    void startHeroFlagLoop(RenderItem* flag, iHero* hero, const iPoint& cell);
    // Items of a construction's avatars (castles, visitables): sprite offsets added.
    // castle: a sprite without a frame is left out with an error.
    template <class Cnst>
    void pushAvatarsOf(const Cnst& cnst, bool castle);
    int levels() const;

    // One item's object quad and shadow at a level, into the block lists.
    void prerenderCellObjects(RenderItem& item, bool inSight, int level, bool skipHeroes, VertexList& vertices,
                              IndexList& indices);
    void prerenderCellObjectShadows(RenderItem& item, bool inSight, int level, bool skipHeroes, VertexList& vertices,
                                    IndexList& indices);
    void prerenderCellItems(const iPoint& cell, int block, int level, bool skipHeroes, VertexList& objects,
                            IndexList& objectIndices, VertexList& shadows, IndexList& shadowIndices);
    void prerenderTerrainCell(const iPoint& cell, int level, float factor, bool grid, VertexList& vertices,
                              IndexList& indices);
    void prerenderFogTile(const iPoint& cell, int block, int level, VertexList& vertices, IndexList& indices);
    void rebuildItemBlock(const RenderItem& item);
    // A hero's frames go to the cell from wherever they are drawn now; a step animation
    // of the hero still running ends without moving them.
    void placeHeroFrames(iHero* hero, const iPoint& from, const iPoint& to);
    // The cell's decoration (a new dig hole) gets its items, in front of the others.
    void addDecorItems(const iPoint& cell);
    // The step sound for a visible step of a hero of the player at the screen.
    void playStepSound(const iWideString& name);
    iPlayer* actor() const;

    iGameWorld& m_world;
    gl::GlApi& m_gl;

    bool m_mapRendered = false;
    bool m_showFog = true;
    bool m_passMapOverlay = false;
    bool m_birdViewRendering = false;
    bool m_puzzleRendering = false;
    bool m_birdViewRendered = false;
    bool m_puzzleRendered = false;
    bool m_dragged = false;
    bool m_pinching = false;
    float m_pinchStartScale = 1.0f;
    engine::Point m_pressPosition;
    std::array<engine::Point, kTouches> m_touchStart{};
    std::array<engine::Point, kTouches> m_touchCurrent{};
    InfoHooks m_infoHooks;
    bool m_installedPrerenderRequest = false;
    bool m_scrollUp = false, m_scrollRight = false, m_scrollDown = false, m_scrollLeft = false;

    engine::Point m_top, m_bottom, m_left, m_right;
    engine::Point m_pictureTop, m_pictureRight, m_pictureLeft, m_pictureBottom;
    int m_gridCount = 0;
    int m_gridSide = 0;
    float m_blockWidth = 0.0f;
    float m_blockHeight = 0.0f;
    std::vector<engine::Rect> m_blockRects;
    std::vector<std::vector<iPoint>> m_blockCells;
    // The fog frame around the map (cells -1 and width, height) by block: rebuilding a
    // block's fog redraws its part of the frame too.
    std::vector<std::vector<iPoint>> m_blockFogEdges;
    vbo_cascade m_terrain, m_fog, m_shadows, m_objects;
    single_vbo m_pathMarks, m_targetMark;
    std::array<std::vector<uint32_t>, SHADER_COUNT> m_textures;

    std::vector<std::vector<RenderItem>> m_renderLists;
    int m_renderListWidth = 0;
    // The cells whose lists hold items of an object (constructions reach beyond their
    // own cell).
    std::unordered_map<const iBaseMapObject*, std::vector<iPoint>> m_objectCells;
    // Flag items whose loops start once the lists are filled (an item's address holds
    // only then): the cell, the index in its list, and the construction or the hero.
    struct PendingFlag {
        iPoint cell;
        size_t index;
        const iOwnCnst* cnst;
        iHero* hero;
    };
    std::vector<PendingFlag> m_pendingFlags;

    std::vector<std::unique_ptr<Ani>> m_animations;
    bool m_ticking = false;
    bool m_clearedInTick = false;
    std::vector<std::unique_ptr<Ani>> m_retired;

    iPoint m_cursorCell;
    engine::Point m_mousePoint;
    bool m_hasMousePoint = false;
    render::Renderer* m_renderer = nullptr;
    std::array<ShaderRecord, SHADER_COUNT> m_programs;
    DrawStats m_drawStats;
    bool m_mapLoaded = false;
    std::unique_ptr<render::RenderTexture> m_puzzleTexture;
    std::unique_ptr<render::RenderTexture> m_birdViewTexture;
    engine::RefPtr<engine::Sprite> m_birdViewSprite;
    engine::Point m_puzzleOffset;
    int m_puzzleColumns = 0;
    int m_puzzleRows = 0;
    iPoint m_puzzleCentre;

    SoundId m_stepSound = kNoSound;
    iWideString m_stepSoundName;
};
