"""The browser build played in headless Chromium, driven through the DevTools protocol.

The page is served on loopback beside a game server that admits its origin. The game walks its
menus into a battle that the autopilot plays (--menu-walk), saving a picture at the main menu and
every five battle seconds in its own file system; the test watches those names, takes the
browser's own screenshots at the same moments, and checks that
  - start-up reaches the main menu,
  - the battle runs for BATTLE_SECONDS of game time,
  - the browser's console shows no error.
Exits 0 when all hold; the pictures and the console go to OUT.

usage: python3 tools/web/browser_test.py PAGE_DIR GAMESERVER [--out DIR] [--battle-seconds S]
"""

import argparse
import base64
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import serve  # noqa: E402

SHOTS = "/shots"  # the game's picture folder inside the page


def save_game_picture(browser, name, out):
    """The picture the game saved itself (what it drew, read back from WebGL) into OUT/game_NAME."""
    data = browser.evaluate(f"Module.readFileBase64('{SHOTS}/{name}')")
    if data:
        with open(os.path.join(out, "game_" + name), "wb") as f:
            f.write(base64.b64decode(data))


def follows_window(browser, out):
    """The canvas takes the window's size when it changes, a phone turned to landscape among them."""
    ok = True
    for width, height in ((1080, 2340), (2340, 1080)):
        browser.resize(width, height)
        browser.pump(1.5)
        size = browser.evaluate("[Module.canvas.width, Module.canvas.height]")
        print(f"web test: window {width}x{height}, canvas {size[0]}x{size[1]}")
        ok = ok and size == [width, height]
        browser.screenshot(os.path.join(out, f"battle_{width}x{height}.png"))
    return ok


def settings_stored(browser):
    """The login's settings file is in the data folder, and that folder in the page's IndexedDB."""
    files = browser.evaluate("Module.listFolder('/persistent')") or []
    databases = browser.evaluate("indexedDB.databases().then(list => list.map(d => d.name))", True) or []
    print(f"web test: data folder {files}, IndexedDB {databases}")
    return "settings.json" in files and "/persistent" in databases


def run(a):
    os.makedirs(a.out, exist_ok=True)
    page = serve.PageServer(a.page_dir)
    server = serve.GameServer(a.gameserver, a.content, page.origin, log_path=os.path.join(a.out, "gameserver.log"))
    browser = None
    checks = {
        "main menu reached": False,
        f"battle ran {a.battle_seconds} s": False,
        "canvas follows the window": False,
        "settings kept in the browser's storage": False,
        "no console error": False,
    }
    try:
        browser = devtools.Browser(a.width, a.height)
        # At a window the autopilot leaves the panels to the player unless it is asked to play.
        url = serve.page_url(page, server, ["--menu-walk", "--autopilot", "--screenshots", SHOTS])
        print(f"web test: opening {url}")
        browser.call("Page.navigate", url=url)
        start = time.monotonic()
        battle_shot = None
        while time.monotonic() - start < a.timeout:
            browser.pump(1.0)
            names = browser.evaluate("typeof Module !== 'undefined' && Module.listFolder ? "
                                     f"Module.listFolder('{SHOTS}') : []") or []
            if not checks["main menu reached"] and "menu_main.png" in names:
                checks["main menu reached"] = True
                save_game_picture(browser, "menu_main.png", a.out)
                browser.screenshot(os.path.join(a.out, "after_main_menu.png"))
                print(f"web test: main menu after {time.monotonic() - start:.0f} s")
            seconds = [int(m.group(1)) for n in names if (m := re.fullmatch(r"battle_(\d+)s\.png", n))]
            if seconds and battle_shot is None:
                battle_shot = max(seconds)
                browser.screenshot(os.path.join(a.out, "battle_start.png"))
                print(f"web test: battle under way after {time.monotonic() - start:.0f} s")
            if seconds and max(seconds) >= a.battle_seconds:
                checks[f"battle ran {a.battle_seconds} s"] = True
                browser.screenshot(os.path.join(a.out, "battle.png"))
                save_game_picture(browser, f"battle_{max(seconds):04d}s.png", a.out)
                print(f"web test: {max(seconds)} battle seconds after {time.monotonic() - start:.0f} s")
                checks["canvas follows the window"] = follows_window(browser, a.out)
                checks["settings kept in the browser's storage"] = settings_stored(browser)
                break
            if any(level == "error" for level, _ in browser.console_lines()):
                break
        lines = browser.console_lines()
        errors = [text for level, text in lines if level == "error"]
        checks["no console error"] = not errors
        with open(os.path.join(a.out, "console.txt"), "w") as f:
            for level, text in lines:
                f.write(f"{level}\t{text}\n")
        for text in errors[:20]:
            print(f"web test: console error: {text}")
    finally:
        if browser is not None:
            browser.close()
        server.close()
        page.close()
    passed = sum(checks.values())
    for name, ok in checks.items():
        print(f"web test: {'ok    ' if ok else 'FAILED'} {name}")
    print(f"web test: pictures and console in {a.out}")
    print(f"{passed} passed, {len(checks) - passed} failed")
    return 0 if passed == len(checks) else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page_dir")
    parser.add_argument("gameserver")
    parser.add_argument("--content", default="content")
    parser.add_argument("--out", default="build/web/test")
    parser.add_argument("--battle-seconds", type=int, default=60)
    parser.add_argument("--timeout", type=float, default=360.0, help="real seconds the whole run may take")
    parser.add_argument("--width", type=int, default=1280)
    parser.add_argument("--height", type=int, default=720)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
