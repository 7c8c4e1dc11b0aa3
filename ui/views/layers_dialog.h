#pragma once
// The layers dialog (template 407): the layers of the active view's design
// in an owner-drawn list whose rows show an eye cell (the layer is shown), a
// lock cell (the layer is locked) and the layer's name; the selected row is
// the layer that becomes current. Visibility and locks reach the engine at
// once; the current layer is committed by OK, a double click, the close box
// and Properties (which ends the dialog with 26100), never by Esc.
//
// Like the other layer dialogs, the list is held as a member that a test's
// modal script drives through the same handlers the window's messages reach
// (button presses and releases at list points, keys). User-interface thread
// only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/layers/layer_table.h"
#include "pal/gdi/icons.h"
#include "pal/qt_wnd/afx.h"
#include "ui/controls/owner_list_wnd.h"

class CCadView;

namespace views {

// The private message of the layer lists: a click (wParam 1 after a release
// on a row, 2 on a double click) reported to the parent.
inline constexpr UINT kLayerListNotify = 0x0400 + 145;

// Icons of the list and of the header buttons.
inline constexpr UINT kEyeIcon = 6064;
inline constexpr UINT kLockIcon = 13106;
inline constexpr UINT kMixedLockIcon = 13107;
inline constexpr UINT kCurrentRowIcon = 408;

// The item data of a row of a layer list.
struct LayerRow {
  LayerRow(std::string text, int32_t lockState, bool shown, int32_t layerClass, int32_t layer)
      : text(std::move(text)), lockState(lockState), shown(shown ? 1 : 0), layer(layer), layerClass(layerClass) {}
  std::string text;
  int32_t lockState = 0;  // 0 unlocked, 1 locked, 2 mixed
  uint8_t shown = 0;
  int32_t layer = 0;
  int32_t layerClass = 0;
};

// Where the parts of a row go (list client pixels) and which icons it shows
// (0: none).
struct LayerRowCells {
  RECT eyeBox{};   // empty without the eye column
  RECT lockBox{};  // empty without the lock column
  RECT textRect{};
  UINT eyeIcon = 0;
  UINT lockIcon = 0;
  UINT markerIcon = 0;
  POINT markerAt{};
};

// Where an icon goes to sit centred in a box (its size read from the icon;
// left - 6, top - 9 when it cannot be read).
POINT CentredIconPosition(const pal::HICON& icon, const RECT& box);

class CLayerListCtrl {
 public:
  virtual ~CLayerListCtrl() = default;

  // Adds the row (its text and a new LayerRow as item data); answers its index.
  int AddRow(const std::string& text, bool shown, int32_t lockState, int32_t layerClass, int32_t layer);
  // The shown flag of the first row of the layer.
  void SetRowShown(int layer, bool shown);
  void ResetContent();
  int GetCount() const { return static_cast<int>(rows_.size()); }
  int GetCurSel() const { return curSel_; }
  void SetCurSel(int index) { curSel_ = index >= 0 && index < GetCount() ? index : -1; }
  LayerRow* GetRow(int index) const;
  int GetAnchor() const { return anchor_; }

  void SetView(CCadView* view) { view_ = view; }
  CCadView* GetView() const { return view_; }
  // The window told about clicks (message 1169).
  void SetParent(CWnd* parent) { parent_ = parent; }
  void SetEyeColumn(bool on) { eyeColumn_ = on; }
  void SetLockColumn(bool on) { lockColumn_ = on; }
  bool HasLockColumn() const { return lockColumn_; }
  bool LockChanged() const { return lockChanged_; }

  // The row height: 16 pixels at the window's scale, measured once.
  int MeasureItem();
  // The row under a list point (rows from the top, one row height each); -1
  // outside the rows.
  int ItemFromPoint(CPoint point);

  // The window's messages.
  void OnLButtonDown() { anchor_ = curSel_; }
  // Arrow keys move the selection (and report it as a selection change).
  void OnKeyDown(UINT key);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDblClk();
  void OnLButtonUp(CPoint point);
  // A keyboard selection change.
  void OnSelChange();

  // Where the cells of a row lie in the rectangle and what they show.
  LayerRowCells RowCells(const RECT& rect, bool shown, int32_t lockState, bool selected) const;
  // Draws one row: cell boxes and icons, then the name (nothing for an
  // empty text).
  virtual void DrawRow(CDC* dc, const std::string& text, const RECT& rect, COLORREF textColour, COLORREF backColour,
                       bool shown, int32_t lockState, bool selected);
  // Whether the layer of that displayed name holds nothing (the first layer
  // in number order with that displayed name decides); false without a view.
  bool IsRowLayerEmpty(const std::string& text) const;

  // Applies the table's shown flags to the view's filter and keeps a window
  // that still shows the design; redraws the view.
  void ApplyShownLayers(const engine::LayerTable& table);
  // False when some layer holding a selected item is hidden in the table or locked.
  bool SelectionOnUsableLayers(const engine::LayerTable& table) const;

 private:
  bool readTable(engine::LayerTable* table) const;
  // Draws the resource icon centred in the box (nothing when it is missing).
  void drawCentredIcon(CDC& dc, UINT iconId, const RECT& box);
  bool inEyeCell(int x) const;
  bool inLockCell(int x) const;
  void notifyParent(WPARAM code);
  void showRow(LayerRow* row, engine::LayerTable& table, bool shown);

  std::vector<std::unique_ptr<LayerRow>> rows_;
  int curSel_ = -1;
  int anchor_ = -1;
  bool eyeColumn_ = true;
  bool lockColumn_ = false;
  bool currentMarker_ = true;
  CCadView* view_ = nullptr;
  CWnd* parent_ = nullptr;
  bool lockChanged_ = false;
  int rowHeight_ = -1;
};

class CLayersDialog : public CDialog {
  DECLARE_DYNAMIC(CLayersDialog)
 public:
  static constexpr UINT IDD = 407;
  static constexpr UINT kListId = 2370;
  static constexpr UINT kCreateButton = 2424;
  static constexpr UINT kPropertiesButton = 2371;
  static constexpr UINT kShowAllButton = 5588;
  static constexpr UINT kLockAllButton = 5589;
  // The results: OK, Cancel, or the overlay properties.
  static constexpr int kPropertiesResult = 26100;

  CLayersDialog(CCadView* view, CWnd* parent = nullptr, UINT templateId = IDD);
  CCadView* View() const { return view_; }

  BOOL OnInitDialog() override;
  void OnOK() override;

  virtual CLayerListCtrl* GetLayerList() { return &m_list; }
  virtual void SizeListForRows(int rows);
  virtual bool UsesPartLayers() { return false; }
  virtual void PlaceUnderStageBar();
  virtual int GetRowHeight();
  virtual void OnCreateLayer() {}

  // Lists the layers (creation or drawing order) and selects the current one.
  void FillLayerList();
  // Makes the selected row's layer current; false without a list.
  bool CommitCurrentLayer();
  void UpdateStageBar();
  void OnShowAll();
  void OnLockAll();
  void OnPropertiesButton();
  void OnClose();

  CLayerListCtrl m_list;
  // The list's window in place of the template's list box: it draws the
  // rows of GetLayerList and hands it the mouse and the keys.
  COwnerListWnd m_listWindow;
  bool m_drawnOrder = false;
  // What the dialog set up: the rows the list is sized for, and the texts
  // of the header buttons' tool tips.
  int m_listRows = 0;
  CRect m_listRect;  // the list's place in the dialog's client area
  std::string m_showAllTip;
  std::string m_lockAllTip;

 private:
  DECLARE_MESSAGE_MAP()
  LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
  void OnHiddenButton() {}
  void makeListWindow();
  // The eye and lock buttons above the list's first two cells, with their
  // icons and tool tips.
  void placeHeaderButtons();
  CToolTipCtrl m_headerTips;
  void redrawView();
  CCadView* view_;
};

}  // namespace views
