#!/usr/bin/env bash
# The cluster's figures in one run (release build, everything on this machine):
#  1. 200 players through nginx on two gameservers and PostgreSQL for 60 s, gameserver 1 killed
#     with -9 at 20 s and started again at 30 s;
#  2. the same load through nginx on one gameserver with SQLite;
#  3. the same load for 20 s on 1, 2 and 4 gameservers on PostgreSQL.
# Each run ends with every success a player was told of looked up in the database and the audit.
# The JSON of each run goes to OUT (default build/cluster_bench); a table is printed at the end.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
OUT="$(mkdir -p "${1:-$ROOT/build/cluster_bench}" && cd "${1:-$ROOT/build/cluster_bench}" && pwd)"
CLUSTER="$ROOT/tools/cluster/cluster.sh"
LOAD="$ROOT/bench/server/cluster_load.py"
CLIENTS="${HORDE_LOAD_CLIENTS:-200}"
trap '"$CLUSTER" down >/dev/null 2>&1 || true' EXIT

load() {  # NAME ARGS...
    local name="$1"
    shift
    echo "== $name (load average $(cut -d' ' -f1 /proc/loadavg))"
    python3 "$LOAD" --clients "$CLIENTS" --run "$name-$(date +%s)" --out "$OUT/$name.json" "$@" >/dev/null ||
        echo "$name: a success a player was told of is missing, or the audit failed (see $OUT/$name.json)"
}

"$CLUSTER" up --servers 2 >/dev/null
load kill --seconds 60 --kill-at 20 --restart-at 30
"$CLUSTER" down >/dev/null

"$CLUSTER" up --sqlite >/dev/null
load sqlite --seconds 60
"$CLUSTER" down >/dev/null

for n in 1 2 4; do
    "$CLUSTER" up --servers "$n" >/dev/null
    load "servers$n" --seconds 20
    "$CLUSTER" down >/dev/null
done

python3 - "$OUT" <<'PY'
import json, os, sys
out = sys.argv[1]
def row(name, part, r):
    s = r[part]
    errors = ", ".join("%s %d" % kv for kv in sorted(s["retried_attempts"].items())) or "none"
    gave_up = s["outcomes"].get("gave_up", 0)
    return "| %s | %s | %.0f | %.2f | %.2f | %s | %d |" % (name, part, s["rps"], s["p50_ms"], s["p99_ms"], errors, gave_up)
print("| run | part | req/s | p50 ms | p99 ms | retried attempts by kind | given up |")
print("|---|---|---|---|---|---|---|")
for name in ["kill", "sqlite", "servers1", "servers2", "servers4"]:
    path = os.path.join(out, name + ".json")
    if not os.path.exists(path):
        continue
    r = json.load(open(path))
    parts = ["whole"] + [p for p in ("before_kill", "kill_to_restart_plus_3s", "after") if p in r]
    for part in parts:
        print(row(name, part, r))
print()
print("| run | acknowledged (portraits, battles, mail takes) | missing | audit | accounts |")
print("|---|---|---|---|---|")
for name in ["kill", "sqlite", "servers1", "servers2", "servers4"]:
    path = os.path.join(out, name + ".json")
    if not os.path.exists(path):
        continue
    r = json.load(open(path))
    a, c = r["acknowledged"], r["check"]
    print("| %s | %d, %d, %d | %d | %s | %d |" % (name, a["head"], a["battle"], a["mails"], sum(c["missing"].values()),
          "clean" if c["audit_exit"] == 0 else "DIFFERS", c["accounts"]))
PY
