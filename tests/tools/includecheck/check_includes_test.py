#!/usr/bin/env python3
"""The include check on small trees: each case writes one file with one include and expects the
check to pass, or to fail naming that line."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "..", "tools", "includecheck", "check_includes.py")

# (file, the line it holds, None when allowed or the complaint the check prints)
CASES = [
    ("game/data/HeroClass.h", '#include "game/data/Record.h"', None),
    ("game/data/HeroClass.h", "#include <nlohmann/json.hpp>", None),
    ("game/data/HeroClass.h", '#include "game/frame/Singleton.h"',
     "game/data/HeroClass.h:1: game/data may not include game/frame/Singleton.h"),
    ("game/data/HeroClass.h", '#include "engine/core/Log.h"',
     "game/data/HeroClass.h:1: game/data may not include engine/core/Log.h"),
    ("engine/core/Entity.h", '#include "game/battle/Player.h"',
     "engine/core/Entity.h:1: engine/core may not include game/battle/Player.h"),
    ("engine/physics/PhysicsWorld.h", '#include "engine/app/App.h"',
     "engine/physics/PhysicsWorld.h:1: engine/physics may not include engine/app/App.h"),
    ("engine/core/Input.cpp", "#include <SDL2/SDL.h>",
     "engine/core/Input.cpp:1: engine/core includes no SDL (<SDL2/SDL.h>)"),
    ("engine/render/sdl/Backend.cpp", "#include <SDL2/SDL.h>", None),
    ("engine/app/sdl/SdlWindow.cpp", '#include "engine/render/sdl/SdlRenderBackend.h"', None),
    ("server/main.cpp", '#include "engine/core/Settings.h"',
     "server/main.cpp:1: server may not include engine/core/Settings.h"),
    ("server/routes/Shop.cpp", '#include "game/net/ApiRoutes.h"', None),
    ("server/routes/Shop.cpp", '#include "game/net/GameApi.h"',
     "server/routes/Shop.cpp:1: server may not include game/net/GameApi.h"),
    ("game/battle/gameManager.cpp", '#include "game/abilities/AbilityManager.h"', None),
    ("game/battle/gameManager.cpp", '#include "game/ui/battle/BattleUI.h"',
     "game/battle/gameManager.cpp:1: game/battle may not include game/ui/battle/BattleUI.h"),
    ("game/abilities/Needle.cpp", '#include "game/battle/Player.h"',
     "game/abilities/Needle.cpp:1: game/abilities may not include game/battle/Player.h"),
    ("game/frame/GameEntry.cpp", '#include "game/ui/menu/LogoUI.h"',
     "game/frame/GameEntry.cpp:1: game/frame may not include game/ui/menu/LogoUI.h"),
    ("game/main.cpp", '#include "game/ui/menu/LogoUI.h"', None),
    ("game/battle/Player.cpp", '#include "Player.h"', None),
    ("game/battle/Player.cpp", '#include "../ui/battle/BattleUI.h"',
     "game/battle/Player.cpp:1: game/battle may not include game/ui/battle/BattleUI.h"),
    ("game/newpart/Thing.cpp", '#include "game/data/Record.h"',
     "game/newpart/Thing.cpp: its folder has no line in the layer table"),
]

# Headers the cases include, so that relative includes resolve as in the real tree.
EXISTING = ["game/battle/Player.h", "game/ui/battle/BattleUI.h"]


def run(tree):
    return subprocess.run([sys.executable, CHECK, tree], capture_output=True, text=True)


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        for path, line, complaint in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as tree:
                for header in EXISTING:
                    os.makedirs(os.path.join(tree, os.path.dirname(header)), exist_ok=True)
                    open(os.path.join(tree, header), "w").close()
                os.makedirs(os.path.join(tree, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(tree, path), "w") as out:
                    out.write(line + "\n")
                result = run(tree)
                if complaint is None:
                    self.assertEqual(result.returncode, 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(complaint + "\n", result.stdout)


if __name__ == "__main__":
    unittest.main()
