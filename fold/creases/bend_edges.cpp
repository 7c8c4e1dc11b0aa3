/*
 * Gives faces their bend-edge values from numbered variables in the workspace's store.
 * readBendEdges drives the rest: variablePrefix fixes the start of the names, namedFolds turns an
 * entry's text into folds, and faceOfFolds finds the face those folds surround. The list of faces
 * already used grows with each entry and keeps that search from picking one twice, so the order of
 * the entries matters.
 */
#include "fold/creases/bend_edges.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/scene/design_identity.h"
#include "platform/status_word.h"

namespace fold {

namespace {

constexpr float kPi = 3.1415927f;
// The order is that of the slots in a face's bend-edge record, not alphabetical: D and E come
// first, then A, B and C.
enum BendValue { kValueD, kValueE, kValueA, kValueB, kValueC };

std::string variablePrefix(const SceneDesign* source, const SceneDesign* design, int configuration) {
  if (configuration > 0) {
    // Configurations are stored under the design the source itself came from, if it has one. A
    // design number below 1 counts as 1.
    const SceneDesign* origin = source->sourceDesign ? source->sourceDesign : source;
    return foldSetPrefix(origin->designNumber > 0 ? origin->designNumber : 1) + "C" + std::to_string(configuration) +
           ".";
  }
  const int16_t number = design->designNumber;
  if (design == source) return foldSetPrefix(number > 0 ? number : 1);
  // Without a place in the scene's list both positions count 0.
  return foldSetPrefix(number > 0 ? number : 1);
}

// The folds of the design whose order numbers the text lists.
std::vector<Fold*> namedFolds(SceneDesign* design, const std::string& text) {
  std::vector<Fold*> folds;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    const long number = std::strtol(word.c_str(), nullptr, 10);
    for (Fold* f = design->folds; f; f = f->nextFold) {
      // A word that does not start with a positive number matches nothing, and a fold named twice
      // is taken once: "3 1 3" gives fold 3, then fold 1.
      if (f->sourceNumber == number && number > 0 && std::find(folds.begin(), folds.end(), f) == folds.end()) {
        // Tested before the push, so 99 folds are accepted and the 100th raises the fault.
        foldCheck(int(folds.size()) >= kMaxNamedFolds, "bendedg1");
        folds.push_back(f);
      }
    }
  }
  return folds;
}

// The face the named folds bound: the first whose folds are exactly those,
// else the last that has them all; faces already used are skipped.
Face* faceOfFolds(SceneDesign* design, const std::vector<Fold*>& named, const std::vector<Face*>& used) {
  Face* chosen = nullptr;
  for (Face* face = design->faces; face; face = face->nextFace) {
    std::vector<Fold*> around;
    for (Fold* f = design->folds; f; f = f->nextFold) {
      if (f->face1 != face && f->face2 != face) continue;
      foldCheck(int(around.size()) >= kMaxFaceFolds, "bendedg2");
      around.push_back(f);
    }
    if (around.size() < named.size()) continue;
    const bool all = std::all_of(named.begin(), named.end(), [&](Fold* f) {
      return std::find(around.begin(), around.end(), f) != around.end();
    });
    if (!all || std::find(used.begin(), used.end(), face) != used.end()) continue;
    chosen = face;
    // An exact match ends the search. With folds 1 and 2 named, a face bounded by 1, 2 and 3 is
    // only held as a candidate, and a later face bounded by just 1 and 2 replaces it.
    if (around.size() == named.size()) break;
  }
  return chosen;
}

}  // namespace

int readBendEdges(engine::EngineContext* scene, engine::EngineContext* workspace, const SceneDesign* source,
                  SceneDesign* design, int configuration) {
  platform::StatusWord status;
  (void)scene;
  if (!workspace || !design) return 0;
  engine::VariableWorkspace* store = &workspace->variables.store;
  const std::string prefix = variablePrefix(source ? source : design, design, configuration);
  float value = 0.0f;
  // The switch is only ever turned on here; a missing or zero variable leaves the design's value
  // as it was.
  if (engine::getNumberVariable(store, status, "FOLDA.IGNCON", value) == 1 && value > 0.0f)
    design->ignoreConnections = 1;

  int foldCount = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold) ++foldCount;
  std::vector<Face*> used;
  int count = 0;
  for (int m = 1;; ++m) {
    const std::string entry = prefix + "BE" + std::to_string(m);
    std::string text;
    float a = 0.0f;
    // The numbering must have no gaps: the first entry lacking its text or its A value ends the
    // reading, so with BE1, BE2 and BE4 present BE4 is not reached.
    if (engine::getStringVariableStd(store, status, entry + "$", text) != 1) break;
    if (engine::getNumberVariable(store, status, entry + "A", a) != 1) break;
    Face* face = nullptr;
    if (foldCount == 1) {
      // Both faces of a lone fold are bounded by that same fold, so its number could not tell them
      // apart. "1F" means face1, and any other text means face2.
      face = text == "1F" ? design->folds->face1 : design->folds->face2;
    } else {
      const std::vector<Fold*> named = namedFolds(design, text);
      if (!named.empty()) face = faceOfFolds(design, named, used);
    }
    // The entry is skipped but its number is used up, so the returned count can be smaller than
    // the last number read.
    if (!face) continue;
    face->hasBendEdge = 1;
    // In slot order this sets D and E to 0, A to the value read, and B and C to pi. The loop below
    // replaces only those that have a variable.
    face->bendEdge = {0.0f, 0.0f, a, kPi, kPi};
    const struct {
      const char* letter;
      BendValue slot;
    } others[] = {{"B", kValueB}, {"C", kValueC}, {"D", kValueD}, {"E", kValueE}};
    for (const auto& other : others) {
      if (engine::getNumberVariable(store, status, entry + other.letter, value) == 1)
        face->bendEdge[other.slot] = value;
    }
    foldCheck(count >= kMaxBendEdgeEntries, "bendedg3");
    ++count;
    used.push_back(face);
  }
  if (engine::getNumberVariable(store, status, prefix + "STYLE", value) == 1) design->style = int16_t(value);
  return count;
}

}  // namespace fold
