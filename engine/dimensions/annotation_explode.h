#pragma once
// Exploding annotations for output: devices, the fold model and item scans
// that cannot draw annotation items get them as plain pieces. A TEXT item
// becomes one TEXT item per line and markup piece (engine/dimensions/
// text_lines), an ARROW item its shaft and a drawn arrowhead, a dimension its
// lines, heads and text. For devices that fill and stroke, the pieces are
// grouped into fill and stroke groups: SECTION items of class 1000 + n with a
// fill mode, each run closed by an END item.
//
// Ownership: both entry points take the item. An exploded item is freed once
// its pieces are made; an item passed through is the only element of *out
// (next cleared). *out is always set and owned by the caller. The answer is 0
// once the item was exploded, else the item's kind (kinds above 11 are left
// with the caller and *out is empty).
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct EngineContext;
struct EngineView;

// Pens of line pieces.
enum PenRole : int16_t { kPlainPen = 0, kOutlineHeadPen = 1, kFilledHeadPen = 2 };

// Fill modes of the groups.
inline constexpr int16_t kFillFilled = 10;
inline constexpr int16_t kFillHeadOutlines = 5;
inline constexpr int16_t kFillStrokedLines = 1;
// The END item that closes a text group carries this number.
inline constexpr int16_t kTextGroupEndNumber = 2999;

// Modes of explodeItemForPlot: plain pieces; arrows and dimensions in stroke
// groups; as 1 with texts in text groups as well.
enum ExplodeMode : int32_t { kExplodePlain = 0, kExplodeStrokeGroups = 1, kExplodeTextGroups = 2 };

// The general explosion for scans and copies: arrowheads outlined, width 0.
// keepArrows passes ARROW items on unchanged and asks dimensions for ARROW
// items in place of lines and drawn heads.
int32_t explodeItem(EngineContext* workspace, EngineView* view, bool keepArrows, Item* item, Item** out);
// The explosion for plotting and the fold model: heads of styles 8 and above
// filled, arrows with their own width and dimensions with their stroke
// width; pieces grouped by the mode, groups of class from classCode.
int32_t explodeItemForPlot(EngineContext* workspace, EngineView* view, Item* item, int32_t mode,
                           int16_t classCode, Item** out);

// Dimensions are exploded by the dimension explosion of the services the
// workspace runs with (runningServices, engine/context/engine_services.h);
// without one a dimension is passed through unexploded.

// The shaft of the arrow and, when its head is longer than 0.1, the head;
// the arrow is freed.
void explodeArrowItem(ArrowItem* arrow, bool filled, float width, Item** out);
// The pieces of an arrowhead with its tip at tip, pointing along the unit
// direction, appended to *out: first side, blunt-tip piece, second side,
// base. Styles 0..7 are outlines; 8 and above are filled when asked.
void makeArrowHead(Point2D tip, Point2D direction, float size, int16_t style, bool filled, bool firstSide,
                   float width, int16_t lineType, Item** out);
// For closed heads (styles above 7 or with the bit of value 2): the shaft
// ends where it crosses the head's base (the last element of headList), or
// reaches into a filled head; unchanged without exactly one crossing.
void trimShaftAtHead(int16_t style, SegmentGeom& shaft, const Item* headList);

// The class of the groups made for a class code: 1000 + code % 1000, or 1000
// for 991 and for codes with the top bit set.
int16_t strokeGroupClass(int16_t classCode);

}  // namespace engine
