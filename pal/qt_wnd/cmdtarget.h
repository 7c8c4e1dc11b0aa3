#pragma once
// Command targets and their message maps. A class's message map is a static
// table of entries built with the ON_... macros between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP; each entry holds a small thunk that unpacks the message's
// parameters and calls the handler on the class. A map chains to its base
// class's map, so lookups walk from the most derived class down.
//
// Command routing: OnCmdMsg(id, code, extra, info) looks the command up in
// this target's maps; frames, views and documents override it to pass the
// command along the chain view -> document -> frame -> application.
#include <string>

#include "pal/qt_wnd/cobject.h"
#include "pal/qt_wnd/win_defs.h"

namespace pal {

class CCmdTarget;
class CCmdUI;
class CWnd;
struct NMHDR;

// One call of a map entry: the message and its parameters.
struct MsgCall {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  UINT nID = 0;         // command id for command and update entries
  void* pExtra = nullptr;  // CCmdUI* for update entries
};

// Entry kinds.
enum class MsgKind : unsigned char { Message, Command, CommandEx, UpdateUI, Control, Registered, Notify, Reflect };

struct AFX_MSGMAP_ENTRY {
  MsgKind kind;
  UINT nMessage;   // window message (Message, Control: WM_COMMAND), or 0
  UINT nCode;      // control notification code (Control)
  UINT nID;        // first command id
  UINT nLastID;    // last command id (ranges)
  const UINT* pRegistered;  // registered message id (Registered)
  // Runs the handler; for CommandEx the result says whether it handled the command.
  LRESULT (*pfn)(CCmdTarget*, const MsgCall&);
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;  // ends with an entry whose pfn is null
};

// What a handler lookup found (OnCmdMsg with a non-null info asks only):
// the target, and whether its handler is one of a command that this edition
// keeps in its menus and does nothing for (ON_COMMAND_INERT).
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget = nullptr;
  bool inert = false;
};

// The mark of an inert command entry (in the entry's code field).
inline constexpr UINT kInertCommandEntry = 0xFFFFu;

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Routes a command (nCode CN_COMMAND) or its update (CN_UPDATE_COMMAND_UI,
  // pExtra the CCmdUI) through this target's message maps. With pHandlerInfo
  // set nothing runs: the answer says whether a handler exists.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The map of this class (and, through the chain, of its bases).
  virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
  static const AFX_MSGMAP* GetThisMessageMap();

  // Wait cursor for long operations; nested calls count.
  void BeginWaitCursor();
  void EndWaitCursor();

 protected:
  // The first entry of the map chain that matches, or null.
  static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, MsgKind kind, UINT message,
                                                  UINT code, UINT id);
  // Runs the command entries of this target's maps for a command or update.
  BOOL DispatchCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
};

// The state of one command's user-interface element (a menu item, a toolbar
// button, a status pane) while its update handler runs.
class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;   // index of the element in its container
  UINT m_nIndexMax = 0;
  void* m_pOther = nullptr;  // the bar or menu that owns the element
  bool m_bEnableChanged = false;
  bool m_bContinueRouting = false;

  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetText(const std::string& text);
  void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
  void ContinueRouting() { m_bContinueRouting = true; }

  // Runs the update handler for m_nID on pTarget; when none handles it and
  // bDisableIfNoHndler is set, the element is disabled unless a command
  // handler exists. The element of an inert command is always disabled, so
  // that nothing shows enabled and does nothing. Answers whether an update
  // handler ran.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  // What the handlers set, for containers that apply it afterwards.
  bool enabled = true;
  int check = 0;
  bool textSet = false;
  std::string text;
};

// A registered message id: the same name gives the same id in the process
// (ids from 0xC000 up).
UINT RegisterWindowMessage(const std::string& name);

}  // namespace pal

// ---- map building macros ----

#define DECLARE_MESSAGE_MAP()                                                    \
 protected:                                                                      \
  static const ::pal::AFX_MSGMAP* GetThisMessageMap();                           \
  const ::pal::AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
  const ::pal::AFX_MSGMAP* theClass::GetThisMessageMap() {                       \
    using ThisClass = theClass;                                                  \
    using TheBaseClass = baseClass;                                              \
    static const ::pal::AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                      \
  {::pal::MsgKind::Message, 0, 0, 0, 0, nullptr, nullptr}};                                    \
  static const ::pal::AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                          \
  }

#define PAL_THIS_ static_cast<ThisClass*>(t)
#define PAL_THUNK_(body) [](::pal::CCmdTarget* t, const ::pal::MsgCall& c) -> ::pal::LRESULT { \
    (void)t; (void)c; body }

// Commands and their update handlers.
#define ON_COMMAND(id, memberFxn) \
  {::pal::MsgKind::Command, 0, 0, (id), (id), nullptr, PAL_THUNK_((PAL_THIS_->*(memberFxn))(); return 1;)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)               \
  {::pal::MsgKind::Command, 0, 0, (id), (idLast), nullptr,    \
   PAL_THUNK_((PAL_THIS_->*(memberFxn))(c.nID); return 1;)},
// A command of the full product that this edition keeps and does nothing
// for: it shows disabled wherever it appears.
#define ON_COMMAND_INERT(id) \
  {::pal::MsgKind::Command, 0, ::pal::kInertCommandEntry, (id), (id), nullptr, PAL_THUNK_(return 1;)},
#define ON_COMMAND_INERT_RANGE(id, idLast) \
  {::pal::MsgKind::Command, 0, ::pal::kInertCommandEntry, (id), (idLast), nullptr, PAL_THUNK_(return 1;)},
#define ON_COMMAND_EX(id, memberFxn) \
  {::pal::MsgKind::CommandEx, 0, 0, (id), (id), nullptr, PAL_THUNK_(return (PAL_THIS_->*(memberFxn))(c.nID);)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)              \
  {::pal::MsgKind::CommandEx, 0, 0, (id), (idLast), nullptr,    \
   PAL_THUNK_(return (PAL_THIS_->*(memberFxn))(c.nID);)},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                  \
  {::pal::MsgKind::UpdateUI, 0, 0, (id), (id), nullptr,      \
   PAL_THUNK_((PAL_THIS_->*(memberFxn))(static_cast<::pal::CCmdUI*>(c.pExtra)); return 1;)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)    \
  {::pal::MsgKind::UpdateUI, 0, 0, (id), (idLast), nullptr,  \
   PAL_THUNK_((PAL_THIS_->*(memberFxn))(static_cast<::pal::CCmdUI*>(c.pExtra)); return 1;)},
// Control notifications (WM_COMMAND with a notification code).
#define ON_CONTROL(code, id, memberFxn) \
  {::pal::MsgKind::Control, ::pal::WM_COMMAND, (code), (id), (id), nullptr, PAL_THUNK_((PAL_THIS_->*(memberFxn))(); return 1;)},
// Notifications of common controls (WM_NOTIFY): void handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                                  \
  {::pal::MsgKind::Notify, 0x004E, static_cast<::pal::UINT>(code), (id), (id), nullptr,                 \
   PAL_THUNK_(::pal::LRESULT r = 0;                                                                     \
              (PAL_THIS_->*(memberFxn))(reinterpret_cast<::pal::NMHDR*>(c.lParam), &r); return r;)},
// A control's own notification, seen by the control before its parent:
// BOOL handler(); TRUE keeps it from the parent.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                          \
  {::pal::MsgKind::Reflect, ::pal::WM_COMMAND, (code), 0, 0, nullptr,  \
   PAL_THUNK_(return (PAL_THIS_->*(memberFxn))();)},
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(::pal::CBN_SELCHANGE, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(0x0300, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(0x0200, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(::pal::CBN_EDITCHANGE, id, memberFxn)
// User and registered messages: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
  {::pal::MsgKind::Message, (message), 0, 0, 0, nullptr, PAL_THUNK_(return (PAL_THIS_->*(memberFxn))(c.wParam, c.lParam);)},
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)           \
  {::pal::MsgKind::Registered, 0, 0, 0, 0, &(nMessageVariable),      \
   PAL_THUNK_(return (PAL_THIS_->*(memberFxn))(c.wParam, c.lParam);)},

// Window messages with their unpacked parameters.
#define PAL_ON_WM_(msg, call) {::pal::MsgKind::Message, (msg), 0, 0, 0, nullptr, PAL_THUNK_(call)},
#define ON_WM_CREATE() PAL_ON_WM_(::pal::WM_CREATE, \
  return PAL_THIS_->OnCreate(reinterpret_cast<::pal::CREATESTRUCT*>(c.lParam));)
#define ON_WM_DESTROY() PAL_ON_WM_(::pal::WM_DESTROY, PAL_THIS_->OnDestroy(); return 0;)
#define ON_WM_CLOSE() PAL_ON_WM_(::pal::WM_CLOSE, PAL_THIS_->OnClose(); return 0;)
#define ON_WM_MOVE() PAL_ON_WM_(::pal::WM_MOVE, \
  PAL_THIS_->OnMove(static_cast<short>(::pal::LOWORD(c.lParam)), static_cast<short>(::pal::HIWORD(c.lParam))); return 0;)
#define ON_WM_SIZE() PAL_ON_WM_(::pal::WM_SIZE, \
  PAL_THIS_->OnSize(static_cast<::pal::UINT>(c.wParam), ::pal::LOWORD(c.lParam), ::pal::HIWORD(c.lParam)); return 0;)
#define ON_WM_GETMINMAXINFO() PAL_ON_WM_(::pal::WM_GETMINMAXINFO, \
  PAL_THIS_->OnGetMinMaxInfo(reinterpret_cast<::pal::MINMAXINFO*>(c.lParam)); return 0;)
#define ON_WM_PAINT() PAL_ON_WM_(::pal::WM_PAINT, PAL_THIS_->OnPaint(); return 0;)
#define ON_WM_ERASEBKGND() PAL_ON_WM_(::pal::WM_ERASEBKGND, \
  return PAL_THIS_->OnEraseBkgnd(reinterpret_cast<::pal::CDC*>(c.wParam));)
#define ON_WM_TIMER() PAL_ON_WM_(::pal::WM_TIMER, PAL_THIS_->OnTimer(c.wParam); return 0;)
#define ON_WM_SETFOCUS() PAL_ON_WM_(::pal::WM_SETFOCUS, \
  PAL_THIS_->OnSetFocus(::pal::CWnd::FromHandle(reinterpret_cast<::pal::HWND>(c.wParam))); return 0;)
#define ON_WM_KILLFOCUS() PAL_ON_WM_(::pal::WM_KILLFOCUS, \
  PAL_THIS_->OnKillFocus(::pal::CWnd::FromHandle(reinterpret_cast<::pal::HWND>(c.wParam))); return 0;)
#define ON_WM_KEYDOWN() PAL_ON_WM_(::pal::WM_KEYDOWN, \
  PAL_THIS_->OnKeyDown(static_cast<::pal::UINT>(c.wParam), ::pal::LOWORD(c.lParam), ::pal::HIWORD(c.lParam)); return 0;)
#define ON_WM_KEYUP() PAL_ON_WM_(::pal::WM_KEYUP, \
  PAL_THIS_->OnKeyUp(static_cast<::pal::UINT>(c.wParam), ::pal::LOWORD(c.lParam), ::pal::HIWORD(c.lParam)); return 0;)
#define ON_WM_CHAR() PAL_ON_WM_(::pal::WM_CHAR, \
  PAL_THIS_->OnChar(static_cast<::pal::UINT>(c.wParam), ::pal::LOWORD(c.lParam), ::pal::HIWORD(c.lParam)); return 0;)
#define ON_WM_SETCURSOR() PAL_ON_WM_(::pal::WM_SETCURSOR, \
  return PAL_THIS_->OnSetCursor(::pal::CWnd::FromHandle(reinterpret_cast<::pal::HWND>(c.wParam)), \
                                ::pal::LOWORD(c.lParam), ::pal::HIWORD(c.lParam));)
#define ON_WM_SYSCOMMAND() PAL_ON_WM_(::pal::WM_SYSCOMMAND, \
  PAL_THIS_->OnSysCommand(static_cast<::pal::UINT>(c.wParam), c.lParam); return 0;)
#define ON_WM_SYSCOLORCHANGE() PAL_ON_WM_(::pal::WM_SYSCOLORCHANGE, PAL_THIS_->OnSysColorChange(); return 0;)
#define ON_WM_COPYDATA() PAL_ON_WM_(::pal::WM_COPYDATA, \
  return PAL_THIS_->OnCopyData(::pal::CWnd::FromHandle(reinterpret_cast<::pal::HWND>(c.wParam)), \
                               reinterpret_cast<::pal::COPYDATASTRUCT*>(c.lParam));)
#define ON_WM_INITMENUPOPUP() PAL_ON_WM_(::pal::WM_INITMENUPOPUP, \
  PAL_THIS_->OnInitMenuPopup(::pal::CMenu::FromHandle(reinterpret_cast<::pal::HMENU>(c.wParam)), \
                             ::pal::LOWORD(c.lParam), ::pal::HIWORD(c.lParam)); return 0;)
#define ON_WM_MDIACTIVATE() PAL_ON_WM_(::pal::WM_MDIACTIVATE, \
  PAL_THIS_->OnMDIActivate(reinterpret_cast<::pal::HWND>(c.lParam) == PAL_THIS_->m_hWnd, \
                           ::pal::CWnd::FromHandle(reinterpret_cast<::pal::HWND>(c.lParam)), \
                           ::pal::CWnd::FromHandle(reinterpret_cast<::pal::HWND>(c.wParam))); return 0;)
#define ON_WM_HSCROLL() PAL_ON_WM_(::pal::WM_HSCROLL, \
  PAL_THIS_->OnHScroll(::pal::LOWORD(c.wParam), ::pal::HIWORD(c.wParam), nullptr); return 0;)
#define ON_WM_VSCROLL() PAL_ON_WM_(::pal::WM_VSCROLL, \
  PAL_THIS_->OnVScroll(::pal::LOWORD(c.wParam), ::pal::HIWORD(c.wParam), nullptr); return 0;)
#define ON_WM_MOUSEWHEEL() PAL_ON_WM_(::pal::WM_MOUSEWHEEL, \
  return PAL_THIS_->OnMouseWheel(::pal::LOWORD(c.wParam), static_cast<short>(::pal::HIWORD(c.wParam)), \
      ::pal::CPoint(static_cast<short>(::pal::LOWORD(c.lParam)), static_cast<short>(::pal::HIWORD(c.lParam))));)
#define PAL_ON_MOUSE_(msg, fn) PAL_ON_WM_(msg, \
  PAL_THIS_->fn(static_cast<::pal::UINT>(c.wParam), \
      ::pal::CPoint(static_cast<short>(::pal::LOWORD(c.lParam)), static_cast<short>(::pal::HIWORD(c.lParam)))); return 0;)
#define ON_WM_MOUSEMOVE() PAL_ON_MOUSE_(::pal::WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() PAL_ON_MOUSE_(::pal::WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() PAL_ON_MOUSE_(::pal::WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() PAL_ON_MOUSE_(::pal::WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() PAL_ON_MOUSE_(::pal::WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() PAL_ON_MOUSE_(::pal::WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MBUTTONDOWN() PAL_ON_MOUSE_(::pal::WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() PAL_ON_MOUSE_(::pal::WM_MBUTTONUP, OnMButtonUp)
