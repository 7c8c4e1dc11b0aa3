#pragma once
// The blanking tool of a layout, as the built-in functions see it: the
// counter table (how many parts of each blanking class the tool sections
// hold) and the grid table (the grid bars under the frame, grouped into rows
// of equal profile). Both are built on first use for the current workspace
// and rebuilt when another workspace is current.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;

// Section classes of the blanking parts: kBlankingClassBase + n, n = 1..198.
constexpr int16_t kBlankingClassBase = 20100;
constexpr int kBlankingTableLimit = 199;

struct BlankingClassEntry {
  int16_t sectionClass = 0;
  int32_t count = 0;
};

struct BlankingClassTable {
  EngineContext* workspace = nullptr;
  std::vector<BlankingClassEntry> entries;  // in the order met
};

// One straight stretch of a bar and the bend after it.
struct BarSegment {
  float lengthToBend = 0.0f;    // between bend middles
  float straightLength = 0.0f;  // of the straight line itself
  float bendAngle = -1.0f;      // 0..2*pi; -1 for the last segment
  float bendRadius = 0.0f;      // inner radius; 0 when below 0.005
  Point2D bendChord;            // start of the next line minus end of this one
};

struct BarInstance {
  Point2D start;        // first point of the first straight line
  Point2D end;          // last point of the last straight line
  int16_t nNumber = 0;  // of the last "N" section before the bar
};

struct BlankingGridRow {
  std::vector<BarSegment> profile;     // of the row's first bar
  std::vector<BarInstance> instances;  // at most kBlankingTableLimit
  float width = 0.0f;
  float boxWidth = 0.0f;
  float boxHeight = 0.0f;
  float startDirection = 0.0f;
  Point2D centreOffset;
};

struct BlankingGridTable {
  EngineContext* workspace = nullptr;
  std::vector<BlankingGridRow> rows;  // at most kBlankingTableLimit
};

// The tables of the current workspace; null without one or when it is not a
// layout. Building the class table leaves the status of a tool section that
// is missing (the sections after it are then not counted).
const BlankingClassTable* blankingClassTable();
const BlankingGridTable* blankingGridTable();
void freeBlankingClassTable();
void freeBlankingGridTable();

// The class 20100 + n of the first n (1..199) whose name variable
// "BLKC.C<n>.W$" equals the text ignoring case; false when a variable is
// missing first (the class is that of the n where the search stopped).
bool findBlankingClass(EngineContext* workspace, const std::string& text, int16_t* sectionClass);
// The name of a blanking class; class 20100 has none (empty and false).
bool blankingClassName(EngineContext* workspace, int16_t sectionClass, std::string* out);

// Row and k count from 1. Each is false, leaving 0, when out of range.
// Sum of the lengths between bend middles of the first k segments; also
// false when the k-th segment has no bend after it.
bool barLengthToBend(const BlankingGridTable& table, int row, int k, float* out);
bool barSegmentStraightLength(const BlankingGridTable& table, int row, int k, float* out);
bool barTotalLength(const BlankingGridTable& table, int row, float* out);

}  // namespace engine

namespace engine {

// The stripping counters of the current workspace: how many sections of each
// class 701..799 (with an extent) its stripping sections hold, in the order
// first met. A layout counts under ":MSTRIP" (none without it), any other
// workspace under its current section. Kept for the workspace it describes.
struct StripCounterTable {
  EngineContext* workspace = nullptr;
  std::vector<BlankingClassEntry> entries;  // at most 100
};
const StripCounterTable* stripCounterTable();
void freeStripCounterTable();

// The rubber type k of the n-th section "RT<k>" (k > 0) of the section
// "RUBBER" of the current workspace, in item-number order; 0 when none.
int findRubberType(int n);

}  // namespace engine
