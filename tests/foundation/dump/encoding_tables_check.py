#!/usr/bin/python3
"""Compares every row of the foundation library's encodings with independent
references: Python's codecs (ascii, cp1252, cp932, mac_roman, utf-8,
utf-16-le), unicodedata, and the glyph list and font encodings of
fontTools and the PDF library.

Usage: encoding_tables_check.py ENCODING_DUMP
"""

import subprocess
import sys
import unicodedata

import fontTools.agl as agl
from fontTools.encodings.StandardEncoding import StandardEncoding
from reportlab.pdfbase._fontdata_enc_macexpert import MacExpertEncoding
from reportlab.pdfbase._fontdata_enc_pdfdoc import PDFDocEncoding

DUMP = sys.argv[1]
failures = []


def fail(message):
    if len(failures) < 40 or "-v" in sys.argv[2:]:
        print("FAIL", message)
    failures.append(message)


def rows(*args):
    out = subprocess.run([DUMP, *args], check=True, capture_output=True, text=True).stdout
    return [line.split("\t") for line in out.splitlines()]


def utf16(text):
    return text.encode("utf-16-le").hex().upper()


REPLACED = utf16("@")


def check_decoding(label, expected_of_byte):
    """expected_of_byte(b): the character it decodes to, or None when it is
    undefined (then U+0040 with status 2)."""
    for inp, out, status in rows("decode", label)[:256]:
        b = int(inp, 16)
        want = expected_of_byte(b)
        if want is None:
            if (out, status) != (REPLACED, "2"):
                fail("%s byte %02X: %s %s, want @ 2" % (label, b, out, status))
        elif (out, status) != (utf16(want), "1"):
            fail("%s byte %02X: %s %s, want %s 1" % (label, b, out, status, utf16(want)))


def codec_char(codec, b):
    try:
        return bytes([b]).decode(codec)
    except UnicodeDecodeError:
        return None


def agl_char(name):
    return chr(agl.LEGACY_AGL2UV[name][0])


# ASCII: bytes 0x07..0x7F are themselves.
check_decoding("ascii", lambda b: chr(b) if 0x07 <= b <= 0x7F else None)

# MacRomanEncoding: the Mac's table without its mathematical and Apple
# glyphs; 0xCA a space and 0xDB the currency sign.
MAC_UNDEFINED = {0x00, 0xAD, 0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBD, 0xC3, 0xC5, 0xC6, 0xD7, 0xF0}
check_decoding("macroman", lambda b: None if b in MAC_UNDEFINED else
               " " if b == 0xCA else "\u00A4" if b == 0xDB else codec_char("mac_roman", b))

# WinAnsiEncoding: Windows-1252 with its gaps and DEL as bullets, the
# no-break space a space and the soft hyphen a hyphen.
def win_ansi(b):
    if b < 0x20:
        return chr(b) if b in (0x09, 0x0A, 0x0D) else None
    if b in (0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D):
        return "\u2022"
    return {0xA0: " ", 0xAD: "-"}.get(b) or codec_char("cp1252", b)


check_decoding("winansi", win_ansi)

# PDFDocEncoding as published (glyph names read through the glyph list),
# with 0x87 the division sign and 0x8A the hyphen-minus.
def pdf_doc(b):
    if b in (0x09, 0x0A, 0x0D):
        return chr(b)
    if b == 0x87:
        return "\u00F7"
    if b == 0x8A:
        return "-"
    if 0xA1 <= b <= 0xFF and b != 0xAD:
        return codec_char("latin-1", b)
    name = PDFDocEncoding[b]
    return agl_char(name) if name else None


check_decoding("pdfdoc", pdf_doc)
check_decoding("standard", lambda b: agl_char(StandardEncoding[b]) if StandardEncoding[b] != ".notdef" else None)
check_decoding("macexpert", lambda b: agl_char(MacExpertEncoding[b]) if MacExpertEncoding[b] else None)

# The first byte of a character is the one it encodes to, by Unicode value or
# by glyph name; anything else is @ with status 2.
def check_encoding(label, decode_byte, first=None):
    first = dict(first or {})
    for b in range(256):
        c = decode_byte(b)
        if c is not None and c not in first:
            first[c] = b
    for inp, out, status in rows("encode", label):
        c = bytes.fromhex(inp).decode("utf-16-le")
        if c in first:
            if (out, status) != ("%02X" % first[c], "1"):
                fail("%s U+%04X: %s %s, want %02X 1" % (label, ord(c), out, status, first[c]))
        elif status == "1":
            # Only the glyph-name fallback may still find a byte.
            pass
        elif (out, status) != ("40", "2"):
            fail("%s U+%04X: %s %s, want 40 2" % (label, ord(c), out, status))


# WinAnsiEncoding defines 0x95 first, with the bullet.
check_encoding("winansi", win_ansi, {"\u2022": 0x95})
check_encoding("macroman", lambda b: None if b in MAC_UNDEFINED else
               " " if b == 0xCA else "\u00A4" if b == 0xDB else codec_char("mac_roman", b))

# Code page 1252: the codec's bytes, both ways; a character it lacks becomes
# its base letter (status 1) or @ (status 2).
CONTROL_GAPS = {0x81, 0x8D, 0x8F, 0x90, 0x9D}
for inp, out, status in rows("decode", "cp1252")[:256]:
    b = int(inp, 16)
    want = codec_char("cp1252", b)
    if want is None and b in CONTROL_GAPS:
        continue
    if (out, status) != (utf16(want), "1"):
        fail("cp1252 byte %02X: %s %s" % (b, out, status))
for inp, out, status in rows("encode", "cp1252"):
    c = bytes.fromhex(inp).decode("utf-16-le")
    try:
        want = c.encode("cp1252").hex().upper()
    except UnicodeEncodeError:
        want = None
    if ord(c) in CONTROL_GAPS and status == "1" and out == "%02X" % ord(c):
        continue
    if want is not None:
        if (out, status) != (want, "1"):
            fail("cp1252 U+%04X: %s %s, want %s 1" % (ord(c), out, status, want))
    elif status == "1":
        base = unicodedata.normalize("NFKD", c)
        rest_marks = all(unicodedata.combining(m) or unicodedata.category(m) == "Mn" for m in base[1:])
        if not (base[0] != c and rest_marks and bytes.fromhex(out).decode("cp1252") == base[0]):
            fail("cp1252 U+%04X: best fit %s is not its base letter" % (ord(c), out))
    elif (out, status) != ("40", "2"):
        fail("cp1252 U+%04X: %s %s, want 40 2" % (ord(c), out, status))

# Code page 932: every byte and every two-byte sequence with a high lead.
for inp, out, status in rows("decode", "cp932"):
    raw = bytes.fromhex(inp)
    try:
        want = raw.decode("cp932")
    except UnicodeDecodeError:
        want = None
    if want is None:
        if status != "4":
            fail("cp932 %s: %s %s, want status 4" % (inp, out, status))
    elif (out, status) != (utf16(want), "1"):
        fail("cp932 %s: %s %s, want %s 1" % (inp, out, status, utf16(want)))
for inp, out, status in rows("encode", "cp932"):
    c = bytes.fromhex(inp).decode("utf-16-le")
    try:
        want = c.encode("cp932").hex().upper()
    except UnicodeEncodeError:
        want = None
    if want is not None:
        # The codec's bytes, or bytes that read back as the character (of
        # the table's duplicates either may stand).
        if status != "1" or (out != want and bytes.fromhex(out).decode("cp932", "replace") != c):
            fail("cp932 U+%04X: %s %s, want a clean encoding (%s)" % (ord(c), out, status, want))
    elif status == "2" and out != "40":
        fail("cp932 U+%04X: %s %s, want 40 2" % (ord(c), out, status))

# UTF-8 and UTF-16 of every code point, and the strict decoding of the
# malformed and edge sequences.
for r in rows("utf8"):
    if r[0] == "D":
        raw = bytes.fromhex(r[1])
        try:
            want = raw.decode("utf-8")
        except UnicodeDecodeError:
            want = None
        if want is None:
            if (r[2], r[3]) != ("", "4"):
                fail("utf-8 %s: %s %s, want status 4" % (r[1], r[2], r[3]))
        elif (r[2], r[3]) != (utf16(want), "2" if "\0" in want else "1"):
            fail("utf-8 %s: %s %s" % (r[1], r[2], r[3]))
        continue
    wide, out, status, back, again = r
    c = bytes.fromhex(wide).decode("utf-16-le")
    clean = "2" if c == "\0" else "1"
    if (out, status) != (c.encode("utf-8").hex().upper(), clean):
        fail("utf-8 of U+%04X: %s %s" % (ord(c), out, status))
    if (back, again) != (utf16(c), clean):
        fail("utf-16 of U+%04X: %s %s" % (ord(c), back, again))

# Glyph names: every name gives its character; every character lists its
# names with the preferred one first.
def glyph_rows():
    out = []
    for line in agl._aglText.splitlines():
        if line and not line.startswith("#"):
            name, values = line.split(";")
            units = [int(v, 16) for v in values.split()]
            if len(units) <= 2:
                out.append(("".join("%04X" % u for u in units), name))
    for number, char in enumerate(agl._AGL_ZAPF_DINGBATS):
        if char != " " and unicodedata.name(char, None) \
                and not 0x2768 <= ord(char) <= 0x2775:
            out.append(("%04X" % ord(char), unicodedata.name(char)))
            out.append(("%04X" % ord(char), "a%d" % number))
    return out


def dingbat_style(name):
    return name[:1] == "a" and name[1:].isdigit() or name == "a"


def ranks_above(n, e):
    if dingbat_style(e) and not dingbat_style(n):
        return True
    return dingbat_style(n) == dingbat_style(e) and len(n) < len(e)


expected_names = {}
names_of_value = {}
for value, name in glyph_rows():
    expected_names[name] = value
    names = names_of_value.setdefault(value, [])
    if names and ranks_above(name, names[0]):
        names.insert(0, name)
    else:
        names.append(name)
if len(expected_names) != 4650 or len(names_of_value) != 3874:
    fail("reference glyph list: %d names, %d values" % (len(expected_names), len(names_of_value)))
seen = set()
for r in rows("glyphs"):
    if r[0] == "N":
        if expected_names.get(r[1]) != r[2]:
            fail("glyph %s: %s, want %s" % (r[1], r[2], expected_names.get(r[1])))
    else:
        seen.add(r[1])
        if names_of_value.get(r[1]) != r[2:]:
            fail("names of U+%s: %s, want %s" % (r[1], r[2:], names_of_value.get(r[1])))
missing = [v for v in names_of_value if len(v) == 4 and v not in seen]
if missing:
    fail("characters without names: %s" % missing[:10])

print("%d mismatches" % len(failures))
sys.exit(1 if failures else 0)
