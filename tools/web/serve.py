"""Serves the browser build's page on loopback together with a game server that admits its origin.

usage: python3 tools/web/serve.py PAGE_DIR GAMESERVER [--port N] [--server-port N] [--data DIR]
Prints the page's address (with the game server's address as the game's argument) and serves until
interrupted. The test drives the same two servers (tools/web/browser_test.py).
"""

import argparse
import functools
import http.server
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
    }

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


class PageServer:
    """The page's files on 127.0.0.1 (port 0: a free one), in a thread of its own."""

    def __init__(self, directory, port=0):
        handler = functools.partial(_QuietHandler, directory=directory)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.port = self.httpd.server_address[1]
        self.origin = f"http://127.0.0.1:{self.port}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class GameServer:
    """The game server on loopback with the development login and a database of its own."""

    def __init__(self, binary, content, allowed_origin, port=0, data_dir=None, log_path=None, extra=()):
        self.own_dir = None if data_dir else tempfile.mkdtemp(prefix="horde-web-server-")
        data_dir = data_dir or self.own_dir
        os.makedirs(data_dir, exist_ok=True)
        self.log_path = log_path or os.path.join(data_dir, "gameserver.log")
        args = [binary, "--dev", "--host", "127.0.0.1", "--port", str(port), "--content", content,
                "--db", os.path.join(data_dir, "gameserver.sqlite"), "--cors-origins", allowed_origin,
                *extra]
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        self.port = self._wait_for_port()
        self.url = f"http://127.0.0.1:{self.port}/test"

    def _wait_for_port(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"the game server ended at start; see {self.log_path}")
            with open(self.log_path) as f:
                m = re.search(r"listening on https?://[^:]+:(\d+)", f.read())
            if m:
                return int(m.group(1))
            time.sleep(0.1)
        raise RuntimeError(f"the game server did not start in 30 s; see {self.log_path}")

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()


def page_url(page, server, game_args=()):
    """The game page with the game server's address and `game_args` as the game's arguments."""
    query = urllib.parse.urlencode([("arg", a) for a in ("--server", server.url, *game_args)])
    return f"{page.origin}/game.html?{query}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page_dir")
    parser.add_argument("gameserver")
    parser.add_argument("--content", default="content")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--server-port", type=int, default=0)
    parser.add_argument("--data", default=None, help="the game server's folder (default: a new one)")
    a = parser.parse_args()
    page = PageServer(a.page_dir, a.port)
    server = GameServer(a.gameserver, a.content, page.origin, a.server_port, a.data)
    print(f"web: the game at {page_url(page, server)}")
    print(f"web: game server at {server.url} (log {server.log_path}); Ctrl-C stops both")
    sys.stdout.flush()
    try:
        while server.process.poll() is None:
            time.sleep(0.5)
        print("web: the game server ended; see its log", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return 0
    finally:
        server.close()
        page.close()


if __name__ == "__main__":
    sys.exit(main())
