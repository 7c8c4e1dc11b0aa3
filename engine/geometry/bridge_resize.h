#pragma once
// Cut points for giving one bridge or one nick of a line a new width. The
// die-making commands replace the line by three pieces: the middle piece
// carries the changed gap, the outer pieces keep the line's other bridges
// and nicks. These find, for a picked point, the nearest bridge or nick, the
// free stretch of line beside it and the two cut points, kept clear of the
// other kind's gaps. Distances are measured along the line; layouts are read
// with explicit positions.
//
// Codes: 0 nothing to do; -1 the change does not fit; 1 the stretch runs
// from the nearest gap to the line's end (only the first cut point is used);
// 2 from the line's start to the nearest gap (only the second); 3 between
// two gaps (both).
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

inline constexpr int kResizeDoesNotFit = -1;
inline constexpr int kResizeNothing = 0;
inline constexpr int kStretchToEnd = 1;
inline constexpr int kStretchFromStart = 2;
inline constexpr int kStretchBetween = 3;

// Which gaps change: bridges or nicks.
inline constexpr int kResizeBridge = 1;
inline constexpr int kResizeNick = 2;

// The cut points for the bridge (nick) nearest the point to take the new
// width, centred on the point. 0 when the line has no bridges (nicks) or
// already has that width (within 0.005).
int resizeBridgeNearPoint(const LineItem& line, Point2D point, float width, Point2D* cut1, Point2D* cut2);
int resizeNickNearPoint(const LineItem& line, Point2D point, float width, Point2D* cut1, Point2D* cut2);
// The 1-based index of the bridge whose centre lies nearest the point (the
// first on a tie) and that centre; 0 when the line has no bridges.
int nearestBridge(const LineItem& line, Point2D point, Point2D* centre);
// The free stretch beside the nearest bridge (nick), on the point's side of
// it: its start and end (only the end for code 2, only the start for 1).
int bridgeStretchNearPoint(const LineItem& line, Point2D point, Point2D* start, Point2D* end);
int nickStretchNearPoint(const LineItem& line, Point2D point, Point2D* start, Point2D* end);
// The cut points for a new gap of the width centred on the picked point in
// the stretch of the code, for the kind of gap (bridge or nick).
int bridgeCutPoints(const LineItem& line, Point2D point, float width, Point2D stretchStart, Point2D stretchEnd,
                    int code, int kind, Point2D* cut1, Point2D* cut2);
// Moves the cut point out of the other kind's gaps, to the middle of the
// nearest free piece between the two points long enough; code -1 when none.
void keepCutPointClear(const LineItem& line, Point2D from, Point2D to, int kind, Point2D* cut, int* code);

}  // namespace engine
