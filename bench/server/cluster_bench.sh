#!/usr/bin/env bash
# The cluster's figures in one run (release build, everything on this machine):
#  1. 200 players through nginx on two gameservers and PostgreSQL for 60 s, gameserver 1 killed
#     with -9 at 20 s and started again at 30 s;
#  2. the same load through nginx on one gameserver with SQLite;
#  3. the same mixed routes for 20 s on 1, 2 and 4 gameservers on PostgreSQL, played by wrk
#     (bench/server/cluster_mixed.lua) so that the players are not what waits: once with every
#     program on any core, once with each gameserver on one core of its own (cores 0 to 3, as if on
#     small machines of their own) and PostgreSQL, nginx and wrk on the others.
# Runs 1 and 2 end with every success a player was told of looked up in the database; every run
# ends with the audit. The JSON of each run goes to OUT (default build/cluster_bench); a table is
# printed at the end.
#
#   cluster_bench.sh [--scaling] [OUT]   --scaling: only run 3
#
# HORDE_LOAD_CLIENTS (200) players; HORDE_SCALING_SECONDS (20) per scaling run; the cluster's own
# variables (tools/cluster/cluster.sh) size nginx and the gameservers.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
ONLY_SCALING=0
if [ "${1:-}" = "--scaling" ]; then
    ONLY_SCALING=1
    shift
fi
OUT="$(mkdir -p "${1:-$ROOT/build/cluster_bench}" && cd "${1:-$ROOT/build/cluster_bench}" && pwd)"
CLUSTER="$ROOT/tools/cluster/cluster.sh"
LOAD="$ROOT/bench/server/cluster_load.py"
CLIENTS="${HORDE_LOAD_CLIENTS:-200}"
SCALING_SECONDS="${HORDE_SCALING_SECONDS:-20}"
NGINX_PORT="${HORDE_CLUSTER_PORT:-18443}"
FIRST_PORT="${HORDE_CLUSTER_SERVER_PORT:-18501}"
trap '"$CLUSTER" down >/dev/null 2>&1 || true' EXIT

load() {  # NAME ARGS...
    local name="$1"
    shift
    echo "== $name (load average $(cut -d' ' -f1 /proc/loadavg))"
    python3 "$LOAD" --clients "$CLIENTS" --run "$name-$(date +%s)" --out "$OUT/$name.json" "$@" >/dev/null ||
        echo "$name: a success a player was told of is missing, or the audit failed (see $OUT/$name.json)"
}

# One wrk thread per player: a thread's one connection is that player's (cluster_mixed.lua).
scale() {  # NAME N
    local name="$1$2" n="$2" i pin=()
    "$CLUSTER" up --servers "$n" >/dev/null
    [ -n "${HORDE_CLUSTER_OTHER_CPUS:-}" ] && pin=(taskset -c "$HORDE_CLUSTER_OTHER_CPUS")
    echo "== $name (load average $(cut -d' ' -f1 /proc/loadavg))"
    cut -d' ' -f1 /proc/loadavg >"$OUT/$name.load"
    (cd "$ROOT/bench/server" && "${pin[@]}" wrk -t "$CLIENTS" -c "$CLIENTS" -d "${SCALING_SECONDS}s" --timeout 10s \
        -s cluster_mixed.lua "https://127.0.0.1:$NGINX_PORT" -- /test "$name-$(date +%s)") >"$OUT/$name.wrk"
    for i in $(seq "$n"); do
        python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1]).read().decode())' \
            "http://127.0.0.1:$((FIRST_PORT + 100 + i - 1))/metrics" >"$OUT/$name.metrics$i"
    done
    "$ROOT/build/bin/gameserver" audit --db "$("$CLUSTER" url)" --content "$ROOT/content" \
        >"$OUT/$name.audit" 2>&1 && echo clean >>"$OUT/$name.audit" || echo DIFFERS >>"$OUT/$name.audit"
    "$CLUSTER" down >/dev/null
}

if [ "$ONLY_SCALING" -eq 0 ]; then
    "$CLUSTER" up --servers 2 >/dev/null
    load kill --seconds 60 --kill-at 20 --restart-at 30
    "$CLUSTER" down >/dev/null

    "$CLUSTER" up --sqlite >/dev/null
    load sqlite --seconds 60
    "$CLUSTER" down >/dev/null
fi

rm -f "$OUT"/servers* "$OUT"/pinned*
for n in 1 2 4; do scale servers "$n"; done
LAST_CORE=$(($(nproc) - 1))
for n in 1 2 4; do
    HORDE_CLUSTER_SERVER_CPUS=0,1,2,3 HORDE_CLUSTER_OTHER_CPUS="4-$LAST_CORE" scale pinned "$n"
done

python3 - "$OUT" <<'PY'
import glob, json, os, re, sys
out = sys.argv[1]
runs = [n for n in ("kill", "sqlite") if os.path.exists(os.path.join(out, n + ".json"))]
def row(name, part, r):
    s = r[part]
    errors = ", ".join("%s %d" % kv for kv in sorted(s["retried_attempts"].items())) or "none"
    gave_up = s["outcomes"].get("gave_up", 0)
    return "| %s | %s | %.0f | %.2f | %.2f | %s | %d |" % (name, part, s["rps"], s["p50_ms"], s["p99_ms"], errors, gave_up)
if runs:
    print("| run | part | req/s | p50 ms | p99 ms | retried attempts by kind | given up |")
    print("|---|---|---|---|---|---|---|")
    for name in runs:
        r = json.load(open(os.path.join(out, name + ".json")))
        parts = ["whole"] + [p for p in ("before_kill", "kill_to_restart_plus_3s", "after") if p in r]
        for part in parts:
            print(row(name, part, r))
    print()
    print("| run | acknowledged (portraits, battles, mail takes) | missing | audit | accounts |")
    print("|---|---|---|---|---|")
    for name in runs:
        r = json.load(open(os.path.join(out, name + ".json")))
        a, c = r["acknowledged"], r["check"]
        print("| %s | %d, %d, %d | %d | %s | %d |" % (name, a["head"], a["battle"], a["mails"],
              sum(c["missing"].values()), "clean" if c["audit_exit"] == 0 else "DIFFERS", c["accounts"]))
    print()

def metric(text, name):
    return sum(float(v) for v in re.findall(r"^%s(?:\{[^}]*\})? (\S+)$" % name, text, re.M))

# More servers must answer more: each doubling at least 1.2 times the rate before it (one machine's
# cores are shared by PostgreSQL, nginx and the players, so the gain cannot be the servers' number).
budgets = {2: (1, 1.2), 4: (2, 1.2)}
print("| cores | servers | load at start | req/s | ratio | p50 ms | p90 ms | p99 ms "
      "| ok / refused / HTTP errors / socket errors | ms in a server per request | ms per transaction | audit |")
print("|---|---|---|---|---|---|---|---|---|---|---|---|")
for prefix, cores in (("servers", "any"), ("pinned", "one each")):
    scaled = {}
    for n in (1, 2, 4):
        name = "%s%d" % (prefix, n)
        wrk = os.path.join(out, name + ".wrk")
        if not os.path.exists(wrk):
            continue
        lines = [l for l in open(wrk) if l.startswith("{")]
        if not lines:
            print("| %s | %d | wrk printed no figures (see %s) |" % (cores, n, wrk))
            continue
        w = json.loads(lines[-1])
        scaled[n] = w["rps"]
        texts = [open(f).read() for f in sorted(glob.glob(os.path.join(out, name + ".metrics*")))]
        inside = sum(metric(t, "gameserver_request_duration_seconds_sum") for t in texts)
        count = sum(metric(t, "gameserver_request_duration_seconds_count") for t in texts)
        db = sum(metric(t, "gameserver_database_seconds_total") for t in texts)
        tx = sum(metric(t, "gameserver_database_transactions_total") for t in texts)
        ratio = "%.2f" % (w["rps"] / scaled[1]) if 1 in scaled else "-"
        if n in budgets and budgets[n][0] in scaled:
            base, need = budgets[n]
            r = w["rps"] / scaled[base]
            ratio += " (%.2f of %d, %s)" % (r, base, "met" if r >= need else "MISSED")
        errors = sum(w["socket_errors"].values())
        audit = open(os.path.join(out, name + ".audit")).read().split()[-1]
        load = open(os.path.join(out, name + ".load")).read().strip()
        print("| %s | %d | %s | %.0f | %s | %.2f | %.2f | %.2f | %d / %d / %d / %d | %.2f | %.2f | %s |" % (
            cores, n, load, w["rps"], ratio, w["p50_ms"], w["p90_ms"], w["p99_ms"], w["ok"], w["refused"],
            w["http_errors"], errors, 1000 * inside / max(count, 1), 1000 * db / max(tx, 1), audit))
PY
