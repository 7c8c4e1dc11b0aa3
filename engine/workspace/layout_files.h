#pragma once
// The layout files of a layout workspace: each design placed on the sheet
// lives in a workspace of its own, chained behind the layout workspace, which
// describes them in "LAY.N1UPS" (their number) and one group "LAY.FIL<k>."
// per file (slots from 1 in the order the files were added):
//   NAME$, ONAME$   the design's file name and the name or path it came from
//   TIME$, TIMEM$   seconds since 1970 as decimal text (recorded, last change)
//   VER, VERM       the repository version, 0 for a file on disk
//   NG1, NS1        the placement counts, 1 for a file added alone
// The layout workspace owns the files of its chain and frees them with itself.
#include <string>

#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;
struct SectionCursor;

// Makes target (freshly constructed) a copy of source: its settings, a copy
// of its whole root (sections as sections, external sections keeping their
// links), its file name and all its variables, its type tables reloaded.
// With keepAsLayout, a layout source ("LAY.N1UPS" defined) makes the target a
// layout (mode 3) that takes over the source's chain of layout files. With a
// transform other than the identity the root is copied transformed and the
// two construction axes (0.10 and 0.20) are added to it.
void copyWorkspaceInto(EngineContext* source, EngineContext* target, bool keepAsLayout,
                       const Transform2D* transform = nullptr);

// A new tree holding copies of all items under the cursor, untransformed.
ItemTreeNode* copyItemsUnderCursor(const SectionCursor& cursor);

// Writes NAME$ and ONAME$ of file slot k and its time stamp and version. A
// file on disk is stamped with its modification time, or with the time of
// recording when it was modified in the past; VER and VERM are 0. Nothing more
// is written for a file that cannot be examined, nor for a repository
// document whose version is unknown.
void recordLayoutFile(EngineContext* layout, int slot, const std::string& fileName, const std::string& sourcePath);

// Appends a copy of the design workspace to the end of the layout's chain as
// a new layout file: "LAY.N1UPS" raised by one to k, the group "LAY.FIL<k>."
// with NG1 and NS1 set to 1, the file recorded under the design's file name.
// The new member, or null.
EngineContext* addOneUpWorkspace(EngineContext* design, EngineContext* layout);

// Gives the external sections of a copy of a tree the links of their sources
// in the source tree, the placement followed by the move (copying a tree keeps
// only their records). With chainOwner, only links to members of its chain
// are carried.
void carrySectionLinks(ItemTreeNode* source, ItemTreeNode* copy, const Transform2D& move,
                       const EngineContext* chainOwner);

}  // namespace engine
