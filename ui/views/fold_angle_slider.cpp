#include "ui/views/fold_angle_slider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "frontend/app_entries.h"
#include "pal/qt_wnd/paint_dc.h"
#include "pal/qt_wnd/system_colors.h"
#include "pal/qt_wnd/text_extent.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"

namespace views {
namespace {

// Zone messages of the limit kinds.
constexpr UINT kZoneMessageKindA = 29797;
constexpr UINT kZoneMessageFixed = 29798;
constexpr UINT kZoneMessageOther = 20533;
// Pictures of the constraint icon.
constexpr UINT kIconPictureFixed = 13104;
constexpr UINT kIconPictureOther = 13105;
constexpr int kIconSize = 24;
// The zones: white text on a pink background.
constexpr COLORREF kZoneText = RGB(255, 255, 255);
constexpr COLORREF kZoneBackground = RGB(255, 110, 150);
constexpr int kZoneStartWidth = 10;
// The screen width the slider lengths derive from, at most.
constexpr int kMaxLayoutWidth = 1400;
// The free middle of a partial scale, in scroll arrows.
constexpr int kMiddleArrows = 6;
// The magnitude limit of the value box's number format.
constexpr double kValueLimit = 100.0;
// The value box: as wide as "360.00" and 30 pixels, its list 125 high.
constexpr int kBoxExtraWidth = 30;
constexpr int kDroppedListHeight = 125;
constexpr int kSelectAll = 100;
// The light grey of pictures that takes the button-face colour.
constexpr COLORREF kPictureGrey = RGB(192, 192, 192);

bool nearIntegerTowardZero(float limit, float* integer) {
  const float toward = std::trunc(limit);
  *integer = toward;
  return std::fabs(limit - toward) < kIntegerSlack;
}

// A limit's place on the 0..360 circle of positions.
int circlePlace(float limit) {
  int place = static_cast<int>(std::trunc(limit));
  if (limit < 0.0f) place += 360;
  return place;
}

// A picture resource whose light grey takes the button-face colour.
HBITMAP buttonFacePicture(UINT id) {
  HBITMAP picture = pal::LoadBitmapResource(id);
  const COLORREF face = pal::GetSysColor(pal::COLOR_BTNFACE);
  if (!picture || face == kPictureGrey) return picture;
  // Bitmap pixels are 0x00RRGGBB, colour references 0x00BBGGRR.
  const auto rgb = [](COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
  };
  for (uint32_t& pixel : picture->pixels)
    if ((pixel & 0xFFFFFFu) == rgb(kPictureGrey)) pixel = (pixel & 0xFF000000u) | rgb(face);
  return picture;
}

void showPart(CWnd& part, bool show) {
  if (part.GetSafeHwnd() != nullptr) part.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void enablePart(CWnd& part, bool enable) {
  if (part.GetSafeHwnd() != nullptr) part.EnableWindow(enable ? TRUE : FALSE);
}

bool partVisible(const CWnd& part) { return part.GetSafeHwnd() != nullptr && part.IsWindowVisible(); }

CCadApp* waitCursorApp() { return GetCadApp(); }

}  // namespace

int SliderLayoutWidth() {
  const int screen = pal::GetSystemMetrics(pal::SM_CXSCREEN);
  return screen > 0 ? std::min(screen, kMaxLayoutWidth) : kMaxLayoutWidth;
}

// ---- CSliderTool ----

float CSliderTool::SnapToStep(float value, float step) {
  if (step == 0.0f) return value;
  const float whole = std::trunc(value / step);
  const float lower = whole * step;
  const float neighbour = (value >= 0.0f ? whole + 1.0f : whole - 1.0f) * step;
  return std::fabs(neighbour - value) < std::fabs(value - lower) ? neighbour : lower;
}

CSlider* CSliderTool::GetNextSlider(const CSlider* slider) const {
  if (sliders_.empty()) return nullptr;
  const auto at = std::find(sliders_.begin(), sliders_.end(), slider);
  if (at == sliders_.end() || std::next(at) == sliders_.end()) return sliders_.front();
  return *std::next(at);
}

CSlider* CSliderTool::GetPrevSlider(const CSlider* slider) const {
  if (sliders_.empty()) return nullptr;
  const auto at = std::find(sliders_.begin(), sliders_.end(), slider);
  if (at == sliders_.end() || at == sliders_.begin()) return sliders_.back();
  return *std::prev(at);
}

void CSliderTool::OnControlKeyDown(UINT key, UINT, UINT) {
  const bool back = key == VK_LEFT || (key == VK_TAB && (pal::GetKeyState(VK_SHIFT) & 0x8000) != 0);
  if (key != VK_TAB && key != VK_LEFT && key != VK_RIGHT) return;
  if (sliders_.empty()) {
    if (back)
      FocusPreviousControl();
    else
      FocusNextControl();
    return;
  }
  const auto at = std::find(sliders_.begin(), sliders_.end(), focusedSlider_);
  const int count = static_cast<int>(sliders_.size());
  int index = at == sliders_.end() ? (back ? 0 : count - 1) : static_cast<int>(at - sliders_.begin());
  // The next slider that takes the focus, wrapping round.
  for (int tried = 0; tried < count; ++tried) {
    index = (index + (back ? count - 1 : 1)) % count;
    if (sliders_[static_cast<size_t>(index)]->FocusValueBox()) {
      focusedSlider_ = sliders_[static_cast<size_t>(index)];
      return;
    }
  }
}

// ---- CSliderCombobox ----

IMPLEMENT_DYNAMIC(CSliderCombobox, CComboBox)

BEGIN_MESSAGE_MAP(CSliderCombobox, CComboBox)
  ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, &CSliderCombobox::OnSetFocusReflect)
END_MESSAGE_MAP()

BOOL CSliderCombobox::CreateBox(CSlider* slider, const RECT& rect, CWnd* parent, UINT id) {
  slider_ = slider;
  return Create(CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent,
                id);
}

void CSliderCombobox::SetValueText(float value) {
  const char format = slider_ ? slider_->GetValueFormat() : 'D';
  const int decimals = slider_ ? slider_->GetValueDecimals() : 2;
  // Unpadded, so that the trailing zero decimals are dropped.
  std::string text = engine::engineFormatNumber(value, format, decimals, 0, kValueLimit);
  const size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first);
  if (GetSafeHwnd() != nullptr) SetWindowText(text);
}

void CSliderCombobox::ApplyText() { ApplyValueText(GetWindowText()); }

void CSliderCombobox::ApplySelection() {
  const int selected = GetCurSel();
  if (selected == static_cast<int>(CB_ERR)) return;
  std::string text = GetLBText(selected);
  if (text == "-0") text = "-0.00001";
  ApplyValueText(text);
}

void CSliderCombobox::ApplyValueText(const std::string& text) {
  if (slider_ == nullptr) return;
  CCadView* view = slider_->GetView();
  int error = 1;
  const double evaluated = view != nullptr ? view->EvaluateNumber(text, &error) : 0.0;
  if (error != 0 || !std::isfinite(evaluated)) {
    slider_->ShowStatus(LoadResourceString(kSliderBadExpression), 1);
    if (GetSafeHwnd() != nullptr) (void)SetEditSel(0, kSelectAll);
    return;
  }
  float value = static_cast<float>(evaluated);
  const float low = static_cast<float>(slider_->GetMin());
  const float high = static_cast<float>(slider_->GetMax());
  if (value < low || value > high) {
    value = value < low ? low : high;
    SetValueText(value);
  }
  slider_->ApplyBoxValue(value);
}

BOOL CSliderCombobox::PreTranslateMessage(MSG* msg) {
  if (msg == nullptr || slider_ == nullptr) return FALSE;
  const UINT key = static_cast<UINT>(msg->wParam);
  if (msg->message == WM_KEYDOWN && (key == VK_TAB || key == VK_LEFT || key == VK_RIGHT)) {
    if (CSliderTool* owner = slider_->GetOwner())
      owner->OnControlKeyDown(key, static_cast<UINT>(msg->lParam & 0xFFFF), static_cast<UINT>(msg->lParam >> 16));
    return TRUE;
  }
  if (key == VK_RETURN && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
    // Applied once per stroke, on whichever of the two arrives first.
    const bool release = msg->message == WM_KEYUP;
    if (release && enterTaken_) {
      enterTaken_ = false;
      return TRUE;
    }
    enterTaken_ = !release;
    ApplyText();
    return TRUE;
  }
  if (msg->message == WM_MOUSEWHEEL) {
    CCadView* view = slider_->GetView();
    CWnd* window = view != nullptr ? CWnd::FromHandle(view->GetSafeHwnd()) : nullptr;
    if (window != nullptr) (void)window->SendMessage(msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  return FALSE;
}

BOOL CSliderCombobox::OnSetFocusReflect() {
  if (slider_ != nullptr)
    if (CSliderTool* owner = slider_->GetOwner()) owner->SetFocusedSlider(slider_);
  return FALSE;
}

// ---- CSliderScroll ----

IMPLEMENT_DYNAMIC(CSliderScroll, CScrollBar)

BEGIN_MESSAGE_MAP(CSliderScroll, CScrollBar)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CSliderScroll::CreateBar(CSlider* slider, const RECT& rect, CWnd* parent, UINT id) {
  slider_ = slider;
  return Create(SBS_HORZ | WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CSliderScroll::SetPositionFromValue(float value) {
  if (slider_ == nullptr || GetSafeHwnd() == nullptr) return;
  (void)SetScrollPos(slider_->PositionOfValue(value), TRUE);
}

void CSliderScroll::OnLButtonUp(UINT, CPoint) {
  if (slider_ != nullptr) slider_->ShowStatus(std::string(), 1);
  Default();
}

// ---- CSlider ----

IMPLEMENT_DYNAMIC(CSlider, CWnd)

BEGIN_MESSAGE_MAP(CSlider, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSlider::CSlider() = default;

CSlider::~CSlider() {
  if (GetSafeHwnd() != nullptr) pal::destroyWindowNoDelete(this);
}

CCadView* CSlider::GetView() { return owner_ != nullptr ? owner_->GetCadView() : nullptr; }

CRect CSlider::partRect(const CWnd& part) const {
  if (part.GetSafeHwnd() == nullptr) return CRect(0, 0, 0, 0);
  CRect rect;
  part.GetWindowRect(&rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  ScreenToClient(&corners[0]);
  ScreenToClient(&corners[1]);
  return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void CSlider::placePart(CWnd& part, int left, int top, int width, int height) {
  if (part.GetSafeHwnd() != nullptr) part.MoveWindow(left, top, std::max(width, 0), std::max(height, 0), TRUE);
}

bool CSlider::Create(CPoint& point, CSliderTool* owner, CWnd* parent) {
  if (parent == nullptr) return false;
  owner_ = owner;
  if (!parent->IsWindowVisible()) parent->ShowWindow(SW_SHOW);
  if (!CWnd::Create(nullptr, "CONTROL", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, GetControlId()))
    return false;
  const auto fail = [this] {
    pal::destroyWindowNoDelete(this);
    return false;
  };
  const int h = static_cast<int>(pal::windowTextExtent(parent, "A").cy) + 2;
  int x = GetIndent();
  int y = GetTopOffset();
  const bool hasBox = GetValueBoxId() != 0;
  if (hasBox) {
    int captionWidth = 0;
    if (HasCaptionPicture()) {
      captionWidth = 16;
      if (!caption_.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(x, y, x + captionWidth, y + h), this,
                           kSliderPartId))
        return fail();
      captionPicture_ = buttonFacePicture(GetCaptionPictureId());
      if (captionPicture_) caption_.SetBitmap(captionPicture_);
    } else {
      const std::string text = LoadResourceString(GetCaptionTextId());
      captionWidth = static_cast<int>(pal::windowTextExtent(this, text).cx);
      if (!caption_.Create(text, WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(x, y, x + captionWidth, y + h), this,
                           kSliderPartId))
        return fail();
    }
    x += captionWidth + GetGap();
    y -= 3;
    const int boxWidth = static_cast<int>(pal::windowTextExtent(this, "360.00").cx) + kBoxExtraWidth;
    if (!valueBox_.CreateBox(this, CRect(x, 1, x + boxWidth, y + kDroppedListHeight), this, GetValueBoxId()))
      return fail();
    x += boxWidth;
    y += 2;
  }
  x += GetGap();
  const int leftWidth = static_cast<int>(pal::windowTextExtent(this, LabelSizingText(true)).cx) + GetGap();
  if (!leftLabel_.Create(GetLeftLabel(), WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(x, y, x + leftWidth, y + h), this,
                         kSliderPartId))
    return fail();
  x += leftWidth;
  const int scrollWidth = GetFullScrollWidth();
  scrollRect_ = CRect(x, y, x + scrollWidth, y + h);
  if (!scroll_.CreateBar(this, scrollRect_, this, GetControlId())) return fail();
  resetRange();
  (void)scroll_.SetScrollPos(position_, TRUE);
  x += scrollWidth;
  const int rightWidth = static_cast<int>(pal::windowTextExtent(this, LabelSizingText(false)).cx) + GetGap();
  if (!rightLabel_.Create(GetRightLabel(), WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(x, y, x + rightWidth, y + h),
                          this, kSliderPartId))
    return fail();
  x += rightWidth;
  if (hasBox) {
    FillValueList();
    valueBox_.SetWindowText(valueText_);
  }
  if (HasSameAsButton()) {
    CPoint at(x, y);
    if (!CreateSameAsButton(at, this)) return fail();
    x = at.x;
  }
  CRect client;
  parent->GetClientRect(&client);
  MoveWindow(point.x, point.y, x, client.bottom - point.y, TRUE);
  point.x = point.x + x + GetGap();
  point.y = hasBox ? -1 : 0;
  Enable(enabled_);
  return true;
}

bool CSlider::CreateSameAsButton(CPoint& point, CWnd* parent) {
  point.x += GetGap();
  const std::string text = LoadResourceString(kSameAsButtonId);
  const SIZE size = pal::windowTextExtent(parent, text);
  const int width = static_cast<int>(size.cx) + 4;
  const int height = static_cast<int>(size.cy) + 4;
  if (!sameAsButton_.Create(text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                            CRect(point.x, point.y - 2, point.x + width, point.y - 2 + height), parent,
                            kSameAsButtonId))
    return false;
  point.x += width;
  sameAsPicked = 0;
  return true;
}

void CSlider::Show(bool show) {
  shown_ = show;
  if (GetSafeHwnd() != nullptr) ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSlider::Enable(bool enable) {
  enabled_ = enable;
  if (GetSafeHwnd() == nullptr) return;
  for (CWnd* part : {static_cast<CWnd*>(&valueBox_), static_cast<CWnd*>(&scroll_), static_cast<CWnd*>(&leftLabel_),
                     static_cast<CWnd*>(&rightLabel_), static_cast<CWnd*>(&caption_)})
    enablePart(*part, enable);
  EnableWindow(enable ? TRUE : FALSE);
  enablePart(sameAsButton_, enable && IsSameAsEnabled());
}

bool CSlider::FocusValueBox() {
  if (valueBox_.GetSafeHwnd() == nullptr || !valueBox_.IsWindowEnabled()) return false;
  valueBox_.SetFocus();
  (void)valueBox_.SetEditSel(0, kSelectAll);
  return true;
}

CSliderCombobox* CSlider::GetValueBox() { return valueBox_.GetSafeHwnd() != nullptr ? &valueBox_ : nullptr; }

int CSlider::GetWidth() {
  int width = GetIndent();
  if (caption_.GetSafeHwnd() != nullptr) width += partRect(caption_).Width();
  width += GetGap();
  if (valueBox_.GetSafeHwnd() != nullptr) width += partRect(valueBox_).Width();
  for (CWnd* part : {static_cast<CWnd*>(&leftLabel_), static_cast<CWnd*>(&scroll_), static_cast<CWnd*>(&rightLabel_),
                     static_cast<CWnd*>(&sameAsButton_)})
    if (partVisible(*part)) width += partRect(*part).Width() + GetGap();
  return width;
}

bool CSlider::IsScrollAtFullWidth() { return partRect(scroll_).Width() >= GetFullScrollWidth(); }

bool CSlider::IsScrollVisible() { return partVisible(scroll_); }

int CSlider::GetMinScrollWidth() { return SliderLayoutWidth() * 3 / 50; }

int CSlider::GetTopOffset() { return SliderLayoutWidth() / 256; }

void CSlider::SetScrollWidth(int width) {
  if (scroll_.GetSafeHwnd() == nullptr) return;
  const CRect bar = partRect(scroll_);
  const int change = width - bar.Width();
  placePart(scroll_, bar.left, bar.top, width, bar.Height());
  for (CWnd* part : {static_cast<CWnd*>(&rightLabel_), static_cast<CWnd*>(&sameAsButton_)}) {
    if (part->GetSafeHwnd() == nullptr) continue;
    const CRect r = partRect(*part);
    placePart(*part, r.left + change, r.top, r.Width(), r.Height());
  }
  CRect own;
  GetWindowRect(&own);
  CWnd* parent = GetParent();
  POINT corner{own.left, own.top};
  if (parent != nullptr) parent->ScreenToClient(&corner);
  MoveWindow(corner.x, corner.y, own.Width() + change, own.Height(), TRUE);
}

void CSlider::ShowParts(bool show) {
  for (CWnd* part : {static_cast<CWnd*>(&leftLabel_), static_cast<CWnd*>(&scroll_), static_cast<CWnd*>(&rightLabel_),
                     static_cast<CWnd*>(&sameAsButton_)})
    showPart(*part, show);
  if (GetSafeHwnd() == nullptr) return;
  CWnd* last = nullptr;
  if (!show)
    last = valueBox_.GetSafeHwnd() != nullptr ? &valueBox_ : nullptr;
  else
    last = sameAsButton_.GetSafeHwnd() != nullptr ? static_cast<CWnd*>(&sameAsButton_) : &rightLabel_;
  if (last == nullptr || last->GetSafeHwnd() == nullptr) return;
  CRect own;
  GetWindowRect(&own);
  POINT corner{own.left, own.top};
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&corner);
  MoveWindow(corner.x, corner.y, partRect(*last).right + GetGap(), own.Height(), TRUE);
}

void CSlider::showValue(float value) {
  // Unpadded, so that the trailing zero decimals are dropped.
  std::string text = engine::engineFormatNumber(value, GetValueFormat(), GetValueDecimals(), 0, kValueLimit);
  const size_t first = text.find_first_not_of(' ');
  valueText_ = first == std::string::npos ? std::string() : text.substr(first);
  if (valueBox_.GetSafeHwnd() != nullptr) valueBox_.SetWindowText(valueText_);
}

void CSlider::movePosition(int position) {
  position_ = position;
  if (scroll_.GetSafeHwnd() != nullptr) (void)scroll_.SetScrollPos(position, TRUE);
}

void CSlider::resetRange() {
  if (scroll_.GetSafeHwnd() == nullptr) return;
  pal::SCROLLINFO info;
  info.fMask = pal::SIF_RANGE | pal::SIF_PAGE;
  info.nMin = 0;
  info.nMax = std::max(GetMax() - GetMin(), 0);
  info.nPage = 0;
  (void)scroll_.SetScrollInfo(&info, TRUE);
}

void CSlider::setValueList(std::vector<std::string> list) {
  valueList_ = std::move(list);
  if (valueBox_.GetSafeHwnd() == nullptr) return;
  valueBox_.ResetContent();
  for (const std::string& entry : valueList_) (void)valueBox_.AddString(entry);
  valueBox_.SetWindowText(valueText_);
}

void CSlider::SetValue(float value) {
  showValue(value);
  movePosition(PositionOfValue(value));
}

void CSlider::ShowStatus(const std::string& text, int flag) {
  if (CCadView* view = GetView()) (void)view->SetStatusText(text, flag);
}

void CSlider::settle(float value, UINT message) {
  CCadApp* app = waitCursorApp();
  if (app != nullptr) app->BeginWaitCursor();
  if (owner_ != nullptr) owner_->OnSliderChanged(this, value);
  if (app != nullptr) app->EndWaitCursor();
  ShowStatus(LoadResourceString(message) + FormatLength(value, -1), 1);
}

void CSlider::track(float value) {
  if (owner_ != nullptr) owner_->OnSliderTracking(this, value);
}

void CSlider::ApplyBoxValue(float value) {
  movePosition(PositionOfValue(value));
  settle(value, kSliderOffsetText);
}

void CSlider::CommitPosition(int position) {
  const float value = ValueOfPosition(position);
  showValue(value);
  movePosition(position);
  settle(value, kSliderDistanceText);
}

void CSlider::TrackPosition(int position) {
  const float value = ValueOfPosition(position);
  showValue(value);
  movePosition(position);
  track(value);
}

void CSlider::OnScrollRequest(UINT code, int thumbPosition) {
  if (scroll_.GetSafeHwnd() == nullptr) return;
  const int current = scroll_.GetScrollPos();
  int low = 0;
  int range = 0;
  scroll_.GetScrollRange(&low, &range);
  int step = 0;
  switch (code) {
    case SB_LINEUP: step = -1; break;
    case SB_LINEDOWN: step = 1; break;
    case SB_PAGEUP: step = -10; break;
    case SB_PAGEDOWN: step = 10; break;
    case SB_THUMBPOSITION:
      CommitPosition(current);
      return;
    case SB_THUMBTRACK: step = thumbPosition - current; break;
    case SB_TOP: step = -current; break;
    case SB_BOTTOM: step = range - current; break;
    default: break;
  }
  int next = current + static_cast<int16_t>(step);
  if (wrap != 0 && low == 0 && range == 360) {
    if (next < 0)
      next += 360;
    else if (next > 360)
      next -= 360;
  } else {
    next = std::clamp(next, 0, std::max(range, 0));
  }
  if (static_cast<int16_t>(next) == static_cast<int16_t>(current)) return;
  (void)scroll_.SetScrollPos(next, TRUE);
  if (code == SB_THUMBTRACK)
    TrackPosition(next);
  else
    CommitPosition(next);
}

LRESULT CSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HSCROLL && scroll_.GetSafeHwnd() != nullptr &&
      reinterpret_cast<HWND>(lParam) == scroll_.GetSafeHwnd()) {
    OnScrollRequest(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CSlider::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == CBN_CLOSEUP && valueBox_.GetSafeHwnd() != nullptr && id == GetValueBoxId()) {
    valueBox_.ApplySelection();
    return TRUE;
  }
  if (code == BN_CLICKED && id == kSameAsButtonId && sameAsButton_.GetSafeHwnd() != nullptr) {
    ShowStatus(LoadResourceString(kSliderCopyAnglePrompt), 0);
    sameAsPicked = 1;
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CSlider::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  (void)dc.FillRect(client, pal::CreateSolidBrush(pal::GetSysColor(pal::COLOR_BTNFACE)));
}

// ---- the camera and light sliders ----

std::string CBrightnessSlider::GetLeftLabel() { return LoadResourceString(28148); }
std::string CBrightnessSlider::GetRightLabel() { return LoadResourceString(28147); }

// ---- the fold-angle scale ----

std::string FoldLimitText(float limit) {
  float integer = 0.0f;
  if (nearIntegerTowardZero(limit, &integer)) return std::to_string(static_cast<int>(integer));
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(limit));
  return text;
}

FoldAngleZones FoldAngleZonesOf(float lower, float upper, int scrollWidth, int minMiddle, bool noZones) {
  FoldAngleZones zones;
  if (noZones) return zones;
  int d = 0;
  int e = 360;
  if (upper - lower != 360.0f) {
    d = circlePlace(lower);
    e = circlePlace(upper);
  }
  zones.left = static_cast<int>(static_cast<float>(d) * static_cast<float>(scrollWidth) / 360.0f + 0.5f);
  zones.right = static_cast<int>(static_cast<float>(360 - e) * static_cast<float>(scrollWidth) / 360.0f + 0.5f);
  const int middle = scrollWidth - zones.left - zones.right;
  if (middle >= minMiddle) return zones;
  const int k = (minMiddle - middle) / 2;
  if (zones.left > 0 && zones.right > 0) {
    if (zones.left > k && zones.right > k) {
      zones.left -= k;
      zones.right -= k;
    } else if (zones.left <= k && zones.right > 2 * k) {
      zones.right -= 2 * k;
    } else {
      zones.left -= 2 * k;
    }
  } else if (zones.left > 0) {
    zones.left -= 2 * k;
  } else if (zones.right > 0) {
    zones.right -= 2 * k;
  }
  zones.left = std::max(zones.left, 0);
  zones.right = std::max(zones.right, 0);
  return zones;
}

IMPLEMENT_DYNAMIC(CFoldAngSlider, CSlider)

int CFoldAngSlider::FullScrollWidth() { return SliderLayoutWidth() / 3; }

bool CFoldAngSlider::Create(CPoint& point, CSliderTool* owner, CWnd* parent) {
  if (!CSlider::Create(point, owner, parent)) return false;
  setLabel(leftLabel_, leftText_, "0");
  setLabel(rightLabel_, rightText_, "-0");
  const CRect left = partRect(leftLabel_);
  const CRect right = partRect(rightLabel_);
  const CRect bar = partRect(scroll_);
  const int top = bar.top + 1;
  const int bottom = bar.bottom - 1;
  const DWORD style = WS_CHILD;
  if (!leftZone_.Create("", style, CRect(left.left, top, left.left + kZoneStartWidth, bottom), this, kSliderPartId) ||
      !rightZone_.Create(LoadResourceString(kZoneMessageOther), style,
                         CRect(right.right - kZoneStartWidth, top, right.right, bottom), this, kSliderPartId) ||
      !icon_.Create("", WS_CHILD | SS_BITMAP, CRect(right.right - kIconSize, 0, right.right, kIconSize), this,
                    kSliderPartId)) {
    pal::destroyWindowNoDelete(this);
    return false;
  }
  leftZone_.SetColors(kZoneText, kZoneBackground);
  rightZone_.SetColors(kZoneText, kZoneBackground);
  iconPictures_[0] = buttonFacePicture(kIconPictureFixed);
  iconPictures_[1] = buttonFacePicture(kIconPictureOther);
  if (iconPictures_[0]) icon_.SetBitmap(iconPictures_[0]);
  SetConstraintIcon(iconState_);
  layoutScale(false);
  return true;
}

void CFoldAngSlider::setLabel(CStatic& label, std::string& kept, const std::string& text) {
  kept = text;
  if (label.GetSafeHwnd() != nullptr) label.SetWindowText(text);
}

void CFoldAngSlider::SetConstraintIcon(int state) {
  iconState_ = state;
  if (icon_.GetSafeHwnd() == nullptr) return;
  const HBITMAP& picture = state == 2 ? iconPictures_[0] : iconPictures_[1];
  if (state > 0 && picture) icon_.SetBitmap(picture);
  icon_.ShowWindow(state > 0 ? SW_SHOW : SW_HIDE);
}

int CFoldAngSlider::GetMin() {
  float integer = 0.0f;
  if (nearIntegerTowardZero(lower_, &integer)) return static_cast<int>(integer);
  return static_cast<int>(std::floor(lower_));
}

int CFoldAngSlider::GetMax() {
  float integer = 0.0f;
  if (nearIntegerTowardZero(upper_, &integer)) return static_cast<int>(integer);
  return static_cast<int>(std::ceil(upper_));
}

float CFoldAngSlider::ValueOfPosition(int position) {
  if (partial_) return CSlider::ValueOfPosition(position);
  if (position <= 180) return static_cast<float>(position);
  if (position < 360) return static_cast<float>(position - 360);
  return kMinusZeroAngle;
}

int CFoldAngSlider::PositionOfValue(float value) {
  if (partial_) return CSlider::PositionOfValue(value);
  return static_cast<int>(value >= 0.0f ? value : value + 360.0f);
}

float CFoldAngSlider::clamp(float value) const { return std::min(std::max(value, lower_), upper_); }

void CFoldAngSlider::FillValueList() {
  std::vector<std::string> list;
  for (const float angle : {0.0f, 90.0f, 180.0f, -90.0f})
    if (angle >= lower_ && angle <= upper_) list.push_back(FoldLimitText(angle));
  if (kMinusZeroAngle >= lower_ && kMinusZeroAngle <= upper_) list.push_back("-0");
  setValueList(std::move(list));
}

void CFoldAngSlider::ApplyBoxValue(float value) {
  const float angle = clamp(value);
  settle(angle, kSliderOffsetText);
  if (angle != value)
    SetValue(angle);
  else
    movePosition(PositionOfValue(angle));
}

void CFoldAngSlider::CommitPosition(int position) {
  const float angle = clamp(ValueOfPosition(position));
  showValue(angle);
  movePosition(position);
  settle(angle, kSliderDistanceText);
}

void CFoldAngSlider::TrackPosition(int position) {
  const float angle = clamp(ValueOfPosition(position));
  showValue(angle);
  movePosition(position);
  track(angle);
}

UINT CFoldAngSlider::ZoneMessage() const {
  if (kind_ == kFoldLimitKindA) return kZoneMessageKindA;
  if (kind_ == kFoldLimitFixed) return kZoneMessageFixed;
  return kZoneMessageOther;
}

void CFoldAngSlider::SetLimits(float lower, float upper, int kind, int iconState, bool noZones) {
  if (lower < 0.0f && upper == 0.0f) upper = kMinusZeroAngle;
  lower_ = lower;
  upper_ = upper;
  kind_ = kind;
  SetConstraintIcon(iconState);
  partial_ = upper - lower != 360.0f;
  const int arrow = pal::GetSystemMetrics(pal::SM_CXVSCROLL);
  zones_ = FoldAngleZonesOf(lower, upper, FullScrollWidth(), kMiddleArrows * arrow, noZones);
  if (IsLocked()) {
    Enable(false);
    FillValueList();
    layoutScale(noZones);
    return;
  }
  Enable(true);
  setLabel(leftLabel_, leftText_, zones_.left < 1 && !noZones ? "0" : FoldLimitText(lower));
  setLabel(rightLabel_, rightText_, zones_.right < 1 && !noZones ? "-0" : FoldLimitText(upper));
  layoutScale(noZones);
  resetRange();
  FillValueList();
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CFoldAngSlider::layoutScale(bool noZones) {
  if (GetSafeHwnd() == nullptr || scroll_.GetSafeHwnd() == nullptr || leftZone_.GetSafeHwnd() == nullptr) return;
  const int gap = GetGap();
  const int scale = FullScrollWidth();
  const CRect box = partRect(valueBox_);
  const CRect bar = partRect(scroll_);
  const int leftWidth = partRect(leftLabel_).Width();
  const int rightWidth = partRect(rightLabel_).Width();
  const int start = box.right + gap;
  const int end = start + scale + leftWidth + rightWidth;
  const int zoneTop = bar.top + 1;
  const int zoneHeight = bar.Height() - 2;
  const std::string message = LoadResourceString(ZoneMessage());
  if (IsLocked()) {
    for (CWnd* part : {static_cast<CWnd*>(&leftLabel_), static_cast<CWnd*>(&leftZone_), static_cast<CWnd*>(&scroll_),
                       static_cast<CWnd*>(&rightLabel_), static_cast<CWnd*>(&icon_)})
      showPart(*part, false);
    placePart(rightZone_, start, zoneTop, scale + leftWidth + rightWidth, zoneHeight);
    rightZone_.SetWindowText(message);
    showPart(rightZone_, true);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return;
  }
  for (CWnd* part : {static_cast<CWnd*>(&leftLabel_), static_cast<CWnd*>(&scroll_), static_cast<CWnd*>(&rightLabel_)})
    showPart(*part, true);
  const CRect leftLabel = partRect(leftLabel_);
  int x = start;
  const bool leftZone = !(zones_.left < 1 && !noZones);
  if (leftZone) {
    placePart(leftZone_, x, zoneTop, zones_.left, zoneHeight);
    x += zones_.left;
  }
  showPart(leftZone_, leftZone);
  placePart(leftLabel_, x, leftLabel.top, leftWidth, leftLabel.Height());
  const int barLeft = x + leftWidth;
  const CRect rightLabel = partRect(rightLabel_);
  const bool rightZone = !(zones_.right < 1 && !noZones);
  int labelRight = end;
  if (!rightZone) {
    const int iconWidth = iconState_ > 0 ? kIconSize : 0;
    labelRight = end - iconWidth;
    placePart(icon_, labelRight, bar.top + bar.Height() / 2 - kIconSize / 2, kIconSize, kIconSize);
    showPart(icon_, iconState_ > 0);
  } else {
    placePart(rightZone_, end - zones_.right, zoneTop, zones_.right, zoneHeight);
    showPart(icon_, false);
    labelRight = end - zones_.right;
  }
  showPart(rightZone_, rightZone);
  placePart(rightLabel_, labelRight - rightWidth, rightLabel.top, rightWidth, rightLabel.Height());
  placePart(scroll_, barLeft, bar.top, labelRight - rightWidth - barLeft, bar.Height());
  if (leftZone || rightZone || noZones) {
    const bool leftWider = zones_.right < zones_.left;
    leftZone_.SetWindowText(leftWider ? message : std::string());
    rightZone_.SetWindowText(leftWider ? std::string() : message);
  }
}

}  // namespace views
