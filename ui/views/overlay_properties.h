#pragma once
// The layer (overlay) properties dialog (template 283): the layers of the
// view's design in drawing order, each renamed, given another class or moved
// up and down in the drawing order with the spin beside the list. Every
// change reaches the workspace at once; closing checks the names (empty and
// duplicate names are reported) and makes the selected layer current. The
// dialog ends with OK, Cancel or its Layers button (7268).
//
// Like the other layer dialogs, its controls are members the dialog reads
// and writes (UpdateData); a test's modal script drives them through the
// same handlers the controls' notifications reach. User-interface thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/views/layers_dialog.h"

class CCadView;

namespace views {

// A list box with a companion spin button that moves the selected row. The
// spin's range runs from the last row (its lower end) to 0, so its up arrow
// goes towards the first row.
class COrderBox {
 public:
  virtual ~COrderBox() = default;
  virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  virtual BOOL CreateSpin(const RECT& rect, CWnd* parent, UINT id, bool horizontal);
  virtual void SelectRow(int row);
  virtual void SyncSpin();
  // A delta of 0 or less moves the selected row up, a positive one down;
  // the notification's result is 0.
  virtual void OnSpinDelta(int delta, LRESULT* result);
  virtual void MoveUp();
  virtual void MoveDown();
  // After a move: the row that was at `from` is now at `to`.
  virtual void RowMoved(int from, int to) { (void)from; (void)to; }

  int GetCount() const { return static_cast<int>(rows_.size()); }
  int GetCurSel() const { return curSel_; }
  void SetCurSel(int row) { curSel_ = row >= 0 && row < GetCount() ? row : -1; }
  const std::string& GetText(int row) const { return rows_.at(static_cast<size_t>(row)).first; }
  void* GetItemData(int row) const { return row >= 0 && row < GetCount() ? rows_[static_cast<size_t>(row)].second : nullptr; }
  int AddString(const std::string& text, void* data);
  void InsertString(int row, const std::string& text, void* data);
  void DeleteString(int row);
  void SetText(int row, const std::string& text) { rows_.at(static_cast<size_t>(row)).first = text; }
  void ResetContent();

  // The spin button: its range, position and creation record.
  int SpinLower() const { return spinLower_; }
  int SpinUpper() const { return spinUpper_; }
  int SpinPos() const { return spinPos_; }
  RECT SpinRect() const { return spinRect_; }
  DWORD SpinStyle() const { return spinStyle_; }
  DWORD ListStyle() const { return listStyle_; }

 private:
  std::vector<std::pair<std::string, void*>> rows_;
  int curSel_ = -1;
  int spinLower_ = 0;
  int spinUpper_ = 0;
  int spinPos_ = 0;
  RECT spinRect_{};
  DWORD spinStyle_ = 0;
  DWORD listStyle_ = 0;
};

// The order box of the layers: each row a LayerRow it owns.
class COverlayOrderBox : public COrderBox {
 public:
  void SetView(CCadView* view) { view_ = view; }
  int AddRow(const std::string& text, int layer, int layerClass);
  int GetRowLayer(int row) const;
  int GetRowClass(int row) const;
  std::string GetRowName(int row) const;
  void SetRowClass(int row, int layerClass);
  void RenameRow(int row, const std::string& name);
  // The layers now in the two rows exchange their drawing places.
  void RowMoved(int from, int to) override;
  void Clear();

 private:
  LayerRow* row(int index) const { return static_cast<LayerRow*>(GetItemData(index)); }
  std::string shownText(const LayerRow& row) const;
  CCadView* view_ = nullptr;
  std::vector<std::unique_ptr<LayerRow>> owned_;
};

class CPropertiesOvlDlg : public CDialog {
  DECLARE_DYNAMIC(CPropertiesOvlDlg)
 public:
  static constexpr UINT IDD = 283;
  static constexpr UINT kListId = 1699;
  static constexpr UINT kNameEdit = 1696;
  static constexpr UINT kClassCombo = 1697;
  static constexpr UINT kSpinId = 1698;
  static constexpr UINT kShowDeletedCheck = 7260;
  static constexpr UINT kLayersButton = 7268;
  static constexpr UINT kHiddenButton = 1218;
  explicit CPropertiesOvlDlg(CCadView* view, CWnd* parent = nullptr);
  CCadView* View() const { return view_; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnLayersButton();

  // The notifications of the controls (the members already hold the
  // control's new value where one is read).
  void OnSelChangeList();
  void OnNameChange();
  void OnNameKillFocus();
  // The class list's selection changed to entry `index` of m_classChoices.
  void OnClassSelChange(int index);
  void OnSpinDelta(int delta);
  void OnShowDeleted();

  void FillLayerList();
  void UpdateControls();
  // The closing step run by OK, Cancel and the Layers button.
  void FinishEditing();
  // The rows, the selection, the name and class and their enabled states
  // shown in the dialog's controls (nothing for controls that do not exist).
  void ShowState();

  // The controls.
  std::string m_name;        // edit 1696, at most 131 characters
  std::string m_classText;   // combo 1697
  int32_t m_showDeleted = 0; // check box 7260
  COverlayOrderBox m_list;   // 1699 with its spin 1698
  // The class list: each entry's text and class code.
  std::vector<std::pair<std::string, int>> m_classChoices;
  bool m_nameEnabled = false;
  bool m_classEnabled = false;
  std::string m_hiddenButtonText;  // button 1218 (hidden)
  bool m_hiddenButtonEnabled = false;
  bool m_nameFocused = false;  // the name edit took the focus after a name message

  // The show-deleted value the next opening starts from (this run only).
  static int32_t& ShowDeletedSetting();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  DECLARE_MESSAGE_MAP()
  void OnHiddenButton() {}
  // What the user does with the controls, handed to the notifications above.
  void OnListBoxSelChange();
  void OnNameEditChange();
  void OnNameEditKillFocus();
  void OnClassComboChange();
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnShowDeletedClicked();
  bool showing_ = false;  // while the controls are written, their notifications are ignored
  CSpinButtonCtrl m_spin;
  void disableEdits();
  // Selects the row of the layer (the first row when it is not listed).
  void selectLayerRow(int layer);
  void SetLayerNameVariable(int layer);
  CCadView* view_;
};

}  // namespace views
