/*
 * Gives each kind of map item its contents, its pick-up and its part of the record. Constructors
 * look up pictures and replace placeholder values with random draws; ReadOwnAttributes then
 * overwrites them with what the record holds, and WriteOwnAttributes stores the settled values.
 * Callback is entered once no guard stands. A kind that asks a question marks the touch as asked
 * before opening the dialog, and is called again with the answer. Taking an item ends with it
 * leaving the map through the hero, after which none of its members may be used.
 */
#include "objects/MapItemKinds.h"

#include <optional>

#include "ai/AI_Player.h"
#include "battle/Spell.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Format.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/SoundDesc.h"
#include "core/TextMgr.h"
#include "core/XmlBuilder.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "game/ScreenDialogs.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SfxMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// The picture names of the mineral piles, by MINERAL_TYPE.
const wchar_t* const kMineralSprites[MINERAL_COUNT] = {L"gold", L"ore",     L"wood",  L"mercury",
                                                       L"gems", L"crystal", L"sulfur"};

// Guards the tables indexed by mineral; MINERAL_UNKNOWN fails it too, so the constructors test for
// that value first.
bool IsMineral(int mineral) {
    return mineral >= 0 && mineral < MINERAL_COUNT;
}

// A mineral pile's random size: its range depends on the mineral.
int32_t RandomMineralCount(MINERAL_TYPE mineral) {
    // One number is drawn whatever the mineral, and only its remainder depends on the kind. Gold
    // gives 500 to 1000, ore and wood 5 to 10, the rest 3 to 6. A draw of 1001, for example, makes
    // 1001 % 501 = 500, so 1000 gold.
    const uint32_t v = GameRand().Rand();
    switch (mineral) {
        case MINERAL_GOLD:
            return 500 + static_cast<int32_t>(v % 501);
        case MINERAL_ORE:
        case MINERAL_WOOD:
            return 5 + static_cast<int32_t>(v % 6);
        default:
            return 3 + static_cast<int32_t>(v % 4);
    }
}

// The dialog's own frame name of a catalogue sprite; empty for none.
iWideString SpriteName(uint32_t sprite) {
    // The marker for no sprite is caught here, so it is not passed on as if it were an id.
    return sprite == iSpriteMgr::kNoSprite ? iWideString() : gSpriteMgr.getName(sprite);
}

// Null both for a missing hero and for an owner that is not a computer player, so callers must
// check the result.
iAI_Player* ComputerOwner(const iHero* hero) {
    return hero ? DynamicCast<iAI_Player>(hero->Owner()) : nullptr;
}

// A mineral attribute of a saved item: none when absent; a name or number that names
// no mineral keeps the item's own, with a warning.
std::optional<MINERAL_TYPE> ReadMineral(const Attributes& attributes, const iPoint& pos) {
    // Absence has to be told apart from a bad value: an absent attribute is normal and leaves the
    // item's own mineral without a warning.
    if (!attributes.Has(L"MineralType")) return std::nullopt;
    const int mineral = ENUM_VALUE(MINERAL_ID, attributes[L"MineralType"], "vd");
    if (IsMineral(mineral)) return static_cast<MINERAL_TYPE>(mineral);
    LOG_WARN("vd", "map item at (%d,%d): mineral %d names none, the item's own kept", pos.x, pos.y, mineral);
    return std::nullopt;
}

// An amount attribute: none when absent; below 0 it is taken as 0, with a warning.
std::optional<int32_t> ReadAmount(const Attributes& attributes, const wchar_t* name, const iPoint& pos) {
    if (!attributes.Has(name)) return std::nullopt;
    const int32_t amount = attributes[name].GetInt(10);
    // 0 counts as a given amount, so it replaces the item's own value; only an absent attribute
    // leaves that alone.
    if (amount >= 0) return amount;
    LOG_WARN("vd", "map item at (%d,%d): %s %d is below 0, 0 taken", pos.x, pos.y, iWideString(name), amount);
    return 0;
}

}  // namespace

// ---- Mineral pile ----------------------------------------------------------------------------

iMapItem_Mineral::iMapItem_Mineral(const iPoint& pos, MINERAL_TYPE mineral, int32_t count)
    : iMapItem(pos, MAPITEM_MINERAL), m_mineral(mineral), m_count(count) {
    // The mineral must be settled first, because both the picture and the range of the random size
    // below depend on it, and it indexes the picture table.
    if (m_mineral == MINERAL_UNKNOWN) {
        m_mineral = static_cast<MINERAL_TYPE>(GameRand().Rand(MINERAL_COUNT));
    } else if (!IsMineral(m_mineral)) {
        LOG_WARN("vd", "mineral pile at (%d,%d): mineral %d names none, gold taken", pos.x, pos.y,
                 static_cast<int>(m_mineral));
        m_mineral = MINERAL_GOLD;
    }
    SetSprites(iFormat(L"resources.%s", kMineralSprites[m_mineral]));
    // Here 0 asks for a draw, while the camp fire, chest and lamp use -1 for that.
    if (m_count == 0) m_count = RandomMineralCount(m_mineral);
}

iWideString iMapItem_Mineral::Name() const {
    // The text key is built from the mineral's enum name, so each name in MINERAL_ID needs a
    // matching "MAPRES_" text.
    return gTextMgr[iFormat(L"MAPRES_%s", MINERAL_ID[m_mineral])];
}

// There is nothing to ask, so the pile is taken in the first call. Disappear comes last because
// m_mineral and m_count are still needed before it.
void iMapItem_Mineral::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    (void)firstTouch;
    (void)dialog;
    PlayPickupSound(MINERAL_PICKUP[m_mineral], interactive);
    hero->Owner()->AddMineral(m_mineral, m_count, false);
    Disappear(hero);
}

void iMapItem_Mineral::ReadOwnAttributes(const Attributes& attributes) {
    // "RANDOM" is a request the constructor has already met by drawing. Passed on to ReadMineral
    // it would be treated as a mineral's name, so it is skipped and the drawn mineral stays.
    if (attributes[L"MineralType"] != iWideString(L"RANDOM")) {
        if (const std::optional<MINERAL_TYPE> mineral = ReadMineral(attributes, m_Pos)) {
            // The picture follows the saved mineral rather than the one drawn.
            if (*mineral != m_mineral) SetSprites(iFormat(L"resources.%s", kMineralSprites[*mineral]));
            m_mineral = *mineral;
        }
    }
    // A saved pile uses "MineralCount", whereas createFromXML reads "Count" for the constructor.
    // Without "MineralCount" the constructor's amount stands.
    if (const std::optional<int32_t> count = ReadAmount(attributes, L"MineralCount", m_Pos)) m_count = *count;
}

void iMapItem_Mineral::WriteOwnAttributes(XmlBuilder& builder) const {
    // The settled mineral and amount are written, not the request for a random one, so a reloaded
    // pile is the same pile.
    builder.AddAttribute(L"MineralType", MINERAL_ID[m_mineral]);
    builder.AddAttribute(L"MineralCount", sh_int(m_count));
}

// ---- Mana crystal ----------------------------------------------------------------------------

iMapItem_ManaCrystal::iMapItem_ManaCrystal(const iPoint& pos, int32_t count)
    : iMapItem(pos, MAPITEM_MANACRYSTAL), m_count(count) {
    SetSprites(iWideString(L"resources.mcryst"));
    // Gives 5 to 24 points: a draw of 43 leaves 3 and makes 8.
    if (m_count == 0) {
        const uint32_t v = GameRand().Rand();
        m_count = 5 + static_cast<int32_t>(v % 20);
    }
}

iWideString iMapItem_ManaCrystal::Name() const {
    return gTextMgr[L"MAPRES_MANACRYSTAL"];
}

void iMapItem_ManaCrystal::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    (void)firstTouch;
    (void)dialog;
    // The points are added to what the hero has, and no upper limit is applied here.
    hero->SetManaPts(hero->ManaPts() + m_count);
    PlayPickupSound(MAP_ITEMS_PICKUP[MAPITEM_MANACRYSTAL], interactive);
    Disappear(hero);
}

void iMapItem_ManaCrystal::ReadOwnAttributes(const Attributes& attributes) {
    // The number was drawn in the constructor; reading this word as an amount would overwrite it.
    if (attributes[L"Count"] == iWideString(L"RANDOM")) return;
    if (const std::optional<int32_t> count = ReadAmount(attributes, L"Count", m_Pos)) m_count = *count;
}

void iMapItem_ManaCrystal::WriteOwnAttributes(XmlBuilder& builder) const {
    builder.AddAttribute(L"Count", sh_int(m_count));
}

// ---- Camp fire -------------------------------------------------------------------------------

iMapItem_CampFire::iMapItem_CampFire(const iPoint& pos, int32_t gold, MINERAL_TYPE mineral, int32_t count)
    : iMapItem(pos, MAPITEM_CAMPFIRE), m_mineral(mineral), m_count(count), m_gold(gold) {
    SetSprites(iWideString(L"resources.campfire"));
    // Gives 400, 500 or 600 gold. Gold, mineral and amount each take a draw of their own, in this
    // order and only when their placeholder was passed, so reordering the blocks would change what
    // a given random sequence yields.
    if (m_gold == -1) {
        const uint32_t v = GameRand().Rand();
        m_gold = 400 + 100 * static_cast<int32_t>(v % 3);
    }
    if (m_mineral == MINERAL_UNKNOWN) {
        const uint32_t v = GameRand().Rand();
        // Starting at 1 leaves out gold, which is 0 and which the fire already gives separately. A
        // draw of 6 gives 1, a draw of 11 gives 6.
        m_mineral = static_cast<MINERAL_TYPE>(1 + v % 6);
    } else if (!IsMineral(m_mineral)) {
        LOG_WARN("vd", "camp fire at (%d,%d): mineral %d names none, ore taken", pos.x, pos.y,
                 static_cast<int>(m_mineral));
        m_mineral = MINERAL_ORE;
    }
    // Gives 4 to 6 units, the same range for each mineral.
    if (m_count == -1) {
        const uint32_t v = GameRand().Rand();
        m_count = 4 + static_cast<int32_t>(v % 3);
    }
}

iWideString iMapItem_CampFire::Name() const {
    return gTextMgr[L"MAPRES_CAMPFIRE"];
}

void iMapItem_CampFire::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    (void)firstTouch;
    (void)dialog;
    iPlayer* player = hero->Owner();
    // The hero's owner receives two separate payments, the gold and the second mineral.
    player->AddMineral(MINERAL_GOLD, m_gold, false);
    player->AddMineral(m_mineral, m_count, false);
    PlayPickupSound(MAP_ITEMS_PICKUP[MAPITEM_CAMPFIRE], interactive);
    Disappear(hero);
}

void iMapItem_CampFire::ReadOwnAttributes(const Attributes& attributes) {
    // Unlike the mineral pile, the fire has one picture for all minerals, so a changed mineral
    // needs no new lookup.
    if (const std::optional<MINERAL_TYPE> mineral = ReadMineral(attributes, m_Pos)) m_mineral = *mineral;
    if (const std::optional<int32_t> count = ReadAmount(attributes, L"MineralCount", m_Pos)) m_count = *count;
    // A saved game keeps the gold the fire had; a map leaves it drawn.
    if (const std::optional<int32_t> gold = ReadAmount(attributes, L"Gold", m_Pos)) m_gold = *gold;
}

void iMapItem_CampFire::WriteOwnAttributes(XmlBuilder& builder) const {
    builder.AddAttribute(L"MineralType", MINERAL_ID[m_mineral]);
    builder.AddAttribute(L"MineralCount", sh_int(m_count));
    builder.AddAttribute(L"Gold", sh_int(m_gold));
}

// ---- Chest -----------------------------------------------------------------------------------

iMapItem_Chest::iMapItem_Chest(const iPoint& pos, int32_t value) : iMapItem(pos, MAPITEM_CHEST), m_value(value) {
    SetSprites(iWideString(L"resources.chest"));
    // Gives 500 to 1400 in steps of 100. This one value serves as the base of the experience offer
    // as well.
    if (m_value == -1) {
        const uint32_t v = GameRand().Rand();
        m_value = 500 + 100 * static_cast<int32_t>(v % 10);
    }
}

iWideString iMapItem_Chest::Name() const {
    return gTextMgr[L"MAPRES_CHEST"];
}

int32_t iMapItem_Chest::ExperienceOffer(const iHero& hero) const {
    // The learning skill is a percentage on top of the value: 1000 with a skill of 15 gives 1000 +
    // 150 = 1150. Multiplying before dividing matters, since 15 / 100 in whole numbers would be 0
    // and the bonus would be lost.
    return m_value + m_value * hero.FurtSkill(FSK_LEARNING) / 100;
}

void iMapItem_Chest::Activate(iHero* hero, bool interactive, bool firstTouch) {
    // The chest tracks its question in m_choice instead of m_step, and the base resets only
    // m_step. Without this line a chest could take a new touch for the answer to an old one.
    m_choice = 0;
    iMapItem::Activate(hero, interactive, firstTouch);
}

void iMapItem_Chest::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    if (!interactive) {
        // Only a computer player chooses; the heroes of other players leave it lying.
        if (iAI_Player* computer = ComputerOwner(hero)) {
            // The computer player handles the chest while it still exists; only then may it leave
            // the map.
            computer->ProcessChest(hero, this);
            Disappear(hero);
        }
        return;
    }
    if (m_choice == 0) {
        // Set before the dialog opens, so that the next call is treated as the answer and does not
        // ask again.
        m_choice = 1;
        PlayPickupSound(MAP_ITEMS_PICKUP[MAPITEM_CHEST], true);
        const int32_t experience = ExperienceOffer(*hero);
        const uint8_t cap = Game().World().LevelCap();
        if (cap != 0 && hero->Level() >= cap) {
            hero->ReceiveExperience(experience, nullptr);
            Disappear(hero);
            return;
        }
        // The experience shown already includes the hero's learning bonus.
        gDialogMgr.DoModal(std::make_unique<DialogController_Chest>(GoldOffer(), experience),
                           gCallbackMgr.MapItemDlgCallback(this, hero, true, firstTouch));
        return;
    }
    // A missing dialog is mapped to a result that matches neither offer. The amounts below are
    // worked out again from the chest and the hero, not read back from the dialog.
    const int32_t answer = dialog ? dialog->Result() : DialogController::kNoResult;
    if (answer == DialogController::RESULT_YES) {
        hero->Owner()->AddMineral(MINERAL_GOLD, GoldOffer(), false);
    } else if (answer == DialogController::RESULT_EXPERIENCE) {
        hero->ReceiveExperience(ExperienceOffer(*hero), nullptr);
    }
    Disappear(hero);
}

void iMapItem_Chest::ReadOwnAttributes(const Attributes& attributes) {
    // In a chest's record "Count" is its value, not a number of things.
    if (const std::optional<int32_t> value = ReadAmount(attributes, L"Count", m_Pos)) m_value = *value;
}

void iMapItem_Chest::WriteOwnAttributes(XmlBuilder& builder) const {
    builder.AddAttribute(L"Count", sh_int(m_value));
}

// ---- Artifact --------------------------------------------------------------------------------

iMapItem_Artifact::iMapItem_Artifact(const iPoint& pos, uint16_t artifact)
    : iMapItem(pos, MAPITEM_ARTIFACT), m_artifact(artifact) {
    const iArtT* art = ItemMgr().ArtifactMgr()[m_artifact];
    // An artifact the catalogue does not know leaves the pictures at -1, as the base set them.
    if (!art) return;
    for (RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales())
        SetSprite(scale, static_cast<int32_t>(art->Sprite(scale)));
}

iWideString iMapItem_Artifact::Name() const {
    // This is the general word for an artifact; the artifact's own name appears only in the
    // pick-up dialog.
    return gTextMgr[L"MAPRES_ARTIFACT"];
}

void iMapItem_Artifact::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    (void)dialog;
    // Looked up again on each call, because the item keeps only the number. If it names nothing,
    // the item stays on the map.
    const iArtT* art = ItemMgr().ArtifactMgr()[m_artifact];
    if (!art) {
        LOG_WARN("vd", "artifact item at (%d,%d) holds artifact %d, which names none: nothing taken", m_Pos.x, m_Pos.y,
                 static_cast<int>(m_artifact));
        return;
    }
    // Without a player at the screen there is no dialog and no sound; the artifact is stored
    // through SmartPush, where the player's own pick-up uses Push.
    if (!interactive) {
        hero->Artifacts().SmartPush(m_artifact);
        Disappear(hero);
        return;
    }
    // The first call shows the artifact and the second, after the dialog, hands it over. The
    // dialog only informs: its result is not looked at, so closing it in any way takes the
    // artifact.
    if (m_step != STEP_KIND_DIALOG) {
        m_step = STEP_KIND_DIALOG;
        const iWideString name = art->Name();
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Glyph>(SpriteName(art->Sprite(gResolutionMgr.CurrentScale())), name,
                                                     art->Desc(), name, iPoint(0, 0), -1.0f),
            gCallbackMgr.MapItemDlgCallback(this, hero, true, firstTouch));
        return;
    }
    PlayPickupSound(MAP_ITEMS_PICKUP[MAPITEM_ARTIFACT], true);
    hero->Artifacts().Push(m_artifact);
    Disappear(hero);
}

void iMapItem_Artifact::WriteOwnAttributes(XmlBuilder& builder) const {
    const iArtT* art = ItemMgr().ArtifactMgr()[m_artifact];
    if (!art) {
        LOG_WARN("vd", "artifact item at (%d,%d) holds artifact %d, which names none: written without it", m_Pos.x,
                 m_Pos.y, static_cast<int>(m_artifact));
        return;
    }
    // Written as the string id, the form in which createFromXML looks an artifact up.
    builder.AddAttribute(L"ArtifactId", art->Id());
}

// ---- Spell scroll ----------------------------------------------------------------------------

iMapItem_SpellScroll::iMapItem_SpellScroll(const iPoint& pos, uint16_t spell)
    : iMapItem(pos, MAPITEM_SPELLSCROLL), m_spell(spell) {
    SetSprites(iWideString(L"resources.spell_scroll"));
}

iWideString iMapItem_SpellScroll::Name() const {
    return gTextMgr[L"MAPRES_SPELLSCROLL"];
}

void iMapItem_SpellScroll::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    (void)dialog;
    // Checked before anything else, because the number is cast to a spell and used for lookups
    // below. The scroll then stays on the map.
    if (m_spell >= MSP_COUNT) {
        LOG_WARN("vd", "spell scroll at (%d,%d) holds spell %d, which names none: nothing learnt", m_Pos.x, m_Pos.y,
                 static_cast<int>(m_spell));
        return;
    }
    // Other heroes skip the dialog and learn in the first call. For the player the second call
    // falls through to the learning, whatever the dialog's result was.
    if (interactive && m_step != STEP_KIND_DIALOG) {
        m_step = STEP_KIND_DIALOG;
        const auto spell = static_cast<MAGIC_SPELL>(m_spell);
        // The spell manager may have no object for the spell; the name then comes from the text
        // manager, so the dialog still shows one.
        const iBaseSpell* object = ItemMgr().SpellMgr().Spell(spell);
        const iWideString name = object ? object->Name() : gTextMgr.GetSpellName(spell);
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Glyph>(
                SpriteFrameMgr::SpellIconName(spell, SpriteFrameMgr::SIT_LARGE), gTextMgr[L"MAPRES_SPELLSCROLL"],
                iFormat(gTextMgr[L"MAPRES_SPELL_SCROLL_MSG"].CStr(), name), name, iPoint(0, 0), -1.0f),
            gCallbackMgr.MapItemDlgCallback(this, hero, true, firstTouch));
        return;
    }
    PlayPickupSound(MAP_ITEMS_PICKUP[MAPITEM_SPELLSCROLL], interactive);
    hero->LearnSpell(m_spell, true);
    Disappear(hero);
}

void iMapItem_SpellScroll::ReadOwnAttributes(const Attributes& attributes) {
    // Without the attribute, or with a name that is no spell, the scroll keeps the spell it was
    // built with.
    if (!attributes.Has(L"SpellId")) return;
    if (const std::optional<int> spell = ENUM_INDEX(MAGIC_SPELL_ID, attributes[L"SpellId"], "vd"))
        m_spell = static_cast<uint16_t>(*spell);
}

void iMapItem_SpellScroll::WriteOwnAttributes(XmlBuilder& builder) const {
    // The range check protects the lookup in the name table.
    if (m_spell < MSP_COUNT) builder.AddAttribute(L"SpellId", MAGIC_SPELL_ID[m_spell]);
}

// ---- Lamp ------------------------------------------------------------------------------------

iMapItem_Lamp::iMapItem_Lamp(const iPoint& pos, int32_t count) : iMapItem(pos, MAPITEM_LAMP), m_count(count) {
    SetSprites(iWideString(L"resources.lamp"));
    // Gives 2 to 5 genies: a draw of 7 leaves 3 and makes 5.
    if (m_count == -1) {
        const uint32_t v = GameRand().Rand();
        m_count = 2 + static_cast<int32_t>(v % 4);
    }
}

iWideString iMapItem_Lamp::Name() const {
    return gTextMgr[L"MAPRES_LAMP"];
}

// A lamp can be used in part: it keeps the genies that were not hired and stays on the map until
// none are left.
void iMapItem_Lamp::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    if (!interactive) {
        iAI_Player* computer = ComputerOwner(hero);
        iCreatGroup offer(CREAT_GENIE, m_count);
        // Heroes whose owner is not a computer player, and computer players who decline, leave the
        // lamp untouched.
        if (!computer || !computer->ProcessRecruitCreatures(hero, offer)) return;
        m_count -= offer.Count();
        if (m_count <= 0) Disappear(hero);
        return;
    }
    if (m_step != STEP_KIND_DIALOG) {
        // Marks the next call as the one that brings the result of the recruiting screen; m_count
        // stays unchanged until then.
        m_step = STEP_KIND_DIALOG;
        gDialogMgr.DoModal(std::make_unique<DialogController_Recruit>(Name(), hero, iCreatGroup(CREAT_GENIE, m_count)),
                           gCallbackMgr.MapItemDlgCallback(this, hero, true, firstTouch));
        return;
    }
    // The cast gives null for a missing dialog or one of another type, and the lamp then keeps its
    // count.
    const auto* screen = DynamicCast<DialogController_Recruit>(static_cast<TypeAware*>(dialog));
    if (!screen) return;
    // The screen's offer holds what remains. With 5 genies and 3 hired, 2 are left and the lamp
    // stays; at 0 the sound plays and it goes.
    m_count = screen->Offer().Count();
    if (m_count > 0) return;
    PlayPickupSound(MAP_ITEMS_PICKUP[MAPITEM_LAMP], true);
    Disappear(hero);
}

void iMapItem_Lamp::ReadOwnAttributes(const Attributes& attributes) {
    if (const std::optional<int32_t> count = ReadAmount(attributes, L"Count", m_Pos)) m_count = *count;
}

void iMapItem_Lamp::WriteOwnAttributes(XmlBuilder& builder) const {
    builder.AddAttribute(L"Count", sh_int(m_count));
}

// ---- Key guard -------------------------------------------------------------------------------

iMapItem_KeyGuard::iMapItem_KeyGuard(const iPoint& pos, uint8_t colour)
    : iMapItem(pos, MAPITEM_KEYGUARD), m_colour(colour) {
    // The colour is padded to four digits, so colour 3 looks up "resources.key_guards_0003"
    // followed by the scale's suffix.
    SetSprites(iFormat(L"resources.key_guards_%04d", static_cast<int>(m_colour)));
}

iWideString iMapItem_KeyGuard::Name() const {
    return gTextMgr[L"MAPRES_KEYGUARD"];
}

void iMapItem_KeyGuard::Activate(iHero* hero, bool interactive, bool firstTouch) {
    (void)firstTouch;
    // Its own question carries the map's message.
    iMapItem::Activate(hero, interactive, false);
}

// The key is only asked for, and nothing here takes it from the player. A hero of another player
// passes at once with the key and otherwise leaves the guard standing.
void iMapItem_KeyGuard::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    const bool holdsKey = hero->Owner()->HasKey(m_colour);
    if (!interactive) {
        if (holdsKey) hero->DisappearMapItem(this);
        return;
    }
    if (m_step != STEP_KIND_DIALOG) {
        if (!holdsKey) {
            // This dialog has no continuation and m_step is left alone, since there is no answer
            // to wait for.
            gDialogMgr.DoModal(std::make_unique<DialogController_Text>(gTextMgr[L"MAPRES_KEYGUARD"],
                                                                       gTextMgr[L"MAPRES_KEYGUARD_NOPASS_MSG"]));
            return;
        }
        m_step = STEP_KIND_DIALOG;
        const iWideString text =
            m_message.Empty() ? gTextMgr[L"MAPRES_KEYGUARD_OK_MSG"] : Game().World().GetText(TET_MAPITEM_MSG, this);
        gDialogMgr.DoModal(std::make_unique<DialogController_YesNo>(gTextMgr[L"MAPRES_KEYGUARD"], text,
                                                                    SpriteFrameMgr::KeyguardGemName(m_colour),
                                                                    iWideString(), iPoint(0, 0), -1.0f),
                           gCallbackMgr.MapItemDlgCallback(this, hero, true, firstTouch));
        return;
    }
    // A refusal or a missing dialog leaves the guard in place, and the next touch asks again.
    if (!dialog || dialog->Result() != DialogController::RESULT_YES) return;
    gSfxMgr.playSound(L"del_guard", false);
    hero->DisappearMapItem(this);
}

void iMapItem_KeyGuard::ReadOwnAttributes(const Attributes& attributes) {
    // Without the attribute the colour given to the constructor stands.
    if (!attributes.Has(L"KeyType")) return;
    const auto colour = static_cast<uint8_t>(attributes[L"KeyType"].GetUInt(10));
    if (colour < PID_COUNT) {
        m_colour = colour;
    } else {
        LOG_WARN("vd", "key guard at (%d,%d): key colour %d names no key, %d kept", m_Pos.x, m_Pos.y,
                 static_cast<int>(colour), static_cast<int>(m_colour));
    }
}

void iMapItem_KeyGuard::WriteOwnAttributes(XmlBuilder& builder) const {
    // Written as a number, since "KeyType" is read back as one and not as a colour's name.
    builder.AddAttribute(L"KeyType", sh_uint(m_colour));
}
