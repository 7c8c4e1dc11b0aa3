/*
 * Gives controls, dialogs and their parents a shared set of numbers, plus the two structures sent
 * with WM_NOTIFY; there is no code to run and no state. Style bits are combined into a window's
 * style word, and the low bits are reused from one control class to the next, so a value means
 * something only together with the class it was made for. Notifications leave a control by two
 * paths: notifyParent packs a small code into WM_COMMAND, while notifyParentWith sends the
 * negative codes with a pointer to an NMHDR.
 */
#pragma once
// The styles, messages and notification codes of the controls that dialog
// templates create (buttons, static texts, edits, combo and list boxes,
// scroll bars, sliders, up-down buttons, progress bars, list views, trees,
// tabs, rich edits and tool tips), with the notification header of
// WM_NOTIFY. Only the values the controls of this framework understand.
#include "pal/qt_wnd/win_defs.h"

namespace pal {

// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD DS_CENTER = 0x0800;
// Two bits, 0x40 | 0x08 = 0x48. Test for it with (style & DS_SHELLFONT) == DS_SHELLFONT, since a
// plain nonzero test also accepts a dialog that has only DS_SETFONT.
inline constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
// The WS_EX_ values belong in the extended style word, not the normal one: 0x80 here is the same
// bit as DS_MODALFRAME there.
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;

// Button styles (the push, check and radio kinds are in button.h).
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
// The button kinds are numbers in the low four bits, not flags. 0xB contains the bits of 0x3, so
// mask with 0xF and compare for equality.
inline constexpr DWORD BS_OWNERDRAW = 0xB;
inline constexpr DWORD BS_LEFTTEXT = 0x20;
inline constexpr DWORD BS_ICON = 0x40;
inline constexpr DWORD BS_BITMAP = 0x80;
inline constexpr DWORD BS_LEFT = 0x100;
inline constexpr DWORD BS_RIGHT = 0x200;
// Equal to BS_LEFT | BS_RIGHT, so both bits must be compared together; testing BS_LEFT alone also
// matches a centred button.
inline constexpr DWORD BS_CENTER = 0x300;
inline constexpr DWORD BS_MULTILINE = 0x2000;
inline constexpr DWORD BS_FLAT = 0x8000;

// Static styles.
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
inline constexpr DWORD SS_ICON = 0x3;
inline constexpr DWORD SS_BLACKRECT = 0x4;
inline constexpr DWORD SS_GRAYRECT = 0x5;
inline constexpr DWORD SS_WHITERECT = 0x6;
inline constexpr DWORD SS_BLACKFRAME = 0x7;
inline constexpr DWORD SS_GRAYFRAME = 0x8;
inline constexpr DWORD SS_WHITEFRAME = 0x9;
inline constexpr DWORD SS_SIMPLE = 0xB;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;
inline constexpr DWORD SS_OWNERDRAW = 0xD;
inline constexpr DWORD SS_BITMAP = 0xE;
inline constexpr DWORD SS_ETCHEDHORZ = 0x10;
inline constexpr DWORD SS_ETCHEDVERT = 0x11;
inline constexpr DWORD SS_ETCHEDFRAME = 0x12;
// Separates the kind of static from its flags. A style of SS_BITMAP | SS_CENTERIMAGE is 0x20E;
// 0x20E & 0x1F gives 0xE, which is SS_BITMAP. Without the mask the comparison would fail.
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr DWORD SS_CENTERIMAGE = 0x200;
inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr DWORD SS_ENDELLIPSIS = 0x4000;

// Edit styles, messages and notifications.
inline constexpr DWORD ES_LEFT = 0x0;
inline constexpr DWORD ES_CENTER = 0x1;
inline constexpr DWORD ES_RIGHT = 0x2;
inline constexpr DWORD ES_MULTILINE = 0x4;
inline constexpr DWORD ES_UPPERCASE = 0x8;
inline constexpr DWORD ES_LOWERCASE = 0x10;
inline constexpr DWORD ES_PASSWORD = 0x20;
inline constexpr DWORD ES_AUTOVSCROLL = 0x40;
inline constexpr DWORD ES_AUTOHSCROLL = 0x80;
inline constexpr DWORD ES_NOHIDESEL = 0x100;
inline constexpr DWORD ES_READONLY = 0x800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
// notifyParent puts such a code in the high word of wParam and the control's id in the low word:
// EN_CHANGE from control 5 arrives as 0x03000005.
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;

// Combo box styles, messages and notifications.
inline constexpr DWORD CBS_SIMPLE = 0x1;
inline constexpr DWORD CBS_DROPDOWN = 0x2;
// The combo kind is a number in the low two bits, and 0x3 includes both CBS_SIMPLE and
// CBS_DROPDOWN. Compare style & 0x3 with the kind wanted.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x20;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x40;
inline constexpr DWORD CBS_SORT = 0x100;
inline constexpr DWORD CBS_HASSTRINGS = 0x200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x400;
// Unsigned, so it is 0xFFFFFFFF with a 32-bit UINT. A -1 held in a 64-bit signed result does not
// compare equal to it until it is converted to UINT.
inline constexpr UINT CB_ERR = static_cast<UINT>(-1);
inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CBN_DBLCLK = 2;
inline constexpr UINT CBN_SETFOCUS = 3;
// The value 4 is also LBN_SETFOCUS, so a handler must know which control sent the code before it
// reads it.
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT CBN_SELENDOK = 9;

// List box styles, messages and notifications.
inline constexpr DWORD LBS_NOTIFY = 0x1;
inline constexpr DWORD LBS_SORT = 0x2;
inline constexpr DWORD LBS_NOREDRAW = 0x4;
inline constexpr DWORD LBS_MULTIPLESEL = 0x8;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x10;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x20;
inline constexpr DWORD LBS_HASSTRINGS = 0x40;
inline constexpr DWORD LBS_USETABSTOPS = 0x80;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x100;
inline constexpr DWORD LBS_MULTICOLUMN = 0x200;
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x400;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x800;
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
inline constexpr DWORD LBS_NOSEL = 0x4000;
inline constexpr UINT LB_ERR = static_cast<UINT>(-1);
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
inline constexpr UINT LBN_SETFOCUS = 4;
inline constexpr UINT LBN_KILLFOCUS = 5;

// Scroll bar styles.
inline constexpr DWORD SBS_HORZ = 0x0;
inline constexpr DWORD SBS_VERT = 0x1;
inline constexpr DWORD SBS_SIZEGRIP = 0x10;

// Slider (track bar) styles and the requests it sends.
inline constexpr DWORD TBS_AUTOTICKS = 0x1;
inline constexpr DWORD TBS_VERT = 0x2;
// Zero, so it cannot be tested as a bit: a slider is horizontal when TBS_VERT is absent.
inline constexpr DWORD TBS_HORZ = 0x0;
inline constexpr DWORD TBS_NOTICKS = 0x10;
inline constexpr DWORD TBS_BOTH = 0x8;
inline constexpr UINT TB_LINEUP = 0;
inline constexpr UINT TB_LINEDOWN = 1;
inline constexpr UINT TB_PAGEUP = 2;
inline constexpr UINT TB_PAGEDOWN = 3;
inline constexpr UINT TB_THUMBPOSITION = 4;
inline constexpr UINT TB_THUMBTRACK = 5;
inline constexpr UINT TB_ENDTRACK = 8;

// Up-down (spin) styles.
inline constexpr DWORD UDS_WRAP = 0x1;
inline constexpr DWORD UDS_SETBUDDYINT = 0x2;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x4;
inline constexpr DWORD UDS_ALIGNLEFT = 0x8;
inline constexpr DWORD UDS_AUTOBUDDY = 0x10;
inline constexpr DWORD UDS_ARROWKEYS = 0x20;
inline constexpr DWORD UDS_HORZ = 0x40;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x80;

// Progress bar styles.
inline constexpr DWORD PBS_SMOOTH = 0x1;
inline constexpr DWORD PBS_VERTICAL = 0x4;

// List view styles and item states.
inline constexpr DWORD LVS_ICON = 0x0;
inline constexpr DWORD LVS_REPORT = 0x1;
inline constexpr DWORD LVS_SMALLICON = 0x2;
// The view kind fills the low two bits, and 0x3 contains the LVS_REPORT bit. Only (style & 0x3) ==
// LVS_REPORT tells a report from a list.
inline constexpr DWORD LVS_LIST = 0x3;
inline constexpr DWORD LVS_SINGLESEL = 0x4;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
inline constexpr DWORD LVS_SORTASCENDING = 0x10;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
inline constexpr UINT LVIS_FOCUSED = 0x1;
inline constexpr UINT LVIS_SELECTED = 0x2;
// The LVS_EX_ bits go to CListCtrl::SetExtendedStyle, never into the window style, where 0x1 is
// LVS_REPORT and 0x4 is LVS_SINGLESEL.
inline constexpr DWORD LVS_EX_GRIDLINES = 0x1;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x4;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
inline constexpr int LVCFMT_LEFT = 0x0;
inline constexpr int LVCFMT_RIGHT = 0x1;
inline constexpr int LVCFMT_CENTER = 0x2;
inline constexpr int LVNI_ALL = 0x0;
inline constexpr int LVNI_SELECTED = 0x2;

// Tree view styles.
inline constexpr DWORD TVS_HASBUTTONS = 0x1;
inline constexpr DWORD TVS_HASLINES = 0x2;
inline constexpr DWORD TVS_LINESATROOT = 0x4;
inline constexpr DWORD TVS_EDITLABELS = 0x8;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x20;
inline constexpr DWORD TVS_CHECKBOXES = 0x100;
inline constexpr DWORD TVS_FULLROWSELECT = 0x1000;

// Tab control styles.
inline constexpr DWORD TCS_BOTTOM = 0x2;
inline constexpr DWORD TCS_MULTILINE = 0x200;

// The header of WM_NOTIFY and the codes the controls send with it.
struct NMHDR {
  // notifyParentWith overwrites all three fields before sending, so a caller need not fill them.
  // When it is given no header it uses one on its own stack, so a receiver must not keep the
  // pointer after the message returns.
  HWND hwndFrom = nullptr;
  // Sent a second time as the wParam of WM_NOTIFY.
  UINT_PTR idFrom = 0;
  UINT code = 0;
};
// The negative codes need the full UINT. notifyParent would cut them to 16 bits, turning
// TCN_SELCHANGE (-551) into 0xFDD9, so they have to go through notifyParentWith.
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
inline constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

// An up-down button's step: the position before it and the change.
struct NMUPDOWN {
  // Must stay the first member: lParam points to the header, and a receiver that sees UDN_DELTAPOS
  // casts that pointer to NMUPDOWN.
  NMHDR hdr;
  int iPos = 0;
  // Signed: iPos 10 with iDelta -1 describes a step towards 9.
  int iDelta = 0;
};

// The dialog-code answers of WM_GETDLGCODE and the default-button message.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
// The answers are bits to be joined: a control that wants arrows and characters answers 0x0001 |
// 0x0080 = 0x0081.
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;
// Messages from WM_USER up are private to a window class, so this number means a default-button
// query only when sent to a dialog.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// In Win32 this is the high word of the DM_GETDEFID answer, with the button's id in the low word:
// id 1 gives 0x534B0001. It tells a real answer from a plain 0.
inline constexpr WORD DC_HASDEFID = 0x534B;

inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETTEXT = 0x000D;

// Window positions.
inline constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO flags switch things off, so passing 0 moves, sizes and restacks the window. To change
// one aspect, name the others: SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER = 0x7 leaves place, size and
// order alone.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

}  // namespace pal
