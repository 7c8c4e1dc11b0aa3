#include "engine/base/engine_status.h"
#include "engine/standard_designs/std_menu_tree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>

#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

constexpr int kSplitCount = 150;

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

std::string nodeGroup(int k) { return "STDV.T" + std::to_string(k) + "."; }
std::string menuMember(int m, const char* member) { return "STDV.M" + std::to_string(m) + "." + member; }

// A member that is missing or of the wrong kind reads as missing; no status
// is left.
bool readNumber(VariableWorkspace* ws, const std::string& name, int& out) {
  float value = 0.0f;
  const bool found = getNumberVariable(ws, engineStatus().statusCode, name, value) == 1;
  engineGlobals().statusCode.clear();
  if (found) out = static_cast<int>(std::lround(value));
  return found;
}

std::string readText(VariableWorkspace* ws, const std::string& name) {
  std::string text;
  getStringVariableStd(ws, engineStatus().statusCode, name, text);
  engineGlobals().statusCode.clear();
  return text;
}

void setTitle(StdMenuTreeNode* node, const std::string& text) {
  node->title.fill('\0');
  std::memcpy(node->title.data(), text.data(), std::min<size_t>(text.size(), kTreeTitleLength));
}

std::string titleOf(const StdMenuTreeNode& node) { return std::string(node.title.data()); }

void defineGroup(VariableWorkspace* ws, const std::string& group) {
  defineVariable(ws, engineStatus().statusCode, "STDV.");
  defineVariable(ws, engineStatus().statusCode, group);
  engineGlobals().statusCode.clear();
}

void writeNumber(VariableWorkspace* ws, const std::string& name, int value) {
  (void)setNumberVariable(ws, engineStatus().statusCode, name, static_cast<float>(value));
  engineGlobals().statusCode.clear();
}

void removeMember(VariableWorkspace* ws, const std::string& name) {
  (void)deleteVariable(ws, engineStatus().statusCode, name);
  engineGlobals().statusCode.clear();
}

int storedNodeCount(VariableWorkspace* ws) {
  int count = 0;
  if (readNumber(ws, "STDV.NF2", count)) return count;
  if (readNumber(ws, "STDV.NF", count)) return count;
  return 0;
}

void readNode(VariableWorkspace* ws, int k, StdMenuTreeNode* node) {
  const std::string group = nodeGroup(k);
  node->number = k;
  setTitle(node, readText(ws, group + "TIT$"));
  int children = 0;
  node->group = readNumber(ws, group + "NSUB", children);
  node->childCount = node->group ? std::max(children, 0) : 0;
  int first = 0;
  int last = 0;
  readNumber(ws, group + "RANGE1", first);
  readNumber(ws, group + "RANGE2", last);
  node->firstMenu = first;
  node->lastMenu = last <= 0 ? first : last;
  node->children.assign(static_cast<size_t>(node->childCount), StdMenuTreeNode{});
}

// Reads the stored tree breadth-first; false when there is none.
bool readStoredTree(VariableWorkspace* ws, StdMenuTreeNode* root) {
  const int count = storedNodeCount(ws);
  if (count <= 0) return false;
  std::deque<StdMenuTreeNode*> queue{root};
  int k = 0;
  while (!queue.empty() && k <= count) {
    StdMenuTreeNode* node = queue.front();
    queue.pop_front();
    readNode(ws, k, node);
    node->root = k == 0;
    ++k;
    for (StdMenuTreeNode& child : node->children) queue.push_back(&child);
  }
  return true;
}

void writeDefaultTree(VariableWorkspace* ws, EngineContext* workspace, int menus) {
  const std::string top = nodeGroup(0);
  defineGroup(ws, top);
  writeNumber(ws, top + "RANGE1", 1);
  writeNumber(ws, top + "RANGE2", menus);
  writeNumber(ws, top + "NSUB", menus);
  (void)setStringVariable(ws, engineStatus().statusCode, top + "TIT$", "Top");
  for (int i = 1; i <= menus; ++i) {
    const std::string group = nodeGroup(i);
    defineGroup(ws, group);
    (void)setStringVariable(ws, engineStatus().statusCode, group + "TIT$",
                            readText(ws, menuMember(i, "TIT$")));
    writeNumber(ws, group + "RANGE1", i);
    removeMember(ws, group + "RANGE2");
    removeMember(ws, group + "NSUB");
  }
  setStdMenuTreeCount(workspace, menus);
}

int firstPlotInRange(VariableWorkspace* ws, const StdMenuTreeNode& node) {
  for (int m = std::max(node.firstMenu, 1); m <= node.lastMenu; ++m)
    if (!readText(ws, menuMember(m, "PLOT$")).empty()) return m;
  return -1;
}

}  // namespace

void freeStdMenuTree(StdMenuTreeNode* node) {
  if (!node) return;
  for (StdMenuTreeNode& child : node->children) freeStdMenuTree(&child);
  *node = StdMenuTreeNode{};
}

void setStdMenuTreeCount(EngineContext* workspace, int n) {
  VariableWorkspace* ws = storeOf(workspace);
  defineGroup(ws, "STDV.");
  if (n > kSplitCount) {
    writeNumber(ws, "STDV.NF2", n);
    writeNumber(ws, "STDV.NF", 0);
  } else {
    writeNumber(ws, "STDV.NF", n);
    removeMember(ws, "STDV.NF2");
  }
}

int countMatchingTreeLeaves(EngineContext* workspace, const StdMenuTreeNode* node) {
  if (!node) return 0;
  if (!node->group)
    return titleOf(*node) == readText(storeOf(workspace), menuMember(node->firstMenu, "TIT$")) ? 1 : 0;
  int count = 0;
  for (const StdMenuTreeNode& child : node->children) count += countMatchingTreeLeaves(workspace, &child);
  return count;
}

void findTreePlotMenus(EngineContext* workspace, StdMenuTreeNode* node) {
  if (!node) return;
  if (node->group && node->firstMenu > 0)
    for (StdMenuTreeNode& child : node->children) findTreePlotMenus(workspace, &child);
  if (!node->children.empty() && node->children.front().firstPlotMenu > 0) {
    node->firstPlotMenu = node->children.front().firstPlotMenu;
    return;
  }
  node->firstPlotMenu = firstPlotInRange(storeOf(workspace), *node);
}

int readStdMenuTree(EngineContext* workspace, StdMenuTreeNode* root, int n, bool check) {
  if (!workspace || !root) return 0;
  VariableWorkspace* ws = storeOf(workspace);
  freeStdMenuTree(root);
  const int menus = std::min(n > 0 ? n : stdMenuCount(ws, engineStatus().statusCode), kMaxTreeMenus);
  int result = 1;
  if (!readStoredTree(ws, root)) {
    if (menus <= 0) return 0;
    writeDefaultTree(ws, workspace, menus);
    readStoredTree(ws, root);
  } else if (check && menus > 0 && (root->lastMenu != menus || countMatchingTreeLeaves(workspace, root) < menus)) {
    freeStdMenuTree(root);
    writeDefaultTree(ws, workspace, menus);
    readStoredTree(ws, root);
    result = 2;
  }
  if (check) findTreePlotMenus(workspace, root);
  return result;
}

void truncateStdMenuTree(EngineContext* /*workspace*/, StdMenuTreeNode* node, int n) {
  if (!node || !node->group) return;
  size_t kept = 0;
  while (kept < node->children.size() && node->children[kept].firstMenu <= n) ++kept;
  for (size_t i = kept; i < node->children.size(); ++i) freeStdMenuTree(&node->children[i]);
  node->children.resize(kept);
  node->childCount = static_cast<int>(kept);
  node->lastMenu = std::min(node->lastMenu, n);
  if (kept == 0) std::vector<StdMenuTreeNode>().swap(node->children);
}

void compactStdMenuTree(StdMenuTreeNode* node) {
  if (!node) return;
  for (StdMenuTreeNode& child : node->children) compactStdMenuTree(&child);
  auto empty = [](const StdMenuTreeNode& child) { return child.group && child.children.empty(); };
  node->children.erase(std::remove_if(node->children.begin(), node->children.end(), empty), node->children.end());
  node->childCount = static_cast<int>(node->children.size());
}

void writeStdMenuTree(EngineContext* workspace, StdMenuTreeNode* root) {
  if (!workspace || !root) return;
  VariableWorkspace* ws = storeOf(workspace);
  compactStdMenuTree(root);
  std::deque<StdMenuTreeNode*> queue{root};
  int k = 0;
  while (!queue.empty()) {
    StdMenuTreeNode* node = queue.front();
    queue.pop_front();
    node->number = k;
    const std::string group = nodeGroup(k);
    defineGroup(ws, group);
    (void)setStringVariable(ws, engineStatus().statusCode, group + "TIT$", titleOf(*node));
    engineGlobals().statusCode.clear();
    writeNumber(ws, group + "RANGE1", node->firstMenu);
    if (node->lastMenu > node->firstMenu)
      writeNumber(ws, group + "RANGE2", node->lastMenu);
    else
      removeMember(ws, group + "RANGE2");
    if (node->group)
      writeNumber(ws, group + "NSUB", static_cast<int>(node->children.size()));
    else
      removeMember(ws, group + "NSUB");
    ++k;
    for (StdMenuTreeNode& child : node->children) queue.push_back(&child);
  }
  setStdMenuTreeCount(workspace, k - 1);
}

}  // namespace engine
