/*
 * Lets the user pick one stored formula from a tree and writes it into the workspace of a view's
 * design. RunBridgingDialog runs the dialog modally; the constructor builds the table for the
 * kind, OnInitDialog loads it and fills the tree, and OnOK turns the selected node into engine
 * variables or settings. Tree items hold plain pointers to nodes of the table the dialog owns, so
 * the table has to be loaded before it is shown and has to stay unchanged while the items exist.
 */
#include "ui/views/bridging_dlg.h"

#include "engine/base/engine_lock.h"
#include "engine/drawing/workspace_bridges.h"
#include "defaults/defaults_services.h"
#include "frontend/app_entries.h"
#include "platform/strings.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/tool.h"

namespace views {

using defaults::CDefault;
using defaults::CDefaultContainer;
using defaults::WText;

namespace {

constexpr UINT kSelectionChangedMessage = WM_USER + 123;

void setNumber(engine::EngineContext* workspace, const char* name, float value) {
  (void)engine::engineSetNumberVariable(workspace, name, value);
}

// False covers both an undefined variable and a failed read, so a caller needs one test before it
// uses value.
bool readNumber(engine::EngineContext* workspace, const char* name, float& value) {
  return engine::engineIsVariableDefined(workspace, name) && engine::engineGetNumberVariable(workspace, name, value);
}

}  // namespace

// A kind other than tack bridge or nick counts as bridging. The constructor and OnOK fall back the
// same way, and the three switches have to agree.
const char* FormulaVariableName(std::int32_t kind) {
  switch (kind) {
    case kTackBridgeFormula: return "TACK.NAME$";
    case kNickFormula: return "NICK.NAME$";
    default: return "PSET.BRI$";
  }
}

// Results are ignored because a variable that does not exist needs no deleting. "NICK.NAME$" is
// not in the list, so OnOK can set the name first and reset afterwards.
void ResetNickVariables(engine::EngineContext* workspace) {
  if (workspace == nullptr) return;
  for (const char* name : {"NICK.SIZE", "NICK.OFFSET", "NICK.SPACE", "NICK.NUM", "NICK.PLACE"})
    (void)engine::engineDeleteVariable(workspace, name);
}

// Reading resets the record before the first lookup, so a 0 leaves it partly filled. If
// "TACK.TYPE" is missing, distance and width come from the workspace while type and side keep
// their defaults.
int ExchangeTackBridgeVariables(engine::EngineContext* workspace, defaults::TackBridgeRecord& record, bool read) {
  if (workspace == nullptr) return 0;
  if (!read) {
    (void)engine::engineCreateVariable(workspace, "TACK.");
    setNumber(workspace, "TACK.TKDIS", record.tackDistance);
    setNumber(workspace, "TACK.TWID", record.tackWidth);
    setNumber(workspace, "TACK.TYPE", static_cast<float>(record.type));
    setNumber(workspace, "TACK.SIDE", static_cast<float>(record.side));
    return 1;
  }
  record = defaults::TackBridgeRecord{};
  float value = 0.0f;
  if (!readNumber(workspace, "TACK.TKDIS", value)) return 0;
  record.tackDistance = value;
  if (!readNumber(workspace, "TACK.TWID", value)) return 0;
  record.tackWidth = value;
  if (!readNumber(workspace, "TACK.TYPE", value)) return 0;
  // The workspace stores numbers as floats; the cast drops a fraction, so 2.9 reads as 2.
  record.type = static_cast<std::int32_t>(value);
  if (!readNumber(workspace, "TACK.SIDE", value)) return 0;
  record.side = static_cast<std::int32_t>(value);
  return 1;
}

// The caller's record is changed even when the workspace is null, since the flags are set before
// that test.
void ExchangeBridgeSettings(engine::EngineContext* workspace, engine::BridgeSettings& record, bool use) {
  record.autoOn[0] = use ? 1 : 0;
  if (!use) record.autoMode = 0;
  if (workspace == nullptr) return;
  // The guard holds the engine lock until the function returns, which covers the write of the
  // settings.
  engine::EngineLockGuard lock(engine::engineLock());
  engine::setBridgeSettings(workspace, &record);
}

// ---- the tree ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBridgeTreeCtrl, CTreeCtrl)

void CBridgeTreeCtrl::ShowTable(CDefaultContainer& table) {
  // Old items point at nodes of the table shown before, so they go before new ones are added.
  DeleteAllItems();
  HTREEITEM top = InsertItem(platform::wstringToUtf8(defaults::GetDisplayText(table)));
  // GetSelectedNode and findByPath cast the item data back to CDefault*, so exactly that pointer
  // type must be stored; a container pointer put in directly could have another address.
  SetItemData(top, reinterpret_cast<DWORD_PTR>(static_cast<CDefault*>(&table)));
  insertChildren(table, top);
  // Expanding comes last because an item without children has nothing to open.
  Expand(top, TVE_EXPAND);
}

// Adds the container's children in their stored order and goes down into folders by recursion.
// Children that are not containers get no item.
void CBridgeTreeCtrl::insertChildren(CDefaultContainer& container, HTREEITEM parent) {
  for (auto& child : container.children) {
    auto* node = dynamic_cast<CDefaultContainer*>(child.get());
    if (node == nullptr) continue;
    HTREEITEM item = InsertItem(platform::wstringToUtf8(defaults::GetDisplayText(*node)), parent);
    SetItemData(item, reinterpret_cast<DWORD_PTR>(static_cast<CDefault*>(node)));
    // A formula's own settings are not shown; folders show what they hold.
    if (!node->IsTableItem()) insertChildren(*node, item);
  }
}

CDefault* CBridgeTreeCtrl::GetSelectedNode() const {
  HTREEITEM item = GetSelectedItem();
  return item != nullptr ? reinterpret_cast<CDefault*>(GetItemData(item)) : nullptr;
}

// Searches depth first: an item, then everything below it, then its next sibling. The loop walks
// siblings and the recursion goes down, so a null item, as in an empty tree or under a leaf, ends
// the search at once.
HTREEITEM CBridgeTreeCtrl::findByPath(HTREEITEM item, const WText& path) const {
  for (; item != nullptr; item = GetNextSiblingItem(item)) {
    if (auto* node = reinterpret_cast<CDefault*>(GetItemData(item)); node != nullptr && node->GetStoragePath() == path)
      return item;
    if (HTREEITEM below = findByPath(GetChildItem(item), path)) return below;
  }
  return nullptr;
}

// When no path matches, the selection stays as it was.
bool CBridgeTreeCtrl::SelectByPath(const WText& path) {
  HTREEITEM found = findByPath(GetRootItem(), path);
  if (found == nullptr) return false;
  EnsureVisible(found);
  SelectItem(found);
  return true;
}

// The cast does all the checking: no selection, a folder and the table's top item each give null
// and so 0, with the record untouched. The tack-bridge and nick getters work the same way.
int CBridgeTreeCtrl::GetSelectedBridgeSettings(engine::BridgeSettings& record) {
  auto* formula = dynamic_cast<defaults::CBridgingDefaults*>(GetSelectedNode());
  if (formula == nullptr) return 0;
  formula->ToRecord(record);
  return 1;
}

int CBridgeTreeCtrl::GetSelectedTackBridge(defaults::TackBridgeRecord& record, WText& path) {
  auto* formula = dynamic_cast<defaults::CTackBridgeItem*>(GetSelectedNode());
  if (formula == nullptr) return 0;
  record = formula->ToRecord();
  path = formula->GetStoragePath();
  return 1;
}

int CBridgeTreeCtrl::GetSelectedNickFormula(WText& path) {
  auto* formula = dynamic_cast<defaults::CNickFormulaItem*>(GetSelectedNode());
  if (formula == nullptr) return 0;
  path = formula->GetStoragePath();
  return 1;
}

WText CBridgeTreeCtrl::GetSelectedDisplayText() const {
  CDefault* node = GetSelectedNode();
  return node != nullptr ? defaults::GetDisplayText(*node) : WText();
}

// ---- the dialog ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBridgingDlg, CDialog)

BEGIN_MESSAGE_MAP(CBridgingDlg, CDialog)
  ON_MESSAGE(kSelectionChangedMessage, &CBridgingDlg::OnTreeSelectionChanged)
END_MESSAGE_MAP()

CBridgingDlg::CBridgingDlg(CCadView* view, std::int32_t kind, CWnd* parent)
    : CDialog(IDD, parent), view_(view), kind_(kind) {
  // The table must hold the formula class that the getter used by OnOK for this kind casts to;
  // otherwise no selection would be accepted.
  switch (kind) {
    case kTackBridgeFormula: table_ = std::make_unique<defaults::CTackBridgeTable>(); break;
    case kNickFormula: table_ = std::make_unique<defaults::CNickFormulasTable>(); break;
    default: table_ = std::make_unique<defaults::CBridgingDefaultsTable>(); break;
  }
}

CBridgingDlg::~CBridgingDlg() = default;

void CBridgingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTree, tree_);
}

BOOL CBridgingDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches tree_ to its control, so the tree can be
  // filled only after it.
  CDialog::OnInitDialog();
  // A table that cannot be read shows empty; its reason stays with the loader.
  (void)table_->Load(defaults::kOriginSharedThenUser, 0);
  tree_.ShowTable(*table_);
  if (kind_ == kNickFormula) SetWindowText(LoadResourceString(kNickTitle));
  if (kind_ == kTackBridgeFormula) SetWindowText(LoadResourceString(kTackBridgeTitle));
  if (view_ != nullptr) {
    // Starts as a failure, so the name is used only if the evaluation reports 0.
    int error = 1;
    const std::string current = view_->EvaluateText(FormulaVariableName(kind_), &error);
    if (error == 0 && !current.empty()) (void)tree_.SelectByPath(platform::utf8StringToWide(current));
  }
  return TRUE;
}

void CBridgingDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  WText path;
  switch (kind_) {
    case kNickFormula: {
      // Returning skips CDialog::OnOK and keeps the dialog open; a break closes it. The selection
      // is tested before the workspace, so without a view a formula is still required but nothing
      // is written.
      if (!tree_.GetSelectedNickFormula(path)) return;
      if (workspace == nullptr) break;
      if (!engine::engineIsVariableDefined(view_->GetWorkspace(), "NICK."))
        (void)engine::engineCreateVariable(view_->GetWorkspace(), "NICK.");
      (void)engine::engineSetStringVariable(view_->GetWorkspace(), "NICK.NAME$", platform::wstringToUtf8(path));
      ResetNickVariables(view_->GetWorkspace());
      break;
    }
    case kTackBridgeFormula: {
      defaults::TackBridgeRecord record;
      if (!tree_.GetSelectedTackBridge(record, path)) return;
      if (workspace == nullptr) break;
      (void)ExchangeTackBridgeVariables(view_->GetWorkspace(), record, false);
      (void)engine::engineSetStringVariable(view_->GetWorkspace(), "TACK.NAME$", platform::wstringToUtf8(path));
      break;
    }
    default: {
      engine::BridgeSettings record{};
      if (!tree_.GetSelectedBridgeSettings(record)) return;
      if (workspace == nullptr) break;
      // The formula's own mode decides the use flag: mode 0 stores autoOn[0] as 0, any other mode
      // stores 1.
      ExchangeBridgeSettings(view_->GetWorkspace(), record, record.autoMode != 0);
      // The getter returns only the record, so the path is taken from the node. The settings are
      // already written here, and an empty path merely leaves the formula name unchanged.
      if (CDefault* node = tree_.GetSelectedNode()) path = node->GetStoragePath();
      if (path.empty()) break;
      // A design that never named a formula has no "PSET." group yet.
      defaults::createEngineVariable(view_->GetWorkspace(), "PSET.BRI$");
      (void)engine::engineSetStringVariable(view_->GetWorkspace(), "PSET.BRI$", platform::wstringToUtf8(path));
      break;
    }
  }
  CDialog::OnOK();
}

void RunBridgingDialog(CCadView* view, std::int32_t kind) {
  static constexpr struct {
    std::int32_t kind;
    int command;
    const char* event;
  } kCommands[] = {{kBridgingFormula, 23366, "Change Bidge Formula"},
                   {kTackBridgeFormula, 27054, "Change Tack Bridge Formula"},
                   {kNickFormula, 27076, "Change Nick Formula"}};
  {
    // The inner block destroys the dialog and its table before the tool is refreshed.
    CBridgingDlg dialog(view, kind, nullptr);
    (void)dialog.DoModal();
  }
  // The result of DoModal is not looked at, so the refresh and the usage event also follow a
  // cancelled dialog.
  if (kind == kNickFormula && view != nullptr)
    if (CTool* tool = view->GetCurrentTool(1)) tool->Refresh();
  for (const auto& entry : kCommands)
    if (entry.kind == kind) TrackFeatureStart(view, entry.event, entry.command);
}

}  // namespace views
