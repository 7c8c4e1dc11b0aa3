/*
 * Keeps the parts tree in memory and works out unique names for parts and layouts. The insert
 * methods fill a new node with its own copy of the caller's record and hand it to attach, which
 * sets the parent link and gives the parent ownership; they answer null until InsertRoot has made
 * a root. The pointers handed out by inserts and searches are borrowed and die with DeleteNode,
 * ClearTree or the next InsertRoot. The naming functions do not touch the tree: they ask the
 * engine about its live parts.
 */
#include "ui/views/parts_tree.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "frontend/canvas_entries.h"
#include "frontend/canvas_settings_entries.h"
#include "frontend/part_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/canvas_queries.h"

namespace views {

namespace {
constexpr UINT kUnknownBoardText = 23084;
constexpr UINT kHardwareText = 19981;
constexpr UINT kProductsText = 20697;
constexpr UINT kViewsText = 20714;

// The results are positions in kPartsTreeIcons, so 8 stands for 13152 and 10 for 13145. The views
// group has no case of its own and takes the default, as it does in groupText.
int groupIcon(PartsTreeNodeKind kind) {
  switch (kind) {
    case kHardwareGroup: return 8;
    case kProductsGroup: return 10;
    default: return 2;
  }
}

UINT groupText(PartsTreeNodeKind kind) {
  switch (kind) {
    case kHardwareGroup: return kHardwareText;
    case kProductsGroup: return kProductsText;
    default: return kViewsText;
  }
}
}  // namespace

// The layout flag wins over the type. Types 4, 5 and 7 share their icons with layout nodes, the
// hardware group and the products group; an unknown type gets 2.
int PartIconIndex(int partType, bool underLayout) {
  if (underLayout) return 6;
  switch (partType) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 7;
    case 5: return 8;
    case 6: return 9;
    case 7: return 10;
    default: return 2;
  }
}

std::string FormatPartLabel(const std::string& name, int copyCount) {
  if (copyCount < 2) return name;
  return name + " [x" + std::to_string(copyCount) + "]";
}

std::string FormatBoardLabel(const std::string& boardName, const std::string& description) {
  std::string label = boardName;
  if (!description.empty()) label += " (" + description + ")";
  return label.empty() ? LoadResourceString(kUnknownBoardText) : label;
}

// The root starts without a part record, so GetNodePart answers null for it until SetPartItemData
// attaches one with kCanvasNode.
PartsTreeNode* PartsTreeModel::InsertRoot(const std::string& label) {
  ClearTree();
  root_ = std::make_unique<PartsTreeNode>();
  root_->text = label;
  root_->image = 0;
  root_->data = std::make_unique<PartsTreeItemData>();
  root_->data->kind = kCanvasNode;
  return root_.get();
}

// A null node or one without data also answers kCanvasNode, so that answer alone does not prove
// the node is the root.
PartsTreeNodeKind PartsTreeModel::GetNodeKind(const PartsTreeNode* node) {
  return node && node->data ? node->data->kind : kCanvasNode;
}

PartNodeRecord* PartsTreeModel::GetNodePart(const PartsTreeNode* node) {
  if (!node || !node->data || (node->data->kind != kCanvasNode && node->data->kind != kPartNode)) return nullptr;
  return node->data->part.get();
}

engine::BoardRecord* PartsTreeModel::GetNodeBoard(const PartsTreeNode* node) {
  return node && node->data && node->data->kind == kBoardNode ? node->data->board.get() : nullptr;
}

LayoutNodeRecord* PartsTreeModel::GetNodeLayout(const PartsTreeNode* node) {
  return node && node->data && node->data->kind == kLayoutNode ? node->data->layout.get() : nullptr;
}

PartsTreeNode* PartsTreeModel::findRootChild(PartsTreeNodeKind kind) const {
  if (!root_) return nullptr;
  for (const auto& child : root_->children)
    if (GetNodeKind(child.get()) == kind) return child.get();
  return nullptr;
}

PartsTreeNode* PartsTreeModel::FindBoardNode(const engine::BoardRecord* board) const {
  if (!root_ || !board) return nullptr;
  for (const auto& child : root_->children) {
    const engine::BoardRecord* own = GetNodeBoard(child.get());
    if (own && IsSameBoard(*own, *board)) return child.get();
  }
  return nullptr;
}

// Looks exactly two levels down: a layout attached straight to the root, or deeper than a board's
// own children, is not found.
PartsTreeNode* PartsTreeModel::FindLayoutNodeByName(const std::string& name) const {
  if (!root_ || name.empty()) return nullptr;
  for (const auto& board : root_->children) {
    if (GetNodeKind(board.get()) != kBoardNode) continue;
    for (const auto& child : board->children) {
      const LayoutNodeRecord* layout = GetNodeLayout(child.get());
      if (layout && !layout->name.empty() && layout->name == name) return child.get();
    }
  }
  return nullptr;
}

// Start itself is not compared, and the children of a part node are not searched. Children that
// report kCanvasNode, which includes nodes without data, are passed over.
PartsTreeNode* PartsTreeModel::FindPartNode(const PartsTreeNode* start, int32_t partNumber) {
  if (!start) return nullptr;
  for (const auto& child : start->children) {
    const PartsTreeNodeKind kind = GetNodeKind(child.get());
    if (kind == kPartNode) {
      const PartNodeRecord* part = GetNodePart(child.get());
      if (part && part->partNumber == partNumber) return child.get();
    } else if (kind != kCanvasNode) {
      if (PartsTreeNode* found = FindPartNode(child.get(), partNumber)) return found;
    }
  }
  return nullptr;
}

// With three children, position 1 inserts before the second, while -1, 3 or 7 appends. Growing the
// list moves only the owning pointers, so node addresses held elsewhere stay valid.
PartsTreeNode* PartsTreeModel::attach(PartsTreeNode* parent, std::unique_ptr<PartsTreeNode> node, int position) {
  node->parent = parent;
  // Taken before the move, which leaves node empty.
  PartsTreeNode* raw = node.get();
  auto& list = parent->children;
  if (position < 0 || position >= static_cast<int>(list.size())) list.push_back(std::move(node));
  else list.insert(list.begin() + position, std::move(node));
  return raw;
}

PartsTreeNode* PartsTreeModel::InsertGroup(PartsTreeNodeKind kind, PartsTreeNode* parent) {
  if (!root_) return nullptr;
  auto node = std::make_unique<PartsTreeNode>();
  node->text = LoadResourceString(groupText(kind));
  node->image = groupIcon(kind);
  node->data = std::make_unique<PartsTreeItemData>();
  node->data->kind = kind;
  return attach(parent ? parent : root_.get(), std::move(node), -1);
}

PartsTreeNode* PartsTreeModel::InsertBoardNode(const engine::BoardRecord& board, PartsTreeNode* parent, int position) {
  if (!root_) return nullptr;
  auto node = std::make_unique<PartsTreeNode>();
  node->text = FormatBoardLabel(board.code, board.description);
  node->image = 5;
  node->data = std::make_unique<PartsTreeItemData>();
  node->data->kind = kBoardNode;
  node->data->board = std::make_unique<engine::BoardRecord>(board);
  return attach(parent ? parent : root_.get(), std::move(node), position);
}

PartsTreeNode* PartsTreeModel::InsertBoardNodeInOrder(const engine::BoardRecord* board) {
  if (!root_ || !board) return nullptr;
  const auto& list = root_->children;
  // Keeps the boards together ahead of the groups: with two boards and then the hardware group the
  // index is 2, and the new board lands before the group. If all children are boards the index
  // equals their number and attach appends.
  const auto firstOther = std::find_if(list.begin(), list.end(),
                                       [](const auto& child) { return GetNodeKind(child.get()) != kBoardNode; });
  return InsertBoardNode(*board, root_.get(), static_cast<int>(firstOther - list.begin()));
}

// Replaces the whole item data, so pointers got earlier from GetNodePart for this node become
// invalid. Text and icon stay as they were, and any kind but kCanvasNode is stored as kPartNode.
void PartsTreeModel::SetPartItemData(PartsTreeNode* node, PartsTreeNodeKind kind, const PartNodeRecord& record) {
  if (!node) return;
  node->data = std::make_unique<PartsTreeItemData>();
  node->data->kind = kind == kCanvasNode ? kCanvasNode : kPartNode;
  node->data->part = std::make_unique<PartNodeRecord>(record);
}

PartsTreeNode* PartsTreeModel::InsertPartNode(PartsTreeNode* parent, const PartNodeRecord& record, bool underLayout,
                                              int position) {
  if (!root_) return nullptr;
  auto node = std::make_unique<PartsTreeNode>();
  node->text = FormatPartLabel(record.name, record.copyCount);
  node->image = PartIconIndex(record.partType, underLayout);
  PartNodeRecord own = record;
  // Changes the node's copy only; the caller's record keeps its type. The icon was already chosen
  // from the flag, giving 6 where type 4 alone would give 7.
  if (underLayout) own.partType = 4;
  SetPartItemData(node.get(), kPartNode, own);
  return attach(parent ? parent : root_.get(), std::move(node), position);
}

PartsTreeNode* PartsTreeModel::InsertLayoutNode(PartsTreeNode* parent, const LayoutNodeRecord& record) {
  if (!root_) return nullptr;
  auto node = std::make_unique<PartsTreeNode>();
  node->text = record.name;
  node->image = 7;
  node->data = std::make_unique<PartsTreeItemData>();
  node->data->kind = kLayoutNode;
  node->data->layout = std::make_unique<LayoutNodeRecord>(record);
  ++layoutCounter_;
  return attach(parent ? parent : root_.get(), std::move(node), -1);
}

void PartsTreeModel::DeleteNode(PartsTreeNode* node) {
  if (node == nullptr) return;
  if (node == root_.get() || node->parent == nullptr) {
    ClearTree();
    return;
  }
  // The kind has to be read before the erase below, which frees the node and everything under it.
  if (GetNodeKind(node) == kLayoutNode && layoutCounter_ > 0) --layoutCounter_;
  auto& list = node->parent->children;
  const auto at = std::find_if(list.begin(), list.end(), [node](const auto& child) { return child.get() == node; });
  if (at != list.end()) list.erase(at);
}

void PartsTreeModel::ClearTree() {
  root_.reset();
  layoutCounter_ = 0;
}

std::string GetCopyCountText(engine::EngineContext* workspace, int32_t partNumber) {
  if (workspace == nullptr || partNumber <= 0) return {};
  std::string text = engine::engineGetPartCopyCountText(workspace, partNumber);
  // One letter anywhere keeps the text: "N+1" stays, "2*3" is emptied. The unsigned char parameter
  // matters because isalpha is undefined for negative values other than EOF.
  const bool names = std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
  if (!names) text.clear();
  return text;
}

namespace {

// The proposed name, with "(2)", "(3)"... appended while a live part other
// than the one to skip takes the candidate.
template <typename Takes>
std::string uniqueName(engine::EngineContext* workspace, int skipOrdinal, const std::string& proposed, Takes takes) {
  int current = 0;
  const int count = engine::engineCountLiveParts(workspace, &current);
  std::string candidate = proposed;
  int suffix = 2;
  for (int ordinal = 1; ordinal <= count; ++ordinal) {
    // Skipping a part's own ordinal lets it keep its present name; 0 skips none, as ordinals start
    // at 1.
    if (ordinal == skipOrdinal || !takes(ordinal, candidate)) continue;
    // The suffix goes on the proposed name, not on the last candidate. With parts "Side(2)" and
    // "Side", proposing "Side" clashes at ordinal 2 and becomes "Side(2)"; the new scan clashes at
    // ordinal 1 and gives "Side(3)", which is free. Without starting over, the first clash with
    // "Side(2)" would be missed. The suffix rises each time, so the finite set of parts runs out
    // of clashes.
    candidate = proposed + "(" + std::to_string(suffix++) + ")";
    ordinal = 0;  // scan again from the first part
  }
  return candidate;
}

}  // namespace

std::string MakeUniquePartName(documents::CQNDoc* document, int skipOrdinal, const std::string& proposed) {
  if (document == nullptr) return proposed;
  engine::EngineContext* workspace = &document->workspace;
  return uniqueName(workspace, skipOrdinal, proposed, [&](int ordinal, const std::string& candidate) {
    return GetPartName(workspace, ordinal) == candidate;
  });
}

std::string MakeUniqueLayoutName(documents::CQNDoc* document, int skipOrdinal, const std::string& proposed) {
  if (document == nullptr || !documents::IsPartsLayoutWorkspace(&document->workspace)) return proposed;
  engine::EngineContext* workspace = &document->workspace;
  return uniqueName(workspace, skipOrdinal, proposed, [&](int ordinal, const std::string& candidate) {
    // Only parts of type 4 with something on their sheets can block a name, and the sheet count is
    // asked for no other type. A name the engine cannot supply counts as not taken.
    if (GetCanvasPartType(workspace, ordinal) != 4 || engine::engineLayoutSheetParts(workspace, ordinal) <= 0)
      return false;
    std::string name;
    return engine::engineGetPartLayoutName(workspace, ordinal, &name) && name == candidate;
  });
}

}  // namespace views
