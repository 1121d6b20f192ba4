"""Runs a request handler class on 127.0.0.1: prints the port, then serves until standard input closes
(over TLS when the script got a certificate and a key as arguments)."""
import json
import os
import ssl
import sys
import threading
from http.server import ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


def serve(handler):
    server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    if len(sys.argv) == 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[1], sys.argv[2])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    if len(sys.argv) == 3:
        # Open keep-alive TLS connections must not hold the exit.
        os._exit(0)
    server.shutdown()


def multipart(body, ctype):
    """The fields and file parts of a multipart body: name -> text, and name -> {filename, size, data}."""
    boundary = ctype.split("boundary=", 1)[1].strip('"').encode()
    fields = {}
    for part in body.split(b"--" + boundary)[1:]:
        if part.startswith(b"--"):
            break
        head, _, data = part.partition(b"\r\n\r\n")
        data = data[:-2] if data.endswith(b"\r\n") else data
        disposition = head.decode("utf-8", "replace")
        name = disposition.split('name="', 1)[1].split('"', 1)[0]
        if 'filename="' in disposition:
            fields[name] = {"filename": disposition.split('filename="', 1)[1].split('"', 1)[0],
                            "size": len(data), "data": data.decode("utf-8", "replace")}
        else:
            fields[name] = data.decode("utf-8", "replace")
    return fields


class Recorder:
    """What a stand-in service remembers between requests: the requests themselves, the sign-in codes the
    relay keeps, and settings that tests change. Answers the control paths /_reset, /_set and /_log."""

    def __init__(self, defaults, on_reset=None):
        self.lock = threading.Lock()
        self.log = []
        self.codes = {}
        self.defaults = dict(defaults)
        self.state = dict(defaults)
        self.on_reset = on_reset
        self.sent = 0

    def control(self, parts, query):
        """The answer text of a control path, or None for any other path."""
        with self.lock:
            if parts == ["_reset"]:
                self.log.clear()
                self.codes.clear()
                self.state.clear()
                self.state.update(self.defaults)
                self.sent = 0
                if self.on_reset:
                    self.on_reset()
                return "ok"
            if parts == ["_set"]:
                self.state.update(query)
                return "ok"
            if parts == ["_log"]:
                return json.dumps(self.log)
            if parts == ["_sent"]:
                return str(self.sent)
        return None

    def huge_answer(self, handler, size):
        """Answers 200 with size bytes, written until the client stops reading; /_sent tells how many went."""
        handler.send_response(200)
        handler.send_header("Content-Type", "text/xml")
        handler.send_header("Content-Length", str(size))
        handler.end_headers()
        handler.close_connection = True
        chunk = b"<" * 65536
        try:
            while size > 0:
                handler.wfile.write(chunk[:size])
                with self.lock:
                    self.sent += min(size, len(chunk))
                size -= len(chunk)
        except OSError:
            pass

    def record(self, entry):
        with self.lock:
            self.log.append(entry)

    def keep_code(self, key, code):
        with self.lock:
            self.codes[key] = code

    def take_code(self, key):
        with self.lock:
            return self.codes.pop(key, "")


def read_request(handler):
    """The request's body, its path split at "/" and its query parameters (the first value of each)."""
    length = int(handler.headers.get("Content-Length") or 0)
    body = handler.rfile.read(length) if length else b""
    url = urlsplit(handler.path)
    query = {k: v[0] for k, v in parse_qs(url.query, keep_blank_values=True).items()}
    return body, url.path, [p for p in url.path.split("/") if p], query
