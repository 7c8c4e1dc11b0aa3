// The folding order of a gusseted paper bag: from the bottom panel through
// the gussets and the bottom flaps, in a sequence set by where the glue
// seam lies; the rest is left to the generic completion.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "fold/closure_styles/bag_closure.h"
#include "fold/closure_styles/selection_pruning.h"
#include "fold/creases/fold_order.h"
#include "fold/creases/fold_stack.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

// Sorts the design's fold list by walking outwards from the bottom panel. OrderWalk::take moves a
// fold from design->folds to the output list, turns it if needed so that its second face is the
// newly reached one, and marks it broken if both faces were reached already. orderBagFolds chooses
// the sequence by glueKind, resets the fold kinds, lets completeFoldTree add what was not named,
// and then makes the output list the design's own.
constexpr int32_t kReachedSpare = 6;

// Turns the fold so that its other face comes second.
void turnBagFold(Fold* fold) {
  // Faces, ends, links and direction have to change together; swapping the faces alone would leave
  // the fold running the wrong way round for them.
  std::swap(fold->face1, fold->face2);
  std::swap(fold->start, fold->end);
  std::swap(fold->link1, fold->link2);
  fold->direction = {-fold->direction.x, -fold->direction.y};
}

struct OrderWalk {
  SceneDesign* design;
  std::vector<Face*> reached;
  int32_t count = 0;
  Fold* output = nullptr;

  [[nodiscard]] bool isReached(const Face* face) const {
    return std::find(reached.begin(), reached.begin() + count, face) != reached.begin() + count;
  }

  void take(Fold* f) {
    // Null folds and folds no longer in the design's list are passed over, so a sequence may name
    // a fold this bag lacks or one already taken.
    if (!f || getFoldIndex(design, f) == 0) return;
    if (getFaceIndex(design, f->face1) == 0 || getFaceIndex(design, f->face2) == 0) return;
    const bool first = isReached(f->face1), second = isReached(f->face2);
    // With both faces reached the fold would close a loop in the tree, so it is marked broken and
    // adds no face.
    if (first && second) {
      f->broken = 1;
    } else {
      if (second) turnBagFold(f);
      if (count < static_cast<int32_t>(reached.size())) reached[static_cast<size_t>(count++)] = f->face2;
      f->broken = 0;
    }
    (void)removeFold(f, &design->folds, &output);
  }
  void take(std::initializer_list<Fold*> folds) {
    for (Fold* f : folds) take(f);
  }
};

}  // namespace

void orderBagFolds(engine::EngineContext*, SceneDesign* design) {
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return;
  int32_t faces = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) ++faces;
  // The spare entries also keep reached[0] valid when the design has no faces.
  OrderWalk w{design, std::vector<Face*>(
                          static_cast<size_t>(std::max<int32_t>(faces, design->faceCount) + kReachedSpare))};
  applyFoldOrder(design);
  design->baseFace = bag->lengthbotface;
  w.reached[0] = bag->lengthbotface;
  w.count = 1;

  // Any glueKind other than 0 and 2 is handled as 1.
  const int32_t glue = bag->glueKind == 0 ? 0 : (bag->glueKind == 2 ? 2 : 1);
  const auto& b = *bag;
  w.take({b.lbfold, b.bdgfold[0], b.bdgfold[1]});
  if (glue != 2) w.take(b.mvbfold[1]);
  if (glue == 2) {
    w.take({b.mvbfold[2],   b.dgfold[2], b.wbfold[2],  b.lmidfold[1], b.dgfold[3],  b.wovfold[3],
            b.mmidfold[1],  b.mvfold[1], b.wbfold[3],  b.mvfold[2],   b.lbfold2,    b.bdgfold[2],
            b.bdgfold[3],   b.mvfold[3], b.mvbfold[0], b.dgfold[0],   b.wbfold[0],  b.mmidfold[0],
            b.lmidfold[0],  b.wbfold[1], b.dgfold[1],  b.wovfold[1],  b.mvbfold[1], b.mvfold[0],
            b.diaggluefold, b.gluebfold, b.ovfold1});
  } else if (glue == 1) {
    w.take({b.dgfold[1], b.wbfold[1],  b.lmidfold[0], b.dgfold[0],  b.wovfold[0],  b.mmidfold[0],
            b.mvfold[0], b.wbfold[0],  b.mvfold[3],   b.lbfold2,    b.bdgfold[2],  b.bdgfold[3],
            b.mvfold[2], b.mvbfold[3], b.dgfold[3],   b.wbfold[3],  b.mmidfold[1], b.lmidfold[1],
            b.wbfold[2], b.dgfold[2],  b.wovfold[2],  b.mvbfold[2], b.mvfold[1],   b.diaggluefold,
            b.gluebfold, b.ovfold1});
  } else {
    w.take({b.mvbfold[2], b.dgfold[1], b.dgfold[2], b.wbfold[1], b.wbfold[2], b.lmidfold[0], b.lmidfold[1],
            b.dgfold[0], b.dgfold[3], b.wovfold[0], b.wovfold[3], b.mmidfold[0], b.mmidfold[1], b.mvfold[0],
            b.mvfold[1]});
    Fold* m2 = b.mvfold[2];
    // A fold taken with neither face reached marks only its face2, so mvfold[2] waits behind
    // mvfold[3] unless it already touches a reached face.
    if (m2 && (w.isReached(m2->face1) || w.isReached(m2->face2)))
      w.take({m2, b.mvfold[3]});
    else
      w.take({b.mvfold[3], m2});
    w.take({b.wbfold[0], b.wbfold[3]});
    if (b.ovfold2)
      w.take(b.ovfold2);
    else
      w.take({b.mvbfold[0], b.mvbfold[3]});
    w.take({b.lbfold2, b.lbfold3, b.bdgfold[2], b.bdgfold[3], b.ovfold1, b.wovfold[1], b.wovfold[2]});
    if (b.gluefold && !w.isReached(b.gluefold->face1) && !w.isReached(b.gluefold->face2)) w.take(b.gluefold);
    w.take(b.gluecfold);
    if (b.gluebfold && b.diaggluefold && b.gluebfold->middle.y > b.diaggluefold->middle.y)
      w.take({b.gluebfold, b.diaggluefold});
    else
      w.take({b.diaggluefold, b.gluebfold});
    w.take({b.gluefold2, b.gluefold3});
  }
  w.take({b.bvfold[0], b.bvfold[1], b.bvfold[2], b.bvfold[3]});

  // The reset covers the folds taken so far and has to come before the four bent folds get their
  // kind, or it would wipe that out.
  for (Fold* f = w.output; f; f = f->nextFold) f->kind = 0;
  for (Fold* f : {b.mvfold[0], b.mvbfold[1], b.mvfold[1], b.mvbfold[2]})
    if (f) f->kind = kBagBentFoldKind;

  completeFoldTree(design, &w.output, w.reached.data(), &w.count, static_cast<int32_t>(w.reached.size()));
  // Until here design->folds held the folds not yet taken; the finished order replaces it, and the
  // index tests below look in the new list.
  design->folds = w.output;
  resetFoldOrder(design);
  for (Fold* f : {b.lmidfold[0], b.bmidfold[0], b.lmidfold[1], b.bmidfold[1]})
    if (f && getFoldIndex(design, f) > 0) f->angle = kFlatFoldAngle;
  bag->qFoldOrd = 1;
}

}  // namespace fold
