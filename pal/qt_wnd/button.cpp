#include "pal/qt_wnd/button.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

#include "pal/qt_wnd/qt_impl.h"

namespace pal {

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(const std::string& text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "STATIC", text.c_str(), dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

namespace {
constexpr const char* kHandleProperty = "palHwnd";

CButton* buttonOfWidget(QObject* object) {
  const QVariant handle = object->property(kHandleProperty);
  if (!handle.isValid()) return nullptr;
  return dynamic_cast<CButton*>(CWnd::FromHandle(reinterpret_cast<HWND>(handle.value<quintptr>())));
}
}  // namespace

BOOL CButton::Create(const std::string& caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "BUTTON", caption.c_str(), dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

bool CButton::IsRadio() const {
  const UINT type = GetButtonStyle();
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool CButton::IsCheckBox() const {
  const UINT type = GetButtonStyle();
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

void CButton::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  QWidget* parentWidget = parent && parent->impl() ? parent->impl()->client.data() : nullptr;
  const QString caption = QString::fromStdString(cs.lpszName);
  const DWORD type = static_cast<DWORD>(cs.style) & BS_TYPEMASK;
  QAbstractButton* button = nullptr;
  if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
    button = new QCheckBox(caption, parentWidget);
  } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
    auto* radio = new QRadioButton(caption, parentWidget);
    radio->setAutoExclusive(false);  // the group is the button's own
    button = radio;
  } else {
    auto* push = new QPushButton(caption, parentWidget);
    push->setDefault(type == BS_DEFPUSHBUTTON);
    push->setCheckable((static_cast<DWORD>(cs.style) & BS_PUSHLIKE) != 0);
    button = push;
  }
  button->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(m_hWnd)));
  QObject::connect(button, &QAbstractButton::clicked, button, [button] {
    if (CButton* owner = buttonOfWidget(button)) owner->click();
  });
  m_impl->widget = button;
  m_impl->client = button;
}

void CButton::syncCheck() {
  if (m_impl == nullptr) return;
  if (auto* button = qobject_cast<QAbstractButton*>(m_impl->widget.data())) {
    button->setCheckable(IsRadio() || IsCheckBox() || (GetStyle() & BS_PUSHLIKE) != 0);
    button->setChecked(check_ == BST_CHECKED);
  }
}

void CButton::SetCheck(int nCheck) {
  check_ = nCheck;
  syncCheck();
}

void CButton::clearGroup() {
  CWnd* parent = GetParent();
  if (parent == nullptr || parent->impl() == nullptr || parent->impl()->client.isNull()) return;
  // The siblings in creation order; the group runs from the last WS_GROUP
  // button at or before this one up to the next WS_GROUP.
  std::vector<CButton*> group;
  bool seenSelf = false;
  for (QObject* child : parent->impl()->client->children()) {
    CButton* button = buttonOfWidget(child);
    if (button == nullptr) continue;
    if (button->GetStyle() & WS_GROUP) {
      if (seenSelf) break;
      group.clear();
    }
    group.push_back(button);
    if (button == this) seenSelf = true;
  }
  for (CButton* button : group)
    if (button != this && button->GetButtonStyle() == BS_AUTORADIOBUTTON) button->SetCheck(BST_UNCHECKED);
}

void CButton::click() {
  if (m_hWnd == nullptr || !IsWindowEnabled()) {
    syncCheck();
    return;
  }
  const UINT type = GetButtonStyle();
  if (type == BS_AUTOCHECKBOX) {
    check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (type == BS_AUTORADIOBUTTON) {
    check_ = BST_CHECKED;
    clearGroup();
  }
  syncCheck();
  if (CWnd* parent = GetParent())
    (void)parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                              reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK:
      return check_;
    case BM_SETCHECK:
      SetCheck(static_cast<int>(wParam));
      return 0;
    case BM_CLICK:
      click();
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

}  // namespace pal
