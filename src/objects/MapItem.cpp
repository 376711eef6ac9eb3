/*
 * Runs a hero's touch of a map item up to the point where the item's kind takes over, and turns
 * items into records and back. Activate resets m_step, shows the map's message if there is one,
 * and passes a continuation that re-enters iMapItem::Callback. While a guard stands, that method
 * leads to a battle; otherwise it calls the overriding Callback of the kind. m_step carries the
 * touch across dialogs, so it has to be set before a dialog opens. createFromXML builds an item
 * with drawn values first and then lets LoadFromXML overwrite them from the record.
 */
#include "objects/MapItem.h"

#include <optional>

#include "battle/BattleInfo.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Format.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/XmlBuilder.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "game/Tutorial.h"
#include "objects/CnstVisitTerms.h"
#include "objects/MapItemKinds.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SfxMgr.h"
#include "resources/SpriteMgr.h"
#include "world/Hero.h"
#include "world/Player.h"

iMapItem::iMapItem(const iPoint& pos, MAP_ITEM_TYPE type) : iBaseMapObject(pos, true), m_type(type) {
    // -1 stands for no picture. The array has no initialiser in the class, so without this a scale
    // that nobody looks up would hold an indeterminate value.
    m_sprites.fill(-1);
}

iMapItem::~iMapItem() = default;

// A scale outside the array gives -1, the same answer as a scale without a picture, so callers
// need only one check.
int32_t iMapItem::Sprite(RESOLUTION_SCALE scale) const {
    if (scale < 0 || scale >= RESOLUTION_SCALE_COUNT) return -1;
    return m_sprites[static_cast<size_t>(scale)];
}

void iMapItem::SetSprite(RESOLUTION_SCALE scale, int32_t sprite) {
    if (scale >= 0 && scale < RESOLUTION_SCALE_COUNT) m_sprites[static_cast<size_t>(scale)] = sprite;
}

// The base is a plain name without a placeholder: the suffix is appended after an underscore, so
// "resources.chest" is looked up as "resources.chest_" plus the suffix. Scales the device does not
// support keep the value they had.
void iMapItem::SetSprites(const iWideString& base) {
    for (RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        const uint32_t id = gSpriteMgr.getId(iFormat(L"%s_%s", base, ResolutionManager::Suffix(scale)));
        SetSprite(scale, static_cast<int32_t>(id));
    }
}

void iMapItem::PlayPickupSound(const SoundList& sounds, bool interactive) {
    if (interactive) gSfxMgr.playSound(sounds.getRandom(), false);
}

// ---- The touch -------------------------------------------------------------------------------

void iMapItem::Activate(iHero* hero, bool interactive, bool firstTouch) {
    // The kinds use hero->Owner() without checking it, so a hero without a player has to be
    // stopped here.
    if (!hero || !hero->Owner()) {
        LOG_WARN("vd", "map item at (%d,%d): touch by %s refused", m_Pos.x, m_Pos.y,
                 hero ? "a hero of no player" : "no hero");
        return;
    }
    // A declined question leaves m_step at STEP_FIGHT or STEP_KIND_DIALOG. Without this reset the
    // next touch would resume in the middle of the old one.
    m_step = STEP_START;
    if (interactive && m_type != MAPITEM_KEYGUARD) gTutorial.Trigger(TUT_MAP_ITEM);
    // Built before the branch because both paths need it: the message dialog takes it over and
    // runs it later, or it is fired at once below.
    std::unique_ptr<::Callback> next = gCallbackMgr.MapItemGenericDlgCallback(this, hero, interactive, firstTouch);
    // m_message only decides whether a text is shown; the words themselves come from the world's
    // text table.
    if (interactive && firstTouch && !m_message.Empty()) {
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Text>(iWideString(), Game().World().GetText(TET_MAPITEM_MSG, this)),
            std::move(next));
        return;
    }
    // No dialog has been shown on this path, so the steps receive a null dialog and must not rely
    // on one.
    Fire(std::move(next), nullptr);
}

// Example of a guarded item touched by the player at the screen: STEP_START finds the guard, moves
// to STEP_FIGHT and asks; the answer re-enters here and starts the battle. The touch after a
// victory begins at STEP_START again, finds no guard and goes on to the kind.
void iMapItem::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    if (!hero || !hero->Owner()) return;
    switch (m_step) {
        case STEP_START:
            // The kind is entered with m_step still at STEP_START, which is how it knows that its
            // own question has not been asked yet.
            if (!iCnstVisitTerms::GuardStands(m_Army)) {
                // The kind's own pick-up.
                Callback(hero, interactive, firstTouch, dialog);
                return;
            }
            if (!interactive) {
                BeginGuardBattle(hero, false);
                return;
            }
            // Set before the dialog opens, since the continuation reads it to tell an answer from
            // a fresh touch.
            m_step = STEP_FIGHT;
            gDialogMgr.DoModal(std::make_unique<DialogController_Fightguard>(Name(), this, VL_BASIC),
                               gCallbackMgr.MapItemGenericDlgCallback(this, hero, true, firstTouch));
            return;
        case STEP_FIGHT:
            if (!dialog) return;
            // Any answer other than these two leaves both item and guard as they are.
            if (dialog->Result() == DialogController::RESULT_YES) {
                BeginGuardBattle(hero, false);
            } else if (dialog->Result() == DialogController::RESULT_AUTO) {
                BeginGuardBattle(hero, true);
            }
            return;
        // STEP_KIND_DIALOG belongs to the kinds, so the base does nothing with it.
        default:
            return;
    }
}

void iMapItem::BeginGuardBattle(iHero* hero, bool automatic) {
    // The surface is that of the hero's cell, not the item's, and SURF_NONE if the hero stands
    // outside the map. The sum of the coordinates depends on the cell alone: a hero at (12,7)
    // gives 19 every time.
    const iPoint pos = hero->Pos();
    const iGameWorld& world = Game().World();
    const SURF_TYPE surface =
        world.IsValidPos(pos.x, pos.y) ? world.GetAt(pos.x, pos.y).Surf(iCell::TOP_LEFT) : SURF_NONE;
    Game().BeginBattle(iBattleInfo(hero, this), surface, pos.x + pos.y, automatic);
}

// Callers must make this their last use of the item.
void iMapItem::Disappear(iHero* hero) {
    hero->DisappearMapItem(this);
}

// ---- The record ------------------------------------------------------------------------------

namespace {

// "RANDOM" asks for a random count (0); any other text is a number cut to 16 bits.
int32_t ReadCount(const iWideString& text) {
    if (text == iWideString(L"RANDOM")) return 0;
    // The cut keeps the result within 0 to 65535, so no negative count reaches the constructors.
    return static_cast<int32_t>(static_cast<uint16_t>(text.GetInt(10)));
}

// A mineral by name, or -1 for "RANDOM" when random is allowed; none, with a
// warning, for a number outside the minerals.
std::optional<int> ReadMineral(const iWideString& text, bool randomAllowed, const iPoint& pos) {
    if (randomAllowed && text == iWideString(L"RANDOM")) return MINERAL_UNKNOWN;
    const int mineral = ENUM_VALUE(MINERAL_ID, text, "vd");
    if (mineral >= 0 && mineral < MINERAL_COUNT) return mineral;
    LOG_WARN("vd", "map item at (%d,%d): mineral %d names none", pos.x, pos.y, mineral);
    return std::nullopt;
}

// "RandomArtifact" and "RandomArtifact1" .. "RandomArtifact4" draw one; any other text
// is a string id.
uint16_t ReadArtifact(const iWideString& text) {
    const iArtifactMgr& arts = ItemMgr().ArtifactMgr();
    static const wchar_t* const kRandom[] = {L"RandomArtifact", L"RandomArtifact1", L"RandomArtifact2",
                                             L"RandomArtifact3", L"RandomArtifact4"};
    // The position in the table is the level passed on: "RandomArtifact" gives 0 and
    // "RandomArtifact3" gives 3.
    for (uint32_t level = 0; level < std::size(kRandom); ++level)
        if (text == iWideString(kRandom[level])) return arts.SelectRandomArtifact(level);
    return arts.getId(text);
}

}  // namespace

std::unique_ptr<iMapItem> iMapItem::createFromXML(const Attributes& attributes, bool newGame) {
    const int type = ENUM_VALUE(MAP_ITEM_TYPE_ID, attributes[L"Type"], "vd");
    const iPoint pos = PointFromXY(attributes);
    std::unique_ptr<iMapItem> item;
    switch (type) {
        case MAPITEM_MINERAL: {
            const std::optional<int> mineral = ReadMineral(attributes[L"MineralType"], true, pos);
            // Leaving the switch without an item leads to the shared refusal below; the cases that
            // return null themselves have logged their own warning.
            if (!mineral) break;
            item = std::make_unique<iMapItem_Mineral>(pos, static_cast<MINERAL_TYPE>(*mineral),
                                                      ReadCount(attributes[L"Count"]));
            break;
        }
        case MAPITEM_MANACRYSTAL:
            item = std::make_unique<iMapItem_ManaCrystal>(pos, ReadCount(attributes[L"Count"]));
            break;
        case MAPITEM_CAMPFIRE:
            // These placeholders make the constructor draw the gold, the mineral and its amount.
            item = std::make_unique<iMapItem_CampFire>(pos, -1, MINERAL_UNKNOWN, -1);
            break;
        case MAPITEM_CHEST:
            item = std::make_unique<iMapItem_Chest>(pos, -1);
            break;
        case MAPITEM_ARTIFACT: {
            const uint16_t artifact = ReadArtifact(attributes[L"ArtifactId"]);
            // Checked before construction, because the constructor accepts an id that names
            // nothing.
            if (!ItemMgr().ArtifactMgr()[artifact]) {
                LOG_WARN("vd", "map item at (%d,%d): artifact '%s' names none, item refused", pos.x, pos.y,
                         attributes[L"ArtifactId"]);
                return nullptr;
            }
            item = std::make_unique<iMapItem_Artifact>(pos, artifact);
            break;
        }
        case MAPITEM_SPELLSCROLL: {
            const std::optional<int> spell = ENUM_INDEX(MAGIC_SPELL_ID, attributes[L"SpellId"], "vd");
            if (!spell) break;
            item = std::make_unique<iMapItem_SpellScroll>(pos, static_cast<uint16_t>(*spell));
            break;
        }
        case MAPITEM_LAMP:
            item = std::make_unique<iMapItem_Lamp>(pos, -1);
            break;
        case MAPITEM_KEYGUARD: {
            const auto colour = static_cast<uint8_t>(attributes[L"KeyType"].GetUInt(10));
            if (colour >= PID_COUNT) {
                LOG_WARN("vd", "map item at (%d,%d): key colour %d names no key, item refused", pos.x, pos.y,
                         static_cast<int>(colour));
                return nullptr;
            }
            item = std::make_unique<iMapItem_KeyGuard>(pos, colour);
            break;
        }
        default:
            LOG_ERROR("vd", "Map file contain invalid Map item");
            return nullptr;
    }
    // Only a type with its own case gets this far, so it is a valid index into the name table.
    if (!item) {
        LOG_WARN("vd", "map item at (%d,%d) of type %s refused", pos.x, pos.y, MAP_ITEM_TYPE_ID[type]);
        return nullptr;
    }
    // Loading comes last because the empty path leads to the virtual ReadOwnAttributes, which
    // needs the finished item. For a mineral pile with "Count" 7 and "MineralCount" 4, the
    // constructor takes 7 and loading then sets 4.
    item->m_message = attributes[L"Message"];
    // A saved game's values replace those drawn for the item.
    item->LoadFromXML(iWideString(), attributes, newGame);
    return item;
}

void iMapItem::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iWideString rest;
    // The prefix is taken off, so the army sees the path relative to its own element.
    if (path.BeginsWith(L"Guard", rest)) {
        iArmyOwner::LoadFromXML(rest, attributes, flag);
        return;
    }
    if (path.Empty()) ReadOwnAttributes(attributes);
}

void iMapItem::WriteToXML(XmlBuilder& builder) const {
    // The type indexes the name table, hence the range check first.
    if (m_type >= 0 && m_type < MAPITEM_COUNT) {
        builder.AddAttribute(L"Type", MAP_ITEM_TYPE_ID[m_type]);
    } else {
        LOG_WARN("vd", "map item at (%d,%d) of type %d is written without its type", m_Pos.x, m_Pos.y,
                 static_cast<int>(m_type));
    }
    builder.AddAttribute(L"x", sh_uint(static_cast<uint32_t>(m_Pos.x)));
    builder.AddAttribute(L"y", sh_uint(static_cast<uint32_t>(m_Pos.y)));
    if (iCnstVisitTerms::GuardPresent(m_Army)) {
        builder.StartElement(L"Guard");
        m_Army.WriteToXML(builder);
        builder.EndElement();
    }
    if (!m_message.Empty()) builder.AddAttribute(L"Message", m_message);
    WriteOwnAttributes(builder);
}
