#include "ui/documents/doc_plot_ctrl.h"

#include "engine/frontend/doc_plot_entries.h"
#include "pal/gdi/gdi_objects.h"
#include "pal/qt_wnd/paint_dc.h"
#include "ui/app/qn_app.h"

namespace documents {

namespace {

// The button face of the control's own background.
constexpr COLORREF kButtonFace = 0xF0F0F0;

}  // namespace

CDocPlotCtrl::CDocPlotCtrl() = default;

CDocPlotCtrl::~CDocPlotCtrl() { ClearPreview(false); }

bool CDocPlotCtrl::LoadPreview(const std::string& path, const std::string& section, const std::string& name,
                               int option) {
  ClearPreview(true);
  std::string bare = section;
  if (bare.size() > 1) {
    if (bare.front() == '"') bare.erase(0, 1);
    if (!bare.empty() && bare.back() == '"') bare.pop_back();
  }
  return LoadPreviewSource(path, nullptr, bare, name, option);
}

bool CDocPlotCtrl::LoadPreviewSource(const std::string& path, CQNDoc* document, const std::string& section,
                                     const std::string& /*name*/, int /*option*/) {
  if (path.empty() && document == nullptr) return false;
  if (preview_)
    engine::engineReleaseDocPlotWorkspace(preview_.get());
  else
    preview_ = engine::constructDocPlotWorkspace();
  preview_->loadMode = 1;
  const int answer = document == nullptr ? engine::engineRestorePreviewFile(preview_.get(), path, section) : 0;
  if (answer != 1) {
    preview_.reset();
    return false;
  }
  return true;
}

void CDocPlotCtrl::ClearPreview(bool invalidate) {
  if (preview_) {
    engine::engineReleaseDocPlotWorkspace(preview_.get());
    preview_.reset();
  }
  if (invalidate && GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

bool CDocPlotCtrl::DrawPreview(pal::Dc& dc, int width, int height) {
  if (!preview_) return false;
  if (useOwnBackground != 0) {
    engine::engineSetPreviewBackground(preview_.get(), backgroundColour);
  } else if (auto* app = dynamic_cast<CQNApp*>(AfxGetApp());
             app != nullptr && app->GetBackgroundColor() != static_cast<COLORREF>(-1)) {
    engine::engineSetPreviewBackground(preview_.get(), app->GetBackgroundColor());
  }
  return engine::engineDrawPreview(preview_.get(), &dc, width, height, drawOption) == 1;
}

void CDocPlotCtrl::PaintPreview() {
  pal::CPaintDC dc(this);
  if (paintEnabled == 0) return;
  CRect client;
  GetClientRect(&client);
  dc.FillRect(client, pal::CreateSolidBrush(kButtonFace));
  (void)DrawPreview(dc, client.Width(), client.Height());
}

engine::EngineContext* CDocPlotCtrl::PreviewWorkspace() const {
  return preview_ ? preview_->workspace.get() : nullptr;
}

}  // namespace documents
