// The plot hint: its start state, emptying it after an update, and drawing
// what it names into a view.
#include "ui/viewcore/plot_hint.h"

#include <algorithm>
#include <cmath>

#include "engine/context/view.h"
#include "frontend/device_entries.h"
#include "frontend/hint_draw_entries.h"
#include "frontend/hint_entries.h"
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
constexpr int kNickStyleMargin = 80;
// Pixels added below a box whose rule labels stand above their lines, and
// beside the labels' own room otherwise.
constexpr int kRuleLabelSlack = 5;
// A rule-label size beyond reason gives no larger room than this.
constexpr int kLargestRuleLabelMargin = 10000;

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

// Invalidates the rectangle in the window being drawn: the view's own, or
// a close-up's.
void invalidateIn(CGWnd* window, CCadView* view, const CRect& r) {
  CWnd* own = window->GetView();
  if (own != nullptr && static_cast<CGWnd*>(view) != window) {
    own->InvalidateRect(&r, TRUE);
    return;
  }
  view->InvalidateRect(&r, 1);
}

void invalidateBox(CGWnd* window, CCadView* view, const engine::BoundingBox& box, const HintBoxMargins& margins) {
  const CRect r = grown(window->DesignRectToDevice(CFRect(box)), margins.side, margins.side, margins.side,
                        margins.bottom);
  invalidateIn(window, view, r);
}

void invalidateItemBoxes(CGWnd* window, CCadView* view, const engine::Item* items) {
  const HintBoxMargins margins{kItemBoxMargin, kItemBoxMargin};
  for (const engine::Item* item = items; item; item = item->next) {
    engine::BoundingBox box;
    engine::engineItemBox(item, &box);
    if (box.xmin <= box.xmax && box.ymin <= box.ymax) invalidateBox(window, view, box, margins);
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

HintBoxMargins ComputeHintBoxMargins(int boxMargin, bool directions, bool nickStyles, bool ruleLabels,
                                     const engine::RuleLabelSettings& labels) {
  int margin = boxMargin >= kLowestMargin && boxMargin <= kHighestMargin ? boxMargin : kDefaultMargin;
  if (directions) margin = kDirectionMargin;
  if (nickStyles) margin = kNickStyleMargin;
  int bottom = margin;
  if (ruleLabels) {
    const double size = std::isfinite(labels.ruleLabelSize) ? labels.ruleLabelSize : 0.0;
    const double units = engine::kPlotUnitsPerPixel;
    // Labels above their lines need room above; below, room on every side.
    const double wanted = labels.placeAboveLine ? size * 1.5 / units : size / units + kRuleLabelSlack;
    margin = static_cast<int>(std::clamp(wanted, 0.0, static_cast<double>(kLargestRuleLabelMargin)));
    bottom = labels.placeAboveLine ? kRuleLabelSlack : margin;
  }
  return HintBoxMargins{margin, bottom};
}

// The box margins for the window part: directions are the owner's plot
// context's (the receiving view's for a hint without owner), nick styles and
// rule labels the receiving view's.
HintBoxMargins CQNPlotHint::boxMargins(CCadView* view) const {
  CCadView* source = owner_ ? owner_ : view;
  const engine::EngineView* owned = source ? source->GetPlotContext() : nullptr;
  const engine::EngineView* plot = view ? view->GetPlotContext() : nullptr;
  const bool directions = owned && (owned->display1.showDirection || owned->displaySwitches.direction);
  const bool nicks = plot && plot->displaySwitches.nickStyle;
  const bool labels = plot && plot->displaySwitches.ruleLabels;
  return ComputeHintBoxMargins(data_.boxMargin, directions, nicks, labels, engine::engineGetRuleLabelSettings(plot));
}

void CQNPlotHint::Draw(CGWnd* window) {
  CCadView* view = window ? window->GetCadView() : nullptr;
  if (!view) return;
  if (data_.fullRedraw) {
    CWnd* own = window->GetView();
    if (own != nullptr && static_cast<CGWnd*>(view) != window) {
      if (own->GetSafeHwnd() == nullptr) return;
      own->Invalidate(TRUE);
      own->UpdateWindow();
      return;
    }
    view->InvalidateAll(1);
    view->UpdateWindow();
    return;
  }
  invalidateBoxes(window, view);
  plotItems(window, view);
  if (data_.maskPass) maskPass(window, view);
  runMode(window, view);
  drawPasses(window, view);
  drawKeptLists(window, view);
}

void CQNPlotHint::invalidateBoxes(CGWnd* window, CCadView* view) {
  if (data_.boxes.empty()) return;
  const HintBoxMargins margins = boxMargins(view);
  for (const engine::BoundingBox& box : data_.boxes) invalidateBox(window, view, box, margins);
  if (CWnd* own = window->GetView(); own != nullptr && static_cast<CGWnd*>(view) != window) {
    own->UpdateWindow();
    return;
  }
  view->UpdateWindow();
}

// The view's highlighted items plotted again over the whole window with the
// mask pen, the previous raster operation put back.
void CQNPlotHint::maskPass(CGWnd* window, CCadView* view) {
  drawStep(window, [&](CDC* dc) {
    const int previous = dc->SetROP2(pal::R2_MASKPEN);
    (void)engine::enginePlotMarks(view->GetWorkspace(), view->GetPlotContext(), window->GetDrawState());
    dc->SetROP2(previous);
  });
}

// The hint's items go straight into the window (only into the owner's when
// the hint is for its owner only), with the selection drawn over them.
void CQNPlotHint::plotItems(CGWnd* window, CCadView* view) {
  if (!data_.items || (data_.ownerOnly && owner_ != view)) return;
  drawStep(window, [&](CDC* dc) {
    engine::enginePlotToDevice(view->GetWorkspace(), view->GetPlotContext(), window->GetDrawState(), data_.ownerOnly,
                               nullptr, data_.items, 0, 1, 0);
    view->AfterDraw(window, dc);
    view->DrawSelection(window, dc);
  });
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
