#!/usr/bin/env python3
"""A stand-in for SmugMug's REST interface (1.2.2) and its upload, over HTTPS on 127.0.0.1 (certificate and
key as arguments). Prints its port, then serves until stdin closes. Keeps albums and images in memory and
records every request but those under /_ (with its form fields, or its multipart fields and file).

  POST /services/api/rest/1.2.2/   method=smugmug.login.withPassword|albums.get|categories.get|
                                   subcategories.get|albums.create (password=secret signs in)
  POST /photos/xmladd.mg           an upload (answers the new image's id)
  /_reset, /_set?key=value (fail=METHOD answers that call with a failure, status=N answers N), /_log,
  /_logins (the number of sign-ins)
"""
import os
import sys
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qs
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from serve_loopback import Recorder, multipart, read_request, serve  # noqa: E402

ALBUMS = [
    {"id": "101", "Title": "Front page", "Category": ("1", "Homepage"), "SubCategory": None},
    {"id": "102", "Title": "Paris", "Category": ("2", "Travel"), "SubCategory": ("21", "France")},
    {"id": "103", "Title": "Misc", "Category": ("2", "Travel"), "SubCategory": None},
]
store = {"albums": [], "images": 0}


def reset():
    store["albums"] = [dict(a) for a in ALBUMS]
    store["images"] = 0


recorder = Recorder({"fail": "", "status": "", "logins": "0"}, reset)
state = recorder.state
reset()


def ok(inner):
    return '<?xml version="1.0" encoding="utf-8"?>\n<rsp stat="ok">%s</rsp>' % inner


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, ctype="text/xml"):
        body = body.encode()
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        body, path, parts, query = read_request(self)
        control = recorder.control(parts, query)
        if parts == ["_logins"]:
            control = state["logins"]
        if control is not None:
            return self.answer(200, control, "text/plain")
        ctype = self.headers.get("Content-Type", "")
        if ctype.startswith("multipart/"):
            fields = multipart(body, ctype)
        else:
            fields = {k: v[0] for k, v in parse_qs(body.decode("utf-8", "replace"), keep_blank_values=True).items()}
        recorder.record({"method": self.command, "line": "%s %s %s" % (self.command, self.path, self.request_version),
                         "path": path, "query": query, "fields": fields, "body": body.decode("utf-8", "replace")})
        if state["status"]:
            return self.answer(int(state["status"]), "refused")
        if parts == ["photos", "xmladd.mg"]:
            store["images"] += 1
            return self.answer(200, ok('<Image id="%d" Key="k%d" URL="https://img/%d"/>' % (
                9000 + store["images"], store["images"], store["images"])))
        method = fields.get("method", "")
        if method and state["fail"] == method:
            return self.answer(200, '<?xml version="1.0"?>\n<rsp stat="fail"><err code="18" msg="invalid API key"/></rsp>')
        if method == "smugmug.login.withPassword":
            with recorder.lock:
                state["logins"] = str(int(state["logins"]) + 1)
            if fields.get("Password") != "secret":
                return self.answer(200, '<rsp stat="fail"><err code="1" msg="invalid login"/></rsp>')
            return self.answer(200, ok('<Login PasswordHash="h" AccountType="Pro" FileSizeLimit="24000000">'
                                       '<Session id="S-1"/><User id="7" NickName="anna" DisplayName="Anna"/></Login>'))
        if fields.get("SessionID") != "S-1":
            return self.answer(200, '<rsp stat="fail"><err code="3" msg="invalid session"/></rsp>')
        if method == "smugmug.albums.get":
            inner = ""
            for a in store["albums"]:
                sub = ""
                if a["SubCategory"]:
                    sub = '<SubCategory id="%s" Name=%s/>' % (a["SubCategory"][0], quoteattr(a["SubCategory"][1]))
                inner += '<Album id="%s" Title=%s><Category id="%s" Name=%s/>%s</Album>' % (
                    a["id"], quoteattr(a["Title"]), a["Category"][0], quoteattr(a["Category"][1]), sub)
            return self.answer(200, ok("<Albums>%s</Albums>" % inner))
        if method == "smugmug.categories.get":
            return self.answer(200, ok('<Categories><Category id="2" Name="Travel" Type="Other"/>'
                                       '<Category id="1" Name="Homepage" NiceName="Home" Type="SmugMug"/></Categories>'))
        if method == "smugmug.subcategories.get":
            inner = '<SubCategory id="21" Name="France"/>' if fields.get("CategoryID") == "2" else ""
            return self.answer(200, ok("<SubCategories>%s</SubCategories>" % inner))
        if method == "smugmug.albums.create":
            new_id = str(200 + len(store["albums"]))
            store["albums"].append({"id": new_id, "Title": fields.get("Title", ""),
                                    "Category": (fields.get("CategoryID", "0"), ""), "SubCategory": None})
            return self.answer(200, ok('<Album id="%s" Key="x"/>' % new_id))
        return self.answer(404, "not here", "text/plain")

    do_GET = do_POST = handle_any


if __name__ == "__main__":
    serve(Handler)
