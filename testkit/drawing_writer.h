#pragma once
// Writer of drawings of the foreign drawing format for tests: the 64-byte
// header, the data segment (document name, models with their object records,
// sheets with their views, the end record) and the sections (class table,
// layers, variables, length table), coded with the compact integers, reals
// and texts the reader decodes.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

// The compact forms.
void putCompactLong(std::vector<std::uint8_t>& out, std::int32_t value);
void putCompactReal(std::vector<std::uint8_t>& out, double value);
// "C": length and bytes (the special characters in their two-byte form).
void putCountedText(std::vector<std::uint8_t>& out, const std::string& text);

// A style of kind 17 (the format of texts; the pattern of hatches by its
// name): size, flags (bit 0 bold, bit 1 italic) and face name.
struct DrawingStyleSpec {
  std::string name;
  double size = 0.0;
  int flags = 0;
  std::string face;
  int kind = 17;  // 19: a 16-bit value (flags) and five doubles (size first)
};

struct DrawingTextRunSpec {
  std::string text;
  DrawingStyleSpec format;
  std::vector<DrawingStyleSpec> entries;
};

struct DrawingObjectSpec {
  // "line", "brline", the arc classes, "clump", "panel", "ellipse",
  // "spline", "hatch", "textEd", the dimension classes, "balloon", "gdt",
  // or any other name (rawContent)
  std::string className = "line";
  std::int16_t penStyle = 0;
  std::int16_t penWidth = 0;
  std::uint8_t colour = 0;
  std::int16_t layer = 0;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::array<double, 3> start{};
  std::array<double, 3> end{};
  std::array<double, 3> centre{};
  std::array<double, 3> secondAxis{};
  std::array<double, 3> fifth{};
  bool startArrow = false;
  bool endArrow = false;
  int arrowKind = 0;
  double arrowSize = 0.0;
  bool fullCircle = false;
  std::vector<DrawingObjectSpec> members;
  // Ellipses (centre in centre): axes and angles in radians.
  std::array<double, 3> axis1{};
  std::array<double, 3> axis2{};
  double startAngle = 0.0;
  double endAngle = 0.0;
  // Splines: order, flags, control points (dimension 3, weights 1) and
  // knots (count + order of them; uniform when empty); a child spline.
  int order = 4;
  int splineFlags = 2;
  std::vector<std::array<double, 3>> points;
  std::vector<DrawingObjectSpec> child;
  // Hatches: the pattern style's name (none when empty); outline in members.
  std::string pattern;
  // Texts: the transform (column by column), D1, D2, alignment, origin,
  // the margins (a kind-18 style of three values; none when empty) and runs.
  std::array<double, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double d1 = 0.0;
  double d2 = 0.0;
  int alignment = 0;
  std::vector<double> margins;
  std::vector<DrawingTextRunSpec> runs;
  // Dimensions and balloons ("ldimen" in its version 3 or 5 form): points
  // P1..P8 (Q1..Q3), floats G1..G10
  // (E1..E6), bytes K1..K11, the kind and direction, the value text, the
  // text object (one or none).
  std::array<std::array<double, 3>, 8> p{};
  std::array<double, 10> g{};
  std::array<int, 12> k{};
  int kind = 0;
  std::array<double, 3> direction{};
  std::string valueText;
  std::vector<DrawingObjectSpec> textObject;
  int balloonKind = 0;
  int secondByte = 0;
  // Tolerance frames: the double, the point and the cells (value, bytes);
  // the second transform is matrix.
  double frameValue = 0.0;
  std::array<double, 3> framePoint{};
  std::vector<std::pair<int, std::string>> cells;
  // Content bytes for a class the writer does not know.
  std::vector<std::uint8_t> rawContent;
  // Writes this record's length as a negative number (a damaged record).
  bool negativeLength = false;
};

DrawingObjectSpec drawingLine(double x1, double y1, double x2, double y2, std::int16_t layer = 0);
// A formatted text of one run per line, in a kind-17 style of that size.
DrawingObjectSpec drawingText(const std::vector<std::string>& lines, double size, double x = 0, double y = 0);
DrawingObjectSpec drawingArc(double cx, double cy, double r, double fromDegrees, double toDegrees,
                             std::int16_t layer = 0);

struct DrawingModelSpec {
  std::string name;
  std::vector<DrawingObjectSpec> objects;
};

struct DrawingViewSpec {
  std::string name;
  std::int32_t modelIndex = 0;
};

struct DrawingSheetSpec {
  std::string name;
  std::vector<DrawingViewSpec> views;
};

class DrawingWriter {
 public:
  // Format level (the version of class "file"), metric magic variant and
  // the header's format version.
  explicit DrawingWriter(int formatLevel = 11, bool metric = true, int formatVersion = 7);

  std::vector<std::string> layers{"0"};
  std::vector<DrawingModelSpec> models;
  std::vector<DrawingSheetSpec> sheets;
  // Variables of section 4: a name and its raw content.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> variables;
  // Class table entries (name, version); the defaults cover the classes the
  // writer makes.
  std::vector<std::pair<std::string, int>> classes;
  // Magic word written (default 0x00ABCDE0 or 0x00ABCDE1 for metric).
  std::uint32_t magic = 0;
  // Offsets written beyond the file's end make a truncated file.
  bool truncate = false;

  std::vector<std::uint8_t> bytes() const;
  // Writes bytes() to the path.
  void writeTo(const std::string& path) const;

 private:
  int classIndex(const std::string& name) const;
  int classVersion(const std::string& name) const;
  void putName(std::vector<std::uint8_t>& out, const std::string& name) const;
  void putObject(std::vector<std::uint8_t>& out, const DrawingObjectSpec& object) const;
  void putHead(std::vector<std::uint8_t>& out, const DrawingObjectSpec& object) const;
  void putStyle(std::vector<std::uint8_t>& out, const DrawingStyleSpec& style) const;
  void putTextContent(std::vector<std::uint8_t>& out, const DrawingObjectSpec& object) const;
  void putSplineContent(std::vector<std::uint8_t>& out, const DrawingObjectSpec& object) const;
  int formatLevel_;
  int formatVersion_;
  bool metric_;
};

}  // namespace testkit
