#!/usr/bin/env python3
"""Players through the cluster's nginx: each client a device of its own on one keep-alive TLS
connection, playing mixed routes (reads, battles, purchases, videos, mail) for a while. Requests that
fail for want of a server (no connection, 502/503/504) are retried, on whichever server nginx picks.
Optionally one gameserver is killed with -9 and started again mid-load. Afterwards every success a
client was told of is looked up in the database, and `gameserver audit` must be clean.

  cluster_load.py --clients 200 --seconds 60 [--kill-at 20 --restart-at 30] [--out FILE]
"""
import argparse
import http.client
import json
import multiprocessing as mp
import os
import random
import ssl
import subprocess
import threading
import time
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLUSTER = os.path.join(ROOT, "tools", "cluster", "cluster.sh")
RETRIED = {502, 503, 504}
MAX_ATTEMPTS = 40
REPORT = {"mapId": "1", "heroId": "1", "heroLv": "1", "killNum": "0", "partnerList": "[]", "skillSum": "0",
          "wispDic": "{}", "passDic": "{}", "propDic": "{}", "canDesDic": "{}", "enemyDic": "{}",
          "isKillBoss": "0"}


class Player:
    """One device on one connection; records every request's outcome and what it was told succeeded."""

    def __init__(self, args, ctx, device, records, attempts, acknowledged):
        url = urllib.parse.urlsplit(args.url)
        self.host, self.port, self.prefix = url.hostname, url.port, url.path.rstrip("/")
        self.ctx, self.device = ctx, device
        self.records, self.attempts, self.acknowledged = records, attempts, acknowledged
        self.conn = None
        self.uid = self.token = None
        self.battle = None  # (id, started at)

    def connect(self):
        self.conn = http.client.HTTPSConnection(self.host, self.port, context=self.ctx, timeout=15)

    def call(self, route, method="GET", fields=None):
        """The reply's envelope, or None when no server answered after every retry."""
        body = urllib.parse.urlencode(fields or {})
        path = self.prefix + route
        headers = {"Authorization": "Bearer " + self.token} if self.token else {}
        if method == "GET":
            path += ("?" + body) if body else ""
            body = None
        else:
            headers["Content-Type"] = "application/x-www-form-urlencoded"
        start = time.monotonic()
        for attempt in range(MAX_ATTEMPTS):
            kind = None
            try:
                if self.conn is None:
                    self.connect()
                self.conn.request(method, path, body=body, headers=headers)
                res = self.conn.getresponse()
                data = res.read()
                if res.status in RETRIED:
                    kind = "http_%d" % res.status
                else:
                    envelope = json.loads(data) if data else {}
                    outcome = "ok" if res.status == 200 and envelope.get("code") == 0 else (
                        "refused" if res.status == 200 else "http_%d" % res.status)
                    self.records.append((time.time(), (time.monotonic() - start) * 1000, outcome, route))
                    return envelope
            except (OSError, http.client.HTTPException, ValueError) as error:
                kind = "connection" if not isinstance(error, ValueError) else "bad_reply"
                self.conn.close()
                self.conn = None
            self.attempts.append((time.time(), kind))
            time.sleep(min(0.05 * (attempt + 1), 0.5))
        self.records.append((time.time(), (time.monotonic() - start) * 1000, "gave_up", route))
        return None

    def login(self):
        reply = self.call("/openapi/auth/login/qelvo/GameLogin", "POST",
                          {"open_id": self.device, "token": "load"})
        if reply and reply.get("code") == 0:
            self.uid, self.token = reply["data"]["uid"], reply["data"]["token"]

    def step(self, rng):
        u = {"uid": self.uid}
        pick = rng.random()
        if pick < 0.30:
            self.call("/openapi/player/role", "GET", u)
        elif pick < 0.40:
            self.call("/openapi/player/headImage", "GET", u)
        elif pick < 0.48:
            self.call("/openapi/ranking/moneyRankingList", "GET", u)
        elif pick < 0.55:
            self.call("/openapi/mail/mailList", "GET", u)
        elif pick < 0.80:
            if self.battle is None:
                reply = self.call("/openapi/battle/startBattle", "POST", u)
                if reply and reply.get("code") == 0:
                    self.battle = (reply["data"]["battleId"], time.time())
            else:
                battle_id, started = self.battle
                live = max(1, int(time.time() - started))
                fields = dict(u, liveTime=str(live), money="5", battleId=str(battle_id), **REPORT)
                reply = self.call("/openapi/battle/endBattle", "POST", fields)
                if reply is not None:
                    self.battle = None
                if reply and reply.get("code") == 0:
                    self.acknowledged.append(("battle", int(self.uid), int(battle_id)))
        elif pick < 0.86:
            head = rng.randint(2, 6)
            reply = self.call("/openapi/player/buyHeadImage", "POST", dict(u, headImageId=str(head)))
            if reply and reply.get("code") == 0:
                self.acknowledged.append(("head", int(self.uid), head))
        elif pick < 0.91:
            self.call("/openapi/player/advertisement", "POST", dict(u, adId=str(rng.randint(1, 3))))
        elif pick < 0.95:
            reply = self.call("/openapi/mail/getAllReward", "POST", u)
            if reply and reply.get("code") == 0 and reply["data"].get("reward"):
                self.acknowledged.append(("mails", int(self.uid), 0))
        else:
            self.call("/openapi/player/setNickname", "POST", dict(u, nickname=rng.choice(["阿斩", "剑客", "游侠"])))


def run_players(args, first, count, deadline, queue):
    ctx = ssl.create_default_context(cafile=args.ca)
    records, attempts, acknowledged = [], [], []
    lock = threading.Lock()

    def play(n):
        mine_r, mine_a, mine_k = [], [], []
        player = Player(args, ctx, "load-%s-device-%06d" % (args.run, n), mine_r, mine_a, mine_k)
        rng = random.Random(n)
        while player.uid is None and time.time() < deadline:
            player.login()
        while time.time() < deadline:
            player.step(rng)
        with lock:
            records.extend(mine_r)
            attempts.extend(mine_a)
            acknowledged.extend(mine_k)

    threads = [threading.Thread(target=play, args=(first + i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    queue.put((records, attempts, acknowledged))


def percentile(sorted_values, p):
    if not sorted_values:
        return 0.0
    return sorted_values[min(len(sorted_values) - 1, int(p / 100.0 * len(sorted_values)))]


def summarize(records, attempts, start, end):
    mine = [r for r in records if start <= r[0] < end]
    latencies = sorted(r[1] for r in mine)
    kinds = {}
    for r in mine:
        kinds[r[2]] = kinds.get(r[2], 0) + 1
    retried = {}
    for a in attempts:
        if start <= a[0] < end:
            retried[a[1]] = retried.get(a[1], 0) + 1
    seconds = max(end - start, 1e-9)
    return {"seconds": round(seconds, 1), "requests": len(mine), "rps": round(len(mine) / seconds, 1),
            "p50_ms": round(percentile(latencies, 50), 2), "p99_ms": round(percentile(latencies, 99), 2),
            "outcomes": kinds, "retried_attempts": retried}


def cluster(*words):
    return subprocess.run([CLUSTER, *words], check=True, capture_output=True, text=True).stdout.strip()


def psql_rows(db, sql):
    out = subprocess.run(["psql", "-At", "-F", " ", db, "-c", sql], check=True, capture_output=True,
                         text=True).stdout
    return {tuple(int(v) for v in line.split()) for line in out.splitlines() if line}


def sqlite_rows(db, sql):
    out = subprocess.run(["sqlite3", "-separator", " ", db, sql], check=True, capture_output=True,
                         text=True).stdout
    return {tuple(int(v) for v in line.split()) for line in out.splitlines() if line}


def check(acknowledged):
    """What clients were told succeeded that the database lacks, and whether the audit is clean."""
    db = cluster("url")
    rows = psql_rows if db.startswith("postgresql://") else sqlite_rows
    owned = rows(db, "SELECT uid, item FROM owned WHERE kind = 2")
    credited = rows(db, "SELECT uid, source FROM ledger WHERE reason = 'battle'")
    mails = rows(db, "SELECT uid, COUNT(*) FROM mails WHERE taken <> " + ("FALSE" if rows is psql_rows else "0")
                 + " GROUP BY uid")
    took = {uid for uid, _ in mails}
    missing = {"head": 0, "battle": 0, "mails": 0}
    for kind, uid, item in acknowledged:
        if kind == "head" and (uid, item) not in owned:
            missing["head"] += 1
        elif kind == "battle" and (uid, item) not in credited:
            missing["battle"] += 1
        elif kind == "mails" and uid not in took:
            missing["mails"] += 1
    audit = subprocess.run([os.path.join(ROOT, "build", "bin", "gameserver"), "audit", "--db", db, "--content",
                            os.path.join(ROOT, "content")], capture_output=True, text=True)
    accounts = len(rows(db, "SELECT uid FROM accounts"))
    return {"missing": missing, "audit_exit": audit.returncode, "audit": audit.stdout.strip().splitlines()[-1:],
            "accounts": accounts}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--url", default="https://127.0.0.1:%s/test" % os.environ.get("HORDE_CLUSTER_PORT", "18443"))
    parser.add_argument("--ca", help="the cluster's certificate (default: its folder's tls.crt)")
    parser.add_argument("--clients", type=int, default=200)
    parser.add_argument("--processes", type=int, default=8)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--kill-at", type=float, help="seconds in: gameserver 1 is killed with -9")
    parser.add_argument("--restart-at", type=float, help="seconds in: gameserver 1 is started again")
    parser.add_argument("--run", default=str(int(time.time())), help="names the run's devices")
    parser.add_argument("--out", help="the figures as JSON")
    args = parser.parse_args()
    if not args.ca:
        cluster_dir = os.environ.get("HORDE_CLUSTER_DIR", os.path.join(ROOT, "build", "cluster"))
        args.ca = os.path.join(cluster_dir, "tls.crt")

    start = time.time()
    deadline = start + args.seconds
    queue = mp.Queue()
    per = [args.clients // args.processes + (1 if i < args.clients % args.processes else 0)
           for i in range(args.processes)]
    procs, first = [], 0
    for count in per:
        procs.append(mp.Process(target=run_players, args=(args, first, count, deadline, queue)))
        first += count
    for p in procs:
        p.start()
    events = []
    if args.kill_at is not None:
        time.sleep(max(0, start + args.kill_at - time.time()))
        cluster("kill", "1")
        events.append(("killed", time.time() - start))
    if args.restart_at is not None:
        time.sleep(max(0, start + args.restart_at - time.time()))
        cluster("start", "1")
        events.append(("restarted", time.time() - start))
    records, attempts, acknowledged = [], [], []
    for _ in procs:
        r, a, k = queue.get()
        records += r
        attempts += a
        acknowledged += k
    for p in procs:
        p.join()
    end = max([r[0] for r in records] + [deadline])
    result = {"clients": args.clients, "seconds": args.seconds, "events": events,
              "whole": summarize(records, attempts, start, end)}
    if args.kill_at is not None and args.restart_at is not None:
        settle = start + args.restart_at + 3
        result["before_kill"] = summarize(records, attempts, start, start + args.kill_at)
        result["kill_to_restart_plus_3s"] = summarize(records, attempts, start + args.kill_at, settle)
        result["after"] = summarize(records, attempts, settle, end)
    result["acknowledged"] = {k: sum(1 for a in acknowledged if a[0] == k) for k in ("head", "battle", "mails")}
    result["check"] = check(acknowledged)
    text = json.dumps(result, indent=2, ensure_ascii=False)
    print(text)
    if args.out:
        with open(args.out, "w") as out:
            out.write(text + "\n")
    ok = result["check"]["audit_exit"] == 0 and not any(result["check"]["missing"].values())
    return 0 if ok else 1


if __name__ == "__main__":
    raise SystemExit(main())
