/*
 * Runs the dialog panel of the 3D view settings: drawing switches, background, floor shadows and
 * picture quality, with two small painted windows for the colour swatch and the picture's file
 * name. OnInitDialog attaches and fills the controls; after that the handlers read the buttons
 * themselves, while an m_ field changes only where a handler or setter stores it or a data
 * exchange runs. Quality has two faces: OnHScroll carries a slider move over to the resolution and
 * smoothing lists, and OnQualityListChanged carries a list choice back to the slider. Perspective,
 * floor shadows and a fitted background picture depend on one another, so a change to one switches
 * or locks another.
 */
#include "ui/views/view_mode_panel.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "engine/plot_output/style_sets.h"
#include "frontend/view_options_entries.h"
#include "pal/qt_wnd/colour_dialog.h"
#include "pal/qt_wnd/paint_dc.h"
#include "pal/qt_wnd/system_colors.h"
#include "pal/qt_wnd/text_extent.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/colored_static.h"
#include "ui/views/render_quality_dlg.h"

namespace views {
namespace {

// The longest name the panel shows whole.
constexpr size_t kShownNameLength = 23;
// The list entries: their strings and, for the smoothing list, the sample
// count of each entry with the largest count it takes to offer it.
constexpr std::array<UINT, 4> kResolutionStrings{24888, 24889, 24890, 24891};
constexpr std::array<UINT, 3> kFilterStrings{18798, 18799, 18800};
struct SampleEntry {
  UINT text;
  int32_t count;
  int32_t offeredAbove;  // offered when the largest count is above this
};
// Each offeredAbove is one less than its count, so an entry appears as soon as the largest count
// reaches it; the -1 keeps the first entry even when the largest count is 0. Keep the counts
// ascending: FindSampleIndex takes the last entry that does not exceed a count.
constexpr std::array<SampleEntry, 7> kSampleEntries{{{18811, 0, -1},
                                                     {18812, 2, 1},
                                                     {18813, 4, 3},
                                                     {18814, 6, 5},
                                                     {18815, 8, 7},
                                                     {18816, 12, 11},
                                                     {18817, 16, 15}}};
// The controls the two ways of setting the quality show and hide.
constexpr std::array<UINT, 7> kAdvancedControls{1110, 2461, 7041, 6193, 7042, 6194, 7134};
constexpr std::array<UINT, 5> kSimpleControls{7081, 7082, 7083, 6076, 6231};
// The controls arrangeControls moves as one block. It holds 6022 besides the ids of
// kSimpleControls, so 6022 moves with them but is not shown or hidden through that table.
constexpr std::array<UINT, 6> kSimpleGroup{7081, 7082, 7083, 6076, 6231, 6022};
constexpr std::array<UINT, 12> kStartupGroups{6077, 2435, 7150, 6078, 2433, 2434,
                                              6079, 2441, 2442, 6080, 2443, 2444};
constexpr std::array<UINT, 6> kShadowControls{2439, 2440, 4825, 6196, 6158, 6159};
constexpr std::array<UINT, 7> kColourControls{2436, 2437, 2438, 6074, 6075, 6130, 1004};
// Where the panel makes its swatch and file label (dialog units).
constexpr RECT kSwatchUnits{235, 153, 325, 179};
constexpr RECT kFileNameUnits{342, 19, 482, 29};

constexpr COLORREF kMissingNameColour = RGB(255, 0, 0);

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

// The child's rectangle in the parent's client pixels, the coordinates MoveWindow expects for a
// child. A control that does not exist gives an all-zero rectangle.
RECT childRect(CWnd& parent, UINT id) {
  RECT rect{};
  if (CWnd* child = parent.GetDlgItem(id)) {
    child->GetWindowRect(&rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& p : corners) parent.ScreenToClient(&p);
    rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  return rect;
}

}  // namespace

int HighestQualityPosition(int32_t usefulLevels, int32_t largestSamples) {
  return HighestQualityLevel(usefulLevels, largestSamples);
}

// Cuts a long path at a separator, trying from the left, so the longest tail of at most 23
// characters wins. The 32 characters of C:\pictures\backgrounds\wood.bmp have separators at 2, 11
// and 23; the tail from 2 has 30 characters, the one from 11 has 21, which gives
// ...\backgrounds\wood.bmp. The three dots are not counted in the 23.
std::string ShortBackgroundName(const std::string& name) {
  if (name.size() <= kShownNameLength) return name;
  size_t last = std::string::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    if (!isSeparator(name[i])) continue;
    if (name.size() - i <= kShownNameLength) return "..." + name.substr(i);
    last = i;
  }
  // No tail was short enough. A name without separators stays whole, otherwise the part from the
  // last separator is kept, so a file name is never cut in the middle and the result may be longer
  // than the limit.
  if (last == std::string::npos) return name;
  return "..." + name.substr(last);
}

bool chooseColorRGB(int* red, int* green, int* blue, CWnd* parent) {
  return ChooseColorComponents(red, green, blue, parent);
}

// ---- CColorStatic ----

IMPLEMENT_DYNAMIC(CColorStatic, CWnd)

BEGIN_MESSAGE_MAP(CColorStatic, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CColorStatic::Create(const RECT& rect, CWnd* parent, UINT id) {
  if (parent == nullptr) return FALSE;
  return CreateEx(0, "ColorStatic", "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

// Replaces the brush, deleting the previous one first because the swatch owns it. The colour may
// be set before the window exists: it is kept and the first paint uses it.
void CColorStatic::SetFillColor(COLORREF colour) {
  (void)pal::DeleteObject(brush_);
  brush_ = pal::CreateSolidBrush(colour);
  hasColour_ = true;
  colour_ = colour;
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CColorStatic::OnPaint() {
  // The paint context is made before the test for a colour, so a swatch that has none yet still
  // answers its paint message.
  CPaintDC dc(this);
  if (!hasColour_ || !brush_) return;
  CRect client;
  GetClientRect(&client);
  (void)dc.FillRect(client, brush_);
  (void)edge_;
}

// ---- CColoredTextStatic ----

IMPLEMENT_DYNAMIC(CColoredTextStatic, CWnd)

BEGIN_MESSAGE_MAP(CColoredTextStatic, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CColoredTextStatic::Create(const RECT& rect, CWnd* parent, UINT id) {
  if (parent == nullptr) return FALSE;
  return CreateEx(0, "ColoredTextStatic", "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CColoredTextStatic::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The parent's face shows through.
  (void)dc.FillRect(client, pal::CreateSolidBrush(pal::GetSysColor(pal::COLOR_3DFACE)));
  const std::string text = GetWindowText();
  if (text.empty()) return;
  dc.SetTextColor(textColour_);
  dc.SetBkMode(TRANSPARENT);
  // The text is drawn as UTF-16, so the length passed to TextOutW is that of the converted string
  // and not the byte count of the window text.
  const std::u16string wide = pal::windowTextUtf16(text);
  const SIZE size = pal::windowTextExtent(this, text);
  // Centres the line vertically: a client 20 pixels high and a text of 14 start 3 pixels down.
  // Text taller than the client starts above its top edge.
  const int y = client.top + (client.Height() - static_cast<int>(size.cy)) / 2;
  (void)dc.TextOutW(client.left, y, wide.c_str(), static_cast<int>(wide.size()));
}

// ---- the panel ----

IMPLEMENT_DYNAMIC(C3DViewModeCtrl, CDialog)

BEGIN_MESSAGE_MAP(C3DViewModeCtrl, CDialog)
ON_BN_CLICKED(C3DViewModeCtrl::kPerspective, &C3DViewModeCtrl::OnPerspectiveClicked)
ON_BN_CLICKED(C3DViewModeCtrl::kFloorShadows, &C3DViewModeCtrl::OnFloorShadowsClicked)
ON_BN_CLICKED(C3DViewModeCtrl::kWindowsColour, &C3DViewModeCtrl::OnWindowsColourClicked)
ON_EN_KILLFOCUS(C3DViewModeCtrl::kRed, &C3DViewModeCtrl::OnColourEditDone)
ON_EN_KILLFOCUS(C3DViewModeCtrl::kGreen, &C3DViewModeCtrl::OnColourEditDone)
ON_EN_KILLFOCUS(C3DViewModeCtrl::kBlue, &C3DViewModeCtrl::OnColourEditDone)
ON_BN_CLICKED(C3DViewModeCtrl::kChooseColour, &C3DViewModeCtrl::OnChooseColour)
ON_BN_CLICKED(C3DViewModeCtrl::kBackgroundPicture, &C3DViewModeCtrl::OnBackgroundPictureClicked)
ON_BN_CLICKED(C3DViewModeCtrl::kFitBackground, &C3DViewModeCtrl::OnFitBackgroundClicked)
ON_BN_CLICKED(C3DViewModeCtrl::kAdvanced, &C3DViewModeCtrl::OnAdvancedClicked)
ON_WM_HSCROLL()
ON_CBN_SELCHANGE(C3DViewModeCtrl::kResolution, &C3DViewModeCtrl::OnQualityListChanged)
ON_CBN_SELCHANGE(C3DViewModeCtrl::kSmoothing, &C3DViewModeCtrl::OnQualityListChanged)
ON_NOTIFY(UDN_DELTAPOS, C3DViewModeCtrl::kIntensitySpin, &C3DViewModeCtrl::OnIntensitySpin)
ON_NOTIFY(UDN_DELTAPOS, C3DViewModeCtrl::kSharpnessSpin, &C3DViewModeCtrl::OnSharpnessSpin)
END_MESSAGE_MAP()

C3DViewModeCtrl::C3DViewModeCtrl() : CDialog(IDD, nullptr) {}

// Destroys the window here, while the member controls attached to its children still exist.
C3DViewModeCtrl::~C3DViewModeCtrl() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// Runs in both directions, from fields to controls and back, as pDX says. Each range check has to
// follow the exchange of its own edit directly, because a failed check refers to the control
// exchanged last. The DDX_Control lines attach the list, slider and spin members, so those are
// usable only after the first exchange.
void C3DViewModeCtrl::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kResolution, resolution_);
  DDX_Control(pDX, kFilter, filter_);
  DDX_Control(pDX, kSmoothing, smoothing_);
  DDX_Control(pDX, kPlotStyle, style_);
  DDX_Control(pDX, kQualitySlider, slider_);
  DDX_Control(pDX, kIntensitySpin, intensitySpin_);
  DDX_Control(pDX, kSharpnessSpin, sharpnessSpin_);
  DDX_Radio(pDX, kDrawingModeFirst, m_drawingMode);
  DDX_Check(pDX, kPerspective, m_perspective);
  DDX_Check(pDX, kThickness, m_thickness);
  DDX_Check(pDX, kGraphics, m_graphics);
  DDX_Check(pDX, kTransparent, m_transparent);
  DDX_Check(pDX, kBends, m_bends);
  DDX_Check(pDX, kBoundingBox, m_boundingBox);
  DDX_Check(pDX, kWindowsColour, m_windowsColour);
  DDX_Check(pDX, kBackgroundPicture, m_backgroundPicture);
  DDX_Check(pDX, kInvisibleDesigns, m_invisibleDesigns);
  DDX_Check(pDX, kDimensionsVisible, m_dimensionsVisible);
  DDX_Check(pDX, kAxes, m_axes);
  DDX_Check(pDX, kFitBackground, m_fitBackground);
  DDX_Check(pDX, kFloorShadows, m_floorShadows);
  DDX_Text(pDX, kRed, m_red);
  DDV_MinMaxInt(pDX, m_red, 0, 255);
  DDX_Text(pDX, kGreen, m_green);
  DDV_MinMaxInt(pDX, m_green, 0, 255);
  DDX_Text(pDX, kBlue, m_blue);
  DDV_MinMaxInt(pDX, m_blue, 0, 255);
  DDX_Text(pDX, kIntensity, m_shadowIntensity);
  DDV_MinMaxFloat(pDX, m_shadowIntensity, 0.0f, 100.0f);
  DDX_Text(pDX, kSharpness, m_shadowSharpness);
  DDV_MinMaxFloat(pDX, m_shadowSharpness, 0.0f, 100.0f);
  DDX_Radio(pDX, kDragModeFirst, m_dragMode);
  DDX_Radio(pDX, kViewOnOpen, m_viewOnOpen);
  DDX_Radio(pDX, kViewOnConvert, m_viewOnConvert);
  DDX_Radio(pDX, kLightOnOpen, m_lightOnOpen);
  DDX_Radio(pDX, kLightOnConvert, m_lightOnConvert);
  DDX_Check(pDX, kScrolling, m_scrolling);
  DDX_Check(pDX, kLightsMove, m_lightsMove);
  DDX_Check(pDX, kShowMates, m_showMates);
  DDX_Check(pDX, kReduceGaps, m_reduceGaps);
  DDX_Check(pDX, kAdvanced, m_advanced);
  DDX_Check(pDX, kRotateBox, m_rotateBox);
}

void C3DViewModeCtrl::enable(UINT id, bool on) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

void C3DViewModeCtrl::show(UINT id, bool on) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// Asks the button on the screen, not its m_ field, which still holds the old value right after a
// click. An indeterminate button counts as not checked.
bool C3DViewModeCtrl::checked(UINT id) {
  return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

void C3DViewModeCtrl::arrangeControls() {
  for (UINT id : kStartupGroups) show(id, false);
  // The slider group takes the place of the advanced lists.
  const RECT from = childRect(*this, 7083);
  // Both rectangles are read before the loop because 7083 is itself in the moved group; reading it
  // inside would change the offset halfway. With 7083 at (10, 200) and 1110 at (250, 40) every
  // control moves by (240, -160), which keeps their places relative to each other.
  const RECT to = childRect(*this, 1110);
  const int dx = to.left - from.left, dy = to.top - from.top;
  for (UINT id : kSimpleGroup) {
    CWnd* control = GetDlgItem(id);
    if (control == nullptr) continue;
    const RECT r = childRect(*this, id);
    control->MoveWindow(r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top);
  }
  show(kHardwareNote, false);
  SetDlgItemText(kHardwareNote, LoadResourceString(kHardwareNoteString));
  RECT window{};
  GetWindowRect(&window);
  const RECT frame = childRect(*this, kMainFrame);
  // Narrows or widens the panel so that it ends 6 pixels right of the main frame; the height
  // stays, and the two zeros are ignored because of SWP_NOMOVE.
  SetWindowPos(nullptr, 0, 0, frame.right + 6, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
}

BOOL C3DViewModeCtrl::OnInitDialog() {
  // Comes first: the base call runs the first data exchange, which attaches the member controls
  // used below.
  CDialog::OnInitDialog();
  RECT swatch = kSwatchUnits, fileName = kFileNameUnits;
  // The two rectangles are in dialog units and depend on the dialog's font, so they can be mapped
  // to pixels only now that the window exists.
  MapDialogRect(&swatch);
  MapDialogRect(&fileName);
  if (swatch_.GetSafeHwnd() == nullptr) (void)swatch_.Create(swatch, this, kSwatch);
  if (fileName_.GetSafeHwnd() == nullptr) (void)fileName_.Create(fileName, this, kFileName);
  arrangeControls();
  if (slider_.GetSafeHwnd() != nullptr) {
    // Five quality positions, 0 to 4; showHardwareNote and markSliderRange treat 4 as the full
    // range.
    slider_.SetRange(0, 4);
    slider_.SetPageSize(1);
    slider_.SetLineSize(1);
    slider_.SetTicFreq(1);
    slider_.SetPos(0);
  }
  // Starts with the full choice, all four resolutions here and all seven sample counts below,
  // until the Fill methods are called with other limits.
  FillResolutionList(4, 1);
  (void)resolution_.SetCurSel(0);
  filter_.ResetContent();
  for (UINT text : kFilterStrings) (void)filter_.AddString(LoadResourceString(text));
  (void)filter_.SetCurSel(0);
  FillSampleList(16, 0);
  (void)smoothing_.SetCurSel(0);
  style_.ResetContent();
  for (engine::StyleSet* set = engine::enginePlotStyleList(); set != nullptr; set = set->next) {
    // Trailing spaces are dropped from a copy of the name, and a name made only of spaces gets no
    // entry.
    std::string name = set->name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) continue;
    const int entry = style_.AddString(name);
    // The entry carries a plain pointer to the engine's style set. The panel does not own it, so
    // it is good only as long as that set stays in the engine's list. Using the index AddString
    // returned keeps name and set together even if the list box orders its entries.
    if (entry >= 0) (void)style_.SetItemData(entry, reinterpret_cast<DWORD_PTR>(set));
  }
  (void)style_.SetCurSel(0);
  // This field and the two opening choices below start at 0 at each creation of the dialog,
  // whatever they held before.
  m_drawingMode = 0;
  for (CSpinButtonCtrl* spin : {&intensitySpin_, &sharpnessSpin_}) {
    if (spin->GetSafeHwnd() == nullptr) continue;
    spin->SetRange(0, 100);
    (void)spin->SetPos(0);
  }
  m_viewOnOpen = 0;
  m_lightOnOpen = 0;
  // Brings the values just set to the controls. The enabling steps that follow read the check
  // boxes, so they have to come after it.
  UpdateData(FALSE);
  ShowQualityControls();
  EnableColorControls();
  EnableBackgroundControls(checked(kBackgroundPicture));
  EnableShadowControls(checked(kFloorShadows));
  enable(kPerspective, !(checked(kFitBackground) && checked(kBackgroundPicture)));
  return TRUE;
}

// Sets both the field and the button, since no data exchange runs here, and then does the enabling
// itself instead of waiting for a click message.
void C3DViewModeCtrl::SetBackgroundImage(bool on, const std::string& name, bool usable) {
  m_backgroundPicture = on ? 1 : 0;
  CheckDlgButton(kBackgroundPicture, on ? BST_CHECKED : BST_UNCHECKED);
  ShowBackgroundName(name, usable);
  EnableBackgroundControls(on);
  enable(kPerspective, !(on && checked(kFitBackground)));
}

// Stores the view's own colour and shows it in the edits even while the Windows colour is ticked;
// only the swatch then shows the system colour. The components should lie in 0 to 255, as the
// swatch takes just their low 8 bits: 256 would show as 0.
void C3DViewModeCtrl::SetBackgroundColor(int red, int green, int blue) {
  m_red = red;
  m_green = green;
  m_blue = blue;
  SetDlgItemInt(kRed, static_cast<UINT>(red));
  SetDlgItemInt(kGreen, static_cast<UINT>(green));
  SetDlgItemInt(kBlue, static_cast<UINT>(blue));
  const COLORREF shown = checked(kWindowsColour)
                             ? pal::GetSysColor(pal::COLOR_WINDOW)
                             : RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
  swatch_.SetFillColor(shown);
}

void C3DViewModeCtrl::showHardwareNote() {
  show(kHardwareNote, m_advanced == 0 && HighestPosition() < 4);
}

// Marks on the slider the part that can be reached, from 0 to the highest position, and shows the
// note when that falls short of 4. Does nothing while the advanced lists are in use.
void C3DViewModeCtrl::markSliderRange() {
  if (m_advanced != 0) return;
  const int highest = HighestPosition();
  if (highest <= 3) {
    if (slider_.GetSafeHwnd() != nullptr) {
      slider_.ClearSel();
      slider_.SetSelection(0, highest);
    }
    show(kHardwareNote, true);
  } else {
    show(kHardwareNote, false);
  }
}

// Levels count from 1 and list entries from 0. With 3 useful levels and a current level of 4 the
// list gets 3 entries and selects entry 2, the third. With no useful level one entry remains,
// selected but disabled.
void C3DViewModeCtrl::FillResolutionList(int32_t usefulLevels, int32_t currentLevel) {
  // Kept unclamped, although the list never has more than four entries; OnQualityListChanged caps
  // the chosen level with it.
  usefulLevels_ = usefulLevels;
  resolution_.ResetContent();
  const int entries = std::clamp(usefulLevels, 1, static_cast<int32_t>(kResolutionStrings.size()));
  for (int i = 0; i < entries; ++i) (void)resolution_.AddString(LoadResourceString(kResolutionStrings[i]));
  if (usefulLevels <= 0) {
    (void)resolution_.SetCurSel(0);
    enable(kResolution, false);
  } else {
    enable(kResolution, true);
    const int entry = std::min(usefulLevels, currentLevel) - 1;
    (void)resolution_.SetCurSel(entry < 0 ? 0 : std::min(entry, entries - 1));
  }
  markSliderRange();
}

// Offers the counts up to the largest one and selects the current count, or else the next lower
// one. With a largest count of 8 the list holds 0, 2, 4, 6 and 8; a current count of 5 selects 4,
// and 16 selects 8.
void C3DViewModeCtrl::FillSampleList(int32_t largestSamples, int32_t currentCount) {
  largestSamples_ = largestSamples;
  smoothing_.ResetContent();
  for (const SampleEntry& entry : kSampleEntries) {
    if (largestSamples <= entry.offeredAbove) continue;
    const int index = smoothing_.AddString(LoadResourceString(entry.text));
    // The count travels as item data, so the other methods can read it from the entry without
    // knowing the table.
    if (index >= 0) (void)smoothing_.SetItemData(index, static_cast<DWORD_PTR>(entry.count));
  }
  int selected = -1;
  for (int i = 0; i < smoothing_.GetCount(); ++i)
    if (SampleCountAt(i) == currentCount) selected = i;
  (void)smoothing_.SetCurSel(selected >= 0 ? selected : FindSampleIndex(currentCount));
  markSliderRange();
}

// An index outside the list, including the -1 of an empty selection, gives 0, the same count as
// the first entry.
int32_t C3DViewModeCtrl::SampleCountAt(int index) const {
  if (index < 0 || index >= smoothing_.GetCount()) return 0;
  return static_cast<int32_t>(smoothing_.GetItemData(index));
}

// The last entry whose count is not above the wanted one; 0 when none qualifies or the list is
// empty.
int C3DViewModeCtrl::FindSampleIndex(int32_t count) const {
  int found = 0;
  for (int i = 0; i < smoothing_.GetCount(); ++i)
    if (SampleCountAt(i) <= count) found = i;
  return found;
}

// Goes by m_advanced and not by the check box, so the field has to be up to date before the call,
// as OnAdvancedClicked makes sure.
void C3DViewModeCtrl::ShowQualityControls() {
  const bool advanced = m_advanced != 0;
  for (UINT id : kAdvancedControls) show(id, advanced);
  for (UINT id : kSimpleControls) show(id, !advanced);
  showHardwareNote();
}

void C3DViewModeCtrl::EnableColorControls() {
  const bool own = !checked(kWindowsColour);
  for (UINT id : kColourControls) enable(id, own);
}

void C3DViewModeCtrl::EnableShadowControls(bool on) {
  for (UINT id : kShadowControls) enable(id, on);
}

void C3DViewModeCtrl::EnableBackgroundControls(bool on) {
  enable(kFileName, on);
  enable(kBrowse, on);
  const bool fit = checked(kFitBackground);
  enable(kFitBackground, on && fit);
  // Perspective is locked only while a background picture is on and fitted; either condition alone
  // leaves it free.
  enable(kPerspective, !(on && fit));
}

// Keeps the full name in backgroundName_ and shows the shortened one. Red marks a name that was
// given but is not usable or not found; an empty name stays black.
void C3DViewModeCtrl::ShowBackgroundName(const std::string& name, bool usable) {
  backgroundName_ = name;
  std::error_code error;
  // The error_code form of exists does not throw for a path that cannot be examined; such a path
  // counts as not present.
  const bool present = usable && !name.empty() && std::filesystem::exists(name, error);
  fileName_.SetTextColor(name.empty() || present ? RGB(0, 0, 0) : kMissingNameColour);
  if (fileName_.GetSafeHwnd() != nullptr) fileName_.SetWindowText(ShortBackgroundName(name));
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

// ---- handlers ----

void C3DViewModeCtrl::OnPerspectiveClicked() {
  // Floor shadows need perspective. Switching perspective off therefore takes the shadows off too
  // and disables their controls; OnFloorShadowsClicked does the reverse and ticks perspective when
  // shadows go on.
  if (checked(kPerspective) || !checked(kFloorShadows)) return;
  CheckDlgButton(kFloorShadows, BST_UNCHECKED);
  EnableShadowControls(false);
}

void C3DViewModeCtrl::OnFloorShadowsClicked() {
  const bool on = checked(kFloorShadows);
  EnableShadowControls(on);
  if (on && !checked(kPerspective)) CheckDlgButton(kPerspective, BST_CHECKED);
}

void C3DViewModeCtrl::OnWindowsColourClicked() {
  // The red, green and blue fields are left alone while the system colour is shown, so unticking
  // the box brings the own colour back.
  swatch_.SetFillColor(checked(kWindowsColour) ? pal::GetSysColor(pal::COLOR_WINDOW)
                                               : RGB(static_cast<BYTE>(m_red), static_cast<BYTE>(m_green),
                                                     static_cast<BYTE>(m_blue)));
  EnableColorControls();
}

// Reads only the three colour edits, not the whole dialog, when one of them loses the focus.
void C3DViewModeCtrl::OnColourEditDone() {
  CDataExchange exchange(this, TRUE);
  try {
    // Read into locals first so that the colour changes as a whole or not at all: with 10 typed
    // for red and 300 for green, the check on green throws and m_red keeps its old value too.
    int red = m_red, green = m_green, blue = m_blue;
    DDX_Text(&exchange, kRed, red);
    DDV_MinMaxInt(&exchange, red, 0, 255);
    DDX_Text(&exchange, kGreen, green);
    DDV_MinMaxInt(&exchange, green, 0, 255);
    DDX_Text(&exchange, kBlue, blue);
    DDV_MinMaxInt(&exchange, blue, 0, 255);
    m_red = red;
    m_green = green;
    m_blue = blue;
  } catch (const pal::DataExchangeFailure&) {
    return;
  }
  swatch_.SetFillColor(RGB(static_cast<BYTE>(m_red), static_cast<BYTE>(m_green), static_cast<BYTE>(m_blue)));
}

void C3DViewModeCtrl::OnChooseColour() {
  int red = m_red, green = m_green, blue = m_blue;
  // A cancelled dialog leaves fields, edits and swatch as they were.
  if (!chooseColorRGB(&red, &green, &blue, this)) return;
  SetBackgroundColor(red, green, blue);
}

void C3DViewModeCtrl::OnBackgroundPictureClicked() {
  EnableBackgroundControls(checked(kBackgroundPicture));
}

void C3DViewModeCtrl::OnFitBackgroundClicked() {
  // The picture box need not be asked here, because EnableBackgroundControls leaves the fit button
  // enabled only while the picture is on.
  enable(kPerspective, !checked(kFitBackground));
}

void C3DViewModeCtrl::OnAdvancedClicked() {
  m_advanced = checked(kAdvanced) ? 1 : 0;
  ShowQualityControls();
}

// The message's own arguments are not used; the position is read from the slider. A thumb dragged
// past the highest position is put back there before the lists follow.
void C3DViewModeCtrl::OnHScroll(UINT, UINT, CScrollBar*) {
  if (slider_.GetSafeHwnd() == nullptr) return;
  int position = slider_.GetPos();
  const int highest = HighestPosition();
  if (position > highest) {
    slider_.SetPos(highest);
    position = highest;
  }
  const QualityLevel level = QualityLevelOf(position);
  // Turns the 1-based texture level into an entry and stays inside a shorter list: level 3 in a
  // list of two entries selects entry 1, the second.
  const int entry = std::min(level.textureLevel, static_cast<int32_t>(resolution_.GetCount())) - 1;
  (void)resolution_.SetCurSel(std::max(entry, 0));
  (void)smoothing_.SetCurSel(FindSampleIndex(level.sampleCount));
}

// The way back from the lists to the slider. Without a selection the lowest level and 0 samples
// are used, and both values are capped by the limits stored when the lists were filled.
void C3DViewModeCtrl::OnQualityListChanged() {
  const int selected = resolution_.GetCurSel();
  const int32_t level = selected < 0 ? 1 : std::min(usefulLevels_, static_cast<int32_t>(selected + 1));
  const int32_t samples = std::min(largestSamples_, SampleCountAt(smoothing_.GetCurSel()));
  if (slider_.GetSafeHwnd() != nullptr) slider_.SetPos(QualityPosition(level, samples));
}

// Steps from what the edit shows, so a number typed but not yet stored counts: with 30 stored, 45
// typed and an amount of 10, a step up gives 55. Text that is not a number falls back to the
// stored value. Only the sign of delta matters, and the result stays within 0 and 100, so 95 plus
// 10 becomes 100.
void C3DViewModeCtrl::stepShadowValue(float* value, UINT edit, int delta, float amount) {
  float current = *value;
  CDataExchange exchange(this, TRUE);
  try {
    DDX_Text(&exchange, edit, current);
  } catch (const pal::DataExchangeFailure&) {
    current = *value;
  }
  *value = std::clamp(current + (delta > 0 ? amount : -amount), 0.0f, 100.0f);
  // This local hides the member function show for the rest of the method.
  CDataExchange show(this, FALSE);
  DDX_Text(&show, edit, *value);
}

void C3DViewModeCtrl::OnIntensitySpin(NMHDR* header, LRESULT* result) {
  const auto* step = reinterpret_cast<const NMUPDOWN*>(header);
  stepShadowValue(&m_shadowIntensity, kIntensity, step != nullptr ? step->iDelta : 0, 10.0f);
  // A result of 0 lets the spin button carry out its own change of position.
  if (result) *result = 0;
}

void C3DViewModeCtrl::OnSharpnessSpin(NMHDR* header, LRESULT* result) {
  const auto* step = reinterpret_cast<const NMUPDOWN*>(header);
  // Sharpness moves in steps of 5, half the step of the intensity.
  stepShadowValue(&m_shadowSharpness, kSharpness, step != nullptr ? step->iDelta : 0, 5.0f);
  if (result) *result = 0;
}

}  // namespace views
