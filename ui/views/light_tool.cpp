/*
 * Lets the user pick, drag, recolour, add and delete the lights of a 3D scene, with the mouse in
 * the view, a pane of four buttons and three sliders. The engine owns the lights and knows which
 * one is current; the tool holds copies of the angle, elevation and brightness, which showLight
 * reads back after a change. PrepareDrag builds the controls, Refresh starts a session and End
 * closes it. In between, the add mode and the drag flag decide what a mouse press, move or release
 * does. A change goes to the engine first, and then the views are redrawn.
 */
#include "ui/views/light_tool.h"

#include <string>

#include "frontend/light_entries.h"
#include "frontend/scene_view_entries.h"
#include "pal/qt_wnd/colour_dialog.h"
#include "pal/qt_wnd/docview.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/light_defaults.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr UINT kClientHitTest = 1;
// The Add button is disabled at exactly this count; the lighting defaults hold the same number of
// slots.
constexpr int32_t kMaxLights = 8;

// One row of the button table: the command id, the bitmaps in the order LoadBitmaps takes them,
// and the string resource of the tool tip. Row i describes buttons_[i], so the table's order is
// also the order on screen.
struct ButtonLook {
  UINT id;
  UINT normal, selected, focused, disabled;
  UINT tip;
};

// Left to right: add, delete, save as default, load the default.
constexpr ButtonLook kButtonLooks[C3DLightControls::kButtons] = {
    {C3DLightControls::kAddButton, 12170, 12169, 12170, 12227, 24805},
    {C3DLightControls::kDeleteButton, 12171, 12171, 12171, 12228, 24806},
    {C3DLightControls::kSaveButton, 12650, 12651, 12650, 12650, 25032},
    {C3DLightControls::kLoadButton, 12652, 12653, 12652, 12652, 25033},
};

}  // namespace

// ---- the button pane ----

IMPLEMENT_DYNAMIC(C3DLightControls, CControlsWindow)

C3DLightControls::~C3DLightControls() {
  // Done here because buttons_ is destroyed before the base class destructor runs, and the child
  // windows belong to those objects.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// Null for an unknown id and for a button without a window, so callers test the result and the
// tool also works when no pane was created.
CToolTipBitmapButton* C3DLightControls::Button(UINT id) {
  for (int i = 0; i < kButtons; ++i) {
    CToolTipBitmapButton& button = buttons_[static_cast<size_t>(i)];
    if (kButtonLooks[i].id == id) return button.GetSafeHwnd() != nullptr ? &button : nullptr;
  }
  return nullptr;
}

// Answers the width the pane needs, or 0 when a button cannot be created. Without a pane window it
// only works out the layout and collects the ids: the right edges are then 39, 67, 92 and 117, and
// the answer is 117 + 4 = 121.
int C3DLightControls::CreateControls() {
  // The first button in (12, 3)-(39, 24); each next one starts a pixel right
  // of the last and is 27 wide after the first button, 24 after the others.
  CRect rect(12, 3, 39, 24);
  int right = rect.right;
  controlIds_.clear();
  for (int i = 0; i < kButtons; ++i) {
    const ButtonLook& look = kButtonLooks[i];
    CToolTipBitmapButton& button = buttons_[static_cast<size_t>(i)];
    if (GetSafeHwnd() != nullptr) {
      if (!button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, this, look.id)) return 0;
      if (button.LoadBitmaps(look.normal, look.selected, look.focused, look.disabled)) button.SizeToContent();
      button.SetToolTip(LoadResourceString(look.tip));
      RECT placed{};
      // SizeToContent may have changed the button's size, so its real right edge is read back,
      // turned from screen to client coordinates, and used to place the next button.
      button.GetWindowRect(&placed);
      POINT corner{placed.right, placed.bottom};
      ScreenToClient(&corner);
      right = corner.x;
    } else {
      right = rect.right;
    }
    controlIds_.push_back(look.id);
    const int width = i == 0 ? 27 : 24;
    rect = CRect(right + 1, 3, right + 1 + width, 24);
  }
  return right + 4;
}

void C3DLightControls::EnableControls(bool enable) {
  for (const ButtonLook& look : kButtonLooks)
    if (CToolTipBitmapButton* button = Button(look.id)) button->EnableWindow(enable ? TRUE : FALSE);
}

BOOL C3DLightControls::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // tool_ is null until PrepareDrag sets it; until then clicks go to the base class, like other
  // notifications and unknown ids.
  if (HIWORD(wParam) == BN_CLICKED && tool_ != nullptr) {
    switch (id) {
      case kAddButton:
        tool_->BeginAddLight();
        return TRUE;
      case kDeleteButton:
        tool_->DeleteCurrentLight();
        return TRUE;
      case kSaveButton:
        tool_->SaveLightingAsDefault();
        return TRUE;
      case kLoadButton:
        tool_->LoadDefaultLighting();
        return TRUE;
      default:
        break;
    }
  }
  return CControlsWindow::OnCommand(wParam, lParam);
}

// ---- the tool ----

C3DLightTool::C3DLightTool() {
  controls_.SetTool(nullptr);
  addMode_ = 0;
  dragFlag_ = 0;
}

C3DLightTool::~C3DLightTool() = default;

int32_t C3DLightTool::lightCount() {
  int32_t count = 0;
  if (viewBase_ != nullptr) (void)engine::engineGetCurrentLight(viewBase_->GetWorkspace(), &count);
  return count;
}

float C3DLightTool::snapTolerance() {
  return viewBase_ != nullptr ? viewBase_->GetViewValue(kSnapToleranceValue) : 0.0f;
}

// RDW_UPDATENOW paints before the call returns, so a drag or a moving slider shows each step
// instead of waiting for the next paint message.
void C3DLightTool::redrawNow() {
  CWnd* window = viewBase_ != nullptr ? viewBase_->GetView() : nullptr;
  if (window != nullptr && window->GetSafeHwnd() != nullptr)
    (void)window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Redraws this view at once, then has the document update its other views; passing this window as
// the sender leaves it out of that round. Pass true only when the lighting changed, as it marks
// the document modified.
void C3DLightTool::updateViews(bool modified) {
  redrawNow();
  auto* window = viewBase_ != nullptr ? dynamic_cast<CView*>(viewBase_->GetView()) : nullptr;
  CDocument* document = window != nullptr ? window->GetDocument() : nullptr;
  if (document == nullptr) return;
  document->UpdateAllViews(window);
  if (modified) document->SetModifiedFlag(TRUE);
}

// Brightness is read for the scene as a whole, not for the given light, so callers that only
// select or move a light pass false and leave that slider alone.
void C3DLightTool::showLight(int32_t light, bool withBrightness) {
  if (viewBase_ == nullptr) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  (void)engine::engineGetLightAngles(workspace, viewBase_->GetPlotContext(), light, &angle_, &elevation_);
  angleSlider_.SetValue(angle_);
  elevationSlider_.SetValue(elevation_);
  if (!withBrightness) return;
  brightness_ = static_cast<float>(engine::engineGetLightBrightness(workspace));
  brightnessSlider_.SetValue(brightness_);
}

void C3DLightTool::focusEntry() {
  CSlider* focused = GetFocusedSlider() != nullptr ? GetFocusedSlider() : &angleSlider_;
  (void)focused->FocusValueBox();
}

// Compares window handles rather than object pointers, since CWnd::GetCapture may answer a
// temporary object for the same window.
bool C3DLightTool::holdsCapture() {
  CWnd* captured = CWnd::GetCapture();
  return viewBase_ != nullptr && captured != nullptr && captured->GetSafeHwnd() != nullptr &&
         captured->GetSafeHwnd() == viewBase_->GetSafeHwnd();
}

// With 8 lights Add is disabled, with 1 Delete is disabled, and from 2 to 7 both are enabled. It
// has to run after each change of the count.
void C3DLightTool::EnableButtonsByCount() {
  const int32_t count = lightCount();
  if (CToolTipBitmapButton* add = controls_.Button(C3DLightControls::kAddButton))
    add->EnableWindow(count != kMaxLights ? TRUE : FALSE);
  if (CToolTipBitmapButton* remove = controls_.Button(C3DLightControls::kDeleteButton))
    remove->EnableWindow(count != 1 ? TRUE : FALSE);
}

// Answers 1 when the controls exist or there is no bar to put them on, and 0 when creating them
// fails. The angle slider's window tells that the work was done before, so a repeated call builds
// nothing twice.
int C3DLightTool::PrepareDrag() {
  if (angleSlider_.GetSafeHwnd() != nullptr) return 1;
  CWnd* bar = viewBase_ != nullptr ? static_cast<CWnd*>(viewBase_->GetFrameObject()) : nullptr;
  // Without a tool bar (a view outside the main frame) the controls keep
  // their values without windows.
  if (bar == nullptr) return 1;
  controls_.SetTool(this);
  const int width = controls_.CreatePane(bar, 0);
  if (width <= 0) return 0;
  CPoint at(width, 0);
  if (!angleSlider_.Create(at, this, bar) || !elevationSlider_.Create(at, this, bar) ||
      !brightnessSlider_.Create(at, this, bar))
    return 0;
  // Registered only after all three were created, so a failure above leaves none of them with the
  // base class; the layout comes last because it follows the registration.
  AddSlider(&angleSlider_);
  AddSlider(&elevationSlider_);
  AddSlider(&brightnessSlider_);
  LayoutControls();
  return 1;
}

void C3DLightTool::ShowControls(int show) {
  angleSlider_.Show(show != 0);
  elevationSlider_.Show(show != 0);
  brightnessSlider_.Show(show != 0);
  if (controls_.GetSafeHwnd() != nullptr) controls_.ShowWindow(show != 0 ? SW_SHOW : SW_HIDE);
}

void C3DLightTool::Refresh() {
  if (viewBase_ == nullptr) return;
  // An add left pending by an earlier session is dropped, so the first click picks a light instead
  // of placing one.
  addMode_ = 0;
  if (angleSlider_.GetSafeHwnd() == nullptr || !angleSlider_.IsWindowVisible()) ShowControls(1);
  EnableButtonsByCount();
  CDragTool::Refresh();
  viewBase_->ResetSelection(1);
  // The sliders start from the engine's current light, whatever they showed when the tool was last
  // used.
  showLight(engine::engineGetCurrentLight(viewBase_->GetWorkspace(), nullptr), true);
  if (angleSlider_.GetValueBox() != nullptr) {
    SetFocusedSlider(&angleSlider_);
    (void)angleSlider_.FocusValueBox();
  }
  engine::engineShowLights(viewBase_->GetWorkspace(), 1);
  auto* window = dynamic_cast<CView*>(viewBase_->GetView());
  if (CDocument* document = window != nullptr ? window->GetDocument() : nullptr)
    document->UpdateAllViews(window);
}

void C3DLightTool::End() {
  if (viewBase_ != nullptr) {
    // Hidden before the update below, which passes no sender and so includes this view; it is then
    // repainted without the lights.
    engine::engineShowLights(viewBase_->GetWorkspace(), 0);
    auto* window = dynamic_cast<CView*>(viewBase_->GetView());
    if (CDocument* document = window != nullptr ? window->GetDocument() : nullptr)
      document->UpdateAllViews(nullptr);
  }
  // Capture is released only if a drag is still running, so a capture held for something else is
  // left alone.
  if (dragFlag_ != 0) ReleaseCapture();
  dragFlag_ = 0;
  CSliderTool::End();
}

void C3DLightTool::UpdateStatusText() {
  if (viewBase_ == nullptr) return;
  std::string prompt;
  // While tool input is blocked the prompt stays empty, which clears the status text rather than
  // inviting a click.
  if (!viewBase_->IsToolInputBlocked()) prompt = LoadResourceString(addMode_ != 0 ? kAddPrompt : kPrompt);
  (void)viewBase_->SetStatusText(prompt, 0);
}

int C3DLightTool::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  // Answering 0 leaves the cursor to others, outside the client area or over a view that is not
  // this tool's.
  if (hitTest != kClientHitTest || view == nullptr || view != viewBase_) return 0;
  (void)ShowAppCursor(kCursor);
  return 1;
}

void C3DLightTool::OnKeyDown(CCadView*, UINT key, UINT repeat, UINT flags) {
  if (key == VK_TAB || key == VK_LEFT || key == VK_RIGHT) OnControlKeyDown(key, repeat, flags);
}

void C3DLightTool::OnLButtonDown(CCadView*, UINT, CPoint point) {
  // In add mode a press does nothing, because the new light is placed by the release.
  if (viewBase_ == nullptr || addMode_ != 0) return;
  const int32_t light = engine::enginePickLight(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                                point.x, point.y, snapTolerance());
  if (light == -1) return;
  showLight(light, false);
  // Picking a light changes no lighting, so the document is not marked modified; the first move of
  // the drag does that.
  updateViews(false);
  viewBase_->SetCapture();
  dragFlag_ = 1;
}

void C3DLightTool::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  if (viewBase_ == nullptr) return;
  if (dragFlag_ == 0) {
    CDragTool::OnMouseMove(view, flags, point);
    return;
  }
  // Another window can take the capture in the middle of a drag. The drag then ends where it was,
  // and this move no longer shifts the light.
  if (!holdsCapture()) {
    ReleaseCapture();
    dragFlag_ = 0;
    return;
  }
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  // The dragged light is not remembered from the press: each move asks the engine for its current
  // light.
  const int32_t light = engine::engineGetCurrentLight(workspace, nullptr);
  engine::engineDragLight(workspace, viewBase_->GetPlotContext(), light, point.x, point.y);
  showLight(light, false);
  updateViews(true);
}

// Ends a drag, or in add mode places the new light at the release point. Add mode ends even when
// the engine refuses the light, so each press of the Add button allows one attempt.
void C3DLightTool::OnLButtonUp(CCadView*, UINT, CPoint point) {
  if (viewBase_ == nullptr) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  if (addMode_ == 0) {
    ReleaseCapture();
    dragFlag_ = 0;
  } else {
    if (engine::engineAddLight(workspace, viewBase_->GetPlotContext(), point.x, point.y) != 0) {
      showLight(engine::engineGetCurrentLight(workspace, nullptr), true);
      updateViews(true);
    } else {
      (void)viewBase_->SetStatusText(LoadResourceString(kMaxLightsMessage), 1);
    }
    addMode_ = 0;
    if (CToolTipBitmapButton* add = controls_.Button(C3DLightControls::kAddButton)) add->SetState(FALSE);
    EnableButtonsByCount();
    focusEntry();
    UpdateStatusText();
  }
  (void)engine::engineDropSceneShadow(workspace);
  // The shadow has just been dropped, and updateViews above painted before that, so the view is
  // painted once more.
  redrawNow();
}

void C3DLightTool::OnLButtonDblClk(CCadView*, UINT, CPoint point) {
  if (viewBase_ == nullptr) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  const int32_t light =
      engine::enginePickLight(workspace, viewBase_->GetPlotContext(), point.x, point.y, snapTolerance());
  if (light == -1) return;
  // CC_RGBINIT opens the dialog on the light's present colour, so confirming without a choice
  // keeps it.
  CColorDialog prompt(engine::engineGetLightColour(workspace, light), CC_RGBINIT | CC_FULLOPEN,
                      viewBase_->GetView());
  if (prompt.DoModal() == IDOK) {
    engine::engineSetLightColour(workspace, light, prompt.GetColor());
    // Read back because the brightness shown may no longer fit the new colour.
    brightness_ = static_cast<float>(engine::engineGetLightBrightness(workspace));
    brightnessSlider_.SetValue(brightness_);
    auto* window = dynamic_cast<CView*>(viewBase_->GetView());
    // Set here because the redraw at the end also runs after Cancel and therefore passes false.
    if (CDocument* document = window != nullptr ? window->GetDocument() : nullptr)
      document->SetModifiedFlag(TRUE);
  }
  updateViews(false);
}

// Runs while a slider is being moved. The engine takes angle and elevation together, so the moved
// one is stored first and the other comes from the tool's copy. The scene shadow is not dropped
// here but in OnSliderChanged, once the value is settled.
void C3DLightTool::OnSliderTracking(CSlider* slider, float value) {
  if (viewBase_ == nullptr) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  if (slider == &brightnessSlider_) {
    brightness_ = value;
    engine::engineSetLightBrightness(workspace, brightness_);
  } else if (slider == &angleSlider_ || slider == &elevationSlider_) {
    (slider == &angleSlider_ ? angle_ : elevation_) = value;
    engine::engineSetLightAngles(workspace, viewBase_->GetPlotContext(),
                                 engine::engineGetCurrentLight(workspace, nullptr), angle_, elevation_);
  } else {
    return;
  }
  updateViews(true);
}

void C3DLightTool::OnSliderChanged(CSlider* slider, float value) {
  if (viewBase_ == nullptr) return;
  // Checked before anything else so that a foreign slider neither drops the shadow nor marks the
  // document modified.
  if (slider != &brightnessSlider_ && slider != &angleSlider_ && slider != &elevationSlider_) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  if (slider == &brightnessSlider_) {
    brightness_ = value;
    engine::engineSetLightBrightness(workspace, brightness_);
  } else {
    (slider == &angleSlider_ ? angle_ : elevation_) = value;
    engine::engineSetLightAngles(workspace, viewBase_->GetPlotContext(),
                                 engine::engineGetCurrentLight(workspace, nullptr), angle_, elevation_);
  }
  (void)engine::engineDropSceneShadow(workspace);
  updateViews(true);
}

// Only arms the mode and holds the button down; OnLButtonUp places the light and lets the button
// up again.
void C3DLightTool::BeginAddLight() {
  if (CToolTipBitmapButton* add = controls_.Button(C3DLightControls::kAddButton)) add->SetState(TRUE);
  addMode_ = 1;
  UpdateStatusText();
}

void C3DLightTool::DeleteCurrentLight() {
  if (viewBase_ == nullptr) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  int32_t count = 0;
  const int32_t current = engine::engineGetCurrentLight(workspace, &count);
  // A scene keeps at least one light. The button is disabled at one, but the count is checked here
  // too, for calls that do not come through it.
  if (count < 2) {
    (void)viewBase_->SetStatusText(LoadResourceString(kLastLightMessage), 1);
    return;
  }
  (void)engine::engineDeleteLight(workspace, current);
  // The deleted light's number is no longer valid for this, so the engine is asked which light is
  // current now.
  showLight(engine::engineGetCurrentLight(workspace, nullptr), true);
  updateViews(true);
  EnableButtonsByCount();
  focusEntry();
}

void C3DLightTool::SaveLightingAsDefault() {
  if (viewBase_ == nullptr) return;
  std::string error;
  // Without a scene the save fails with no error text; the empty string then keeps a blank message
  // box from opening.
  if (!SaveLightDefaults(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), &error) && !error.empty())
    (void)AppMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}

void C3DLightTool::LoadDefaultLighting() {
  if (viewBase_ == nullptr) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  if (!ApplyLightDefaults(workspace, viewBase_->GetPlotContext())) return;
  showLight(engine::engineGetCurrentLight(workspace, nullptr), true);
  updateViews(true);
  // The defaults bring their own light count, so Add and Delete may both need to change state.
  EnableButtonsByCount();
}

}  // namespace views
