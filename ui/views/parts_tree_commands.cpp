// How the parts tree answers the user (parts_tree_ctrl.h): a selection makes
// its part current through the tree's parent, a double click opens a part,
// labels of parts and layouts are renamed under the naming rules, and the
// manufacturing switch turns a part's type over.
#include <string>

#include "frontend/part_entries.h"
#include "ui/views/canvas_control_bar.h"
#include "ui/views/canvas_queries.h"
#include "ui/views/canvas_view.h"
#include "ui/views/parts_tree_ctrl.h"

namespace views {

namespace {

// Cuts spaces, tabs and line breaks off both ends and leaves inner ones alone. Text made of
// nothing else comes back empty, which EndLabelEdit takes as no rename. For "  Bolt " first is 2
// and last is 5, so substr(2, 4) gives "Bolt".
std::string trimmedLabel(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

// Turns the part number kept in a node record into an ordinal; with part 2 deleted, part 3 has
// ordinal 2. Without a workspace, or for a number below 1, it answers 0, the same value
// OnSelectionChanged sends for the canvas, so the rename paths send nothing when they get 0.
int CPartsTreeCtrl::ordinalOf(int32_t partNumber) const {
  engine::EngineContext* ws = workspace();
  return ws != nullptr && partNumber > 0 ? engine::engineCountUndeletedParts(ws, partNumber) : 0;
}

// SendMessage comes back only when the parent has handled the message, so whatever the parent may
// read from the tree has to be set before the call.
LRESULT CPartsTreeCtrl::tellParent(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  return parent != nullptr ? parent->SendMessage(message, wParam, lParam) : 0;
}

bool CPartsTreeCtrl::BeginLabelEdit(HTREEITEM item) {
  const PartsTreeNode* node = NodeOfItem(item);
  if (node == nullptr || node->data == nullptr) return false;
  const PartsTreeNodeKind kind = PartsTreeModel::GetNodeKind(node);
  if (kind == kLayoutNode) return true;
  return kind == kPartNode;
}

std::string CPartsTreeCtrl::LabelEditText(HTREEITEM item) const {
  const PartsTreeNode* node = NodeOfItem(item);
  // A part's shown label may carry a copy suffix. Starting the edit from node->text would let
  // EndLabelEdit take that suffix into the name and then format it on again.
  if (const PartNodeRecord* part = PartsTreeModel::GetNodePart(node);
      part != nullptr && PartsTreeModel::GetNodeKind(node) == kPartNode)
    return part->name;
  return node != nullptr ? node->text : std::string();
}

void CPartsTreeCtrl::EndLabelEdit(HTREEITEM item, const std::string& typed) {
  PartsTreeNode* node = NodeOfItem(item);
  const std::string text = trimmedLabel(typed);
  if (node == nullptr || text.empty()) return;
  documents::CQNDoc* document = view_ != nullptr ? view_->GetQNDocument() : nullptr;
  const PartsTreeNodeKind kind = PartsTreeModel::GetNodeKind(node);
  if (LayoutNodeRecord* layout = PartsTreeModel::GetNodeLayout(node); kind == kLayoutNode && layout != nullptr) {
    const int ordinal = ordinalOf(layout->partNumber);
    const std::string name = document != nullptr ? MakeUniqueLayoutName(document, ordinal, text) : text;
    // refreshLayouts and RestoreExpansion look layouts up by name, so the record and the label
    // take the same unique name together.
    layout->name = node->text = name;
    (void)SetItemText(item, name);
    if (ordinal > 0) (void)tellParent(kRenameLayoutMessage, static_cast<WPARAM>(ordinal), 0);
    return;
  }
  if (PartNodeRecord* part = PartsTreeModel::GetNodePart(node); kind == kPartNode && part != nullptr) {
    const int ordinal = ordinalOf(part->partNumber);
    part->name = document != nullptr ? MakeUniquePartName(document, ordinal, text) : text;
    // With a view the copy count is read anew from the workspace; without one the count already in
    // the record has to serve.
    const int copies = view_ != nullptr ? engine::engineGetPartCopyCount(workspace(), ordinal) : part->copyCount;
    node->text = FormatPartLabel(part->name, copies);
    (void)SetItemText(item, node->text);
    if (ordinal > 0) (void)tellParent(kRenamePartMessage, static_cast<WPARAM>(ordinal), 0);
    Invalidate(TRUE);
  }
}

void CPartsTreeCtrl::OnDoubleClick(HTREEITEM item) {
  if (building_ || clearing_) return;
  const PartsTreeNode* node = NodeOfItem(item);
  const PartsTreeNodeKind kind = PartsTreeModel::GetNodeKind(node);
  const PartNodeRecord* part = PartsTreeModel::GetNodePart(node);
  if (node == nullptr) return;
  if (kind == kPartNode && part != nullptr && part->partNumber > 0) {
    (void)tellParent(kOpenPartMessage, static_cast<WPARAM>(ordinalOf(part->partNumber)), 0);
  } else if (kind == kCanvasNode && node == model_.Root()) {
    (void)tellParent(kCanvasDoubleClickMessage, 0, 0);
  }
}

bool CPartsTreeCtrl::ToolTipText(HTREEITEM item, std::string& text) const {
  text.clear();
  const PartsTreeNode* node = NodeOfItem(item);
  if (node == nullptr) return true;
  const PartNodeRecord* part = PartsTreeModel::GetNodePart(node);
  // The type 4 in a part record is the mark addLayoutMembers puts on the parts listed below a
  // layout.
  if (PartsTreeModel::GetNodeKind(node) != kPartNode || (part != nullptr && part->partType == 4)) return false;
  if (part != nullptr) text = part->fileName;
  return true;
}

void CPartsTreeCtrl::ToggleManufacturing(HTREEITEM item) {
  if (building_ || clearing_ || view_ == nullptr) return;
  PartsTreeNode* node = NodeOfItem(item);
  PartNodeRecord* part = PartsTreeModel::GetNodePart(node);
  if (PartsTreeModel::GetNodeKind(node) != kPartNode || part == nullptr) return;
  // Type 1 becomes 0 and every other type becomes 1, so a part of type 5 goes to 1 and, toggled
  // again, to 0 rather than back to 5. The node keeps its place in the tree here; RefreshTree
  // files it by the type the workspace reports.
  part->partType = part->partType == 1 ? 0 : 1;
  node->image = part->partType == 1 ? 1 : 2;
  if (HTREEITEM shown = ItemOfNode(node)) (void)SetItemImage(shown, node->image);
  (void)tellParent(kManufacturingMessage, static_cast<WPARAM>(part->partNumber), static_cast<LPARAM>(part->partType));
}

void CPartsTreeCtrl::OnSelectionChanged() {
  // The tree's own passes and the deletion of items can change the selection too. Without these
  // flags such changes would reach the parent as if the user had made them.
  if (building_ || selecting_ || clearing_ || view_ == nullptr) return;
  const PartsTreeNode* node = NodeOfItem(GetSelectedItem());
  if (node == nullptr || node->data == nullptr) return;
  const PartsTreeNodeKind kind = PartsTreeModel::GetNodeKind(node);
  const PartNodeRecord* part = PartsTreeModel::GetNodePart(node);
  if ((kind == kCanvasNode || kind == kPartNode) && part != nullptr) {
    // The node of a deleted part can stay in the tree until the next RefreshTree, so a click on it
    // must not make that part current.
    if (kind == kPartNode && engine::enginePartIsDeleted(workspace(), part->partNumber) != 0) return;
    const int ordinal = kind == kCanvasNode ? 0 : ordinalOf(part->partNumber);
    (void)tellParent(kMakePartCurrentMessage, static_cast<WPARAM>(ordinal), 0);
  }
}

}  // namespace views
