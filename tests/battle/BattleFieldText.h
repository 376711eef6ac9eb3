// Battlefield scenarios drawn as text, and the text rendering of a field that battle
// tests print in their failure messages.
//
// A picture is 9 rows of 11 cells, top row first; even rows are written one character
// further right than odd rows, as the field is drawn, and cells are separated by
// blanks (only the 11 non-blank characters of a row count):
//
//      " . . . # . . . . . . ."    '.' free   '#' blocked   '~' moat   'g' open gate
//      ". A . # . . . . . . ."     'A'..'Z' the head of a stack, 'a'..'z' its tail, so
//      " . . . . . . b B . . ."    a two-cell stack's facing shows (tail on the left:
//      ...                         it faces right). E, F and G are best left out: their
//                                  small letters are pass-map glyphs.
//
// A rendering of a stack's reach uses the same cells, adds '*' for a cell the stack
// may end its move on ('%' on a moat cell, 'G' on a gate), and draws each living stack
// by its letter.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BattleTestBed.h"
#include "battle/BattleArmy.h"
#include "battle/BattleFieldReach.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"
#include "battle/BattleMember.h"
#include "battle/BattlePF.h"
#include "battle/BattleReach.h"
#include "core/CreatureDesc.h"
#include "core/MapT.h"
#include "support/BattleDoubles.h"
#include "world/Army.h"

namespace battle_text {

using Picture = std::vector<std::string>;

// The 11 cell characters of each row of a picture; empty when it is not 9 rows of 11.
inline std::vector<std::string> PictureCells(const Picture& picture) {
    std::vector<std::string> rows;
    if (picture.size() != size_t(BATTLE_FIELD_H)) return {};
    for (const std::string& line : picture) {
        std::string cells;
        for (char c : line)
            if (c != ' ') cells += c;
        if (cells.size() != size_t(BATTLE_FIELD_W)) return {};
        rows.push_back(cells);
    }
    return rows;
}

// One picture from a cell glyph per cell, even rows indented.
template <class Glyph>
std::string Render(const Glyph& glyph) {
    std::string out;
    for (int32_t y = 0; y < BATTLE_FIELD_H; ++y) {
        if ((y & 1) == 0) out += ' ';
        for (int32_t x = 0; x < BATTLE_FIELD_W; ++x) {
            out += glyph(x, y);
            if (x + 1 < BATTLE_FIELD_W) out += ' ';
        }
        out += '\n';
    }
    return out;
}

inline std::string Join(const Picture& picture) {
    const std::vector<std::string> rows = PictureCells(picture);
    if (rows.empty()) return "(not a 9 x 11 picture)\n";
    return Render([&](int32_t x, int32_t y) { return rows[size_t(y)][size_t(x)]; });
}

// A picture with column and row numbers around it, for failure messages.
inline std::string Framed(const std::string& picture) {
    std::ostringstream out;
    out << "     0 1 2 3 4 5 6 7 8 9 10\n";
    std::istringstream rows(picture);
    std::string row;
    for (int y = 0; std::getline(rows, row); ++y) out << "  " << y << " " << row << '\n';
    return out.str();
}

inline char PassGlyph(uint8_t cell) {
    const bool reachable = (cell & BPASS_REACHABLE) != 0;
    switch (PassKind(cell)) {
        case BPASS_BLOCKED:
            return '#';
        case BPASS_MOAT:
            return reachable ? '%' : '~';
        case BPASS_FREE:
            return reachable ? '*' : '.';
        case BPASS_GATE:
            return reachable ? 'G' : 'g';
        case BPASS_FRIEND:
            return 'f';
        case BPASS_ENEMY:
            return 'e';
        default:
            return '?';
    }
}

// A pass map as it is: kinds, reachable bits, 'f' and 'e' for the stacks written on it.
inline std::string RenderPassMap(const iMapT<unsigned char>& map) {
    if (map.GetWidth() != BATTLE_FIELD_W || map.GetHeight() != BATTLE_FIELD_H) return "(not a field-sized map)\n";
    return Render([&](int32_t x, int32_t y) { return PassGlyph(map.GetAt(x, y)); });
}

// The distance of each cell for a facing: 0-9, then A-Z for 10 to 35, '+' beyond,
// '-' unreached.
inline std::string RenderDistMap(const iBattleGroup& group, uint8_t facing) {
    return Render([&](int32_t x, int32_t y) {
        const iDistEntry e = DistEntry(group, {x, y}, facing);
        if (!IsReached(e)) return '-';
        if (e.dist < 10) return char('0' + e.dist);
        if (e.dist < 36) return char('A' + e.dist - 10);
        return '+';
    });
}

// One stack of a scenario: its letter in the picture and what the picture cannot show.
struct StackSetup {
    char letter = 'A';
    size_t side = 0;
    int32_t speed = 4;
    bool flies = false;
    int32_t shots = 0;
    int facing = -1;  // a one-cell stack's facing; -1 faces the enemy (side A right, side B left)
    bool alive = true;
    bool canAct = true;
};

// A side of a scenario: a hero's side, or with castle set a castle garrison.
class FieldMember : public iBattleMember {
public:
    FieldMember(Side side, bool castle) : iBattleMember(castle ? Castle : Hero, side, iFurtSkills()) {}
    bool IsValid() const override { return true; }
    const iArmy* Army() const override { return nullptr; }
    iArmyOwner* ArmyOwner() const override { return nullptr; }
    iBaseMapObject* BaseMapObject() const override { return nullptr; }
    iHero* SpellCaster() const override { return m_caster; }
    iWideString Name() const override { return iWideString(L"field side"); }
    iWideString Desc() const override { return iWideString(); }
    engine::SpriteFrame* Icon() const override { return nullptr; }

    // The side's hero, not owned; none by default.
    void SetCaster(iHero* hero) { m_caster = hero; }

private:
    iHero* m_caster = nullptr;
};

// A field built from a picture: the base pass map and both armies. Each stack is a
// battle group of a creature row of its own (the row of its letter's number), so it is
// meant for tests on a fixture that resets the game state, such as BattleTestBed.
class Scenario {
public:
    Scenario(const Picture& picture, const std::vector<StackSetup>& setups, bool castleDefender = false)
        : m_members{FieldMember(iBattleMember::ASSAULTER, false),
                    FieldMember(iBattleMember::DEFENDER, castleDefender)} {
        m_base.Init(BATTLE_FIELD_W, BATTLE_FIELD_H);
        const std::vector<std::string> rows = PictureCells(picture);
        if (rows.empty()) {
            m_error = "the picture is not 9 rows of 11 cells";
            return;
        }
        std::map<char, iPoint> heads, tails;
        for (int32_t y = 0; y < BATTLE_FIELD_H; ++y) {
            for (int32_t x = 0; x < BATTLE_FIELD_W; ++x) {
                const char c = rows[size_t(y)][size_t(x)];
                uint8_t kind = BPASS_FREE;
                if (c == '#') kind = BPASS_BLOCKED;
                if (c == '~') kind = BPASS_MOAT;
                if (c == 'g') kind = BPASS_GATE;
                if (std::isupper(static_cast<unsigned char>(c))) heads.emplace(c, iPoint{x, y});
                if (c != 'g' && std::islower(static_cast<unsigned char>(c)))
                    tails.emplace(char(std::toupper(static_cast<unsigned char>(c))), iPoint{x, y});
                m_base.SetAt(x, y, kind);
            }
        }
        for (const StackSetup& setup : setups) {
            const auto head = heads.find(setup.letter);
            if (head == heads.end() || setup.side > 1 || !std::isupper(static_cast<unsigned char>(setup.letter))) {
                m_error = std::string("stack ") + setup.letter + " is not in the picture";
                return;
            }
            uint8_t facing = uint8_t(setup.facing < 0 ? setup.side : setup.facing);
            int size = 1;
            if (const auto tail = tails.find(setup.letter); tail != tails.end()) {
                const iPoint t = tail->second;
                if (t.y != head->second.y || (t.x != head->second.x - 1 && t.x != head->second.x + 1)) {
                    m_error = std::string("the tail of ") + setup.letter + " does not touch its head on its row";
                    return;
                }
                size = 2;
                facing = t.x < head->second.x ? 0 : 1;
            }
            const auto type = static_cast<CREATURE_TYPE>(setup.letter - 'A' + 1);
            testing_support::CreatureStats stats;
            stats.speed = setup.speed;
            stats.size = size;
            stats.shots = setup.shots;
            testing_support::SetCreature(type, stats);
            CREAT_DESC[type].transtype = setup.flies ? TRANS_FLY : TRANS_WALK;
            auto group = std::make_unique<iBattleGroup>(iCreatGroup(type, 10), int32_t(m_armies[setup.side].Count()),
                                                        &m_members[setup.side], &m_driver, 0);
            group->SetFacing(facing);
            group->Place(head->second);
            if (!setup.alive) group->DestroyGroup();
            if (!setup.canAct) group->SetBlinded(true);
            m_letters.push_back({setup.letter, group.get()});
            m_armies[setup.side].AddGroup(std::move(group));
        }
    }

    // The driver every group of the field reports to.
    testing_support::RecordingBattleWrapper& Driver() { return m_driver; }
    FieldMember& Member(size_t side) { return m_members[side & 1]; }
    // The letter of a group of the field; '?' for any other.
    char LetterOf(const iBattleGroup* group) const {
        for (const Letter& l : m_letters)
            if (l.group == group) return l.letter;
        return '?';
    }

    // Empty when the scenario was built; else what is wrong with the picture.
    const std::string& Error() const { return m_error; }

    iMapT<unsigned char>& Base() { return m_base; }
    iBattleArmy& Army(size_t side) { return m_armies[side & 1]; }
    iBattleArmy& Assaulter() { return m_armies[0]; }
    iBattleArmy& Defender() { return m_armies[1]; }

    iBattleGroup& Group(char letter) {
        for (const Letter& l : m_letters)
            if (l.letter == letter) return *l.group;
        ADD_FAILURE() << "no stack " << letter;
        return *m_letters.front().group;
    }

    // Every pass map, then the stack's distance map, as at the start of its turn.
    void Flood(char letter, bool unlimited) {
        PrepareBattlePassMaps(m_base, nullptr, Assaulter(), Defender());
        iBattlePF(&Group(letter)).MakeDistMap(unlimited);
    }

    // The stack's reach: its pass map's kinds and reachable bits, with every living
    // stack drawn by its letter.
    std::string ReachPicture(char letter) {
        const iBattleGroup& mover = Group(letter);
        return Render([&](int32_t x, int32_t y) {
            if (const char s = StackGlyph({x, y}); s != 0) return s;
            return PassGlyph(mover.PassMap().GetAt(x, y));
        });
    }

    // Each stack's letter, head cell and facing, "A 3,4 right", for failure messages.
    std::string StacksText() const {
        std::string out;
        for (const Letter& l : m_letters) {
            const iBattleGroup& g = *l.group;
            out += std::string(1, l.letter) + " " + std::to_string(g.Pos().x) + "," + std::to_string(g.Pos().y) +
                   ((g.Facing() & 1) ? " left" : " right") + (g.IsAlive() ? "" : " dead") + "\n";
        }
        return out;
    }

    // The field as built, with every living stack, for failure messages.
    std::string FieldPicture() {
        return Render([&](int32_t x, int32_t y) {
            if (const char s = StackGlyph({x, y}); s != 0) return s;
            return PassGlyph(m_base.GetAt(x, y));
        });
    }

private:
    struct Letter {
        char letter;
        iBattleGroup* group;
    };

    char StackGlyph(const iPoint& cell) const {
        for (const Letter& l : m_letters) {
            const iBattleGroup& g = *l.group;
            if (!g.IsAlive()) continue;
            if (g.Pos() == cell) return l.letter;
            if (g.Size() == 2 && g.TailPos() == cell) return char(std::tolower(static_cast<unsigned char>(l.letter)));
        }
        return 0;
    }

    iMapT<unsigned char> m_base;
    testing_support::RecordingBattleWrapper m_driver;
    FieldMember m_members[2];
    iBattleArmy m_armies[2]{iBattleArmy(&m_driver), iBattleArmy(&m_driver)};
    std::vector<Letter> m_letters;
    std::string m_error;
};

// Two pictures compared cell by cell; a failure shows both, framed with coordinates.
inline ::testing::AssertionResult SamePicture(const Picture& expected, const std::string& actual) {
    const std::string want = Join(expected);
    if (want == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\nexpected:\n" << Framed(want) << "actual:\n" << Framed(actual);
}

}  // namespace battle_text
