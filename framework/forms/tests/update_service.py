#!/usr/bin/env python3
"""A stand-in update service on 127.0.0.1 over HTTPS. usage: update_service.py CERT KEY
Prints its port, then serves until stdin closes. GET /.../NAME answers the file FOLDER/NAME, FOLDER being
the certificate's folder (the last path
segment, the query dropped) or 404; /moved/NAME redirects to /files/NAME, /plain/NAME to the same path over
http. Every request line is appended to FOLDER/requests.log.
"""
import os
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

folder = os.path.dirname(os.path.abspath(sys.argv[1]))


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
        self.wfile.write(body)

    def do_GET(self):
        with open(os.path.join(folder, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        parts = [p for p in urlsplit(self.path).path.split("/") if p]
        port = self.server.server_address[1]
        if len(parts) == 2 and parts[0] == "moved":
            return self.answer(302, b"", [("Location", "/files/" + parts[1])])
        if len(parts) == 2 and parts[0] == "plain":
            return self.answer(302, b"", [("Location", "http://127.0.0.1:%d/files/%s" % (port, parts[1]))])
        path = os.path.join(folder, parts[-1]) if parts else ""
        if not parts or not os.path.isfile(path):
            return self.answer(404, b"not found")
        with open(path, "rb") as f:
            self.answer(200, f.read())


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    os._exit(0)


main()
