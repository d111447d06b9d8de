#!/usr/bin/env python3
"""A promotion bucket that misbehaves on purpose, for the download tests.

usage: promo_fault_server.py PORT_FILE REQUEST_LOG

Listens on a free loopback port (written to PORT_FILE once it listens) and logs the raw path of
every request to REQUEST_LOG. The first path segment picks the fault:
  notfound  every file is a 404 with an HTML body
  slow      the answer comes after 3 s
  huge      the list is a 2 MB body
  redirect  the list redirects to a file:// address
  stall     a video list; the video stops sending halfway and stays silent
  hugevideo a video list; the video is far bigger than any cap
  dotdot    a list of names that try to leave their folder
"""
import http.server
import socketserver
import sys
import time

PORT_FILE, LOG_FILE = sys.argv[1], sys.argv[2]
LISTS = {
    "stall": b"-video\nGameA\n",
    "hugevideo": b"-video\nGameA\n",
    "dotdot": b"-inter\n../../escape\n..\nGame?x#y\n-video\n../../../tmp/evil\n",
    "slow": b"-inter\nGameA\n",
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, length=None, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body) if length is None else length))
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        with open(LOG_FILE, "a") as log:
            log.write(self.path + "\n")
        path = self.path.split("?", 1)[0]
        fault = path.split("/")[1] if path.count("/") > 1 else ""
        is_list = path.endswith("/promote_list.txt")
        try:
            if fault == "notfound":
                self.send_body(404, b"<html><body>404 Not Found</body></html>")
            elif fault == "slow":
                time.sleep(3)
                self.send_body(200, LISTS["slow"])
            elif fault == "huge" and is_list:
                self.send_body(200, b"", length=2 * 1024 * 1024)
                chunk = b"GameX\n" * 1024
                for _ in range(2 * 1024 * 1024 // len(chunk)):
                    self.wfile.write(chunk)
            elif fault == "redirect":
                self.send_body(302, b"", extra=[("Location", "file:///etc/passwd")])
            elif is_list and fault in LISTS:
                self.send_body(200, LISTS[fault])
            elif fault == "stall" and path.endswith("/content.mp4"):
                self.send_body(200, b"\0" * 1000, length=100000)
                time.sleep(5)
            elif fault == "hugevideo" and path.endswith("/content.mp4"):
                self.send_body(200, b"", length=16 * 1024 * 1024)
                chunk = b"\0" * 65536
                for _ in range(256):
                    self.wfile.write(chunk)
            else:
                self.send_body(404, b"no such file")
        except (BrokenPipeError, ConnectionResetError):
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Handler)
with open(PORT_FILE + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os  # noqa: E402

os.replace(PORT_FILE + ".tmp", PORT_FILE)
server.serve_forever()
