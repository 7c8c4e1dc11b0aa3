/*
 * Translates between a step of the quality scale and its pair of texture level and sample count,
 * and runs the popup in which the user picks a step. The view creates the popup on first use,
 * places it, hands it the limits through SetUp and then shows it. When the thumb is let go, apply
 * sends the step's pair to the engine, each value capped by its limit, stores the step in the
 * document and asks for redraws. A stored step that is not negative takes precedence over the
 * engine's values when the popup next opens.
 */
#include "ui/views/render_quality_dlg.h"

#include <algorithm>
#include <memory>

#include "frontend/display_caps.h"
#include "frontend/scene_view_entries.h"
#include "frontend/view_mode_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

// Indexed by track-bar position. Steps 1 and 2 share texture level 2 and differ only in samples,
// which is why the mappings below must look at both values.
constexpr QualityLevel kLevels[] = {{1, 0}, {2, 2}, {2, 4}, {3, 8}, {4, 16}};
constexpr int kTopLevel = 4;

int samplePart(int32_t samples) {
  if (samples <= 0) return 0;
  if (samples <= 2) return 1;
  if (samples <= 4) return 2;
  if (samples <= 8) return 3;
  return 4;
}

}  // namespace

// The clamp keeps the index inside the table: 7 reads as step 4 and gives {4, 16}, -1 reads as
// step 0 and gives {1, 0}.
QualityLevel QualityLevelOf(int position) { return kLevels[std::clamp(position, 0, kTopLevel)]; }

// Texture level 2 counts as step 1, the lower of the two steps that use it, and the sample count
// lifts it when needed: (2, 4) gives max(1, 2) = 2. Each pair in kLevels maps back to its own step
// this way; keep that true when the table changes.
int QualityPosition(int32_t textureLevel, int32_t sampleCount) {
  int texture = 0;
  switch (textureLevel) {
    case 2: texture = 1; break;
    case 3: texture = 3; break;
    case 4: texture = 4; break;
    default: texture = 0; break;
  }
  return std::max(texture, samplePart(sampleCount));
}

// Here texture limit 2 gives step 2, the highest step that uses that level, not 1 as in
// QualityPosition. Because the larger part wins, a step may exceed one of the limits: limits 2 and
// 8 allow step 3, {3, 8}, and apply then lowers its texture level to 2.
int HighestQualityLevel(int32_t textureLimit, int32_t sampleLimit) {
  const int texture = textureLimit <= 1 ? 0 : textureLimit == 2 ? 2 : textureLimit == 3 ? 3 : 4;
  return std::max(texture, samplePart(sampleLimit));
}

IMPLEMENT_DYNAMIC(C3DSliderDlg, CDialog)

BEGIN_MESSAGE_MAP(C3DSliderDlg, CDialog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

C3DSliderDlg::C3DSliderDlg(C3DView* view) : CDialog(IDD, view), view_(view) {
  // Creating the window runs OnInitDialog, so the track bar has its range before the first SetUp.
  // If creation fails the object lives on without a window, which is why its users test
  // GetSafeHwnd.
  if (Create(IDD, view)) ShowWindow(SW_HIDE);
}

C3DSliderDlg::~C3DSliderDlg() {
  // The window has to go here, while the control members attached to its children still exist.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void C3DSliderDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTrackBar, trackBar_);
  DDX_Control(pDX, kHardwareNote, hardwareNote_);
}

BOOL C3DSliderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  trackBar_.SetRange(0, kTopLevel);
  trackBar_.SetPageSize(1);
  trackBar_.SetLineSize(1);
  trackBar_.SetTicFreq(1);
  trackBar_.SetPos(0);
  hardwareNote_.SetWindowText(LoadResourceString(kHardwareNoteString));
  hardwareNote_.ShowWindow(SW_HIDE);
  return TRUE;
}

// Both limits are stored before the window test and before HighestLevel, which computes its answer
// from them.
void C3DSliderDlg::SetUp(int32_t textureLimit, int32_t sampleLimit, int position) {
  textureLimit_ = textureLimit;
  sampleLimit_ = sampleLimit;
  if (trackBar_.GetSafeHwnd() == nullptr) return;
  trackBar_.SetPos(position);
  const int highest = HighestLevel();
  // Only step 4 counts as unrestricted. With limits 2 and 4 the highest step is 2, so the bar
  // marks 0 to 2 and the note appears.
  if (highest <= 3) {
    trackBar_.ClearSel(FALSE);
    trackBar_.SetSelection(0, highest);
    hardwareNote_.ShowWindow(SW_SHOW);
  } else {
    hardwareNote_.ShowWindow(SW_HIDE);
  }
}

void C3DSliderDlg::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar != nullptr && pScrollBar->GetSafeHwnd() != trackBar_.GetSafeHwnd()) return;
  const int highest = HighestLevel();
  // The thumb is pulled back before the release is handled, so apply receives a position within
  // the limit. During a drag only this cap runs; the engine work waits for the end of tracking.
  if (trackBar_.GetPos() > highest) trackBar_.SetPos(highest);
  if (nSBCode == TB_ENDTRACK && view_ != nullptr) apply(trackBar_.GetPos());
}

// Needs a view, which OnHScroll has tested. The document may be missing or of another class; then
// the step goes to the engine and this view alone, and nothing is stored.
void C3DSliderDlg::apply(int position) {
  auto* document = dynamic_cast<documents::C3DDoc*>(view_->GetDocument());
  if (document != nullptr) document->renderQualityLevel = static_cast<int16_t>(position);
  const QualityLevel level = QualityLevelOf(position);
  {
    CCadApp* app = GetCadApp();
    if (app) app->BeginWaitCursor();
    (void)engine::engineSetTextureLevel(view_->GetWorkspace(), view_->GetPlotContext(),
                                        std::min(textureLimit_, level.textureLevel));
    engine::engineSetSampleCount(view_->GetWorkspace(), std::min(sampleLimit_, level.sampleCount));
    if (app) app->EndWaitCursor();
  }
  // Every view of the document draws its next picture under the wait
  // cursor.
  if (document != nullptr) {
    for (POSITION at = document->GetFirstViewPosition(); at != nullptr;)
      if (auto* each = dynamic_cast<C3DView*>(document->GetNextView(at))) each->RequestPaintWaitCursor();
  } else {
    view_->RequestPaintWaitCursor();
  }
  if (document != nullptr) {
    // Follows the wait-cursor requests, so they are already in place when the redraws come.
    document->UpdateAllViews(nullptr);
    document->SetModifiedFlag(TRUE);
  }
  if (CMainFrame* frame = CQNView::GetMainFrame(view_)) frame->SetRenderQualityButtonImage(position);
}

// ---- the view's side ----

void C3DView::HideQualitySliderUnlessUnder(const POINT& cursor) {
  // The cursor must be in screen coordinates, as GetWindowRect gives the frame in them. A popup
  // that was never made or is already hidden is left alone.
  C3DSliderDlg* popup = qualityPopup_.get();
  if (popup == nullptr || popup->GetSafeHwnd() == nullptr || !popup->IsWindowVisible()) return;
  RECT frame{};
  popup->GetWindowRect(&frame);
  if (!CRect(frame).PtInRect(cursor)) popup->ShowWindow(SW_HIDE);
}

void C3DView::ShowQualitySlider(const POINT& anchor, Opening opening) {
  if (!qualityPopup_) qualityPopup_ = std::make_unique<C3DSliderDlg>(this);
  C3DSliderDlg* popup = qualityPopup_.get();
  if (popup->GetSafeHwnd() == nullptr) return;
  RECT frame{};
  popup->GetWindowRect(&frame);
  // The far edge is computed from the near one, so an odd size survives the halving: with w = 101
  // and anchor x = 200, Down gives 150 to 251, still 101 wide.
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  switch (opening) {
    case Opening::Down: frame = RECT{anchor.x - w / 2, anchor.y, anchor.x - w / 2 + w, anchor.y + h}; break;
    case Opening::Up: frame = RECT{anchor.x - w / 2, anchor.y - h, anchor.x - w / 2 + w, anchor.y}; break;
    case Opening::Right: frame = RECT{anchor.x, anchor.y - h / 2, anchor.x + w, anchor.y - h / 2 + h}; break;
    case Opening::Left: frame = RECT{anchor.x - w, anchor.y - h / 2, anchor.x, anchor.y - h / 2 + h}; break;
  }
  (void)KeepRectOnMonitor(GetSafeHwnd(), frame);
  // The popup is a child of the view: its rectangle goes in view coordinates.
  POINT corner{frame.left, frame.top};
  ScreenToClient(&corner);
  popup->MoveWindow(corner.x, corner.y, w, h);
  // The limits and the start position from the scene.
  const int32_t useful = engine::engineUsefulTextureLevel(GetWorkspace());
  int32_t maxTexture = 0, maxSamples = 0;
  (void)engine::engineDisplayCaps(&maxTexture, &maxSamples);
  popup->SetUp(useful, maxSamples, CurrentQualityPosition());
  popup->ShowWindow(SW_SHOW);
}

// A negative step in the document means none is stored, and the position then comes from the
// engine's values, capped first. For example, level 4 with useful level 3 and 8 samples with a
// maximum of 4 become (3, 4), which is step 3.
int C3DView::CurrentQualityPosition() {
  engine::EngineContext* workspace = GetWorkspace();
  const int32_t useful = engine::engineUsefulTextureLevel(workspace);
  const int32_t level = engine::engineGetTextureLevel(workspace);
  const int32_t samples = engine::engineGetSampleCount(workspace);
  int32_t maxTexture = 0, maxSamples = 0;
  (void)engine::engineDisplayCaps(&maxTexture, &maxSamples);
  const auto* document = dynamic_cast<const documents::C3DDoc*>(GetDocument());
  return document != nullptr && document->renderQualityLevel >= 0
             ? document->renderQualityLevel
             : QualityPosition(std::min(useful, level), std::min(maxSamples, samples));
}

}  // namespace views
