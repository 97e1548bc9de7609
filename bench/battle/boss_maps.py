#!/usr/bin/env python3
"""Boss fights on all five maps: one headless autopilot battle per map with strong weapons at their top
level, against a local development game server, one after another.

Usage: bench/battle/boss_maps.py [--port P] [--seed N] [--hero H] [--out DIR] [--maps 1,2,...]
                                 [--weapons MAP=ID:LV,...]...
Needs the release build (build/bin/game, build/bin/gameserver). Prints the date, load, hero and seed,
then a Markdown table: for each map the boss's stages (its boss-skill lists at 100, 60 and 30 % health)
and whether every attack of each stage fired, from the report's "specialFired"; whether the boss was
slain; the battle and wall seconds; and the log lines about a missing template, pool or table row. The reports and logs stay in DIR.
"""
import argparse
import json
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts in the tree
from autopilot_maps import ROOT, start_server  # noqa: E402

# Weapons at their top level that win each map's boss fight in the 14 minutes, yet leave the boss
# alive long enough to reach and fire its last stage (its beam comes 8 to 12 seconds after it).
WEAPONS = {
    1: "10:6,14:6,16:6",
    2: "9:6,15:6,12:6",
    3: "8:6,15:6",
    4: "10:6,14:6,16:6",
    5: "10:6,14:6,16:6,12:6",
}
STAGES = ("ps100", "ps60", "ps30")
# What the game logs when a template, a pool or a table row it asks for is missing.
MISSING = ("模板不存在", "模板错误", "is failed", "没有对象池", "没有记录", "config is null")


def table(name):
    with open(os.path.join(ROOT, "content/Json", name), encoding="utf-8") as f:
        return json.load(f)


def stages_of(boss_id):
    """The boss's lists, each as the skill ids it holds."""
    for record in table("bossSkillDB.json"):
        if record["id"] == boss_id:
            return [[int(s) for s in record.get(k, "").split(",") if s.strip()] for k in STAGES]
    return [[], [], []]


def stage_text(lists, fired):
    """'3/3 (1 x8; 9 x2; 16 x1)': the stages every attack of which fired, and the firings of the
    attacks each stage added."""
    done = 0
    parts = []
    seen = set()
    for ids in lists:
        if ids and all(fired.get(str(i), 0) > 0 for i in ids):
            done += 1
        added = [i for i in ids if i not in seen]
        seen.update(ids)
        parts.append(", ".join(f"{i} x{fired.get(str(i), 0)}" for i in added) or "none")
    return f"{done}/{len(lists)} ({'; '.join(parts)})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=15460)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--hero", type=int, default=1)
    parser.add_argument("--out", default="/tmp/boss_maps")
    parser.add_argument("--maps", default="1,2,3,4,5")
    parser.add_argument("--weapons", action="append", default=[], help="MAP=ID:LV,... for one map")
    args = parser.parse_args()
    weapons = dict(WEAPONS)
    for item in args.weapons:
        map_id, _, grant = item.partition("=")
        weapons[int(map_id)] = grant
    bosses = {m["id"]: m["boss"] for m in table("mapDB.json")}
    os.makedirs(args.out, exist_ok=True)
    started = time.strftime("%d %B %Y %H:%M", time.gmtime())
    load_before = os.getloadavg()
    rows = []
    with open(os.path.join(args.out, "gameserver.log"), "w") as log:
        server, url = start_server(args.port, f"/tmp/bs_{args.port}.sqlite", log)
        try:
            for map_id in [int(m) for m in args.maps.split(",")]:
                path = os.path.join(args.out, f"map{map_id}.json")
                game_log = os.path.join(args.out, f"map{map_id}.log")
                if os.path.exists(path):
                    os.remove(path)
                with open(game_log, "w") as f:
                    status = subprocess.call(
                        [os.path.join(ROOT, "build/bin/game"), "--headless", "--server", url,
                         "--battle", f"{args.hero}:{map_id}", "--seed", str(args.seed),
                         "--weapons", weapons[map_id], "--report", path],
                        stdout=f, stderr=subprocess.STDOUT)
                with open(game_log, encoding="utf-8", errors="replace") as f:
                    missing = sum(1 for line in f if any(m in line for m in MISSING))
                report = None
                if status == 0 and os.path.exists(path):
                    with open(path, encoding="utf-8") as f:
                        report = json.load(f)
                rows.append((map_id, report, status, missing))
        finally:
            server.terminate()
            server.wait()
    load_after = os.getloadavg()
    print(f"Run {started} to {time.strftime('%H:%M', time.gmtime())} UTC, {os.cpu_count()} cores, load "
          f"average (1, 5, 15 minutes) {' '.join(f'{x:.1f}' for x in load_before)} at the start and "
          f"{' '.join(f'{x:.1f}' for x in load_after)} at the end; hero {args.hero}, seed {args.seed}.")
    print()
    print("| map | hero | seed | weapons | boss | stages fired (attacks added: firings) | boss slain "
          "| battle seconds | hero level | wall seconds | missing-template lines |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for map_id, r, status, missing in rows:
        boss = bosses.get(map_id, 0)
        if r is None:
            print(f"| {map_id} | {args.hero} | {args.seed} | {weapons[map_id]} | {boss} "
                  f"| failed (exit {status}) | | | | | {missing} |")
            continue
        fired = r.get("specialFired", {}).get(str(boss), {})
        print(f"| {map_id} | {args.hero} | {args.seed} | {weapons[map_id]} | {boss} "
              f"| {stage_text(stages_of(boss), fired)} | {'yes' if r.get('isKillBoss') == '1' else 'no'} "
              f"| {r.get('liveTime')} | {r.get('heroLv')} | {r.get('wallSeconds', 0.0):.1f} | {missing} |")
    sys.exit(0 if all(r is not None for _, r, _, _ in rows) else 1)


if __name__ == "__main__":
    main()
