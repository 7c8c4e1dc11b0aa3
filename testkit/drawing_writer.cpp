/*
 * Turns the spec structs into a complete drawing, as bytes in memory or as a file on disk. bytes()
 * reserves the header, appends the data segment and then the sections, and fills the header in
 * last, once the section offsets are known. Records nest: putObject collects the content in a
 * buffer of its own, calls itself for members and text objects, and then appends class index,
 * length and content to the caller's buffer. The classes table ties the parts together: its order
 * gives the index stored in the records and its versions decide which optional fields are written,
 * so it must have its final form before bytes() runs.
 */
#include "testkit/drawing_writer.h"

#include <cmath>
#include <cstring>
#include <algorithm>
#include <fstream>

namespace testkit {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Upper halves of doubles whose lower 32 bits are zero; the position in the table is the byte
// putCompactReal writes. The search takes the first match, so 0.0 becomes byte 0 and the later
// zero entries are not picked, while -0.0 has an entry of its own at 8.
constexpr std::uint32_t kConstantHighWords[16] = {
    0x00000000u, 0x3FF00000u, 0x40000000u, 0x00000000u, 0x00000000u, 0x3FD00000u, 0x3FE00000u, 0x3FE80000u,
    0x80000000u, 0xBFF00000u, 0xC0000000u, 0x00000000u, 0x00000000u, 0xBFD00000u, 0xBFE00000u, 0xBFE80000u,
};

// Overwrites four bytes in place, most significant first, so out must already reach at least at +
// 4 bytes.
void putBE32(Bytes& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 24);
  out[at + 1] = static_cast<std::uint8_t>(v >> 16);
  out[at + 2] = static_cast<std::uint8_t>(v >> 8);
  out[at + 3] = static_cast<std::uint8_t>(v);
}

void putVector(Bytes& out, const std::array<double, 3>& v) {
  for (double d : v) putCompactReal(out, d);
}

// The count is one more than the bytes that follow, and no terminator is written: "abc" becomes 04
// 61 62 63, an empty text just 01. Nothing is escaped here, unlike in putCountedText.
void putOwnedText(Bytes& out, const std::string& text) {
  putCompactLong(out, static_cast<std::int32_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
}

// Each 0.0 takes the one-byte table form, so this appends n zero bytes.
void putReals(Bytes& out, int n) {
  for (int i = 0; i < n; ++i) putCompactReal(out, 0.0);
}

}  // namespace

// Writes one to five bytes. The lead byte tells the reader the length: 0x00-0x3F and 0xC0-0xFF are
// complete values, 0x40-0x7F start longer non-negative values and 0x80-0xBF longer negative ones.
void putCompactLong(Bytes& out, std::int32_t value) {
  if (value >= -64 && value <= 63) {
    out.push_back(static_cast<std::uint8_t>(value));
    return;
  }
  // Low bytes are peeled off until the rest fits -16..15, which the lead byte can hold together
  // with the byte count. 1000 (0x3E8) leaves rest 3 and gives 43 E8; 5000 (0x1388) needs a second
  // round, as 19 is over 15, and gives 50 13 88.
  std::vector<std::uint8_t> low;
  std::int32_t rest = value;
  do {
    low.push_back(static_cast<std::uint8_t>(rest & 0xFF));
    // The shift has to keep the sign, so that a negative value ends at a small negative rest
    // instead of a large positive one.
    rest >>= 8;
  } while (rest < -16 || rest > 15);
  const int k = static_cast<int>(low.size());
  // The exclusive or marks the length for both signs: with one low byte, rest 0 gives 0x40 and
  // rest -1 gives 0xBF, so -65 is written as BF BF.
  out.push_back(static_cast<std::uint8_t>((rest & 0xFF) ^ (0x40 + 0x10 * (k - 1))));
  for (int i = k - 1; i >= 0; --i) out.push_back(low[static_cast<std::size_t>(i)]);
}

// Picks the first form that holds the value exactly, so no bits are lost: a table byte, two bytes,
// three to eight bytes, or a marker with the raw double. The first byte tells them apart:
// 0x00-0x0F, 0x10-0x1F or 0x90-0x9F, then 0x20-0x7F or 0xA0-0xFF, and 0x80.
void putCompactReal(Bytes& out, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto h = static_cast<std::uint32_t>(bits >> 32);
  const auto w = static_cast<std::uint32_t>(bits);
  const std::uint32_t s = h >> 31;
  const std::uint32_t e = (h >> 20) & 0x7FFu;
  if (w == 0) {  // a table entry (0.75 and -0.75 have fraction bits above the low 16)
    for (int i = 0; i < 16; ++i) {
      if (kConstantHighWords[i] == h) {
        out.push_back(static_cast<std::uint8_t>(i));
        return;
      }
    }
  }
  // Biased exponents 897..1149 become 1..253 after subtracting 896 and so fit the eight bits of
  // the longer form. Zero without a table match, subnormals, infinities and NaN fall through to
  // the raw form.
  if (e >= 897 && e < 1150) {
    // Two bytes are enough when only the top eight fraction bits are used and the magnitude lies
    // from 1/128 up to below 512. 3.0 has exponent 1024 and fraction byte 0x80, which gives 18 80;
    // -3.0 gives 98 80.
    if (w == 0 && (h & 0xFFFu) == 0 && e >= 1016 && e <= 1031) {
      out.push_back(static_cast<std::uint8_t>(0x10u | (e - 1016) | (s ? 0x80u : 0u)));
      out.push_back(static_cast<std::uint8_t>((h >> 12) & 0xFFu));
      return;
    }
    // m counts the fraction bytes after the top four fraction bits. The tests run from the lowest
    // byte upwards, so the first hit is the last non-zero byte and just the trailing zeros are
    // dropped.
    int m = 1;
    if (w & 0xFFu) m = 6;
    else if (w & 0xFFFFu) m = 5;
    else if (w & 0xFFFFFFu) m = 4;
    else if (w) m = 3;
    else if (h & 0xFFu) m = 2;
    // The first byte holds m + 1, the sign and the upper exponent nibble, the second the lower
    // exponent nibble and the top four fraction bits. 1000.0 (high word 0x408F4000) has exponent
    // 1032, thus 136 or 0x88, and m = 1: 28 8F 40.
    out.push_back(static_cast<std::uint8_t>(((m + 1) << 4) | (s ? 0x80 : 0) | ((e - 896) >> 4)));
    out.push_back(static_cast<std::uint8_t>((((e - 896) & 0xFu) << 4) | ((h >> 16) & 0xFu)));
    for (int k = 0; k < m; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (40 - 8 * k)));
    return;
  }
  // 0x80 is free as a marker because the table stops at 0x0F and the other negative forms start at
  // 0x90. The eight bytes of the double follow, most significant first.
  out.push_back(0x80);
  for (int k = 7; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
}

// The escaped body is built first because the count covers the escaped bytes, not the characters:
// the bytes 39 30 B0 are written as 04 39 30 FF 02.
void putCountedText(Bytes& out, const std::string& text) {
  Bytes body;
  // Unsigned, so that bytes from 0x80 up compare equal to the table entries; a signed char would
  // be negative there.
  for (unsigned char c : text) {
    // The code after 0xFF is the position in this list plus one. 0xFF is itself in the list, since
    // a plain one would be read as the start of an escape.
    static constexpr std::uint8_t kSpecial[] = {0xFF, 0xB0, 0xB1, 0xD8, 0xAD};
    int code = 0;
    for (int i = 0; i < 5; ++i)
      if (kSpecial[i] == c) code = i + 1;
    if (code) {
      body.push_back(0xFF);
      body.push_back(static_cast<std::uint8_t>(code));
    } else {
      body.push_back(c);
    }
  }
  putCompactLong(out, static_cast<std::int32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}

DrawingObjectSpec drawingLine(double x1, double y1, double x2, double y2, std::int16_t layer) {
  DrawingObjectSpec o;
  o.className = "line";
  o.start = {x1, y1, 0};
  o.end = {x2, y2, 0};
  o.layer = layer;
  return o;
}

// Start and end are computed from the angles, and secondAxis is the unit vector at right angles to
// the start radius: from 0 degrees with radius 5 at the origin, start is (5, 0) and the axis
// points along +y. The full-circle flag keeps its default, so a caller who wants it sets it
// afterwards.
DrawingObjectSpec drawingArc(double cx, double cy, double r, double fromDegrees, double toDegrees,
                             std::int16_t layer) {
  DrawingObjectSpec o;
  o.className = "arc";
  const double a = fromDegrees * M_PI / 180.0;
  const double b = toDegrees * M_PI / 180.0;
  o.centre = {cx, cy, 0};
  o.start = {cx + r * std::cos(a), cy + r * std::sin(a), 0};
  o.end = {cx + r * std::cos(b), cy + r * std::sin(b), 0};
  o.secondAxis = {-std::sin(a), std::cos(a), 0};  // counter-clockwise
  o.layer = layer;
  return o;
}

// The size goes into the single entry of each run; run.format keeps its defaults, with size 0. An
// empty list gives a text object without runs.
DrawingObjectSpec drawingText(const std::vector<std::string>& lines, double size, double x, double y) {
  DrawingObjectSpec o;
  o.className = "textEd";
  o.matrix[3] = x;  // the translation row (values are held column by column)
  o.matrix[7] = y;
  for (const std::string& line : lines) {
    DrawingTextRunSpec run;
    run.text = line;
    DrawingStyleSpec style;
    style.size = size;
    run.entries.push_back(style);
    o.runs.push_back(run);
  }
  return o;
}

// The order of the entries is part of the output, because records name their class by position.
// Editing the "file" entry later changes just the table, as the layout follows formatLevel_.
DrawingWriter::DrawingWriter(int formatLevel, bool metric, int formatVersion)
    : formatLevel_(formatLevel), formatVersion_(formatVersion), metric_(metric) {
  // Versions a product of one release writes (the reader recognises it).
  classes = {{"file", formatLevel}, {"gobject", 3}, {"line", 3},    {"arc", 4},      {"clump", 2},
             {"layrtbl", 1},        {"brline", 0},  {"arc3pt", 0},  {"panel", 2},    {"textEd", 1},
             {"ldimen", 5},         {"style", 4},   {"hatch", 3},   {"ellipse", 1},  {"spline", 1},
             {"dimen", 5},          {"adimen", 3},  {"rdimen", 6},  {"raddimen", 0}, {"diadimen", 0},
             {"arclendi", 5},       {"balloon", 4}, {"gdt", 3}};
}

// The common start of the records of known classes, also used for a child spline. The version of
// "gobject" decides how far it goes: below 1 colour and layer are left out, below 3 the
// attributes.
void DrawingWriter::putHead(Bytes& c, const DrawingObjectSpec& o) const {
  const int v = classVersion("gobject");
  putCompactLong(c, o.penStyle);
  putCompactLong(c, o.penWidth);
  if (v >= 1) {
    putCompactLong(c, o.colour);
    putCompactLong(c, 0);
    putCompactLong(c, o.layer);
  }
  if (v >= 2) putCompactLong(c, 0);
  if (v >= 3) {
    putCompactLong(c, 0);
    putCompactLong(c, 0);
    putCompactLong(c, 0);
    putCompactLong(c, static_cast<std::int32_t>(o.attributes.size()));
    // Sum of the plain name and value sizes without escapes or counts: the attribute {"A", "12"}
    // gives 3. The counted texts below can be longer when they hold special characters.
    std::int32_t textBytes = 0;
    for (const auto& [n, val] : o.attributes) textBytes += static_cast<std::int32_t>(n.size() + val.size());
    putCompactLong(c, textBytes);
    for (const auto& [n, val] : o.attributes) {
      putCountedText(c, n);
      putCountedText(c, val);
    }
  }
}

// A reference to a new style: index 0, then the style's record.
void DrawingWriter::putStyle(Bytes& out, const DrawingStyleSpec& style) const {
  putCompactLong(out, 0);
  // The length stands before the content, so the content is collected on its own first.
  Bytes c;
  putCompactLong(c, style.kind - 17);
  // A name is preceded by its plain size and then by the counted text's own length, so the two
  // differ when characters are escaped. An empty name is a single 0, whereas the face below writes
  // its counted text even when empty.
  putCompactLong(c, static_cast<std::int32_t>(style.name.size()));
  if (!style.name.empty()) putCountedText(c, style.name);
  if (style.kind == 17) {
    putCompactReal(c, style.size);
    putCompactReal(c, 0.0);
    putCompactLong(c, style.flags);
    putCompactLong(c, 0);
    putCompactLong(c, static_cast<std::int32_t>(style.face.size()));
    putCountedText(c, style.face);
    c.push_back(0);
  } else if (style.kind == 18) {
    putCompactReal(c, style.size);
    putReals(c, 3);
  } else if (style.kind == 19) {
    putCompactLong(c, style.flags);
    putCompactReal(c, style.size);
    putReals(c, 4);
  }
  putCompactLong(out, classIndex("style"));
  putCompactLong(out, static_cast<std::int32_t>(c.size()));
  out.insert(out.end(), c.begin(), c.end());
}

// Writes the content without head, class index or length, so it can serve both a "textEd" record
// and the older dimension form that embeds a text directly.
void DrawingWriter::putTextContent(Bytes& c, const DrawingObjectSpec& o) const {
  for (double d : o.matrix) putCompactReal(c, d);
  putCompactReal(c, o.d1);
  putCompactReal(c, o.d2);
  putCompactLong(c, 0);
  // The origin repeats the translation held in the matrix, so moving a text means changing
  // matrix[3] and matrix[7] and nothing else.
  putVector(c, {o.matrix[3], o.matrix[7], 0});
  putCompactLong(c, o.alignment);
  putCompactLong(c, static_cast<std::int32_t>(o.runs.size()));
  if (o.margins.empty()) {
    putCompactLong(c, 1);  // an index past the table: no object
  } else {
    putCompactLong(c, 0);
    // Laid out by hand as a style record because putStyle would write one size and three zeros for
    // kind 18, while four separate values are needed here. Missing margins become 0.0 and those
    // after the fourth are ignored.
    Bytes m;
    putCompactLong(m, 1);  // kind 18
    putCompactLong(m, 0);
    for (std::size_t i = 0; i < 4; ++i) putCompactReal(m, i < o.margins.size() ? o.margins[i] : 0.0);
    putCompactLong(c, classIndex("style"));
    putCompactLong(c, static_cast<std::int32_t>(m.size()));
    c.insert(c.end(), m.begin(), m.end());
  }
  for (const DrawingTextRunSpec& run : o.runs) {
    putStyle(c, run.format);
    putCompactLong(c, 0);
    putCompactLong(c, 0);
    putCompactLong(c, static_cast<std::int32_t>(run.entries.size()));
    // The plain size of the text; the counted text after the entries carries its own, possibly
    // larger, escaped length.
    putCompactLong(c, static_cast<std::int32_t>(run.text.size()));
    for (const DrawingStyleSpec& entry : run.entries) {
      putStyle(c, entry);
      putCompactLong(c, 0);
    }
    putCountedText(c, run.text);
  }
}

void DrawingWriter::putSplineContent(Bytes& c, const DrawingObjectSpec& o) const {
  const auto n = static_cast<std::int32_t>(o.points.size());
  putCompactLong(c, o.order);
  putCompactLong(c, 3);
  putCompactLong(c, n);
  putCompactLong(c, n);
  putCompactLong(c, n / 3);
  putCompactLong(c, o.splineFlags);
  putCompactLong(c, o.child.empty() ? 0 : 1);
  // Coordinates are grouped by axis, not by point: (1, 2, 0) and (3, 4, 0) are written as 1 3 2 4
  // 0 0.
  for (int row = 0; row < 3; ++row)
    for (const auto& point : o.points) putCompactReal(c, point[static_cast<std::size_t>(row)]);
  // There are n + order knots, whatever the points are; with fewer than two points they are all
  // 0.0, as n - 1 would not be a usable divisor.
  for (std::int32_t i = 0; i < n + o.order; ++i) putCompactReal(c, n > 1 ? double(std::min(i, n)) / (n - 1) : 0.0);
  // A child follows inline with head and content but no class index or length, so it extends the
  // parent's content. Only the first element of child is written.
  if (!o.child.empty()) {
    putHead(c, o.child.front());
    putSplineContent(c, o.child.front());
  }
}

// The first entry of that name wins, and -1 for an absent name goes into the record as it is.
int DrawingWriter::classIndex(const std::string& name) const {
  for (std::size_t i = 0; i < classes.size(); ++i)
    if (classes[i].first == name) return static_cast<int>(i);
  return -1;
}

// An absent class counts as version 0, which turns off the fields that need a higher version.
int DrawingWriter::classVersion(const std::string& name) const {
  const int i = classIndex(name);
  return i < 0 ? 0 : classes[static_cast<std::size_t>(i)].second;
}

// From level 10 on the name has a count; below that it fills exactly 64 bytes, padded with zeros
// or cut. "Drawing" takes 8 bytes at level 11 and 64 at level 9.
void DrawingWriter::putName(Bytes& out, const std::string& name) const {
  if (formatLevel_ >= 10) return putOwnedText(out, name);
  std::string raw = name;
  raw.resize(64, '\0');
  out.insert(out.end(), raw.begin(), raw.end());
}

// Writes one complete record. Known classes get the common head and then fields in a fixed order;
// any other name gets rawContent alone, without a head. The order of the put calls is the format,
// so fields can't be regrouped for tidiness.
void DrawingWriter::putObject(Bytes& out, const DrawingObjectSpec& o) const {
  Bytes c;
  const std::string& k = o.className;
  const bool line = k == "line" || k == "brline";
  const bool arc = k == "arc" || k == "arctan" || k == "arcctr" || k == "arc3pt" || k == "brarc";
  const bool group = k == "clump" || k == "panel";
  const bool dimension = k == "dimen" || k == "adimen" || k == "ldimen" || k == "arclendi" || k == "rdimen" ||
                         k == "raddimen" || k == "diadimen";
  const bool known = line || arc || group || dimension || k == "ellipse" || k == "spline" || k == "hatch" ||
                     k == "textEd" || k == "balloon" || k == "gdt";
  if (known) putHead(c, o);
  // points and reals take numbers from 1 and subtract one, while bytes indexes o.k directly, so K1
  // is o.k[1] and o.k[0] stays unused.
  auto points = [&](std::initializer_list<int> which) {
    for (int i : which) putVector(c, o.p[static_cast<std::size_t>(i - 1)]);
  };
  auto reals = [&](std::initializer_list<int> which) {
    for (int i : which) putCompactReal(c, o.g[static_cast<std::size_t>(i - 1)]);
  };
  auto bytes = [&](std::initializer_list<int> which) {
    for (int i : which) putCompactLong(c, o.k[static_cast<std::size_t>(i)]);
  };
  auto fullTail = [&] {
    bytes({5, 6, 7, 8});
    putCompactReal(c, 0.0);  // H1
    putCompactReal(c, 0.0);  // F3
    bytes({9});
    putCompactReal(c, 0.0);  // H2
    putCompactLong(c, 0);    // T2, T3: none
    putCompactLong(c, 0);
  };
  if (line) {
    // "brline" also follows the version of "line", just as the arc classes below all follow "arc".
    const int v = classVersion("line");
    putVector(c, o.start);
    putVector(c, o.end);
    if (v >= 1 && o.penStyle > 3) {
      putCompactLong(c, 0);
      putCompactLong(c, 0);
    }
    if (v >= 2) {
      putCompactLong(c, o.startArrow ? 1 : 0);
      putCompactLong(c, o.endArrow ? 1 : 0);
      // Arrow kind and size are present only if one of the two flags was written as 1, so flags
      // and fields have to change together.
      if (o.startArrow || o.endArrow) {
        putCompactLong(c, o.arrowKind);
        putCompactReal(c, o.arrowSize);
        if (v >= 3) putReals(c, 3);
      }
    }
  } else if (arc) {
    const int v = classVersion("arc");
    putVector(c, o.centre);
    putVector(c, o.start);
    putVector(c, o.end);
    putVector(c, o.secondAxis);
    if (v >= 2) putVector(c, o.fifth);
    if (v >= 3) putCompactLong(c, o.fullCircle ? 1 : 0);
    if (v >= 4) {
      putCompactLong(c, 0);
      putCompactLong(c, 0);
    }
  } else if (group) {
    putCompactLong(c, static_cast<std::int32_t>(o.members.size()));
    // Members are complete records inside this content, so the group's length covers them, at any
    // depth.
    for (const DrawingObjectSpec& member : o.members) putObject(c, member);
    static constexpr double kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    if (classVersion(k) >= 2)
      for (double d : kIdentity) putCompactReal(c, d);
  } else if (dimension) {
    // This shared start follows the version of "dimen" for all dimension classes, not the version
    // of the class being written.
    if (classVersion("dimen") >= 2) {
      putCompactLong(c, static_cast<std::int32_t>(o.valueText.size() + 1));
      c.insert(c.end(), o.valueText.begin(), o.valueText.end());
      putCompactReal(c, 0.0);
      putCompactReal(c, 0.0);
      bytes({1, 2, 3, 4});
      putCompactLong(c, o.textObject.empty() ? 0 : 1);
      if (!o.textObject.empty()) {
        // From version 5 on the text is a full record with class index, length and head; before
        // that just its bare content. Only the first text object is used.
        if (classVersion("dimen") >= 5) putObject(c, o.textObject.front());
        else putTextContent(c, o.textObject.front());
      }
    }
    if (k == "ldimen") {
      points({1, 2, 3});
      reals({1, 2});
      putCompactLong(c, 0);
      // A raw byte, not a compact integer: 200 is the single byte C8 here but would be 40 C8 in
      // the compact form.
      c.push_back(static_cast<std::uint8_t>(o.k[10]));
      points({4});
      putCompactLong(c, o.kind);
    }
    // Version 3 ends here, with the direction present for kinds 4 and 5 alone; the other versions
    // write it in any case and go on with the long tail.
    if (k == "ldimen" && classVersion("ldimen") == 3) {
      if (o.kind == 4 || o.kind == 5) putVector(c, o.direction);
    } else if (k == "ldimen") {
      putVector(c, o.direction);
      points({5, 6});
      reals({3});
      bytes({11});
      reals({4});
      putCompactLong(c, 0);
      reals({5, 6, 7, 8, 9, 10});
      fullTail();
    } else if (k == "adimen") {
      points({1, 2, 3, 4, 5, 6, 7, 8});
      reals({1, 2, 3, 4});
      bytes({5, 6, 7, 8});
      putCompactReal(c, 0.0);
      putCompactReal(c, 0.0);
      bytes({9});
    } else if (k == "rdimen" || k == "raddimen" || k == "diadimen") {
      points({1, 2, 3});
      reals({1, 2});
      bytes({10});
      points({4, 5});
      bytes({9, 7});
      fullTail();
    } else if (k == "arclendi") {
      points({4, 2, 3, 1, 5, 6});
      reals({1, 2});
      putCompactLong(c, 0);
      points({7});
      reals({3, 4});
      bytes({5, 6, 7, 8});
      putCompactReal(c, 0.0);
      putCompactReal(c, 0.0);
      bytes({9});
    }
  } else if (k == "ellipse") {
    // The three vectors are interleaved by coordinate: the x values of both axes and the centre,
    // then the y values, then the z values.
    for (int i = 0; i < 3; ++i) {
      putCompactReal(c, o.axis1[static_cast<std::size_t>(i)]);
      putCompactReal(c, o.axis2[static_cast<std::size_t>(i)]);
      putCompactReal(c, o.centre[static_cast<std::size_t>(i)]);
    }
    putCompactReal(c, o.startAngle);
    putCompactReal(c, o.endAngle);
    putCompactLong(c, 0);
    putCompactLong(c, 0);
  } else if (k == "spline") {
    putSplineContent(c, o);
  } else if (k == "hatch") {
    putCompactReal(c, 0.0);
    putReals(c, 3);
    putReals(c, 3);
    if (o.pattern.empty()) {
      putCompactLong(c, 1);  // no pattern
    } else {
      DrawingStyleSpec style;
      style.name = o.pattern;
      putStyle(c, style);
    }
    putCompactLong(c, static_cast<std::int32_t>(o.members.size()));
    for (const DrawingObjectSpec& member : o.members) putObject(c, member);
  } else if (k == "textEd") {
    putTextContent(c, o);
  } else if (k == "balloon") {
    points({1, 2, 3});
    reals({1, 3, 2});
    putCompactLong(c, o.balloonKind);
    putCompactLong(c, o.secondByte);
    putCompactLong(c, 0);
    putCompactLong(c, 0);
    const int v = classVersion("balloon");
    // The matrix needs version 1 and the last three floats version 3, but the text objects follow
    // at every version.
    if (v >= 1)
      for (double d : o.matrix) putCompactReal(c, d);
    if (v >= 3) reals({4, 5, 6});
    for (const DrawingObjectSpec& text : o.textObject) putObject(c, text);
  } else if (k == "gdt") {
    putCompactLong(c, static_cast<std::int32_t>(o.cells.size()));
    putCompactReal(c, o.frameValue);
    putVector(c, o.framePoint);
    putReals(c, 16);  // first transform: not used by the import
    for (double d : o.matrix) putCompactReal(c, d);
    for (const auto& [value, text] : o.cells) {
      putCompactLong(c, value);
      putCompactLong(c, static_cast<std::int32_t>(text.size()));
      // Each byte is written as a signed compact integer, without escapes, so it may take two
      // bytes: 'A' (65) becomes 40 41 and 0xB0 (-80) becomes BF B0. The count above is the number
      // of characters, not of bytes written.
      for (unsigned char ch : text) putCompactLong(c, static_cast<std::int8_t>(ch));
    }
  } else {
    c = o.rawContent;
  }
  putCompactLong(out, classIndex(k));
  // The extra -1 keeps the length negative even for empty content: 0 becomes -1 and 10 becomes
  // -11. The content itself is still written in full.
  putCompactLong(out, o.negativeLength ? -static_cast<std::int32_t>(c.size()) - 1 : static_cast<std::int32_t>(c.size()));
  out.insert(out.end(), c.begin(), c.end());
}

std::vector<std::uint8_t> DrawingWriter::bytes() const {
  const int level = formatLevel_;
  // The 64 zero bytes hold the header's place, so out.size() is a file offset from here on.
  Bytes out(64, 0);
  // The data segment.
  putName(out, "Drawing");
  if (level >= 4)
    for (int i = 0; i < 4; ++i) putCompactLong(out, 0);  // "ssss"
  if (level >= 15) putCompactLong(out, 0);
  else if (level >= 5) putCompactLong(out, 0);  // one empty blob
  if (level >= 1) putCompactLong(out, 0);       // no work planes
  // Two fields that exist at level 8 alone, not from it upwards.
  if (level == 8) putCompactLong(out, 0), putCompactLong(out, 0);
  if (level >= 13) putCompactLong(out, 0);
  putCompactLong(out, static_cast<std::int32_t>(models.size()));
  for (const DrawingModelSpec& model : models) {
    putName(out, model.name);
    if (level >= 6) putCompactLong(out, 0);
    if (level >= 10) putCompactLong(out, 0), putCompactLong(out, 0);
    putCompactLong(out, static_cast<std::int32_t>(model.objects.size()));
    for (const DrawingObjectSpec& object : model.objects) putObject(out, object);
  }
  putCompactLong(out, static_cast<std::int32_t>(sheets.size()));
  for (const DrawingSheetSpec& sheet : sheets) {
    putName(out, sheet.name);
    for (int i = 0; i < 5; ++i) putCompactLong(out, 0);  // "cssss": the raw byte is 0 too
    putCompactLong(out, static_cast<std::int32_t>(sheet.views.size()));
    for (const DrawingViewSpec& view : sheet.views) {
      putName(out, view.name);
      putReals(out, 4);
      putCompactLong(out, view.modelIndex);
      if (level >= 2) putCompactLong(out, 0);
      if (level >= 12) {
        putCompactLong(out, 0), putCompactLong(out, 0), putReals(out, 3), putCompactLong(out, 0);
        putReals(out, 5);
      }
      putReals(out, 1 + 2 + 9);
      putReals(out, 64);
    }
    putReals(out, 3);
    putCompactLong(out, 0), putCompactLong(out, 0);
    putReals(out, 33);
    if (level >= 3) putReals(out, 5);
    // Three raw bytes; a compact 0 would look the same, but other values might not.
    if (level >= 11) out.push_back(0), out.push_back(0), out.push_back(0);
  }
  if (level >= 12) putCompactLong(out, 0);
  out.push_back(0xFF);
  out.push_back(0xFF);
  // The sections: planes (6), variables (4), layers (2), length table (5),
  // class table (1).
  std::array<std::uint32_t, 6> offsets{};
  // Entry s of offsets belongs to section s + 1. A section that isn't written keeps offset 0,
  // which can't be a real position because the header lies there; this holds for the planes and
  // for an empty variable list.
  if (!variables.empty()) {
    offsets[3] = static_cast<std::uint32_t>(out.size());
    auto record = [&](const std::string& name, const Bytes& content) {
      Bytes c;
      putCountedText(c, name);
      c.insert(c.end(), content.begin(), content.end());
      putCompactLong(out, 0);
      putCompactLong(out, static_cast<std::int32_t>(c.size()));
      out.insert(out.end(), c.begin(), c.end());
    };
    for (const auto& [name, content] : variables) record(name, content);
    // A record with that name and no content closes the list: 00 05 04 24 45 4E 44.
    record("$END", {});
  }
  offsets[1] = static_cast<std::uint32_t>(out.size());
  putCompactLong(out, static_cast<std::int32_t>(layers.size()));
  for (const std::string& layer : layers) {
    putOwnedText(out, layer);
    putCompactLong(out, 0);
    putCompactLong(out, 0);
    if (formatVersion_ >= 7) putCompactLong(out, 0), putCompactLong(out, 0), putCompactLong(out, 0), putReals(out, 1);
  }
  offsets[4] = static_cast<std::uint32_t>(out.size());
  putCompactLong(out, 0);
  putCompactLong(out, 0);
  // Written from the same vector classIndex searches, so the positions match the indices already
  // stored in the records.
  offsets[0] = static_cast<std::uint32_t>(out.size());
  putCompactLong(out, static_cast<std::int32_t>(classes.size()));
  for (const auto& [name, version] : classes) {
    putCountedText(out, name);
    // Format version 0 has names alone in the class table, although the versions still shape the
    // records.
    if (formatVersion_ > 0) putCompactLong(out, version);
  }
  // The header.
  putBE32(out, 0, magic ? magic : (metric_ ? 0x00ABCDE1u : 0x00ABCDE0u));
  out[6] = static_cast<std::uint8_t>(formatVersion_ >> 8);
  out[7] = static_cast<std::uint8_t>(formatVersion_);
  // The data segment starts right after the header, at byte 64.
  putBE32(out, 8, 64);
  for (int s = 0; s < 6; ++s) {
    std::uint32_t offset = offsets[static_cast<std::size_t>(s)];
    // Moves the offsets of the sections present past the end of the data; a 0 stays 0, so an
    // absent section still reads as absent.
    if (truncate && offset) offset += 100000;
    putBE32(out, 12 + 4 * static_cast<std::size_t>(s), offset);
  }
  return out;
}

void DrawingWriter::writeTo(const std::string& path) const {
  const Bytes data = bytes();
  // Binary mode keeps bytes of value 0x0A from being expanded on platforms that translate line
  // ends. An existing file at the path is replaced.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace testkit
