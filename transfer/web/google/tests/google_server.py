#!/usr/bin/env python3
"""A stand-in for Google's sign-in, token and API calls, Picasa's data interface and the relay pages, on
127.0.0.1. Prints its port, then serves until stdin closes. Every request but those under /_ is recorded
(with its body as text).

  POST /o/oauth2/token           code for token ("good-code"; token=none answers without a token)
  /oauth2/v1/tokeninfo, userinfo  token checks (audience=..., error=1 answers Google's error)
  /data/feed/api/user/default    the album feed
  POST /data/feed/api/user/U     a new album;  POST .../albumid/A   an upload;  PUT /data/entry/...  the update
  /relay/success?state=S&code=C, /relay/session?state=S   the relay pages
  /_reset                      forgets the requests, codes and settings
  /_set?key=value, /_log      (remaining=N: the first album's room)
"""
import json
import os
import sys
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qs

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from serve_loopback import Recorder, read_request, serve  # noqa: E402
from xml.sax.saxutils import escape

recorder = Recorder({"audience": "", "token": "ok", "error": "", "update": "ok", "remaining": "988"})
state = recorder.state

FEED = """<?xml version='1.0' encoding='UTF-8'?>
<feed xmlns='http://www.w3.org/2005/Atom' xmlns:gphoto='http://schemas.google.com/photos/2007'>
<gphoto:user>108840</gphoto:user>
<entry><title>Holidays</title><gphoto:id>5001</gphoto:id><gphoto:numphotos>12</gphoto:numphotos>
<gphoto:numphotosremaining>%s</gphoto:numphotosremaining><gphoto:access>private</gphoto:access></entry>
<entry><title>Garden</title><gphoto:id>5002</gphoto:id><gphoto:access>public</gphoto:access></entry>
</feed>"""


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, ctype="application/json"):
        if isinstance(body, str):
            body = body.encode()
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        body, path, parts, query = read_request(self)
        control = recorder.control(parts, query)
        if control is not None:
            return self.answer(200, control)
        recorder.record({"method": self.command, "line": "%s %s %s" % (self.command, self.path, self.request_version),
                         "path": path, "query": query, "body": body.decode("utf-8", "replace"),
                         "headers": {k.lower(): v for k, v in self.headers.items()}})
        if parts == ["relay", "success"]:
            recorder.keep_code(query.get("state", ""), query.get("code", ""))
            return self.answer(200, "<html>signed in</html>", "text/html")
        if parts == ["relay", "session"]:
            code = recorder.take_code(query.get("state", ""))
            return self.answer(200, code, "text/plain")
        if parts == ["o", "oauth2", "token"]:
            form = {k: v[0] for k, v in parse_qs(body.decode(), keep_blank_values=True).items()}
            if form.get("code") != "good-code" or state["token"] == "none":
                return self.answer(400, json.dumps({"error": "invalid_grant"}))
            return self.answer(200, json.dumps({"access_token": "G-TOKEN", "token_type": "Bearer",
                                                "expires_in": 3600}))
        if parts[:2] == ["oauth2", "v1"]:
            if state["error"]:
                return self.answer(401, json.dumps({"error": {"errors": [{"reason": "authError"}], "code": 401,
                                                              "message": "Invalid Credentials"}}))
            if parts[2] == "tokeninfo":
                return self.answer(200, json.dumps({"audience": state["audience"], "expires_in": 3000}))
            return self.answer(200, json.dumps({"id": "77", "email": "anna@example.org"}))
        if parts == ["data", "feed", "api", "user", "default"]:
            return self.answer(200, FEED % escape(state["remaining"]), "application/atom+xml")
        if parts[:4] == ["data", "feed", "api", "user"] and len(parts) == 5 and self.command == "POST":
            title = body.decode().split("<title", 1)[1].split(">", 1)[1].split("</title>", 1)[0]
            return self.answer(201, "<entry xmlns='http://www.w3.org/2005/Atom' "
                                    "xmlns:gphoto='http://schemas.google.com/photos/2007'><title>%s</title>"
                                    "<gphoto:id>6001</gphoto:id></entry>" % title, "application/atom+xml")
        if parts[:4] == ["data", "feed", "api", "user"] and len(parts) == 7 and self.command == "POST":
            return self.answer(201, "<entry xmlns='http://www.w3.org/2005/Atom' "
                                    "xmlns:gphoto='http://schemas.google.com/photos/2007'>"
                                    "<gphoto:id>7001</gphoto:id><gphoto:version>3</gphoto:version></entry>",
                               "application/atom+xml")
        if parts[:2] == ["data", "entry"] and self.command == "PUT":
            if state["update"] != "ok":
                return self.answer(500, "update refused", "text/plain")
            return self.answer(200, "<entry xmlns='http://www.w3.org/2005/Atom'/>", "application/atom+xml")
        return self.answer(404, "not here", "text/plain")

    do_GET = do_POST = do_PUT = handle_any


if __name__ == "__main__":
    serve(Handler)
