#include "testkit/drawing_writer.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace testkit {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kConstantHighWords[16] = {
    0x00000000u, 0x3FF00000u, 0x40000000u, 0x00000000u, 0x00000000u, 0x3FD00000u, 0x3FE00000u, 0x3FE80000u,
    0x80000000u, 0xBFF00000u, 0xC0000000u, 0x00000000u, 0x00000000u, 0xBFD00000u, 0xBFE00000u, 0xBFE80000u,
};

void putBE32(Bytes& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 24);
  out[at + 1] = static_cast<std::uint8_t>(v >> 16);
  out[at + 2] = static_cast<std::uint8_t>(v >> 8);
  out[at + 3] = static_cast<std::uint8_t>(v);
}

void putVector(Bytes& out, const std::array<double, 3>& v) {
  for (double d : v) putCompactReal(out, d);
}

void putOwnedText(Bytes& out, const std::string& text) {
  putCompactLong(out, static_cast<std::int32_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
}

void putReals(Bytes& out, int n) {
  for (int i = 0; i < n; ++i) putCompactReal(out, 0.0);
}

}  // namespace

void putCompactLong(Bytes& out, std::int32_t value) {
  if (value >= -64 && value <= 63) {
    out.push_back(static_cast<std::uint8_t>(value));
    return;
  }
  std::vector<std::uint8_t> low;
  std::int32_t rest = value;
  do {
    low.push_back(static_cast<std::uint8_t>(rest & 0xFF));
    rest >>= 8;
  } while (rest < -16 || rest > 15);
  const int k = static_cast<int>(low.size());
  out.push_back(static_cast<std::uint8_t>((rest & 0xFF) ^ (0x40 + 0x10 * (k - 1))));
  for (int i = k - 1; i >= 0; --i) out.push_back(low[static_cast<std::size_t>(i)]);
}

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
  if (e >= 897 && e < 1150) {
    if (w == 0 && (h & 0xFFFu) == 0 && e >= 1016 && e <= 1031) {
      out.push_back(static_cast<std::uint8_t>(0x10u | (e - 1016) | (s ? 0x80u : 0u)));
      out.push_back(static_cast<std::uint8_t>((h >> 12) & 0xFFu));
      return;
    }
    int m = 1;
    if (w & 0xFFu) m = 6;
    else if (w & 0xFFFFu) m = 5;
    else if (w & 0xFFFFFFu) m = 4;
    else if (w) m = 3;
    else if (h & 0xFFu) m = 2;
    out.push_back(static_cast<std::uint8_t>(((m + 1) << 4) | (s ? 0x80 : 0) | ((e - 896) >> 4)));
    out.push_back(static_cast<std::uint8_t>((((e - 896) & 0xFu) << 4) | ((h >> 16) & 0xFu)));
    for (int k = 0; k < m; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (40 - 8 * k)));
    return;
  }
  out.push_back(0x80);
  for (int k = 7; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
}

void putCountedText(Bytes& out, const std::string& text) {
  Bytes body;
  for (unsigned char c : text) {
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

DrawingWriter::DrawingWriter(int formatLevel, bool metric, int formatVersion)
    : formatLevel_(formatLevel), formatVersion_(formatVersion), metric_(metric) {
  classes = {{"file", formatLevel}, {"gobject", 3}, {"line", 3}, {"arc", 4}, {"clump", 2}, {"layrtbl", 1},
             {"brline", 0},         {"arc3pt", 0},  {"panel", 2}, {"textEd", 1}, {"ldimen", 5}};
}

int DrawingWriter::classIndex(const std::string& name) const {
  for (std::size_t i = 0; i < classes.size(); ++i)
    if (classes[i].first == name) return static_cast<int>(i);
  return -1;
}

int DrawingWriter::classVersion(const std::string& name) const {
  const int i = classIndex(name);
  return i < 0 ? 0 : classes[static_cast<std::size_t>(i)].second;
}

void DrawingWriter::putName(Bytes& out, const std::string& name) const {
  if (formatLevel_ >= 10) return putOwnedText(out, name);
  std::string raw = name;
  raw.resize(64, '\0');
  out.insert(out.end(), raw.begin(), raw.end());
}

void DrawingWriter::putObject(Bytes& out, const DrawingObjectSpec& o) const {
  Bytes c;
  const std::string& k = o.className;
  const bool line = k == "line" || k == "brline";
  const bool arc = k == "arc" || k == "arctan" || k == "arcctr" || k == "arc3pt" || k == "brarc";
  const bool group = k == "clump" || k == "panel";
  if (line || arc || group) {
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
      std::int32_t textBytes = 0;
      for (const auto& [n, val] : o.attributes) textBytes += static_cast<std::int32_t>(n.size() + val.size());
      putCompactLong(c, textBytes);
      for (const auto& [n, val] : o.attributes) {
        putCountedText(c, n);
        putCountedText(c, val);
      }
    }
  }
  if (line) {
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
    for (const DrawingObjectSpec& member : o.members) putObject(c, member);
    static constexpr double kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    if (classVersion(k) >= 2)
      for (double d : kIdentity) putCompactReal(c, d);
  } else {
    c = o.rawContent;
  }
  putCompactLong(out, classIndex(k));
  putCompactLong(out, o.negativeLength ? -static_cast<std::int32_t>(c.size()) - 1 : static_cast<std::int32_t>(c.size()));
  out.insert(out.end(), c.begin(), c.end());
}

std::vector<std::uint8_t> DrawingWriter::bytes() const {
  const int level = formatLevel_;
  Bytes out(64, 0);
  // The data segment.
  putName(out, "Drawing");
  if (level >= 4)
    for (int i = 0; i < 4; ++i) putCompactLong(out, 0);  // "ssss"
  if (level >= 15) putCompactLong(out, 0);
  else if (level >= 5) putCompactLong(out, 0);  // one empty blob
  if (level >= 1) putCompactLong(out, 0);       // no work planes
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
    if (level >= 11) out.push_back(0), out.push_back(0), out.push_back(0);
  }
  if (level >= 12) putCompactLong(out, 0);
  out.push_back(0xFF);
  out.push_back(0xFF);
  // The sections: planes (6), variables (4), layers (2), length table (5),
  // class table (1).
  std::array<std::uint32_t, 6> offsets{};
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
  offsets[0] = static_cast<std::uint32_t>(out.size());
  putCompactLong(out, static_cast<std::int32_t>(classes.size()));
  for (const auto& [name, version] : classes) {
    putCountedText(out, name);
    if (formatVersion_ > 0) putCompactLong(out, version);
  }
  // The header.
  putBE32(out, 0, magic ? magic : (metric_ ? 0x00ABCDE1u : 0x00ABCDE0u));
  out[6] = static_cast<std::uint8_t>(formatVersion_ >> 8);
  out[7] = static_cast<std::uint8_t>(formatVersion_);
  putBE32(out, 8, 64);
  for (int s = 0; s < 6; ++s) {
    std::uint32_t offset = offsets[static_cast<std::size_t>(s)];
    if (truncate && offset) offset += 100000;
    putBE32(out, 12 + 4 * static_cast<std::size_t>(s), offset);
  }
  return out;
}

void DrawingWriter::writeTo(const std::string& path) const {
  const Bytes data = bytes();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace testkit
