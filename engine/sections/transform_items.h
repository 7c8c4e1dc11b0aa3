#pragma once
// Applying a transform to items of every kind, keeping each kind's rules:
// arcs and arrows flip their sweep under a mirror, texts stay readable (a
// mirrored text keeps a positive size and mirrors its justification), file
// windows keep their corners ordered and turn their anchor and orientation,
// and a line's bridges follow the line.
#include "engine/base/item.h"
#include "engine/geometry/transform.h"

namespace engine {

struct EngineContext;

// Applies the transform to the item in place, by kind. END and unknown kinds
// are left alone.
void transformItem(const Transform2D& t, Item* item);
// transformItem on every item of the list, in list order.
void transformItemList(const Transform2D& t, Item* list);

// Maps a line's ends (and an arc's centre), flips a mirrored arc's sweep and
// the line's bridge sides, and lays the bridges out again when the length
// changed.
void transformLineItem(const Transform2D& t, LineItem& line);
// As transformLineItem with every point mapped back by untransformPoint; items
// of other kinds are left alone.
void untransformLine(const Transform2D& t, Item* item);
// The destination's geometry becomes the source's under a transform of a
// known class k: 0 nothing, 1 translation, 2 diagonal, 3 axis swap, 4 full;
// s is the transform's scale. A line's length is the distance of its new
// ends, an arc's its new radius (times s) times its sweep. With keepBridges
// the bridge layout is scaled by s, otherwise it is laid out again when s is
// not 1.
void transformLineInto(const LineItem& source, const Transform2D& t, int k, float s,
                       bool keepBridges, LineItem& dest);
// A text placement under the transform: the size turns negative under a
// mirror; an axis-aligned unequal scale takes the text size that still fits.
void transformTextPlacement(const TextPlacement& source, const Transform2D& t,
                            TextPlacement& dest);
// Corners reordered to lower-left and upper-right; anchor and orientation
// turned by the transform's quarter turns; margins and lengths scaled.
void transformFileWindow(const Transform2D& t, FileWinItem& window);

// Copies number, type, justification, placement, expand, widthScale and
// fileNumber, and duplicates the three texts (the destination's own are freed).
void copyTextBody(const TextItem& source, TextItem& dest);

// Moves every item of the list by (x, y); returns the list.
Item* translateItemList(Item* list, float x, float y);
// Turns the ends (and arc centres) of every line item of the list about the
// origin; lengths and sweeps stay.
void rotateLineList(float angle, Item* list);

// A dimension under a transform. Defined with the dimension texts
// (engine/dimensions/transform_dimensions.cpp): a transformed dimension may be
// measured and its text placed again, which needs the text placement and the
// extension-line search above the section tree.
// The destination takes the source's dimension fields with the four defining
// points mapped, the offsets and a positive width scaled and the value text's
// placement transformed (its size kept positive). With a workspace, the
// dimension is measured again when asked or when the transform scales the
// axes unequally. When the current view keeps texts readable, the value
// text is then turned upright. Source and destination may be the same item.
void transformDimension(EngineContext* workspace, bool remeasure, const DimensionItem& source,
                        const Transform2D& t, DimensionItem& dest);

}  // namespace engine
