/*
 * Moves the display options of a 3D view between the engine and the panel's controls. When the
 * dialog opens, it creates the panel, lays the buttons out under it, and fillPanel reads the
 * current settings; ApplySettings goes the other way for both OK and Apply, checking the input
 * before it writes to the engine, the document and the main frame. Small conversions at the top
 * translate modes, flags and rectangles for the two directions. Both directions need a view and a
 * created panel window and do nothing without them. The view's commands at the end open this
 * dialog and show or hide the scene parts bar.
 */
#include "ui/views/view_options_dlg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/plot_output/style_sets.h"
#include "frontend/display_caps.h"
#include "frontend/scene_pick_entries.h"
#include "frontend/scene_view_entries.h"
#include "frontend/view_mode_entries.h"
#include "frontend/view_options_entries.h"
#include "frontend/view_style_entries.h"
#include "pal/qt_wnd/system_colors.h"
#include "ui/app/cad_app.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/render_quality_dlg.h"
#include "ui/views/scene_parts_bar.h"
#include "ui/views/three_d_view.h"

namespace views {
namespace {

// The panel's drawing-mode radio index of a scene display mode and back.
int radioOfDisplayMode(int16_t mode) {
  // The two numberings are rotated against each other: modes 0, 1, 2, 3, 4 become radios 0, 4, 1,
  // 2, 3. An unknown mode selects radio 0.
  switch (mode) {
    case 1:
      return 4;
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
      return 3;
    default:
      return 0;
  }
}

// The inverse of radioOfDisplayMode: radio 4 gives mode 1, and radios 1 to 3 give the mode one
// higher. Change both tables together, or opening the dialog and pressing OK would alter the
// drawing mode. No selected radio (-1) gives mode 0.
int16_t displayModeOfRadio(int radio) {
  switch (radio) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 4;
    case 4:
      return 1;
    default:
      return 0;
  }
}

// Only exactly 1 counts as on here, while flag below turns any non-zero value into 1.
int on(int16_t value) {
  return value == 1 ? 1 : 0;
}
int16_t flag(int value) {
  return static_cast<int16_t>(value != 0 ? 1 : 0);
}

// A background picture the renderer cannot show: a PDF or AI document.
bool isDocumentPicture(const std::string& name) {
  // The text after the last dot decides, so "plan.v2.pdf" gives "PDF". A name without a dot is
  // never a document picture.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot + 1);
  // The cast to unsigned char is required: toupper is undefined for the negative values that a
  // plain char can hold in non-ASCII names.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == "PDF" || extension == "AI";
}

// Gives the child's outer rectangle in the parent's client coordinates, the system MoveWindow
// expects for a child window. A null child gives an all-zero rectangle.
RECT childRect(CWnd& parent, CWnd* child) {
  RECT rect{};
  if (child == nullptr) return rect;
  child->GetWindowRect(&rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  for (POINT& p : corners) parent.ScreenToClient(&p);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Ties the wait cursor to a scope, so each begin is matched by an end on every way out of the
// function.
struct WaitCursor {
  WaitCursor() {
    if (CCadApp* app = GetCadApp()) app->BeginWaitCursor();
  }
  ~WaitCursor() {
    if (CCadApp* app = GetCadApp()) app->EndWaitCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

IMPLEMENT_DYNAMIC(CViewOptionsDlg, CDialog)

BEGIN_MESSAGE_MAP(CViewOptionsDlg, CDialog)
ON_BN_CLICKED(CViewOptionsDlg::kApply, &CViewOptionsDlg::OnApply)
END_MESSAGE_MAP()

CViewOptionsDlg::CViewOptionsDlg(C3DView* view) : CDialog(IDD, view), view_(view) {}

// The panel goes first, while its parent window still exists. The handle tests skip windows that
// were never created or are already destroyed.
CViewOptionsDlg::~CViewOptionsDlg() {
  if (panel_.GetSafeHwnd() != nullptr) panel_.DestroyWindow();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CViewOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResourceString(kCaptionString));
  if (panel_.GetSafeHwnd() == nullptr && panel_.Create(C3DViewModeCtrl::IDD, this)) {
    RECT client{};
    GetClientRect(&client);
    panel_.SetWindowPos(nullptr, client.left + 10, client.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    panel_.ShowWindow(SW_SHOW);
  }
  // The buttons go under the panel, right-aligned with it.
  const RECT panel = childRect(*this, &panel_);
  CWnd* apply = GetDlgItem(kApply);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  CWnd* ok = GetDlgItem(IDOK);
  if (apply && cancel && ok) {
    const RECT a = childRect(*this, apply), c = childRect(*this, cancel), o = childRect(*this, ok);
    const int top = panel.bottom + 10;
    // Placed from right to left. With the panel's right edge at 500 and buttons 80 wide, Apply
    // starts at 420, Cancel at 336 and OK at 252.
    const int applyLeft = panel.right - (a.right - a.left);
    apply->MoveWindow(applyLeft, top, a.right - a.left, a.bottom - a.top);
    const int cancelLeft = applyLeft - 4 - (c.right - c.left);
    cancel->MoveWindow(cancelLeft, top, c.right - c.left, c.bottom - c.top);
    ok->MoveWindow(cancelLeft - 4 - (o.right - o.left), top, o.right - o.left, o.bottom - o.top);
    RECT window{};
    GetWindowRect(&window);
    // The width is the panel's right edge plus 25 plus the frame's share, window width minus
    // client width: 500 + 25 + (316 - 300) = 541. The height instead grows from its present value
    // by the panel's height plus 10, so running this twice would enlarge the dialog twice.
    SetWindowPos(
        nullptr, 0, 0,
        panel.right + 25 + (window.right - window.left) -
            [&] {
              RECT inner{};
              GetClientRect(&inner);
              return inner.right - inner.left;
            }(),
        (window.bottom - window.top) + (panel.bottom - panel.top) + 10, SWP_NOMOVE | SWP_NOZORDER);
  }
  fillPanel();
  return TRUE;
}

// Works in two stages: simple values go into the panel's members and reach the controls through
// UpdateData, then the lists, spins, slider and enabled states are set directly, because they
// depend on those values or on what the display can do.
void CViewOptionsDlg::fillPanel() {
  if (view_ == nullptr || panel_.GetSafeHwnd() == nullptr) return;
  engine::EngineContext* workspace = view_->GetWorkspace();
  engine::EngineView* view = view_->GetPlotContext();
  // Null when the view's document is of another type; the quality settings then fall back to
  // values derived from the engine.
  auto* document = dynamic_cast<documents::C3DDoc*>(view_->GetDocument());
  C3DViewModeCtrl& p = panel_;

  engine::View3DDisplayRecord record;
  (void)engine::engineGet3DViewSettings(workspace, view, &record);
  p.m_drawingMode = radioOfDisplayMode(record.displayMode);
  p.m_perspective = on(record.perspective);
  p.m_thickness = on(record.boardThickness);
  p.m_graphics = on(record.graphics);
  p.m_transparent = on(record.transparent);
  p.m_bends = on(record.pinkCreases);
  p.m_dimensionsVisible = on(record.dimensionsVisible);
  p.m_invisibleDesigns = on(record.invisibleDesigns);
  p.m_axes = on(record.axes);
  p.m_boundingBox = engine::engineGetBoundingBox(workspace) == 1 ? 1 : 0;
  const COLORREF windowColour = pal::GetSysColor(pal::COLOR_WINDOW);
  // The box is not stored anywhere: it is derived by comparing colours. A chosen colour that
  // happens to equal the window colour therefore also shows as the Windows default.
  p.m_windowsColour = record.backgroundColour == windowColour ? 1 : 0;
  p.m_fitBackground = engine::engineGetBackgroundMode(workspace) != 0 ? 1 : 0;
  float intensity = 0.0f, sharpness = 0.0f;
  p.m_floorShadows = engine::engineGetFloorShadow(workspace, &intensity, &sharpness) ? 1 : 0;
  p.m_shadowIntensity = intensity;
  p.m_shadowSharpness = sharpness;
  int16_t dragMode = 0, scrollOff = 0, fixedLights = 0;
  (void)engine::engineGetSceneViewSwitches(workspace, &dragMode, &scrollOff, &fixedLights);
  p.m_dragMode = dragMode;
  // The engine keeps this switch and the scrolling one in the negative sense, so both are inverted
  // here and inverted back in ApplySettings.
  p.m_lightsMove = fixedLights == 0 ? 1 : 0;
  p.m_scrolling = scrollOff == 0 ? 1 : 0;
  p.m_showMates = engine::engineGetShowMates(workspace) == 1 ? 1 : 0;
  const bool noSolids = engine::engineSceneHasNoSolids(workspace);
  p.m_reduceGaps = noSolids && engine::engineGetAltEdges(workspace) == 1 ? 1 : 0;
  p.m_rotateBox = engine::engineGetRotateBoundingBox(workspace) == 1 ? 1 : 0;
  p.m_advanced = document != nullptr && document->renderQualityAdvanced == 1 ? 1 : 0;
  p.m_backgroundPicture = 0;
  // Must follow all the member assignments above, since it copies them into the controls.
  p.UpdateData(FALSE);

  const int32_t useful = engine::engineUsefulTextureLevel(workspace);
  const int32_t level = engine::engineGetTextureLevel(workspace);
  p.FillResolutionList(useful, level);
  (void)p.FilterList().SetCurSel(engine::engineGetTextureFilter(workspace));
  CComboBox& styles = p.StyleList();
  const engine::StyleSet* current = engine::engineGetViewPlotStyle(view);
  // The current style is found by the pointer kept as each entry's item data; without a match the
  // first entry is selected.
  int styleEntry = 0;
  for (int i = 0; i < styles.GetCount(); ++i)
    if (current != nullptr && reinterpret_cast<const engine::StyleSet*>(styles.GetItemData(i)) == current)
      styleEntry = i;
  (void)styles.SetCurSel(styleEntry);

  std::string name;
  const bool hasName = engine::engineGetBackgroundImageName(workspace, &name) != 0 && !name.empty();
  p.SetBackgroundImage(record.backgroundImage == 1 && hasName, name, hasName);

  p.EnableColorControls();
  // A COLORREF holds red in its lowest byte: 0x00336699 splits into red 153, green 102 and blue
  // 51.
  p.SetBackgroundColor(static_cast<int>(record.backgroundColour & 0xFFu),
                       static_cast<int>((record.backgroundColour >> 8) & 0xFFu),
                       static_cast<int>((record.backgroundColour >> 16) & 0xFFu));
  // Perspective is locked while a picture is shown fitted; ApplySettings unlocks it when it drops
  // the picture.
  if (CWnd* perspective = p.GetDlgItem(C3DViewModeCtrl::kPerspective))
    perspective->EnableWindow(p.m_fitBackground != 0 && p.m_backgroundPicture != 0 ? FALSE : TRUE);

  p.EnableShadowControls(p.m_floorShadows != 0);
  // The spin takes whole numbers only, so an intensity of 37.5 puts it at 38 while the panel's
  // value stays 37.5.
  if (p.IntensitySpin().GetSafeHwnd() != nullptr)
    (void)p.IntensitySpin().SetPos(static_cast<int>(std::lround(intensity)));
  if (p.SharpnessSpin().GetSafeHwnd() != nullptr)
    (void)p.SharpnessSpin().SetPos(static_cast<int>(std::lround(sharpness)));

  if (!noSolids)
    if (CWnd* reduceGaps = p.GetDlgItem(C3DViewModeCtrl::kReduceGaps)) reduceGaps->EnableWindow(FALSE);

  int32_t largestTexture = 0, largestSamples = 0;
  (void)engine::engineDisplayCaps(&largestTexture, &largestSamples);
  const int32_t samples = engine::engineGetSampleCount(workspace);
  p.FillSampleList(largestSamples, samples);

  // A position stored in the document wins. A negative one means none is stored, and the position
  // is worked out from the current level and sample count, each capped by what is available: level
  // 4 with 3 useful levels counts as 3.
  const int position = document != nullptr && document->renderQualityLevel >= 0
                           ? document->renderQualityLevel
                           : QualityPosition(std::min(useful, level), std::min(largestSamples, samples));
  if (p.QualitySlider().GetSafeHwnd() != nullptr) p.QualitySlider().SetPos(position);
  p.ShowQualityControls();

  if (CWnd* browse = p.GetDlgItem(C3DViewModeCtrl::kBrowse)) {
    browse->EnableWindow(FALSE);
    browse->ShowWindow(SW_HIDE);
  }
}

// Everything that can refuse the input comes before the first write; past the range check the
// function runs through and returns true. Both 0 and 100 are accepted, 100.5 is not.
bool CViewOptionsDlg::ApplySettings() {
  if (view_ == nullptr || panel_.GetSafeHwnd() == nullptr) return false;
  C3DViewModeCtrl& p = panel_;
  if (!p.UpdateData(TRUE)) return false;
  if (p.m_shadowIntensity < 0.0f || p.m_shadowIntensity > 100.0f || p.m_shadowSharpness < 0.0f ||
      p.m_shadowSharpness > 100.0f)
    return false;
  WaitCursor wait;
  engine::EngineContext* workspace = view_->GetWorkspace();
  engine::EngineView* view = view_->GetPlotContext();
  auto* document = dynamic_cast<documents::C3DDoc*>(view_->GetDocument());

  if (!engine::engineDimensionPickReady(workspace)) view_->ResetSelection(1);

  CComboBox& styles = p.StyleList();
  const int styleEntry = styles.GetCurSel();
  // With no entry selected the view keeps its style. The style is passed by the entry's text here,
  // although fillPanel finds it by pointer.
  if (styleEntry >= 0) (void)engine::engineSetViewPlotStyle(workspace, view, styles.GetLBText(styleEntry));

  // The old state must be read before the writes below, because the later steps compare against it
  // to decide what has changed.
  engine::View3DDisplayRecord old;
  (void)engine::engineGet3DViewSettings(workspace, view, &old);
  const int32_t oldAltEdges = engine::engineGetAltEdges(workspace);
  const int16_t oldFilter = engine::engineGetTextureFilter(workspace);

  const std::string& name = p.backgroundName_;
  bool background = p.m_backgroundPicture != 0 && !name.empty();
  // A document picture only switches the background off, in the panel too; the other options are
  // still applied.
  if (background && isDocumentPicture(name)) {
    background = false;
    p.SetBackgroundImage(false, name, false);
  }
  // Fitting means nothing without a picture, so members and check boxes are cleared together and
  // the panel keeps showing what is really written.
  if (!background) {
    p.m_backgroundPicture = 0;
    p.m_fitBackground = 0;
    p.CheckDlgButton(C3DViewModeCtrl::kBackgroundPicture, BST_UNCHECKED);
    p.CheckDlgButton(C3DViewModeCtrl::kFitBackground, BST_UNCHECKED);
    if (CWnd* perspective = p.GetDlgItem(C3DViewModeCtrl::kPerspective)) perspective->EnableWindow(TRUE);
  }

  // Starting from a copy keeps any field that the panel does not set.
  engine::View3DDisplayRecord record = old;
  record.displayMode = displayModeOfRadio(p.m_drawingMode);
  record.boardThickness = flag(p.m_thickness);
  record.graphics = flag(p.m_graphics);
  record.transparent = flag(p.m_transparent);
  record.pinkCreases = flag(p.m_bends);
  record.perspective = flag(p.m_perspective);
  record.dimensionsVisible = flag(p.m_dimensionsVisible);
  record.invisibleDesigns = flag(p.m_invisibleDesigns);
  // With the Windows-default box on, the three colour values are ignored. Otherwise the casts keep
  // only the low eight bits, so 256 would become 0.
  record.backgroundColour =
      p.m_windowsColour != 0
          ? pal::GetSysColor(pal::COLOR_WINDOW)
          : RGB(static_cast<BYTE>(p.m_red), static_cast<BYTE>(p.m_green), static_cast<BYTE>(p.m_blue));
  record.backgroundImage = flag(background ? 1 : 0);
  record.axes = flag(p.m_axes);
  // The view's caches are dropped only when one of these three options changes, and before the new
  // settings are written. Passing both gap values through flag compares them as plain on or off.
  if (record.boardThickness != old.boardThickness || record.perspective != old.perspective ||
      flag(p.m_reduceGaps) != flag(oldAltEdges))
    (void)view_->DiscardViewCaches();
  engine::engineSet3DViewSettings(workspace, view, record, 0);

  engine::engineSetBoundingBox(workspace, p.m_boundingBox != 0 ? 1 : 0);
  engine::engineSetBackgroundMode(workspace, flag(p.m_fitBackground));
  engine::engineSetFloorShadow(workspace, p.m_floorShadows != 0 ? 1 : 0, p.m_shadowIntensity,
                               p.m_shadowSharpness);

  const int resolution = p.ResolutionList().GetCurSel();
  // List entries count from 0 and levels from 1, so entry 2 is level 3; no selection gives level
  // 1.
  const int32_t level = resolution >= 0 ? resolution + 1 : 1;
  if (level != engine::engineGetTextureLevel(workspace)) {
    (void)engine::engineSetTextureLevel(workspace, view, level);
    view_->RequestPaintWaitCursor();
  }
  const int filter = p.FilterList().GetCurSel();
  const int16_t newFilter = static_cast<int16_t>(filter >= 0 ? filter : 0);
  if (newFilter != oldFilter) engine::engineSetTextureFilter(workspace, newFilter);

  engine::engineSetSceneViewSwitches(workspace, static_cast<int16_t>(p.m_dragMode), flag(p.m_scrolling == 0),
                                     flag(p.m_lightsMove == 0));
  engine::engineSetShowMates(workspace, p.m_showMates != 0 ? 1 : 0);
  engine::engineSetAltEdges(workspace, p.m_reduceGaps != 0 ? 1 : 0);
  engine::engineSetSampleCount(workspace, p.SampleCountAt(p.SmoothingList().GetCurSel()));

  // The slider's position is stored even when the advanced lists are in use, so it is still there
  // on returning to simple mode. Without a slider window it is 0.
  const int position = p.QualitySlider().GetSafeHwnd() != nullptr ? p.QualitySlider().GetPos() : 0;
  if (document != nullptr) {
    document->renderQualityAdvanced = flag(p.m_advanced);
    document->renderQualityLevel = static_cast<int16_t>(position);
  }
  engine::engineSetRotateBoundingBox(workspace, p.m_rotateBox != 0 ? 1 : 0);
  // Runs after the engine writes, so the redrawn views see the new settings. The document is
  // marked modified even when no value differs.
  if (document != nullptr) {
    document->SetModifiedFlag(TRUE);
    document->UpdateAllViews(nullptr);
  }
  if (CMainFrame* frame = CQNView::GetMainFrame(view_)) frame->SetRenderQualityButtonImage(position);
  if (C3DScenePartsBar* bar = FindScenePartsBar(view_)) bar->Refresh();
  return true;
}

void CViewOptionsDlg::OnOK() {
  if (ApplySettings()) EndDialog(IDOK);
}

void CViewOptionsDlg::OnApply() {
  (void)ApplySettings();
}

}  // namespace views

// ---- the view's commands ----

namespace views {

// The result of DoModal can be ignored because ApplySettings has already written everything. Usage
// is recorded after closing, for Cancel as well.
void C3DView::OnViewOptions() {
  CViewOptionsDlg dialog(this);
  (void)dialog.DoModal();
  TrackViewFeatureStart(this, "View Options", kViewOptionsCommand);
}

void C3DView::OnSceneList() {
  CMainFrame* frame = GetMainFrame(this);
  if (frame == nullptr) return;
  CDockablePane* bar = frame->GetScenePartsBar();
  // The bar object can exist before its window does, so both are tested before its visibility is
  // toggled.
  if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
  frame->ShowScenePartsBar(bar->IsVisible() ? FALSE : TRUE);
}

void C3DView::OnUpdateSceneList(CCmdUI* pCmdUI) {
  CMainFrame* frame = GetMainFrame(this);
  CDockablePane* bar = frame != nullptr ? frame->GetScenePartsBar() : nullptr;
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(bar != nullptr && bar->GetSafeHwnd() != nullptr && bar->IsVisible() ? 1 : 0);
}

}  // namespace views
