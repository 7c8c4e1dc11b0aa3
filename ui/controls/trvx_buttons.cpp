/*
 * These controls extend the MFC ones: buttons whose face colour follows their pushed state, a
 * button that scales its pictures to its client area, and three controls that own a tool tip.
 * SetImages measures the client and the margins when it is called, so the window needs its size,
 * and SetImageMargins its call, before it. The tool tip controls share the helpers below: a mouse
 * move makes the tip and registers the text, PreTranslateMessage relays messages to it, and the
 * destructor destroys it.
 */
#include "ui/controls/trvx_buttons.h"

#include <algorithm>

#include "pal/resources/resource_chain.h"

IMPLEMENT_DYNAMIC(CTrvxButton, CMFCButton)
IMPLEMENT_DYNAMIC(CTrvxButtonNoKillFocus, CTrvxButton)
IMPLEMENT_DYNAMIC(CScaledImageButton, CMFCButton)
IMPLEMENT_DYNAMIC(CToolTipBitmapButton, CBitmapButton)
IMPLEMENT_DYNAMIC(CToolTipEdit, CEdit)
IMPLEMENT_DYNAMIC(CToolTipStatic, CStatic)

namespace {

// The light grey of the pictures' background.
constexpr COLORREF kPictureGrey = RGB(192, 192, 192);
// The first delay of a bitmap button's tip, in milliseconds.
constexpr int kBitmapTipDelay = 100;
// The widest a static's tip may be, in pixels.
constexpr int kStaticTipWidth = 150;

// A bitmap pixel (0x00RRGGBB) of the colour.
std::uint32_t pixelOf(COLORREF colour) {
  // COLORREF keeps red in its low byte and the bitmap keeps blue there, so the two swap: RGB(192,
  // 128, 0) is 0x000080C0 and becomes 0x00C08000.
  return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
         GetBValue(colour);
}

// A control's own tool tip, made on first use: always shown, active.
CToolTipCtrl* ensureToolTip(std::unique_ptr<CToolTipCtrl>& toolTip, CWnd* owner) {
  if (!toolTip) {
    toolTip = std::make_unique<CToolTipCtrl>();
    if (!toolTip->Create(owner, TTS_ALWAYSTIP)) {
      // Dropping the object after a failed creation lets the next call try again.
      toolTip.reset();
      return nullptr;
    }
    toolTip->Activate(TRUE);
  }
  return toolTip.get();
}

void relayToToolTip(CToolTipCtrl* toolTip, MSG* pMsg) {
  // Messages are relayed from the start, before a first mouse move has made the tip, so null is a
  // normal case here.
  if (toolTip == nullptr || !IsWindow(toolTip->m_hWnd)) return;
  toolTip->Activate(TRUE);
  toolTip->RelayEvent(pMsg);
}

void destroyToolTip(std::unique_ptr<CToolTipCtrl>& toolTip) {
  if (toolTip && IsWindow(toolTip->m_hWnd)) toolTip->DestroyWindow();
  toolTip.reset();
}

}  // namespace

void ReplaceBitmapColor(const HBITMAP& bitmap, COLORREF from, COLORREF to) {
  if (!bitmap) return;
  const std::uint32_t old = pixelOf(from);
  const std::uint32_t now = pixelOf(to);
  // The pixels change in place and only on an exact match; near shades, such as smoothed edges,
  // keep their colour.
  std::replace(bitmap->pixels.begin(), bitmap->pixels.end(), old, now);
}

// ---- CTrvxButton ----

CTrvxButton::CTrvxButton() {
  // In MFC this switch is static, so it holds for all CMFCButton objects and not just for this
  // one.
  CMFCButton::EnableWindowsTheming(FALSE);
  m_bDrawFocus = FALSE;
}

void CTrvxButton::SetPressedLook(BOOL pressed) {
  SetState(pressed);
  SetFaceColor(pressed ? GetSysColor(COLOR_BTNHIGHLIGHT) : kDefaultFaceColour);
}

// ---- CTrvxButtonNoKillFocus ----

BEGIN_MESSAGE_MAP(CTrvxButtonNoKillFocus, CTrvxButton)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CTrvxButtonNoKillFocus::OnKillFocus(CWnd*) {}

// ---- CScaledImageButton ----

BEGIN_MESSAGE_MAP(CScaledImageButton, CMFCButton)
  ON_WM_KILLFOCUS()
  ON_MESSAGE(BM_SETSTATE, &CScaledImageButton::OnSetState)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CScaledImageButton::OnClicked)
END_MESSAGE_MAP()

CScaledImageButton::CScaledImageButton() {
  CMFCButton::EnableWindowsTheming(FALSE);
  m_bDrawFocus = FALSE;
}

void CScaledImageButton::SetToggleMode(int mode) {
  // The first call settles the mode for good; later calls are ignored. Mode 1 makes the button a
  // toggle.
  if (toggleModeSet_) return;
  toggleMode_ = mode;
  toggleModeSet_ = true;
}

void CScaledImageButton::SetPressed(BOOL pressed) {
  // Has to be set before SetState, which sends BM_SETSTATE to OnSetState. With the old value still
  // there, releasing a pressed toggle would be refused and the button would stay pushed.
  if (toggleMode_ == 1) pressed_ = pressed != FALSE;
  SetFaceColor(pressed ? GetSysColor(COLOR_BTNHIGHLIGHT) : kDefaultFaceColour);
  SetState(pressed);
}

void CScaledImageButton::SetImageMargins(int horizontal, int vertical) {
  CRect client;
  GetClientRect(&client);
  // Each margin is checked by itself; one that would use up the whole client is dropped and the
  // earlier value stays.
  if (horizontal < client.Width()) marginX_ = horizontal;
  if (vertical < client.Height()) marginY_ = vertical;
}

bool CScaledImageButton::FindImageResource(UINT id, int& kind) {
  // Bitmaps are looked up first, so an id that exists as both counts as a bitmap (kind 0). When
  // neither is found, kind is left unchanged.
  if (pal::res::findBitmap(id) != nullptr) {
    kind = 0;
    return true;
  }
  if (pal::res::findPng(id) != nullptr) {
    kind = 1;
    return true;
  }
  return false;
}

void CScaledImageButton::ScaleToFit(int& width, int& height) {
  CRect client;
  GetClientRect(&client);
  int roomX = client.Width();
  int roomY = client.Height();
  // The margins apply together or not at all, and each is taken off once for the whole axis, not
  // once per side.
  if (marginX_ < roomX && marginY_ < roomY) {
    roomX -= marginX_;
    roomY -= marginY_;
  }
  if (width <= 0 || height <= 0) return;
  // The smaller ratio keeps the proportions. A 40 by 30 client with margins 8 and 6 leaves 32 by
  // 24; a 64 by 32 picture gets min(0.75, 0.5) = 0.5 and becomes 32 by 16. Small pictures are
  // enlarged the same way.
  const double factor = std::min(static_cast<double>(roomY) / height, static_cast<double>(roomX) / width);
  width = static_cast<int>(width * factor);
  height = static_cast<int>(height * factor);
}

HBITMAP CScaledImageButton::LoadScaledBitmap(UINT id) {
  // Loaded once at its natural size just to learn the proportions, then again at the fitted size.
  const HBITMAP natural = LoadBitmapResource(id);
  if (!natural) return nullptr;
  int width = natural->width;
  int height = natural->height;
  ScaleToFit(width, height);
  return LoadBitmapResource(id, width, height);
}

HBITMAP CScaledImageButton::LoadScaledPng(UINT id) {
  const HBITMAP natural = LoadPngResource(id);
  if (!natural) return nullptr;
  int width = natural->width;
  int height = natural->height;
  ScaleToFit(width, height);
  return LoadPngResource(id, width, height, GetSysColor(COLOR_BTNFACE));
}

void CScaledImageButton::SetImages(UINT normal, UINT hot, UINT disabled) {
  int kind = 0;
  if (normal == 0 || !FindImageResource(normal, kind)) return;
  // All or nothing: each id given must exist and be of the same kind as the normal picture,
  // otherwise the button keeps what it had. An id of 0 means no picture for that state.
  for (UINT other : {hot, disabled}) {
    int otherKind = 0;
    if (other != 0 && (!FindImageResource(other, otherKind) || otherKind != kind)) return;
  }
  const auto load = [this, kind](UINT id) -> HBITMAP {
    if (id == 0) return nullptr;
    return kind == 0 ? LoadScaledBitmap(id) : LoadScaledPng(id);
  };
  const HBITMAP normalPicture = load(normal);
  if (!normalPicture) return;
  (void)ModifyStyle(BS_ICON, BS_BITMAP);
  SetImage(normalPicture, TRUE, load(hot), TRUE, load(disabled));
}

BOOL CScaledImageButton::OnClicked() {
  // The toggle flips before the notification goes on, so the parent's handler sees the new state;
  // FALSE is what lets the reflected message reach the parent.
  if (toggleMode_ == 1) SetPressed(pressed_ ? FALSE : TRUE);
  return FALSE;
}

LRESULT CScaledImageButton::OnSetState(WPARAM wParam, LPARAM) {
  if (toggleMode_ == 1) {
    // A pressed toggle keeps its pushed look until it is released itself.
    if (wParam == FALSE && pressed_) return 0;
    // Reached for every push, and for a release only while the toggle is not held pressed, so the
    // colour always matches the state passed on to the base.
    SetFaceColor(wParam != FALSE ? GetSysColor(COLOR_BTNHIGHLIGHT) : kDefaultFaceColour);
    Invalidate(TRUE);
  }
  return Default();
}

void CScaledImageButton::OnKillFocus(CWnd*) {
  // A toggle keeps the focus loss from the base class, whose handling could disturb the pushed
  // look.
  if (toggleMode_ != 1) Default();
}

// ---- CToolTipBitmapButton ----

BEGIN_MESSAGE_MAP(CToolTipBitmapButton, CBitmapButton)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CToolTipBitmapButton::~CToolTipBitmapButton() {
  if (m_hWnd != nullptr) SetState(FALSE);
  destroyToolTip(toolTip_);
}

void CToolTipBitmapButton::SetToolTip(const std::string& text, BOOL, BOOL) { tipText_ = text; }

void CToolTipBitmapButton::OnMouseMove(UINT, CPoint) {
  if (tipText_.empty()) return;
  // Read before ensureToolTip fills the pointer, so the short delay is set once, when the tip is
  // new.
  const bool first = !toolTip_;
  CToolTipCtrl* tip = ensureToolTip(toolTip_, this);
  if (tip != nullptr && first) tip->SetDelayTime(TTDT_INITIAL, kBitmapTipDelay);
  if (tip != nullptr && IsWindow(tip->m_hWnd)) {
    tip->Activate(TRUE);
    (void)tip->AddTool(this, tipText_);
  }
  Default();
}

BOOL CToolTipBitmapButton::PreTranslateMessage(MSG* pMsg) {
  // The tip gets the message first, because the base class may consume it.
  relayToToolTip(toolTip_.get(), pMsg);
  return CBitmapButton::PreTranslateMessage(pMsg);
}

BOOL CToolTipBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focused, UINT disabled) {
  // The old pictures are released first, so none of them survives a load that fails part way; the
  // recolouring below passes over empty slots.
  m_bitmap.reset();
  m_bitmapSel.reset();
  m_bitmapFocus.reset();
  m_bitmapDisabled.reset();
  const BOOL loaded = CBitmapButton::LoadBitmaps(normal, selected, focused, disabled);
  // The face colour is taken at load time; a later change of the system colours needs another
  // LoadBitmaps.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (const HBITMAP& picture : {m_bitmap, m_bitmapSel, m_bitmapFocus, m_bitmapDisabled})
    ReplaceBitmapColor(picture, kPictureGrey, face);
  return loaded;
}

// ---- CToolTipEdit ----

BEGIN_MESSAGE_MAP(CToolTipEdit, CEdit)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CToolTipEdit::~CToolTipEdit() { destroyToolTip(toolTip_); }

void CToolTipEdit::OnMouseMove(UINT, CPoint) {
  CToolTipCtrl* tip = ensureToolTip(toolTip_, this);
  // Unlike the bitmap button, the edit makes its tip window even without a text, and registers
  // itself only once there is one.
  if (tip != nullptr && !tipText_.empty() && IsWindow(tip->m_hWnd)) {
    tip->Activate(TRUE);
    (void)tip->AddTool(this, tipText_);
  }
  Default();
}

BOOL CToolTipEdit::PreTranslateMessage(MSG* pMsg) {
  relayToToolTip(toolTip_.get(), pMsg);
  return CEdit::PreTranslateMessage(pMsg);
}

// ---- CToolTipStatic ----

BEGIN_MESSAGE_MAP(CToolTipStatic, CStatic)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CToolTipStatic::~CToolTipStatic() { destroyToolTip(toolTip_); }

void CToolTipStatic::SetTipText(const std::string& text) {
  tipText_ = text;
  // Removing the tip at once keeps the old text from showing again; the next mouse move makes a
  // new tip, with no tool in it while the text is empty.
  if (text.empty()) destroyToolTip(toolTip_);
}

void CToolTipStatic::OnMouseMove(UINT, CPoint) {
  CToolTipCtrl* tip = ensureToolTip(toolTip_, this);
  if (tip != nullptr && !tipText_.empty() && IsWindow(tip->m_hWnd)) {
    // Limiting the width makes a long text wrap onto several lines.
    tip->Activate(TRUE);
    (void)tip->SetMaxTipWidth(kStaticTipWidth);
    (void)tip->AddTool(this, tipText_);
  }
  Default();
}

BOOL CToolTipStatic::PreTranslateMessage(MSG* pMsg) {
  relayToToolTip(toolTip_.get(), pMsg);
  return CStatic::PreTranslateMessage(pMsg);
}
