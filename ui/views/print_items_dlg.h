#pragma once
// The print items of a design (dialog 412): a print item is a named set of
// layers that the design prints, kept by the engine as its item types. The
// dialog works on a copy of the list: choosing an item shows its layers at
// once in the view, a click on a layer row takes the layer in or out of the
// item, a new name renames it; OK (or a double click on an item) writes the
// list back with the chosen item current. Cancel writes nothing, but the
// view keeps showing the layers last chosen. The new-item dialog (416) asks
// for the name of an item made by Create; Create and Delete are hidden in
// this edition.
//
// A print item's layer list holds positions in the drawing order of the
// layers: position v (1 to the layer count + 1) is the v-th layer drawn.
//
// Like the other dialogs of this edition the lists are fields that the
// handlers fill and read; the template's controls take their values where
// they exist. User-interface thread only.
#include <string>
#include <utility>
#include <vector>

#include "frontend/layer_table_entries.h"
#include "engine/layers/layer_table.h"
#include "pal/qt_wnd/afx.h"

namespace views {

class CQNView;

// The name of a new print item (dialog 416): at most 30 characters; a blank
// name is refused with message 19071 and the dialog stays open.
class CPrintItemsCreate : public CDialog {
  DECLARE_DYNAMIC(CPrintItemsCreate)
 public:
  static constexpr UINT IDD = 416;
  static constexpr UINT kNameEdit = 2401;
  explicit CPrintItemsCreate(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  // Moves to the position when either coordinate is not 0 and puts the
  // focus in the name; FALSE (the focus is set).
  BOOL OnInitDialog() override;
  void OnOK() override;
  std::string m_name;
  POINT m_position{0, 0};
};

class CPrintItems : public CDialog {
  DECLARE_DYNAMIC(CPrintItems)
 public:
  static constexpr UINT IDD = 412;
  static constexpr int kPrintItemsCommand = 2410;
  static constexpr UINT kItemList = 2425, kLayerList = 2396, kNameEdit = 2395;
  static constexpr UINT kCreateButton = 2391, kDeleteButton = 1199;
  // Room for 250 print items.
  static constexpr size_t kMaxItems = 250;
  explicit CPrintItems(CQNView* view, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override { Commit(); }
  // The print item of that row was chosen (LBN_SELCHANGE of 2425).
  void OnSelChangeItem(int row);
  // The name edit lost the focus with `name` in it.
  void OnKillFocusName(const std::string& name);
  // A click on a layer row (the first row never toggles).
  void OnLayerRowClicked(int row);
  // A new print item with the name asked for, sharing the chosen item's
  // layers; refused when the workspace is nearly full or 250 items exist.
  void OnCreate();
  // The chosen print item goes; the one at its place (or the last) is chosen.
  void OnDelete();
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
  bool m_createShown = true;
  bool m_deleteShown = true;
  // The layer positions of the chosen item (its layer list read as numbers).
  std::vector<int> m_set;

  // The numbers of a layer list text: its blank-separated words from the
  // first, each a whole number (a word that is no number counts as 0).
  static std::vector<int> ParseLayerList(const std::string& text);
  // The layers a print item prints, in the table's shown flags: those of
  // class 98 always, then the layer at each position of the set.
  void MarkPrintItemLayers(engine::LayerTable& table) const;
  // Takes the layer into the chosen item's list or out of it.
  void TogglePrintItemLayer(int layer);
  const engine::LayerTable& Table() const { return table_; }

 private:
  void loadSet();
  void markTable();
  void applyToView();
  void showRowsFromTable();
  void placeBelowStageButton();
  // The layer at position v (1-based) of the drawing order, -1 when none.
  int layerAtPosition(int v) const;
  // The position of a layer in the drawing order (count + 2 when absent).
  int positionOfLayer(int layer) const;
  int highestId() const;
  CQNView* view_;
  engine::LayerTable table_{};
  // The layers in drawing order (by the item numbers of their sections).
  std::vector<int> drawOrder_;
};

// The stage bar's print-items command for a view whose design has print items.
int ShowPrintItems(CQNView& view);

}  // namespace views
