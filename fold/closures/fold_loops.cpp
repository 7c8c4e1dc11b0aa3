/*
 * Walks from fold to fold over the faces of one or two designs and reports the fold groups that
 * appear when the walk meets itself. closeFoldLoopsOfFolds takes the given folds off their
 * designs' lists and hands them to closeFoldLoops, which moves folds between list A, the walked
 * list and an aside list until A is empty or the walk stops. Since one nextFold link carries all
 * these lists, a fold is in one of them at a time, and both designs' lists have to be rebuilt at
 * the end.
 */
#include "fold/closures/fold_loops.h"

#include <algorithm>
#include <vector>

#include "fold/creases/fold_stack.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/scene/mated_groups.h"

namespace fold {

namespace {

constexpr int32_t kPairGroup = 4;
constexpr int16_t kBroken = 1;
constexpr int16_t kConnected = 1;

bool holdsFace(const SceneDesign* design, const Face* face) {
  for (const Face* f = design->faces; f; f = f->nextFace)
    if (f == face) return true;
  return false;
}

// How the fold touches the face: 1 directly, 2 through its paired fold, 3
// through a connected mate of the design; 0 not, nor when it is broken or
// an inner fold of a closure.
int32_t touching(const SceneDesign* design, const Fold* fold, const Face* face) {
  if (fold->broken == kBroken || isClosureInnerFold(design, fold)) return 0;
  return faceRelationToFold(design, fold, face);
}

// The group passed in is the fallback, so chaining the call over two designs lets a match in the
// second override one from the first.
const FoldGroup* lastPairGroup(const SceneDesign* design, const Fold* fold, const FoldGroup* found) {
  for (const FoldGroup* g = design->foldGroups; g; g = g->next)
    if (g->kind == kPairGroup && (g->folds[0] == fold || g->folds[1] == fold)) found = g;
  return found;
}

FoldGroup* lastGroup(FoldGroup* list) {
  while (list && list->next) list = list->next;
  return list;
}

bool hasGlueKey(const Mate* mate) { return mate && mate->mateFold; }

// A snapshot is needed wherever folds are removed during a loop, because removal relinks nextFold
// under the iteration.
std::vector<Fold*> listed(Fold* list) {
  std::vector<Fold*> folds;
  for (Fold* f = list; f; f = f->nextFold) folds.push_back(f);
  return folds;
}

// The fold list becomes the fold order, followed by the folds the design
// held that are not in it; the placed-fold list is emptied.
void rebuildFoldList(SceneDesign* design, const std::vector<Fold*>& held) {
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  // The search covers folds just appended too, so a fold held twice is linked only once; a double
  // link would turn the list into a cycle.
  for (Fold* f : held)
    if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
  Fold** tail = &design->folds;
  for (Fold* f : order) {
    *tail = f;
    tail = &f->nextFold;
  }
  *tail = nullptr;
  design->foldStack = nullptr;
}

}  // namespace

FoldGroup* closeFoldLoops(SceneDesign* d1, SceneDesign* d2, Fold* listA, const FoldStackServices& services) {
  if (!d1 || !d2) return nullptr;
  // What each design holds, to give every fold back to its fold list.
  std::vector<Fold*> held1 = listed(d1->folds);
  std::vector<Fold*> held2 = d2 != d1 ? listed(d2->folds) : std::vector<Fold*>{};
  // The folds of list A are already off their designs' lists, so they are recorded separately or
  // the rebuild would lose them.
  for (Fold* f : listed(listA)) (f->design == d1 ? held1 : held2).push_back(f);
  if (d1 == d2) held1.insert(held1.end(), held2.begin(), held2.end());

  // Remembers the end of the group list, so that groups appended by the loop search can be told
  // from the older ones.
  FoldGroup* before = lastGroup(d2->foldGroups);
  Fold* a = listA;
  Fold* walked = nullptr;
  Fold* aside = nullptr;
  int32_t loops = 0;
  bool stop = false;
  for (int pass = 0; a && !stop; ++pass) {
    Fold* f = a;
    const FoldGroup* group = lastPairGroup(d1, f, nullptr);
    if (d2 != d1) group = lastPairGroup(d2, f, group);
    Fold* p = nullptr;
    Face* r = f->face1;
    Face* s = f->face2;
    if (group) {
      // For a paired fold the group's middle faces stand in for the fold's own two, so the pair is
      // crossed in one step.
      p = group->folds[0] == f ? group->folds[1] : group->folds[0];
      r = group->faces[1];
      s = group->faces[2];
    }
    // Puts the face already reached into r, leaving s as the one this step may reach.
    if (s && s->walkMark && r && !r->walkMark) std::swap(r, s);
    Face* t = s;
    if (pass > 0 && s) {
      const Mate* m = s->mates;
      if (m && m->state == kConnected && m->partner && (hasGlueKey(m) || hasGlueKey(m->partner)))
        t = m->partner->face ? m->partner->face : s;
      // Within a single design a partner face that the design does not hold cannot be walked, so
      // the step falls back to s.
      if (d1 == d2 && !holdsFace(d2, t)) t = s;
    }
    bool reach = true;
    if (!r || !t || r == t || f->broken == kBroken) {
      stop = true;
      reach = false;
    } else if (r->walkMark && t->walkMark) {
      // The search runs before f is moved, so the walked list holds just the folds that came
      // before it.
      const auto closing = services.findClosingLoop;
      if (closing && closing(d2, f, walked) == 1) ++loops;
      reach = false;
    }
    (void)removeFold(f, &a, &walked);
    // The partner may sit in either design's list or still wait in A; it leaves all of them so the
    // same pair is not crossed a second time.
    if (p) {
      (void)removeFold(p, &d2->folds, &aside);
      if (d1 != d2) (void)removeFold(p, &d1->folds, &aside);
      (void)removeFold(p, &a, &aside);
    }
    // By now f has left A, so each pass shortens the list even when no new face is reached.
    if (!reach) continue;
    t->walkMark = 1;
    s->walkMark = 1;
    SceneDesign* holder = holdsFace(d2, t) ? d2 : d1;
    for (Fold* g : listed(holder->folds)) {
      const int32_t how = touching(holder, g, t);
      if (how == 1 || how == 3) (void)removeFold(g, &holder->folds, &a);
      if (how == 2) (void)removeFold(g, &holder->folds, &aside);
    }
    // When the partner face stands in for s, the folds touching s are set aside and the walk goes
    // on from t alone.
    if (t != s) {
      SceneDesign* other = holdsFace(d2, s) ? d2 : d1;
      for (Fold* g : listed(other->folds))
        if (touching(other, g, s)) (void)removeFold(g, &other->folds, &aside);
    }
  }

  FoldGroup* result = nullptr;
  if (loops > 0) {
    if (const auto align = services.alignFiveFoldClosures) align(d2);
    // With no earlier group, the first new one is the head of the list.
    result = before ? before->next : d2->foldGroups;
  }
  rebuildFoldList(d2, d1 == d2 ? held1 : held2);
  if (d1 != d2) rebuildFoldList(d1, held1);
  return result;
}

int32_t closeFoldLoopsOfFolds(SceneDesign* first, SceneDesign* second, Fold* const* folds, int32_t count,
                              FoldGroup** groups, int32_t room) {
  if (!first || !second) return 0;
  // List A: the folds, off their designs' fold lists.
  Fold* a = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    Fold* f = folds[i];
    if (!f) continue;
    // A fold in neither fold list is not walked.
    SceneDesign* owner = f->design == second ? second : first;
    // Tries the design the fold names first, then the other one.
    if (!removeFold(f, &owner->folds, &a)) (void)removeFold(f, &(owner == first ? second : first)->folds, &a);
  }
  FoldGroup* found = closeFoldLoops(first, second, a);
  int32_t n = 0;
  for (FoldGroup* g = found; g; g = g->next) {
    if (n < room && groups) groups[n] = g;
    ++n;
  }
  // Capped at the room: five new groups with room for three write three and return 3.
  return std::min(n, room);
}

namespace {

bool isConnected(const Mate* mate) { return mate && mate->state == kMateToPartner && mate->partner; }

}  // namespace

// The closest relation wins: a direct face is answered before the paired fold is looked up, and
// mates come last.
int32_t faceRelationToFold(const SceneDesign* design, const Fold* fold, const Face* face) {
  if (!fold || !face) return 0;
  if (fold->face1 == face || fold->face2 == face) return 1;
  const Fold* paired = getPairedFold(design, fold);
  // The lookup may answer the fold itself, which must not count as a pair.
  if (paired && paired != fold && (paired->face1 == face || paired->face2 == face)) return 2;
  for (const Mate* m = design ? design->mates : nullptr; m; m = m->nextInDesign) {
    if (m->face != face || !isConnected(m)) continue;
    const Face* other = m->partner->face;
    if (other && (other == fold->face1 || other == fold->face2)) return 3;
  }
  return 0;
}

}  // namespace fold
