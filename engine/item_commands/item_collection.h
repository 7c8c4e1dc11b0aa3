#pragma once
// Taking the items of a command for copying or moving: each item list of the
// command (a section and a first and last item number), or without one the
// whole current section, is walked through the placement transform and copied,
// section by section, into a list of copies that the command handler then
// inserts where it belongs. The copies are numbered from the first number of
// their list with a step that fits them before the last number; a move-like
// command then deletes the source range.
//
// Conversions on the way: with STRetch an arc becomes a chain of lines (a
// stretched arc is no longer circular); with FONt a text becomes the strokes
// of its characters in a section of class 1000 named "CHAR" and its place;
// with CONVQN5 images and file windows are left out, Beziers become arcs
// within the tolerance (GAP) and lines of user line types become the pieces
// of their pattern; with JOIN across a pure mirror, a line leaving the
// mirror axis at a right angle is not copied but its source is stretched
// across the axis to the copy's far end.
// With STROKE texts, arrows and dimensions become their plain pieces in a
// section "G" of class 1000 in their place, as a scan strokes annotations.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/context/cursor.h"
#include "engine/geometry/item_list.h"
#include "engine/session/engine_globals.h"

namespace engine {

struct ItemScan;

// One item list of the command and the copies taken from it.
struct ItemListSelection {
  int32_t reserved = 0;
  ItemListPtr copies;   // owned; freed with the selection
  int16_t index = 0;    // 0: the whole current section, else 1..n
  int16_t first = 0;    // first item number of the list
  int16_t last = 0;     // last item number of the list
};

// How the items of a list are taken: 0 through the command's filter (a
// section reached through a placement warns "WILNON"), 1 as one range of
// numbers with every item passing, 2 item by item as they stand (each
// followed by an END).
enum CollectMode : int { kCollectFiltered = 0, kCollectRange = 1, kCollectEach = 2 };

// The working record of one collectItems call.
struct CollectContext {
  SectionCursor cursor;
  bool rangeMode = false;
  ItemListSelection* selection = nullptr;
  ItemScan* scan = nullptr;
  int32_t reserved = 0;
  bool regroup = false;
  int16_t sectionClass = 0;
  bool font = false;
  bool stroke = false;
  bool convert = false;
  bool keepWrapper = false;
  bool mirroring = false;
  bool widths = false;
  bool stretch = false;
  bool wholeSection = false;
  bool bevelOnly = false;
  int32_t joinMirrorMode = 0;
  Point2D mirrorAxis{0.0f, 0.0f};
  float tolerance = 0.0635f;
  int16_t bridgeCount = 0;
  float width = 0.0f;
  bool keepNumbers = false;
  bool numberIntoRange = true;  // cleared when a wrapper is kept
  Item* pending = nullptr;      // an item taken from the walk and not yet used
  Transform2D transform = identityTransform();  // the collection's placement
  std::vector<Item*> feed;      // made items handed on before the walk's next
  size_t fed = 0;
  // Numbers of the stored sections the walk is inside, below the cursor's
  // section (-1 for one that is not stored there, e.g. an opened external).
  std::vector<int16_t> sourceSections;
};

// The item lists of the command (the texts of its leading argument; none
// means the whole current section, taken once with index 0). The count of
// lists, or 0 after a failure, when every list built so far is freed.
int findItemLists(EngineGlobals& g, bool keepNumbers, int mode, const Transform2D& transform,
                  std::vector<ItemListSelection>& out);
// One list: its numbers, the walk and, for commands other than COPYC, COPYD,
// DUPlicate and ZUVAzedi, the deletion of the source range afterwards.
[[nodiscard]] bool collectItemList(EngineGlobals& g, bool keepNumbers, int mode, int index,
                                   const Transform2D& transform, ItemListSelection& selection);
// The copies of the chosen items of the cursor's section through the
// transform, into the selection's list.
[[nodiscard]] bool collectItems(EngineGlobals& g, const SectionCursor& cursor, bool wholeSection, bool bevelOnly,
                                bool keepNumbers, const Transform2D& transform, bool rangeMode,
                                ItemListSelection& selection);
// Copies one section level of the walk into the list, down to its END
// (recursive); numbering as described above. flag is set when the level's
// numbering needs a new step.
void copySelectedItems(EngineGlobals& g, int depth, int16_t parentClass, int16_t parentLevel, bool keepNumbers,
                       Item** list, bool& flag, CollectContext& context);
// Reverses a line or Bezier of a directional line type (the bevel types 268
// and 270, or a V-notch type with its direction half) when the collection
// mirrors; with bevelOnly only the bevel types.
void reverseIfDirectional(const CollectContext& context, Item* item);

}  // namespace engine
