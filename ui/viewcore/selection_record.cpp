// The view's selection record: releasing and clearing it, filling it from an
// item-list text and writing it as one, counting what it holds, drawing it.
// Every change is redrawn through a plot hint sent to all views.
#include <string>

#include "frontend/device_entries.h"
#include "frontend/hint_entries.h"
#include "frontend/selection_entries.h"
#include "pal/qt_wnd/paint_dc.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/plot_hint.h"

namespace {

// Kinds below this are highlighted item by item.
constexpr int32_t kHighlightedKindLimit = 51;
// Bit 0 of the view's tool flag asks for the full item-list text.
constexpr int kFullTextFlag = 1;
// The short form's answer when there is nothing to write.
constexpr int kNothingToWrite = 4;

// Brackets the engine work with the application's wait cursor.
class WaitCursor {
 public:
  WaitCursor() : app_(GetCadApp()) {
    if (app_) app_->BeginWaitCursor();
  }
  ~WaitCursor() {
    if (app_) app_->EndWaitCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  CCadApp* app_;
};

}  // namespace

void CSelectionRecord::Release() {
  if (owner) ReleaseBound();
}

// Without a view the items are still freed: the engine needs neither the
// workspace nor the view for that.
void CSelectionRecord::ReleaseBound() {
  engine::EngineContext* workspace = owner ? owner->GetWorkspace() : nullptr;
  engine::EngineView* view = owner ? owner->GetPlotContext() : nullptr;
  engine::engineClearSelection(workspace, view, &items, nullptr);
}

void CSelectionRecord::Clear(bool redraw) {
  if (!owner) return;
  hasDimensions = 0;
  hasUserTypeRules = 0;
  engine::EngineContext* workspace = owner->GetWorkspace();
  engine::EngineView* view = owner->GetPlotContext();
  if (!redraw) {
    engine::engineClearSelection(workspace, view, &items, nullptr);
    return;
  }
  CQNPlotHint hint(owner);
  engine::engineClearSelection(workspace, view, &items, hint.GetData());
  if (listKind < kHighlightedKindLimit) engine::engineRefreshHighlight(workspace, view, hint.GetData());
  owner->UpdateAllViews(nullptr, 0, &hint);
  hint.ClearItems();
}

void CSelectionRecord::SelectByText(const std::string& text, CQNPlotHint* hint) {
  if (!owner) return;
  engine::EngineContext* workspace = owner->GetWorkspace();
  engine::EngineView* view = owner->GetPlotContext();
  CQNPlotHint own(owner);
  engine::HintRecord* record = hint ? hint->GetData() : own.GetData();
  const bool highlighted = listKind < kHighlightedKindLimit;
  if (highlighted) engine::engineRefreshHighlight(workspace, view, record);
  // A text the engine cannot read leaves the selection empty, with the
  // reason in the status word; the redraw below still takes the old one off.
  if (!engine::engineSelectByText(workspace, view, &items, text)) items = nullptr;
  {
    WaitCursor wait;
    engine::engineAddSelectionToHint(workspace, view, record, items);
  }
  if (highlighted) engine::engineHighlightSelection(workspace, view, record, listKind, items);
  if (!hint) owner->UpdateAllViews(nullptr, 0, &own);
  own.ClearItems();
  UpdateCounts();
}

void CSelectionRecord::UpdateCounts() {
  engine::SelectionCounts counts;
  const bool any = engine::engineSelectionCounts(owner ? owner->GetWorkspace() : nullptr,
                                                 owner ? owner->GetPlotContext() : nullptr, items, &counts);
  hasDimensions = any && counts.dimensions > 0 ? 1 : 0;
  textCount = any ? counts.texts : 0;
  hasUserTypeRules = any && counts.userTypeLines > 0 ? 1 : 0;
  single906Section = any && counts.sections906 == 1 ? 1 : 0;
}

void CSelectionRecord::FormatAsText(std::string& out) {
  out.clear();
  engine::EngineContext* workspace = owner ? owner->GetWorkspace() : nullptr;
  engine::EngineView* view = owner ? owner->GetPlotContext() : nullptr;
  if (owner && (owner->GetToolFlag() & kFullTextFlag)) {
    engine::engineFormatSelection(workspace, view, items, 0, 0, engine::kSelectionTextLength, &out);
    return;
  }
  if (engine::engineFormatSelectionShort(workspace, view, items, &out) == kNothingToWrite) out.clear();
}

void CSelectionRecord::FormatRangeAsText(std::string& out, int first, int last) {
  engine::EngineContext* workspace = owner ? owner->GetWorkspace() : nullptr;
  engine::EngineView* view = owner ? owner->GetPlotContext() : nullptr;
  engine::engineFormatSelection(workspace, view, items, first, last, engine::kSelectionTextLength, &out);
}

// The selected items are plotted by the engine over the design into the
// device context, within the paint rectangle of a paint context (else the
// whole window), with the device area's origin set for the draw and its
// device context reset afterwards.
void CSelectionRecord::Draw(CCadView* view, CDC* dc) {
  if (!owner || !items || !view || !dc) return;
  engine::DeviceArea* area = view->GetDrawState();
  if (!area) return;
  engine::DeviceClipRect clip{0, area->width, 0, area->height};
  if (const auto* paint = dynamic_cast<const pal::CPaintDC*>(dc))
    clip = engine::DeviceClipRect{paint->m_ps.rcPaint.left, paint->m_ps.rcPaint.right, paint->m_ps.rcPaint.top,
                                  paint->m_ps.rcPaint.bottom};
  const CCoord origin = view->DesignToDevice(CCoord(0.0f, 0.0f));
  area->originX = origin.x;
  area->originY = origin.y;
  area->dc = dc;
  engine::enginePlotToDevice(view->GetWorkspace(), view->GetPlotContext(), area, listKind, &clip, items, 0, 1, 0);
  area->dc = engine::DeviceArea::outsideDraw();
}
