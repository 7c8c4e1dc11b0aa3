#include "ui/documents/doc_plot_ctrl.h"

#include <cctype>

#include "engine/frontend/app_entries.h"
#include "engine/frontend/command_runner.h"
#include "engine/frontend/doc_plot_entries.h"
#include "engine/frontend/document_entries.h"
#include "pal/gdi/gdi_objects.h"
#include "pal/qt_wnd/paint_dc.h"
#include "platform/strings.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/doc_support.h"

namespace documents {

namespace {

// The button face of the control's own background.
constexpr COLORREF kButtonFace = 0xF0F0F0;
constexpr UINT kStrNoPreview = 19462;

// The one preview record every preview pane shares.
std::unique_ptr<engine::DocPlotWorkspace>& sharedPreview() {
  static std::unique_ptr<engine::DocPlotWorkspace> preview;
  return preview;
}

COLORREF applicationBackground() {
  auto* app = dynamic_cast<CQNApp*>(AfxGetApp());
  if (app == nullptr || app->GetBackgroundColor() == static_cast<COLORREF>(-1)) return 0xFFFFFF;
  return app->GetBackgroundColor();
}

bool endsWithNoCase(const std::string& text, const char* suffix) {
  const std::string tail(suffix);
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

void showLabel(HWND label, bool shown, const std::string* text = nullptr) {
  if (label == nullptr || !IsWindow(label)) return;
  CWnd* window = CWnd::FromHandle(label);
  if (window == nullptr) return;
  if (shown && text != nullptr) window->SetWindowText(*text);
  window->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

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

// ---- the preview pane ----------------------------------------------------------

PreviewDescription ReadPreviewDescription(engine::EngineContext* workspace) {
  PreviewDescription out;
  if (workspace == nullptr) return out;
  const char* texts[] = {"DBREC.DESC$", "DBREC.SDSC1$", "DBREC.SDSC2$", "DBREC.SDSC3$"};
  std::string* targets[] = {&out.description, &out.subDescriptions[0], &out.subDescriptions[1],
                            &out.subDescriptions[2]};
  for (int i = 0; i < 4; ++i)
    if (!engine::engineGetStringVariable(workspace, texts[i], *targets[i])) targets[i]->clear();
  out.hasLength = engine::engineGetNumberVariable(workspace, "L", out.length);
  out.hasWidth = engine::engineGetNumberVariable(workspace, "W", out.width);
  out.hasDepth = engine::engineGetNumberVariable(workspace, "D", out.depth);
  return out;
}

PreviewLabelTexts LayOutPreviewLabels(const PreviewDescription& description,
                                      const std::function<std::string(double)>& formatLength) {
  PreviewLabelTexts out;
  out.descriptionShown = !description.description.empty();
  for (const std::string& sub : description.subDescriptions) out.subDescriptionsShown |= !sub.empty();
  const struct {
    bool present;
    const char* letter;
    float value;
  } sizes[] = {{description.hasLength, "L", description.length},
               {description.hasWidth, "W", description.width},
               {description.hasDepth, "D", description.depth}};
  for (const auto& size : sizes) {
    if (!size.present) continue;
    if (out.sizeShown) {
      out.sizeCaption += " x ";
      out.sizeValue += " x ";
    }
    out.sizeShown = true;
    out.sizeCaption += size.letter;
    out.sizeValue += formatLength ? formatLength(size.value) : std::string();
  }
  if (out.sizeShown) out.sizeCaption += ":";
  return out;
}

void FillPreviewBackground(pal::Dc& dc, int width, int height, const std::string& text) {
  const pal::RECT all{0, 0, width, height};
  dc.FillRect(all, pal::CreateSolidBrush(applicationBackground()));
  if (text.empty()) return;
  const std::u16string wide = platform::utf8ToWide(text.c_str());
  dc.TextOutW(0, 0, wide.c_str(), static_cast<int>(wide.size()));
}

CDocPlotWnd::~CDocPlotWnd() { StopPreview(); }

void CDocPlotWnd::SetFile(const std::string& file, const HWND* given, int kind) {
  path = file;
  if (given != nullptr)
    for (int i = 0; i < kLabelCount; ++i) labels[static_cast<size_t>(i)] = given[i];
  previewKind = kind;
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void CDocPlotWnd::StopPreview() {
  if (workerRunning == 0) return;
  if (sharedPreview()) {
    engine::engineReleaseDocPlotWorkspace(sharedPreview().get());
    sharedPreview().reset();
  }
  workerRunning = 0;
}

bool CDocPlotWnd::RenderPreview(pal::Dc& dc, int width, int height, std::string* text) {
  StopPreview();
  FillPreviewBackground(dc, width, height, std::string());
  if (text != nullptr) text->clear();
  if (path.empty()) return false;
  workerRunning = 1;
  sharedPreview() = engine::constructDocPlotWorkspace();
  engine::DocPlotWorkspace* preview = sharedPreview().get();
  preview->loadMode = 1;
  // PDF, AI and ZAE files are pasted as pictures, which this edition does
  // not do: they have no preview.
  const bool pasted = endsWithNoCase(path, ".pdf") || endsWithNoCase(path, ".ai") || endsWithNoCase(path, ".zae");
  const int answer = pasted ? 0 : engine::engineRestorePreviewFile(preview, path, std::string());
  if (answer != 1) {
    std::string reason;
    if (pasted) {
      reason = loadString(kStrNoPreview);
    } else {
      const engine::StatusBuffer& code = engine::engineLastErrorCode();
      const std::string letters(code.data(), code.size());
      if (letters != "ZZSTOP" && letters != "UIO000" && code[0] != ' ' && code[0] != '\0')
        reason = engine::engineMessageTextForCode(letters);
    }
    FillPreviewBackground(dc, width, height, reason);
    if (text != nullptr) *text = reason;
    return false;
  }
  engine::engineSetPreviewBackground(preview, applicationBackground());
  const bool drawn = engine::engineDrawPreview(preview, &dc, width, height, 0) == 1;
  if (preview->loaded) OnDescriptionReady(ReadPreviewDescription(preview->workspace.get()));
  return drawn;
}

void CDocPlotWnd::OnDescriptionReady(const PreviewDescription& description) {
  const PreviewLabelTexts shown =
      LayOutPreviewLabels(description, [](double value) { return FormatLength(value, -1); });
  showLabel(labels[0], shown.descriptionShown);
  showLabel(labels[1], shown.descriptionShown, &description.description);
  for (int i = 0; i < 3; ++i) {
    showLabel(labels[static_cast<size_t>(2 + 2 * i)], shown.subDescriptionsShown);
    showLabel(labels[static_cast<size_t>(3 + 2 * i)], shown.subDescriptionsShown,
              &description.subDescriptions[static_cast<size_t>(i)]);
  }
  showLabel(labels[8], shown.sizeShown, &shown.sizeCaption);
  showLabel(labels[9], shown.sizeShown, &shown.sizeValue);
}

void CDocPlotWnd::paintWindow() {
  pal::CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  (void)RenderPreview(dc, client.Width(), client.Height());
}

}  // namespace documents
