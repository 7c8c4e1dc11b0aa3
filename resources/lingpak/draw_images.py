#!/usr/bin/env python3
"""Draws the pictures of the English resource tree (en/bitmap, en/png,
en/icon, en/cursor) and the program's own icon (../program/icon) as small
RGBA PNG files. Run it again after changing a
toolbar's buttons: each numbered toolbar's strip holds one 24 x 24 face per
button, in button order."""
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.join(HERE, "en")
PROGRAM = os.path.join(HERE, "..", "program")


def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0] * (w * h * 4)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = [c[0], c[1], c[2], 255]

    def rect(self, x0, y0, x1, y1, c, fill=True):
        for y in range(y0, y1):
            for x in range(x0, x1):
                if fill or x in (x0, x1 - 1) or y in (y0, y1 - 1):
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def triangle(self, x0, y0, size, c):
        for y in range(size):
            for x in range(x0 + size // 2 - y // 2, x0 + size // 2 + y // 2 + 1):
                self.put(x, y0 + y, c)


def colour(n):
    return ((n * 97) % 200 + 30, (n * 57) % 200 + 30, (n * 31) % 200 + 30)


def face(cv, ox, oy, size, n):
    """One picture for number n: a shape chosen by the number, in its colour."""
    c = colour(n)
    dark = (40, 40, 40)
    m = size // 6
    kind = n % 5
    if kind == 0:
        cv.rect(ox + m, oy + m, ox + size - m, oy + size - m, c)
        cv.rect(ox + m, oy + m, ox + size - m, oy + size - m, dark, fill=False)
    elif kind == 1:
        cv.disc(ox + size // 2, oy + size // 2, size // 2 - m, c)
    elif kind == 2:
        cv.triangle(ox + m, oy + m, size - 2 * m, c)
    elif kind == 3:
        for d in range(-1, 2):
            cv.line(ox + m, oy + size - m + d, ox + size - m, oy + m + d, c)
        cv.rect(ox + m, oy + m, ox + size - m, oy + size - m, dark, fill=False)
    else:
        cv.rect(ox + m, oy + size // 2 - 2, ox + size - m, oy + size // 2 + 2, c)
        cv.rect(ox + size // 2 - 2, oy + m, ox + size // 2 + 2, oy + size - m, c)


def toolbars():
    """Numbered toolbars of the scripts with their button counts and sizes."""
    out = {}
    for name in os.listdir(TREE):
        if not name.endswith(".rc"):
            continue
        text = open(os.path.join(TREE, name), encoding="utf-8").read()
        for m in re.finditer(r"^(\d+) TOOLBAR (\d+), (\d+)\s*BEGIN(.*?)^END", text, re.S | re.M):
            buttons = [int(b) for b in re.findall(r"BUTTON (\d+)", m.group(4))]
            out[int(m.group(1))] = (int(m.group(2)), int(m.group(3)), buttons)
    return out


def main():
    for sub in ("bitmap", "png", "icon", "cursor"):
        os.makedirs(os.path.join(TREE, sub), exist_ok=True)
    for bar, (w, h, buttons) in toolbars().items():
        cv = Canvas(w * len(buttons), h)
        for i, cmd in enumerate(buttons):
            face(cv, i * w, 0, w, cmd)
        write_png(os.path.join(TREE, "bitmap", f"{bar}.png"), cv.w, cv.h, cv.px)
    for name, n in (("IDB_IC_CCE2", 2), ("IDB_IC_CCE3", 3)):
        cv = Canvas(16, 16)
        face(cv, 0, 0, 16, n)
        write_png(os.path.join(TREE, "bitmap", f"{name}.png"), 16, 16, cv.px)
    for n in list(range(7958, 7966)) + [12774, 12775, 12776, 27175]:
        cv = Canvas(24, 24)
        face(cv, 0, 0, 24, n)
        write_png(os.path.join(TREE, "png", f"{n}.png"), 24, 24, cv.px)
    # Button faces of the controls, in the sizes of the buttons that show them.
    for n in (273, 274, 12021, 13094, 12179, 12180, 12189, 12190, 12227, 12234, 12235, 12335, 12336,
              26580, 26581, 26582, 26583, 26584, 26585):
        cv = Canvas(24, 24)
        face(cv, 0, 0, 24, n)
        write_png(os.path.join(TREE, "bitmap", f"{n}.png"), 24, 24, cv.px)
    # The engine's picture of slot 0: a 9 x 10 marker, a dark frame with a
    # light inside and a dot in the middle.
    cv = Canvas(9, 10)
    cv.rect(0, 0, 9, 10, (250, 250, 250))
    cv.rect(0, 0, 9, 10, (40, 40, 40), fill=False)
    cv.rect(3, 4, 6, 7, (200, 40, 40))
    write_png(os.path.join(TREE, "bitmap", "12910.png"), 9, 10, cv.px)
    # The background of the document area and the splash pictures (7792 for
    # ordinary screens, 7998 at twice its size for high-resolution ones).
    for n, w, h in ((13015, 64, 64), (7792, 720, 300), (7998, 1440, 600)):
        cv = Canvas(w, h)
        cv.rect(0, 0, w, h, (242, 242, 242))
        face(cv, w // 8, h // 4, h // 2, n)
        write_png(os.path.join(TREE, "bitmap", f"{n}.png"), w, h, cv.px)
    for n in (112, 152, 12678, 12680, 12681, 129, 413, 414, 642, 12917, 13125, 13128, 13155, 13156, 13157):
        cv = Canvas(32, 32)
        cv.rect(2, 2, 30, 30, (250, 250, 250))
        cv.rect(2, 2, 30, 30, (40, 40, 40), fill=False)
        face(cv, 6, 6, 20, n)
        write_png(os.path.join(TREE, "icon", f"{n}.png"), 32, 32, cv.px)
    # The layer lists' icons, their glyphs in the middle of 32 x 32: the eye
    # (6064), the padlock (13106), the grey padlock of a mixed lock (13107)
    # and the pencil of the current row (408).
    cv = Canvas(32, 32)
    cv.rect(9, 13, 23, 19, (250, 250, 250))
    cv.line(9, 16, 12, 13, (0, 0, 0))
    cv.line(12, 13, 20, 13, (0, 0, 0))
    cv.line(20, 13, 23, 16, (0, 0, 0))
    cv.line(9, 16, 12, 19, (0, 0, 0))
    cv.line(12, 19, 20, 19, (0, 0, 0))
    cv.line(20, 19, 23, 16, (0, 0, 0))
    cv.disc(16, 16, 2, (0, 0, 0))
    write_png(os.path.join(TREE, "icon", "6064.png"), 32, 32, cv.px)
    for n, c in ((13106, (160, 120, 0)), (13107, (150, 150, 150))):
        cv = Canvas(32, 32)
        cv.rect(11, 10, 21, 15, c, fill=False)
        cv.rect(10, 15, 22, 23, c)
        write_png(os.path.join(TREE, "icon", f"{n}.png"), 32, 32, cv.px)
    cv = Canvas(32, 32)
    cv.line(10, 22, 21, 11, (0, 0, 0))
    cv.line(11, 22, 22, 11, (200, 160, 0))
    cv.line(10, 21, 21, 10, (200, 160, 0))
    write_png(os.path.join(TREE, "icon", "408.png"), 32, 32, cv.px)
    # The program's own application icon, kept beside the program's version block.
    os.makedirs(os.path.join(PROGRAM, "icon"), exist_ok=True)
    cv = Canvas(32, 32)
    cv.rect(1, 1, 31, 31, (30, 90, 160))
    cv.rect(6, 6, 26, 26, (250, 250, 250))
    cv.triangle(9, 9, 14, (30, 90, 160))
    write_png(os.path.join(PROGRAM, "icon", "121.png"), 32, 32, cv.px)
    # Cursors: a cross hair with the hot spot in the middle; the 3D view's
    # pick cursors carry a small mark of their own beside it.
    for n in (146, 12801, 12802, 12803, 12804, 12805, 12806):
        cv = Canvas(32, 32)
        cv.line(16, 2, 16, 30, (0, 0, 0))
        cv.line(2, 16, 30, 16, (0, 0, 0))
        if n != 146:
            face(cv, 19, 19, 12, n)
        write_png(os.path.join(TREE, "cursor", f"{n}.png"), 32, 32, cv.px)
    # The cursors of the tools and views: a drawing cross, magnifiers, hands
    # and the input-refused sign, each 32 x 32 with the hot spot in the middle.
    black, white = (0, 0, 0), (255, 255, 255)

    def magnifier(cv, mark):
        cv.disc(16, 16, 8, black)
        cv.disc(16, 16, 6, white)
        cv.line(22, 22, 29, 29, black)
        cv.line(23, 22, 30, 29, black)
        if mark == "rect":
            cv.rect(12, 13, 20, 19, black, fill=False)
        elif mark == "centre":
            cv.line(13, 16, 19, 16, black)
            cv.line(16, 13, 16, 19, black)

    def hand(cv, closed):
        cv.rect(10, 14, 22, 26, white)
        cv.rect(10, 14, 22, 26, black, fill=False)
        if not closed:
            for x in (10, 13, 16, 19):
                cv.rect(x, 6, x + 3, 14, white)
                cv.rect(x, 6, x + 3, 14, black, fill=False)

    pictures = {
        194: lambda cv: (cv.line(16, 4, 16, 28, black), cv.line(4, 16, 28, 16, black)),
        196: lambda cv: magnifier(cv, "rect"),
        1045: lambda cv: magnifier(cv, "centre"),
        7267: lambda cv: magnifier(cv, None),
        1043: lambda cv: hand(cv, True),
        1044: lambda cv: hand(cv, False),
        1033: lambda cv: (cv.disc(16, 16, 10, (200, 0, 0)), cv.disc(16, 16, 7, white),
                          cv.line(9, 9, 23, 23, (200, 0, 0)), cv.line(10, 9, 24, 23, (200, 0, 0))),
    }
    for n, draw in pictures.items():
        cv = Canvas(32, 32)
        draw(cv)
        write_png(os.path.join(TREE, "cursor", f"{n}.png"), 32, 32, cv.px)


if __name__ == "__main__":
    main()
