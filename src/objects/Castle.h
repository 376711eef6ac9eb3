// A castle: a town on the adventure map, neutral or owned, with a garrison, one town
// construction object for every construction its type and size allow, a name, a
// scouting radius and a weekly allowance of one ship. Its owner earns CTL_INCOME gold
// a day from it, builds, recruits and hires heroes there; a neutral castle gains guards
// every week. It is also a harbour with one dock, where an owner on a map that allows
// it builds ships on a reachable water cell nearby.
//
// The record in maps and saves: attributes "ProtoId", "ProtoType", "OwnerId" (owned
// only), "x", "y", then "CustomName" or "NameKey"; a "Garrison" element when a slot is
// used; a "Constructions" element listing the built constructions.
#pragma once

#include <cstdint>
#include <memory>

#include "core/DebugMgr.h"
#include "core/Enums.h"
#include "core/WideString.h"
#include "objects/CtlCnsts.h"
#include "objects/MapObject.h"
#include "world/ArmyOwner.h"

class iCastleT;
class iDwellCtlCnst;
class iTavernCtlCnst;
struct iWeekDesc;

class iCastle : public iMapCnst, public iArmyOwner, public IHarbor {
public:
    IMPLEMENT_TYPE_AWARE(iCastle)

    // Daily gold of a castle to its owner.
    static constexpr int32_t CTL_INCOME = 500;

    // An empty name key draws an unused castle name of the prototype's type. Every
    // construction the prototype's type and size allow is made, in ascending id order.
    // Without a prototype (refused with a warning) the castle has no constructions.
    // The last argument is not used.
    iCastle(iCastleT* proto, const iPoint& pos, const iWideString& nameKey, const iWideString& customName, bool flag);
    ~iCastle() override;

    // A castle from its record's attributes; null, with a warning in "vd", when the
    // record names no castle prototype. The flag is not used.
    static std::unique_ptr<iCastle> createFromXML(const Attributes& attributes, bool newGame);
    // An element below the castle's own: "Garrison..." and "Constructions.Construction";
    // built constructions are built without pay. In a saved game a hero standing in the
    // town is not given what its constructions give on the way in: it has that already.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool newGame) override;
    void WriteToXML(XmlBuilder& builder) const override;

    // ---- Owner.
    PLAYER_ID Owner() const { return m_owner; }
    // Moves the income and the constructions' bonuses from the old owner to the new one
    // and recomputes the build states; no list changes. An owner outside -1 .. 5 is
    // refused with a warning.
    void SetOwner(PLAYER_ID newOwner);
    iPlayer* OwnerPlayer() const;
    iPlayer* GetOwner() override { return OwnerPlayer(); }
    iPlayer* GetArmyOwnerPlayer() override { return OwnerPlayer(); }
    iCastle* GetArmyOwnerCastle() override { return this; }
    // A castle's garrison may be empty.
    bool CanBeEmpty() const override { return true; }

    // ---- Names.
    iCastleT* Proto() const { return m_pProto; }
    // CTL_TYPE of the prototype; -1 without one.
    int32_t CastleType() const;
    const iWideString& NameKey() const { return m_nameKey; }
    const iWideString& CustomName() const { return m_customName; }
    // A castle with a custom name is named by the map's text for its position.
    iWideString Name() const;
    iWideString Desc() const;
    // The facing of a hero that comes out of the castle (hired there, or fled to it from
    // a battle): by the prototype's orientation.
    int8_t HeroFacing() const;

    // ---- Turns.
    // The owner's new day: the castle may build again.
    void NewDay();
    // Constructions' week, guards for a neutral castle, one ship for sale again.
    void NewWeek(const iWeekDesc& week);
    // Three draws: each of the first three creatures of the castle's type joins with
    // one week's growth at a chance of one in three.
    void GenerateGuards();
    // The castle became its owner's current object.
    void OnSelect();
    void OnVisitorEnter(iHero* hero) { m_cnsts.OnVisitorEnter(hero); }
    void OnVisitorLeave(iHero* hero) { m_cnsts.OnVisitorLeave(hero); }

    // ---- Building.
    iCtlCnsts& Cnsts() { return m_cnsts; }
    const iCtlCnsts& Cnsts() const { return m_cnsts; }
    bool CanBuildToday() const { return m_bCanBuild; }
    void UpdateCnsts() { m_cnsts.UpdateState(m_bCanBuild); }
    // Pays (unless building is free), builds, ends today's building (unless more than
    // one a day is allowed) and recomputes the states. Callers build a construction in
    // state 1 of an owned castle; one of another castle is refused with a warning.
    void Build(iCtlCnst* cnst, const DebugMgr& debug = gDebugMgr);
    iTavernCtlCnst* GetTavern(bool builtOnly) const;
    // The first built dwelling of the creature; null for none.
    iDwellCtlCnst* GetDwelling(CREATURE_TYPE creature) const;
    bool IsEverythingBuilt() const;

    // ---- Defence and sight.
    // The garrison's power (0 for an empty one, and then nothing else counts), plus 1000
    // for each built turret and the moat; withoutGarrison: those 1000s only.
    int32_t GarrisonPower(bool withoutGarrison) const;
    int32_t ScoutingBonus() const { return m_scoutingBonus; }
    void AddScoutingBonus(int32_t amount) { m_scoutingBonus += amount; }
    // The bonus plus 5, 8, 11 or 14 by size.
    int32_t Scouting() const;

    // ---- Harbour: one dock, number 0; the dock argument is not looked at.
    uint8_t WeeklyShips() const { return m_weeklyShips; }
    void ShipBought(uint8_t dock) override;
    uint8_t ShipsAvailable(uint8_t dock) override;
    // Never a ship: the cell GetShipPos finds holds no object.
    iShip* GetShip(uint8_t dock) override;
    // The first water cell near the beach and reachable from the castle around each of
    // the prototype's avatars, free and seen by the owner; cInvalidPoint for none.
    iPoint GetShipPos(uint8_t dock) override;
    // The map allows ships to be built (global property bit 1), the castle is owned and
    // a water cell would do were it free and seen.
    bool IsShipBuildSupported() override;
    uint32_t NumOfDocks() override { return 1; }
    // A ship bought here is left at its cell.
    bool IsBoardable() override { return false; }
    // A route from the castle to the cell exists over the world's pass map. The player
    // is not used.
    bool CheckPathToShip(iPlayer* player, const iPoint& cell) const;

private:
    void MakeConstructions();
    // The ship-cell walk; fullCheck adds the free-cell and sight tests.
    iPoint FindShipCell(bool fullCheck) const;

    int32_t m_scoutingBonus = 0;  // from observation posts
    iCtlCnsts m_cnsts{this};
    bool m_bCanBuild = true;
    iCastleT* m_pProto;  // not owned
    PLAYER_ID m_owner = PID_NEUTRAL;
    iWideString m_nameKey;
    iWideString m_customName;
    uint8_t m_weeklyShips = 1;
};
