#!/usr/bin/env python3
"""Generate the bundled data of the world's prototypes: artifacts, castles, heroes and
their skills, ownerable constructions, combat obstacles, path elements and map-item sounds.

Writes, under data/xml/:
    artifacts.xml, castles.xml, hero_skills.xml, heroes.xml, ownerables.xml,
    combat_obstacles.xml, path_elements.xml, mapitems.xml

Usage:
    tools/gen_world_data.py               regenerate the files
    tools/gen_world_data.py --check       verify that the committed files are current
    tools/gen_world_data.py --text-keys   print the text keys these files use with their
                                          texts, in the block format of tools/lang_keys.txt

The pictures these files name are designed here too: world_sprites() lists the artifact
icons and the combat obstacles, path_element_sprites() the path elements, and
tools/gen_spriteset.py registers them in the sprite set and draws them into the
placeholder atlases.

Names the files use:
    artifacts       string id = icon = a lower-case word ("short_sword"); sprite
                    "artifacts.<id>"; text keys "ART_<ID>" and "ART_<ID>_DESC"
    castles         one item per layout "<size><orientation>" ("S0" ... "G1"), whose
                    prototypes are "<castlename>_<layout>" and whose avatars are the
                    catalogue's "<castlename>_<layout>"
    heroes          string id "<type>_<name>" ("knight_aldric"); text key
                    "HERO_NAME_<NAME>"; portrait "portraits/<id>.png"
    ownerables      the catalogue's prototypes ("mine_gold"), avatar "own_<id>"; text keys
                    "OWN_<ID>" and "OWN_<ID>_MSG"
    obstacles       sprite "obstacles.<name>"
    path elements   string id = sprite item ("road_dirt"); sprite base
                    "path_elements.<id>"; text key "PATH_<ID>"
    map items       sounds "pickup_<what>" and "amb_<what>"

Standard library only and fully deterministic: the same script always writes
byte-identical files. Before anything is written the design is checked (every hero type
has its heroes, every castle type its prototypes, every artifact kind and level exists,
every battle surface has obstacles, ...), every sprite against the sprite set, every
avatar against the avatars file, every text key against tools/lang_keys.txt, and every
document is parsed back and walked the way the game's reader walks it. The vocabulary
is the program's own, read from src/core/EnumNames.cpp by tools/vocab.py.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import datagen  # noqa: E402
import gen_catalogue_data as catalogue  # noqa: E402
from datagen import Node, Walk, check_paths, name_of, need, need_int, plain_word, pnt, point  # noqa: E402
# The enum names the readers look up come from src/core/EnumNames.cpp.
from vocab import (ARTASSIGN_ID, ARTTYPE_ID, CREAT_BONUS_ID, CREAT_ID, FURTSKILL_ID, HERO_TYPE_ID,  # noqa: E402
                   MAGIC_SPELL_ID, MAGSCHOOL_ID, MAP_ITEM_TYPE_ID, MINERAL_ID, NEIGHBOUR_CONFIG_ID, OCNSTTYPE_ID,
                   PATH_ELEMENT_TYPE_ID, PRSKILL_ID, SECSKILL_ID, SPRITE_LEVEL_ID, SURF_TYPE_ID, castlenames, ctlsize)

SCRIPT = "tools/gen_world_data.py"
LANG_KEYS = os.path.join(datagen.ROOT, "tools", "lang_keys.txt")

LANGS = ["EN", "RU", "CZ", "FR", "DE", "IT", "PL", "SK", "ES"]


def texts(*values):
    """A text in every language, in LANGS order."""
    assert len(values) == len(LANGS), values
    return dict(zip(LANGS, values))


def proper(latin, russian):
    """A proper name: one text for every Latin-script language."""
    return {code: (russian if code == "RU" else latin) for code in LANGS}


# ---------------------------------------------------------------------------
# Castles: one item per layout; each yields a prototype of every castle type.
# ---------------------------------------------------------------------------

CASTLE_LAYOUTS = [(size, orient) for size in ctlsize for orient in (0, 1)]


def layout_id(size, orient):
    return "%s%d" % (size, orient)


# ---------------------------------------------------------------------------
# Hero types: the level-up weights, the ultimate artifact's bonuses and the army of a
# newly hired hero. The castle type of a hero type is the one at the same position.
# ---------------------------------------------------------------------------

# Primary-skill weights in PRSKILL_ID order; each row sums to 100.
PRIMARY_WEIGHTS = {
    "KNIGHT": (35, 35, 15, 15),
    "BARBARIAN": (55, 25, 10, 10),
    "WIZARD": (10, 10, 35, 45),
    "WARLOCK": (10, 10, 50, 30),
    "SORCERESS": (15, 15, 35, 35),
    "NECROMANCER": (15, 15, 35, 35),
    "VARIAG": (40, 30, 15, 15),
}
# Secondary-skill weights: a common base, raised by the type's themes. Necromancy is
# offered to necromancers only.
BASE_SEC_WEIGHT = 3
SEC_THEMES = {
    "KNIGHT": {"LEADERSHIP": 9, "ESTATES": 6, "ARMORER": 7, "OFFENCE": 6, "BALLISTICS": 5, "DIPLOMACY": 5,
               "WISDOM": 2, "AIRMAGIC": 1, "EARTHMAGIC": 1, "FIREMAGIC": 1, "WATERMAGIC": 2, "MYSTICISM": 1,
               "SORCERY": 1, "INTELLIGENCE": 1},
    "BARBARIAN": {"OFFENCE": 10, "ARCHERY": 6, "LOGISTICS": 6, "PATHFINDING": 5, "ARMORER": 6, "RESISTANCE": 5,
                  "WISDOM": 1, "AIRMAGIC": 1, "EARTHMAGIC": 1, "FIREMAGIC": 2, "WATERMAGIC": 1, "MYSTICISM": 1,
                  "SORCERY": 1, "INTELLIGENCE": 1},
    "WIZARD": {"WISDOM": 9, "AIRMAGIC": 7, "WATERMAGIC": 6, "INTELLIGENCE": 7, "MYSTICISM": 6, "SORCERY": 5,
               "LEARNING": 5, "OFFENCE": 1, "ARMORER": 1, "ARCHERY": 1, "BALLISTICS": 1},
    "WARLOCK": {"WISDOM": 8, "FIREMAGIC": 8, "EARTHMAGIC": 6, "SORCERY": 8, "INTELLIGENCE": 5, "MYSTICISM": 4,
                "SCOUTING": 4, "OFFENCE": 1, "ARMORER": 1, "ARCHERY": 1, "LEADERSHIP": 1},
    "SORCERESS": {"WISDOM": 8, "WATERMAGIC": 7, "EARTHMAGIC": 6, "LUCK": 7, "MYSTICISM": 6, "ARCHERY": 5,
                  "DIPLOMACY": 5, "OFFENCE": 1, "ARMORER": 1, "BALLISTICS": 1},
    "NECROMANCER": {"NECROMANCY": 10, "WISDOM": 7, "EARTHMAGIC": 6, "FIREMAGIC": 5, "SORCERY": 6,
                    "INTELLIGENCE": 5, "MYSTICISM": 5, "LEADERSHIP": 0, "LUCK": 1, "DIPLOMACY": 1},
    "VARIAG": {"ARCHERY": 8, "OFFENCE": 8, "LOGISTICS": 7, "PATHFINDING": 6, "RESISTANCE": 6, "SCOUTING": 5,
               "ESTATES": 4, "WISDOM": 2, "AIRMAGIC": 1, "EARTHMAGIC": 2, "FIREMAGIC": 1, "WATERMAGIC": 1,
               "MYSTICISM": 1, "SORCERY": 1, "INTELLIGENCE": 1},
}
# The ultimate artifact's bonuses to its wearer, by hero type (at most seven each).
ULTIMATE_BONUSES = {
    "KNIGHT": [("ATTACK", 4), ("DEFENCE", 6), ("MORALE", 2), ("ARMORER", 15)],
    "BARBARIAN": [("ATTACK", 8), ("DEFENCE", 2), ("OFFENCE", 20), ("SPEED", 1)],
    "WIZARD": [("POWER", 4), ("KNOWLEDGE", 6), ("INTELLIGENCE", 50), ("MANAPTS", 10)],
    "WARLOCK": [("POWER", 7), ("KNOWLEDGE", 3), ("SORCERY", 20), ("SPELLDMG", 10)],
    "SORCERESS": [("POWER", 4), ("KNOWLEDGE", 4), ("LUCK", 2), ("RESIST", 15), ("MANAPTS", 5)],
    "NECROMANCER": [("POWER", 5), ("KNOWLEDGE", 4), ("NECROMANCY", 20), ("MORALE", 1)],
    "VARIAG": [("ATTACK", 5), ("DEFENCE", 4), ("ARCHERY", 25), ("ACTPTS", 10), ("LUCK", 1)],
}
# The two creature groups of a new hero: the castle's first and second creature, with
# counts from the creature's weekly growth (core data tables).
GROWTH_BY_LEVEL = {1: 12, 2: 8}
GROWTH_OVERRIDE = {"PEASANT": 16, "GOBLIN": 15, "SKELETON": 14, "SPRITE": 14}


def castle_creature(hero_type, level):
    return CREAT_ID[HERO_TYPE_ID.index(hero_type) * 6 + level - 1]


def initial_army(hero_type):
    groups = []
    for level, (lo, hi) in ((1, (3, 6)), (2, (1, 3))):
        creature = castle_creature(hero_type, level)
        growth = GROWTH_OVERRIDE.get(creature, GROWTH_BY_LEVEL[level])
        groups.append((creature, max(1, growth * lo // 8), max(2, growth * hi // 8)))
    return groups


# ---------------------------------------------------------------------------
# Heroes: eight per hero type. Each starts with its type's primary skills, one or two
# secondary skills, a spell for the spell-casting types, and costs the same to hire.
# ---------------------------------------------------------------------------

START_PRIMARY = {
    "KNIGHT": (2, 2, 1, 1), "BARBARIAN": (3, 1, 1, 1), "WIZARD": (0, 1, 2, 3), "WARLOCK": (1, 0, 3, 2),
    "SORCERESS": (1, 1, 2, 2), "NECROMANCER": (1, 0, 2, 3), "VARIAG": (3, 2, 0, 1),
}
HIRE_COST = {"GOLD": 2500}

# (name, Russian name, secondary skills [(skill, level)], spells)
HEROES = {
    "KNIGHT": [
        ("Aldric", "Олдрик", [("LEADERSHIP", 0), ("ARMORER", 0)], []),
        ("Bertrand", "Бертран", [("ESTATES", 1)], []),
        ("Cedric", "Седрик", [("OFFENCE", 0), ("LEADERSHIP", 0)], []),
        ("Edmund", "Эдмунд", [("BALLISTICS", 1)], []),
        ("Godfrey", "Годфри", [("ARMORER", 1)], []),
        ("Isolde", "Изольда", [("DIPLOMACY", 0), ("WISDOM", 0)], ["BLESS"]),
        ("Roland", "Роланд", [("OFFENCE", 1)], []),
        ("Tristan", "Тристан", [("LEADERSHIP", 1)], []),
    ],
    "BARBARIAN": [
        ("Brakka", "Бракка", [("OFFENCE", 1)], []),
        ("Drogh", "Дрог", [("ARCHERY", 0), ("OFFENCE", 0)], []),
        ("Gruna", "Груна", [("LOGISTICS", 1)], []),
        ("Hakon", "Хакон", [("PATHFINDING", 0), ("LOGISTICS", 0)], []),
        ("Korgath", "Коргат", [("ARMORER", 0), ("OFFENCE", 0)], []),
        ("Morn", "Морн", [("RESISTANCE", 1)], []),
        ("Thrag", "Траг", [("ARCHERY", 1)], []),
        ("Ulfar", "Ульфар", [("FIREMAGIC", 0), ("WISDOM", 0)], ["BLOODLUST"]),
    ],
    "WIZARD": [
        ("Alaric", "Аларик", [("WISDOM", 0), ("AIRMAGIC", 0)], ["HASTE"]),
        ("Elowen", "Элоуэн", [("WATERMAGIC", 1)], ["CURE"]),
        ("Fenwick", "Фенвик", [("WISDOM", 0), ("INTELLIGENCE", 0)], ["MAGICARROW"]),
        ("Merrin", "Меррин", [("MYSTICISM", 1)], ["SHIELD"]),
        ("Orrin", "Оррин", [("AIRMAGIC", 0), ("LEARNING", 0)], ["LIGHTNINGBOLT"]),
        ("Quillon", "Квиллон", [("WISDOM", 1)], ["PROTAIR"]),
        ("Seraphine", "Серафина", [("SORCERY", 0), ("WISDOM", 0)], ["MAGICARROW"]),
        ("Thalia", "Талия", [("INTELLIGENCE", 1)], ["BLESS"]),
    ],
    "WARLOCK": [
        ("Azrael", "Азраэль", [("FIREMAGIC", 0), ("WISDOM", 0)], ["BLOODLUST"]),
        ("Drusilla", "Друзилла", [("SORCERY", 1)], ["MAGICARROW"]),
        ("Malachar", "Малахар", [("EARTHMAGIC", 0), ("WISDOM", 0)], ["SLOW"]),
        ("Morgrim", "Моргрим", [("FIREMAGIC", 1)], ["CURSE"]),
        ("Nyx", "Никс", [("SCOUTING", 0), ("SORCERY", 0)], ["MAGICARROW"]),
        ("Sable", "Сейбл", [("INTELLIGENCE", 0), ("WISDOM", 0)], ["STONESKIN"]),
        ("Vexis", "Вексис", [("MYSTICISM", 1)], ["BLOODLUST"]),
        ("Zoran", "Зоран", [("WISDOM", 1)], ["CURSE"]),
    ],
    "SORCERESS": [
        ("Aeris", "Эйрис", [("WATERMAGIC", 0), ("WISDOM", 0)], ["CURE"]),
        ("Briallen", "Бриаллен", [("LUCK", 1)], ["BLESS"]),
        ("Liriel", "Лириэль", [("ARCHERY", 0), ("WISDOM", 0)], ["PROTWATER"]),
        ("Nimue", "Нимуэ", [("MYSTICISM", 1)], ["CURE"]),
        ("Rowan", "Роуэн", [("EARTHMAGIC", 0), ("DIPLOMACY", 0)], ["STONESKIN"]),
        ("Sylvara", "Сильвара", [("WATERMAGIC", 1)], ["BLESS"]),
        ("Tamsin", "Тамсин", [("LUCK", 0), ("ARCHERY", 0)], ["MAGICARROW"]),
        ("Ysolde", "Исольда", [("WISDOM", 1)], ["PROTWATER"]),
    ],
    "NECROMANCER": [
        ("Corvus", "Корвус", [("NECROMANCY", 0), ("WISDOM", 0)], ["CURSE"]),
        ("Lucan", "Лукан", [("NECROMANCY", 1)], ["MAGICARROW"]),
        ("Mordecai", "Мордекай", [("NECROMANCY", 0), ("SORCERY", 0)], ["SLOW"]),
        ("Ravenna", "Равенна", [("NECROMANCY", 0), ("INTELLIGENCE", 0)], ["CURSE"]),
        ("Sepulchra", "Сепулькра", [("NECROMANCY", 0), ("EARTHMAGIC", 0)], ["STONESKIN"]),
        ("Thanos", "Танос", [("NECROMANCY", 1)], ["WEAKNESS"]),
        ("Vesper", "Веспер", [("NECROMANCY", 0), ("MYSTICISM", 0)], ["MAGICARROW"]),
        ("Wendel", "Вендель", [("NECROMANCY", 0), ("FIREMAGIC", 0)], ["BLOODLUST"]),
    ],
    "VARIAG": [
        ("Bogdan", "Богдан", [("ARCHERY", 0), ("OFFENCE", 0)], []),
        ("Dobrynya", "Добрыня", [("OFFENCE", 1)], []),
        ("Gleb", "Глеб", [("LOGISTICS", 0), ("SCOUTING", 0)], []),
        ("Mstislav", "Мстислав", [("ARMORER", 1)], []),
        ("Ratibor", "Ратибор", [("ARCHERY", 1)], []),
        ("Svetlana", "Светлана", [("ESTATES", 0), ("WISDOM", 0)], ["PROTEARTH"]),
        ("Vseslav", "Всеслав", [("PATHFINDING", 1)], []),
        ("Yaroslava", "Ярослава", [("RESISTANCE", 0), ("ARCHERY", 0)], []),
    ],
}


def hero_id(hero_type, name):
    return "%s_%s" % (hero_type.lower(), name.lower())


def hero_name_key(name):
    return "HERO_NAME_" + name.upper()


# ---------------------------------------------------------------------------
# Artifacts. Levels 1 to 4 from treasures to relics. A row: (id, kind, level, body place,
# further skills, names). Further-skill artifacts may also give the creatures of one type
# a bonus (CREATURE_BONUS) or require something of their wearer (REQUIREMENTS).
# ---------------------------------------------------------------------------


def A(ident, kind, level, assign, effects, *names, school=None):
    return {"id": ident, "kind": kind, "level": level, "assign": assign, "effects": dict(effects),
            "names": texts(*names), "school": school}


ARTIFACTS = [
    # ---- Level 1: treasures
    A("short_sword", "FURTSKILL", 1, "HANDS", [("ATTACK", 1)],
      "Short Sword", "Короткий меч", "Krátký meč", "Épée courte", "Kurzschwert", "Spada corta", "Krótki miecz",
      "Krátky meč", "Espada corta"),
    A("wooden_shield", "FURTSKILL", 1, "HANDS", [("DEFENCE", 1)],
      "Wooden Shield", "Деревянный щит", "Dřevěný štít", "Bouclier de bois", "Holzschild", "Scudo di legno",
      "Drewniana tarcza", "Drevený štít", "Escudo de madera"),
    A("oak_wand", "FURTSKILL", 1, "HANDS", [("POWER", 1)],
      "Oak Wand", "Дубовый жезл", "Dubová hůlka", "Baguette de chêne", "Eichenstab", "Bacchetta di quercia",
      "Dębowa różdżka", "Dubová palička", "Varita de roble"),
    A("scholar_cap", "FURTSKILL", 1, "HEAD", [("KNOWLEDGE", 1)],
      "Scholar's Cap", "Шапка книжника", "Učencova čapka", "Bonnet du lettré", "Gelehrtenkappe",
      "Berretto del sapiente", "Czapka uczonego", "Učencova čiapka", "Gorro del erudito"),
    A("leather_jerkin", "FURTSKILL", 1, "TORSO", [("DEFENCE", 1)],
      "Leather Jerkin", "Кожаная куртка", "Kožená kazajka", "Pourpoint de cuir", "Lederwams", "Farsetto di cuoio",
      "Skórzany kaftan", "Kožená kazajka", "Jubón de cuero"),
    A("four_leaf_clover", "FURTSKILL", 1, "MISC", [("LUCK", 1)],
      "Four-Leaf Clover", "Четырёхлистный клевер", "Čtyřlístek", "Trèfle à quatre feuilles",
      "Vierblättriges Kleeblatt", "Quadrifoglio", "Czterolistna koniczyna", "Štvorlístok", "Trébol de cuatro hojas"),
    A("war_horn", "FURTSKILL", 1, "MISC", [("MORALE", 1)],
      "War Horn", "Боевой рог", "Válečný roh", "Cor de guerre", "Kriegshorn", "Corno da guerra", "Róg wojenny",
      "Vojnový roh", "Cuerno de guerra"),
    A("walking_boots", "FURTSKILL", 1, "FEET", [("ACTPTS", 6)],
      "Walking Boots", "Походные сапоги", "Pochodové boty", "Bottes de marche", "Wanderstiefel",
      "Stivali da marcia", "Buty marszowe", "Pochodové čižmy", "Botas de marcha"),
    A("spyglass", "FURTSKILL", 1, "MISC", [("SCOUTING", 1)],
      "Spyglass", "Подзорная труба", "Dalekohled", "Longue-vue", "Fernrohr", "Cannocchiale", "Luneta",
      "Ďalekohľad", "Catalejo"),
    A("copper_ring", "FURTSKILL", 1, "FINGERS", [("MANAPTS", 2)],
      "Copper Ring", "Медное кольцо", "Měděný prsten", "Anneau de cuivre", "Kupferring", "Anello di rame",
      "Miedziany pierścień", "Medený prsteň", "Anillo de cobre"),
    A("padded_leggings", "FURTSKILL", 1, "LEGS", [("SHIELD", 5)],
      "Padded Leggings", "Стёганые поножи", "Prošívané nohavice", "Jambières matelassées", "Gepolsterte Beinlinge",
      "Gambali imbottiti", "Pikowane nogawice", "Prešívané nohavice", "Grebas acolchadas"),
    A("archers_bracer", "FURTSKILL", 1, "HANDS", [("ARCHERY", 5)],
      "Archer's Bracer", "Наруч лучника", "Lučištníkův chránič", "Brassard d'archer",
      "Armschiene des Bogenschützen", "Bracciale dell'arciere", "Karwasz łucznika", "Lukostrelcov chránič",
      "Brazal de arquero"),
    A("sea_compass", "FURTSKILL", 1, "MISC", [("SEAFARING", 10)],
      "Sea Compass", "Морской компас", "Námořní kompas", "Compas marin", "Seekompass", "Bussola marina",
      "Kompas morski", "Námorný kompas", "Brújula marina"),
    A("pilgrim_cloak", "FURTSKILL", 1, "SHOULDERS", [("PATHFINDING", 20)],
      "Pilgrim's Cloak", "Плащ паломника", "Poutníkův plášť", "Cape du pèlerin", "Pilgermantel",
      "Mantello del pellegrino", "Płaszcz pielgrzyma", "Pútnikov plášť", "Capa del peregrino"),
    A("amber_amulet", "FURTSKILL", 1, "NECK", [("RES_FIRE", 10)],
      "Amber Amulet", "Янтарный амулет", "Jantarový amulet", "Amulette d'ambre", "Bernsteinamulett",
      "Amuleto d'ambra", "Bursztynowy amulet", "Jantárový amulet", "Amuleto de ámbar"),
    A("peasants_pitchfork", "FURTSKILL", 1, "HANDS", [],
      "Peasant's Pitchfork", "Крестьянские вилы", "Selské vidle", "Fourche du paysan", "Bauernforke",
      "Forcone del contadino", "Chłopskie widły", "Sedliacke vidly", "Horca del campesino"),
    # ---- Level 2: minor artifacts
    A("knights_sword", "FURTSKILL", 2, "HANDS", [("ATTACK", 2)],
      "Knight's Sword", "Рыцарский меч", "Rytířský meč", "Épée de chevalier", "Ritterschwert",
      "Spada del cavaliere", "Rycerski miecz", "Rytiersky meč", "Espada de caballero"),
    A("tower_shield", "FURTSKILL", 2, "HANDS", [("DEFENCE", 2)],
      "Tower Shield", "Башенный щит", "Pavéza", "Pavois", "Turmschild", "Scudo a torre", "Tarcza wieżowa",
      "Paveza", "Escudo torre"),
    A("staff_of_embers", "FURTSKILL", 2, "HANDS", [("POWER", 2)],
      "Staff of Embers", "Посох углей", "Hůl žhavých uhlíků", "Bâton des braises", "Glutstab",
      "Bastone delle braci", "Kostur żaru", "Palica žeravých uhlíkov", "Bastón de brasas"),
    A("sages_circlet", "FURTSKILL", 2, "HEAD", [("KNOWLEDGE", 2)],
      "Sage's Circlet", "Венец мудреца", "Mudrcova čelenka", "Diadème du sage", "Reif des Weisen",
      "Diadema del saggio", "Diadem mędrca", "Mudrcova čelenka", "Diadema del sabio"),
    A("chain_mail", "FURTSKILL", 2, "TORSO", [("DEFENCE", 2)],
      "Chain Mail", "Кольчуга", "Kroužková zbroj", "Cotte de mailles", "Kettenhemd", "Cotta di maglia",
      "Kolczuga", "Krúžková zbroj", "Cota de malla"),
    A("ice_amulet", "ICEAMULET", 2, "NECK", [],
      "Ice Amulet", "Ледяной амулет", "Ledový amulet", "Amulette de glace", "Eisamulett", "Amuleto di ghiaccio",
      "Lodowy amulet", "Ľadový amulet", "Amuleto de hielo"),
    A("endless_quiver", "ARROWS", 2, "MISC", [],
      "Endless Quiver", "Бездонный колчан", "Nekonečný toulec", "Carquois sans fond", "Endloser Köcher",
      "Faretra infinita", "Niewyczerpany kołczan", "Nekonečný tulec", "Carcaj sin fondo"),
    A("boots_of_haste", "FURTSKILL", 2, "FEET", [("ACTPTS", 12)],
      "Boots of Haste", "Сапоги-скороходы", "Boty rychlosti", "Bottes de célérité", "Eilstiefel",
      "Stivali della rapidità", "Buty szybkości", "Čižmy rýchlosti", "Botas de celeridad"),
    A("mystic_ring", "FURTSKILL", 2, "FINGERS", [("MANAPTS", 4)],
      "Mystic Ring", "Мистическое кольцо", "Mystický prsten", "Anneau mystique", "Mystischer Ring",
      "Anello mistico", "Mistyczny pierścień", "Mystický prsteň", "Anillo místico"),
    A("golden_horseshoe", "FURTSKILL", 2, "MISC", [("LUCK", 2)],
      "Golden Horseshoe", "Золотая подкова", "Zlatá podkova", "Fer à cheval doré", "Goldenes Hufeisen",
      "Ferro di cavallo d'oro", "Złota podkowa", "Zlatá podkova", "Herradura de oro"),
    A("battle_standard", "FURTSKILL", 2, "MISC", [("MORALE", 2)],
      "Battle Standard", "Боевое знамя", "Bitevní korouhev", "Étendard de bataille", "Schlachtbanner",
      "Stendardo di battaglia", "Sztandar bojowy", "Bojová zástava", "Estandarte de batalla"),
    A("steel_greaves", "FURTSKILL", 2, "LEGS", [("DEFENCE", 1), ("SHIELD", 10)],
      "Steel Greaves", "Стальные поножи", "Ocelové holenice", "Jambières d'acier", "Stahlbeinschienen",
      "Schinieri d'acciaio", "Stalowe nagolenniki", "Oceľové chrániče holení", "Grebas de acero"),
    A("cloak_of_the_wind", "FURTSKILL", 2, "SHOULDERS", [("AIRSHIELD", 15)],
      "Cloak of the Wind", "Плащ ветра", "Plášť větru", "Cape du vent", "Windmantel", "Mantello del vento",
      "Płaszcz wiatru", "Plášť vetra", "Capa del viento"),
    A("treasurers_purse", "FURTSKILL", 2, "MISC", [("MIN_GOLD", 250)],
      "Treasurer's Purse", "Кошель казначея", "Pokladníkův měšec", "Bourse du trésorier", "Schatzmeisterbeutel",
      "Borsa del tesoriere", "Sakiewka skarbnika", "Pokladníkov mešec", "Bolsa del tesorero"),
    A("silver_amulet", "FURTSKILL", 2, "NECK", [("RES_AIR", 10), ("RES_WATER", 10)],
      "Silver Amulet", "Серебряный амулет", "Stříbrný amulet", "Amulette d'argent", "Silberamulett",
      "Amuleto d'argento", "Srebrny amulet", "Strieborný amulet", "Amuleto de plata"),
    A("bone_banner", "FURTSKILL", 2, "MISC", [],
      "Bone Banner", "Костяное знамя", "Kostěná korouhev", "Bannière d'os", "Knochenbanner", "Stendardo d'ossa",
      "Kościany sztandar", "Kostená zástava", "Estandarte de hueso"),
    # ---- Level 3: major artifacts
    A("blade_of_heroes", "FURTSKILL", 3, "HANDS", [("ATTACK", 3), ("MORALE", 1)],
      "Blade of Heroes", "Клинок героев", "Čepel hrdinů", "Lame des héros", "Heldenklinge", "Lama degli eroi",
      "Ostrze bohaterów", "Čepeľ hrdinov", "Hoja de los héroes"),
    A("dragonscale_shield", "FURTSKILL", 3, "HANDS", [("DEFENCE", 3), ("RES_FIRE", 20)],
      "Dragonscale Shield", "Щит из драконьей чешуи", "Štít z dračích šupin", "Bouclier en écailles de dragon",
      "Drachenschuppenschild", "Scudo di scaglie di drago", "Tarcza ze smoczych łusek", "Štít z dračích šupín",
      "Escudo de escamas de dragón"),
    A("archmages_staff", "FURTSKILL", 3, "HANDS", [("POWER", 3), ("SPELLDMG", 10)],
      "Archmage's Staff", "Посох архимага", "Hůl arcimága", "Bâton de l'archimage", "Stab des Erzmagiers",
      "Bastone dell'arcimago", "Kostur arcymaga", "Palica arcimága", "Bastón del archimago"),
    A("crown_of_insight", "FURTSKILL", 3, "HEAD", [("KNOWLEDGE", 3), ("INTELLIGENCE", 25)],
      "Crown of Insight", "Корона прозрения", "Koruna prozření", "Couronne de clairvoyance", "Krone der Einsicht",
      "Corona della perspicacia", "Korona wglądu", "Koruna prezretia", "Corona de la perspicacia"),
    A("mithril_hauberk", "FURTSKILL", 3, "TORSO", [("DEFENCE", 3), ("ARMORER", 10)],
      "Mithril Hauberk", "Мифриловый хауберк", "Mithrilová drátěná košile", "Haubert de mithril",
      "Mithrilharnisch", "Usbergo di mithril", "Mithrilowa kolczuga", "Mitrilová drôtená košeľa",
      "Loriga de mitril"),
    A("sphere_of_silence", "NEGSPHERE", 3, "MISC", [],
      "Sphere of Silence", "Сфера безмолвия", "Koule ticha", "Sphère de silence", "Sphäre der Stille",
      "Sfera del silenzio", "Sfera ciszy", "Guľa ticha", "Esfera del silencio"),
    A("chains_of_war", "SHOFWAR", 3, "NECK", [],
      "Chains of War", "Цепи войны", "Řetězy války", "Chaînes de guerre", "Ketten des Krieges",
      "Catene della guerra", "Łańcuchy wojny", "Reťaze vojny", "Cadenas de la guerra"),
    A("marksmans_crossbow", "FASTCROSSBOW", 3, "HANDS", [],
      "Marksman's Crossbow", "Арбалет стрелка", "Střelcova kuše", "Arbalète du tireur d'élite",
      "Scharfschützenarmbrust", "Balestra del tiratore", "Kusza strzelca wyborowego", "Strelcova kuša",
      "Ballesta del tirador"),
    A("shadow_blade", "CURSWORD", 3, "HANDS", [],
      "Shadow Blade", "Клинок тени", "Stínová čepel", "Lame de l'ombre", "Schattenklinge", "Lama dell'ombra",
      "Ostrze cienia", "Tieňová čepeľ", "Hoja de sombra"),
    A("orb_of_storms", "MAGICSPHERE", 3, "MISC", [],
      "Orb of Storms", "Сфера бурь", "Koule bouří", "Orbe des tempêtes", "Sturmkugel", "Globo delle tempeste",
      "Kula burz", "Guľa búrok", "Orbe de las tormentas", school="AIR"),
    A("orb_of_quakes", "MAGICSPHERE", 3, "MISC", [],
      "Orb of Quakes", "Сфера землетрясений", "Koule zemětřesení", "Orbe des séismes", "Bebenkugel",
      "Globo dei terremoti", "Kula wstrząsów", "Guľa zemetrasení", "Orbe de los terremotos", school="EARTH"),
    A("orb_of_flames", "MAGICSPHERE", 3, "MISC", [],
      "Orb of Flames", "Сфера пламени", "Koule plamenů", "Orbe des flammes", "Flammenkugel", "Globo delle fiamme",
      "Kula płomieni", "Guľa plameňov", "Orbe de las llamas", school="FIRE"),
    A("orb_of_frost", "MAGICSPHERE", 3, "MISC", [],
      "Orb of Frost", "Сфера стужи", "Koule mrazu", "Orbe du givre", "Frostkugel", "Globo del gelo",
      "Kula mrozu", "Guľa mrazu", "Orbe de la escarcha", school="WATER"),
    A("seven_league_boots", "FURTSKILL", 3, "FEET", [("ACTPTS", 18), ("PATHFINDING", 25)],
      "Seven-League Boots", "Семимильные сапоги", "Sedmimílové boty", "Bottes de sept lieues",
      "Siebenmeilenstiefel", "Stivali delle sette leghe", "Siedmiomilowe buty", "Sedemmíľové čižmy",
      "Botas de siete leguas"),
    A("ring_of_wizardry", "FURTSKILL", 3, "FINGERS", [("SORCERY", 10), ("MANAPTS", 4)],
      "Ring of Wizardry", "Кольцо чародейства", "Prsten čarodějnictví", "Anneau de sorcellerie",
      "Ring der Zauberei", "Anello della stregoneria", "Pierścień czarnoksięstwa", "Prsteň čarodejníctva",
      "Anillo de hechicería"),
    A("guardians_mantle", "FURTSKILL", 3, "SHOULDERS", [("RESIST", 10)],
      "Guardian's Mantle", "Мантия стража", "Plášť strážce", "Manteau du gardien", "Mantel des Wächters",
      "Manto del guardiano", "Płaszcz strażnika", "Plášť strážcu", "Manto del guardián"),
    # ---- Level 4: relics
    A("sword_of_kings", "FURTSKILL", 4, "HANDS", [("ATTACK", 5), ("OFFENCE", 10)],
      "Sword of Kings", "Меч королей", "Meč králů", "Épée des rois", "Schwert der Könige", "Spada dei re",
      "Miecz królów", "Meč kráľov", "Espada de los reyes"),
    A("aegis_of_dawn", "FURTSKILL", 4, "HANDS", [("DEFENCE", 5), ("SHIELD", 15)],
      "Aegis of Dawn", "Эгида рассвета", "Egida úsvitu", "Égide de l'aube", "Ägis der Morgenröte",
      "Egida dell'alba", "Egida świtu", "Egida úsvitu", "Égida del alba"),
    A("staff_of_the_ancients", "FURTSKILL", 4, "HANDS", [("POWER", 5), ("SORCERY", 15)],
      "Staff of the Ancients", "Посох древних", "Hůl pradávných", "Bâton des anciens", "Stab der Alten",
      "Bastone degli antichi", "Kostur pradawnych", "Palica pradávnych", "Bastón de los antiguos"),
    A("tome_of_ages", "FURTSKILL", 4, "MISC", [("KNOWLEDGE", 5), ("LEARNING", 10)],
      "Tome of Ages", "Фолиант веков", "Foliant věků", "Tome des âges", "Foliant der Zeitalter", "Tomo delle ere",
      "Księga wieków", "Foliant vekov", "Tomo de las eras"),
    A("celestial_armour", "FURTSKILL", 4, "TORSO", [("DEFENCE", 4), ("ARMORER", 15), ("RESIST", 10)],
      "Celestial Armour", "Небесные доспехи", "Nebeská zbroj", "Armure céleste", "Himmelsrüstung",
      "Armatura celeste", "Niebiańska zbroja", "Nebeská zbroj", "Armadura celestial"),
    A("helm_of_command", "FURTSKILL", 4, "HEAD", [("ATTACK", 2), ("DEFENCE", 2), ("MORALE", 2)],
      "Helm of Command", "Шлем полководца", "Přilba velitele", "Heaume du commandement", "Helm des Befehls",
      "Elmo del comando", "Hełm dowódcy", "Prilba veliteľa", "Yelmo del mando"),
    A("wanderers_boots", "FURTSKILL", 4, "FEET", [("ACTPTS", 24), ("LOGISTICS", 10)],
      "Wanderer's Boots", "Сапоги странника", "Boty tuláka", "Bottes du vagabond", "Stiefel des Wanderers",
      "Stivali del viandante", "Buty wędrowca", "Čižmy tuláka", "Botas del vagabundo"),
    A("dragon_eye_amulet", "FURTSKILL", 4, "NECK", [("POWER", 2), ("KNOWLEDGE", 2), ("SPELLDMG", 10)],
      "Dragon-Eye Amulet", "Амулет драконьего глаза", "Amulet dračího oka", "Amulette œil-de-dragon",
      "Drachenaugen-Amulett", "Amuleto occhio di drago", "Amulet smoczego oka", "Amulet dračieho oka",
      "Amuleto de ojo de dragón"),
    A("ring_of_fortune", "FURTSKILL", 4, "FINGERS", [("LUCK", 3)],
      "Ring of Fortune", "Кольцо фортуны", "Prsten štěstěny", "Anneau de fortune", "Ring des Glücks",
      "Anello della fortuna", "Pierścień fortuny", "Prsteň šťasteny", "Anillo de la fortuna"),
    A("horn_of_plenty", "FURTSKILL", 4, "MISC", [("MIN_GOLD", 500), ("MIN_ORE", 1), ("MIN_WOOD", 1)],
      "Horn of Plenty", "Рог изобилия", "Roh hojnosti", "Corne d'abondance", "Füllhorn", "Cornucopia",
      "Róg obfitości", "Roh hojnosti", "Cuerno de la abundancia"),
    A("cowl_of_the_grave", "FURTSKILL", 4, "HEAD", [("NECROMANCY", 10), ("POWER", 1)],
      "Cowl of the Grave", "Капюшон могилы", "Kápě hrobu", "Capuche du tombeau", "Grabeskapuze",
      "Cappuccio della tomba", "Kaptur grobu", "Kapucňa hrobu", "Capucha de la tumba"),
    A("titans_greaves", "FURTSKILL", 4, "LEGS", [("DEFENCE", 2), ("HITS", 2)],
      "Titan's Greaves", "Поножи титана", "Titánovy holenice", "Jambières du titan", "Beinschienen des Titanen",
      "Schinieri del titano", "Nagolenniki tytana", "Titanove chrániče holení", "Grebas del titán"),
    A("mantle_of_the_elements", "FURTSKILL", 4, "SHOULDERS",
      [("RES_AIR", 15), ("RES_EARTH", 15), ("RES_FIRE", 15), ("RES_WATER", 15)],
      "Mantle of the Elements", "Мантия стихий", "Plášť živlů", "Manteau des éléments", "Mantel der Elemente",
      "Manto degli elementi", "Płaszcz żywiołów", "Plášť živlov", "Manto de los elementos"),
]

# Further-skill artifacts that strengthen the creatures of one type: (creature, bonus, amount).
CREATURE_BONUS = {
    "peasants_pitchfork": ("PEASANT", "CREAT_ATTACK", 2),
    "bone_banner": ("SKELETON", "CREAT_DEFENCE", 3),
}
# What a wearer needs: (hero level, secondary skill or None).
REQUIREMENTS = {
    "sword_of_kings": (10, None),
    "staff_of_the_ancients": (10, None),
    "cowl_of_the_grave": (0, "NECROMANCY"),
}

# Names of the further skills in descriptions ("Attack +2", "Archery +5%").
EFFECT_NAMES = {
    "ATTACK": (False, texts("Attack", "Атака", "Útok", "Attaque", "Angriff", "Attacco", "Atak", "Útok", "Ataque")),
    "DEFENCE": (False, texts("Defence", "Защита", "Obrana", "Défense", "Verteidigung", "Difesa", "Obrona", "Obrana",
                             "Defensa")),
    "POWER": (False, texts("Spell power", "Сила магии", "Síla magie", "Puissance", "Zauberkraft", "Potere magico",
                           "Moc magiczna", "Sila mágie", "Poder mágico")),
    "KNOWLEDGE": (False, texts("Knowledge", "Знания", "Vědění", "Savoir", "Wissen", "Conoscenza", "Wiedza",
                               "Vedenie", "Conocimiento")),
    "ACTPTS": (False, texts("Movement points", "Очки хода", "Body pohybu", "Points de mouvement",
                            "Bewegungspunkte", "Punti movimento", "Punkty ruchu", "Body pohybu",
                            "Puntos de movimiento")),
    "LOGISTICS": (True, texts("Movement on land", "Передвижение по суше", "Pohyb po souši",
                              "Déplacement sur terre", "Bewegung an Land", "Movimento via terra", "Ruch po lądzie",
                              "Pohyb po súši", "Movimiento por tierra")),
    "PATHFINDING": (True, texts("Pathfinding", "Поиск пути", "Hledání cest", "Orientation", "Pfadfinder",
                                "Orientamento", "Znajdowanie ścieżek", "Hľadanie ciest", "Orientación")),
    "SCOUTING": (False, texts("Sight radius", "Радиус обзора", "Dohled", "Rayon de vue", "Sichtweite",
                              "Raggio visivo", "Zasięg widzenia", "Dohľad", "Radio de visión")),
    "LEARNING": (True, texts("Experience", "Опыт", "Zkušenosti", "Expérience", "Erfahrung", "Esperienza",
                             "Doświadczenie", "Skúsenosti", "Experiencia")),
    "NECROMANCY": (True, texts("Necromancy", "Некромантия", "Nekromancie", "Nécromancie", "Nekromantie",
                               "Negromanzia", "Nekromancja", "Nekromancia", "Nigromancia")),
    "SORCERY": (True, texts("Sorcery", "Волшебство", "Čarodějnictví", "Sorcellerie", "Zauberei", "Stregoneria",
                            "Czarnoksięstwo", "Čarodejníctvo", "Hechicería")),
    "MANAPTS": (False, texts("Mana per day", "Мана в день", "Mana za den", "Mana par jour", "Mana pro Tag",
                             "Mana al giorno", "Mana na dzień", "Mana za deň", "Maná por día")),
    "INTELLIGENCE": (True, texts("Maximum mana", "Максимум маны", "Maximum many", "Mana maximale",
                                 "Maximales Mana", "Mana massimo", "Maksymalna mana", "Maximum many",
                                 "Maná máximo")),
    "RES_AIR": (True, texts("Air resistance", "Защита от магии воздуха", "Odolnost vůči vzduchu",
                            "Résistance à l'air", "Luftresistenz", "Resistenza all'aria",
                            "Odporność na powietrze", "Odolnosť voči vzduchu", "Resistencia al aire")),
    "RES_EARTH": (True, texts("Earth resistance", "Защита от магии земли", "Odolnost vůči zemi",
                              "Résistance à la terre", "Erdresistenz", "Resistenza alla terra",
                              "Odporność na ziemię", "Odolnosť voči zemi", "Resistencia a la tierra")),
    "RES_FIRE": (True, texts("Fire resistance", "Защита от магии огня", "Odolnost vůči ohni",
                             "Résistance au feu", "Feuerresistenz", "Resistenza al fuoco", "Odporność na ogień",
                             "Odolnosť voči ohňu", "Resistencia al fuego")),
    "RES_WATER": (True, texts("Water resistance", "Защита от магии воды", "Odolnost vůči vodě",
                              "Résistance à l'eau", "Wasserresistenz", "Resistenza all'acqua",
                              "Odporność na wodę", "Odolnosť voči vode", "Resistencia al agua")),
    "ARCHERY": (True, texts("Archery", "Стрельба", "Lukostřelba", "Tir à l'arc", "Bogenschießen",
                            "Tiro con l'arco", "Łucznictwo", "Lukostreľba", "Tiro con arco")),
    "OFFENCE": (True, texts("Offence", "Нападение", "Útočnost", "Offensive", "Offensive", "Offensiva",
                            "Ofensywa", "Útočnosť", "Ofensiva")),
    "ARMORER": (True, texts("Armourer", "Доспехи", "Zbrojíř", "Armurier", "Rüstmeister", "Armaiolo", "Płatnerz",
                            "Zbrojár", "Armero")),
    "SHIELD": (True, texts("Protection from blows", "Защита от ударов", "Ochrana před údery",
                           "Protection contre les coups", "Schutz vor Hieben", "Protezione dai colpi",
                           "Ochrona przed ciosami", "Ochrana pred údermi", "Protección contra golpes")),
    "AIRSHIELD": (True, texts("Protection from missiles", "Защита от стрел", "Ochrana před střelami",
                              "Protection contre les projectiles", "Schutz vor Geschossen",
                              "Protezione dai proiettili", "Ochrona przed pociskami", "Ochrana pred strelami",
                              "Protección contra proyectiles")),
    "RESIST": (True, texts("Magic resistance", "Сопротивление магии", "Odolnost vůči magii",
                           "Résistance à la magie", "Magieresistenz", "Resistenza alla magia",
                           "Odporność na magię", "Odolnosť voči mágii", "Resistencia a la magia")),
    "HITS": (False, texts("Creature health", "Здоровье существ", "Životy bytostí", "Santé des créatures",
                          "Lebenspunkte der Kreaturen", "Salute delle creature", "Zdrowie stworzeń",
                          "Životy bytostí", "Salud de las criaturas")),
    "MORALE": (False, texts("Morale", "Боевой дух", "Morálka", "Moral", "Moral", "Morale", "Morale", "Morálka",
                            "Moral")),
    "LUCK": (False, texts("Luck", "Удача", "Štěstí", "Chance", "Glück", "Fortuna", "Szczęście", "Šťastie",
                          "Suerte")),
    "SPELLDMG": (True, texts("Spell damage", "Урон от заклинаний", "Poškození kouzly", "Dégâts des sorts",
                             "Zauberschaden", "Danni magici", "Obrażenia od czarów", "Poškodenie kúzlami",
                             "Daño de hechizos")),
    "SEAFARING": (True, texts("Movement at sea", "Передвижение по морю", "Pohyb po moři", "Déplacement en mer",
                              "Bewegung auf See", "Movimento in mare", "Ruch po morzu", "Pohyb po mori",
                              "Movimiento por mar")),
    "MIN_GOLD": (False, texts("Gold per day", "Золото в день", "Zlato za den", "Or par jour", "Gold pro Tag",
                              "Oro al giorno", "Złoto na dzień", "Zlato za deň", "Oro por día")),
    "MIN_ORE": (False, texts("Ore per day", "Руда в день", "Ruda za den", "Minerai par jour", "Erz pro Tag",
                             "Minerale al giorno", "Ruda na dzień", "Ruda za deň", "Mineral por día")),
    "MIN_WOOD": (False, texts("Wood per day", "Дерево в день", "Dřevo za den", "Bois par jour", "Holz pro Tag",
                              "Legno al giorno", "Drewno na dzień", "Drevo za deň", "Madera por día")),
}

# Descriptions of the kinds that act by their kind, and of the creature bonuses.
KIND_DESCRIPTIONS = {
    "ICEAMULET": texts(
        "Enemy creatures lose 2 speed in the battles of its wearer.",
        "В битвах владельца вражеские существа теряют 2 скорости.",
        "V bitvách nositele ztrácejí nepřátelské bytosti 2 body rychlosti.",
        "Dans les batailles de son porteur, les créatures ennemies perdent 2 de vitesse.",
        "In den Schlachten seines Trägers verlieren feindliche Kreaturen 2 Tempo.",
        "Nelle battaglie di chi lo indossa le creature nemiche perdono 2 di velocità.",
        "W bitwach noszącego wrogie stworzenia tracą 2 punkty szybkości.",
        "V bitkách nositeľa strácajú nepriateľské bytosti 2 body rýchlosti.",
        "En las batallas de su portador las criaturas enemigas pierden 2 de velocidad."),
    "ARROWS": texts(
        "The shooters of its wearer never run out of arrows.",
        "Стрелки владельца никогда не остаются без стрел.",
        "Střelcům nositele nikdy nedojdou šípy.",
        "Les tireurs de son porteur ne manquent jamais de flèches.",
        "Den Schützen seines Trägers gehen nie die Pfeile aus.",
        "I tiratori di chi lo possiede non restano mai senza frecce.",
        "Strzelcom właściciela nigdy nie brakuje strzał.",
        "Strelcom nositeľa nikdy nedôjdu šípy.",
        "A los tiradores de su portador nunca se les acaban las flechas."),
    "FASTCROSSBOW": texts(
        "The shooters of its wearer lose no strength at long range.",
        "Стрелки владельца не теряют силы на дальней дистанции.",
        "Střelci nositele neztrácejí sílu na velkou vzdálenost.",
        "Les tireurs de son porteur ne perdent pas de force à longue portée.",
        "Die Schützen seines Trägers verlieren auf weite Entfernung keine Kraft.",
        "I tiratori di chi la impugna non perdono forza sulla lunga distanza.",
        "Strzelcy noszącego nie tracą siły na dużą odległość.",
        "Strelci nositeľa nestrácajú silu na veľkú vzdialenosť.",
        "Los tiradores de su portador no pierden fuerza a larga distancia."),
    "NEGSPHERE": texts(
        "No spell can be cast in a battle its wearer fights.",
        "В битве владельца нельзя творить заклинания.",
        "V bitvě nositele nelze sesílat kouzla.",
        "Aucun sort ne peut être lancé dans une bataille de son porteur.",
        "In einer Schlacht seines Trägers kann kein Zauber gewirkt werden.",
        "Nessun incantesimo può essere lanciato nelle battaglie di chi la possiede.",
        "W bitwie właściciela nie można rzucać czarów.",
        "V bitke nositeľa nemožno zosielať kúzla.",
        "No se puede lanzar ningún hechizo en una batalla de su portador."),
    "SHOFWAR": texts(
        "No one can flee from a battle its wearer fights.",
        "Из битвы владельца никто не может бежать.",
        "Z bitvy nositele nemůže nikdo uprchnout.",
        "Personne ne peut fuir une bataille de son porteur.",
        "Aus einer Schlacht seines Trägers kann niemand fliehen.",
        "Nessuno può fuggire da una battaglia di chi le porta.",
        "Z bitwy noszącego nikt nie może uciec.",
        "Z bitky nositeľa nemôže nikto utiecť.",
        "Nadie puede huir de una batalla de su portador."),
    "CURSWORD": texts(
        "Its wearer is hidden from the eyes of the other players.",
        "Скрывает владельца от глаз других игроков.",
        "Skrývá nositele před zraky ostatních hráčů.",
        "Cache son porteur aux yeux des autres joueurs.",
        "Verbirgt seinen Träger vor den Augen der anderen Spieler.",
        "Nasconde chi la impugna agli occhi degli altri giocatori.",
        "Ukrywa noszącego przed oczami innych graczy.",
        "Skrýva nositeľa pred zrakmi ostatných hráčov.",
        "Oculta a su portador de los ojos de los demás jugadores."),
}
SPHERE_DESCRIPTIONS = {
    "AIR": texts(
        "Spells of Air magic deal half again as much damage.",
        "Заклинания магии воздуха наносят в полтора раза больше урона.",
        "Kouzla magie vzduchu způsobují o polovinu větší poškození.",
        "Les sorts de magie de l'air infligent moitié plus de dégâts.",
        "Zauber der Luftmagie richten anderthalbfachen Schaden an.",
        "Gli incantesimi della magia dell'aria infliggono metà danni in più.",
        "Czary magii powietrza zadają o połowę większe obrażenia.",
        "Kúzla mágie vzduchu spôsobujú o polovicu väčšie poškodenie.",
        "Los hechizos de magia del aire causan la mitad más de daño."),
    "EARTH": texts(
        "Spells of Earth magic deal half again as much damage.",
        "Заклинания магии земли наносят в полтора раза больше урона.",
        "Kouzla magie země způsobují o polovinu větší poškození.",
        "Les sorts de magie de la terre infligent moitié plus de dégâts.",
        "Zauber der Erdmagie richten anderthalbfachen Schaden an.",
        "Gli incantesimi della magia della terra infliggono metà danni in più.",
        "Czary magii ziemi zadają o połowę większe obrażenia.",
        "Kúzla mágie zeme spôsobujú o polovicu väčšie poškodenie.",
        "Los hechizos de magia de la tierra causan la mitad más de daño."),
    "FIRE": texts(
        "Spells of Fire magic deal half again as much damage.",
        "Заклинания магии огня наносят в полтора раза больше урона.",
        "Kouzla magie ohně způsobují o polovinu větší poškození.",
        "Les sorts de magie du feu infligent moitié plus de dégâts.",
        "Zauber der Feuermagie richten anderthalbfachen Schaden an.",
        "Gli incantesimi della magia del fuoco infliggono metà danni in più.",
        "Czary magii ognia zadają o połowę większe obrażenia.",
        "Kúzla mágie ohňa spôsobujú o polovicu väčšie poškodenie.",
        "Los hechizos de magia del fuego causan la mitad más de daño."),
    "WATER": texts(
        "Spells of Water magic deal half again as much damage.",
        "Заклинания магии воды наносят в полтора раза больше урона.",
        "Kouzla magie vody způsobují o polovinu větší poškození.",
        "Les sorts de magie de l'eau infligent moitié plus de dégâts.",
        "Zauber der Wassermagie richten anderthalbfachen Schaden an.",
        "Gli incantesimi della magia dell'acqua infliggono metà danni in più.",
        "Czary magii wody zadają o połowę większe obrażenia.",
        "Kúzla mágie vody spôsobujú o polovicu väčšie poškodenie.",
        "Los hechizos de magia del agua causan la mitad más de daño."),
}
CREATURE_BONUS_DESCRIPTIONS = {
    "peasants_pitchfork": texts(
        "Peasants in its wearer's army get +2 attack.",
        "Крестьяне в армии владельца получают +2 к атаке.",
        "Sedláci v armádě nositele získávají +2 k útoku.",
        "Les paysans de l'armée de son porteur gagnent +2 en attaque.",
        "Bauern im Heer seines Trägers erhalten +2 Angriff.",
        "I contadini nell'esercito di chi lo impugna ottengono +2 all'attacco.",
        "Chłopi w armii noszącego otrzymują +2 do ataku.",
        "Sedliaci v armáde nositeľa získavajú +2 k útoku.",
        "Los campesinos del ejército de su portador obtienen +2 de ataque."),
    "bone_banner": texts(
        "Skeletons in its wearer's army get +3 defence.",
        "Скелеты в армии владельца получают +3 к защите.",
        "Kostlivci v armádě nositele získávají +3 k obraně.",
        "Les squelettes de l'armée de son porteur gagnent +3 en défense.",
        "Skelette im Heer seines Trägers erhalten +3 Verteidigung.",
        "Gli scheletri nell'esercito di chi lo porta ottengono +3 alla difesa.",
        "Szkielety w armii noszącego otrzymują +3 do obrony.",
        "Kostlivci v armáde nositeľa získavajú +3 k obrane.",
        "Los esqueletos del ejército de su portador obtienen +3 de defensa."),
}
REQUIRES_LEVEL = texts("Only a hero of level {n} or above can wear it.",
                       "Носить может только герой уровня {n} или выше.",
                       "Nosit jej může jen hrdina úrovně {n} nebo vyšší.",
                       "Seul un héros de niveau {n} ou plus peut le porter.",
                       "Nur ein Held ab Stufe {n} kann es tragen.",
                       "Solo un eroe di livello {n} o superiore può indossarlo.",
                       "Nosić go może tylko bohater poziomu {n} lub wyższego.",
                       "Nosiť ho môže iba hrdina úrovne {n} alebo vyššej.",
                       "Solo un héroe de nivel {n} o superior puede llevarlo.")
REQUIRES_SKILL = {
    "NECROMANCY": texts("Only a hero who knows Necromancy can wear it.",
                        "Носить может только герой, владеющий некромантией.",
                        "Nosit jej může jen hrdina, který ovládá nekromancii.",
                        "Seul un héros qui connaît la nécromancie peut le porter.",
                        "Nur ein Held, der Nekromantie beherrscht, kann es tragen.",
                        "Solo un eroe che conosce la negromanzia può indossarlo.",
                        "Nosić go może tylko bohater znający nekromancję.",
                        "Nosiť ho môže iba hrdina, ktorý ovláda nekromanciu.",
                        "Solo un héroe que conozca la nigromancia puede llevarlo."),
}


def art_name_key(art):
    return "ART_" + art["id"].upper()


def art_desc_key(art):
    return "ART_%s_DESC" % art["id"].upper()


def art_description(art):
    """The description in every language: what the artifact does, then what it asks of its
    wearer."""
    out = {}
    for code in LANGS:
        parts = []
        if art["kind"] == "FURTSKILL" and art["effects"]:
            effects = []
            for skill in FURTSKILL_ID:  # table order keeps descriptions stable
                if skill in art["effects"]:
                    percent, names = EFFECT_NAMES[skill]
                    effects.append("%s +%d%s" % (names[code], art["effects"][skill], "%" if percent else ""))
            parts.append(", ".join(effects) + ".")
        if art["id"] in CREATURE_BONUS_DESCRIPTIONS:
            parts.append(CREATURE_BONUS_DESCRIPTIONS[art["id"]][code])
        if art["kind"] in KIND_DESCRIPTIONS:
            parts.append(KIND_DESCRIPTIONS[art["kind"]][code])
        if art["kind"] == "MAGICSPHERE":
            parts.append(SPHERE_DESCRIPTIONS[art["school"]][code])
        level, skill = REQUIREMENTS.get(art["id"], (0, None))
        if level:
            parts.append(REQUIRES_LEVEL[code].replace("{n}", str(level)))
        if skill:
            parts.append(REQUIRES_SKILL[skill][code])
        out[code] = " ".join(parts)
    return out


# ---------------------------------------------------------------------------
# Ownerable constructions: the catalogue's prototypes (gen_catalogue_data.OWNERABLES),
# what they give their owner and how far the owner sees around them.
# ---------------------------------------------------------------------------

# (kind, further skills, scouting radius, message)
OWNERABLE_DESIGN = {
    "mine_gold": ("FURTSKILL", [("MIN_GOLD", 1000)], 2, texts(
        "The gold mine is yours: it brings 1000 gold a day.",
        "Золотой рудник ваш: он приносит 1000 золота в день.",
        "Zlatý důl je váš: přináší 1000 zlata denně.",
        "La mine d'or est à vous : elle rapporte 1000 pièces d'or par jour.",
        "Die Goldmine gehört Euch: Sie bringt 1000 Gold am Tag.",
        "La miniera d'oro è vostra: rende 1000 monete d'oro al giorno.",
        "Kopalnia złota jest twoja: przynosi 1000 sztuk złota dziennie.",
        "Zlatá baňa je vaša: prináša 1000 zlata denne.",
        "La mina de oro es vuestra: produce 1000 de oro al día.")),
    "mine_ore": ("FURTSKILL", [("MIN_ORE", 2)], 2, texts(
        "The ore mine is yours: it brings 2 ore a day.",
        "Рудник ваш: он приносит 2 руды в день.",
        "Rudný důl je váš: přináší 2 rudy denně.",
        "La mine de minerai est à vous : elle rapporte 2 minerais par jour.",
        "Die Erzmine gehört Euch: Sie bringt 2 Erz am Tag.",
        "La miniera di minerale è vostra: rende 2 di minerale al giorno.",
        "Kopalnia rudy jest twoja: przynosi 2 rudy dziennie.",
        "Rudná baňa je vaša: prináša 2 rudy denne.",
        "La mina de mineral es vuestra: produce 2 de mineral al día.")),
    "sawmill": ("FURTSKILL", [("MIN_WOOD", 2)], 2, texts(
        "The sawmill is yours: it brings 2 wood a day.",
        "Лесопилка ваша: она приносит 2 дерева в день.",
        "Pila je vaše: přináší 2 dřeva denně.",
        "La scierie est à vous : elle rapporte 2 bois par jour.",
        "Das Sägewerk gehört Euch: Es bringt 2 Holz am Tag.",
        "La segheria è vostra: rende 2 di legno al giorno.",
        "Tartak jest twój: przynosi 2 drewna dziennie.",
        "Píla je vaša: prináša 2 dreva denne.",
        "El aserradero es vuestro: produce 2 de madera al día.")),
    "alchemist_lab": ("FURTSKILL", [("MIN_MERCURY", 1)], 2, texts(
        "The alchemist's lab is yours: it brings 1 mercury a day.",
        "Лаборатория алхимика ваша: она приносит 1 ртуть в день.",
        "Alchymistova dílna je vaše: přináší 1 rtuť denně.",
        "Le laboratoire de l'alchimiste est à vous : il rapporte 1 mercure par jour.",
        "Das Alchemistenlabor gehört Euch: Es bringt 1 Quecksilber am Tag.",
        "Il laboratorio dell'alchimista è vostro: rende 1 di mercurio al giorno.",
        "Pracownia alchemika jest twoja: przynosi 1 rtęć dziennie.",
        "Alchymistova dielňa je vaša: prináša 1 ortuť denne.",
        "El laboratorio del alquimista es vuestro: produce 1 de mercurio al día.")),
    "mine_gems": ("FURTSKILL", [("MIN_GEMS", 1)], 2, texts(
        "The gem mine is yours: it brings 1 gem a day.",
        "Самоцветный рудник ваш: он приносит 1 самоцвет в день.",
        "Důl na drahokamy je váš: přináší 1 drahokam denně.",
        "La mine de gemmes est à vous : elle rapporte 1 gemme par jour.",
        "Die Edelsteinmine gehört Euch: Sie bringt 1 Edelstein am Tag.",
        "La miniera di gemme è vostra: rende 1 gemma al giorno.",
        "Kopalnia klejnotów jest twoja: przynosi 1 klejnot dziennie.",
        "Baňa na drahokamy je vaša: prináša 1 drahokam denne.",
        "La mina de gemas es vuestra: produce 1 gema al día.")),
    "mine_crystal": ("FURTSKILL", [("MIN_CRYSTAL", 1)], 2, texts(
        "The crystal mine is yours: it brings 1 crystal a day.",
        "Кристальный рудник ваш: он приносит 1 кристалл в день.",
        "Krystalový důl je váš: přináší 1 krystal denně.",
        "La mine de cristal est à vous : elle rapporte 1 cristal par jour.",
        "Die Kristallmine gehört Euch: Sie bringt 1 Kristall am Tag.",
        "La miniera di cristalli è vostra: rende 1 cristallo al giorno.",
        "Kopalnia kryształów jest twoja: przynosi 1 kryształ dziennie.",
        "Kryštálová baňa je vaša: prináša 1 kryštál denne.",
        "La mina de cristal es vuestra: produce 1 cristal al día.")),
    "mine_sulfur": ("FURTSKILL", [("MIN_SULFUR", 1)], 2, texts(
        "The sulfur mine is yours: it brings 1 sulfur a day.",
        "Серный рудник ваш: он приносит 1 серу в день.",
        "Sirný důl je váš: přináší 1 síru denně.",
        "La mine de soufre est à vous : elle rapporte 1 soufre par jour.",
        "Die Schwefelmine gehört Euch: Sie bringt 1 Schwefel am Tag.",
        "La miniera di zolfo è vostra: rende 1 di zolfo al giorno.",
        "Kopalnia siarki jest twoja: przynosi 1 siarkę dziennie.",
        "Sírna baňa je vaša: prináša 1 síru denne.",
        "La mina de azufre es vuestra: produce 1 de azufre al día.")),
    "lighthouse": ("FURTSKILL", [("SEAFARING", 20)], 6, texts(
        "The lighthouse is yours: your ships sail farther each day.",
        "Маяк ваш: ваши корабли проплывают больше за день.",
        "Maják je váš: vaše lodě doplují každý den dál.",
        "Le phare est à vous : vos navires vont plus loin chaque jour.",
        "Der Leuchtturm gehört Euch: Eure Schiffe segeln jeden Tag weiter.",
        "Il faro è vostro: le vostre navi vanno più lontano ogni giorno.",
        "Latarnia jest twoja: twoje statki płyną dalej każdego dnia.",
        "Maják je váš: vaše lode doplávajú každý deň ďalej.",
        "El faro es vuestro: vuestros barcos navegan más lejos cada día.")),
    "watchtower": ("BASIC", [], 10, texts(
        "The watchtower is yours: its guards watch the land far around.",
        "Сторожевая башня ваша: её стража видит далеко вокруг.",
        "Strážní věž je vaše: její stráže vidí daleko do kraje.",
        "La tour de guet est à vous : ses gardes surveillent les terres alentour.",
        "Der Wachturm gehört Euch: Seine Wachen überblicken das Land weit und breit.",
        "La torre di guardia è vostra: le sue sentinelle vedono lontano.",
        "Wieża strażnicza jest twoja: jej straż widzi daleko wokół.",
        "Strážna veža je vaša: jej stráže vidia ďaleko do kraja.",
        "La atalaya es vuestra: sus guardias vigilan la tierra a lo lejos.")),
}
OWNERABLE_NAMES = {
    "mine_gold": texts("Gold Mine", "Золотой рудник", "Zlatý důl", "Mine d'or", "Goldmine", "Miniera d'oro",
                       "Kopalnia złota", "Zlatá baňa", "Mina de oro"),
    "mine_ore": texts("Ore Mine", "Рудник", "Rudný důl", "Mine de minerai", "Erzmine", "Miniera di minerale",
                      "Kopalnia rudy", "Rudná baňa", "Mina de mineral"),
    "sawmill": texts("Sawmill", "Лесопилка", "Pila", "Scierie", "Sägewerk", "Segheria", "Tartak", "Píla",
                     "Aserradero"),
    "alchemist_lab": texts("Alchemist's Lab", "Лаборатория алхимика", "Alchymistova dílna",
                           "Laboratoire de l'alchimiste", "Alchemistenlabor", "Laboratorio dell'alchimista",
                           "Pracownia alchemika", "Alchymistova dielňa", "Laboratorio del alquimista"),
    "mine_gems": texts("Gem Mine", "Самоцветный рудник", "Důl na drahokamy", "Mine de gemmes", "Edelsteinmine",
                       "Miniera di gemme", "Kopalnia klejnotów", "Baňa na drahokamy", "Mina de gemas"),
    "mine_crystal": texts("Crystal Mine", "Кристальный рудник", "Krystalový důl", "Mine de cristal",
                          "Kristallmine", "Miniera di cristalli", "Kopalnia kryształów", "Kryštálová baňa",
                          "Mina de cristal"),
    "mine_sulfur": texts("Sulfur Mine", "Серный рудник", "Sirný důl", "Mine de soufre", "Schwefelmine",
                         "Miniera di zolfo", "Kopalnia siarki", "Sírna baňa", "Mina de azufre"),
    "lighthouse": texts("Lighthouse", "Маяк", "Maják", "Phare", "Leuchtturm", "Faro", "Latarnia morska", "Maják",
                        "Faro"),
    "watchtower": texts("Watchtower", "Сторожевая башня", "Strážní věž", "Tour de guet", "Wachturm",
                        "Torre di guardia", "Wieża strażnicza", "Strážna veža", "Atalaya"),
}


def own_name_key(ident):
    return "OWN_" + ident.upper()


def own_msg_key(ident):
    return "OWN_%s_MSG" % ident.upper()


def flag_offsets(ident):
    """Where the owner's flag stands on the picture, by scale: on the picture's roof, a
    quarter of its width left of its middle. The picture stands on its cell's centre
    (gen_spriteset.foot_anchor)."""
    foot = dict((o[0], o[1]) for o in catalogue.OWNERABLES)[ident]
    w, h = catalogue.CNST_PICTURE[foot]
    x2, y2 = -(w // 4), (47 + 1) // 2 - h
    one = (datagen.round_ratio(x2, 40, 96), datagen.round_ratio(y2, 19, 47))
    return {"anchor1x": one, "anchor2x": (x2, y2), "anchor4x": (2 * x2, 2 * y2)}


# ---------------------------------------------------------------------------
# Combat obstacles: (name, size in cells, layer, size of the picture at 2x, colour,
# surfaces). Every battle surface has some.
# ---------------------------------------------------------------------------

OBSTACLES = [
    ("rock", 1, "OBJECT", (44, 36), "8a8a8a",
     ["SAND", "DIRT", "GRASS", "WASTELAND", "DESERT", "SNOW", "NDESERT", "NWASTELAND", "MUD"]),
    ("boulders", 2, "OBJECT", (84, 44), "7a7a7a", ["DIRT", "GRASS", "WASTELAND", "NWASTELAND", "SNOW"]),
    ("oak", 1, "OBJECT", (44, 64), "2f7a2a", ["GRASS", "DIRT"]),
    ("pine", 1, "OBJECT", (40, 68), "1f5a2a", ["GRASS", "SNOW"]),
    ("dead_tree", 1, "OBJECT", (40, 60), "6a5030", ["SWAMP", "WASTELAND", "NWASTELAND", "MUD", "LAVA"]),
    ("fallen_log", 2, "OBJECT", (84, 28), "7a5a3a", ["GRASS", "DIRT", "SWAMP", "MUD"]),
    ("bush", 1, "PLANTS", (40, 30), "3a8a34", ["GRASS", "DIRT", "SAND", "SWAMP"]),
    ("cactus", 1, "OBJECT", (30, 48), "4a8a3a", ["DESERT", "NDESERT", "SAND"]),
    ("dune", 2, "GROUND", (88, 30), "e0c880", ["DESERT", "NDESERT", "SAND"]),
    ("crater", 2, "GROUND", (84, 32), "4a3a2a", ["LAVA", "WASTELAND", "NWASTELAND"]),
    ("lava_pool", 1, "GROUND", (48, 24), "e05020", ["LAVA"]),
    ("lava_rock", 1, "OBJECT", (44, 36), "5a2a20", ["LAVA"]),
    ("ice_block", 1, "OBJECT", (40, 40), "c8e0f0", ["SNOW"]),
    ("snowdrift", 2, "GROUND", (84, 26), "e4e8f4", ["SNOW"]),
    ("bog", 2, "GROUND", (84, 28), "3e5a3a", ["SWAMP", "MUD"]),
    ("reeds", 1, "PLANTS", (36, 36), "7a8a3a", ["SWAMP"]),
    ("puddle", 1, "GROUND", (48, 22), "5a4a3a", ["MUD"]),
    ("bones", 1, "GROUND", (44, 20), "d8d0b8", ["DESERT", "WASTELAND", "LAVA"]),
    ("pillar", 1, "OBJECT", (24, 64), "c0c0c8", ["PAVEMENT"]),
    ("broken_statue", 1, "OBJECT", (32, 56), "b0b0b8", ["PAVEMENT"]),
    ("rubble", 2, "GROUND", (84, 28), "9a9aa0", ["PAVEMENT"]),
    ("driftwood", 1, "OBJECT", (48, 20), "8a6a40", ["WATER"]),
    ("reef", 2, "OBJECT", (84, 30), "6a6050", ["WATER"]),
]


def obstacle_offset4x(size2x):
    """The 4x drawing offset: the picture's bottom centre on the obstacle's first cell."""
    w, h = size2x[0] * 2, size2x[1] * 2
    return (-(w // 2), -(h - h // 8))


# ---------------------------------------------------------------------------
# Path elements: (id, type, pass value, layer, colour, ambient sounds, name). Roads are
# cheaper than any surface (SURF_MOVE_COST is 5 to 11); rivers and walls block like the
# blocked cells of the avatars (-3).
# ---------------------------------------------------------------------------

PATH_ELEMENTS = [
    ("road_dirt", "ROAD", 4, "GROUND", "a07848", [], texts(
        "Dirt Road", "Грунтовая дорога", "Polní cesta", "Chemin de terre", "Feldweg", "Strada sterrata",
        "Droga gruntowa", "Poľná cesta", "Camino de tierra")),
    ("road_stone", "ROAD", 3, "GROUND", "9a9aa0", [], texts(
        "Cobbled Road", "Мощёная дорога", "Dlážděná cesta", "Route pavée", "Pflasterstraße", "Strada lastricata",
        "Droga brukowana", "Dláždená cesta", "Camino empedrado")),
    ("river", "RIVER", -3, "GROUND", "3a7ad8", ["amb_river"], texts(
        "River", "Река", "Řeka", "Rivière", "Fluss", "Fiume", "Rzeka", "Rieka", "Río")),
    ("wall_stone", "WALL", -3, "OBJECT", "707070", [], texts(
        "Stone Wall", "Каменная стена", "Kamenná zeď", "Mur de pierre", "Steinmauer", "Muro di pietra",
        "Kamienny mur", "Kamenný múr", "Muro de piedra")),
]


def path_name_key(ident):
    return "PATH_" + ident.upper()


# ---------------------------------------------------------------------------
# Map-item sounds: (item type, ambient sounds, pick-up sounds); minerals take one pick-up
# sound per mineral.
# ---------------------------------------------------------------------------

MAP_ITEM_SOUNDS = [
    ("MINERAL", [], None),
    ("MANACRYSTAL", ["amb_manacrystal"], ["pickup_mana"]),
    ("CAMPFIRE", ["amb_campfire"], ["pickup_campfire"]),
    ("CHEST", [], ["pickup_chest", "pickup_chest2"]),
    ("ARTIFACT", [], ["pickup_artifact"]),
    ("SPELLSCROLL", [], ["pickup_scroll"]),
    ("LAMP", ["amb_lamp"], ["pickup_lamp"]),
    ("KEYGUARD", ["amb_keyguard"], []),
    ("SHIP", ["amb_waves"], []),
]


def mineral_pickup(mineral):
    return "pickup_" + mineral.lower()


# ---------------------------------------------------------------------------
# Sprites for tools/gen_spriteset.py
# ---------------------------------------------------------------------------

ARTIFACT_ICON_SIZE = (40, 40)
LEVEL_COLOURS = {1: "a0a0a0", 2: "40a0e0", 3: "a050d0", 4: "e0a020"}


def world_sprites():
    """Plain sprites in the PLAIN_SPRITES row format of tools/gen_spriteset.py: (group, sprite
    name, frame base, size at 2x, colour, shadow, atlas role)."""
    rows = []
    for art in ARTIFACTS:
        rows.append(("artifacts", art["id"], "art_" + art["id"], ARTIFACT_ICON_SIZE, LEVEL_COLOURS[art["level"]], 0,
                     "artifacts"))
    for name, _size, level, size2x, colour, _surfaces in OBSTACLES:
        rows.append(("obstacles", name, "obst_" + name, size2x, colour, 0 if level == "GROUND" else 1,
                     "decorations"))
    return rows


PORTRAIT_SIZE = (48, 48)
HERO_TYPE_COLOURS = {"KNIGHT": "c8a040", "BARBARIAN": "b05028", "WIZARD": "5070d0", "WARLOCK": "7030a0",
                     "SORCERESS": "30a090", "NECROMANCER": "505050", "VARIAG": "a03040"}


def portrait_name(hero_type, name):
    return "portraits/%s.png" % hero_id(hero_type, name)


def portrait_pictures():
    """The heroes' portraits as interface pictures of tools/gen_spriteset.py: (frame name, size
    of the standard sheet, shape, colour, label)."""
    return [(portrait_name(t, name), PORTRAIT_SIZE, "box", HERO_TYPE_COLOURS[t], name[:6])
            for t in HERO_TYPE_ID for name, _russian, _skills, _spells in HEROES[t]]


def path_element_sprites():
    """Path elements in the PATH_ELEMENTS row format of tools/gen_spriteset.py: (item id,
    chunk, road flag, colour, shadow). Every element has all 18 pieces, so none is an
    item with the road flag (which would stop at 16)."""
    return [(ident, "pathel_" + ident, False, colour, 1 if level == "OBJECT" else 0)
            for ident, _type, _pass, level, colour, _sounds, _name in PATH_ELEMENTS]


# ---------------------------------------------------------------------------
# Design checks
# ---------------------------------------------------------------------------


def check_design():
    # Castles: every size in both orientations, so every castle type gets eight shapes.
    assert sorted(CASTLE_LAYOUTS) == sorted((s, o) for s in ctlsize for o in (0, 1))

    for t in HERO_TYPE_ID:
        assert sum(PRIMARY_WEIGHTS[t]) == 100, t
        themes = SEC_THEMES[t]
        assert set(themes) <= set(SECSKILL_ID), t
        assert 1 <= len(ULTIMATE_BONUSES[t]) <= 7, t
        assert all(s in FURTSKILL_ID and a > 0 for s, a in ULTIMATE_BONUSES[t]), t
        for creature, lo, hi in initial_army(t):
            assert creature in CREAT_ID and 1 <= lo < hi, (t, creature)
        assert len(HEROES[t]) == 8, t
        for name, russian, skills, spells in HEROES[t]:
            assert re.fullmatch(r"[A-Z][a-z]+", name) and russian, name
            assert 1 <= len(skills) <= 2 and len({s for s, _ in skills}) == len(skills), name
            assert all(s in SECSKILL_ID and 0 <= lv <= 2 for s, lv in skills), name
            assert all(s in MAGIC_SPELL_ID for s in spells), name
            # Only necromancers raise the dead, and they all can.
            assert (t == "NECROMANCER") == any(s == "NECROMANCY" for s, _ in skills), name
    for t in HERO_TYPE_ID:
        weights = sec_weights(t)
        assert (weights["NECROMANCY"] > 0) == (t == "NECROMANCER"), t
        assert all(0 <= w <= 255 for w in weights.values()), t
    names = [h[0] for t in HERO_TYPE_ID for h in HEROES[t]]
    assert len(set(names)) == len(names), "hero names given twice"

    ids = [a["id"] for a in ARTIFACTS]
    assert len(set(ids)) == len(ids), "artifact ids given twice"
    for a in ARTIFACTS:
        assert re.fullmatch(r"[a-z][a-z_]*", a["id"]), a["id"]
        assert a["kind"] in ARTTYPE_ID and a["kind"] not in ("BASIC", "MONSTERSTAT"), a["id"]
        assert 1 <= a["level"] <= 4 and a["assign"] in ARTASSIGN_ID, a["id"]
        assert all(s in EFFECT_NAMES and v > 0 for s, v in a["effects"].items()), a["id"]
        assert (a["kind"] == "MAGICSPHERE") == (a["school"] is not None), a["id"]
        if a["kind"] == "FURTSKILL":
            assert a["effects"] or a["id"] in CREATURE_BONUS, a["id"] + ": a further-skill artifact that does nothing"
        else:
            assert not a["effects"], a["id"]
    for ident, (creature, bonus, amount) in CREATURE_BONUS.items():
        art = next(a for a in ARTIFACTS if a["id"] == ident)
        assert art["kind"] == "FURTSKILL" and creature in CREAT_ID and bonus in CREAT_BONUS_ID and amount > 0, ident
        assert ident in CREATURE_BONUS_DESCRIPTIONS, ident
    for ident, (level, skill) in REQUIREMENTS.items():
        assert ident in ids and 0 <= level <= 65535 and (skill is None or skill in REQUIRES_SKILL), ident
    # A full range: every kind the reader builds, every body place, every level well stocked.
    assert {a["kind"] for a in ARTIFACTS} == set(ARTTYPE_ID) - {"BASIC", "MONSTERSTAT"}
    assert {a["assign"] for a in ARTIFACTS} == set(ARTASSIGN_ID)
    assert {a["school"] for a in ARTIFACTS if a["school"]} == set(MAGSCHOOL_ID)
    for level in range(1, 5):
        assert sum(1 for a in ARTIFACTS if a["level"] == level) >= 12, level
    # Stronger levels give more: the summed primary skills of level n stay above level n - 1's.
    def primaries(a):
        return sum(a["effects"].get(s, 0) for s in PRSKILL_ID)
    for level in range(2, 5):
        best_below = max(primaries(a) for a in ARTIFACTS if a["level"] == level - 1)
        best = max(primaries(a) for a in ARTIFACTS if a["level"] == level)
        assert best > best_below, level

    own_ids = [o[0] for o in catalogue.OWNERABLES]
    assert sorted(OWNERABLE_DESIGN) == sorted(own_ids) == sorted(OWNERABLE_NAMES), "every catalogue ownerable"
    for ident, (kind, skills, scouting, _msg) in OWNERABLE_DESIGN.items():
        assert kind in OCNSTTYPE_ID and 1 <= scouting <= 255, ident
        assert (kind == "FURTSKILL") == bool(skills), ident
        assert all(s in FURTSKILL_ID and v > 0 for s, v in skills), ident
    # Every mineral has a source on the map.
    mined = {s for _, (k, skills, _, _) in OWNERABLE_DESIGN.items() for s, _ in skills}
    assert {"MIN_" + m for m in MINERAL_ID} <= mined, mined

    names = [o[0] for o in OBSTACLES]
    assert len(set(names)) == len(names) and len(OBSTACLES) <= 255
    for name, size, level, _size2x, _colour, surfaces in OBSTACLES:
        assert size in (1, 2) and level in SPRITE_LEVEL_ID, name
        assert surfaces and set(surfaces) <= set(SURF_TYPE_ID) and len(set(surfaces)) == len(surfaces), name
    for s in SURF_TYPE_ID:
        assert sum(1 for o in OBSTACLES if s in o[5]) >= 2, "surface %s has too few obstacles" % s

    pids = [p[0] for p in PATH_ELEMENTS]
    assert len(set(pids)) == len(pids) and len(pids) <= 256
    assert {p[1] for p in PATH_ELEMENTS} == set(PATH_ELEMENT_TYPE_ID)
    for ident, kind, passv, level, _colour, _sounds, _name in PATH_ELEMENTS:
        assert kind in PATH_ELEMENT_TYPE_ID and level in SPRITE_LEVEL_ID and -128 <= passv <= 127, ident
        if kind == "ROAD":
            assert 0 < passv < min(cost for _, cost in MOVE_COSTS_FOR_ROADS), ident + ": a road must be a shortcut"
    assert len(NEIGHBOUR_CONFIG_ID) == 18

    assert [m[0] for m in MAP_ITEM_SOUNDS] == MAP_ITEM_TYPE_ID


# The cheapest surfaces (tools/gen_core_data.py MOVE_COSTS, water aside): roads must beat them.
MOVE_COSTS_FOR_ROADS = [("PAVEMENT", 5), ("DIRT", 6), ("GRASS", 6)]


def sec_weights(hero_type):
    w = {s: BASE_SEC_WEIGHT for s in SECSKILL_ID}
    w["NECROMANCY"] = 0
    w.update(SEC_THEMES[hero_type])
    return w


# ---------------------------------------------------------------------------
# Documents
# ---------------------------------------------------------------------------


def document(root, what):
    return datagen.document(root, what, SCRIPT)


def build_castles():
    root = Node("Castles")
    root.note("One item per castle layout (size and orientation); each makes a prototype of every castle type, "
              "\"<castlename>_<id>\", and attaches the avatar \"<castlename>_<Avatar id>\" to the seven real types.")
    for size, orient in CASTLE_LAYOUTS:
        ident = layout_id(size, orient)
        item = root.add("Item", [("id", ident), ("size", size), ("orient", orient)])
        item.add("Avatar", [("id", ident), ("offset", "0,0")])
    return document(root, "The castle layouts")


def build_hero_skills():
    root = Node("HeroSkills")
    for t in HERO_TYPE_ID:
        e = root.add(t)
        pr = e.add("PrSkillsFreq")
        for skill, share in zip(PRSKILL_ID, PRIMARY_WEIGHTS[t]):
            pr.add(skill, [("share", share)])
        sec = e.add("SecSkillsFreq")
        weights = sec_weights(t)
        for skill in SECSKILL_ID:
            sec.add(skill, [("share", weights[skill])])
        ult = e.add("UltArtMod")
        for skill, amount in ULTIMATE_BONUSES[t]:
            ult.add(skill, [("amount", amount)])
        army = e.add("InitialArmy")
        for n, (creature, lo, hi) in enumerate(initial_army(t), 1):
            army.add("Creature%d" % n, [("type", creature), ("min", lo), ("max", hi)])
    return document(root, "Hero types: level-up weights, the ultimate artifact's bonuses, a new hero's army")


def build_heroes():
    root = Node("Heroes")
    for t in HERO_TYPE_ID:
        root.note(t.capitalize())
        for name, _russian, skills, spells in HEROES[t]:
            ident = hero_id(t, name)
            item = root.add("Item", [("id", ident), ("name", hero_name_key(name)), ("type", t),
                                     ("icon256", portrait_name(t, name))])
            item.add("Cost", [(m, HIRE_COST[m]) for m in MINERAL_ID if m in HIRE_COST])
            for skill, value in zip(PRSKILL_ID, START_PRIMARY[t]):
                if value:
                    item.add("FurtSkill", [("id", skill), ("value", value)])
            for skill, level in skills:
                item.add("SecSkill", [("id", skill), ("level", level)])
            for spell in spells:
                item.add("Spell", [("id", spell)])
    return document(root, "The heroes: eight of every hero type")


def build_artifacts():
    root = Node("Artifacts")
    for level in range(1, 5):
        root.note("Level %d" % level)
        for a in (a for a in ARTIFACTS if a["level"] == level):
            attrs = [("id", a["id"]), ("type", a["kind"]), ("name", art_name_key(a)), ("desc", art_desc_key(a)),
                     ("level", a["level"]), ("assign", a["assign"])]
            req_level, req_skill = REQUIREMENTS.get(a["id"], (0, None))
            if req_level:
                attrs.append(("reqlvl", req_level))
            if req_skill:
                attrs.append(("reqss", req_skill))
            if a["id"] in CREATURE_BONUS:
                creature, bonus, amount = CREATURE_BONUS[a["id"]]
                attrs += [("creatures", creature), (bonus, amount)]
            for skill in FURTSKILL_ID:
                if skill in a["effects"]:
                    attrs.append((skill, a["effects"][skill]))
            if a["school"]:
                attrs.append((a["school"], "1"))
            attrs.append(("icon", a["id"]))
            root.add("Item", attrs)
    return document(root, "Every artifact but the ultimate one, by level")


def build_ownerables():
    root = Node("Ownerables")
    for ident, *_rest in catalogue.OWNERABLES:
        kind, skills, scouting, _msg = OWNERABLE_DESIGN[ident]
        attrs = [("type", kind), ("id", ident), ("name", own_name_key(ident)), ("msg", own_msg_key(ident)),
                 ("msgIcn", ""), ("scouting", scouting)]
        attrs += [(s, v) for s, v in skills]
        item = root.add("Item", attrs)
        item.add("Avatar", [("id", "own_" + ident), ("offset", "0,0")])
        item.add("FlagOffset", [(k, pnt(v)) for k, v in sorted(flag_offsets(ident).items())])
    return document(root, "The ownerable constructions")


def build_combat_obstacles():
    root = Node("CombatObstacles")
    for name, size, level, size2x, _colour, surfaces in OBSTACLES:
        item = root.add("Item", [("sprite", "obstacles." + name), ("size", size), ("level", level),
                                 ("offset4x", pnt(obstacle_offset4x(size2x)))])
        for s in SURF_TYPE_ID:
            if s in surfaces:
                item.add("Surf", [("type", s)])
    return document(root, "The obstacles of the battlefields")


def build_path_elements():
    root = Node("PathElements")
    for ident, kind, passv, level, _colour, sounds, _name in PATH_ELEMENTS:
        item = root.add("Item", [("id", ident), ("name", path_name_key(ident)), ("type", kind), ("pass", passv),
                                 ("level", level), ("sprite", "path_elements." + ident)])
        for sound in sounds:
            item.add("AmbientSound", [("file", sound)])
    return document(root, "Roads, rivers and walls")


def build_mapitems():
    root = Node("MapItems")
    for kind, ambient, pickup in MAP_ITEM_SOUNDS:
        item = root.add("MapItem", [("type", kind)])
        for sound in ambient:
            item.add("AmbientSound", [("file", sound)])
        if kind == "MINERAL":
            for mineral in MINERAL_ID:
                item.add("PickupSound", [("file", mineral_pickup(mineral)), ("mineralType", mineral)])
        else:
            for sound in pickup:
                item.add("PickupSound", [("file", sound)])
    return document(root, "The sounds of the things heroes pick up")


# ---------------------------------------------------------------------------
# Text keys
# ---------------------------------------------------------------------------


def text_entries():
    """(key, {language: text}) of every text key the files use, in file order."""
    out = []
    for a in ARTIFACTS:
        out.append((art_name_key(a), a["names"]))
        out.append((art_desc_key(a), art_description(a)))
    for t in HERO_TYPE_ID:
        for name, russian, _skills, _spells in HEROES[t]:
            out.append((hero_name_key(name), proper(name, russian)))
    for ident, *_rest in catalogue.OWNERABLES:
        out.append((own_name_key(ident), OWNERABLE_NAMES[ident]))
        out.append((own_msg_key(ident), OWNERABLE_DESIGN[ident][3]))
    for ident, _kind, _pass, _level, _colour, _sounds, name in PATH_ELEMENTS:
        out.append((path_name_key(ident), name))
    for key, values in out:
        for code, text in values.items():
            assert text and "{" not in text and "}" not in text and "\n" not in text, (key, code)
    return out


def text_blocks():
    """The blocks of tools/lang_keys.txt that give the entries."""
    lines = []
    proper_keys = {hero_name_key(h[0]) for t in HERO_TYPE_ID for h in HEROES[t]}
    for key, values in text_entries():
        lines.append("")
        lines.append(key)
        if key in proper_keys:
            lines.append("  NAME " + values["EN"])
            lines.append("  RU " + values["RU"])
        else:
            lines += ["  %s %s" % (code, values[code]) for code in LANGS]
    return lines


def check_text_keys():
    """Every text key of the files is in tools/lang_keys.txt with the texts given here."""
    import gen_lang
    templates, blocks = gen_lang.parse_table(LANG_KEYS)
    table = dict(gen_lang.expand(templates, blocks, LANG_KEYS))
    missing = []
    for key, values in text_entries():
        if key not in table:
            missing.append(key)
            continue
        assert table[key] == values, "tools/lang_keys.txt gives other texts for %s" % key
    assert not missing, ("tools/lang_keys.txt lacks %d keys (%s ...); append the output of --text-keys"
                         % (len(missing), ", ".join(missing[:3])))


# ---------------------------------------------------------------------------
# Reading the documents back the way the game's readers do
# ---------------------------------------------------------------------------


def avatar_ids():
    ids = [a.id for a in catalogue.layout_avatars()]
    ids += ["%s_%s" % (catalogue.PALISADE["id"], s) for s in NEIGHBOUR_CONFIG_ID]
    return set(ids)


def verify_castles(text, avatars):
    w = Walk(text, "castles.xml")
    check_paths(w, {"Castles": ((), False), "Castles.Item": (("id", "size", "orient"), False),
                    "Castles.Item.Avatar": (("id", "offset"), False)})
    keys = []
    item = None
    for path, a, _ in w.events:
        if path == "Castles.Item":
            item = need(a, "id", path)
            name_of(ctlsize, need(a, "size", path), path)
            need_int(a, "orient", path, 0, 1)
            keys += ["%s_%s" % (c, item) for c in castlenames]
        elif path == "Castles.Item.Avatar":
            point(need(a, "offset", path), path)
            for c in castlenames[:7]:
                name = "%s_%s" % (c, need(a, "id", path))
                assert name in avatars, "%s: castle avatar %s is not in the avatars file" % (path, name)
    assert len(set(keys)) == len(keys) == 8 * len(CASTLE_LAYOUTS), "castle prototype keys"


def verify_hero_skills(text):
    w = Walk(text, "hero_skills.xml")
    allowed = {"HeroSkills": ((), False)}
    for t in HERO_TYPE_ID:
        base = "HeroSkills." + t
        for sub in ("", ".PrSkillsFreq", ".SecSkillsFreq", ".UltArtMod", ".InitialArmy"):
            allowed[base + sub] = ((), False)
        for s in PRSKILL_ID:
            allowed[base + ".PrSkillsFreq." + s] = (("share",), False)
        for s in SECSKILL_ID:
            allowed[base + ".SecSkillsFreq." + s] = (("share",), False)
        for s in FURTSKILL_ID:
            allowed[base + ".UltArtMod." + s] = (("amount",), False)
        for n in (1, 2):
            allowed[base + ".InitialArmy.Creature%d" % n] = (("type", "min", "max"), False)
    check_paths(w, allowed)
    ult = {t: 0 for t in HERO_TYPE_ID}
    army = {t: set() for t in HERO_TYPE_ID}
    for path, a, _ in w.events:
        parts = path.split(".")
        if len(parts) != 4:
            continue
        t, section, name = parts[1], parts[2], parts[3]
        if section in ("PrSkillsFreq", "SecSkillsFreq"):
            need_int(a, "share", path, 0, 255)
        elif section == "UltArtMod":
            need_int(a, "amount", path)
            ult[t] += 1
        elif section == "InitialArmy":
            creature = name_of(CREAT_ID, need(a, "type", path), path)
            assert creature // 6 == HERO_TYPE_ID.index(t), "%s: %s is not of the hero type's castle" % (path, a["type"])
            assert need_int(a, "min", path, 1) < need_int(a, "max", path), path
            army[t].add(name)
    for t in HERO_TYPE_ID:
        assert ult[t] <= 7, t
        assert army[t] == {"Creature1", "Creature2"}, t


def verify_heroes(text):
    w = Walk(text, "heroes.xml")
    check_paths(w, {"Heroes": ((), False), "Heroes.Item": (("id", "name", "type", "icon256"), False),
                    "Heroes.Item.Cost": (tuple(MINERAL_ID), False), "Heroes.Item.FurtSkill": (("id", "value"), False),
                    "Heroes.Item.SecSkill": (("id", "level"), False), "Heroes.Item.Spell": (("id",), False)})
    import gen_spriteset
    atlases = dict(gen_spriteset.INTERFACE_ATLASES)
    assert "sprites/hero_portraits" in atlases, "the portraits' atlas"
    portraits = {p[0] for p in atlases["sprites/hero_portraits"](None)}
    ids = []
    per_type = {t: 0 for t in HERO_TYPE_ID}
    for path, a, _ in w.events:
        if path == "Heroes.Item":
            ids.append(need(a, "id", path))
            per_type[HERO_TYPE_ID[name_of(HERO_TYPE_ID, need(a, "type", path), path)]] += 1
            assert need(a, "icon256", path) in portraits, "%s: portrait %s is in no atlas" % (path, a["icon256"])
        elif path == "Heroes.Item.Cost":
            for m in a:
                need_int(a, m, path, 1)
        elif path == "Heroes.Item.FurtSkill":
            name_of(FURTSKILL_ID, need(a, "id", path), path)
            need_int(a, "value", path)
        elif path == "Heroes.Item.SecSkill":
            name_of(SECSKILL_ID, need(a, "id", path), path)
            need_int(a, "level", path, 0, 2)
        elif path == "Heroes.Item.Spell":
            name_of(MAGIC_SPELL_ID, need(a, "id", path), path)
    assert len(set(ids)) == len(ids), "hero ids given twice"
    assert all(n == 8 for n in per_type.values()), per_type


def verify_artifacts(text, sprites):
    w = Walk(text, "artifacts.xml")
    attrs = ("id", "type", "name", "desc", "level", "assign", "reqlvl", "reqss", "creatures", "icon")
    attrs += tuple(CREAT_BONUS_ID) + tuple(FURTSKILL_ID) + tuple(MAGSCHOOL_ID)
    check_paths(w, {"Artifacts": ((), False), "Artifacts.Item": (attrs, False)})
    ids = []
    for path, a, _ in w.events:
        if path != "Artifacts.Item":
            continue
        ids.append(need(a, "id", path))
        kind = ARTTYPE_ID[name_of(ARTTYPE_ID, need(a, "type", path), path)]
        need_int(a, "level", path, 1, 4)
        name_of(ARTASSIGN_ID, need(a, "assign", path), path)
        if "reqlvl" in a:
            need_int(a, "reqlvl", path, 1, 65535)
        if "reqss" in a:
            name_of(SECSKILL_ID, a["reqss"], path)
        bonuses = [b for b in CREAT_BONUS_ID if b in a]
        if "creatures" in a:
            name_of(CREAT_ID, a["creatures"], path)
            assert len(bonuses) == 1 and kind == "FURTSKILL", path + ": one bonus, on a further-skill artifact"
        else:
            assert not bonuses, path + ": a creature bonus without its creature is never read"
        skills = [s for s in FURTSKILL_ID if s in a]
        assert not skills or kind == "FURTSKILL", path + ": further skills of another kind are never read"
        schools = [s for s in MAGSCHOOL_ID if s in a]
        assert (len(schools) == 1) == (kind == "MAGICSPHERE"), path
        icon = "artifacts." + need(a, "icon", path)
        assert icon in sprites, "%s: icon %s is not in the sprite set" % (path, icon)
    assert len(set(ids)) == len(ids)
    assert "Ultimate_Art" in sprites, "the ultimate artifact's picture"


def verify_ownerables(text, avatars):
    w = Walk(text, "ownerables.xml")
    check_paths(w, {"Ownerables": ((), False),
                    "Ownerables.Item": (("type", "id", "name", "msg", "msgIcn", "scouting") + tuple(FURTSKILL_ID),
                                        False),
                    "Ownerables.Item.Avatar": (("id", "offset"), False),
                    "Ownerables.Item.FlagOffset": (("anchor1x", "anchor2x", "anchor4x"), False)})
    ids = []
    flags = 0
    for path, a, _ in w.events:
        if path == "Ownerables.Item":
            ids.append(need(a, "id", path))
            kind = OCNSTTYPE_ID[name_of(OCNSTTYPE_ID, need(a, "type", path), path)]
            assert need(a, "msgIcn", path) == "", path + ": message pictures would name a single scale's sprite"
            need_int(a, "scouting", path, 1, 255)
            assert kind == "FURTSKILL" or not [s for s in FURTSKILL_ID if s in a], path
        elif path == "Ownerables.Item.Avatar":
            assert need(a, "id", path) in avatars, "%s: avatar %s is not in the avatars file" % (path, a["id"])
            point(need(a, "offset", path), path)
        elif path == "Ownerables.Item.FlagOffset":
            flags += 1
            for k in ("anchor1x", "anchor2x", "anchor4x"):
                point(need(a, k, path), path)
    assert len(set(ids)) == len(ids) == flags, "one flag offset per ownerable"


def verify_combat_obstacles(text, sprites):
    w = Walk(text, "combat_obstacles.xml")
    check_paths(w, {"CombatObstacles": ((), False),
                    "CombatObstacles.Item": (("sprite", "size", "level", "offset4x"), False),
                    "CombatObstacles.Item.Surf": (("type",), False)})
    served = set()
    count = 0
    for path, a, _ in w.events:
        if path == "CombatObstacles.Item":
            count += 1
            assert need(a, "sprite", path) in sprites, "%s: sprite %s is not in the sprite set" % (path, a["sprite"])
            need_int(a, "size", path, 1, 2)
            name_of(SPRITE_LEVEL_ID, need(a, "level", path), path)
            point(need(a, "offset4x", path), path)
        elif path == "CombatObstacles.Item.Surf":
            served.add(SURF_TYPE_ID[name_of(SURF_TYPE_ID, need(a, "type", path), path)])
    assert served == set(SURF_TYPE_ID) and count <= 255


def verify_path_elements(text, sprites):
    w = Walk(text, "path_elements.xml")
    check_paths(w, {"PathElements": ((), False),
                    "PathElements.Item": (("id", "name", "type", "pass", "level", "sprite"), False),
                    "PathElements.Item.AmbientSound": (("file",), False)})
    for path, a, _ in w.events:
        if path == "PathElements.Item":
            name_of(PATH_ELEMENT_TYPE_ID, need(a, "type", path), path)
            name_of(SPRITE_LEVEL_ID, need(a, "level", path), path)
            need_int(a, "pass", path, -128, 127)
            for k in NEIGHBOUR_CONFIG_ID:
                sprite = "%s_%s" % (need(a, "sprite", path), k)
                assert sprite in sprites, "%s: piece %s is not in the sprite set" % (path, sprite)


def verify_mapitems(text):
    w = Walk(text, "mapitems.xml")
    check_paths(w, {"MapItems": ((), False), "MapItems.MapItem": (("type",), False),
                    "MapItems.MapItem.AmbientSound": (("file",), False),
                    "MapItems.MapItem.PickupSound": (("file", "mineralType"), False)})
    kind = None
    minerals = set()
    picked = set()
    for path, a, _ in w.events:
        if path == "MapItems.MapItem":
            kind = MAP_ITEM_TYPE_ID[name_of(MAP_ITEM_TYPE_ID, need(a, "type", path), path)]
        elif path == "MapItems.MapItem.PickupSound":
            plain_word(need(a, "file", path), path)
            if kind == "MINERAL":
                minerals.add(MINERAL_ID[name_of(MINERAL_ID, need(a, "mineralType", path), path)])
            else:
                assert "mineralType" not in a, path + ": only mineral piles read mineralType"
                picked.add(kind)
        elif path == "MapItems.MapItem.AmbientSound":
            plain_word(need(a, "file", path), path)
    assert minerals == set(MINERAL_ID), "every mineral pile has its pick-up sound"
    # The items that play a pick-up sound when taken have one.
    assert {"MANACRYSTAL", "CAMPFIRE", "CHEST", "ARTIFACT", "SPELLSCROLL", "LAMP"} <= picked, picked


# ---------------------------------------------------------------------------


def generate(check_texts=True):
    check_design()
    files = [
        ("artifacts.xml", build_artifacts()),
        ("castles.xml", build_castles()),
        ("hero_skills.xml", build_hero_skills()),
        ("heroes.xml", build_heroes()),
        ("ownerables.xml", build_ownerables()),
        ("combat_obstacles.xml", build_combat_obstacles()),
        ("path_elements.xml", build_path_elements()),
        ("mapitems.xml", build_mapitems()),
    ]
    text = dict(files)
    sprites = datagen.sprite_names()
    avatars = avatar_ids()
    verify_artifacts(text["artifacts.xml"], sprites)
    verify_castles(text["castles.xml"], avatars)
    verify_hero_skills(text["hero_skills.xml"])
    verify_heroes(text["heroes.xml"])
    verify_ownerables(text["ownerables.xml"], avatars)
    verify_combat_obstacles(text["combat_obstacles.xml"], sprites)
    verify_path_elements(text["path_elements.xml"], sprites)
    verify_mapitems(text["mapitems.xml"])
    if check_texts:
        check_text_keys()
    return files


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    datagen.add_output_arguments(parser)
    parser.add_argument("--text-keys", action="store_true",
                        help="print the text keys the files use, as blocks of tools/lang_keys.txt")
    args = parser.parse_args(argv)

    try:
        if args.text_keys:
            check_design()
            print("\n".join(text_blocks()))
            return 0
        files = generate()
    except AssertionError as e:
        print("gen_world_data: %s" % e, file=sys.stderr)
        return 1

    return datagen.write_or_check(files, args.out, args.check, SCRIPT)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
