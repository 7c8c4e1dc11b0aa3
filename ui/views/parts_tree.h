#pragma once
// The parts tree of a canvas: one node for the canvas, with board nodes
// (each holding its parts and layouts), layout nodes, the hardware, products
// and views groups, and a node for every part. Every node owns its item data
// (kind and the record of its part, board or layout) from insertion to
// deletion; the tree owns its nodes.
//
// Node records hold part numbers (the index in the parts table, 1 to
// "STDR.NPARTS"); the engine's part queries take ordinals (the position
// among the undeleted parts), and the two are never mixed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/layers/board_record.h"

namespace documents {
class CQNDoc;
}

namespace engine {
struct EngineContext;
}

namespace views {

enum PartsTreeNodeKind : int32_t {
  kCanvasNode = 0,
  kPartNode = 1,
  kBoardNode = 2,
  kLayoutNode = 3,
  kHardwareGroup = 4,
  kProductsGroup = 6,
  kViewsGroup = 7,
};

// The icons of the tree, by their index in its image list (the order is
// fixed: other commands use indices 1 and 2).
inline constexpr int kPartsTreeIcons[] = {140, 13159, 13160, 13161, 13162, 13163, 13164, 13165, 13152, 13166, 13145};
// The icon index of a part of the type; under a layout node every part
// shows the layout-entry icon (6).
int PartIconIndex(int partType, bool underLayout);

struct PartNodeRecord {
  std::string name;
  int32_t partNumber = 0;
  std::string fileName;
  std::string boardName;
  std::string boardDescription;
  int32_t partType = 1;
  int32_t copyCount = 1;
  std::string copyCountText;
};

struct LayoutNodeRecord {
  std::string name;
  bool shown = true;
  int32_t partNumber = 0;
};

struct PartsTreeItemData {
  PartsTreeNodeKind kind = kCanvasNode;
  std::unique_ptr<engine::BoardRecord> board;
  std::unique_ptr<PartNodeRecord> part;
  std::unique_ptr<LayoutNodeRecord> layout;
};

struct PartsTreeNode {
  PartsTreeNode() = default;
  PartsTreeNode(const PartsTreeNode&) = delete;
  PartsTreeNode& operator=(const PartsTreeNode&) = delete;
  std::string text;
  int image = 0;
  std::unique_ptr<PartsTreeItemData> data;
  PartsTreeNode* parent = nullptr;
  std::vector<std::unique_ptr<PartsTreeNode>> children;
};

// "%s [x%d]" for a copy count of 2 or more, else the name.
std::string FormatPartLabel(const std::string& name, int copyCount);
// The board code, then " (" description ")" when there is one; string 23084
// when both are empty.
std::string FormatBoardLabel(const std::string& boardName, const std::string& description);

class PartsTreeModel {
 public:
  PartsTreeModel() = default;
  PartsTreeModel(const PartsTreeModel&) = delete;
  PartsTreeModel& operator=(const PartsTreeModel&) = delete;

  PartsTreeNode* Root() const { return root_.get(); }
  // Makes the canvas node (dropping every node there was).
  PartsTreeNode* InsertRoot(const std::string& label);

  static PartsTreeNodeKind GetNodeKind(const PartsTreeNode* node);
  static PartNodeRecord* GetNodePart(const PartsTreeNode* node);
  static engine::BoardRecord* GetNodeBoard(const PartsTreeNode* node);
  static LayoutNodeRecord* GetNodeLayout(const PartsTreeNode* node);

  PartsTreeNode* FindViewsGroup() const { return findRootChild(kViewsGroup); }
  PartsTreeNode* FindHardwareGroup() const { return findRootChild(kHardwareGroup); }
  PartsTreeNode* FindProductsGroup() const { return findRootChild(kProductsGroup); }
  // The root's first board node of the same board (IsSameBoard).
  PartsTreeNode* FindBoardNode(const engine::BoardRecord* board) const;
  // The first layout node with the (non-empty) name under a board node.
  PartsTreeNode* FindLayoutNodeByName(const std::string& name) const;
  // Depth first below start: the part node of the part number; group,
  // board and layout nodes are searched before their next sibling.
  static PartsTreeNode* FindPartNode(const PartsTreeNode* start, int32_t partNumber);

  // The group node last under the parent (the root when null); null
  // without a root.
  PartsTreeNode* InsertGroup(PartsTreeNodeKind kind, PartsTreeNode* parent);
  // The board node under the parent at a position (-1 last).
  PartsTreeNode* InsertBoardNode(const engine::BoardRecord& board, PartsTreeNode* parent, int position);
  // The board node before the root's first child that is not a board node
  // (last when every child is one); null without a root.
  PartsTreeNode* InsertBoardNodeInOrder(const engine::BoardRecord* board);
  // A part node (kind 1) under the parent with its record, at a position
  // among the parent's children (-1 last).
  PartsTreeNode* InsertPartNode(PartsTreeNode* parent, const PartNodeRecord& record, bool underLayout,
                                int position = -1);
  // A layout node last under the parent; the layout counter counts it.
  PartsTreeNode* InsertLayoutNode(PartsTreeNode* parent, const LayoutNodeRecord& record);
  // Attaches a part record of the kind (1, or 0 for the canvas node).
  static void SetPartItemData(PartsTreeNode* node, PartsTreeNodeKind kind, const PartNodeRecord& record);

  // Deletes the node with everything below it (the root: the whole tree);
  // the layout counter counts a deleted layout node off.
  void DeleteNode(PartsTreeNode* node);
  // Deletes every node; the layout counter starts again.
  void ClearTree();
  int LayoutCount() const { return layoutCounter_; }

 private:
  PartsTreeNode* findRootChild(PartsTreeNodeKind kind) const;
  PartsTreeNode* attach(PartsTreeNode* parent, std::unique_ptr<PartsTreeNode> node, int position);

  std::unique_ptr<PartsTreeNode> root_;
  int layoutCounter_ = 0;
};

// The copy-count text of the part ("STDR.P%d.NCOPY$"), emptied when it
// holds no name (no letter: a plain number or arithmetic on numbers); empty
// without a workspace or for a part number below 1.
std::string GetCopyCountText(engine::EngineContext* workspace, int32_t partNumber);
// The proposed part name, or with "(2)", "(3)"... appended when another
// live part (not the ordinal to skip) has that name.
std::string MakeUniquePartName(documents::CQNDoc* document, int skipOrdinal, const std::string& proposed);
// The same over the layout names of the layout parts with at least one part
// on their sheets; the proposed name as it is for a null document or a
// workspace that is no parts layout.
std::string MakeUniqueLayoutName(documents::CQNDoc* document, int skipOrdinal, const std::string& proposed);

}  // namespace views
