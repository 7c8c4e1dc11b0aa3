/*
 * Supplies the Win32-style vocabulary that the window code shares: packing helpers, numeric
 * constants and plain records, all usable from the header alone. A message carries two integers,
 * so the sender packs coordinates, ids and codes with MAKEWPARAM and MAKELPARAM and the receiver
 * takes them apart with LOWORD and HIWORD. Different groups of constants reuse the same bits, so a
 * value has its meaning just in the field its group belongs to. CSize, CPoint and CRect add no
 * data to the records they derive from and can be passed wherever those are expected.
 */
#pragma once
// Window-system scalars, records and constants of the window framework: the
// message ids, window and bar styles, key codes, message-box flags and the
// framework's command ids that the user interface names. Only names in use
// are here; this is no general emulation of the window system.
#include <cstdint>
#include <string>

#include "pal/win_types.h"

namespace pal {

using ATOM = WORD;
using ULONG_PTR = UINT_PTR;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
struct HMENU__;
using HMENU = HMENU__*;
struct HACCEL__;
using HACCEL = HACCEL__*;

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 and drops those above, so a 64-bit parameter can be passed. The result is
// unsigned: a packed -120 comes back as 65416 until it is cast to short.
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(lo) | (static_cast<WPARAM>(hi) << 16); }
// Widens the high word to DWORD before the shift, so that a value from 0x8000 up does not shift
// into an int's sign bit. For example lo = 0xFFFF (x = -1) and hi = 2 give 0x0002FFFF.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
  return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
// Bounds of the keyboard block, both ends included. PreTranslateInput considers just the messages
// from WM_KEYFIRST to WM_KEYLAST, so a keyboard message added outside this range would be ignored
// there.
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_KEYLAST = 0x0109;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
// The signed turn of the wheel is in the high word of wParam and the pointer's screen position in
// lParam, unlike the button messages, whose position is relative to the widget.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
// Key and button state bits of mouse messages.
inline constexpr UINT MK_LBUTTON = 0x0001;
// forwardMouse builds these same bits as plain numbers, so a change here has to be made there too.
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;
inline constexpr UINT WM_MOUSELAST = 0x020A;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
inline constexpr UINT WM_DDE_ACK = 0x03E4;
inline constexpr UINT WM_DDE_EXECUTE = 0x03E8;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Command notification codes of the routing (CCmdTarget::OnCmdMsg).
inline constexpr int CN_COMMAND = 0;
// Negative so that it cannot meet a control's notification code, which OnCommand takes from a
// 16-bit word and which therefore lies between 0 and 65535.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_EDITCHANGE = 5;

// System commands, size kinds, hit-test codes.
inline constexpr UINT SC_MINIMIZE = 0xF020;
// The low four bits of a system command are not part of its id, which is why these values end in 0
// and DefWindowProc masks with 0xFFF0 before it compares.
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;
inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;
inline constexpr int HTERROR = -2;

// Where a top-level window lies: rcNormalPosition is its restored (normal)
// rectangle, frame included, also while it is maximised or minimised.
struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  // GetWindowPlacement puts one of SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED and SW_SHOWNORMAL here, and
  // SetWindowPlacement hands the value to ShowWindow.
  UINT showCmd = 0;
  POINT ptMinPosition{};
  POINT ptMaxPosition{};
  RECT rcNormalPosition{};
};

// The limits of a top-level window's size (WM_GETMINMAXINFO): the smallest
// and largest size the user may give it, frame included.
struct MINMAXINFO {
  POINT ptReserved{};
  POINT ptMaxSize{};
  POINT ptMaxPosition{};
  // applySizeLimits turns this into the widget's minimum size. The zero it starts with means no
  // limit, so a window that does not answer the message stays unrestricted.
  POINT ptMinTrackSize{};
  POINT ptMaxTrackSize{};
};

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, one of them WS_BORDER (0x00800000). A plain non-zero test also succeeds for a window
// with just a border, so compare the masked value with the whole constant.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_GROUP = 0x00020000;    // child windows: first of a group
inline constexpr DWORD WS_TABSTOP = 0x00010000;  // child windows: reached by Tab
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// Bar styles.
inline constexpr DWORD CBRS_FLOATING = 0x0001;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
// A bar aligned to one side has its border on the opposite one, the edge that faces the window's
// content.
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
// Window and bar styles share one word, which works because the bits combined here do not overlap.
// The gripper bit does lie inside WS_CAPTION, so a non-zero test for a caption also succeeds on a
// bar with a gripper.
inline constexpr DWORD AFX_DEFAULT_TOOLBAR_STYLE = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;

// Show commands and redraw flags.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
// Equal to SW_SHOWMAXIMIZED, so a switch can name just one of the two; the case in
// CWnd::ShowWindow serves both.
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_FRAME = 0x0400;
// Text drawing flags.
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Scroll requests and bars.
inline constexpr UINT SB_HORZ = 0;
inline constexpr UINT SB_VERT = 1;
inline constexpr UINT SB_BOTH = 3;
inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_ENDSCROLL = 8;
// The same requests of a horizontal bar.
inline constexpr UINT SB_LINELEFT = SB_LINEUP;
inline constexpr UINT SB_LINERIGHT = SB_LINEDOWN;
inline constexpr UINT SB_PAGELEFT = SB_PAGEUP;
inline constexpr UINT SB_PAGERIGHT = SB_PAGEDOWN;
inline constexpr UINT SB_LEFT = SB_TOP;
inline constexpr UINT SB_RIGHT = SB_BOTTOM;

// Message boxes.
inline constexpr UINT MB_OK = 0x00;
// The low digit selects the buttons and the next one the icon, so one of each combines by OR:
// MB_YESNO | MB_ICONQUESTION = 0x24. The icon values are not single bits (0x30 contains both 0x10
// and 0x20), so compare the masked digit.
inline constexpr UINT MB_OKCANCEL = 0x01;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x02;
inline constexpr UINT MB_YESNOCANCEL = 0x03;
inline constexpr UINT MB_YESNO = 0x04;
inline constexpr UINT MB_RETRYCANCEL = 0x05;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONHAND = MB_ICONERROR;
inline constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Virtual-key codes (letters and digits are their ASCII capitals).
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F12 = 0x7B;

// Accelerator flags and entries.
inline constexpr BYTE FVIRTKEY = 0x01;
// forwardKey reports the held modifiers with these same three bits, so key input can be compared
// with an accelerator's fVirt once FVIRTKEY is set aside.
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
struct ACCEL {
  BYTE fVirt = 0;
  WORD key = 0;
  WORD cmd = 0;
};

// Menu flags.
inline constexpr UINT MF_STRING = 0x0000;
// Flags of value 0 name a default and cannot be tested with &: an enabled item is one without
// MF_GRAYED and MF_DISABLED.
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// The framework's command and window ids.
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_SAVE_COPY_AS = 0xE10B;
inline constexpr UINT ID_WINDOW_NEW = 0xE130;
inline constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
inline constexpr UINT ID_HELP_INDEX = 0xE142;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
inline constexpr UINT AFX_IDS_OPENFILE = 0xF000;

// One queued or sent message. WindowProc keeps such a record for each message in process, and a
// null hwnd marks a message for no particular window.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// CreateEx fills this from its arguments, and PreCreateWindow may change it before the window
// exists. Name and class are strings held in the record itself, so a changed text needs no storage
// elsewhere.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  std::string lpszName;
  std::string lpszClass;
  DWORD dwExStyle = 0;
};

// The bytes belong to the sender and are valid just while the message is processed; a receiver
// that needs them later copies them.
struct COPYDATASTRUCT {
  ULONG_PTR dwData = 0;
  DWORD cbData = 0;
  void* lpData = nullptr;
};

// Points, sizes and rectangles with the helpers the views use.
struct CSize : SIZE {
  CSize() = default;
  CSize(LONG x, LONG y) : SIZE{x, y} {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

struct CPoint : POINT {
  CPoint() = default;
  CPoint(LONG px, LONG py) : POINT{px, py} {}
  CPoint(const POINT& p) : POINT(p) {}
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  CPoint operator+(const CSize& s) const { return {x + s.cx, y + s.cy}; }
  CPoint operator-(const CSize& s) const { return {x - s.cx, y - s.cy}; }
};

// The right and bottom edges lie just outside: a rectangle from 10 to 30 is 20 wide and holds 29
// but not 30. Qt's QRect::right() is the last column inside, so conversions go through left plus
// width.
struct CRect : RECT {
  CRect() = default;
  CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  CRect(const POINT& p, const SIZE& s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  CPoint BottomRight() const { return {right, bottom}; }
  // Halves with integer division, so edges 0 and 5 give 2.
  CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(LONG l, LONG t, LONG r, LONG b) { *this = CRect(l, t, r, b); }
  void SetRectEmpty() { *this = CRect(); }
  void OffsetRect(LONG dx, LONG dy) { left += dx; right += dx; top += dy; bottom += dy; }
  // Both sides move, so the size changes by twice the amount: (10, 10, 30, 20) deflated by 2 and 3
  // becomes (12, 13, 28, 17). Too large an amount swaps the edges without any check.
  void DeflateRect(LONG dx, LONG dy) { left += dx; right -= dx; top += dy; bottom -= dy; }
  void InflateRect(LONG dx, LONG dy) { DeflateRect(-dx, -dy); }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

}  // namespace pal
