#pragma once
// The in-memory form of a drawing of the foreign drawing format: its layers,
// variables, models with their drawing objects, and sheets with their views.
// Read by openDrawingDocument through the container and codec of
// engine/files/drawing_file.h.
//
// Objects this edition makes from their records: lines and bridged lines,
// the arc classes, groups and panels (with their members) and work planes;
// records of every other class are skipped by their length.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/drawing_file.h"

namespace engine {

struct DrawingAttribute {
  std::string name;
  std::string value;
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
bool isDrawingLineClass(int classId);

}  // namespace engine
