#!/usr/bin/env python3
"""Generate the bundled sprite set and the frame list of its placeholder atlases.

    tools/gen_spriteset.py                 write data/xml/spriteset.xml
    tools/gen_spriteset.py --check         verify that the committed file is current
    tools/gen_spriteset.py --manifest OUT  write the atlas manifest that the build's
                                           atlas generator (tools/atlasgen) draws

The sprite set names every map and battle sprite the bundled data draws; the
manifest lists, per atlas of each resolution scale, every frame the sprite set and
the map renderer look up, with its size, shape, colour, label and foot point. The
creature frames follow the sprite names and move animations of
data/xml/creatures.xml, so the atlases always match the creature table.

To add sprites (avatars, artifacts, castles, obstacles ...), add rows to the tables
under "Tables": a plain sprite needs a PLAIN_SPRITES row (group, name, frame size,
colour, atlas role); everything else follows.

Standard library only and deterministic: the same inputs give byte-identical output.
"""

import argparse
import os
import sys
import xml.etree.ElementTree as ET

import datagen
from datagen import Node, pnt, round_ratio
from vocab import (CREAT_ID, HERO_TYPE_NAME, MAGIC_SPELL_ID, MOVE_ANIMTYPE_ID, NATION_ID, NEIGHBOUR_CONFIG_ID,
                   NEIGHBOUR_MASK_CONFIGS, SURF_TYPE_ID_SMALL, castles_abbrev, colors, minnames, nation_abbrev,
                   prskills, secskills)

SPRITESET = os.path.join(datagen.DATA_XML, "spriteset.xml")
CREATURES = os.path.join(datagen.DATA_XML, "creatures.xml")
SCRIPT = "tools/gen_spriteset.py"

# ---------------------------------------------------------------------------
# Scales: suffix and map cell size in pixels. 4x art is twice the 2x art; 1x art
# is the 2x art shrunk by the ratio of the cell sizes on each axis.
# ---------------------------------------------------------------------------

SCALES = [("1x", (40, 19)), ("2x", (96, 47)), ("4x", (192, 95))]


def size_at(size2x, scale):
    w, h = size2x
    if scale == "2x":
        return (w, h)
    if scale == "4x":
        return (2 * w, 2 * h)
    return (max(4, (w * 40 + 48) // 96), max(4, (h * 19 + 23) // 47))


def cell(scale):
    return dict(SCALES)[scale]


# ---------------------------------------------------------------------------
# Vocabulary: the enum-name tables of src/core/EnumNames.cpp, in value order.
# ---------------------------------------------------------------------------

SURFACES = SURF_TYPE_ID_SMALL
HERO_TYPES = HERO_TYPE_NAME
DRAWN_DIRECTIONS = ["N", "NE", "E", "SE", "S"]
MOVE_ANIMTYPES = MOVE_ANIMTYPE_ID
NATIONS = NATION_ID


def creature_tags(kind):
    """The frame tags of a move-animation kind, in frame-index order."""
    tags = ["stay", "attack", "hit", "dead", "outline"]
    if kind == "ANIM_6":
        tags += ["walk_%02d" % i for i in range(6)]
    elif kind in ("ANIM_18", "ANIM_18_STILLSTART"):
        tags += ["takeoff_%02d" % i for i in range(6)]
        tags += ["fly_%02d" % i for i in range(6)]
        tags += ["land_%02d" % i for i in range(6)]
    elif kind == "ANIM_18_TELEPORT":
        tags += ["disappear_%02d" % i for i in range(9)]
        tags += ["appear_%02d" % i for i in range(9)]
    else:
        raise ValueError("unknown move animation " + kind)
    return tags


# ---------------------------------------------------------------------------
# Tables
# ---------------------------------------------------------------------------

SURFACE_COLOURS = {
    "Water": "2a62c8", "Sand": "e2cc8e", "Dirt": "8c6a3e", "Grass": "4fa03c",
    "Swamp": "4e6c4a", "Lava": "c44a22", "Wasteland": "9c8a6a", "Desert": "e8d06c",
    "Snow": "eef0f8", "NDesert": "cfb05e", "Pavement": "8e8e92", "NWasteland": "a08c6c",
    "Mud": "62482e",
}
PLAYER_COLOURS = ["d83030", "30a830", "3050d8", "30c0c8", "a040c0", "e0d030"]
HERO_COLOURS = {
    "Knight": "c8a040", "Barbarian": "b05028", "Wizard": "5070d0", "Warlock": "7030a0",
    "Sorceress": "30a090", "Necromancer": "505050", "Varangian": "a03040",
}
NATION_COLOURS = {
    "NEUTRAL": "9a9a9a", "HIGHMEN": "d8b048", "BARBARIANS": "b85830", "WIZARDS": "5878d8",
    "BEASTMEN": "7a3aa8", "ELVES": "3aa848", "UNDEADS": "606070", "VARIAGS": "b83848",
}

# Frame sizes at 2x (the other scales follow size_at). Map cells use the cell size.
PATH_SIZE = (24, 16)
HOLE_SIZE = (56, 28)
FLAG_SIZE = (16, 24)
SHIP_SIZE = (80, 56)
HERO_SIZE = (48, 64)
CREATURE_SIZE = (28, 32)

# Hero flag offsets from the hero picture at 2x, by direction 0..7 (N, NE, E, SE,
# S, SW, W, NW): the pole stands behind the hero's shoulder, on the side it faces
# away from.
FLAG_OFFSETS_2X = [(20, -4), (26, -6), (30, -8), (26, -10), (20, -12), (6, -10), (2, -8), (6, -6)]

# Plain sprites: (group, sprite name, frame base, size at 2x, colour, shadow,
# atlas role). Group "" registers the bare name. Roles: see ATLAS_SETS.
PLAIN_SPRITES = [
    ("", "Ultimate_Art", "Ultimate_Art", (40, 40), "f0c020", 1, "artifacts"),
]

# Map pictures of the catalogue data: castles, visitable and ownerable constructions,
# decorations and the palisade sequence. tools/gen_catalogue_data.py designs them with
# the avatars that show them; its rows are (group, sprite name, frame base, size at 2x,
# colour, shape, label, shadow). The group decides the atlas role.
CATALOGUE_ROLES = {"castles": "constructions", "cnst": "constructions", "decor": "decorations"}


def catalogue_sprites():
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import gen_catalogue_data
    return gen_catalogue_data.map_sprites()


# Path elements (roads, rivers, walls): (item id, chunk, road flag, colour, shadow).
# Items with the road flag have 16 neighbour configurations, the others 18. The
# bundled path elements are designed by tools/gen_world_data.py.
def path_elements():
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import gen_world_data
    return gen_world_data.path_element_sprites()


# Artifact icons and combat obstacles of tools/gen_world_data.py, as PLAIN_SPRITES rows.
def world_sprites():
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import gen_world_data
    return gen_world_data.world_sprites()


# Frames the texture registry uses to find each 4x 2048-pixel atlas; where no real
# frame of that name exists a small marker frame stands in.
ATLAS_MARKERS_4X_2048 = [
    ("ArchersHut_4x", "constructions"),
    ("Barbarian_E_00_4x", "heroes"),
    ("AirCirclet_4x", "artifacts"),
    ("ship1_00_4x", "objects"),
    ("Desert_A_4x", "terrain"),
    ("cit_lvl1_citizen_attack_4x", "units_a"),
    ("kre_lvl1_hunter_attack_4x", "units_b"),
]

# Atlases of each scale: (path without extension, largest side, role -> atlas,
# spill atlas taking what does not fit, or None). Roles: terrain (tiles, masks,
# fog, borders, grid), objects (paths, holes, flags, ships), heroes, artifacts,
# constructions (castles and map constructions), decorations, units (creatures;
# units_a and units_b split them at 4x 2048). A full map atlas spills into the
# creatures atlas of its scale.
MAP_ROLES = ("terrain", "objects", "heroes", "artifacts", "constructions", "decorations")
ATLAS_SETS = {
    "1x": [
        ("sprites/1x/2048/2048_all_map_1x", 2048, MAP_ROLES, "sprites/1x/2048/2048_creatures_1x"),
        ("sprites/1x/2048/2048_creatures_1x", 2048, ("units", "units_a", "units_b"), None),
    ],
    "2x": [
        ("sprites/2x/2048/2048_all_map_2x", 2048, MAP_ROLES, "sprites/2x/2048/2048_creatures_2x"),
        ("sprites/2x/2048/2048_creatures_2x", 2048, ("units", "units_a", "units_b"), None),
    ],
    "4x/4096": [
        ("sprites/4x/4096/4096_all_map_4x", 4096, MAP_ROLES, "sprites/4x/4096/4096_creatures_4x"),
        ("sprites/4x/4096/4096_creatures_4x", 4096, ("units", "units_a", "units_b"), None),
    ],
    "4x/2048": [
        ("sprites/4x/2048/2048_tiles_4x", 2048, ("terrain",), "sprites/4x/2048/2048_decorations_4x_A"),
        ("sprites/4x/2048/2048_decorations_4x_A", 2048, ("constructions",), "sprites/4x/2048/2048_decorations_4x_D"),
        ("sprites/4x/2048/2048_decorations_4x_B", 2048, ("heroes",), "sprites/4x/2048/2048_decorations_4x_D"),
        ("sprites/4x/2048/2048_decorations_4x_C", 2048, ("artifacts", "decorations"),
         "sprites/4x/2048/2048_decorations_4x_D"),
        ("sprites/4x/2048/2048_decorations_4x_D", 2048, ("objects",), None),
        ("sprites/4x/2048/2048_units_4x_A", 2048, ("units", "units_a"), "sprites/4x/2048/2048_units_4x_B"),
        ("sprites/4x/2048/2048_units_4x_B", 2048, ("units_b",), None),
    ],
}

# ---------------------------------------------------------------------------
# Anchors
# ---------------------------------------------------------------------------


def foot_anchor(size, scale):
    """The map anchor that stands a picture's bottom centre on the cell's centre:
    the picture's top-left corner from the cell's reference point, x right, y down."""
    w, h = size
    half_cell = (cell(scale)[1] + 1) // 2
    return (-(w // 2), half_cell - h)


def battle_offset(size):
    w, h = size
    return (-(w // 2), -(h - h // 8))


def anchor_attrs(size2x):
    """anchor1x and anchor2x; the 4x anchor is the 2x one doubled, which is what the
    reader derives when "anchor4x" is absent."""
    a2 = foot_anchor(size2x, "2x")
    a4 = foot_anchor(size_at(size2x, "4x"), "4x")
    assert a4 == (2 * a2[0], 2 * a2[1]), (size2x, a2, a4)
    return [("anchor1x", pnt(foot_anchor(size_at(size2x, "1x"), "1x"))), ("anchor2x", pnt(a2))]


# ---------------------------------------------------------------------------
# The sprite set
# ---------------------------------------------------------------------------


def spriteset_xml():
    root = Node("Sprites")

    common = root.add("Group", [("id", "common")])
    common.add("Item", [("id", "surf_tiles")])
    common.add("Item", [("id", "path"), ("chunk", "path"), ("filesequence", "18"), ("shadow", "0")]
               + anchor_attrs(PATH_SIZE))
    common.add("Item", [("id", "holes"), ("chunk", "hole"), ("filesequence", "5"), ("shadow", "0")]
               + anchor_attrs(HOLE_SIZE))
    common.add("Item", [("id", "flags"), ("chunk", "flag"), ("filesequence", "36"), ("shadow", "1")]
               + anchor_attrs(FLAG_SIZE))
    common.add("Item", [("id", "ship1"), ("chunk", "ship1_")] + anchor_attrs(SHIP_SIZE))
    common.add("Item", [("id", "ship2"), ("chunk", "ship2_")] + anchor_attrs(SHIP_SIZE))

    heroes = root.add("Group", [("id", "heroes")]).add("Item", [("id", "heroes")] + anchor_attrs(HERO_SIZE))
    for angle, (x, y) in enumerate(FLAG_OFFSETS_2X):
        one = (round_ratio(x, 40, 96), round_ratio(y, 19, 47))
        heroes.add("FlagOffset", [("angle", str(angle)), ("anchor1x", pnt(one)), ("anchor2x", pnt((x, y))),
                                  ("anchor4x", pnt((2 * x, 2 * y)))])

    groups = {}
    for group, name, base, size, _colour, shadow, _role in PLAIN_SPRITES + world_sprites():
        groups.setdefault(group, []).append(
            Node("Item", [("id", name), ("chunk", base), ("shadow", str(shadow))] + anchor_attrs(size)))
    for group, items in groups.items():
        root.note("Sprites looked up by their bare names." if group == "" else "Group %s." % group)
        root.add("Group", [("id", group)] if group else [], children=items)

    catalogue = {}
    for group, name, base, size, _colour, _shape, _label, shadow in catalogue_sprites():
        catalogue.setdefault(group, []).append(
            Node("Item", [("id", name), ("chunk", base), ("shadow", str(shadow))] + anchor_attrs(size)))
    for group, items in catalogue.items():
        root.note("Map pictures of group %s (tools/gen_catalogue_data.py)." % group)
        root.add("Group", [("id", group)], children=items)

    if path_elements():
        group = root.add("Group", [("id", "path_elements")])
        for item_id, chunk, road, _colour, shadow in path_elements():
            attrs = [("id", item_id), ("chunk", chunk), ("shadow", str(shadow))]
            if road:
                attrs.append(("road", "1"))
            group.add("Item", attrs + anchor_attrs((96, 47)))

    creatures = root.add("Group", [("id", "creatures")])
    for name in CREAT_ID:
        attrs = [("id", name)] + anchor_attrs(CREATURE_SIZE)
        for scale, _ in SCALES:
            attrs.append(("ofs_battle" + scale, pnt(battle_offset(size_at(CREATURE_SIZE, scale)))))
        creatures.add("Item", attrs)

    return datagen.document(root, "Every map and battle sprite of the bundled data", SCRIPT)


# ---------------------------------------------------------------------------
# The atlas manifest
# ---------------------------------------------------------------------------


def read_creatures(path):
    """(CREAT_ID name, sprite name, move-animation kind, nation) of every creature of
    the creatures file, in CREAT_ID order."""
    found = {}
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        sys.stderr.write("gen_spriteset: %s: %s; creature frames use the lower-case ids\n" % (path, e))
        root = None
    if root is not None:
        for c in root.iter("Creature"):
            found[c.get("id")] = (c.findtext("sprite") or "", c.findtext("moveanimtype") or "ANIM_6",
                                  c.findtext("nation") or "NEUTRAL")
    rows = []
    for name in CREAT_ID:
        sprite, kind, nation = found.get(name, (name.lower(), "ANIM_6", "NEUTRAL"))
        if not sprite:
            sprite = name.lower()
        if not all(c.isalnum() or c in "_-." for c in sprite):
            raise SystemExit("gen_spriteset: creature %s has the sprite name %r, not a plain word" % (name, sprite))
        if kind not in MOVE_ANIMTYPES:
            raise SystemExit("gen_spriteset: creature %s has move animation %s" % (name, kind))
        rows.append((name, sprite, kind, nation))
    return rows


def shade(colour, factor):
    r, g, b = (int(colour[i:i + 2], 16) for i in (0, 2, 4))
    f = lambda v: max(0, min(255, int(v * factor)))
    return "%02x%02x%02x" % (f(r), f(g), f(b))


def read_missiles(path):
    """(ammo type, sprite name, frame count) of every missile the creatures file names,
    once each, sorted; none when the file cannot be read."""
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return []
    found = set()
    for ammo in root.iter("ammo"):
        sprite = ammo.get("sprite") or ""
        if not sprite:
            continue
        if not all(c.isalnum() or c in "_-." for c in sprite):
            raise SystemExit("gen_spriteset: missile sprite %r is not a plain word" % sprite)
        found.add((ammo.get("type") or "THROW", sprite, int(ammo.get("frames") or "1")))
    return sorted(found)


class Frame:
    def __init__(self, name, role, size, shape, colour, label, foot=None, alpha=255):
        self.name, self.role, self.size, self.shape = name, role, size, shape
        self.colour = colour + "%02x" % alpha
        self.label = label.upper().replace(" ", "_")
        w, h = size
        self.foot = foot if foot is not None else (w // 2, h - 1)


def map_frames(scale):
    """Every frame of the map atlases of a scale, under its full frame name."""
    cw, ch = cell(scale)
    frames = []
    for s, surface in enumerate(SURFACES):
        colour = SURFACE_COLOURS[surface]
        for v, letter in enumerate("ABCD"):
            frames.append(Frame("%s_%s_%s" % (surface, letter, scale), "terrain", (cw, ch), "diamond",
                                shade(colour, 1.0 - 0.06 * v), surface[:3] + letter, (cw // 2, ch // 2)))
        if s == 0:
            continue
        for m in range(14):
            frames.append(Frame("%s_mask_%02d_%s" % (surface, m, scale), "terrain", (cw, ch),
                                "corners:%d" % (m + 1), colour, surface[:3] + "%d" % m, (cw // 2, ch // 2)))
    for n in range(14):
        frames.append(Frame("WaterSandTiles_%02d_%s" % (n, scale), "terrain", (cw, ch), "corners:%d" % (n + 1),
                            SURFACE_COLOURS["Sand"], "WS%d" % n, (cw // 2, ch // 2)))
    for n in range(15):
        frames.append(Frame("FogTiles_%02d_%s" % (n, scale), "terrain", (cw, ch), "corners:%d" % (n + 1),
                            "101018", "F%d" % n, (cw // 2, ch // 2), alpha=200))
    for n in range(14):
        frames.append(Frame("MapBorder_%02d_%s" % (n, scale), "terrain", (cw, ch), "diamond", "303038",
                            "B%d" % n, (cw // 2, ch // 2)))
    frames.append(Frame("grid%s" % scale, "terrain", (cw, ch), "outline", "ffffff", "", (cw // 2, ch // 2), 110))
    frames.append(Frame("grid%s_debug" % scale, "terrain", (cw, ch), "outline", "ff40ff", "DBG",
                        (cw // 2, ch // 2), 200))

    for i in range(18):
        frames.append(Frame("path%02d_%s" % (i, scale), "objects", size_at(PATH_SIZE, scale), "ellipse",
                            "40d040" if i < 9 else "d0d040", "P%d" % i))
    for i in range(5):
        frames.append(Frame("hole%02d_%s" % (i, scale), "objects", size_at(HOLE_SIZE, scale), "ellipse", "201810",
                            "H%d" % i))
    for i in range(36):
        frames.append(Frame("flag%02d_%s" % (i, scale), "objects", size_at(FLAG_SIZE, scale), "box",
                            PLAYER_COLOURS[i // 6], "%d" % (i % 6)))
    for ship in (1, 2):
        for f in range(48):
            frames.append(Frame("ship%d_%02d_%s" % (ship, f, scale), "objects", size_at(SHIP_SIZE, scale),
                                "ellipse", "7a5230" if ship == 1 else "5a3a20", "S%d_%d" % (ship, f)))
    for hero in HERO_TYPES:
        for d in DRAWN_DIRECTIONS:
            for f in range(9):
                frames.append(Frame("%s_%s_%02d_%s" % (hero, d, f, scale), "heroes", size_at(HERO_SIZE, scale),
                                    "ellipse", shade(HERO_COLOURS[hero], 1.0 - 0.04 * f),
                                    "%s%s%d" % (hero[:2], d, f)))
    for _group, _name, base, size, colour, _shadow, role in PLAIN_SPRITES + world_sprites():
        frames.append(Frame("%s_%s" % (base, scale), role, size_at(size, scale), "box", colour, base[:6]))
    for group, _name, base, size, colour, shape, label, _shadow in catalogue_sprites():
        frames.append(Frame("%s_%s" % (base, scale), CATALOGUE_ROLES[group], size_at(size, scale), shape, colour,
                            label))
    for item_id, chunk, road, colour, _shadow in path_elements():
        for k in NEIGHBOUR_CONFIG_ID[:NEIGHBOUR_MASK_CONFIGS] if road else NEIGHBOUR_CONFIG_ID:
            frames.append(Frame("%s_%s_%s" % (chunk, k, scale), "objects", (cw, ch), "diamond", colour,
                                k, (cw // 2, ch // 2)))
    return frames


TAG_CODES = {"stay": "ST", "attack": "AT", "hit": "HI", "dead": "DE", "outline": "OU"}


def creature_frames(scale, creatures):
    frames = []
    half = len(creatures) // 2
    for index, (_name, sprite, kind, nation) in enumerate(creatures):
        role = "units_a" if index < half else "units_b"
        base = NATION_COLOURS.get(nation, NATION_COLOURS["NEUTRAL"])
        for t, tag in enumerate(creature_tags(kind)):
            code = TAG_CODES.get(tag) or (tag[0].upper() + str(int(tag[-2:])))
            frames.append(Frame("%s_%s_%s" % (sprite, tag, scale), role, size_at(CREATURE_SIZE, scale),
                                "ellipse" if t != 4 else "outline_ellipse", shade(base, 1.0 - 0.015 * t),
                                code + sprite[:5]))
    return frames


# ---------------------------------------------------------------------------
# Interface atlases
# ---------------------------------------------------------------------------
# The interface pictures are named "folder/name.png" with no scale suffix; each
# interface atlas comes as a standard sheet and an "-hd" sheet with every picture
# twice the size, and the game loads one of the two (the atlas name builder adds
# "-hd" on retina screens). The idiom's atlas ("sprites/ipad" on large screens,
# "sprites/iphone" on phones) holds the cards, icons, flags and gems; "sprites/battle"
# the battlefield hexes; "spellbook" the spell icons. Sizes below are of the standard
# sheet.

INTERFACE_SHEET_SIDE = 2048
NATION_ABBREV = nation_abbrev
CASTLE_ABBREV = castles_abbrev
PRSKILL_WORDS = prskills
SECSKILL_WORDS = secskills
SPELL_WORDS = MAGIC_SPELL_ID
KEY_COLOUR_WORDS = colors
MINERAL_WORDS = minnames
MINERAL_COLOURS = ["e8c030", "707078", "8a5a2a", "c0c0d0", "40b060", "d0e0f0", "d8d040"]
# The settings screen's language flags, by the lower-case language code.
FLAG_LANGUAGES = ["en", "ru", "cz", "fr", "de", "it", "pl", "sk", "es"]

CARD_BIG_SIZE = (48, 56)
CARD_SMALL_SIZE = (24, 28)
ICON_SIZE = (32, 32)
THUMB_SIZE = (40, 24)
CASTLE_SPRITES = os.path.join(datagen.DATA_XML, "castle_constructions_sprites.xml")


def read_thumb_names(path):
    """The construction sprite names of the castle-constructions sprites file, sorted;
    none while the bundled data has no such file."""
    if not os.path.exists(path):
        return []
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        raise SystemExit("gen_spriteset: %s: %s" % (path, e))
    names = sorted({(e.text or "").strip() for e in root.iter("Sprite")} - {""})
    for name in names:
        if not all(c.isalnum() or c in "_-." for c in name):
            raise SystemExit("gen_spriteset: construction sprite %r is not a plain word" % name)
    return names


# The dialogs' and widgets' own pictures (data/layouts): stretchable panels and
# buttons (drawn as scale-9 pictures, so unlabelled), the scroll bar's and the slider's
# parts, the resources bar's selection marks, and the settings screen's check boxes
# and tabs.
WIDGET_PICTURES = [
    ("dialogs/dialog-bg.png", (48, 48), "box", "2c2a48", ""),
    ("dialogs/dialog-frame.png", (48, 48), "box", "4a4068", ""),
    ("dialogs/button.png", (48, 24), "box", "4a6a9a", ""),
    ("dialogs/button-press.png", (48, 24), "box", "2a4a7a", ""),
    ("dialogs/scrollbar-track.png", (16, 48), "box", "1c1c2c", ""),
    ("dialogs/scrollbar-thumb.png", (12, 32), "box", "8090b0", ""),
    ("dialogs/scrollbar-up.png", (16, 16), "box", "6070a0", "UP"),
    ("dialogs/scrollbar-up-press.png", (16, 16), "box", "404a70", "UP"),
    ("dialogs/scrollbar-down.png", (16, 16), "box", "6070a0", "DN"),
    ("dialogs/scrollbar-down-press.png", (16, 16), "box", "404a70", "DN"),
    ("dialogs/slider-track.png", (48, 16), "box", "1c1c2c", ""),
    ("dialogs/slider-bar.png", (48, 12), "box", "c0a040", ""),
    ("dialogs/slider-up.png", (20, 20), "box", "6070a0", "UP"),
    ("dialogs/slider-up-press.png", (20, 20), "box", "404a70", "UP"),
    ("dialogs/slider-down.png", (20, 20), "box", "6070a0", "DN"),
    ("dialogs/slider-down-press.png", (20, 20), "box", "404a70", "DN"),
    ("dialogs/resource-button.png", (24, 24), "outline_ellipse", "a0a0b0", ""),
    ("dialogs/resource-button-on.png", (24, 24), "ellipse", "e0c040", ""),
    ("garrison/cell-frame.png", (28, 32), "frame", "5a6088", ""),
    ("garrison/cell-frame-on.png", (28, 32), "frame", "f0d050", ""),
    ("garrison/cell-frame-big.png", (52, 60), "frame", "5a6088", ""),
    ("garrison/cell-frame-big-on.png", (52, 60), "frame", "f0d050", ""),
    ("garrison/cell-select.png", (12, 6), "diamond", "f0d050", ""),
    ("garrison/cell-shadow.png", (28, 8), "ellipse", "18181c", ""),
    ("garrison/cell-rip.png", (14, 14), "box", "585860", "RIP"),
    ("garrison/tavern.png", (40, 40), "box", "806040", "TAV"),
    ("garrison/tavern-press.png", (40, 40), "box", "c09050", "TAV"),
    ("garrison/tavern-off.png", (40, 40), "box", "403830", "TAV"),
    ("creatures/panel-frame.png", (48, 48), "box", "24223c", ""),
    # The spell book: its cover and two pages, a spell slot's empty look, the page
    # buttons and a bookmark per school, each normal and selected (wider, brighter).
    ("spellbook/cover.png", (48, 48), "box", "5a3a1e", ""),
    ("spellbook/page.png", (48, 48), "box", "e8dcb4", ""),
    ("spellbook/slot.png", (40, 40), "outline_ellipse", "8a6a40", ""),
    ("spellbook/prev.png", (32, 22), "box", "8a6a40", "PREV"),
    ("spellbook/prev-press.png", (32, 22), "box", "5a4420", "PREV"),
    ("spellbook/next.png", (32, 22), "box", "8a6a40", "NEXT"),
    ("spellbook/next-press.png", (32, 22), "box", "5a4420", "NEXT"),
    ("dialogs/checkbox.png", (24, 24), "box", "303044", ""),
    ("dialogs/checkbox-on.png", (24, 24), "box", "50c070", ""),
    ("dialogs/tab.png", (96, 28), "box", "3a3a5a", ""),
    ("dialogs/tab-on.png", (96, 28), "box", "7a6aaa", ""),
    # The selectors' page dots and castle marks.
    ("dialogs/switcher-tab.png", (12, 12), "ellipse", "606078", ""),
    ("dialogs/switcher-tab-selected.png", (12, 12), "ellipse", "e0e0f0", ""),
    ("dialogs/switcher-tab-advisor.png", (12, 12), "box", "606078", ""),
    ("dialogs/switcher-tab-advisor-selected.png", (12, 12), "box", "e0e0f0", ""),
    ("dialogs/switcher-tab-heroes.png", (12, 12), "diamond", "606078", ""),
    ("dialogs/switcher-tab-heroes-selected.png", (12, 12), "diamond", "e0e0f0", ""),
    ("dialogs/switcher-ok.png", (14, 14), "ellipse", "40c040", "OK"),
    ("dialogs/switcher-no.png", (14, 14), "ellipse", "c04040", "NO"),
    # The adventure-map screen: its tool buttons (each with its pressed look), panels,
    # info bar and the puzzle's pieces.
    ("overland/hud-bar.png", (48, 48), "box", "20283a", ""),
    ("overland/panel.png", (48, 48), "box", "2a2a44", ""),
    ("overland/infobar.png", (48, 48), "box", "1a1a2a", ""),
    ("overland/overlay-info.png", (48, 48), "frame", "f0d050", ""),
    ("puzzle/piece.png", (40, 40), "box", "6a5a3a", ""),
    # An artifact cell: its frame, lit while selected, the highlight of a cell that can
    # take the artifact being moved, and a backpack's page buttons.
    ("artifacts/cell.png", (30, 30), "frame", "6a6078", ""),
    ("artifacts/cell-on.png", (30, 30), "frame", "f0d050", ""),
    ("artifacts/highlight.png", (30, 30), "frame", "50d070", ""),
    ("artifacts/prev.png", (16, 30), "box", "6070a0", "-"),
    ("artifacts/prev-press.png", (16, 30), "box", "404a70", "-"),
    ("artifacts/next.png", (16, 30), "box", "6070a0", "+"),
    ("artifacts/next-press.png", (16, 30), "box", "404a70", "+"),
] + [pic for word, label in (("wait", "WAIT"), ("defend", "DEF"), ("spells", "MAGIC"), ("settings", "MENU"),
                             ("auto", "AUTO"), ("logup", "UP"), ("logdown", "DN"))
     for pic in (("battle/btn-%s.png" % word, (40, 40), "box", "5a4a30", label),
                 ("battle/btn-%s-press.png" % word, (40, 40), "box", "a08850", label),
                 ("battle/btn-%s-off.png" % word, (40, 40), "box", "38342c", label))
] + [
    ("battle/infobar.png", (48, 24), "box", "1e1a14", ""),
    ("battle/side.png", (48, 48), "outline_ellipse", "c0b080", ""),
] + [("battle/bg-%s.png" % name, (64, 40), "box", colour, "")
     for name, colour in (("swamp1", "3e5a3a"), ("sand1", "c8b078"), ("dirt1", "7a5a38"), ("dirt2", "6a4a2c"),
                          ("grass1", "4a8a3a"), ("lava1", "5a2a20"), ("wasteland1", "8a7a5a"),
                          ("desert1", "d8c088"), ("snow1", "e0e8f0"), ("ndesert1", "b89868"),
                          ("nwasteland1", "6a6050"), ("nwasteland2", "5a5448"))
] + [pic for word, label, colour in (("info", "INFO", "5070a0"), ("kingdom", "KING", "6a50a0"), ("menu", "MENU", "50a070"),
                                     ("rpg", "HERO", "a07050"), ("horse", "MOVE", "a09040"), ("endturn", "END", "a04040"),
                                     ("prev", "<", "505a80"), ("next", ">", "505a80"), ("save", "SAVE", "4a6a9a"),
                                     ("load", "LOAD", "4a6a9a"), ("puzzle", "PUZ", "4a6a9a"), ("leave", "EXIT", "4a6a9a"),
                                     ("gamemenu", "OPTS", "4a6a9a"))
     for pic in (("overland/btn-%s.png" % word, (40, 40), "box", colour, label),
                 ("overland/btn-%s-on.png" % word, (40, 40), "box", shade(colour, 1.4), label))] + [pic for school, colour in (("fire", "c84020"), ("air", "70b8e0"), ("water", "3060c8"), ("earth", "8a6030"),
                                ("all", "a0a0a8"))
     for pic in (("spellbook/bookmark-%s.png" % school, (22, 44), "box", colour, school[:1]),
                 ("spellbook/bookmark-%s-on.png" % school, (28, 44), "box", shade(colour, 1.3), school[:1]))]
WIDGET_NAMES = {name for name, _size, _shape, _colour, _label in WIDGET_PICTURES}


def interface_pictures(creatures):
    """(name, size, shape, colour, label) of every picture of the idiom's atlas."""
    pics = list(WIDGET_PICTURES)
    for suffix, size in (("-big", CARD_BIG_SIZE), ("-small", CARD_SMALL_SIZE)):
        for _name, sprite, _kind, nation in creatures:
            pics.append(("monstercards%s/%s.png" % (suffix, sprite), size, "box",
                         NATION_COLOURS.get(nation, NATION_COLOURS["NEUTRAL"]), sprite[:6]))
        for n, abbrev in enumerate(NATION_ABBREV):
            pics.append(("monstercards%s/statsbg-%s.png" % (suffix, abbrev), size, "box",
                         shade(NATION_COLOURS[NATIONS[n]], 0.6), "BG" + abbrev))
    for t, abbrev in enumerate(CASTLE_ABBREV):
        pics.append(("garrison/castle-%s.png" % abbrev, (40, 40), "box",
                     NATION_COLOURS[NATIONS[(t + 1) % len(NATIONS)]], abbrev))
    for word, label in (("exp", "XP"), ("mana", "MP"), ("travelpoints", "TP")):
        pics.append(("prskills/icon-%s.png" % word, ICON_SIZE, "ellipse", "6080c0", label))
    for word in PRSKILL_WORDS:
        pics.append(("prskills/icon-%s.png" % word, ICON_SIZE, "ellipse", "c06040", word[:3]))
    for kind, colour in (("luck", "40a040"), ("morale", "a04040")):
        for value in range(-3, 4):
            for press, factor in (("", 1.0), ("-press", 0.7)):
                pics.append(("prskills/icon-%s%d%s.png" % (kind, value, press), ICON_SIZE, "ellipse",
                             shade(colour, factor), "%s%d" % (kind[0], value)))
    for word in SECSKILL_WORDS:
        pics.append(("sskills/sskills-%s.png" % word, ICON_SIZE, "box", "8060a0", word[:4]))
    for level in range(1, 4):
        pics.append(("sskills/sskills-lvl%d.png" % level, (16, 16), "box", "c0a040", "%d" % level))
    for m, word in enumerate(MINERAL_WORDS):
        pics.append(("resources/res-%s.png" % word, (16, 16), "ellipse", MINERAL_COLOURS[m], word[:2]))
        pics.append(("resources/res-%s-L.png" % word, ICON_SIZE, "ellipse", MINERAL_COLOURS[m], word[:4]))
    for code in FLAG_LANGUAGES:
        pics.append(("dialogs/settings-%s.png" % code, (32, 20), "box", "5070a0", code))
    for c, word in enumerate(KEY_COLOUR_WORDS):
        pics.append(("keyguards/keyguard-gem-%s.png" % word, (20, 20), "ellipse", PLAYER_COLOURS[c], word[:2]))
    for name in read_thumb_names(CASTLE_SPRITES):
        pics.append(("thumbs/%s.png" % name, THUMB_SIZE, "box", "a08050", name[:6]))
    return pics


# The battlefield's hexes: the grid's outline and the mark of a highlighted cell, both
# light and see-through, so that the field tints the mark green or red and shows the
# ground under both. Unlabelled and without a foot mark.
BATTLE_HEX_PICTURES = [
    ("hex-grid.png", (36, 27), "outline_hex", "f0f0e0a0", ""),
    ("hex-avail.png", (36, 27), "hex", "ffffff60", ""),
]


def battle_interface_pictures(_creatures):
    return list(BATTLE_HEX_PICTURES)


def spellbook_pictures(_creatures):
    pics = []
    for word in SPELL_WORDS:
        pics.append(("spellbook/spell-L-%s.png" % word, (48, 48), "box", "7050b0", word[:6]))
        pics.append(("spell-XL-%s.png" % word, (80, 80), "box", "5030a0", word[:10]))
    return pics


def hero_portrait_pictures(_creatures):
    """The portrait of every hero of tools/gen_world_data.py, named as the heroes file names it."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import gen_world_data
    return gen_world_data.portrait_pictures()


UNMARKED_PICTURES = WIDGET_NAMES | {name for name, _size, _shape, _colour, _label in BATTLE_HEX_PICTURES}


# The maker's logo the loading scene types out: ten letters, then the cursor that
# blinks where the next letter will appear.
LOGO_LETTERS = "QUILLFORGE"
LOGO_LETTER_SIZE = (32, 44)


def splashscreen_pictures(_creatures):
    pics = [("quillforge-logo-%d" % (i + 1), LOGO_LETTER_SIZE, "box", "d8b040", letter)
            for i, letter in enumerate(LOGO_LETTERS)]
    pics.append(("quillforge-logo-%d" % (len(LOGO_LETTERS) + 1), (LOGO_LETTER_SIZE[0], 6), "box", "f0f0f0", ""))
    return pics


# The castle screen's own sheet: the build list's elements and state mark, the mage
# guild's scrolls, the marketplace's arrows and the screen's navigation buttons.
CASTLESCREEN_PICTURES = [
    ("buildlist-noresource.png", (20, 20), "ellipse", "c04030", "NORES"),
    ("castlescreen/elem.png", (48, 48), "box", "3a4a6a", ""),
    ("castlescreen/elem-built.png", (48, 48), "box", "2a5a3a", ""),
    ("castlescreen/elem-disabled.png", (48, 48), "box", "40404a", ""),
    ("castlescreen/card.png", (48, 48), "box", "302c4c", ""),
    ("castlescreen/town.png", (48, 48), "box", "3c5a3c", ""),
    ("castlescreen/prev.png", (28, 28), "box", "6070a0", "PREV"),
    ("castlescreen/prev-press.png", (28, 28), "box", "404a70", "PREV"),
    ("castlescreen/next.png", (28, 28), "box", "6070a0", "NEXT"),
    ("castlescreen/next-press.png", (28, 28), "box", "404a70", "NEXT"),
    ("castlescreen/exit.png", (28, 28), "box", "a04040", "EXIT"),
    ("castlescreen/exit-press.png", (28, 28), "box", "702020", "EXIT"),
    ("castlescreen/up.png", (20, 20), "box", "6070a0", "UP"),
    ("castlescreen/up-press.png", (20, 20), "box", "404a70", "UP"),
    ("castlescreen/down.png", (20, 20), "box", "6070a0", "DN"),
    ("castlescreen/down-press.png", (20, 20), "box", "404a70", "DN"),
    ("spellbook/spscroll_unrolled.png", (44, 56), "box", "e8dcb4", "SPELL"),
    ("spellbook/spscroll_unrolled-press.png", (44, 56), "box", "b8a884", "SPELL"),
    ("spellbook/spscroll_rolled.png", (44, 16), "box", "a08a60", ""),
    ("spellbook/spscroll_rolled_press.png", (44, 16), "box", "706040", ""),
]


def castlescreen_pictures(_creatures):
    return list(CASTLESCREEN_PICTURES)


# (atlas base name, pictures); each is written as <base> and <base>-hd.
INTERFACE_ATLASES = [
    ("sprites/splashscreen", splashscreen_pictures),
    ("sprites/hero_portraits", hero_portrait_pictures),
    ("sprites/ipad", interface_pictures),
    ("sprites/iphone", interface_pictures),
    ("sprites/battle", battle_interface_pictures),
    ("spellbook", spellbook_pictures),
    ("sprites/castlescreen", castlescreen_pictures),
]
UNMARKED_ATLASES = {"sprites/splashscreen", "sprites/castlescreen"}


def interface_manifest_lines(creatures):
    out = []
    for base, pictures in INTERFACE_ATLASES:
        pics = pictures(creatures)
        for suffix, factor in (("", 1), ("-hd", 2)):
            path = base + suffix
            out.append("atlas %s %d -" % (path, INTERFACE_SHEET_SIDE))
            for name, (w, h), shape, colour, label in pics:
                w, h = w * factor, h * factor
                label = label.upper().replace(" ", "_")
                # Stretched pictures carry no foot mark: it would stretch with them; nor do
                # the hexes, which stand for no object, or the logo's letters, which stand on nothing.
                foot = (-1, -1) if name in UNMARKED_PICTURES or base in UNMARKED_ATLASES else (w // 2, h - 1)
                rgba = colour if len(colour) == 8 else colour + "ff"
                out.append("frame %s %s %d %d %s %s %d %d %s" % (path, name, w, h, shape, rgba, foot[0], foot[1],
                                                              label or "-"))
    return out


# A thrown missile at 2x, and a burst over its target.
MISSILE_SIZE = (24, 10)
BURST_SIZE = (28, 28)


def missile_frames(scale, missiles):
    """The frames of the creatures' missiles at a scale: "<sprite>_<scale>" for a single
    frame, "<sprite>_<nn>_<scale>" from 00 for several, in the creatures' atlas."""
    frames = []
    for kind, sprite, count in missiles:
        size = size_at(BURST_SIZE if kind == "INPLACE" else MISSILE_SIZE, scale)
        shape = "ellipse" if kind == "INPLACE" else "box"
        names = ["%s_%s" % (sprite, scale)] if count <= 1 else ["%s_%02d_%s" % (sprite, n, scale) for n in range(count)]
        for n, name in enumerate(names):
            frames.append(Frame(name, "units", size, shape, shade("e0d0a0", 1.0 - 0.08 * n), "", (-1, -1)))
    return frames


def manifest_text(creatures, missiles=()):
    out = ["# Atlas manifest generated by tools/gen_spriteset.py",
           "# atlas <path> <largest side> <spill atlas or ->",
           "# frame <atlas> <name> <w> <h> <shape> <rrggbbaa> <foot x> <foot y> <label or ->"]
    for set_name, atlases in ATLAS_SETS.items():
        scale = set_name.split("/")[0]
        frames = map_frames(scale) + creature_frames(scale, creatures) + missile_frames(scale, missiles)
        role_atlas = {}
        for path, side, roles, spill in atlases:
            out.append("atlas %s %d %s" % (path, side, spill or "-"))
            for role in roles:
                role_atlas.setdefault(role, path)
        names = set()
        for f in frames:
            atlas = role_atlas.get(f.role)
            if atlas is None:
                raise SystemExit("gen_spriteset: no atlas takes role %s at %s" % (f.role, set_name))
            if f.name in names:
                raise SystemExit("gen_spriteset: frame %s twice at %s" % (f.name, set_name))
            names.add(f.name)
            out.append("frame %s %s %d %d %s %s %d %d %s" % (atlas, f.name, f.size[0], f.size[1], f.shape,
                                                            f.colour, f.foot[0], f.foot[1], f.label or "-"))
        if set_name == "4x/2048":
            for name, role in ATLAS_MARKERS_4X_2048:
                if name not in names:
                    out.append("frame %s %s 8 8 box ff00ffff 4 7 -" % (role_atlas[role], name))
    out += interface_manifest_lines(creatures)
    return "\n".join(out) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="verify data/xml/spriteset.xml is current")
    parser.add_argument("--manifest", metavar="OUT", help="write the atlas manifest to OUT")
    parser.add_argument("--creatures", default=CREATURES, help="the creatures file (default: the bundled one)")
    args = parser.parse_args(argv)

    if args.manifest:
        datagen.write_text(args.manifest, manifest_text(read_creatures(args.creatures), read_missiles(args.creatures)))
        return 0

    text = spriteset_xml()
    ET.fromstring(text.encode("utf-8"))  # well-formed before anything is written
    return datagen.write_or_check([(os.path.basename(SPRITESET), text)], os.path.dirname(SPRITESET), args.check,
                                  SCRIPT)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
