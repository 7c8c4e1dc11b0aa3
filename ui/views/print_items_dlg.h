#pragma once
// The print items of a design (dialog 412): a print item is a named set of
// layers that the design prints, kept by the engine as its item types. The
// dialog works on a copy of the list: choosing an item shows its layers at
// once in the view, a click on a layer row takes the layer in or out of the
// item, a new name renames it; OK (or a double click on an item) writes the
// list back with the chosen item current. Cancel writes nothing, but the
// view keeps showing the layers last chosen.
#include <string>
#include <utility>
#include <vector>

#include "frontend/layer_table_entries.h"
#include "engine/layers/layer_table.h"
#include "pal/qt_wnd/afx.h"

namespace views {

class CQNView;

class CPrintItems : public CDialog {
  DECLARE_DYNAMIC(CPrintItems)
 public:
  static constexpr UINT IDD = 412;
  static constexpr int kPrintItemsCommand = 2410;
  explicit CPrintItems(CQNView* view, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override { Commit(); }
  // The print item of that row was chosen (LBN_SELCHANGE of 2425).
  void OnSelChangeItem(int row);
  // The name edit lost the focus with `name` in it.
  void OnKillFocusName(const std::string& name);
  // A click on a layer row (the first row never toggles).
  void OnLayerRowClicked(int row);
  // Writes the list back with the chosen item current and closes; stays
  // open after the too-many-variables warning when the write fails.
  void Commit();

  // One row of the layer list.
  struct LayerRow {
    std::string name;
    bool shown = false;
    int layer = 0;
    int sectionClass = 0;
  };
  // What the dialog shows.
  std::vector<engine::ItemTypeEntry> m_items;  // the rows of the print item list
  int m_selected = -1;
  std::string m_name;  // edit 2395
  std::vector<LayerRow> m_layerRows;
  bool m_modified = false;
  bool m_layersChanged = false;
  // The layer positions of the chosen item (its layer list read as numbers).
  std::vector<int> m_set;

  // The numbers of a layer list text: its blank-separated words from the
  // first, each a whole number (a word that is no number counts as 0).
  static std::vector<int> ParseLayerList(const std::string& text);

 private:
  void loadSet();
  void markTable();
  void applyToView();
  void showRowsFromTable();
  // The layer at position v of the drawing order, -1 when none.
  int layerAtPosition(int v) const;
  // The position of a layer in the drawing order (past the last when absent).
  int positionOfLayer(int layer) const;
  CQNView* view_;
  engine::LayerTable table_{};
  engine::LayerOrder order_{};
};

// The stage bar's print-items command for a view whose design has print items.
int ShowPrintItems(CQNView& view);

}  // namespace views
