#pragma once
// The tree in which a standard design's parameter menus are shown: a root
// "Top" and below it groups and single menus, each node covering a range of
// menu numbers. It is held as variables
//   STDV.NF (STDV.NF2, with STDV.NF 0, when above 150)  highest node number
//   STDV.T<k>.TIT$, .RANGE1, .RANGE2, .NSUB             node k
// (RANGE2 absent or not above RANGE1: one menu; NSUB only on a group node),
// numbered breadth-first from the root, node 0. Menu titles and plots are
// "STDV.M<m>.TIT$" and "STDV.M<m>.PLOT$". At most 500 menus are considered.
//
// Children are owned by their node and freed with freeStdMenuTree.
#include <array>
#include <vector>

namespace engine {

struct EngineContext;

inline constexpr int kMaxTreeMenus = 500;
inline constexpr int kTreeTitleLength = 80;

struct StdMenuTreeNode {
  std::array<char, kTreeTitleLength + 1> title{};
  bool group = false;  // NSUB present
  bool root = false;
  int number = 0;
  int firstMenu = 0;
  int lastMenu = 0;
  int childCount = 0;
  int firstPlotMenu = -1;  // the first menu of the range with a plot; -1 none
  std::vector<StdMenuTreeNode> children;
};

// Reads the tree into root (freed first): 1 read, 2 replaced by the default
// tree (with the check flag, when the stored tree does not cover the menus
// or fewer of its leaves than menus carry the title of the menu they name),
// 0 none (no tree and no menus). A workspace without a tree gets the flat
// default tree written and read. n: the menus to cover (0 or less: the menu
// count). With the check flag every node also gets its first plot menu.
int readStdMenuTree(EngineContext* workspace, StdMenuTreeNode* root, int n, bool check);
// Removes empty group nodes, then writes the tree numbered breadth-first
// and the node count.
void writeStdMenuTree(EngineContext* workspace, StdMenuTreeNode* root);
// Cuts a group node's subtree to the first n menus: children beginning
// beyond n go, the node's last menu is clamped to n; kept children are not
// changed.
void truncateStdMenuTree(EngineContext* workspace, StdMenuTreeNode* node, int n);
// Removes group nodes without children, bottom-up.
void compactStdMenuTree(StdMenuTreeNode* node);
// Frees the node's children recursively and clears the node.
void freeStdMenuTree(StdMenuTreeNode* node);
// Each node's first plot menu: a group's from its first child when that has
// one, else the first menu of the node's range whose PLOT$ is not empty.
void findTreePlotMenus(EngineContext* workspace, StdMenuTreeNode* node);
// The leaves whose title equals the TIT$ of the menu their RANGE1 names.
int countMatchingTreeLeaves(EngineContext* workspace, const StdMenuTreeNode* node);
// The node count: STDV.NF2 (and STDV.NF 0) above 150, else STDV.NF with
// STDV.NF2 deleted.
void setStdMenuTreeCount(EngineContext* workspace, int n);

}  // namespace engine
