#!/usr/bin/env bash
# Runs start-up headless for 120 frames and checks that it exits 0 with its steps logged in order.
set -u
game="$1"
log=$("$game" --headless --frames 120 --offline 2>&1)
rc=$?
echo "$log"
[ "$rc" -eq 0 ] || { echo "FAIL: exit code $rc"; exit 1; }
expected=(
    "启动: 创建 Logo 界面"
    "启动: 创建玩家数据"
    "启动: 开始加载数据表"
    "initPropDB ======="
    "启动: 初始化 SDK"
    "没有发行商 SDK"
    "登录 "
    "加载完 initPropDB.json"
    "加载完 talentDB.json"
    "运行结束, 共 120 帧"
)
last=0
for line in "${expected[@]}"; do
    n=$(printf '%s\n' "$log" | grep -n -F -- "$line" | head -n 1 | cut -d: -f1)
    [ -n "$n" ] || { echo "FAIL: missing log line: $line"; exit 1; }
    [ "$n" -gt "$last" ] || { echo "FAIL: out of order: $line"; exit 1; }
    last=$n
done
echo "start-up log complete"
