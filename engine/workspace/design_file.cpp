/*
 * Reads a design file into a temporary workspace and returns the items a mode asks for as a list
 * the caller owns. The workspace lives only for the call, so the list is made of copies handed out
 * by an item walk over its root. Where texts or dimensions are kept, the type tables they rely on
 * are merged into the current workspace before the temporary one goes.
 */
#include "engine/workspace/design_file.h"

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/files/type_merge.h"
#include "engine/geometry/item_list.h"
#include "engine/walks/item_walk.h"
#include "engine/workspace/workspace_load.h"

namespace engine {

namespace {

constexpr float kWalkTolerance = kPointTolerance;

// Relies on the dimension kinds standing side by side in ItemKind, from Distance to Diameter.
bool isDimension(ItemKind kind) { return kind >= ItemKind::Distance && kind <= ItemKind::Diameter; }

bool keeps(int mode, ItemKind kind) {
  switch (mode) {
    case kDesignLinesAndArcs: return kind == ItemKind::Line;
    case kDesignWithSections:
      if (kind == ItemKind::End || kind == ItemKind::Section) return true;
      // End and Section are accepted above; other kinds follow the rule for drawn items, so Con,
      // Mask and FileWin stay out in both modes.
      [[fallthrough]];
    case kDesignDrawnItems:
      return kind != ItemKind::End && kind != ItemKind::Section && kind != ItemKind::Con &&
             kind != ItemKind::Mask && kind != ItemKind::FileWin;
    case kDesignCurves:
    case kDesignCurvesAllClasses: return kind == ItemKind::Line || kind == ItemKind::Bezier;
    default: return false;
  }
}

// Copies of the root's items in outer coordinates, as the mode keeps them;
// whether a text or dimension is among them.
Item* keptCopies(EngineContext* workspace, int mode, bool& typed) {
  Item* kept = nullptr;
  Item** tail = &kept;
  SectionCursor start;
  start.workspace = workspace;
  start.section = workspace->root;
  ItemWalk* walk = nullptr;
  startItemWalk(start, nullptr, kWalkTolerance, nullptr, false, identityTransform(), true, &walk);
  while (Item* item = nextWalkItem(&walk)) {
    item->next = nullptr;
    if (!keeps(mode, item->kind)) {
      // The walk hands over each copy, so one that is not kept has to be freed here.
      freeItem(&item);
      continue;
    }
    typed = typed || item->kind == ItemKind::Text || isDimension(item->kind);
    *tail = item;
    tail = &item->next;
  }
  if (walk) endItemWalk(&walk);
  return kept;
}

}  // namespace

Item* openDesignFile(const char* fileName, int mode) {
  EngineStatus& st = engineStatus();
  EngineContext* destination = currentWorkspace();
  WorkspacePtr temporary = makeWorkspace(servicesOf(destination));
  WorkspaceLoadRequest request;
  request.fileName = fileName ? fileName : "";
  request.kind = kLoadWithoutCursor;
  request.search = true;
  WorkspaceLoadResult result;
  // A status left over from an earlier call also counts as failure, so callers need to come in
  // with a blank one.
  if (!loadWorkspaceFile(temporary.get(), request, result) || !st.statusCode.isBlank() || !temporary->root) {
    clearStatus(st);
    return nullptr;
  }
  bool typed = false;
  Item* kept = keptCopies(temporary.get(), mode, typed);
  // Line and curve modes never keep texts or dimensions, so they need no merge.
  if (kept && typed && (mode == kDesignDrawnItems || mode == kDesignWithSections) && destination)
    mergeTypeTablesForList(temporary.get(), destination, 0, &kept, engineStatus().statusCode);
  return kept;
}

Item* openDesignFileLines(const char* fileName) { return openDesignFile(fileName, kDesignLinesAndArcs); }

}  // namespace engine
