#pragma once
// The path tracer by steps: a connected path walked through the items of a
// section (limited by an item filter) from a start point and direction. At
// every junction it takes the item that turns most to its turn side (side 0
// the sharpest turn to the left, side 1 to the right, side 2 the direction
// nearest a reference direction), bridges gaps up to the gap, and hands back
// the traced pieces as a new list.
//
// The steps: startPathAtPoint (the first item, through pickStartItem),
// advancePath (the junctions along the current item, collected by
// collectCandidate, and the choice there by chooseAtJunction and
// keepBestCandidate), and finishPath (the connectors the trace put in are
// resolved). Where junctions lie closer together than 1.3 x the gap the
// tracer walks round them on a connector circle of radius 1.4 x the gap
// from the item it came along, and takes the first item the circle meets
// on its turn side.
//
// Pieces the tracer puts in carry the connector line types while the trace
// runs: 32764 a straight gap bridge (addGapBridge), 32765 the last straight piece of a
// construction item, 32767 a connector arc; 32766 marks an item reached
// through a gap bridge. finishPath removes them or gives them the line type
// of the item before.
//
// One process-wide state: one trace at a time, on the engine thread.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/context/cursor.h"
#include "engine/kernel/path_follow.h"
#include "engine/kernel/probe_crossings.h"

namespace engine {

struct BridgeSet;
struct EngineContext;
struct ItemFilter;

inline constexpr int16_t kFinalPieceType = 32765;
inline constexpr int16_t kConnectorArcType = 32767;

// One item met at a junction of the current item.
struct PathCandidate {
  SegmentGeom segment;       // a nearly straight arc is stored as a line
  uint8_t construction = 0;  // the item is a construction item
  const Item* item = nullptr;
  float along = 0.0f;  // distance along the current item to the crossing
  Point2D point;       // the crossing on the current item
  Point2D itemPoint;   // the crossing on the candidate
  float parameter = 0.0f;  // distance along the candidate to the crossing
  int16_t lineType = 0;
  int16_t pen = 0;
  int16_t flag = 0;
  int16_t secondFlag = 0;
  BridgeSet* bridges = nullptr;  // the candidate's, not held
  uint8_t insideConnector = 0;   // met inside the connector circle: kept beside the nearest
  PathCandidate* link = nullptr;
};

struct PathTracerState {
  SectionCursor cursor;
  const ItemFilter* filter = nullptr;
  EngineContext* workspace = nullptr;
  Item* traced = nullptr;
  Item* tail = nullptr;
  int mode = 0;      // 0..4 (3 forbids running back along an item)
  int turnSide = 0;  // 0, 1 or 2
  float gap = 0.0f;
  float junctionDistance = 0.0f;  // 1.3 x the gap
  float connectorRadius = 0.0f;   // 1.4 x the gap
  PathCandidate* candidates = nullptr;  // of the current step, nearest first
  float bestDistance = 1e11f;
  int candidateCount = 0;
  PathCandidate* freeCandidates = nullptr;
  float currentAngle = 0.0f;  // the direction the trace runs in
  Point2D currentDirection;
  const Item* connectorHit = nullptr;  // the traced item the last connector left
  Point2D connectorHitPoint;
  int16_t startItemNumber = 0;
  Point2D target;  // side 2 turns towards it
  // The current item when it was made from a nearly straight arc stored as a
  // line, and that arc: the end point is looked for on the arc as well.
  const Item* straightened = nullptr;
  SegmentGeom straightenedArc;
  // Items reached through a gap bridge, with their own line types.
  std::vector<std::pair<LineItem*, int16_t>> reached;
};
PathTracerState& pathTracerState();

// A trace over the cursor's section with the filter begins: the state is
// set afresh (an earlier traced list freed) and the nearby-item cache taken
// from the section through the walk (none: the section's own items, for a
// trace without a filter). endPathTrace frees what the state still holds.
void beginPathTrace(const SectionCursor& cursor, const ItemFilter* filter, int turnSide, int mode, float gap,
                    PathItemWalk walk = nullptr);
void endPathTrace();

// The first item of the path: the items within 0.005 of the start point
// are gathered, else within 0.015, then 0.04 (d); pickStartItem with 4d.
// The start point moves onto the item; the current point moves with it when
// they coincided. Null when no item is near.
Item* startPathAtPoint(Point2D& start, Point2D& current, float direction, float gap);

// Of the gathered items (a construction item through its segment) passing
// within the search distance of the point, the one whose direction at the
// point's foot, forwards or (except in mode 3) backwards, lies nearest the
// direction (ties keep the earlier). A new item from the foot on in that
// direction (a full circle: all the way round to the foot), its bridges laid
// out for the piece; a construction circle becomes a line item, a
// construction line stays one, anchored at the foot. Null when none passes.
Item* pickStartItem(float searchDistance, float gap, Point2D point, float direction);

// One step: the junctions along the current item (the nearest, and those
// within 0.005 of it), the connector circle where they lie closer than the
// junction distance, and the choice of the next item. The current item is
// ended at the junction and appended to the traced list; next is the item
// the path goes on with (continued set when it carries on along the current
// item). False when the path ends here: no junction (the current item is
// appended whole; a construction item with a last straight piece) or
// nothing to take.
bool advancePath(float gap, Item*& current, Item*& next, Point2D target, bool& continued);

// The choice at junction J among the candidates (keepBestCandidate), or the
// straight way on along the current item; the current item is ended at J and
// appended; the new item starts where the winner crosses (a gap bridge leads
// to it when that is not J). Null, with nothing appended, when nothing can be
// taken.
Item* chooseAtJunction(float gap, Item*& current, PathCandidate* candidates, Point2D junction,
                       float junctionDistance, Point2D target, bool afterConnector);

// The running best of a junction's choice.
struct CandidateChoice {
  const PathCandidate* candidate = nullptr;  // the one being scored
  float score = 0.0f;                        // its score in this direction
  const PathCandidate* best = nullptr;
  bool bestReversed = false;
  float bestScore = 1e11f;
};
// Keeps the scored candidate (direction flag 0 forward, 1 reversed) when its
// score is below the best (ties keep the earlier).
void keepBestCandidate(int directionFlag, CandidateChoice& choice);

// One crossing of the current item with a nearby item.
struct PathCrossing {
  const Item* item = nullptr;
  float along = 0.0f;  // along the current item
  Point2D point;       // on the current item
  Point2D itemPoint;   // on the item
  float parameter = 0.0f;  // along the item
};
struct CandidateCollector {
  SegmentGeom current;  // the current item's segment
  bool construction = false;  // the current item is a construction item
  float currentLength = 0.0f;
  bool closesOnItself = false;  // the current item is a full circle
  bool connector = false;       // the current item is a connector arc
  float reach = 1e11f;          // the search distance of the junctions
  int count = 0;
};
// Adds the crossing to the state's candidates when it is among the nearest:
// a crossing whose point on the item lies farther from its point on the
// current item than the search distance is passed (the probe's tolerance
// reaches that far sideways and along, so an item's end just beyond a
// corner of that square would be bridged over more than the gap); crossings
// at 0.005 or less are passed (on a full circle they count at the
// circle's length beyond), and so are crossings before the current item's
// end with an item on its own line or circle (the way on along it; on a
// full circle anywhere: round it again); one nearer than the best by more than 0.005
// replaces them, one within 0.005 joins them. On a connector arc a crossing
// whose item point lies inside the circle (nearer its centre than the
// radius - 0.005) is added whatever its distance and stays when nearer ones
// come; a crossing back on the item the connector left (or a later traced
// item), near where it left it, counts at its distance plus the connector's
// length. In mode 3 a crossing at the very end of a line or arc (within
// 0.005) is passed: that item could only be taken backwards. A construction
// item is recorded with the workspace's construction line type and pen,
// flag 0, and 32767 as second flag while the workspace's current section is
// placed through a transform.
void collectCandidate(const PathCrossing& crossing, CandidateCollector& collector);

// The candidate whose crossing is the junction: the first at the nearest
// distance (the first of all when only candidates inside a connector circle
// were met). Null without candidates.
const PathCandidate* junctionCandidate();

// Tidies the traced list: at each connector (line type above 32763) with a
// successor, the connectors after it go; the items on either side meet at
// their crossing when it lies within 0.2 x gap + 0.005 of both their ends,
// or the item after starts again at the end of the item before when the
// connector lies along it; otherwise the connector becomes a straight line
// between them. A last item not joining the one before and no longer than
// the gap + 0.005 is dropped; connectors left take the line type, flag and
// pen of the item before; pieces shorter than 0.005 go.
void finishPath(float gap);

// The path tracer: the trace by steps over the cursor's section with the
// filter (null: every item; a filter needs the walk of a stored section,
// beginPathTrace), in the cursor's outer coordinates: mode 0 from the start point to the end point, 1 the outline around
// the start point (a probe to the right finds where it starts), 2 until the
// path comes back onto its first item or ends, 3 to the end point or until
// the path repeats or ends, 4 a closed path from the start point back to it.
// With startFromBarePoint a start point near no item starts where a probe
// first meets an item, to the right (else above, to the left, below), and
// runs along it with the point on its left: counterclockwise round it. A
// trace that makes an item exactly as it made one before has come round to
// where it was and ends as a repeat does (complete in mode 3, else null),
// as does one of 20,000 steps. The start and end points hold where the
// trace began and ended. Null when no path is found; the list is the
// caller's.
Item* followPath(const SectionCursor& cursor, const ItemFilter* filter, Point2D& start, float angle, Point2D& end,
                 int turnSide, int mode, float gap, bool startFromBarePoint = false, PathItemWalk walk = nullptr);

}  // namespace engine
