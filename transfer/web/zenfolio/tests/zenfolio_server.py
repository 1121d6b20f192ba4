#!/usr/bin/env python3
"""A stand-in for Zenfolio's API 1.6 over HTTPS on 127.0.0.1 (certificate and key as arguments). Prints its
port, then serves until stdin closes. Keeps groups, photo sets and photos in memory and records every
request but those under /_ (its headers, form fields or SOAP body).

  POST /api/1.6/zfapi.asmx         SOAP: AuthenticatePlain (password=secret), CreatePhotoSet, CreateGroup,
                                   UpdatePhoto
  POST /api/1.6/zfapi.asmx/METHOD  LoadPublicProfile, LoadGroupHierarchy, LoadGroup, LoadPhotoSet
  POST /upload/SETID?filename=F    an upload (answers the photo id)
  /_reset, /_set?key=value (fault=METHOD answers a SOAP fault with status 500, faultok=METHOD one with 200,
  bom=1 puts a byte-order mark before SOAP answers, huge=METHOD answers that call or "upload" with 64 MiB),
  /_log, /_logins, /_sent
"""
import os
import sys
import xml.etree.ElementTree as ET
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qs
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from serve_loopback import Recorder, read_request, serve  # noqa: E402

store = {"logins": 0, "photos": 0}


def reset():
    store["logins"] = 0
    store["photos"] = 0


recorder = Recorder({"fault": "", "faultok": "", "bom": "", "huge": ""}, reset)
state = recorder.state

HIERARCHY = """<?xml version="1.0" encoding="utf-8"?>
<Group><Id>1</Id><Title>root</Title><Elements>
<Group><Id>2</Id><Title>Travel</Title><Elements/></Group>
<PhotoSet><Id>10</Id><Title>Alps</Title><Type>Gallery</Type><UploadUrl>%s</UploadUrl></PhotoSet>
<PhotoSet><Id>11</Id><Title>Best of</Title><Type>Collection</Type><UploadUrl></UploadUrl></PhotoSet>
</Elements></Group>"""


def soap(method, inner):
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">'
            '<soap:Body><%sResponse><%sResult>%s</%sResult></%sResponse></soap:Body></soap:Envelope>'
            % (method, method, inner, method, method))


def fault(text):
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">'
            '<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>%s</faultstring></soap:Fault>'
            '</soap:Body></soap:Envelope>' % escape(text))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, ctype="text/xml"):
        body = body.encode() if isinstance(body, str) else body
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        body, path, parts, query = read_request(self)
        control = recorder.control(parts, query)
        if parts == ["_logins"]:
            control = str(store["logins"])
        if control is not None:
            return self.answer(200, control, "text/plain")
        text = body.decode("utf-8", "replace")
        headers = {k.lower(): v for k, v in self.headers.items()}
        recorder.record({"line": "%s %s %s" % (self.command, self.path, self.request_version), "path": path,
                         "query": query, "headers": headers, "body": text})
        token_ok = headers.get("x-zenfolio-token") == "ZTOKEN"
        if parts[:1] == ["upload"]:
            if not token_ok:
                return self.answer(401, "no token", "text/plain")
            if state["huge"] == "upload":
                return recorder.huge_answer(self, 64 << 20)
            store["photos"] += 1
            return self.answer(200, "  %d\r\n" % (500 + store["photos"]), "text/plain")
        if parts == ["api", "1.6", "zfapi.asmx"]:
            method = headers.get("soapaction", "").rsplit("/", 1)[-1]
            if state["huge"] == method:
                return recorder.huge_answer(self, 64 << 20)
            if state["fault"] == method:
                return self.answer(500, fault("%s went wrong" % method))
            if state["faultok"] == method:
                return self.answer(200, fault("%s refused" % method))
            request = ET.fromstring(body)
            values = {e.tag.split("}")[-1]: (e.text or "") for e in request.iter()}
            if method == "AuthenticatePlain":
                store["logins"] += 1
                if values.get("password") != "secret":
                    return self.answer(500, fault("bad login"))
                answer = soap(method, "ZTOKEN")
            elif not token_ok:
                return self.answer(500, fault("no token"))
            elif method == "CreatePhotoSet":
                answer = soap(method, "<Id>20</Id><Title>%s</Title><Type>Gallery</Type><UploadUrl>x</UploadUrl>"
                              % escape(values.get("Title", "")))
            elif method == "CreateGroup":
                answer = soap(method, "<Id>30</Id><Title>%s</Title><Elements/>" % escape(values.get("Title", "")))
            elif method == "UpdatePhoto":
                answer = soap(method, "<Id>%s</Id>" % escape(values.get("photoId", "")))
            else:
                return self.answer(404, "not here", "text/plain")
            data = answer.encode()
            return self.answer(200, (b"\xef\xbb\xbf" + data) if state["bom"] else data)
        if parts[:3] == ["api", "1.6", "zfapi.asmx"] and len(parts) == 4:
            method = parts[3]
            if state["huge"] == method:
                return recorder.huge_answer(self, 64 << 20)
            form = {k: v[0] for k, v in parse_qs(text, keep_blank_values=True).items()}
            if method == "LoadPublicProfile":
                return self.answer(200, '<?xml version="1.0"?><User><LoginName>%s</LoginName></User>'
                                   % escape(form.get("loginName", "")))
            if method == "LoadGroupHierarchy":
                host = "https://%s/upload/10" % self.headers.get("Host")
                return self.answer(200, HIERARCHY % escape(host))
            if method == "LoadGroup":
                return self.answer(200, '<?xml version="1.0"?><Group><Id>%s</Id><Title>loaded</Title><Elements/></Group>'
                                   % escape(form.get("groupId", "")))
            if method == "LoadPhotoSet":
                return self.answer(200, '<?xml version="1.0"?><PhotoSet><Id>%s</Id><Title>set</Title><Type>Gallery</Type></PhotoSet>'
                                   % escape(form.get("photoSetId", "")))
        return self.answer(404, "not here", "text/plain")

    do_GET = do_POST = handle_any


if __name__ == "__main__":
    serve(Handler)
