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

struct DrawingObjectSpec {
  std::string className = "line";  // "line", "brline", "arc", "arc3pt", "clump", "panel" or any other name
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
  // Content bytes for a class the writer does not know.
  std::vector<std::uint8_t> rawContent;
  // Writes this record's length as a negative number (a damaged record).
  bool negativeLength = false;
};

DrawingObjectSpec drawingLine(double x1, double y1, double x2, double y2, std::int16_t layer = 0);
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
  int formatLevel_;
  int formatVersion_;
  bool metric_;
};

}  // namespace testkit
