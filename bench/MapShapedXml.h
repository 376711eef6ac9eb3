// A generated document in the shape of a large saved map: players with minerals, a big
// CDATA grid of cells, heroes with armies, artifacts, skills and spells, castles with
// their constructions, visitables with guards, rewards and messages, and a long list of
// flat objects. The same size and seed give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/EnumNames.h"

namespace bench_support {

// Output is appended to one string while a single generator supplies every random choice. Adding,
// removing or reordering a draw therefore changes everything written after it, and so does a
// change in the size of a name table. No statement here draws more than once, which keeps the
// sequence independent of the order in which a compiler evaluates arguments.
class MapShapedXml {
public:
    // The move is needed because a returned member is not moved implicitly; without it the whole
    // document would be copied.
    static std::string Make(size_t targetBytes) {
        MapShapedXml m;
        m.Build(targetBytes);
        return std::move(m.m_out);
    }

private:
    // A linear congruential step that relies on unsigned wrap-around at 32 bits. The low bits of
    // such a generator repeat quickly, so the lowest eight are dropped, leaving a 24-bit result.
    uint32_t Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // Gives 0 to n - 1; n must not be zero. The modulo bias is negligible while n stays far below
    // 2^24.
    uint32_t Below(uint32_t n) { return Next() % n; }
    void Put(const char* s) { m_out += s; }
    void Put(const std::string& s) { m_out += s; }
    void Num(uint32_t v) { m_out += std::to_string(v); }
    void Name(const iWideString& w) { m_out += w.toUTF().Std(); }
    void Attr(const char* name, uint32_t v) {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        Num(v);
        m_out += '"';
    }
    // The value is written as it is, without escaping, so callers must pass text free of quotes,
    // ampersands and angle brackets. String literals also land here, since a pointer does not
    // convert to the numeric overload.
    void Attr(const char* name, const std::string& v) {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        m_out += v;
        m_out += '"';
    }
    std::string Player() { return PLAYER_WORD_COLORS[Below(PID_COUNT)].toUTF().Std(); }

    // Each of the six slots is left out one time in four, so an army averages 4.5 stacks and can
    // be empty. The Slot attribute keeps the position where there are gaps.
    void Army(const char* indent) {
        Put(indent);
        Put("<Army>\n");
        for (uint32_t slot = 0; slot < 6; ++slot) {
            if (Below(4) == 0) continue;
            Put(indent);
            Put("  <Creature");
            Attr("Slot", slot);
            Attr("Type", CREAT_ID[Below(CREAT_COUNT)].toUTF().Std());
            Attr("Count", 1 + Below(400));
            Put("/>\n");
        }
        Put(indent);
        Put("</Army>\n");
    }

    // The samples are already escaped and go out raw. Between them they give a reader entities,
    // multi-byte UTF-8 and a line break inside the text. The bound of the draw has to match the
    // number of samples.
    void Text(const char* tag, const char* indent) {
        static const char* const kTexts[] = {
            "The old mill grinds &amp; the miller pays in gold.",
            "\xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE\xD0\xB9 \xD1\x80\xD1\x83\xD0\xB4\xD0\xBD\xD0\xB8\xD0\xBA",
            "Kopalnia z\xC5\x82ota &quot;Pod Lasem&quot; przynosi z\xC5\x82oto.",
            "A guard stands here.\nHe asks for &lt;nothing&gt; and waits.",
        };
        Put(indent);
        Put("<");
        Put(tag);
        Put(">");
        Put(kTexts[Below(4)]);
        Put("</");
        Put(tag);
        Put(">\n");
    }

    // Colours and minerals are walked in order, so each appears exactly once per list; only
    // nations and amounts are drawn. Nation indexes run from 1 to 7, so entry 0 is never used.
    void Players() {
        Put(" <Players>\n");
        for (int p = 0; p < PID_COUNT; ++p) {
            Put("  <Player");
            Attr("Color", PLAYER_WORD_COLORS[p].toUTF().Std());
            Attr("PT", p == 0 ? "HUMAN" : "COMPUTER");
            Attr("Nation", NATION_ID[1 + Below(7)].toUTF().Std());
            Put(">\n   <Minerals>\n");
            for (int m = 0; m < MINERAL_COUNT; ++m) {
                Put("    <Mineral");
                Attr("Type", MINERAL_ID[m].toUTF().Std());
                Attr("Count", Below(20000));
                Put("/>\n");
            }
            Put("   </Minerals>\n  </Player>\n");
        }
        Put(" </Players>\n");
    }

    // A row is 256 cells of 12 digits plus a newline, 3073 bytes, and the size is checked only
    // between rows. Asking for 10000 bytes gives four rows, 12292 bytes. Hexadecimal digits can
    // never form the sequence that closes the CDATA section.
    void Grid(size_t bytes) {
        // Rows of cells: surface, avatar and path words in hexadecimal.
        Put(" <Grid><![CDATA[\n");
        static const char kHex[] = "0123456789abcdef";
        const size_t start = m_out.size();
        while (m_out.size() - start < bytes) {
            for (int cell = 0; cell < 256; ++cell) {
                for (int d = 0; d < 12; ++d) m_out += kHex[Below(16)];
            }
            m_out += '\n';
        }
        Put("]]></Grid>\n");
    }

    // The id is numbered and so unique within the list, while the prototype, owner and position
    // are drawn independently and may repeat.
    void Hero(uint32_t n) {
        Put("  <Hero");
        Attr("id", "hero_" + std::to_string(n));
        Attr("proto", HERO_TYPE_ID[Below(HERO_TYPE_COUNT)].toUTF().Std());
        Attr("Owner", Player());
        Attr("x", Below(256));
        Attr("y", Below(256));
        Attr("exp", Below(100000));
        Attr("level", 1 + Below(30));
        Attr("mana", Below(200));
        Attr("moves", Below(3000));
        Put(">\n");
        Text("Name", "   ");
        Army("   ");
        Put("   <Artifacts>\n");
        // The count is drawn once in the loop's initialiser; in the condition it would be drawn
        // again on each step. Cells are not checked for repeats, so two artifacts can name the
        // same one.
        for (uint32_t i = 0, k = Below(6); i < k; ++i) {
            Put("    <Artifact");
            Attr("Cell", ARTCELL_ID[Below(HAC_COUNT)].toUTF().Std());
            Attr("Id", "art_" + std::to_string(Below(120)));
            Put("/>\n");
        }
        Put("   </Artifacts>\n   <SecSkills>\n");
        for (uint32_t i = 0, k = 1 + Below(5); i < k; ++i) {
            Put("    <SecSkill");
            Attr("Type", SECSKILL_ID[Below(SECSK_COUNT)].toUTF().Std());
            Attr("Level", SECSKILL_LEVEL_ID[Below(SSLVL_COUNT)].toUTF().Std());
            Put("/>\n");
        }
        Put("   </SecSkills>\n   <Spells>\n");
        for (uint32_t i = 0, k = Below(8); i < k; ++i) {
            Put("    <Spell");
            Attr("Id", MAGIC_SPELL_ID[Below(MSP_COUNT)].toUTF().Std());
            Put("/>\n");
        }
        Put("   </Spells>\n  </Hero>\n");
    }

    // Writes 8 to 23 constructions, each type drawn independently, so one castle may list the same
    // type twice.
    void Castle(uint32_t n) {
        Put("  <Castle");
        Attr("id", "castle_" + std::to_string(n));
        Attr("Type", CASTLE_TYPE_ID[Below(7)].toUTF().Std());
        Attr("Owner", Player());
        Attr("x", Below(256));
        Attr("y", Below(256));
        Put(">\n");
        Text("Name", "   ");
        Put("   <Constructions>\n");
        for (uint32_t i = 0, k = 8 + Below(16); i < k; ++i) {
            Put("    <Cnst");
            Attr("Type", CTL_CONSTR_ID[Below(CTLCNST_COUNT)].toUTF().Std());
            Attr("State", Below(3));
            Put("/>\n");
        }
        Put("   </Constructions>\n");
        Army("   ");
        Put("  </Castle>\n");
    }

    // The guard reuses the army writer with a deeper indent, and one to three rewards follow it.
    void Visitable(uint32_t n) {
        Put("  <Visitable");
        Attr("id", "vis_" + std::to_string(n));
        Attr("proto", "windmill_" + std::to_string(Below(12)));
        Attr("x", Below(256));
        Attr("y", Below(256));
        Put(">\n   <Guard>\n");
        Army("    ");
        Put("   </Guard>\n   <Rewards>\n");
        for (uint32_t i = 0, k = 1 + Below(3); i < k; ++i) {
            Put("    <Item");
            Attr("Type", "MINERAL");
            Attr("MineralType", MINERAL_ID[Below(MINERAL_COUNT)].toUTF().Std());
            Attr("Count", Below(2000));
            Put("/>\n");
        }
        Put("   </Rewards>\n");
        Text("Message", "   ");
        Put("  </Visitable>\n");
    }

    // Ids come from only 40 values and repeat throughout the list, unlike the numbered ids of the
    // other objects.
    void Decor() {
        Put("  <Decor");
        Attr("id", "tree_" + std::to_string(Below(40)));
        Attr("x", Below(256));
        Attr("y", Below(256));
        Put("/>\n");
    }

    // The target must exceed what the header, players and grid take, because the share is an
    // unsigned subtraction. For 6,000,000 bytes the grid takes about 1,000,000 and each of the
    // four lists roughly 1,250,000. The result ends somewhat above the target, and the extra 4096
    // reserved leaves room for that.
    void Build(size_t target) {
        m_out.reserve(target + 4096);
        Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Map");
        Attr("version", 38);
        Attr("size", 3);
        Attr("name", "Generated");
        Put(">\n");
        Players();
        Grid(target / 6);
        // The objects share the rest: heroes, castles, visitables, then flat objects.
        const size_t share = (target - m_out.size()) / 4;
        // Size is checked before each object, so the last one is always finished and a list may
        // run over its share by part of an object. Numbering restarts at 0 in each list.
        auto fill = [&](const char* list, auto&& one) {
            Put(" <");
            Put(list);
            Put(">\n");
            const size_t start = m_out.size();
            uint32_t n = 0;
            while (m_out.size() - start < share) one(n++);
            Put(" </");
            Put(list);
            Put(">\n");
        };
        fill("Heroes", [&](uint32_t n) { Hero(n); });
        fill("Castles", [&](uint32_t n) { Castle(n); });
        fill("Visitables", [&](uint32_t n) { Visitable(n); });
        fill("Objects", [&](uint32_t) { Decor(); });
        Put("</Map>\n");
    }

    // Each document starts from this fixed state. The first draw yields 342300, which modulo 7 is
    // 0, so the first player gets nation index 1.
    uint32_t m_state = 12345;
    std::string m_out;
};

}  // namespace bench_support
