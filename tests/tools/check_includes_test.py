#!/usr/bin/env python3
"""The include check on small planted trees: it passes downward includes and fails on
upward ones and on platform headers outside their folders."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_includes.py")


def run_on(files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout


class IncludeCheck(unittest.TestCase):
    def test_downward_and_sideways_includes_pass(self):
        rc, out = run_on({
            "src/core/Format.h": '#include "platform/Utf8.h"\n',
            "src/resources/SpriteMgr.cpp": '#include "core/Log.h"\n#include "resources/DeviceMgr.h"\n',
            "src/world/Hero.cpp": '#include "objects/Castle.h"\n#include "catalogue/ItemMgr.h"\n',
            "src/battle/Engine.cpp": '#include "game/Game.h"\n#include "resources/SfxMgr.h"\n',
            "src/mapview/View.cpp": '#include <GLES2/gl2.h>\n#include "world/World.h"\n',
            "app/main.cpp": '#include <SDL2/SDL.h>\n#include "screens/Menu.h"\n',
            "tests/world/Hero_test.cpp": '#include "world/Hero.h"\n#include "support/LogCapture.h"\n',
        })
        self.assertEqual(rc, 0, out)
        self.assertEqual(out, "")

    def test_an_upward_include_fails_with_its_line(self):
        cases = [
            ("src/core/Settings.cpp", '#include "core/Log.h"\n#include "resources/SfxMgr.h"\n',
             "src/core/Settings.cpp:2: vd_core includes resources/SfxMgr.h of vd_resources, above it"),
            ("src/resources/Avatars.cpp", '#include "catalogue/ItemMgr.h"\n',
             "src/resources/Avatars.cpp:1: vd_resources includes catalogue/ItemMgr.h of vd_rules, above it"),
            ("src/game/Game.cpp", '#include "screens/WorldScene.h"\n',
             "src/game/Game.cpp:1: vd_rules includes screens/WorldScene.h of vd_view, above it"),
            ("src/platform/Log.cpp", '#include "core/Log.h"\n',
             "src/platform/Log.cpp:1: vd_platform includes core/Log.h of vd_core, above it"),
            ("tests/core/Settings_test.cpp", '#include "resources/SfxMgr.h"\n',
             "tests/core/Settings_test.cpp:1: vd_core includes resources/SfxMgr.h of vd_resources, above it"),
        ]
        for rel, text, expected in cases:
            with self.subTest(rel=rel):
                rc, out = run_on({rel: text})
                self.assertEqual(rc, 1, out)
                self.assertIn(expected, out)

    def test_platform_headers_outside_their_folders_fail(self):
        for rel, line in [("src/world/Fog.cpp", "#include <SDL2/SDL.h>"),
                          ("src/battle/Field.cpp", "#include <GLES2/gl2.h>"),
                          ("src/resources/Tex.cpp", "#include <EGL/egl.h>")]:
            with self.subTest(rel=rel):
                rc, out = run_on({rel: line + "\n"})
                self.assertEqual(rc, 1, out)
                self.assertIn("platform header outside the platform and view folders", out)

    def test_the_repository_passes(self):
        done = subprocess.run([sys.executable, SCRIPT], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout)


if __name__ == "__main__":
    unittest.main()
