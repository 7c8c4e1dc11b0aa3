#pragma once
// What the dragging tools show before their command runs: copies of the
// dragged items moved, turned, scaled, stretched, mirrored or repeated under
// the cursor, outlines of file windows and images, a rubber rectangle; the
// angle choices offered by the line or arc under the cursor; the file
// windows of a workspace grouped by file.
//
// Every list handed out is new and belongs to the caller.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"
#include "engine/scan/item_refs.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// Drag kinds.
enum DragKind : int32_t {
  kDragNone = 0,
  kDragMove = 1,
  kDragTurn = 2,
  kDragScale = 3,
  kDragStretchX = 4,
  kDragStretchY = 5,
  kDragLinearCopies = 6,
  kDragCircularCopies = 7,
  kDragMirrorX = 8,
  kDragMirrorY = 9,
  kDragTransform = 10,
  kDragCopy = 11,
  kDragMirrorBoth = 12,
};

// The drag information the selection tool keeps. Owns its items.
struct zdraginfo_tag {
  zdraginfo_tag() = default;
  ~zdraginfo_tag();
  zdraginfo_tag(const zdraginfo_tag&) = delete;
  zdraginfo_tag& operator=(const zdraginfo_tag&) = delete;
  Item* items = nullptr;
  int32_t kind = kDragNone;
  Point2D referencePoint;
  Point2D startPoint;
  float scaleBase = 0.0f;  // the distance that counts as scale 1 when stretching
  // Copies of kinds 6 and 7; for the mirrors, non-zero mirrors about the
  // start point and 0 mirrors and places at the cursor.
  int32_t count = 0;
  Point2D referenceDirection;  // unit vector, for turning
  uint8_t expandFlag = 1;
  Transform2D transform = identityTransform();  // kind 10
};

// Items none, kind 0, points (0, 0), scale base 0, expand flag 1, the
// identity transform.
void initDragInfo(zdraginfo_tag* drag);
// Frees the items; kind 0, points (0, 0), scale base 0 (the expand flag and
// the transform stay).
void resetDragInfo(zdraginfo_tag* drag);
// Kind 1 from the point, with copies of the list's items (sections entered;
// with the expand flag clear their SECTION and END items stay); for a list
// of kind 20 a straight line from the point to the second point follows.
void setDragItems(EngineContext* workspace, zdraginfo_tag* drag, const ItemList& list, Point2D point,
                  Point2D second);
// The dragged items as the drag to the cursor would leave them; null for
// kind 0 or an unknown kind. Texts come back as their plain pieces.
Item* dragFeedback(EngineContext* workspace, const zdraginfo_tag& drag, Point2D cursor);

// Every TEXT item of the list replaced in place by its plain pieces (left
// as they are without a workspace).
Item* explodeTexts(EngineContext* workspace, Item* list);
// Appends the rectangle of a file-window item (its start and end corners)
// as four lines of line type 20; nothing for other items.
void fileWindowOutline(const Item* item, Item** list);
// The same along an IMAGE item's four corner points.
void imageOutline(const Item* item, Item** list);
// Appends a straight line of line type 20; a length of 0 or less becomes the
// distance of the points.
void appendOutlineLine(float x1, float y1, float x2, float y2, float length, Item** list);
// Four lines of line type 1 numbered 100 to 400 from the first corner up (or
// down) to the second corner's y, across, back and home; the corners
// rounded with the radius when it is at least 0.005 and fits both sides.
Item* rubberRectangle(Point2D corner, Point2D opposite, float radius);

// An angle the tools offer: radians in [0, 2 pi), the position text that
// names it in commands, odd kinds along an item and even across it.
struct AngleChoice {
  float angle = 0.0f;
  std::string position;  // at most 132 characters
  int16_t kind = 0;
};
inline constexpr size_t kAngleTextLength = 132;
// Fills the table from the lines, arcs and construction items through the
// cursor: four directions per item, merged with those present; the number
// of entries.
int angleChoices(EngineContext* workspace, EngineView* view, Point2D cursor, AngleChoice* table, int capacity,
                 const std::string& angleText);

// The copies of the file windows of one file.
struct FileWindowGroup {
  int32_t fileNumber = 0;
  int32_t fileType = 0;
  ItemListPtr items;
};
// The file windows of the workspace for a request (1: file types below 5
// and 7; 2: file type 6), grouped by file number and type in the order the
// plot of the files needs.
std::vector<FileWindowGroup> collectFileWindows(EngineContext* workspace, int request);

}  // namespace engine
