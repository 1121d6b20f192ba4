#!/usr/bin/env python3
"""A stand-in colour-naming service on 127.0.0.1 for the look-up tests. Prints its port, then serves until
stdin closes. GET /api/color/HEX answers:
  000000   an XML document with nothing in it
  111111   a document without a "color" element
  222222   text that is no XML
  else     a "color" element whose title is "Named HEX" (the digits as asked) and whose userName is "Ann"
"""
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HEADER = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        prefix = "/api/color/"
        if not self.path.startswith(prefix):
            body = b"not found"
            code = 404
        else:
            code = 200
            digits = self.path[len(prefix):]
            if digits == "000000":
                text = "\r\n " + HEADER + "\r\n"
            elif digits == "111111":
                text = HEADER + "<colors><palette/></colors>"
            elif digits == "222222":
                text = "<colors><color>"
            else:
                text = (HEADER + "<colors><color><id>7</id><title>Named %s</title><userName>Ann</userName>"
                        "<rank>3</rank></color></colors>" % digits)
            body = text.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
sys.stdin.read()
server.shutdown()
