#pragma once
// The layer warning before a drawing tool starts and the layer selection it
// opens. The warning (template 12240) offers three ways on when the current
// layer does not suit the current line type: choose another layer, continue
// on this layer, or switch to the line type that suits the layer. Choosing
// another layer opens the selection (template 935), which lists the layers
// that accept the line type, greys out the locked ones and can clear the
// chosen layer before the tool starts.
//
// Both dialogs are modal and built on the stack for one question. Their
// controls are held as members that the dialog reads on OK (a test's modal
// script sets them through the same members before it ends the dialog).
// User-interface thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

class CCadView;

namespace views {

// The text with its first "%s" replaced by the value (the text as it is
// without one).
std::string FormatWithText(const std::string& text, const std::string& value);

// The list of layers in the selection dialog: each item has its text, a
// layer number and an enabled flag; a disabled (locked) item cannot be
// selected by a click, a drag or the arrow keys.
class CEnableItemListBox {
 public:
  // Appends an item; a disabled item's text gets a blank and text 24557.
  // Answers the new item's index.
  int AddItem(const std::string& text, bool enabled);
  // False when nothing is selected or the selection is past the items.
  bool IsCurSelEnabled() const;
  void ResetContent();

  int GetCount() const { return static_cast<int>(texts_.size()); }
  int GetCurSel() const { return curSel_; }
  void SetCurSel(int index) { curSel_ = index >= 0 && index < GetCount() ? index : -1; }
  const std::string& GetText(int index) const { return texts_.at(static_cast<size_t>(index)); }
  bool IsItemEnabled(int index) const { return enabled_.at(static_cast<size_t>(index)) != 0; }
  int GetItemData(int index) const { return data_.at(static_cast<size_t>(index)); }
  void SetItemData(int index, int data) { data_.at(static_cast<size_t>(index)) = data; }
  bool IsEnabled() const { return listEnabled_; }
  void Enable(bool enabled) { listEnabled_ = enabled; }
  // The height of every item, in pixels.
  static int MeasureItem() { return 16; }

  // Key press: Right/Down select the next enabled item (the first when
  // nothing is selected), Left/Up the nearest enabled item before; other keys
  // change nothing.
  void OnKeyDown(UINT key);
  // Button press notes the selection as the anchor; the release over item
  // `index` selects it, or the anchor again when it is disabled. `y` is the
  // release point's y, kept for the double-click test.
  void OnLButtonDown() { anchor_ = curSel_; }
  void OnLButtonUp(int index, int y);
  // Dragging with the left button held over an enabled item selects it.
  void OnMouseMove(int index);
  int LastButtonUpY() const { return lastUpY_; }

 private:
  std::vector<std::string> texts_;
  std::vector<uint8_t> enabled_;
  std::vector<int> data_;
  int curSel_ = -1;
  int anchor_ = -1;
  int lastUpY_ = 0;
  bool listEnabled_ = true;
};

class CLayerWarningDlg : public CDialog {
  DECLARE_DYNAMIC(CLayerWarningDlg)
 public:
  static constexpr UINT IDD = 12240;
  CLayerWarningDlg(CCadView* view, int lineType, int suggestedLineType);

  BOOL OnInitDialog() override;

  // The radio group from 2426: 0 choose another layer, 1 continue on this
  // layer, 2 switch to the suggested line type.
  int32_t m_choice = 0;
  int32_t m_doNotWarn = 0;  // check box 2456
  int32_t m_lineType;
  int32_t m_suggestedLineType;  // -1: none offered
  // What the dialog shows once initialised.
  std::string m_messageText;      // 6072
  std::string m_suggestionText;   // 2428; the radio is hidden when empty
  bool m_suggestionShown = false;
  std::string m_doNotWarnText;    // 2456

 private:
  CCadView* view_;
};

class CLayerSelectDlg : public CDialog {
  DECLARE_DYNAMIC(CLayerSelectDlg)
 public:
  static constexpr UINT IDD = 935;
  explicit CLayerSelectDlg(CCadView* view);

  BOOL OnInitDialog() override;
  // OK (1007): acts on the choice; the dialog stays open when it cannot.
  void OnOK() override;
  // A radio button or check box changed (commands 2426-2428, 2456, 2458).
  void OnChoiceChanged();
  // The list reported a click or key (message 1169).
  void OnListNotify();
  // Double click in the list.
  void OnListDoubleClick();
  // Check box 2457 changed: stored in the tool-layer options; the list is
  // refilled from the dialog's class list, which is empty here.
  void OnPrintItemOnlyChanged();

  // The radio group from 2428: 0 create a new layer, 1 use the current
  // layer, 2 switch to an existing layer.
  int32_t m_choice = 0;
  int32_t m_nameAndClass = 0;   // 2458
  int32_t m_clearBeforeUse = 0; // 2456
  int32_t m_printItemOnly = 1;  // 2457
  int32_t m_layerCount = 0;
  std::vector<int32_t> m_classList;  // the class list of FillForClasses: empty here
  std::string m_newLayerName;
  int m_selectedRow = -1;
  CEnableItemListBox m_list;  // 2914

  // What the dialog shows.
  std::string m_caption;
  std::string m_groupText;        // 6072
  std::string m_explanation;      // 6074
  std::string m_nameAndClassText; // 2458
  bool m_clearEnabled = false;
  bool m_okEnabled = false;
  bool m_printItemShown = false;
  bool m_printItemEnabled = false;
  bool m_nameAndClassEnabled = false;

  void FillForLineType(int lineType);
  void FillForClasses();
  int FillLayers(const std::function<bool(int layerClass)>& wanted, bool sheetText);
  int SelectDefaultRow();
  void UpdateButtons();
  void UpdateTexts();

 private:
  // Makes the selected layer current and shown.
  void activateSelected();
  int selectedLayer() const;
  CCadView* view_;
};

}  // namespace views
