#pragma once
// CPartsTreeCtrl: the tree control of the canvas control bar. It fills its
// parts tree model (parts_tree.h) from the canvas workspace of its view in
// one pass (BuildTree), brings it up to date in place afterwards
// (RefreshTree) so that expanded nodes survive edits of the canvas, and
// shows the model in the window's tree items, one item per node, with the
// model's icon indices into the tree's image list (kPartsTreeIcons).
//
// The lists below take a workspace and answer ordinals (the position among
// the undeleted parts); node records hold part numbers. A selection the
// user makes on a part node makes that part current in the view; the
// selections the passes make themselves do not. Everything runs on the
// user-interface thread; the control does not own its view.
#include <map>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/views/parts_tree.h"

namespace views {

class CCanvasView;

// Each list is emptied first and answers its size; 0 for a null workspace.
// The ordinals 1..live parts whose part type is the type, ascending.
int ListPartsOfType(engine::EngineContext* workspace, int type, std::vector<int>& list);
// The ordinals of type 0 whose part has 3D views.
int ListViewParts(engine::EngineContext* workspace, std::vector<int>& list);
// The ordinals of type 4 with at least one part on their sheets.
int ListLayoutParts(engine::EngineContext* workspace, std::vector<int>& list);
// The boards of the parts of type 1 or 4, each board once (IsSameBoard), in
// ordinal order.
int ListDistinctBoards(engine::EngineContext* workspace, std::vector<engine::BoardRecord>& list);
// ListDistinctBoards, then the canvas's own board unless already listed.
int ListBoardsWithCanvas(engine::EngineContext* workspace, std::vector<engine::BoardRecord>& list);

class CPartsTreeCtrl : public CTreeCtrl {
  DECLARE_DYNAMIC(CPartsTreeCtrl)
 public:
  CPartsTreeCtrl() = default;
  CPartsTreeCtrl(const CPartsTreeCtrl&) = delete;
  CPartsTreeCtrl& operator=(const CPartsTreeCtrl&) = delete;

  const PartsTreeModel& Model() const { return model_; }
  CCanvasView* GetView() const { return view_; }
  void SetView(CCanvasView* view) { view_ = view; }
  bool IsBuilding() const { return building_; }
  bool IsSelecting() const { return selecting_; }

  // Deletes every node and item (the clearing flag is set meanwhile).
  void ClearTree();
  // Fills the empty tree from the view's workspace: the bold canvas node,
  // board nodes, the hardware, products and views groups, the other parts
  // in ordinal order, then the layouts; the current part's node selected.
  void BuildTree(CCanvasView* view);
  // Brings the filled tree up to date with the workspace (builds it when it
  // has no root): part nodes replaced, stale board, group and layout nodes
  // removed, new ones inserted in order.
  void RefreshTree();
  // Removes the childless part nodes of deleted parts below the node.
  void RemoveDeletedPartNodes(PartsTreeNode* node);
  // Selects the node of the part with the ordinal (the root for 0);
  // nothing while a pass runs or when the part has no node.
  void SelectPartNode(int ordinal);
  // Re-expands the nodes the records name (kinds 0, 2, 3, 4, 6 and 7).
  void RestoreExpansion(const std::vector<const PartsTreeItemData*>& expanded);

  // The model node an item shows, and the item of a node (null for none).
  PartsTreeNode* NodeOfItem(HTREEITEM item) const;
  HTREEITEM ItemOfNode(const PartsTreeNode* node) const;
  // The node's label made again from its part record (FormatPartLabel).
  void RelabelNode(PartsTreeNode* node);
  // The user's selection: a part node makes its part current in the view.
  void OnSelectionChanged();

 private:
  engine::EngineContext* workspace() const;
  PartNodeRecord readPart(int ordinal, int partType) const;
  void addBoardNodes();
  void addGroupPart(PartsTreeNode* group, int ordinal, int partType);
  void addPartNode(int ordinal);
  void addPartNodeInOrder(int ordinal);
  void addLayoutNode(int ordinal);
  void addLayoutMembers(PartsTreeNode* layout, int ordinal);
  void refreshRoot();
  void refreshBoards();
  void refreshLayouts();
  PartsTreeNode* groupOrNew(PartsTreeNodeKind kind);
  // The tree items made anew from the model, keeping the expanded nodes.
  void showModel();
  void addItems(const PartsTreeNode* node, HTREEITEM parent);
  void selectNode(const PartsTreeNode* node);
  void selectCurrentPart();

  PartsTreeModel model_;
  CCanvasView* view_ = nullptr;
  bool building_ = false;
  bool selecting_ = false;
  bool clearing_ = false;
  std::map<const PartsTreeNode*, HTREEITEM> items_;
};

}  // namespace views
