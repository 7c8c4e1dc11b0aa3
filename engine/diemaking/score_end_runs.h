#pragma once
// The crease-end runs of the "CC4" stage and the tool-4 bridges made between
// them: the stage (score_end_stage) builds and pairs the runs, the bridges
// (score_end_bridges) join them.
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/diemaking/tool_path_stages.h"

namespace engine {

inline constexpr float kScoreEndTol = kPointTolerance;

// A crease end of a run: the crease, the touching end and the other end.
struct CreaseEnd {
  const LineItem* crease = nullptr;
  bool atStart = true;
  Point2D touch;
  Point2D other;
};

// One place where creases end on a cut: the tool-3 pieces along the cut.
struct ScoreEndRun {
  Item* pieces = nullptr;
  Point2D first, last;
  CreaseEnd a, b;
  const LineItem* cutLine = nullptr;
  bool singleCrease = true;
  bool alongCut = true;
  bool doubleBridge = false;
  float bulge = 0.0f;
  int partner = -1;     // index of the partner in its run list
  bool paired = false;  // the run has (or had) a partner
};

// The line items among the leaves of an item tree.
void lineLeavesOf(const ItemTreeNode* node, std::vector<const LineItem*>& out);
// An angle brought into [0, 2 pi).
inline float fullTurn(float a) {
  constexpr float kTwoPi = 6.2831855f;
  a = std::fmod(a, kTwoPi);
  return a < 0.0f ? a + kTwoPi : a;
}
// Gives every item of the list the tool-path line type with the tool number
// as its pointage.
void setToolPath(Item* list, int16_t tool);
// Direction angle from one point to another.
inline float directionOf(Point2D from, Point2D to) { return std::atan2(to.y - from.y, to.x - from.x); }
// A straight copy of the line between two points, unlinked.
LineItem* straightPieceOf(const LineItem& like, Point2D a, Point2D b);
// Moves the current view's origin mark to the point (keeping its direction),
// or to the item's end point and end direction, and redraws it when it moved.
void moveOriginMarkTo(Point2D point);
void showOriginAtItemEnd(const LineItem& item);

// The tool-4 link across a run (an arc of radius TW4 around the middle of
// its crease ends, straight when its ends are close).
void closeRunGap(ScoreEndState& s, const ScoreEndRun& run);
// One bridge from the from-run's last point to the to-run's first point.
void buildBridgePath(ScoreEndState& s, const ScoreEndRun& from, const ScoreEndRun& to, float angle1, float angle2,
                     float width, bool joined);
// A bridge offset by x from the straight line between the runs.
void bridgeAtGap(ScoreEndState& s, const ScoreEndRun& from, const ScoreEndRun& to, float x);
// Bridges from each perimeter run to the next (the last to the first).
void bridgePerimeterRuns(ScoreEndState& s, const std::vector<ScoreEndRun>& runs);

}  // namespace engine
