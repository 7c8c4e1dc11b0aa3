/*
 * Makes entries of the layout's ":L1" section show another design file. Without SPLIT the file is
 * loaded into a new workspace, which replaces the one already open under that name or joins the
 * chain; with SPLIT the entries move to a workspace of the given name, filled from the design
 * shown so far if it is still without a root. One loop then repoints the entries, moves the use
 * counts and, when POSTYPE is given, shifts the placements so that the old and new boxes line up.
 * A workspace is freed when its last entry leaves it, so whatever is needed from it must be read
 * before that.
 */
#include "engine/workspace_commands/layout_replace.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/native_names.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/command_tables.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/geometry/transform.h"
#include "engine/layouts/quantity_layouts.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/layout_files.h"
#include "engine/workspace_commands/layout_utilities.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Compares without regard to case. The sizes are compared first because std::equal reads as many
// characters from b as a has, and the casts are needed because toupper is undefined for negative
// values.
bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The design file's name with ".XRQ" in place of its extension, unless that
// is ".MFG".
std::string designFileName(std::string name) {
  const size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  if (sameName(extension, ".MFG")) return name;
  if (dot != std::string::npos) name.resize(dot);
  return name + ".XRQ";
}

float sideOf(EngineContext* workspace, bool* found) {
  float value = 0.0f;
  *found = getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "SIDE", value) == 1;
  engineStatus().statusCode.clear();
  return value;
}

// A missing workspace or root gives an empty box, so callers need no null test.
BoundingBox rootBox(const EngineContext* workspace) {
  return workspace && workspace->root ? workspace->root->box : emptyBox();
}

bool inRanges(const NumberRange* ranges, int16_t number) {
  // No list at all selects every number; otherwise both ends of a range belong to it.
  if (!ranges) return true;
  for (const NumberRange* r = ranges; r; r = r->next)
    if (number >= r->first && number <= r->last) return true;
  return false;
}

// The entries of ":L1" in the ranges that show a design.
std::vector<ItemTreeNode*> selectedEntries(ItemTreeNode* layer, const NumberRange* ranges) {
  // Entries without a reference or a loaded workspace are left out here, so the command may follow
  // record, ref and workspace without testing them again.
  std::vector<ItemTreeNode*> out;
  forEachEntry(layer, [&](const SectionEntry& entry) {
    ItemTreeNode* s = entry.section;
    if (s && s->kind == kExternalNode && s->record && s->record->ref && s->record->ref->workspace &&
        inRanges(ranges, entry.number()))
      out.push_back(s);
  });
  return out;
}

// The translation (taken back through the placement's turn) and mirror that
// align the new design's box with the old one's.
Transform2D alignment(const Transform2D& placement, const BoundingBox& oldBox, BoundingBox newBox, bool mirror,
                      int postype) {
  // Only the turning part of the placement is used, so both boxes are compared as they lie in the
  // layout but without their offset.
  Transform2D turn = placement;
  turn.ox = turn.oy = 0.0f;
  // Mirrors the box about the y axis: 10..50 becomes -50..-10. The old xmin is kept aside because
  // it is overwritten first.
  if (mirror) {
    const float xmin = newBox.xmin;
    newBox.xmin = -newBox.xmax;
    newBox.xmax = -xmin;
  }
  BoundingBox o, n;
  transformBox(turn, oldBox, &o);
  transformBox(turn, newBox, &n);
  // postype is a place in a 3 x 3 pattern, column by remainder and row by quotient: 0 lines up the
  // left and top edges, 4 the centres, 8 the right and bottom edges. With an old box of 0..100 and
  // a new one of 0..60 in x, postype 1 gives dx = 0.5 * (100 - 60) = 20.
  const float horizontal = static_cast<float>(postype % 3) * 0.5f;
  const float vertical = static_cast<float>(postype / 3) * 0.5f;
  const float dx = (o.xmin - n.xmin) + horizontal * ((o.xmax - o.xmin) - (n.xmax - n.xmin));
  const float dy = (o.ymax - n.ymax) - vertical * ((o.ymax - o.ymin) - (n.ymax - n.ymin));
  Transform2D back;
  invertTransform(turn, back);
  Transform2D out = identityTransform();
  // dx and dy are measured in the layout's directions. The placement turns the shift once more
  // when the two are combined, so it is first taken through the inverse turn.
  out.ox = back.a * dx + back.b * dy;
  out.oy = back.c * dx + back.d * dy;
  // Matches the box mirrored above: x changes its sign, y stays.
  if (mirror) out.a = -1.0f;
  return out;
}

// "LAYP.AROT.FN<i>$" and "LAYP.ORD.I<i>.FN$" (i = 1 .. "LAYP.N1UPS") that
// read the dropped file's name exactly name the new one.
void renameDroppedFile(EngineContext* layout, const std::string& dropped, const std::string& replacement) {
  VariableStore* store = &layout->variables.store;
  float count = 0.0f;
  // Without the count variable the loop does not run and no name is changed.
  if (getNumberVariable(store, engineStatus().statusCode, "LAYP.N1UPS", count) != 1) count = 0.0f;
  engineStatus().statusCode.clear();
  for (int i = 1; i <= static_cast<int>(count); ++i) {
    for (const std::string& name :
         {"LAYP.AROT.FN" + std::to_string(i) + "$", "LAYP.ORD.I" + std::to_string(i) + ".FN$"}) {
      std::string text;
      if (getStringVariableStd(store, engineStatus().statusCode, name, text) == 1 && text == dropped)
        setStringVariable(store, engineStatus().statusCode, name, replacement);
      // A name that does not exist is no error, so its status must not reach the next pass or the
      // command.
      engineStatus().statusCode.clear();
    }
  }
}

// Puts the loaded workspace in the place of the layout file it replaces:
// every section showing the old one shows the new one, which takes its place
// in the chain and its use count; the old one is freed.
void takePlaceOf(EngineContext* layout, EngineContext* old, EngineContext* loaded) {
  // The new workspace is linked in right behind the old one: A, old, B becomes A, old, loaded, B.
  // Both are therefore in the chain while the sections are repointed, and the old one is destroyed
  // only after that, with its use count moved over and set to 0.
  loaded->parentWorkspace = old->parentWorkspace;
  loaded->kind = old->kind;
  loaded->nextWorkspace = old->nextWorkspace;
  old->nextWorkspace = loaded;
  repointExternalSections(old, loaded, layout->root, false);
  loaded->useCount = old->useCount;
  old->useCount = 0;
  destroyWorkspace(old);
}

}  // namespace

void layoutReplaceCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* layout = call.workspace;
  const int fileOption = optionKeywordNumber("FILe");
  if (!layout || !optionPresent(g, fileOption) || parameterSlot(g, fileOption).textCount < 1) return;
  const std::string path(textAt(g, parameterSlot(g, fileOption).firstText));
  SectionCursor layerCursor;
  if (!resolveFromWorkspace(layout, ":L1", 3, &layerCursor)) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UIDSEC);
    return;
  }
  ItemTreeNode* layer = layerCursor.section;
  const bool split = optionGivenBySpelling(g, "SPLIT");
  // -1 means that POSTYPE was not given and placements stay as they are; the nine positions are 0
  // to 8.
  int16_t postype = -1;
  if (optionGivenBySpelling(g, "POSTYPE")) {
    if (!getCountParam(g, optionKeywordNumber("POSTYPE"), postype)) return;
    if (postype > 8) return (void)g.statusCode.set(status::UIDVAL);
  }
  // Without an item list all suitable entries of ":L1" are taken.
  ItemListEntry* list = optionPresent(g, kLeadingArgument) ? getItemListParam(g, kLeadingArgument, 0, layerCursor)
                                                           : nullptr;
  if (!g.statusCode.isBlank()) return releaseItemList(&list);
  std::vector<ItemTreeNode*> entries = selectedEntries(layer, list ? list->ranges : nullptr);
  releaseItemList(&list);

  // Open workspaces are looked up by the file name without its directory; the full path is used
  // only for loading.
  std::string name = path;
  stripDirectory(name);
  EngineContext* existing = findWorkspaceByName(layout, name.c_str());
  EngineContext* target = existing;
  BoundingBox oldBox = emptyBox();
  bool haveOldBox = false;
  if (!split) {
    // The file is read before anything changes.
    EngineContext* loaded = newWorkspace(servicesOf(layout));
    // On failure only the new workspace has to be freed; the layout is still as it was.
    if (!loadLayoutFile(loaded, path)) {
      destroyWorkspace(loaded);
      if (g.statusCode.isBlank()) g.statusCode.set(status::AWSPCE);
      return;
    }
    setWorkspaceFileName(loaded, designFileName(loaded->fileTitle).c_str());
    if (existing) {
      if (postype >= 0) {
        // Has to be read now, because takePlaceOf frees the old workspace. haveOldBox also tells
        // the loop that entries already showing the new design still need their shift.
        oldBox = rootBox(existing);
        haveOldBox = true;
      }
      takePlaceOf(layout, existing, loaded);
    } else {
      loaded->kind = kExternalWorkspaceKind;
      loaded->parentWorkspace = layout;
      appendWorkspaceToChain(loaded, &layout->nextWorkspace);
      // Starts at 0 because the loop below adds one for each entry it moves here.
      loaded->useCount = 0;
    }
    target = loaded;
  } else if (!target) {
    target = getWorkspaceForFile(layout, name.c_str());
  }
  target->parentWorkspace = layout;

  bool first = true;
  bool renamed = false;
  Transform2D align = identityTransform();
  for (ItemTreeNode* entry : entries) {
    SectionRef* ref = entry->record->ref;
    EngineContext* shown = ref->workspace;
    // After a swap in place these entries already show the new design, so with no shift to apply a
    // refresh is enough.
    if (shown == target && !haveOldBox && !split) {
      refreshExternalSections(entry);
      continue;
    }
    // The copy or the alignment is made once, from the first entry handled, and the same alignment
    // then serves the later entries too.
    if (first) {
      first = false;
      if (split) {
        // Only a target without a root is filled. This must come before the use count is lowered
        // below, since that may free the design being copied.
        if (target != shown && !target->root) copyWorkspaceInto(shown, target, false);
        setWorkspaceFileName(target, name.c_str());
        target->useCount = 0;
        target->parentWorkspace = layout;
      } else if (postype >= 0) {
        bool found = false;
        // c is the sign of the new design's SIDE, with a missing one taken as positive. d comes
        // from the design shown, else from the layout, else it equals c. Signs that differ, such
        // as 1 and -1, make the alignment mirror.
        const float c = sideOf(target, &found) < 0.0f && found ? -1.0f : 1.0f;
        float d = c;
        const float shownSide = sideOf(shown, &found);
        if (found) {
          d = shownSide < 0.0f ? -1.0f : 1.0f;
        } else {
          const float layoutSide = sideOf(layout, &found);
          if (found) d = layoutSide < 0.0f ? -1.0f : 1.0f;
        }
        // After a swap in place shown is already the new design, so the box saved earlier must
        // stand for the old one.
        align = alignment(ref->placement, haveOldBox ? oldBox : rootBox(shown), rootBox(target), c != d, postype);
      }
    }
    if (shown != target) {
      shown->useCount = static_cast<int16_t>(std::max(0, shown->useCount - 1));
      // The last entry has left this design. Its title is read for the renaming, and the reference
      // cleared, before the workspace is destroyed.
      if (shown->useCount == 0) {
        if (!renamed) {
          renameDroppedFile(layout, shown->fileTitle, target->fileTitle);
          renamed = true;
        }
        ref->workspace = nullptr;
        destroyWorkspace(shown);
      }
      ref->workspace = target;
      ++target->useCount;
    }
    // The shift is combined with each entry's own placement. SPLIT leaves the placements
    // untouched.
    if (postype >= 0 && !split) composeTransform(align, ref->placement, ref->placement);
    // Comes after the reference and placement are final, so that the refresh and the change notice
    // see the new state.
    refreshExternalSections(entry);
    noteElementChanged(layout, layer, entry->firstNumber);
  }
  // The entries now show other designs, so the current quantity layout no longer stands.
  invalidateCurrentQuantityLayout(layout);
  // Codes left by the steps of the loop are dropped; the failures that end the command earlier
  // keep theirs.
  g.statusCode.clear();
}

}  // namespace engine
