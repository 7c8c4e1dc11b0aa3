// The selection tool's control pane: its layout, the state of its buttons
// and what each button does.
#include "ui/tools/select_tool_controls.h"

#include <algorithm>
#include <initializer_list>

#include "engine/context/view.h"
#include "engine/layers/layer_table.h"
#include "frontend/filter_choice_entries.h"
#include "frontend/layer_entries.h"
#include "pal/qt_wnd/icon_resources.h"
#include "pal/qt_wnd/paint_dc.h"
#include "platform/strings.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/tools/result_box.h"
#include "ui/tools/select_tool.h"
#include "ui/viewcore/screen.h"

// Builds a strip of icon buttons from static tables, routes their clicks by control id and keeps
// the resulting choices in public fields for the tool to read. CreateControls comes first, because
// the other methods look buttons up by id and skip those they don't find; EnableControls then
// loads the nudge switches and reveals the nudge buttons. A click passes through OnCommand to a
// handler that updates the state and the pressed look, informs the view or the tool where needed,
// and hands the focus back to the view. The group mode is also stored in the view and the nudge
// switches in the application, while the kind, inside and polygon states live only here.
IMPLEMENT_DYNAMIC(CSelectAllButton, CTrvxButton)
IMPLEMENT_DYNAMIC(CSelectToolControls, CControlsWindow)

BEGIN_MESSAGE_MAP(CSelectAllButton, CTrvxButton)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr UINT kLabelText = 24049;
constexpr UINT kFixedNoKey = 22010;
constexpr UINT kFixedCtrl = 27944;
constexpr UINT kFixedShift = 28054;
constexpr UINT kFixedCtrlShift = 27945;

// The id serves twice: as the control id and as the string resource whose first line becomes the
// tooltip.
struct ButtonSpec {
  UINT id;
  UINT icon;
};

// The groups of buttons in their order; the part-elements button joins the
// second group in canvas views only.
const std::vector<std::vector<ButtonSpec>>& selectionGroups() {
  // Built once on the first call. The position in the tables is the position on screen, and each
  // inner list after the first starts with a wider gap.
  static const std::vector<std::vector<ButtonSpec>> groups = {
      {{kGroupsNormalButton, 13109},
       {kGroupsIgnoredButton, 13110},
       {kConnectedThroughButton, 13111},
       {kConnectedStopButton, 13112}},
      {{kDesignLinesButton, 13113}, {kDesignAndConstructionButton, 13116}, {kPartElementsButton, 13115}},
      {{kConstructionLinesButton, 13114},
       {kTextsButton, 13117},
       {kDimensionsButton, 13118},
       {kGraphicsButton, 13119}},
      {{kCrossingButton, 13120}, {kInsideButton, 13121}},
      {{kPolygonButton, 13122}, {kUndoPolygonLineButton, 13123}},
      {{kSelectAllButtonId, 13124}},
  };
  return groups;
}

// Kept apart from the selection groups because the nudge buttons have their own visibility rules
// and move to the left margin when the selection buttons are hidden.
const std::vector<ButtonSpec>& nudgeGroup() {
  static const std::vector<ButtonSpec> group = {
      {kStretchNudgeButton, kStretchIcon}, {kFixedNudgeButton, 13126}, {kAlongLineNudgeButton, 13127}};
  return group;
}

constexpr std::initializer_list<UINT> kGroupButtons = {kGroupsNormalButton, kGroupsIgnoredButton,
                                                       kConnectedThroughButton, kConnectedStopButton};
// One exclusive set although its buttons are spread over two visual groups. A kind button left out
// of this list would stay pressed when another is chosen.
constexpr std::initializer_list<UINT> kKindButtons = {
    kDesignLinesButton, kConstructionLinesButton, kDesignAndConstructionButton, kTextsButton,
    kDimensionsButton,  kGraphicsButton,          kPartElementsButton};
constexpr std::initializer_list<UINT> kInsideButtons = {kCrossingButton, kInsideButton};

bool noKillFocus(UINT id) {
  return id == kStretchNudgeButton || id == kFixedNudgeButton || id == kAlongLineNudgeButton ||
         id == kPolygonButton || id == kUndoPolygonLineButton;
}

// The mode numbers don't follow the button order: connected-through stands before connected-stop
// in the strip but is 3, while stop is 2. Keep this the exact inverse of groupButtonOf, as the
// view stores the number and CreateControls turns it back into a button.
int groupModeOf(UINT id) {
  switch (id) {
    case kGroupsIgnoredButton:
      return 1;
    case kConnectedStopButton:
      return 2;
    case kConnectedThroughButton:
      return 3;
    default:
      return 0;
  }
}

UINT groupButtonOf(int mode) {
  switch (mode) {
    case 1:
      return kGroupsIgnoredButton;
    case 2:
      return kConnectedStopButton;
    case 3:
      return kConnectedThroughButton;
    default:
      return kGroupsNormalButton;
  }
}

// The result is the input of KindFlagsOfMode, so the two switches must change together. The
// design-lines button reaches 0 through the default.
int kindModeOf(UINT id) {
  switch (id) {
    case kConstructionLinesButton:
      return 1;
    case kDesignAndConstructionButton:
      return 2;
    case kTextsButton:
      return 3;
    case kDimensionsButton:
      return 4;
    case kGraphicsButton:
      return 5;
    case kPartElementsButton:
      return 6;
    default:
      return 0;
  }
}

}  // namespace

// Modes 0 and 6 give identical flags, all set but index 3, so a receiver can tell part elements
// from design lines only by the mode itself; that is why a box request carries both. As an
// example, mode 3 sets just indexes 4 and 11.
SelectionKindFlags KindFlagsOfMode(int kindMode) {
  SelectionKindFlags flags{};
  switch (kindMode) {
    case 0:
    case 6:
      flags.fill(1);
      flags[3] = 0;
      break;
    case 1:
      flags[3] = 1;
      break;
    case 2:
      flags.fill(1);
      break;
    case 3:
      flags[4] = flags[11] = 1;
      break;
    case 4:
      flags[5] = 1;
      break;
    case 5:
      flags[7] = flags[8] = flags[9] = flags[10] = 1;
      break;
    default:
      break;
  }
  return flags;
}

// ---- the label ----

void CPaneLabel::paintWindow() {
  CPaintDC dc(this);
  const HGDIOBJ old = dc.SelectObject(CreateResultFont());
  dc.SetBkMode(TRANSPARENT);
  // The label paints its own disabled look, so EnableControls needs no more than EnableWindow to
  // grey it.
  dc.SetTextColor(IsWindowEnabled() ? kWindowTextColour : kButtonShadowColour);
  // The window text is UTF-8 and TextOutW counts UTF-16 units, so the length must come from the
  // converted string.
  const std::u16string text = platform::utf8StringToWide(GetWindowText());
  dc.TextOutW(0, 0, text.c_str(), static_cast<int>(text.size()));
  if (old) dc.SelectObject(old);
}

// ---- the select-all button ----

void CSelectAllButton::OnLButtonUp(UINT flags, CPoint) {
  // Default() sends the click to the pane before it returns, so OnSelectAll reads these flags
  // while this call is still running. Storing them afterwards would give it the keys of the
  // previous release.
  keyFlags_ = flags;
  Default();
}

// ---- the pane ----

CSelectToolControls::CSelectToolControls() = default;

CSelectToolControls::~CSelectToolControls() {
  // The child windows go before the pane's own window, while their C++ objects still exist; the
  // handle test skips controls whose window was not created or is already gone.
  for (auto& button : buttons_)
    if (button->GetSafeHwnd() != nullptr) button->DestroyWindow();
  if (label_ && label_->GetSafeHwnd() != nullptr) label_->DestroyWindow();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// Null before CreateControls has made the button, and for the part-elements button outside canvas
// views, so callers must test the result.
CTrvxButton* CSelectToolControls::Button(UINT id) {
  for (auto& button : buttons_)
    if (button->GetDlgCtrlID() == id) return button.get();
  return nullptr;
}

int CSelectToolControls::CreateControls() {
  // Dropping earlier controls lets the pane be built again without two buttons sharing an id, of
  // which Button would find only the first.
  buttons_.clear();
  label_.reset();
  const double scale = GetWindowDpiScale(GetSafeHwnd());
  const int m = ScaleByDpi(scale, 6);
  const int half = m / 2;
  RECT client{};
  GetClientRect(&client);
  const int h = client.bottom - client.top;
  // Square buttons fill the height less a half margin above and below, but never shrink under 8
  // pixels. With m = 6 and a height of 30, half is 3 and c is 24.
  const int c = std::max(h - 2 * half, 8);
  const std::string labelText = LoadResourceString(kLabelText) + ":";
  const SIZE labelSize = MeasureResultText(labelText);
  label_ = std::make_unique<CPaneLabel>();
  const int labelTop = std::max(0, (h - static_cast<int>(labelSize.cy)) / 2);
  if (!label_->Create(labelText, WS_CHILD, RECT{m, labelTop, m + labelSize.cx, labelTop + labelSize.cy}, this,
                      kSelectLabelId))
    return 0;
  const bool canvas = view != nullptr && view->IsCanvasView();
  int x = m + static_cast<int>(labelSize.cx) + half;
  // Here right is the edge of the last button made and x the place of the next. With c = 24 and
  // half = 3, a button at 60 ends at 84; the next one in its group starts at 87, but a new group
  // starts at 108.
  int right = x;
  auto make = [&](const ButtonSpec& spec) -> bool {
    std::unique_ptr<CTrvxButton> button;
    if (spec.id == kSelectAllButtonId)
      button = std::make_unique<CSelectAllButton>();
    else if (noKillFocus(spec.id))
      button = std::make_unique<CTrvxButtonNoKillFocus>();
    else
      button = std::make_unique<CTrvxButton>();
    const RECT rect{x, half, x + c, half + c};
    // Created without WS_VISIBLE, so a button stays hidden until ShowWindow is called on it. On
    // failure CreateControls returns 0, and the buttons already made remain in buttons_ for the
    // destructor.
    if (!button->Create("", WS_CHILD | BS_ICON, rect, this, spec.id)) {
      (void)AfxMessageBox(buttons_.empty() ? "CToolTipButton failed" : "CBitmapButton failed", MB_OK);
      return false;
    }
    button->SetIcon(pal::LoadIconResource(spec.icon));
    button->SetTooltip(FirstLine(LoadResourceString(spec.id)));
    right = rect.right;
    x = rect.right + half;
    buttons_.push_back(std::move(button));
    return true;
  };
  const auto& groups = selectionGroups();
  for (size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) x = right + c;
    for (const ButtonSpec& spec : groups[g]) {
      if (spec.id == kPartElementsButton && !canvas) continue;
      if (!make(spec)) return 0;
    }
  }
  // Without the selection buttons the nudges overlap the hidden ones from the left margin, and
  // right is overwritten, so the returned width covers the nudges alone. With m = 6, c = 24 and
  // half = 3 they end at 30, 57 and 84, and the width is 90.
  x = selectionButtons ? right + c : m;
  for (const ButtonSpec& spec : nudgeGroup())
    if (!make(spec)) return 0;
  // Counts buttons and not the label: 16 selection buttons, or 15 without part elements, plus 3
  // nudges. It must be changed along with the tables.
  controlCount_ = canvas ? 19 : 18;
  // The document's selection scope gives the group mode.
  groupMode = view != nullptr ? view->GetSelectionScope() : 0;
  // An unknown scope is treated as normal groups in the pane only; the view's value is not
  // rewritten here.
  if (groupMode < 0 || groupMode > 3) groupMode = 0;
  PressOne(kGroupButtons, groupButtonOf(groupMode));
  // Unlike the group mode, the kind, inside and polygon states start from their defaults each time
  // the controls are created.
  kindMode = 0;
  PressOne(kKindButtons, kDesignLinesButton);
  insideMode = 0;
  PressOne(kInsideButtons, kCrossingButton);
  polygonOn = 0;
  const int show = selectionButtons ? SW_SHOW : SW_HIDE;
  label_->ShowWindow(show);
  for (size_t g = 0; g < groups.size(); ++g)
    for (const ButtonSpec& spec : groups[g])
      if (CTrvxButton* button = Button(spec.id)) button->ShowWindow(show);
  if (CTrvxButton* undo = Button(kUndoPolygonLineButton)) undo->EnableWindow(FALSE);
  return right + m;
}

void CSelectToolControls::EnableControls(int enable) {
  const BOOL on = enable ? TRUE : FALSE;
  if (label_) label_->EnableWindow(on);
  for (UINT id :
       {kGroupsNormalButton, kGroupsIgnoredButton, kConnectedThroughButton, kConnectedStopButton,
        kDesignLinesButton, kConstructionLinesButton, kDesignAndConstructionButton, kTextsButton,
        kDimensionsButton, kGraphicsButton, kStretchNudgeButton, kFixedNudgeButton, kAlongLineNudgeButton})
    if (CTrvxButton* button = Button(id)) button->EnableWindow(on);
  // Disabling stops here, leaving the visibility, pressed looks and switches as they were.
  if (!enable) return;
  // Without an application object the pane keeps its present switch values.
  if (CCadApp* app = GetCadApp()) {
    const NudgeSettings* nudge = app->GetNudgeSettings();
    showNudges = nudge->showNudgeOpts;
    fixed = nudge->useNudgeWithFixed;
    stretch = nudge->useNudgeWithStretch;
    alongLine = nudge->useNudgeAlongLine;
  }
  if (CTrvxButton* button = Button(kStretchNudgeButton)) {
    // A nudge button needs both the user's setting and its availability flag. This class never
    // sets the availability flags, so after changing one EnableControls must run again for the
    // button to follow.
    button->ShowWindow(showNudges && stretchAvailable ? SW_SHOW : SW_HIDE);
    button->SetPressedLook(stretch);
  }
  if (CTrvxButton* button = Button(kFixedNudgeButton)) {
    button->ShowWindow(showNudges && fixedAvailable ? SW_SHOW : SW_HIDE);
    // Rebuilt on each enabling, since the distances and the unit may have changed since the last
    // time.
    button->SetTooltip(FixedNudgeTip());
    button->SetPressedLook(fixed);
  }
  if (CTrvxButton* button = Button(kAlongLineNudgeButton)) {
    button->ShowWindow(showNudges && alongLineAvailable ? SW_SHOW : SW_HIDE);
    button->SetPressedLook(alongLine);
  }
  if (!showNudges)
    if (CWnd* parent = GetParent()) parent->Invalidate(TRUE);
}

std::string CSelectToolControls::FixedNudgeTip() const {
  NudgeSettings values;
  CCadApp* app = GetCadApp();
  if (app) values = *app->GetNudgeSettings();
  // The unit factor only chooses between the separately stored millimetre and inch distances;
  // neither is converted into the other. Without an application the default settings are shown in
  // millimetres.
  const bool inch = app != nullptr && app->GetUnitsFormat().unitFactor != 1.0f;
  const int system = inch ? 1 : 0;
  const auto length = [&](float mm, float in) { return FormatLength(inch ? in : mm, system); };
  return FirstLine(LoadResourceString(kFixedNudgeButton)) + " (" + LoadResourceString(kFixedNoKey) + "=" +
         length(values.fixedNudgeMM, values.fixedNudgeIN) + "; " + LoadResourceString(kFixedCtrl) + "=" +
         length(values.fixedNudgeCtrlMM, values.fixedNudgeCtrlIN) + "; " + LoadResourceString(kFixedShift) +
         "=" + length(values.fixedNudgeShiftMM, values.fixedNudgeShiftIN) + "; " +
         LoadResourceString(kFixedCtrlShift) + "=" +
         length(values.fixedNudgeShiftCtrlMM, values.fixedNudgeShiftCtrlIN) + ")";
}

// Ids without a button are skipped, so the lists may name the part-elements button in any view.
void CSelectToolControls::PressOne(std::initializer_list<UINT> group, UINT chosen) {
  for (UINT id : group)
    if (CTrvxButton* button = Button(id)) button->SetPressedLook(id == chosen ? 1 : 0);
}

void CSelectToolControls::TrackClick(UINT id, const char* value) {
  CTrvxButton* button = Button(id);
  if (button == nullptr || view == nullptr) return;
  // The focus is part of the test, so handlers must call this before FocusView; once the view has
  // the focus the event would be dropped.
  const LRESULT state = button->SendMessage(BM_GETSTATE);
  if ((state & BST_PUSHED) && (state & BST_FOCUS))
    TrackToolStart(view, false, {{"ec_s@ToolData", value}});
}

void CSelectToolControls::FocusView() {
  if (view) view->SetFocus();
}

BOOL CSelectToolControls::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The high word is the notification code; anything but a click, such as a focus notification,
  // goes to the base class.
  if (HIWORD(wParam) != BN_CLICKED) return CControlsWindow::OnCommand(wParam, lParam);
  switch (id) {
    case kStretchNudgeButton:
    case kFixedNudgeButton:
    case kAlongLineNudgeButton:
      OnNudgeSwitch(id);
      return TRUE;
    case kGroupsNormalButton:
    case kGroupsIgnoredButton:
    case kConnectedThroughButton:
    case kConnectedStopButton:
      OnGroupMode(id);
      return TRUE;
    case kDesignLinesButton:
    case kConstructionLinesButton:
    case kDesignAndConstructionButton:
    case kPartElementsButton:
    case kTextsButton:
    case kDimensionsButton:
    case kGraphicsButton:
      OnKindMode(id);
      return TRUE;
    case kCrossingButton:
    case kInsideButton:
      OnInsideMode(id);
      return TRUE;
    case kPolygonButton:
      OnPolygon();
      return TRUE;
    case kUndoPolygonLineButton:
      OnUndoPolygonLine();
      return TRUE;
    case kSelectAllButtonId:
      OnSelectAll();
      return TRUE;
    default:
      return CControlsWindow::OnCommand(wParam, lParam);
  }
}

void CSelectToolControls::OnGroupMode(UINT id) {
  const int mode = groupModeOf(id);
  // The view is told only of a real change, but the looks are set every time, so clicking the
  // current mode again leaves its button pressed.
  if (mode != groupMode) {
    groupMode = mode;
    if (view) view->SetSelectionScope(static_cast<int16_t>(mode));
  }
  PressOne(kGroupButtons, id);
  TrackClick(id, id == kGroupsNormalButton || id == kGroupsIgnoredButton ? "Groups" : "Connected");
  FocusView();
}

// Makes sure that the kinds about to be picked are also displayed, and redraws the views only if
// something had to be switched on.
void CSelectToolControls::ShowKindsFor(UINT id) {
  engine::EngineView* output = view ? view->GetPlotContext() : nullptr;
  if (output == nullptr) return;
  engine::ItemFilter& filter = output->filter;
  if (id == kConstructionLinesButton || id == kDimensionsButton) {
    uint8_t& flag = id == kConstructionLinesButton ? filter.construction : filter.dimensions;
    if (flag) return;
    flag = 1;
    view->UpdateOtherViews(nullptr, 0, nullptr);
    return;
  }
  // These point into the live filter and serve only to test whether all needed kinds are already
  // on.
  std::vector<uint8_t*> flags;
  if (id == kTextsButton) flags = {&filter.texts, &filter.graphics};
  if (id == kGraphicsButton)
    flags = {&filter.fills, &filter.strokes, &filter.images, &filter.masks, &filter.graphics};
  // For the design-lines, design-and-construction and part-elements buttons the list is empty;
  // all_of is then true, so they leave here without touching the filter.
  if (std::all_of(flags.begin(), flags.end(), [](const uint8_t* f) { return *f != 0; })) return;
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::LayerTable table;
  (void)engine::engineGetLayerTable(workspace, output, &table);
  // The present choices are collected first and only the needed kinds are added, so that applying
  // the state keeps the user's other filter choices.
  engine::FilterChoices choices;
  engine::FilterDialogState state;
  engine::engineCollectFilterChoices(workspace, output, &table, 0xE000, &choices, &state);
  // The kind switches of the collected state, in the filter's order.
  if (id == kTextsButton) state.kinds[4] = state.kinds[11] = 1;
  // More is displayed than is picked: index 11 is switched on here, while KindFlagsOfMode(5) stops
  // at 10.
  if (id == kGraphicsButton)
    state.kinds[7] = state.kinds[8] = state.kinds[9] = state.kinds[10] = state.kinds[11] = 1;
  engine::engineSelectByFilter(workspace, output, &table, choices, state, &output->filter, true);
  view->UpdateOtherViews(nullptr, 0, nullptr);
}

void CSelectToolControls::OnKindMode(UINT id) {
  ShowKindsFor(id);
  const int mode = kindModeOf(id);
  if (mode != kindMode) kindMode = mode;
  PressOne(kKindButtons, id);
  TrackClick(id, id == kDesignLinesButton || id == kDesignAndConstructionButton ? "Design" : "Limited");
  // Called after kindMode is stored, so the tool finds the new mode in the pane.
  if (tool) tool->UpdateStretchIcon();
  FocusView();
}

void CSelectToolControls::OnInsideMode(UINT id) {
  insideMode = id == kInsideButton ? 1 : 0;
  PressOne(kInsideButtons, id);
  TrackClick(id, "Items");
  FocusView();
}

// Doesn't call back into the tool, so the tool can use it while ending a polygon itself without
// starting a loop.
void CSelectToolControls::SetPolygonOff() {
  polygonOn = 0;
  if (CTrvxButton* button = Button(kPolygonButton)) button->SetPressedLook(0);
  if (CTrvxButton* undo = Button(kUndoPolygonLineButton)) undo->EnableWindow(FALSE);
}

void CSelectToolControls::OnPolygon() {
  if (polygonOn) {
    // The pane's state is changed before the tool is called, here and when switching on, so
    // polygonOn already holds the new value inside EndPolygon and StartPolygon.
    SetPolygonOff();
    if (tool) tool->EndPolygon();
  } else {
    polygonOn = 1;
    if (CTrvxButton* button = Button(kPolygonButton)) button->SetPressedLook(1);
    if (tool) tool->StartPolygon();
  }
  TrackClick(kPolygonButton, "Polygon");
  FocusView();
}

void CSelectToolControls::OnUndoPolygonLine() {
  if (polygonOn && tool) tool->UndoLastPolygonEdge();
  FocusView();
}

void CSelectToolControls::OnSelectAll() {
  auto* button = dynamic_cast<CSelectAllButton*>(Button(kSelectAllButtonId));
  // If the button is not found, no keys are assumed and the selection is replaced.
  const UINT keys = button ? button->GetKeyFlags() : 0;
  if (view) {
    SelectBoxRequest request;
    // The corners lie at plus and minus 1e11 so that the box spans the whole design, whatever part
    // of it is in view.
    request.first = CCoord(-1e11f, -1e11f);
    request.second = CCoord(1e11f, 1e11f);
    request.groupMode = groupMode;
    request.kindMode = kindMode;
    // The crossing/inside choice is deliberately not taken over from the pane; the group and kind
    // modes are.
    request.insideMode = 0;
    request.kinds = KindFlagsOfMode(kindMode);
    request.option = 0;
    request.flag = 1;
    // Shift or Ctrl held at the release adds to the selection: Ctrl gives replace = 0, no key
    // gives 1.
    request.replace = (keys & (MK_SHIFT | MK_CONTROL)) ? 0 : 1;
    (void)view->SelectInBox(request);
    TrackToolStart(view, false, {{"ec_s@ToolData", "All"}});
  }
  // Must follow SelectInBox so that the tool examines the new selection and not the old one.
  if (tool) tool->AnalyseSelection();
  FocusView();
}

void CSelectToolControls::OnNudgeSwitch(UINT id) {
  CCadApp* app = GetCadApp();
  NudgeSettings* nudge = app ? app->GetNudgeSettings() : nullptr;
  // Any id other than stretch or fixed falls through to along-line, so call this with the three
  // nudge ids only, as OnCommand does.
  int32_t* copy = id == kStretchNudgeButton ? &stretch : id == kFixedNudgeButton ? &fixed : &alongLine;
  *copy = *copy ? 0 : 1;
  // The pane's copy is flipped first and then written to the settings; otherwise the next
  // EnableControls would load the old value and undo the click.
  if (nudge) {
    int& setting = id == kStretchNudgeButton ? nudge->useNudgeWithStretch
                   : id == kFixedNudgeButton ? nudge->useNudgeWithFixed
                                             : nudge->useNudgeAlongLine;
    setting = *copy;
  }
  if (CTrvxButton* button = Button(id)) button->SetPressedLook(*copy);
  TrackClick(id, "Nudge");
  FocusView();
}
