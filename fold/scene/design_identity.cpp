/*
 * Finds which saved design set in another workspace stands for a design of the scene, by comparing
 * fold names and node names. matchDesignInWorkspace leads: it goes to the master for a copy-group
 * member, tries the stored names, and hands a master without folds to matchDesignByNodeNames,
 * which compares section paths only. The lookups read the other workspace's variables afresh on
 * each call and count sets upward from 1 until a fold count is missing, so a gap in the set
 * numbers ends the search. The class level and the closure test stand apart from this matching.
 */
#include "fold/scene/design_identity.h"

#include <cstdio>
#include <cstring>

#include "engine/context/workspace.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "platform/status_word.h"

namespace fold {

namespace {

constexpr int kClosureFurtherFaces = 5;  // closure elements 5 to 8: the panels' paired faces
constexpr int kClosurePanelFaces = 11;   // 11 to 14: the panels
constexpr int kClosurePanelFolds = 21;   // 21 to 24: their folds
constexpr int kClosurePanelCount = 4;
constexpr int16_t kTopEntryLimit = 25100;  // 251.00
// The fold count is read as a float, so "no folds" is a threshold: a count of 0 lies below it, a
// count of 1 above.
constexpr float kNoFolds = 0.1f;

// The fold count of design set n, or false when the set is not there.
bool setFoldCount(engine::EngineContext* other, int32_t set, float* count) {
  platform::StatusWord status;
  if (!other) return false;
  return engine::getNumberVariable(&other->variables.store, status, foldSetPrefix(set) + "NFOLDS", *count) ==
         1;
}

// The text of "<prefix><kind><k>$"; empty when undefined.
std::string setText(engine::EngineContext* other, int32_t set, const char* kind, int32_t k) {
  // For set 2, kind "LI" and k 3 the variable read is "FOLDA.D2.LI3$".
  platform::StatusWord status;
  std::string text;
  engine::getStringVariableStd(&other->variables.store, status,
                               foldSetPrefix(set) + kind + std::to_string(k) + "$", text);
  return text;
}

// A stored fold name compared with a searched one: the stored name loses
// what follows its last '#' when the searched one has none.
bool foldNamesMatch(std::string stored, const char* searched) {
  // The cut works one way only. Stored "(A,5)#2" matches searched "(A,5)", but searched "(A,5)#2"
  // needs the stored name to be exactly that.
  if (!std::strchr(searched, '#')) {
    const size_t hash = stored.rfind('#');
    if (hash != std::string::npos) stored.resize(hash);
  }
  return stored == searched;
}

// What node names are compared by: the text after its first character and
// before its last comma (the section path of a "(path,number)" name); empty
// without a comma after the first character.
std::string nodeNameKey(const std::string& name) {
  // "(A.B,12)" has its last comma at 4 and gives "A.B". A comma at 1, as in "(,12)", would leave
  // an empty path and counts as no key.
  const size_t comma = name.rfind(',');
  if (comma == std::string::npos || comma < 2) return {};
  return name.substr(1, comma - 1);
}

bool isCopyGroupMember(const SceneDesign* design) {
  return design->state[kStateCopyGroup] > 0;
}

// Fold names decide first; the node names are tried only when no named fold of the master is found
// in a set. Only the first set of a fold counts here, even when a second one holds the same name.
int32_t firstSetOfFolds(engine::EngineContext* other, const SceneDesign* master) {
  for (const Fold* fold = master->folds; fold; fold = fold->nextFold) {
    if (!fold->name) continue;
    int32_t first = 0, second = 0;
    findFoldSetByFoldName(other, fold->name, &first, &second);
    if (first > 0) return first;
  }
  for (const std::string& name : master->nodeNames)
    if (const int32_t set = findFoldSetByNodeName(other, name.c_str()); set > 0) return set;
  return 0;
}

const Face* otherFaceOfFold(const Fold* fold, const Face* face) {
  if (fold->face1 == face) return fold->face2;
  if (fold->face2 == face) return fold->face1;
  return nullptr;
}

}  // namespace

// Numbers of 1 and below all give the prefix of set 1, so a caller must test for 0 (none) before
// using it, or it would read set 1.
std::string foldSetPrefix(int32_t set) {
  if (set <= 1) return "FOLDA.";
  return "FOLDA.D" + std::to_string(set) + ".";
}

SceneDesign* getMasterDesign(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return nullptr;
  const Scene3D* scene = sceneOf(workspace);
  if (design->groupNumber > 0 && scene)
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
      if (d->groupNumber == design->groupNumber && isOwnMaster(d)) return d;
  return design->masterDesign ? design->masterDesign : design;
}

int32_t listSceneWorkspaces(engine::EngineContext* workspace,
                            std::vector<std::pair<engine::EngineContext*, SceneDesign*>>* out) {
  out->clear();
  const Scene3D* scene = sceneOf(workspace);
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
    if (!d->sourceWorkspace) continue;
    bool seen = false;
    for (const auto& entry : *out) seen = seen || entry.first == d->sourceWorkspace;
    if (!seen) out->emplace_back(d->sourceWorkspace, d);
  }
  return static_cast<int32_t>(out->size());
}

void findFoldSetByFoldName(engine::EngineContext* other, const char* name, int32_t* first, int32_t* second) {
  *first = *second = 0;
  if (!other || !name) return;
  float count = 0.0f;
  // The break after a hit moves on to the next set, so a set counts once however many of its folds
  // match, and the two results differ unless both are 0. Sets after the second hit are not looked
  // at.
  for (int32_t set = 1; setFoldCount(other, set, &count); ++set)
    for (int32_t k = 1; k <= static_cast<int32_t>(count); ++k) {
      if (!foldNamesMatch(setText(other, set, "I", k), name)) continue;
      if (*first == 0) {
        *first = set;
      } else {
        *second = set;
        return;
      }
      break;
    }
}

int32_t findFoldSetByNodeName(engine::EngineContext* other, const char* name) {
  if (!other || !name) return 0;
  float count = 0.0f;
  for (int32_t set = 1; setFoldCount(other, set, &count); ++set)
    for (int32_t k = 1;; ++k) {
      const std::string stored = setText(other, set, "LI", k);
      if (stored.empty()) break;
      if (stored == name) return set;
    }
  return 0;
}

// Each node name stands only for the first set holding it. A name in sets 1 and 3 marks set 1 as
// matched, not set 3.
bool isFoldSetMatched(engine::EngineContext* workspace, engine::EngineContext* other, int32_t set) {
  const Scene3D* scene = sceneOf(workspace);
  for (const SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign)
    for (const std::string& name : d->nodeNames)
      if (findFoldSetByNodeName(other, name.c_str()) == set) return true;
  return false;
}

int32_t matchDesignInWorkspace(engine::EngineContext* workspace, engine::EngineContext* other,
                               SceneDesign* design) {
  if (!design || !other) return 0;
  const bool member = isCopyGroupMember(design);
  const SceneDesign* master = member ? getMasterDesign(workspace, design) : design;
  const int32_t masterSet = firstSetOfFolds(other, master);
  if (!member && masterSet != 0) return masterSet;
  if (member)
    for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
      if (!fold->name) continue;
      int32_t first = 0, second = 0;
      findFoldSetByFoldName(other, fold->name, &first, &second);
      // The second set is tried first because a copy's fold name is often shared with the master's
      // set. With the master in set 1 and the fold in sets 1 and 2, set 2 is returned; found in
      // set 1 alone, the fold gives nothing and the next one is tried.
      for (int32_t set : {second, first})
        if (set > 0 && set != masterSet) return set;
    }
  // A design outside a copy group gets here only when no set was found by name. For a member whose
  // master has folds there is no looser comparison, and the result is 0.
  if (master->designNumber > 0 && !master->folds && !master->nodeNames.empty())
    return matchDesignByNodeNames(workspace, other, const_cast<SceneDesign*>(master));
  return 0;
}

int32_t matchDesignByNodeNames(engine::EngineContext* workspace, engine::EngineContext* other,
                               SceneDesign* design) {
  if (!design || !other) return 0;
  int32_t best = 0, bestMatches = 0;
  float count = 0.0f;
  for (int32_t set = 1; setFoldCount(other, set, &count); ++set) {
    if (count >= kNoFolds || isFoldSetMatched(workspace, other, set)) continue;
    int32_t matches = 0;
    for (int32_t k = 1;; ++k) {
      const std::string stored = setText(other, set, "LI", k);
      if (stored.empty()) break;
      const std::string key = nodeNameKey(stored);
      // Without this skip, names lacking a path would all share the empty key and count as matches
      // of each other.
      if (key.empty()) continue;
      for (const std::string& name : design->nodeNames)
        if (nodeNameKey(name) == key) ++matches;
    }
    // Pairs are counted, so a path shared by two of the design's names adds 2. The strict
    // comparison keeps the earlier set on a tie and leaves the result at 0 when no path is shared.
    if (matches > bestMatches) {
      best = set;
      bestMatches = matches;
    }
  }
  return best;
}

int32_t sectionClassLevel(engine::EngineContext* workspace) {
  if (!workspace || !workspace->root) return 0;
  int32_t level = 0;
  engine::forEachEntry(workspace->root, [&](const engine::SectionEntry& entry) {
    if (entry.number() > kTopEntryLimit) return false;
    if (!entry.section || !entry.section->record) return true;
    const int16_t cls = entry.section->record->sectionClass;
    if (cls == 21) {
      level = 2;
      return false;
    }
    // Classes 19 and 20 go on with the walk, since a later entry of class 21 can still raise the
    // level to 2.
    if (cls == 19 || cls == 20) level = 1;
    return true;
  });
  return level;
}

bool closureFacesLinked(const SceneDesign* design, const ClosureData* closure) {
  if (!design || !closure) return false;
  auto element = [&](int index) { return closure->elements[static_cast<size_t>(index)]; };
  auto isClosureFace = [&](const Face* face) {
    for (int i = 0; i < kClosurePanelCount; ++i)
      if (element(kClosurePanelFaces + i) == face || element(kClosureFurtherFaces + i) == face) return true;
    return false;
  };
  // The element groups run in parallel: panel 1 is face 12 with fold 22 and paired face 6. A panel
  // that is not set is passed over.
  for (int i = 0; i < kClosurePanelCount; ++i) {
    const auto* panel = static_cast<const Face*>(element(kClosurePanelFaces + i));
    if (!panel) continue;
    const void* ownFold = element(kClosurePanelFolds + i);
    const void* paired = element(kClosureFurtherFaces + i);
    for (const Fold* fold = design->foldOrder; fold; fold = fold->nextInOrder) {
      if (fold == ownFold) continue;
      const Face* other = otherFaceOfFold(fold, panel);
      // The test of other for null must stay in front: an unset closure element would otherwise
      // equal a missing face and count as a link.
      if (other && other != paired && isClosureFace(other)) return true;
    }
  }
  return false;
}

}  // namespace fold
