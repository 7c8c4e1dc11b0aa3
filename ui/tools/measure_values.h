#pragma once
// The values the measure tool shows: six texts per result, in the order
// angle (or start angle, or the radius of a construction circle), length, X,
// Y, radius, end angle; texts that do not apply stay empty. Lengths are in
// display units (the design value divided by the unit factor) in the current
// number format; angles are in degrees with the current decimals.
#include <array>
#include <string>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "ui/app/coord_values.h"

using MeasureTexts = std::array<std::string, 6>;

// What was measured; selects the labels and the dialog title.
enum MeasureKind : int {
  kMeasureLine = 0,
  kMeasureArc = 1,
  kMeasureConstructionLine = 2,
  kMeasureConstructionCircle = 3,
  kMeasurePoint = 4,
  kMeasureVector = 5,
};

// Positions of the texts.
enum MeasureRow : int {
  kRowAngle = 0,
  kRowLength = 1,
  kRowX = 2,
  kRowY = 3,
  kRowRadius = 4,
  kRowEndAngle = 5,
};

// Decimals of the current number format; 2 outside the application.
int MeasureDecimals();
// A design length in display units, in the current number format.
std::string FormatMeasureLength(double length, float unitFactor);
// An angle in radians as degrees (format "D", the current decimals).
std::string FormatMeasureAngle(double radians);

// A line: its direction from start to end in [0, 2 pi), its stored length,
// and the differences of its end points.
MeasureTexts MeasureLineSegment(const engine::SegmentGeom& segment, float unitFactor);
// An arc: the tangent directions at its ends in [0, 2 pi), its stored length,
// the differences of its end points and its radius.
MeasureTexts MeasureArcSegment(const engine::SegmentGeom& segment, float unitFactor);
// A construction line: the direction of its vector in [0, 2 pi).
MeasureTexts MeasureConstructionLineItem(const engine::ConItem& line);
// A construction circle: its radius, in the given row (the first row in the
// result box, the radius row in a dialog).
MeasureTexts MeasureConstructionCircleItem(const engine::ConItem& circle, float unitFactor, int row);
// The vector from the first point to the current one: direction, distance
// and differences.
MeasureTexts MeasureVector(const CCoord& first, const CCoord& current, float unitFactor);
// A single point: its coordinates only.
MeasureTexts MeasurePointCoordinates(const CCoord& point, float unitFactor);
// The measure of two clicked points: a vector (kind 5), or, when both
// coordinates differ by less than 0.005, the point measured from the origin
// (kind 4: polar angle, distance from the origin and its coordinates).
MeasureTexts MeasureTwoPoints(const CCoord& first, const CCoord& current, float unitFactor, int& kind);
