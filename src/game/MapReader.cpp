/*
 * Applies the world-wide sections of a map or save to an iGameWorld while the XML parser walks the
 * file: size, properties, win and lose conditions, texts, time events. OnEnterElement routes each
 * element to its Read method and passes paths it does not know to EnterObject. Some data spans
 * several calls: a text entry is gathered in members and stored when its element ends, and an
 * event's minerals go to the event added last. The size has to be read before anything that checks
 * a cell against the map. Once an element calls Refuse, the handlers here return without touching
 * the world, and xmlMapRead reports failure.
 */
#include "game/MapReader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Geometry.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/MapDesc.h"
#include "core/RecordFile.h"
#include "core/TextMgr.h"
#include "game/MapFormat.h"
#include "game/MapReaderDetail.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapMarker.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapHeader.h"
#include "world/Player.h"
#include "world/TimeEvent.h"

using mapreader::kGroup;
using mapreader::kRecordGroup;

// World and header are held by reference, so both must outlive the reader.
iMapReader::iMapReader(iGameWorld& world, const iMapHeader& header, bool newGame)
    : m_world(world), m_header(header), m_newGame(newGame) {}

// Paths are told apart by the first letter of their section first: a large map is
// mostly objects and their children, which then meet one or two tests instead of all.
bool iMapReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    using namespace std::string_view_literals;
    if (m_refused) return true;
    const std::wstring_view p = path.View();
    iWideString& rest = m_below;
    // The letter only narrows the choice; the full path is still compared. Sections may share a
    // letter with an object list, which is why the M and P cases end in EnterObject too, while T,
    // U and D drop what they do not recognise.
    switch (mapreader::SectionLetter(p)) {
        case L'M':
            if (p == L"Map.MapHeader"sv) {
                ReadHeader(attributes);
            } else if (p == L"Map.MapProperties"sv) {
                ReadProperties(attributes);
            } else if (p == L"Map.MapProperties.VictoryCondition"sv) {
                ReadVictory(attributes);
            } else if (p == L"Map.MapProperties.LoseCondition"sv) {
                ReadLose(attributes);
            } else {
                EnterObject(path, attributes);
            }
            break;
        case L'T':
            if (p == L"Map.TextResources.Text"sv) {
                m_key = attributes[mapfmt::kKeyAttr];
                // Emptied on entry, so an entry without translations does not inherit the texts of
                // the one before it.
                m_texts.clear();
                m_textType = static_cast<TextEntryType>(
                    ENUM_INDEX(TEXT_ENTRY_TYPE_ID, attributes[mapfmt::kTetAttr], kGroup).value_or(TET_DEFAULT));
            } else if (p == L"Map.TextResources.Text.Translation"sv) {
                m_language = attributes[mapfmt::kLangAttr];
            } else if (p == L"Map.TimeEvents.Event"sv) {
                ReadTimeEvent(attributes);
            } else if (mapreader::Below(path, L"Map.TimeEvents.Event.Minerals"sv, rest)) {
                // ReadTimeEvent adds its event as soon as the element is entered, so the event
                // that owns these minerals is the last in the list: with three events read, index
                // 2. The count is tested first because an empty list has no last entry to index.
                iTimeEventMgr& events = m_world.TimeEvents();
                if (events.Count() != 0) events[events.Count() - 1].m_minerals.LoadFromXML(rest, attributes, m_newGame);
            }
            break;
        case L'U':
            if (p == L"Map.UltimateArtifact"sv) {
                const iPoint pos = PointFromXY(attributes);
                // The radius is cut to its low byte to fit uint8_t: 300 is passed on as 44.
                const uint8_t radius = static_cast<uint8_t>(attributes[mapfmt::kRadiusAttr].GetUInt(10) & 0xFFu);
                m_world.setUltimateArtifact(pos, radius);
            }
            break;
        case L'D':
            if (p == L"Map.Decorations.Decor"sv) ReadLegacyAvatar(attributes, false);
            break;
        case L'P':
            if (p == L"Map.PathElements.Path"sv) {
                ReadLegacyAvatar(attributes, true);
            } else {
                EnterObject(path, attributes);
            }
            break;
        default:
            EnterObject(path, attributes);
            break;
    }
    return true;
}

// Sizes the world and copies into it what the header reader found. The checks run first, and each
// failure refuses the file and returns, so the mode, name and description are set only for a
// header that passed.
void iMapReader::ReadHeader(const Attributes& attributes) {
    if (attributes.Has(mapfmt::kFileVersionAttr)) {
        const uint32_t version = attributes[mapfmt::kFileVersionAttr].GetUInt(10);
        // An older or equal version passes, and so does a file that states none; only a newer one
        // is refused.
        if (version > mapfmt::kFileVersion) {
            LOG_ERROR(kGroup, "Map version: %d is not suppported on this build", static_cast<int>(version));
            Refuse();
            return;
        }
    }
    // A missing size is not refused here. The world then stays without cells, which Sized()
    // reports at the first object that asks for a cell, and xmlMapRead at the end for a file with
    // no such object.
    if (attributes.Has(mapfmt::kMapSizeAttr)) {
        const uint32_t size = attributes[mapfmt::kMapSizeAttr].GetUInt(10) & 0xFFu;
        if (size >= static_cast<uint32_t>(MAP_SIZE_CODES)) {
            LOG_ERROR(kGroup, "Invalid map size");
            Refuse();
            return;
        }
        // The range check above makes this index valid: the code picks an entry of MAP_SIZ_SIZE,
        // and that one side length serves as both width and height.
        const int side = MAP_SIZ_SIZE[size];
        LOG_DEBUG(kGroup, "Map size: %dx%d", side, side);
        m_world.SetMapSize(static_cast<int32_t>(size));
        if (!m_world.InitMap(side, side)) {
            LOG_ERROR(kGroup, "cannot build a %dx%d map", side, side);
            Refuse();
            return;
        }
    }
    // This is the starting value; ReadProperties replaces it when the properties name a mode of
    // their own that the table knows.
    m_world.SetGameMode(m_header.m_gameMode);
    m_world.MapName() = m_header.m_name;
    m_world.MapDesc() = m_header.m_description;
}

void iMapReader::ReadProperties(const Attributes& attributes) {
    m_world.Version() = attributes[mapfmt::kVersionAttr];
    m_world.Author() = attributes[mapfmt::kAuthorAttr];
    m_world.SetGlobalProperties(attributes[mapfmt::kGlobalPropertiesAttr].GetUInt(10));
    m_world.SetLevelCap(static_cast<uint8_t>(attributes[mapfmt::kLevelCapAttr].GetUInt(10) & 0xFFu));
    // Days count from 1, and the day is written back unsigned: 0, a negative day or
    // one past the signed range would come back as another day. A file without a day
    // starts on the first.
    const int64_t day =
        attributes.Has(mapfmt::kDayAttr) ? RECORD_NUMBER(attributes[mapfmt::kDayAttr], 1, INT32_MAX, 1, L"day") : 1;
    m_world.SetDay(static_cast<uint32_t>(day));
    if (attributes.Has(mapfmt::kGameModeAttr)) {
        const auto mode = ENUM_INDEX(GAME_MODE_ID, attributes[mapfmt::kGameModeAttr], kGroup);
        if (mode) m_world.SetGameMode(*mode);
    }
    // A value no table names keeps the header's rather than indexing with it.
    int32_t difficulty = m_header.m_difficulty;
    if (attributes.Has(mapfmt::kDifficultyAttr)) {
        const auto read = ENUM_INDEX(DIFF_ID, attributes[mapfmt::kDifficultyAttr], kGroup);
        if (read) difficulty = *read;
    }
    m_world.SetDifficulty(difficulty);
}

namespace {

// The numeric id of the hero template the text names; none, with a warning, when no
// template has it.
std::optional<int32_t> HeroTemplate(const Attributes& attributes, const char* what) {
    // The file refers to a hero by its text id, while the conditions store the number, hence the
    // lookup through the hero templates.
    const iWideString sid = attributes[mapfmt::kHeroProtoIdAttr];
    if (const iHeroT* proto = ItemMgr().HeroesMgr().GetProto(sid)) return proto->Id();
    LOG_WARN(kRecordGroup, "%s: hero template '%s' names no hero", what, sid);
    return std::nullopt;
}

// A castle's cell; none, with a warning, outside the map.
std::optional<iPoint> CellInMap(const iGameWorld& world, const Attributes& attributes, const char* what) {
    // The cell is measured against the map as sized so far, so ReadHeader must have run before a
    // castle condition is read.
    const iPoint pos = PointFromXY(attributes);
    if (world.IsValidPos(pos.x, pos.y)) return pos;
    LOG_WARN(kRecordGroup, "%s: cell (%d,%d) lies outside the %dx%d map", what, pos.x, pos.y, world.GetWidth(),
             world.GetHeight());
    return std::nullopt;
}

// The player a condition names as its owner; the first colour when absent or out of
// range (a new game finds the owner again).
int32_t InitialOwner(const Attributes& attributes, const char* what) {
    // Absence is normal and gives 0 silently; only a name that matches no player colour is worth a
    // warning.
    if (!attributes.Has(mapfmt::kInitialOwnerAttr)) return 0;
    const auto owner = ENUM_INDEX(PLAYER_WORD_COLORS, attributes[mapfmt::kInitialOwnerAttr], kGroup);
    if (owner) return *owner;
    LOG_WARN(kRecordGroup, "%s: owner '%s' names no player, the first colour taken", what,
             attributes[mapfmt::kInitialOwnerAttr]);
    return 0;
}

}  // namespace

// A condition that names nothing the game holds would be met at once or never: it
// gives way to the default one, with a warning.
void iMapReader::ReadVictory(const Attributes& attributes) {
    constexpr const char* kWhat = "victory condition";
    iGameWorld::VictoryCondition vc;
    // The kind decides what value1 and value2 mean, so each case fills them its own way. A kind
    // without a case lands in default and is treated as invalid.
    vc.kind = ENUM_VALUE(VICTORY_CONDITION_ID, attributes[mapfmt::kTypeAttr], kGroup);
    bool valid = true;
    switch (vc.kind) {
        case VC_DEFEAT_ALL_ENEMIES:
        case VC_ULTIMATE_ART:
            break;
        case VC_DEFEAT_HERO: {
            const auto hero = HeroTemplate(attributes, kWhat);
            valid = hero.has_value();
            // The 0 is a mere filler for a failed lookup. It never reaches the world, because
            // valid is false then and the whole condition is replaced below; the other value_or(0)
            // calls in this switch rely on the same rule.
            vc.value1 = hero.value_or(0);
            break;
        }
        case VC_CAPTURE_CASTLE: {
            const auto cell = CellInMap(m_world, attributes, kWhat);
            valid = cell.has_value();
            if (cell) {
                // A castle is identified by its cell, x in value1 and y in value2, not by an id.
                vc.value1 = cell->x;
                vc.value2 = cell->y;
            }
            break;
        }
        case VC_SURVIVE:
            vc.value1 = attributes[mapfmt::kDaysAttr].GetInt(10);
            break;
        case VC_RESOURCE: {
            const auto mineral = ENUM_INDEX(MINERAL_ID, attributes[mapfmt::kMineralTypeAttr], kGroup);
            valid = mineral.has_value();
            vc.value1 = mineral.value_or(0);
            vc.value2 = attributes[mapfmt::kQuantityAttr].GetInt(10);
            break;
        }
        case VC_ARTIFACT: {
            const iWideString id = attributes[mapfmt::kArtifactIdAttr];
            // The id is turned into a number and the number looked up again: a null entry shows
            // that the text named no artifact, whatever number getId gave for it.
            const uint16_t art = ItemMgr().ArtifactMgr().getId(id);
            valid = ItemMgr().ArtifactMgr()[art] != nullptr;
            if (!valid) LOG_WARN(kRecordGroup, "%s: artifact '%s' names no artifact", kWhat, id);
            vc.value1 = art;
            break;
        }
        case VC_MONSTER: {
            const auto type = ENUM_INDEX(CREAT_ID, attributes[mapfmt::kCreatureTypeAttr], kGroup);
            valid = type.has_value();
            vc.value1 = type.value_or(0);
            vc.value2 = attributes[mapfmt::kQuantityAttr].GetInt(10);
            break;
        }
        case VC_SPELL: {
            const auto spell = ENUM_INDEX(MAGIC_SPELL_ID, attributes[mapfmt::kSpellAttr], kGroup);
            valid = spell.has_value();
            vc.value1 = spell.value_or(0);
            break;
        }
        default:
            LOG_WARN(kRecordGroup, "%s: type '%s' names no condition", kWhat, attributes[mapfmt::kTypeAttr]);
            valid = false;
            break;
    }
    // Read after the switch because the limit applies to whichever kind was named, and before the
    // fallback because that keeps it. A castle condition outside the map with a limit of 30
    // becomes {VC_DEFEAT_ALL_ENEMIES, 0, 0, 30}.
    if (attributes.Has(mapfmt::kTimeLimitAttr))
        vc.timeLimit = static_cast<int32_t>(attributes[mapfmt::kTimeLimitAttr].GetUInt(10));
    if (!valid) {
        LOG_WARN(kRecordGroup, "%s refused; the game is won by defeating every enemy", kWhat);
        vc = iGameWorld::VictoryCondition{VC_DEFEAT_ALL_ENEMIES, 0, 0, vc.timeLimit};
    }
    m_world.Victory() = vc;
}

// Works like ReadVictory: each case fills the values its kind needs, and a condition that names
// nothing valid is replaced as a whole before it is stored.
void iMapReader::ReadLose(const Attributes& attributes) {
    constexpr const char* kWhat = "lose condition";
    iGameWorld::LoseCondition lc;
    lc.kind = ENUM_VALUE(LOSE_CONDITION_ID, attributes[mapfmt::kTypeAttr], kGroup);
    bool valid = true;
    switch (lc.kind) {
        case LC_DEFAULT:
            break;
        case LC_LOSE_HERO: {
            const auto hero = HeroTemplate(attributes, kWhat);
            valid = hero.has_value();
            lc.value1 = hero.value_or(0);
            // An owner that cannot be read does not make the condition invalid; InitialOwner
            // always yields a usable player number.
            lc.value2 = InitialOwner(attributes, kWhat);
            break;
        }
        case LC_LOSE_CASTLE: {
            const auto cell = CellInMap(m_world, attributes, kWhat);
            valid = cell.has_value();
            if (cell) {
                lc.value1 = cell->x;
                lc.value2 = cell->y;
            }
            // The owner is the third value here, the second for a hero.
            lc.value3 = InitialOwner(attributes, kWhat);
            break;
        }
        default:
            LOG_WARN(kRecordGroup, "%s: type '%s' names no condition", kWhat, attributes[mapfmt::kTypeAttr]);
            valid = false;
            break;
    }
    if (!valid) {
        LOG_WARN(kRecordGroup, "%s refused; a player loses with nothing left", kWhat);
        // Nothing of the refused condition survives, not even the owner read for it, since the
        // whole struct is reset to its defaults.
        lc = iGameWorld::LoseCondition{};
    }
    m_world.Lose() = lc;
}

// Builds one event from the attributes alone and appends it. Names outside the tables fall back to
// an event that never repeats and does not affect the week, so a bad word never drops the event.
void iMapReader::ReadTimeEvent(const Attributes& attributes) {
    iTimeEvent event;
    event.m_name = attributes[mapfmt::kNameAttr];
    event.m_text = attributes[mapfmt::kTextAttr];
    event.m_caption = attributes[mapfmt::kCaptionAttr];
    // Read present or not: a missing mask or day gives 0.
    event.m_playerMask = attributes[mapfmt::kPlayerMaskAttr].GetUInt(10);
    event.m_fTime = attributes[mapfmt::kTimeAttr].GetUInt(10);
    event.m_flags = attributes[mapfmt::kFlagsAttr].GetUInt(10);
    event.m_repTime = ENUM_INDEX(EVENT_FREQ_ID, attributes[mapfmt::kRepTimeAttr], kGroup).value_or(EFREQ_NEVER);
    event.m_weekAffect =
        ENUM_INDEX(WEEK_AFFECT_ID, attributes[mapfmt::kWeekAffectAttr], kGroup).value_or(WEEK_NOAFFECT);
    // An absent or unknown creature leaves m_crType as iTimeEvent sets it, so no invented creature
    // is stored.
    if (attributes.Has(mapfmt::kCrTypeAttr)) {
        const auto type = ENUM_INDEX(CREAT_ID, attributes[mapfmt::kCrTypeAttr], kGroup);
        if (type) event.m_crType = static_cast<CREATURE_TYPE>(*type);
    }
    m_world.TimeEvents().Add(event);
}

bool iMapReader::OnLeaveElement(const iWideString& path) {
    using namespace std::string_view_literals;
    if (m_refused) return true;
    // The entry is stored only here because its translations arrive as child elements: by the time
    // Text ends, m_texts holds each language read for m_key. Other paths may be the end of an
    // object or of a list, which LeaveObject handles.
    if (path.View() == L"Map.TextResources.Text"sv) {
        LocalizedString text;
        text.texts = m_texts;
        m_world.TextMgr().Add(m_key, text, m_textType);
    } else {
        LeaveObject(path);
    }
    return true;
}

bool iMapReader::OnTextBlock(const iWideString& path, const iWideString& text) {
    using namespace std::string_view_literals;
    if (m_refused) return true;
    // A language given twice in one entry keeps both texts, one after the other.
    if (path.View() == L"Map.TextResources.Text.Translation"sv) m_texts[m_language] += text;
    return true;
}

// Runs the reader over the file and turns three kinds of failure into one result: a parse that
// failed, an element that refused the file, and a world left without cells. The world is not
// cleared on failure, so the caller may be left with a partly filled one.
bool xmlMapRead(iGameWorld& world, const iMapHeader& header, bool newGame) {
    LOG_INFO(kGroup, "Reading map file: %s", header.m_fileName);
    bool ok = false;
    {
        // Declared before the reader, so it outlives the reader and still exists when the size
        // check below asks iRecordFile for its prefix.
        const iRecordFile naming(header.m_fileName);
        iMapReader reader(world, header, newGame);
        // Both tests are needed: the handlers return true even after a refusal, so the result of
        // run alone does not tell that an element rejected the file.
        ok = reader.run(header.m_fileName) && !reader.Refused();
        // Without a map size nothing the file holds has a cell to stand on, and a game
        // on no map cannot be played or saved.
        if (ok && world.CellCount() == 0) {
            LOG_ERROR(kRecordGroup, "%s%s", iRecordFile::Prefix(), mapreader::kNoMapSize);
            ok = false;
        }
    }
    if (ok) {
        LOG_INFO(kGroup, "Reading map done");
    } else {
        LOG_ERROR(kGroup, "failed reading map file: %s", header.m_fileName);
    }
    // Logged after a failure too, when the totals count whatever was added before the reading went
    // wrong.
    LOG_INFO(kGroup, "Total castles: %d", static_cast<int>(world.Castles().size()));
    for (const std::unique_ptr<iPlayer>& player : world.Players()) {
        LOG_INFO(kGroup, "Player: heroes %d, castles %d", static_cast<int>(player->Heroes().size()),
                 static_cast<int>(player->Castles().size()));
    }
    return ok;
}
