#pragma once
// Owner-drawn list boxes (LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE): the
// list asks its object to measure each line when the line is added
// (MeasureItem) and to draw it (DrawItem) on a device context of the list's
// client area, whenever Qt paints the line. Plus the few drawing helpers
// such lines use: text measured and wrapped like the window system's
// DrawText, three-dimensional edges and the dotted focus rectangle.
#include <string>

#include "pal/gdi/dc.h"
#include "pal/gdi/gdi_objects.h"
#include "pal/qt_wnd/wnd.h"

namespace pal {

inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;

// Owner-drawn control types.
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
// What a drawing asks for.
inline constexpr UINT ODA_DRAWENTIRE = 0x1;
inline constexpr UINT ODA_SELECT = 0x2;
inline constexpr UINT ODA_FOCUS = 0x4;
// The line's state.
inline constexpr UINT ODS_SELECTED = 0x1;
inline constexpr UINT ODS_DISABLED = 0x4;
inline constexpr UINT ODS_FOCUS = 0x10;
// The selection field of a combo box, not a line of its list.
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
  UINT CtlType = ODT_LISTBOX;
  UINT CtlID = 0;
  UINT itemID = 0;  // the line; 0xFFFFFFFF for an empty list's focus
  UINT itemAction = ODA_DRAWENTIRE;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;  // the list's client area (DcFromHandle)
  RECT rcItem;        // the line, client coordinates
  ULONG_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
  UINT CtlType = ODT_LISTBOX;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;  // comes in as the font's line height
  ULONG_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

struct COMPAREITEMSTRUCT {
  UINT CtlType = ODT_COMBOBOX;
  UINT CtlID = 0;
  HWND hwndItem = nullptr;
  UINT itemID1 = 0;
  ULONG_PTR itemData1 = 0;
  UINT itemID2 = 0;
  ULONG_PTR itemData2 = 0;
};
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;

inline HDC HandleOfDc(Dc* dc) {
  return reinterpret_cast<HDC>(dc);
}
inline Dc* DcFromHandle(HDC hdc) {
  return reinterpret_cast<Dc*>(hdc);
}

// DrawText formats beyond those of win_defs.h.
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_CALCRECT = 0x0400;

// The height of one text line of the font (null: the default font).
int FontLineHeight(const HFONT& font);
// DT_CALCRECT: the rectangle the text takes from the rectangle's top-left
// corner, wrapped at word breaks within its width with DT_WORDBREAK (one
// line otherwise); right and bottom are set, the height is answered.
int CalcTextRect(const HFONT& font, const std::string& text, RECT& rect, UINT format);

// Edges (DrawEdge): the raised outer border and the sunken edge, all four
// sides.
inline constexpr UINT BDR_RAISEDOUTER = 0x1;
inline constexpr UINT BDR_SUNKENOUTER = 0x2;
inline constexpr UINT BDR_RAISEDINNER = 0x4;
inline constexpr UINT BDR_SUNKENINNER = 0x8;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_RECT = 0xF;
BOOL DrawEdge(Dc& dc, const RECT& rect, UINT edge, UINT flags);
// The dotted rectangle around a focused line (every other pixel inverted
// against the window colour).
void DrawFocusRect(Dc& dc, const RECT& rect);

}  // namespace pal
