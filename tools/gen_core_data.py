#!/usr/bin/env python3
"""Generate the bundled game data of the self-contained descriptor tables.

Writes, under data/xml/:
    spells.xml, creatures.xml, move_cost.xml, initial_resources.xml,
    secskills.xml, ships.xml, soundmap.xml

Usage:
    tools/gen_core_data.py            regenerate the files
    tools/gen_core_data.py --check    verify that the committed files are current
    tools/gen_core_data.py --summary  also print a balance table of the creatures

Standard library only and fully deterministic: the same script always writes
byte-identical files. Before anything is written, every document is parsed back
with xml.etree and walked the way the game's readers walk it, so a name outside
its vocabulary, a missing attribute or a misplaced element fails here instead of
turning into a load-time warning.
"""

import argparse
import math
import sys

import datagen
from datagen import Node, Walk, check_paths, name_of, need, need_int, plain_word, point
from vocab import (AMMO_TYPE_ID, CASTLE_TYPE_ID, CREAT_ID, CREAT_PERK_ID, DIFF_ID, FURTSKILL_ID,
                   MAGIC_SCHOOL_ID, MAGIC_SHOOL_LEVEL_ID, MAGIC_SPELL_ID, MINERAL_ID, MOVE_ANIMTYPE_ID, NATION_ID,
                   PLAYER_TYPE_ID, SECSKILL_ID, SHIP_TYPE_ID, SPELL_ANIMATION_TYPE_ID, SPELL_CLASS_ID,
                   SPELL_DISPOS_ID, SPELL_TARGET_MODE_ID, SPELL_TARGET_TYPE_MASK_ID, SPELL_TYPE_ID, SURF_TYPE_ID,
                   TRANSTYPE_ID)

SCRIPT = "tools/gen_core_data.py"

# ---------------------------------------------------------------------------
# Vocabulary: the enum names the readers look up come from src/core/EnumNames.cpp
# (tools/vocab.py). Target kinds map to masks: FRIENDLY 1, ENEMY 2, UNDEAD 4,
# LIFELESS 8, NORMAL 16, TROOPS 32, SHOOTERS 64.
# ---------------------------------------------------------------------------

RARE_MINERALS = ("MERCURY", "GEMS", "CRYSTAL", "SULFUR")

NUM_BASE = 42
NUM_UPGRADED = 84
NUM_NEUTRAL = 11

# ---------------------------------------------------------------------------
# Move costs. A hero's day is (slowest speed + 30) x 2 points (about 70), so
# these give some eleven cells of dirt a day. Values above DIRT are the rough
# ground that pathfinding cuts back toward the DIRT cost; the pass map holds a
# cost in a signed byte, so 127 is the ceiling.
# ---------------------------------------------------------------------------

MOVE_COSTS = [
    ("WATER", 6), ("SAND", 9), ("DIRT", 6), ("GRASS", 6), ("SWAMP", 11), ("LAVA", 8),
    ("WASTELAND", 8), ("DESERT", 9), ("SNOW", 10), ("NDESERT", 9), ("PAVEMENT", 5),
    ("NWASTELAND", 8), ("MUD", 10),
]

# ---------------------------------------------------------------------------
# Starting minerals: (gold, ore, wood, mercury, gems, crystal, sulfur) per
# difficulty. Human players get less the harder the game; computer players more.
# ---------------------------------------------------------------------------

INITIAL_RESOURCES = [
    ("HUMAN", [
        ("DIFF_EASY", (20000, 30, 30, 10, 10, 10, 10)),
        ("DIFF_NORMAL", (15000, 20, 20, 5, 5, 5, 5)),
        ("DIFF_HARD", (10000, 15, 15, 3, 3, 3, 3)),
        ("DIFF_EXPERT", (7500, 10, 10, 2, 2, 2, 2)),
        ("DIFF_IMPOSSIBLE", (5000, 5, 5, 0, 0, 0, 0)),
    ]),
    ("COMPUTER", [
        ("DIFF_EASY", (7500, 10, 10, 2, 2, 2, 2)),
        ("DIFF_NORMAL", (15000, 20, 20, 5, 5, 5, 5)),
        ("DIFF_HARD", (20000, 25, 25, 7, 7, 7, 7)),
        ("DIFF_EXPERT", (25000, 30, 30, 10, 10, 10, 10)),
        ("DIFF_IMPOSSIBLE", (35000, 40, 40, 15, 15, 15, 15)),
    ]),
]

# ---------------------------------------------------------------------------
# Secondary skills: the further skill each level raises and the whole bonus at
# that level (not a step on top of the level below). The magic schools and
# wisdom must be exactly 1, 2, 3: they are read back as school levels and as
# the highest spell level a hero may learn.
# ---------------------------------------------------------------------------

SECSKILLS = [
    ("ESTATES", "MIN_GOLD", (125, 250, 500)),
    ("LEADERSHIP", "MORALE", (1, 2, 3)),
    ("LUCK", "LUCK", (1, 2, 3)),
    ("DIPLOMACY", "DIPLOMACY", (20, 35, 50)),
    ("AIRMAGIC", "MAG_AIR", (1, 2, 3)),
    ("EARTHMAGIC", "MAG_EARTH", (1, 2, 3)),
    ("FIREMAGIC", "MAG_FIRE", (1, 2, 3)),
    ("WATERMAGIC", "MAG_WATER", (1, 2, 3)),
    ("WISDOM", "WISDOM", (1, 2, 3)),
    ("NECROMANCY", "NECROMANCY", (10, 20, 30)),
    ("MYSTICISM", "MANAPTS", (2, 4, 6)),
    ("INTELLIGENCE", "INTELLIGENCE", (25, 50, 100)),
    ("RESISTANCE", "RESIST", (5, 10, 20)),
    ("SORCERY", "SORCERY", (5, 10, 15)),
    ("LEARNING", "LEARNING", (5, 10, 15)),
    ("SCOUTING", "SCOUTING", (1, 2, 3)),
    ("LOGISTICS", "LOGISTICS", (10, 20, 30)),
    ("PATHFINDING", "PATHFINDING", (25, 50, 75)),
    ("ARCHERY", "ARCHERY", (10, 25, 50)),
    ("BALLISTICS", "BALLISTICS", (1, 2, 3)),
    ("OFFENCE", "OFFENCE", (10, 20, 30)),
    ("ARMORER", "ARMORER", (5, 10, 15)),
]

# ---------------------------------------------------------------------------
# Ships. The ids are what maps and saves name a ship's kind by ("Proto").
# ---------------------------------------------------------------------------

SHIPS = [
    ("SINGLE", "ship1", {"GOLD": 1000, "WOOD": 10}),
    ("DOUBLE", "ship2", {"GOLD": 2500, "ORE": 5, "WOOD": 20}),
]

# ---------------------------------------------------------------------------
# Sound map: one track, one hero step, one battle step and one ambient loop
# per surface, and the battle music rotation.
# ---------------------------------------------------------------------------


def soundmap_terrains():
    terrains = []
    for surf in SURF_TYPE_ID:
        s = surf.lower()
        terrains.append((surf, {
            "Music": ["map_" + s],
            # Heroes cross water only by ship.
            "HeroMoveSound": ["hero_sail" if surf == "WATER" else "step_" + s],
            "CombatMoveSound": ["combat_step_" + s],
            "AmbientSound": ["amb_" + s],
        }))
    return terrains


COMBAT_MUSIC = ["combat_1", "combat_2", "combat_3"]

# ---------------------------------------------------------------------------
# Spells.
# ---------------------------------------------------------------------------

CG, ALLM = "CREAT_GROUP", "ALL"
# Single target up to ADVANCED, the whole army at EXPERT.
MASS_AT_EXPERT = (CG, CG, CG, ALLM)


class Spell:
    def __init__(self, name, school, level, cls, cost, dispos, anim, levels, kind="COMBAT"):
        self.name = name
        self.school = school
        self.level = level
        self.cls = cls
        self.cost = cost
        self.dispos = dispos
        self.kind = kind
        self.anim = anim  # (type, frames, offset) or None
        self.levels = levels  # four lists of (attribute, value), NONE first

    @property
    def sprite(self):
        return "spellanim_" + self.name.lower()

    @property
    def sounds(self):
        return ["spell_" + self.name.lower()]


# Animation kinds: projectile from the hero, a picture on the target's cell,
# a ray, a whole-field effect (nothing drawn), the earthquake shake.
THROW_ANIM = ("HERO_THROWS", 8, "0,0")
CELL_ANIM = ("CELL_ANIMATION", 10, "0,-32")
RAY_ANIM = ("RAY", 6, "0,0")
FIELD_ANIM = ("BATTLEFIELD_ANIMATION", 12, "0,0")
QUAKE_ANIM = ("EARTHQUAKE", 10, "0,0")


def _targeted(targets, modes, per_level):
    if isinstance(targets, str):
        targets = (targets,) * 4
    if isinstance(modes, str):
        modes = (modes,) * 4
    out = []
    for lvl in range(4):
        attrs = [("targetType", targets[lvl]), ("targetMode", modes[lvl])]
        attrs.extend(per_level(lvl))
        out.append(attrs)
    return out


def damage(targets, modes, dmg):
    return _targeted(targets, modes, lambda l: [("damage", dmg[l])])


def furtskill(targets, modes, skill, mods):
    # The skill is read from the NONE entry; every entry names it so that no
    # level element lacks an attribute its reader takes.
    return _targeted(targets, modes, lambda l: [("skill", skill), ("mod", mods[l])])


def mod_only(targets, modes, mods):
    return _targeted(targets, modes, lambda l: [("mod", mods[l])])


def hits(targets, modes, values):
    return _targeted(targets, modes, lambda l: [("hits", values[l])])


def summon(creature, quantities):
    # The summon mode needs no target; the friendly mask keeps the spell
    # castable wherever a target list is consulted.
    return _targeted("ALLFRIENDLY", "SUMMON",
                     lambda l: [("creatureType", creature), ("quantity", quantities[l])])


def bless(targets, modes, dmg_mode, antispell):
    return _targeted(targets, modes, lambda l: [("mod", dmg_mode), ("antispell", antispell)])


SPELLS = [
    # ---- Air
    Spell("MAGICARROW", "AIR", 1, "DAMAGE", 5, "NEGATIVE", THROW_ANIM,
          damage("ALLENEMY", CG, (8, 10, 15, 20))),
    Spell("PROTEARTH", "AIR", 1, "FURTSKILL", 5, "POSITIVE", CELL_ANIM,
          furtskill("ALLFRIENDLY", MASS_AT_EXPERT, "RES_EARTH", (30, 30, 50, 50))),
    Spell("HASTE", "AIR", 1, "FURTSKILL", 6, "POSITIVE", CELL_ANIM,
          furtskill("ALLFRIENDLY", MASS_AT_EXPERT, "SPEED", (2, 3, 4, 4))),
    Spell("SHIELD", "AIR", 1, "FURTSKILL", 5, "POSITIVE", CELL_ANIM,
          furtskill("ALLFRIENDLY", MASS_AT_EXPERT, "SHIELD", (15, 15, 30, 30))),
    Spell("DISRAY", "AIR", 2, "DISRAY", 10, "NEGATIVE", RAY_ANIM,
          mod_only("ALLENEMY", CG, (2, 3, 4, 5))),
    Spell("LIGHTNINGBOLT", "AIR", 2, "DAMAGE", 10, "NEGATIVE", RAY_ANIM,
          damage("ALLENEMY", CG, (20, 25, 30, 40))),
    Spell("PRECISION", "AIR", 2, "FURTSKILL", 8, "POSITIVE", CELL_ANIM,
          furtskill("FRSHOOTERS", MASS_AT_EXPERT, "RANGEATTACK", (3, 3, 6, 6))),
    Spell("AIRSHIELD", "AIR", 3, "FURTSKILL", 12, "POSITIVE", CELL_ANIM,
          furtskill("ALLFRIENDLY", MASS_AT_EXPERT, "AIRSHIELD", (25, 25, 50, 50))),
    Spell("HOLYWORD", "AIR", 3, "DAMAGE", 15, "NEGATIVE", FIELD_ANIM,
          damage("ALLUNDEADS", ALLM, (10, 10, 15, 20))),
    Spell("COUNTERSTRIKE", "AIR", 4, "FURTSKILL", 20, "POSITIVE", CELL_ANIM,
          furtskill("ALLFRIENDLY", MASS_AT_EXPERT, "COUNTERSTRIKE", (1, 1, 2, 2))),
    Spell("RESURRECT", "AIR", 5, "RESURRECT", 25, "POSITIVE", CELL_ANIM,
          hits("FRNORMALS", CG, (20, 30, 40, 60))),
    Spell("AIRELEMENTAL", "AIR", 5, "SUMMON", 25, "POSITIVE", FIELD_ANIM,
          summon("AIRELEMENTAL", (1, 2, 2, 3))),
    # ---- Earth
    Spell("PROTAIR", "EARTH", 1, "FURTSKILL", 5, "POSITIVE", CELL_ANIM,
          furtskill("ALLFRIENDLY", MASS_AT_EXPERT, "RES_AIR", (30, 30, 50, 50))),
    Spell("SLOW", "EARTH", 1, "FURTSKILL", 6, "NEGATIVE", CELL_ANIM,
          furtskill("ALLENEMY", MASS_AT_EXPERT, "SPEED", (-2, -2, -3, -3))),
    Spell("STONESKIN", "EARTH", 1, "FURTSKILL", 5, "POSITIVE", CELL_ANIM,
          furtskill("ALLFRIENDLY", MASS_AT_EXPERT, "DEFENCE", (3, 3, 6, 6))),
    Spell("VISIONS", "EARTH", 2, "VISION", 8, "NEUTRAL", None,
          [[("radius", r)] for r in (3, 4, 6, 8)], kind="OVERLAND"),
    Spell("EARTHQUAKE", "EARTH", 3, "EARTHQUAKE", 15, "NEUTRAL", QUAKE_ANIM,
          _targeted("ALLENEMY", "EARTHQUAKE", lambda l: [("wallsAmount", (1, 2, 3, 4)[l])])),
    Spell("SORROW", "EARTH", 3, "FURTSKILL", 12, "NEGATIVE", CELL_ANIM,
          furtskill("ENNORMALS", MASS_AT_EXPERT, "MORALE", (-1, -1, -2, -2))),
    Spell("METEORSHOWER", "EARTH", 4, "DAMAGE", 18, "NEGATIVE", THROW_ANIM,
          damage("ALL", "BALL_SET", (20, 25, 30, 40))),
    Spell("TOWNPORTAL", "EARTH", 4, "TOWNPORTAL", 20, "NEUTRAL", None,
          [[("canSelectTown", v)] for v in ("false", "false", "true", "true")], kind="OVERLAND"),
    Spell("IMPLOSION", "EARTH", 5, "DAMAGE", 30, "NEGATIVE", CELL_ANIM,
          damage("ALLENEMY", CG, (60, 75, 100, 125))),
    Spell("EARTHELEMENTAL", "EARTH", 5, "SUMMON", 25, "POSITIVE", FIELD_ANIM,
          summon("EARTHELEMENTAL", (1, 2, 2, 3))),
    # ---- Fire
    Spell("BLOODLUST", "FIRE", 1, "FURTSKILL", 5, "POSITIVE", CELL_ANIM,
          furtskill("FRTROOPS", MASS_AT_EXPERT, "MELEEATTACK", (3, 3, 6, 6))),
    Spell("PROTWATER", "FIRE", 1, "FURTSKILL", 5, "POSITIVE", CELL_ANIM,
          furtskill("ALLFRIENDLY", MASS_AT_EXPERT, "RES_WATER", (30, 30, 50, 50))),
    Spell("CURSE", "FIRE", 1, "BLESS", 6, "NEGATIVE", CELL_ANIM,
          bless("ALLENEMY", MASS_AT_EXPERT, -1, "BLESS")),
    Spell("BLIND", "FIRE", 2, "BLIND", 10, "NEGATIVE", CELL_ANIM,
          _targeted("ENNORMALS", CG, lambda l: [("retailPower", (2, 2, 4, 0)[l])])),
    Spell("WEAKNESS", "FIRE", 2, "FURTSKILL", 8, "NEGATIVE", CELL_ANIM,
          furtskill("ALLENEMY", MASS_AT_EXPERT, "ATTACK", (-3, -3, -6, -6))),
    Spell("DEATHRIPPLE", "FIRE", 2, "DAMAGE", 10, "NEGATIVE", FIELD_ANIM,
          damage("ALLNUNDEADS", ALLM, (5, 5, 8, 10))),
    Spell("FIREBALL", "FIRE", 3, "DAMAGE", 15, "NEGATIVE", THROW_ANIM,
          damage("ALL", "BALL_SET", (10, 15, 20, 25))),
    Spell("MISFORTUNE", "FIRE", 3, "FURTSKILL", 12, "NEGATIVE", CELL_ANIM,
          furtskill("ALLENEMY", MASS_AT_EXPERT, "LUCK", (-1, -1, -2, -2))),
    Spell("ANIMATEDEAD", "FIRE", 3, "RESURRECT", 15, "POSITIVE", CELL_ANIM,
          hits("FRUNDEADS", CG, (15, 25, 35, 50))),
    Spell("FIREBLAST", "FIRE", 4, "DAMAGE", 20, "NEGATIVE", THROW_ANIM,
          damage("ALL", "BLAST_SET", (15, 20, 25, 35))),
    Spell("ARMAGEDDON", "FIRE", 4, "DAMAGE", 24, "NEGATIVE", FIELD_ANIM,
          damage("ALL", ALLM, (30, 35, 40, 50))),
    Spell("FIREELEMENTAL", "FIRE", 5, "SUMMON", 25, "POSITIVE", FIELD_ANIM,
          summon("FIREELEMENTAL", (1, 2, 2, 3))),
    # ---- Water
    Spell("BLESS", "WATER", 1, "BLESS", 5, "POSITIVE", CELL_ANIM,
          bless("ALLFRIENDLY", MASS_AT_EXPERT, 1, "CURSE")),
    Spell("PROTFIRE", "WATER", 1, "FURTSKILL", 5, "POSITIVE", CELL_ANIM,
          furtskill("ALLFRIENDLY", MASS_AT_EXPERT, "RES_FIRE", (30, 30, 50, 50))),
    Spell("DISPEL", "WATER", 1, "DISPEL", 5, "NEUTRAL", CELL_ANIM,
          # From ADVANCED on it also strips the enemy's blessings.
          _targeted(("ALLFRIENDLY", "ALLFRIENDLY", "ALL", "ALL"), CG, lambda l: [])),
    Spell("CURE", "WATER", 1, "CURE", 6, "POSITIVE", CELL_ANIM,
          hits("FRNUNDEADS", MASS_AT_EXPERT, (5, 8, 10, 15))),
    Spell("COLDRAY", "WATER", 2, "DAMAGE", 10, "NEGATIVE", RAY_ANIM,
          damage("ALLENEMY", CG, (20, 25, 30, 40))),
    Spell("FORTUNE", "WATER", 2, "FURTSKILL", 8, "POSITIVE", CELL_ANIM,
          furtskill("ALLFRIENDLY", MASS_AT_EXPERT, "LUCK", (1, 1, 2, 2))),
    Spell("MIRTH", "WATER", 2, "FURTSKILL", 8, "POSITIVE", CELL_ANIM,
          furtskill("FRNORMALS", MASS_AT_EXPERT, "MORALE", (1, 1, 2, 2))),
    Spell("COLDRING", "WATER", 3, "DAMAGE", 14, "NEGATIVE", CELL_ANIM,
          damage("ALL", "RING_SET", (10, 15, 20, 25))),
    Spell("ANTIMAGIC", "WATER", 3, "ANTIMAGIC", 15, "POSITIVE", CELL_ANIM,
          _targeted("ALLFRIENDLY", CG, lambda l: [("maxLevel", (3, 3, 4, 5)[l])])),
    Spell("PRAYER", "WATER", 4, "PRAYER", 16, "POSITIVE", CELL_ANIM,
          mod_only("ALLFRIENDLY", MASS_AT_EXPERT, (2, 2, 3, 4))),
    Spell("WATERELEMENTAL", "WATER", 5, "SUMMON", 25, "POSITIVE", FIELD_ANIM,
          summon("WATERELEMENTAL", (1, 2, 2, 3))),
    Spell("SUMMONSPRITES", "WATER", 2, "SUMMON", 10, "POSITIVE", FIELD_ANIM,
          summon("SPRITE", (2, 3, 4, 5))),
]

# Attributes each class's level elements carry, after targetType and targetMode.
CLASS_LEVEL_ATTRS = {
    "DAMAGE": ["damage"], "FURTSKILL": ["skill", "mod"], "DISRAY": ["mod"],
    "RESURRECT": ["hits"], "SUMMON": ["creatureType", "quantity"], "BLESS": ["mod", "antispell"],
    "BLIND": ["retailPower"], "EARTHQUAKE": ["wallsAmount"], "DISPEL": [], "CURE": ["hits"],
    "TOWNPORTAL": ["canSelectTown"], "ANTIMAGIC": ["maxLevel"], "PRAYER": ["mod"],
    "VISION": ["radius"],
}
UNTARGETED_CLASSES = ("TOWNPORTAL", "VISION")
OVERLAND_CLASSES = ("TOWNPORTAL", "VISION")

# Spells per guild level that the mage guilds draw, and the school sets they
# draw from; each guild must find enough candidates.
MAGE_GUILD_COUNTS = (5, 4, 3, 2, 1)
MAGE_GUILD_SCHOOLS = (("AIR", "EARTH", "WATER"), ("AIR", "EARTH", "FIRE"))
# Spells that a guild of level 2 always offers, with the schools of that guild.
MAGE_GUILD_FORCED = (("DEATHRIPPLE", ("AIR", "EARTH", "FIRE")), ("SUMMONSPRITES", ("AIR", "EARTH", "WATER")))

# ---------------------------------------------------------------------------
# Creatures.
# ---------------------------------------------------------------------------

# Movement: (transport type, move animation).
MOVES = {
    "walk": ("WALK", "ANIM_6"),
    "fly": ("FLY", "ANIM_18"),
    "teleport": ("FLY", "ANIM_18_TELEPORT"),
    "hover": ("FLY", "ANIM_18_STILLSTART"),
}

# Missiles: (ammo type, sprite, frames, offset at 4x). Thrown missiles fly from
# the shooter's hand; in-place ones burst on the target.
MISSILES = {
    "arrow": ("THROW", "missile_arrow", 1, "24,-64"),
    "bolt": ("THROW", "missile_bolt", 1, "24,-60"),
    "axe": ("THROW", "missile_axe", 4, "20,-64"),
    "spear": ("THROW", "missile_spear", 1, "28,-72"),
    "rock": ("THROW", "missile_rock", 4, "16,-112"),
    "bone": ("THROW", "missile_bone_arrow", 1, "24,-64"),
    "venom": ("THROW", "missile_venom", 4, "20,-56"),
    "holy": ("INPLACE", "burst_holy", 6, "0,-40"),
    "arcane": ("INPLACE", "burst_arcane", 6, "0,-40"),
    "storm": ("INPLACE", "burst_storm", 6, "0,-40"),
    "nature": ("INPLACE", "burst_nature", 6, "0,-40"),
    "death": ("INPLACE", "burst_death", 6, "0,-40"),
    "hex": ("INPLACE", "burst_hex", 6, "0,-40"),
    "fire": ("INPLACE", "burst_fire", 6, "0,-40"),
}


class Creature:
    def __init__(self, name, att, dfn, dmin, dmax, hp, spd, shots=0, size=1, move="walk",
                 perks=(), missile=None):
        self.name = name
        self.att, self.dfn, self.dmin, self.dmax = att, dfn, dmin, dmax
        self.hp, self.spd, self.shots, self.size = hp, spd, shots, size
        self.move = move
        self.perks = tuple(perks)
        self.missile = missile
        # Filled in by the layout below.
        self.index = None
        self.level = None
        self.nation = None
        self.growth = None
        self.rare = None
        self.base = None  # index of the base creature for an upgrade
        self.upgrades = ()
        self.buycost = {}
        self.upgradecost = {}

    @property
    def sprite(self):
        return self.name.lower()

    @property
    def transtype(self):
        return MOVES[self.move][0]

    @property
    def moveanimtype(self):
        return MOVES[self.move][1]

    def sounds(self):
        stem = "creat_" + self.sprite + "_"
        lists = [("walk", [stem + "walk"]), ("attack", [stem + "attack"])]
        if self.shots:
            lists.append(("shoot", [stem + "shoot"]))
        lists.append(("gethit", [stem + "gethit"]))
        lists.append(("dead", [stem + "dead"]))
        if self.moveanimtype == "ANIM_18_TELEPORT":
            lists.append(("teleport_begin", [stem + "teleport_begin"]))
            lists.append(("teleport_end", [stem + "teleport_end"]))
        return lists


def C(*args, **kwargs):
    return Creature(*args, **kwargs)


P = "CPERK_"

# Per castle type: six lines, each (base, upgrade way 0, upgrade way 1), level 1 first.
# Columns: name, attack, defence, min damage, max damage, hit points, speed.
CASTLE_LINES = [
    # CITADEL: disciplined humans; holy warriors at the top.
    [
        (C("PEASANT", 2, 2, 1, 2, 4, 4),
         C("MILITIA", 4, 3, 1, 3, 6, 5),
         C("CITIZEN", 3, 5, 1, 3, 7, 4)),
        (C("ARCHER", 6, 3, 2, 3, 10, 4, shots=12, missile="arrow"),
         C("CROSSBOWMAN", 7, 5, 2, 5, 11, 4, shots=10, missile="bolt", perks=[P + "NOMELEEPENALTY"]),
         C("SHARPSHOOTER", 7, 4, 2, 4, 10, 6, shots=16, missile="arrow", perks=[P + "DOUBLESHOT"])),
        (C("PIKEMAN", 9, 9, 3, 7, 25, 4),
         C("HEAVY_PIKEMAN", 10, 13, 3, 7, 30, 4, perks=[P + "JOUSTING"]),
         C("HALBERDIER", 11, 10, 4, 8, 27, 5, perks=[P + "TWOHEXATTACK"])),
        (C("MONK", 11, 9, 6, 10, 35, 5, shots=12, missile="holy"),
         C("EXORCIST", 12, 10, 6, 11, 38, 6, shots=12, missile="holy", perks=[P + "HOLY"]),
         C("BISHOP", 12, 12, 7, 11, 40, 6, shots=12, missile="holy", perks=[P + "NOMELEEPENALTY"])),
        (C("CAVALRY", 15, 13, 14, 20, 90, 7, size=2, perks=[P + "JOUSTING"]),
         C("HEAVY_CAVALRY", 16, 17, 14, 22, 110, 7, size=2, perks=[P + "JOUSTING"]),
         C("KNIGHT", 18, 14, 16, 24, 100, 8, size=2, perks=[P + "JOUSTING"])),
        (C("PALADIN", 19, 19, 28, 40, 210, 9, perks=[P + "HOLY"]),
         C("CRUSADER", 20, 20, 25, 40, 220, 10, perks=[P + "HOLY", P + "DOUBLEATTACK"]),
         C("HOLY_WARRIOR", 20, 22, 30, 45, 250, 10, perks=[P + "HOLY", P + "40PROCRESIST"])),
    ],
    # STRONGHOLD: cheap, hard-hitting brutes with thin armour.
    [
        (C("GOBLIN", 4, 1, 1, 3, 5, 5),
         C("CONTAGIOUS_GOBLIN", 5, 2, 1, 3, 6, 6, perks=[P + "POISON"]),
         C("GOBLIN_WARRIOR", 6, 3, 2, 3, 7, 6)),
        (C("ORC", 7, 4, 2, 5, 12, 4, shots=8, missile="axe"),
         C("ORC_CHIEF", 8, 5, 3, 5, 15, 5, shots=12, missile="axe"),
         C("ORC_WARRIOR", 9, 5, 3, 6, 15, 5, shots=8, missile="axe", perks=[P + "NOMELEEPENALTY"])),
        (C("WARG_RIDER", 10, 6, 4, 8, 25, 7, size=2),
         C("WILD_WARG", 11, 6, 4, 9, 25, 9, size=2, perks=[P + "FURY"]),
         C("WARG_WARRIOR", 10, 7, 4, 7, 28, 8, size=2, perks=[P + "DOUBLEATTACK"])),
        (C("OGRE", 13, 8, 8, 14, 50, 5),
         C("OGRE_CHIEF", 14, 9, 8, 16, 60, 5, perks=[P + "RETALTOALL"]),
         C("OGRE_SHAMAN", 14, 8, 8, 14, 50, 5, shots=6, missile="hex", perks=[P + "CURSE"])),
        (C("TROLL", 15, 12, 10, 20, 90, 6, perks=[P + "REGENERATES"]),
         C("BALLISTA_TROLL", 16, 12, 12, 20, 90, 6, shots=10, missile="bolt", perks=[P + "REGENERATES"]),
         C("TROLL_SHAMAN", 16, 14, 12, 22, 100, 7, perks=[P + "REGENERATES", P + "40PROCRESIST"])),
        (C("CYCLOP", 17, 15, 22, 38, 190, 7, shots=12, missile="rock"),
         C("ANCIENT_CYCLOPS", 19, 16, 24, 40, 210, 8, shots=16, missile="rock"),
         C("DIRE_CYCLOPS", 20, 15, 25, 40, 200, 8, shots=12, missile="rock", perks=[P + "ADJACENTATTACK"])),
    ],
    # TOWER: fragile spellcasters behind constructs and beasts.
    [
        (C("YOUNG_MAGE", 3, 2, 1, 2, 4, 5, shots=6, missile="arcane"),
         C("NEOPHYTE", 4, 3, 1, 3, 5, 5, shots=8, missile="arcane"),
         C("MAGE_APPRENTICE", 4, 3, 1, 3, 5, 6, shots=8, missile="arcane", perks=[P + "NOMELEEPENALTY"])),
        (C("WHITE_WOLF", 6, 4, 2, 4, 12, 7, size=2),
         C("RED_WOLF", 7, 5, 2, 5, 14, 8, size=2, perks=[P + "FIREMAGICIMM"]),
         C("TWO_HEADED_WOLF", 7, 5, 2, 4, 12, 7, size=2, perks=[P + "DOUBLEATTACK"])),
        (C("LIVING_ARMOR", 8, 12, 3, 6, 25, 4, perks=[P + "LIFELESS"]),
         C("STEEL_GUARD", 9, 15, 4, 6, 30, 4, perks=[P + "LIFELESS", P + "40PROCRESIST"]),
         C("WAR_MACHINE", 11, 12, 4, 8, 30, 5, perks=[P + "LIFELESS", P + "RETALTOALL"])),
        (C("PEGASUS", 10, 9, 5, 9, 35, 9, size=2, move="fly"),
         C("ROYAL_PEGASUS", 11, 10, 6, 10, 40, 11, size=2, move="fly", perks=[P + "RETURN"]),
         C("BLINDING_PEGASUS", 11, 10, 6, 10, 38, 10, size=2, move="fly", perks=[P + "BLIND"])),
        (C("MAGE", 14, 10, 11, 17, 55, 6, shots=12, move="teleport", missile="arcane"),
         C("AIR_MAGE", 15, 11, 11, 19, 60, 7, shots=16, move="teleport", missile="storm",
           perks=[P + "AIRMAGICIMM"]),
         C("PROPHET", 15, 12, 12, 18, 60, 7, shots=14, move="teleport", missile="arcane",
           perks=[P + "40PROCRESIST"])),
        (C("THOR", 20, 17, 30, 42, 210, 9, perks=[P + "AIRMAGICIMM"]),
         C("LEGEND", 20, 18, 30, 45, 230, 10, perks=[P + "AIRMAGICIMM", P + "40PROCRESIST"]),
         C("DEMIGOD", 22, 18, 35, 50, 240, 11, perks=[P + "AIRMAGICIMM", P + "RETALTOALL"])),
    ],
    # DUNGEON: beasts and monsters, many of them fliers.
    [
        (C("CENTAUR", 3, 3, 1, 2, 5, 6, shots=6, size=2, missile="spear"),
         C("CENTAUR_RANGER", 4, 3, 1, 3, 6, 7, shots=8, size=2, missile="spear"),
         C("CENTAUR_LORD", 5, 4, 1, 3, 7, 6, shots=6, size=2, missile="spear", perks=[P + "NOMELEEPENALTY"])),
        (C("GARGOYLE", 6, 6, 2, 3, 14, 6, move="fly", perks=[P + "LIFELESS"]),
         C("OBSIDIAN_GARGOYLE", 7, 8, 2, 3, 16, 9, move="fly", perks=[P + "LIFELESS", P + "FIREMAGICIMM"]),
         C("STONE_GARGOYLE", 7, 9, 2, 4, 18, 7, move="fly", perks=[P + "LIFELESS", P + "EARTHMAGICIMM"])),
        (C("GRIFFIN", 8, 8, 3, 6, 25, 6, size=2, move="fly"),
         C("SNAKE_GRIFFIN", 9, 9, 3, 6, 25, 8, size=2, move="fly", perks=[P + "POISON"]),
         C("ROYAL_GRIFFIN", 9, 9, 3, 6, 25, 9, size=2, move="fly", perks=[P + "RETALTOALL"])),
        (C("MINOTAUR", 13, 11, 8, 12, 50, 6),
         C("MINOTAUR_REAPER", 14, 12, 9, 14, 55, 7, perks=[P + "ADJACENTATTACK"]),
         C("DIRE_MINOTAUR", 15, 12, 10, 15, 60, 7, perks=[P + "FURY"])),
        (C("HYDRA", 14, 12, 16, 20, 80, 5, size=2, perks=[P + "ADJACENTATTACK", P + "NONRETALATTACK"]),
         C("POISONOUS_HYDRA", 15, 13, 16, 22, 90, 6, size=2,
           perks=[P + "ADJACENTATTACK", P + "NONRETALATTACK", P + "POISON"]),
         C("ANCIENT_HYDRA", 15, 14, 18, 22, 95, 5, size=2,
           perks=[P + "ADJACENTATTACK", P + "NONRETALATTACK", P + "REGENERATES"])),
        (C("REDDRAGON", 18, 18, 28, 42, 190, 9, size=2, move="fly",
           perks=[P + "TWOHEXATTACK", P + "FIREMAGICIMM"]),
         C("FIRE_DRAGON", 20, 19, 30, 45, 210, 11, size=2, move="fly",
           perks=[P + "TWOHEXATTACK", P + "FIREMAGICIMM"]),
         C("BLACK_DRAGON", 20, 20, 30, 45, 220, 10, size=2, move="fly",
           perks=[P + "TWOHEXATTACK", P + "AIRMAGICIMM", P + "EARTHMAGICIMM", P + "FIREMAGICIMM",
                  P + "WATERMAGICIMM"])),
    ],
    # FORTRESS: elves and forest folk; good shooters, quick fliers.
    [
        (C("SPRITE", 2, 2, 1, 3, 3, 7, move="fly", perks=[P + "NONRETALATTACK"]),
         C("ELUSIVE_SPRITE", 3, 3, 1, 3, 4, 9, move="fly", perks=[P + "NONRETALATTACK", P + "RETURN"]),
         C("POISONOUS_SPRITE", 3, 3, 1, 3, 4, 8, move="fly", perks=[P + "NONRETALATTACK", P + "POISON"])),
        (C("DWARF", 6, 7, 2, 4, 16, 3),
         C("AXE_HURLER", 7, 7, 2, 4, 16, 4, shots=10, missile="axe"),
         C("BERZERKER", 8, 7, 3, 5, 18, 5, perks=[P + "FURY"])),
        (C("ELF", 9, 5, 3, 5, 15, 6, shots=16, missile="arrow"),
         C("ELF_RANGER", 10, 6, 3, 5, 16, 7, shots=24, missile="arrow", perks=[P + "DOUBLESHOT"]),
         C("ELF_HUNTER", 11, 6, 3, 6, 18, 7, shots=16, missile="arrow", perks=[P + "NOMELEEPENALTY"])),
        (C("DRUID", 12, 9, 7, 10, 35, 5, shots=10, missile="nature"),
         C("GRAND_DRUID", 13, 10, 7, 12, 40, 6, shots=12, missile="nature", perks=[P + "40PROCRESIST"]),
         C("OUTCAST", 14, 9, 8, 12, 40, 6, shots=12, missile="hex", perks=[P + "CURSE"])),
        (C("UNICORN", 15, 14, 14, 20, 90, 7, size=2, perks=[P + "40PROCRESIST"]),
         C("ROYAL_UNICORN", 16, 16, 16, 22, 100, 7, size=2, perks=[P + "40PROCRESIST", P + "BLIND"]),
         C("GHOST_UNICORN", 17, 15, 16, 22, 100, 8, size=2, perks=[P + "40PROCRESIST", P + "FEAR"])),
        (C("FIREBIRD", 17, 15, 28, 38, 140, 13, size=2, move="fly",
           perks=[P + "FIREMAGICIMM", P + "TWOHEXATTACK"]),
         C("PHOENIX", 18, 16, 28, 40, 160, 15, size=2, move="fly",
           perks=[P + "FIREMAGICIMM", P + "TWOHEXATTACK", P + "REGENERATES"]),
         C("MAGIC_FIREBIRD", 19, 16, 30, 40, 150, 14, size=2, move="fly",
           perks=[P + "FIREMAGICIMM", P + "TWOHEXATTACK", P + "AIRMAGICIMM", P + "40PROCRESIST"])),
    ],
    # NECROPOLIS: the undead; slow but tireless, draining and cursing.
    [
        (C("SKELETON", 5, 4, 1, 3, 6, 4, perks=[P + "UNDEAD"]),
         C("SKELETON_ARCHER", 6, 4, 1, 3, 6, 4, shots=12, missile="bone", perks=[P + "UNDEAD"]),
         C("SKELETON_WARRIOR", 6, 6, 1, 3, 7, 5, perks=[P + "UNDEAD"])),
        (C("ZOMBIE", 5, 5, 2, 3, 20, 3, perks=[P + "UNDEAD"]),
         C("CONTAGIOUS_ZOMBIE", 6, 5, 2, 3, 20, 4, perks=[P + "UNDEAD", P + "POISON"]),
         C("TOUGH_ZOMBIE", 6, 7, 2, 3, 25, 4, perks=[P + "UNDEAD"])),
        (C("LICH", 8, 6, 3, 5, 20, 5, shots=12, missile="death", perks=[P + "UNDEAD", P + "LICHSHOOT"]),
         C("ARCHLICH", 9, 7, 3, 6, 22, 6, shots=12, missile="death",
           perks=[P + "UNDEAD", P + "LICHSHOOT", P + "NOMELEEPENALTY"]),
         C("POWERFUL_LICH", 10, 8, 4, 6, 25, 6, shots=14, missile="death", perks=[P + "UNDEAD", P + "LICHSHOOT"])),
        (C("VAMPIRE", 11, 10, 5, 9, 35, 7, move="fly", perks=[P + "UNDEAD", P + "NONRETALATTACK"]),
         C("NOSFERATU", 12, 11, 6, 9, 38, 8, move="fly", perks=[P + "UNDEAD", P + "NONRETALATTACK", P + "CURSE"]),
         C("VAMPIRE_LORD", 12, 11, 5, 9, 38, 8, move="fly",
           perks=[P + "UNDEAD", P + "NONRETALATTACK", P + "DRAINLIFES"])),
        (C("BLACK_KNIGHT", 15, 15, 14, 22, 90, 7, size=2, perks=[P + "UNDEAD"]),
         C("DEATH_KNIGHT", 16, 16, 15, 25, 100, 7, size=2, perks=[P + "UNDEAD", P + "DOHALF"]),
         C("BLACK_GRAIL_KNIGHT", 16, 16, 15, 24, 100, 8, size=2, perks=[P + "UNDEAD", P + "CURSE", P + "JOUSTING"])),
        (C("PLAGUE", 17, 15, 25, 35, 160, 9, move="hover", perks=[P + "UNDEAD", P + "FEAR", P + "POISON"]),
         C("DEATH", 19, 17, 30, 40, 180, 10, move="hover", perks=[P + "UNDEAD", P + "FEAR", P + "DRAINLIFES"]),
         C("FEAR", 19, 18, 30, 40, 190, 10, move="hover", perks=[P + "UNDEAD", P + "FEAR", P + "CURSE"])),
    ],
    # KREMLIN: hunters, smiths and warriors of the northern forests.
    [
        (C("HUNTER", 3, 2, 1, 2, 5, 5, shots=8, missile="arrow"),
         C("OLD_HUNTER", 4, 3, 1, 3, 5, 5, shots=10, missile="arrow", perks=[P + "NOMELEEPENALTY"]),
         C("MATURE_HUNTER", 4, 3, 1, 3, 6, 6, shots=10, missile="arrow")),
        (C("BLACKSMITH", 6, 6, 2, 4, 14, 4),
         C("NOBLE_BLACKSMITH", 7, 8, 2, 5, 18, 5, perks=[P + "MISER"]),
         C("WEREWOLF", 7, 6, 3, 4, 15, 7, perks=[P + "FURY"])),
        (C("MERCENARY", 9, 8, 3, 7, 25, 5),
         C("BOYARIN", 10, 10, 4, 7, 30, 6),
         C("ROYAL_GUARD", 10, 12, 4, 7, 32, 5, perks=[P + "RETALTOALL"])),
        (C("WITCH", 11, 8, 6, 10, 35, 6, shots=8, missile="hex", perks=[P + "CURSE"]),
         C("ENCHANTER", 12, 10, 6, 11, 40, 7, shots=10, missile="hex", perks=[P + "BLIND"]),
         C("YAGA", 12, 9, 6, 11, 38, 7, shots=10, move="fly", missile="hex", perks=[P + "CURSE"])),
        (C("VOLCHV", 15, 12, 11, 17, 65, 6, shots=10, missile="fire"),
         C("LESHIY", 15, 13, 12, 18, 75, 6, shots=10, missile="nature", perks=[P + "REGENERATES"]),
         C("GREAT_VOLCHV", 16, 12, 12, 20, 70, 7, shots=14, missile="fire", perks=[P + "40PROCRESIST"])),
        (C("VITYAZ", 19, 19, 30, 40, 220, 8, perks=[P + "RETALTOALL"]),
         C("BOGATYR", 21, 21, 30, 45, 250, 9, perks=[P + "RETALTOALL", P + "40PROCRESIST"]),
         C("VOLOT", 22, 20, 35, 50, 260, 8, perks=[P + "RETALTOALL", P + "ADJACENTATTACK"])),
    ],
]

# Neutral creatures: (level, growth, creature). They live in map dwellings and
# guards, and four of them answer the elemental summons.
NEUTRALS = [
    (2, 8, C("ROGUE", 8, 6, 2, 4, 12, 7)),
    (3, 6, C("NOMAD", 9, 8, 3, 6, 28, 7, size=2, perks=[P + "JOUSTING"])),
    (3, 6, C("GHOST", 7, 7, 3, 5, 18, 7, move="hover", perks=[P + "UNDEAD", P + "GHOST"])),
    (5, 2, C("GENIE", 14, 14, 12, 18, 60, 9, move="teleport", perks=[P + "40PROCRESIST"])),
    (4, 4, C("MEDUSA", 10, 10, 6, 8, 30, 5, shots=8, missile="venom", perks=[P + "NOMELEEPENALTY", P + "BLIND"])),
    (4, 4, C("EARTHELEMENTAL", 10, 12, 4, 8, 50, 4, perks=[P + "LIFELESS", P + "EARTHMAGICIMM"])),
    (4, 4, C("AIRELEMENTAL", 9, 8, 2, 8, 30, 8, move="fly", perks=[P + "LIFELESS", P + "AIRMAGICIMM"])),
    (4, 4, C("FIREELEMENTAL", 11, 9, 4, 6, 35, 6, move="fly", perks=[P + "LIFELESS", P + "FIREMAGICIMM"])),
    (4, 4, C("WATERELEMENTAL", 9, 10, 3, 7, 40, 5, perks=[P + "LIFELESS", P + "WATERMAGICIMM"])),
    (2, 8, C("TATAR_ARCHER", 6, 4, 2, 4, 12, 7, shots=10, size=2, missile="arrow")),
    (6, 1, C("GORYNYCH", 21, 19, 32, 46, 240, 10, size=2, move="fly",
             perks=[P + "FEAR", P + "TWOHEXATTACK", P + "ADJACENTATTACK", P + "FIREMAGICIMM"])),
]

# Weekly growth of the castle dwellings by level; the cheapest troops of some
# castles breed faster.
GROWTH_BY_LEVEL = {1: 12, 2: 8, 3: 6, 4: 4, 5: 2, 6: 1}
GROWTH_OVERRIDE = {"PEASANT": 16, "GOBLIN": 15, "SKELETON": 14, "SPRITE": 14}

# The rare mineral that each castle's level-6 creatures cost.
CASTLE_RARE = ["GEMS", "CRYSTAL", "MERCURY", "SULFUR", "GEMS", "MERCURY", "CRYSTAL"]
NEUTRAL_RARE = "SULFUR"

# How much each perk is worth in the power index (multiplier).
PERK_WEIGHT = {
    "CPERK_DOUBLESHOT": 1.25, "CPERK_DOUBLEATTACK": 1.35, "CPERK_NOMELEEPENALTY": 1.05,
    "CPERK_NONRETALATTACK": 1.15, "CPERK_RETALTOALL": 1.10, "CPERK_TWOHEXATTACK": 1.10,
    "CPERK_ADJACENTATTACK": 1.15, "CPERK_LICHSHOOT": 1.15, "CPERK_UNDEAD": 1.05,
    "CPERK_LIFELESS": 1.05, "CPERK_REGENERATES": 1.15, "CPERK_JOUSTING": 1.08,
    "CPERK_AIRMAGICIMM": 1.04, "CPERK_EARTHMAGICIMM": 1.04, "CPERK_FIREMAGICIMM": 1.04,
    "CPERK_WATERMAGICIMM": 1.04, "CPERK_40PROCRESIST": 1.10, "CPERK_QUARTERDMG": 1.15,
    "CPERK_GHOST": 1.20, "CPERK_DOHALF": 1.15, "CPERK_DRAINLIFES": 1.20, "CPERK_FEAR": 1.08,
    "CPERK_POISON": 1.10, "CPERK_HOLY": 1.06, "CPERK_FURY": 1.08, "CPERK_CURSE": 1.08,
    "CPERK_BLIND": 1.10, "CPERK_MISER": 1.00, "CPERK_RETURN": 1.05,
}
POWER_SCALE = 25.0
GOLD_PER_POWER = 0.6


def power_index(c):
    """A single creature's fighting worth: the geometric mean of its damage output
    and its staying power, scaled by speed, range and perks."""
    offence = (c.dmin + c.dmax) / 2.0 * (1.0 + 0.05 * c.att)
    staying = c.hp * (1.0 + 0.05 * c.dfn)
    value = math.sqrt(offence * staying) * (0.75 + c.spd / 16.0)
    if c.shots:
        value *= 1.35
    if c.transtype == "FLY":
        value *= 1.10
    for perk in c.perks:
        value *= PERK_WEIGHT[perk]
    return int(round(value * POWER_SCALE))


def round_price(v):
    step = 5 if v < 1000 else 25
    return max(step, int(round(v / step)) * step)


def layout_creatures():
    """Place every creature at its CREAT_ID row and derive level, nation,
    growth and prices."""
    rows = [None] * len(CREAT_ID)
    for t_castle, lines in enumerate(CASTLE_LINES):
        for lvl_idx, (base, up0, up1) in enumerate(lines):
            t = t_castle * 6 + lvl_idx
            for idx, c in ((t, base), (42 + 2 * t, up0), (43 + 2 * t, up1)):
                c.index = idx
                c.level = lvl_idx + 1
                c.nation = NATION_ID[t_castle + 1]
                c.growth = GROWTH_OVERRIDE.get(base.name, GROWTH_BY_LEVEL[c.level])
                c.rare = CASTLE_RARE[t_castle] if c.level == 6 else None
                rows[idx] = c
            up0.base = up1.base = t
            base.upgrades = (up0.index, up1.index)
    for n, (level, growth, c) in enumerate(NEUTRALS):
        c.index = NUM_BASE + NUM_UPGRADED + n
        c.level = level
        c.nation = "NEUTRAL"
        c.growth = growth
        c.rare = NEUTRAL_RARE if level == 6 else None
        rows[c.index] = c

    for c in rows:
        c.power = power_index(c)
        c.buycost = {"GOLD": round_price(c.power * GOLD_PER_POWER)}
        if c.rare:
            # Upgraded top creatures take twice the rare mineral of their base.
            c.buycost[c.rare] = 2 if c.base is not None else 1
    for c in rows:
        if c.upgrades:
            ups = [rows[i] for i in c.upgrades]
            # One price serves both ways, so it must cover the dearer one.
            gold = max(u.buycost["GOLD"] for u in ups) - c.buycost["GOLD"]
            c.upgradecost = {"GOLD": round_price(gold)}
            if c.rare:
                c.upgradecost[c.rare] = max(u.buycost[c.rare] for u in ups) - c.buycost[c.rare]
    return rows


# ---------------------------------------------------------------------------
# Design checks: the data must make sense before its format is checked.
# ---------------------------------------------------------------------------


def check_creature_design(rows):
    assert len(rows) == len(CREAT_ID) == 137, "137 creatures expected"
    for i, c in enumerate(rows):
        assert c is not None, "no creature at row %d" % i
        assert c.name == CREAT_ID[i], "row %d holds %s, expected %s" % (i, c.name, CREAT_ID[i])
        assert 1 <= c.level <= 6, c.name
        assert c.size in (1, 2), c.name
        assert 0 < c.dmin <= c.dmax, c.name
        assert 0 < c.hp < 65536 and 0 < c.power < 65536, c.name
        assert 0 < c.att < 128 and 0 < c.dfn < 128 and 0 < c.spd < 128, c.name
        assert 0 <= c.shots < 256, c.name
        assert c.growth > 0, c.name
        assert c.nation in NATION_ID, c.name
        assert len(set(c.perks)) == len(c.perks), c.name + ": perk listed twice"
        assert (c.shots > 0) == (c.missile is not None), c.name + ": shots and missile disagree"
        if "CPERK_DOUBLESHOT" in c.perks or "CPERK_LICHSHOOT" in c.perks:
            assert c.shots, c.name + ": shooting perk on a non-shooter"
        if "CPERK_RETURN" in c.perks:
            assert c.transtype == "FLY", c.name + ": only fliers fly back"
        assert c.buycost["GOLD"] > 0, c.name
        if c.level == 6:
            assert any(m in c.buycost for m in RARE_MINERALS), c.name + ": level 6 needs a rare mineral"
        else:
            assert not any(m in c.buycost for m in RARE_MINERALS), c.name
    for c in rows[:NUM_BASE]:
        for u in (rows[i] for i in c.upgrades):
            assert u.level == c.level and u.nation == c.nation, u.name
            assert u.power > c.power, "%s (%d) is not stronger than %s (%d)" % (u.name, u.power, c.name, c.power)
            assert u.hp >= c.hp and u.att >= c.att and u.dfn >= c.dfn and u.spd >= c.spd, u.name
            assert u.buycost["GOLD"] > c.buycost["GOLD"], u.name + " must cost more than its base"
            for m, q in c.buycost.items():
                assert u.buycost.get(m, 0) >= q, u.name
            assert u.growth == c.growth, u.name
        assert c.upgradecost.get("GOLD", 0) > 0, c.name + ": upgrading must cost something"
    for c in rows[NUM_BASE:]:
        assert not c.upgradecost, c.name + ": only base creatures can be upgraded"
    # Within each castle the base creatures climb in power level by level.
    for t in range(7):
        line = rows[t * 6:t * 6 + 6]
        for a, b in zip(line, line[1:]):
            assert b.power > a.power * 1.5, "%s is too close to %s" % (b.name, a.name)
    # Castles stay within reach of each other: a week of full recruitment buys
    # a comparable army everywhere.
    weekly = [sum(rows[t * 6 + k].power * rows[t * 6 + k].growth for k in range(6)) for t in range(7)]
    mean = sum(weekly) / len(weekly)
    for t, w in enumerate(weekly):
        assert abs(w - mean) <= 0.2 * mean, "%s weekly power %d strays from %d" % (CASTLE_TYPE_ID[t], w, mean)
    # The elementals stand in for summoned help of similar worth.
    elementals = [c.power for c in rows if c.name.endswith("ELEMENTAL")]
    assert max(elementals) <= 1.35 * min(elementals), "elementals unbalanced"


def check_spell_design():
    by_name = {s.name: s for s in SPELLS}
    assert sorted(by_name) == sorted(MAGIC_SPELL_ID) and len(SPELLS) == 46, "46 distinct spells expected"
    for s in SPELLS:
        assert 1 <= s.level <= 5, s.name
        assert s.level + 1 < s.cost < 256, s.name + ": cost must survive the school discount"
        assert len(s.levels) == 4, s.name
        assert (s.kind == "OVERLAND") == (s.cls in OVERLAND_CLASSES), s.name
        assert (s.anim is None) == (s.kind == "OVERLAND"), s.name + ": combat spells animate, overland ones do not"
        for attrs in s.levels:
            names = [a for a, _ in attrs]
            expected = ([] if s.cls in UNTARGETED_CLASSES else ["targetType", "targetMode"]) + CLASS_LEVEL_ATTRS[s.cls]
            assert names == expected, "%s: level attributes %s, expected %s" % (s.name, names, expected)
            for a, v in attrs:
                if a in ("damage", "hits", "mod", "quantity", "wallsAmount", "radius", "retailPower", "maxLevel"):
                    assert -32768 <= v <= 32767, s.name
        if s.dispos == "NEGATIVE" and s.cls != "DAMAGE":
            for attrs in s.levels:
                mask = SPELL_TARGET_TYPE_MASK_ID[dict(attrs)["targetType"]]
                assert mask & 0x02, s.name + ": a harmful spell must reach enemies"
        if s.dispos == "POSITIVE" and s.cls != "SUMMON":
            for attrs in s.levels:
                mask = SPELL_TARGET_TYPE_MASK_ID[dict(attrs)["targetType"]]
                assert mask & 0x01 and not mask & 0x02, s.name + ": a helpful spell targets friends only"
        for attrs in s.levels:
            d = dict(attrs)
            if "targetType" in d:
                mask = SPELL_TARGET_TYPE_MASK_ID[d["targetType"]]
                # Without a side bit, or without any kind or range bit, nothing passes.
                assert mask & 0x03 and mask & 0x1C and mask & 0x60, s.name + ": target mask admits no group"
    # Bless and Curse each remove the other first.
    assert dict(by_name["BLESS"].levels[0])["antispell"] == "CURSE"
    assert dict(by_name["CURSE"].levels[0])["antispell"] == "BLESS"
    # Fury reads its skill from the NONE entry and its bonus from EXPERT.
    fury = by_name["BLOODLUST"]
    assert fury.cls == "FURTSKILL" and dict(fury.levels[3])["mod"] > 0
    # Creature perks cast BLIND and CURSE at EXPERT on enemies.
    for name in ("BLIND", "CURSE"):
        assert SPELL_TARGET_TYPE_MASK_ID[dict(by_name[name].levels[3])["targetType"]] & 0x02, name
    # Every mage guild finds enough spells.
    for schools in MAGE_GUILD_SCHOOLS:
        for lvl, count in enumerate(MAGE_GUILD_COUNTS, start=1):
            n = sum(1 for s in SPELLS if s.level == lvl and s.school in schools)
            assert n >= count, "guild level %d of %s has %d spells" % (lvl, schools, n)
    for name, schools in MAGE_GUILD_FORCED:
        s = by_name[name]
        assert s.level == 2, name + " is offered by level-2 guilds"
        n = sum(1 for o in SPELLS if o.level == 2 and o.school in schools and o.name != name)
        assert n >= MAGE_GUILD_COUNTS[1] - 1, name
    # A hero with no school skill still gets something from every spell.
    for s in SPELLS:
        if s.cls == "SUMMON":
            assert dict(s.levels[0])["quantity"] > 0, s.name


def check_table_design():
    assert [s for s, _ in MOVE_COSTS] == SURF_TYPE_ID
    for s, cost in MOVE_COSTS:
        assert 1 <= cost <= 127, s
    assert [s for s, _, _ in SECSKILLS] == SECSKILL_ID
    for name, furt, amounts in SECSKILLS:
        assert len(amounts) == 3 and amounts[0] < amounts[1] < amounts[2], name
        if furt.startswith("MAG_") or furt in ("WISDOM", "BALLISTICS"):
            assert amounts == (1, 2, 3), name
    assert [k for k, _ in INITIAL_RESOURCES] == ["HUMAN", "COMPUTER"]
    for _, diffs in INITIAL_RESOURCES:
        assert [d for d, _ in diffs] == DIFF_ID
        for _, amounts in diffs:
            assert len(amounts) == 7 and all(a >= 0 for a in amounts)
    human_gold = [a[0] for _, a in INITIAL_RESOURCES[0][1]]
    assert human_gold == sorted(human_gold, reverse=True), "harder games start a human poorer"
    assert [t for t, _, _ in SHIPS] == SHIP_TYPE_ID
    assert len({i for _, i, _ in SHIPS}) == 2


# ---------------------------------------------------------------------------
# XML building.
# ---------------------------------------------------------------------------


def document(root, what):
    return datagen.document(root, what, SCRIPT)


def minerals(parent, amounts):
    for m in MINERAL_ID:
        if m in amounts:
            parent.add("Mineral", [("MineralType", m), ("Quantity", amounts[m])])


def build_move_cost():
    root = Node("MoveCosts")
    for surf, cost in MOVE_COSTS:
        root.add("Item", [("surface", surf), ("cost", cost)])
    return document(root, "Movement cost of entering a cell of each surface")


def build_initial_resources():
    root = Node("InitialResources")
    for kind, diffs in INITIAL_RESOURCES:
        s = root.add("InitResSet", [("PT", kind)])
        for diff, amounts in diffs:
            d = s.add("Diff", [("id", diff)])
            for m, q in zip(MINERAL_ID, amounts):
                d.add("Mineral", [("MineralType", m), ("Quantity", q)])
    return document(root, "Minerals a player starts a new game with, by kind of player and difficulty")


def build_secskills():
    root = Node("SecondarySkills")
    for name, furt, amounts in SECSKILLS:
        s = root.add("SecondarySkill", [("id", name)])
        for tag, amount in zip(("Basic", "Advanced", "Expert"), amounts):
            s.add(tag, [("FurtSkill", furt), ("Amount", amount)])
    return document(root, "Further skill raised by each level of each secondary skill")


def build_ships():
    root = Node("Ships")
    for kind, ident, cost in SHIPS:
        item = root.add("Item", [("type", kind), ("id", ident)])
        minerals(item.add("cost"), cost)
    return document(root, "Ship kinds and their prices")


def build_soundmap():
    root = Node("SoundMap")
    terrains = root.add("Terrains")
    for surf, lists in soundmap_terrains():
        t = terrains.add("Terrain", [("terrainType", surf)])
        for tag in ("Music", "HeroMoveSound", "CombatMoveSound", "AmbientSound"):
            for f in lists[tag]:
                t.add(tag, [("file", f)])
    music = root.add("CombatMusic")
    for f in COMBAT_MUSIC:
        music.add("Music", [("file", f)])
    return document(root, "Music, step and ambient sounds of each surface, and the battle music")


def build_spells():
    root = Node("Spells")
    for name in MAGIC_SPELL_ID:
        s = next(x for x in SPELLS if x.name == name)
        e = root.add("Spell", [("id", s.name), ("type", s.kind), ("level", s.level), ("school", s.school),
                               ("class", s.cls), ("cost", s.cost), ("disposition", s.dispos)])
        if s.anim:
            kind, frames, offset = s.anim
            e.add("Animation", [("type", kind), ("sprite", s.sprite), ("frames", frames), ("offset4x", offset)])
        for f in s.sounds:
            e.add("Sound", [("file", f)])
        for tag, attrs in zip(MAGIC_SHOOL_LEVEL_ID, s.levels):
            e.add(tag, attrs)
    return document(root, "The 46 spells")


def build_creatures(rows):
    root = Node("Creatures")
    for c in rows:
        e = root.add("Creature", [("id", c.name)])
        for tag, value in (("level", c.level), ("nation", c.nation), ("attack", c.att),
                           ("defence", c.dfn), ("speed", c.spd), ("size", c.size),
                           ("transtype", c.transtype), ("shots", c.shots), ("hp", c.hp),
                           ("mindamage", c.dmin), ("maxdamage", c.dmax), ("growth", c.growth),
                           ("powerindex", c.power)):
            e.add(tag, text=value)
        if c.perks:
            perks = e.add("perks")
            for p in sorted(c.perks, key=CREAT_PERK_ID.index):
                perks.add("perk", text=p)
        e.add("sprite", text=c.sprite)
        e.add("moveanimtype", text=c.moveanimtype)
        minerals(e.add("buycost"), c.buycost)
        if c.upgradecost:
            minerals(e.add("upgradecost"), c.upgradecost)
        if c.missile:
            kind, sprite, frames, offset = MISSILES[c.missile]
            e.add("ammo", [("type", kind), ("sprite", sprite), ("frames", frames), ("offset4x", offset)])
        sounds = e.add("sounds")
        for tag, names in c.sounds():
            for n in names:
                sounds.add(tag, text=n)
    return document(root, "The 137 creatures: base creatures, their two upgrades each, and the neutrals")


# ---------------------------------------------------------------------------
# Format checks: walk each parsed document the way its reader does. Anything
# the reader would warn about, or silently ignore, fails the generation.
# ---------------------------------------------------------------------------


def verify_move_cost(text):
    w = Walk(text, "move_cost.xml")
    check_paths(w, {"MoveCosts": ((), False), "MoveCosts.Item": (("surface", "cost"), False)})
    seen = []
    for path, a, _ in w.events:
        if path == "MoveCosts.Item":
            seen.append(name_of(SURF_TYPE_ID, need(a, "surface", path), path))
            assert 1 <= need_int(a, "cost", path) <= 127, path + ": a cost must fit the signed pass map byte"
    assert sorted(seen) == list(range(13)), "every surface once"


def verify_initial_resources(text):
    w = Walk(text, "initial_resources.xml")
    check_paths(w, {
        "InitialResources": ((), False),
        "InitialResources.InitResSet": (("PT",), False),
        "InitialResources.InitResSet.Diff": (("id",), False),
        "InitialResources.InitResSet.Diff.Mineral": (("MineralType", "Quantity"), False),
    })
    filled = set()
    kind, diff = None, None
    for path, a, _ in w.events:
        if path == "InitialResources.InitResSet":
            kind = 0 if need(a, "PT", path) == "HUMAN" else 1
            name_of(PLAYER_TYPE_ID, a["PT"], path)
            diff = None
        elif path == "InitialResources.InitResSet.Diff":
            diff = name_of(DIFF_ID, need(a, "id", path), path)
        elif path.endswith(".Mineral"):
            assert kind is not None and diff is not None
            m = name_of(MINERAL_ID, need(a, "MineralType", path), path)
            assert need_int(a, "Quantity", path) >= 0
            assert (kind, diff, m) not in filled
            filled.add((kind, diff, m))
    assert len(filled) == 2 * 5 * 7, "every amount of the 2 x 5 sets given once"


def verify_secskills(text):
    w = Walk(text, "secskills.xml")
    lvl = ("FurtSkill", "Amount")
    check_paths(w, {
        "SecondarySkills": ((), False),
        "SecondarySkills.SecondarySkill": (("id",), False),
        "SecondarySkills.SecondarySkill.Basic": (lvl, False),
        "SecondarySkills.SecondarySkill.Advanced": (lvl, False),
        "SecondarySkills.SecondarySkill.Expert": (lvl, False),
    })
    rows, cur = {}, None
    for path, a, _ in w.events:
        if path == "SecondarySkills.SecondarySkill":
            cur = name_of(SECSKILL_ID, need(a, "id", path), path)
            assert cur not in rows
            rows[cur] = []
        elif cur is not None and path.startswith("SecondarySkills.SecondarySkill."):
            name_of(FURTSKILL_ID, need(a, "FurtSkill", path), path)
            need_int(a, "Amount", path)
            rows[cur].append(path.rsplit(".", 1)[1])
    assert len(rows) == 22 and all(v == ["Basic", "Advanced", "Expert"] for v in rows.values())


def verify_ships(text):
    w = Walk(text, "ships.xml")
    check_paths(w, {
        "Ships": ((), False), "Ships.Item": (("type", "id"), False), "Ships.Item.cost": ((), False),
        "Ships.Item.cost.Mineral": (("MineralType", "Quantity"), False),
    })
    kinds = []
    for path, a, _ in w.events:
        if path == "Ships.Item":
            kinds.append(name_of(SHIP_TYPE_ID, need(a, "type", path), path))
            plain_word(need(a, "id", path), path)
        elif path == "Ships.Item.cost.Mineral":
            name_of(MINERAL_ID, need(a, "MineralType", path), path)
            assert need_int(a, "Quantity", path) > 0
    assert kinds == [0, 1]


def verify_soundmap(text):
    w = Walk(text, "soundmap.xml")
    f = (("file",), False)
    check_paths(w, {
        "SoundMap": ((), False), "SoundMap.Terrains": ((), False),
        "SoundMap.Terrains.Terrain": (("terrainType",), False),
        "SoundMap.Terrains.Terrain.Music": f, "SoundMap.Terrains.Terrain.HeroMoveSound": f,
        "SoundMap.Terrains.Terrain.CombatMoveSound": f, "SoundMap.Terrains.Terrain.AmbientSound": f,
        "SoundMap.CombatMusic": ((), False), "SoundMap.CombatMusic.Music": f,
    })
    lists, cur, combat = {}, None, 0
    for path, a, _ in w.events:
        if path == "SoundMap.Terrains.Terrain":
            cur = name_of(SURF_TYPE_ID, need(a, "terrainType", path), path)
            assert cur not in lists
            lists[cur] = set()
        elif path.startswith("SoundMap.Terrains.Terrain."):
            assert cur is not None
            plain_word(need(a, "file", path), path)
            lists[cur].add(path.rsplit(".", 1)[1])
        elif path == "SoundMap.CombatMusic.Music":
            plain_word(need(a, "file", path), path)
            combat += 1
    full = {"Music", "HeroMoveSound", "CombatMoveSound", "AmbientSound"}
    assert len(lists) == 13 and all(v == full for v in lists.values()) and combat > 0


def verify_spells(text):
    w = Walk(text, "spells.xml")
    level_attrs = {"targetType", "targetMode"}
    for names in CLASS_LEVEL_ATTRS.values():
        level_attrs.update(names)
    allowed = {
        "Spells": ((), False),
        "Spells.Spell": (("id", "type", "level", "school", "class", "cost", "disposition"), False),
        "Spells.Spell.Animation": (("type", "sprite", "frames", "offset4x"), False),
        "Spells.Spell.Sound": (("file",), False),
    }
    for lvl in MAGIC_SHOOL_LEVEL_ID:
        allowed["Spells.Spell." + lvl] = (tuple(level_attrs), False)
    check_paths(w, allowed)
    rows = {}
    cur = None
    for path, a, _ in w.events:
        if path == "Spells.Spell":
            idx = name_of(MAGIC_SPELL_ID, need(a, "id", path), path)
            assert idx not in rows, "spell given twice"
            cur = rows[idx] = {"levels": [], "sounds": 0, "anim": False}
            name_of(SPELL_TYPE_ID, need(a, "type", path), path)
            assert 1 <= need_int(a, "level", path) <= 5
            name_of(MAGIC_SCHOOL_ID, need(a, "school", path), path)
            cur["cls"] = SPELL_CLASS_ID[name_of(SPELL_CLASS_ID, need(a, "class", path), path)]
            assert 0 < need_int(a, "cost", path) < 256
            name_of(SPELL_DISPOS_ID, need(a, "disposition", path), path)
        elif path == "Spells.Spell.Animation":
            name_of(SPELL_ANIMATION_TYPE_ID, need(a, "type", path), path)
            plain_word(need(a, "sprite", path), path)
            assert need_int(a, "frames", path) > 0
            point(need(a, "offset4x", path), path)
            cur["anim"] = True
        elif path == "Spells.Spell.Sound":
            plain_word(need(a, "file", path), path)
            cur["sounds"] += 1
        elif path.startswith("Spells.Spell."):
            where = "%s of %s" % (path, MAGIC_SPELL_ID[list(rows)[-1]])
            cls = cur["cls"]
            reads = ([] if cls in UNTARGETED_CLASSES else ["targetType", "targetMode"]) + CLASS_LEVEL_ATTRS[cls]
            assert sorted(a) == sorted(reads), "%s: carries %s, reader takes %s" % (where, sorted(a), reads)
            if "targetType" in a:
                # An unknown target name would silently give every bit.
                assert a["targetType"] in SPELL_TARGET_TYPE_MASK_ID, where
                name_of(SPELL_TARGET_MODE_ID, a["targetMode"], where)
            for key in reads:
                v = a[key]
                if key == "skill":
                    name_of(FURTSKILL_ID, v, where)
                elif key == "creatureType":
                    name_of(CREAT_ID, v, where)
                elif key == "antispell":
                    name_of(MAGIC_SPELL_ID, v, where)
                elif key == "canSelectTown":
                    assert v in ("true", "false"), where
                elif key not in ("targetType", "targetMode"):
                    assert v.lstrip("-").isdigit(), where
            cur["levels"].append(path.rsplit(".", 1)[1])
    assert sorted(rows) == list(range(46)), "46 spells expected"
    for idx, r in rows.items():
        assert r["levels"] == MAGIC_SHOOL_LEVEL_ID, MAGIC_SPELL_ID[idx] + ": all four school levels, in order"
        assert r["sounds"] > 0, MAGIC_SPELL_ID[idx] + ": a spell without sound fails the integrity check"
        assert r["anim"] == (r["cls"] not in OVERLAND_CLASSES), MAGIC_SPELL_ID[idx]


def verify_creatures(text):
    w = Walk(text, "creatures.xml")
    base = "Creatures.Creature"
    allowed = {"Creatures": ((), False), base: (("id",), False)}
    for tag in ("level", "nation", "attack", "defence", "speed", "size", "transtype", "shots", "hp",
                "mindamage", "maxdamage", "growth", "powerindex", "sprite", "moveanimtype"):
        allowed[base + "." + tag] = ((), True)
    allowed[base + ".perks"] = ((), False)
    allowed[base + ".perks.perk"] = ((), True)
    for cost in ("buycost", "upgradecost"):
        allowed[base + "." + cost] = ((), False)
        allowed[base + "." + cost + ".Mineral"] = (("MineralType", "Quantity"), False)
    allowed[base + ".ammo"] = (("type", "sprite", "frames", "offset4x"), False)
    allowed[base + ".sounds"] = ((), False)
    sound_lists = ("walk", "attack", "shoot", "gethit", "dead", "teleport_begin", "teleport_end")
    for s in sound_lists:
        allowed[base + ".sounds." + s] = ((), True)
    check_paths(w, allowed)

    numeric = {"level", "attack", "defence", "speed", "size", "shots", "hp", "mindamage",
               "maxdamage", "growth", "powerindex"}
    order, rows, cur = [], {}, None
    for path, a, text in w.events:
        if path == base:
            idx = name_of(CREAT_ID, need(a, "id", path), path)
            assert idx not in rows, "creature given twice"
            order.append(idx)
            cur = rows[idx] = {"fields": set(), "sounds": {}, "ammo": False, "buy": set(), "upg": set()}
            continue
        if not path.startswith(base + "."):
            continue
        where = "%s of %s" % (path, CREAT_ID[order[-1]])
        tag = path[len(base) + 1:]
        if tag in numeric:
            assert text.isdigit(), where
            cur["fields"].add(tag)
            cur[tag] = int(text)
        elif tag == "nation":
            name_of(NATION_ID, text, where)
            cur["fields"].add(tag)
        elif tag == "transtype":
            cur["trans"] = TRANSTYPE_ID[name_of(TRANSTYPE_ID, text, where)]
            cur["fields"].add(tag)
        elif tag == "moveanimtype":
            cur["anim"] = MOVE_ANIMTYPE_ID[name_of(MOVE_ANIMTYPE_ID, text, where)]
            cur["fields"].add(tag)
        elif tag == "sprite":
            plain_word(text, where)
            cur["fields"].add(tag)
        elif tag == "perks.perk":
            name_of(CREAT_PERK_ID, text, where)
        elif tag in ("buycost.Mineral", "upgradecost.Mineral"):
            m = name_of(MINERAL_ID, need(a, "MineralType", where), where)
            assert need_int(a, "Quantity", where) > 0, where
            key = "buy" if tag.startswith("buy") else "upg"
            assert m not in cur[key], where + ": mineral given twice"
            cur[key].add(m)
        elif tag == "ammo":
            name_of(AMMO_TYPE_ID, need(a, "type", where), where)
            plain_word(need(a, "sprite", where), where)
            assert need_int(a, "frames", where) > 0, where
            point(need(a, "offset4x", where), where)
            cur["ammo"] = True
        elif tag.startswith("sounds."):
            plain_word(text, where)
            cur["sounds"].setdefault(tag[len("sounds."):], []).append(text)
    assert order == list(range(137)), "the 137 creatures, each once, in table order"
    every_field = numeric | {"nation", "transtype", "moveanimtype", "sprite"}
    for idx, r in rows.items():
        name = CREAT_ID[idx]
        assert r["fields"] == every_field, name + ": missing " + str(sorted(every_field - r["fields"]))
        assert r["buy"], name + ": no price"
        assert (idx < NUM_BASE) == bool(r["upg"]), name + ": upgrade price only on base creatures"
        assert r["ammo"] == (r["shots"] > 0), name + ": a missile exactly for shooters"
        assert r["mindamage"] <= r["maxdamage"] and r["size"] in (1, 2) and 1 <= r["level"] <= 6, name
        # What the data integrity check asks of every creature.
        snd = r["sounds"]
        assert snd.get("attack") or snd.get("shoot"), name
        assert snd.get("gethit") and snd.get("dead") and snd.get("walk"), name
        if r["shots"]:
            assert snd.get("shoot"), name
        teleports = r["anim"] == "ANIM_18_TELEPORT"
        assert bool(snd.get("teleport_begin")) == teleports == bool(snd.get("teleport_end")), name
        assert (r["trans"] == "FLY") == (r["anim"] != "ANIM_6"), name + ": fliers animate as fliers"


# ---------------------------------------------------------------------------


def generate():
    check_table_design()
    check_spell_design()
    rows = layout_creatures()
    check_creature_design(rows)
    files = [
        ("move_cost.xml", build_move_cost(), verify_move_cost),
        ("initial_resources.xml", build_initial_resources(), verify_initial_resources),
        ("secskills.xml", build_secskills(), verify_secskills),
        ("ships.xml", build_ships(), verify_ships),
        ("soundmap.xml", build_soundmap(), verify_soundmap),
        ("spells.xml", build_spells(), verify_spells),
        ("creatures.xml", build_creatures(rows), verify_creatures),
    ]
    for _, text, verify in files:
        verify(text)
    return [(name, text) for name, text, _ in files], rows


def print_summary(rows):
    print("%-20s %3s %-10s %4s %4s %7s %4s %4s %5s %6s %s" % (
        "creature", "lvl", "nation", "att", "def", "damage", "hp", "spd", "grow", "power", "cost"))
    for c in rows:
        cost = ", ".join("%d %s" % (q, m.lower()) for m, q in c.buycost.items())
        print("%-20s %3d %-10s %4d %4d %3d-%-3d %4d %4d %5d %6d %s" % (
            c.name, c.level, c.nation, c.att, c.dfn, c.dmin, c.dmax, c.hp, c.spd, c.growth, c.power, cost))
    print()
    for t in range(7):
        weekly = sum(rows[t * 6 + k].power * rows[t * 6 + k].growth for k in range(6))
        gold = sum(rows[t * 6 + k].buycost["GOLD"] * rows[t * 6 + k].growth for k in range(6))
        print("%-11s weekly growth: power %6d, gold %6d" % (CASTLE_TYPE_ID[t], weekly, gold))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    datagen.add_output_arguments(parser)
    parser.add_argument("--summary", action="store_true", help="print the creature balance table")
    args = parser.parse_args(argv)

    files, rows = generate()
    if args.summary:
        print_summary(rows)

    return datagen.write_or_check(files, args.out, args.check, SCRIPT)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
