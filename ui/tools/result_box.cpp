/*
 * Turns measured texts into rows of label and value and shows them either as a box painted next to
 * the cursor or as floating dialogs. For the box, the row builders feed MeasureBoxRowsSize, whose
 * metrics go to PlaceResultBox and then, with the same rows, to DrawResultBoxRows. For a dialog,
 * CResultDialogs finds a slot and creates the window; OnInitDialog then computes a layout with a
 * plain function and hands it to BuildStatics, which makes the child controls and places the
 * dialog. The tables hold raw pointers to dialogs that delete themselves on closing, so a dialog
 * must leave its table before it goes.
 */
#include "ui/tools/result_box.h"

#include <algorithm>
#include <cmath>

#include "pal/fonts/system_fonts.h"
#include "platform/strings.h"
#include "ui/app/ui_helpers.h"

namespace {

// Label string ids of the measure rows.
constexpr UINT kStrAngle = 21467;
constexpr UINT kStrLength = 21468;
constexpr UINT kStrX = 21469;
constexpr UINT kStrY = 21470;
constexpr UINT kStrRadius = 21496;
constexpr UINT kStrStartAngle = 22105;
constexpr UINT kStrEndAngle = 22106;
// Label string ids of the attribute rows.
constexpr UINT kStrType = 23422;
constexpr UINT kStrPointage = 23423;
constexpr UINT kStrSubtype = 24152;
constexpr UINT kStrBridgeWidth = 23424;
constexpr UINT kStrNickWidth = 23425;
constexpr UINT kStrCreaseCutback = 24813;

// The result font: the height of the default window font, in pixels.
constexpr int kFontHeight = 13;

// The system command of a click on the window's system-menu icon.
constexpr WPARAM kSysCommandIconClose = 0xF093;
constexpr UINT kWmWindowPosChanged = 0x0047;

// The frame of a dialog window around its client area (separators are kept
// in window coordinates).
constexpr int kFrameLeft = 3;
// Must equal the 33 that LayoutAttribsDialog adds to a separator's top and bottom, or the painted
// bars drift away from the gaps left for them between the rows.
constexpr int kFrameTop = 33;

// The right and bottom edges are outside: in a client area 800 wide, x = 799 is inside and x = 800
// is not.
bool pointInRect(const RECT& r, LONG x, LONG y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

RECT sizedRect(int x, int y, SIZE size) { return RECT{x, y, x + size.cx, y + size.cy}; }

void fillRect(pal::Dc& dc, const RECT& rect, COLORREF colour) { dc.FillRect(rect, CreateSolidBrush(colour)); }

void drawText(pal::Dc& dc, int x, int y, const std::string& text) {
  // TextOutW counts UTF-16 units, so the length comes from the converted text and not from the
  // UTF-8 bytes.
  const std::u16string wide = platform::utf8StringToWide(text);
  dc.TextOutW(x, y, wide.c_str(), static_cast<int>(wide.size()));
}

// The raised inner edge: highlight on the top and left, shadow on the
// bottom and right.
void drawRaisedInnerEdge(pal::Dc& dc, const RECT& r) {
  fillRect(dc, RECT{r.left, r.top, r.right, r.top + 1}, kButtonHighlightColour);
  fillRect(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, kButtonHighlightColour);
  // The shadow goes on after the highlight, so the shared corner pixels at the top right and
  // bottom left end up in the shadow colour.
  fillRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, kButtonShadowColour);
  fillRect(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, kButtonShadowColour);
}

// The rows a measure dialog shows for a kind, in the text order.
std::vector<int> measureDialogRows(int kind) {
  // The answers are zero-based indices into MeasureTexts, one less than the row numbers
  // GetMeasureLabelText takes. A construction circle has no case of its own and gets the radius
  // row from the default.
  switch (kind) {
    case kMeasureLine:
    case kMeasureVector:
      return {kRowAngle, kRowLength, kRowX, kRowY};
    case kMeasureArc:
      return {kRowAngle, kRowLength, kRowX, kRowY, kRowRadius, kRowEndAngle};
    case kMeasureConstructionLine:
      return {kRowAngle};
    case kMeasurePoint:
      return {kRowX, kRowY};
    default:
      return {kRowRadius};
  }
}

// A column of statics: at x from y = 3, each (text width + extra) by the
// text height, stacked without gaps. Answers the widest static.
int stackColumn(const std::vector<std::string>& texts, int x, int extra, const TextMeasure& measure,
                std::vector<RECT>& rects) {
  // For example, texts of 30x16 and 50x16 with x = 3 and extra = 2 give the rectangles (3,3,35,19)
  // and (3,19,55,35) and the answer 52. The rectangles keep the order of the texts, because
  // BuildStatics pairs the two by index.
  int y = 3, widest = 0;
  for (const std::string& text : texts) {
    const SIZE size = measure(text);
    rects.push_back(sizedRect(x, y, SIZE{size.cx + extra, size.cy}));
    y += size.cy;
    widest = std::max<int>(widest, size.cx + extra);
  }
  return widest;
}

CWnd* mainWindow() { return AfxGetMainWnd(); }

// The screen the dialogs are placed on: the main window's rectangle, or a
// common screen size without one.
RECT desktopRect() {
  RECT rect{0, 0, 1920, 1080};
  if (CWnd* main = mainWindow(); main && IsWindow(main->GetSafeHwnd())) main->GetWindowRect(&rect);
  return rect;
}

}  // namespace

// ---- labels ----

std::string GetMeasureLabelText(int row, int kind) {
  switch (row) {
    case 1:
      // The meaning of the first text depends on the kind: an angle for lines, construction lines
      // and vectors, a radius for a construction circle, a start angle for the rest.
      if (kind == kMeasureLine || kind == kMeasureConstructionLine || kind == kMeasureVector)
        return LoadResourceString(kStrAngle);
      return LoadResourceString(kind == kMeasureConstructionCircle ? kStrRadius : kStrStartAngle);
    case 2: return LoadResourceString(kStrLength);
    case 3: return LoadResourceString(kStrX);
    case 4: return LoadResourceString(kStrY);
    case 5: return LoadResourceString(kStrRadius);
    case 6: return LoadResourceString(kStrEndAngle);
    default: return {};
  }
}

std::string GetAttributeLabelText(int row) {
  switch (row) {
    case 1: return LoadResourceString(kStrType);
    case 2: return LoadResourceString(kStrPointage);
    case 3: return LoadResourceString(kStrSubtype) + ":";
    case 4: return LoadResourceString(kStrBridgeWidth);
    case 5: return LoadResourceString(kStrNickWidth);
    case 6: return LoadResourceString(kStrCreaseCutback);
    default: return {};
  }
}

std::string GetResultTitle(int kind) {
  // Indexed directly by the kind, so the order of the ids must follow the numeric values of the
  // kinds, and the bounds check below must grow with the table.
  static constexpr UINT kTitles[] = {23417, 21949, 22255, 22256, 21950, 23420};
  if (kind < 0 || kind > 5) return {};
  return LoadResourceString(kTitles[kind]);
}

// ---- text sizes ----

HFONT CreateResultFont() {
  LOGFONTW font;
  // A negative height asks GDI for the character height; a positive one would be taken as the cell
  // height, which includes the internal leading.
  font.lfHeight = -kFontHeight;
  font.lfWeight = 400;
  const std::u16string face = platform::utf8StringToWide(pal::fonts::kDefaultFace);
  // At most LF_FACESIZE - 1 units are copied, which leaves the last one for the terminator.
  std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), font.lfFaceName.begin());
  return CreateFontIndirectW(&font);
}

// Works from the face's own metrics, so no device context is needed. The descender is negative, so
// subtracting it adds: with 2048 units per em, ascender 1854 and descender -434, the height is
// 2288 * 13 / 2048 = 14.5, rounded up to 15. The height does not depend on the text, so an empty
// text still takes a full row; the layouts below rely on that to keep labels and values level.
SIZE MeasureResultText(const std::string& text) {
  const pal::fonts::FaceRef face = pal::fonts::faceFor(pal::fonts::kDefaultFace, 1);
  // Without a face the width is estimated at half the font height per byte: 7 bytes give 7 * 13 /
  // 2 = 45 pixels, with a height of 16.
  if (!face) return SIZE{static_cast<LONG>(text.size()) * kFontHeight / 2, kFontHeight + 3};
  const double scale = double(kFontHeight) / face->unitsPerEm();
  const double width = pal::fonts::textWidth(face, 1, platform::utf8StringToWide(text), kFontHeight, 0.0);
  const double height = (face->ascender() - face->descender()) * scale;
  return SIZE{static_cast<LONG>(std::ceil(width)), static_cast<LONG>(std::ceil(height))};
}

// ---- the result box ----

std::vector<ResultBoxRow> MeasureBoxRows(const MeasureTexts& texts, int kind) {
  std::vector<ResultBoxRow> rows;
  // Text i goes with label i + 1, because the label rows count from 1.
  for (int i = 0; i < 6; ++i)
    if (!texts[i].empty()) rows.push_back({GetMeasureLabelText(i + 1, kind), texts[i], false});
  return rows;
}

std::vector<ResultBoxRow> AttributeBoxRows(const ItemAttributeTexts& texts) {
  std::vector<ResultBoxRow> rows;
  // The order here must follow label rows 1 to 3, and that of the lists below rows 4 to 6, because
  // the labels are looked up by position.
  const std::string* headers[] = {&texts.type, &texts.pointage, &texts.subtype};
  for (int i = 0; i < 3; ++i)
    if (!headers[i]->empty()) rows.push_back({GetAttributeLabelText(i + 1), *headers[i], false});
  const std::vector<std::string>* lists[] = {&texts.bridges, &texts.nicks, &texts.cutbacks};
  for (int i = 0; i < 3; ++i) {
    // A list is judged by its number of entries, so one that holds only empty strings still gets
    // its separator.
    if (lists[i]->empty()) continue;
    rows.push_back({{}, {}, true});
    for (const std::string& entry : *lists[i])
      if (!entry.empty()) rows.push_back({GetAttributeLabelText(i + 4), entry, false});
  }
  return rows;
}

ResultBoxMetrics MeasureBoxRowsSize(const std::vector<ResultBoxRow>& rows, const TextMeasure& measure) {
  ResultBoxMetrics metrics;
  for (const ResultBoxRow& row : rows) {
    if (row.separator) {
      metrics.height += 6;
      continue;
    }
    const SIZE label = measure(row.label);
    const SIZE value = measure(row.value);
    // The height is taken from the label, while DrawResultBoxRows advances by the value's height.
    // The two agree as long as the measure answers one height for all texts, as MeasureResultText
    // does.
    metrics.height += label.cy + 6;
    metrics.labelWidth = std::max<int>(metrics.labelWidth, label.cx);
    metrics.valueWidth = std::max<int>(metrics.valueWidth, value.cx);
  }
  return metrics;
}

RECT PlaceResultBox(POINT cursor, const ResultBoxMetrics& m, const RECT& client) {
  const LONG x = cursor.x, y = cursor.y;
  const LONG width = m.labelWidth + m.valueWidth;
  // The box is 22 wider than both columns and 6 taller than the rows. With the cursor at
  // (100,100), widths 40 and 60 and height 48, it is (110,110,232,164).
  RECT box{x + 10, y + 10, x + 32 + width, y + m.height + 16};
  if (pointInRect(client, box.left, box.top) && pointInRect(client, box.right, box.bottom)) return box;
  // The top right corner fits, so the box flips above the cursor and keeps its height: with the
  // cursor at y = 560 in a view 600 high and rows of 48, the bottom would be 624, so the box runs
  // from 496 to 550.
  if (pointInRect(client, box.right, box.top)) {
    box.top = y - m.height - 16;
    box.bottom = y - 10;
    return box;
  }
  // Either bottom corner inside the client shows that the box need not move up. This has to be
  // decided before box.left and box.right are overwritten below.
  const bool staysLevel = pointInRect(client, box.right, box.bottom) || pointInRect(client, box.left, box.bottom);
  box.left = x - width - 32;
  box.right = x - 10;
  if (!staysLevel) {
    box.top = y - m.height - 16;
    box.bottom = y - 10;
  }
  return box;
}

void DrawResultBoxRows(pal::Dc& dc, const RECT& box, const std::vector<ResultBoxRow>& rows,
                       const ResultBoxMetrics& metrics, const TextMeasure& measure) {
  HFONT font = CreateResultFont();
  const HGDIOBJ oldFont = dc.SelectObject(font);
  const COLORREF oldText = dc.SetTextColor(kWindowTextColour);
  // Text is drawn with an opaque background by default, so the background colour has to match the
  // face or each text would stand in a block of another colour.
  const COLORREF oldBack = dc.SetBkColor(kButtonFaceColour);
  fillRect(dc, box, kButtonFaceColour);
  drawRaisedInnerEdge(dc, box);
  // The 6 here and the offsets below match the margins in PlaceResultBox. For a box from 110 to
  // 232 with a label width of 40 and a value width of 60, labels start at 116 and values at 166,
  // and the widest value ends at 226, 6 before the right edge.
  LONG y = box.top + 6;
  for (const ResultBoxRow& row : rows) {
    if (row.separator) {
      // The bar is one pixel high at the top of a slot of 6, the same 6 that MeasureBoxRowsSize
      // counts for a separator.
      fillRect(dc, RECT{box.left + 6, y, box.right - 6, y + 1}, kButtonShadowColour);
      y += 6;
      continue;
    }
    drawText(dc, box.left + 6, y, row.label);
    drawText(dc, box.left + metrics.labelWidth + 16, y, row.value);
    y += measure(row.value).cy + 6;
  }
  // The caller's colours and font go back into the device context, which is only borrowed here.
  dc.SetTextColor(oldText);
  dc.SetBkColor(oldBack);
  if (oldFont) dc.SelectObject(oldFont);
}

// ---- statics ----

BOOL CResultStatic::CreateStatic(const std::string& text, const RECT& rect, CWnd* parent, UINT id) {
  // The text is stored as the window text, and paintWindow reads it back from there.
  return Create(nullptr, text.c_str(), WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CResultStatic::paintWindow() {
  CPaintDC dc(this);
  // A static shows the dialog's face behind its text.
  RECT client{};
  GetClientRect(&client);
  fillRect(dc, client, kButtonFaceColour);
  // The font is set only after the window has been created, so a paint before that uses the font
  // already in the device context.
  const HGDIOBJ old = font_ ? dc.SelectObject(font_) : HGDIOBJ();
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kWindowTextColour);
  drawText(dc, 0, 0, GetWindowText());
  if (old) dc.SelectObject(old);
}

// ---- dialog layouts ----

POINT PlaceResultDialog(POINT anchor, SIZE size, const DialogPlacementFrame& frame) {
  LONG px = anchor.x, py = anchor.y;
  if (frame.hasParent) {
    // Moves the anchor into the main window's frame; BuildStatics adds the same difference back.
    // With the desktop at (0,0) and the main window at (200,100), the anchor (500,400) becomes
    // (300,300).
    px += frame.desktop.left - frame.mainWindow.left;
    py += frame.desktop.top - frame.mainWindow.top;
    POINT at{px + 5, py + 5};
    // For example, with a client 800 wide, a dialog 200 wide and px = 700, 905 is past the edge
    // and the dialog goes to x = 600.
    if (px + size.cx + 5 > frame.mainClient.cx) at.x = frame.mainClient.cx - size.cx;
    if (py + size.cy + 5 > frame.mainClient.cy) at.y = frame.mainClient.cy - size.cy;
    return at;
  }
  POINT at{px + 5, py + 5};
  // Each axis is decided on its own. With a right edge of 1920, a width of 200 and px = 1800, 2005
  // is too far, so the dialog starts at 1595 and ends 5 pixels left of the anchor.
  if (px + size.cx + 5 > frame.desktop.right) at.x = px - size.cx - 5;
  if (py + size.cy + 5 > frame.desktop.bottom) at.y = py - size.cy - 5;
  return at;
}

MeasureDialogLayout LayoutMeasureDialog(const MeasureTexts& texts, int kind, const TextMeasure& measure) {
  MeasureDialogLayout layout;
  layout.rows = measureDialogRows(kind);
  for (int row : layout.rows) {
    layout.labels.push_back(GetMeasureLabelText(row + 1, kind));
    // Empty texts are kept, unlike in the box, so that both columns have the same number of rows
    // and stay level.
    layout.values.push_back(texts[row]);
  }
  const int labelWidth = stackColumn(layout.labels, 3, 2, measure, layout.labelRects);
  // The labels start at x = 3, so the widest one ends 2 pixels before the values.
  const int valueX = labelWidth + 5;
  const int valueWidth = stackColumn(layout.values, valueX, 10, measure, layout.valueRects);
  // Taking 3 off the last bottom removes the top margin. Four rows of 15 end at 63, which gives 60
  // and a dialog height of 108. The size is that of the whole window, as MoveWindow takes it, and
  // not of the client area.
  const LONG valuesHeight = layout.valueRects.empty() ? 0 : layout.valueRects.back().bottom - 3;
  layout.size = SIZE{valueX + valueWidth + 10, valuesHeight + 48};
  return layout;
}

AttribsDialogLayout LayoutAttribsDialog(const ItemAttributeTexts& texts, const TextMeasure& measure) {
  AttribsDialogLayout layout;
  const std::vector<std::string>* lists[] = {&texts.bridges, &texts.nicks, &texts.cutbacks};
  // Labels: the three header labels, then per list a separator and a label
  // per non-empty entry.
  int y = 3, labelWidth = 0;
  auto addLabel = [&](const std::string& text) {
    const SIZE size = measure(text);
    layout.labels.push_back(text);
    layout.labelRects.push_back(sizedRect(3, y, SIZE{size.cx + 2, size.cy}));
    y += size.cy;
    labelWidth = std::max<int>(labelWidth, size.cx + 2);
  };
  // The three header labels are shown even when their texts are empty; the values below do the
  // same, so the rows stay paired.
  for (int row = 1; row <= 3; ++row) addLabel(GetAttributeLabelText(row));
  for (int i = 0; i < 3; ++i) {
    if (lists[i]->empty()) continue;
    // Only the vertical position is final here, since the value width is not known yet. After
    // three labels of 15 pixels y is 48, so the bar covers row 51 and the next label starts at 55.
    layout.separators[i] = RECT{3, y + 3, labelWidth - 3, y + 4};
    y += 7;
    for (const std::string& entry : *lists[i])
      if (!entry.empty()) addLabel(GetAttributeLabelText(i + 4));
  }
  // Values: the header texts, then 7 pixels and the entries of each list.
  const int valueX = labelWidth + 5;
  int valueY = 3, valueWidth = 0;
  auto addValue = [&](const std::string& text) {
    const SIZE size = measure(text);
    layout.values.push_back(text);
    layout.valueRects.push_back(sizedRect(valueX, valueY, SIZE{size.cx + 10, size.cy}));
    valueY += size.cy;
    valueWidth = std::max<int>(valueWidth, size.cx + 10);
  };
  for (const std::string* header : {&texts.type, &texts.pointage, &texts.subtype}) addValue(*header);
  for (const auto* list : lists) {
    if (list->empty()) continue;
    // The gap and the test for empty entries must match the label loop above, or the values would
    // no longer stand beside their labels.
    valueY += 7;
    for (const std::string& entry : *list)
      if (!entry.empty()) addValue(entry);
  }
  // Separators in window coordinates, across both columns.
  for (RECT& separator : layout.separators) {
    // A list without entries has left its rectangle all zero. A used one is always one pixel high,
    // so it passes even when the provisional width is not positive.
    if (separator.right <= separator.left && separator.bottom <= separator.top) continue;
    // The bar starts 10 pixels from the window's left edge and ends 10 pixels before its right
    // one, as the window is labelWidth + valueWidth + 15 wide.
    separator = RECT{10, separator.top + 33, labelWidth + valueWidth + 5, separator.bottom + 33};
  }
  layout.size = SIZE{labelWidth + valueWidth + 15, (valueY - 3) + 45};
  return layout;
}

// ---- the dialogs ----

CResultDialog::CResultDialog(UINT templateId, CWnd* parent, POINT anchor, int kind)
    : CDialog(templateId, parent), anchor_(anchor), parent_(parent), kind_(kind) {}

// Covers a dialog that failed to open: its unique_ptr deletes it while the window may still exist
// and before a table knows it. The child controls go before their parent window.
CResultDialog::~CResultDialog() {
  statics_.clear();
  if (IsWindow(GetSafeHwnd())) destroyWindowNoDelete(this);
}

bool CResultDialog::CreateModeless() {
  // The window starts with an empty rectangle; BuildStatics gives it its size and position. It is
  // made directly and not from the dialog template, so OnInitDialog is called by hand, before the
  // window is shown.
  if (!CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(), parent_, 0)) return false;
  OnInitDialog();
  if (!IsWindow(GetSafeHwnd())) return false;
  ShowWindow(SW_SHOW);
  return true;
}

LRESULT CResultDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE || (message == WM_SYSCOMMAND && wParam == kSysCommandIconClose)) {
    // CloseResult deletes this object, so no member may be touched after it, and the message must
    // not reach the base class.
    CloseResult();
    return 0;
  }
  if (message == kWmWindowPosChanged) {
    // The base class handles the move first; then the frame and the client area are repainted at
    // once at the new position.
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    return result;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CResultDialog::BuildStatics(const std::vector<std::string>& labels, const std::vector<RECT>& labelRects,
                                 const std::vector<std::string>& values, const std::vector<RECT>& valueRects,
                                 SIZE size, const std::string& title) {
  // The font must exist before the first control is added, because add hands it to each one.
  font_ = CreateResultFont();
  auto add = [&](const std::string& text, const RECT& rect) {
    auto control = std::make_unique<CResultStatic>();
    if (!control->CreateStatic(text, rect, this, 0)) return false;
    control->SetFont(font_);
    statics_.push_back(std::move(control));
    return true;
  };
  // Texts and rectangles are paired by index, so each rectangle list must be at least as long as
  // its texts.
  for (size_t i = 0; i < labels.size(); ++i)
    if (!add(labels[i], labelRects[i])) return FALSE;
  for (size_t i = 0; i < values.size(); ++i)
    if (!add(values[i], valueRects[i])) return FALSE;
  DialogPlacementFrame frame;
  frame.desktop = desktopRect();
  CWnd* main = mainWindow();
  frame.hasParent = parent_ != nullptr && main != nullptr && IsWindow(main->GetSafeHwnd());
  if (frame.hasParent) {
    main->GetWindowRect(&frame.mainWindow);
    RECT client{};
    main->GetClientRect(&client);
    frame.mainClient = SIZE{client.right - client.left, client.bottom - client.top};
  }
  POINT at = PlaceResultDialog(anchor_, size, frame);
  if (frame.hasParent) {  // back to the screen from the main window's frame
    at.x += frame.mainWindow.left - frame.desktop.left;
    at.y += frame.mainWindow.top - frame.desktop.top;
  }
  // No repaint is asked for, because CreateModeless shows the window only after this.
  MoveWindow(at.x, at.y, size.cx, size.cy, FALSE);
  SetWindowText(title);
  return TRUE;
}

CMeasureDlg::CMeasureDlg(const MeasureTexts& texts, int kind, POINT anchor, CWnd* parent)
    : CResultDialog(kTemplateId, parent, anchor, kind), texts_(texts) {
  // A line's dialog has no rows for these two, so clearing them shows only in what GetTexts
  // answers.
  if (kind == kMeasureLine) texts_[kRowRadius].clear(), texts_[kRowEndAngle].clear();
}

BOOL CMeasureDlg::OnInitDialog() {
  const MeasureDialogLayout layout = LayoutMeasureDialog(texts_, kind_, MeasureResultText);
  return BuildStatics(layout.labels, layout.labelRects, layout.values, layout.valueRects, layout.size,
                      GetResultTitle(kind_));
}

void CMeasureDlg::CloseResult() {
  // The table lets go of the pointer first, so that it never refers to a deleted dialog. The
  // object deletes itself at the end, so it must have been made with new, as OpenMeasureDialog
  // does.
  if (owner_) owner_->ForgetMeasureDialog(this);
  if (IsWindow(GetSafeHwnd())) destroyWindowNoDelete(this);
  delete this;
}

CAttribsDlg::CAttribsDlg(const ItemAttributeTexts& texts, int kind, POINT anchor, CWnd* parent)
    : CResultDialog(kTemplateId, parent, anchor, kind), texts_(texts) {}

BOOL CAttribsDlg::OnInitDialog() {
  const AttribsDialogLayout layout = LayoutAttribsDialog(texts_, MeasureResultText);
  // The layout is gone once this method returns, but paintWindow needs the bars at each repaint.
  separators_ = layout.separators;
  // Kinds other than an arc take the line's title.
  return BuildStatics(layout.labels, layout.labelRects, layout.values, layout.valueRects, layout.size,
                      GetResultTitle(kind_ == kMeasureArc ? kMeasureArc : kMeasureLine));
}

void CMeasureDlg::paintWindow() {
  CPaintDC dc(this);
  fillRect(dc, dc.m_ps.rcPaint, kButtonFaceColour);
}

void CAttribsDlg::paintWindow() {
  CPaintDC dc(this);
  fillRect(dc, dc.m_ps.rcPaint, kButtonFaceColour);
  for (const RECT& separator : separators_) {
    if (separator.right <= separator.left || separator.bottom <= separator.top) continue;
    // Painting uses client coordinates, so the frame offsets come off again: a bar stored at left
    // 10 and top 84 is painted at (7,51).
    fillRect(dc,
             RECT{separator.left - kFrameLeft, separator.top - kFrameTop, separator.right - kFrameLeft,
                  separator.bottom - kFrameTop},
             kButtonShadowColour);
  }
}

void CAttribsDlg::CloseResult() {
  if (owner_) owner_->ForgetAttribsDialog(this);
  if (IsWindow(GetSafeHwnd())) destroyWindowNoDelete(this);
  delete this;
}

// ---- the view's tables ----

CMeasureDlg* CResultDialogs::OpenMeasureDialog(const MeasureTexts& texts, int kind, POINT anchor, CWnd* parent) {
  // The slot is looked up before the window is made, so a full table creates nothing.
  const int slot = measure_.FreeSlot();
  if (slot < 0) return nullptr;
  auto dialog = std::make_unique<CMeasureDlg>(texts, kind, anchor, parent);
  if (!dialog->CreateModeless()) return nullptr;
  dialog->SetOwnerTable(this);
  // The dialog is released from the unique_ptr only once it is in the table. The caller gets a
  // plain pointer that it must not delete and that is valid only until the dialog closes.
  measure_.Put(slot, dialog.get());
  return dialog.release();
}

CAttribsDlg* CResultDialogs::OpenAttribsDialog(const ItemAttributeTexts& texts, int kind, POINT anchor,
                                               CWnd* parent) {
  const int slot = attribs_.FreeSlot();
  if (slot < 0) return nullptr;
  auto dialog = std::make_unique<CAttribsDlg>(texts, kind, anchor, parent);
  if (!dialog->CreateModeless()) return nullptr;
  dialog->SetOwnerTable(this);
  attribs_.Put(slot, dialog.get());
  return dialog.release();
}

namespace {

// Edges count as touching: a rectangle ending at x = 100 touches one starting at x = 100.
bool touches(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

template <class Dialog>
void redrawTouching(const CResultDialogTable<Dialog>& table, const RECT& screen) {
  for (int i = 0; i < table.Used(); ++i) {
    Dialog* dialog = table.At(i);
    // Slots of closed dialogs stay below the used count as null until they are filled again, so
    // they are skipped here.
    if (dialog == nullptr || !IsWindow(dialog->GetSafeHwnd())) continue;
    RECT rect{};
    dialog->GetWindowRect(&rect);
    if (touches(rect, screen)) dialog->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
}

}  // namespace

void CResultDialogs::RedrawResultDialogs(const RECT& screen) {
  redrawTouching(measure_, screen);
  redrawTouching(attribs_, screen);
}

// The tables clear each dialog's owner before destroying it, so no dialog calls back into a table
// being emptied. A second call, such as the destructor's, finds used counts of 0 and does nothing.
void CResultDialogs::CloseAll() {
  measure_.CloseAll();
  attribs_.CloseAll();
}
