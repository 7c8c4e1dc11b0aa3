#pragma once
// Reading the fold variables a 3D workspace keeps per design: the name
// prefix of a design ("FOLDA." for design 1, "FOLDA.D<n>." after it), the
// number of designs that have fold variables, the fold-key search over the
// designs' I lists (keys "(<section path>,<number / 100>)", a stored key may
// carry a suffix from its last '#'), the design holding a long-item key, and
// the item a key names. A missing variable is a normal outcome: the readers
// end their walk and leave no engine status.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
struct ItemWalk;
}  // namespace engine

namespace fold {

// The variable-name prefix of design n.
[[nodiscard]] std::string makeFoldVarPrefix(int n);
// 1 plus the number of consecutive designs 2, 3, ... whose "NFOLDS" exists.
[[nodiscard]] int countFoldDesigns(engine::EngineContext* workspace);
// The list suffix of a link list: 1 "I", 2 "LI", others "MI".
[[nodiscard]] const char* foldLinkSuffix(int list);

// Where a fold key stands: its 1-based index k in the I list of the first
// design holding it (0 when none), that design's number and NFOLDS, and the
// number of the second design holding it when two matches were wanted.
struct FoldKeyMatch {
  int index = 0;
  int firstDesign = 0;
  int secondDesign = 0;
  int foldCount = 0;
};
// Searches the I lists of designs 1, 2, ... (ending after the first design
// without "NFOLDS") for the key; a searched key without '#' matches a stored
// key up to the stored key's '#'. wanted is 1 or 2 matches.
[[nodiscard]] FoldKeyMatch findFoldKey(engine::EngineContext* workspace, std::string_view key, int wanted);
// The first design without folds of its own (NFOLDS below 0.1) whose LI
// list holds exactly the text; 0 when none.
[[nodiscard]] int findDesignByLongItem(engine::EngineContext* workspace, std::string_view text);
// The node of the item a key names ("<c><path>,<number><c>": the path
// between the first character and the first comma after it, the number
// before the last character), or null when the key does not parse or names
// nothing.
[[nodiscard]] engine::ItemTreeNode* resolveItemKey(engine::EngineContext* workspace, std::string_view key);

// The fold kinds in the order they are tried, 1 "KNOCK" to 6 "TEARV".
inline constexpr const char* kFoldKindNames[] = {"KNOCK", "BREAK", "TEAR", "TEARF", "NORMC", "TEARV"};

// The key of the item an item walk has reached (its section's path without
// the leading ':' and its number, "(path,number)"), and where it stands in
// the designs' I lists (one match wanted). A key path of 256 characters or
// more makes no key: nothing found.
[[nodiscard]] FoldKeyMatch makeFoldKey(engine::EngineContext* workspace, const engine::ItemWalk* walk,
                                       const engine::Item* item, std::string* key);

// Where a key stands among the crease keys of fold kind 1..6: its index in
// the kind's "FOLDA.<kind>.I<i>$" list, kFoldKindListMember when the item is
// only a member of the kind's "S1$" item list, 0 when neither; count gets the
// kind's "FOLDA.N<kind>" and found the kind when the key was found, else 0.
inline constexpr int kFoldKindListMember = 8000;
[[nodiscard]] int findFoldKind(engine::EngineContext* workspace, int kind, std::string_view key, int* count,
                               int* found);
// Mode 0: 1 when the key's item is a member of the kind's "S1$" item list,
// else 0. Mode 1 on a kind without such a list starts it with the key and
// answers 0. Mode 1 on a kind that has a list answers kFoldKindNotToggled:
// lists are not written back as text here.
inline constexpr int kFoldKindNotToggled = -1;
[[nodiscard]] int toggleFoldKindItem(engine::EngineContext* workspace, int kind, std::string_view key, int mode);
// The fold kind a crease of that line type has without a list naming it:
// 2 ("BREAK") or 5 ("NORMC").
[[nodiscard]] int defaultFoldKind(engine::EngineContext* workspace, int lineType);

// The fold kind code of a crease line (0 normal, 1 knock, 2 break, 3 tear,
// 4 tear with fold, 5 tear v-notch) and its saved angle when it has one
// (normal creases and folding tears), negated for a reverse crease.
struct FoldLineInfo {
  int kind = 0;
  bool hasAngle = false;
  float angle = 0.0f;
};
[[nodiscard]] FoldLineInfo getFoldLineInfo(engine::EngineContext* workspace, const engine::ItemWalk* walk,
                                           const engine::Item* item);
// The names (at most four) of the variables that mention the crease line:
// its I entry, its kind-list entry, then the LI and MI entries holding its
// key; *design gets the first design named (0 none).
inline constexpr int kMaxFoldLineRefs = 4;
[[nodiscard]] int collectFoldLineRefs(engine::EngineContext* workspace, const engine::ItemWalk* walk,
                                      const engine::Item* item, int* design, std::vector<std::string>* names);
// The items of the node a key names; null when it names nothing or names a
// section.
[[nodiscard]] engine::Item* getNamedSectionElements(engine::EngineContext* workspace, std::string_view key);

// The part number design n's links point to: the first I entry (at most
// NFOLDS of them; the first five LI entries for a design without folds)
// whose key names an item and whose section path names a part above 0.
// -1 when the design has no "NFOLDS", 0 when no link gives a part.
[[nodiscard]] int getLinkedPartNumber(engine::EngineContext* workspace, int n);
// Strict purgeFoldLinks for every design linked to the part.
void purgeLinksToPart(engine::EngineContext* workspace, int part);
// Removes the dangling entries of the I, LI and MI lists of the listed
// designs (those with "NFOLDS") and closes the gaps, an I entry with its
// angle "A" and order number "O". An I or LI link is alive when its key
// names an item, an MI link when it names a node. Without strict, a dead
// entry goes only when part > 0 and its key lies in that part; with strict,
// every dead entry goes and, for part > 0, every entry of another part.
// Designs 2 and on also lose their kind groups and counts, "HIDE" and
// "CNTRST".
void purgeFoldLinks(engine::EngineContext* workspace, int part, const int* designs, int count, bool strict);

}  // namespace fold
