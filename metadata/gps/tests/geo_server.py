#!/usr/bin/env python3
"""Canned GeoNames and Maps answers on 127.0.0.1 for the look-up tests. Prints its port, then serves until
stdin closes. /geonames/... answers XML, /google/... JSON or XML; /broken/... answers 500 for everything;
/truncated/... promises more bytes than it sends; /last gives the raw path of the request before it.

The latitude picks the case: 52.5 a full address, 2 no address (the nearby place answers), 3 an error
element (GeoNames) or an error status (Maps), 4 a Maps answer with a street but no locality.
"""
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

last = {"path": ""}

GEONAMES_ERROR = b'<?xml version="1.0" encoding="UTF-8"?><geonames><status message="user does not exist." value="10"/></geonames>'


def geonames(name, query):
    lat = query.get("lat", [""])[0]
    if lat == "3" or query.get("username", [""])[0] == "nobody":
        return GEONAMES_ERROR
    if name == "findNearestAddress":
        if lat == "2":
            return b"<geonames></geonames>"
        return ("<geonames><address><street>Unter den Linden</street><streetNumber></streetNumber>"
                "<placename>Berlin</placename><adminName1>Berlin</adminName1><adminName2></adminName2>"
                "<countryCode>DE</countryCode></address></geonames>").encode()
    if name == "findNearbyPlaceName":
        return ("<geonames><geoname><name>Mitte</name><adminName1>Land Berlin</adminName1>"
                "<countryCode>DE</countryCode></geoname></geonames>").encode()
    if name == "findNearbyPostalCodes":
        return ("<geonames><code><postalCode>10117</postalCode><name>Postal Town</name>"
                "<adminName1>P State</adminName1><adminName2>P County</adminName2>"
                "<countryCode>XX</countryCode></code></geonames>").encode()
    if name == "findNearbyWikipedia":
        return ("<geonames><entry><title>Brandenburg Gate</title><summary>A gate.</summary>"
                "<wikipediaUrl>en.wikipedia.org/wiki/Gate</wikipediaUrl><distance>%s</distance></entry>"
                "</geonames>" % ("0.7" if lat == "52.6" else "0.25")).encode()
    if name == "timezone":
        return ("<geonames><timezone><rawOffset>1.0</rawOffset><gmtOffset>1.0</gmtOffset>"
                "<dstOffset>2.0</dstOffset></timezone></geonames>").encode()
    if name == "countryInfo":
        if "country" in query:
            return ("<geonames><country><countryCode>DE</countryCode><countryName>Germany</countryName>"
                    "<isoAlpha3>DEU</isoAlpha3></country></geonames>").encode()
        return ("<geonames>"
                "<country><countryCode>NO</countryCode><countryName>Norway</countryName><continentName>Europe</continentName></country>"
                "<country><countryCode>CL</countryCode><countryName>Chile</countryName><continentName>South America</continentName></country>"
                "<country><countryCode>DE</countryCode><countryName>Germany</countryName><continentName>Europe</continentName></country>"
                "</geonames>").encode()
    return b"<geonames></geonames>"


def component(long_name, short_name, *types):
    return ('{"long_name": "%s", "short_name": "%s", "types": [%s]}'
            % (long_name, short_name, ", ".join('"%s"' % t for t in types)))


def street(route, number):
    return ('{"types": ["street_address"], "formatted_address": "x", "address_components": [%s, %s]}'
            % (component(number, number, "street_number"), component(route, route, "route")))


LOCALITY = ('{"types": ["locality", "political"], "address_components": [%s, %s, %s, %s]}'
            % (component("Berlin", "Berlin", "locality", "political"),
               component("Mitte", "Mitte", "sublocality", "political"),
               component("Land Berlin", "BE", "administrative_area_level_1", "political"),
               component("Germany", "DE", "country", "political")))


def google(name, query):
    if name == "elevation/json":
        return b'{"status": "OK", "results": [{"elevation": 34.5, "location": {"lat": 52.5, "lng": 13.4}}]}'
    if name == "geocode/json":
        lat = query.get("latlng", [""])[0].split(",")[0]
        if lat == "3":
            return b'{"status": "REQUEST_DENIED", "error_message": "no key", "results": []}'
        if lat == "4":
            return ('{"status": "OK", "results": [%s]}' % street("Elm Road", "3")).encode()
        return ('{"status": "OK", "results": [%s, %s, %s]}'
                % (street("First Street", "1"), LOCALITY, street("Last Street", "9"))).encode()
    if name == "geocode/xml":
        address = query.get("address", [""])[0]
        if address == "nowhere":
            return b"<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>"
        result = ("<result><type>%s</type><formatted_address>%s</formatted_address>"
                  "<address_component><long_name>Berlin</long_name><short_name>Berlin</short_name><type>locality</type></address_component>"
                  "<address_component><long_name>Germany</long_name><short_name>DE</short_name><type>country</type></address_component>"
                  "<geometry><location><lat>%s</lat><lng>13.4</lng></location>"
                  "<viewport><southwest><lat>52.4</lat><lng>13.4</lng></southwest>"
                  "<northeast><lat>52.6</lat><lng>13.5</lng></northeast></viewport></geometry></result>")
        return ("<GeocodeResponse><status>OK</status>%s%s</GeocodeResponse>"
                % (result % ("route", address + " Road", "52.5"), result % ("locality", address, "52.52"))).encode()
    return b"{}"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, length=None):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        parts = urlsplit(self.path)
        if parts.path == "/last":
            return self.answer(200, last["path"].encode())
        last["path"] = self.path
        query = parse_qs(parts.query, keep_blank_values=True)
        segments = parts.path.strip("/").split("/", 1)
        name = segments[1] if len(segments) > 1 else ""
        if segments[0] == "broken":
            return self.answer(500, b"<html>Internal Server Error</html>")
        if segments[0] == "truncated":
            body = google(name, query) if "/" in name else geonames(name, query)
            self.answer(200, body[: len(body) // 2], len(body))
            self.close_connection = True
            return
        if segments[0] == "geonames":
            return self.answer(200, geonames(name, query))
        if segments[0] == "google":
            return self.answer(200, google(name, query))
        return self.answer(404, b"")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
sys.stdin.read()
server.shutdown()
