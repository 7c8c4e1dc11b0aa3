#pragma once
// Numbers and lengths written into command text so that the command
// language reads them back as the same value in the workspace's units.
//
// Lengths come in millimetres. The workspace's unit scale s is the number of
// millimetres in one of its units (1 metric, 25.4 inch); a workspace counts
// as an inch workspace when s > 1. The language's "#I" and "#M" hold 25.4 / s
// and 1 / s, so a number followed by "*#I" (inch) or "*#M" (metric) reads
// back as the length in workspace units. Angles come in radians and are
// written in degrees. Every text uses the "C" numeric conventions.
#include <string>

#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;

// The length by the number rule: v = x / s in an inch workspace, else x;
// "0" when |v| < 4e-7; else "%8.6f" (inch) or "%7.5f" (metric) of v with the
// zeros after the point, and a bare point, taken off. No unit.
std::string formatLength(const EngineContext* workspace, float length);
// The number rule, then "*#I" or "*#M" (also after "0").
std::string formatLengthWithUnit(const EngineContext* workspace, float length);
// '+' (positive set) or '-', the number rule and the unit; empty when the
// length is not above 0.005.
std::string formatSignedLengthWithUnit(const EngineContext* workspace, bool positive, float length);
// x, the separator, y; a coordinate below 0.005 in magnitude is "0", any
// other by the number rule, without a unit.
std::string formatPoint(const EngineContext* workspace, Point2D point, char separator);
// As formatPoint, each coordinate not written "0" followed by the unit.
std::string formatPointWithUnits(const EngineContext* workspace, Point2D point, char separator);
// "%5.3f" of the angle in degrees; with forcePlus a '+' before a text that
// begins with neither sign. No zeros are taken off.
std::string formatAngleDegrees(double radians, bool forcePlus);
// To the engine's text output: x / s, a blank, y / s, each by the output's
// number writer with that many digits, s the current workspace's scale.
void printPointInUnits(int digits, Point2D point);
// The direction from a to b as one character: '^' or 'V' when the rise
// times 0.38 exceeds the run, '>' or '<' when the rise is below 0.38 of the
// run, else '/' (both the same sign) or a backslash.
char directionArrow(Point2D a, Point2D b);
// The direction arrow written to the engine's text output.
void printDirectionArrow(Point2D a, Point2D b);

}  // namespace engine
