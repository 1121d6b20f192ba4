#!/usr/bin/env python3
"""A small HTTP(S) server on 127.0.0.1 for the client tests. Prints its port, then serves until stdin closes.

Routes (any method):
  /redirect/N        302 to /redirect/N-1; /redirect/0 answers "final"
  /loop/TAG/N        always 302 to /loop/TAG/N+1, counting requests per TAG
  /count/TAG         the number of /loop/TAG requests seen
  /same              302 to its own URL in upper case with blanks around it
  /goto?URL          302 to URL
  /status/CODE       answers CODE with body "status CODE"
  /download/N/lower  N bytes with a lower-case content-length line
  /download/N/none   N bytes without a length, ended by closing the connection
  /anything else     200 with a JSON echo of the request (method, raw path, headers, body as hex, HTTP version,
                     the client's port)
A request sent through this server as a proxy arrives with an absolute URL in its path; it is echoed too.
"""
import json
import os
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

counts = {}
lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        parts = [p for p in urlsplit(self.path).path.split("/") if p]
        host = "http://127.0.0.1:%d" % self.server.server_address[1]
        if parts[:1] == ["redirect"] and len(parts) == 2:
            n = int(parts[1])
            if n == 0:
                return self.answer(200, b"final")
            return self.answer(302, b"hop %d" % n, [("Location", "/redirect/%d" % (n - 1))])
        if parts[:1] == ["loop"] and len(parts) == 3:
            with lock:
                counts[parts[1]] = counts.get(parts[1], 0) + 1
            return self.answer(302, b"", [("Location", "%s/loop/%s/%d" % (host, parts[1], int(parts[2]) + 1))])
        if parts[:1] == ["count"] and len(parts) == 2:
            with lock:
                return self.answer(200, str(counts.get(parts[1], 0)).encode())
        if parts == ["goto"]:
            return self.answer(302, b"", [("Location", urlsplit(self.path).query)])
        if parts == ["same"]:
            return self.answer(302, b"", [("Location", "  " + (host + "/same").upper() + " ")])
        if parts[:1] == ["download"] and len(parts) == 3:
            data = bytes(i % 251 for i in range(int(parts[1])))
            self.send_response(200)
            if parts[2] == "lower":
                self.send_header("content-length", str(len(data)))
            else:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            self.wfile.write(data)
            return
        if parts == ["setcookie"]:
            return self.answer(200, b"set", [("Set-Cookie", urlsplit(self.path).query + "; Path=/")])
        if parts[:1] == ["status"] and len(parts) == 2:
            return self.answer(int(parts[1]), b"status " + parts[1].encode())
        echo = {
            "method": self.command,
            "path": self.path,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": body.hex(),
            "version": self.request_version,
            "client_port": self.client_address[1],
        }
        return self.answer(200, json.dumps(echo).encode(), [("X-Two-Blanks", " kept")])

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = handle_any


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    if len(sys.argv) == 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[1], sys.argv[2])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    # Open keep-alive connections must not hold the exit.
    os._exit(0)


main()
