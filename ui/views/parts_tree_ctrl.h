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
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/views/parts_tree.h"

namespace views {

class CCanvasView;

// What the tree tells its parent window, by message number: the ordinal (or
// part number) in the first parameter.
inline constexpr UINT kOpenPartMessage = 28375;
inline constexpr UINT kCanvasDoubleClickMessage = 28379;
inline constexpr UINT kMakePartCurrentMessage = 28380;
inline constexpr UINT kRenamePartMessage = 28381;
inline constexpr UINT kManufacturingMessage = 28392;
inline constexpr UINT kRenameLayoutMessage = 29647;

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
  // The user's selection: the canvas or a part node asks the parent to make
  // its ordinal current (the canvas: 0).
  void OnSelectionChanged();
  // Label editing: only part and layout nodes may be renamed; a part's edit
  // starts from its bare name. The end trims the typed text, ignores an
  // empty one and makes the name unique among the parts (or layouts); the
  // label of a part keeps its copy suffix. Only the tree's records change;
  // the parent is told the ordinal.
  bool BeginLabelEdit(HTREEITEM item);
  std::string LabelEditText(HTREEITEM item) const;
  void EndLabelEdit(HTREEITEM item, const std::string& text);
  // A double click on a part opens it (its ordinal to the parent); on the
  // canvas node it sends the canvas's own message. Nodes never fold open or
  // shut on a double click.
  void OnDoubleClick(HTREEITEM item);
  // The tip of a node: the file name of a part node that is no layout
  // member; false (no tip) for every other node.
  bool ToolTipText(HTREEITEM item, std::string& text) const;
  // A manufacturing part becomes a design part (icon 2), any other part a
  // manufacturing part (icon 1); the parent gets the part number and type.
  void ToggleManufacturing(HTREEITEM item);

 private:
  engine::EngineContext* workspace() const;
  int ordinalOf(int32_t partNumber) const;
  LRESULT tellParent(UINT message, WPARAM wParam, LPARAM lParam);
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
