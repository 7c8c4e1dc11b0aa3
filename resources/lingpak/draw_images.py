#!/usr/bin/env python3
"""Draws the pictures of the English resource tree (en/bitmap, en/png,
en/icon, en/cursor) and the program's own icon (../program/icon) as small
RGBA PNG files. Run it again after changing a
toolbar's buttons: each numbered toolbar's strip holds one picture per
button, in button order, the command's own drawing (command_pictures.py)."""
import os
import re
import struct
import zlib

from command_pictures import EXTRA_PICTURES, draw_command, draw_extra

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


def selection_icons():
    """The buttons of the selection tool's pane (13109-13128) and the cursors
    of its handles and moves: small glyphs, black on a light face."""
    black, grey, blue, red = (20, 20, 20), (150, 150, 150), (30, 90, 200), (200, 40, 40)

    def dashed(cv, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            if (i // 3) % 2 == 0:
                cv.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def frame(cv, x0, y0, x1, y1, c, dash=False):
        draw = dashed if dash else cv.line
        if dash:
            for a, b, e, f in ((x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0)):
                dashed(cv, a, b, e, f, c)
        else:
            cv.rect(x0, y0, x1 + 1, y1 + 1, c, fill=False)

    def thick(cv, x0, y0, x1, y1, c):
        for d in (0, 1):
            cv.line(x0 + d, y0, x1 + d, y1, c)

    def arrow(cv, x0, y0, x1, y1, c):
        thick(cv, x0, y0, x1, y1, c)
        dx, dy = x1 - x0, y1 - y0
        length = max((dx * dx + dy * dy) ** 0.5, 1)
        ux, uy = dx / length, dy / length
        for side in (1, -1):
            cv.line(x1, y1, round(x1 - 6 * ux + side * 4 * uy), round(y1 - 6 * uy - side * 4 * ux), c)

    def letter_t(cv, c):
        cv.rect(9, 7, 24, 10, c)
        cv.rect(15, 7, 18, 26, c)

    glyphs = {
        13109: lambda cv: (frame(cv, 5, 5, 26, 26, blue), cv.disc(11, 11, 3, black), cv.disc(20, 20, 3, black),
                           cv.line(11, 20, 20, 11, black)),
        13110: lambda cv: (frame(cv, 5, 5, 26, 26, grey, True), cv.disc(11, 11, 3, black), cv.disc(20, 20, 3, black),
                           cv.line(11, 20, 20, 11, black)),
        13111: lambda cv: (thick(cv, 4, 24, 14, 12, blue), thick(cv, 14, 12, 27, 12, blue), thick(cv, 14, 12, 14, 4, blue),
                           cv.disc(14, 12, 2, red)),
        13112: lambda cv: (thick(cv, 4, 24, 14, 12, blue), thick(cv, 14, 12, 27, 12, grey), thick(cv, 14, 12, 14, 4, grey),
                           cv.disc(14, 12, 2, red)),
        13113: lambda cv: (thick(cv, 5, 25, 26, 6, black), thick(cv, 5, 14, 18, 27, black)),
        13114: lambda cv: (dashed(cv, 5, 25, 26, 6, blue), dashed(cv, 6, 25, 27, 6, blue)),
        13115: lambda cv: (frame(cv, 5, 8, 16, 24, black), frame(cv, 17, 8, 26, 24, black)),
        13116: lambda cv: (thick(cv, 5, 25, 26, 6, black), dashed(cv, 5, 8, 26, 27, blue), dashed(cv, 6, 8, 27, 27, blue)),
        13117: lambda cv: letter_t(cv, black),
        13118: lambda cv: (cv.line(6, 8, 6, 24, black), cv.line(25, 8, 25, 24, black), arrow(cv, 16, 16, 6, 16, black),
                           arrow(cv, 15, 16, 25, 16, black)),
        13119: lambda cv: (cv.disc(12, 14, 6, red), cv.rect(15, 15, 26, 26, blue)),
        13120: lambda cv: (frame(cv, 8, 8, 23, 23, grey, True), thick(cv, 3, 26, 28, 5, black)),
        13121: lambda cv: (frame(cv, 5, 5, 26, 26, grey, True), thick(cv, 10, 21, 20, 11, black)),
        13122: lambda cv: (cv.line(5, 20, 12, 5, black), cv.line(12, 5, 26, 11, black), cv.line(26, 11, 21, 26, black),
                           cv.line(21, 26, 5, 20, black)),
        13123: lambda cv: (cv.line(5, 20, 12, 5, black), cv.line(12, 5, 26, 11, black), dashed(cv, 26, 11, 21, 26, grey),
                           arrow(cv, 24, 22, 14, 22, red)),
        13124: lambda cv: (frame(cv, 4, 4, 27, 27, blue), thick(cv, 8, 22, 23, 8, black), thick(cv, 8, 14, 16, 22, black)),
        13125: lambda cv: (thick(cv, 4, 16, 16, 16, black), thick(cv, 16, 16, 24, 8, black), arrow(cv, 16, 24, 27, 24, blue)),
        13126: lambda cv: (arrow(cv, 5, 12, 26, 12, black), [cv.line(x, 20, x, 25, blue) for x in range(5, 28, 5)],
                           cv.line(5, 25, 26, 25, blue)),
        13127: lambda cv: (cv.line(4, 27, 27, 4, grey), arrow(cv, 9, 20, 20, 9, black)),
        13128: lambda cv: (thick(cv, 4, 16, 16, 16, grey), thick(cv, 16, 16, 24, 8, grey), arrow(cv, 16, 24, 27, 24, grey)),
    }
    for n, draw in glyphs.items():
        cv = Canvas(32, 32)
        cv.rect(2, 2, 30, 30, (250, 250, 250))
        draw(cv)
        write_png(os.path.join(TREE, "icon", f"{n}.png"), 32, 32, cv.px)
    white = (255, 255, 255)

    def outlined_arrow(cv, x0, y0, x1, y1):
        for d in (-1, 1):
            arrow(cv, x0 + d, y0, x1 + d, y1, white)
        arrow(cv, x0, y0, x1, y1, black)

    cursors = {
        # Both ways along each axis: the box and the move.
        32640: lambda cv: [outlined_arrow(cv, 16, 16, x, y) for x, y in ((4, 16), (28, 16), (16, 4), (16, 28))],
        613: lambda cv: [outlined_arrow(cv, 16, 16, x, y) for x, y in ((5, 16), (27, 16), (16, 5), (16, 27))],
        14065: lambda cv: [outlined_arrow(cv, 16, 16, x, y) for x, y in ((6, 16), (26, 16), (16, 6), (16, 26))],
        # Sides and corners, waiting (1406x) and dragging (1278x, 14061).
        14062: lambda cv: [outlined_arrow(cv, 16, 16, x, 16) for x in (4, 28)],
        14063: lambda cv: [outlined_arrow(cv, 16, 16, 16, y) for y in (4, 28)],
        14064: lambda cv: [outlined_arrow(cv, 16, 16, x, y) for x, y in ((6, 6), (26, 26))],
        12781: lambda cv: [outlined_arrow(cv, 16, 16, x, 16) for x in (6, 26)],
        12780: lambda cv: [outlined_arrow(cv, 16, 16, 16, y) for y in (6, 26)],
        14061: lambda cv: [outlined_arrow(cv, 16, 16, x, y) for x, y in ((8, 8), (24, 24))],
    }
    for n, draw in cursors.items():
        cv = Canvas(32, 32)
        draw(cv)
        write_png(os.path.join(TREE, "cursor", f"{n}.png"), 32, 32, cv.px)


def main():
    for sub in ("bitmap", "png", "icon", "cursor"):
        os.makedirs(os.path.join(TREE, sub), exist_ok=True)
    for bar, (w, h, buttons) in toolbars().items():
        extra = EXTRA_PICTURES.get(bar, [])
        cv = Canvas(w * (len(buttons) + len(extra)), h)
        for i, cmd in enumerate(buttons):
            if not draw_command(cv, i * w, 0, w, h, cmd):
                face(cv, i * w, 0, w, cmd)
        for i, picture in enumerate(extra):
            draw_extra(cv, (len(buttons) + i) * w, 0, w, h, picture)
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
    # The constraint icons of the fold-angle slider (24 x 24) and the caption
    # pictures of the roll, view-angle and elevation sliders (16 x 16).
    for n, size in ((13104, 24), (13105, 24), (1070, 16), (12225, 16), (12226, 16)):
        cv = Canvas(size, size)
        face(cv, 0, 0, size, n)
        write_png(os.path.join(TREE, "bitmap", f"{n}.png"), size, size, cv.px)
    # The engine's picture of slot 0: a 9 x 10 marker, a dark frame with a
    # light inside and a dot in the middle.
    cv = Canvas(9, 10)
    cv.rect(0, 0, 9, 10, (250, 250, 250))
    cv.rect(0, 0, 9, 10, (40, 40, 40), fill=False)
    cv.rect(3, 4, 6, 7, (200, 40, 40))
    write_png(os.path.join(TREE, "bitmap", "12910.png"), 9, 10, cv.px)
    # The mark in the middle of the empty document area: a carton's flat net
    # in a light grey, faint on the area's own grey, so that a window with no
    # document left reads as empty.
    cv = Canvas(64, 64)
    cv.rect(0, 0, 64, 64, (242, 242, 242))
    mark = (212, 212, 212)
    cv.rect(8, 20, 56, 44, mark, fill=False)
    for x in (20, 32, 44):
        cv.line(x, 20, x, 43, mark)
    cv.rect(20, 8, 33, 21, mark, fill=False)
    cv.rect(32, 43, 45, 56, mark, fill=False)
    write_png(os.path.join(TREE, "bitmap", "13015.png"), 64, 64, cv.px)
    # The splash pictures (7792 for ordinary screens, 7998 at twice its size
    # for high-resolution ones).
    for n, w, h in ((7792, 720, 300), (7998, 1440, 600)):
        cv = Canvas(w, h)
        cv.rect(0, 0, w, h, (242, 242, 242))
        face(cv, w // 8, h // 4, h // 2, n)
        write_png(os.path.join(TREE, "bitmap", f"{n}.png"), w, h, cv.px)
    for n in (112, 152, 12678, 12680, 12681, 129, 413, 414, 642, 12917, 13155, 13156, 13157,
              140, 13145, 13152, 13159, 13160, 13161, 13162, 13163, 13164, 13165, 13166):
        cv = Canvas(32, 32)
        cv.rect(2, 2, 30, 30, (250, 250, 250))
        cv.rect(2, 2, 30, 30, (40, 40, 40), fill=False)
        face(cv, 6, 6, 20, n)
        write_png(os.path.join(TREE, "icon", f"{n}.png"), 32, 32, cv.px)
    # The scene list's item icons: the design (130), the group (13144) and
    # the two unused pictures of the list (13146), each drawn as the icons
    # above; each kind's marked picture (13151, 13148, 13149, 13150, 13153)
    # is its normal one with a selection pointer over its lower right.
    for n in (130, 13144, 13146):
        cv = Canvas(32, 32)
        cv.rect(2, 2, 30, 30, (250, 250, 250))
        cv.rect(2, 2, 30, 30, (40, 40, 40), fill=False)
        face(cv, 6, 6, 20, n)
        write_png(os.path.join(TREE, "icon", f"{n}.png"), 32, 32, cv.px)
    for normal, marked in ((130, 13151), (13144, 13148), (13145, 13149), (13146, 13150), (13152, 13153)):
        cv = Canvas(32, 32)
        cv.rect(2, 2, 30, 30, (250, 250, 250))
        cv.rect(2, 2, 30, 30, (40, 40, 40), fill=False)
        face(cv, 6, 6, 20, normal)
        for y in range(12):
            for x in range(y // 2 + 1):
                cv.put(18 + x + y // 2, 17 + y, (0, 0, 0) if x in (0, y // 2) or y == 11 else (250, 250, 250))
        write_png(os.path.join(TREE, "icon", f"{marked}.png"), 32, 32, cv.px)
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
    selection_icons()
    # The program's own application icon, kept beside the program's version block.
    os.makedirs(os.path.join(PROGRAM, "icon"), exist_ok=True)
    cv = Canvas(32, 32)
    cv.rect(1, 1, 31, 31, (30, 90, 160))
    cv.rect(6, 6, 26, 26, (250, 250, 250))
    cv.triangle(9, 9, 14, (30, 90, 160))
    write_png(os.path.join(PROGRAM, "icon", "121.png"), 32, 32, cv.px)
    # Cursors: a cross hair with the hot spot in the middle; the 3D view's
    # pick cursors carry a small mark of their own beside it.
    for n in (146, 147, 12801, 12802, 12803, 12804, 12805, 12806):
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
