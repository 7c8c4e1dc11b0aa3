#pragma once
// The engine's side of the selection tool's drags: which handle of a box the
// pointer stands on, which window a selection is, the items inside a window
// that follow its resize, and the group drag that moves a selection or scales
// it about the handle opposite the one grabbed, with its command text.
//
// A window is an instruction panel (a section of class 910 with its child
// sections "BORDER", "WSIZE" and "GEOM") or a file-window item of file type
// 9. The records belong to the caller (the selection tool); the item lists
// they hold are released only by endWindowDrag and endGroupDrag (or when the
// record goes).
//
// Handle codes: 1 inside, 2 left edge, 3 right edge, 4 top edge, 5 bottom
// edge, 6 lower-left, 7 lower-right, 8 upper-left, 9 upper-right corner. The
// command language numbers a box's handle points otherwise (HANDLE: 1 top
// left .. 9 bottom right, 5 the centre).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;
struct ItemTreeNode;

inline constexpr int16_t kWindowSectionClass = 910;
inline constexpr int32_t kWindowFileType = 9;

// The width of the band along an edge that grabs it, for a box of that
// half-extent: 0.75 tolerance from four tolerances up, an eighth of the
// half-extent below two, (half-extent - 2 tolerance) / 4 + tolerance / 4 in
// between.
float gripSize(float tolerance, float halfExtent);

// The handle of the box at the point: on a vertical edge when the point lies
// less than the tolerance outside the nearer vertical edge and less than the
// grip size inside it (likewise for horizontal edges); both make a corner.
int handleAt(const BoundingBox& box, Point2D point, float tolerance);

// The band test of a window's box: 0 outside the box grown by the tolerance;
// inside, the corners and edges by the grip bands, else 1.
int windowBoxHandle(const BoundingBox& box, Point2D point, float tolerance);

// The window a selection is. For a window section, section is its node and
// holder the section that holds it; for a file-window item, holder and
// number name the item. The box is in design coordinates.
struct SelectionWindow {
  ItemTreeNode* section = nullptr;
  SectionCursor holder;
  int16_t number = 0;
  bool item = false;
  BoundingBox box;
  std::array<float, 4> margins{};  // a file-window item's four margins
  int32_t fileNumber = 0;          // a file-window item's file number
  bool found() const { return section != nullptr || item; }
};

// The windows of one sort (file-window items of file type 9, or sections of
// class 910, with nested ones only when asked) under the view's filter (with
// no view the section classes 0..2, 5 and 100 up) whose boxes meet the box
// widened by 0.005, in walk order.
std::vector<SelectionWindow> windowCandidates(EngineContext* workspace, EngineView* view, bool items,
                                              const BoundingBox& box, bool nested = false);


// The sections of class 910 that the selection holds (a class search under
// the view's filter): the count and the last one found. Without any, the
// file-window items of file type 9 among the selection's items: their count
// and the last one. False (count 0) when there is neither.
bool findSelectionWindow(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                         int* count, SelectionWindow* out);

// The handle of the selection's window (or of the given box) at the point: 0
// outside the box grown by the tolerance, or inside the bands when the point
// picks items of which none belongs to the selection.
int windowHandleAt(EngineContext* workspace, EngineView* view, const ItemListEntry* selection, Point2D point,
                   float tolerance, const BoundingBox* given);
// Whether the point lies in the box (the given one, else the selection's
// window's; false without a window) grown by the tolerance.
bool pointInWindowBox(EngineContext* workspace, EngineView* view, const ItemListEntry* selection, Point2D point,
                      bool useGiven, const BoundingBox& given, float tolerance);

// Among the sections of class 910 (the view's filter, or with no view the
// section classes 0..2, 5 and 100 up), the one of smallest width + height
// that holds the centre of the box (0.005 margin), is not the node itself
// and holds the box strictly on all four sides; null when none.
ItemTreeNode* innermostWindowAround(EngineContext* workspace, EngineView* view, const ItemTreeNode* node,
                                    const BoundingBox& box);

// The number that follows "WSIZE" in the name of the section's first child
// section whose name begins with "WSIZE"; 0 when there is none or no number
// follows.
int windowSizeNumber(EngineContext* workspace, ItemTreeNode* section);

// The dependent-item lists of a window drag, in record order.
enum DependentList : int {
  kMovedWithWindow = 0,  // also DCENXY
  kDependentToY,         // DTOY
  kDependentThruY,       // DTHRUY
  kDependentThruXY,      // DTHRUXY
  kDependentCenX,        // DCENX
  kDependentToX,         // DTOX
  kDependentThruX,       // DTHRUX
  kDependentCenY,        // DCENY
  kDependentListCount
};

// A window drag from the button press to the command. Owns its lists.
struct WindowDragInfo {
  WindowDragInfo() = default;
  ~WindowDragInfo();
  WindowDragInfo(const WindowDragInfo&) = delete;
  WindowDragInfo& operator=(const WindowDragInfo&) = delete;
  Point2D start;
  uint8_t itemFlag = 0;  // the window is a file-window item
  int32_t handle = 0;
  std::array<ItemListEntry*, kDependentListCount> dependents{};
  float step = 0.0f;
  float tolerance = 0.0f;
  float gapX = 0.0f;
  float gapY = 0.0f;
  SelectionWindow window;
};

// 1 when the selection is a window and the drag starts (the record filled,
// the dependent items of a window section classified, the view's drag flag
// set); 0 otherwise.
int beginWindowDrag(EngineContext* workspace, EngineView* view, const ItemListEntry* selection, Point2D point,
                    float tolerance, float step, float gapX, float gapY, WindowDragInfo* record);
// Sorts the items inside the window section into the record's lists by how
// they follow a resize by the record's handle (nothing without a "WSIZE"
// child).
void classifyWindowContents(EngineContext* workspace, EngineView* view, WindowDragInfo* record);
// Releases the eight lists and clears the view's drag flag.
void endWindowDrag(EngineView* view, WindowDragInfo* record);

// A group drag: a move by handle 1, else a scale about the anchor.
struct GroupDragInfo {
  GroupDragInfo() = default;
  ~GroupDragInfo();
  GroupDragInfo(const GroupDragInfo&) = delete;
  GroupDragInfo& operator=(const GroupDragInfo&) = delete;
  Point2D start;
  int32_t handle = 0;
  Point2D anchor;  // the handle opposite the grabbed one
  Point2D grab;    // the grabbed handle's position
  float tolerance = 0.0f;
  BoundingBox box;
  const ItemListEntry* selection = nullptr;  // not owned
  Item* feedback = nullptr;                  // owned
};

// 1 when the drag starts; 0 for no selection.
int beginGroupDrag(EngineContext* workspace, EngineView* view, const ItemListEntry* selection, Point2D point,
                   float tolerance, GroupDragInfo* record);
// The drag to the cursor: the command text ("TRANS ... GROUP SCALE ...
// ABOUT HANDLE(...)" or "TRANS ... GROUP BY x,y") and the moved or scaled
// feedback, each where asked.
void groupDragCommand(EngineContext* workspace, EngineView* view, Point2D cursor, float tolerance,
                      GroupDragInfo* record, std::string* text, Item** feedback);
// The scale of a drag by a handle: the cursor's distance from the anchor
// over the larger of 3 tolerances and the grabbed handle's distance.
float groupScaleFactor(Point2D cursor, Point2D anchor, Point2D grab, float tolerance);
// Frees the feedback and clears the view's drag flag (when there was any).
void endGroupDrag(EngineView* view, GroupDragInfo* record);

// Whether the selection is dragged as a group with handles: no structure
// lines, no part of a window, at least one graphics group, annotation or
// graphics line; the box of all its items.
bool selectionHasHandleBox(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                           BoundingBox* box);

// Walks the layer's section up to its first window (a class-910 section or a
// file-window item of file type 9): whether there is one, or with ask911
// whether a section of class 911 came before the walk stopped.
bool layerHasWindow(EngineContext* workspace, int layer, bool ask911);

// A length in command text: "%7.5f" in millimetre workspaces, "%8.6f" of the
// length over the unit scale when that is above 1; trailing zeros and a bare
// point cut; "0" for sizes below 0.005 (or below 4e-7 once divided).
std::string commandLengthText(float value, float unitScale);

}  // namespace engine
