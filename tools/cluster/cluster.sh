#!/usr/bin/env bash
# A local cluster for tests and operators: PostgreSQL in a throwaway folder, gameservers on it, and
# nginx in front as the load balancer and TLS end (a self-signed certificate made here, kept only in
# the cluster's folder). Everything listens on loopback; the gameservers' metrics ports are not
# proxied.
#
#   cluster.sh up [--servers N] [--sqlite]   N gameservers (default 2); --sqlite: one on a SQLite file
#   cluster.sh down
#   cluster.sh kill I | start I              gameserver I (1-based) killed with -9, or started again
#   cluster.sh status
#
# HORDE_CLUSTER_DIR (default build/cluster), HORDE_CLUSTER_PORT (nginx, default 18443) and
# HORDE_CLUSTER_SERVER_PORT (the first gameserver, default 18501; metrics at +100) move it;
# HORDE_CLUSTER_NGINX_WORKERS (default 4) sizes nginx, HORDE_CLUSTER_SERVER_ARGS (for example
# "--threads 32 --db-pool 32") is added to every gameserver's flags. HORDE_CLUSTER_SERVER_CPUS (a
# list like "0,1,2,3") gives gameserver I the I-th of those cores alone, as if each had a machine
# of its own; HORDE_CLUSTER_OTHER_CPUS (like "4-14") keeps PostgreSQL and nginx on the rest.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
DIR="$(mkdir -p "${HORDE_CLUSTER_DIR:-$ROOT/build/cluster}" && cd "${HORDE_CLUSTER_DIR:-$ROOT/build/cluster}" && pwd)"
NGINX_PORT="${HORDE_CLUSTER_PORT:-18443}"
FIRST_PORT="${HORDE_CLUSTER_SERVER_PORT:-18501}"
GAMESERVER="${HORDE_GAMESERVER:-$ROOT/build/bin/gameserver}"
NGINX_WORKERS="${HORDE_CLUSTER_NGINX_WORKERS:-4}"
read -r -a SERVER_ARGS <<<"${HORDE_CLUSTER_SERVER_ARGS:-}"
IFS=, read -r -a SERVER_CPUS <<<"${HORDE_CLUSTER_SERVER_CPUS:-}"

# The words that put a program on the cores given (none: anywhere).
on_cores() {  # CPUS
    [ -n "$1" ] && printf '%s\n' taskset -c "$1"
    return 0
}

server_cpus() {  # I
    [ "${#SERVER_CPUS[@]}" -gt 0 ] || return 0
    echo "${SERVER_CPUS[$((($1 - 1) % ${#SERVER_CPUS[@]}))]}"
}

pg_bin() {
    local dir
    if command -v initdb >/dev/null && command -v pg_ctl >/dev/null; then
        dirname "$(command -v pg_ctl)"
        return
    fi
    for dir in /usr/lib/postgresql/*/bin; do
        [ -x "$dir/initdb" ] && { echo "$dir"; return; }
    done
    echo "cluster: PostgreSQL is not installed (Debian's postgresql-15; ./dev setup installs it)" >&2
    return 1
}

# PostgreSQL refuses to run as root: as root it runs as nobody.
as_db_user() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

db_url() {
    if [ -f "$DIR/sqlite" ]; then echo "$DIR/accounts.sqlite"; return; fi
    echo "postgresql:///horde?host=$(cat "$DIR/pgdir")&user=horde"
}

server_port() { echo $((FIRST_PORT + $1 - 1)); }
metrics_port() { echo $((FIRST_PORT + 100 + $1 - 1)); }

start_server() {  # I
    local i="$1" port
    port="$(server_port "$i")"
    local pin
    mapfile -t pin < <(on_cores "$(server_cpus "$i")")
    "${pin[@]}" "$GAMESERVER" --host 127.0.0.1 --port "$port" --db "$(db_url)" --metrics-port "$(metrics_port "$i")" \
        --content "$ROOT/content" "${SERVER_ARGS[@]}" >"$DIR/gameserver$i.out" 2>>"$DIR/gameserver$i.log" &
    echo $! >"$DIR/gameserver$i.pid"
    for _ in $(seq 100); do
        grep -q "listening on" "$DIR/gameserver$i.out" 2>/dev/null && return 0
        kill -0 "$(cat "$DIR/gameserver$i.pid")" 2>/dev/null || break
        sleep 0.1
    done
    echo "cluster: gameserver $i did not start, see $DIR/gameserver$i.log" >&2
    return 1
}

kill_server() {  # I
    local pidfile="$DIR/gameserver$1.pid"
    [ -f "$pidfile" ] || return 0
    kill -9 "$(cat "$pidfile")" 2>/dev/null || true
    wait "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
}

stop_server() {  # I
    local pidfile="$DIR/gameserver$1.pid" pid
    [ -f "$pidfile" ] || return 0
    pid="$(cat "$pidfile")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$pidfile"
}

start_postgres() {
    local bin pgdir
    bin="$(pg_bin)"
    pgdir="$(mktemp -d "${TMPDIR:-/tmp}/horde_cluster_pg.XXXXXX")"
    echo "$pgdir" >"$DIR/pgdir"
    echo "$bin" >"$DIR/pgbin"
    [ "$(id -u)" -eq 0 ] && chown nobody "$pgdir"
    as_db_user "$bin/initdb" -D "$pgdir/data" -U horde --auth=trust -E UTF8 --locale=C.UTF-8 -N \
        >"$DIR/initdb.log" 2>&1
    # No TCP: the socket in the folder is the only way in.
    local pin
    mapfile -t pin < <(on_cores "${HORDE_CLUSTER_OTHER_CPUS:-}")
    as_db_user "${pin[@]}" "$bin/pg_ctl" -D "$pgdir/data" -w -l "$pgdir/postgres.log" \
        -o "-h '' -k $pgdir -c max_connections=300 -c shared_buffers=256MB -c synchronous_commit=on" start \
        >"$DIR/pg_ctl.log" 2>&1
    local psql="$bin/psql"
    [ -x "$psql" ] || psql=psql
    "$psql" -q -h "$pgdir" -U horde -d postgres -c "CREATE DATABASE horde" >/dev/null
}

stop_postgres() {
    [ -f "$DIR/pgdir" ] || return 0
    local pgdir bin
    pgdir="$(cat "$DIR/pgdir")"
    bin="$(cat "$DIR/pgbin")"
    as_db_user "$bin/pg_ctl" -D "$pgdir/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$pgdir" "$DIR/pgdir" "$DIR/pgbin"
}

start_nginx() {  # N
    local n="$1" i upstreams=""
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
        -addext "subjectAltName=IP:127.0.0.1" -keyout "$DIR/tls.key" -out "$DIR/tls.crt" >/dev/null 2>&1
    chmod 600 "$DIR/tls.key"
    for i in $(seq "$n"); do
        upstreams+="        server 127.0.0.1:$(server_port "$i") max_fails=1 fail_timeout=2s;"$'\n'
    done
    mkdir -p "$DIR/nginx"
    cat >"$DIR/nginx.conf" <<CONF
daemon on;
pid $DIR/nginx.pid;
worker_processes $NGINX_WORKERS;
error_log $DIR/nginx-error.log warn;
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path $DIR/nginx/body;
    proxy_temp_path $DIR/nginx/proxy;
    fastcgi_temp_path $DIR/nginx/fastcgi;
    uwsgi_temp_path $DIR/nginx/uwsgi;
    scgi_temp_path $DIR/nginx/scgi;
    upstream gameservers {
$upstreams        keepalive 64;
    }
    server {
        listen 127.0.0.1:$NGINX_PORT ssl;
        ssl_certificate $DIR/tls.crt;
        ssl_certificate_key $DIR/tls.key;
        ssl_protocols TLSv1.2 TLSv1.3;
        keepalive_requests 100000;
        location / {
            proxy_pass http://gameservers;
            proxy_http_version 1.1;
            proxy_set_header Connection "";
            proxy_set_header X-Forwarded-For \$remote_addr;
            # A server that cannot be reached, or that closed the connection before answering,
            # costs a retry on the next one; a request it may have run is not sent twice.
            proxy_next_upstream error timeout;
            proxy_connect_timeout 1s;
            proxy_read_timeout 10s;
        }
    }
}
CONF
    local pin
    mapfile -t pin < <(on_cores "${HORDE_CLUSTER_OTHER_CPUS:-}")
    "${pin[@]}" nginx -c "$DIR/nginx.conf" -p "$DIR/nginx" -e "$DIR/nginx-error.log"
}

stop_nginx() {
    [ -f "$DIR/nginx.pid" ] || return 0
    nginx -c "$DIR/nginx.conf" -p "$DIR/nginx" -e "$DIR/nginx-error.log" -s quit 2>/dev/null || true
    for _ in $(seq 50); do [ -f "$DIR/nginx.pid" ] || break; sleep 0.1; done
}

cmd_up() {
    local n=2 sqlite=0
    while [ $# -gt 0 ]; do
        case "$1" in
            --servers) n="$2"; shift 2 ;;
            --sqlite) sqlite=1; shift ;;
            *) echo "cluster: unknown option $1" >&2; return 2 ;;
        esac
    done
    if [ -f "$DIR/servers" ]; then echo "cluster: already up ($DIR); ./dev cluster down first" >&2; return 1; fi
    command -v nginx >/dev/null || { echo "cluster: nginx is not installed (./dev setup installs it)" >&2; return 1; }
    [ -x "$GAMESERVER" ] || { echo "cluster: $GAMESERVER is not built" >&2; return 1; }
    if [ "$sqlite" -eq 1 ]; then
        n=1
        touch "$DIR/sqlite"
    else
        start_postgres
    fi
    echo "$n" >"$DIR/servers"
    for i in $(seq "$n"); do start_server "$i"; done
    start_nginx "$n"
    echo "cluster: https://127.0.0.1:$NGINX_PORT/test -> $n gameserver(s) on $(db_url | sed 's/?.*//')"
    echo "cluster: metrics on 127.0.0.1:$(metrics_port 1)..$(metrics_port "$n"); certificate $DIR/tls.crt"
}

cmd_down() {
    stop_nginx
    local i
    for i in $(seq "$(cat "$DIR/servers" 2>/dev/null || echo 0)"); do stop_server "$i"; done
    stop_postgres
    rm -rf "$DIR"
    echo "cluster: down"
}

cmd_status() {
    local i pid
    [ -f "$DIR/servers" ] || { echo "cluster: down"; return 0; }
    for i in $(seq "$(cat "$DIR/servers")"); do
        pid="$(cat "$DIR/gameserver$i.pid" 2>/dev/null || true)"
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            echo "gameserver $i: pid $pid, port $(server_port "$i")"
        else
            echo "gameserver $i: stopped"
        fi
    done
    echo "database: $(db_url)"
}

cmd="${1:-}"
shift || true
case "$cmd" in
    up) cmd_up "$@" ;;
    down) cmd_down ;;
    kill) kill_server "$1" ;;
    start) start_server "$1" ;;
    status) cmd_status ;;
    url) db_url ;;
    *) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
