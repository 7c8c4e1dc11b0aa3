#pragma once
// Layout helpers of dimensions: the arrow unit and arrow length that follow
// from the text size and head-size class, where a DISTANCE text stands off
// its line and the leader that then joins it to the line, the text position
// on such a leader, and keeping an extension line's outer end off its line
// end. The explosion for output reads the layout through these.
#include <array>
#include <string>
#include <string_view>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct ItemTreeNode;

struct EngineContext;
struct SectionCursor;

// The arrow unit: the text size scaled by the head-size class.
float dimensionArrowUnit(const DimensionItem& dim);
// The arrow length: 2.2 arrow units.
float dimensionArrowLength(const DimensionItem& dim);

// Only for DISTANCE: the text position lies farther than half the text
// height from the line through points 1 and 2.
bool isTextOffLine(const DimensionItem& dim);
// Half the text block's extent along point 1 to point 2; 0 when the text's
// justification is a corner one.
float halfTextAlongLine(const DimensionItem& dim);
// Where a DISTANCE text goes on a 45 degree leader from the middle of the
// line when an arrow stands outside (some extent negative); the middle of
// the line (moved on by c for text placement 0) otherwise. c: half the
// text's extent along the line.
Point2D leaderTextPosition(const DimensionItem& dim, Point2D anchor, float c);
// For a DISTANCE text off its line: three line items (the dimension line,
// the leader from its middle toward the text, the shoulder beside the text)
// in the font's line type (20 for fonts above 40); null otherwise. The
// caller owns the list.
Item* distanceLeaderItems(const DimensionItem& dim);
// Moves point along the unit direction so that its offset from base along it
// is at least length, keeping its side.
void enforceMinimumOffset(Point2D base, Point2D direction, float length, Point2D& point);

// Layout modes: 0 a change of an existing dimension with the options of the
// current command, 1 a new dimension from a dimension command, 2 a refresh
// before output (no options), 3 after a transform.
inline constexpr int kLayoutChange = 0;
inline constexpr int kLayoutNew = 1;
inline constexpr int kLayoutRefresh = 2;
inline constexpr int kLayoutTransformed = 3;

// What the current command says about a dimension's layout: which of its
// options were given and their values, already converted (lengths and points
// in design units, angles in radians).
struct DimensionLayoutOptions {
  bool position = false;  // POSition: the text position
  Point2D positionPoint{};
  bool extend = false;  // EXTend: the dimension line (or the leader) through a point
  Point2D extendPoint{};
  bool at = false;  // AT: a radius's leader direction
  float atAngle = 0.0f;
  bool reverse = false;  // REVerse: a text that does not fit goes beyond the other end
  bool keep = false;     // KEEp
  bool dn = false;       // DN: a text put outside goes onto a shoulder leader
  bool update = false;   // UPDate: measure again in the workspace's unit
  bool parallel = false;  // PARALLEL: the text along the dimension line
  bool extLen = false;    // EXTLEN: the extension length
  float extLenValue = 0.0f;
  bool extGap = false;  // EXTGAP: the extension gap
  float extGapValue = 0.0f;
  bool itemRef = false;  // ITEMREF
  std::string itemRefText;
  bool unitType = false;  // UNITTYPE
  int16_t unitTypeValue = 0;
  bool format = false;  // FORmat: a packed number format; 32767 unset
  int16_t formatValue = 0;
  bool format2 = false;  // FORMAT2
  int16_t format2Value = 0;
  bool dimRound = false;  // DIMROUND; negative: the plain value
  float dimRoundValue = 0.0f;
  bool rdSuffix = false;  // RDSUFFIX
  int16_t rdSuffixValue = 0;
  bool font = false;  // FONt: the font found or added
  int16_t fontNumber = 0;
  bool size = false;  // SIZe
  float sizeValue = 0.0f;
  bool headSize = false;  // HEADSIZE
  int16_t headSizeValue = 0;
  bool orient = false;  // ORIent
  float orientValue = 0.0f;
  bool slant = false;  // SLAnt
  float slantValue = 0.0f;
  bool text = false;  // TEXt
  std::string textValue;
  bool postype = false;  // POSTYPE
  int16_t postypeValue = 0;
  bool tolerance = false;  // TOLerance: one or two values
  int toleranceValues = 0;
  std::array<float, 2> toleranceValue{};
  bool strokeWidth = false;  // SWIDth
  float strokeWidthValue = 0.0f;
  bool headType = false;  // HEADTYPE
  int16_t headTypeValue = 0;
  // Every option given is EXTend, POSition or SIZe (or none is given).
  bool onlyPlacement = true;
};

// The current command's options come from the engine's services
// (DimensionOptionReader, engine/context/engine_services.h).

// Lays the dimension out in place; false with the status set when the
// layout is impossible: "UIDINV" more than 6 decimals, "UICZER" arrows too
// small (not on a refresh), "UITBUF" text too long, the option getters'
// statuses, "UITOVL" / "UIAOVL" a text that does not fit where it was put,
// "UIRCEN" an arc or leader too close to its centre, "UIRSML" a radius too
// small for its arrows. While the workspace is being rebuilt those layout
// problems are marked in the view and a usable layout is taken instead.
// The options are taken only outside a refresh and while no device plot
// runs; a DISTANCE takes EXTLEN and EXTGAP always and EXTend, POSition,
// REVerse, KEEp and DN whenever no device plot runs. firstEndPlain /
// secondEndPlain: no geometry to extend from at that end. fontName: on a
// copy into another workspace, the system face the dimension's font becomes.
bool layoutDimension(EngineContext* workspace, DimensionItem& dim, int mode, bool extensionUpdate,
                     bool firstEndPlain, bool secondEndPlain, const SectionCursor* detailSection = nullptr,
                     std::string_view fontName = {});
// The same with the options given instead of read.
bool layoutDimensionWith(EngineContext* workspace, DimensionItem& dim, int mode,
                         const DimensionLayoutOptions& options, bool extensionUpdate, bool firstEndPlain,
                         bool secondEndPlain, const SectionCursor* detailSection = nullptr,
                         std::string_view fontName = {});

// DISTANCE: the options as flags, then placeDistanceDimension.
void layoutDistanceDimension(EngineContext* workspace, Point2D reference, DimensionItem& dim, int mode,
                             bool centreText, bool extensionUpdate, bool firstEndPlain, bool secondEndPlain,
                             const DimensionLayoutOptions& options);
// DISTANCE: the line through the reference point when lineThrough or extend
// is set, the text centred or put outside, DN's shoulder leader, extension
// lines of the extension mode (0 as they are, 1 new, 2 EXTLEN, 3 EXTGAP).
void placeDistanceDimension(EngineContext* workspace, Point2D reference, DimensionItem& dim, int mode,
                            bool centreText, bool firstEndPlain, bool secondEndPlain, int extensionMode,
                            float extensionLength, bool& lineThrough, bool& extend, bool reverse,
                            bool& leader, bool postypeGiven, const DimensionLayoutOptions& options);
// ANGLE: the arc through the reference point (position or extend flag), the
// sector chosen by it, the text on the arc or outside its ends.
bool layoutAngleDimension(EngineContext* workspace, int16_t font, Point2D reference, DimensionItem& dim,
                          int mode, bool centreText, bool firstEndPlain, bool secondEndPlain,
                          int extensionMode, float extensionLength, bool& position, bool& extend,
                          const DimensionLayoutOptions& options);
// The reference point picks one of the four angles between the two legs:
// leg 1, leg 2 or both are turned through the vertex; with one leg turned
// the value becomes the supplement and the text is measured again.
void chooseAngleSector(EngineContext* workspace, Point2D reference, DimensionItem& dim, Point2D vertex);
// RADIUS and DIAMETER: a leader from the centre or from outside the arc,
// through the reference point with the leader point flag, the text at the
// position with the position flag.
bool layoutRadiusDimension(EngineContext* workspace, Point2D reference, DimensionItem& dim, bool& position,
                           bool& leaderPoint);

// The measuring scale of a detail section (class 905): the size (width plus
// height) of its sub-section "C" over that of "D"; 1 when either is missing
// or "C" has no size.
float detailScale(const ItemTreeNode* detail);
// The detail scale of the first detail at or above the section; 1 when none.
float detailMeasureScale(const ItemTreeNode* section);
// The measuring scale ITEMREF gives ("(<section>,<number>)" or a section
// name): that of the first detail at or above the section; else, and when
// the section cannot be found (no status is left) or the text is longer than
// 255 characters, the workspace's measure scale.
float itemRefMeasureScale(EngineContext* workspace, std::string_view itemRef);

// A problem of a layout during a rebuild: a zero-length line of line type
// kind at the point, added to the current view's markers; the workspace's
// marker flag is set.
void markLayoutProblem(EngineContext* workspace, int16_t kind, Point2D point);
// The dimension's unit of display: the workspace's dimension unit when
// positive, else its unit factor (1 without a workspace).
float dimensionUnitScale(const EngineContext* workspace);
// The plain value: no rounding, no text, at least 2 decimals (3 in inches),
// fraction letters as "F".
void normaliseDimensionFormat(const EngineContext* workspace, DimensionItem& dim);

// The gap kept between an extension line and the geometry: EXTGAP; half the
// text size with EXTLEN; else the workspace's default; half the text size
// when that is below 0.005.
float extensionGap(const EngineContext* workspace, float textSize);
float extensionGap(const EngineContext* workspace, float textSize, const DimensionLayoutOptions& options);
// A radius or diameter drawn from its centre along the unit direction d with
// radius r: the text projected onto the radial line through point 2, point 1
// on the far side and the runs beside the text.
void layoutRadiusFromCentre(DimensionItem& dim, Point2D d, float r);

}  // namespace engine
