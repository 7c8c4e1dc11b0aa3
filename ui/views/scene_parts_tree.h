#pragma once
// The scene parts tree: what a 3D view's scene holds, as a tree under the
// document's name: groups of designs, designs (a design with copies lists
// them as its children, 25 at a time, then a "more" item that lists the
// next 25 when expanded), solid models and hardware. The tree's selection
// and the scene's follow each other: a click in the tree selects in the
// scene (a design inside a group selects its whole outermost group), and
// SyncSelectionFromScene shows the scene's selection in the tree.
//
// The tree owns its items' data; it is rebuilt from nothing by FillTree.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pal/qt_wnd/multi_tree.h"

namespace fold {
struct DesignGroup;
struct SolidModel;
}  // namespace fold

namespace views {

class C3DView;

// The expand state of a scene parts tree across refills: per entry (its
// kind and scene position) the number of its children that were shown
// (1 for an entry without paged copies, or with its first page only); an
// entry that was collapsed, or whose parent was, is not recorded.
using SceneExpandState = std::map<std::pair<int, int>, int>;

inline constexpr int kSceneItemRoot = 0;
inline constexpr int kSceneItemGroup = 1;
inline constexpr int kSceneItemDesign = 2;
inline constexpr int kSceneItemModel = 3;
inline constexpr int kSceneItemHardware = 5;
inline constexpr int kSceneItemMore = 7;
// The design's context menu and the texts it takes.
inline constexpr unsigned kSceneDesignMenu = 12939;
inline constexpr unsigned kConfigurationsMenuItem = 29680;
inline constexpr unsigned kGoToConfigurationMenuItem = 29681;
inline constexpr unsigned kDesignConfigurationsText = 25314;
inline constexpr unsigned kGoToConfigurationText = 25308;
inline constexpr unsigned kTearableConfigurationText = 20751;
// Copies listed at a time under an entry with copies.
inline constexpr int kScenePageSize = 25;

struct C3DSceneTreeItemData {
  virtual ~C3DSceneTreeItemData() = default;
  int kind = 0;
  int position = 0;  // 0 for the root and "more" items; a group's first
  std::string path;  // the name it stands for, ".\" before a bare name
  bool hasInstances = false;
  std::vector<int> positions;  // of an entry with instances, in scene order
  int hidden = 0;
};

struct C3DSceneGroupItemData : C3DSceneTreeItemData {
  int last = 0;
};

struct C3DSceneReadMoreItemData : C3DSceneTreeItemData {
  int total = 0;
  int shown = 0;
  bool marked = false;
};

// The design tools: those that work on the selected designs.
bool IsDesignTool(int id);
// The file-name part of a path ("\" or "/") without its extension.
std::string GetPathTitle(const std::string& path);

class C3DScenePartsTreeCtrl : public CMultiTreeCtrl {
 public:
  C3DScenePartsTreeCtrl();
  ~C3DScenePartsTreeCtrl() override;
  C3DScenePartsTreeCtrl(const C3DScenePartsTreeCtrl&) = delete;
  C3DScenePartsTreeCtrl& operator=(const C3DScenePartsTreeCtrl&) = delete;

  // Builds the tree of the view's scene (on an empty tree).
  void FillTree(C3DView* view);
  // Empties the tree and its maps.
  void DeleteAll();
  // The next page of an entry's copies in place of its "more" item.
  void ExpandMoreItem(HTREEITEM item);
  int GetItemIcon(HTREEITEM item, bool marked) const;
  void SetRedrawEnabled(bool enable);
  // Records the expanded entries below the root when the state is empty.
  void SaveExpandState(SceneExpandState* state);
  void SaveExpandStateWalk(HTREEITEM first, SceneExpandState* state);
  // Expands the recorded entries from the item on (and its siblings), and
  // their paged copies up to the recorded number.
  void RestoreExpandState(const SceneExpandState& state, HTREEITEM first);
  bool RedrawEnabled() const { return redraw_; }

  // The selection of the tree follows the scene's; position: the design
  // the caller selected last (0: none).
  void SyncSelectionFromScene(int position);
  // The scene's selection follows a change made in the tree.
  void SelectFromTree(HTREEITEM item, UINT keyFlags);
  void ClearSelection(bool keepCaret);
  HTREEITEM GetFirstSelectedItem() const;
  // After a click: the selection made from it; true on a design item.
  bool AfterClick(UINT keyFlags, CPoint point);
  void RefreshIcons(HTREEITEM first);
  // Paints selected items (primary, secondary) and hidden ones.
  void RefreshLooks();

  C3DSceneTreeItemData* DataOf(HTREEITEM item) const;
  HTREEITEM ItemAt(int position) const;
  HTREEITEM MainItem() const { return mainItem_; }
  C3DView* GetView() const { return view_; }
  void SetView(C3DView* view) { view_ = view; }

  void OnTreeLButtonDown(UINT keyFlags, CPoint point) override;
  void OnTreeLButtonUp(UINT keyFlags, CPoint point) override;
  // Selects as a left click does; on a design item the design's context
  // menu follows (its commands go to the main frame's active 3D view).
  void OnTreeRButtonDown(UINT keyFlags, CPoint point) override;
  // The design's context menu at the screen point: design configurations
  // (enabled with a target design) and the go-to-configuration submenu.
  void ShowDesignMenu(C3DView* active, CPoint screen);
  bool OnTreeKeyDown(UINT key, UINT keyFlags) override;
  void OnTreeItemExpanded(HTREEITEM item, UINT action) override;
  // Selected items are painted apart with and without the focus.
  void OnTreeFocusChanged(bool focused) override;
  std::string GetInfoTip(HTREEITEM item, std::size_t bufferLength) override;
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

 private:
  HTREEITEM insertItem(const std::string& text, HTREEITEM parent, int icon,
                       std::unique_ptr<C3DSceneTreeItemData> data);
  void deleteItem(HTREEITEM item);
  void insertSceneEntry(HTREEITEM parent, int position, int* nameless,
                        std::vector<const fold::SolidModel*>* models, bool designPass,
                        const fold::DesignGroup* group);
  HTREEITEM insertInstanceItems(HTREEITEM parent, int first, int total, bool selected);
  void applySelectionToScene(HTREEITEM item);
  void paintLooks(bool focused);
  void markMoreItemSelected(HTREEITEM item, int position);
  // The selected designs and hardware of the scene while only a hardware
  // selection record stands for the selection.
  void selectHardwareDesigns(int position);
  void updateAncestorSelection(HTREEITEM item);
  void selectSubtree(HTREEITEM item, bool select);
  void deselectAll(HTREEITEM first);
  int countSelected(HTREEITEM first) const;
  bool hasSelectionBelow(HTREEITEM item) const;
  bool isInsideGroup(HTREEITEM item) const;
  void clearMoreMarks(HTREEITEM first);
  template <class F>
  void forEachBelow(HTREEITEM item, F&& f) const;

  C3DView* view_ = nullptr;
  bool redraw_ = true;
  bool ready_ = true;
  HTREEITEM mainItem_ = nullptr;
  int currentPosition_ = 0;
  std::map<int, HTREEITEM> positionMap_;
  std::map<int, int> pieceMap_;
  std::vector<std::pair<const fold::DesignGroup*, HTREEITEM>> groupItems_;
  std::set<int> listable_;
  std::map<HTREEITEM, std::unique_ptr<C3DSceneTreeItemData>> data_;
};

}  // namespace views
