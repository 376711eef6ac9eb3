/*
 * Walks a game world and replays it as element, attribute and text calls on an XmlBuilder.
 * WriteMapDocument opens the root and calls one helper per section, the terrain last; xmlMapWrite
 * runs it on an in-memory XmlDocBuilder and then saves the result. The helpers share nothing but
 * the builder's position, so each must end exactly the elements it starts, or the sections after
 * it land at the wrong depth. Hero, artifact and creature values go out as names where one is
 * found and as numbers otherwise, so an unknown value does not stop the save.
 */
#include "game/XmlMapWrite.h"

#include <ctime>
#include <memory>
#include <type_traits>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/Enums.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/XmlBuilder.h"
#include "game/MapFormat.h"
#include "game/XmlDocBuilder.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapMarker.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "world/Army.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapTextMgr.h"
#include "world/Player.h"
#include "world/TimeEvent.h"

using namespace mapfmt;

namespace {

// The start and end of a write are logged in this group; the warnings about single values go to
// "vd".
constexpr const char* kSavingGroup = "map_saving";

// Whether the class writes a record of its own. A class that only inherits its army's
// record (iArmyOwner) would put bare "Creature" children where its own contents
// belong, so its element is left empty until the class writes its record.
template <class T>
constexpr bool HasOwnRecord() {
    // Tested first, since naming a member the class lacks outside a requires expression would not
    // compile.
    if constexpr (requires { &T::WriteToXML; }) {
        // The address of an inherited member has the base's type: for a T that only inherits from
        // iArmyOwner it is a pointer to a member of iArmyOwner, not of T, so the answer is false.
        // The signature must match exactly too; a non-const WriteToXML would also leave the
        // element empty.
        return std::is_same_v<decltype(&T::WriteToXML), void (T::*)(XmlBuilder&) const>;
    } else {
        return false;
    }
}

template <class T>
void WriteObject(XmlBuilder& b, const wchar_t* element, const T& object) {
    // The element is written even when the class has no record, so a list still shows one element
    // per object. T is the list's declared type: the choice is made at compile time, not from the
    // object's dynamic type.
    b.StartElement(element);
    if constexpr (HasOwnRecord<T>()) object.WriteToXML(b);
    b.EndElement();
}

template <class T>
void WriteList(XmlBuilder& b, const wchar_t* element, const std::list<std::unique_ptr<T>>& objects) {
    // Each pointer is dereferenced unchecked, so the lists must hold no null.
    for (const auto& object : objects) WriteObject(b, element, *object);
}

// A hero template's string id; its number, with a warning, when no template has it.
iWideString HeroProtoName(int32_t id, const char* what) {
    // The range is checked before the cast to 16 bits. Without it 65536 would wrap to 0 and -1 to
    // 65535, and the file could name some other hero.
    const iHeroT* proto = id >= 0 && id <= 0xFFFF ? ItemMgr().HeroesMgr().GetProto(static_cast<uint16_t>(id)) : nullptr;
    if (proto) return proto->Sid();
    LOG_WARN("vd", "%s: hero template %d has no string id; written as its number", what, id);
    return sh_int(id);
}

iWideString ArtifactProtoName(int32_t id, const char* what) {
    // Same guard as for hero templates: an id outside 0 to 65535 skips the lookup and falls
    // through to the warning and the plain number.
    const iArtT* art = id >= 0 && id <= 0xFFFF ? ItemMgr().ArtifactMgr()[static_cast<uint16_t>(id)] : nullptr;
    if (art) return art->Id();
    LOG_WARN("vd", "%s: artifact %d has no string id; written as its number", what, id);
    return sh_int(id);
}

// Creature names include the random codes' "Random" .. "Random6".
iWideString CreatureName(int32_t type, const char* what) {
    if (const wchar_t* name = CreatureTypeName(static_cast<CREATURE_TYPE>(type))) return iWideString(name);
    LOG_WARN("vd", "%s: creature type %d has no name; written as its number", what, type);
    return sh_int(type);
}

void WriteHeader(XmlBuilder& b, const iGameWorld& world, uint32_t saveTime) {
    b.StartElement(kMapHeader);
    b.AddAttribute(kFileVersionAttr, sh_uint(kFileVersion));
    b.AddAttribute(kMapSizeAttr, sh_uint(static_cast<uint32_t>(world.MapSize())));
    b.AddAttribute(kSaveTimeAttr, sh_uint(saveTime));
    b.EndElement();
}

void WriteTexts(XmlBuilder& b, const iGameWorld& world) {
    b.StartElement(kTextResources);
    // Both maps are ordered by their keys, as the format lists them.
    for (const auto& [key, entry] : world.TextMgr().Entries()) {
        // One element per key, with a nested element for each language; a key with no translations
        // still gets its element.
        b.StartElement(kText);
        b.AddAttribute(kKeyAttr, key);
        b.AddAttribute(kTetAttr, NameOrNumber(TEXT_ENTRY_TYPE_ID, entry.type, "map text kind"));
        for (const auto& [lang, text] : entry.text.texts) {
            b.StartElement(kTranslation);
            b.AddAttribute(kLangAttr, lang);
            // Written as text, not as character data, in which readers would see a carriage return
            // as a line feed.
            b.AddText(text);
            b.EndElement();
        }
        b.EndElement();
    }
    b.EndElement();
}

void WriteVictory(XmlBuilder& b, const iGameWorld::VictoryCondition& vc) {
    b.StartElement(kVictoryCondition);
    b.AddAttribute(kTypeAttr, NameOrNumber(VICTORY_CONDITION_ID, vc.kind, "victory condition"));
    // The meaning of value1 and value2 depends on the kind: 12 and 7 are the cell X=12, Y=7 for
    // VC_CAPTURE_CASTLE, but mineral number 12 and a quantity of 7 for VC_RESOURCE. A new kind
    // with parameters needs a case here, or only its type is written.
    switch (vc.kind) {
        case VC_DEFEAT_HERO:
            b.AddAttribute(kHeroProtoIdAttr, HeroProtoName(vc.value1, "victory condition"));
            break;
        case VC_CAPTURE_CASTLE:
            b.AddAttribute(kXAttr, sh_int(vc.value1));
            b.AddAttribute(kYAttr, sh_int(vc.value2));
            break;
        case VC_SURVIVE:
            b.AddAttribute(kDaysAttr, sh_int(vc.value1));
            break;
        case VC_RESOURCE:
            b.AddAttribute(kMineralTypeAttr, NameOrNumber(MINERAL_ID, vc.value1, "victory condition mineral"));
            b.AddAttribute(kQuantityAttr, sh_int(vc.value2));
            break;
        case VC_ARTIFACT:
            b.AddAttribute(kArtifactIdAttr, ArtifactProtoName(vc.value1, "victory condition"));
            break;
        case VC_MONSTER:
            b.AddAttribute(kCreatureTypeAttr, CreatureName(vc.value1, "victory condition"));
            b.AddAttribute(kQuantityAttr, sh_int(vc.value2));
            break;
        case VC_SPELL:
            b.AddAttribute(kSpellAttr, NameOrNumber(MAGIC_SPELL_ID, vc.value1, "victory condition spell"));
            break;
        default:
            break;
    }
    // Independent of the kind; a limit of 0 is expressed by leaving the attribute out.
    if (vc.timeLimit != 0) b.AddAttribute(kTimeLimitAttr, sh_int(vc.timeLimit));
    b.EndElement();
}

void WriteLose(XmlBuilder& b, const iGameWorld::LoseCondition& lc) {
    b.StartElement(kLoseCondition);
    b.AddAttribute(kTypeAttr, NameOrNumber(LOSE_CONDITION_ID, lc.kind, "lose condition"));
    // The owner sits in value2 for a hero but in value3 for a castle, whose first two values hold
    // its cell. Other kinds write their type alone.
    if (lc.kind == LC_LOSE_HERO) {
        b.AddAttribute(kHeroProtoIdAttr, HeroProtoName(lc.value1, "lose condition"));
        b.AddAttribute(kInitialOwnerAttr, NameOrNumber(PLAYER_WORD_COLORS, lc.value2, "lose condition owner"));
    } else if (lc.kind == LC_LOSE_CASTLE) {
        b.AddAttribute(kXAttr, sh_int(lc.value1));
        b.AddAttribute(kYAttr, sh_int(lc.value2));
        b.AddAttribute(kInitialOwnerAttr, NameOrNumber(PLAYER_WORD_COLORS, lc.value3, "lose condition owner"));
    }
    b.EndElement();
}

void WriteProperties(XmlBuilder& b, const iGameWorld& world) {
    b.StartElement(kMapProperties);
    b.AddAttribute(kVersionAttr, world.Version());
    b.AddAttribute(kAuthorAttr, world.Author());
    b.AddAttribute(kGlobalPropertiesAttr, sh_uint(world.GlobalProperties()));
    b.AddAttribute(kLevelCapAttr, sh_uint(world.LevelCap()));
    b.AddAttribute(kDayAttr, sh_uint(world.Day()));
    b.AddAttribute(kDifficultyAttr, NameOrNumber(DIFF_ID, world.Difficulty(), "difficulty"));
    b.AddAttribute(kGameModeAttr, NameOrNumber(GAME_MODE_ID, world.GameMode(), "game mode"));
    // Both conditions become child elements, so they must be written before this element ends.
    WriteVictory(b, world.Victory());
    WriteLose(b, world.Lose());
    b.EndElement();
}

void WriteTimeEvents(XmlBuilder& b, const iGameWorld& world) {
    b.StartElement(kTimeEvents);
    const iTimeEventMgr& events = world.TimeEvents();
    for (size_t i = 0; i < events.Count(); ++i) {
        const iTimeEvent& event = events[i];
        b.StartElement(kEvent);
        b.AddAttribute(kNameAttr, event.m_name);
        b.AddAttribute(kTextAttr, event.m_text);
        b.AddAttribute(kCaptionAttr, event.m_caption);
        b.AddAttribute(kPlayerMaskAttr, sh_int(static_cast<int32_t>(event.m_playerMask)));
        b.AddAttribute(kTimeAttr, sh_uint(event.m_fTime));
        b.AddAttribute(kRepTimeAttr, NameOrNumber(EVENT_FREQ_ID, event.m_repTime, "time event frequency"));
        // The minerals write themselves into whatever element is open, so they get one of their
        // own to keep their output off the event.
        b.StartElement(kMinerals);
        event.m_minerals.WriteToXML(b);
        b.EndElement();
        // Ending the minerals element made the event the open one again, so this and the following
        // attributes belong to the event.
        b.AddAttribute(kFlagsAttr, sh_uint(event.m_flags));
        b.AddAttribute(kWeekAffectAttr, NameOrNumber(WEEK_AFFECT_ID, event.m_weekAffect, "time event week"));
        // An event without a creature carries no creature attribute, which also avoids
        // CreatureName's handling of a value that is no creature.
        if (event.m_crType != CREAT_UNKNOWN) b.AddAttribute(kCrTypeAttr, CreatureName(event.m_crType, "time event"));
        b.EndElement();
    }
    b.EndElement();
}

void WriteUltimateArt(XmlBuilder& b, const iGameWorld& world) {
    b.StartElement(kUltimateArtifact);
    b.AddAttribute(kXAttr, sh_int(world.UltimateArtPos().x));
    b.AddAttribute(kYAttr, sh_int(world.UltimateArtPos().y));
    // The position is the artifact's final cell: a loaded game digs there, not around.
    b.AddAttribute(kRadiusAttr, sh_uint(0));
    b.EndElement();
}

void WritePlayers(XmlBuilder& b, const iGameWorld& world) {
    b.StartElement(kPlayers);
    // A missing current player costs only the attribute and a warning; the player list below is
    // written either way.
    if (const iPlayer* current = world.CurPlayer()) {
        b.AddAttribute(kCurrentAttr, NameOrNumber(PLAYER_WORD_COLORS, current->PlayerId(), "current player"));
    } else {
        LOG_WARN("vd", "the world has no current player; \"Current\" not written");
    }
    WriteList(b, kPlayer, world.Players());
    b.EndElement();
}

void WriteObjectLists(XmlBuilder& b, const iGameWorld& world) {
    b.StartElement(kHeroes);
    // Heroes are held by their players, so the lists of all players are joined under one element,
    // in player order.
    for (const auto& player : world.Players()) WriteList(b, kHero, player->Heroes());
    b.EndElement();

    b.StartElement(kShips);
    WriteList(b, kShip, world.Ships());
    b.EndElement();
    b.StartElement(kMapItems);
    WriteList(b, kMapItem, world.MapItems());
    b.EndElement();
    b.StartElement(kGuards);
    WriteList(b, kGuard, world.MapGuards());
    b.EndElement();
    b.StartElement(kMapEvents);
    WriteList(b, kMapEvent, world.MapEvents());
    b.EndElement();
    b.StartElement(kMapMarkers);
    WriteList(b, kMapMarker, world.MapMarkers());
    b.EndElement();
    b.StartElement(kVisitables);
    WriteList(b, kVisitable, world.VisCnsts());
    b.EndElement();

    b.StartElement(kOwnerables);
    // The world's own list comes first, then each player's, all under one element; leaving out
    // either source would lose those buildings from the file. Castles below follow the same
    // pattern.
    WriteList(b, kOwnerable, world.OwnCnsts());
    for (const auto& player : world.Players()) WriteList(b, kOwnerable, player->Ownerables());
    b.EndElement();
    b.StartElement(kCastles);
    WriteList(b, kCastle, world.Castles());
    for (const auto& player : world.Players()) WriteList(b, kCastle, player->Castles());
    b.EndElement();
}

// Four bytes a cell, row by row: the surface word and the avatar word, each low byte
// first.
void WriteTerrain(XmlBuilder& b, const iGameWorld& world) {
    b.StartElement(kMapDumpPrepared);
    // The loops below write width times height cells without a bounds check, so CellCount must
    // equal that product.
    std::vector<unsigned char> bytes(world.CellCount() * 4);
    unsigned char* out = bytes.data();
    for (int32_t y = 0; y < world.GetHeight(); ++y) {
        // The output pointer moves with x and is not reset between rows: on a map 10 cells wide,
        // cell x=3, y=2 starts at byte (2 * 10 + 3) * 4 = 92.
        for (int32_t x = 0; x < world.GetWidth(); ++x, out += 4) {
            const iCell& cell = world.GetAt(x, y);
            // Splitting by hand fixes the byte order whatever the machine's own: a surface word of
            // 0x0102 gives the bytes 02 01.
            out[0] = static_cast<unsigned char>(cell.surf & 0xFF);
            out[1] = static_cast<unsigned char>(cell.surf >> 8);
            out[2] = static_cast<unsigned char>(cell.avatar & 0xFF);
            out[3] = static_cast<unsigned char>(cell.avatar >> 8);
        }
    }
    // XmlDocBuilder turns each byte into two hex digits, so a map of 100 by 100 cells gives 40000
    // bytes and 80000 digits. A dump of no bytes adds nothing and leaves the element empty.
    b.AddCData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    b.EndElement();
}

}  // namespace

// The save time comes from the caller and the clock is not read here, so the same world and time
// give the same calls.
void WriteMapDocument(XmlBuilder& builder, const iGameWorld& world, uint32_t saveTime) {
    builder.StartElement(kMap);
    WriteHeader(builder, world, saveTime);
    WriteTexts(builder, world);
    WriteProperties(builder, world);
    WriteTimeEvents(builder, world);
    WriteUltimateArt(builder, world);
    WritePlayers(builder, world);
    WriteObjectLists(builder, world);
    WriteTerrain(builder, world);
    builder.EndElement();
}

// The whole tree is built in memory before the target is touched. The result is that of Save:
// false when serialising or writing fails, with the previous file kept.
bool xmlMapWrite(const iGameWorld& world, const iWideString& path) {
    LOG_INFO(kSavingGroup, "Writing map file: %s", path);
    XmlDocBuilder builder;
    WriteMapDocument(builder, world, static_cast<uint32_t>(std::time(nullptr)));
    LOG_INFO(kSavingGroup, "Writing map done");
    return builder.Save(path);
}
