#!/usr/bin/env python3
"""List every sound and music file the game plays, for its placeholder sounds.

    tools/gen_sounds.py --manifest OUT   write the list that the build's sound
                                         generator (tools/soundgen) synthesises
    tools/gen_sounds.py --list           print the list
    tools/gen_sounds.py --data DIR ...   read the game data from DIR (default data/xml)

The game plays an effect as "sounds/<name>.mp3" and a track as "music/<name>.mp3";
the audio service falls back to "<name>.wav", which is what gets generated. The
names come from two places:

- every game-data file in the data folder, scanned by element rather than by file,
  so that new data files are covered as they arrive: an element whose tag ends in
  "Sound" (Sound, HeroMoveSound, CombatMoveSound, AmbientSound, EnterSound,
  PickupSound) names an effect in its "file" attribute, or in "id" when it has no
  "file"; a "Music" element names a track in "file"; the text of each child of a
  "sounds" element (the creature sound lists) names an effect;
- the names the code plays directly (FIXED_EFFECTS, FIXED_MUSIC below).

Each line of the list is "<kind>\\t<path>": kind "effect" or "music", the path
relative to the resource root without extension ("sounds/battle/combat_win").
Names keep their subfolders. A data file that cannot be parsed and an empty name
are reported on stderr and skipped; a name that would leave its folder (absolute,
"..", a backslash or a control character) stops the run with status 1.

Standard library only and deterministic: the same inputs give byte-identical output.
"""

import argparse
import glob
import os
import sys
import xml.etree.ElementTree as ET

import datagen

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data", "xml")

# Played by name from the code; no data file names them.
FIXED_EFFECTS = [
    "battle/combat_win",  # a battle with a human side ends: the player at the screen won
    "battle/combat_lose",  # ... or lost
    "puzzle0",  # the puzzle map plays "puzzle" as one of two random variants
    "puzzle1",
    # the loading scene's letter clicks, played as "sounds/keyboard<n>.wav"
    "keyboard1",
    "keyboard2",
    "keyboard3",
    "keyboard4",
    "keyboard5",
    # map events
    "new_week",
    "exp",
    "dig",
    "dig_disabled",
    "del_guard",
    "creature_disappear",
    "hero_defeat",
    "visitable_teleport",
    "ownerable/ownerable_capture",
]
FIXED_MUSIC = [
    "menu",  # the loading scene's music
]

KIND_FOLDER = {"effect": "sounds", "music": "music"}


class BadName(Exception):
    pass


def check_name(name, where):
    """A name that stays inside its folder, or BadName saying why not."""
    bad = None
    if name.startswith("/"):
        bad = "is absolute"
    elif "\\" in name:
        bad = "holds a backslash"
    elif any(ord(c) < 32 or ord(c) == 127 for c in name):
        bad = "holds a control character"
    elif any(part in ("", ".", "..") for part in name.split("/")):
        bad = "has an empty, '.' or '..' folder part"
    if bad:
        raise BadName("%s: sound name %r %s" % (where, name, bad))
    return name


def scan_document(root, where, found):
    """Adds (kind, name, where) for every sound name the document holds."""

    def add(kind, name, tag):
        name = (name or "").strip()
        place = "%s: <%s>" % (where, tag)
        if not name:
            print("gen_sounds: %s with an empty sound name, skipped" % place, file=sys.stderr)
            return
        found.append((kind, check_name(name, place)))

    for parent in root.iter():
        for element in parent:
            tag = element.tag
            if not isinstance(tag, str):  # comments and processing instructions
                continue
            if tag.endswith("Sound"):
                add("effect", element.get("file", element.get("id")), tag)
            elif tag == "Music":
                add("music", element.get("file"), tag)
            elif parent.tag == "sounds":
                add("effect", element.text, "sounds/" + tag)


def collect(data_dir):
    """Sorted unique (kind, path) pairs of the data folder and the fixed names."""
    found = [("effect", n) for n in FIXED_EFFECTS] + [("music", n) for n in FIXED_MUSIC]
    for path in sorted(glob.glob(os.path.join(data_dir, "*.xml"))):
        where = os.path.relpath(path, ROOT) if path.startswith(ROOT) else path
        try:
            root = ET.parse(path).getroot()
        except (ET.ParseError, OSError) as e:
            print("gen_sounds: %s cannot be read (%s), skipped" % (where, e), file=sys.stderr)
            continue
        scan_document(root, where, found)
    return sorted({(kind, KIND_FOLDER[kind] + "/" + name) for kind, name in found})


def manifest_text(entries):
    lines = ["# Placeholder sounds: <kind>\\t<path without extension>. Written by tools/gen_sounds.py."]
    lines += ["%s\t%s" % entry for entry in entries]
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--manifest", metavar="OUT", help="write the list of sounds to OUT")
    parser.add_argument("--list", action="store_true", help="print the list of sounds")
    parser.add_argument("--data", default=DATA, help="the folder of the game-data files (default: data/xml)")
    args = parser.parse_args(argv)
    if not args.manifest and not args.list:
        parser.error("nothing to do: give --manifest OUT or --list")
    try:
        entries = collect(args.data)
    except BadName as e:
        print("gen_sounds: %s" % e, file=sys.stderr)
        return 1
    text = manifest_text(entries)
    if args.list:
        sys.stdout.write(text)
    if args.manifest:
        datagen.write_text(args.manifest, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
