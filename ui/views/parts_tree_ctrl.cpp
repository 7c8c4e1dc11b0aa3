/*
 * Keeps a model of the canvas's parts in step with the workspace and mirrors it into tree items.
 * The list functions sort ordinals by part type, and BuildTree or RefreshTree turns them into
 * model nodes. showModel then recreates the items and fills items_, which leads from node to item,
 * while each item's data holds the node pointer for the way back. Selecting and expanding work
 * through items_, so they have to follow showModel. The building_, selecting_ and clearing_ flags
 * mute the user handlers while the tree changes itself.
 */
#include "ui/views/parts_tree_ctrl.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "frontend/canvas_entries.h"
#include "frontend/canvas_settings_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/part_entries.h"
#include "pal/qt_wnd/icon_resources.h"
#include "ui/app/ui_helpers.h"
#include "ui/views/canvas_queries.h"
#include "ui/views/canvas_view.h"

namespace views {

namespace {
// String resource ids: the first labels the root when the document has no display name, the second
// is the word before the number in the name given to an unnamed layout.
constexpr UINT kNoNameText = 24871;
constexpr UINT kLayoutText = 19807;
// The display name of a document: its full name without the extension.
constexpr int kNameWithoutExtension = 2;

// Without a workspace both the count and the current ordinal come out as 0, so callers can loop
// from 1 to the count without a check of their own.
int liveParts(engine::EngineContext* workspace, int* current = nullptr) {
  int currentOrdinal = 0;
  const int count = workspace ? engine::engineCountLiveParts(workspace, &currentOrdinal) : 0;
  if (current != nullptr) *current = currentOrdinal;
  return count;
}

// Ordinal 0 asks for the board of the canvas itself, as BuildTree, refreshRoot and
// ListBoardsWithCanvas do. The answer of the engine call is dropped, so a board it does not fill
// stays as constructed.
engine::BoardRecord boardOf(engine::EngineContext* workspace, int ordinal) {
  engine::BoardRecord board;
  (void)engine::engineGetPartBoard(workspace, ordinal, &board);
  return board;
}

int partViewCount(engine::EngineContext* workspace, int partNumber) {
  return engine::enginePartViewCount(workspace, partNumber);
}

bool listsBoard(const std::vector<engine::BoardRecord>& list, const engine::BoardRecord& board) {
  return std::any_of(list.begin(), list.end(), [&board](const auto& b) { return IsSameBoard(b, board); });
}
}  // namespace

// Ordinals start at 1, hence the loop bounds. They shift when a part is deleted, so a list should
// be used at once and not kept across edits.
int ListPartsOfType(engine::EngineContext* workspace, int type, std::vector<int>& list) {
  list.clear();
  const int count = liveParts(workspace);
  for (int ordinal = 1; ordinal <= count; ++ordinal)
    if (GetCanvasPartType(workspace, ordinal) == type) list.push_back(ordinal);
  return static_cast<int>(list.size());
}

int ListViewParts(engine::EngineContext* workspace, std::vector<int>& list) {
  std::vector<int> plain;
  (void)ListPartsOfType(workspace, 0, plain);
  list.clear();
  // Views are counted by part number, so each ordinal is translated first. A part of type 0
  // without views is left out here and gets an ordinary node from addPartNode instead.
  for (int ordinal : plain)
    if (partViewCount(workspace, engine::enginePartNumberOfOrdinal(workspace, ordinal)) > 0) list.push_back(ordinal);
  return static_cast<int>(list.size());
}

int ListLayoutParts(engine::EngineContext* workspace, std::vector<int>& list) {
  std::vector<int> layouts;
  (void)ListPartsOfType(workspace, 4, layouts);
  list.clear();
  // Called without a vector, engineLayoutSheetParts is used just for its count. A part of type 4
  // with empty sheets is left out and so gets no layout node.
  for (int ordinal : layouts)
    if (engine::engineLayoutSheetParts(workspace, ordinal) > 0) list.push_back(ordinal);
  return static_cast<int>(list.size());
}

// Keeps the first appearance of each board: parts on boards A, B, A give A, B. Type 4 counts as
// well as type 1, so a board used only by a layout still gets a node for addLayoutNode to find.
int ListDistinctBoards(engine::EngineContext* workspace, std::vector<engine::BoardRecord>& list) {
  list.clear();
  const int count = liveParts(workspace);
  for (int ordinal = 1; ordinal <= count; ++ordinal) {
    const int type = GetCanvasPartType(workspace, ordinal);
    if (type != 1 && type != 4) continue;
    engine::BoardRecord board = boardOf(workspace, ordinal);
    if (!listsBoard(list, board)) list.push_back(std::move(board));
  }
  return static_cast<int>(list.size());
}

int ListBoardsWithCanvas(engine::EngineContext* workspace, std::vector<engine::BoardRecord>& list) {
  (void)ListDistinctBoards(workspace, list);
  // ListDistinctBoards has already emptied the list at this point, so a null workspace leaves it
  // empty.
  if (workspace == nullptr) return 0;
  engine::BoardRecord own = boardOf(workspace, 0);
  if (!listsBoard(list, own)) list.push_back(std::move(own));
  return static_cast<int>(list.size());
}

IMPLEMENT_DYNAMIC(CPartsTreeCtrl, CTreeCtrl)

engine::EngineContext* CPartsTreeCtrl::workspace() const { return view_ ? view_->GetWorkspace() : nullptr; }

// The pointer was stored by addItems and is good only while the model keeps that node. Once a node
// is deleted, its item must not be asked for it until showModel has run.
PartsTreeNode* CPartsTreeCtrl::NodeOfItem(HTREEITEM item) const {
  if (item == nullptr) return nullptr;
  return reinterpret_cast<PartsTreeNode*>(GetItemData(item));
}

// A null node is never a key of items_, so it finds no item; selectNode and RestoreExpansion count
// on this for nodes they did not find.
HTREEITEM CPartsTreeCtrl::ItemOfNode(const PartsTreeNode* node) const {
  const auto at = items_.find(node);
  return at == items_.end() ? nullptr : at->second;
}

// The items go before the model nodes their data points to, so no item outlives its node. The flag
// mutes selection changes caused by the deletion.
void CPartsTreeCtrl::ClearTree() {
  clearing_ = true;
  items_.clear();
  (void)DeleteAllItems();
  model_.ClearTree();
  clearing_ = false;
}

// Needs view_ to be set, as it is used without a check. The record keeps the part number because
// ordinals move when parts are deleted. GetCopyCountText takes that number, while the other calls
// take the ordinal. The type is the caller's choice, so addLayoutMembers can pass 4 for any part.
PartNodeRecord CPartsTreeCtrl::readPart(int ordinal, int partType) const {
  engine::EngineContext* ws = workspace();
  PartNodeRecord record;
  GetPartNameAndFile(view_->GetQNDocument(), ordinal, record.name, record.fileName);
  const engine::BoardRecord board = boardOf(ws, ordinal);
  record.boardName = board.code;
  record.boardDescription = board.description;
  record.partNumber = engine::enginePartNumberOfOrdinal(ws, ordinal);
  record.partType = partType;
  record.copyCount = engine::engineGetPartCopyCount(ws, ordinal);
  record.copyCountText = GetCopyCountText(ws, record.partNumber);
  return record;
}

void CPartsTreeCtrl::addBoardNodes() {
  std::vector<engine::BoardRecord> boards;
  (void)ListDistinctBoards(workspace(), boards);
  for (const auto& board : boards) (void)model_.InsertBoardNode(board, model_.Root(), -1);
}

void CPartsTreeCtrl::addGroupPart(PartsTreeNode* group, int ordinal, int partType) {
  if (ordinal <= 0 || group == nullptr) return;
  PartNodeRecord record = readPart(ordinal, partType);
  record.boardName.clear();
  record.boardDescription.clear();
  record.copyCountText.clear();
  (void)model_.InsertPartNode(group, record, false);
}

// Takes the parts the other passes of BuildTree leave over. Types 5 and 7 and type 0 with views
// already have group nodes, and type 4 belongs to the layout pass, so handling them here would
// list them twice. Type 1 goes below its board, which addBoardNodes must have inserted before;
// when no board node is found, the root takes the part.
void CPartsTreeCtrl::addPartNode(int ordinal) {
  if (model_.Root() == nullptr || view_->GetQNDocument() == nullptr) return;
  engine::EngineContext* ws = workspace();
  const int type = GetCanvasPartType(ws, ordinal);
  if (type == 4 || type == 5 || type == 7) return;
  if (type == 0 && partViewCount(ws, engine::enginePartNumberOfOrdinal(ws, ordinal)) > 0) return;
  const PartNodeRecord record = readPart(ordinal, type);
  PartsTreeNode* parent = nullptr;
  if (type == 1) {
    engine::BoardRecord board{};
    board.code = record.boardName;
    board.description = record.boardDescription;
    parent = model_.FindBoardNode(&board);
  }
  (void)model_.InsertPartNode(parent ? parent : model_.Root(), record, false);
}

// The group is created on first use, so callers ask for it again for each part and find the one
// made before. If it can't be inserted, the parts go directly below the root.
PartsTreeNode* CPartsTreeCtrl::groupOrNew(PartsTreeNodeKind kind) {
  PartsTreeNode* group = kind == kHardwareGroup   ? model_.FindHardwareGroup()
                         : kind == kProductsGroup ? model_.FindProductsGroup()
                                                  : model_.FindViewsGroup();
  if (group == nullptr) group = model_.InsertGroup(kind, nullptr);
  return group ? group : model_.Root();
}

// Files one part into a tree that already has nodes, creating the board or group it needs. Type 4
// is left to refreshLayouts. The caller has to remove the part's old node first, or the part would
// appear twice.
void CPartsTreeCtrl::addPartNodeInOrder(int ordinal) {
  if (view_ == nullptr || model_.Root() == nullptr) return;
  engine::EngineContext* ws = workspace();
  const int type = GetCanvasPartType(ws, ordinal);
  if (type == 4) return;
  PartNodeRecord record = readPart(ordinal, type);
  PartsTreeNode* parent = model_.Root();
  if (type == 1) {
    engine::BoardRecord board{};
    board.code = record.boardName;
    board.description = record.boardDescription;
    parent = model_.FindBoardNode(&board);
    if (parent == nullptr) parent = model_.InsertBoardNodeInOrder(&board);
    if (parent == nullptr) parent = model_.Root();
  } else if (type == 5) {
    parent = groupOrNew(kHardwareGroup);
  } else if (type == 7) {
    parent = groupOrNew(kProductsGroup);
  } else if (type == 0 && partViewCount(ws, record.partNumber) >= 1) {
    parent = groupOrNew(kViewsGroup);
  }
  // Before the first part node of a higher part number or the first layout
  // node: part nodes stay in part-number order, ahead of the layouts.
  const auto& children = parent->children;
  // With part nodes 2, 5 and 9 followed by a layout, part 7 lands at index 2, before 9, and part
  // 12 at index 3, before the layout. Board and group nodes match neither test and are passed
  // over. When nothing matches, the position is -1 and the node goes last.
  const auto before = std::find_if(children.begin(), children.end(), [&record](const auto& child) {
    const PartsTreeNodeKind kind = PartsTreeModel::GetNodeKind(child.get());
    const PartNodeRecord* part = PartsTreeModel::GetNodePart(child.get());
    return kind == kLayoutNode || (kind == kPartNode && part != nullptr && part->partNumber > record.partNumber);
  });
  const int position = before == children.end() ? -1 : static_cast<int>(before - children.begin());
  (void)model_.InsertPartNode(parent, record, false, position);
}

void CPartsTreeCtrl::addLayoutNode(int ordinal) {
  if (view_ == nullptr || model_.Root() == nullptr || ordinal < 1) return;
  engine::EngineContext* ws = workspace();
  const engine::BoardRecord board = boardOf(ws, ordinal);
  PartsTreeNode* parent = model_.FindBoardNode(&board);
  std::string name;
  (void)engine::engineGetPartLayoutName(ws, ordinal, &name);
  // An unnamed layout is numbered by the layouts already in the model: with two there, the number
  // is 3. With a document the name is made unique and written back to the workspace, so the next
  // refreshLayouts finds this node by name instead of adding another.
  if (name.empty()) {
    name = LoadResourceString(kLayoutText) + " " + std::to_string(model_.LayoutCount() + 1);
    if (documents::CQNDoc* document = view_->GetQNDocument()) {
      name = MakeUniqueLayoutName(document, ordinal, name);
      (void)engine::engineSetPartLayoutName(ws, ordinal, name);
    }
  }
  LayoutNodeRecord record;
  record.name = name;
  record.shown = engine::engineLayoutShown(ws, ordinal);
  record.partNumber = engine::enginePartNumberOfOrdinal(ws, ordinal);
  if (PartsTreeNode* node = model_.InsertLayoutNode(parent ? parent : model_.Root(), record))
    addLayoutMembers(node, ordinal);
}

void CPartsTreeCtrl::addLayoutMembers(PartsTreeNode* layout, int ordinal) {
  std::vector<int32_t> members;
  (void)engine::engineLayoutSheetParts(workspace(), ordinal, &members);
  // The members are ordinals, as readPart expects. Each is recorded with type 4 whatever its own
  // type is, which tells it apart from the same part's ordinary node.
  for (int member : members) {
    PartNodeRecord record = readPart(member, 4);
    record.copyCountText.clear();
    (void)model_.InsertPartNode(layout, record, true);
  }
}

void CPartsTreeCtrl::BuildTree(CCanvasView* view) {
  if (clearing_ || view == nullptr) return;
  view_ = view;
  // Both flags stay set until the end, so the selection made by selectCurrentPart is not reported
  // to the parent as the user's.
  building_ = selecting_ = true;
  documents::CQNDoc* document = view->GetQNDocument();
  engine::EngineContext* ws = workspace();
  if (document != nullptr) {
    std::string label = document->GetDisplayName(kNameWithoutExtension);
    // The root needs some label: if the substitute text is empty too, nothing is built and the
    // model stays without a root, so a later RefreshTree tries BuildTree again.
    if (label.empty()) label = LoadResourceString(kNoNameText);
    if (!label.empty()) {
      std::vector<HICON> icons;
      for (int id : kPartsTreeIcons) icons.push_back(pal::LoadIconResource(static_cast<UINT>(id)));
      SetImageList(icons);
      PartsTreeNode* root = model_.InsertRoot(label);
      PartNodeRecord own;
      own.name = label;
      own.fileName = document->GetPathName();
      const engine::BoardRecord board = boardOf(ws, 0);
      own.boardName = board.code;
      own.boardDescription = board.description;
      // The canvas node gets a part record of its own; OnSelectionChanged ignores a canvas node
      // without one, and refreshRoot returns early.
      PartsTreeModel::SetPartItemData(root, kCanvasNode, own);
      int current = 0;
      const int count = liveParts(ws, &current);
      if (count >= 1) {
        // Boards come first because addPartNode and addLayoutNode look them up, and layouts come
        // last so that they stand behind the parts below the same parent.
        addBoardNodes();
        std::vector<int> list;
        if (ListPartsOfType(ws, 5, list) > 0)
          for (int ordinal : list) addGroupPart(groupOrNew(kHardwareGroup), ordinal, 5);
        if (ListPartsOfType(ws, 7, list) > 0)
          for (int ordinal : list) addGroupPart(groupOrNew(kProductsGroup), ordinal, 7);
        if (ListViewParts(ws, list) > 0)
          for (int ordinal : list) addGroupPart(groupOrNew(kViewsGroup), ordinal, 0);
        for (int ordinal = 1; ordinal <= count; ++ordinal) addPartNode(ordinal);
        (void)ListLayoutParts(ws, list);
        for (int ordinal : list) addLayoutNode(ordinal);
      }
      // The items exist only from here on, so the root can't be expanded or a part selected any
      // earlier.
      showModel();
      if (HTREEITEM rootItem = ItemOfNode(root)) (void)Expand(rootItem, TVE_EXPAND);
      selectCurrentPart();
    }
  }
  building_ = selecting_ = false;
}

// Changes the root in place rather than replacing it, so its pointer stays the same and showModel
// can keep it expanded. RefreshTree has already checked the document used here.
void CPartsTreeCtrl::refreshRoot() {
  PartsTreeNode* root = model_.Root();
  PartNodeRecord* own = PartsTreeModel::GetNodePart(root);
  if (PartsTreeModel::GetNodeKind(root) != kCanvasNode || own == nullptr) return;
  documents::CQNDoc* document = view_->GetQNDocument();
  const std::string label = document->GetDisplayName(kNameWithoutExtension);
  if (own->name != label) own->name = root->text = label;
  own->partNumber = 0;
  own->fileName = document->GetPathName();
  const engine::BoardRecord board = boardOf(workspace(), 0);
  own->boardName = board.code;
  own->boardDescription = board.description;
  own->partType = 1;
  own->copyCount = 1;
}

void CPartsTreeCtrl::refreshBoards() {
  std::vector<engine::BoardRecord> boards;
  (void)ListDistinctBoards(workspace(), boards);
  for (const auto& board : boards)
    if (model_.FindBoardNode(&board) == nullptr) (void)model_.InsertBoardNodeInOrder(&board);
  // Stale nodes are gathered first and deleted afterwards, since deleting inside the loop would
  // change the children being walked. A board node takes its children with it; the later steps of
  // RefreshTree insert the live parts and layouts again.
  std::vector<PartsTreeNode*> stale;
  for (const auto& child : model_.Root()->children) {
    if (PartsTreeModel::GetNodeKind(child.get()) != kBoardNode) continue;
    const engine::BoardRecord* board = PartsTreeModel::GetNodeBoard(child.get());
    if (board == nullptr || !listsBoard(boards, *board)) stale.push_back(child.get());
  }
  for (PartsTreeNode* node : stale) model_.DeleteNode(node);
}

void CPartsTreeCtrl::refreshLayouts() {
  engine::EngineContext* ws = workspace();
  std::vector<PartsTreeNode*> stale;
  for (const auto& board : model_.Root()->children) {
    if (PartsTreeModel::GetNodeKind(board.get()) != kBoardNode) continue;
    const engine::BoardRecord* boardRecord = PartsTreeModel::GetNodeBoard(board.get());
    for (const auto& layout : board->children) {
      if (PartsTreeModel::GetNodeKind(layout.get()) != kLayoutNode) continue;
      // A layout is left empty here when RemoveDeletedPartNodes has taken its last member, which
      // is why that call has to come first.
      if (layout->children.empty()) {
        stale.push_back(layout.get());
        continue;
      }
      const PartsTreeNode* first = layout->children.front().get();
      const PartNodeRecord* member = PartsTreeModel::GetNodePart(first);
      if (PartsTreeModel::GetNodeKind(first) != kPartNode || member == nullptr || member->partNumber < 1) continue;
      const engine::BoardRecord memberBoard =
          boardOf(ws, engine::engineCountUndeletedParts(ws, member->partNumber));
      // The first member stands for the whole layout: if its part now lies on another board, the
      // node is dropped and the loop below adds the layout again under the right one.
      if (boardRecord == nullptr || !IsSameBoard(memberBoard, *boardRecord)) stale.push_back(layout.get());
    }
  }
  for (PartsTreeNode* node : stale) model_.DeleteNode(node);
  std::vector<int> list;
  (void)ListLayoutParts(ws, list);
  for (int ordinal : list) {
    std::string name;
    (void)engine::engineGetPartLayoutName(ws, ordinal, &name);
    // A layout without a name can't be matched, so it goes to addLayoutNode, which gives it one.
    PartsTreeNode* node = name.empty() ? nullptr : model_.FindLayoutNodeByName(name);
    if (node == nullptr) {
      addLayoutNode(ordinal);
      continue;
    }
    // The members are replaced but the layout node itself stays, so it keeps its expanded state
    // through showModel.
    node->children.clear();
    if (LayoutNodeRecord* record = PartsTreeModel::GetNodeLayout(node)) {
      if (record->name != name) record->name = node->text = name;
      record->shown = engine::engineLayoutShown(ws, ordinal);
      record->partNumber = engine::enginePartNumberOfOrdinal(ws, ordinal);
    }
    addLayoutMembers(node, ordinal);
  }
}

// Updates the model first and recreates the items once at the end. Between the two, items may
// still point to nodes the model has dropped, so redrawing is off until showModel has run.
void CPartsTreeCtrl::RefreshTree() {
  if (view_ == nullptr) return;
  if (model_.Root() == nullptr) {
    BuildTree(view_);
    return;
  }
  if (clearing_ || view_->GetQNDocument() == nullptr) return;
  building_ = selecting_ = true;
  EnableRedraw(FALSE);
  view_->BeginWaitCursor();
  engine::EngineContext* ws = workspace();
  if (!view_->GetQNDocument()->GetDisplayName(kNameWithoutExtension).empty()) {
    refreshRoot();
    const int count = liveParts(ws);
    if (count > 0) {
      refreshBoards();
      std::vector<int> hardware;
      if (ListPartsOfType(ws, 5, hardware) == 0) model_.DeleteNode(model_.FindHardwareGroup());
      // Each live part except type 4 is taken out and filed again, so a new name, copy count, type
      // or board shows up without comparing records. A part that went from type 0 to 1 moves from
      // the root to its board this way.
      for (int ordinal = 1; ordinal <= count; ++ordinal) {
        if (GetCanvasPartType(ws, ordinal) == 4) continue;
        model_.DeleteNode(
            PartsTreeModel::FindPartNode(model_.Root(), engine::enginePartNumberOfOrdinal(ws, ordinal)));
        addPartNodeInOrder(ordinal);
      }
      // The loop above sees live parts only, so nodes of deleted parts are still there and are
      // removed now, before refreshLayouts looks for empty layouts.
      RemoveDeletedPartNodes(model_.Root());
      refreshLayouts();
    }
  }
  showModel();
  view_->EndWaitCursor();
  EnableRedraw(TRUE);
  Invalidate(TRUE);
  selectCurrentPart();
  building_ = selecting_ = false;
}

void CPartsTreeCtrl::RemoveDeletedPartNodes(PartsTreeNode* node) {
  if (node == nullptr) return;
  engine::EngineContext* ws = workspace();
  std::vector<PartsTreeNode*> deleted;
  // A child with children of its own is searched but not removed, even if the search empties it.
  // Deletions wait until the walk is over because they change the list being walked.
  for (const auto& child : node->children) {
    if (!child->children.empty()) {
      RemoveDeletedPartNodes(child.get());
      continue;
    }
    const PartNodeRecord* part = PartsTreeModel::GetNodePart(child.get());
    if (PartsTreeModel::GetNodeKind(child.get()) == kPartNode && part != nullptr && part->partNumber > 0 &&
        engine::enginePartIsDeleted(ws, part->partNumber) != 0)
      deleted.push_back(child.get());
  }
  for (PartsTreeNode* child : deleted) model_.DeleteNode(child);
}

void CPartsTreeCtrl::selectNode(const PartsTreeNode* node) {
  HTREEITEM item = ItemOfNode(node);
  if (item == nullptr) return;
  (void)SelectItem(item);
  (void)EnsureVisible(item);
}

// Falls back to the root when the canvas itself is current or the part has no node. It does not
// set selecting_ itself; BuildTree and RefreshTree hold it around the call.
void CPartsTreeCtrl::selectCurrentPart() {
  engine::EngineContext* ws = workspace();
  const int current = ws ? engine::engineCurrentPartOrdinal(ws) : 0;
  const PartsTreeNode* node =
      current >= 1 ? PartsTreeModel::FindPartNode(model_.Root(), engine::enginePartNumberOfOrdinal(ws, current))
                   : nullptr;
  selectNode(node ? node : model_.Root());
}

void CPartsTreeCtrl::SelectPartNode(int ordinal) {
  if (building_ || clearing_ || model_.Root() == nullptr) return;
  // Keeps OnSelectionChanged from answering with kMakePartCurrentMessage for a selection the
  // program made. Unlike selectCurrentPart, a part without a node leaves the selection as it was.
  selecting_ = true;
  if (ordinal == 0) {
    selectNode(model_.Root());
  } else if (const PartsTreeNode* node = PartsTreeModel::FindPartNode(
                 model_.Root(), engine::enginePartNumberOfOrdinal(workspace(), ordinal))) {
    selectNode(node);
  }
  selecting_ = false;
}

void CPartsTreeCtrl::RestoreExpansion(const std::vector<const PartsTreeItemData*>& expanded) {
  if (view_ == nullptr || expanded.empty() || model_.Root() == nullptr) return;
  if (PartsTreeModel::GetNodeKind(model_.Root()) != kCanvasNode) return;
  // The records are matched by what they hold, a board or a layout name, and not by node address,
  // so they can describe nodes of an earlier tree. Kinds without a case, such as part nodes, leave
  // node null and expand nothing.
  for (const PartsTreeItemData* data : expanded) {
    if (data == nullptr) continue;
    const PartsTreeNode* node = nullptr;
    switch (data->kind) {
      case kCanvasNode: node = model_.Root(); break;
      case kBoardNode: node = data->board ? model_.FindBoardNode(data->board.get()) : nullptr; break;
      case kLayoutNode:
        node = data->layout && !data->layout->name.empty() ? model_.FindLayoutNodeByName(data->layout->name) : nullptr;
        break;
      case kHardwareGroup: node = model_.FindHardwareGroup(); break;
      case kProductsGroup: node = model_.FindProductsGroup(); break;
      case kViewsGroup: node = model_.FindViewsGroup(); break;
      default: break;
    }
    if (HTREEITEM item = ItemOfNode(node)) (void)Expand(item, TVE_EXPAND);
  }
  // Expanding nodes above the selected item can push it out of sight, so it is scrolled back at
  // the end.
  if (HTREEITEM selected = GetSelectedItem()) (void)EnsureVisible(selected);
}

void CPartsTreeCtrl::showModel() {
  std::set<const PartsTreeNode*> expanded;
  // Nodes deleted since the last showing can still be keys here, so the pointers are only compared
  // and never followed.
  for (const auto& [node, item] : items_)
    if (IsExpanded(item)) expanded.insert(node);
  items_.clear();
  clearing_ = true;
  (void)DeleteAllItems();
  clearing_ = false;
  if (model_.Root() == nullptr) return;
  addItems(model_.Root(), TVI_ROOT);
  (void)SetItemBold(ItemOfNode(model_.Root()), TRUE);
  // Expansion waits until the whole tree is inserted, because a node has to have its child items
  // before it can open.
  for (const auto& [node, item] : items_)
    if (expanded.count(node) != 0) (void)Expand(item, TVE_EXPAND);
}

// Inserts depth first and always last among its siblings, so the items follow the model's order.
// If an item can't be inserted, its whole branch is left out and has no entry in items_.
void CPartsTreeCtrl::addItems(const PartsTreeNode* node, HTREEITEM parent) {
  HTREEITEM item = InsertItem(node->text, parent, TVI_LAST);
  if (item == nullptr) return;
  (void)SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
  (void)SetItemImage(item, node->image);
  std::string tip;
  if (ToolTipText(item, tip)) (void)SetItemToolTip(item, tip);
  items_[node] = item;
  for (const auto& child : node->children) addItems(child.get(), item);
}

// Uses the name and copy count as they are in the record, so the caller has to update these first.
// The node's text changes even if no item shows it yet.
void CPartsTreeCtrl::RelabelNode(PartsTreeNode* node) {
  const PartNodeRecord* part = PartsTreeModel::GetNodePart(node);
  if (part == nullptr) return;
  node->text = FormatPartLabel(part->name, part->copyCount);
  if (HTREEITEM item = ItemOfNode(node)) (void)SetItemText(item, node->text);
}

}  // namespace views
