#pragma once
// A workspace of windows for the drag tests: instruction panels (sections of
// class 910 with a "BORDER" and a "WSIZE" child drawn as rectangles),
// file-window items of file type 9 and loose lines, directly in the root
// section, with a view whose filter passes everything.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine::testing {

struct WindowWorkspace : LayerWorkspace {
  EngineViewPtr view{newEngineView()};
  WindowWorkspace() {
    initEngineView(view.get());
    engineStatus().statusCode.clear();
  }
  ~WindowWorkspace() { engineStatus().statusCode.clear(); }

  SectionCursor rootCursor() {
    SectionCursor cursor;
    setSectionCursor(&workspace, workspace.root, &cursor);
    return cursor;
  }
  static LineItem* line(int16_t n, float x0, float y0, float x1, float y1) {
    return testkit::line({x0, y0}, {x1, y1}, {.number = n, .pointage = 2});
  }
  void rectangle(ItemTreeNode* in, float x0, float y0, float x1, float y1) {
    add(line(100, x0, y0, x1, y0), in);
    add(line(200, x1, y0, x1, y1), in);
    add(line(300, x1, y1, x0, y1), in);
    add(line(400, x0, y1, x0, y0), in);
  }
  // A panel "name" numbered n in the root: its border the box, its window
  // "WSIZE<k>" the size box.
  ItemTreeNode* panel(const char* name, int16_t n, BoundingBox border, BoundingBox size, const char* wsize = "WSIZE1") {
    addLayer(name, n, 910);
    addLayer("BORDER", 100, 0, section(name));
    rectangle(lookupSection(&workspace, section(name), "BORDER"), border.xmin, border.ymin, border.xmax,
              border.ymax);
    addLayer(wsize, 200, 0, section(name));
    rectangle(lookupSection(&workspace, section(name), wsize), size.xmin, size.ymin, size.xmax, size.ymax);
    return section(name);
  }
  // A file-window item of file type 9 numbered n.
  void fileWindow(int16_t n, BoundingBox box, std::array<float, 4> margins = {}) {
    auto* item = newItemOf<FileWinItem>();
    item->number = n;
    item->fileType = 9;
    item->start = {box.xmin, box.ymin};
    item->end = {box.xmax, box.ymax};
    item->lengths = margins;
    add(item);
  }
  // An item list naming items of the root section.
  ItemListEntry* select(std::initializer_list<int16_t> numbers) {
    ItemListEntry* list = nullptr;
    for (int16_t n : numbers) {
      if (!list) {
        list = newItemListEntryFor(rootCursor(), n);
        continue;
      }
      NumberRange** slot = &list->ranges;
      while (*slot) slot = &(*slot)->next;
      *slot = newNumberRange();
      (*slot)->first = (*slot)->last = n;
    }
    return list;
  }
};

}  // namespace engine::testing
