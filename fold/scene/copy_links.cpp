// Links between copies of a design and their master (copy_links.h).
#include "fold/scene/copy_links.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/kernel/loop_storage.h"
#include "engine/parser/text_utils.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/scene_lookups.h"

namespace fold {
namespace {

// Design 3's drawing is the section "D3" under the scene's section; null when there is no scene or
// it has no section.
engine::ItemTreeNode* designDrawing(engine::EngineContext* workspace, int number) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->sceneSection) return nullptr;
  char name[24];
  std::snprintf(name, sizeof name, "D%d", number);
  return engine::lookupSection(workspace, scene->sceneSection, name);
}

// The master a design's number names, or why there is none: null when the
// named design is missing, has no faces, or is of another kind; *empty when
// its section is empty.
SceneDesign* namedMaster(engine::EngineContext* workspace, const SceneDesign* design, bool* empty) {
  *empty = false;
  SceneDesign* named = getSceneDesign(workspace, design->masterNumber);
  // The number has to lead back to itself, so a design that the lookup returned for some other
  // number isn't taken for the master.
  if (!named || getDesignIndex(workspace, named) != design->masterNumber) return nullptr;
  if (!named->faces || named->copyKind != design->copyKind) return nullptr;
  *empty = named->section && engine::isNodeEmpty(named->section);
  return named;
}

// Copies the first text item of the mate's target list into the caller's buffer and returns that
// buffer, or null when the list has no text item. The result doesn't point into the list, so it
// outlives the items.
const char* referenceText(const Mate* mate, char* buffer, int capacity) {
  for (const engine::Item* item = mate->targetItems; item; item = item->next) {
    if (item->kind != engine::ItemKind::Text) continue;
    copyNodeName(static_cast<const engine::TextItem*>(item)->text, buffer, capacity);
    return buffer;
  }
  return nullptr;
}

// The highest so far is passed in and never lowered, which lets nextDimensionNumber chain several
// lists; an empty list hands it back.
int highestNumber(const Dimension3D* list, int highest) {
  for (const Dimension3D* d = list; d; d = d->next) highest = std::max<int>(highest, d->number);
  return highest;
}

}  // namespace

// Gives each design with faces a master, walking in scene order. A valid named master is linked,
// an empty one is replaced by the highest master number accepted so far, and a design still
// without one becomes its own master. Designs without faces end with no master.
void resolveSourceLinks(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  int accepted = 0;
  int visited = 0;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    ++visited;
    if (design->masterNumber > 0) {
      bool empty = false;
      SceneDesign* named = namedMaster(workspace, design, &empty);
      // Cleared before the outcome is known, so a link that no longer holds can't survive. A
      // design without a positive master number keeps the link it has.
      design->masterDesign = nullptr;
      if (named && !empty) {
        design->masterDesign = named;
        accepted = std::max(accepted, int(design->masterNumber));
      } else if (named && accepted > 0) {
        // If master 2 was accepted earlier and this design names 3, whose section is empty, it is
        // linked to 2 and its number changed to match.
        design->masterDesign = getSceneDesign(workspace, accepted);
        design->masterNumber = accepted;
      }
    }
    if (!design->faces) {
      design->masterDesign = nullptr;
    } else if (!design->masterDesign) {
      design->masterDesign = design;
      design->masterNumber = getDesignIndex(workspace, design);
    }
  }
  scene->designCount = visited;
}

// Makes the earliest design of each group of copies the group's master. If designs 1, 2 and 3 are
// all linked to 3, design 1 takes over and all three then name 1.
void makeFirstDesignSource(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* q = scene->designs; q; q = q->nextDesign) {
    // Only a design that is its own master heads a group. The search below therefore finds the
    // design itself at the latest.
    if (q->masterDesign != q) continue;
    SceneDesign* r = scene->designs;
    while (r && r->masterDesign != q) r = r->nextDesign;
    if (!r || r == q) continue;
    const int rNumber = getDesignIndex(workspace, r);
    engine::ItemTreeNode* target = designDrawing(workspace, rNumber);
    engine::ItemTreeNode* former = designDrawing(workspace, getDesignIndex(workspace, q));
    // The drawing moves only into an empty section, so content already there isn't mixed with it.
    // The links change over either way.
    if (target && former && engine::isNodeEmpty(target)) engine::moveRecordChildren(former, target);
    // The walk can start at r because no design before it is linked to q. It also makes r its own
    // master.
    for (SceneDesign* d = r; d; d = d->nextDesign) {
      if (d->masterDesign != q) continue;
      d->masterDesign = r;
      d->masterNumber = rNumber;
    }
  }
  // Sections are bound again last, once drawings and links have both changed.
  bindDesignSections(workspace);
}

// Counts the earlier designs with the same master, so the first copy has index 0 and the second 1.
// A null or unlisted design also gives 0.
int getCopyIndex(engine::EngineContext* workspace, const SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return 0;
  int count = 0;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design) return count;
    if (d->masterDesign == design->masterDesign) ++count;
  }
  return 0;
}

void renamePartInMateRefs(engine::EngineContext* workspace, int oldPart, int newPart,
                          const SceneDesign* master) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || oldPart <= 0) return;
  char oldToken[16];
  char newToken[16];
  // The colon belongs to the token, so renaming part 3 leaves a reference to "P30:" alone.
  std::snprintf(oldToken, sizeof oldToken, "P%d:", oldPart);
  std::snprintf(newToken, sizeof newToken, "P%d:", newPart);
  const size_t oldLength = std::strlen(oldToken);
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d->masterDesign != master) continue;
    for (Mate* mate = d->mates; mate; mate = mate->nextInDesign) {
      char buffer[1024];
      const char* text = referenceText(mate, buffer, sizeof buffer);
      if (!text) continue;
      const int at = engine::findSubstring(oldToken, text);
      if (at < 0) continue;
      // The new text is put together before the list is freed. The rest is taken from behind the
      // old token's length, as "P9:" and "P10:" differ in size; only the first hit is renamed.
      std::string renamed(text, size_t(at));
      renamed += newToken;
      renamed += text + at + oldLength;
      engine::freeItemList(&mate->targetItems);
      appendTextElement(renamed.c_str(), &mate->targetItems);
    }
  }
}

// Points a copy at its master's sections, outlines and holes. Only pointers are copied, so a
// change to the shared data shows in both designs. A design with a solid model is left as it is.
void shareSourceSections(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design || design->solidModel || !design->masterDesign) return;
  SceneDesign* master = design->masterDesign;
  // The master is bound first, because the pointers copied below are the ones this sets up.
  bindDesignSection(workspace, master);
  bindFaceSections(workspace, master);
  design->section = master->section;
  Face* own = design->faces;
  // Faces are paired by their place in the two lists, so both must have the same order. Pairing
  // ends with the shorter list and later faces keep what they had.
  for (const Face* from = master->faces; from && own; from = from->nextFace, own = own->nextFace) {
    own->faceSection = from->faceSection;
    own->outlineSection = from->outlineSection;
    own->outline = from->outline;
    own->printSection = from->printSection;
    own->backPrintSection = from->backPrintSection;
    own->insideSection = from->insideSection;
    own->holes = from->holes;
  }
}

// Builds the design's text, then B or A for the model flag, then the host's 1-based place among
// the copies of its master. Text "HINGE" on an unflagged design whose host is the second copy
// gives "HINGEA2". Returns the length, 0 without a scene or design.
int formatHardwareRef(engine::EngineContext* workspace, const SceneDesign* design, std::string* out) {
  out->clear();
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return 0;
  const SceneDesign* parent = design->hostDesign;
  const SceneDesign* master = parent ? parent->masterDesign : nullptr;
  int count = 0;
  bool found = false;
  for (const SceneDesign* d = scene->designs; d && parent; d = d->nextDesign) {
    if (d->masterDesign == master) ++count;
    if (d == parent) {
      found = true;
      break;
    }
  }
  // If the host wasn't met, the count covers all copies in the scene instead of a place, so it is
  // reset to 0.
  if (!found) count = 0;
  const bool flagged = design->solidModel && design->solidModel->modelFlag;
  *out = design->designText ? design->designText : "";
  *out += flagged ? 'B' : 'A';
  *out += std::to_string(count);
  return int(out->size());
}

// A second base face counts only if it differs from the first. With closure data it is used only
// while the scene has no current animation; a missing scene counts as having none.
bool usesAlternateBaseFace(engine::EngineContext* workspace, const SceneDesign* design) {
  if (!design || !design->secondBaseFace || design->secondBaseFace == design->baseFace) return false;
  if (!design->closureData) return true;
  Scene3D* scene = sceneOf(workspace);
  return !scene || !engine::currentSceneAnimation(scene);
}

// Numbers the unselected designs first and the selected ones after them, indexed by 1-based place
// in the scene. With the second of four selected, places 1 to 4 get 1, 4, 2, 3 and count is 3.
// Without a selection the result is empty and count 0.
std::vector<int> numberDesignsForOutput(engine::EngineContext* workspace, int* count) {
  *count = 0;
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->selectedDesigns) return {};
  std::vector<int> numbers(size_t(std::max(scene->designCount, 0) + 10), 0);
  std::vector<const SceneDesign*> designs;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) designs.push_back(d);
  // The stored design count may lag behind the list, so the size is checked against the designs
  // really found.
  if (numbers.size() < designs.size() + 1) numbers.resize(designs.size() + 10, 0);
  std::vector<bool> selected(designs.size(), false);
  for (size_t i = 0; i < designs.size(); ++i) {
    // An entry with a non-zero value also selects the designs that share its design's solid model.
    for (const FoldSelectionEntry* e = scene->selectedDesigns; e && !selected[i]; e = e->nextGroup)
      selected[i] = e->design == designs[i] ||
                    (e->value && designs[i]->solidModel && e->design && e->design->solidModel == designs[i]->solidModel);
  }
  int next = 1;
  for (size_t i = 0; i < designs.size(); ++i)
    if (!selected[i]) numbers[i + 1] = next++;
  *count = next - 1;
  for (size_t i = 0; i < designs.size(); ++i)
    if (selected[i]) numbers[i + 1] = next++;
  return numbers;
}

// Looks through the undo steps as well as the present dimensions, so that a dimension brought back
// by undo doesn't meet its number on a newer one. With no dimensions at all the result is 1.
int nextDimensionNumber(const Scene3D* scene) {
  if (!scene) return 1;
  int highest = highestNumber(scene->dimensions, 0);
  for (const StateSnapshot* step = scene->undoSteps; step; step = step->next)
    for (const DimensionChange* c = step->dimensionChange; c; c = c->next)
      highest = highestNumber(c->changed, highestNumber(c->removed, highest));
  return highest + 1;
}

void setOwnSource(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  // Steps in the loop header, so designs skipped for their solid model still count towards the
  // positions.
  int32_t position = 1;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign, ++position) {
    if (d->solidModel) continue;
    const SceneDesign* source = d->sourceDesign;
    // A source is kept only if it is its own source. Changes made earlier in this walk count, so a
    // design keeps a source before it in the list that has just become its own.
    if (source && source->sourceDesign == source) continue;
    d->sourceDesign = d;
    d->sourcePosition = position;
  }
}

}  // namespace fold
