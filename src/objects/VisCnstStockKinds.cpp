// The visitable kinds with stock, trade, treasure and teleport: dwelling, weekly mineral
// source, windmill, treasury, harbour, war academy and teleport.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "ai/AI_Player.h"
#include "catalogue/CnstProtos.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/TextMgr.h"
#include "core/XmlBuilder.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "game/ScreenDialogs.h"
#include "objects/Ship.h"
#include "objects/VisCnstKinds.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/TreasureVariants.h"
#include "world/WeekDesc.h"

namespace {

// Creatures below this level join for free; from it on they are recruited.
constexpr int kRecruitLevel = 3;
// A creature-plus week adds this many to the dwellings of its creature.
constexpr int32_t kCreaturePlusBonus = 5;

// Gives the shared prototype pointer as the kind's own prototype type. The result is null when the
// prototype is of another kind, so callers test it before use.
template <class Kind>
const Kind* ProtoAs(iVisCnstT* proto) {
    return DynamicCast<Kind>(static_cast<TypeAware*>(proto));
}

void ShowText(const iWideString& title, const iWideString& text) {
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(title, text));
}

// The computer player that owns the hero, or null when there is no hero or the owner is not a
// computer player. Callers take null to mean that nobody decides in place of the dialogs.
iAI_Player* ComputerOf(const iHero* hero) {
    return hero ? DynamicCast<iAI_Player>(static_cast<TypeAware*>(hero->Owner())) : nullptr;
}

// The flag of a weekly source, written only when set.
void ReadVisitedFlag(const Attributes& attributes, bool& visited) {
    // A missing attribute leaves the flag as it was, so the value the object held before loading
    // counts.
    if (attributes.Has(L"Visited")) visited = attributes[L"Visited"].GetUInt(10) != 0;
}

void WriteVisitedFlag(XmlBuilder& builder, bool visited) {
    if (visited) builder.AddAttribute(L"Visited", sh_uint(1));
}

}  // namespace

// ---- Dwelling --------------------------------------------------------------------------------

bool iVisCnst_Dwelling::ValidCreature() const {
    // Guards the lookups by creature: CREAT_DESC is indexed with m_creature directly, so an id
    // outside 0 to CREAT_COUNT - 1 must be stopped before it gets there.
    return m_creature >= 0 && m_creature < CREAT_COUNT;
}

bool iVisCnst_Dwelling::Visited(const iHero* hero) const {
    (void)hero;
    return m_stock == 0;
}

// Every week but a plague adds the growth first and then any bonus for the dwelling's own
// creature. With 4 in stock and a growth of 6, a plain week leaves 10, a creature-plus week of
// this creature 15, and a doubling week 20, since the doubling covers the old stock as well as the
// growth.
void iVisCnst_Dwelling::NewWeek(const iWeekDesc& week) {
    const bool ours = week.crType == m_creature;
    switch (week.wkType) {
        case iWeekDesc::PLAGUE:
            // A plague halves and adds no growth. The division rounds down, so 7 become 3 and a
            // single creature becomes 0, which makes the dwelling count as visited.
            m_stock /= 2;
            break;
        case iWeekDesc::CREATURE_PLUS:
            m_stock += m_growth;
            if (ours) m_stock += kCreaturePlusBonus;
            break;
        case iWeekDesc::CREATURE_DOUBLES:
            m_stock += m_growth;
            if (ours) m_stock *= 2;
            break;
        default:
            m_stock += m_growth;
            break;
    }
}

// Finds the standing sprite of the creature for the dialogs. The scale is set before the checks,
// so a picture returned early, for want of a cache, a sprite or a valid creature, still carries it
// and merely has no frame or anchor filled in.
iVisCnst_Dwelling::Picture iVisCnst_Dwelling::CreaturePicture() const {
    Picture picture;
    picture.scale = gDeviceMgr.IsRetina() ? -1.0f : 1.0f;
    const UnitCache* cache = UnitCache::cache();
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    if (!cache || !cache->HasScale(scale) || !ValidCreature()) return picture;
    const int32_t id = cache->getSpriteId(m_creature, CFT_STAY, scale, 0);
    if (id < 0) return picture;
    const auto sprite = static_cast<uint32_t>(id);
    picture.frame = gSpriteMgr.getName(sprite);
    const engine::Point anchor = gSpriteMgr.getAnchor(sprite, iSpriteMgr::FOR_INTERFACE);
    picture.anchor = iPoint(static_cast<int32_t>(anchor.x), static_cast<int32_t>(anchor.y));
    return picture;
}

// Offers the stock to the hero. For a person it only opens a dialog and leaves the stock to
// Callback; for a computer player the decision and the change of stock both happen here.
void iVisCnst_Dwelling::OnActivate(iHero* hero, bool interactive) {
    // A dwelling records no visitor: it is visited while it has nothing left.
    if (!ValidCreature()) {
        LOG_WARN("vd", "dwelling at (%d,%d) of creature %d: no such creature, nothing offered", m_Pos.x, m_Pos.y,
                 static_cast<int>(m_creature));
        return;
    }
    const iWideString creature = gTextMgr.GetCreatureName(m_creature, 3);
    if (Visited(hero)) {
        if (interactive) ShowText(Title(), iFormat(gTextMgr[L"OBJ_DWELL_EMPTY"].CStr(), creature));
        return;
    }
    // Empty stock has already returned above, so the offer holds at least one creature as long as
    // the stock is not negative.
    const iCreatGroup offer(m_creature, m_stock);
    // Levels below 3 take the yes-or-no question, level 3 and up the recruit screen. The index is
    // covered by the ValidCreature check at the top.
    const bool recruited = CREAT_DESC[m_creature].level >= kRecruitLevel;
    if (interactive) {
        std::unique_ptr<DialogController> dialog;
        if (recruited) {
            dialog = std::make_unique<DialogController_Recruit>(Title(), hero, offer);
        } else {
            const Picture picture = CreaturePicture();
            dialog = std::make_unique<DialogController_YesNo>(
                Title(), iFormat(gTextMgr[L"OBJ_DWELL_RECR_QUEST"].CStr(), creature), picture.frame,
                iFormat(L"%d", m_stock), picture.anchor, picture.scale);
        }
        // The stock stays untouched until the dialog is answered, so a refusal needs nothing
        // undone.
        gDialogMgr.DoModal(std::move(dialog), gCallbackMgr.RewardDlgCallback(this, hero, true, true));
        return;
    }
    iAI_Player* computer = ComputerOf(hero);
    if (!computer) return;
    if (recruited) {
        // A copy, because the call may change the group. Its count afterwards is taken as the
        // number bought: with 10 in stock and 4 bought, 6 stay. The clamp keeps the result between
        // 0 and the old stock.
        iCreatGroup bought = offer;
        if (computer->ProcessRecruitCreatures(hero, bought)) SetStock(m_stock - std::clamp(bought.Count(), 0, m_stock));
    } else if (computer->ProcessJoinCreatures(hero, offer)) {
        // Joining is all or nothing: once the computer player accepts, no creature stays behind.
        m_stock = 0;
    }
}

// Settles the dialogs by their type, one step per call. The recruit screen ends in one step. A
// free offer takes two: a yes to the question opens the message with this same callback, and
// closing the message hands over the creatures. Other dialogs go to the base class.
void iVisCnst_Dwelling::Callback(iHero* hero, bool interactive, bool carried, DialogController* dialog) {
    if (const auto* recruit = DynamicCast<DialogController_Recruit>(static_cast<TypeAware*>(dialog))) {
        // What the screen left unbought stays; it never gives back more than it had.
        if (recruit->Result() == DialogController::RESULT_YES)
            SetStock(std::clamp(recruit->Offer().Count(), 0, m_stock));
        return;
    }
    if (DynamicCast<DialogController_YesNo>(static_cast<TypeAware*>(dialog))) {
        // A refusal ends here with the stock as it was, so the hero can be asked again on a later
        // visit.
        if (dialog->Result() != DialogController::RESULT_YES || !ValidCreature()) return;
        const Picture picture = CreaturePicture();
        const iWideString text =
            iFormat(gTextMgr[L"OBJ_DWELL_RECR_MSG"].CStr(), m_stock, gTextMgr.GetCreatureName(m_creature, 3));
        // The creatures are not given yet. The stock must still be whole when the message closes,
        // because the next step builds the group from it.
        gDialogMgr.DoModal(std::make_unique<DialogController_Glyph>(
                               picture.frame, Title(), text, iFormat(L"%d", m_stock), picture.anchor, picture.scale),
                           gCallbackMgr.RewardDlgCallback(this, hero, interactive, carried));
        return;
    }
    if (DynamicCast<DialogController_Glyph>(static_cast<TypeAware*>(dialog))) {
        // The group takes the count before the stock is cleared; in the other order it would
        // always be empty.
        const iCreatGroup group(m_creature, m_stock);
        m_stock = 0;
        // When the army does not take the group, the army room opens with it so the player can
        // make the choice there. The stock is 0 by then in either case.
        if (group.Count() > 0 && !hero->AddGroupToArmy(group.Type(), group.Count()))
            gDialogMgr.DoModal(std::make_unique<DialogController_Armyroom>(hero, group),
                               gCallbackMgr.HeroArmyroomDlgCallback(hero, group));
        return;
    }
    iVisCnst::Callback(hero, interactive, carried, dialog);
}

void iVisCnst_Dwelling::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iVisCnst::LoadFromXML(path, attributes, flag);
    // Only the object's own element, with an empty path, carries the count. It is capped before
    // the cast, as a larger number would turn negative: 3000000000 loads as 2147483647.
    if (path.Empty() && attributes.Has(L"CreatCount"))
        SetStock(static_cast<int32_t>(std::min<uint32_t>(attributes[L"CreatCount"].GetUInt(10), INT32_MAX)));
}

void iVisCnst_Dwelling::WriteToXML(XmlBuilder& builder) const {
    iVisCnst::WriteToXML(builder);
    builder.AddAttribute(L"CreatCount", sh_uint(static_cast<uint32_t>(m_stock)));
}

// ---- Weekly mineral source -------------------------------------------------------------------

const iVisCnstT_WeeklyMin* iVisCnst_WeeklyMin::KindProto() const {
    return ProtoAs<iVisCnstT_WeeklyMin>(m_pProto);
}

bool iVisCnst_WeeklyMin::Visited(const iHero* hero) const {
    (void)hero;
    return m_bVisited;
}

void iVisCnst_WeeklyMin::NewWeek(const iWeekDesc& week) {
    (void)week;
    m_bVisited = false;
}

// Pays out each mineral of the prototype once a week. Without a prototype of this kind nothing
// happens and the source stays unvisited. The hero needs an owner, who receives the minerals
// whether or not a dialog is shown.
void iVisCnst_WeeklyMin::OnActivate(iHero* hero, bool interactive) {
    const iVisCnstT_WeeklyMin* proto = KindProto();
    if (!proto) return;
    if (m_bVisited) {
        if (interactive) ShowText(proto->Name(), proto->VisMessage());
        return;
    }
    iRewardsCtr shown;
    for (int mineral = 0; mineral < MINERAL_COUNT; ++mineral) {
        const int32_t amount = proto->Minerals()[mineral];
        // Minerals the source does not give are left out of both the payment and the list in the
        // dialog.
        if (amount == 0) continue;
        hero->Owner()->AddMineral(static_cast<MINERAL_TYPE>(mineral), amount, false);
        shown.Add(iRewardItem(RIT_MINERAL, mineral, amount));
    }
    // Set before the dialog opens, so the source already counts as used while the dialog is up.
    m_bVisited = true;
    if (interactive)
        gDialogMgr.DoModal(std::make_unique<DialogController_Rewards>(proto->Name(), proto->Message(), shown));
}

void iVisCnst_WeeklyMin::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iVisCnst::LoadFromXML(path, attributes, flag);
    if (path.Empty()) ReadVisitedFlag(attributes, m_bVisited);
}

void iVisCnst_WeeklyMin::WriteToXML(XmlBuilder& builder) const {
    iVisCnst::WriteToXML(builder);
    WriteVisitedFlag(builder, m_bVisited);
}

// ---- Windmill --------------------------------------------------------------------------------

void iVisCnst_Windmill::Refill() {
    // A refill always reopens the mill, so the flag and the new contents change together.
    m_bVisited = false;
    // Ore to sulfur, never gold; then 3 to 6 of it.
    const uint32_t mineral = GameRand().Rand(6) + 1;
    // Drawn in a statement of its own after the mineral, which fixes the order of the two draws.
    // Swapping them would give other contents from the same random sequence.
    const uint32_t amount = GameRand().Rand(4) + 3;
    m_mineral = static_cast<MINERAL_TYPE>(mineral);
    m_amount = static_cast<int32_t>(amount);
}

void iVisCnst_Windmill::InitFirstTime() {
    Refill();
}

void iVisCnst_Windmill::NewWeek(const iWeekDesc& week) {
    (void)week;
    Refill();
}

bool iVisCnst_Windmill::Visited(const iHero* hero) const {
    (void)hero;
    return m_bVisited;
}

// The reward comes from the mill's own fields, not from the prototype, which is needed only for
// the texts. A mill without one still pays, silently.
void iVisCnst_Windmill::OnActivate(iHero* hero, bool interactive) {
    if (m_bVisited) {
        if (interactive && m_pProto) ShowText(m_pProto->Name(), m_pProto->VisMessage());
        return;
    }
    iRewardsCtr shown;
    // With no valid mineral or an amount of 0 nothing is paid, yet the mill is still marked as
    // visited below.
    if (m_mineral >= 0 && m_mineral < MINERAL_COUNT && m_amount != 0) {
        hero->Owner()->AddMineral(m_mineral, m_amount, false);
        shown.Add(iRewardItem(RIT_MINERAL, m_mineral, m_amount));
    }
    m_bVisited = true;
    if (interactive && m_pProto)
        gDialogMgr.DoModal(std::make_unique<DialogController_Rewards>(m_pProto->Name(), m_pProto->Message(), shown));
}

void iVisCnst_Windmill::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iVisCnst::LoadFromXML(path, attributes, flag);
    if (!path.Empty()) return;
    ReadVisitedFlag(attributes, m_bVisited);
    if (!attributes.Has(L"Mineral")) return;
    const std::optional<int> mineral = ENUM_INDEX(MINERAL_ID, attributes[L"Mineral"], "vd");
    // An unknown mineral name keeps both the old mineral and the old amount, so the two never come
    // from different sources.
    if (!mineral) return;
    m_mineral = static_cast<MINERAL_TYPE>(*mineral);
    m_amount = static_cast<int32_t>(std::min<uint32_t>(attributes[L"MineralCount"].GetUInt(10), INT32_MAX));
}

void iVisCnst_Windmill::WriteToXML(XmlBuilder& builder) const {
    iVisCnst::WriteToXML(builder);
    WriteVisitedFlag(builder, m_bVisited);
    // Guards the name table against an index outside it. Without a valid mineral neither attribute
    // is written, and loading then leaves both fields alone.
    if (m_mineral < 0 || m_mineral >= MINERAL_COUNT) return;
    builder.AddAttribute(L"Mineral", MINERAL_ID[m_mineral]);
    builder.AddAttribute(L"MineralCount", sh_uint(static_cast<uint32_t>(std::max(0, m_amount))));
}

// ---- Treasury --------------------------------------------------------------------------------

const iVisCnstT_Treasury* iVisCnst_Treasury::KindProto() const {
    return ProtoAs<iVisCnstT_Treasury>(m_pProto);
}

bool iVisCnst_Treasury::Visited(const iHero* hero) const {
    (void)hero;
    return m_bVisited;
}

void iVisCnst_Treasury::InitFirstTime() {
    m_bVisited = false;
    // The prototype's variants fill m_treasure once, at creation; later visits hand out what was
    // chosen here.
    if (const iVisCnstT_Treasury* proto = KindProto()) proto->Variants().InitTreasure(*this, m_treasure);
}

void iVisCnst_Treasury::OnActivate(iHero* hero, bool interactive) {
    const iWideString title = Title();
    if (m_bVisited) {
        if (interactive) ShowText(title, iFormat(gTextMgr[L"OBJ_TREASURY_VISITED"].CStr(), title));
        return;
    }
    // The flag alone keeps the treasure from being handed out twice.
    m_bVisited = true;
    // The base class's own handling of a visit runs only on the visit that opens the treasury, and
    // before the rewards are given.
    iVisCnst::OnActivate(hero, interactive);
    GiveEffectRewards(m_treasure, title, gTextMgr[L"OBJ_TREASURY_DISCOVER"], hero, interactive);
}

void iVisCnst_Treasury::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iVisCnst::LoadFromXML(path, attributes, flag);
    iWideString rest;
    if (path.Empty()) {
        ReadVisitedFlag(attributes, m_bVisited);
    } else if (path.BeginsWith(L"Rewards", rest)) {
        m_treasure.LoadFromXML(rest, attributes, flag);
    }
}

void iVisCnst_Treasury::WriteToXML(XmlBuilder& builder) const {
    iVisCnst::WriteToXML(builder);
    WriteVisitedFlag(builder, m_bVisited);
    // The element name must match the one LoadFromXML looks for, or the treasure would be lost on
    // loading.
    builder.StartElement(L"Rewards");
    m_treasure.WriteToXML(builder);
    builder.EndElement();
}

// ---- Harbour ---------------------------------------------------------------------------------

namespace {

// Indexed by dock number and used for both reading and writing, so the two cannot drift apart.
// Changing a name would leave the counts in existing saves unread.
const wchar_t* const kDockShips[iVisCnst_Harbor::DOCKS] = {L"Dock0Ships", L"Dock1Ships"};

}  // namespace

void iVisCnst_Harbor::NewWeek(const iWeekDesc& week) {
    (void)week;
    // Sets the count instead of adding to it: a dock with 0 ships and a dock with 3 both start the
    // week with 1.
    for (int32_t& ships : m_ships) ships = 1;
}

void iVisCnst_Harbor::OnActivate(iHero* hero, bool interactive) {
    (void)hero;
    (void)interactive;
}

bool iVisCnst_Harbor::Visited(const iHero* hero) const {
    (void)hero;
    // The harbour counts as visited only once both docks are sold out.
    return m_ships[0] == 0 && m_ships[1] == 0;
}

void iVisCnst_Harbor::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iVisCnst::LoadFromXML(path, attributes, flag);
    if (!path.Empty()) return;
    // The cap of 255 matches the uint8_t that ShipsAvailable returns. Without it a count of 256
    // would be reported as 0.
    for (uint32_t dock = 0; dock < DOCKS; ++dock)
        if (attributes.Has(kDockShips[dock]))
            m_ships[dock] = static_cast<int32_t>(std::min<uint32_t>(attributes[kDockShips[dock]].GetUInt(10), 255));
}

void iVisCnst_Harbor::WriteToXML(XmlBuilder& builder) const {
    iVisCnst::WriteToXML(builder);
    for (uint32_t dock = 0; dock < DOCKS; ++dock)
        if (m_ships[dock] != 0) builder.AddAttribute(kDockShips[dock], sh_uint(static_cast<uint32_t>(m_ships[dock])));
}

void iVisCnst_Harbor::ShipBought(uint8_t dock) {
    // A dock number out of range or an empty dock is ignored, so the count never drops below 0
    // here.
    if (dock < DOCKS && m_ships[dock] > 0) --m_ships[dock];
}

uint8_t iVisCnst_Harbor::ShipsAvailable(uint8_t dock) {
    return dock < DOCKS ? static_cast<uint8_t>(m_ships[dock]) : 0;
}

// The ship lying at the dock, whether empty or carrying a hero. A hero on the cell hides the ship,
// so it is asked for its own; any other object, or an empty cell, gives null.
iShip* iVisCnst_Harbor::GetShip(uint8_t dock) {
    if (dock >= DOCKS) return nullptr;
    const iPoint pos = GetShipPos(dock);
    if (pos == cInvalidPoint) return nullptr;
    iBaseMapObject* object = Game().World().CellObjects().GetAt(pos.x, pos.y);
    if (auto* hero = dynamic_cast<iHero*>(object)) return hero->Ship();
    return dynamic_cast<iShip*>(object);
}

// Both docks lie 3 cells lower in x, and the second also 3 lower in y: a harbour at (10,10) has
// them at (7,10) and (7,7). A cell outside the map gives cInvalidPoint, which GetShip checks
// before it looks at the cell.
iPoint iVisCnst_Harbor::GetShipPos(uint8_t dock) {
    const iPoint pos = dock == 0 ? iPoint(m_Pos.x - 3, m_Pos.y) : iPoint(m_Pos.x - 3, m_Pos.y - 3);
    if (!Game().World().CellObjects().IsValidPos(pos.x, pos.y)) return cInvalidPoint;
    return pos;
}

// ---- War academy -----------------------------------------------------------------------------

void iVisCnst_WarAcademy::NewWeek(const iWeekDesc& week) {
    (void)week;
    m_visitedBy.clear();
}

void iVisCnst_WarAcademy::OnActivate(iHero* hero, bool interactive) {
    if (interactive) {
        gDialogMgr.DoModal(std::make_unique<DialogController_WarAcademy>(hero));
    } else if (iAI_Player* computer = ComputerOf(hero)) {
        computer->ProcessUpgradeCreatures(hero);
    }
    // Runs after either branch, and also for a hero without a computer player in a visit that is
    // not interactive.
    iVisCnst::OnActivate(hero, interactive);
}

// ---- Teleport --------------------------------------------------------------------------------

void iVisCnst_NewTeleport::OnActivate(iHero* hero, bool interactive) {
    (void)interactive;
    iGameWorld& world = Game().World();
    // The exit is looked up on every use, by the target channel. Without one the hero simply
    // stays.
    const iBaseMapObject* exit = world.FindTeleportDestination(this, m_targetChannel);
    if (!exit) return;
    const iPoint to = exit->Pos();
    if (!world.IsValidPos(to.x, to.y)) {
        LOG_WARN("vd", "teleport at (%d,%d): exit (%d,%d) lies outside the map", m_Pos.x, m_Pos.y, to.x, to.y);
        return;
    }
    // An occupied exit is settled before anything moves: a hero of the same owner is met, one of
    // another owner is attacked.
    if (auto* other = dynamic_cast<iHero*>(world.CellObjects().GetAt(to.x, to.y))) {
        // The visitor stays where it is.
        if (other->Owner() == hero->Owner()) {
            hero->MeetHero(other);
        } else {
            hero->AttackHero(other);
        }
        return;
    }
    // Must come before SetPos, because it reads the old cell from the hero. Afterwards both
    // arguments would be the same cell. The fog and the notices follow once the hero stands at the
    // exit.
    world.MoveHero(hero->Pos(), to);
    hero->SetPos(to);
    hero->Owner()->UpdateFogMap(false);
    Game().OnHeroPosChanged(hero, to);
    Game().OnHeroChanged(hero);
    Game().OnHeroTeleport(hero, m_Pos, to);
}

bool iVisCnst_NewTeleport::CustomPopupText(const iHero* hero, iWideString& text) const {
    (void)hero;
    text = gTextMgr[L"OBJ_TELEPORT_ONEWAY_EXT"];
    return true;
}

void iVisCnst_NewTeleport::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iVisCnst::LoadFromXML(path, attributes, flag);
    // The channels are taken as a pair; if either attribute is missing, both stay as they were.
    if (!path.Empty() || !attributes.Has(L"InIndex") || !attributes.Has(L"OutIndex")) return;
    const uint32_t exitChannel = attributes[L"InIndex"].GetUInt(10);
    const uint32_t targetChannel = attributes[L"OutIndex"].GetUInt(10);
    // Checked before the cast to uint8_t, which would wrap 256 to 0 and link the teleport to a
    // wrong channel.
    if (exitChannel > 255 || targetChannel > 255) {
        LOG_WARN("vd", "teleport at (%d,%d): channels %s and %s, not both 0..255, kept as they were", m_Pos.x, m_Pos.y,
                 attributes[L"InIndex"], attributes[L"OutIndex"]);
        return;
    }
    SetChannels(static_cast<uint8_t>(exitChannel), static_cast<uint8_t>(targetChannel));
}

void iVisCnst_NewTeleport::WriteToXML(XmlBuilder& builder) const {
    iVisCnst::WriteToXML(builder);
    // InIndex holds the channel others arrive by and OutIndex the one this teleport sends to, the
    // same pairing that LoadFromXML reads.
    builder.AddAttribute(L"InIndex", sh_uint(m_exitChannel));
    builder.AddAttribute(L"OutIndex", sh_uint(m_targetChannel));
}
