/*
 * Answers what a tree of the scene's designs needs to know and applies the picks made in it.
 * Designs are addressed by their position in the scene's list, counted from 1, and a group is a
 * range of such positions. sceneSourceDesign decides whether a design is grouped with its copies
 * or, having no source, with the designs of the same model; the family functions build on that.
 * fillTreeEntry combines families and groups into one row, and its listedModels list has to be
 * carried from call to call so that a model gets a single top-level row. selectFromTree toggles
 * first, then synchronises the marks, then adjusts them.
 */
#include "fold/designs/scene_entries.h"

#include <algorithm>

#include "engine/context/workspace.h"
#include "engine/session/builtin_names.h"
#include "fold/history/design_configurations.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/shelf_display.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_identity.h"
#include "fold/scene/design_selection.h"

namespace fold {

namespace {

// Both ends belong to the group: firstDesign 3 and lastDesign 5 hold the positions 3, 4 and 5.
bool inRange(const DesignGroup* g, int p) {
  return g != nullptr && p >= g->firstDesign && p <= g->lastDesign;
}

bool insideAnyGroup(const Scene3D* scene, int p) {
  for (const DesignGroup* g = scene->designGroups; g; g = g->next)
    if (inRange(g, p)) return true;
  return false;
}

// Whether a design is of the copy family or the model family of the given
// source and model.
bool ofFamily(const SceneDesign* d, const SceneDesign* source, const SolidModel* model) {
  // The null checks keep designs without a source, or without a model, from all matching one
  // another.
  return (source != nullptr && sceneSourceDesign(d) == source) || (model != nullptr && getDesignModel(d) == model);
}

bool isTopLevelGroup(const engine::EngineContext* workspace, const DesignGroup* g) {
  return !findParentGroup(workspace, g, nullptr);
}

// The file name wins when it is set and not empty, then the model file; without either the name is
// empty.
std::string modelName(const SolidModel* model) {
  if (model == nullptr) return {};
  if (model->fileName != nullptr && *model->fileName != '\0') return model->fileName;
  return model->modelFile != nullptr ? model->modelFile : "";
}

}  // namespace

SceneDesign* designAt(const engine::EngineContext* workspace, int32_t position) {
  return workspace != nullptr && workspace->scene3d != nullptr ? sceneDesignAt(workspace->scene3d, position)
                                                               : nullptr;
}

// Takes a single step and follows no chain: the master comes before the source, and a design with
// neither is its own source. Callers therefore test sceneSourceDesign(d) == d to find the designs
// that are not copies. A design with a model but no faces gives null, which sends callers to the
// model instead.
const SceneDesign* sceneSourceDesign(const SceneDesign* design) {
  if (design == nullptr) return nullptr;
  if (design->faces == nullptr && getDesignModel(design) != nullptr) return nullptr;
  if (design->masterDesign != nullptr) return design->masterDesign;
  return design->sourceDesign != nullptr ? design->sourceDesign : design;
}

bool isHardwareDesign(const SceneDesign* design) {
  const SolidModel* model = getDesignModel(design);
  return model != nullptr && model->kind >= 23 && model->kind <= 25;
}

bool isDesignListed(const engine::EngineContext* workspace, int32_t position) {
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr) return false;
  const SceneDesign* design = sceneDesignAt(workspace->scene3d, position);
  // A position without a design counts as listed here, whereas isFamilyHead answers false for it.
  if (design == nullptr) return true;
  if (design->state[kStateHidden] == 0) return isFamilyHead(workspace, position);
  // A hidden design is listed only while the scene shows invisible ones, and then only as a family
  // head that is not a shelf fixture.
  return scene->showInvisible != 0 && isFamilyHead(workspace, position) && !isShelfFixture(scene, design);
}

// Visible designs and designs without copies are heads at once. Only a hidden design with copies
// has to prove it: it must be its own master, and when its master number is its own position, no
// visible design may take its place.
bool isFamilyHead(const engine::EngineContext* workspace, int32_t position) {
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr) return false;
  SceneDesign* design = sceneDesignAt(workspace->scene3d, position);
  if (design == nullptr) return false;
  if (design->state[kStateHidden] == 0 || design->state[kStateCopyCount] <= 0) return true;
  // getMasterDesign takes a workspace that is not const, hence the cast.
  auto* ws = const_cast<engine::EngineContext*>(workspace);
  if (getMasterDesign(ws, design) != design) return false;
  if (design->masterNumber != position) return true;
  // A visible design that reaches it as master through its copy group, not
  // as a copy drawn from it, heads the family in its place.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d != design && d->state[kStateHidden] == 0 && d->masterDesign != design && getMasterDesign(ws, d) == design)
      return false;
  return true;
}

// Counts from 1. A mesh that is not found gives the number of meshes, and a design without a model
// gives 0.
int32_t memberIndex(const SceneDesign* design, const Mesh* member) {
  const SolidModel* model = getDesignModel(design);
  int32_t n = 0;
  for (const Mesh* m = model != nullptr ? model->meshes : nullptr; m; m = m->nextMesh) {
    ++n;
    if (m == member) return n;
  }
  return n;
}

// Finds the first selection group with an entry for the design, then requires each mesh from first
// to last, counted from 1, to appear in that group. With two meshes, asking for 2 to 3 fails at 3
// because the mesh chain ends. A range with first above last is true once the group is found.
bool areModelMembersSelected(const engine::EngineContext* workspace, const SceneDesign* design, int32_t first,
                             int32_t last) {
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr || scene->selectedDesigns == nullptr || design == nullptr) return false;
  const SolidModel* model = getDesignModel(design);
  if (model == nullptr || model->meshes == nullptr) return false;
  const FoldSelectionEntry* node = nullptr;
  // The chains run two ways: nextGroup leads from group to group, nextMember through the entries
  // of one group. The group's head is kept, not the entry found, because the mesh search below has
  // to start from the beginning.
  for (const FoldSelectionEntry* t = scene->selectedDesigns; t && node == nullptr; t = t->nextGroup)
    for (const FoldSelectionEntry* e = t; e; e = e->nextMember)
      if (e->design == design) {
        node = t;
        break;
      }
  if (node == nullptr) return false;
  for (int32_t k = first; k <= last; ++k) {
    const Mesh* mesh = model->meshes;
    for (int32_t i = 1; mesh != nullptr && i < k; ++i) mesh = mesh->nextMesh;
    if (mesh == nullptr || k < 1) return false;
    bool found = false;
    for (const FoldSelectionEntry* e = node; e && !found; e = e->nextMember) found = e->mesh == mesh;
    if (!found) return false;
  }
  return true;
}

// The first design in list order keeps its name and later ones are numbered. With three sources
// named "box.x", the second becomes "box_2.x"; the third finds that taken too and becomes
// "box_3.x".
void makeDesignNamesUnique(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr) return;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (sceneSourceDesign(d) != d) continue;
    const std::string original = d->fileName;
    // A design without a name starts from the built-in name, which is stored even when it is free,
    // since it differs from the empty original.
    std::string name = original.empty() ? std::string(engine::getBuiltinName(83)) : original;
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    auto taken = [&](const std::string& candidate) {
      // The search stops at the design itself, so only names already settled by this loop count as
      // taken. Copies are passed over because they share their source's name by intent.
      for (const SceneDesign* e = scene->designs; e != d; e = e->nextDesign)
        if (sceneSourceDesign(e) == e && e->fileName == candidate) return true;
      return false;
    };
    for (int n = 2; taken(name); ++n) name = stem + "_" + std::to_string(n) + extension;
    if (name == original) continue;
    // The copies are renamed along with their source, so the family keeps one name.
    for (SceneDesign* e = scene->designs; e; e = e->nextDesign)
      if (e == d || sceneSourceDesign(e) == d) e->fileName = name;
  }
}

// Matches by source or by model, and includes the design itself even if neither applies. The
// numbers come out in ascending order.
void familyNumbers(const engine::EngineContext* workspace, int32_t position, std::vector<int>* out) {
  out->clear();
  const Scene3D* scene = sceneOf(workspace);
  const SceneDesign* design = scene != nullptr ? sceneDesignAt(workspace->scene3d, position) : nullptr;
  if (design == nullptr) return;
  const SceneDesign* source = sceneSourceDesign(design);
  const SolidModel* model = getDesignModel(design);
  int p = 1;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign, ++p)
    if (d == design || ofFamily(d, source, model)) out->push_back(p);
}

void listedFamilyNumbers(const engine::EngineContext* workspace, const SceneDesign* design,
                         std::vector<int>* out, const std::set<int>& listed) {
  out->clear();
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr || design == nullptr) return;
  const SceneDesign* source = sceneSourceDesign(design);
  // The model counts only for a design without a source, so a design with one is matched by its
  // copy family alone, unlike in familyNumbers.
  const SolidModel* model = source == nullptr ? getDesignModel(design) : nullptr;
  int p = 1;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign, ++p)
    if (listed.count(p) != 0 && ofFamily(d, source, model)) out->push_back(p);
}

int countFamilyInGroups(const engine::EngineContext* workspace, const SceneDesign* design,
                        const std::set<int>& listed) {
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr || scene->designGroups == nullptr) return 0;
  std::vector<int> family;
  listedFamilyNumbers(workspace, design, &family, listed);
  int count = 0;
  for (int p : family)
    for (const DesignGroup* g = scene->designGroups; g; g = g->next)
      if (inRange(g, p) && isTopLevelGroup(workspace, g)) {
        ++count;
        break;
      }
  return count;
}

// Appends to the list without clearing it, so the caller has to pass it empty or mean to extend
// it. isFirst tells whether the design is the family's first listed member in the group, which
// lets just one of them carry the group's row.
int collectGroupFamily(const engine::EngineContext* workspace, const DesignGroup* group, const SceneDesign* design,
                       bool* isFirst, std::vector<int>* out, const std::set<int>& listed) {
  if (isFirst != nullptr) *isFirst = false;
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr || group == nullptr || design == nullptr) return 0;
  const SceneDesign* source = sceneSourceDesign(design);
  const SolidModel* model = source == nullptr ? getDesignModel(design) : nullptr;
  int count = 0;
  for (int p = group->firstDesign; p <= group->lastDesign; ++p) {
    const SceneDesign* d = sceneDesignAt(workspace->scene3d, p);
    if (d == nullptr || listed.count(p) == 0 || !ofFamily(d, source, model)) continue;
    if (count == 0 && isFirst != nullptr) *isFirst = d == design;
    out->push_back(p);
    ++count;
  }
  return count;
}

// A single missing or unselected design makes the answer false; a range with first above last is
// true.
bool areDesignsSelected(const engine::EngineContext* workspace, int32_t first, int32_t last) {
  if (sceneOf(workspace) == nullptr) return false;
  for (int32_t p = first; p <= last; ++p) {
    const SceneDesign* d = sceneDesignAt(workspace->scene3d, p);
    if (d == nullptr || d->state[kStateSelection] == kMarkNotSelected) return false;
  }
  return true;
}

std::vector<DesignGroup*> listDesignGroups(const engine::EngineContext* workspace) {
  std::vector<DesignGroup*> out;
  const Scene3D* scene = sceneOf(workspace);
  for (DesignGroup* g = scene != nullptr ? scene->designGroups : nullptr; g; g = g->next) out.push_back(g);
  // The chain is read from its head, and the reversal puts the group at its end first.
  std::reverse(out.begin(), out.end());
  return out;
}

bool hasNestedGroup(const engine::EngineContext* workspace, const DesignGroup* group) {
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr || group == nullptr) return false;
  for (const DesignGroup* g = scene->designGroups; g; g = g->next)
    if (g != group && g->firstDesign >= group->firstDesign && g->lastDesign <= group->lastDesign) return true;
  return false;
}

// Picks the innermost enclosing group: the one that starts latest and, among equal starts, ends
// earliest. For a group over 4 to 5 inside groups over 1 to 9 and 3 to 6, the parent is 3 to 6.
bool findParentGroup(const engine::EngineContext* workspace, const DesignGroup* group, DesignGroup** parent) {
  if (parent != nullptr) *parent = nullptr;
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr || group == nullptr) return false;
  DesignGroup* best = nullptr;
  for (DesignGroup* g = scene->designGroups; g; g = g->next) {
    if (g == group || g->firstDesign > group->firstDesign || g->lastDesign < group->lastDesign) continue;
    if (best == nullptr || g->firstDesign > best->firstDesign ||
        (g->firstDesign == best->firstDesign && g->lastDesign <= best->lastDesign))
      best = g;
  }
  if (parent != nullptr) *parent = best;
  return best != nullptr;
}

// At the top level the rows come from two passes: with designPass set only designs with a source
// are filled in, without it only model designs. Inside a group both kinds are handled whatever the
// pass. An early return leaves the info cleared and the positions empty, meaning that this
// position has no row of its own.
void fillTreeEntry(const engine::EngineContext* workspace, int32_t position,
                        std::vector<const SolidModel*>* listedModels, const DesignGroup* group,
                        bool designPass, SceneEntryInfo* info, std::vector<int>* positions,
                        const std::set<int>& listable) {
  info->Clear();
  positions->clear();
  const Scene3D* scene = sceneOf(workspace);
  const SceneDesign* design = scene != nullptr ? sceneDesignAt(workspace->scene3d, position) : nullptr;
  if (design == nullptr) return;
  const SceneDesign* source = sceneSourceDesign(design);
  std::vector<int> family;
  if (source != nullptr) {
    if (!designPass && group == nullptr) return;
    // A copy stands for nothing at the top level: its master lists it.
    if (source != design && group == nullptr) return;
    info->name = source->fileName;
    info->hidden = design->state[kStateHidden];
    info->configurations =
        getDesignConfigurationNames(const_cast<engine::EngineContext*>(workspace), design, true);
    info->faceCount = design->faceCount;
    info->foldCount = design->foldCount;
  } else {
    if (designPass && group == nullptr) return;
    const SolidModel* model = getDesignModel(design);
    if (group == nullptr && listedModels != nullptr) {
      // Another design of the same model has already produced the row.
      if (std::find(listedModels->begin(), listedModels->end(), model) != listedModels->end()) return;
      listedModels->push_back(model);
    }
    info->name = modelName(model);
    info->isModel = true;
    info->isHardware = isHardwareDesign(design);
    info->hidden = design->state[kStateHidden];
  }
  if (group != nullptr) {
    bool isFirst = false;
    // With family members at 2, 3, 4 and 5 in a group over 2 to 6 and an inner group over 4 to 5,
    // the count is 4 - 2 = 2 and the positions left are 2 and 3. The design at 2 carries that
    // count; the others get 0.
    int count = collectGroupFamily(workspace, group, design, &isFirst, positions, listable);
    // The members of the groups directly inside it are listed there.
    for (const DesignGroup* g = scene->designGroups; g; g = g->next) {
      DesignGroup* parent = nullptr;
      if (g == group || !findParentGroup(workspace, g, &parent) || parent != group) continue;
      std::vector<int> inner;
      count -= collectGroupFamily(workspace, g, design, nullptr, &inner, listable);
      for (int p : inner) positions->erase(std::remove(positions->begin(), positions->end(), p), positions->end());
    }
    info->count = isFirst ? std::max(0, count) : 0;
    return;
  }
  listedFamilyNumbers(workspace, design, &family, listable);
  *positions = family;
  // Members held by a top-level group are listed under it: of five listed members with two in
  // groups, three remain here.
  info->count = std::max(0, static_cast<int>(family.size()) - countFamilyInGroups(workspace, design, listable));
  // Only a count above 1 narrows the positions to the members outside groups; with 0 or 1 they
  // still name the whole listed family, grouped members included.
  if (info->count > 1 && scene->designGroups != nullptr) {
    positions->clear();
    for (int p : family)
      if (!insideAnyGroup(scene, p)) positions->push_back(p);
    info->count = static_cast<int>(positions->size());
  }
}

// A pick acts on one mesh when member is above 0, else on the whole outermost group around the
// design, else on the design with, if asked, its family. Positions outside the list are ignored.
void selectFromTree(engine::EngineContext* workspace, engine::EngineView* view, int32_t position,
                    bool select, bool withInstances, int32_t member, bool keepGroupMarks) {
  Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr || position < 1 || position > countSceneDesigns(workspace->scene3d)) return;
  SceneDesign* design = sceneDesignAt(workspace->scene3d, position);
  // With keepGroupMarks the designs selected so far stay selected as
  // secondary ones (mark 7) beside the design picked now.
  std::vector<SceneDesign*> earlier;
  // Gathered before any toggling, because the toggles and the synchronising below can change the
  // marks read here.
  if (keepGroupMarks && select)
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
      if (d->state[kStateSelection] == kMarkSelected || d->state[kStateSelection] == kMarkReachedByMates)
        earlier.push_back(d);
  auto apply = [&](int p) {
    if (SceneDesign* d = sceneDesignAt(workspace->scene3d, p))
      (void)toggleFoldSelection(workspace, view, d, nullptr, false, !select);
  };
  const DesignGroup* outer = nullptr;
  if (member > 0) {
    const SolidModel* model = getDesignModel(design);
    Mesh* mesh = model != nullptr ? model->meshes : nullptr;
    // Members are counted from 1, as in memberIndex; a number past the last mesh toggles nothing.
    for (int32_t i = 1; mesh != nullptr && i < member; ++i) mesh = mesh->nextMesh;
    if (mesh != nullptr) (void)toggleFoldSelection(workspace, view, design, mesh, false, !select);
  } else {
    // The outermost group holding the design goes as a whole.
    for (const DesignGroup* g = scene->designGroups; g; g = g->next)
      if (inRange(g, position) &&
          (outer == nullptr || (g->firstDesign <= outer->firstDesign && g->lastDesign >= outer->lastDesign)))
        outer = g;
    if (outer != nullptr) {
      for (int p = outer->firstDesign; p <= outer->lastDesign; ++p) apply(p);
    } else {
      apply(position);
      if (withInstances) {
        std::vector<int> family;
        familyNumbers(workspace, position, &family);
        for (int p : family)
          if (p != position && !insideAnyGroup(scene, p)) apply(p);
      }
    }
  }
  // Runs after the last toggle and before the marks written by hand below, so those have the final
  // say.
  syncSelectionMarks(workspace);
  if (member > 0) design->state[kStateSelection] = kMarkModelPartSelected;
  if (keepGroupMarks && select) {
    // Only designs still marked as selected are lowered to the secondary mark; the design picked
    // now is left out and keeps its own.
    for (SceneDesign* d : earlier)
      if (d != design && d->state[kStateSelection] == kMarkSelected) d->state[kStateSelection] = kMarkReachedByMates;
    // The other members of the picked group become secondary too, leaving the picked design as the
    // primary one.
    if (outer != nullptr)
      for (int p = outer->firstDesign; p <= outer->lastDesign; ++p) {
        SceneDesign* d = sceneDesignAt(workspace->scene3d, p);
        if (d != nullptr && d != design && d->state[kStateSelection] == kMarkSelected)
          d->state[kStateSelection] = kMarkReachedByMates;
      }
  }
  scene->redrawRequested = 1;
}

}  // namespace fold
