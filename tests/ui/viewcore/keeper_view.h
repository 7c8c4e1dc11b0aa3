#pragma once
// A recording view whose item manager is a real temporary-item keeper: every
// update of all views is kept as a snapshot of the plot hint it carried and
// of the keeper's lists at that moment, and the rectangles it invalidates are
// kept in order.
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/viewcore/temp_items.h"
#include "testkit/geometry_kit.h"

struct SentHint {
  int32_t mode = 0;
  std::vector<engine::BoundingBox> boxes;
  int itemCount = 0;             // items the hint carried for plotting
  bool kinds0To7Present = false;  // the keeper still held kinds 0, 6 and 7
  size_t pointMarks = 0;
};

class KeeperView : public FakeCadView {
 public:
  KeeperView() : keeper(this) {}
  CTempItemKeeper keeper;
  std::vector<SentHint> sent;
  std::vector<RECT> invalidated;
  int wholeInvalidations = 0;

  void UpdateAllViews(CCadView* sender, LPARAM code, CObject* object) override {
    FakeCadView::UpdateAllViews(sender, code, object);
    auto* hint = dynamic_cast<CQNPlotHint*>(object);
    if (!hint) return;
    const engine::HintRecord& d = *hint->GetData();
    sent.push_back({d.mode, d.boxes, engine::countItems(d.items),
                    keeper.GetItems(0, 0) && keeper.GetItems(6, 0) && keeper.GetItems(7, 0), keeper.GetPoints(0, 0)->size()});
  }
  void InvalidateAll(int erase) override {
    FakeCadView::InvalidateAll(erase);
    ++wholeInvalidations;
  }
  void InvalidateRect(const RECT* rect, int erase) override {
    FakeCadView::InvalidateRect(rect, erase);
    if (rect) invalidated.push_back(*rect);
  }

  // ---- MItemMgr through the keeper, as every view does ----
  void SetItems(int kind, engine::Item* items, int key) override { bound()->SetItems(kind, items, key); }
  engine::Item* GetItems(int kind, int key) override { return bound()->GetItems(kind, key); }
  ColouredItemList* GetColouredLists(int kind) override { return bound()->GetColouredLists(kind); }
  ColouredItemList* GetColouredLists2(int kind) override { return bound()->GetColouredLists2(kind); }
  void AddItems(int kind, engine::Item* items, int single, int key) override {
    bound()->AddItems(kind, items, single, key);
  }
  void ClearItems(int kind) override { bound()->ClearItems(kind); }
  std::vector<std::unique_ptr<CCoord>>* GetPoints(int group) override { return bound()->GetPoints(group, 0); }
  std::vector<std::unique_ptr<TempText>>* GetTexts() override { return bound()->GetTexts(); }
  PointGroup* GetPointGroups(int group) override { return bound()->GetPointGroups(group); }
  void AddPoint(int group, const CCoord& point, int key) override { bound()->AddPoint(group, point, key); }
  void ClearPoints(int group, CQNPlotHint* hint) override { bound()->ClearPoints(group, hint); }
  CCadView* SetHighlightColour(COLORREF colour) override {
    bound()->SetHighlightColour(colour);
    return this;
  }
  COLORREF GetHighlightColour() override { return bound()->GetHighlightColour(); }
  void DrawItems(const CCoord& point, CQNPlotHint* hint) override { bound()->AddPointToHint(point, hint); }

 private:
  CTempItemKeeper* bound() {
    keeper.SetView(this);
    return &keeper;
  }
};

// A chain of straight lines, the i-th from (10 i, 0) to (10 i + 5, 5).
inline engine::Item* lineChain(int count) {
  std::vector<testkit::Segment> segments;
  for (int i = 0; i < count; ++i) segments.push_back({{10.0f * i, 0.0f}, {10.0f * i + 5.0f, 5.0f}});
  return testkit::lines(segments, {.type = testkit::kMadeLineType});
}
