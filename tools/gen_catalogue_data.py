#!/usr/bin/env python3
"""Generate the bundled data of the town constructions, the avatars and the decorations.

Writes, under data/xml/:
    castle_constructions.xml, castle_constructions_sprites.xml, avatars.xml, decorations.xml

Usage:
    tools/gen_catalogue_data.py               regenerate the files
    tools/gen_catalogue_data.py --check       verify that the committed files are current
    tools/gen_catalogue_data.py --text-keys   print the avatars' name keys with their English
                                              texts, in the block format of tools/lang_keys.txt

The map pictures these files name are designed here too: map_sprites() lists every
sprite of the castles, constructions and decorations, and tools/gen_spriteset.py
registers them in the sprite set and draws them into the placeholder atlases. The
building thumbnails of the castle screens come from castle_constructions_sprites.xml.

Avatar naming scheme (later files refer to avatars by these string ids):
    <castlename>_<size><orient>   castles: "citadel_S0" ... "kremlin_G1"; castlename as in
                                  the castle-name table, size S M L G, orientation 0 or 1
                                  (a castles-file item attaches them with Avatar id "S0")
    vis_<id>                      visitable constructions ("vis_stables", "vis_dwel_peasant")
    own_<id>                      ownerable constructions ("own_mine_gold", "own_lighthouse")
    dec_<surface>_<kind>          decorations of a surface ("dec_grass_oak", "dec_snow_fir")
    palisade_<config>             the palisade sequence, one per neighbour configuration
    hole_<kind>                   the five dig holes ("hole_0" ... "hole_4")
Every avatar's cells: the entrance of a construction is its own cell (0, 0), at the front
of its picture, with the pass value -2; the other cells of a picture that blocks have -3.

Standard library only and fully deterministic: the same script always writes
byte-identical files. Before anything is written, every document is parsed back with
xml.etree and walked the way the game's readers walk it, and the design is checked:
every dependency against the castle types and sizes that may have it, every sprite
against the sprite set. The vocabulary is the program's own, read from
src/core/EnumNames.cpp by tools/vocab.py.
"""

import argparse
import re
import sys

import datagen
import gen_lang
from datagen import Node, Walk, check_paths, name_of, need, need_int, plain_word, pnt, point
from vocab import (CASTLE_CNST_TYPE_ID, CASTLE_TYPE_ID, CREAT_ID, CTL_CONSTR_ID, FURTSKILL_ID, MINERAL_ID,
                   NEIGHBOUR_CONFIG_ID, SPRITE_LEVEL_ID, SURF_TYPE_ID, castlenames, castles_abbrev, colors, ctlsize)

LANG_KEYS = datagen.ROOT + "/tools/lang_keys.txt"
# The key table, expanded: key -> {language code: text}. Names the texts of the avatars use.
LANG_TABLE = dict(gen_lang.expand(*gen_lang.parse_table(LANG_KEYS), LANG_KEYS))

SCRIPT = "tools/gen_catalogue_data.py"

# ---------------------------------------------------------------------------
# Vocabulary: the enum names the readers look up come from src/core/EnumNames.cpp
# (tools/vocab.py); the construction table falls into the dwellings of the seven
# castle types, the buildings every type may have, the special buildings of single
# types and the dwelling upgrades.
# ---------------------------------------------------------------------------

assert len(CTL_CONSTR_ID) == 125, "125 town constructions expected"
REAL_TYPES = CASTLE_TYPE_ID[:7]  # castles on a map never keep the RANDOM type
DWELLINGS = [c for c in CTL_CONSTR_ID if c.startswith("DWEL_") and not c.endswith("_UPG")]
DWELLING_CODES = [d.split("_")[1] for d in DWELLINGS[::6]]
COMMON_CNSTS = [c for c in CTL_CONSTR_ID if c.startswith("COMMON_")]
SPECIAL_CNSTS = [c for c in CTL_CONSTR_ID if not c.startswith(("DWEL_", "COMMON_"))]
assert CTL_CONSTR_ID == DWELLINGS + COMMON_CNSTS + SPECIAL_CNSTS + [d + "_UPG" for d in DWELLINGS], \
    "CTL_CONSTR_ID: dwellings, common buildings, special buildings, dwelling upgrades"
assert DWELLINGS == ["DWEL_%s_L%d" % (code, level) for code in DWELLING_CODES for level in range(1, 7)], \
    "CTL_CONSTR_ID: six dwelling levels per castle type"
NEUTRAL_CREATURES = CREAT_ID[126:]


# ---------------------------------------------------------------------------
# Town constructions
# ---------------------------------------------------------------------------

ALL_SIZES = ["S", "M", "L", "G"]
FROM_M = ["M", "L", "G"]
FROM_L = ["L", "G"]

# The two rare minerals each castle type builds with (and may mine in town).
RARE = {
    "CITADEL": ("CRYSTAL", "GEMS"), "STRONGHOLD": ("SULFUR", "MERCURY"), "TOWER": ("GEMS", "MERCURY"),
    "DUNGEON": ("SULFUR", "CRYSTAL"), "FORTRESS": ("GEMS", "CRYSTAL"), "NECROPOLIS": ("MERCURY", "SULFUR"),
    "KREMLIN": ("CRYSTAL", "MERCURY"),
}

# Dwellings by level: gold, ore, wood, main rare, second rare; the sizes that have the level.
DWELLING_COSTS = {
    1: (300, 0, 5, 0, 0), 2: (800, 5, 5, 0, 0), 3: (1500, 10, 5, 0, 0),
    4: (2500, 10, 10, 3, 0), 5: (4000, 15, 10, 6, 0), 6: (8000, 20, 15, 10, 5),
}
DWELLING_SIZES = {1: ALL_SIZES, 2: ALL_SIZES, 3: ALL_SIZES, 4: ALL_SIZES, 5: FROM_M, 6: FROM_L}
# Upgrades by level: gold, ore, wood, main rare, second rare.
UPGRADE_COSTS = {
    1: (200, 0, 5, 0, 0), 2: (500, 5, 0, 0, 0), 3: (1000, 5, 5, 0, 0),
    4: (1500, 5, 5, 3, 0), 5: (3000, 10, 5, 5, 0), 6: (6000, 10, 10, 10, 10),
}


class Cnst:
    """One row of the castle-constructions file."""

    def __init__(self, ident, kind, cost, sizes, castles, params=(), depends=()):
        self.id = ident
        self.kind = kind
        self.cost = dict(cost)  # mineral -> quantity
        self.sizes = list(sizes)
        self.castles = list(castles)
        self.params = list(params)  # (element, text) in file order
        # (construction, [castle types]); None stands for every type that may have this one.
        self.depends = [(d, list(types) if types is not None else list(self.castles)) for d, types in depends]


def cost_of(gold=0, ore=0, wood=0, mercury=0, gems=0, crystal=0, sulfur=0):
    amounts = {"GOLD": gold, "ORE": ore, "WOOD": wood, "MERCURY": mercury, "GEMS": gems, "CRYSTAL": crystal,
               "SULFUR": sulfur}
    return {m: q for m, q in amounts.items() if q}


def rare_cost(t, gold, ore, wood, main, second):
    c = cost_of(gold=gold, ore=ore, wood=wood)
    a, b = RARE[t]
    if main:
        c[a] = c.get(a, 0) + main
    if second:
        c[b] = c.get(b, 0) + second
    return c


def every(*names):
    """Dependencies that hold in every castle type that may have the construction."""
    return [(n, None) for n in names]


def dwelling_id(t, level):
    return "DWEL_%s_L%d" % (DWELLING_CODES[REAL_TYPES.index(t)], level)


def layout_constructions():
    rows = {}

    def put(c):
        assert c.id not in rows, c.id
        rows[c.id] = c

    for ti, t in enumerate(REAL_TYPES):
        for level in range(1, 7):
            d = dwelling_id(t, level)
            deps = [(dwelling_id(t, level - 1), [t])] if level > 1 else []
            deps += {4: [("COMMON_TAVERN", [t])], 5: [("COMMON_MGUILD1", [t])],
                     6: [("COMMON_TOWNHALL", [t])]}.get(level, [])
            put(Cnst(d, "DWELLING", rare_cost(t, *DWELLING_COSTS[level]), DWELLING_SIZES[level], [t],
                     [("creaturetype", CREAT_ID[ti * 6 + level - 1])], deps))
            up_deps = [(d, [t])]
            if level == 6:
                up_deps.append(("COMMON_CITYHALL", [t]))
            elif level >= 4:
                up_deps.append(("COMMON_TOWNHALL", [t]))
            put(Cnst(d + "_UPG", "DWEL_UPG", rare_cost(t, *UPGRADE_COSTS[level]), DWELLING_SIZES[level], [t],
                     [("basedwelling", d)], up_deps))

    # Mage guilds: citadels and strongholds have no guild above level 3.
    guild_sizes = {1: ALL_SIZES, 2: ALL_SIZES, 3: FROM_M, 4: FROM_L, 5: ["G"]}
    deep_magic = [t for t in REAL_TYPES if t not in ("CITADEL", "STRONGHOLD")]
    for level in range(1, 6):
        cost = cost_of(gold=2000, ore=5, wood=5) if level == 1 else dict(
            cost_of(gold=1000, ore=5, wood=5), **{m: 2 + 2 * level for m in ("MERCURY", "GEMS", "CRYSTAL", "SULFUR")})
        put(Cnst("COMMON_MGUILD%d" % level, "MAGEGUILD", cost, guild_sizes[level],
                 REAL_TYPES if level <= 3 else deep_magic, [("level", level)],
                 every("COMMON_MGUILD%d" % (level - 1)) if level > 1 else []))
    put(Cnst("COMMON_MNODE", "MAGICNODE", cost_of(gold=1500, mercury=5, gems=5), FROM_M, REAL_TYPES, [],
             every("COMMON_MGUILD1")))
    put(Cnst("COMMON_TAVERN", "TAVERN", cost_of(gold=500, wood=5), ALL_SIZES, REAL_TYPES))
    put(Cnst("COMMON_MARKET", "GENERIC", cost_of(gold=500, wood=5), ALL_SIZES, REAL_TYPES))
    put(Cnst("COMMON_TOWNHALL", "MINE", cost_of(gold=2500, ore=5, wood=5), ALL_SIZES, REAL_TYPES,
             [("mineral", "GOLD"), ("quant", 500)], every("COMMON_TAVERN")))
    put(Cnst("COMMON_CITYHALL", "MINE", cost_of(gold=5000, ore=10, wood=10, mercury=5, gems=5, crystal=5, sulfur=5),
             FROM_L, REAL_TYPES, [("mineral", "GOLD"), ("quant", 1000)],
             every("COMMON_TOWNHALL", "COMMON_MARKET", "COMMON_MGUILD1")))
    put(Cnst("COMMON_OREMINE", "MINE", cost_of(gold=1000, wood=5), ALL_SIZES, REAL_TYPES,
             [("mineral", "ORE"), ("quant", 2)]))
    put(Cnst("COMMON_SAWMILL", "MINE", cost_of(gold=1000, ore=5), ALL_SIZES, REAL_TYPES,
             [("mineral", "WOOD"), ("quant", 2)]))
    # A castle type mines in town only the rare minerals it builds with.
    rare_mines = [("COMMON_ALCHLAB", "MERCURY", cost_of(gold=1500, ore=5, wood=5), "COMMON_MGUILD1"),
                  ("COMMON_GEMSMINE", "GEMS", cost_of(gold=1500, wood=10), "COMMON_MARKET"),
                  ("COMMON_CRYSTALMINE", "CRYSTAL", cost_of(gold=1500, ore=10), "COMMON_MARKET"),
                  ("COMMON_SULFURMINE", "SULFUR", cost_of(gold=1500, ore=5, wood=5), "COMMON_MARKET")]
    for ident, mineral, cost, dep in rare_mines:
        types = [t for t in REAL_TYPES if mineral in RARE[t]]
        put(Cnst(ident, "MINE", cost, FROM_M, types, [("mineral", mineral), ("quant", 1)],
                 [(dep, types)]))
    put(Cnst("COMMON_MOAT", "GENERIC", cost_of(gold=1000, ore=10), ALL_SIZES, REAL_TYPES))
    put(Cnst("COMMON_MTURRET", "GENERIC", cost_of(gold=1500, ore=10), FROM_M, REAL_TYPES, [],
             every("COMMON_MOAT")))
    for side in "LR":
        put(Cnst("COMMON_%sTURRET" % side, "GENERIC", cost_of(gold=1000, ore=5), FROM_L, REAL_TYPES, [],
                 every("COMMON_MTURRET")))

    # Special buildings, three per castle type.
    def special(ident, t, kind, cost, params=(), deps=(), sizes=ALL_SIZES):
        put(Cnst(ident, kind, cost, sizes, [t], params, [(d, [t]) for d in deps]))

    special("SHOOTINGRANGE", "CITADEL", "DWEL_ENC", cost_of(gold=1000, wood=5),
            [("dwelling", "DWEL_CITD_L2"), ("quant", 3)], ["DWEL_CITD_L2"])
    special("FORTIFICATION", "CITADEL", "PERM_FSK_MOD", cost_of(gold=3000, ore=10, crystal=5),
            [("skill", "DEFENCE"), ("mod", 1)], ["COMMON_MOAT"])
    special("TREASURY", "CITADEL", "TREASURY", cost_of(gold=5000, ore=5), [], ["COMMON_TOWNHALL"])
    special("MESSHALL", "STRONGHOLD", "DWEL_ENC", cost_of(gold=800, wood=5),
            [("dwelling", "DWEL_STRH_L1"), ("quant", 8)], ["DWEL_STRH_L1"])
    special("HALLOFVALHALLA", "STRONGHOLD", "PERM_FSK_MOD", cost_of(gold=3000, ore=10, sulfur=5),
            [("skill", "ATTACK"), ("mod", 1)], ["COMMON_TAVERN"])
    special("ADOBE", "STRONGHOLD", "DWEL_ENC", cost_of(gold=1000, ore=5, wood=5),
            [("dwelling", "DWEL_STRH_L2"), ("quant", 4)], ["DWEL_STRH_L2"])
    special("WALLOFKNOWLEDGE", "TOWER", "PERM_FSK_MOD", cost_of(gold=3000, ore=5, gems=5),
            [("skill", "KNOWLEDGE"), ("mod", 1)], ["COMMON_MGUILD1"])
    special("LIBRARY", "TOWER", "LIBRARY", cost_of(gold=2500, wood=5, mercury=5, gems=5), [], ["COMMON_MGUILD2"])
    special("MANAVORTEX", "TOWER", "MANAVORTEX", cost_of(gold=2000, mercury=5), [], ["COMMON_MGUILD1"])
    special("CAVERN", "DUNGEON", "DWEL_ENC", cost_of(gold=1000, ore=10),
            [("dwelling", "DWEL_DUNG_L2"), ("quant", 3)], ["DWEL_DUNG_L2"])
    special("EXCAVATION", "DUNGEON", "MINE", cost_of(gold=2500, ore=10), [("mineral", "CRYSTAL"), ("quant", 1)],
            ["COMMON_CRYSTALMINE"], FROM_M)
    special("OBSERVPOST", "DUNGEON", "OBSERVPOST", cost_of(gold=1500, ore=5, wood=5))
    special("WATERFALL", "FORTRESS", "DWEL_ENC", cost_of(gold=1000, ore=5, gems=5),
            [("dwelling", "DWEL_FORT_L1"), ("quant", 6)], ["DWEL_FORT_L1"])
    special("LODGE", "FORTRESS", "LODGE", cost_of(gold=1500, wood=10), [], ["COMMON_TAVERN"])
    special("MYSTICPOUND", "FORTRESS", "MYSTICPOUND", cost_of(gold=2000, mercury=2, gems=2, crystal=2, sulfur=2),
            [], [], FROM_M)
    special("ALTAR", "NECROPOLIS", "DWEL_ENC", cost_of(gold=1000, ore=5, mercury=2),
            [("dwelling", "DWEL_NECR_L1"), ("quant", 6)], ["DWEL_NECR_L1"])
    special("NECRAMPLIFIER", "NECROPOLIS", "NECRAMPLIFIER", cost_of(gold=2500, ore=5, mercury=5), [],
            ["COMMON_MGUILD1"])
    special("COVEROFDARKNESS", "NECROPOLIS", "COVEROFDARKNESS", cost_of(gold=1500, ore=5))
    special("MINERSGUILD", "KREMLIN", "MINE", cost_of(gold=2000, wood=5), [("mineral", "ORE"), ("quant", 2)],
            ["COMMON_OREMINE"], FROM_M)
    special("SCOUT_TOWER", "KREMLIN", "OBSERVPOST", cost_of(gold=1500, wood=10))
    special("MERCHANT", "KREMLIN", "MERCHANT", cost_of(gold=2000, ore=5, wood=5), [], ["COMMON_MARKET"])

    return [rows[i] for i in CTL_CONSTR_ID]


def check_construction_design(rows):
    by_id = {c.id: c for c in rows}
    assert [c.id for c in rows] == CTL_CONSTR_ID
    specials = {t: 0 for t in REAL_TYPES}
    for c in rows:
        where = c.id
        assert c.kind in CASTLE_CNST_TYPE_ID, where
        assert c.castles and all(t in REAL_TYPES for t in c.castles), where
        assert c.sizes and all(s in ctlsize for s in c.sizes), where
        assert len(c.depends) <= 10, where + ": at most ten dependencies"
        assert c.cost.get("GOLD", 0) > 0 and all(q > 0 for q in c.cost.values()), where + ": a real price"
        # What the kind reads is there, and nothing else.
        wants = {"DWELLING": ["creaturetype"], "MAGEGUILD": ["level"], "MINE": ["mineral", "quant"],
                 "PERM_FSK_MOD": ["skill", "mod"], "DWEL_ENC": ["dwelling", "quant"],
                 "DWEL_UPG": ["basedwelling"]}.get(c.kind, [])
        assert [p for p, _ in c.params] == wants, where + ": parameters of its kind"
        for dep, types in c.depends:
            assert dep in by_id and dep != c.id, where
            assert types and set(types) <= set(c.castles), where + ": a dependency of castles that lack it"
            other = by_id[dep]
            # A castle that may have c may have every construction c needs (else c could never be built).
            for t in types:
                assert t in other.castles, "%s needs %s, which %s lacks" % (where, dep, t)
                for s in c.sizes:
                    assert s in other.sizes, "%s needs %s, which size %s lacks" % (where, dep, s)
        if c.id in SPECIAL_CNSTS:
            assert len(c.castles) == 1, where
            specials[c.castles[0]] += 1
    assert all(n == 3 for n in specials.values()), specials
    # No construction needs itself through others.
    def visit(ident, trail):
        assert ident not in trail, "dependency loop: " + " -> ".join(trail + [ident])
        for dep, _ in by_id[ident].depends:
            visit(dep, trail + [ident])
    for c in rows:
        visit(c.id, [])
    # Every castle type builds its six dwellings and their upgrades in its largest towns.
    for ti, t in enumerate(REAL_TYPES):
        for level in range(1, 7):
            d = by_id[dwelling_id(t, level)]
            assert d.castles == [t] and "G" in d.sizes and d.params == [("creaturetype", CREAT_ID[ti * 6 + level - 1])]
            assert by_id[d.id + "_UPG"].params == [("basedwelling", d.id)]
        guilds = [g for g in range(1, 6) if t in by_id["COMMON_MGUILD%d" % g].castles]
        assert guilds == ([1, 2, 3] if t in ("CITADEL", "STRONGHOLD") else [1, 2, 3, 4, 5]), t


def allowed(c, t, s):
    return t in c.castles and s in c.sizes


# The short name of a construction in its picture names: the id in lower case without
# "COMMON_" and without the castle code of dwellings ("dwel_l1", "dwel_l1_upg").
def picture_stem(ident):
    ident = ident.lower()
    if ident.startswith("common_"):
        return ident[len("common_"):]
    m = re.match(r"dwel_[a-z]{4}_(l\d)(_upg)?$", ident)
    if m:
        return "dwel_" + m.group(1) + (m.group(2) or "")
    return ident


def construction_sprites(rows):
    """(castle type, construction, picture name): every construction of every castle
    type that may have it; RANDOM castles show the neutral pictures of the buildings
    every type may have."""
    out = []
    for ti, t in enumerate(CASTLE_TYPE_ID):
        for c in rows:
            if t == "RANDOM":
                if c.id not in COMMON_CNSTS:
                    continue
            elif t not in c.castles:
                continue
            out.append((t, c.id, "%s_%s" % (castles_abbrev[ti], picture_stem(c.id))))
    return out


# ---------------------------------------------------------------------------
# Map pictures: castles, constructions, decorations, dig holes
# ---------------------------------------------------------------------------

ENTRANCE_PASS = -2  # the cell a hero enters the object from
BLOCKED_PASS = -3   # a cell a picture stands on

# Frame sizes at 2x of the construction pictures by footprint (cells along x, along y).
CNST_PICTURE = {(1, 1): (56, 48), (2, 1): (80, 56), (1, 2): (80, 56), (2, 2): (104, 72), (3, 2): (136, 80),
                (2, 3): (136, 80), (3, 4): (168, 104)}
CASTLE_PICTURE = {"S": (120, 80), "M": (144, 88), "L": (168, 96), "G": (192, 112)}
# Footprints of the castle sizes for orientation 0; orientation 1 mirrors them (x and y swap).
CASTLE_FOOTPRINT = {"S": (2, 2), "M": (3, 2), "L": (3, 3), "G": (4, 3)}
NATION_COLOURS = ["d8b048", "b85830", "5878d8", "7a3aa8", "3aa848", "606070", "b83848"]


def footprint(w, h):
    """The cells of a w x h block whose front cell is (0, 0), the rest behind it."""
    return [(-x, -y) for y in range(h) for x in range(w)]


# Harbour: a pier reaching back along the shore, its two docks at (-3, 0) and (-3, -3) left
# free on the water.
HARBOR_CELLS = [(0, 0)] + [(-x, -y) for y in range(4) for x in (1, 2)]


class Picture:
    """One map sprite: registered by the sprite set as "<group>.<name>_<scale>" from the
    atlas frame "<frame>_<scale>"."""

    def __init__(self, group, name, size, colour, shape, label, shadow=1):
        self.group, self.name, self.size, self.colour, self.shape = group, name, size, colour, shape
        self.label = label
        self.shadow = shadow
        self.frame = "%s_%s" % (group, name)

    @property
    def sprite(self):
        return "%s.%s" % (self.group, self.name)


class Avatar:
    def __init__(self, ident, name_key, english, sprites, pass_mods=(), flags=(), sounds=()):
        self.id = ident
        self.name_key = name_key
        self.english = english
        self.sprites = list(sprites)  # (sprite name, level name or None for the default, offset)
        self.pass_mods = list(pass_mods)  # (x, y, value)
        self.flags = list(flags)
        self.sounds = list(sounds)


def construction_cells(cells):
    return [(x, y, ENTRANCE_PASS if (x, y) == (0, 0) else BLOCKED_PASS) for x, y in cells]


# Visitable constructions: (prototype id, kind in the visitables file, footprint, colour,
# English name, ambient sound). The avatar of each is "vis_<id>".
VISITABLES = [
    ("stables", "STABLES", (2, 1), "a07040", "Stables", None),
    ("gazebo", "GAZEBO", (1, 1), "c0a070", "Gazebo", None),
    ("magic_well", "MANASOURCE", (1, 1), "4070d0", "Magic Well", None),
    ("fountain", "MLMODIFIER", (1, 1), "60a0e0", "Fountain of Fortune", "amb_fountain"),
    ("idol", "MLMODIFIER", (1, 1), "c0a030", "Idol of Fortune", None),
    ("temple", "MLMODIFIER", (2, 2), "e0e0c0", "Temple", None),
    ("rally_flag", "MLMODIFIER", (1, 1), "d04040", "Rally Flag", None),
    ("training_grounds", "PSMODIFIER", (2, 1), "b06030", "Training Grounds", None),
    ("stone_tower", "PSMODIFIER", (1, 2), "909098", "Stone Tower", None),
    ("mage_stone", "PSMODIFIER", (1, 1), "8050c0", "Mage Stone", None),
    ("scholar_house", "PSMODIFIER", (2, 1), "a08060", "Scholar's House", None),
    ("arena", "PSMODIFIER", (3, 2), "c08050", "Arena", None),
    ("obelisk", "OBELISK", (1, 1), "a09080", "Obelisk", None),
    ("sign", "SIGN", (1, 1), "8a6a40", "Sign", None),
    ("witch_hut", "WITCHHUT", (2, 1), "5a7040", "Witch Hut", None),
    ("shrine_1", "SHRINE", (2, 1), "a0a0d0", "Shrine of Magic Incantation", None),
    ("shrine_2", "SHRINE", (2, 1), "8080d0", "Shrine of Magic Gesture", None),
    ("shrine_3", "SHRINE", (2, 1), "6060d0", "Shrine of Magic Thought", None),
    ("shrine_4", "SHRINE", (2, 1), "4040c0", "Shrine of Magic Mystery", None),
    ("crypt", "TREASURY", (2, 2), "606068", "Crypt", None),
    ("dwarf_vault", "TREASURY", (2, 2), "8a7050", "Dwarven Vault", None),
    ("ruined_tower", "TREASURY", (1, 2), "807870", "Ruined Tower", None),
    ("dragon_lair", "TREASURY", (3, 2), "903028", "Dragon Lair", None),
    ("teleport", "NEWTELEPORT", (1, 1), "60d0e0", "Portal", None),
    ("tree_of_knowledge", "KNWLTREE", (2, 2), "40a040", "Tree of Knowledge", None),
    ("windmill", "WINDMILL", (2, 1), "d0c090", "Windmill", "amb_windmill"),
    ("water_mill", "WEEKLYMIN", (2, 1), "7090b0", "Water Mill", "amb_watermill"),
    ("mystic_garden", "WEEKLYMIN", (1, 1), "70c070", "Mystic Garden", None),
    ("harbor", "HARBOR", None, "806040", "Harbour", "amb_harbor"),
    ("war_academy", "WARACADEMY", (3, 2), "a05050", "War Academy", None),
    ("ruins", "BASIC", (2, 1), "908070", "Ancient Ruins", None),
]
# Keymaster tents, one per key colour (the colour words of the keyguard pictures).
VISITABLES += [("keymaster_%s" % c, "KEYMASTER", (2, 1), col, "Keymaster's Tent", None)
               for c, col in zip(colors, ["d83030", "30a830", "3050d8", "30c0c8", "a040c0", "e0d030"])]
# A dwelling on the map for every base creature and every neutral creature.
MAP_DWELLING_CREATURES = CREAT_ID[:42] + NEUTRAL_CREATURES


def creature_english(cid):
    """The English singular of a creature, as the key table gives it."""
    return LANG_TABLE["CREATURE_%s_F1" % cid]["EN"]


VISITABLES += [("dwel_%s" % c.lower(), "DWELLING", (2, 1), NATION_COLOURS[i // 6] if i < 42 else "9a9a9a",
                "%s Dwelling" % creature_english(c), None) for i, c in enumerate(MAP_DWELLING_CREATURES)]

# Ownerable constructions: (prototype id, footprint, colour, English name, ambient sound). The
# avatar of each is "own_<id>"; its flag stands on the cell behind the entrance.
OWNERABLES = [
    ("mine_gold", (2, 2), "e0c040", "Gold Mine", "amb_mine"),
    ("mine_ore", (2, 2), "707078", "Ore Mine", "amb_mine"),
    ("sawmill", (2, 1), "9a6a3a", "Sawmill", "amb_sawmill"),
    ("alchemist_lab", (2, 1), "b0b0c0", "Alchemist's Lab", None),
    ("mine_gems", (2, 2), "40c080", "Gem Mine", "amb_mine"),
    ("mine_crystal", (2, 2), "a0e0f0", "Crystal Mine", "amb_mine"),
    ("mine_sulfur", (2, 2), "d0d040", "Sulfur Mine", "amb_mine"),
    ("lighthouse", (1, 1), "f0f0e0", "Lighthouse", None),
    ("watchtower", (1, 2), "a09070", "Watchtower", None),
]

# Decoration kinds: footprint (None: the picture blocks nothing), frame size at 2x, shape,
# colour, layer (None: the default, PLANTS), English name, ambient sound.
DECOR_KINDS = {
    "oak": ((1, 1), (48, 64), "ellipse", "2f7a2a", "OBJECT", "Oak", None),
    "pine": ((1, 1), (40, 72), "ellipse", "1f5a2a", "OBJECT", "Pine", None),
    "fir": ((1, 1), (40, 72), "ellipse", "2a5a48", "OBJECT", "Fir", None),
    "palm": ((1, 1), (48, 72), "ellipse", "5a9a2a", "OBJECT", "Palm", None),
    "willow": ((1, 1), (56, 64), "ellipse", "4a6a3a", "OBJECT", "Willow", None),
    "dead_tree": ((1, 1), (44, 64), "ellipse", "6a5030", "OBJECT", "Dead Tree", None),
    "cactus": ((1, 1), (32, 48), "box", "4a8a3a", "OBJECT", "Cactus", None),
    "bush": ((1, 1), (40, 32), "ellipse", "3a8a34", None, "Bush", None),
    "stump": ((1, 1), (32, 24), "ellipse", "7a5a3a", None, "Stump", None),
    "reeds": (None, (40, 32), "box", "7a8a3a", None, "Reeds", None),
    "snowdrift": (None, (56, 24), "ellipse", "e4e8f4", None, "Snowdrift", None),
    "flowers": (None, (56, 28), "ellipse", "e070b0", "GROUND", "Flowers", None),
    "mushrooms": (None, (40, 24), "ellipse", "c0a080", "GROUND", "Mushrooms", None),
    "shells": (None, (40, 20), "ellipse", "f0e0d0", "GROUND", "Shells", None),
    "skull": (None, (32, 20), "ellipse", "e8e0c8", "GROUND", "Skull", None),
    "bones": (None, (48, 20), "ellipse", "d8d0b8", "GROUND", "Bones", None),
    "puddle": (None, (56, 24), "ellipse", "5a4a3a", "GROUND", "Puddle", None),
    "kelp": (None, (48, 24), "ellipse", "2a7a5a", "GROUND", "Kelp", None),
    "rock": ((1, 1), (48, 40), "ellipse", "8a8a8a", "OBJECT", "Rock", None),
    "lava_rock": ((1, 1), (48, 40), "ellipse", "5a2a20", "OBJECT", "Lava Rock", None),
    "boulders": ((2, 1), (88, 48), "ellipse", "7a7a7a", "OBJECT", "Boulders", None),
    "reef": ((1, 1), (48, 28), "ellipse", "6a6050", "OBJECT", "Reef", None),
    "sea_rocks": ((2, 1), (88, 48), "ellipse", "5a5a60", "OBJECT", "Sea Rocks", None),
    "statue": ((1, 1), (32, 64), "box", "b0b0b8", "OBJECT", "Statue", None),
    "pillar": ((1, 1), (24, 64), "box", "c0c0c8", "OBJECT", "Pillar", None),
    "ruin_wall": ((2, 1), (96, 56), "box", "9a9aa0", "OBJECT", "Ruined Wall", None),
    "ice": ((2, 1), (88, 40), "diamond", "c8e0f0", "OBJECT", "Ice Blocks", None),
    "dune": ((2, 1), (96, 40), "ellipse", "e0c880", "OBJECT", "Dune", None),
    "hill": ((2, 2), (112, 64), "diamond", "6a8a4a", "OBJECT", "Hill", None),
    "crater": ((2, 2), (104, 48), "ellipse", "4a3a2a", "GROUND", "Crater", None),
    "lake": ((2, 2), (112, 56), "ellipse", "3a72c8", "GROUND", "Lake", "amb_lake"),
    "bog": ((2, 2), (104, 48), "ellipse", "3e5a3a", "GROUND", "Bog", "amb_bog"),
    "oasis": ((2, 2), (112, 64), "ellipse", "4a9a6a", "GROUND", "Oasis", None),
    "mountain": ((3, 2), (144, 88), "diamond", "7a6a5a", "OBJECT", "Mountains", None),
    "snow_mountain": ((3, 2), (144, 88), "diamond", "c8c8d8", "OBJECT", "Snowy Mountains", None),
    "volcano": ((3, 2), (144, 96), "diamond", "8a3a2a", "OBJECT", "Volcano", "amb_volcano"),
}
SURFACE_DECOR = {
    "WATER": ["reef", "sea_rocks", "kelp"],
    "SAND": ["palm", "rock", "dune", "shells"],
    "DIRT": ["oak", "dead_tree", "rock", "boulders", "mountain", "stump"],
    "GRASS": ["oak", "pine", "bush", "rock", "hill", "mountain", "flowers", "lake"],
    "SWAMP": ["willow", "dead_tree", "reeds", "mushrooms", "bog"],
    "LAVA": ["volcano", "lava_rock", "crater", "bones"],
    "WASTELAND": ["dead_tree", "rock", "crater", "mountain", "bones"],
    "DESERT": ["cactus", "palm", "dune", "skull", "rock"],
    "SNOW": ["fir", "rock", "snow_mountain", "ice", "snowdrift"],
    "NDESERT": ["cactus", "dune", "rock", "oasis"],
    "PAVEMENT": ["statue", "pillar", "ruin_wall", "flowers"],
    "NWASTELAND": ["dead_tree", "crater", "rock", "bones"],
    "MUD": ["dead_tree", "stump", "puddle", "rock", "bush"],
}
SURFACE_COLOURS = ["2a62c8", "e2cc8e", "8c6a3e", "4fa03c", "4e6c4a", "c44a22", "9c8a6a", "e8d06c", "eef0f8",
                   "cfb05e", "8e8e92", "a08c6c", "62482e"]
TREES = ("oak", "pine", "fir", "palm", "willow", "dead_tree", "cactus")

PALISADE_SIZE = (64, 48)


def mix(colour, other, share):
    a = [int(colour[i:i + 2], 16) for i in (0, 2, 4)]
    b = [int(other[i:i + 2], 16) for i in (0, 2, 4)]
    return "".join("%02x" % int(round(x * (1 - share) + y * share)) for x, y in zip(a, b))


def decoration_name(surface, kind):
    return "%s_%s" % (surface.lower(), kind)


def castle_cells(size, orient):
    w, h = CASTLE_FOOTPRINT[size]
    return footprint(w, h) if orient == 0 else footprint(h, w)


def map_pictures():
    """Every sprite the avatars name, in sprite-set order."""
    pics = []
    for ti, t in enumerate(REAL_TYPES):
        for size in ctlsize:
            pics.append(Picture("castles", "%s_%s" % (castlenames[ti], size), CASTLE_PICTURE[size],
                                NATION_COLOURS[ti], "box", "%s %s" % (castles_abbrev[ti], size)))
    for ident, _kind, foot, colour, _english, _sound in VISITABLES:
        pics.append(Picture("cnst", ident, CNST_PICTURE[foot or (3, 4)], colour, "box", ident.replace("dwel_", "")))
    for ident, foot, colour, _english, _sound in OWNERABLES:
        pics.append(Picture("cnst", ident, CNST_PICTURE[foot], colour, "box", ident.replace("mine_", "")))
    for si, surface in enumerate(SURF_TYPE_ID):
        for kind in SURFACE_DECOR[surface]:
            _foot, size, shape, colour, level, _english, _sound = DECOR_KINDS[kind]
            pics.append(Picture("decor", decoration_name(surface, kind), size,
                                mix(colour, SURFACE_COLOURS[si], 0.25), shape, kind, 0 if level == "GROUND" else 1))
    for suffix in NEIGHBOUR_CONFIG_ID:
        pics.append(Picture("decor", "palisade_" + suffix, PALISADE_SIZE, "8a6438", "box", "P" + suffix))
    return pics


def layout_avatars():
    avatars = []
    # Castles first: index 0 is never a decoration or a hole, which some readers of a
    # cell's avatar word take for "nothing".
    for ti, t in enumerate(REAL_TYPES):
        for size in ctlsize:
            for orient in (0, 1):
                cells = castle_cells(size, orient)
                avatars.append(Avatar("%s_%s%d" % (castlenames[ti], size, orient), "CASTLE_TYPE_" + t, None,
                                      [("castles.%s_%s" % (castlenames[ti], size), "OBJECT", (0, 0))],
                                      construction_cells(cells), flags=[cells[-1]]))
    for ident, _kind, foot, _colour, english, sound in VISITABLES:
        cells = HARBOR_CELLS if foot is None else footprint(*foot)
        avatars.append(Avatar("vis_" + ident, "OBJ_" + ident.upper(), english, [("cnst." + ident, "OBJECT", (0, 0))],
                              construction_cells(cells), sounds=[sound] if sound else []))
    for ident, foot, _colour, english, sound in OWNERABLES:
        cells = footprint(*foot)
        avatars.append(Avatar("own_" + ident, "OBJ_" + ident.upper(), english, [("cnst." + ident, "OBJECT", (0, 0))],
                              construction_cells(cells), flags=[cells[-1]], sounds=[sound] if sound else []))
    for surface in SURF_TYPE_ID:
        for kind in SURFACE_DECOR[surface]:
            foot, _size, _shape, _colour, level, english, sound = DECOR_KINDS[kind]
            cells = footprint(*foot) if foot else []
            avatars.append(Avatar("dec_" + decoration_name(surface, kind), "OBJ_" + kind.upper(), english,
                                  [("decor." + decoration_name(surface, kind), level, (0, 0))],
                                  [(x, y, BLOCKED_PASS) for x, y in cells], sounds=[sound] if sound else []))
    for kind in range(5):
        avatars.append(Avatar("hole_%d" % kind, "OBJ_HOLE", "Hole", [("common.holes_%04d" % kind, "GROUND", (0, 0))]))
    return avatars


# The palisade: one avatar per neighbour configuration, made by a sequence item.
PALISADE = {"id": "palisade", "name": "OBJ_PALISADE", "english": "Palisade", "spriteSeq": "decor.palisade",
            "sequence": len(NEIGHBOUR_CONFIG_ID), "passModifier": BLOCKED_PASS, "level": SPRITE_LEVEL_ID.index("OBJECT")}


def layout_decorations():
    """(group comment, [(decoration id, [(avatar id, offset)])]) per surface, then the palisades."""
    groups = []
    for surface in SURF_TYPE_ID:
        kinds = SURFACE_DECOR[surface]
        items = [(decoration_name(surface, k), [("dec_" + decoration_name(surface, k), (0, 0))]) for k in kinds]
        trees = [k for k in kinds if k in TREES]
        if trees:
            a, b = trees[0], trees[-1]
            items.append((decoration_name(surface, "grove"),
                          [("dec_" + decoration_name(surface, k), p)
                           for k, p in ((a, (0, 0)), (b, (-1, 0)), (b, (0, -1)), (a, (-1, -1)))]))
        ridge = [k for k in kinds if k in ("mountain", "snow_mountain", "volcano")]
        if ridge:
            m = "dec_" + decoration_name(surface, ridge[0])
            items.append((decoration_name(surface, "range"), [(m, (0, 0)), (m, (-3, -1)), (m, (-1, -2))]))
        if "rock" in kinds:
            r = "dec_" + decoration_name(surface, "rock")
            items.append((decoration_name(surface, "stones"), [(r, (0, 0)), (r, (-2, 0)), (r, (-1, -1))]))
        groups.append(("Decorations of %s" % surface, items))
    groups.append(("Palisades", [
        ("palisade_post", [("palisade_0", (0, 0))]),
        ("palisade_fence", [("palisade_E", (-2, 0)), ("palisade_WE", (-1, 0)), ("palisade_W", (0, 0))]),
    ]))
    return groups


def map_sprites():
    """The sprites of the catalogue data for tools/gen_spriteset.py: (group, name, frame
    base, size at 2x, colour, shape, label, shadow flag), in sprite-set order."""
    return [(p.group, p.name, p.frame, p.size, p.colour, p.shape, p.label, p.shadow) for p in map_pictures()]


# ---------------------------------------------------------------------------
# Documents
# ---------------------------------------------------------------------------


def document(root, what):
    return datagen.document(root, what, SCRIPT)


def build_castle_constructions(rows):
    root = Node("CastleConstructions")
    for c in rows:
        e = root.add("CastleConstruction", [("id", c.id)])
        e.add("type", text=c.kind)
        for param, value in c.params:
            e.add(param, text=value)
        cost = e.add("cost")
        for m in MINERAL_ID:
            if m in c.cost:
                cost.add("Mineral", [("MineralType", m), ("Quantity", c.cost[m])])
        conditions = e.add("conditions")
        sizes = conditions.add("sizes")
        for s in c.sizes:
            sizes.add("size", text=s)
        castles = conditions.add("castles")
        for t in c.castles:
            castles.add("castle", text=t)
        if c.depends:
            depends = e.add("depends")
            for dep, types in c.depends:
                d = depends.add("depend")
                d.add("onconstruction", text=dep)
                for t in types:
                    d.add("forcastle", text=t)
    return document(root, "The town constructions: kind, parameters, price, the castles that may have them and "
                          "what they need")


def build_castle_constructions_sprites(rows):
    root = Node("CastleConstructionsSprites")
    by_type = {}
    for t, cnst, name in construction_sprites(rows):
        by_type.setdefault(t, []).append((cnst, name))
    for t in CASTLE_TYPE_ID:
        e = root.add(t)
        for cnst, name in by_type.get(t, []):
            e.add("Construction", [("id", cnst)]).add("Sprite", text=name)
    return document(root, "The picture of each town construction in a castle of each type; the castle screens "
                          "show it as the thumbnail \"thumbs/<name>.png\"")


def build_avatars(avatars):
    root = Node("Avatars")
    root.note("Castles, then visitable and ownerable constructions, decorations, the palisade sequence and the "
              "dig holes. Pass values: %d the entrance, %d a blocked cell." % (ENTRANCE_PASS, BLOCKED_PASS))
    holes = [a for a in avatars if a.id.startswith("hole_")]
    for a in avatars:
        if a is holes[0]:
            seq = root.add("SeqItem", [("id", PALISADE["id"]), ("name", PALISADE["name"]),
                                       ("spriteSeq", PALISADE["spriteSeq"]), ("sequence", PALISADE["sequence"]),
                                       ("passModifier", PALISADE["passModifier"]), ("level", PALISADE["level"])])
            assert seq
        item = root.add("Item", [("id", a.id), ("name", a.name_key)])
        for sprite, level, offset in a.sprites:
            attrs = [("id", sprite)]
            if level is not None:
                attrs.append(("level", level))
            if offset != (0, 0):
                attrs.append(("offset", pnt(offset)))
            item.add("Sprite", attrs)
        for x, y, value in a.pass_mods:
            item.add("PassModifier", [("offset", pnt((x, y))), ("value", value)])
        for flag in a.flags:
            item.add("Flag", [("offset", pnt(flag))])
        for sound in a.sounds:
            item.add("AmbientSound", [("id", sound)])
    return document(root, "Every avatar: the map pictures of castles, constructions, decorations and dig holes")


def build_decorations(groups):
    root = Node("Decorations")
    for what, items in groups:
        root.note(what)
        g = root.add("Group")
        for ident, parts in items:
            item = g.add("Item", [("id", ident)])
            for avatar, offset in parts:
                attrs = [("id", avatar)]
                if offset != (0, 0):
                    attrs.append(("offset", pnt(offset)))
                item.add("Avatar", attrs)
    return document(root, "The decorations: named arrangements of decoration avatars")


# ---------------------------------------------------------------------------
# Reading the documents back the way the game's readers do
# ---------------------------------------------------------------------------


def verify_castle_constructions(text, rows):
    w = Walk(text, "castle_constructions.xml")
    base = "CastleConstructions.CastleConstruction"
    texts = ["type", "creaturetype", "basedwelling", "level", "mineral", "skill", "dwelling", "quant", "mod",
             "conditions.sizes.size", "conditions.castles.castle", "depends.depend.onconstruction",
             "depends.depend.forcastle"]
    allowed = {"CastleConstructions": ((), False), base: (("id",), False)}
    for element in ["cost", "conditions", "conditions.sizes", "conditions.castles", "depends", "depends.depend"]:
        allowed[base + "." + element] = ((), False)
    allowed[base + ".cost.Mineral"] = (("MineralType", "Quantity"), False)
    for t in texts:
        allowed[base + "." + t] = ((), True)
    check_paths(w, allowed)
    # Rebuild the table as the reader fills it and compare with the design.
    read = {}
    row = None
    for path, a, t in w.events:
        rel = path[len(base) + 1:] if path.startswith(base + ".") else None
        if path == base:
            ident = need(a, "id", path)
            assert ident not in read, "construction %s twice" % ident
            row = read[name_of(CTL_CONSTR_ID, ident, path)] = {
                "type": None, "p1": 0, "p2": 0, "cost": [0] * 7, "sizes": 0, "castles": 0, "depends": []}
        elif rel == "cost.Mineral":
            row["cost"][name_of(MINERAL_ID, need(a, "MineralType", path), path)] = need_int(a, "Quantity", path, 0)
        elif rel == "depends.depend":
            row["depends"].append([None, 0])
        elif t is not None:
            tables = {"type": CASTLE_CNST_TYPE_ID, "creaturetype": CREAT_ID, "basedwelling": CTL_CONSTR_ID,
                      "mineral": MINERAL_ID, "skill": FURTSKILL_ID, "dwelling": CTL_CONSTR_ID}
            if rel == "type":
                row["type"] = name_of(CASTLE_CNST_TYPE_ID, t, path)
            elif rel in tables:
                row["p1"] = name_of(tables[rel], t, path)
            elif rel == "level":
                row["p1"] = need_int({"v": t}, "v", path, 1, 5)
            elif rel in ("quant", "mod"):
                row["p2"] = need_int({"v": t}, "v", path)
            elif rel == "conditions.sizes.size":
                row["sizes"] |= 1 << name_of(ctlsize, t, path)
            elif rel == "conditions.castles.castle":
                row["castles"] |= 1 << name_of(CASTLE_TYPE_ID, t, path)
            elif rel == "depends.depend.onconstruction":
                assert row["depends"][-1][0] is None, path + ": one construction per dependency"
                row["depends"][-1][0] = name_of(CTL_CONSTR_ID, t, path)
            elif rel == "depends.depend.forcastle":
                row["depends"][-1][1] |= 1 << name_of(CASTLE_TYPE_ID, t, path)
    assert sorted(read) == list(range(125)), "every construction once"
    for i, c in enumerate(rows):
        r = read[i]
        assert r["type"] == CASTLE_CNST_TYPE_ID.index(c.kind), c.id
        assert r["cost"] == [c.cost.get(m, 0) for m in MINERAL_ID], c.id
        assert r["sizes"] == sum(1 << ctlsize.index(s) for s in c.sizes), c.id
        assert r["castles"] == sum(1 << CASTLE_TYPE_ID.index(t) for t in c.castles), c.id
        assert len(r["depends"]) <= 10, c.id
        want = [[CTL_CONSTR_ID.index(d), sum(1 << CASTLE_TYPE_ID.index(t) for t in ts)] for d, ts in c.depends]
        assert r["depends"] == want, c.id
    return read


def verify_castle_constructions_sprites(text, read):
    w = Walk(text, "castle_constructions_sprites.xml")
    allowed = {"CastleConstructionsSprites": ((), False)}
    for t in CASTLE_TYPE_ID:
        allowed["CastleConstructionsSprites.%s" % t] = ((), False)
        allowed["CastleConstructionsSprites.%s.Construction" % t] = (("id",), False)
        allowed["CastleConstructionsSprites.%s.Construction.Sprite" % t] = ((), True)
    check_paths(w, allowed)
    seen = {}
    current = None
    for path, a, t in w.events:
        parts = path.split(".")
        if len(parts) == 3:
            current = (parts[1], name_of(CTL_CONSTR_ID, need(a, "id", path), path))
            assert current not in seen, "%s: %s of %s twice" % (path, CTL_CONSTR_ID[current[1]], parts[1])
        elif len(parts) == 4:
            plain_word(t, path)
            assert current not in seen, path + ": one sprite per construction"
            seen[current] = t
    # Every construction a castle type may have shows a picture there.
    for ti, t in enumerate(REAL_TYPES):
        for i in range(125):
            if read[i]["castles"] & (1 << ti):
                assert (t, i) in seen, "%s has no picture in %s" % (CTL_CONSTR_ID[i], t)
            else:
                assert (t, i) not in seen, "%s shows %s, which it may not have" % (t, CTL_CONSTR_ID[i])
    return seen


def verify_avatars(text, sprites):
    w = Walk(text, "avatars.xml")
    check_paths(w, {
        "Avatars": ((), False),
        "Avatars.Item": (("id", "name"), False),
        "Avatars.Item.Sprite": (("id", "level", "offset"), False),
        "Avatars.Item.PassModifier": (("offset", "value"), False),
        "Avatars.Item.Flag": (("offset",), False),
        "Avatars.Item.AmbientSound": (("id",), False),
        "Avatars.SeqItem": (("id", "name", "spriteSeq", "sequence", "passModifier", "level"), False),
    })
    ids = []
    current = None
    for path, a, _ in w.events:
        if path == "Avatars.Item":
            current = need(a, "id", path)
            plain_word(current, path)
            plain_word(need(a, "name", path), path)
            ids.append(current)
        elif path == "Avatars.Item.Sprite":
            sprite = need(a, "id", path)
            assert sprite in sprites, "%s: avatar %s shows %s, which the sprite set lacks" % (path, current, sprite)
            if "level" in a:
                name_of(SPRITE_LEVEL_ID, a["level"], path)
            if "offset" in a:
                point(a["offset"], path)
        elif path == "Avatars.Item.PassModifier":
            point(need(a, "offset", path), path)
            need_int(a, "value", path, -128, 127)
        elif path == "Avatars.Item.Flag":
            point(need(a, "offset", path), path)
        elif path == "Avatars.Item.AmbientSound":
            plain_word(need(a, "id", path), path)
        elif path == "Avatars.SeqItem":
            count = need_int(a, "sequence", path, 0, len(NEIGHBOUR_CONFIG_ID))
            need_int(a, "passModifier", path, -128, 127)
            need_int(a, "level", path, 0, len(SPRITE_LEVEL_ID) - 1)
            for suffix in NEIGHBOUR_CONFIG_ID[:count]:
                ids.append("%s_%s" % (need(a, "id", path), suffix))
                sprite = "%s_%s" % (need(a, "spriteSeq", path), suffix)
                assert sprite in sprites, "%s: the sequence needs %s, which the sprite set lacks" % (path, sprite)
    dupes = sorted({i for i in ids if ids.count(i) > 1})
    assert not dupes, "avatar ids given twice: %s" % dupes
    assert not ids[0].startswith(("dec_", "hole_", "palisade_")), "avatar 0 must not be a decoration"
    # The castles file attaches "<castlename>_<layout>" for the seven real castle types.
    for name in castlenames[:7]:
        for size in ctlsize:
            for orient in (0, 1):
                assert "%s_%s%d" % (name, size, orient) in ids, name
    for kind in range(5):
        assert "hole_%d" % kind in ids, "the dig holes need an avatar each"
    return ids


def verify_decorations(text, avatar_ids):
    w = Walk(text, "decorations.xml")
    check_paths(w, {
        "Decorations": ((), False),
        "Decorations.Group": ((), False),
        "Decorations.Group.Item": (("id",), False),
        "Decorations.Group.Item.Avatar": (("id", "offset"), False),
    })
    known = set(avatar_ids)
    seen = []
    for path, a, _ in w.events:
        if path == "Decorations.Group.Item":
            ident = need(a, "id", path)
            plain_word(ident, path)
            assert ident not in seen, "decoration %s twice" % ident
            seen.append(ident)
        elif path == "Decorations.Group.Item.Avatar":
            avatar = need(a, "id", path)
            assert avatar in known, "%s: decoration %s names the unknown avatar %s" % (path, seen[-1], avatar)
            assert avatar.startswith(("dec_", "palisade_")), "%s: %s is not a decoration avatar" % (path, avatar)
            if "offset" in a:
                point(a["offset"], path)
    return seen


# ---------------------------------------------------------------------------


def generate():
    rows = layout_constructions()
    check_construction_design(rows)
    avatars = layout_avatars()
    groups = layout_decorations()
    files = [
        ("castle_constructions.xml", build_castle_constructions(rows)),
        ("castle_constructions_sprites.xml", build_castle_constructions_sprites(rows)),
        ("avatars.xml", build_avatars(avatars)),
        ("decorations.xml", build_decorations(groups)),
    ]
    text = dict(files)
    read = verify_castle_constructions(text["castle_constructions.xml"], rows)
    verify_castle_constructions_sprites(text["castle_constructions_sprites.xml"], read)
    ids = verify_avatars(text["avatars.xml"], datagen.sprite_names())
    verify_decorations(text["decorations.xml"], ids)
    return files, avatars


def text_keys(avatars):
    """The name keys of the avatars that are not castle-type keys, with their English texts."""
    keys = {}
    for a in avatars:
        if a.english is not None:
            assert keys.get(a.name_key, a.english) == a.english, a.name_key
            keys[a.name_key] = a.english
    keys[PALISADE["name"]] = PALISADE["english"]
    return sorted(keys.items())


def check_text_keys(avatars):
    """Every name key of the avatars is in tools/lang_keys.txt with the English given here."""
    table = LANG_TABLE
    missing = [key for key, _ in text_keys(avatars) if key not in table]
    assert not missing, ("tools/lang_keys.txt lacks %d keys (%s ...); append the output of --text-keys"
                         % (len(missing), ", ".join(missing[:3])))
    for key, english in text_keys(avatars):
        assert table[key]["EN"] == english, "tools/lang_keys.txt gives other English for %s" % key


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    datagen.add_output_arguments(parser)
    parser.add_argument("--text-keys", action="store_true", help="print the avatars' name keys and English texts")
    args = parser.parse_args(argv)

    try:
        files, avatars = generate()
    except AssertionError as e:
        print("gen_catalogue_data: %s" % e, file=sys.stderr)
        return 1
    if args.text_keys:
        for key, english in text_keys(avatars):
            print("%s\n  EN %s" % (key, english))
        return 0
    try:
        check_text_keys(avatars)
    except AssertionError as e:
        print("gen_catalogue_data: %s" % e, file=sys.stderr)
        return 1

    return datagen.write_or_check(files, args.out, args.check, SCRIPT)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
