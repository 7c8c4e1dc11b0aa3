/*
 * Turns one drawn repeat of a line pattern into numbered length and type variables. The items
 * arrive as one owned list and are split into markers, which are read for their left edge and
 * freed, and pieces, which are turned to run left to right and sorted. A sweep with a running
 * position then writes gaps and pieces in order, with x measured from the left edge of the box
 * round all items, markers included.
 */
#include "engine/workspace/composite_line_types.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/boxes.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/design_file.h"

namespace engine {
namespace {

bool isPieceType(int16_t type) {
  return type == 1 || type == 2 || type == 4 || type == 8 || type == 223 || type == 224;
}

void writeNumber(VariableWorkspace* ws, const std::string& name, float value) {
  platform::StatusWord& status = engineStatus().statusCode;
  (void)defineVariable(ws, status, name);
  (void)setNumberVariable(ws, status, name, value);
  clearStatus(engineStatus());
}

}  // namespace

void defineCompositeFromDesign(EngineContext* workspace, int n, std::string_view designName) {
  if (!workspace || n < 1) return;
  VariableWorkspace* ws = &workspace->variables.store;
  const std::string prefix = "TYPES.TP" + std::to_string(n) + ".";
  {
    platform::StatusWord& status = engineStatus().statusCode;
    (void)defineVariable(ws, status, prefix + "WNAME$");
    (void)setStringVariable(ws, status, prefix + "WNAME$", designName);
    // The status must be blank before openDesignFile runs, as that takes any status left standing
    // for a failed load.
    clearStatus(engineStatus());
  }
  if (designName.empty()) return;
  const std::string file(designName);
  ItemListPtr items(openDesignFile(file.c_str(), kDesignCurves));
  if (!items) return;
  BoundingBox all;
  itemListBox(items.get(), &all);
  const float x0 = all.xmin;
  const float width = all.xmax - all.xmin;
  // The markers say where the land lies; the other items are the pieces.
  float land = 0.0f;
  std::vector<Item*> pieces;
  // From here the loop owns the items: each is freed or moved into pieces, which the sweep frees
  // in turn.
  Item* list = items.release();
  for (Item* item = list; item;) {
    Item* next = item->next;
    item->next = nullptr;
    if (!isPieceType(item->typeCode)) {
      BoundingBox box;
      itemBox(item, &box);
      const float left = box.xmin - x0;
      // Markers on either edge of the repeat do not count: with a width of 12, markers at 0, 4 and
      // 12 give a land of 4.
      if (left > kPointTolerance && left < width - kPointTolerance && left > land) land = left;
      freeItem(&item);
    } else if (itemLength(item) < kPointTolerance) {
      freeItem(&item);
    } else {
      // The sweep takes the start as the left end, so a piece drawn from right to left is turned
      // round.
      if (curveItemEnd(*item).x < curveItemStart(*item).x) (void)reverseItem(*item);
      pieces.push_back(item);
    }
    item = next;
  }
  auto middle = [](const Item* item) {
    Point2D m;
    itemMidpoint(*item, m);
    return m.x;
  };
  // A stable exchange of neighbours by the middle's x.
  for (std::size_t pass = 0; pass < pieces.size(); ++pass) {
    bool swapped = false;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
      // Strict, so pieces with equal middles keep their list order and the passes come to an end.
      if (middle(pieces[i + 1]) < middle(pieces[i])) {
        std::swap(pieces[i], pieces[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  float done = 0.0f;
  int index = 0;
  for (Item* piece : pieces) {
    const float s = curveItemStart(*piece).x - x0;
    const float e = curveItemEnd(*piece).x - x0;
    // Pieces from 0 to 4 and from 7 to 12 give LEN1 4, then LEN2 3 with TYP2 0, then LEN3 5, while
    // done moves from 0 to 4 to 12.
    if (s > done + kPointTolerance) {
      ++index;
      writeNumber(ws, prefix + "LEN" + std::to_string(index), s - done);
      writeNumber(ws, prefix + "TYP" + std::to_string(index), 0.0f);
    }
    if (e > done + kPointTolerance) {
      ++index;
      writeNumber(ws, prefix + "LEN" + std::to_string(index), e - s);
      writeNumber(ws, prefix + "TYP" + std::to_string(index), static_cast<float>(piece->typeCode));
      done = e;
    }
    freeItem(&piece);
  }
  writeNumber(ws, prefix + "MPERF", width);
  if (land > kPointTolerance) writeNumber(ws, prefix + "LANDL", land);
}

}  // namespace engine
