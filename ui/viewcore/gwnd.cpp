// The graphics window's state: the device area with its client size, the
// background colour, the draw option and the flat flag, and fitting the view
// to the design.
#include "ui/viewcore/gwnd.h"

#include "defaults/startup_closeup_defaults.h"
#include "frontend/view_entries.h"
#include "engine/geometry/item_list.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"

CGWnd::CGWnd() {
  if (CQNApp* app = GetApplication()) backgroundColour_ = app->GetBackgroundColor();
}

CGWnd::~CGWnd() { engine::freeItemList(&deviceArea_.cachedItems); }

void CGWnd::SetWindowSize(int width, int height) {
  deviceArea_.width = width;
  deviceArea_.height = height;
}

void CGWnd::ApplyCloseUpDefaults(engine::EngineContext* workspace, engine::EngineView* view, int marginFlag) {
  const float margin = marginFlag ? closeUpMarginPercent() : 0.0f;
  if (!engine::engineZoomToExtents(workspace, view, &deviceArea_, margin)) engine::fitScaleForView(&deviceArea_);
}

float CGWnd::closeUpMarginPercent() { return defaults::LoadScaleToFitBorder(); }

void CGWnd::SetFlatDraw(int flag) { flatFlag_ = flag; }

engine::DeviceArea* CGWnd::GetDrawState() { return &deviceArea_; }

void CGWnd::SetDrawOption(int option) { drawOption_ = option; }

void CGWnd::SetBackgroundColour(COLORREF colour) {
  backgroundColour_ = colour;
  if (CQNApp* app = GetApplication()) app->SetBackgroundColor(colour);
}
