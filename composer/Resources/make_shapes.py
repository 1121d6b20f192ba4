#!/usr/bin/env python3
"""Draws the program's shape libraries and the text margins of its balloons.

Writes "Callouts.cvshapes", "Basic Shapes.cvshapes" and "Drawings.cvshapes" beside this script (one shape a
line: name=path text) and ../../layers/callout_margins.inc (the text margin row of every callout, in file order).
Run it again after changing a shape: python3 composer/Resources/make_shapes.py
(--out FOLDER writes all four files into FOLDER instead, to compare them with the ones kept here).

Callouts are drawn in a 100 x 100 box that their outline fills exactly (a balloon fits its outline into its
own size). A callout is a body (oval, box, cloud, burst, ...) with a tail cut into its outline, or bubbles
beside it; its margins are the body's text box measured against the whole outline, so that text stays off the
tail. Fills are even-odd: a shape's outlines never overlap unless a hole is meant.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MARGINS = os.path.join(HERE, "..", "..", "layers", "callout_margins.inc")

# The built-in balloon of layers/balloon_shapes.cpp, kept as it stands: index 6.
BUILT_IN = ("M 50,0 C 77.6,0 100,17.9 100,40 C 100,62.1 77.6,80 50,80 C 45.5,80 41,79.5 36.8,78.6 "
            "L 14,100 L 23,75 C 9.3,68.1 0,55 0,40 C 0,17.9 22.4,0 50,0 Z")

# Rows a balloon of the program has always had; the other rows are measured from the drawn shapes.
FIXED_MARGINS = {
    0: (0, 0, 0, 0), 1: (0, 0, 0, 0),
    2: (0, 0, 0, 0.26), 3: (0, 0, 0, 0.26),
    4: (0, 0.26, 0, 0), 5: (0, 0.26, 0, 0),
    6: (0, 0, 0.02, 0.18), 7: (0.02, 0, 0, 0.18),
    14: (0.01, 0, 0.18, 0.25), 15: (0.18, 0, 0.01, 0.25),
    24: (0.06, 0.06, 0.06, 0.06),
    58: (0, 0, 0, 0.65), 59: (0, 0, 0, 0.65),
    76: (0.08, 0.12, 0.1, 0.22),
}


# --- paths ------------------------------------------------------------------------------------------------

class Path:
    """Figures of move, line, cubic and close commands over (x, y) tuples."""

    def __init__(self):
        self.cmds = []

    def move(self, p):
        self.cmds.append(("M", [p]))

    def line(self, p):
        self.cmds.append(("L", [p]))

    def curve(self, c1, c2, p):
        self.cmds.append(("C", [c1, c2, p]))

    def close(self):
        self.cmds.append(("Z", []))

    def extend(self, other):
        self.cmds.extend((op, list(pts)) for op, pts in other.cmds)

    def points(self):
        return [p for _, pts in self.cmds for p in pts]

    def bounds(self):
        pts = self.points()
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)

    def mapped(self, f):
        out = Path()
        out.cmds = [(op, [f(p) for p in pts]) for op, pts in self.cmds]
        return out

    def text(self):
        parts = []
        for op, pts in self.cmds:
            parts.append(op if op == "Z" else op + " " + " ".join(num(p[0]) + "," + num(p[1]) for p in pts))
        return " ".join(parts)


def num(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def parse(text):
    """Reads the absolute M, L, C and Z commands this script writes."""
    path = Path()
    tokens = text.replace(",", " ").split()
    i = 0
    while i < len(tokens):
        op = tokens[i]
        i += 1
        n = {"M": 1, "L": 1, "C": 3, "Z": 0}[op]
        pts = [(float(tokens[i + 2 * k]), float(tokens[i + 2 * k + 1])) for k in range(n)]
        i += 2 * n
        path.cmds.append((op, pts))
    return path


def fit(path, box=(0, 0, 100, 100), keep_aspect=False):
    """The path and the map that puts its bounds onto box."""
    x0, y0, x1, y1 = path.bounds()
    sx = (box[2] - box[0]) / (x1 - x0)
    sy = (box[3] - box[1]) / (y1 - y0)
    if keep_aspect:
        sx = sy = min(sx, sy)

    def f(p):
        return (box[0] + (p[0] - x0) * sx, box[1] + (p[1] - y0) * sy)

    return path.mapped(f), f


def mirror(path):
    return path.mapped(lambda p: (100 - p[0], p[1]))


# --- outlines as segments around a centre -----------------------------------------------------------------
# A body is a closed run of segments ("L", p0, p1) or ("C", p0, c1, c2, p3) whose points turn clockwise
# (on a y-down surface) round its centre, so every point of the outline has one angle seen from the centre.

def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def seg_point(s, t):
    if s[0] == "L":
        return lerp(s[1], s[2], t)
    p0, c1, c2, p3 = s[1:]
    a, b, c = lerp(p0, c1, t), lerp(c1, c2, t), lerp(c2, p3, t)
    d, e = lerp(a, b, t), lerp(b, c, t)
    return lerp(d, e, t)


def seg_part(s, t0, t1):
    """The piece of a segment between parameters t0 < t1."""
    if s[0] == "L":
        return ("L", lerp(s[1], s[2], t0), lerp(s[1], s[2], t1))

    def split(seg, t):  # the two halves at t
        p0, c1, c2, p3 = seg
        a, b, c = lerp(p0, c1, t), lerp(c1, c2, t), lerp(c2, p3, t)
        d, e = lerp(a, b, t), lerp(b, c, t)
        m = lerp(d, e, t)
        return (p0, a, d, m), (m, e, c, p3)

    seg = tuple(s[1:])
    if t1 < 1:
        seg = split(seg, t1)[0]
    if t0 > 0:
        seg = split(seg, t0 / t1)[1]
    return ("C",) + seg


def angle_of(p, centre):
    return math.degrees(math.atan2(p[1] - centre[1], p[0] - centre[0])) % 360


class Body:
    def __init__(self, segments, centre, text_box):
        self.segments = segments
        self.centre = centre
        self.text_box = text_box  # (left, top, right, bottom) where text may go

    def point_at(self, a):
        return self.walk(a - 1, a)[-1][-1]

    def walk(self, a_from, a_to):
        """The segments from the outline's point at angle a_from clockwise to its point at a_to."""
        c = self.centre
        spans = []
        start = angle_of(self.segments[0][1], c)
        base = start
        for s in self.segments:
            sa = base  # each segment starts where the one before it ended
            ea = sa + ((angle_of(s[-1], c) - sa) % 360 or 360 * (len(self.segments) == 1))
            spans.append((s, sa, ea))
            base = ea
        spans = spans + [(s, sa + 360, ea + 360) for s, sa, ea in spans]
        a_from = start + ((a_from - start) % 360)
        a_to = a_from + ((a_to - a_from) % 360 or 360)
        out = []
        for s, sa, ea in spans:
            if ea <= a_from or sa >= a_to:
                continue
            t0 = self.param(s, sa, ea, max(sa, a_from))
            t1 = self.param(s, sa, ea, min(ea, a_to))
            if t1 - t0 > 1e-6:
                out.append(seg_part(s, t0, t1))
        return out

    def param(self, s, sa, ea, a):
        """The parameter where the segment, running from angle sa to ea, reaches angle a."""
        lo, hi = 0.0, 1.0
        want = a - sa
        if want <= 0:
            return 0.0
        if a >= ea:
            return 1.0
        for _ in range(60):
            mid = (lo + hi) / 2
            got = (angle_of(seg_point(s, mid), self.centre) - sa) % 360
            if got > (ea - sa) + (360 - (ea - sa)) / 2:  # a hair before the start
                got -= 360
            if got < want:
                lo = mid
            else:
                hi = mid
        return (lo + hi) / 2

    def outline(self, path, gap=None):
        """Adds the whole outline, or the outline from gap[1] round to gap[0] (left open)."""
        segs = self.walk(gap[1], gap[0]) if gap else self.segments
        path.move(segs[0][1])
        for s in segs:
            if s[0] == "L":
                path.line(s[2])
            else:
                path.curve(s[2], s[3], s[4])
        if not gap:
            path.close()


def arc_segments(cx, cy, rx, ry, a, b):
    """Cubic pieces of the elliptic arc from angle a to b (degrees, b > a), split at the quarter marks."""
    cuts = [a] + [q for q in range(int(math.floor(a / 90)) * 90 + 90, int(math.ceil(b)), 90) if a < q < b] + [b]
    segs = []
    for s, e in zip(cuts, cuts[1:]):
        rs, re = math.radians(s), math.radians(e)
        k = 4 / 3 * math.tan((re - rs) / 4)
        p0 = (cx + rx * math.cos(rs), cy + ry * math.sin(rs))
        p3 = (cx + rx * math.cos(re), cy + ry * math.sin(re))
        c1 = (p0[0] - k * rx * math.sin(rs), p0[1] + k * ry * math.cos(rs))
        c2 = (p3[0] + k * rx * math.sin(re), p3[1] - k * ry * math.cos(re))
        segs.append(("C", p0, c1, c2, p3))
    return segs


def oval(x0, y0, x1, y1):
    cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    return Body(arc_segments(cx, cy, rx, ry, 0, 360), (cx, cy), (x0, y0, x1, y1))


def rounded_box(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    segs = []

    def edge(a, b):
        if abs(a[0] - b[0]) + abs(a[1] - b[1]) > 1e-9:
            segs.append(("L", a, b))

    segs += arc_segments(x1 - r, y0 + r, r, r, 270, 360)
    edge((x1, y0 + r), (x1, y1 - r))
    segs += arc_segments(x1 - r, y1 - r, r, r, 0, 90)
    edge((x1 - r, y1), (x0 + r, y1))
    segs += arc_segments(x0 + r, y1 - r, r, r, 90, 180)
    edge((x0, y1 - r), (x0, y0 + r))
    segs += arc_segments(x0 + r, y0 + r, r, r, 180, 270)
    edge((x0 + r, y0), (x1 - r, y0))
    # Centred text is narrower at its first and last lines: it keeps clear of the corners by half of what
    # they take at the diagonal.
    inset = r * (1 - math.sqrt(0.5)) / 2
    return Body(segs, ((x0 + x1) / 2, (y0 + y1) / 2), (x0 + inset, y0 + inset, x1 - inset, y1 - inset))


def polygon_body(points, centre, text_box):
    segs = [("L", points[i], points[(i + 1) % len(points)]) for i in range(len(points))]
    return Body(segs, centre, text_box)


def cut_box(x0, y0, x1, y1, c):
    pts = [(x0 + c, y0), (x1 - c, y0), (x1, y0 + c), (x1, y1 - c), (x1 - c, y1), (x0 + c, y1), (x0, y1 - c),
           (x0, y0 + c)]
    i = c / 2
    return polygon_body(pts, ((x0 + x1) / 2, (y0 + y1) / 2), (x0 + i, y0 + i, x1 - i, y1 - i))


def burst(x0, y0, x1, y1, spikes, depth, jitter=(1.0, 0.82, 0.94, 0.78, 0.9, 0.86)):
    """A shout: spikes round an oval; the inner oval lies depth inside the box."""
    cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    irx, iry = rx - depth, ry - depth * (y1 - y0) / (x1 - x0)
    pts = []
    for i in range(2 * spikes):
        a = math.radians(-90 + 180 / spikes * i + 7)
        if i % 2 == 0:
            f = jitter[(i // 2) % len(jitter)]
            pts.append((cx + (irx + (rx - irx) * f) * math.cos(a), cy + (iry + (ry - iry) * f) * math.sin(a)))
        else:
            pts.append((cx + irx * math.cos(a), cy + iry * math.sin(a)))
    # The largest box inside the inner oval's sides is its own box shrunk towards the polygon's chords.
    shrink = math.cos(math.pi / spikes)
    return polygon_body(pts, (cx, cy), (cx - irx * shrink, cy - iry * shrink, cx + irx * shrink, cy + iry * shrink))


def scallops(base_points, centre, bulge):
    """Bumps outwards between successive points of a closed run: a cloud or a wavy edge."""
    segs = []
    n = len(base_points)
    for i in range(n):
        p0, p3 = base_points[i], base_points[(i + 1) % n]
        m = lerp(p0, p3, 0.5)
        dx, dy = p3[0] - p0[0], p3[1] - p0[1]
        length = math.hypot(dx, dy)
        nx, ny = dy / length, -dx / length  # outwards for a clockwise run on a y-down surface
        if (m[0] - centre[0]) * nx + (m[1] - centre[1]) * ny < 0:
            nx, ny = -nx, -ny
        h = bulge * length
        c1 = (p0[0] + dx * 0.05 + nx * h, p0[1] + dy * 0.05 + ny * h)
        c2 = (p3[0] - dx * 0.05 + nx * h, p3[1] - dy * 0.05 + ny * h)
        segs.append(("C", p0, c1, c2, p3))
    return segs


def cloud(x0, y0, x1, y1, bumps=9, depth=7):
    """A thought cloud: bumps round an oval that lies depth inside the box."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    rx, ry = (x1 - x0) / 2 - depth, (y1 - y0) / 2 - depth
    pts = [(cx + rx * math.cos(a), cy + ry * math.sin(a))
           for a in (math.radians(-80 + 360 / bumps * i) for i in range(bumps))]
    # A bump of chord l reaches 0.75 x bulge x l outside its chord.
    chord = math.hypot(pts[1][0] - pts[0][0], pts[1][1] - pts[0][1])
    bulge = depth / (0.75 * chord)
    return Body(scallops(pts, (cx, cy), bulge), (cx, cy), (cx - rx, cy - ry, cx + rx, cy + ry))


def wave_box(x0, y0, x1, y1, depth=4, across=5, down=3):
    """A box whose sides are rows of small bumps."""
    a0, b0, a1, b1 = x0 + depth, y0 + depth, x1 - depth, y1 - depth
    pts = [(a0 + (a1 - a0) * i / across, b0) for i in range(across)]
    pts += [(a1, b0 + (b1 - b0) * i / down) for i in range(down)]
    pts += [(a1 - (a1 - a0) * i / across, b1) for i in range(across)]
    pts += [(a0, b1 - (b1 - b0) * i / down) for i in range(down)]
    bulge_x = depth / (0.75 * (a1 - a0) / across)
    bulge_y = depth / (0.75 * (b1 - b0) / down)
    centre = ((x0 + x1) / 2, (y0 + y1) / 2)
    segs = []
    for i, s in enumerate(scallops(pts, centre, 1)):
        horizontal = abs(s[1][1] - s[4][1]) < 1e-9
        segs.append(scallops([s[1], s[4]], centre, bulge_x if horizontal else bulge_y)[0])
    return Body(segs, centre, (a0, b0, a1, b1))


def jagged_box(x0, y0, x1, y1, depth=5, across=7, down=4):
    """A box with saw-tooth sides: an angry voice."""
    a0, b0, a1, b1 = x0 + depth, y0 + depth, x1 - depth, y1 - depth
    pts = []

    def side(p, q, n, out):
        for i in range(n):
            pts.append(lerp(p, q, i / n))
            m = lerp(p, q, (i + 0.5) / n)
            pts.append((m[0] + out[0] * depth, m[1] + out[1] * depth))

    side((a0, b0), (a1, b0), across, (0, -1))
    side((a1, b0), (a1, b1), down, (1, 0))
    side((a1, b1), (a0, b1), across, (0, 1))
    side((a0, b1), (a0, b0), down, (-1, 0))
    return polygon_body(pts, ((x0 + x1) / 2, (y0 + y1) / 2), (a0, b0, a1, b1))


# --- tails ------------------------------------------------------------------------------------------------

def bend_curve(path, a, b, bend):
    """A curve from a to b bowed sideways by bend (a fraction of its length; positive bows to the left)."""
    m = lerp(a, b, 0.5)
    dx, dy = b[0] - a[0], b[1] - a[1]
    q = (m[0] + dy * bend, m[1] - dx * bend)
    path.curve(lerp(a, q, 2 / 3), lerp(b, q, 2 / 3), b)


def tailed(body, a1, a2, tip, bend=0.0):
    """The body's outline with a tail leaving it between the angles a1 and a2 and ending at tip."""
    path = Path()
    body.outline(path, (a1, a2))
    start, end = body.point_at(a1), body.point_at(a2)
    if bend:
        bend_curve(path, start, tip, bend)
        bend_curve(path, tip, end, -bend * 0.8)
    else:
        path.line(tip)
        path.line(end)
    path.close()
    return path


def tailed_poly(body, a1, a2, points):
    """The body's outline with a run of straight lines from its point at a1 to its point at a2."""
    path = Path()
    body.outline(path, (a1, a2))
    for p in points:
        path.line(p)
    path.line(body.point_at(a2))
    path.close()
    return path


def plain(body):
    path = Path()
    body.outline(path)
    return path


def ellipse_path(x0, y0, x1, y1):
    path = Path()
    oval(x0, y0, x1, y1).outline(path)
    return path


def with_bubbles(body, bubbles):
    """A thought: the body and, apart from it, bubbles (x0, y0, x1, y1) leading to the thinker."""
    path = plain(body)
    for b in bubbles:
        path.extend(ellipse_path(*b))
    return path


# --- the callouts -----------------------------------------------------------------------------------------

def callouts():
    """(name, path, body text box) in library order; the right-hand twin of a pair is the mirror image."""
    shapes = []

    def one(name, path, box):
        shapes.append((name, path, box))

    def pair(name, path, box):
        one(name + " left", path, box)
        one(name + " right", mirror(path), (100 - box[2], box[1], 100 - box[0], box[3]))

    def add(name, body, shape, mirrored=True):
        fitted, f = fit(shape)
        tb = body.text_box
        (l, t), (r, b) = f((tb[0], tb[1])), f((tb[2], tb[3]))
        (pair if mirrored else one)(name, fitted, (l, t, r, b))

    # 0-1: no tail.
    b = rounded_box(0, 0, 100, 100, 12)
    add("Box", b, plain(b), False)
    b = oval(0, 0, 100, 100)
    add("Oval", b, plain(b), False)
    # 2-5: boxes with a tail below or above.
    b = rounded_box(0, 0, 100, 74, 10)
    add("Box, tail down", b, tailed(b, 115, 126, (14, 100)))
    b = rounded_box(0, 26, 100, 100, 10)
    add("Box, tail up", b, tailed(b, 234, 245, (14, 0)))
    # 6-7: the built-in balloon and its twin.
    built_in = parse(BUILT_IN)
    one("Oval, tail down left", built_in, (0, 0, 98, 82))
    one("Oval, tail down right", mirror(built_in), (2, 0, 100, 82))
    # 8-13
    b = oval(0, 24, 100, 100)
    add("Oval, tail up", b, tailed(b, 222, 238, (12, 0), 0.12))
    b = oval(22, 0, 100, 100)
    add("Oval, tail side", b, tailed(b, 148, 166, (0, 92), -0.1))
    b = rounded_box(20, 0, 100, 100, 12)
    add("Box, tail side", b, tailed(b, 152, 162, (0, 86)))
    # 14-15: a tail sweeping out to the lower corner (the right-hand one first).
    b = oval(0, 0, 82, 75)
    shape = tailed(b, 38, 58, (100, 100), -0.18)
    fitted, f = fit(shape)
    one("Oval, sweeping tail right", fitted, (0, 0, 82, 75))
    one("Oval, sweeping tail left", mirror(fitted), (18, 0, 100, 75))
    # 16-23
    b = rounded_box(0, 0, 100, 76, 26)
    add("Round box, tail down", b, tailed(b, 112, 122, (18, 100), 0.1))
    b = rounded_box(0, 24, 100, 100, 26)
    add("Round box, tail up", b, tailed(b, 238, 248, (18, 0), -0.1))
    b = rounded_box(0, 0, 100, 76, 38)
    add("Capsule, tail down", b, tailed(b, 107, 117, (24, 100)))
    b = rounded_box(0, 24, 100, 100, 38)
    add("Capsule, tail up", b, tailed(b, 243, 253, (24, 0)))
    # 24-25: no tail.
    b = cloud(0, 0, 100, 100, 11, 6)
    add("Cloud", b, plain(b), False)
    b = burst(0, 0, 100, 100, 12, 14)
    add("Burst", b, plain(b), False)
    # 26-31: thoughts.
    b = cloud(0, 0, 100, 74, 10, 7)
    add("Thought, bubbles down", b, with_bubbles(b, [(19, 76, 31, 86), (11, 89, 19, 95), (5, 96, 9, 100)]))
    b = cloud(0, 26, 100, 100, 10, 7)
    add("Thought, bubbles up", b, with_bubbles(b, [(19, 14, 31, 24), (11, 5, 19, 11), (5, 0, 9, 4)]))
    b = cloud(24, 0, 100, 100, 9, 7)
    add("Thought, bubbles side", b, with_bubbles(b, [(12, 62, 22, 74), (5, 78, 11, 86), (0, 89, 4, 94)]))
    # 32-33
    b = burst(0, 0, 100, 80, 11, 12)
    add("Burst, tail down", b, tailed(b, 112, 124, (16, 100)))
    # 34-41
    b = cut_box(0, 0, 100, 75, 14)
    add("Cut box, tail down", b, tailed(b, 112, 124, (14, 100)))
    b = cut_box(0, 25, 100, 100, 14)
    add("Cut box, tail up", b, tailed(b, 236, 248, (14, 0)))
    b = wave_box(0, 0, 100, 76)
    add("Wave box, tail down", b, tailed(b, 113, 122, (16, 100)))
    b = wave_box(0, 24, 100, 100)
    add("Wave box, tail up", b, tailed(b, 238, 247, (16, 0)))
    # 42-57
    b = oval(0, 0, 100, 74)
    add("Oval, bent tail down", b, tailed(b, 106, 120, (6, 100), 0.2))
    b = rounded_box(0, 0, 100, 74, 10)
    add("Box, bent tail down", b, tailed(b, 106, 118, (6, 100), 0.2))
    b = oval(0, 0, 100, 84)
    add("Oval, short tail down", b, tailed(b, 112, 128, (22, 100)))
    b = rounded_box(0, 0, 100, 56, 10)
    add("Box, long tail down", b, tailed(b, 116, 128, (24, 100), 0.06))
    b = rounded_box(20, 0, 100, 100, 26)
    add("Round box, tail side", b, tailed(b, 150, 160, (0, 84), -0.1))
    b = rounded_box(20, 0, 100, 100, 40)
    add("Capsule, tail side", b, tailed(b, 140, 154, (0, 84)))
    b = jagged_box(0, 0, 100, 76)
    add("Jagged box, tail down", b, tailed(b, 112, 122, (14, 100)))
    b = jagged_box(0, 24, 100, 100)
    add("Jagged box, tail up", b, tailed(b, 238, 248, (14, 0)))
    # 58-59: a speaker far below.
    b = oval(0, 0, 100, 35)
    add("Oval, long tail down", b, tailed(b, 110, 122, (20, 100), 0.08))
    # 60-77
    b = cloud(10, 0, 100, 46, 9, 5)
    add("Thought, long trail down", b,
        with_bubbles(b, [(30, 50, 40, 60), (22, 64, 30, 72), (15, 76, 21, 83), (9, 87, 14, 92), (4, 96, 8, 100)]))
    b = oval(0, 0, 100, 72)
    add("Oval, pointer down", b, tailed(b, 124, 130, (8, 100)))
    b = cut_box(20, 0, 100, 100, 14)
    add("Cut box, tail side", b, tailed(b, 150, 162, (0, 86)))
    b = wave_box(20, 0, 100, 100)
    add("Wave box, tail side", b, tailed(b, 152, 160, (0, 84)))
    b = oval(0, 26, 100, 100)
    add("Oval, bent tail up", b, tailed(b, 240, 254, (6, 0), -0.2))
    b = rounded_box(0, 26, 100, 100, 10)
    add("Box, bent tail up", b, tailed(b, 242, 254, (6, 0), -0.2))
    b = burst(0, 20, 100, 100, 11, 12)
    add("Burst, tail up", b, tailed(b, 236, 248, (16, 0)))
    b = cloud(10, 54, 100, 100, 9, 5)
    add("Thought, long trail up", b,
        with_bubbles(b, [(30, 40, 40, 50), (22, 28, 30, 36), (15, 17, 21, 24), (9, 8, 14, 13), (4, 0, 8, 4)]))
    b = burst(0, 0, 98, 84, 12, 8)
    add("Burst, big spike down", b, tailed(b, 108, 132, (6, 100)))
    return shapes


def margins(box):
    """The body's text box as fractions off the 100 x 100 outline, rounded inwards."""
    l, t, r, b = box
    up = lambda v: math.ceil(round(v, 6)) / 100
    return (up(l), up(t), up(100 - r), up(100 - b))


# --- plain shapes for path layers -------------------------------------------------------------------------

def regular(n, r_out, r_in=None, turn=-90, cx=50, cy=50):
    path = Path()
    pts = []
    for i in range(n * (2 if r_in else 1)):
        a = math.radians(turn + 360 / (n * (2 if r_in else 1)) * i)
        r = r_in if r_in and i % 2 else r_out
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def poly(pts):
    path = Path()
    path.move(pts[0])
    for p in pts[1:]:
        path.line(p)
    path.close()
    return path


def heart():
    path = Path()
    path.move((50, 28))
    path.curve((50, 10), (30, 0), (16, 4))
    path.curve((2, 8), (-4, 30), (6, 46))
    path.curve((14, 60), (34, 74), (50, 96))
    path.curve((66, 74), (86, 60), (94, 46))
    path.curve((104, 30), (98, 8), (84, 4))
    path.curve((70, 0), (50, 10), (50, 28))
    path.close()
    return path


def crescent():
    path = Path()
    path.move((60, 0))
    path.curve((26, 0), (0, 22), (0, 50))
    path.curve((0, 78), (26, 100), (60, 100))
    path.curve((42, 88), (32, 70), (32, 50))
    path.curve((32, 30), (42, 12), (60, 0))
    path.close()
    return path


def drop():
    path = Path()
    path.move((50, 0))
    path.curve((62, 22), (86, 42), (86, 66))
    path.curve((86, 86), (70, 100), (50, 100))
    path.curve((30, 100), (14, 86), (14, 66))
    path.curve((14, 42), (38, 22), (50, 0))
    path.close()
    return path


def basic_shapes():
    rr = Path()
    rounded_box(0, 10, 100, 90, 14).outline(rr)
    return [
        ("Rectangle", poly([(0, 15), (100, 15), (100, 85), (0, 85)])),
        ("Rounded rectangle", rr),
        ("Square", poly([(0, 0), (100, 0), (100, 100), (0, 100)])),
        ("Ellipse", ellipse_path(0, 15, 100, 85)),
        ("Circle", ellipse_path(0, 0, 100, 100)),
        ("Triangle", poly([(50, 0), (100, 100), (0, 100)])),
        ("Right triangle", poly([(0, 0), (100, 100), (0, 100)])),
        ("Diamond", poly([(50, 0), (100, 50), (50, 100), (0, 50)])),
        ("Parallelogram", poly([(25, 15), (100, 15), (75, 85), (0, 85)])),
        ("Trapezoid", poly([(22, 15), (78, 15), (100, 85), (0, 85)])),
        ("Pentagon", regular(5, 50)),
        ("Hexagon", regular(6, 50, turn=0)),
        ("Octagon", regular(8, 50, turn=22.5)),
        ("Star, four points", regular(4, 50, 18)),
        ("Star, five points", regular(5, 50, 20)),
        ("Star, six points", regular(6, 50, 28)),
        ("Star, eight points", regular(8, 50, 34)),
        ("Heart", heart()),
        ("Crescent", crescent()),
        ("Drop", drop()),
        ("Arrow right", poly([(0, 35), (60, 35), (60, 10), (100, 50), (60, 90), (60, 65), (0, 65)])),
        ("Arrow left", poly([(100, 35), (40, 35), (40, 10), (0, 50), (40, 90), (40, 65), (100, 65)])),
        ("Arrow up", poly([(35, 100), (35, 40), (10, 40), (50, 0), (90, 40), (65, 40), (65, 100)])),
        ("Arrow down", poly([(35, 0), (35, 60), (10, 60), (50, 100), (90, 60), (65, 60), (65, 0)])),
        ("Double arrow", poly([(0, 50), (28, 15), (28, 35), (72, 35), (72, 15), (100, 50), (72, 85), (72, 65),
                               (28, 65), (28, 85)])),
        ("Chevron", poly([(0, 10), (60, 10), (100, 50), (60, 90), (0, 90), (40, 50)])),
        ("Plus", poly([(35, 0), (65, 0), (65, 35), (100, 35), (100, 65), (65, 65), (65, 100), (35, 100), (35, 65),
                       (0, 65), (0, 35), (35, 35)])),
        ("Lightning", poly([(58, 0), (14, 56), (44, 56), (32, 100), (86, 38), (54, 38), (70, 0)])),
        ("Ring", ring()),
        ("Cloud", plain(cloud(0, 10, 100, 90, 10, 8))),
    ]


def ring():
    path = ellipse_path(0, 0, 100, 100)
    path.extend(ellipse_path(25, 25, 75, 75))
    return path


# --- drawings for path layers -----------------------------------------------------------------------------

def sun():
    path = ellipse_path(28, 28, 72, 72)
    for i in range(12):
        a = math.radians(30 * i)
        w = math.radians(7)
        pts = [(50 + 28 * math.cos(a - w), 50 + 28 * math.sin(a - w)), (50 + 50 * math.cos(a), 50 + 50 * math.sin(a)),
               (50 + 28 * math.cos(a + w), 50 + 28 * math.sin(a + w))]
        path.extend(poly(pts))
    return path


def flower():
    # Petals round a heart with a hole for it: one outline of bumps and the centre.
    body = cloud(0, 0, 100, 100, 7, 20)
    path = plain(body)
    path.extend(ellipse_path(36, 36, 64, 64))
    return path


def leaf():
    path = Path()
    path.move((4, 96))
    path.curve((10, 50), (40, 8), (96, 4))
    path.curve((92, 60), (56, 92), (12, 90))
    path.line((4, 96))
    path.close()
    # The vein is a slit.
    path.move((14, 84))
    path.curve((36, 60), (56, 38), (80, 18))
    path.curve((60, 40), (40, 62), (18, 86))
    path.close()
    return path


def tree():
    crown = cloud(6, 0, 94, 70, 8, 9)
    return tailed_poly(crown, 84, 96, [(58, 100), (42, 100)])


def house():
    return poly([(50, 2), (98, 46), (86, 46), (86, 98), (60, 98), (60, 66), (40, 66), (40, 98), (14, 98),
                 (14, 46), (2, 46)])


def music_note():
    # Two heads joined by their stems and the beam, as one outline.
    low, high = oval(6, 70, 38, 96), oval(56, 62, 88, 88)
    stem_low, stem_high = low.point_at(324.4), high.point_at(324.4)
    path = Path()
    path.move(stem_low)
    for p in [(stem_low[0], 14), (88, 2)]:
        path.line(p)
    for s in high.walk(0, 324.4):
        path.line(s[1]) if s[0] == "L" else path.curve(s[2], s[3], s[4])
    for p in [(stem_high[0], 20), (38, 30)]:
        path.line(p)
    for s in low.walk(0, 324.4):
        path.line(s[1]) if s[0] == "L" else path.curve(s[2], s[3], s[4])
    path.close()
    return path


def fish():
    path = Path()
    path.move((4, 50))
    path.curve((20, 24), (50, 16), (72, 36))
    path.line((96, 18))
    path.line((90, 50))
    path.line((96, 82))
    path.line((72, 64))
    path.curve((50, 84), (20, 76), (4, 50))
    path.close()
    path.extend(ellipse_path(20, 40, 28, 48))  # the eye, a hole
    return path


def bird():
    path = Path()
    path.move((0, 40))
    path.curve((16, 24), (34, 26), (50, 46))
    path.curve((66, 26), (84, 24), (100, 40))
    path.curve((82, 36), (64, 44), (50, 62))
    path.curve((36, 44), (18, 36), (0, 40))
    path.close()
    return path


def cat():
    path = Path()
    path.move((10, 4))
    path.line((32, 26))
    path.curve((44, 22), (56, 22), (68, 26))
    path.line((90, 4))
    path.line((92, 44))
    path.curve((100, 80), (76, 98), (50, 98))
    path.curve((24, 98), (0, 80), (8, 44))
    path.close()
    path.extend(ellipse_path(28, 48, 40, 62))
    path.extend(ellipse_path(60, 48, 72, 62))
    path.extend(poly([(44, 70), (56, 70), (50, 78)]))
    return path


def crown():
    return poly([(4, 90), (0, 22), (28, 52), (50, 6), (72, 52), (100, 22), (96, 90)])


def umbrella():
    path = Path()
    path.move((0, 50))
    path.curve((4, 20), (26, 4), (50, 4))
    path.curve((74, 4), (96, 20), (100, 50))
    path.curve((92, 44), (84, 44), (76, 50))
    path.curve((68, 44), (60, 44), (53, 50))
    path.line((53, 86))
    path.curve((53, 98), (36, 98), (36, 86))
    path.line((41, 86))
    path.curve((41, 92), (48, 92), (48, 86))
    path.line((48, 50))
    path.curve((40, 44), (32, 44), (24, 50))
    path.curve((16, 44), (8, 44), (0, 50))
    path.close()
    return path


def cup():
    path = Path()
    path.move((6, 20))
    path.line((74, 20))
    path.line((74, 30))
    path.curve((98, 28), (100, 62), (70, 66))
    path.curve((66, 80), (56, 88), (40, 88))
    path.curve((20, 88), (6, 74), (6, 50))
    path.close()
    path.move((74, 38))
    path.curve((88, 38), (88, 56), (72, 58))
    path.close()
    path.extend(poly([(0, 92), (80, 92), (76, 98), (4, 98)]))
    return path


def bell():
    path = Path()
    path.move((50, 4))
    path.curve((74, 4), (80, 24), (80, 44))
    path.curve((80, 62), (88, 70), (96, 78))
    path.line((4, 78))
    path.curve((12, 70), (20, 62), (20, 44))
    path.curve((20, 24), (26, 4), (50, 4))
    path.close()
    path.extend(ellipse_path(40, 82, 60, 98))
    return path


def drawings():
    return [
        ("Sun", sun()),
        ("Moon", crescent()),
        ("Star", regular(5, 50, 20)),
        ("Heart", heart()),
        ("Cloud", plain(cloud(0, 16, 100, 84, 9, 9))),
        ("Raindrop", drop()),
        ("Lightning", poly([(58, 0), (14, 56), (44, 56), (32, 100), (86, 38), (54, 38), (70, 0)])),
        ("Flower", flower()),
        ("Leaf", leaf()),
        ("Tree", tree()),
        ("House", house()),
        ("Music note", music_note()),
        ("Fish", fish()),
        ("Bird", bird()),
        ("Cat", cat()),
        ("Crown", crown()),
        ("Umbrella", umbrella()),
        ("Cup", cup()),
        ("Bell", bell()),
    ]


# --- output -----------------------------------------------------------------------------------------------

def write_library(folder, file_name, shapes):
    with open(os.path.join(folder, file_name), "w", newline="\n") as out:
        for name, path in shapes:
            out.write(name + "=" + path.text() + "\n")


def twin_of(shapes, i):
    """The index of the mirror image of shape i, or None."""
    name = shapes[i][0]
    swapped = name[:-4] + "right" if name.endswith(" left") else name[:-5] + "left" if name.endswith(" right") else None
    return next((k for k, s in enumerate(shapes) if s[0] == swapped), None)


def main():
    folder, margins_file = HERE, MARGINS
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        folder = sys.argv[2]
        margins_file = os.path.join(folder, os.path.basename(MARGINS))
    shapes = callouts()
    assert len(shapes) == 78, len(shapes)
    lines = []
    rows = []
    for i, (name, path, box) in enumerate(shapes):
        text = BUILT_IN if i == 6 else fit(path)[0].text()
        assert i != 6 or parse(text).text() == BUILT_IN
        lines.append((name, parse(text)))
        row = FIXED_MARGINS.get(i) or margins(box)
        twin = twin_of(shapes, i)
        if i not in FIXED_MARGINS and twin in FIXED_MARGINS:  # a kept row's mirror image
            l, t, r, b = FIXED_MARGINS[twin]
            row = (r, t, l, b)
        rows.append((row, name))
    write_library(folder, "Callouts.cvshapes", lines)
    write_library(folder, "Basic Shapes.cvshapes", [(n, fit(p, keep_aspect=True)[0]) for n, p in basic_shapes()])
    write_library(folder, "Drawings.cvshapes", [(n, fit(p, keep_aspect=True)[0]) for n, p in drawings()])
    with open(margins_file, "w", newline="\n") as out:
        out.write("// Written by composer/Resources/make_shapes.py: left, top, right, bottom of every callout.\n")
        for i, ((l, t, r, b), name) in enumerate(rows):
            out.write("    {%s, %s, %s, %s}, // %d %s\n" % (num(l), num(t), num(r), num(b), i, name))


if __name__ == "__main__":
    main()
