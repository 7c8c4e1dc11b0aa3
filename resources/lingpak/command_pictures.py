"""The pictures of the toolbar buttons: one drawing per command, made of a
few glyphs (magnifier, hand, folder, disk, printer, sheets, cube, panels,
arrows...) so that each picture shows what its command does. Drawings are
given on a 24 x 24 grid and scaled to the strip's button size."""
import math

BLACK = (30, 30, 30)
GREY = (125, 125, 125)
LIGHT = (215, 215, 215)
PAPER = (255, 255, 255)
BLUE = (35, 95, 200)
LIGHT_BLUE = (165, 200, 245)
RED = (205, 40, 40)
GREEN = (40, 150, 60)
ORANGE = (235, 140, 20)
YELLOW = (245, 205, 40)
BROWN = (150, 100, 45)
PURPLE = (135, 60, 170)
CARTON = (215, 175, 115)


class Pen:
    """Draws into a canvas (put(x, y, colour) in pixels) in 24-unit
    coordinates, scaled to a w x h cell at (ox, oy)."""

    def __init__(self, cv, ox, oy, w, h):
        self.cv, self.ox, self.oy = cv, ox, oy
        self.sx, self.sy = w / 24.0, h / 24.0
        self.w, self.h = w, h

    def px(self, x, y):
        return int(round(x * self.sx)), int(round(y * self.sy))

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.cv.put(self.ox + x, self.oy + y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        a, b = self.px(x0, y0)
        e, f = self.px(x1, y1)
        n = max(abs(e - a), abs(f - b), 1)
        for i in range(n + 1):
            x = round(a + (e - a) * i / n)
            y = round(b + (f - b) * i / n)
            for d in range(width):
                if abs(e - a) >= abs(f - b):
                    self.dot(x, y + d, c)
                else:
                    self.dot(x + d, y, c)

    def polyline(self, points, c, width=1, closed=False):
        pts = list(points) + ([points[0]] if closed else [])
        for (a, b), (e, f) in zip(pts, pts[1:]):
            self.line(a, b, e, f, c, width)

    def dashed(self, x0, y0, x1, y1, c, on=2, off=2):
        length = max(math.hypot(x1 - x0, y1 - y0), 0.01)
        t = 0.0
        while t < length:
            t1 = min(t + on, length)
            self.line(x0 + (x1 - x0) * t / length, y0 + (y1 - y0) * t / length,
                      x0 + (x1 - x0) * t1 / length, y0 + (y1 - y0) * t1 / length, c)
            t = t1 + off

    def rect(self, x0, y0, x1, y1, c, fill=None):
        a, b = self.px(x0, y0)
        e, f = self.px(x1, y1)
        if fill is not None:
            for y in range(b, f + 1):
                for x in range(a, e + 1):
                    self.dot(x, y, fill)
        if c is not None:
            for x in range(a, e + 1):
                self.dot(x, b, c)
                self.dot(x, f, c)
            for y in range(b, f + 1):
                self.dot(a, y, c)
                self.dot(e, y, c)

    def dashed_rect(self, x0, y0, x1, y1, c):
        for a, b, e, f in ((x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0)):
            self.dashed(a, b, e, f, c)

    def poly(self, points, c, outline=None):
        pts = [self.px(x, y) for x, y in points]
        ys = [p[1] for p in pts]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            for (a, b), (e, f) in zip(pts, pts[1:] + pts[:1]):
                if (b <= y < f) or (f <= y < b):
                    xs.append(a + (y - b) * (e - a) / (f - b))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.01)), int(math.floor(xs[i + 1] + 0.01)) + 1):
                    self.dot(x, y, c)
        if outline is not None:
            self.polyline(points, outline, closed=True)

    def circle(self, cx, cy, r, c, fill=None, width=1):
        a, b = self.px(cx, cy)
        rr = r * self.sx
        for y in range(int(b - rr - 2), int(b + rr + 3)):
            for x in range(int(a - rr - 2), int(a + rr + 3)):
                d = math.hypot(x - a, y - b)
                if fill is not None and d <= rr - 0.5:
                    self.dot(x, y, fill)
                if c is not None and rr - 0.5 - (width - 1) <= d <= rr + 0.5:
                    self.dot(x, y, c)

    def arc(self, cx, cy, r, a0, a1, c, width=1):
        """Degrees, counterclockwise on the screen (y down)."""
        steps = max(int(abs(a1 - a0) / 6), 2)
        pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                cy - r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
        self.polyline(pts, c, width)
        return pts

    def arrow(self, x0, y0, x1, y1, c, width=1, head=4):
        self.line(x0, y0, x1, y1, c, width)
        self.head(x0, y0, x1, y1, c, head)

    def head(self, x0, y0, x1, y1, c, size=4):
        d = max(math.hypot(x1 - x0, y1 - y0), 0.01)
        ux, uy = (x1 - x0) / d, (y1 - y0) / d
        self.poly([(x1, y1), (x1 - size * ux + size * 0.6 * uy, y1 - size * uy - size * 0.6 * ux),
                   (x1 - size * ux - size * 0.6 * uy, y1 - size * uy + size * 0.6 * ux)], c)

    def text(self, x, y, s, c, size=5):
        """A letter font 5 rows high (3 columns wide, M, N and W wider), each
        letter `size` units high."""
        step = size / 5.0
        for ch in s:
            rows = GLYPHS.get(ch.upper(), GLYPHS['?'])
            for j, row in enumerate(rows):
                for i, bit in enumerate(row):
                    if bit != '#':
                        continue
                    a, b = self.px(x + i * step, y + j * step)
                    e, f = self.px(x + (i + 1) * step, y + (j + 1) * step)
                    for yy in range(b, max(f, b + 1)):
                        for xx in range(a, max(e, a + 1)):
                            self.dot(xx, yy, c)
            x += (len(rows[0]) + 1) * step


GLYPHS = {
    'A': ['.#.', '#.#', '###', '#.#', '#.#'], 'B': ['##.', '#.#', '##.', '#.#', '##.'],
    'C': ['.##', '#..', '#..', '#..', '.##'], 'D': ['##.', '#.#', '#.#', '#.#', '##.'],
    'E': ['###', '#..', '##.', '#..', '###'], 'F': ['###', '#..', '##.', '#..', '#..'],
    'G': ['.##', '#..', '#.#', '#.#', '.##'], 'H': ['#.#', '#.#', '###', '#.#', '#.#'],
    'I': ['###', '.#.', '.#.', '.#.', '###'], 'K': ['#.#', '#.#', '##.', '#.#', '#.#'],
    'L': ['#..', '#..', '#..', '#..', '###'], 'M': ['#.#', '###', '###', '#.#', '#.#'],
    'N': ['##.', '#.#', '#.#', '#.#', '#.#'], 'O': ['.#.', '#.#', '#.#', '#.#', '.#.'],
    'P': ['##.', '#.#', '##.', '#..', '#..'], 'Q': ['.#.', '#.#', '#.#', '##.', '.##'],
    'R': ['##.', '#.#', '##.', '#.#', '#.#'], 'S': ['.##', '#..', '.#.', '..#', '##.'],
    'T': ['###', '.#.', '.#.', '.#.', '.#.'], 'U': ['#.#', '#.#', '#.#', '#.#', '###'],
    'V': ['#.#', '#.#', '#.#', '#.#', '.#.'], 'W': ['#.#', '#.#', '###', '###', '#.#'],
    'X': ['#.#', '#.#', '.#.', '#.#', '#.#'], 'Y': ['#.#', '#.#', '.#.', '.#.', '.#.'],
    'Z': ['###', '..#', '.#.', '#..', '###'], '0': ['###', '#.#', '#.#', '#.#', '###'],
    '1': ['.#.', '##.', '.#.', '.#.', '###'], '2': ['##.', '..#', '.#.', '#..', '###'],
    '3': ['##.', '..#', '.#.', '..#', '##.'], '9': ['###', '#.#', '###', '..#', '##.'],
    '?': ['##.', '..#', '.#.', '...', '.#.'], '+': ['...', '.#.', '###', '.#.', '...'],
    '-': ['...', '...', '###', '...', '...'], '.': ['...', '...', '...', '...', '.#.'],
}


# ---- glyphs ----

def magnifier(p, cx=10, cy=10, r=6, inside=None):
    p.circle(cx, cy, r, BLACK, fill=(235, 245, 255), width=2)
    p.line(cx + r * 0.7, cy + r * 0.7, cx + r * 0.7 + 6, cy + r * 0.7 + 6, BROWN, 3)
    if inside == '+':
        p.line(cx - 3, cy, cx + 3, cy, BLACK, 2)
        p.line(cx, cy - 3, cx, cy + 3, BLACK, 2)
    elif inside == '-':
        p.line(cx - 3, cy, cx + 3, cy, BLACK, 2)
    elif inside == 'centre':
        p.line(cx - 3, cy, cx + 3, cy, RED)
        p.line(cx, cy - 3, cx, cy + 3, RED)
    elif inside == 'fit':
        p.rect(cx - 3, cy - 3, cx + 3, cy + 3, BLUE)


def hand(p, x=6, y=3, closed=False):
    p.rect(x, y + 8, x + 11, y + 18, BLACK, (250, 220, 185))
    if closed:
        for i in range(4):
            p.rect(x + 1 + i * 2.6, y + 6, x + 3 + i * 2.6, y + 9, BLACK, (250, 220, 185))
    else:
        for i in range(4):
            p.rect(x + 0.5 + i * 2.7, y + (1 if i in (1, 2) else 2), x + 2.5 + i * 2.7, y + 9, BLACK,
                   (250, 220, 185))
        p.poly([(x - 3, y + 8), (x, y + 10), (x, y + 14), (x - 3, y + 11)], (250, 220, 185), BLACK)


def folder(p, open_=True):
    p.poly([(2, 6), (8, 6), (10, 8), (20, 8), (20, 19), (2, 19)], (235, 190, 70), BROWN)
    if open_:
        p.poly([(5, 11), (23, 11), (20, 19), (2, 19)], (250, 215, 100), BROWN)


def disk(p):
    p.rect(3, 3, 20, 20, BLACK, BLUE)
    p.rect(6, 3, 17, 9, BLACK, PAPER)
    p.rect(13, 4, 15, 8, None, BLACK)
    p.rect(6, 13, 17, 20, BLACK, LIGHT)


def printer(p):
    p.rect(6, 2, 17, 9, BLACK, PAPER)
    p.rect(2, 9, 21, 17, BLACK, LIGHT)
    p.rect(6, 14, 17, 21, BLACK, PAPER)
    p.line(8, 17, 15, 17, GREY)
    p.line(8, 19, 13, 19, GREY)
    p.rect(18, 11, 19, 12, None, GREEN)


def sheet(p, x=5, y=3, w=13, h=17, fill=PAPER, lines=True):
    p.poly([(x, y), (x + w - 4, y), (x + w, y + 4), (x + w, y + h), (x, y + h)], fill, BLACK)
    p.polyline([(x + w - 4, y), (x + w - 4, y + 4), (x + w, y + 4)], BLACK)
    if lines:
        for k in range(3):
            p.line(x + 2, y + 7 + k * 3, x + w - 2, y + 7 + k * 3, GREY)


def blank(p, x=3, y=5, s=1.0, colour=BLACK, crease=RED):
    """A small carton blank: four side panels in a row, the flaps of two of
    them above and below, creases dashed."""
    q = lambda a, b: (x + a * s, y + b * s)
    p.poly([q(0, 4), q(4, 4), q(4, 0), q(10, 0), q(10, 4), q(18, 4), q(18, 12), q(10, 12), q(10, 16), q(4, 16),
            q(4, 12), q(0, 12)], PAPER, colour)
    for a in (4, 10, 14):
        p.dashed(*q(a, 4), *q(a, 12), crease, 2, 1)
    p.dashed(*q(4, 4), *q(10, 4), crease, 2, 1)
    p.dashed(*q(4, 12), *q(10, 12), crease, 2, 1)


def cube(p, x=4, y=5, s=1.0, fill=LIGHT_BLUE, edges=BLACK):
    q = lambda a, b: (x + a * s, y + b * s)
    p.poly([q(0, 4), q(10, 4), q(10, 14), q(0, 14)], fill, edges)
    p.poly([q(0, 4), q(5, 0), q(15, 0), q(10, 4)], tuple(min(255, v + 30) for v in fill), edges)
    p.poly([q(10, 4), q(15, 0), q(15, 10), q(10, 14)], tuple(max(0, v - 40) for v in fill), edges)


def wire_cube(p, x=4, y=5, s=1.0, c=BLACK):
    q = lambda a, b: (x + a * s, y + b * s)
    p.polyline([q(0, 4), q(10, 4), q(10, 14), q(0, 14)], c, closed=True)
    p.polyline([q(0, 4), q(5, 0), q(15, 0), q(10, 4)], c)
    p.polyline([q(15, 0), q(15, 10), q(10, 14)], c)
    p.dashed(*q(5, 0), *q(5, 10), GREY, 1, 1)
    p.dashed(*q(5, 10), *q(0, 14), GREY, 1, 1)
    p.dashed(*q(5, 10), *q(15, 10), GREY, 1, 1)


def panels(p, angle=35, c=CARTON):
    """Two panels hinged at a crease, one lifted by the angle."""
    p.poly([(2, 16), (12, 16), (12, 20), (2, 20)], c, BLACK)
    a = math.radians(angle)
    ex, ey = 12 + 10 * math.cos(a), 16 - 10 * math.sin(a)
    p.poly([(12, 16), (ex, ey), (ex + 0, ey + 4), (12, 20)], tuple(max(0, v - 30) for v in c), BLACK)
    p.dashed(12, 15, 12, 21, RED, 1, 1)


def cursor(p, x=5, y=3, c=PAPER):
    p.poly([(x, y), (x, y + 15), (x + 4, y + 11), (x + 7, y + 17), (x + 9, y + 16), (x + 6, y + 10),
            (x + 11, y + 10)], c, BLACK)


def layers(p, n=3):
    for k in range(n - 1, -1, -1):
        dy = k * 4
        p.poly([(12, 4 + dy), (22, 9 + dy), (12, 14 + dy), (2, 9 + dy)],
               [LIGHT_BLUE, (140, 200, 140), (250, 215, 120)][k % 3], BLACK)


def ruler(p):
    p.poly([(2, 15), (15, 2), (22, 9), (9, 22)], YELLOW, BLACK)
    for k in range(1, 6):
        a = 2 + k * 2.2
        p.line(a, 15 - k * 2.2, a + (3 if k % 2 else 2), 15 - k * 2.2 + (3 if k % 2 else 2), BLACK)


def dimension(p, y=14):
    p.line(3, 6, 3, 20, GREY)
    p.line(21, 6, 21, 20, GREY)
    p.arrow(12, y, 3, y, BLACK, head=3)
    p.arrow(12, y, 21, y, BLACK, head=3)


def eye(p, cx=12, cy=12):
    p.poly([(2, cy), (7, cy - 5), (17, cy - 5), (22, cy), (17, cy + 5), (7, cy + 5)], PAPER, BLACK)
    p.circle(cx, cy, 3.5, BLACK, fill=BLUE)
    p.circle(cx, cy, 1, BLACK, fill=BLACK)


def person(p, x=12, y=4, c=BLUE):
    p.circle(x, y + 3, 3, BLACK, fill=(250, 220, 185))
    p.poly([(x - 6, y + 17), (x - 5, y + 9), (x + 5, y + 9), (x + 6, y + 17)], c, BLACK)


def cloud(p, c=LIGHT_BLUE):
    for cx, cy, r in ((8, 13, 5), (14, 10, 6), (18, 14, 4)):
        p.circle(cx, cy, r, None, fill=c)
    p.rect(4, 14, 20, 18, None, c)
    p.arc(8, 13, 5, 90, 250, BLACK)
    p.arc(14, 10, 6, 20, 160, BLACK)
    p.arc(18, 14, 4, -90, 60, BLACK)
    p.line(4, 18, 18, 18, BLACK)


def database(p, x=6, y=3, c=(190, 200, 215)):
    p.rect(x, y + 2, x + 12, y + 16, None, c)
    for k in (0, 5, 10, 15):
        p.arc(x + 6, y + 2 + k, 6, 180, 360, BLACK)
    p.circle(x + 6, y + 2, 6, None, fill=c)
    p.arc(x + 6, y + 2, 6, 0, 360, BLACK)
    p.line(x, y + 2, x, y + 17, BLACK)
    p.line(x + 12, y + 2, x + 12, y + 17, BLACK)


def gear(p, cx=12, cy=12, c=GREY):
    for k in range(8):
        a = math.radians(k * 45)
        p.line(cx + 5 * math.cos(a), cy + 5 * math.sin(a), cx + 9 * math.cos(a), cy + 9 * math.sin(a), BLACK, 3)
    p.circle(cx, cy, 6, BLACK, fill=c)
    p.circle(cx, cy, 2, BLACK, fill=PAPER)


def globe(p):
    p.circle(12, 12, 9, BLACK, fill=LIGHT_BLUE)
    p.line(3, 12, 21, 12, BLUE)
    p.arc(12, 12, 9, 90, 270, BLUE)
    p.line(12, 3, 12, 21, BLUE)
    p.arc(12, 5, 12, 230, 310, BLUE)


def lock(p, x=7, y=9, closed=True):
    p.arc(x + 5, y + 1, 4, 0, 180, BLACK, 2) if closed else p.arc(x + 9, y, 4, 0, 180, BLACK, 2)
    p.rect(x, y + 1, x + 10, y + 10, BLACK, YELLOW)
    p.rect(x + 4.5, y + 4, x + 5.5, y + 7, None, BLACK)


def list_lines(p, x=3, y=4, n=5, bullets=True):
    for k in range(n):
        yy = y + k * 3.5
        if bullets:
            p.rect(x, yy, x + 2, yy + 2, None, BLUE)
        p.line(x + 4, yy + 1, 21, yy + 1, BLACK)


def funnel(p):
    p.poly([(3, 4), (21, 4), (14, 12), (14, 20), (10, 17), (10, 12)], LIGHT_BLUE, BLACK)


def star(p, cx=12, cy=12, r=8, c=YELLOW):
    pts = []
    for k in range(10):
        a = math.radians(90 + k * 36)
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
    p.poly(pts, c, BLACK)


def bulb(p):
    p.circle(12, 9, 6, BLACK, fill=YELLOW)
    p.rect(9, 15, 15, 19, BLACK, GREY)
    for a in (30, 90, 150):
        r = math.radians(a)
        p.line(12 + 8 * math.cos(r), 9 - 8 * math.sin(r), 12 + 10 * math.cos(r), 9 - 10 * math.sin(r), ORANGE)


def play(p, c=GREEN):
    p.poly([(6, 4), (19, 12), (6, 20)], c, BLACK)


def film(p, x=2, y=5):
    p.rect(x, y, x + 20, y + 14, BLACK, (60, 60, 60))
    for k in range(5):
        p.rect(x + 1 + k * 4, y + 1, x + 2 + k * 4, y + 2, None, PAPER)
        p.rect(x + 1 + k * 4, y + 12, x + 2 + k * 4, y + 13, None, PAPER)
    p.rect(x + 3, y + 4, x + 17, y + 10, None, LIGHT_BLUE)


def clock(p, cx=12, cy=12, r=9):
    p.circle(cx, cy, r, BLACK, fill=PAPER, width=2)
    p.line(cx, cy, cx, cy - r + 3, BLACK, 2)
    p.line(cx, cy, cx + r - 4, cy, BLACK)


def rotate_arrow(p, cx=12, cy=12, r=7, c=BLUE, clockwise=False):
    pts = p.arc(cx, cy, r, 60, 330, c, 2)
    a, b = (pts[-2], pts[-1]) if not clockwise else (pts[1], pts[0])
    p.head(a[0], a[1], b[0], b[1], c, 5)


def undo_arrow(p, redo=False):
    if not redo:
        p.arc(13, 14, 7, 0, 150, BLUE, 2)
        p.line(20, 14, 20, 19, BLUE, 2)
        p.poly([(1, 10), (9, 7), (6, 14)], BLUE)
    else:
        p.arc(11, 14, 7, 30, 180, BLUE, 2)
        p.line(4, 14, 4, 19, BLUE, 2)
        p.poly([(23, 10), (15, 7), (18, 14)], BLUE)


def badge(p, kind, x=16, y=16, c=None):
    """A small sign in the lower right corner: plus, minus, cross, check,
    arrow up or down, star, magnifier, pen."""
    if kind == 'plus':
        p.rect(x - 1, y - 4, x + 2, y + 5, None, c or GREEN)
        p.rect(x - 4, y - 1, x + 5, y + 2, None, c or GREEN)
    elif kind == 'minus':
        p.rect(x - 4, y - 1, x + 5, y + 2, None, c or RED)
    elif kind == 'cross':
        p.line(x - 4, y - 4, x + 4, y + 4, c or RED, 2)
        p.line(x - 4, y + 4, x + 4, y - 4, c or RED, 2)
    elif kind == 'check':
        p.line(x - 4, y, x - 1, y + 4, c or GREEN, 2)
        p.line(x - 1, y + 4, x + 5, y - 4, c or GREEN, 2)
    elif kind == 'up':
        p.arrow(x, y + 5, x, y - 5, c or GREEN, 2, 4)
    elif kind == 'down':
        p.arrow(x, y - 5, x, y + 5, c or BLUE, 2, 4)
    elif kind == 'right':
        p.arrow(x - 5, y, x + 5, y, c or BLUE, 2, 4)
    elif kind == 'star':
        star(p, x, y, 5, c or YELLOW)
    elif kind == 'find':
        p.circle(x - 1, y - 1, 3.5, c or BLACK, fill=PAPER)
        p.line(x + 2, y + 2, x + 6, y + 6, c or BLACK, 2)
    elif kind == 'pen':
        p.poly([(x - 5, y + 5), (x - 4, y + 2), (x + 3, y - 5), (x + 5, y - 3), (x - 2, y + 4)], c or ORANGE, BLACK)
    elif kind == 'gear':
        for k in range(6):
            a = math.radians(k * 60)
            p.line(x + 2 * math.cos(a), y + 2 * math.sin(a), x + 5 * math.cos(a), y + 5 * math.sin(a), BLACK, 2)
        p.circle(x, y, 3, BLACK, fill=c or GREY)


def sort_arrow(p):
    p.arrow(19, 4, 19, 20, RED, 1, 4)


# ---- the drawings, by command ----

def _zoom_window(p):
    p.dashed_rect(2, 2, 17, 14, BLUE)
    magnifier(p, 14, 13, 5, '+')


def _centre_zoom(p):
    p.dashed_rect(3, 3, 21, 21, GREY)
    p.line(12, 5, 12, 19, RED)
    p.line(5, 12, 19, 12, RED)
    magnifier(p, 12, 11, 4)


def _pan_zoom(p):
    hand(p, 7, 3)
    p.arrow(2, 21, 6, 21, BLUE, head=2)


def _fit(p, border=False):
    if border:
        p.rect(1, 1, 22, 22, GREY)
    blank(p, 3 if not border else 4, 5, 0.95 if not border else 0.85)
    for x, y, dx, dy in ((1, 1, 1, 1), (22, 1, -1, 1), (1, 22, 1, -1), (22, 22, -1, -1)):
        p.line(x, y, x + 4 * dx, y, BLUE, 2)
        p.line(x, y, x, y + 4 * dy, BLUE, 2)


def _redraw(p):
    rotate_arrow(p, 12, 12, 8, GREEN)


def _closeup(p):
    blank(p, 1, 3, 0.8)
    p.circle(15, 15, 7, BLACK, fill=PAPER, width=2)
    p.line(11, 15, 19, 15, BLACK)
    p.line(15, 11, 15, 19, RED)


def _more(p):
    magnifier(p, 9, 9, 6)
    p.poly([(14, 17), (22, 17), (18, 22)], BLACK)


def _measure(p):
    ruler(p)


def _dim_align(p):
    dimension(p, 12)
    p.line(6, 18, 18, 18, BLUE, 2)


def _dim_text(p):
    dimension(p, 16)
    p.text(8, 5, 'AB', BLACK, 5)


def _clear_grips(p):
    for x, y in ((3, 3), (17, 3), (3, 17), (17, 17)):
        p.rect(x, y, x + 4, y + 4, BLACK, PAPER)
    p.line(7, 7, 17, 17, RED, 2)
    p.line(17, 7, 7, 17, RED, 2)


def _layers(p):
    layers(p)


def _print_items(p):
    printer(p)
    blank(p, 13, 0, 0.5, BLACK, RED)


def _grain(p, horizontal):
    p.rect(2, 3, 21, 20, BLACK, CARTON)
    for k in range(6):
        if horizontal:
            p.line(4, 6 + k * 2.6, 19, 6 + k * 2.6, BROWN)
        else:
            p.line(5 + k * 2.6, 5, 5 + k * 2.6, 18, BROWN)


def _other_side(p):
    p.poly([(2, 8), (12, 8), (12, 18), (2, 18)], CARTON, BLACK)
    p.poly([(12, 8), (22, 8), (22, 18), (12, 18)], (150, 120, 80), BLACK)
    rotate_arrow(p, 12, 9, 6, BLUE)


def _die_side(p):
    p.rect(2, 4, 21, 8, BLACK, BROWN)
    for x in (6, 12, 18):
        p.poly([(x - 2, 8), (x + 2, 8), (x, 13)], LIGHT, BLACK)
    p.arrow(12, 15, 12, 22, BLUE, head=3)


def _units(p, text):
    p.rect(1, 5, 22, 18, BLACK, PAPER)
    for k in range(1, 8):
        p.line(1 + k * 2.6, 5, 1 + k * 2.6, 7 if k % 2 else 8, BLACK)
    p.text(5, 11, text, BLUE, 5)


def _select(p):
    cursor(p, 7, 3)


def _select_designs(p):
    cube(p, 7, 8, 0.9)
    cursor(p, 2, 2)


def _select_labels(p):
    p.rect(8, 6, 21, 13, BLACK, YELLOW)
    p.text(10, 8, 'AB', BLACK, 4)
    cursor(p, 2, 6)


def _select_hardware(p):
    p.rect(9, 8, 21, 12, BLACK, GREY)
    p.circle(15, 16, 3, BLACK, fill=GREY)
    cursor(p, 2, 4)


def _move_point(p):
    p.circle(5, 18, 2.5, BLACK, fill=RED)
    p.circle(19, 5, 2.5, BLACK, fill=GREEN)
    p.arrow(7, 16, 16, 7, BLUE, 1, 4)


def _rotate_designs(p):
    cube(p, 5, 6, 0.8)
    rotate_arrow(p, 12, 12, 10, BLUE)


def _drag_plane(p):
    p.poly([(1, 17), (9, 12), (23, 12), (15, 17)], LIGHT, BLACK)
    cube(p, 7, 2, 0.6)
    p.arrow(12, 9, 12, 14, BLUE, head=3)


def _array(p):
    for x in (2, 9, 16):
        for y in (3, 12):
            p.rect(x, y, x + 5, y + 6, BLACK, LIGHT_BLUE)


def _edit_selection(p):
    p.dashed_rect(2, 4, 17, 19, BLUE)
    badge(p, 'pen', 17, 12)


def _group_designs(p):
    p.dashed_rect(1, 1, 22, 22, BLUE)
    cube(p, 2, 6, 0.6)
    cube(p, 11, 9, 0.6)


def _align(p, where):
    x = {'left': 3, 'centre': 12, 'right': 21}[where]
    p.line(x, 2, x, 22, RED)
    for y, w in ((4, 14), (10, 8), (16, 11)):
        a = {'left': 3, 'centre': 12 - w / 2, 'right': 21 - w}[where]
        p.rect(a, y, a + w, y + 4, BLACK, LIGHT_BLUE)


def _fold_angle(p):
    panels(p, 40)
    p.arc(12, 18, 7, 0, 40, BLUE)


def _view_angle(p):
    eye(p, 12, 8)
    rotate_arrow(p, 12, 15, 6, BLUE)


def _perspective(p):
    p.poly([(8, 4), (16, 4), (22, 20), (2, 20)], LIGHT, BLACK)
    for k in (1, 2, 3):
        p.line(12 - k * 2 - 2, 4, 2 + k * 5, 20, GREY)
    p.line(5, 12, 19, 12, GREY)


def _light(p):
    bulb(p)


def _one_point(p):
    for a in (200, 240, 280, 320):
        r = math.radians(a)
        p.line(12 + 10 * math.cos(r), 13 - 10 * math.sin(r), 12, 13, BLACK)
    p.circle(12, 13, 2.5, BLACK, fill=RED)


def _frame(p, kind):
    film(p, 2, 4)
    badge(p, kind, 17, 16)


def _frame_move(p):
    film(p, 2, 4)
    p.arrow(4, 21, 20, 21, BLUE, 1, 3)


def _frame_step(p, forward):
    film(p, 2, 2)
    if forward:
        p.poly([(8, 18), (16, 21), (8, 23)], BLACK)
    else:
        p.poly([(16, 18), (8, 21), (16, 23)], BLACK)


def _timing(p):
    clock(p)


def _fold_together(p):
    panels(p, 70)
    p.arrow(20, 4, 14, 10, BLUE, head=3)


def _delete_mate(p):
    p.rect(2, 8, 10, 18, BLACK, CARTON)
    p.rect(13, 8, 21, 18, BLACK, CARTON)
    badge(p, 'cross', 12, 6)


def _panel_mate(p):
    p.rect(2, 8, 11, 18, BLACK, CARTON)
    p.rect(12, 8, 21, 18, BLACK, (190, 150, 95))
    p.arrow(4, 4, 11, 4, BLUE, head=3)
    p.arrow(19, 4, 12, 4, BLUE, head=3)


def _graphics(p):
    p.rect(2, 3, 21, 20, BLACK, PAPER)
    p.circle(8, 9, 3, None, fill=RED)
    p.poly([(4, 19), (10, 12), (14, 16), (17, 13), (21, 19)], GREEN)


def _new_closeup(p):
    p.circle(11, 11, 7, BLACK, fill=PAPER, width=2)
    badge(p, 'plus', 18, 18)


def _properties(p):
    sheet(p)
    badge(p, 'check', 17, 17)


def _toolbars(p):
    p.rect(2, 4, 21, 9, BLACK, LIGHT)
    p.rect(2, 12, 21, 17, BLACK, LIGHT)
    for x in (4, 8, 12):
        p.rect(x, 5, x + 2, 8, None, BLUE)
        p.rect(x, 13, x + 2, 16, None, GREEN)


def _customize(p):
    _toolbars(p)
    badge(p, 'gear', 18, 18)


def _new_design(p):
    sheet(p, 4, 2, 14, 19, lines=False)
    blank(p, 5, 8, 0.6)
    badge(p, 'star', 18, 18)


def _new_3d(p):
    cube(p, 2, 5, 1.0)
    badge(p, 'star', 18, 18)


def _run_standard(p):
    blank(p, 2, 4, 0.9)
    play(p)


def _to_something(p, what):
    blank(p, 1, 2, 0.55)
    p.arrow(6, 14, 12, 14, BLUE, 2, 3)
    if what == 'canvas':
        p.rect(13, 9, 22, 20, BLACK, PAPER)
        p.rect(15, 11, 18, 14, BLACK)
        p.rect(18, 15, 21, 18, BLACK)
    elif what == '3d':
        cube(p, 12, 10, 0.65)
    else:
        gear(p, 17, 16)


def _zoom_in_out(p, sign):
    magnifier(p, 10, 10, 7, sign)


def _zoom_all(p):
    magnifier(p, 10, 10, 7)
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        p.arrow(10, 10, 10 + dx * 4, 10 + dy * 4, BLUE, head=2)


def _pan(p):
    hand(p, 7, 3)


def _measure_distance(p):
    p.circle(4, 18, 2, BLACK, fill=RED)
    p.circle(20, 6, 2, BLACK, fill=RED)
    p.dashed(5, 17, 19, 7, BLUE, 2, 1)


def _measure_angle(p):
    p.line(3, 20, 21, 20, BLACK, 2)
    p.line(3, 20, 17, 4, BLACK, 2)
    p.arc(3, 20, 10, 0, 49, RED, 1)


def _dimensions(p):
    dimension(p, 12)


def _grid(p):
    for k in range(5):
        p.line(3 + k * 4.5, 3, 3 + k * 4.5, 21, GREY)
        p.line(3, 3 + k * 4.5, 21, 3 + k * 4.5, GREY)


def _snap(p):
    _grid(p)
    p.circle(12, 12, 3, RED, fill=RED)


def _select_all(p):
    p.dashed_rect(2, 2, 21, 21, BLUE)
    for x, y in ((5, 5), (13, 6), (7, 13), (14, 14)):
        p.rect(x, y, x + 4, y + 4, BLACK, LIGHT_BLUE)


def _select_none(p):
    p.dashed_rect(2, 2, 21, 21, GREY)
    badge(p, 'cross', 12, 12)


def _isolate(p):
    for x, y in ((2, 2), (16, 2), (2, 16), (16, 16)):
        p.rect(x, y, x + 5, y + 5, LIGHT, LIGHT)
    p.rect(7, 7, 16, 16, BLACK, ORANGE)


def _place_design(p):
    p.rect(2, 2, 21, 21, BLACK, PAPER)
    blank(p, 4, 6, 0.8)
    badge(p, 'down', 19, 7)


def _place_picture(p):
    _graphics(p)
    badge(p, 'down', 19, 7)


def _place_text(p):
    p.rect(2, 2, 21, 21, BLACK, PAPER)
    p.text(5, 8, 'AB', BLACK, 7)


def _order(p, front):
    a, b = (LIGHT, ORANGE) if front else (ORANGE, LIGHT)
    p.rect(2, 2, 14, 14, BLACK, a)
    p.rect(9, 9, 21, 21, BLACK, b)


def _group(p, un=False):
    p.rect(3, 3, 11, 11, BLACK, LIGHT_BLUE)
    p.rect(12, 12, 20, 20, BLACK, LIGHT_BLUE)
    if un:
        p.dashed_rect(1, 1, 22, 22, GREY)
        badge(p, 'cross', 18, 6)
    else:
        p.rect(1, 1, 22, 22, BLUE)


def _fit_canvas(p):
    p.rect(4, 4, 19, 19, BLACK, PAPER)
    for x, y, dx, dy in ((1, 1, 1, 1), (22, 1, -1, 1), (1, 22, 1, -1), (22, 22, -1, -1)):
        p.arrow(x + 3 * dx, y + 3 * dy, x, y, BLUE, head=3)


def _view_direction(p, which):
    cube(p, 4, 5, 1.0)
    if which == 'front':
        p.poly([(4, 9), (14, 9), (14, 19), (4, 19)], ORANGE, BLACK)
    elif which == 'top':
        p.poly([(4, 9), (9, 5), (19, 5), (14, 9)], ORANGE, BLACK)
    elif which == 'side':
        p.poly([(14, 9), (19, 5), (19, 15), (14, 19)], ORANGE, BLACK)


def _fold(p, open_):
    panels(p, 10 if open_ else 80)
    p.arrow(21, 6 if not open_ else 10, 21, 14 if open_ else 2, BLUE, head=3)


def _animate(p):
    panels(p, 50)
    play(p)


def _stop(p):
    p.rect(5, 5, 18, 18, BLACK, RED)


def _anim_settings(p):
    film(p)
    badge(p, 'gear', 18, 18)


def _words(p, text, colour=BLUE):
    p.rect(1, 6, 22, 17, BLACK, PAPER)
    p.text(3, 9, text[:5], colour, 5)


def _render_quality(p, level=3):
    cube(p, 2, 3, 0.8)
    for k in range(5):
        colour = GREEN if k < level else LIGHT
        p.rect(9 + k * 3, 21 - (k + 1) * 3, 10.5 + k * 3, 21, None, colour)


def render_quality_level(level):
    """The quality button's picture at a level 1..5 (its bars lit up to it)."""
    return lambda p: _render_quality(p, level)


# Pictures that a strip holds after its buttons' own: the view-mode strip
# goes on with one picture per render-quality level.
EXTRA_PICTURES = {25437: [render_quality_level(level) for level in range(1, 6)]}


def _solid(p):
    cube(p, 4, 5, 1.0)


def _wireframe(p):
    wire_cube(p, 4, 5, 1.0)


def _transparent(p):
    cube(p, 4, 5, 1.0, (220, 235, 250))
    p.dashed(9, 5, 9, 15, GREY, 1, 1)


def _smooth(p):
    p.circle(12, 12, 9, BLACK, fill=(140, 180, 230))
    p.circle(9, 9, 3, None, fill=(230, 240, 255))


def _dynamic_drafting(p):
    p.dashed(2, 12, 22, 12, GREEN, 2, 1)
    p.dashed(12, 2, 12, 22, GREEN, 2, 1)
    p.line(4, 20, 12, 12, BLACK, 2)
    p.circle(12, 12, 2, RED, fill=RED)


def _part(p, kind):
    blank(p, 1, 4, 0.8)
    badge(p, kind, 18, 17)


def _layout(p, kind):
    p.rect(1, 3, 18, 18, BLACK, PAPER)
    p.rect(3, 5, 9, 10, BLACK, CARTON)
    p.rect(10, 5, 16, 10, BLACK, CARTON)
    p.rect(3, 11, 9, 16, BLACK, CARTON)
    if kind:
        badge(p, kind, 18, 18)


def _board(p):
    p.poly([(2, 9), (12, 4), (22, 9), (12, 14)], CARTON, BLACK)
    p.poly([(2, 9), (12, 14), (12, 17), (2, 12)], (180, 140, 90), BLACK)
    p.poly([(12, 14), (22, 9), (22, 12), (12, 17)], (160, 120, 75), BLACK)


def _board_info(p):
    _board(p)
    p.circle(18, 18, 4, BLACK, fill=BLUE)
    p.rect(17.5, 17, 18.5, 20, None, PAPER)


def _manufacturing(p):
    gear(p, 10, 10)
    badge(p, 'check', 18, 18)


def _repository(p):
    database(p)


def _approval(p):
    sheet(p)
    badge(p, 'check', 17, 17)


def _revisions(p):
    sheet(p, 2, 1, 12, 15)
    sheet(p, 9, 7, 12, 15)


def _publish(p):
    globe(p)
    badge(p, 'up', 18, 16)


def _grain_turn(p, left):
    _grain(p, True)
    rotate_arrow(p, 12, 12, 7, BLUE, clockwise=not left)


def _parameters(p):
    for k, v in enumerate((6, 14, 9)):
        y = 5 + k * 7
        p.line(3, y, 21, y, GREY, 2)
        p.rect(v - 1, y - 3, v + 2, y + 3, BLACK, BLUE)


def _assembly(p):
    sheet(p)
    p.text(7, 8, '1', RED, 5)
    p.text(7, 14, '2', RED, 5)


def _search(p):
    magnifier(p, 10, 10, 7)


def _line_type(p):
    p.line(2, 6, 22, 6, BLACK, 2)
    p.dashed(2, 12, 22, 12, RED, 3, 2)
    p.dashed(2, 18, 22, 18, BLUE, 1, 2)


def _pointage(p):
    for k, w in enumerate((1, 2, 3)):
        p.line(3, 5 + k * 7, 21, 5 + k * 7, BLACK, w)


def _drawing_mode(p):
    wire_cube(p, 1, 3, 0.7)
    cube(p, 10, 9, 0.7)


def _design_browser(p):
    folder(p)
    blank(p, 8, 9, 0.5)


def _browser(p):
    list_lines(p)


def _config(p, go=False):
    for k in range(3):
        p.rect(3 + k * 2, 3 + k * 3, 15 + k * 2, 13 + k * 3, BLACK, [LIGHT, LIGHT_BLUE, CARTON][k])
    if go:
        badge(p, 'right', 17, 18)


# Commands of the full product's documents, databases, projects, cloud and
# defaults editor: one glyph of their subject with a sign of the action.
TAIL = {
    3009: lambda p: (folder(p, False), badge(p, 'plus', 18, 17)),
    3010: lambda p: (sheet(p), badge(p, 'plus', 18, 17)),
    3011: lambda p: (sheet(p), badge(p, 'cross', 17, 17)),
    3012: lambda p: (sheet(p, 2, 1, 12, 15), sheet(p, 9, 7, 12, 15)),
    3013: lambda p: (p.rect(3, 4, 19, 21, BLACK, BROWN), p.rect(7, 2, 15, 6, BLACK, LIGHT), sheet(p, 9, 9, 11, 13)),
    3014: lambda p: (p.rect(1, 7, 22, 16, BLACK, PAPER), p.text(3, 9, 'AB', BLACK, 5), badge(p, 'pen', 18, 11)),
    3015: _properties,
    3016: lambda p: (folder(p), gear(p, 16, 16)),
    3017: lambda p: (sheet(p, 9, 3), p.arrow(1, 12, 10, 12, GREEN, 2, 4)),
    3018: lambda p: (sheet(p, 2, 3), p.arrow(12, 12, 22, 12, BLUE, 2, 4)),
    3019: lambda p: (person(p), badge(p, 'right', 18, 18, GREEN)),
    3020: lambda p: (cloud(p), badge(p, 'down', 12, 17)),
    3021: lambda p: (cloud(p), badge(p, 'up', 12, 15)),
    3022: lambda p: (person(p), badge(p, 'cross', 18, 18)),
    3023: lambda p: (gear(p), undo_arrow(p)),
    26401: lambda p: _units(p, 'MM'),
    26402: lambda p: (globe(p), p.text(14, 15, 'A', BLACK, 6)),
    26403: lambda p: (gear(p, 10, 10), badge(p, 'pen', 18, 17)),
    26404: _line_type,
    26405: lambda p: p.text(3, 5, 'AA', BLACK, 13),
    26406: lambda p: (printer(p), badge(p, 'gear', 19, 19)),
    26407: lambda p: [p.circle(x, y, 5, BLACK, fill=c) for x, y, c in ((8, 8, RED), (16, 8, GREEN), (12, 15, BLUE))],
    26408: lambda p: folder(p, False),
    26409: lambda p: (p.rect(2, 3, 21, 20, BLACK, PAPER), p.rect(2, 3, 21, 7, BLACK, BLUE), badge(p, 'pen', 17, 16)),
    26410: _customize,
    26411: lambda p: (p.rect(1, 6, 22, 18, BLACK, LIGHT),
                      [p.rect(3 + k * 4, 8, 5 + k * 4, 10, BLACK, PAPER) for k in range(5)],
                      p.rect(6, 13, 17, 15, BLACK, PAPER)),
    26412: lambda p: gear(p),
    26421: _board,
    26422: lambda p: person(p, 12, 3, GREEN),
    26423: lambda p: (p.rect(2, 8, 21, 19, BLACK, GREY), p.rect(5, 3, 18, 8, BLACK, LIGHT), gear(p, 12, 14, LIGHT)),
    26424: lambda p: (blank(p, 2, 4), star(p, 19, 5, 4)),
    26425: lambda p: (p.poly([(12, 2), (19, 13), (12, 21), (5, 13)], BLUE, BLACK),),
    26426: lambda p: (p.circle(12, 12, 9, BLACK, fill=YELLOW, width=2), p.text(10, 9, 'S', BLACK, 6)),
    26427: lambda p: (database(p, 9, 3), p.arrow(1, 12, 9, 12, GREEN, 2, 4)),
    26428: lambda p: (database(p, 2, 3), p.arrow(14, 12, 22, 12, BLUE, 2, 4)),
    26429: lambda p: (sheet(p, 2, 2, 12, 16), badge(p, 'find', 16, 15)),
    26430: lambda p: (database(p), badge(p, 'down', 18, 14, RED)),
    26441: lambda p: (folder(p, False), badge(p, 'star', 18, 17)),
    26442: lambda p: folder(p),
    26443: lambda p: (folder(p, False), badge(p, 'cross', 18, 17)),
    26444: lambda p: (folder(p, False), badge(p, 'check', 18, 17)),
    26445: lambda p: (sheet(p), badge(p, 'plus', 18, 17)),
    26446: lambda p: (sheet(p), badge(p, 'minus', 18, 17)),
    26447: lambda p: (sheet(p), p.rect(8, 13, 10, 18, None, BLUE), p.rect(12, 10, 14, 18, None, GREEN)),
    26448: lambda p: (p.rect(2, 4, 21, 9, BLACK, BROWN), p.rect(4, 9, 19, 20, BLACK, CARTON), p.rect(9, 11, 14, 13, BLACK)),
    26461: lambda p: (cloud(p), badge(p, 'right', 17, 19, GREEN)),
    26462: lambda p: (cloud(p), badge(p, 'cross', 18, 19)),
    26463: lambda p: (cloud(p), folder(p)) and None,
    26464: lambda p: (cloud(p), disk(p)) and None,
    26465: lambda p: (person(p, 8, 4), person(p, 16, 6, GREEN)),
    26466: lambda p: (blank(p, 2, 2, 0.7), badge(p, 'down', 17, 16)),
    26467: lambda p: (blank(p, 2, 2, 0.7), badge(p, 'up', 17, 15)),
    26468: lambda p: (rotate_arrow(p, 12, 12, 8, GREEN), cloud(p, (220, 235, 250))) and None,
    26469: lambda p: (person(p), badge(p, 'gear', 18, 18)),
    26470: lambda p: (cloud(p), badge(p, 'check', 17, 17)),
    26481: lambda p: (globe(p), badge(p, 'down', 18, 16, GREEN)),
    26482: lambda p: (sheet(p), lock(p, 11, 11)),
    26491: lambda p: (p.poly([(2, 12), (12, 3), (22, 12), (19, 12), (19, 21), (5, 21), (5, 12)], CARTON, BLACK),
                      gear(p, 12, 15, LIGHT)),
    26492: lambda p: (sheet(p, 2, 2), p.rect(14, 10, 22, 21, BLACK, YELLOW), p.line(18, 10, 18, 21, BLACK)),
    26493: lambda p: (p.rect(2, 10, 10, 21, BLACK, YELLOW), p.line(6, 10, 6, 21, BLACK), sheet(p, 11, 2)),
    26494: lambda p: (sheet(p, 1, 3, 10, 15), sheet(p, 13, 3, 10, 15), p.text(10, 19, '-', RED, 4)),
    26495: lambda p: (gear(p, 9, 9), lock(p, 11, 11)),
    26496: _search,
    26497: lambda p: (magnifier(p, 9, 9, 6), badge(p, 'right', 18, 19)),
    26498: lambda p: (list_lines(p, 5, 4, 4), p.text(0, 3, '+', BLACK, 5)),
    26499: lambda p: (list_lines(p, 5, 4, 1), p.text(0, 3, '-', BLACK, 5)),
    26500: _select_all,
    26501: folder,
    26502: lambda p: (p.rect(1, 8, 22, 15, BLACK, PAPER), p.text(2, 10, 'C..X', BLACK, 3),
                      sheet(p, 14, 1, 8, 10, lines=False)),
    26503: lambda p: (list_lines(p, 2, 4, 4), p.arrow(13, 19, 22, 19, BLUE, 1, 3)),
    26504: lambda p: (magnifier(p, 9, 9, 6), disk(p)) and None,
    26505: lambda p: ([p.rect(x, y, x + 7, y + 7, BLACK, c) for x, y, c in ((3, 3, BLUE), (13, 3, PAPER),
                                                                      (3, 13, PAPER), (13, 13, BLUE))]),
    26506: _select_none,
    26507: lambda p: (list_lines(p), badge(p, 'minus', 18, 18)),
    26508: lambda p: TAIL[3014](p),
    26509: lambda p: list_lines(p, 2, 4, 5),
    26510: lambda p: list_lines(p, 2, 4, 5, False),
    26511: lambda p: [p.rect(x, y, x + 7, y + 7, BLACK, LIGHT_BLUE) for x in (3, 13) for y in (3, 13)],
    26512: lambda p: p.rect(3, 3, 20, 20, BLACK, LIGHT_BLUE),
    26513: lambda p: (p.rect(2, 3, 21, 20, BLACK, PAPER), p.rect(12, 3, 21, 20, BLACK, LIGHT_BLUE)),
    26514: lambda p: (p.text(2, 2, 'A', BLACK, 7), p.text(2, 14, 'Z', BLACK, 7), sort_arrow(p)),
    26515: lambda p: (clock(p, 9, 12, 7), sort_arrow(p)),
    26516: lambda p: ([p.rect(2, 16 - k * 5, 4 + k * 4, 19 - k * 5, BLACK, LIGHT_BLUE) for k in range(3)],
                      sort_arrow(p)),
    26517: lambda p: (sheet(p, 2, 3, 11, 16), sort_arrow(p)),
    26518: lambda p: rotate_arrow(p, 12, 12, 8, BLUE),
    26519: lambda p: (magnifier(p, 9, 9, 6), rotate_arrow(p, 17, 17, 4, GREEN)),
    26520: lambda p: (magnifier(p, 9, 9, 6), badge(p, 'cross', 18, 18)),
    26522: lambda p: (funnel(p), p.text(14, 14, 'A', BLACK, 6)),
    26523: lambda p: (funnel(p), person(p, 18, 10)),
    26524: lambda p: (funnel(p), p.rect(13, 14, 22, 19, BLACK, CARTON)),
    26525: lambda p: (funnel(p), clock(p, 17, 17, 5)),
    26527: lambda p: (funnel(p), badge(p, 'pen', 18, 17)),
    26528: lambda p: (funnel(p), p.rect(14, 14, 22, 22, BLACK, LIGHT_BLUE)),
    26529: lambda p: (funnel(p), star(p, 18, 17, 5)),
    26530: lambda p: (funnel(p), folder(p, False)) and None,
    26531: lambda p: (funnel(p), badge(p, 'cross', 18, 18)),
    26532: lambda p: (sheet(p, 2, 2, 12, 16), blank(p, 10, 12, 0.6)),
    26534: lambda p: (sheet(p, 2, 2, 12, 16), cube(p, 11, 11, 0.6)),
    26535: lambda p: (p.rect(2, 2, 21, 21, BLACK, PAPER), blank(p, 4, 6, 0.8), badge(p, 'down', 19, 7)),
    26536: _properties,
    26537: lambda p: (printer(p), badge(p, 'check', 18, 4)),
    26538: lambda p: (sheet(p, 1, 1, 10, 13), folder(p)) and None,
    26539: lambda p: (folder(p), p.arrow(1, 4, 9, 4, BLUE, 1, 3)),
    26540: lambda p: (sheet(p), badge(p, 'cross', 17, 17)),
    26542: lambda p: _to_something(p, '3d'),
    26543: lambda p: (sheet(p, 1, 3, 10, 15), sheet(p, 13, 3, 10, 15)),
    26544: lambda p: (clock(p), rotate_arrow(p, 12, 12, 11, GREY)),
    26545: lambda p: (folder(p, False), badge(p, 'plus', 18, 17)),
    26547: lambda p: (p.rect(2, 5, 21, 18, BLACK, PAPER), p.polyline([(2, 5), (11.5, 12), (21, 5)], BLACK)),
    26548: lambda p: (p.circle(12, 12, 9, BLACK, fill=YELLOW), p.text(10, 8, '?', BLACK, 8)),
    26549: lambda p: (p.rect(2, 4, 21, 19, BLACK, PAPER), p.text(3, 8, 'A+B', BLUE, 5)),
}


DRAWINGS = {
    224: lambda p: _grain(p, True),
    227: lambda p: _grain(p, False),
    280: _other_side,
    1007: _layers,
    2410: _print_items,
    2411: lambda p: _units(p, 'IN'),
    2412: lambda p: _units(p, 'MM'),
    4851: _line_type,
    5413: _pointage,
    7873: _more,
    7874: _drawing_mode,
    7883: lambda p: _align(p, 'left'),
    7884: lambda p: _align(p, 'centre'),
    7885: lambda p: _align(p, 'right'),
    13042: _die_side,
    19383: _design_browser,
    25520: _select,
    25521: _zoom_window,
    25570: _select_designs,
    25572: _rotate_designs,
    25573: _fold_angle,
    25574: _view_angle,
    25575: _perspective,
    25576: _light,
    25580: _one_point,
    25584: _closeup,
    25587: _move_point,
    25598: _clear_grips,
    25603: _measure,
    25613: _dim_align,
    25614: _dim_text,
    25799: lambda p: _frame(p, 'plus'),
    25800: lambda p: _frame(p, 'cross'),
    25802: _frame_move,
    25832: _select_labels,
    25839: lambda p: (film(p, 1, 2), film(p, 4, 8)) and None,
    25840: lambda p: _frame_step(p, False),
    25841: lambda p: _frame_step(p, True),
    25865: _centre_zoom,
    25866: _pan_zoom,
    25910: _drag_plane,
    25911: _array,
    25916: _edit_selection,
    25917: _timing,
    25921: _fold_together,
    25930: _group_designs,
    25939: _select_hardware,
    25941: _delete_mate,
    25942: _panel_mate,
    26029: _graphics,
    26047: _new_closeup,
    26065: _properties,
    26066: _toolbars,
    26102: _new_design,
    26103: _run_standard,
    26104: _new_3d,
    26113: lambda p: _to_something(p, 'canvas'),
    26122: _customize,
    26201: lambda p: _zoom_in_out(p, '+'),
    26202: lambda p: _zoom_in_out(p, '-'),
    26203: _zoom_all,
    26204: _zoom_window,
    26205: _pan,
    26206: _redraw,
    26207: _measure_distance,
    26208: _measure_angle,
    26209: _dimensions,
    26210: _layers,
    26211: _grid,
    26212: _snap,
    26213: _select_all,
    26214: _select_none,
    26216: _isolate,
    26230: _place_design,
    26231: _place_picture,
    26232: _place_text,
    26236: lambda p: rotate_arrow(p, 12, 12, 8, BLUE),
    26237: lambda p: _order(p, True),
    26238: lambda p: _order(p, False),
    26239: lambda p: _align(p, 'left'),
    26240: _group,
    26241: lambda p: _group(p, True),
    26242: _fit_canvas,
    26301: _rotate_designs,
    26302: _pan,
    26303: lambda p: _zoom_in_out(p, '+'),
    26304: _zoom_all,
    26305: lambda p: _view_direction(p, 'front'),
    26306: lambda p: _view_direction(p, 'top'),
    26307: lambda p: _view_direction(p, 'side'),
    26308: lambda p: wire_cube(p, 4, 5, 1.0, BLUE),
    26312: lambda p: _fold(p, False),
    26313: lambda p: _fold(p, True),
    26314: _animate,
    26315: _stop,
    26316: _anim_settings,
    27713: _customize,
    27750: lambda p: _fit(p, True),
    27772: _solid,
    27773: _transparent,
    27787: _wireframe,
    27790: _redraw,
    27791: lambda p: _fit(p, False),
    27792: lambda p: _zoom_in_out(p, '-'),
    27795: lambda p: _to_something(p, 'manufacturing'),
    27955: _render_quality,
    28170: _smooth,
    28189: _browser,
    28354: _dynamic_drafting,
    28372: lambda p: _part(p, 'plus'),
    28375: lambda p: (folder(p), blank(p, 8, 9, 0.5)),
    28381: lambda p: _part(p, 'pen'),
    28383: lambda p: _part(p, 'cross'),
    28386: lambda p: (blank(p, 8, 4, 0.8), p.arrow(1, 16, 8, 16, GREEN, 2, 3)),
    28387: _run_standard,
    28389: lambda p: (sheet(p), badge(p, 'check', 17, 17, ORANGE)),
    28392: _manufacturing,
    28622: _isolate,
    29638: lambda p: _layout(p, 'plus'),
    29642: lambda p: (_layout(p, None), rotate_arrow(p, 18, 18, 4, GREEN)),
    29647: lambda p: _layout(p, 'pen'),
    29652: lambda p: _layout(p, 'cross'),
    29668: lambda p: (blank(p, 8, 4, 0.8), p.arrow(1, 16, 8, 16, BLUE, 1, 3), p.dashed(1, 20, 8, 20, BLUE, 1, 1)),
    29670: lambda p: (blank(p, 8, 4, 0.8), p.arrow(1, 16, 8, 16, ORANGE, 1, 3), p.dashed(1, 20, 8, 20, ORANGE, 1, 1)),
    29677: lambda p: (_board(p), rotate_arrow(p, 19, 18, 4, BLUE)),
    29679: lambda p: (blank(p, 8, 4, 0.8), p.arrow(1, 16, 8, 16, ORANGE, 2, 3)),
    29680: _config,
    29681: lambda p: _config(p, True),
    29687: _board_info,
    29689: _repository,
    29690: _approval,
    29691: lambda p: (p.rect(2, 2, 21, 21, GREY), p.rect(6, 6, 17, 17, BLACK, PAPER),
                      p.arrow(2, 2, 6, 6, BLUE, head=3), p.arrow(21, 21, 17, 17, BLUE, head=3)),
    29693: lambda p: (p.rect(3, 3, 17, 17, BLACK, YELLOW), badge(p, 'cross', 18, 18)),
    29695: _revisions,
    29725: _publish,
    29727: lambda p: _grain_turn(p, True),
    29728: lambda p: _grain_turn(p, False),
    29737: _parameters,
    29764: _assembly,
    29782: _search,
    29783: _select_all,
    29833: lambda p: _layout(p, None),
    57601: folder,
    57603: disk,
    57607: printer,
    57643: lambda p: undo_arrow(p),
    57644: lambda p: undo_arrow(p, True),
}
DRAWINGS.update({k: v for k, v in TAIL.items() if k not in DRAWINGS})


def draw_extra(cv, ox, oy, w, h, picture):
    picture(Pen(cv, ox, oy, w, h))


def draw_command(cv, ox, oy, w, h, command):
    """The picture of the command in the cell; False when the command has no drawing."""
    draw = DRAWINGS.get(command)
    if draw is None:
        return False
    draw(Pen(cv, ox, oy, w, h))
    return True
