#pragma once
// The crease-end paths of the counter-plate (CP) mode: for every stretch of
// a loop that runs inside a channel's rounded outline a short tool path
// (line type 102) is taken out of a copy of the loop, joined with its
// neighbours across small turn-backs, trimmed where it meets a channel item,
// shaped at its ends and moved sideways. Distances come from the CP
// settings (cp_settings.h); with every setting 0 there are no channels and
// so no paths.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct ItemTreeNode;

// Marks on the items of a path while it is shaped.
inline constexpr int16_t kPathCutMark = 0;     // the cut place left by trimPathAtChannel
inline constexpr int16_t kPathDropFront = 20;  // items no channel holds, at the front
inline constexpr int16_t kPathDropBack = 21;   // and at the back
inline constexpr int16_t kTurnBackAtCut = 50;  // the two items of a marked turn-back
inline constexpr int16_t kTurnBackItem = 60;
inline constexpr int16_t kPathEndMark = 30;  // end marks of shapePathStart
inline constexpr int16_t kPathEndStart = 31;

// One crease-end path (its own free list).
struct CreaseEndPath {
  CreaseEndPath() = default;
  CreaseEndPath(const CreaseEndPath&) = delete;
  CreaseEndPath& operator=(const CreaseEndPath&) = delete;
  Item* items = nullptr;      // the path (owned)
  Item* firstCopy = nullptr;  // a copy of its first item when it was made
  Item* lastCopy = nullptr;   // a reversed copy of its last item (its start is the path's end)
  Point2D start;
  Point2D end;
  uint8_t turnBack = 0;
  CreaseEndPath* next = nullptr;
};

CreaseEndPath* newCreaseEndPath();
// Frees the records' lists and copies and returns them to their list.
void freeCreaseEndPaths(CreaseEndPath** first);

// The chain of crease-end paths of one loop (null when the loop runs through
// no channel outline); t1 is the tree over the design copy, tc the tree over
// the channel items.
void creaseEndPaths(const ItemTreeNode* t1, const ItemTreeNode* tc, const Item* loop, CreaseEndPath** out);

// Cuts the path at its first point within g of an end of a channel item
// (line type 0 at the cut); found and the hit item when it did.
void trimPathAtChannel(Item** path, const Item* channels, float g, bool* found, Item** hit);
// Marks the leading items (20) and the trailing items (21) that no channel
// item holds.
void markPathEnds(CreaseEndPath& path, const Item* channels, float r);
// Copies of the channel items that reach the path's cut, each running along
// the path.
void clipPathAtChannels(Item** path, const Item* channels, float g, Item** hits, float r);
// 1, with the two items marked 50 or 60, when the path turns back by a half
// turn at a channel end with channel directions on both sides; else 0.
int findPathTurnBack(Item* path, const Item* channels);
// Widens a marked turn-back into an end of the end width.
void shapePathEnd(CreaseEndPath& path, int side);
// Trims the start of the path to half of its first marked item and rounds it.
void shapePathStart(CreaseEndPath& path, bool flag);
// Moves the path sideways by minus the end-path offset.
void offsetCreaseEndPath(CreaseEndPath& path);

// Reshapes one end of the path against the best of the hits (copies of the
// channel items near its cut): reach g, tool radius r, side 0 or 1.
void cpFitPathToHits(CreaseEndPath& path, const Item* hits, float g, float r, int side);
// The point of the items (from the first, while their line type is not 0)
// lying farthest along the segment; arcs count their points at the angle
// and the angle plus pi.
void cpFarthestPoint(Item* from, const SegmentGeom& segment, float angle, Point2D* point, float* distance,
                     Item** item);

}  // namespace engine
