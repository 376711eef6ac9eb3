#!/usr/bin/env python3
"""Writes the fixture atlases atlas_1x, atlas_2x and atlas_4x (a blank 512 x 512 PNG
and its frame list each) for the sprite-set reader's tests. Every frame is 8 x 8 at
its own place, except rock_<scale>, which is trimmed (12 x 6 kept of 16 x 10)."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from vocab import NEIGHBOUR_CONFIG_ID  # noqa: E402

SURFACES = ["Water", "Grass"]


def png(path, w, h):
    raw = b"".join(b"\x00" + b"\x00" * (4 * w) for _ in range(h))

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def names(s):
    out = ["tree", "Ultimate_Art", "flag00", "flag01", "flag02", "flag03", "Water_A", "Water_C"]
    out += ["Grass_%s" % v for v in "ABCD"] + ["Grass_mask_%02d" % m for m in range(14)]
    out += ["road_%s" % k for k in NEIGHBOUR_CONFIG_ID] + ["river_%s" % k for k in NEIGHBOUR_CONFIG_ID]
    out += ["boat%02d" % f for f in range(48)] + ["boat2_%02d" % f for f in range(47)]
    for hero in ("Knight", "Wizard"):
        for d in ("N", "NE", "E", "SE", "S"):
            out += ["%s_%s_%02d" % (hero, d, f) for f in range(9) if (hero, d, f) != ("Wizard", "E", 4)]
    out += ["peasant_%s" % t for t in ["stay", "attack", "hit", "dead", "outline"] + ["walk_%02d" % i for i in range(6)]]
    still = ["stay", "attack", "hit", "dead", "outline"]
    out += ["griffin_%s" % t for t in still + ["takeoff_%02d" % i for i in range(6)] + ["fly_%02d" % i for i in range(6)]
            + ["land_%02d" % i for i in range(6)]]
    out += ["genie_%s" % t for t in still + ["disappear_%02d" % i for i in range(9)] + ["appear_%02d" % i for i in range(9)]]
    return ["%s_%s" % (n, s) for n in out]


def entry(name, frame, offset, source):
    return ("    <key>%s</key>\n    <dict>\n      <key>frame</key>\n      <string>%s</string>\n"
            "      <key>offset</key>\n      <string>%s</string>\n      <key>rotated</key>\n      <false/>\n"
            "      <key>sourceSize</key>\n      <string>%s</string>\n    </dict>\n" % (name, frame, offset, source))


for s in ("1x", "2x", "4x"):
    body = entry("rock_" + s, "{{0,0},{12,6}}", "{1,-1}", "{16,10}")
    for i, n in enumerate(names(s), start=1):
        body += entry(n, "{{%d,%d},{8,8}}" % (i % 64 * 8, i // 64 * 8), "{0,0}", "{8,8}")
    with open("atlas_%s.plist" % s, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n  <key>frames</key>\n'
                "  <dict>\n" + body + "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key>\n"
                "    <integer>2</integer>\n    <key>textureFileName</key>\n    <string>atlas_%s.png</string>\n"
                "  </dict>\n</dict>\n</plist>\n" % s)
    png("atlas_%s.png" % s, 512, 512)
