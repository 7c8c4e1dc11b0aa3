#pragma once
// The dialog that picks, for the design of a view, one of its three stored
// die-making formulas (bridging, tack bridges, nicks) from its own copy of
// the formula table, and writes the choice into the design's workspace: the
// formula's storage path into the naming variable and, for bridging and
// tack bridges, the formula's values into the workspace's settings.
#include <cstdint>
#include <memory>
#include <string>

#include "defaults/bridging_formula_table.h"
#include "engine/base/bridge_settings.h"
#include "pal/qt_wnd/afx.h"

class CCadView;

namespace engine {
struct EngineContext;
}

namespace views {

// The formula tables the dialog shows; the values are the dialog kinds.
enum FormulaKind : std::int32_t { kBridgingFormula = 0, kTackBridgeFormula = 2, kNickFormula = 3 };

// The engine variable that names the formula of a kind.
const char* FormulaVariableName(std::int32_t kind);

// Deletes "NICK.SIZE", "NICK.OFFSET", "NICK.SPACE", "NICK.NUM" and
// "NICK.PLACE", so that a named formula governs the nicks.
void ResetNickVariables(engine::EngineContext* workspace);
// Write (read false): creates "TACK." and sets "TACK.TKDIS", "TACK.TWID",
// "TACK.TYPE" and "TACK.SIDE", answering 1. Read: the record starts at the
// formula defaults and takes the four variables in that order; 0 at the
// first one missing. A null workspace answers 0.
int ExchangeTackBridgeVariables(engine::EngineContext* workspace, defaults::TackBridgeRecord& record, bool read);
// The bridging record with its use flag (the type set to 0 when off) as the
// workspace's automatic-bridge settings.
void ExchangeBridgeSettings(engine::EngineContext* workspace, engine::BridgeSettings& record, bool use);

// A read-only tree of one formula table: its folders and its formulas.
class CBridgeTreeCtrl : public CTreeCtrl {
  DECLARE_DYNAMIC(CBridgeTreeCtrl)
 public:
  // Shows the table's folders and items below an item for the table.
  void ShowTable(defaults::CDefaultContainer& table);
  defaults::CDefault* GetSelectedNode() const;
  // Selects and scrolls to the first item in tree order whose node's storage
  // path equals path exactly; false with nothing selected when none does.
  bool SelectByPath(const defaults::WText& path);

  // 0 unless a bridging formula is selected; else the record from it, 1.
  int GetSelectedBridgeSettings(engine::BridgeSettings& record);
  // 0 unless a tack-bridge formula is selected; else its values and path, 1.
  int GetSelectedTackBridge(defaults::TackBridgeRecord& record, defaults::WText& path);
  // 0 unless a nick formula is selected; else its storage path, 1.
  int GetSelectedNickFormula(defaults::WText& path);
  defaults::WText GetSelectedDisplayText() const;

 private:
  void insertChildren(defaults::CDefaultContainer& container, HTREEITEM parent);
  HTREEITEM findByPath(HTREEITEM item, const defaults::WText& path) const;
};

class CBridgingDlg : public CDialog {
  DECLARE_DYNAMIC(CBridgingDlg)
 public:
  static constexpr UINT IDD = 584;
  static constexpr UINT kTree = 2914;
  static constexpr UINT kTackBridgeTitle = 24107;
  static constexpr UINT kNickTitle = 24303;

  // Builds the kind's table (not loaded yet) for the design of view.
  CBridgingDlg(CCadView* view, std::int32_t kind, CWnd* parent = nullptr);
  ~CBridgingDlg() override;

  void DoDataExchange(CDataExchange* pDX) override;
  // Loads the table (the shared defaults, then the user's over them), shows
  // it, sets the kind's title and selects the formula the design names now.
  BOOL OnInitDialog() override;
  // Writes the selected formula into the design's workspace and closes;
  // with no formula of the kind selected the dialog stays open.
  void OnOK() override;

  CBridgeTreeCtrl& Tree() { return tree_; }
  defaults::CDefaultContainer* Table() const { return table_.get(); }

 private:
  LRESULT OnTreeSelectionChanged(WPARAM, LPARAM) { return 0; }
  CBridgeTreeCtrl tree_;
  std::unique_ptr<defaults::CDefaultContainer> table_;
  CCadView* view_;
  std::int32_t kind_;
  DECLARE_MESSAGE_MAP()
};

// Runs the dialog of the kind for the view (the three settings commands).
void RunBridgingDialog(CCadView* view, std::int32_t kind);

}  // namespace views
