/*
 * Works out which part some items or a command text belong to, and applies a few operations across
 * all parts. Geometry is resolved by walking the tree from the root and testing lines and curves
 * against the chain; text is resolved by cutting out the section path and reading a part number
 * from it. Both searches insist on one common answer and then check the part's lock on the current
 * layer. In their results -1 means no usable answer, while 0 is a real answer meaning outside
 * every part.
 */
#include "engine/item_commands/part_references.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/item_measures.h"
#include "engine/item_commands/part_moves.h"
#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/board_sides.h"
#include "engine/layouts/part_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kTouch = kPointTolerance;
constexpr int16_t kConstructionLineType = 99;
constexpr size_t kPathTextLimit = 559;
constexpr size_t kReferenceTextLimit = 4095;
constexpr int kPartFieldDigits = 5;

// Both ends of the type range are excluded, so a part of type kPartTypeLayout or kPartTypeProduct
// is refused as well.
bool editablePartType(int type) { return type < kPartTypeLayout || type > kPartTypeProduct; }

// The path of an item reference text: between its first character and its
// last comma (from position 2), with a leading ":"; ":" alone for a text
// too short or without such a comma.
std::string referencePath(std::string_view text) {
  const size_t comma = text.size() >= 3 ? text.rfind(',') : std::string_view::npos;
  if (comma == std::string_view::npos || comma < 2) return ":";
  std::string path(text.substr(1, comma - 1));
  if (path.empty() || path[0] != ':') path.insert(path.begin(), ':');
  return path;
}

// The chain's two end points are measured against the item first; crossings are looked for only
// when neither end lies within kTouch. An item that meets the middle of the chain is therefore
// found by the second loop.
bool touchesChain(const Item& item, const Item* chain, Point2D start, Point2D end) {
  for (Point2D p : {start, end}) {
    Point2D nearest;
    float along = 0.0f, distance = 0.0f;
    nearestPointOnItem(p, item, &nearest, &along, &distance);
    if (distance <= kTouch) return true;
  }
  for (const Item* c = chain; c; c = c->next) {
    int16_t count = 0;
    CurveHit hits[kMaxCurveHits];
    if (intersectItems(item, *c, count, hits) > 0 || count > 0) return true;
  }
  return false;
}

}  // namespace

int parseSectionPath(std::string_view text) {
  if (text.empty()) return -1;
  const std::string path = referencePath(text);
  // A text without a usable comma gives the bare path ":" and so 0; -1 is kept for the empty text.
  if (path.size() < 2) return 0;
  return partNumberOfSectionPath(path, kPartFieldDigits);
}

int partOfItemChain(EngineContext* workspace, const Item* chain) {
  if (!workspace || workspace->partCount < 1 || !chain || !workspace->root) return -1;
  Point2D start, end;
  itemListEndPoints(chain, &start, &end);
  BoundingBox reach;
  itemListBox(chain, &reach);
  // Without the growth, an item lying just outside the chain's box but still within kTouch would
  // be dropped by the box test before its distance is measured.
  growBox(reach, kTouch, &reach);
  const bool single = chain->next == nullptr;
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  ItemWalk* walk = nullptr;
  platform::StatusWord status;
  startItemWalk(root, single ? chain : nullptr, kTouch, nullptr, false, identityTransform(), true, &walk, status);
  int result = -1;
  bool conflict = false;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    // The item is detached from any follower before it is measured. It is freed at the end of each
    // pass, so no pointer to it may be kept beyond the loop body.
    item->next = nullptr;
    const bool counted = (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) &&
                         itemLineType(item) != kConstructionLineType;
    BoundingBox box;
    itemBox(item, &box);
    if (counted && boxesOverlap(box, reach) && touchesChain(*item, chain, start, end)) {
      std::string path;
      cursorPathText(walk->cursor, &path);
      if (path.size() > kPathTextLimit) path.resize(kPathTextLimit);
      const int part = path.size() < 2 ? 0 : partNumberOfSectionPath(path, kPartFieldDigits);
      // The first touching item sets the answer and later ones can only confirm or contradict it.
      // Items in parts 3, 3 and 0 give a conflict, because outside every part counts as a place of
      // its own.
      if (result < 0) result = part;
      else if (part != result) conflict = true;
    }
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  if (result < 0 || conflict) return -1;
  if (partLockOnLayer(workspace, result, workspace->currentLayer) != 0) return -1;
  // Part 0 has no type to check, but it has already passed the lock test above.
  if (result > 0 && !editablePartType(getPartType(workspace, result))) return -1;
  return result;
}

int partOfCommandLine(EngineContext* workspace, std::string_view text) {
  // The item references "(path,items)" of the statement, outside its quoted
  // texts; a ";" ends the statement.
  std::vector<std::string> references;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    // Inside a quoted text only the same quote character closes it, so brackets, semicolons and
    // the other kind of quote are passed over.
    if (quote) {
      if (ch == quote) quote = 0;
      continue;
    }
    if (ch == '"' || ch == '\'') {
      quote = ch;
      continue;
    }
    if (ch == ';') break;
    if (ch != '(' || i + 1 >= text.size() || text[i + 1] != ':') continue;
    const size_t close = text.find(')', i);
    // An unclosed reference ends the scan; those collected before it still count.
    if (close == std::string_view::npos) break;
    std::string reference(text.substr(i, close - i + 1));
    if (reference.size() > kReferenceTextLimit) reference.resize(kReferenceTextLimit);
    references.push_back(std::move(reference));
    i = close;
  }
  int result = -1;
  bool counted = false, conflict = false;
  for (const std::string& reference : references) {
    const size_t open = reference.find(':');
    if (open == std::string::npos) continue;
    const std::string path = referencePath(reference.substr(open > 0 ? open - 1 : 0));
    // The ":" after the layer field: after ":S:U" for layer 0, after the
    // number of ":O<n>".
    size_t at = std::string::npos;
    if (path.size() >= 4 && (path[1] == 'S' || path[1] == 's')) {
      at = path.size() > 4 ? 4 : std::string::npos;
    } else {
      // For "(:O2:C1,5)" the path is ":O2:C1"; the digits end at index 3, the "C" follows at 4 and
      // its number is 1, so the reference is skipped. With "C0" it would be counted.
      size_t i = 2;
      while (i < path.size() && path[i] >= '0' && path[i] <= '9') ++i;
      at = i < path.size() ? i : std::string::npos;
    }
    if (at != std::string::npos && path[at] == ':' && at + 1 < path.size() &&
        (path[at + 1] == 'C' || path[at + 1] == 'c')) {
      int common = 0;
      // Capping after each digit keeps a long run of digits from overflowing the int.
      for (size_t i = at + 2; i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i)
        common = std::min(common * 10 + (path[i] - '0'), 100000);
      if (common >= 1) continue;
    }
    const int part = partNumberOfPath(path);
    if (!counted) result = part;
    else if (part != result) conflict = true;
    counted = true;
  }
  if (!counted || conflict) return -1;
  if (result < 0) return result;
  if (!workspace) return result;
  return partLockOnLayer(workspace, result, workspace->currentLayer) != 0 ? -1 : result;
}

int activePartOrdinal(EngineContext* workspace) {
  if (!workspace || workspace->partCount < 1) return 0;
  // A selection of 0 counts as a selection here; the current part is asked for only when the
  // selection is negative.
  const int part = workspace->selectedPart >= 0 ? workspace->selectedPart : getCurrentPart(workspace);
  return liveIndexOfPart(workspace, part);
}

int selectedPartOrdinal(EngineContext* workspace) {
  if (!workspace || workspace->partCount < 1) return 0;
  if (workspace->selectedPart > 0) return liveIndexOfPart(workspace, workspace->selectedPart);
  return workspace->selectedPart;
}

int findPartByPlotKind(EngineContext* workspace, int first, const int* kinds, int value) {
  if (!workspace) return 0;
  // With a table, first is ignored and the table must reach up to the last part number tested.
  // Since numbering starts at 1, the result 0 cannot be mistaken for a part.
  for (int n = kinds ? 1 : std::max(first, 1); n <= workspace->partCount && n <= kMaxPartNumber; ++n) {
    const int type = getPartType(workspace, n);
    if (type != kPartTypeRemainder && type != kPartTypeOutput && type != kPartTypeDocPlot) continue;
    const int kind = kinds ? kinds[n] : documentPlotKind(workspace, n, type);
    if (kind == value) return n;
  }
  return 0;
}

void markDocumentPlotParts(EngineContext* workspace) {
  if (!workspace) return;
  for (int n = 1; n <= workspace->partCount && n <= kMaxPartNumber; ++n) {
    const int type = getPartType(workspace, n);
    if (type == kPartTypeOutput || type == kPartTypeDocPlot) continue;
    if (documentPlotKind(workspace, n, type) == 1) setPartType(workspace, n, kPartTypeDocPlot);
  }
}

void flipDieSideOfAllParts(EngineContext* workspace) {
  if (!workspace) return;
  // The comparison applies to the whole difference: side code 0 gives 1 and so true, code 1 gives
  // 0 and so false. Number 0 stands for the design itself.
  setDieSideUndoable(workspace, 0, 1 - boardSideCode(workspace, 0) != 0);
  for (int n = 1; n <= workspace->partCount && n <= kMaxPartNumber; ++n) {
    if (isPartDeleted(workspace, n)) continue;
    setDieSideUndoable(workspace, n, 1 - boardSideCode(workspace, n) != 0);
  }
}

}  // namespace engine
