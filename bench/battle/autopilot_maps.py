#!/usr/bin/env python3
"""Autopilot battles on all five maps against a local development game server, one after another.

Usage: bench/battle/autopilot_maps.py [--port P] [--db FILE] [--seed N] [--hero H] [--maps 1,2,...] [--out DIR]
Needs the release build (build/bin/game, build/bin/gameserver). Prints a Markdown table of the end
reports; the reports stay in DIR. A headless battle runs far faster than real time, so the server
refuses its end report (more battle seconds than wall seconds): the report file is the record.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def start_server(port, db, log, binary="build/bin/gameserver"):
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(db + suffix):
            os.remove(db + suffix)
    server = subprocess.Popen(
        [os.path.join(ROOT, binary), "--dev", "--port", str(port), "--db", db],
        stdout=log, stderr=subprocess.STDOUT)
    for _ in range(100):
        time.sleep(0.1)
        with open(log.name, encoding="utf-8", errors="replace") as f:
            found = re.search(r"listening on (\S+)", f.read())
            if found:
                return server, found.group(1)
        if server.poll() is not None:
            break
    server.kill()
    sys.exit(f"the game server did not start, see {log.name}")


def row(report):
    weapons = report.get("wispDic", {})
    evolved = [w for w in weapons.values() if w.get("type") == 3]
    return {
        "seconds": report.get("liveTime"),
        "level": report.get("heroLv"),
        "kills": report.get("killNum"),
        "boss": report.get("isKillBoss") == "1",
        "evolutions": len(evolved),
        "weapons": len(weapons),
        "partners": len(report.get("partnerList", [])),
        "wall": report.get("wallSeconds", 0.0),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=16420)
    parser.add_argument("--db", help="the server's database, made afresh (default /tmp/ap_PORT.sqlite)")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--maps", default="1,2,3,4,5", help="the maps to play, in order")
    parser.add_argument("--hero", type=int, default=1)
    parser.add_argument("--out", default="/tmp/autopilot_maps")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "gameserver.log"), "w") as log:
        server, url = start_server(args.port, args.db or f"/tmp/ap_{args.port}.sqlite", log)
        rows = []
        try:
            for map_id in (int(m) for m in args.maps.split(",")):
                path = os.path.join(args.out, f"map{map_id}.json")
                with open(os.path.join(args.out, f"map{map_id}.log"), "w") as game_log:
                    status = subprocess.call(
                        [os.path.join(ROOT, "build/bin/game"), "--headless", "--server",
                         url, "--battle", f"{args.hero}:{map_id}", "--seed",
                         str(args.seed), "--report", path],
                        stdout=game_log, stderr=subprocess.STDOUT)
                if status != 0 or not os.path.exists(path):
                    rows.append((map_id, None, status))
                    continue
                with open(path, encoding="utf-8") as f:
                    rows.append((map_id, row(json.load(f)), status))
        finally:
            server.terminate()
            server.wait()
    print("| map | seed | battle seconds | boss slain | hero level | kills | weapons | evolutions | partners "
          "| wall seconds |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for map_id, r, status in rows:
        if r is None:
            print(f"| {map_id} | {args.seed} | failed (exit {status}) | | | | | | | |")
            continue
        print(f"| {map_id} | {args.seed} | {r['seconds']} | {'yes' if r['boss'] else 'no'} | {r['level']} "
              f"| {r['kills']} | {r['weapons']} | {r['evolutions']} | {r['partners']} | {r['wall']:.1f} |")


if __name__ == "__main__":
    main()
