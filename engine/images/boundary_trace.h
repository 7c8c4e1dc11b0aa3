#pragma once
// Tracing the regions of a picture's levels into closed polygons, in one
// top-to-bottom scan: every row is cut into runs of equal level, the runs of
// consecutive rows are paired, and chains of corner points grow along the
// regions' edges (for an outer boundary up the right side, leftwards across
// the top and down the left side). A boundary is emitted as soon as it
// closes: a SECTION item named "A" and a counter (class 1000 + level for an
// outer boundary, 1000 for a hole), its straight LINE items from (x, -y) to
// (x, -y) in pixel units (x the column, y the row), and an END item. The
// closing line from the last point back to the first is left to the caller.
// Level 0 is background and never traced; regions are 8-connected.
#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

struct Item;
struct ImagePixels;

struct ChainLink {
  int32_t x = 0;  // column
  int32_t y = 0;  // row
  ChainLink* next = nullptr;
};

struct LevelRun {
  int32_t start = 0;  // first column
  int32_t end = 0;    // last column
  int32_t level = 0;
  ChainLink* head = nullptr;  // first link of the chain at the run's right end
  ChainLink* tail = nullptr;  // last link of the chain at the run's left end
};

// The tracer's working state for one picture: the previous row's runs, the
// output of emitted polygons, the polygon counter and the links (freed with
// the state, when the picture is done; those of emitted boundaries are
// used again, so memory follows the open boundaries).
struct TracerState {
  TracerState() = default;
  TracerState(const TracerState&) = delete;
  TracerState& operator=(const TracerState&) = delete;
  ~TracerState();

  std::vector<LevelRun> previous;
  Item* output = nullptr;  // SECTION, LINEs, END per polygon, in emission order
  Item* outputTail = nullptr;
  int32_t counter = 0;
  std::deque<ChainLink> links;
  std::vector<ChainLink*> freeLinks;  // links of emitted boundaries, for reuse
};

// Empties the state before a picture is scanned.
void resetTracerTables(TracerState& state);

// The level of a sample value: v below 16, else v / 16.
int32_t sampleLevel(uint32_t value);
// The runs of one packed row (samples from the most significant bits, with
// the mask of the bit width): the runs of level 1 in column order, then
// those of level 2, and so on.
std::vector<LevelRun> extractLevelRuns(const uint8_t* row, int32_t width, int32_t bitsPerPixel);

// Pairs the runs of row `row` with those of the row before (levels 1 to
// levelCount - 1, or only levelFilter when it is nonzero); current runs get
// their chains, previous runs that no current run touches end, and closed
// boundaries go to the state's output. With no current runs every previous
// run ends.
void traceRuns(TracerState& state, std::vector<LevelRun>& previous, std::vector<LevelRun>& current,
               int32_t row, int32_t levelCount, int32_t levelFilter);

// The number of levels of a bit width: 2 for 1 bit, 4 for 2 bits, else 16.
int32_t levelCountOf(int32_t bitsPerPixel);

// Scans the picture from its first row and hands every batch of polygons to
// `take` (which owns the list): after each row that closed some, and after
// the last row. Stops early when `stop` answers true.
template <typename Take, typename Stop>
void scanImageBoundaries(const ImagePixels& picture, TracerState& state, Take&& take, Stop&& stop);

// One row of the scan, for scanImageBoundaries: false past the last row.
bool scanBoundaryRow(const ImagePixels& picture, TracerState& state, int32_t row);
// Ends every run still open after the last row.
void endBoundaryScan(TracerState& state);
// The output so far, handed over (the state's output is empty afterwards).
Item* takeTracedPolygons(TracerState& state);

template <typename Take, typename Stop>
void scanImageBoundaries(const ImagePixels& picture, TracerState& state, Take&& take, Stop&& stop) {
  resetTracerTables(state);
  for (int32_t row = 0; !stop(); ++row) {
    if (!scanBoundaryRow(picture, state, row)) {
      endBoundaryScan(state);
      if (Item* batch = takeTracedPolygons(state)) take(batch);
      return;
    }
    if (Item* batch = takeTracedPolygons(state)) take(batch);
  }
}

}  // namespace engine
