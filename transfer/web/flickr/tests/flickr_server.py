#!/usr/bin/env python3
"""A stand-in for Flickr's REST, upload and download addresses on 127.0.0.1. Prints its port, then serves
until stdin closes. Checks every api_sig with Flickr's rule (MD5 of the shared secret followed by the
name-value entries, sorted byte-wise for REST calls and ignoring case for uploads), keeps photos, sets and
collections in memory and records every request but those under /_.

  /services/rest/       the REST calls (parameters in the query)
  /services/upload/     multipart uploads; answers <photoid>
  /services/auth/       the sign-in page (the browser stand-in only writes its address down)
  /files/NAME           the photo files; /_set?disposition=TEXT adds a Content-Disposition header,
                        /_set?download=big:N makes every file N bytes of a repeated pattern
  /_reset, /_set?k=v, /_log   control; /_state gives the photos, sets and collections as JSON
  /_seed?photos=N[&label=L]   N photos outside every set, their largest size labelled L (Original)

Faults, through /_set: fail=METHOD answers that method with <err code="99">, break=METHOD with MODE
(500, close, html, empty) for that method ("upload" for the upload address), perms=read|write|delete for
the token's permission.
"""
from email.parser import BytesParser
from email.policy import HTTP
import hashlib
import json
import os
import sys
import threading
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qs
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from serve_loopback import Recorder, read_request, serve  # noqa: E402

KEY = "fedcba9876543210fedcba9876543210"
SECRET = "0123456789abcdef"
TOKEN = "72157-token"

lock = threading.Lock()
world = {}


def reset():
    world.clear()
    world.update({"next": 1000, "photos": {}, "sets": {}, "collections": {}, "frobs": set()})


reset()
recorder = Recorder({"perms": "delete", "fail": "", "break": "", "mode": "", "disposition": "", "grant": "yes",
                     "download": "ok"}, on_reset=reset)
state = recorder.state


def new_id():
    world["next"] += 1
    return str(world["next"])


def ok(inner=""):
    return ('<?xml version="1.0" encoding="utf-8" ?>\n<rsp stat="ok">\n%s\n</rsp>\n' % inner).encode()


def fail(code, message):
    return ('<?xml version="1.0" encoding="utf-8" ?>\n<rsp stat="fail">\n\t<err code="%s" msg=%s />\n</rsp>\n'
            % (code, quoteattr(message))).encode()


def sign(entries, ignore_case):
    entries = sorted(entries, key=(lambda e: e.lower()) if ignore_case else (lambda e: e.encode()))
    return hashlib.md5((SECRET + "".join(entries)).encode()).hexdigest()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, ctype="text/xml; charset=utf-8", headers=()):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def broken(self, name):
        """Answers the fault set for name, True when there was one."""
        if state["break"] != name:
            return False
        mode = state["mode"]
        if mode == "close":
            self.close_connection = True
            self.wfile.flush()
            self.connection.shutdown(2)
            return True
        if mode == "html":
            self.answer(200, b"<html><body>Service unavailable</body></html>", "text/html")
        elif mode == "empty":
            self.answer(200, b"")
        else:
            self.answer(500, b"<html><body>Internal error</body></html>", "text/html")
        return True

    def multipart(self, body):
        ctype = self.headers.get("Content-Type", "")
        message = BytesParser(policy=HTTP).parsebytes(b"Content-Type: " + ctype.encode() + b"\r\n\r\n" + body)
        fields, order, upload = {}, [], None
        for part in message.iter_parts():
            name = part.get_param("name", header="content-disposition")
            data = part.get_payload(decode=True) or b""
            order.append(name)
            if part.get_filename() is not None:
                upload = {"filename": part.get_filename(), "size": len(data), "type": part.get("Content-Type", "")}
            else:
                fields[name] = data.decode()
        return fields, order, upload

    def handle_any(self):
        body, path, parts, query = read_request(self)
        control = recorder.control(parts, query)
        if control is not None:
            return self.answer(200, control.encode(), "application/json")
        if parts == ["_state"]:
            with lock:
                data = {"photos": world["photos"], "sets": world["sets"], "collections": world["collections"]}
                return self.answer(200, json.dumps(data).encode(), "application/json")
        if parts == ["_seed"]:
            with lock:
                for _ in range(int(query.get("photos", "0"))):
                    pid = new_id()
                    world["photos"][pid] = {"title": "p" + pid, "tags": "", "file": "f%s.jpg" % pid, "size": 3,
                                            "label": query.get("label", "Original")}
            return self.answer(200, b"ok", "text/plain")
        entry = {"method": self.command, "path": path, "query": query}
        if parts == ["services", "upload"]:
            fields, order, upload = self.multipart(body)
            entry.update({"fields": fields, "order": order, "file": upload})
            recorder.record(entry)
            return self.upload(fields, upload)
        recorder.record(entry)
        if parts == ["services", "rest"]:
            return self.rest(query)
        if parts[:1] == ["files"] and len(parts) == 2:
            if self.broken("download"):
                return
            if state["download"] == "empty":
                return self.answer(200, b"", "image/jpeg")
            if state["download"].startswith("big:"):
                size = int(state["download"][4:])
                return self.answer(200, (b"0123456789abcdef" * (size // 16 + 1))[:size], "image/jpeg")
            headers = [("Content-Disposition", state["disposition"])] if state["disposition"] else []
            return self.answer(200, ("data of " + parts[1]).encode(), "image/jpeg", headers)
        if parts == ["services", "auth"]:
            return self.answer(200, b"<html>sign in</html>", "text/html")
        return self.answer(404, b"not here", "text/plain")

    def upload(self, fields, upload):
        if self.broken("upload"):
            return
        given = fields.get("api_sig", "")
        entries = [k + v for k, v in fields.items() if k != "api_sig"]
        if fields.get("api_key") != KEY or given != sign(entries, True):
            return self.answer(200, fail(96, "Invalid signature"))
        if fields.get("auth_token") != TOKEN:
            return self.answer(200, fail(98, "Invalid auth token"))
        if state["fail"] == "upload" or upload is None:
            return self.answer(200, fail(5, "Filetype was not recognised"))
        with lock:
            pid = new_id()
            world["photos"][pid] = {"title": fields.get("title", ""), "tags": fields.get("tags", ""),
                                    "file": upload["filename"], "size": upload["size"]}
        return self.answer(200, ok("<photoid>%s</photoid>" % pid))

    def rest(self, q):
        method = q.get("method", "")
        if self.broken(method):
            return
        if q.get("api_key") != KEY:
            return self.answer(200, fail(100, "Invalid API Key"))
        signed = "api_sig" in q
        if signed and q["api_sig"] != sign([k + v for k, v in q.items() if k != "api_sig"], False):
            return self.answer(200, fail(96, "Invalid signature"))
        if state["fail"] == method:
            return self.answer(200, fail(99, "Insufficient permissions"))
        with lock:
            return self.answer(200, self.call(method, q, signed))

    def call(self, method, q, signed):
        photos, sets, cols = world["photos"], world["sets"], world["collections"]
        if method == "flickr.auth.getFrob":
            frob = "frob-" + new_id()
            world["frobs"].add(frob)
            return ok("<frob>%s</frob>" % frob)
        if method in ("flickr.auth.getToken", "flickr.auth.checkToken"):
            good = (q.get("frob") in world["frobs"] and state["grant"] == "yes") if method.endswith("getToken") \
                else q.get("auth_token") == TOKEN
            if not good:
                return fail(98 if method.endswith("checkToken") else 108, "Invalid auth token"
                            if method.endswith("checkToken") else "Invalid frob")
            return ok('<auth><token>%s</token><perms>%s</perms><user nsid="77@N00" username="anna" '
                      'fullname="Anna A" /></auth>' % (TOKEN, state["perms"]))
        needs_token = method not in ("flickr.people.findByUsername",)
        if needs_token and signed and q.get("auth_token") != TOKEN:
            return fail(98, "Invalid auth token")
        if method == "flickr.people.findByUsername":
            return ok('<user id="77@N00" nsid="77@N00"><username>%s</username></user>' % escape(q.get("username", "")))
        if method == "flickr.photos.getInfo":
            p = photos.get(q.get("photo_id"))
            if p is None:
                return fail(1, "Photo not found")
            return ok('<photo id="%s" secret="s" server="1"><title>%s</title><description /><tags>%s</tags></photo>'
                      % (q["photo_id"], escape(p["title"]),
                         "".join('<tag id="t" raw=%s>%s</tag>' % (quoteattr(t), escape(t)) for t in p["tags"].split())))
        if method == "flickr.photos.getSizes":
            p = photos.get(q.get("photo_id"))
            if p is None:
                return fail(1, "Photo not found")
            host = self.headers.get("Host")
            return ok('<sizes><size label="Square" source="http://%s/files/sq_%s" />'
                      '<size label="%s" source="http://%s/files/%s" /></sizes>'
                      % (host, p["file"], p.get("label", "Original"), host, p["file"]))
        if method == "flickr.photos.getNotInSet":
            inset = {pid for s in sets.values() for pid in s["photos"]}
            free = [pid for pid in photos if pid not in inset]
            per = min(int(q.get("per_page") or 100), 500)
            page = int(q.get("page") or 1)
            chunk = free[(page - 1) * per:page * per]
            pages = (len(free) + per - 1) // per
            return ok('<photos page="%d" pages="%d" perpage="%d" total="%d">%s</photos>'
                      % (page, pages, per, len(free),
                         "".join('<photo id="%s" title=%s />' % (pid, quoteattr(photos[pid]["title"])) for pid in chunk)))
        if method in ("flickr.photos.setDates", "flickr.photos.setMeta", "flickr.photos.setPerms",
                      "flickr.photos.setTags", "flickr.photos.geo.setLocation"):
            p = photos.get(q.get("photo_id"))
            if p is None:
                return fail(1, "Photo not found")
            if method.endswith("setMeta"):
                p["title"] = q.get("title", "")
            if method.endswith("setTags"):
                p["tags"] = q.get("tags", "")
            return ok()
        if method == "flickr.photos.delete":
            if photos.pop(q.get("photo_id"), None) is None:
                return fail(1, "Photo not found")
            for s in sets.values():
                if q["photo_id"] in s["photos"]:
                    s["photos"].remove(q["photo_id"])
            return ok()
        if method == "flickr.photosets.create":
            if q.get("primary_photo_id") not in photos:
                return fail(2, "Invalid primary photo id")
            sid = new_id()
            sets[sid] = {"title": q.get("title", ""), "description": q.get("description", ""),
                         "photos": [q["primary_photo_id"]], "primary": q["primary_photo_id"]}
            return ok('<photoset id="%s" url="http://flickr/sets/%s" />' % (sid, sid))
        if method == "flickr.photosets.getList":
            return ok("<photosets>%s</photosets>" % "".join(
                '<photoset id="%s" primary="%s" photos="%d"><title>%s</title><description>%s</description></photoset>'
                % (sid, s["primary"], len(s["photos"]), escape(s["title"]), escape(s["description"]))
                for sid, s in sets.items()))
        s = sets.get(q.get("photoset_id")) if "photoset_id" in q else None
        if method.startswith("flickr.photosets.") and s is None:
            return fail(1, "Photoset not found")
        if method == "flickr.photosets.getInfo":
            return ok('<photoset id="%s" primary="%s" photos="%d"><title>%s</title><description>%s</description>'
                      '</photoset>' % (q["photoset_id"], s["primary"], len(s["photos"]), escape(s["title"]),
                                       escape(s["description"])))
        if method == "flickr.photosets.getPhotos":
            return ok('<photoset id="%s">%s</photoset>' % (q["photoset_id"], "".join(
                '<photo id="%s" title=%s />' % (pid, quoteattr(photos.get(pid, {}).get("title", "")))
                for pid in s["photos"])))
        if method == "flickr.photosets.addPhoto":
            if q.get("photo_id") not in photos:
                return fail(2, "Photo not found")
            if q["photo_id"] in s["photos"]:
                return fail(3, "Photo already in set")
            s["photos"].append(q["photo_id"])
            return ok()
        if method == "flickr.photosets.removePhoto":
            if q.get("photo_id") in s["photos"]:
                s["photos"].remove(q["photo_id"])
            return ok()
        if method == "flickr.photosets.setPrimaryPhoto":
            s["primary"] = q.get("photo_id", "")
            return ok()
        if method == "flickr.photosets.reorderPhotos":
            ids = [i for i in q.get("photo_ids", "").split(",") if i]
            s["photos"] = ids + [pid for pid in s["photos"] if pid not in ids]
            return ok()
        if method == "flickr.photosets.delete":
            del sets[q["photoset_id"]]
            return ok()
        if method == "flickr.collections.create":
            cid = new_id()
            cols[cid] = {"title": q.get("title", ""), "description": q.get("description", ""),
                         "parent": q.get("parent_id", ""), "sets": []}
            return ok('<collection id="%s" />' % cid)
        c = cols.get(q.get("collection_id"))
        if method.startswith("flickr.collections.") and c is None:
            return fail(1, "Collection not found")
        if method == "flickr.collections.getInfo":
            return ok('<collection id="%s"><title>%s</title><description>%s</description></collection>'
                      % (q["collection_id"], escape(c["title"]), escape(c["description"])))
        if method == "flickr.collections.editMeta":
            c["title"], c["description"] = q.get("title", ""), q.get("description", "")
            return ok()
        if method == "flickr.collections.editSets":
            c["sets"] = [i for i in q.get("photoset_ids", "").split(",") if i]
            return ok()
        if method == "flickr.collections.delete":
            self.drop_collection(q["collection_id"])
            return ok()
        if method == "flickr.collections.getTree":
            return ok("<collections>%s</collections>" % self.tree(q["collection_id"]))
        return fail(112, 'Method "%s" not found' % method)

    def tree(self, cid):
        c = world["collections"][cid]
        inner = "".join('<set id="%s" />' % sid for sid in c["sets"])
        inner += "".join(self.tree(k) for k, v in world["collections"].items() if v["parent"] == cid)
        return '<collection id="%s" title=%s>%s</collection>' % (cid, quoteattr(c["title"]), inner)

    def drop_collection(self, cid):
        for k in [k for k, v in world["collections"].items() if v["parent"] == cid]:
            self.drop_collection(k)
        world["collections"].pop(cid, None)

    do_GET = do_POST = handle_any


if __name__ == "__main__":
    serve(Handler)
