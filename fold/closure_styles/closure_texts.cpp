/*
 * Turns the closure text saved with a design into flaps and hands them to that design's own
 * closure function. It walks the chain of designs, reads a pending text group by group, looks up
 * the fold numbers and finds the face those folds share. The flaps are passed on only when their
 * number is exactly right. The text doubles as the pending mark: once read it is emptied, so a
 * later pass skips the design.
 */
#include "fold/closure_styles/closure_texts.h"

#include <array>
#include <cstdlib>

#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr size_t kLongestToken = 19;
// One group beyond the four of a closure is still read, so a text naming five flaps yields five
// entries and fails the exact count test instead of passing as four.
constexpr size_t kMostGroups = 5;
constexpr int32_t kApplyMode = 2;

bool separates(char c) { return c == ' ' || c == ':'; }

Fold* foldNumbered(SceneDesign* design, long number) {
  Fold* found = nullptr;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (fold->sourceNumber == number) found = fold;
  return found;
}

bool hasFace(const Fold* fold, const Face* face) { return fold->nearFace == face || fold->farFace == face; }

// The design's last face that lies beside every fold of the group.
Face* faceOfGroup(SceneDesign* design, const std::vector<Fold*>& folds) {
  Face* found = nullptr;
  for (Face* face = design->faces; face; face = face->nextFace) {
    bool all = true;
    for (const Fold* fold : folds) all = all && hasFace(fold, face);
    if (all) found = face;
  }
  return found;
}

}  // namespace

std::vector<ClosureTriple> parseClosureText(SceneDesign* design, const std::string& text) {
  std::vector<ClosureTriple> entries;
  if (!design) return entries;
  std::vector<long> group;
  size_t groups = 0;
  size_t at = 0;
  const size_t n = text.size();
  while (at < n && groups < kMostGroups) {
    while (at < n && separates(text[at])) ++at;
    if (at >= n) break;
    const size_t start = at;
    while (at < n && !separates(text[at])) ++at;
    const std::string token = text.substr(start, std::min(at - start, kLongestToken));
    const long number = std::strtol(token.c_str(), nullptr, 10);
    if (number > 0) group.push_back(number);
    // A token ended by ":" or by the end of the text closes its group.
    if (at < n && text[at] == ' ') continue;
    ++groups;
    std::vector<Fold*> folds;
    // An empty group, as from "0:", must fail here: faceOfGroup would accept any face for an empty
    // list, and folds.front() below needs an element.
    bool all = !group.empty();
    for (long number : group) {
      Fold* fold = foldNumbered(design, number);
      all = all && fold;
      if (fold) folds.push_back(fold);
    }
    group.clear();
    Face* face = all ? faceOfGroup(design, folds) : nullptr;
    if (!face) break;
    entries.push_back({face, design, folds.front()});
  }
  return entries;
}

void applyClosureTexts(engine::EngineContext* workspace, SceneDesign* first) {
  for (SceneDesign* design = first; design; design = design->nextDesign) {
    if (design->closureText.empty()) continue;
    const ClosureAnalysis* analysis = design->closureAnalysis;
    if (!analysis || analysis->kind4Count <= 0) {
      const std::vector<ClosureTriple> entries = parseClosureText(design, design->closureText);
      auto* apply = closureRecognisersOf(design).applyClosureKind4;
      if (entries.size() == kClosureFlaps && apply) {
        std::array<ClosureTriple, kClosureFlaps> flaps{};
        for (size_t i = 0; i < kClosureFlaps; ++i) flaps[i] = entries[i];
        (void)apply(workspace, flaps, design->closureAnalysis, kApplyMode);
      }
      design->closureText.clear();
    }
  }
}

}  // namespace fold
