#pragma once
// The snap of the design views: the candidate items near the pointer, the
// distance from a point to an item, the item the snap is on, the searches
// for end points, intersections and centres, the choice between them by
// priority, and the alignment hints a snap that found no point leaves in
// the view.
//
// Search flags S (what may be snapped): 0x100 free coordinates count as
// found, 0x200 point snaps (intersections, centres), 0x400 end points,
// 0x800 Beziers, 0x1000 construction circles, 0x2000 construction lines,
// 0x4000 arcs, 0x8000 straight lines, 0x10000 whole straight lines only,
// 0x100000 no candidate marks. Kind flags K: 0x1 free coordinates, 0x2
// intersections, 0x4 ends, 0x8 midpoints, 0x20 quadrant points.
#include <vector>

#include "engine/snap/snap_reference.h"

namespace engine {

struct EngineView;

using SnapCandidateList = std::vector<SnapCandidate>;

inline constexpr float kSnapFar = 1e10f;

// Axis modes of a search: the full distance, x only, y only.
enum SnapAxis : int { kSnapAxisFull = 0, kSnapAxisX = 1, kSnapAxisY = 2 };

// Distance from the point to the item in the axis mode; kSnapFar for a
// kind without one.
float snapDistanceToItem(const Item* item, Point2D point, int axisMode);

// The candidates within the aperture of the point, from the cursor's
// section down, sorted by distance (equal distances in the order met),
// followed in order by the hint candidates that lie near as extended lines
// (moved out of hints). With arcCentres, arcs whose centre is near join.
SnapCandidateList collectSnapCandidates(EngineView* view, Point2D point, float aperture,
                                        const SectionCursor& cursor, SnapCandidateList* hints, int searchFlags,
                                        bool arcCentres, int axisMode);
// Candidates made from the view's alignment hints, in reverse order.
SnapCandidateList hintCandidates(const EngineView* view);

// The characteristic point of the candidate's item nearest the point, and
// its kind (0 with the point itself when it has none).
Point2D nearestFeaturePoint(const SnapCandidate& candidate, Point2D point, int* kind);
// Handle 0..8 of a frame box in reading order (top left first).
Point2D frameHandlePoint(const BoundingBox& box, int index);
// Whether the candidate's kind of item is switched on by the search flags.
bool isSnapKindOn(const SnapCandidate& candidate, int searchFlags);
// The index of the candidate the snap is on (found set), or of the
// fallback (found clear); -1 for none.
int chooseSnapItem(const SnapCandidateList& list, Point2D point, float aperture, int searchFlags, bool* found);

// One search's answer: its best point, text and distances.
struct SnapSearchAnswer {
  Point2D point;
  std::string text;
  float restricted = kSnapFar;  // distance in the axis mode
  float full = kSnapFar;
  int toolLayer = 0;
  const SnapCandidate* lineOwner = nullptr;  // intersections: the LINE of the pair
};
SnapSearchAnswer nearestEndPoint(const EngineContext* workspace, const SnapCandidateList& list, Point2D point,
                                 float aperture, int searchFlags, int kindFlags, int axisMode);
SnapSearchAnswer nearestIntersection(const EngineContext* workspace, const SnapCandidateList& list, Point2D point,
                                     float aperture, int searchFlags, int kindFlags, int axisMode);
SnapSearchAnswer nearestCentre(const EngineContext* workspace, const SnapCandidateList& list, Point2D point,
                               float aperture, bool centres, bool corners, bool quadrants, int axisMode);
// Whether a new intersection pair wins a tie (within 0.005) against the
// best pair: it has more bounded members.
bool preferIntersection(Point2D hit, Point2D best, const SnapCandidate* const newPair[2],
                        const SnapCandidate* const bestPair[2], int searchFlags);

// Fills the result's expression, point, found flag and tool layer from the
// searches by priority: ends, intersections, centres, then the coordinate
// form of the point.
void chooseSnapPoint(const EngineContext* workspace, const SnapCandidateList& candidates, Point2D point,
                     int searchFlags, int kindFlags, float aperture, SnapResult* result, int axisMode);

// The snap at the point with the aperture from the cursor's section: the
// item it is on, its reference and the chosen point; with view flags 0x101
// and no point found, the view's alignment hints.
SnapResult snapPoint(EngineView* view, const SectionCursor& cursor, Point2D point, float aperture,
                     int searchFlags, int kindFlags);

// Appends up to two alignment hints ("CONX(<e>)", "CONY(<e>)") for a point
// whose x or y lines up with a snap point of another item.
void addAlignmentHints(EngineView* view, const SectionCursor& cursor, Point2D point, float aperture,
                       int searchFlags, int kindFlags);
// Removes the view's temporary alignment hints.
void removeTemporaryHints(EngineView* view);

}  // namespace engine
