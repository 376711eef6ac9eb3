// The 11 x 9 hex battlefield of an interactive battle, the presentation half of the seam
// between the battle rules and the screen. It draws the grid and the cell highlights,
// places the obstacles, holds one BattleAvatar per creature stack, turns taps, clicks and
// pointer moves on cells into the battle engine's commands, guides the targeting of
// combat spells and plays the engine's acts as animations. The interactive driver hands
// it every act (iBattleFieldScreen) and plays the next one only while it is idle.
//
// One field serves every battle of the run: the battle scene makes it once, puts it in
// its pan-and-zoom layer and gives it each battle's driver. Between battles it has no
// driver, no avatars and no obstacles.
//
// Each cell has five sprites made once: the grid (always shown), the move, active,
// target (green) and blocked (red) marks, shown by eight highlight lists (HexType). The
// field takes taps from the pan-and-zoom layer (HandleTap) and clicks and pointer moves
// from the mouse; input comes only while no dialog is open. What it needs of the battle
// screen around it (the creature panel, the end of a spell's targeting, the sides'
// buttons) goes through BattleFieldOwner; without an owner those calls do nothing and
// targeting simply ends.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/BattleMember.h"
#include "battle/BattleScreen.h"
#include "core/DebugMgr.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "screens/BattleAvatar.h"
#include "screens/BattleHexMetrics.h"
#include "ui/TurnSequenceDelegate.h"

class iBattleAct;
class iBattleEngine;
class iBattleGroup;
class iBattleUnit;
class iBattleWrapper;
class iCombatSpell;
class iHero;

// What the field asks of the battle screen it lies in.
class BattleFieldOwner {
public:
    virtual ~BattleFieldOwner() = default;
    // The creature panel for the stack at the point (window coordinates), and away.
    virtual void showCreatGroupInfo(const iBattleGroup* group, const engine::Point& point) = 0;
    virtual void hideCreatGroupInfo() = 0;
    // Targeting is over (the spell was cast, or had no target): the owner leaves it on
    // the field (SetCasting(MSP_INVALID)) and on its controls.
    virtual void onFinishedCasting() = 0;
    // Where the side's button stands, in window coordinates: a spell flies from there.
    virtual engine::Point getSideBtnPos(iBattleMember::Side side) const = 0;
};

class BattleField : public engine::Layer, public TurnSequenceDelegate, public iBattleFieldScreen {
public:
    enum HexType : int {
        HEX_NONE = 0,
        HEX_CURRENT = 1,        // the acting stack's cell
        HEX_REACHABLE = 2,      // where it can move
        HEX_TARGET = 3,         // what it can strike or shoot, or a spell's single targets
        HEX_COVER_BLOCKED = 4,  // cells a spell covers whose stack it cannot affect
        HEX_COVER_EMPTY = 5,    // cells a spell covers without a stack
        HEX_ACTIVE = 6,         // what a click would act on
        HEX_SEQ_SELECTED = 7,   // the stack under the pointer in the turn strip
        HEX_TYPE_COUNT = 8,
    };
    // The mouse cursors the field asks for (SpriteFrameMgr::setCursor draws none).
    enum Cursor : int {
        CURSOR_MOVE = 1,
        CURSOR_SHOOT = 2,
        CURSOR_SHOOT_PENALTY = 3,
        CURSOR_SPELL = 4,
        CURSOR_DEFAULT = 18,
    };
    // The debug switches the field reads.
    static constexpr int kReachOutlineSwitch = 8;
    static constexpr int kTapCrossSwitch = 9;
    static constexpr int kNoHighlightsSwitch = 10;
    static constexpr int kObstacleShowcaseSwitch = 11;
    static constexpr const char* kLogGroup = "battle_node";

    struct ObstacleType {
        int type = 0;  // the catalogue's position
        iPoint cell;
        engine::RefPtr<engine::Node> node;
    };

    // Made by the battle scene; builds the grid.
    static engine::RefPtr<BattleField> create();
    BattleField();
    ~BattleField() override;

    // ---- Geometry of the device's hexes.
    static const BattleHexMetrics& Metrics();
    static float getHexWidth() { return Metrics().width; }
    static float getHexHeight() { return Metrics().height; }
    static float getHexTreshold() { return Metrics().threshold; }
    static bool isCellValid(const iPoint& cell) { return BattleHexMetrics::IsCellValid(cell); }
    static int CellZOrder(const iPoint& cell, bool overlay) { return BattleHexMetrics::CellZOrder(cell, overlay); }
    // The centre of the cell in the field's space (where its grid sprite stands).
    static engine::Point Map2Screen(const iPoint& cell) { return Metrics().CellCenter(cell); }
    // The cell under a point of the window (engine coordinates), or (-1, -1).
    iPoint Screen2Map(const engine::Point& point) const;
    // Centred in the layer, and scaled to fill it.
    void installIntoLayer(engine::Node* layer);

    // ---- The battle.
    void BeginBattle(iBattleWrapper* wrapper) override;
    void EndBattle() override;
    void addBattleGroup(const iBattleGroup* group) override;
    // The group's avatar, made when it has none.
    BattleAvatar* avatarFor(const iBattleGroup* group);
    BattleAvatar* findAvatar(const iBattleGroup* group) const;
    bool isIdle() const override;
    void OnGroupChanged() override;
    void OnStartActList() override { m_actList = true; }
    void OnEndActList() override { m_actList = false; }

    // ---- The acts: each starts its animation.
    void OnMove(iBattleAct_Move* act) override;
    void OnBeginMoving(iBattleAct_BeginMoving* act) override;
    void OnEndMoving(iBattleAct_EndMoving* act) override;
    void OnRotate(iBattleAct_Rotate* act) override;
    void OnAttack(iBattleAct_Attack* act) override;
    void OnShoot(iBattleAct_Shoot* act) override;
    void OnDelay(iBattleAct_Delay* act) override;
    void OnGoodMorale(iBattleAct_GoodMorale* act) override;
    void OnBadMorale(iBattleAct_BadMorale* act) override;
    void OnGoodLuck(iBattleAct_GoodLuck* act) override;
    void OnBadLuck(iBattleAct_BadLuck* act) override;
    void OnCastSpell(iBattleAct_CastSpell* act) override;
    void OnFortDmg(iBattleAct_FortDmg* act) override;
    void OnCatapult(iBattleAct_Catapult* act) override;
    void OnTurret(iBattleAct_Turret* act) override;
    void OnGate(iBattleAct_Gate* act) override;
    void OnMoatDmg(iBattleAct_MoatDmg* act) override;
    // Every act's duration, by the combat-speed setting: 0.5 s at the slowest, 0.1 s at
    // the fastest, linear between.
    static float BattleActDuration(int actType);
    // The distance between the centres of two neighbouring cells.
    static float OneCellDistance() { return Metrics().StepX(); }
    void onSpellAnimFinished();

    // ---- Spells.
    // Enters targeting (MSP_INVALID leaves it); true when targeting began.
    bool SetCasting(MAGIC_SPELL spell);
    MAGIC_SPELL CastingSpell() const { return m_castingSpell; }
    void spellCursorMoved(const iPoint& cell);
    void spellConfirmed(const iPoint& cell);
    // The single stack a spell aimed at the cell hits, or null.
    iBattleGroup* GetSpellTarget(const iPoint& cell) const;

    // ---- Input.
    // A tap forwarded by the pan-and-zoom layer: the touch's location and how many
    // touches were down.
    bool HandleTap(const engine::Point& location, int touchCount);
    // The spellbook is open: no clicks, taps or pointer feedback.
    void SetBlocked(bool blocked);
    bool IsBlocked() const { return m_blocked; }
    void doCellTapped(const iPoint& cell, const engine::Point& point);
    // The direction to strike the stack on the cell from, MDIR_INVALID without a melee
    // entry there (logged).
    int getMeleeDir(const iPoint& cell, const engine::Point& point, const iBattleGroup* group) const;
    void setMeleeCursor(int direction);

    bool touchDelegateEnabled() override;
    bool mouseDelegateEnabled() override;
    bool keyboardDelegateEnabled() override;
    void ccTouchesBegan(const engine::TouchSet&) override {}
    void ccTouchesEnded(const engine::TouchSet&) override {}
    bool ccMouseDown(const engine::MouseEvent& event) override;
    bool ccMouseUp(const engine::MouseEvent& event) override;
    bool ccMouseMoved(const engine::MouseEvent& event) override;
    bool ccRightMouseDown(const engine::MouseEvent& event) override;
    bool ccRightMouseUp(const engine::MouseEvent& event) override;

    // ---- The turn strip's pointer.
    void onTurnSequenceUnitSelected(iBattleUnit* unit) override;
    void onTurnSequenceUnitUnselected(iBattleUnit* unit) override;

    // ---- Highlights.
    void updateAvatarsAndHexes();
    const std::vector<iPoint>& Highlight(HexType type) const { return m_highlights[type]; }
    bool InHighlight(HexType type, const iPoint& cell) const;

    // ---- The node's life: entering the running scene starts the per-frame update,
    // leaving it ends the battle.
    void OnEnter() override;
    void OnExit() override;
    void Update(float dt) override;

    // ---- State, for the battle screen and tests.
    iBattleWrapper* Wrapper() const { return m_wrapper; }
    void SetOwner(BattleFieldOwner* owner) { m_owner = owner; }
    // The debug switches the field reads (the program's own unless a test gives others);
    // the instance must outlive the field's use of it.
    void SetDebugSwitches(const DebugMgr& debug) { m_debug = &debug; }
    BattleFieldOwner* Owner() const { return m_owner; }
    // The cell's five sprites: grid, move, active, target, blocked.
    struct CellSprites {
        engine::RefPtr<engine::Sprite> grid, move, active, target, blocked;
    };
    const CellSprites& Cell(const iPoint& cell) const;
    const std::vector<engine::RefPtr<BattleAvatar>>& Avatars() const { return m_avatars; }
    const std::vector<ObstacleType>& Obstacles() const { return m_obstacles; }
    const iPoint& TappedCell() const { return m_tappedCell; }
    bool PlaysActs() const { return m_actList; }
    int LastCursor() const { return m_cursor; }
    const std::vector<iPoint>& ValidSpellTargets() const { return m_validSpellTargets; }
    engine::Sprite* SpellSprite() const { return m_spellSprite.Get(); }
    const engine::Point& RayStart() const { return m_rayStart; }
    const engine::Point& RayEnd() const { return m_rayEnd; }
    // The white quadrilateral of a ray spell while it shows, else null.
    engine::Node* RayNode() const { return m_ray.Get(); }

private:
    void prepareField();
    void setupObstacles();
    void addObstacle(const iPoint& cell, int type);
    void ClearHighlights();
    void RequestCursor(int kind);
    void TempMessage(const iWideString& text) const;
    iBattleEngine* Engine() const;
    // The acting unit's stack, null when the unit is no creature stack.
    iBattleGroup* ActingGroup() const;
    bool CurrentUnitIsAI() const;
    // The caster of the acting unit's side, and its school level for the spell.
    iHero* Caster() const;
    const iCombatSpell* CastingSpellObject() const;
    int CastingTargetMode() const;
    void FinishCasting();
    void ShowRay(bool shown);
    void EndSpellAnimationAfter(float seconds);
    // The debug drawings over the field.
    void UpdateDebugDrawing();

    iBattleWrapper* m_wrapper = nullptr;  // not owned
    BattleFieldOwner* m_owner = nullptr;  // not owned
    const DebugMgr* m_debug = &gDebugMgr;
    std::vector<CellSprites> m_cells;  // row by row
    std::vector<engine::RefPtr<BattleAvatar>> m_avatars;
    std::array<std::vector<iPoint>, HEX_TYPE_COUNT> m_highlights;
    std::vector<ObstacleType> m_obstacles;
    iPoint m_tappedCell{-1, -1};
    bool m_actList = false;
    engine::RefPtr<engine::Sprite> m_spellSprite;
    bool m_blocked = false;
    MAGIC_SPELL m_castingSpell = MSP_INVALID;
    engine::Point m_rayStart;
    engine::Point m_rayEnd;
    engine::RefPtr<engine::Node> m_ray;
    std::vector<iPoint> m_validSpellTargets;
    int m_cursor = CURSOR_DEFAULT;
    engine::RefPtr<engine::Node> m_debugDrawing;
};
