/*
 * Makes tool tips and feeds them mouse messages. Both controls pass messages to their tip in
 * PreTranslateMessage before normal handling, and both register the text in OnMouseMove: the
 * button creates its tip there on the first move, while the list creates it once its window exists
 * and registers the tool again as the cell changes. The list's text comes from OnToolNeedText
 * through CellFromPoint and GetCellText, which derived classes can override.
 */
#include "ui/controls/tool_tip_controls.h"

#include "pal/qt_wnd/cursor_pos.h"
#include "pal/qt_wnd/system_colors.h"
#include "ui/controls/rich_tool_tip.h"

IMPLEMENT_DYNAMIC(CToolTipButton, CButton)
IMPLEMENT_DYNAMIC(CTooltipListCtrl, CListCtrl)

// ---- CToolTipButton ----

BEGIN_MESSAGE_MAP(CToolTipButton, CButton)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CToolTipButton::CToolTipButton() : richWidth_(pal::GetSystemMetrics(pal::SM_CXSCREEN) / 2) {}

CToolTipButton::~CToolTipButton() {
  // The window goes while the tip object still exists; toolTip_ is null if the mouse never moved
  // over the button.
  if (toolTip_ && IsWindow(toolTip_->m_hWnd)) toolTip_->DestroyWindow();
  toolTip_.reset();
}

void CToolTipButton::SetToolTip(const std::string& text, bool rich) {
  tipText_ = text;
  rich_ = rich;
}

void CToolTipButton::OnMouseMove(UINT, CPoint) {
  // Made once and kept, so rich_ picks the tip's class only at the first move; a later SetToolTip
  // changes the text but not the class.
  if (!toolTip_) {
    BOOL made = FALSE;
    if (rich_) {
      auto tip = std::make_unique<CRichToolTipCtrl>();
      tip->m_nMaxTipWidth = richWidth_;
      made = tip->Create(this, TTS_ALWAYSTIP);
      toolTip_ = std::move(tip);
    } else {
      toolTip_ = std::make_unique<CToolTipCtrl>();
      made = toolTip_->Create(this, TTS_ALWAYSTIP);
    }
    if (made) {
      toolTip_->SetDelayTime(TTDT_INITIAL, kInitialDelay);
      if (rich_) toolTip_->SetDelayTime(TTDT_AUTOPOP, kRichShowTime);
      toolTip_->Activate(TRUE);
    }
  }
  if (toolTip_ && IsWindow(toolTip_->m_hWnd) && !tipText_.empty()) {
    toolTip_->Activate(TRUE);
    (void)toolTip_->AddTool(this, tipText_);
  }
  Default();
}

BOOL CToolTipButton::PreTranslateMessage(MSG* pMsg) {
  if (toolTip_ && IsWindow(toolTip_->m_hWnd)) toolTip_->RelayEvent(pMsg);
  return CButton::PreTranslateMessage(pMsg);
}

// ---- CTooltipListCtrl ----

BEGIN_MESSAGE_MAP(CTooltipListCtrl, CListCtrl)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL CTooltipListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CListCtrl::Create(style, rect, parent, id)) return FALSE;
  AttachTip();
  return TRUE;
}

BOOL CTooltipListCtrl::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CListCtrl::SubclassDlgItem(id, parent)) return FALSE;
  AttachTip();
  return TRUE;
}

void CTooltipListCtrl::AttachTip() {
  // The rows carry no tips of their own: the one tip shows the cells.
  if (!IsWindow(toolTip_.m_hWnd) && toolTip_.Create(this, TTS_ALWAYSTIP)) toolTip_.Activate(TRUE);
}

BOOL CTooltipListCtrl::PreTranslateMessage(MSG* pMsg) {
  if (IsWindow(toolTip_.m_hWnd)) toolTip_.RelayEvent(pMsg);
  return CListCtrl::PreTranslateMessage(pMsg);
}

void CTooltipListCtrl::OnMouseMove(UINT, CPoint) {
  CPoint cursor;
  (void)pal::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  LVHITTESTINFO hit;
  hit.pt = cursor;
  (void)SubItemHitTest(&hit);
  // Moves inside one cell change nothing, so the tip is not restarted by each mouse message.
  if (hit.iItem != lastItem_ || hit.iSubItem != lastSubItem_) {
    lastItem_ = hit.iItem;
    lastSubItem_ = hit.iSubItem;
    // The old cell's tool goes first; over no row it is not replaced and the tip stays inactive.
    if (toolTip_.GetToolCount() > 0) {
      toolTip_.DelTool(this);
      toolTip_.Activate(FALSE);
    }
    if (hit.iItem != -1) {
      // The tool covers the whole list; its text is the cell's, asked for
      // as the cell changes.
      const std::string text = OnToolNeedText();
      if (!text.empty()) {
        (void)toolTip_.AddTool(this, text);
        toolTip_.Activate(TRUE);
      }
    }
  }
  Default();
}

std::string CTooltipListCtrl::OnToolNeedText() {
  CPoint cursor;
  (void)pal::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  int item = -1;
  int subItem = -1;
  CellFromPoint(cursor, &item, &subItem);
  std::string text = GetCellText(item, subItem);
  if (text.size() > kMaxTipText) {
    // Cut on a character boundary of the UTF-8 text.
    std::size_t cut = kMaxTipText;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // The limit counts bytes. A two-byte character at bytes 78 and 79 makes text[79] a
    // continuation byte, so cut steps back to 78 and the whole character is dropped.
    text.resize(cut);
  }
  return text;
}

void CTooltipListCtrl::CellFromPoint(CPoint point, int* item, int* subItem) const {
  LVHITTESTINFO hit;
  hit.pt = point;
  (void)SubItemHitTest(&hit);
  if (subItem != nullptr) *subItem = hit.iSubItem;
  // Only a hit on a label yields a row; the subitem is reported either way, so GetCellText tests
  // both for -1.
  if (item != nullptr) *item = (hit.flags & LVHT_ONITEMLABEL) != 0 ? hit.iItem : -1;
}

std::string CTooltipListCtrl::GetCellText(int item, int subItem) const {
  if (item == -1 || subItem == -1) return std::string();
  return GetItemText(item, subItem);
}
