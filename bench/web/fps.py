"""A battle's frames per second at 500 and 2000 monsters: the desktop build beside headless Chromium.

usage: python3 bench/web/fps.py DESKTOP_BATTLE_FPS WEB_DIR [--counts 500,2000] [--seconds 10]
DESKTOP_BATTLE_FPS is the desktop program (build/bin/battle_fps, an off-screen window on SDL's
software renderer); WEB_DIR holds battle_fps.html and game.wasm/.data, whose sizes are reported too.
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import devtools  # noqa: E402
import serve  # noqa: E402

LINE = re.compile(r"battle_fps monsters=(\d+) alive=(\d+) frames=(\d+) seconds=([\d.]+) fps=([\d.]+) frame_ms=([\d.]+)")


def desktop(binary, count, seconds):
    out = subprocess.run([binary, str(count), str(seconds)], capture_output=True, text=True, timeout=600,
                         env={**os.environ, "SDL_AUDIODRIVER": "dummy"})
    m = LINE.search(out.stdout)
    if not m:
        raise RuntimeError(f"{binary} printed no figures: {out.stdout[-500:]} {out.stderr[-500:]}")
    return m


def browser(page, count, seconds):
    b = devtools.Browser(1280, 720)
    try:
        b.call("Page.navigate", url=f"{page.origin}/battle_fps.html?arg={count}&arg={seconds}")
        deadline = time.monotonic() + seconds + 240
        while time.monotonic() < deadline:
            b.pump(1.0)
            # The battle runs without a game server, so the start-up's login fails: that is no concern
            # of the frame rate, and its error lines are passed over.
            for _, text in b.console_lines():
                if m := LINE.search(text):
                    return m
        raise RuntimeError("the page printed no figures in time")
    finally:
        b.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("desktop")
    parser.add_argument("web_dir")
    parser.add_argument("--counts", default="500,2000")
    parser.add_argument("--seconds", type=float, default=10.0)
    a = parser.parse_args()
    page = serve.PageServer(a.web_dir)
    try:
        print("| monsters | desktop fps | desktop frame ms | browser fps | browser frame ms |")
        print("|---|---|---|---|---|")
        for count in (int(c) for c in a.counts.split(",")):
            d = desktop(a.desktop, count, a.seconds)
            w = browser(page, count, a.seconds)
            print(f"| {count} | {d.group(5)} | {d.group(6)} | {w.group(5)} | {w.group(6)} |")
            sys.stdout.flush()
    finally:
        page.close()
    for name in ("game.wasm", "game.data", "game.js", "game.html"):
        path = os.path.join(a.web_dir, name)
        print(f"{name}: {os.path.getsize(path) / 1e6:.2f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
