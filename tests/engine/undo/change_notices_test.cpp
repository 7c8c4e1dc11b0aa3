// Change notices reach the undo history of a stored item's split.
#include "engine/undo/change_notices.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/design_geometry/section_item_split.h"
#include "engine/geometry/line_items.h"
#include "engine/undo/undo_records.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace change_notices_test {

struct SplitDrawing : testing::TreeWorkspace {
  SplitDrawing() {
    LineItem* line = makeLine({0, 0}, {10, 0});
    line->number = 100;
    (void)add(line);
  }
};

TEST(ChangeNotices, SplitKeepsTheOldItemAndNotesBothPieces) {
  SplitDrawing d;
  ASSERT_NE(beginUndoGroup(&d.workspace), nullptr);
  ASSERT_NE(d.workspace.undo.recording, 0);
  splitSectionItem(&d.workspace, d.root(), 100, 3, {4, 0}, {6, 0});
  const UndoRecord* record = d.workspace.undo.undoList->records;
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->oldItems, nullptr);
  const LineItem* kept = asLine(record->oldItems->copies);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->geometry.end.x, 10);  // the item as it was
  ASSERT_NE(record->newItems, nullptr);
  int16_t last = 0;
  for (const UndoItemRef* r = record->newItems; r; r = r->next) last = std::max(last, r->last);
  EXPECT_GE(last, 101);  // the new piece one hundredth above
}

TEST(ChangeNotices, NothingIsRecordedWithoutAStep) {
  SplitDrawing d;
  d.workspace.undo.recording = 0;
  recordUndoSectionOld(&d.workspace, d.root(), 100, 100);
  recordUndoSectionRange(&d.workspace, d.root(), 100, 100);
  noteElementChanged(&d.workspace, d.root(), 100);
  EXPECT_EQ(d.workspace.undo.undoList, nullptr);
  noteElementChanged(nullptr, d.root(), 100);  // no workspace: nothing
}

}  // namespace change_notices_test
}  // namespace
}  // namespace engine
