#pragma once
// The record a snap hands back to the drawing tools and the reference
// expressions that name a snapped point: the kinds of snapped point, the
// text written for each ("START(:S,3)", "INTER((:S,3),(:S,4))",
// "COORD(10.0000*#M,20.0000*#M)"), the reference of one candidate item and
// the plain coordinate form used when a reference would name nothing.
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/context/cursor.h"

namespace engine {

struct EngineContext;

// Longest reference or expression text of a snap, in characters (the
// record's fields hold 4,103 and 4,099 characters with the terminator).
inline constexpr size_t kSnapReferenceLimit = 4102;
inline constexpr size_t kSnapExpressionLimit = 4098;

// What a snap found. Move-only: while hasItem is set the record owns the
// copy of the snapped item.
struct SnapResult {
  ItemPtr item;                 // a copy of the snapped item, in design coordinates
  uint8_t hasItem = 0;          // the snap is on an item
  std::string itemReference;    // "(<path>,<number>)" of the snapped item
  SectionCursor sectionCursor;  // the section of the snapped item
  float x = 0.0f;               // the snapped point in design coordinates
  float y = 0.0f;
  uint8_t hasExpression = 0;    // a snap point (or a fallback coordinate) was found
  std::string expression;       // the reference expression of the point
  int32_t warningKind = 0;      // tool layer of the snapped item, 0 for none
};

// The kind of a snapped point.
enum SnapKind : int {
  kSnapNone = 0,
  kSnapStart = 1,
  kSnapEnd = 2,
  kSnapMiddle = 3,
  kSnapCrossing = 4,
  kSnapCrossingLeft = 5,
  kSnapCrossingRight = 6,
  kSnapCoordinate = 9,
  kSnapRadialRight = 10,
  kSnapRadialTop = 11,
  kSnapRadialLeft = 12,
  kSnapRadialBottom = 13,
  kSnapCentre = 14,
  kSnapCorner = 15,
  kSnapControl1 = 16,
  kSnapControl2 = 17,
  kSnapHandle1 = 18,  // handle points 1..9: kinds 18..26
  kSnapHandle9 = 26,
};

// One candidate of a snap: the section that holds the item, the
// candidate's own copy of the item, and for a candidate made from an
// alignment hint the hint's text (fromHint set).
struct SnapCandidate {
  SectionCursor cursor;
  ItemPtr item;
  bool fromHint = false;
  std::string hintText;
  float distance = 0.0f;  // full distance from the pointer when collected
};

// The reference of one candidate: "(<path>,<number>)", or the hint's text
// for a hint candidate. With the V-notch flag an offset copy along a
// V-notch line type (mark 2) has ".VN" after its path.
std::string writeCandidateReference(const SnapCandidate& candidate, bool vNotch);

// The expression of a snapped point of the kind, from the first and (kinds
// 4..6) the second candidate. The workspace is read for the unit factor of
// the coordinate form and the inner corners of framed file windows; null
// writes the plain forms.
std::string writePointReference(const EngineContext* workspace, Point2D point, const SnapCandidate* first,
                                const SnapCandidate* second, int kind, bool vNotch);

// "(XORD<x>,YORD<y>)" from a "CONX(" and a "CONY(" reference in either
// order; false (nothing written) otherwise.
bool combineAlignmentReferences(const std::string& a, const std::string& b, std::string* out);

// A found result whose expression holds no coordinate form becomes the plain
// coordinates of its point and loses its item (the snapped item lies in the
// current canvas part).
void rewriteAsCoordinates(const EngineContext* workspace, SnapResult* result);

// The "COORD(" form of a point in the workspace's units.
std::string coordinateExpression(const EngineContext* workspace, Point2D point);

}  // namespace engine
