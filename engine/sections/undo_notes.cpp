#include "engine/sections/undo_notes.h"

#include <string>
#include <utility>

#include "engine/context/workspace.h"
#include "engine/sections/section_cursor.h"

namespace engine {
namespace {

UndoGroup* openGroup(EngineContext* workspace) {
  if (!workspace || !workspace->undo.groupOpen || workspace->undo.groups.empty()) return nullptr;
  return &workspace->undo.groups.back();
}

std::string pathOf(const SectionCursor& cursor) {
  std::string path;
  cursorPathText(cursor, &path);
  return path;
}

}  // namespace

void openUndoGroup(EngineContext* workspace) {
  if (!workspace) return;
  workspace->undo.groups.emplace_back();
  workspace->undo.groupOpen = true;
}

void endUndoGroup(EngineContext* workspace) {
  if (workspace) workspace->undo.groupOpen = false;
}

void noteNewItemRange(EngineContext* workspace, const SectionCursor& cursor, int16_t first, int16_t last) {
  UndoGroup* group = openGroup(workspace);
  if (!group || !cursor.section) return;
  UndoNote note;
  note.kind = UndoNoteKind::NewItems;
  note.sectionPath = pathOf(cursor);
  note.first = first;
  note.last = last;
  group->notes.push_back(std::move(note));
}

void noteNewItemNumber(EngineContext* workspace, const SectionCursor& cursor, int16_t number) {
  noteNewItemRange(workspace, cursor, number, number);
}

void noteNewSectionElement(EngineContext* workspace, ItemTreeNode* section, int16_t number) {
  if (!workspace || !section) return;
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  noteNewItemRange(workspace, cursor, number, number);
}

void noteNewElementGraphic(EngineContext* workspace, const SectionCursor& cursor, const Item& item) {
  UndoGroup* group = openGroup(workspace);
  if (!group || !cursor.section) return;
  UndoNote note;
  note.kind = UndoNoteKind::OldItem;
  note.sectionPath = pathOf(cursor);
  note.first = note.last = item.number;
  note.oldItem.reset(copyItem(&item));
  group->notes.push_back(std::move(note));
}

}  // namespace engine
