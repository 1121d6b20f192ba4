#!/usr/bin/env python3
"""A stand-in for Facebook's REST and Graph interfaces and for the two sign-in relay pages, on 127.0.0.1.
Prints its port, then serves until stdin closes. Every request but those under /_ is recorded.

  /method/NAME                 the REST calls (XML answers); a "refuse" caption or an album "bad" is refused
  /restserver.php              the video upload
  /oauth/access_token          code for token (POST form); a wrong code gets Graph's JSON error
  /me, /me/permissions         the user and the permission list (JSON)
  /relay/success?state=S&code=C   keeps the code under the state (what Facebook's redirect reaches)
  /relay/session?GUID=S        hands out the kept code
  /_reset                      forgets the requests, codes and settings
  /_set?key=value              changes the behaviour: limit, permission, name, token_prefix, token, upload
  /_log                        the recorded requests as JSON
"""
from email.parser import BytesParser
from email.policy import HTTP
import json
import os
import sys
import threading
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qs

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from serve_loopback import Recorder, read_request, serve  # noqa: E402

counter = [0]
lock = threading.Lock()
recorder = Recorder({"limit": "1000000", "permission": "granted", "name": "Anna", "token_prefix": "access_token=",
                     "token": "TOKEN-1", "upload": "ok"}, on_reset=lambda: counter.__setitem__(0, 0))
state = recorder.state


def xml(name, inner):
    return ('<?xml version="1.0" encoding="UTF-8"?><%s>%s</%s>' % (name, inner, name)).encode()


def error(code, message):
    return xml("error_response", "<error_code>%d</error_code><error_msg>%s</error_msg>" % (code, message))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, ctype="text/xml"):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def fields(self, body):
        ctype = self.headers.get("Content-Type", "")
        if ctype.startswith("multipart/form-data"):
            message = BytesParser(policy=HTTP).parsebytes(b"Content-Type: " + ctype.encode() + b"\r\n\r\n" + body)
            out = {}
            for part in message.iter_parts():
                data = part.get_payload(decode=True) or b""
                if part.get_filename() is not None:
                    out["@file"] = {"filename": part.get_filename(), "type": part.get_content_type(),
                                    "size": len(data)}
                else:
                    out[part.get_param("name", header="content-disposition")] = data.decode()
            out["@order"] = [part.get_param("name", header="content-disposition") or "@file"
                            for part in message.iter_parts()]
            return out
        if ctype.startswith("application/x-www-form-urlencoded"):
            return {k: v[0] for k, v in parse_qs(body.decode(), keep_blank_values=True).items()}
        return {}

    def handle_any(self):
        body, path, parts, query = read_request(self)
        control = recorder.control(parts, query)
        if control is not None:
            return self.answer(200, control.encode(), "application/json")
        fields = self.fields(body)
        recorder.record({"method": self.command, "line": "%s %s %s" % (self.command, self.path, self.request_version),
                        "path": path, "query": query, "fields": fields,
                         "headers": [[k, v] for k, v in self.headers.items()]})
        if parts[:2] == ["relay", "success"]:
            recorder.keep_code(query.get("state", ""), query.get("code", ""))
            return self.answer(200, b"<html>signed in</html>", "text/html")
        if parts[:2] == ["relay", "session"]:
            code = recorder.take_code(query.get("GUID", ""))
            return self.answer(200, code.encode(), "text/plain")
        if parts == ["oauth", "access_token"]:
            if fields.get("code") == "good-code":
                return self.answer(200, (state["token_prefix"] + state["token"] + "&expires=5183999").encode(), "text/plain")
            return self.answer(400, b'{"error":{"message":"Invalid verification code","type":"OAuthException"}}',
                               "application/json")
        if parts == ["me"]:
            me = {"id": "4242"}
            if state["name"]:
                me["name"] = state["name"]
            return self.answer(200, json.dumps(me).encode(), "application/json")
        if parts == ["me", "permissions"]:
            data = {"data": [{"permission": "public_profile", "status": "granted"},
                             {"permission": "user_photos", "status": state["permission"]}]}
            return self.answer(200, json.dumps(data).encode(), "application/json")
        if parts == ["restserver.php"]:
            return self.answer(200, xml("video_upload_response", "<vid>v-77</vid>"))
        if parts[:1] == ["method"] and len(parts) == 2:
            return self.rest(parts[1], query if self.command == "GET" else fields)
        return self.answer(404, b"not here", "text/plain")

    def rest(self, method, p):
        if method == "photos.getAlbums":
            if p.get("access_token") == "stale":
                return self.answer(200, error(190, "Error validating access token"))
            return self.answer(200, xml("photos_getAlbums_response",
                                        "<album><aid>11</aid><name>Trip</name><size>3</size></album>"
                                        "<album><aid>12</aid><name>Home</name><size>0</size></album>"))
        if method == "photos.createAlbum":
            return self.answer(200, xml("photos_createAlbum_response",
                                        "<aid>99</aid><name>%s</name><owner>4242</owner><size>0</size>" % p["name"]))
        if method == "photos.upload":
            if state["upload"] == "empty":
                return self.answer(200, b"")
            if p.get("caption") == "refuse" or p.get("aid") == "bad":
                return self.answer(200, error(324, "Missing or invalid image file"))
            with lock:
                counter[0] += 1
                n = counter[0]
            return self.answer(200, xml("photos_upload_response", "<pid>p-%d</pid><aid>%s</aid>" % (n, p.get("aid", ""))))
        if method == "photos.addTag":
            if "refuse" in p.get("tags", ""):
                return self.answer(200, error(100, "Invalid tag"))
            return self.answer(200, xml("photos_addTag_response", "1"))
        if method == "photos.delete":
            return self.answer(200, xml("photos_delete_response", "1"))
        if method == "Video.getUploadLimits":
            return self.answer(200, xml("video_getUploadLimits_response",
                                        "<length>1200</length><size>%s</size>" % state["limit"]))
        return self.answer(200, error(3, "Unknown method"))

    do_GET = do_POST = do_PUT = handle_any


if __name__ == "__main__":
    serve(Handler)
