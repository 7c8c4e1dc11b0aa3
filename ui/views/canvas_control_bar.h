#pragma once
// The canvas control bar: the docking pane of the main frame that shows,
// for the active canvas view, the parts tree of the canvas. The pane
// (CCanvasControlBar) owns one control window (CCanvasControlWnd), made
// when the pane is first shown or its window first asked for, which holds
// the parts tree and lays it out over the pane's client area. The bar is
// bound to one canvas view at a time (not owned): the canvas stage binds it
// when it becomes the frame's stage, and the view unbinds it as it is
// destroyed.
#include <memory>

#include "ui/controls/dockable_pane.h"
#include "ui/views/parts_tree_ctrl.h"

namespace views {

class CCanvasView;

inline constexpr UINT kPartsTreeId = 1695;
inline constexpr UINT kCanvasControlWndId = 194;
inline constexpr UINT kCanvasControlBarIcon = 12917;

// The information area below the tree: the part section, the sheet section
// of a layout part and the board section of a board node.
inline constexpr UINT kPartTypeId = 2460;
inline constexpr UINT kCopiesId = 2438;
inline constexpr UINT kCopiesInfoId = 1007;
inline constexpr UINT kCalculatorId = 2081;
inline constexpr UINT kPartCaliperId = 7626;
// The board code of a part and the description of hardware share one id.
inline constexpr UINT kPartBoardCodeId = 2437;
inline constexpr UINT kPartBoardButtonId = 1004;
inline constexpr UINT kProxyListId = 2439;
inline constexpr UINT kCreateProxyId = 1005;
inline constexpr UINT kPartBoardDescriptionId = 2436;
inline constexpr UINT kPartDatabaseId = 1198;
inline constexpr UINT kSheetsId = 2443;
inline constexpr UINT kSheetWidthId = 2442;
inline constexpr UINT kSheetHeightId = 2441;
inline constexpr UINT kSheetPropertiesId = 1201;
inline constexpr UINT kLayoutInformationId = 1200;
inline constexpr UINT kRecalculateId = 1006;
inline constexpr UINT kSheetDatabaseId = 1199;
inline constexpr UINT kBoardCaliperId = 2444;
inline constexpr UINT kBoardCodeId = 2445;
inline constexpr UINT kChangeBoardId = 1204;
inline constexpr UINT kBoardDescriptionId = 2446;
inline constexpr UINT kInsideLossId = 2447;
inline constexpr UINT kOutsideGainId = 2448;

// The edits of the control window tell it of RETURN (kEditReturnMessage)
// and, when the keypad flag is on, of a typed space (kEditSpaceMessage),
// each with the control id; every other key goes to the edit.
inline constexpr UINT kEditReturnMessage = WM_USER + 105;
inline constexpr UINT kEditSpaceMessage = WM_USER + 110;
class CTabEdit : public CEdit {
 public:
  void SetKeypadFlag(bool on) { keypad_ = on; }

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  bool keypad_ = false;
};

class CCanvasControlWnd : public CWnd {
 public:
  CCanvasControlWnd() = default;
  CCanvasControlWnd(const CCanvasControlWnd&) = delete;
  CCanvasControlWnd& operator=(const CCanvasControlWnd&) = delete;

  // Makes the parts tree inset in the window's client area; false when it
  // cannot be made.
  [[nodiscard]] bool CreateControls();
  // Lays the window out, empties the tree and, with a view, builds it from
  // the view's canvas and restores the view's expanded nodes.
  void FillControlWindow(CCanvasView* view);
  // Fills the pane's client area; the tree fills the window from 4 margins
  // below its top to one margin above its bottom, one margin in at the sides.
  void LayoutControlWindow(CWnd* pane);
  CPartsTreeCtrl& Tree() { return tree_; }
  CCanvasView* GetView() const { return view_; }
  void SetView(CCanvasView* view) { view_ = view; }

  // Shows and fills the information of the selected tree node; nothing
  // without a view or a selected node.
  void RefreshControlWindow();
  void ShowBoardSection(bool show);
  void ShowPartSection(bool show);
  void ShowSheetSection(bool show);
  void ShowLayoutNode();
  // Selects the type's entry of the part type field, or shows the type's
  // text without a selection.
  void ShowPartType(int partType);
  // Selects the part's node (0: the canvas) and refreshes the information.
  void SelectPart(int ordinal);
  void RefreshAll();
  // Commits a typed copy count (the copies or the number-of-sheets edit);
  // false when the entry was refused and the edit keeps the focus.
  bool CommitCopies(CEdit& edit);
  // Stores the description of a hardware or product part.
  void CommitDescription();
  // The keypad over the copies edit; its result is committed.
  void RunKeypad();

  CComboBox& PartType() { return partType_; }
  CEdit& Copies() { return copies_; }
  CEdit& Sheets() { return sheets_; }
  CEdit& PartBoardCode() { return boardCode_; }
  CEdit& PartBoardDescription() { return boardDescription_; }
  CEdit& HardwareDescription() { return hardwareDescription_; }
  CEdit& PartCaliper() { return partCaliper_; }
  CEdit& SheetWidth() { return sheetWidth_; }
  CEdit& SheetHeight() { return sheetHeight_; }
  CStatic& Summary() { return summary_; }
  CEdit& BoardCaliper() { return boardCaliper_; }
  CEdit& BoardCode() { return boardNodeCode_; }
  CEdit& BoardDescription() { return boardNodeDescription_; }

 protected:
  void OnTreeSelChanged(NMHDR* header, LRESULT* result);
  void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
  void OnPartTypeChange();
  void OnCopiesKillFocus();
  void OnSheetsKillFocus();
  void OnDescriptionKillFocus();
  LRESULT OnMakePartCurrent(WPARAM ordinal, LPARAM);
  LRESULT OnEditReturn(WPARAM id, LPARAM);
  LRESULT OnEditSpace(WPARAM id, LPARAM);
  // The window's face in the system's button colour.
  BOOL OnEraseBkgnd(CDC* dc);
  // Begins and ends a paint, which erases the background between the controls.
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  int margin() const;
  bool createInformationControls();
  void layoutInformation(const CRect& client);
  void fillPartNode(const PartsTreeNode* node, const PartNodeRecord& part);
  void fillLayoutSheet(const PartNodeRecord& part);
  void restoreCopies(CEdit& edit, const PartNodeRecord& part, UINT message);

  CPartsTreeCtrl tree_;
  CCanvasView* view_ = nullptr;
  // The part section.
  CStatic typeLabel_, copiesLabel_, caliperLabel_, boardCodeLabel_, hardwareLabel_, proxyLabel_,
      boardDescriptionLabel_;
  CComboBox partType_;
  CTabEdit copies_;
  CEdit partCaliper_, boardCode_, hardwareDescription_, proxy_, boardDescription_;
  CButton copiesInfo_, calculator_, boardButton_, createProxy_, database_;
  // The sheet section.
  CStatic sheetsLabel_, sheetWidthLabel_, sheetHeightLabel_, summary_;
  CTabEdit sheets_;
  CEdit sheetWidth_, sheetHeight_;
  CButton sheetProperties_, layoutInformation_, recalculate_, sheetDatabase_;
  // The board section.
  CStatic boardCaliperLabel_, boardCodeNodeLabel_, boardDescriptionNodeLabel_, insideLossLabel_, outsideGainLabel_;
  CEdit boardCaliper_, boardNodeCode_, boardNodeDescription_, insideLoss_, outsideGain_;
  CButton changeBoard_;
};

class CCanvasControlBar : public CTrvxDockablePane {
  DECLARE_DYNAMIC(CCanvasControlBar)
 public:
  CCanvasControlBar();
  ~CCanvasControlBar() override;
  CCanvasControlBar(const CCanvasControlBar&) = delete;
  CCanvasControlBar& operator=(const CCanvasControlBar&) = delete;

  HICON GetCaptionIcon() override;
  // Binds the bar to the view (null: none) and fills the window from it;
  // without a view the tree is emptied. Before the window is made the view
  // is kept, and the window is filled from it when made.
  void AttachView(CCanvasView* view);
  // Unbinds the view when the bar shows it and empties the tree.
  void DetachView(CCanvasView* view);
  // Brings the tree up to date with the bound view's canvas.
  void RefreshTree();
  // Selects the node of the part with the ordinal (0: the canvas).
  void SelectPart(int ordinal);
  void AdjustLayout();

  CCanvasView* GetView() const { return view_; }
  // The control window, made on the first call (filled from the bound
  // view); null when it could not be made.
  CCanvasControlWnd* GetControlWindow();
  // Shown: the control window made first when it is not made yet.
  void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate) override;

 protected:
  int OnCreate(CREATESTRUCT* cs);
  void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Makes the control window over the pane when it is not made yet; false
  // when it cannot be made (the pane then shows nothing).
  bool makeControlWindow();

  std::unique_ptr<CCanvasControlWnd> window_;
  CCanvasView* view_ = nullptr;
  HICON icon_{};
};

// The canvas control bar of the main frames made after the call.
void InstallCanvasControlBar();
// The canvas control bar of the window's main frame (the application's main
// window when the window has none, or for null); null when that frame has
// no bar of this kind.
CCanvasControlBar* FindCanvasControlBar(CWnd* window);

}  // namespace views
