#!/usr/bin/env bash
# Runs start-up headless for 120 frames and checks that it exits 0 with its steps logged in order:
# through the stand-in for the publisher's SDK, or with --no-sdk through the development login.
set -u
game="$1"
shift
log=$("$game" --headless --frames 120 --offline "$@" 2>&1)
rc=$?
echo "$log"
[ "$rc" -eq 0 ] || { echo "FAIL: exit code $rc"; exit 1; }
if [ "${1:-}" = "--no-sdk" ]; then
    SDK_STEPS=("没有发行商 SDK" "登录 ")
else
    SDK_STEPS=("sdk 初始化成功" "检测实名认证 成功" "sdk 登录成功")
fi
# The tables load and the SDK answers side by side: each in its own order.
check_order() {
    local last=0 line n
    for line in "$@"; do
        n=$(printf '%s\n' "$log" | grep -n -F -- "$line" | head -n 1 | cut -d: -f1)
        [ -n "$n" ] || { echo "FAIL: missing log line: $line"; exit 1; }
        [ "$n" -gt "$last" ] || { echo "FAIL: out of order: $line"; exit 1; }
        last=$n
    done
}
check_order "启动: 创建 Logo 界面" "启动: 创建玩家数据" "启动: 开始加载数据表" "initPropDB =======" \
    "启动: 初始化 SDK" "${SDK_STEPS[@]}" "运行结束, 共 120 帧"
check_order "initPropDB =======" "加载完 initPropDB.json" "加载完 talentDB.json" "运行结束, 共 120 帧"
echo "start-up log complete"
