#!/usr/bin/env python3
"""Writes atlas_2x.plist and atlas_2x.png: the frames the small world data set's sprite
set names, each 8 x 8 on a blank 256 x 256 sheet."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from vocab import NEIGHBOUR_CONFIG_ID  # noqa: E402

NAMES = ["Ultimate_Art", "art_sword", "art_orb", "obst_rock", "obst_log", "cit_small"] + \
        ["pathel_road_%s" % k for k in NEIGHBOUR_CONFIG_ID]


def png(path, w, h):
    raw = b"".join(b"\x00" + b"\x00" * (4 * w) for _ in range(h))

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


body = ""
for i, name in enumerate(NAMES):
    body += ("    <key>%s_2x</key>\n    <dict>\n      <key>frame</key>\n      <string>{{%d,%d},{8,8}}</string>\n"
             "      <key>offset</key>\n      <string>{0,0}</string>\n      <key>rotated</key>\n      <false/>\n"
             "      <key>sourceSize</key>\n      <string>{8,8}</string>\n    </dict>\n" % (name, i % 32 * 8, i // 32 * 8))
with open("atlas_2x.plist", "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n  <key>frames</key>\n  <dict>\n'
            + body + "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key>\n    <integer>2</integer>\n"
            "    <key>textureFileName</key>\n    <string>atlas_2x.png</string>\n  </dict>\n</dict>\n</plist>\n")
png("atlas_2x.png", 256, 256)
