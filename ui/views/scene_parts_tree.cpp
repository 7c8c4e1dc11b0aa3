/*
 * Lists a 3D scene's groups, designs, models and hardware as tree items and carries selection both
 * ways between tree and scene. FillTree builds the items and records, per scene position, the item
 * that stands for it; long runs of copies end in a "more" item that stands for the copies not yet
 * listed. A click or arrow key goes through SelectFromTree, which settles the tree's own selection
 * and then passes it to the engine, while SyncSelectionFromScene rebuilds the tree's selection
 * from the engine. The ready_ flag keeps these two from running inside one another or during a
 * fill. Positions count from 1, and 0 is the root.
 */
#include "ui/views/scene_parts_tree.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/context/workspace.h"
#include "frontend/scene_entries.h"
#include "frontend/scene_list_entries.h"
#include "pal/gdi/dc.h"
#include "pal/qt_wnd/icon_resources.h"
#include "pal/qt_wnd/system_colors.h"
#include "platform/strings.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/scene_configurations.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr UINT kUnknownName = 24871;
constexpr UINT kGroupName = 20748;
constexpr UINT kMoreFormat = 19118;
constexpr UINT kMoreText = 19293;
constexpr UINT kCopyText = 24438;
constexpr int kSelectDesignsTool = 25570;
constexpr int kSelectLabelsTool = 25832;
constexpr int kSelectHardwareTool = 25939;

// The image list: the icons' resource numbers in list order.
constexpr UINT kIcons[] = {129, 130, 13151, 13146, 13150, 13145, 13149, 13144, 13148, 13152, 13153};

// Returns an index into kIcons, not a resource number. For kinds other than the root the marked
// icon follows directly: a design uses 1 and 2, hardware 9 and 10. Reordering kIcons therefore
// means changing these values.
int normalIcon(int kind) {
  switch (kind) {
    case kSceneItemGroup:
      return 7;
    case kSceneItemDesign:
      return 1;
    case kSceneItemModel:
      return 5;
    case kSceneItemHardware:
      return 9;
    default:
      return 0;
  }
}
int markedIcon(int kind) {
  return kind == kSceneItemRoot ? 0 : normalIcon(kind) + 1;
}

// The pattern must take a string and then an int, in that order. Results beyond 511 characters are
// cut.
std::string format(const std::string& pattern, const std::string& a, int b) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, pattern.c_str(), a.c_str(), b);
  return buffer;
}


// Scales the channels separately and caps them at 255, so 200 at 1.3 gives 255 and not 260. Red is
// first raised to at least 10, which lets black change at all: at 1.3 it becomes (13, 0, 0).
COLORREF scaleColor(COLORREF colour, double factor) {
  int r = std::max(10, static_cast<int>(colour & 0xFF));
  int g = static_cast<int>((colour >> 8) & 0xFF);
  int b = static_cast<int>((colour >> 16) & 0xFF);
  auto scale = [factor](int c) { return std::min(255, static_cast<int>(c * factor)); };
  return RGB(static_cast<BYTE>(scale(r)), static_cast<BYTE>(scale(g)), static_cast<BYTE>(scale(b)));
}

}  // namespace

// SelectFromTree leaves these tools active on a plain click and starts them again once the new
// selection is in the scene.
bool IsDesignTool(int id) {
  switch (id) {
    case 25571:
    case 25572:
    case 25585:
    case 25587:
    case 25778:
    case 25779:
    case 25812:
    case 25813:
    case 25910:
    case 25911:
      return true;
    default:
      return false;
  }
}

// Cuts the folder first, so a dot in a folder name does no harm, then the last extension:
// "a\b.c.d" gives "b.c". A name whose last dot is its first character, such as ".x", stays whole.
std::string GetPathTitle(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

C3DScenePartsTreeCtrl::C3DScenePartsTreeCtrl() {
  SetShiftActsAsCtrl(true);
}

C3DScenePartsTreeCtrl::~C3DScenePartsTreeCtrl() = default;

void C3DScenePartsTreeCtrl::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  CMultiTreeCtrl::createNativeWindow(cs, parent);
  std::vector<HICON> icons;
  // The list order gives the indices that normalIcon and markedIcon return.
  for (UINT id : kIcons) icons.push_back(pal::LoadIconResource(id));
  SetImageList(icons);
}

// Null for an unknown or null handle, so callers can pass the result of GetParentItem straight in
// and test once.
C3DSceneTreeItemData* C3DScenePartsTreeCtrl::DataOf(HTREEITEM item) const {
  auto it = data_.find(item);
  return it != data_.end() ? it->second.get() : nullptr;
}

// The result can be a "more" item, which then stands for several positions. Null when the position
// has no item in the tree.
HTREEITEM C3DScenePartsTreeCtrl::ItemAt(int position) const {
  auto it = positionMap_.find(position);
  return it != positionMap_.end() ? it->second : nullptr;
}

// When the control refuses the item the data is freed with the argument and null is returned, so
// data_ holds no entry without an item.
HTREEITEM C3DScenePartsTreeCtrl::insertItem(const std::string& text, HTREEITEM parent, int icon,
                                            std::unique_ptr<C3DSceneTreeItemData> data) {
  HTREEITEM item = InsertItem(text, parent, TVI_LAST);
  if (item == nullptr) return nullptr;
  SetItemImage(item, icon);
  if (data) data_[item] = std::move(data);
  return item;
}

// Visits parents before their children and leaves out the starting item. The callback must not
// delete the item it is given, because its children and next sibling are read afterwards.
template <class F>
void C3DScenePartsTreeCtrl::forEachBelow(HTREEITEM item, F&& f) const {
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    f(child);
    forEachBelow(child, f);
  }
}

void C3DScenePartsTreeCtrl::deleteItem(HTREEITEM item) {
  // The handles are collected before DeleteItem, while the subtree can still be walked.
  std::vector<HTREEITEM> gone{item};
  forEachBelow(item, [&gone](HTREEITEM h) { gone.push_back(h); });
  for (HTREEITEM h : gone) {
    data_.erase(h);
    // The whole map is searched because a "more" item can be stored under many positions.
    for (auto it = positionMap_.begin(); it != positionMap_.end();)
      it = it->second == h ? positionMap_.erase(it) : std::next(it);
    if (mainItem_ == h) mainItem_ = nullptr;
  }
  DeleteItem(item);
}

// Clears what refers to item handles along with the items, since those handles mean nothing
// afterwards. view_ is kept, so the tree still knows which view it last showed.
void C3DScenePartsTreeCtrl::DeleteAll() {
  DeleteAllItems();
  data_.clear();
  positionMap_.clear();
  pieceMap_.clear();
  groupItems_.clear();
  listable_.clear();
  mainItem_ = nullptr;
  currentPosition_ = 0;
  clickedItem_ = nullptr;
  anchor_ = nullptr;
}

void C3DScenePartsTreeCtrl::SetRedrawEnabled(bool enable) {
  redraw_ = enable;
  EnableRedraw(enable ? TRUE : FALSE);
}

int C3DScenePartsTreeCtrl::GetItemIcon(HTREEITEM item, bool marked) const {
  const C3DSceneTreeItemData* data = DataOf(item);
  if (data == nullptr) return 0;
  int kind = data->kind;
  // A "more" item has no icon of its own and takes that of the entry whose copies it continues.
  if (kind == kSceneItemMore) {
    const C3DSceneTreeItemData* parent = DataOf(GetParentItem(item));
    kind = parent != nullptr ? parent->kind : 0;
  }
  return marked ? markedIcon(kind) : normalIcon(kind);
}

// Expects an emptied tree: the maps are reset here but existing items are not deleted. Without a
// view, a document or a scene it returns before touching anything.
void C3DScenePartsTreeCtrl::FillTree(C3DView* view) {
  if (view == nullptr) return;
  documents::CQNDoc* doc = view->GetQNDocument();
  engine::EngineContext* workspace = view->GetWorkspace();
  if (doc == nullptr || !engine::engineHasScene(workspace)) return;
  view_ = view;
  positionMap_.clear();
  clickedItem_ = nullptr;
  anchor_ = nullptr;
  mainItem_ = nullptr;
  currentPosition_ = 0;
  // Stays false until the items are in, so selection calls arriving in between return at once.
  ready_ = false;

  std::string rootText = doc->GetDisplayName(2);
  if (rootText.empty()) rootText = LoadResourceString(kUnknownName);
  auto rootData = std::make_unique<C3DSceneTreeItemData>();
  HTREEITEM root = insertItem(platform::toUpperUtf8(rootText.c_str()), TVI_ROOT, 0, std::move(rootData));
  SetItemBold(root, TRUE);
  positionMap_[0] = root;

  engine::engineMakeDesignNamesUnique(workspace);
  const std::vector<fold::DesignGroup*> groups = engine::engineSceneDesignGroups(workspace);
  groupItems_.clear();
  pieceMap_.clear();
  listable_.clear();
  const int n = engine::engineSceneDesignCount(workspace);
  for (int p = 1; p <= n; ++p)
    if (engine::engineSceneDesignListed(workspace, p)) listable_.insert(p);

  int nameless = 0;
  int groupCounter = 0;
  std::vector<const fold::SolidModel*> models;
  const std::string groupText = LoadResourceString(kGroupName);
  for (fold::DesignGroup* innermost : groups) {
    // An outer group is reached through the parent chain of the groups inside it, so starting from
    // it as well is unnecessary.
    if (engine::engineGroupHoldsOtherGroup(workspace, innermost)) continue;
    std::vector<fold::DesignGroup*> chain{innermost};
    // Climbs from the innermost group and puts each parent in front, leaving the chain ordered
    // from outermost to innermost.
    for (fold::DesignGroup* parent = nullptr; engine::engineParentDesignGroup(workspace, chain.front(), &parent);) {
      // Ends the climb if a parent turns up twice, which would otherwise loop forever.
      if (std::find(chain.begin(), chain.end(), parent) != chain.end()) break;
      chain.insert(chain.begin(), parent);
    }
    HTREEITEM parentItem = root;
    for (std::size_t c = 0; c < chain.size(); ++c) {
      fold::DesignGroup* g = chain[c];
      auto known =
          std::find_if(groupItems_.begin(), groupItems_.end(), [g](const auto& e) { return e.first == g; });
      // Two inner groups can share an outer one; the second chain hangs its items under the item
      // made for the first.
      if (known != groupItems_.end()) {
        parentItem = known->second;
        continue;
      }
      // A group skipped here or below leaves parentItem as it was, so the next inner group is
      // attached to the nearest outer item that exists.
      if (g->firstDesign > n || g->lastDesign > n || g->lastDesign < g->firstDesign) continue;
      // Counted before the check for listed designs, so a group that gets no item still uses up a
      // number and the labels may run 1, 3.
      ++groupCounter;
      bool any = false;
      for (int p = g->firstDesign; p <= g->lastDesign; ++p) any = any || listable_.count(p) != 0;
      if (!any) continue;
      auto data = std::make_unique<C3DSceneGroupItemData>();
      data->kind = kSceneItemGroup;
      data->position = g->firstDesign;
      data->last = g->lastDesign;
      char label[256];
      std::snprintf(label, sizeof label, "%s %d", groupText.c_str(), groupCounter);
      HTREEITEM item = insertItem(label, parentItem, normalIcon(kSceneItemGroup), std::move(data));
      groupItems_.emplace_back(g, item);
      for (int i = g->firstDesign; i <= g->lastDesign; ++i) {
        bool inner = false;
        // Designs that belong to a deeper group of this chain are left to that group. With an
        // outer range of 1 to 6 and an inner one of 3 to 4, the outer item takes 1, 2, 5 and 6
        // here.
        for (std::size_t d = c + 1; d < chain.size(); ++d)
          inner = inner || (i >= chain[d]->firstDesign && i <= chain[d]->lastDesign);
        if (!inner) insertSceneEntry(item, i, &nameless, &models, true, g);
      }
      parentItem = item;
    }
  }
  // Both passes can visit every position because insertSceneEntry adds nothing when the engine
  // reports a count of 0. The nameless counter and the model list carry over from the groups, so
  // numbering continues across the tree.
  for (int p = 1; p <= n; ++p) insertSceneEntry(root, p, &nameless, &models, true, nullptr);
  for (int p = 1; p <= n; ++p) insertSceneEntry(root, p, &nameless, &models, false, nullptr);
  Expand(root, TVE_EXPAND);
  // Must come before the sync, which returns at once while ready_ is false.
  ready_ = true;
  SyncSelectionFromScene(0);
}

// Adds one entry to the tree, with its copies below it when the engine reports more than one. The
// engine fills in the entry's count and the positions it covers, given the models met so far and
// the listable positions.
void C3DScenePartsTreeCtrl::insertSceneEntry(HTREEITEM parent, int position, int* nameless,
                                             std::vector<const fold::SolidModel*>* models, bool designPass,
                                             const fold::DesignGroup* group) {
  engine::EngineContext* workspace = view_->GetWorkspace();
  fold::SceneEntryInfo info;
  std::vector<int> positions;
  engine::engineDescribeSceneEntry(workspace, position, models, group, designPass, &info, &positions, listable_);
  if (info.count == 0) return;
  std::string name;
  if (info.name.empty()) {
    // The counter is raised first, so the first nameless entry ends in _1.
    name = format("%s_%d", LoadResourceString(kUnknownName), ++*nameless);
  } else {
    name = GetPathTitle(info.name);
  }
  // Three copies of box read "box [x3]"; a single one reads "box".
  const std::string label = info.count > 1 ? format("%s [x%d]", name, info.count) : name;
  const int kind = info.isHardware ? kSceneItemHardware : info.isModel ? kSceneItemModel : kSceneItemDesign;
  auto data = std::make_unique<C3DSceneTreeItemData>();
  data->kind = kind;
  data->position = position;
  data->positions = positions;
  // An entry with several copies is not shown as hidden itself, because its copies carry their own
  // state.
  data->hidden = info.count < 2 ? info.hidden : 0;
  // A bare file name gets ".\" in front, so "box.x" is kept as ".\box.x". An empty name stays
  // empty, and a name with a folder is kept as it is.
  data->path = info.name.find_first_of("\\/") == std::string::npos && !info.name.empty() ? ".\\" + info.name
                                                                                         : info.name;
  data->hasInstances = info.count > 1;
  HTREEITEM item = insertItem(label, parent, normalIcon(kind), std::move(data));
  // With several copies the positions are mapped to the copy items or to the "more" item instead,
  // so a selection in the scene lands on the copy and not on the entry.
  if (info.count == 1) positionMap_[position] = item;
  if (info.count > 1) (void)insertInstanceItems(item, 0, info.count, false);
}

// Adds one page of copies starting at index first, and returns the "more" item if copies remain or
// null if the run is complete. With a page size of 10 and 25 copies, the first call lists 1 to 10
// and a "more" item with shown 10; the next starts at 10 and lists 11 to 20, and the last lists 21
// to 25. Exactly 10 copies need no "more" item. When selected is set, the new items start out
// selected.
HTREEITEM C3DScenePartsTreeCtrl::insertInstanceItems(HTREEITEM parent, int first, int total, bool selected) {
  C3DSceneTreeItemData* parentData = DataOf(parent);
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  const int n = engine::engineSceneDesignCount(workspace);
  if (parentData == nullptr || parentData->position < 1 || parentData->position > n) return nullptr;
  const std::string title = GetPathTitle(parentData->path);
  const int childKind = parentData->kind == kSceneItemModel || parentData->kind == kSceneItemHardware
                            ? parentData->kind
                            : kSceneItemDesign;
  const std::string copyText = LoadResourceString(kCopyText);
  for (int i = first; i < total; ++i) {
    // Tested before the copy is added and reached only while i is below total, so a "more" item
    // stands for at least one copy.
    if (i == first + kScenePageSize) {
      char label[512];
      std::snprintf(label, sizeof label, LoadResourceString(kMoreFormat).c_str(),
                    LoadResourceString(kMoreText).c_str(), i, total);
      auto data = std::make_unique<C3DSceneReadMoreItemData>();
      data->kind = kSceneItemMore;
      data->total = total;
      data->shown = i;
      data->marked = selected;
      HTREEITEM more = insertItem(
          label, parent, selected ? markedIcon(parentData->kind) : normalIcon(childKind), std::move(data));
      SetItemAlwaysExpandable(more);
      if (selected) SetItemSelected(more, TRUE);
      // Positions not listed yet lead to the "more" item, so that selecting one of them in the
      // scene still marks something in the tree.
      for (int k = i; k < total && k < static_cast<int>(parentData->positions.size()); ++k)
        if (parentData->positions[k] > 0) positionMap_[parentData->positions[k]] = more;
      return more;
    }
    // An index past the known positions gives 0, which is kept out of positionMap_ because 0
    // belongs to the root.
    const int q = i < static_cast<int>(parentData->positions.size()) ? parentData->positions[i] : 0;
    auto data = std::make_unique<C3DSceneTreeItemData>();
    data->kind = childKind;
    data->position = q;
    const fold::SceneDesign* design = engine::engineSceneDesignAt(workspace, q);
    data->hidden = design != nullptr ? design->state[fold::kStateHidden] : 0;
    data->path = parentData->path;
    char label[512];
    // Numbered from the index in the whole run, so a second page continues where the first
    // stopped.
    std::snprintf(label, sizeof label, "%s_%s%d", title.c_str(), copyText.c_str(), i + 1);
    HTREEITEM child = insertItem(label, parent, normalIcon(childKind), std::move(data));
    if (q > 0) positionMap_[q] = child;
    if (selected) SetItemSelected(child, TRUE);
  }
  return nullptr;
}

// Replaces a "more" item with the next page of copies, followed by a new "more" item if some are
// still left.
void C3DScenePartsTreeCtrl::ExpandMoreItem(HTREEITEM item) {
  auto* data = dynamic_cast<C3DSceneReadMoreItemData*>(DataOf(item));
  if (data == nullptr || data->kind != kSceneItemMore) return;
  HTREEITEM parent = GetParentItem(item);
  const bool parentSelected = IsItemSelected(parent) != FALSE;
  // These values are copied out because deleteItem frees data.
  const int shown = data->shown;
  const int total = data->total;
  const bool marked = data->marked;
  const bool selected = IsItemSelected(item) != FALSE;
  SetRedrawEnabled(false);
  // The anchor may be the item about to be deleted.
  anchor_ = nullptr;
  deleteItem(item);
  HTREEITEM more = insertInstanceItems(parent, shown, total, selected);
  // A marked item may stand for a mix of selected and unselected copies. Now that some have items
  // of their own, the scene is asked which ones are selected; a selected parent already covers
  // them.
  if (marked && !parentSelected) SyncSelectionFromScene(currentPosition_);
  SetRedrawEnabled(true);
  RefreshLooks();
  if (more != nullptr) EnsureVisible(more);
}

void C3DScenePartsTreeCtrl::SaveExpandState(SceneExpandState* state) {
  // Saves only into an empty map. The caller clears it first when the current state should replace
  // the stored one.
  if (!state->empty()) return;
  HTREEITEM root = GetRootItem();
  // The root has no entry of its own; when it is collapsed nothing is saved.
  if (root != nullptr && IsExpanded(root)) SaveExpandStateWalk(GetChildItem(root), state);
}

// Records expanded items by kind and position. A collapsed item is passed over with everything
// below it, so expansion inside it is not remembered.
void C3DScenePartsTreeCtrl::SaveExpandStateWalk(HTREEITEM first, SceneExpandState* state) {
  for (HTREEITEM item = first; item != nullptr; item = GetNextSiblingItem(item)) {
    const C3DSceneTreeItemData* data = DataOf(item);
    if (data == nullptr || data->kind == kSceneItemMore || !IsExpanded(item)) continue;
    // The stored number is the count of listed children when it exceeds one page, otherwise 1.
    // With a page size of 10, 30 listed copies store 30, while 7 store 1, which just says that the
    // item was open.
    int shown = 0;
    for (HTREEITEM c = GetChildItem(item); c != nullptr; c = GetNextSiblingItem(c)) {
      const C3DSceneTreeItemData* child = DataOf(c);
      if (child != nullptr && child->kind != kSceneItemMore) ++shown;
    }
    (*state)[{data->kind, data->position}] = shown > kScenePageSize ? shown : 1;
    SaveExpandStateWalk(GetChildItem(item), state);
  }
}

// Walks the siblings from first onwards and opens those that the map knows, going down through
// them. Items that were added since the save, or were collapsed then, stay closed.
void C3DScenePartsTreeCtrl::RestoreExpandState(const SceneExpandState& state, HTREEITEM first) {
  if (state.empty()) return;
  for (HTREEITEM item = first; item != nullptr; item = GetNextSiblingItem(item)) {
    const C3DSceneTreeItemData* data = DataOf(item);
    if (data == nullptr) continue;
    const auto found = state.find({data->kind, data->position});
    if (data->kind == kSceneItemRoot) {
      RestoreExpandState(state, GetChildItem(item));
      continue;
    }
    if (found == state.end()) continue;
    // Further pages of copies, until as many are shown as were.
    for (;;) {
      // Looked up afresh in each round, since ExpandMoreItem deletes the item and may put a new
      // one in its place.
      HTREEITEM more = nullptr;
      int shown = 0;
      for (HTREEITEM c = GetChildItem(item); c != nullptr; c = GetNextSiblingItem(c)) {
        const C3DSceneTreeItemData* child = DataOf(c);
        if (child != nullptr && child->kind == kSceneItemMore)
          more = c;
        else
          ++shown;
      }
      // With a page size of 10 and 30 stored, the loop pages from 10 to 20 to 30 and stops. A
      // stored 1 stops it in the first round.
      if (more == nullptr || shown >= found->second) break;
      ExpandMoreItem(more);
    }
    (void)Expand(item, TVE_EXPAND);
    RestoreExpandState(state, GetChildItem(item));
  }
}

std::string C3DScenePartsTreeCtrl::GetInfoTip(HTREEITEM item, std::size_t bufferLength) {
  const C3DSceneTreeItemData* data = DataOf(item);
  if (data == nullptr ||
      (data->kind != kSceneItemDesign && data->kind != kSceneItemModel && data->kind != kSceneItemHardware))
    return {};
  std::string text = data->path;
  // The length includes room for the terminator, so 80 admits 79 characters. A longer text is cut
  // back to its last complete line, and one without a line break gives no tip at all.
  if (bufferLength > 0 && text.size() >= bufferLength) {
    text.resize(bufferLength - 1);
    const std::size_t feed = text.find_last_of('\n');
    text = feed == std::string::npos ? std::string() : text.substr(0, feed);
  }
  return text;
}

// ---- selection ----

void C3DScenePartsTreeCtrl::ClearSelection(bool keepCaret) {
  if (!keepCaret) SetCaretItem(nullptr);
  DeselectAllItems();
}

// Returns the first selected item in display order. The walk below cannot be stopped early, so the
// callback ignores later hits once found is set.
HTREEITEM C3DScenePartsTreeCtrl::GetFirstSelectedItem() const {
  HTREEITEM found = nullptr;
  for (HTREEITEM top = GetRootItem(); top != nullptr && found == nullptr; top = GetNextSiblingItem(top)) {
    if (IsItemSelected(top)) return top;
    forEachBelow(top, [&](HTREEITEM h) {
      if (found == nullptr && IsItemSelected(h)) found = h;
    });
  }
  return found;
}

// Looks at ancestors and not at the item itself: a top-level group gives false, a group nested in
// another gives true.
bool C3DScenePartsTreeCtrl::isInsideGroup(HTREEITEM item) const {
  for (HTREEITEM h = GetParentItem(item); h != nullptr; h = GetParentItem(h)) {
    const C3DSceneTreeItemData* d = DataOf(h);
    if (d == nullptr || d->kind == kSceneItemRoot) return false;
    if (d->kind == kSceneItemGroup) return true;
  }
  return false;
}

// Counts the starting item too, so calling it on the root covers the root and everything below it.
int C3DScenePartsTreeCtrl::countSelected(HTREEITEM first) const {
  int count = IsItemSelected(first) ? 1 : 0;
  forEachBelow(first, [&](HTREEITEM h) { count += IsItemSelected(h) ? 1 : 0; });
  return count;
}

void C3DScenePartsTreeCtrl::deselectAll(HTREEITEM first) {
  SetItemSelected(first, FALSE);
  forEachBelow(first, [&](HTREEITEM h) { SetItemSelected(h, FALSE); });
}

// Leaves the item itself as it is. "More" items get their mark as well, since they stand for
// copies that would have been changed had they been listed.
void C3DScenePartsTreeCtrl::selectSubtree(HTREEITEM item, bool select) {
  forEachBelow(item, [&](HTREEITEM h) {
    SetItemSelected(h, select ? TRUE : FALSE);
    if (auto* more = dynamic_cast<C3DSceneReadMoreItemData*>(DataOf(h))) more->marked = select;
  });
}

// Makes a parent selected exactly when all its children are. It works upwards so that a level is
// judged after the one below has settled, and it stops short of the root, whose selection stands
// for the scene and not for the sum of its items.
void C3DScenePartsTreeCtrl::updateAncestorSelection(HTREEITEM item) {
  for (HTREEITEM h = GetParentItem(item); h != nullptr; h = GetParentItem(h)) {
    const C3DSceneTreeItemData* d = DataOf(h);
    if (d == nullptr || d->kind == kSceneItemRoot) return;
    bool all = true;
    for (HTREEITEM c = GetChildItem(h); c != nullptr; c = GetNextSiblingItem(c))
      all = all && IsItemSelected(c);
    SetItemSelected(h, all ? TRUE : FALSE);
  }
}

void C3DScenePartsTreeCtrl::clearMoreMarks(HTREEITEM first) {
  forEachBelow(first, [&](HTREEITEM h) {
    if (auto* more = dynamic_cast<C3DSceneReadMoreItemData*>(DataOf(h))) more->marked = false;
  });
}

// Decides whether an item gets its marked icon. A "more" item answers with its mark, because it
// can stand for selected copies without being selected itself; for other items their own selection
// does not count.
bool C3DScenePartsTreeCtrl::hasSelectionBelow(HTREEITEM item) const {
  if (auto* more = dynamic_cast<C3DSceneReadMoreItemData*>(DataOf(item))) return more->marked;
  bool any = false;
  forEachBelow(item, [&](HTREEITEM h) {
    auto* more = dynamic_cast<C3DSceneReadMoreItemData*>(DataOf(h));
    any = any || (more != nullptr ? more->marked : IsItemSelected(h) != FALSE);
  });
  return any;
}

void C3DScenePartsTreeCtrl::RefreshIcons(HTREEITEM first) {
  forEachBelow(first, [&](HTREEITEM h) {
    const int icon = GetItemIcon(h, hasSelectionBelow(h));
    // Index 0 is what an item without data yields, so such items keep the image they have.
    if (icon > 0) SetItemImage(h, icon);
  });
}

void C3DScenePartsTreeCtrl::RefreshLooks() {
  paintLooks(GetFocus() == this);
}

// Takes the focus state as an argument so that OnTreeFocusChanged can pass the new one directly.
void C3DScenePartsTreeCtrl::paintLooks(bool focused) {
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const C3DSceneTreeItemData* mainData = DataOf(mainItem_);
  const int mainKind = mainData != nullptr ? mainData->kind : 0;
  auto look = [&](HTREEITEM h) {
    const C3DSceneTreeItemData* d = DataOf(h);
    const bool selected = IsItemSelected(h) != FALSE;
    if (selected) {
      COLORREF background =
          focused ? GetSysColor(COLOR_HIGHLIGHT) : scaleColor(GetSysColor(COLOR_BTNFACE), 0.7);
      const COLORREF text = focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
      // With a main item, the other selected items are drawn lighter than it.
      bool secondary = mainItem_ != nullptr && mainItem_ != h;
      // When a "more" item is the main item, the main design is one of the copies it stands for.
      // If currentPosition_ names that design, the "more" item is drawn lighter too.
      if (mainKind == kSceneItemMore) secondary = currentPosition_ > 0;
      if (secondary) {
        background = scaleColor(background, 1.3);
        // Lightening can run into the window colour, where the selection would disappear, so it is
        // darkened again.
        if (background == window) background = scaleColor(background, 0.9);
      }
      SetItemLook(h, background, text, false);
    } else if (d != nullptr && d->hidden != 0) {
      // Reached only for unselected items: a selected hidden design is drawn as selected.
      SetItemLook(h, CLR_INVALID, GetSysColor(COLOR_GRAYTEXT), true);
    } else {
      SetItemLook(h, CLR_INVALID, CLR_INVALID, false);
    }
  };
  for (HTREEITEM top = GetRootItem(); top != nullptr; top = GetNextSiblingItem(top)) {
    look(top);
    forEachBelow(top, look);
  }
}

// Marks the item as holding selected copies, and selects it as well only when the copies it stands
// for are selected too.
void C3DScenePartsTreeCtrl::markMoreItemSelected(HTREEITEM item, int) {
  auto* more = dynamic_cast<C3DSceneReadMoreItemData*>(DataOf(item));
  if (more == nullptr) return;
  more->marked = true;
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  const C3DSceneTreeItemData* parent = DataOf(GetParentItem(item));
  if (isInsideGroup(item)) {
    auto* group = dynamic_cast<C3DSceneGroupItemData*>(DataOf(GetParentItem(GetParentItem(item))));
    if (group == nullptr) return;
    // Inside a group the positions follow one another, so they are computed from the group's first
    // one. With a group of 5 to 24 and 10 copies shown, the check covers 15 to 24.
    const int f = more->shown + group->position;
    if (f < group->last && engine::engineSceneDesignsSelected(workspace, f, group->last))
      SetItemSelected(item, TRUE);
    return;
  }
  // Outside groups: selected when every design it stands for is.
  bool all = parent != nullptr && more->shown < more->total;
  for (int i = more->shown; all && i < more->total; ++i) {
    const int p = i < static_cast<int>(parent->positions.size()) ? parent->positions[i] : 0;
    all = p > 0 && engine::engineSceneDesignsSelected(workspace, p, p);
  }
  if (all) SetItemSelected(item, TRUE);
}

// Rebuilds the tree's selection from the scene. The position names the design that should become
// the main item, and 0 names none. It does nothing during a fill or while SelectFromTree is at
// work.
void C3DScenePartsTreeCtrl::SyncSelectionFromScene(int position) {
  if (!ready_ || view_ == nullptr) return;
  engine::EngineContext* workspace = view_->GetWorkspace();
  if (!engine::engineHasScene(workspace)) return;
  ready_ = false;
  ClearSelection(true);
  HTREEITEM root = GetRootItem();
  if (root != nullptr) clearMoreMarks(root);
  // Kept so that the main item can survive a sync that does not name a new one.
  HTREEITEM formerMain = mainItem_;
  mainItem_ = nullptr;
  currentPosition_ = 0;
  const std::vector<engine::HighlightedSceneEntry> entries = engine::engineHighlightedSceneEntries(workspace);
  bool holdsHardware = false;
  const bool hardwareRecord = engine::engineHasHardwareSelectionRecord(workspace, &holdsHardware);
  // Highlighted entries decide whenever there are some. A hardware selection record matters only
  // without them: if it holds hardware, the designs are searched for their selection marks,
  // otherwise the root is selected.
  if (!hardwareRecord || !entries.empty()) {
    // Nothing highlighted is shown as the root being selected.
    if (entries.empty() && root != nullptr) SetItemSelected(root, TRUE);
    for (const engine::HighlightedSceneEntry& entry : entries) {
      const int p = entry.position;
      HTREEITEM item = ItemAt(p);
      if (item == nullptr) continue;
      auto* more = dynamic_cast<C3DSceneReadMoreItemData*>(DataOf(item));
      if (!entry.wholeDesign) {
        // A part of a design: only the "more" item standing for it is marked.
        if (more != nullptr) more->marked = true;
        continue;
      }
      if (more != nullptr) {
        // Several positions can lead to the same "more" item, so one that is already selected is
        // not examined again.
        if (!IsItemSelected(item)) markMoreItemSelected(item, p);
        if (p == position) {
          currentPosition_ = p;
          mainItem_ = item;
        }
      } else {
        SetItemSelected(item, TRUE);
        if (p == position) mainItem_ = item;
      }
      // Run after the item has its final state, as the parent's state is worked out from its
      // children.
      updateAncestorSelection(item);
    }
  } else if (holdsHardware) {
    selectHardwareDesigns(position);
  } else if (root != nullptr) {
    SetItemSelected(root, TRUE);
  }
  // The former main item comes back only if a position was given and the item is still selected
  // after the rebuild.
  if (mainItem_ == nullptr && position > 0 && formerMain != nullptr && IsItemSelected(formerMain))
    mainItem_ = formerMain;
  ready_ = true;
  // Icons depend on the selection below an item, so they are refreshed once the selection is
  // complete.
  if (root != nullptr) RefreshIcons(root);
  RefreshLooks();
}

void C3DScenePartsTreeCtrl::selectHardwareDesigns(int position) {
  engine::EngineContext* workspace = view_->GetWorkspace();
  int p = 1;
  // p is counted along with the chain of designs, so it is the position of d in the scene
  // throughout.
  for (const fold::SceneDesign* d = engine::engineSceneDesignAt(workspace, 1); d; d = d->nextDesign, ++p) {
    if (d->state[fold::kStateSelection] == fold::kMarkNotSelected) continue;
    HTREEITEM item = ItemAt(p);
    const C3DSceneTreeItemData* data = DataOf(item);
    if (data == nullptr) continue;
    if (auto* more = dynamic_cast<C3DSceneReadMoreItemData*>(DataOf(item))) {
      more->marked = true;
      if (!IsItemSelected(item)) {
        markMoreItemSelected(item, p);
        currentPosition_ = position;
      }
    } else if (data->kind == kSceneItemDesign || data->kind == kSceneItemHardware) {
      SetItemSelected(item, TRUE);
    }
    if (p == position) mainItem_ = item;
    updateAncestorSelection(item);
  }
}

// Passes the item's present selection state to the engine, so the tree must be settled before the
// call.
void C3DScenePartsTreeCtrl::applySelectionToScene(HTREEITEM item) {
  const C3DSceneTreeItemData* data = DataOf(item);
  if (data == nullptr || view_ == nullptr) return;
  engine::EngineContext* workspace = view_->GetWorkspace();
  engine::EngineView* output = view_->GetPlotContext();
  const bool select = IsItemSelected(item) != FALSE;
  if (auto* more = dynamic_cast<const C3DSceneReadMoreItemData*>(data)) {
    const C3DSceneTreeItemData* parent = DataOf(GetParentItem(item));
    const bool inGroup = isInsideGroup(item);
    const C3DSceneTreeItemData* group = inGroup ? DataOf(GetParentItem(GetParentItem(item))) : nullptr;
    // The copies behind a "more" item have no items of their own and are sent one at a time. In a
    // group their positions are counted from the group's first design, elsewhere they come from
    // the parent's list.
    for (int i = more->shown; i < more->total; ++i) {
      int p = 0;
      if (inGroup)
        p = group != nullptr ? i + group->position : 0;
      else if (parent != nullptr && i < static_cast<int>(parent->positions.size()))
        p = parent->positions[i];
      if (p >= 1) engine::engineSelectListedDesign(workspace, output, p, select, false);
    }
    return;
  }
  // The root stands for no design, so nothing is sent for it. On a plain click the caller has
  // already cleared the scene's selections, which leaves nothing selected.
  if (data->position < 1) return;
  const bool instances =
      data->hasInstances &&
      (data->kind == kSceneItemDesign || data->kind == kSceneItemModel || data->kind == kSceneItemHardware);
  // With a main item the designs selected so far become secondary ones.
  engine::engineSelectListedDesign(workspace, output, data->position, select, instances, 0, mainItem_ != nullptr);
}

// Brings the tree and then the scene in line after the control has changed an item's selection.
// Shift or Ctrl in keyFlags adds to the selection or takes from it; without them a new one is
// started. It returns at once while a click is waiting for the button's release.
void C3DScenePartsTreeCtrl::SelectFromTree(HTREEITEM item, UINT keyFlags) {
  if (!ready_ || pendingClick_ || item == nullptr) return;
  SetRedrawEnabled(false);
  HTREEITEM formerMain = mainItem_;
  ready_ = false;
  mainItem_ = nullptr;
  currentPosition_ = 0;
  C3DSceneTreeItemData* data = DataOf(item);
  HTREEITEM root = GetRootItem();
  // Counted before the adjustments below; the choice of the main item and the root's handling rest
  // on this number.
  const int selectedCount = root != nullptr ? countSelected(root) : 0;
  const bool keys = (keyFlags & (MK_SHIFT | MK_CONTROL)) != 0;
  bool changeScene = true;
  bool hardwareAddition = false;
  if (keys) {
    // The root does not stay selected alongside items added with a key.
    if (root != item && IsItemSelected(root)) SetItemSelected(root, FALSE);
    const int tool = view_ != nullptr ? view_->GetCurrentToolId() : 0;
    if (data != nullptr && tool == kSelectLabelsTool) {
      // With this tool a design cannot be added with a key: the tree's change is taken back and
      // the scene is left alone.
      SetItemSelected(item, FALSE);
      changeScene = false;
    } else if (data != nullptr && tool == kSelectHardwareTool) {
      const C3DSceneTreeItemData* parent = DataOf(GetParentItem(item));
      // A "more" item counts as hardware when the entry it continues is hardware.
      const bool hardware =
          data->kind == kSceneItemHardware ||
          (data->kind == kSceneItemMore && parent != nullptr && parent->kind == kSceneItemHardware);
      if (!hardware) {
        SetItemSelected(item, FALSE);
        changeScene = false;
      }
      hardwareAddition = hardware;
    }
  } else if (root != nullptr) {
    // A plain click starts a new selection, so marks left from the old one must go.
    clearMoreMarks(root);
  }
  if (changeScene && data != nullptr) {
    const bool selected = IsItemSelected(item) != FALSE;
    if (data->kind == kSceneItemGroup || (data->kind != kSceneItemRoot && isInsideGroup(item))) {
      if (hardwareAddition) {
        updateAncestorSelection(item);
      } else if (selected) {
        // Selecting a member of a group selects the outermost group around it with everything
        // inside, so nested groups are taken as one.
        HTREEITEM outer = item;
        for (HTREEITEM h = item; h != nullptr; h = GetParentItem(h)) {
          const C3DSceneTreeItemData* d = DataOf(h);
          if (d == nullptr || d->kind == kSceneItemRoot) break;
          if (d->kind == kSceneItemGroup) outer = h;
        }
        SetItemSelected(outer, TRUE);
        selectSubtree(outer, true);
      } else if (data->kind == kSceneItemGroup || data->kind == kSceneItemMore) {
        selectSubtree(item, false);
      } else {
        // A single member that the click has just deselected is selected again, so it is sent to
        // the scene as selected.
        SetItemSelected(item, TRUE);
      }
      // The main item has to be a single thing, so groups and entries with several copies are left
      // out.
      if (data->kind != kSceneItemGroup && !data->hasInstances) mainItem_ = item;
    } else if (data->hasInstances) {
      selectSubtree(item, selected);
    } else if (data->kind == kSceneItemMore) {
      static_cast<C3DSceneReadMoreItemData*>(data)->marked = selected;
    } else if (data->kind == kSceneItemRoot) {
      // The root is selected on its own or not at all: with several items selected it is dropped
      // again.
      if (selectedCount <= 1) {
        ClearSelection(true);
        SetItemSelected(item, TRUE);
      } else if (selected) {
        SetItemSelected(item, FALSE);
      }
    } else {
      updateAncestorSelection(item);
      // In a multiple selection an item just added becomes the main one. Removing another item
      // keeps the former main item, and removing the main item itself leaves none.
      if (selectedCount > 1) {
        if (selected)
          mainItem_ = item;
        else if (item != formerMain)
          mainItem_ = formerMain;
      } else if (selected) {
        mainItem_ = item;
      }
    }
  }
  if (changeScene && view_ != nullptr && data != nullptr) {
    engine::EngineContext* workspace = view_->GetWorkspace();
    int tool = view_->GetCurrentToolId();
    if (!keys) {
      // Without keys the new selection replaces the old, so the scene is cleared before the item
      // is sent.
      engine::engineClearSceneSelections(workspace);
      engine::engineClearHardwareSelection(workspace);
      // A design tool stays active here and is started again below, once it has the new selection
      // to work on.
      if (tool != kSelectDesignsTool && !IsDesignTool(tool)) view_->SelectTool(kSelectDesignsTool, 1);
    }
    applySelectionToScene(item);
    if (IsDesignTool(tool)) view_->SelectTool(tool, 1);
    SetFocus();
  }
  // Set before the views are updated, so that a selection sync asked for during the update is not
  // turned away.
  ready_ = true;
  if (changeScene && view_ != nullptr) view_->UpdateAllViews(nullptr, 0, nullptr);
  if (root != nullptr) RefreshIcons(root);
  SetRedrawEnabled(true);
  RefreshLooks();
}

// Carries a mouse press over to the scene and returns whether a design was hit, which is the
// condition for the right-click menu.
bool C3DScenePartsTreeCtrl::AfterClick(UINT keyFlags, CPoint point) {
  UINT where = 0;
  HTREEITEM hit = HitTest(point, &where);
  const C3DSceneTreeItemData* data = DataOf(hit);
  // A press on empty space or to the right of an item's text goes back to the root alone, which
  // clears the scene's selections.
  if (hit == nullptr || where == TVHT_NOWHERE || where == TVHT_ONITEMRIGHT) {
    mainItem_ = nullptr;
    currentPosition_ = 0;
    HTREEITEM root = GetRootItem();
    clickedItem_ = root;
    pendingClick_ = false;
    if (root != nullptr) {
      deselectAll(root);
      forEachBelow(root, [&](HTREEITEM h) { SetItemSelected(h, FALSE); });
      SetItemSelected(root, TRUE);
      SelectFromTree(root, 0);
    }
    return false;
  }
  if ((where & TVHT_ONITEM) != 0) SelectFromTree(clickedItem_, keyFlags);
  return data != nullptr && data->kind == kSceneItemDesign;
}

void C3DScenePartsTreeCtrl::OnTreeLButtonDown(UINT keyFlags, CPoint point) {
  CMultiTreeCtrl::OnTreeLButtonDown(keyFlags, point);
  (void)AfterClick(keyFlags, point);
}

void C3DScenePartsTreeCtrl::OnTreeLButtonUp(UINT keyFlags, CPoint point) {
  // A press held back until release is settled here: the tree's selection is changed first, then
  // passed on.
  if (pendingClick_ && clickedItem_ != nullptr) {
    HTREEITEM clicked = clickedItem_;
    SelectWithKeys(clicked, keyFlags);
    // Must be cleared before the next call, as SelectFromTree ignores calls while it is set.
    pendingClick_ = false;
    SelectFromTree(clicked, keyFlags);
  }
  clickedItem_ = nullptr;
  (void)point;
}

void C3DScenePartsTreeCtrl::OnTreeRButtonDown(UINT keyFlags, CPoint point) {
  C3DView* active = C3DView::GetFrameActiveView();
  if (view_ == nullptr || active == nullptr) return;
  // A right press is handled as a left one first, so the menu applies to the design under the
  // pointer.
  CMultiTreeCtrl::OnTreeLButtonDown(keyFlags, point);
  if (!AfterClick(keyFlags, point)) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  ShowDesignMenu(active, screen);
}

void C3DScenePartsTreeCtrl::ShowDesignMenu(C3DView* active, CPoint screen) {
  CMenu menu;
  if (!menu.LoadMenu(kSceneDesignMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  fold::SceneDesign* design = nullptr;
  // The design stays null when the selection does not come down to one that can have
  // configurations. The command is then greyed and the list of names removed.
  const int target = GetConfigurationTarget(view_, &design);
  (void)popup->ModifyMenu(kConfigurationsMenuItem, MF_BYCOMMAND | MF_STRING, kDesignConfigurationsCommand,
                          LoadResourceString(kDesignConfigurationsText));
  if (design == nullptr)
    (void)popup->EnableMenuItem(kDesignConfigurationsCommand, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
  const bool tearable = target == kConfigurationTearable;
  // Shown while the menu is open and cleared again after TrackPopupMenu returns.
  if (tearable) (void)view_->SetStatusText(LoadResourceString(kTearableConfigurationText), 0);

  for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
    if (popup->GetMenuItemID(i) != kGoToConfigurationMenuItem) continue;
    std::vector<std::string> names;
    const int builtIn = design != nullptr ? view_->GetConfigurationNames(&names) : 0;
    // Only the names the view's command range can apply are offered.
    const int count = std::min<int>(static_cast<int>(names.size()),
                                    kLastConfigurationCommand - kFirstConfigurationCommand + 1);
    // Once ModifyMenu attaches the handle, the popup menu destroys it along with itself. It is
    // therefore detached from sub, whose destructor would otherwise destroy it before the menu is
    // shown.
    CMenu sub;
    if (count > 0 && sub.CreatePopupMenu()) {
      for (int k = 0; k < count; ++k) {
        (void)sub.AppendMenu(MF_STRING, static_cast<UINT_PTR>(kFirstConfigurationCommand + k), names[k]);
        // Separates the built-in names from the user's own, which follow them. With 4 built-in
        // names out of 6 the line comes after the fourth; if only one kind is present there is
        // none.
        if (k + 1 == builtIn && builtIn != count) (void)sub.AppendMenu(MF_SEPARATOR);
      }
      (void)popup->ModifyMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP,
                              reinterpret_cast<UINT_PTR>(sub.m_hMenu),
                              LoadResourceString(kGoToConfigurationText));
      (void)sub.Detach();
    } else {
      (void)popup->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
    }
    // Stops after the one replacement or removal, since removing an entry shifts the indices
    // behind it.
    break;
  }
  (void)popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, active);
  if (tearable && view_ != nullptr) (void)view_->SetStatusText(std::string(), 0);
  (void)menu.DestroyMenu();
}

bool C3DScenePartsTreeCtrl::OnTreeKeyDown(UINT key, UINT keyFlags) {
  // A modifier pressed by itself is reported as handled and leaves the selection as it is.
  if (key == VK_SHIFT || key == VK_CONTROL) return true;
  SetRedrawEnabled(false);
  // Read before the base class handles the key, so that a move can be told from a key that left
  // the caret in place.
  HTREEITEM caret = GetCaretItem();
  const bool handled = CMultiTreeCtrl::OnTreeKeyDown(key, keyFlags);
  if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN || key == VK_PRIOR ||
      key == VK_NEXT) {
    HTREEITEM now = GetCaretItem();
    if (now != caret) {
      ClearSelection(true);
      SetItemSelected(now, TRUE);
    }
    // Called with no key flags, so moving with the arrow or page keys works like a plain click and
    // replaces the scene's selection.
    SelectFromTree(now, 0);
  }
  SetRedrawEnabled(true);
  return handled;
}

void C3DScenePartsTreeCtrl::OnTreeFocusChanged(bool focused) {
  paintLooks(focused);
}

void C3DScenePartsTreeCtrl::OnTreeItemExpanded(HTREEITEM item, UINT action) {
  const C3DSceneTreeItemData* data = DataOf(item);
  if (data == nullptr) return;
  // Opening a "more" item does not show children under it; the next page takes its place among its
  // siblings.
  if (data->kind == kSceneItemMore && action == TVE_EXPAND) {
    ExpandMoreItem(item);
    return;
  }
  // Items below a selected group are set selected when it opens, so that they match the group.
  if (data->kind == kSceneItemGroup && IsItemSelected(item)) selectSubtree(item, true);
}

}  // namespace views
