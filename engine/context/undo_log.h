#pragma once
// The undo log of a workspace: its undo groups, newest last, each holding
// the notes that the commands of the group made about what they changed:
// item numbers that are new (taking the command back deletes them) and
// copies of items as they were before a change (taking it back restores
// them). Sections are named by their path from the root, so that a note
// stays meaningful whatever happens to the tree meanwhile.
//
// Notes are kept only while a group is open; a workspace without an open
// group records nothing. Owns the item copies it keeps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/item.h"

namespace engine {

enum class UndoNoteKind : int16_t {
  NewItems = 1,  // the range first..last of the section was made new
  OldItem = 2,   // the item as it was before a change
};

struct UndoNote {
  UndoNoteKind kind = UndoNoteKind::NewItems;
  std::string sectionPath;  // ":" for the root
  int16_t first = 0;
  int16_t last = 0;
  ItemPtr oldItem;  // OldItem notes only
};

struct UndoGroup {
  std::vector<UndoNote> notes;
};

struct UndoLog {
  std::vector<UndoGroup> groups;  // newest last
  bool groupOpen = false;
};

}  // namespace engine
