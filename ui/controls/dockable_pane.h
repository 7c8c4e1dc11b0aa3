#pragma once
// The base of the program's docking panes (the canvas control bar, the 3D
// scene parts bar): a docking pane whose caption can show a picture before
// its text, and which docks to its frame no smaller than its minimum size.
// A pane made hidden draws its caption when it is first shown: the frame
// makes its side panes hidden at every start, and most starts never show
// them.
#include <string>

#include "pal/qt_wnd/afx.h"

class CTrvxDockablePane : public CDockablePane {
  DECLARE_DYNAMIC(CTrvxDockablePane)
 public:
  // Creates the pane; a pane with a caption picture shows it (a hidden
  // pane once it is first shown).
  BOOL Create(const std::string& caption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
              DWORD dwStyle, DWORD dwTabbedStyle = AFX_CBRS_REGULAR_TABS,
              DWORD dwControlBarStyle = AFX_DEFAULT_DOCKING_PANE_STYLE);
  // The caption's picture; none in the base (the platform's own caption).
  virtual HICON GetCaptionIcon() { return nullptr; }
  // Shows the caption as GetCaptionIcon says: the platform's caption without
  // a picture, else the picture 16 by 16 three pixels in from the left,
  // then the text ending in an ellipsis where it does not fit.
  void DrawCaption();
  // Docks at the frame edge of the alignment, with the gripper, in a
  // rectangle no smaller than the pane's minimum size, then lays the frame
  // out again.
  BOOL DockToFrameWindow(DWORD dwAlignment, const RECT* lpRect = nullptr, DWORD dwDockFlags = 0,
                         CBasePane* pRelativeBar = nullptr, int nRelativeIndex = -1,
                         BOOL bOuterEdge = FALSE) override;
  // Shown: the caption drawn first when it is not drawn yet.
  void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate) override;
  // Whether the caption is drawn (made visible, or shown since).
  bool CaptionDrawn() const { return captionDrawn_; }

 private:
  bool captionDrawn_ = false;
};
