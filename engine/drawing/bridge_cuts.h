#pragma once
// Bridges of cutting lines as output geometry: a bridged line becomes the
// pieces between its gaps, with the notch shapes its bridge shape code asks
// for; corner bridges become tangent corners. Also here: the gap cut across
// the pieces of a patterned line and the fillet arc between two segments.
//
// The shape code is the layout's side code, the notch depth of codes 30 and
// above its nick width, and its nick side flips the marks. Every piece made
// here is a new item owned by the list it is appended to; the source line is
// never changed.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct EngineContext;
struct LineTypeEntry;

// Output modes of explodeLineBridges: 0 gives shapes line type 0 and pen 0,
// -2 also emits an item over every plain gap; any other keeps the line's.
constexpr int kBridgeShapesUntyped = 0;
constexpr int kBridgeGapItems = -2;

// Flags of cutBridgeGaps.
constexpr int kCutOrdinaryBridges = 1;
constexpr int kCutEndBridges = 2;

// Appends the pieces of the line between its bridges, with notch shapes
// widened by extraWidth, to out. A line without bridges gives a copy of
// itself without them; mode 4 lines give their corner pieces.
void explodeLineBridges(const LineItem& line, int mode, float extraWidth, Item** out);
void explodeLineBridgesPlain(const LineItem& line, int mode, Item** out);
// Replaces every bridged line of the list by its pieces; a closed list is
// then turned to start after its last break. Whether any line had bridges.
bool explodeBridgesOfList(float extraWidth, Item** list);
// Cuts the lines of the list at their selected bridges (flags above; the
// bridges of reserved line types that reach over an end of their line,
// widened by 0.005 x, are end bridges). User line types are resolved
// through the entry when given, else through the workspace. Whether any line
// was split.
bool cutBridgeGaps(EngineContext* workspace, const LineTypeEntry* entry, float x, int flags, Item** list);
// The straight pieces of a corner bridge on an arc of at most half a turn:
// the tangent corner (two tangents, three above 120 degrees) and the chord.
Item* makeCornerBridgePieces(const LineItem& line, int mode);
// Removes what lies within a rectangle width long and 120 across centred on
// the point at position along the segment from the pieces of the list.
void cutGapAcrossPieces(const SegmentGeom& segment, float position, float width, Item** list);
// Shortens the first segment's end and the second's start by the fillet's
// tangent length and gives the arc of the radius between them. False (and
// nothing changed) for short or parallel segments or when the fillet does
// not fit.
bool joinSegmentsByArc(SegmentGeom& first, SegmentGeom& second, float radius, SegmentGeom& arc);

}  // namespace engine
