#pragma once
// The sheet of a canvas layout part (type 4) drawn on the canvas: its part
// section "P<n>" in the parts container holds "EDGE" (item 1.00, the sheet's
// edge and margin lines) and "LAYOUT" (item 2.00, the placements).
//
// The edge follows the part's sheet settings: margins "STDR.P<n>.MARL",
// "MARR", "MART", "MARB" and style "STDR.P<n>.SSTYLE" (missing values 0).
// Style 0 draws the edge as a rectangle, 1 adds the margin rectangle, 2
// draws the margins as corner marks, 3 or more the edge as corner marks too.
// Edge lines have line type 98, margin lines 97.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;
struct ItemTreeNode;

inline constexpr int16_t kSheetEdgeLineType = 98;
inline constexpr int16_t kSheetMarginLineType = 97;

// The eight lines of the corner marks of the outer box: from each corner
// along its two sides, each reaching `reach` past the matching side of the
// inner box; in the order lower left (up, then along), lower right, upper
// right, upper left.
Item* cornerMarks(const BoundingBox& outer, const BoundingBox& inner, float reach, int16_t lineType);
// The edge and margin lines of part n's sheet for the box, by its style; the
// margin lines follow the edge lines.
Item* sheetOutline(EngineContext* workspace, int part, const BoundingBox& box);

// Part n's section in the parts container. Without a container one is made
// when containerName is given (a new layer of class 98 with that display
// name, unless 250 layers exist already); the part section is made when
// create is set (0.10 above the container's last item, at least 1.00). With
// recordUndo what is made is kept for undo as new.
ItemTreeNode* getPartSection(EngineContext* workspace, int part, const char* containerName, bool create,
                             bool recordUndo = false);

// Draws part n's sheet edge at the box. Without an "EDGE" the part section
// is emptied and the outline becomes its "EDGE" at 1.00; with one, the part
// section and its layer sections move by the shift (given, else from the old
// edge's lower left corner to the box's) and "EDGE" takes the new lines.
// With recordUndo the part section and the layer sections moved are kept for
// undo before and after. False when the part section cannot be made.
bool makeSheetEdge(EngineContext* workspace, int part, bool recordUndo, const BoundingBox& box,
                   const Point2D* shift = nullptr);

// Makes part n a layout part (type 4, kept for undo) whose sheet edge is the
// box, with a "LAYOUT" section at 2.00 when it has none.
bool makeLayoutPart(EngineContext* workspace, int part, bool recordUndo, const BoundingBox& box);

// After design part a (type 0 or 1) was transformed by t in place: on every
// layout part that places a, each placement's reference takes the inverse of
// t first, so that the placed copy keeps its place on the sheet, and the
// placement's box is measured again from a's outline (made again, with the
// box as fallback). With recordUndo each layout part section changed is kept
// for undo before and after.
void followPartTransform(EngineContext* workspace, int part, const Transform2D& t, bool recordUndo);

}  // namespace engine
