/*
 * Puts the window system's standard controls on Qt widgets and translates between the two. A
 * control's Create hands a window class name to CreateEx; its createNativeWindow turns the style
 * bits into a Qt widget, stores it in m_impl as both widget and client, and ties it to the window
 * with bindControlWidget. User actions arrive as Qt signals, whose handlers look the object up by
 * window handle and send messages to the parent. Program calls go the other way; the combo box,
 * list box and scroll bar block signals or set programChange_ meanwhile, so that such a change is
 * not reported as the user's.
 */
#include "pal/qt_wnd/controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "pal/qt_wnd/control_widgets.h"
#include "pal/qt_wnd/qt_impl.h"

namespace pal {

IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {

// The Qt parent for a new control's widget. Null when the parent or its impl is missing; Qt then
// makes a widget that has no parent.
QWidget* parentClient(CWnd* parent) { return parent && parent->impl() ? parent->impl()->client.data() : nullptr; }

// Program strings are UTF-8 and Qt's are UTF-16, so lengths differ by side. Positions in an edit
// count UTF-16 units, while GetLBText and GetText return UTF-8 bytes: "é" is one position in an
// edit but two bytes in a returned length.
QString qtext(const std::string& s) { return QString::fromStdString(s); }
std::string stdtext(const QString& s) { return s.toStdString(); }

// The window system's list order: case-insensitive.
bool textBefore(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

// The first index from start + 1 on, wrapping, whose text matches.
template <class Text>
int findFrom(int count, int start, Text textAt, const QString& wanted, bool exact) {
  // Leaves before the loop, whose modulo needs a count above zero.
  if (count <= 0) return -1;
  // A start outside the list (-1 by custom) begins at entry 0. With 5 entries and start 3 the
  // order is 4, 0, 1, 2, 3; with start 4, first is 5 and the modulo brings it back to 0.
  const int first = start < 0 || start >= count ? 0 : start + 1;
  // A full round of count steps looks at the start entry last, so a lone match at start is found
  // again instead of being reported as missing.
  for (int n = 0; n < count; ++n) {
    const int i = (first + n) % count;
    const QString text = textAt(i);
    // Both kinds of search ignore case. With an empty wanted text the prefix search accepts the
    // first entry that has text, while the exact search accepts an empty entry.
    if (exact ? text.compare(wanted, Qt::CaseInsensitive) == 0 : text.startsWith(wanted, Qt::CaseInsensitive)) return i;
  }
  return -1;
}


}  // namespace

// ---- CEdit ----

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // WS_CHILD is added whatever the caller passes, and a child needs a parent, so a null parent
  // fails before any window is made. The Create methods of the other controls keep the same rule.
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "EDIT", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// ES_MULTILINE decides between two unrelated Qt classes, QPlainTextEdit and QLineEdit. That is why
// the other methods try widgetAas for one and then the other, and act on the one that fits. m_hWnd
// and m_impl have to be set before this runs.
void CEdit::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  const DWORD style = static_cast<DWORD>(cs.style);
  const HWND hwnd = m_hWnd;
  // Captures the handle and not this: another object may take over the window later, and the
  // lookup at signal time then finds the present one. The handler hangs on textChanged, so a text
  // set by the program raises EN_CHANGE as well, unlike the combo box's CBN_EDITCHANGE.
  auto changed = [hwnd] {
    if (auto* edit = dynamic_cast<CEdit*>(CWnd::FromHandle(hwnd))) notifyParent(edit, EN_CHANGE);
  };
  QWidget* widget = nullptr;
  if (style & ES_MULTILINE) {
    auto* text = new QPlainTextEdit(parentClient(parent));
    text->setReadOnly((style & ES_READONLY) != 0);
    // ES_AUTOHSCROLL means that long lines run on to the right, so wrapping is on only without it.
    text->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    text->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QObject::connect(text, &QPlainTextEdit::textChanged, text, changed);
    widget = text;
  } else {
    auto* line = new QLineEdit(parentClient(parent));
    line->setReadOnly((style & ES_READONLY) != 0);
    line->setFrame((style & WS_BORDER) != 0 || (cs.dwExStyle & WS_EX_CLIENTEDGE) != 0);
    if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
    // The validator judges typed and inserted text, not what setText puts in, so showWindowText
    // can still show other characters. The pattern accepts an empty text, which lets the user
    // delete the last digit. The line is the validator's Qt parent and frees it.
    if (style & ES_NUMBER) line->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), line));
    // Both bits are compared as one value: just ES_CENTER centres, just ES_RIGHT aligns right, and
    // neither or both together fall through to the left.
    const DWORD align = style & (ES_CENTER | ES_RIGHT);
    line->setAlignment((align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                       Qt::AlignVCenter);
    QObject::connect(line, &QLineEdit::textChanged, line, changed);
    widget = line;
  }
  widget->setFocusPolicy(Qt::StrongFocus);
  m_impl->widget = widget;
  // A control has no separate client area, so both pointers name the same widget.
  m_impl->client = widget;
  bindControlWidget(this, widget);
}

void CEdit::showWindowText(const std::string& text) {
  if (auto* line = widgetAs<QLineEdit>(m_impl.get())) line->setText(qtext(text));
  if (auto* multi = widgetAs<QPlainTextEdit>(m_impl.get())) multi->setPlainText(qtext(text));
}

// Falls back to the base class when the widget is neither kind of edit, for example before it has
// been created.
std::string CEdit::shownWindowText() const {
  if (auto* line = widgetAs<QLineEdit>(m_impl.get())) return stdtext(line->text());
  if (auto* multi = widgetAs<QPlainTextEdit>(m_impl.get())) return stdtext(multi->toPlainText());
  return CWnd::shownWindowText();
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
  if (auto* line = widgetAs<QLineEdit>(m_impl.get())) {
    const int length = static_cast<int>(line->text().size());
    // A negative start removes the selection and leaves the end unread.
    if (nStartChar < 0) {
      line->deselect();
      return;
    }
    // On "hello", (0, -1) gives end 5 and selects everything; (2, 4) becomes setSelection(2, 2). A
    // reversed pair such as (4, 1) becomes setSelection(4, -3), and Qt accepts negative lengths.
    // Both ends are held to the text's length.
    const int end = nEndChar < 0 ? length : std::min(nEndChar, length);
    const int start = std::min(nStartChar, length);
    line->setSelection(start, end - start);
  }
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  // Both results start at 0, so the caller gets defined values even when no branch below sets
  // them.
  nStartChar = nEndChar = 0;
  if (auto* line = widgetAs<QLineEdit>(m_impl.get())) {
    // selectionStart is the left end however the user dragged, so start is never above end here.
    // Without a selection both values are the caret's place.
    if (line->hasSelectedText()) {
      nStartChar = line->selectionStart();
      nEndChar = nStartChar + static_cast<int>(line->selectedText().size());
    } else {
      nStartChar = nEndChar = line->cursorPosition();
    }
  }
}

void CEdit::ReplaceSel(const std::string& text, BOOL) {
  // insert and insertPlainText replace the selected text, or insert at the caret when nothing is
  // selected.
  if (auto* line = widgetAs<QLineEdit>(m_impl.get())) line->insert(qtext(text));
  if (auto* multi = widgetAs<QPlainTextEdit>(m_impl.get())) multi->insertPlainText(qtext(text));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
  if (!m_impl) return FALSE;
  // The style bit changes along with the widget, so that the stored style and the behaviour on
  // screen stay in agreement.
  m_impl->style = bReadOnly ? (m_impl->style | ES_READONLY) : (m_impl->style & ~ES_READONLY);
  if (auto* line = widgetAs<QLineEdit>(m_impl.get())) line->setReadOnly(bReadOnly != FALSE);
  if (auto* multi = widgetAs<QPlainTextEdit>(m_impl.get())) multi->setReadOnly(bReadOnly != FALSE);
  return TRUE;
}

void CEdit::SetLimitText(UINT nMax) {
  limit_ = nMax;
  // A limit of 0 asks for the largest allowed, here 32767, which is also Qt's own default for a
  // line edit. limit_ keeps the number as it was given.
  if (auto* line = widgetAs<QLineEdit>(m_impl.get())) line->setMaxLength(nMax == 0 ? 32767 : static_cast<int>(nMax));
}

int CEdit::GetLineCount() const {
  // Counts blocks, that is the lines ended by a line break: a long line that wraps over three rows
  // on screen counts once. The result is at least 1, also for an empty text.
  if (auto* multi = widgetAs<QPlainTextEdit>(m_impl.get())) return std::max(1, multi->blockCount());
  return 1;
}

// Decides who types. When the object's class handles WM_CHAR or WM_KEYDOWN, the keys come to it as
// messages and DefWindowProc has to do the editing; otherwise Qt's widget does it, and acting on
// the message too would edit twice.
bool CEdit::takesKeysItself() const { return handlesMessage(WM_CHAR) || handlesMessage(WM_KEYDOWN); }

// The default end of the message path: focus changes become notifications to the parent, EM_
// messages go to the methods above, and WM_CHAR and WM_KEYDOWN edit the line when a derived class
// has passed them on. What is not listed goes to CWnd.
LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      notifyParent(this, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      notifyParent(this, EN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      // Only a multi-line edit with ES_WANTRETURN claims every key, Enter included. Without that
      // style the dialog keeps Enter for its default button.
      if ((GetStyle() & ES_MULTILINE) && (GetStyle() & ES_WANTRETURN)) return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case EM_SETSEL:
      SetSel(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case EM_SETREADONLY:
      return SetReadOnly(static_cast<BOOL>(wParam));
    case EM_SCROLLCARET:
      return 0;
    case EM_SETMODIFY:
      if (auto* line = widgetAs<QLineEdit>(m_impl.get())) line->setModified(wParam != 0);
      return 0;
    case EM_GETMODIFY:
      // Qt clears its modified flag in setText, so after the program sets the text this reads 0
      // until an edit or EM_SETMODIFY raises it.
      if (auto* line = widgetAs<QLineEdit>(m_impl.get())) return line->isModified() ? 1 : 0;
      return 0;
    // A class that takes the keys itself passes them on here: the line
    // types a character and follows the editing keys as it would.
    case WM_CHAR:
      // A class that handles neither key message leaves the typing to Qt, so the message is
      // swallowed here.
      if (!takesKeysItself()) return 0;
      if (auto* line = widgetAs<QLineEdit>(m_impl.get()); line != nullptr && !line->isReadOnly()) {
        // wParam is taken as a whole code point, so fromUcs4 can turn one beyond the 16-bit range
        // into a surrogate pair.
        const auto ch = static_cast<char32_t>(wParam);
        if (ch == VK_BACK) {
          line->backspace();
        } else if (ch >= 0x20 && ch != 0x7F) {
          // Control codes do not get this far: Enter (0x0D), Tab (0x09) and 0x7F fail the test
          // above and type nothing. insert replaces the selection and goes through the validator
          // and the maximum length, so ES_NUMBER and SetLimitText hold for these characters too.
          line->insert(QString::fromUcs4(&ch, 1));
          line->setModified(true);
        }
      }
      return 0;
    case WM_KEYDOWN:
      if (!takesKeysItself()) return 0;
      if (auto* line = widgetAs<QLineEdit>(m_impl.get())) {
        // The high bit of GetKeyState means that the key is down. With Shift held, the moves below
        // extend the selection instead of dropping it.
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        switch (static_cast<UINT>(wParam)) {
          case VK_LEFT: line->cursorBackward(shift); break;
          case VK_RIGHT: line->cursorForward(shift); break;
          case VK_HOME: line->home(shift); break;
          case VK_END: line->end(shift); break;
          case VK_DELETE:
            // The caret keys work in a read-only line, but Delete changes the text and needs this
            // check, just as WM_CHAR does.
            if (!line->isReadOnly()) line->del();
            break;
          default: break;
        }
      }
      return 0;
    case EM_LIMITTEXT:
      SetLimitText(static_cast<UINT>(wParam));
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// ---- CComboBox ----

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "COMBOBOX", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

namespace {

// The box's widget: the parent hears CBN_CLOSEUP when the open list closes,
// after the choice made in it (if any) is the selection.
class ComboBoxWidget : public QComboBox {
 public:
  // Holds the window's handle and not the object, so closeList finds whichever object owns the
  // window when the list closes.
  ComboBoxWidget(HWND owner, QWidget* parent) : QComboBox(parent), owner_(owner) {}
  // The list was open: an activation that follows is a choice from it.
  bool listOpen = false;
  void showPopup() override {
    listOpen = true;
    QComboBox::showPopup();
  }
  // The close is put off to the next turn of the event loop, because Qt emits activated only after
  // the popup is hidden. Passing this as the timer's context drops the call if the box is deleted
  // in the meantime.
  void hidePopup() override {
    QComboBox::hidePopup();
    // The choice reaches the box after the list hides; the close waits for it.
    if (listOpen) QTimer::singleShot(0, this, [this] { closeList(); });
  }
  // Reached by two routes, of which the first one wins: from the activated handler right after the
  // choice, or from the timer when the user left the list without choosing. listOpen is cleared
  // before the notification, so CBN_CLOSEUP is sent once per opening.
  void closeList() {
    if (!listOpen) return;
    listOpen = false;
    if (CWnd* combo = CWnd::FromHandle(owner_)) notifyParent(combo, CBN_CLOSEUP);
  }

 private:
  HWND owner_;
};

}  // namespace

void CComboBox::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  const DWORD style = static_cast<DWORD>(cs.style);
  auto* box = new ComboBoxWidget(m_hWnd, parentClient(parent));
  // The low two bits of the style hold the combo's kind as a number, not as separate flags, so
  // they are masked and compared as a whole.
  const DWORD kind = style & 0x3;
  box->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
  // Without this Qt would add the typed text as a new entry when the user presses Enter in the
  // edit.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setFocusPolicy(Qt::StrongFocus);
  // The template's height is that of the open list; the box itself is one line high.
  box->setMaxVisibleItems(std::max(5, cs.cy / std::max(1, box->fontMetrics().height()) - 1));
  // For the list above, a cs.cy of 120 with a font 16 high gives 120 / 16 - 1 = 6 visible entries,
  // and a smaller template still gets 5. This cap keeps a resize to the template's height from
  // stretching the box itself.
  box->setMaximumHeight(box->sizeHint().height());
  const HWND hwnd = m_hWnd;
  // activated comes only from the user's choice and not from setCurrentIndex, so the program's own
  // selections do not notify. It also comes when the user picks the entry that is already
  // selected.
  QObject::connect(box, &QComboBox::activated, box, [hwnd, box](int index) {
    if (auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(hwnd))) combo->chooseEntry(index);
    // The parent's handler may destroy the window during chooseEntry, and the box with it, so the
    // box is touched only while the handle is still valid.
    if (IsWindow(hwnd)) box->closeList();
  });
  if (QLineEdit* edit = box->lineEdit()) {
    // textEdited comes from the user's typing and not from setText, so the methods that restore or
    // clear the edit's text raise no CBN_EDITCHANGE.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [hwnd] {
      if (auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(hwnd))) notifyParent(combo, CBN_EDITCHANGE);
    });
  }
  m_impl->widget = box;
  m_impl->client = box;
  bindControlWidget(this, box);
}

// Does what a choice from the list does. The selection is set before the parent hears of it, so a
// CBN_SELCHANGE handler that calls GetCurSel reads the new entry. After the user's own pick the
// index already matches and only the notifications remain.
void CComboBox::chooseEntry(int index) {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr || index < 0 || index >= box->count()) return;
  if (box->currentIndex() != index) box->setCurrentIndex(index);
  notifyParent(this, CBN_SELCHANGE);
  notifyParent(this, CBN_SELENDOK);
}

// Walks past the entries that do not sort after the new text, so equal texts keep their order of
// arrival: with "Apple", "banana", "Cherry" a new "BANANA" goes to 2. It expects entries already
// in order, and a widget that the caller has checked.
int CComboBox::sortedPlace(const std::string& text) const {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  const QString wanted = qtext(text);
  int at = 0;
  while (at < box->count() && !textBefore(wanted, box->itemText(at))) ++at;
  return at;
}

int CComboBox::AddString(const std::string& text) {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr) return static_cast<int>(CB_ERR);
  // Only AddString follows CBS_SORT; a direct InsertString puts the entry where it is told, sorted
  // or not.
  const int at = (GetStyle() & CBS_SORT) ? sortedPlace(text) : box->count();
  return InsertString(at, text);
}

int CComboBox::InsertString(int nIndex, const std::string& text) {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr || nIndex > box->count()) return static_cast<int>(CB_ERR);
  // A negative index appends, and an index equal to the count does so too; only a larger one is
  // refused.
  const int at = nIndex < 0 ? box->count() : nIndex;
  // Qt may select the first entry put into an empty box and rewrite the edit's text, so both are
  // saved here and put back below. The selection follows its entry: with 2 selected, inserting at
  // 1 makes it 3, inserting at 3 leaves it 2, and -1 stays -1.
  const int selected = box->currentIndex();
  const QString shown = box->isEditable() ? box->lineEdit()->text() : QString();
  box->blockSignals(true);
  // The item data starts as 0, so GetItemData gives 0 for an entry whose data was never set.
  box->insertItem(at, qtext(text), QVariant::fromValue<quintptr>(0));
  // A new entry selects nothing by itself.
  box->setCurrentIndex(selected >= at && selected >= 0 ? selected + 1 : selected);
  if (box->isEditable()) box->lineEdit()->setText(shown);
  box->blockSignals(false);
  return at;
}

int CComboBox::DeleteString(UINT nIndex) {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr || static_cast<int>(nIndex) >= box->count()) return static_cast<int>(CB_ERR);
  box->blockSignals(true);
  box->removeItem(static_cast<int>(nIndex));
  box->blockSignals(false);
  // Success returns the number of entries left, not the index removed.
  return box->count();
}

void CComboBox::ResetContent() {
  if (auto* box = widgetAs<QComboBox>(m_impl.get())) {
    box->blockSignals(true);
    box->clear();
    if (box->isEditable()) box->lineEdit()->clear();
    box->blockSignals(false);
  }
}

int CComboBox::GetCount() const {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  return box ? box->count() : 0;
}

int CComboBox::GetCurSel() const {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  return box && box->currentIndex() >= 0 ? box->currentIndex() : static_cast<int>(CB_ERR);
}

int CComboBox::SetCurSel(int nSelect) {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr) return static_cast<int>(CB_ERR);
  box->blockSignals(true);
  const bool valid = nSelect >= 0 && nSelect < box->count();
  // An index out of range, -1 included, removes the selection and also empties the edit. The
  // result is then CB_ERR even if the caller meant to clear it.
  box->setCurrentIndex(valid ? nSelect : -1);
  if (!valid && box->isEditable()) box->lineEdit()->clear();
  box->blockSignals(false);
  return valid ? nSelect : static_cast<int>(CB_ERR);
}

int CComboBox::GetLBText(int nIndex, std::string& text) const {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr || nIndex < 0 || nIndex >= box->count()) {
    // The text is emptied on failure, so the form of GetLBText that returns a string gives an
    // empty one for a bad index.
    text.clear();
    return static_cast<int>(CB_ERR);
  }
  text = stdtext(box->itemText(nIndex));
  return static_cast<int>(text.size());
}

std::string CComboBox::GetLBText(int nIndex) const {
  std::string text;
  (void)GetLBText(nIndex, text);
  return text;
}

int CComboBox::GetLBTextLen(int nIndex) const {
  std::string text;
  return GetLBText(nIndex, text);
}

int CComboBox::FindStringExact(int nIndexStart, const std::string& text) const {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr) return static_cast<int>(CB_ERR);
  const int found = findFrom(box->count(), nIndexStart, [box](int i) { return box->itemText(i); }, qtext(text), true);
  return found < 0 ? static_cast<int>(CB_ERR) : found;
}

int CComboBox::FindString(int nStartAfter, const std::string& text) const {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr) return static_cast<int>(CB_ERR);
  const int found = findFrom(box->count(), nStartAfter, [box](int i) { return box->itemText(i); }, qtext(text), false);
  return found < 0 ? static_cast<int>(CB_ERR) : found;
}

int CComboBox::SelectString(int nStartAfter, const std::string& text) {
  const int found = FindString(nStartAfter, text);
  // The selection changes only on a match; after a failed search the old one stays.
  if (found != static_cast<int>(CB_ERR)) (void)SetCurSel(found);
  return found;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr || nIndex < 0 || nIndex >= box->count()) return static_cast<int>(CB_ERR);
  // setItemData without a role writes Qt::UserRole, the same slot that InsertString fills and
  // GetItemData reads.
  box->setItemData(nIndex, QVariant::fromValue<quintptr>(dwItemData));
  return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  // The failure value has the same type as the data, so an entry that stores this very value
  // cannot be told from an error.
  if (box == nullptr || nIndex < 0 || nIndex >= box->count()) return static_cast<DWORD_PTR>(CB_ERR);
  return box->itemData(nIndex).value<quintptr>();
}

void CComboBox::ShowDropDown(BOOL bShowIt) {
  if (auto* box = widgetAs<QComboBox>(m_impl.get())) {
    if (bShowIt)
      box->showPopup();
    else
      box->hidePopup();
  }
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  QLineEdit* edit = box != nullptr ? box->lineEdit() : nullptr;
  // A drop-down list has no line edit, so there is nothing to select in it and the call reports
  // FALSE.
  if (edit == nullptr) return FALSE;
  const int length = static_cast<int>(edit->text().size());
  // On "hello", (1, -1) gives end 5 and setSelection(1, 4). A negative start counts as 0, and an
  // end before the start is raised to it: (3, 1) selects nothing and puts the caret at 3.
  // CEdit::SetSel treats a reversed pair differently.
  const int start = std::clamp(nStartChar, 0, length);
  const int end = nEndChar < 0 ? length : std::clamp(nEndChar, start, length);
  edit->setSelection(start, end - start);
  return TRUE;
}

BOOL CComboBox::GetDroppedState() const {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  return box && box->view() && box->view()->isVisible() ? TRUE : FALSE;
}

void CComboBox::showWindowText(const std::string& text) {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr) return;
  // Keeps the program's own change from leaving the box as signals. In the branch for lists,
  // MatchFixedString compares the whole text without regard to case, and a text that is no entry
  // gives -1, which removes the selection.
  box->blockSignals(true);
  if (box->isEditable()) {
    box->lineEdit()->setText(qtext(text));
  } else {
    // A drop-down list shows only its entries: the text selects its entry.
    box->setCurrentIndex(box->findText(qtext(text), Qt::MatchFixedString));
  }
  box->blockSignals(false);
}

std::string CComboBox::shownWindowText() const {
  auto* box = widgetAs<QComboBox>(m_impl.get());
  if (box == nullptr) return std::string();
  return box->isEditable() ? stdtext(box->lineEdit()->text()) : stdtext(box->currentText());
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING:
      // lParam carries a char pointer. Null becomes an empty text, because a std::string may not
      // be built from a null pointer.
      return AddString(reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
    case CB_INSERTSTRING:
      return InsertString(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
    case CB_DELETESTRING:
      return DeleteString(static_cast<UINT>(wParam));
    case CB_RESETCONTENT:
      ResetContent();
      return 0;
    case CB_GETCOUNT:
      return GetCount();
    case CB_GETCURSEL:
      return GetCurSel();
    case CB_SETCURSEL:
      return SetCurSel(static_cast<int>(wParam));
    case CB_SHOWDROPDOWN:
      ShowDropDown(static_cast<BOOL>(wParam));
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return GetDroppedState();
    case WM_SETFOCUS:
      notifyParent(this, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      notifyParent(this, CBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      // An open list takes Enter and Esc itself.
      return GetDroppedState() ? DLGC_WANTALLKEYS | DLGC_WANTARROWS : DLGC_WANTCHARS | DLGC_WANTARROWS;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// ---- CListBox ----

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "LISTBOX", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Several methods change their meaning on this: SetCurSel refuses such a list, SetSel and the
// GetSel... counts refuse the other kind, and GetCurSel reads the current row instead of the
// selection.
bool CListBox::multiple() const { return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

void CListBox::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  const DWORD style = static_cast<DWORD>(cs.style);
  auto* list = new QListWidget(parentClient(parent));
  // The tests are in order of rank: LBS_NOSEL beats the other two, and LBS_EXTENDEDSEL beats
  // LBS_MULTIPLESEL when both are set.
  list->setSelectionMode((style & LBS_NOSEL)          ? QAbstractItemView::NoSelection
                         : (style & LBS_EXTENDEDSEL)  ? QAbstractItemView::ExtendedSelection
                         : (style & LBS_MULTIPLESEL)  ? QAbstractItemView::MultiSelection
                                                      : QAbstractItemView::SingleSelection);
  list->setFrameShape((style & WS_BORDER) || (cs.dwExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel : QFrame::NoFrame);
  // LBS_DISABLENOSCROLL matters only together with WS_VSCROLL: the bar then stays visible even
  // when the lines fit.
  list->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? ((style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                                        : Qt::ScrollBarAsNeeded)
                                                        : Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  list->setFocusPolicy(Qt::StrongFocus);
  const HWND hwnd = m_hWnd;
  QObject::connect(list, &QListWidget::itemSelectionChanged, list, [hwnd] {
    auto* box = dynamic_cast<CListBox*>(CWnd::FromHandle(hwnd));
    // Qt reports any change of the selection, whoever made it. The signal arrives during the
    // changing call itself, so a method that holds programChange_ true around that call keeps
    // LBN_SELCHANGE from going out.
    if (box == nullptr || box->programChange_) return;
    if (box->GetStyle() & LBS_NOTIFY) notifyParent(box, LBN_SELCHANGE);
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [hwnd] {
    auto* box = dynamic_cast<CListBox*>(CWnd::FromHandle(hwnd));
    if (box != nullptr && (box->GetStyle() & LBS_NOTIFY)) notifyParent(box, LBN_DBLCLK);
  });
  m_impl->widget = list;
  m_impl->client = list;
  bindControlWidget(this, list);
  if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) installOwnerDraw(this, list);
}

// Works like the combo's: stops at the first line that sorts after the text, behind any equal
// ones, and leaves the check for a missing widget to AddString.
int CListBox::sortedPlace(const std::string& text) const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  const QString wanted = qtext(text);
  int at = 0;
  while (at < list->count() && !textBefore(wanted, list->item(at)->text())) ++at;
  return at;
}

int CListBox::AddString(const std::string& text) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr) return static_cast<int>(LB_ERR);
  return InsertString((GetStyle() & LBS_SORT) ? sortedPlace(text) : list->count(), text);
}

int CListBox::InsertString(int nIndex, const std::string& text) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || nIndex > list->count()) return static_cast<int>(LB_ERR);
  const int at = nIndex < 0 ? list->count() : nIndex;
  // The list takes ownership of the item on insertItem, so it is not deleted here. The flag is
  // lowered before measureLine, which needs the line to be in place because it is given its index.
  programChange_ = true;
  auto* item = new QListWidgetItem(qtext(text));
  item->setData(Qt::UserRole, QVariant::fromValue<quintptr>(0));
  list->insertItem(at, item);
  programChange_ = false;
  if (ownerDrawn()) measureLine(at);
  return at;
}

int CListBox::DeleteString(UINT nIndex) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || static_cast<int>(nIndex) >= list->count()) return static_cast<int>(LB_ERR);
  programChange_ = true;
  // takeItem removes the line from the list and gives up its ownership, so the item has to be
  // deleted here. Taking out a selected line can change the selection, hence the flag around it.
  delete list->takeItem(static_cast<int>(nIndex));
  programChange_ = false;
  return list->count();
}

void CListBox::ResetContent() {
  if (auto* list = widgetAs<QListWidget>(m_impl.get())) {
    programChange_ = true;
    list->clear();
    programChange_ = false;
  }
}

int CListBox::GetCount() const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  return list ? list->count() : 0;
}

int CListBox::GetCurSel() const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr) return static_cast<int>(LB_ERR);
  // In a multiple-selection list this is the current row, whether it is selected or not. In a
  // single-selection list Qt can have a current row with nothing selected, so only the real
  // selection counts there.
  if (multiple()) return list->currentRow() >= 0 ? list->currentRow() : static_cast<int>(LB_ERR);
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? static_cast<int>(LB_ERR) : list->row(selected.front());
}

int CListBox::SetCurSel(int nSelect) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || multiple()) return static_cast<int>(LB_ERR);
  programChange_ = true;
  const bool valid = nSelect >= 0 && nSelect < list->count();
  // The old selection goes first, so a bad index, -1 included, leaves the list without one and
  // returns LB_ERR. The line is then selected explicitly and scrolled into view, all without
  // LBN_SELCHANGE.
  list->clearSelection();
  if (valid) {
    list->setCurrentRow(nSelect);
    list->item(nSelect)->setSelected(true);
    list->scrollToItem(list->item(nSelect));
  }
  programChange_ = false;
  return valid ? nSelect : static_cast<int>(LB_ERR);
}

int CListBox::GetText(int nIndex, std::string& text) const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || nIndex < 0 || nIndex >= list->count()) {
    text.clear();
    return static_cast<int>(LB_ERR);
  }
  text = stdtext(list->item(nIndex)->text());
  return static_cast<int>(text.size());
}

std::string CListBox::GetText(int nIndex) const {
  std::string text;
  (void)GetText(nIndex, text);
  return text;
}

int CListBox::GetTextLen(int nIndex) const {
  std::string text;
  return GetText(nIndex, text);
}

int CListBox::GetSel(int nIndex) const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || nIndex < 0 || nIndex >= list->count()) return static_cast<int>(LB_ERR);
  return list->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || !multiple()) return static_cast<int>(LB_ERR);
  programChange_ = true;
  // Index -1 stands for the whole list and selects or clears every line.
  if (nIndex == -1) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(bSelect != FALSE);
  } else if (nIndex >= 0 && nIndex < list->count()) {
    list->item(nIndex)->setSelected(bSelect != FALSE);
  }
  programChange_ = false;
  return 0;
}

// Walks the rows from the top, so the indices come out in ascending order. Qt's own selectedItems
// makes no such promise, and GetSelItems passes this order on to its caller.
std::vector<int> CListBox::selectedItems() const {
  std::vector<int> rows;
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr) return rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

int CListBox::GetSelCount() const { return multiple() ? static_cast<int>(selectedItems().size()) : static_cast<int>(LB_ERR); }

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const {
  if (!multiple() || rgIndex == nullptr) return static_cast<int>(LB_ERR);
  const std::vector<int> rows = selectedItems();
  // Writes no more than the caller's array holds: with three lines selected and nMaxItems 2, the
  // first two are copied and 2 is returned.
  const int n = std::min<int>(nMaxItems, static_cast<int>(rows.size()));
  std::copy_n(rows.begin(), n, rgIndex);
  return n;
}

int CListBox::FindStringExact(int nIndexStart, const std::string& text) const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr) return static_cast<int>(LB_ERR);
  const int found = findFrom(list->count(), nIndexStart, [list](int i) { return list->item(i)->text(); }, qtext(text), true);
  return found < 0 ? static_cast<int>(LB_ERR) : found;
}

int CListBox::FindString(int nStartAfter, const std::string& text) const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr) return static_cast<int>(LB_ERR);
  const int found = findFrom(list->count(), nStartAfter, [list](int i) { return list->item(i)->text(); }, qtext(text), false);
  return found < 0 ? static_cast<int>(LB_ERR) : found;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || nIndex < 0 || nIndex >= list->count()) return static_cast<int>(LB_ERR);
  list->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue<quintptr>(dwItemData));
  return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || nIndex < 0 || nIndex >= list->count()) return static_cast<DWORD_PTR>(LB_ERR);
  return list->item(nIndex)->data(Qt::UserRole).value<quintptr>();
}

int CListBox::GetTopIndex() const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || list->count() == 0) return 0;
  // Finds the top line by asking what lies at a point just inside the view's upper left corner.
  // When no line is there the answer is 0.
  QListWidgetItem* top = list->itemAt(2, 2);
  return top ? list->row(top) : 0;
}

int CListBox::SetTopIndex(int nIndex) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || nIndex < 0 || nIndex >= list->count()) return static_cast<int>(LB_ERR);
  // Near the end of the list the line may not reach the top, because the view does not scroll past
  // its last line; GetTopIndex then gives a smaller index.
  list->scrollToItem(list->item(nIndex), QAbstractItemView::PositionAtTop);
  return 0;
}

void CListBox::chooseEntry(int index) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || index < 0 || index >= list->count()) return;
  list->setCurrentRow(index);
  if (!multiple()) {
    programChange_ = true;
    list->clearSelection();
    list->item(index)->setSelected(true);
    programChange_ = false;
    if (GetStyle() & LBS_NOTIFY) notifyParent(this, LBN_SELCHANGE);
  } else {
    // No notifyParent is needed here: programChange_ is off, so the toggle raises LBN_SELCHANGE
    // through the itemSelectionChanged handler.
    list->item(index)->setSelected(!list->item(index)->isSelected());
  }
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING:
      return AddString(reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
    case LB_INSERTSTRING:
      return InsertString(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
    case LB_DELETESTRING:
      return DeleteString(static_cast<UINT>(wParam));
    case LB_RESETCONTENT:
      ResetContent();
      return 0;
    case LB_GETCOUNT:
      return GetCount();
    case LB_GETCURSEL:
      return GetCurSel();
    case LB_SETCURSEL:
      return SetCurSel(static_cast<int>(wParam));
    case WM_SETFOCUS:
      // The list's notifications depend on LBS_NOTIFY, whereas the edit and the combo box send
      // theirs without asking for a style.
      if (GetStyle() & LBS_NOTIFY) notifyParent(this, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (GetStyle() & LBS_NOTIFY) notifyParent(this, LBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      // Reached when the list's class takes the keys itself: the list's own
      // moves of the selection.
      moveSelectionByKey(static_cast<UINT>(wParam));
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// ---- CScrollBar ----

namespace {

// A scroll bar that tells its window of the user's requests and otherwise
// leaves its thumb where the program puts it.
class ScrollBarWidget : public QScrollBar {
 public:
  ScrollBarWidget(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}
  // The place last set by the program. It is kept apart from Qt's own value because a drag moves
  // the slider first, and scrollRequest needs this number to put the thumb back.
  int programPos = 0;
};

// Shared by the scroll bars and the slider; the trackbar's codes for these steps have the same
// numbers as the SB_ codes.
UINT scrollCodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
  }
}

}  // namespace

void connectScrollRequests(QScrollBar* bar, std::function<void(UINT, int)> request) {
  // Qt emits actionTriggered once sliderPosition has moved but before the value follows. The
  // handler can therefore read the wanted place and still change it, which is how scrollRequest
  // takes a step back.
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, request](int action) {
    if (action == QAbstractSlider::SliderNoAction) return;
    const UINT code = scrollCodeOf(action);
    request(code, bar->sliderPosition());
  });
  // The end of a drag is told in two steps: first the final position, then SB_ENDSCROLL, whose
  // position is always 0.
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, request] {
    request(SB_THUMBPOSITION, bar->sliderPosition());
    request(SB_ENDSCROLL, 0);
  });
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "SCROLLBAR", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

bool CScrollBar::vertical() const { return (GetStyle() & SBS_VERT) != 0; }

void CScrollBar::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  const DWORD style = static_cast<DWORD>(cs.style);
  // A size grip is a different widget, not a ScrollBarWidget. The casts in the scroll methods then
  // give null, so they report 0 or FALSE and change nothing.
  if (style & SBS_SIZEGRIP) {
    auto* grip = new QSizeGrip(parentClient(parent));
    m_impl->widget = grip;
    m_impl->client = grip;
    bindControlWidget(this, grip);
    return;
  }
  auto* bar = new ScrollBarWidget((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parentClient(parent));
  // The bar starts with an empty range and cannot move until SetScrollRange or SetScrollInfo gives
  // it one.
  bar->setRange(0, 0);
  bar->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
  const HWND hwnd = m_hWnd;
  connectScrollRequests(bar, [hwnd](UINT code, int position) {
    if (auto* owner = dynamic_cast<CScrollBar*>(CWnd::FromHandle(hwnd))) owner->scrollRequest(code, position);
  });
  m_impl->widget = bar;
  m_impl->client = bar;
  bindControlWidget(this, bar);
}

// Asks the parent to scroll instead of scrolling. If the parent answers with SetScrollPos,
// programPos is the new place and the thumb goes there; if it does nothing, the thumb returns to
// where it was.
void CScrollBar::scrollRequest(UINT code, int position) {
  auto* bar = dynamic_cast<ScrollBarWidget*>(m_impl ? m_impl->widget.data() : nullptr);
  if (bar == nullptr) return;
  const HWND hwnd = m_hWnd;
  // The position shares wParam with the code and has 16 bits. During a drag GetScrollInfo gives
  // the full number in nTrackPos.
  if (CWnd* parent = GetParent())
    (void)parent->SendMessage(vertical() ? WM_VSCROLL : WM_HSCROLL,
                              MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)),
                              reinterpret_cast<LPARAM>(hwnd));
  // The thumb stays where the program put it (it follows a drag).
  if (IsWindow(hwnd) && code != SB_THUMBTRACK) {
    // The parent may have destroyed the window, hence the test of the handle before the bar is
    // used. Signals are blocked because setSliderPosition can itself trigger a SliderMove, which
    // would come back here as a new request.
    bar->blockSignals(true);
    bar->setSliderPosition(bar->programPos);
    bar->blockSignals(false);
  }
}

int CScrollBar::GetScrollPos() const {
  auto* bar = dynamic_cast<ScrollBarWidget*>(m_impl ? m_impl->widget.data() : nullptr);
  return bar ? bar->programPos : 0;
}

int CScrollBar::SetScrollPos(int nPos, BOOL) {
  auto* bar = dynamic_cast<ScrollBarWidget*>(m_impl ? m_impl->widget.data() : nullptr);
  if (bar == nullptr) return 0;
  const int old = bar->programPos;
  // Clamps to the bar's own range, which already has the page taken off, so programPos is always a
  // place the thumb can reach.
  bar->programPos = std::clamp(nPos, bar->minimum(), std::max(bar->minimum(), bar->maximum()));
  bar->blockSignals(true);
  bar->setValue(bar->programPos);
  bar->blockSignals(false);
  return old;
}

void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const {
  SCROLLINFO info;
  (void)GetScrollInfo(&info, SIF_RANGE);
  if (lpMinPos) *lpMinPos = info.nMin;
  if (lpMaxPos) *lpMaxPos = info.nMax;
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  info.nMin = nMinPos;
  info.nMax = nMaxPos;
  (void)SetScrollInfo(&info, bRedraw);
}

BOOL CScrollBar::SetScrollInfo(const SCROLLINFO* info, BOOL) {
  auto* bar = dynamic_cast<ScrollBarWidget*>(m_impl ? m_impl->widget.data() : nullptr);
  if (bar == nullptr || info == nullptr) return FALSE;
  // The range as the program gave it lives in two properties, because the bar's own maximum is
  // reduced by the page below and could not be read back. What fMask does not name keeps its
  // present value.
  int nMin = bar->property("palMin").isValid() ? bar->property("palMin").toInt() : 0;
  int nMax = bar->property("palMax").isValid() ? bar->property("palMax").toInt() : 0;
  int page = bar->pageStep();
  if (info->fMask & SIF_RANGE) nMin = info->nMin, nMax = info->nMax;
  if (info->fMask & SIF_PAGE) page = static_cast<int>(info->nPage);
  bar->setProperty("palMin", nMin);
  bar->setProperty("palMax", nMax);
  bar->blockSignals(true);
  // The thumb's last place is the range less the page, as on the window system.
  bar->setRange(nMin, std::max(nMin, nMax - std::max(page, 1) + 1));
  // With range 0 to 100 and page 10 the bar's maximum above is 100 - 10 + 1 = 91: at 91 the page
  // covers 91 to 100. A page of 0 counts as 1 and gives 100, and a page larger than the range
  // leaves the thumb fixed at nMin.
  bar->setPageStep(std::max(page, 1));
  bar->blockSignals(false);
  // SetScrollPos runs in either case, since the old position may lie outside the new range: 95 is
  // pulled back to 91 when the page grows to 10.
  if (info->fMask & SIF_POS) (void)SetScrollPos(info->nPos);
  else (void)SetScrollPos(bar->programPos);
  return TRUE;
}

BOOL CScrollBar::GetScrollInfo(SCROLLINFO* info, UINT nMask) const {
  auto* bar = dynamic_cast<ScrollBarWidget*>(m_impl ? m_impl->widget.data() : nullptr);
  if (bar == nullptr || info == nullptr) return FALSE;
  info->fMask = nMask;
  // Fills in every field whatever the mask says. nMin and nMax are the program's numbers, so a
  // range set to 0 to 100 reads back as 100 and not as the bar's 91.
  info->nMin = bar->property("palMin").toInt();
  info->nMax = bar->property("palMax").toInt();
  info->nPage = static_cast<UINT>(bar->pageStep());
  info->nPos = bar->programPos;
  info->nTrackPos = bar->sliderPosition();
  return TRUE;
}

// ---- CSliderCtrl ----

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "msctls_trackbar32", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CSliderCtrl::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  const DWORD style = static_cast<DWORD>(cs.style);
  auto* slider = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parentClient(parent));
  slider->setRange(0, 100);
  slider->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks
                          : (style & TBS_BOTH)  ? QSlider::TicksBothSides
                                                : QSlider::TicksBelow);
  slider->setFocusPolicy(Qt::StrongFocus);
  const HWND hwnd = m_hWnd;
  // Reports the user's moves to the parent like a scroll bar, but does not put the thumb back: a
  // slider keeps the place the user gave it.
  QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [hwnd, slider](int action) {
    auto* owner = dynamic_cast<CSliderCtrl*>(CWnd::FromHandle(hwnd));
    if (owner == nullptr || action == QAbstractSlider::SliderNoAction) return;
    const UINT code = action == QAbstractSlider::SliderMove ? TB_THUMBTRACK : scrollCodeOf(action);
    if (CWnd* p = owner->GetParent())
      (void)p->SendMessage(slider->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL,
                           MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(slider->sliderPosition())),
                           reinterpret_cast<LPARAM>(hwnd));
  });
  QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [hwnd, slider] {
    auto* owner = dynamic_cast<CSliderCtrl*>(CWnd::FromHandle(hwnd));
    if (owner == nullptr) return;
    if (CWnd* p = owner->GetParent()) {
      // Both messages of the release go out in this order, the final position first and
      // TB_ENDTRACK after it, so a parent can wait for the end before it does costly work.
      const UINT message = slider->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
      (void)p->SendMessage(message, MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(slider->value())),
                           reinterpret_cast<LPARAM>(hwnd));
      (void)p->SendMessage(message, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(hwnd));
    }
  });
  m_impl->widget = slider;
  m_impl->client = slider;
  bindControlWidget(this, slider);
}

int CSliderCtrl::GetPos() const {
  auto* slider = widgetAs<QSlider>(m_impl.get());
  return slider ? slider->value() : 0;
}

void CSliderCtrl::SetPos(int nPos) {
  if (auto* slider = widgetAs<QSlider>(m_impl.get())) {
    // Qt holds the value to the slider's range. Blocking the signals does not stop the repaint,
    // which Qt does through a virtual call.
    slider->blockSignals(true);
    slider->setValue(nPos);
    slider->blockSignals(false);
  }
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
  auto* slider = widgetAs<QSlider>(m_impl.get());
  nMin = slider ? slider->minimum() : 0;
  nMax = slider ? slider->maximum() : 0;
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL) {
  if (auto* slider = widgetAs<QSlider>(m_impl.get())) {
    slider->blockSignals(true);
    slider->setRange(nMin, nMax);
    slider->blockSignals(false);
  }
}

int CSliderCtrl::GetRangeMin() const {
  int lo = 0, hi = 0;
  GetRange(lo, hi);
  return lo;
}

int CSliderCtrl::GetRangeMax() const {
  int lo = 0, hi = 0;
  GetRange(lo, hi);
  return hi;
}

void CSliderCtrl::SetTicFreq(int nFreq) {
  if (auto* slider = widgetAs<QSlider>(m_impl.get())) slider->setTickInterval(nFreq);
}

void CSliderCtrl::SetPageSize(int nSize) {
  if (auto* slider = widgetAs<QSlider>(m_impl.get())) slider->setPageStep(nSize);
}

void CSliderCtrl::SetLineSize(int nSize) {
  if (auto* slider = widgetAs<QSlider>(m_impl.get())) slider->setSingleStep(nSize);
}

void CSliderCtrl::SetSelection(int nMin, int nMax) {
  selectionMin_ = nMin;
  selectionMax_ = nMax;
}

void CSliderCtrl::ClearSel(BOOL) { selectionMin_ = selectionMax_ = 0; }

void CSliderCtrl::GetSelection(int& nMin, int& nMax) const {
  nMin = selectionMin_;
  nMax = selectionMax_;
}

// Plays a user's drag to the position. setSliderPosition raises a SliderMove only if the position
// really changes, so the explicit triggerAction makes sure the parent hears TB_THUMBTRACK at least
// once. Emitting sliderReleased then sends TB_THUMBPOSITION and TB_ENDTRACK.
void CSliderCtrl::userMoveTo(int position) {
  auto* slider = widgetAs<QSlider>(m_impl.get());
  if (slider == nullptr) return;
  slider->setSliderPosition(position);
  slider->triggerAction(QAbstractSlider::SliderMove);
  emit slider->sliderReleased();
}

// ---- CSpinButtonCtrl ----

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "msctls_updown32", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  const DWORD style = static_cast<DWORD>(cs.style);
  auto* box = new QWidget(parentClient(parent));
  QBoxLayout* layout = (style & UDS_HORZ) ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                          : static_cast<QBoxLayout*>(new QVBoxLayout(box));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const HWND hwnd = m_hWnd;
  for (int direction : {1, -1}) {
    auto* arrow = new QToolButton(box);
    arrow->setArrowType((style & UDS_HORZ) ? (direction > 0 ? Qt::RightArrow : Qt::LeftArrow)
                                            : (direction > 0 ? Qt::UpArrow : Qt::DownArrow));
    // Holding an arrow down repeats clicked, and so step, until it is let go. The arrows take no
    // focus, so the caret stays where the user was typing.
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    arrow->setObjectName(direction > 0 ? "up" : "down");
    QObject::connect(arrow, &QToolButton::clicked, arrow, [hwnd, direction] {
      if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(hwnd))) spin->step(direction);
    });
    if ((style & UDS_HORZ) && direction > 0) layout->addWidget(arrow);
    else layout->insertWidget(direction > 0 ? 0 : -1, arrow);
  }
  m_impl->widget = box;
  m_impl->client = box;
  bindControlWidget(this, box);
}

// The lower end may be the larger number; the methods below sort the two ends before they clamp.
// The position is not touched here, and the next SetPos brings it into the new range.
void CSpinButtonCtrl::SetRange(int nLower, int nUpper) {
  lower_ = nLower;
  upper_ = nUpper;
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  lower = lower_;
  upper = upper_;
}

int CSpinButtonCtrl::SetPos(int nPos) {
  const int old = pos_;
  // std::clamp needs its bounds in order, hence min and max: with a range of 10 to 0, SetPos(12)
  // gives 10. The buddy's text is written after clamping, so it shows the position really taken.
  pos_ = std::clamp(nPos, std::min(lower_, upper_), std::max(lower_, upper_));
  if ((GetStyle() & UDS_SETBUDDYINT) && GetBuddy() != nullptr) GetBuddy()->SetWindowText(std::to_string(pos_));
  return old;
}

int CSpinButtonCtrl::GetPos() const {
  // With a number-showing buddy the buddy's text is the position.
  if ((GetStyle() & UDS_SETBUDDYINT) && GetBuddy() != nullptr) {
    // The user may have typed in the buddy since the last SetPos, so its text is read afresh. If
    // it is no number, or the buddy has no parent, ok stays FALSE and the last known position is
    // returned. A typed number is not held to the range here.
    BOOL ok = FALSE;
    const CWnd* parent = GetBuddy()->GetParent();
    const int value = parent ? static_cast<int>(parent->GetDlgItemInt(static_cast<int>(GetBuddy()->GetDlgCtrlID()), &ok))
                             : pos_;
    if (ok) return value;
  }
  return pos_;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  CWnd* old = GetBuddy();
  // Only the handle is kept: the spin control does not own its buddy and looks it up again at each
  // use.
  buddy_ = pWndBuddy ? pWndBuddy->m_hWnd : nullptr;
  QWidget* me = m_impl ? m_impl->widget.data() : nullptr;
  QWidget* buddy = pWndBuddy && pWndBuddy->impl() ? pWndBuddy->impl()->widget.data() : nullptr;
  if (me != nullptr && buddy != nullptr && (GetStyle() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
    // The arrows take the buddy's right (or left) end.
    const QRect r = buddy->geometry();
    // For a buddy at left 10, 100 wide, and arrows 16 wide, UDS_ALIGNRIGHT leaves the buddy 84
    // wide (10 to 93) and puts the arrows at 94. The + 1 is needed because QRect::right() is left
    // + width - 1, here 109. Both widgets must have the same Qt parent, since geometry is relative
    // to it.
    const int width = std::max(me->width(), 12);
    if (GetStyle() & UDS_ALIGNRIGHT) {
      buddy->setGeometry(r.left(), r.top(), std::max(r.width() - width, 1), r.height());
      me->setGeometry(r.right() + 1 - width, r.top(), width, r.height());
    } else {
      buddy->setGeometry(r.left() + width, r.top(), std::max(r.width() - width, 1), r.height());
      me->setGeometry(r.left(), r.top(), width, r.height());
    }
  }
  // Writes the present position into the new buddy, replacing the text it had, so that the two
  // agree from the start.
  if (GetStyle() & UDS_SETBUDDYINT) (void)SetPos(pos_);
  return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const { return CWnd::FromHandle(buddy_); }

// One click of an arrow: asks the parent, moves the position, then reports it. With a range of 10
// to 0 the up arrow gives a delta of -1, so the number falls towards the upper end 0.
void CSpinButtonCtrl::step(int direction) {
  // The up arrow moves towards the upper end of the range.
  const int towardsUpper = upper_ >= lower_ ? direction : -direction;
  NMUPDOWN change;
  change.iPos = GetPos();
  change.iDelta = towardsUpper;
  // The parent hears of the change before it happens. A result other than 0 forbids it, and
  // nothing has been altered by then.
  if (notifyParentWith(this, UDN_DELTAPOS, &change.hdr) != 0) return;
  // iPos and iDelta are read back from the structure, so a parent that changed them, for example
  // to a delta of 5, decides how far the step goes.
  int next = change.iPos + change.iDelta;
  const int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
  // In a range of 0 to 10, stepping up from 10 gives 11: with UDS_WRAP it becomes 0, without it
  // stays 10. A wrap lands on the opposite end whatever the size of the step.
  if (next < lo || next > hi) next = (GetStyle() & UDS_WRAP) ? (next < lo ? hi : lo) : std::clamp(next, lo, hi);
  (void)SetPos(next);
  const HWND hwnd = m_hWnd;
  // Sent after SetPos, so the position in the message is the new one and the buddy already shows
  // it.
  if (CWnd* parent = GetParent())
    (void)parent->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                              MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos_)), reinterpret_cast<LPARAM>(hwnd));
}

// The range, position and buddy live in the object and not in the Qt widget, so an object that
// takes over the window must copy them. A field added to the class has to be added here as well.
void CSpinButtonCtrl::takeStateFrom(CWnd& previous) {
  if (auto* other = dynamic_cast<CSpinButtonCtrl*>(&previous)) {
    lower_ = other->lower_;
    upper_ = other->upper_;
    pos_ = other->pos_;
    buddy_ = other->buddy_;
  }
}

// ---- CProgressCtrl ----

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "msctls_progress32", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CProgressCtrl::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  auto* bar = new QProgressBar(parentClient(parent));
  bar->setOrientation((static_cast<DWORD>(cs.style) & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
  bar->setRange(0, 100);
  // A fresh QProgressBar holds a value below its minimum to mark that it has not started; setting
  // 0 makes GetPos begin at 0.
  bar->setValue(0);
  bar->setTextVisible(false);
  m_impl->widget = bar;
  m_impl->client = bar;
  bindControlWidget(this, bar);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
  if (auto* bar = widgetAs<QProgressBar>(m_impl.get())) bar->setRange(nLower, nUpper);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  auto* bar = widgetAs<QProgressBar>(m_impl.get());
  nLower = bar ? bar->minimum() : 0;
  nUpper = bar ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos) {
  auto* bar = widgetAs<QProgressBar>(m_impl.get());
  if (bar == nullptr) return 0;
  const int old = bar->value();
  // QProgressBar ignores a value outside its range, so without the clamp a position that is too
  // large would leave the bar where it was instead of filling it.
  bar->setValue(std::clamp(nPos, bar->minimum(), bar->maximum()));
  return old;
}

int CProgressCtrl::GetPos() const {
  auto* bar = widgetAs<QProgressBar>(m_impl.get());
  return bar ? bar->value() : 0;
}

// Returns the position from before the move, like SetPos: from 95 in a range to 100, an offset of
// 10 stops at 100 and returns 95.
int CProgressCtrl::OffsetPos(int nPos) { return SetPos(GetPos() + nPos); }

int CProgressCtrl::SetStep(int nStep) {
  const int old = step_;
  step_ = nStep;
  return old;
}

int CProgressCtrl::StepIt() {
  auto* bar = widgetAs<QProgressBar>(m_impl.get());
  if (bar == nullptr) return 0;
  // In a range of 0 to 100 with step 10, 95 leads to 105, which wraps to 0 + 5 = 5. Exactly 100
  // does not wrap, so the full bar is shown. A negative step is not wrapped; SetPos stops it at
  // the minimum.
  int next = bar->value() + step_;
  // Past the end the bar starts again, as the window system's does.
  if (next > bar->maximum()) next = bar->minimum() + (next - bar->maximum());
  return SetPos(next);
}

void CProgressCtrl::takeStateFrom(CWnd& previous) {
  // Only the step is kept in the object; the range and position stay in the Qt bar, which goes on
  // with the window.
  if (auto* other = dynamic_cast<CProgressCtrl*>(&previous)) step_ = other->step_;
}

}  // namespace pal
