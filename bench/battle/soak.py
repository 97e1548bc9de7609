#!/usr/bin/env python3
"""Long autopilot battles in the AddressSanitizer build: each to its end, several at once, with leak
checking on, the game's resident memory sampled every battle minute.

Usage: bench/battle/soak.py [--maps 1,2,3,4,5] [--seeds 1-10] [--parallel N] [--hero H] [--port P]
                            [--frames N] [--start-at SECONDS] [--out DIR] [--markdown FILE]
Needs the asan build (build/asan/bin/game; the game server from build/asan/bin or build/bin). Every
worker has its own development game server (its own port and database). A battle fails on a non-zero
exit, a missing report, or any sanitizer line in its log (halt_on_error and detect_leaks are on, so a
report or a leak ends the game with an error). Memory is what the game's run report samples at the start
of every battle minute (resident memory the game allocated, mapped files left out, beside the world's
entity count) and its peak. The pools keep
every object they ever made, so a battle's memory rises with its entities; "flat" means no memory beyond
them: fitted as resident = base + per-entity cost x entities from minute 1 on, no minute strays from the
line by more than FLAT_PERCENT of the mean. Prints the Markdown table (and writes it to --markdown); exits
1 when any battle failed or was not flat.
"""
import argparse
import concurrent.futures
import datetime
import json
import os
import statistics
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts in the tree
from autopilot_maps import ROOT, start_server  # noqa: E402

FLAT_PERCENT = 5.0
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "WARNING: AddressSanitizer", "SUMMARY: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer")
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=23:detect_stack_use_after_return=0",
    "LSAN_OPTIONS": "exitcode=23",
    "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1:exitcode=23",
}


def binary(*candidates):
    for c in candidates:
        path = os.path.join(ROOT, c)
        if os.access(path, os.X_OK):
            return path
    sys.exit(f"none of {', '.join(candidates)} is built")


def seeds(text):
    if "-" in text:
        first, last = text.split("-")
        return list(range(int(first), int(last) + 1))
    return [int(s) for s in text.split(",")]


def memory_fit(samples):
    """(cost of one entity in KiB, largest stray from the line in % of the mean), None for too few."""
    settled = [m for m in samples if m["minute"] >= 1 and m["residentKiB"] > 0]
    if len(settled) < 4:
        return None
    entities = [m["entities"] for m in settled]
    resident = [m["residentKiB"] for m in settled]
    mean_e, mean_r = statistics.mean(entities), statistics.mean(resident)
    spread = sum((e - mean_e) ** 2 for e in entities)
    per_entity = sum((e - mean_e) * (r - mean_r) for e, r in zip(entities, resident)) / spread if spread else 0.0
    stray = max(abs(r - (mean_r + per_entity * (e - mean_e))) for e, r in zip(entities, resident))
    return per_entity, 100.0 * stray / mean_r


def flat_enough(fit):
    """A battle too short to judge passes; the others must stay on their line."""
    return fit is None or fit[1] <= FLAT_PERCENT


def result(report):
    if report.get("isKillBoss") == "1":
        return "boss slain"
    if report.get("liveTime", 0) >= 840:
        return "survived 840 s"
    return "died"


class Workers:
    """One development game server per worker slot, handed out to one battle at a time."""

    def __init__(self, server_binary, count, port, out):
        self.free = []
        self.servers = []
        self.lock = threading.Lock()
        for slot in range(count):
            log = open(os.path.join(out, f"gameserver{slot}.log"), "w")
            db = os.path.join(out, f"soak{slot}.sqlite")
            server, url = start_server(port + slot if port else 0, db, log, server_binary)
            self.servers.append((server, log))
            self.free.append(url)

    def take(self):
        with self.lock:
            return self.free.pop()

    def give(self, url):
        with self.lock:
            self.free.append(url)

    def stop(self):
        for server, log in self.servers:
            server.terminate()
            server.wait()
            log.close()


def battle(args, game, workers, map_id, seed):
    name = f"map{map_id}_seed{seed}"
    report_path = os.path.join(args.out, name + ".json")
    log_path = os.path.join(args.out, name + ".log")
    if os.path.exists(report_path):
        os.remove(report_path)
    command = [game, "--headless", "--battle", f"{args.hero}:{map_id}", "--seed", str(seed), "--autopilot",
               "--report", report_path]
    if args.frames:
        command += ["--frames", str(args.frames)]
    if args.start_at is not None:
        command += ["--start-at", str(args.start_at)]
    url = workers.take()
    start = time.monotonic()
    try:
        with open(log_path, "w") as log:
            status = subprocess.run(command + ["--server", url], stdout=log, stderr=subprocess.STDOUT,
                                    env={**os.environ, **SANITIZER_ENV}, check=False).returncode
    finally:
        workers.give(url)
    wall = time.monotonic() - start
    with open(log_path, encoding="utf-8", errors="replace") as f:
        marks = sum(1 for line in f if any(m in line for m in SANITIZER_MARKS))
    report = None
    if os.path.exists(report_path):
        with open(report_path, encoding="utf-8") as f:
            try:
                report = json.load(f)
            except json.JSONDecodeError:
                pass  # a cut-off report fails the battle as a missing one
    return {
        "map": map_id, "seed": seed, "status": status, "wall": wall, "marks": marks,
        "report": report, "log": log_path,
    }


def table(rows, header):
    lines = [header, "",
             "| map | seed | result | battle minutes | wall seconds | peak memory | resident MiB by minute "
             "| entities by minute | KiB per entity | largest stray | flat | sanitizer reports |",
             "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        report = r["report"]
        ok = r["status"] == 0 and report is not None and r["marks"] == 0
        outcome = result(report) if report is not None else "no report"
        if not ok:
            outcome = f"FAILED (exit {r['status']}): {outcome}, see {r['log']}"
        samples = report.get("memoryByMinute", []) if report else []
        minutes = f"{report.get('liveTime', 0) / 60:.1f}" if report else ""
        peak = f"{report['peakResidentKiB'] / 1024:.0f} MiB" if report and report.get("peakResidentKiB", -1) > 0 else ""
        resident = ", ".join(f"{m['residentKiB'] / 1024:.0f}" for m in samples)
        entities = ", ".join(str(m["entities"]) for m in samples)
        fit = memory_fit(samples)
        if fit is None:
            cost = stray = ""
            is_flat = "too few minutes"
        else:
            cost, stray = f"{fit[0]:.1f}", f"{fit[1]:.1f} %"
            is_flat = "yes" if flat_enough(fit) else "no"
        lines.append(f"| {r['map']} | {r['seed']} | {outcome} | {minutes} | {r['wall']:.0f} | {peak} | {resident} "
                     f"| {entities} | {cost} | {stray} | {is_flat} | {r['marks']} |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--maps", default="1,2,3,4,5")
    parser.add_argument("--seeds", default="1-10", help="FIRST-LAST or a list: 1,2,3")
    parser.add_argument("--parallel", type=int, default=5, help="battles at once, each with its own server")
    parser.add_argument("--hero", type=int, default=1)
    parser.add_argument("--port", type=int, default=0,
                        help="the first server's port, the others following (default: free ports)")
    parser.add_argument("--frames", type=int, help="cap each battle at N battle frames (the short form)")
    parser.add_argument("--start-at", type=int, help="start each battle at this battle second")
    parser.add_argument("--out", default="/tmp/soak")
    parser.add_argument("--markdown", help="write the table here too")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    game = binary("build/asan/bin/game", "build/asan/game/game")
    server_binary = binary("build/asan/bin/gameserver", "build/bin/gameserver")
    battles = [(m, s) for s in seeds(args.seeds) for m in (int(x) for x in args.maps.split(","))]
    load = os.getloadavg()[0]
    started = datetime.datetime.now(datetime.timezone.utc)
    workers = Workers(server_binary, min(args.parallel, len(battles)), args.port, args.out)
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.parallel) as pool:
            rows = list(pool.map(lambda b: battle(args, game, workers, *b), battles))
    finally:
        workers.stop()
    rows.sort(key=lambda r: (r["map"], r["seed"]))
    ended = datetime.datetime.now(datetime.timezone.utc)
    header = (f"{len(rows)} battles, hero {args.hero}, {args.parallel} at once, asan build, "
              f"{started:%Y-%m-%d %H:%M}-{ended:%H:%M} UTC, load average {load:.1f} at the start and "
              f"{os.getloadavg()[0]:.1f} at the end; memory sampled at the start of every battle minute; flat: "
              f"from minute 1 on, no minute more than {FLAT_PERCENT:g} % of the mean off the line that resident "
              f"memory draws against the entity count.")
    text = table(rows, header)
    print(text)
    if args.markdown:
        with open(args.markdown, "w", encoding="utf-8") as f:
            f.write(text)
    failed = [r for r in rows if r["status"] != 0 or r["report"] is None or r["marks"] != 0
              or not flat_enough(memory_fit(r["report"].get("memoryByMinute", [])))]
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
