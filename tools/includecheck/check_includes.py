#!/usr/bin/env python3
"""Reads the #include lines of engine/, game/, server/ and tools/ and refuses every include that
points upwards: a folder may include itself and the folders its line in LAYERS names, nothing else
of ours. Exits 1 and names each offending line; 0 when the tree keeps the layering.

usage: check_includes.py [ROOT]   (ROOT defaults to the repository this script lives in)
"""

import os
import re
import sys

ENGINE_BELOW_APP = ["engine/core", "engine/physics", "engine/render", "engine/ui", "engine/audio", "engine/net"]
ENGINE = ENGINE_BELOW_APP + ["engine/app"]

# Each folder and the folders it may include, lowest first. A folder's sdl/ backend counts as the
# folder itself. The game's order, from the bottom: the records (JSON only), the profile, the game
# server's routes and transport, the frame services (entry component, screens, dialogs, music), the
# hot update (whose updated tables the loader may read), the table loader, the publisher services,
# the upgrade model and weapons, partners and skills, the battle, its screens, the menus, and at the
# top the program's entry, which registers the components and connects the hooks through which a
# lower part notifies a higher one.
LAYERS = {
    "engine/core": [],
    "engine/physics": ["engine/core"],
    "engine/render": ["engine/core"],
    "engine/audio": ["engine/core"],
    "engine/net": ["engine/core"],
    "engine/ui": ["engine/core", "engine/render"],
    "engine/app": ENGINE_BELOW_APP,
    "game/data": [],
    "game/account": ["game/data"],
    "game/net": ["engine/core", "engine/net", "game/data", "game/account"],
    "game/frame": ENGINE + ["game/data", "game/account", "game/net"],
    "game/update": ["engine/core", "engine/net", "game/data", "game/account", "game/net", "game/frame"],
    "game/tables": ["engine/core", "game/data", "game/frame", "game/update"],
    "game/platform": ENGINE + ["game/data", "game/account", "game/net", "game/frame", "game/update", "game/tables"],
    "game/abilities": ENGINE + ["game/data", "game/account", "game/net", "game/frame", "game/update", "game/tables"],
    "game/skills": ENGINE + ["game/data", "game/account", "game/net", "game/frame", "game/update", "game/tables", "game/abilities"],
    "game/battle": ENGINE
    + ["game/data", "game/account", "game/net", "game/frame", "game/update", "game/tables", "game/platform", "game/abilities",
       "game/skills"],
    "game/ui/battle": ENGINE
    + ["game/data", "game/account", "game/net", "game/frame", "game/update", "game/tables", "game/platform", "game/abilities",
       "game/skills", "game/battle"],
    "game/ui/menu": ENGINE
    + ["game/data", "game/account", "game/net", "game/frame", "game/update", "game/tables", "game/platform", "game/abilities",
       "game/skills", "game/battle", "game/ui/battle"],
    "game": ENGINE
    + ["game/data", "game/account", "game/net", "game/frame", "game/update", "game/tables", "game/platform", "game/abilities",
       "game/skills", "game/battle", "game/ui/battle", "game/ui/menu", "tools/contentcheck"],
    # The server shares the records, the one route header and the update folder's naming rule with the
    # game, never the engine.
    "server": ["game/data", "game/net/ApiRoutes.h", "game/update/VerFile.h"],
    "tools/contentcheck": ["game/data"],
    "tools/verfile": ["game/data", "game/update/VerFile.h", "game/update/Md5.h"],
    "tools/spritegen": [],
    "tools/musicgen": ["tools/spritegen"],
}

# SDL belongs to the backends: the engine's core and physics run without it.
NO_SDL = ["engine/core", "engine/physics"]

SCANNED = ("engine", "game", "server", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    """The LAYERS entry a file or header path belongs to: the longest folder that holds it ("game"
    itself only for the files directly in it, so that a new game folder needs its own line)."""
    parts = path.split("/")
    if "sdl" in parts:
        parts = parts[: parts.index("sdl")] + [parts[-1]]
    best = None
    for depth in range(1, len(parts)):
        candidate = "/".join(parts[:depth])
        if candidate in LAYERS and (candidate != "game" or depth == len(parts) - 1):
            best = candidate
    return best


def allowed(source_folder, target):
    if folder_of(target) == source_folder:
        return True
    for entry in LAYERS[source_folder]:
        if target == entry or target.startswith(entry + "/"):
            return True
    return False


def our_header(root, source, name):
    """The repository path a quoted include names, or None for a header that is not ours."""
    if name.split("/")[0] in SCANNED + ("tests", "bench"):
        return name
    beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    return None


def problems(root):
    found = []
    for top in SCANNED:
        for directory, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith((".h", ".hpp", ".cpp", ".cc")):
                    continue
                source = os.path.relpath(os.path.join(directory, file), root).replace(os.sep, "/")
                folder = folder_of(source)
                if folder is None:
                    found.append(f"{source}: its folder has no line in the layer table")
                    continue
                with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        kind, name = match.groups()
                        if kind == "<":
                            if folder in NO_SDL and name.split("/")[0].upper().startswith("SDL"):
                                found.append(f"{source}:{number}: {folder} includes no SDL (<{name}>)")
                            continue
                        target = our_header(root, source, name)
                        if target is not None and not allowed(folder, target):
                            found.append(f"{source}:{number}: {folder} may not include {target}")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    found = problems(root)
    for problem in found:
        print(problem)
    if found:
        print(f"check_includes: {len(found)} include(s) against the layering (see LAYERS in {__file__})")
        return 1
    print("check_includes: every include points downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
