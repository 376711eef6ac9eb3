// A hero on the adventure map: a map object with a six-slot army, an owner, further
// skills, secondary skills, artifacts, enchantments, experience and level, mana, move
// points and a planned path. There is one hero object per hero template; heroes not in
// play wait in the hero manager's pool, and Init and Deinit move them in and out of
// play.
//
// A further skill's value is its constant part (the template's, plus permanent gains),
// its variable part (what secondary skills, worn artifacts and enchantments add) and
// the owner's player-wide part.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/SpellBook.h"
#include "core/DebugMgr.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/Helpers.h"
#include "core/WideString.h"
#include "objects/MapObject.h"
#include "world/ArmyOwner.h"
#include "world/ArtCtr.h"
#include "world/EnchHolder.h"
#include "world/FurtSkills.h"
#include "world/NewLevelInfo.h"
#include "world/Path.h"
#include "world/Rewards.h"
#include "world/SecSkills.h"

class Callback;
class iCastle;
class iHeroT;
class iMapHeader;
class iMapGuard;
class iMapItem;
class iOwnCnst;
class iPathFinder;
class iPlayer;
class iShip;
class iVisCnst;
class iVisCnst_Harbor;
struct iWeekDesc;

// The answer for a reward that changed nothing.
inline const iRewardItem INVALID_REWARD{-1, 0, 0};

class iHero : public iBaseMapObject, public iArmyOwner {
public:
    IMPLEMENT_TYPE_AWARE(iHero)

    // An overland spell effect that lasts until the hero's next day.
    struct Charm {
        MAGIC_SPELL spell;
        int32_t value;
    };

    // The highest level a hero can hold: the last whose bound fits the 32-bit
    // experience. Levels read from outside are kept within 1 .. kMaxLevel.
    static const uint32_t kMaxLevel;

    // A pooled hero of the template: no owner, no position, a random facing. The int is
    // not used; keepArmyEmpty leaves the army without the hero type's starting troops.
    iHero(iHeroT* proto, int unused, bool keepArmyEmpty);
    ~iHero() override;

    // ---- Life cycle.
    // Puts the hero into play for an owner at a cell, facing angle (0..7, or a random
    // facing when negative), with the template's starting values: level 1, fresh
    // experience, the template's skills and spells, full mana and move points. What
    // the hero carried before leaves through its normal removal: worn artifacts are
    // taken off and dropped (the backpack stays), enchantments end, the old spells go.
    void Init(iPlayer* owner, const iPoint& pos, int8_t angle, bool keepArmyEmpty);
    // Takes the hero out of play before it goes back to the pool: marked removed (a
    // step in progress sees it), no owner, no position, no location, its path dropped,
    // and the template's values back as Init gives them. resetArmy: the army becomes
    // the hero type's starting army.
    void Deinit(bool resetArmy);
    // The per-frame hook; a hero does nothing then.
    void Process(float dt);
    // The hero became its owner's current hero: the screens are told, and a computer
    // owner's hero starts its day's planning from where it stands. The bool is not used.
    void OnSelect(bool flag);
    // Another player object takes over the hero's player (same colour).
    void SetOwner(iPlayer* owner) { m_pOwner = owner; }

    iHero* GetArmyOwnerHero() override { return this; }
    iPlayer* GetArmyOwnerPlayer() override { return m_pOwner; }
    // A hero always keeps at least one stack.
    bool CanBeEmpty() const override { return false; }

    iHeroT* Proto() const { return m_pProto; }
    // The template's hero type; HERO_TYPE_COUNT for a hero without a template.
    HERO_TYPE Type() const;
    iPlayer* Owner() const { return m_pOwner; }
    uint32_t Level() const { return m_level; }
    int32_t Experience() const { return m_experience; }
    int32_t ManaPts() const { return m_manaPts; }
    void SetManaPts(int32_t mana) { m_manaPts = mana; }
    int32_t Moves() const { return m_moves; }
    int8_t Angle() const { return m_angle; }
    // The facing 0 .. 7 of a hero set down somewhere (a castle it fled to).
    void SetAngle(int8_t angle) { m_angle = angle; }
    // Keys of map texts with the hero's name and message; empty when the map gives none.
    const iWideString& CustomName() const { return m_customName; }
    const iWideString& CustomMessage() const { return m_customMsg; }
    void SetCustomName(const iWideString& key) { m_customName = key; }
    void SetCustomMessage(const iWideString& key) { m_customMsg = key; }
    // The map's text of the custom name, else the localised text of the template's
    // name key.
    iWideString Name() const;
    // The map's text of the custom message; empty without one.
    iWideString Message() const;
    // The localised text of "HERO_TYPE_%s" with the hero type's name.
    iWideString Title() const;

    // ---- Further skills.
    const iFurtSkills& ConstFurtSkills() const { return m_constFurtSkills; }
    const iFurtSkills& VarFurtSkills() const { return m_varFurtSkills; }
    // Constant + variable + the owner's player-wide value (0 without an owner); 0 for a
    // skill outside the table.
    int32_t FurtSkill(FURTHER_SKILLS skill) const;
    iFurtSkills GetFullFurtSkills() const;
    // Each of these tells the game that the hero changed. A skill outside the table is
    // refused with a warning.
    void AddConstFurtSkill(FURTHER_SKILLS skill, int32_t amount);
    void AddVarFurtSkill(FURTHER_SKILLS skill, int32_t amount);
    void AddConstFurtSkills(const iFurtSkills& skills);
    void AddVarFurtSkills(const iFurtSkills& skills);
    // The four primary skills join the constant values of attack to knowledge.
    void AddPrSkillsToConstFurt(const iPrSkills& skills);

    // The known secondary skills; they add to the variable further skills.
    iSecSkillsCtr& SecSkills() { return m_secSkills; }
    const iSecSkillsCtr& SecSkills() const { return m_secSkills; }
    // Worn artifacts and the backpack.
    iArtCtr& Artifacts() { return m_artifacts; }
    const iArtCtr& Artifacts() const { return m_artifacts; }
    // Timed modifiers of the variable further skills.
    iEnchHolder& Enchantments() { return m_enchs; }
    const iEnchHolder& Enchantments() const { return m_enchs; }

    // ---- Values derived from the further skills.
    // The percentage by which rough terrain costs this hero less (PATHFINDING).
    int32_t MoveCostBonus() const;
    // The move points of a fresh day, on land or at sea.
    int32_t TotalMoves() const;
    int32_t MaxManaPts() const;
    // The sight radius, 1 to 128.
    int32_t Scouting() const;
    // How precisely the hero sees foreign armies; radius receives the reach of that
    // view (0 when it has none of its own).
    VISION_LEVEL VisionLevel(int32_t& radius) const;
    // The ability of the ultimate artifact, for a hero wearing it.
    bool HasSpecFlag(SPEC_HERO_FLAGS flag) const;
    // Whether the hero wants to wear the artifact (the container's smart choice): a
    // computer hero declines a negation sphere unless it relies on magic.
    bool NeedArtifact(uint16_t id) const;
    // Losing this hero loses the game: its owner's only hero with no castle, or the
    // hero of the map's lose condition.
    bool IsCrucial() const;

    // ---- Move points. Writers other than SetMoves change them without a notice.
    // Stores the value and tells the game with the old one.
    void SetMoves(uint32_t moves);

    // ---- Day, week and battle.
    // The owner's new day: daily enchantments end, fresh move points, the day's mana,
    // the hero's income and its misers' gold, and the charms end.
    void NewDay();
    // Weekly enchantments end and the move points are renewed; the week is not used.
    void NewWeek(const iWeekDesc& week);
    // After every battle the hero fought: battle enchantments end; becomeCurrent makes
    // a human owner's hero current.
    void OnEndBattle(bool becomeCurrent);
    void AddCharm(MAGIC_SPELL spell, int32_t value) { m_charms.push_back({spell, value}); }
    const std::vector<Charm>& Charms() const { return m_charms; }
    // Known spells.
    iSpellBook& SpellBook() { return m_spellBook; }
    const iSpellBook& SpellBook() const { return m_spellBook; }
    // Adds the spell to the book (no repeat check; the bool is not used), then tests
    // the owner for victory or defeat.
    void LearnSpell(uint16_t spell, bool flag);

    // ---- Army.
    // Empties the army and, unless keepEmpty, gives the hero type's starting army.
    void ResetHeroArmy(bool keepEmpty);
    // The army-room dialog's answer: slot 6 means nothing was chosen, 0 to 5 takes the
    // group in that slot.
    void OnArmyroomCallback(int32_t slot, const iCreatGroup& group);

    // ---- Experience and levels.
    // The experience at which a level is reached; past kMaxLevel a bound no 32-bit
    // experience reaches.
    static uint32_t LevelBound(uint32_t level);
    // The experience reaches the next level's bound and the map's level cap allows it.
    bool ReachNextLevel() const;
    // How far the hero is on its way to the next level, 0 to 100 (100 at the last).
    int32_t TNLPerc() const;
    // The primary skill and the two secondary skills of the next level, drawn from the
    // hero type's weights.
    iNewLevelInfo NextLevelInfo();
    // Adds the points and takes every level they reach: the player at the screen
    // chooses each level's skill in a dialog, any other owner's hero draws it. next
    // fires when it is all done (also when the hero takes no experience); may be null.
    void ReceiveExperience(int32_t points, std::unique_ptr<Callback> next);
    // The chosen secondary skill (-1 for none) is raised; then the next due level opens
    // its dialog, or next fires.
    void OnNewLevelCallback(SECONDARY_SKILLS chosen, std::unique_ptr<Callback> next);
    // A level from outside (a saved game): kept within 1 .. kMaxLevel, with a warning.
    void SetLevel(uint32_t level);
    void SetExperience(int32_t experience) { m_experience = experience; }

    // ---- Position and path.
    // The hero's cell and its ship's; the cell-object grid is the world's.
    void SetPos(const iPoint& pos);
    iPath& Path() { return m_path; }
    const iPath& Path() const { return m_path; }

    // ---- What visits ask and give.
    // Every requirement is met (a kind outside the table counts as met).
    bool MeetsReqs(const iReqsCtr& reqs) const;
    // A date requirement has passed for good.
    bool PermanentlyFailedReqs(const iReqsCtr& reqs) const;
    // The first stage of every reward: realised receives what really changed. Shown,
    // a rewards dialog lists them (when something changed or there is a text) and next
    // fires when it closes; otherwise next fires at once.
    void ReceiveRewards(const iRewardsCtr& rewards, iRewardsCtr& realised, bool showDialog, const iWideString& title,
                        const iWideString& text, std::unique_ptr<Callback> next);
    // The first stage of one reward: the item as really applied, or INVALID_REWARD.
    iRewardItem ReceiveReward(const iRewardItem& item);
    // The second stage of a realised reward; next fires when it is done. Creatures
    // joining a computer's hero go through its choice (iAI_Player::ProcessJoinCreatures);
    // a human with no room is asked which stack stays behind.
    void FinalizeReward(const iRewardItem& item, std::unique_ptr<Callback> next);

    // ---- Path planning.
    // A cell as the end of a path: the action of the last step onto it (a PATH_ACTION;
    // PATH_ACT_NONE for a target no path reaches) and the directions a path may enter
    // it by (bit d for the path finder's direction d).
    struct PathTarget {
        uint8_t action;
        uint8_t entryMask;
    };
    PathTarget GetTarget(int16_t x, int16_t y, bool ignoreFog) const;
    // A route to the cell over the owner's pass map, written into path; true when one
    // was found. The hero's own cell on land plans nothing: the construction the hero
    // stands on is visited instead, and the result is true.
    bool MakePath(iPath& path, int16_t x, int16_t y);
    // Takes a planned path; the walk announces its first step next.
    void SetPath(const iPath& path);
    // No steps, planned from where the hero stands.
    void ResetPath();
    // No step can be paid today towards any cell up to two cells away; false while the
    // hero is moving. The trial plans reset the next-step target.
    bool Exhausted();

    // ---- Walking. Step and the game's OnHeroMoveTo alternate: a call of Step announces
    // the next step, or arrives at the announced one and announces the following. A
    // move the map view animates ends that call (the view calls Step when it is done);
    // any other announced step is arrived at within the same call, so a hidden walk of
    // any length runs in one call without nesting.
    // Starts or continues the walk; without steps, visits the construction the hero
    // stands on for one move point. True when something happened.
    bool InitiateDestionationPoint();
    // False when the walk ends. With switch 18 of debug on, a walk stops only when the
    // path or the move points run out, and never ends the turn for that.
    bool Step(const DebugMgr& debug = gDebugMgr);
    void StartMoving() { m_bMoving = true; }
    // After an arrival: the walk must stop (objects came into or went out of view, or
    // the path or the points ran out). The player at the screen's hero that cannot pay
    // its next step asks for the end of the turn.
    bool ProcessStopConditions();
    // Newly seen objects standing on the path drop it; a computer player drops it and
    // replans.
    void ProcessItemChanges();

    // ---- Encounters, from a step or from the map objects.
    // A null construction has nothing to visit.
    void ActivateConstruction(iMapCnst* cnst);
    // A battle against the other hero, on the surface of its cell.
    void AttackHero(iHero* enemy);
    // A hero of the same player: nothing happens.
    void MeetHero(iHero* other);
    // A castle of the hero's own player: nothing happens.
    void EnterCastle(iCastle* castle);
    // An ownerable a visit makes vanish leaves the map and the world; the owner's sight
    // and pass map follow.
    void DisappearOwnCnst(iOwnCnst* cnst);
    void DisappearVisCnst(iVisCnst* cnst);

    // ---- Castles met on the map.
    // The hero attacks a castle of another player or a neutral one. A town defended by
    // its garrison or a hero standing in it is besieged: a battle against the castle
    // side begins through the game, and winning it takes the town. An undefended
    // castle is taken at once. A castle of the hero's own player is refused.
    void SiegeCastle(iCastle* castle);
    // Takes the castle for the hero's player: off its old owner, which may lose the
    // game by it, or off the world's neutral castles. With enter, the hero goes in
    // unless the capture decided the game. Refused, with a warning, for a castle of the hero's own player.
    void CaptureCastle(iCastle* castle, bool enter);

    // ---- Magic and digging.
    // An overland spell from the spell book; refused with a dialog when the move points
    // do not cover its cost.
    void CastSpell(MAGIC_SPELL spell);
    // Charges a spell that was cast: its cost from the mana and from the move points.
    void SpellWasCast(MAGIC_SPELL spell);
    // Digs at the hero's cell for the rest of the day; true when the ultimate artifact
    // was found (the hero then carries it). A human is told why a dig is refused or
    // what it found.
    bool Dig();
    // Necromancy after a won battle: the dead raised of the enemy's killed creatures
    // and lost hit points, also when the army has no room for them.
    int32_t RiseSkeletons(int32_t killed, int32_t hitPointsLost);
    // The artifacts of a beaten enemy.
    void CaptureArtifacts(const std::vector<uint16_t>& ids);

    // ---- Encounters with map items and wandering guards.
    // The item or the guard is activated for the hero: interactive when its owner is
    // the player at the screen, firstTouch unless afterBattle (the touch that follows
    // a battle won against the object's guards).
    void TouchMapItem(iMapItem* item, bool afterBattle);
    void TouchMapGuard(iMapGuard* guard, bool afterBattle);
    // The object leaves the map and the world, which frees it: callers touch it no more.
    void DisappearMapItem(iMapItem* item);
    // With the vanishing sound for the player at the screen.
    void DisappearMapGuard(iMapGuard* guard);
    // Ends a walk: out of moves for the path's next stop, the tutorial says so; a
    // moving hero stops and the game is told.
    void StopMoving();
    const iPoint& NextStepTarget() const { return m_nextStepTarget; }
    bool CanDig() const { return m_bCanDig; }
    void SetCanDig(bool canDig) { m_bCanDig = canDig; }
    bool IsMoving() const { return m_bMoving; }
    bool IsRemoved() const { return m_bRemoved; }
    bool NoExperience() const { return m_bNoExp; }
    void SetNoExperience(bool noExp) { m_bNoExp = noExp; }
    iShip* Ship() const { return m_pShip; }
    // Only the hero's end of the link; iShip keeps both ends in step.
    void SetShip(iShip* ship) { m_pShip = ship; }
    // The construction or castle whose cell the hero stands on. A castle left and a
    // castle entered hear of their visitor.
    iMapCnst* Location() const { return m_pLocation; }
    void SetLocation(iMapCnst* location);
    // The location of a hero found standing where a castle is placed (a saved game
    // read back): it was inside already, so no castle hears of it again.
    void SetLocationQuietly(iMapCnst* location) { m_pLocation = location; }

    // The map's "InitialX" and "InitialY", kept for writing back.
    uint32_t InitialX() const { return m_initialX; }
    uint32_t InitialY() const { return m_initialY; }

    // ---- The record in maps and saved games (one "Hero" element).
    // Takes the hero of "ProtoId" out of the pool and puts it into play for the player
    // of "OwnerId" at the cell of "x" and "y" (into pos), then applies the saved values.
    // A new game gives the hero its starting army, a saved game starts it empty. Null,
    // with a warning, when no such hero is pooled or its owner is not in the game (the
    // hero then stays in the pool). The header is not used.
    static std::unique_ptr<iHero> createFromXML(const Attributes& attributes, bool newGame, const iMapHeader& header,
                                                iPoint& pos);
    // One element inside the hero's element, by its path relative to it; flag goes on
    // to the army. "SecSkills", "Artifacts" (the backpack), "Army" and "Spells" empty
    // what the hero had before their entries come. Ids and names outside their tables
    // are refused with a warning.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    // The attributes and the six children, in the order the reader needs: the further
    // skills after the secondary skills and artifacts that add to them.
    void WriteToXML(XmlBuilder& builder) const override;
    // Once the whole element is read: a hero left without troops gets its starting army
    // in a new game; a new game's hero starts with full move points, a saved one keeps
    // the points it had left.
    void FinishLoading(bool newGame);

private:
    // What Init and Deinit both give back: the template's skills at level 1 for the
    // owner, the template's spells, then full mana and move points.
    void ResetSkills(iPlayer* owner);
    void ResetSpellsAndPoints();
    // The charms end through their spells, at the hero's new day.
    void EndCharms();
    // One level more and its primary skill; the offers of that level.
    iNewLevelInfo RiseLevel();
    // The owner is the player at the screen.
    bool IsActor() const;
    // One "Artifact" of the record: to the backpack, a named cell or the smart choice.
    void LoadArtifact(const Attributes& attributes);

    // Planning: the directions the hero may leave its own cell by; the legs through a
    // harbour, a sailor's to its dock and a walker's onto the ship docked there.
    uint8_t ExitMask() const;
    bool MakeHarborLanding(iPath& path, iVisCnst_Harbor& harbor, iPathFinder& finder, uint8_t exitMask,
                           uint8_t entryMask);
    bool MakeHarborBoarding(iPath& path, iVisCnst_Harbor& harbor, const iPoint& shipCell, iPathFinder& finder,
                            uint8_t exitMask);
    void RefreshAfterDisappearance();
    // Walking: one announce, or one arrival and the next announce. goesOn: the step
    // just announced is arrived at without waiting on the map view.
    bool HalfStep(const DebugMgr& debug, bool& goesOn);
    // The hero stands on a shore cell of the world pass map, where no walk may stop.
    bool OnShore() const;
    // Faces the first step, makes it the next-step target and tells the game; true
    // when the game does not animate it.
    bool AnnounceStep();
    // The arrival of a move or enter step; false when the walk ends there (its target
    // changed).
    bool ArriveByMove(const iPath::iStep& step);
    // The last step of an enter path: the castle is entered or taken, any other
    // location visited.
    void VisitLocation();
    // A step that does not move the hero meets what stands on its cell; true when the
    // walk ends there.
    bool MeetCellObject(const iPoint& cell, int32_t action);
    // A teleport reward: to an exit of the channel, unless none is free.
    void TeleportTo(uint8_t channel);

    iHeroT* m_pProto;  // not owned
    iFurtSkills m_constFurtSkills;
    iFurtSkills m_varFurtSkills;
    iSecSkillsCtr m_secSkills{m_varFurtSkills};
    iSpellBook m_spellBook;
    iArtCtr m_artifacts{this};
    iEnchHolder m_enchs{m_varFurtSkills};
    iPlayer* m_pOwner = nullptr;
    uint32_t m_level = 1;
    int32_t m_experience = 0;
    int32_t m_manaPts = 0;
    iWideString m_customName;
    iWideString m_customMsg;
    int8_t m_angle = 0;
    int32_t m_moves = 0;
    iPath m_path{cInvalidPoint};
    iPoint m_nextStepTarget = cInvalidPoint;
    std::vector<Charm> m_charms;
    bool m_bCanDig = true;
    bool m_bMoving = false;
    iShip* m_pShip = nullptr;
    iMapCnst* m_pLocation = nullptr;
    bool m_bRemoved = false;
    uint32_t m_initialX = 0;
    uint32_t m_initialY = 0;
    bool m_bNoExp = false;
};
