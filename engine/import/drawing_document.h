#pragma once
// The in-memory form of a drawing of the foreign drawing format: its layers,
// variables, models with their drawing objects, and sheets with their views.
// Read by openDrawingDocument through the container and codec of
// engine/import/drawing_file.h.
//
// Objects made from their records: lines, arcs, ellipses, splines (and
// their bridged forms), groups and panels, hatches with their pattern
// styles, formatted texts, the dimension classes, balloons, tolerance
// frames and labels; records of every other class are skipped by their
// length. Objects referenced from several places (styles of texts and
// hatches) belong to the document.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/import/drawing_file.h"

namespace engine {

struct DrawingAttribute {
  std::string name;
  std::string value;
};

struct DrawingObject;

// One run of a formatted text: its characters, its format (a style) and its
// entries (a style and a value each).
struct DrawingTextRun {
  std::string text;
  const DrawingObject* format = nullptr;
  std::int32_t values[2] = {0, 0};
  std::vector<std::pair<const DrawingObject*, std::int32_t>> entries;
};

// A cell of a tolerance frame.
struct DrawingFrameCell {
  std::int16_t value = 0;
  std::vector<std::uint8_t> bytes;
};

struct DrawingObject {
  std::uint16_t classId = 0;
  // The common head.
  std::int16_t penStyle = 0;
  std::int16_t penWidth = 0;
  std::uint8_t colour = 0;
  std::uint8_t secondByte = 0;
  std::int16_t layerIndex = 0;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::vector<DrawingAttribute> attributes;
  // Lines: start and end; arcs: start, end, centre, second axis, the third
  // point of a three-point arc and the arc's flags (1 and 2 arrowheads at
  // start and end; 0x40 start and end to be taken swapped).
  DrawingVector start{0, 0, 0, 1};
  DrawingVector end{0, 0, 0, 1};
  DrawingVector centre{0, 0, 0, 1};
  DrawingVector secondAxis{0, 0, 0, 0};
  DrawingVector fifthPoint{0, 0, 0, 1};
  DrawingVector arrowVector{0, 0, 0, 0};
  std::uint8_t fullCircle = 0;
  std::uint8_t flags = 0;
  std::uint8_t startArrow = 0;
  std::uint8_t endArrow = 0;
  std::uint8_t arrowKind = 0;
  float arrowSize = 0.0f;
  // Groups and panels.
  std::vector<std::unique_ptr<DrawingObject>> members;
  std::array<double, 12> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

  // Ellipses: the two axis vectors (in secondAxis' place: axis1, axis2),
  // the centre in centre, the start and end angles in radians.
  DrawingVector axis1{0, 0, 0, 0};
  DrawingVector axis2{0, 0, 0, 0};
  double startAngle = 0.0;
  double endAngle = 0.0;

  // Splines: order, dimension, flags (1 rational, 2 piecewise Bezier form),
  // control points (x, y, z, w each) and knots; the child spline.
  std::int16_t order = 0;
  std::int16_t dimension = 0;
  std::int16_t segmentCount = 0;
  std::int16_t splineFlags = 0;
  std::vector<DrawingVector> controlPoints;
  std::vector<double> knots;
  std::unique_ptr<DrawingObject> child;

  // Hatches: the pattern (a style of the document), a value and the x and
  // y directions; the outline is in members.
  const DrawingObject* pattern = nullptr;
  double hatchValue = 0.0;
  DrawingVector xDirection{1, 0, 0, 0};
  DrawingVector yDirection{0, 1, 0, 0};

  // Styles: kind 17..20 (0 unknown), name; kind 17: two floats, two 16-bit
  // values (the first: bit 0 bold, bit 1 italic), a text (the face name)
  // and a byte; 18: four doubles; 19: a 16-bit value and five doubles.
  std::uint8_t styleKind = 0;
  std::string styleName;
  float styleFloats[2] = {0, 0};
  std::int16_t styleShorts[2] = {0, 0};
  std::string styleText;
  double styleDoubles[5] = {0, 0, 0, 0, 0};

  // Formatted texts: the 4x4 transform (column by column), D1 and D2, the
  // alignment, the origin, the referenced object (margins) and the runs.
  std::array<double, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double d1 = 0.0;
  double d2 = 0.0;
  std::int32_t alignment = 0;
  DrawingVector origin{0, 0, 0, 1};
  const DrawingObject* referenced = nullptr;
  std::vector<DrawingTextRun> runs;

  // Dimensions, balloons, tolerance frames and labels, by the labels of
  // their fields: points P1..P8 (balloons Q1..Q3, labels L1..L3) in p[0..7];
  // floats G1..G10 in g[0..9] (balloons and labels: E1..E6); bytes K1..K11
  // in k[1..11]; the text object, the value text, F1 to F3, H1 and H2, T2
  // and T3, the kind and the direction of linear dimensions.
  std::array<DrawingVector, 8> p{};
  std::array<double, 10> g{};
  std::array<std::uint8_t, 12> k{};
  std::unique_ptr<DrawingObject> textObject;
  std::string valueText;
  float f[3] = {0, 0, 0};
  float h1 = 0.0f;
  float h2 = 0.0f;
  std::string t2;
  std::string t3;
  std::int16_t kind = 0;
  DrawingVector direction{0, 0, 0, 0};
  // Balloons: their kind (8: no frame), second byte, texts, transform and
  // the second object (the first is textObject).
  std::uint8_t balloonKind = 0;
  std::string texts[2];
  std::unique_ptr<DrawingObject> secondObject;
  // Tolerance frames (and the frame of labels): a point, a double, two
  // transforms and the cells.
  DrawingVector framePoint{0, 0, 0, 1};
  double frameValue = 0.0;
  std::array<double, 16> frameMatrix1{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::array<double, 16> frameMatrix2{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<DrawingFrameCell> cells;
};

using DrawingObjectList = std::vector<std::unique_ptr<DrawingObject>>;

struct DrawingModel {
  std::string name;
  DrawingObjectList objects;
};

struct DrawingView {
  std::string name;
  std::int32_t modelIndex = 0;
};

struct DrawingSheet {
  std::string name;
  std::vector<DrawingView> views;
};

struct DrawingLayer {
  std::string name;
  std::uint32_t packedBytes = 0;
  std::int16_t used = 0;
};

struct DrawingVariable {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

struct DrawingDocument {
  std::string name;
  std::uint32_t timeStamp = 0;
  std::uint16_t formatLevel = 0;  // class version of "file"
  std::int32_t productVersion = 0;
  std::int32_t metric = 0;        // the magic variant is 1
  std::uint16_t fileFormatVersion = 0;
  std::vector<DrawingLayer> layers;
  std::vector<DrawingVariable> variables;
  std::vector<DrawingModel> models;
  std::vector<DrawingSheet> sheets;
  // Objects read through references (styles of texts and hatches); the
  // objects that refer to them point here.
  std::vector<std::unique_ptr<DrawingObject>> referencedObjects;
};

// Reads the drawing; null when the file cannot be opened (its code in
// *failure when given).
std::unique_ptr<DrawingDocument> openDrawingDocument(const std::string& path, int* failure = nullptr);

// Reads one object record; null at the end of a list (*atEnd set) or for a
// record that is skipped.
std::unique_ptr<DrawingObject> readDrawingObject(DrawingFile& file, DrawingDocument& document, bool* atEnd);

int layerIndexByName(const DrawingDocument* document, std::string_view name);
const DrawingModel* modelByName(const DrawingDocument& document, std::string_view name);

// Attribute access (a null object gives the defaults).
bool hasAttribute(const DrawingObject* object, std::string_view name);
std::string attributeText(const DrawingObject* object, std::string_view name, std::size_t size = 512);
int attributeIntOr(const DrawingObject* object, std::string_view name, int fallback);
double attributeRealOr(const DrawingObject* object, std::string_view name, double fallback);

// The values of the variables "gDesignView" and "gCorrugationDirection", or
// of the "designview" and "corrdir" entries of "aDrawingInfo": 1 outside /
// along y, 0 inside / along x, else the default.
int designSide(const DrawingDocument& document, int fallback);
int corrugationDirection(const DrawingDocument& document, int fallback);

// Arc measures: the radius, and the sweep in degrees from the start vector
// towards the second axis (360 for a full circle, 0 for a singular frame).
double drawingArcRadius(const DrawingObject& arc);
double drawingArcSweep(const DrawingObject& arc);
bool isDrawingArcClass(int classId);
bool isDrawingDimensionClass(int classId);
// The first value of a style (kind 17 its first float, 18 its first double,
// 19 its 16-bit value); 0 for none.
double styleFirstValue(const DrawingObject* style);
// The text size of a text object: the first value of the style of the first
// entry of its first run.
double textObjectSize(const DrawingObject* text);
// The Bezier pieces of a spline in piecewise Bezier form (its child's when
// the spline itself is not): control points i-3..i for i = 3, 6, ... below
// the point count, each with the spline's head.
std::vector<DrawingObject> splineToBeziers(const DrawingObject& spline);
bool isDrawingLineClass(int classId);

}  // namespace engine
