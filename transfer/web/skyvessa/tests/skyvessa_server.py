#!/usr/bin/env python3
"""A stand-in for Skyvessa's interface over HTTPS on 127.0.0.1 (certificate and key as arguments). Prints
its port, then serves until stdin closes. Keeps folders, files and their custom data in memory and records
every request but those under /_ (its form fields and the parsed "Request" XML).

  POST /_12345_/api/METHOD   login (password=secret), loginValidateSession, folderExists, createFolder,
                             publicSelected, addCustomDataSelected, upload
  /_reset, /_set?key=value   (fail=METHOD answers that call with an error, status=METHOD:N with status N,
                              rename=1 renames uploads, refuse=1 refuses folder creation, huge=METHOD answers
                              that call with 64 MiB), /_log, /_logins, /_sent
"""
import os
import sys
import xml.etree.ElementTree as ET
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qs
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from serve_loopback import Recorder, multipart, read_request, serve  # noqa: E402

store = {"folders": set(), "files": {}, "public": set(), "logins": 0}


def reset():
    store["folders"] = set()
    store["files"] = {}
    store["public"] = set()
    store["logins"] = 0


recorder = Recorder({"fail": "", "status": "", "rename": "", "refuse": "", "huge": ""}, reset)
state = recorder.state


def tree(element):
    """An XML element as nested JSON: attributes under "@", children by name (lists), text under "#"."""
    out = {"@": dict(element.attrib), "#": (element.text or "").strip()}
    for child in element:
        out.setdefault(child.tag, []).append(tree(child))
    return out


def reply(inner):
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<reply>%s</reply>" % inner


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, reason=None):
        body = body.encode()
        self.send_response(code, reason)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        body, path, parts, query = read_request(self)
        control = recorder.control(parts, query)
        if parts == ["_logins"]:
            control = str(store["logins"])
        if control is not None:
            return self.answer(200, control)
        ctype = self.headers.get("Content-Type", "")
        if ctype.startswith("multipart/"):
            fields = multipart(body, ctype)
        else:
            fields = {k: v[0] for k, v in parse_qs(body.decode("utf-8", "replace"), keep_blank_values=True).items()}
        request = ET.fromstring(fields["Request"]) if fields.get("Request") else ET.Element("none")
        method = parts[-1] if parts else ""
        recorder.record({"method": method, "line": "%s %s %s" % (self.command, self.path, self.request_version),
                         "path": path, "fields": fields, "request": tree(request)})
        if state["status"].startswith(method + ":"):
            return self.answer(int(state["status"].split(":")[1]), "no such call", "Not Found")
        if state["fail"] == method:
            return self.answer(200, reply("<error>%s refused</error>" % method))
        if state["huge"] == method:
            return recorder.huge_answer(self, 64 << 20)
        if method == "login":
            store["logins"] += 1
            if request.findtext("password") != "secret":
                return self.answer(200, reply("<error>wrong password</error>"))
            return self.answer(200, reply("<SessionID>SES</SessionID><UserToken>TOK</UserToken>"))
        if method == "loginValidateSession":
            return self.answer(200, reply("<UserGUID>G-1</UserGUID><UserFullName>Anna</UserFullName>"
                                          "<syssettings><quota>5</quota></syssettings>"))
        if fields.get("UserToken") != "TOK":
            return self.answer(200, reply("<error>not signed in</error>"))
        if method == "folderExists":
            name = request.findtext("rootfolder", "") + request.findtext("folder", "")
            return self.answer(200, reply("<exists>%s</exists>" % ("1" if name in store["folders"] else "0")))
        if method == "createFolder":
            if state["refuse"]:
                return self.answer(200, reply("<folders/>"))
            name = request.findtext("folder", "")
            store["folders"].add(request.findtext("rootfolder", "") + name)
            return self.answer(200, reply("<folders><folder>%s</folder></folders>" % escape(name)))
        if method == "publicSelected":
            inner = ""
            for kind, entry in (("files", "file"), ("folders", "folder")):
                names = [e.text or "" for e in request.iter(entry)]
                store["public"].update(request.get("folder", "") + n for n in names)
                inner += "<%s>%s</%s>" % (kind, "".join("<%s>%s</%s>" % (entry, escape(n), entry) for n in names), kind)
            return self.answer(200, reply(inner))
        if method == "addCustomDataSelected":
            names = [e.text or "" for e in request.iter("file")]
            return self.answer(200, reply("<files>%s</files>" % "".join("<file>%s</file>" % escape(n) for n in names)))
        if method == "upload":
            name = fields["StreamData"]["filename"]
            stored = ("server_" + name) if state["rename"] else name
            store["files"][fields.get("folder", "") + stored] = fields["StreamData"]["data"]
            attr = " newname=%s" % quoteattr(stored) if state["rename"] else ""
            return self.answer(200, reply("<Files><File%s>%s</File></Files>" % (attr, escape(name))))
        return self.answer(404, "not here", "Not Found")

    do_GET = do_POST = handle_any


if __name__ == "__main__":
    serve(Handler)
