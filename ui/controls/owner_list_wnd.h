#pragma once
// The window of a list whose rows a dialog keeps itself (the owner-drawn
// layer lists): it takes the place of the template's list box, draws each
// row through the dialog's drawing (or the row's text, the selected row in
// the highlight colours), and hands the mouse and the keys to the dialog's
// list with the row under the point. After each input it draws again; the
// dialog calls Refresh after it changed the rows.
#include <functional>
#include <string>

#include "pal/qt_wnd/afx.h"

class COwnerListWnd : public CWnd {
  DECLARE_DYNAMIC(COwnerListWnd)
 public:
  struct Model {
    std::function<int()> count;
    std::function<int()> selected;
    std::function<int()> rowHeight;
    std::function<std::string(int row)> text;
    // Draws a row itself; null draws the text.
    std::function<void(CDC& dc, int row, const RECT& rect, bool selected)> draw;
    // WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE with the
    // list point and the row under it (-1 outside the rows).
    std::function<void(UINT message, UINT flags, CPoint point, int row)> mouse;
    std::function<void(UINT key)> key;
  };
  // Puts the window where the dialog's control of that id lies (or at the
  // place given, dialog client pixels) with the same id; the template's
  // control goes. False without a dialog window.
  BOOL ReplaceDialogItem(CWnd* dialog, UINT id, Model model, const RECT* place = nullptr);
  void Refresh();
  const Model& model() const { return model_; }
  // The row under a list point, -1 outside the rows.
  int RowAt(CPoint point) const;

  // The row colours: text and background, selected or not.
  static COLORREF TextColour(bool selected);
  static COLORREF BackColour(bool selected);

 protected:
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  void mouse(UINT message, UINT flags, CPoint point);
  Model model_;
};
