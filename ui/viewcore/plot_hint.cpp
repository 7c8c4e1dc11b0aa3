// The plot hint: its start state, emptying it after an update, and drawing
// what it names into a view.
#include "ui/viewcore/plot_hint.h"

#include <algorithm>

#include "engine/context/view.h"
#include "engine/frontend/hint_entries.h"
#include "pal/qt_gdi/raster_dc.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/gwnd.h"
#include "ui/viewcore/temp_items.h"

IMPLEMENT_DYNCREATE(CQNPlotHint, CObject)

namespace {

constexpr int kDefaultMargin = 2;
constexpr int kLowestMargin = 2;
constexpr int kHighestMargin = 100;
constexpr int kDirectionMargin = 4;
constexpr int kItemBoxMargin = 8;

// Hint modes: odd modes draw a temporary list, even modes invalidate its boxes.
enum HintMode : int32_t {
  kDrawKind1 = 1,
  kInvalidateKind1 = 2,
  kDrawKind2 = 3,
  kInvalidateKind2 = 4,
  kDrawKind0 = 7,
  kInvalidateKind0 = 8,
  kDrawKinds0To7 = 9,
  kInvalidateKinds0To7 = 10,
  kDrawKind8 = 11,
  kInvalidateKind8 = 12,
};

CRect grown(CRect r, int left, int top, int right, int bottom) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return CRect(r.left - left, r.top - top, r.right + right, r.bottom + bottom);
}

void invalidateBox(CGWnd* window, CCadView* view, const engine::BoundingBox& box, int margin) {
  const CRect r = grown(window->DesignRectToDevice(CFRect(box)), margin, margin, margin, margin);
  view->InvalidateRect(&r, 1);
}

void invalidateItemBoxes(CGWnd* window, CCadView* view, const engine::Item* items) {
  for (const engine::Item* item = items; item; item = item->next) {
    engine::BoundingBox box;
    engine::engineItemBox(item, &box);
    if (box.xmin <= box.xmax && box.ymin <= box.ymax) invalidateBox(window, view, box, kItemBoxMargin);
  }
}

// A device context on the window for one drawing step: the device area
// holds it for the step and is reset afterwards. On this platform output
// outside a paint is not shown by itself; what a hint draws is also inside
// the boxes it invalidates, so the next paint shows it. A window without a
// platform window (a view being built or torn down) draws nothing.
template <typename Step>
void drawStep(CGWnd* window, Step step) {
  engine::DeviceArea* area = window->GetDrawState();
  if (!area || !window->GetView()) return;
  pal::RasterDc dc(std::max(area->width, 1), std::max(area->height, 1));
  area->dc = &dc;
  step(&dc);
  area->dc = engine::DeviceArea::outsideDraw();
}

}  // namespace

CQNPlotHint::CQNPlotHint(CCadView* owner) : owner_(owner) { engine::engineInitHintData(&data_); }

CQNPlotHint::~CQNPlotHint() { CQNPlotHint::ClearItems(); }

int CQNPlotHint::ClearItems() {
  engine::engineClearHintData(&data_);
  return 1;
}

// The box margin in pixels: the record's (2 when outside 2-100), or 4 when
// the plot context shows directions.
int CQNPlotHint::boxMargin(CCadView* view) const {
  CCadView* source = owner_ ? owner_ : view;
  const engine::EngineView* plot = source ? source->GetPlotContext() : nullptr;
  if (plot && plot->display1.showDirection) return kDirectionMargin;
  const int margin = data_.boxMargin;
  return margin >= kLowestMargin && margin <= kHighestMargin ? margin : kDefaultMargin;
}

void CQNPlotHint::Draw(CGWnd* window) {
  CCadView* view = window ? window->GetCadView() : nullptr;
  if (!view) return;
  if (data_.fullRedraw) {
    view->InvalidateAll(1);
    view->UpdateWindow();
    return;
  }
  invalidateBoxes(window, view);
  runMode(window, view);
  drawPasses(window, view);
  drawKeptLists(window, view);
}

void CQNPlotHint::invalidateBoxes(CGWnd* window, CCadView* view) {
  if (data_.boxes.empty()) return;
  const int margin = boxMargin(view);
  for (const engine::BoundingBox& box : data_.boxes) invalidateBox(window, view, box, margin);
  view->UpdateWindow();
}

void CQNPlotHint::runMode(CGWnd* window, CCadView* view) {
  switch (data_.mode) {
    case kDrawKind1:
      drawStep(window, [&](CDC* dc) { window->DrawItemsWithEndMarks(dc, view->GetItems(1, 0)); });
      break;
    case kInvalidateKind1: invalidateItemBoxes(window, view, view->GetItems(1, 0)); break;
    case kDrawKind2: drawStep(window, [&](CDC* dc) { window->DrawItems(dc, view->GetItems(2, 0), 0); }); break;
    case kInvalidateKind2: invalidateItemBoxes(window, view, view->GetItems(2, 0)); break;
    case kDrawKind0: drawStep(window, [&](CDC* dc) { window->DrawItems(dc, view->GetItems(0, 0), 0); }); break;
    case kInvalidateKind0: invalidateItemBoxes(window, view, view->GetItems(0, 0)); break;
    case kDrawKinds0To7:
      drawStep(window, [&](CDC* dc) {
        window->DrawItemsAndPointMarks(dc, view->GetItems(0, 0), view->GetItems(6, 0), view->GetItems(7, 0));
      });
      break;
    case kInvalidateKinds0To7:
      for (int kind : {0, 6, 7}) invalidateItemBoxes(window, view, view->GetItems(kind, 0));
      break;
    case kDrawKind8:
      drawStep(window,
               [&](CDC* dc) { window->DrawItemsInColour(dc, view->GetItems(8, 0), view->GetHighlightColour()); });
      break;
    case kInvalidateKind8: invalidateItemBoxes(window, view, view->GetItems(8, 0)); break;
    default: break;
  }
}

void CQNPlotHint::drawPasses(CGWnd* window, CCadView* view) {
  if (data_.kind9Pass) drawStep(window, [&](CDC* dc) { window->DrawItems(dc, view->GetItems(9, 0), 0); });
  if (data_.kind11Pass) drawStep(window, [&](CDC* dc) { window->DrawItems(dc, view->GetItems(11, 0), 0); });
}

// The lists the view keeps are drawn after every hint, each only when the
// view holds it; an empty text list ends the drawing.
void CQNPlotHint::drawKeptLists(CGWnd* window, CCadView* view) {
  if (engine::Item* kind12 = view->GetItems(12, 0))
    drawStep(window, [&](CDC* dc) { window->DrawItems(dc, kind12, 0); });
  if (ColouredItemList* outlined = view->GetColouredLists(15))
    drawStep(window, [&](CDC* dc) { window->DrawOutlinedLists(dc, outlined); });
  if (ColouredItemList* coloured = view->GetColouredLists2(14))
    drawStep(window, [&](CDC* dc) { window->DrawColouredLists(dc, coloured); });
  auto* marks = view->GetPoints(0);
  if (marks && !marks->empty()) drawStep(window, [&](CDC* dc) { window->DrawPointMarks(dc, *marks); });
  if (PointGroup* groups = view->GetPointGroups(1))
    drawStep(window, [&](CDC* dc) { window->DrawPointGroups(dc, groups); });
  if (view->GetItems(13, 0)) drawStep(window, [&](CDC* dc) { window->DrawRegion(dc); });
  auto* texts = view->GetTexts();
  if (!texts || texts->empty()) return;
  if (engine::DeviceArea* area = window->GetDrawState()) {
    const CCoord origin = window->DesignToDevice(CCoord(0.0f, 0.0f));
    area->originX = origin.x;
    area->originY = origin.y;
  }
  drawStep(window, [&](CDC* dc) { window->DrawTexts(dc, *texts); });
}
