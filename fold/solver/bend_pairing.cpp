/*
 * Decides whether a face bends and links its fold entries to the ones their bends carry on to,
 * with one link for the outline start side and one for the end side. pairFaceBends counts the fold
 * kinds, has the entries described and sorts them along the outline. Links are made only after
 * that, because they are indices into the sorted vector. Neighbours meeting at corners are linked
 * first, a scored search across the face fills free sides, and a clean-up settles one-sided and
 * rival links. Bend records are made last, from the finished links, and that step can also change
 * a partner fold's kind.
 */
#include "fold/solver/bend_pairing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/loops.h"
#include "fold/creases/fold_stack.h"
#include "fold/creases/fold_tests.h"
#include "fold/model/bend_data.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/placement/solver_geometry.h"

namespace fold {
namespace {

using engine::Item;
using engine::Point2D;

// Ring links and the scoring bonus test this fixed kind, while pairingKind moves to 3 on a face
// with closure folds.
constexpr int16_t kBend = 2;

const Item* lastOf(const Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// The service entry may be unset; every fold then has role 0, so no closure rule below applies.
int closureRole(const SceneDesign* design, const Fold* fold) {
  const auto role = foldStackServices().closureFoldRole;
  return role ? role(design, fold, 0) : 0;
}

// The ends and chord of an entry as the face's outline runs.
Point2D outlineStart(const FaceFoldEntry& e) {
  return e.reversed ? e.end : e.start;
}
Point2D outlineEnd(const FaceFoldEntry& e) {
  return e.reversed ? e.start : e.end;
}
Point2D chordDirection(const FaceFoldEntry& e) {
  return engine::normalized(outlineEnd(e) - outlineStart(e), 1e-7f);
}

// The unit tangent of the line at its outline start (atEnd false) or end,
// pointing the way the outline runs.
Point2D outlineTangent(const FaceFoldEntry& e, bool atEnd) {
  // The outline end is the line's own end only when the line is not reversed, so the two flags are
  // compared. A reversed line asked for its outline end is measured at its first item, and the
  // tangent is negated on return.
  const bool lineEnd = atEnd != bool(e.reversed);
  const Item* item = lineEnd ? lastOf(e.line) : e.line;
  Point2D t{1.0f, 0.0f};
  if (item)
    engine::itemTangentAt(*item, lineEnd ? 1.0f : 0.0f, t);
  else
    t = engine::normalized(e.end - e.start, 1e-7f);
  return e.reversed ? Point2D{-t.x, -t.y} : t;
}

// The point at half the line's length, or the joint of two of its items
// nearest to it when that lies within 0.3 of the length.
Point2D middleJoint(const FaceFoldEntry& e) {
  // Only joints between items count, so a single item leaves bestGap huge and falls through to the
  // measured half-way point. Items of length 4 and 6 have their joint 1 from the half, within 3,
  // and it is taken; with 1 and 9 the gap is 4 and the point at distance 5 is used.
  const float total = engine::itemListLength(e.line);
  const float half = 0.5f * total;
  float along = 0.0f;
  float bestGap = 1e30f;
  Point2D best;
  for (const Item* item = e.line; item && item->next; item = item->next) {
    along += engine::itemLength(item);
    if (std::fabs(along - half) < bestGap) {
      bestGap = std::fabs(along - half);
      best = engine::pathEnd(*item);
    }
  }
  if (bestGap <= 0.3f * total) return best;
  Point2D p = e.midPoint;
  if (e.line) engine::pointAtDistanceOnList(e.line, half, &p);
  return p;
}

// The scoring of candidate partners from a probe point of a fold.
struct ProbeContext {
  const FaceBendPairing* pairing;
  float orientation;  // 1 for a counterclockwise outline, -1 otherwise
};

// Turns the chord a quarter to the left for a counterclockwise outline and to the right otherwise,
// which is the side the face lies on: chord (1, 0) gives (0, 1) when orientation is 1.
Point2D inwardNormal(const FaceFoldEntry& e, float orientation) {
  const Point2D d = chordDirection(e);
  return {-d.y * orientation, d.x * orientation};
}

// The best partner of entry i seen from the probe, and its score; -1 none.
int32_t bestCandidate(const ProbeContext& ctx, int32_t i, Point2D probe, float* bestScore) {
  const std::vector<FaceFoldEntry>& es = ctx.pairing->entries;
  const FaceFoldEntry& me = es[size_t(i)];
  const int16_t kind = me.fold->kind;
  const Point2D n = inwardNormal(me, ctx.orientation);
  const Point2D chordMiddle{0.5f * (me.start.x + me.end.x), 0.5f * (me.start.y + me.end.y)};
  int32_t best = -1;
  float top = -1e30f;
  for (int32_t j = 0; j < int32_t(es.size()); ++j) {
    if (j == i) continue;
    const FaceFoldEntry& other = es[size_t(j)];
    const int16_t otherKind = other.fold->kind;
    const Point2D m = inwardNormal(other, ctx.orientation);
    const Point2D d = engine::normalized(other.midPoint - probe, 1e-7f);
    // Both inward normals must look at each other along the line of sight; m points back at the
    // probe, hence the minus sign.
    bool facing = dot(n, d) > 0.2f && -dot(m, d) > 0.2f;
    // A quarter-point probe can see a partner at too steep a slant, so the view from the chord's
    // middle gets a second, stricter chance. For kind 4 the probe already is that middle.
    if (!facing && kind != 4) {
      const Point2D dm = engine::normalized(other.midPoint - chordMiddle, 1e-7f);
      facing = dot(n, dm) > 0.7f && -dot(m, dm) > 0.7f;
    }
    if (!facing) continue;
    const float tol = ctx.pairing->tolerance;
    // True when the two lines meet at both ends, so that together they close a loop.
    const bool near = engine::hypotLength(outlineStart(me) - outlineEnd(other)) < tol &&
                      engine::hypotLength(outlineStart(other) - outlineEnd(me)) < tol;
    // Lines on opposite sides of a face run against each other along its outline, so an opposed
    // chord is enough for a candidate that is neither of the pairing kind nor joined at both ends.
    if (!(otherKind == ctx.pairing->pairingKind || near ||
          dot(chordDirection(me), chordDirection(other)) < -0.25f))
      continue;
    if (!(kind == 4 || me.length <= 2.0f * other.length)) continue;
    float o = 0.0f;
    // Opposite signs mean the candidate's ends lie on either side of the normal through the probe,
    // so the normal hits its chord and the overlap counts in full. Otherwise the end seen closest
    // to the normal gives the overlap, and a candidate with an end seen almost sideways is
    // dropped.
    const float sideA = cross(n, other.start - probe);
    const float sideB = cross(n, other.end - probe);
    if (sideA * sideB < 0.0f) {
      o = 1.0f;
    } else {
      const float a = std::fabs(dot(n, engine::normalized(other.start - probe, 1e-7f)));
      const float b = std::fabs(dot(n, engine::normalized(other.end - probe, 1e-7f)));
      if (std::min(a, b) < 0.24f) continue;
      o = std::max(a, b);
    }
    if (otherKind == kBend && kind != 4) o += 0.6f;
    if (otherKind == 4 && kind == 4) o += 0.002f;
    // A parallel fold straight opposite scores 1 + 1 + 1 = 3, or 3.6 when it is of kind 2 and the
    // searching fold is not of kind 4. On equal scores the earlier entry stays, as only a higher
    // one replaces it.
    const float score = dot(n, d) - dot(m, d) + o;
    if (score > top) {
      top = score;
      best = j;
    }
  }
  *bestScore = top;
  return best;
}

void searchPartners(FaceBendPairing* p, float orientation) {
  std::vector<FaceFoldEntry>& es = p->entries;
  const ProbeContext ctx{p, orientation};
  for (int32_t i = 0; i < int32_t(es.size()); ++i) {
    FaceFoldEntry& e = es[size_t(i)];
    const int16_t kind = e.fold->kind;
    // Kind 5 searches only on a face without kind-2 folds; where there are some, it can still be
    // linked from their side.
    const bool searches =
        kind == p->pairingKind || (kind >= 4 && kind != 6 && !(kind == 5 && p->kind2 > 0 && p->kind5 > 0));
    if (!searches || (e.prevPartner >= 0 && e.nextPartner >= 0)) continue;
    const float total = engine::itemListLength(e.line);
    Point2D probes[2];
    for (int k = 0; k < 2; ++k) {
      if (kind == 4 || !e.line) {
        probes[k] = {0.5f * (e.start.x + e.end.x), 0.5f * (e.start.y + e.end.y)};
        continue;
      }
      // The first probe belongs to the outline start side and the second to the end side.
      // Distances run along the line itself, so a reversed line of length 8 has its first probe at
      // 6, a quarter in from its outline start.
      const float at = k == 0 ? 0.25f : 0.75f;
      engine::pointAtDistanceOnList(e.line, (e.reversed ? 1.0f - at : at) * total, &probes[k]);
    }
    int16_t* links[2] = {&e.prevPartner, &e.nextPartner};
    for (int k = 0; k < 2; ++k) {
      float score = 0.0f;
      const int32_t winner = bestCandidate(ctx, i, probes[k], &score);
      // Links made by ringPairing are kept; the search fills free sides only.
      if (winner < 0 || *links[k] >= 0) continue;
      // A weak score is accepted only from a fold of the pairing kind; other winners must score
      // above 1.5.
      if (score > 1.5f || es[size_t(winner)].fold->kind == p->pairingKind) *links[k] = int16_t(winner);
    }
  }
}

void ringPairing(FaceBendPairing* p, const SceneDesign* design) {
  std::vector<FaceFoldEntry>& es = p->entries;
  const int32_t n = int32_t(es.size());
  // A single fold would be its own neighbour and link to itself.
  if (n < 2) return;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    FaceFoldEntry& a = es[size_t(i)];
    FaceFoldEntry& b = es[size_t(j)];
    const float gap = engine::hypotLength(outlineEnd(a) - outlineStart(b));
    const bool qualifies = (a.fold->kind == kBend && b.fold->kind == kBend) ||
                           (p->closingPairs && closureRole(design, a.fold) == 1 &&
                            closureRole(design, b.fold) == 1 && gap < 0.2f);
    if (!qualifies && !p->ringPairs) continue;
    const Point2D ta = outlineTangent(a, true);
    const Point2D tb = outlineTangent(b, false);
    // The outline has to turn left by more than about 66 degrees at the joint. ringPairs waives
    // this test and the kind test above, but the chord and gap limits below still hold.
    const bool turns = (cross(ta, tb) > -0.0001f && dot(ta, tb) < 0.4f) || p->ringPairs;
    if (turns && dot(chordDirection(a), chordDirection(b)) < 0.55f && gap < p->tolerance) {
      a.nextPartner = int16_t(j);
      b.prevPartner = int16_t(i);
    }
  }
}

void threeFoldClosure(FaceBendPairing* p, const SceneDesign* design) {
  std::vector<FaceFoldEntry>& es = p->entries;
  if (es.size() != 3) return;
  int closure = 0;
  for (const FaceFoldEntry& e : es) closure += closureRole(design, e.fold) > 0 ? 1 : 0;
  if (closure != 2) return;
  bool closing = false;
  bool opposed = false;
  // Among three folds any two are neighbours, so with exactly two closure folds just one round
  // gets past the role test.
  for (int32_t i = 0; i < 3; ++i) {
    const FaceFoldEntry& a = es[size_t(i)];
    const FaceFoldEntry& b = es[size_t((i + 1) % 3)];
    const int ra = closureRole(design, a.fold);
    const int rb = closureRole(design, b.fold);
    if (ra <= 0 || rb <= 0) continue;
    if (engine::hypotLength(outlineEnd(a) - outlineStart(b)) < 0.1f && ra == 1 && rb == 1)
      closing = true;
    else if (std::fabs(a.length - b.length) < 0.1f && dot(chordDirection(a), chordDirection(b)) < -0.99f)
      opposed = true;
  }
  // Has to be known before ringPairing, which reads it to admit closure folds; it also makes
  // pairFaceBends leave out the search across the face.
  p->closingPairs = closing && !opposed;
}

void cleanUpPartners(FaceBendPairing* p, const SceneDesign* design) {
  std::vector<FaceFoldEntry>& es = p->entries;
  const int32_t n = int32_t(es.size());
  // 1. A lone fold with partners in a face of three or four folds.
  if (n == 3 || n == 4) {
    int32_t withPrev = 0;
    int32_t k = -1;
    for (int32_t i = 0; i < n; ++i)
      if (es[size_t(i)].prevPartner >= 0) {
        ++withPrev;
        k = i;
      }
    // Only a fold whose two links differ is rearranged. With four folds both links go to the
    // opposite one if either already did: k = 1 gives 3. With three folds the links become the two
    // neighbours: k = 0 gets 2 before it and 1 after it.
    if (withPrev == 1 && es[size_t(k)].prevPartner != es[size_t(k)].nextPartner) {
      FaceFoldEntry& e = es[size_t(k)];
      const int16_t across = int16_t((k + 2) % n);
      if (n == 4 && (e.prevPartner == across || e.nextPartner == across)) {
        e.prevPartner = e.nextPartner = across;
      } else if (n == 3) {
        e.prevPartner = across;
        e.nextPartner = int16_t((k + 1) % n);
      }
    }
  }
  // 2. Middles at the line's joints; a half-linked fold of the pairing kind
  // takes the same partner on its free side when the partner is long enough.
  for (FaceFoldEntry& e : es) e.midPoint = middleJoint(e);
  // All middles are replaced before this loop, because step 3 compares distances between them.
  for (FaceFoldEntry& e : es) {
    if (e.fold->kind != p->pairingKind) continue;
    const bool prevSet = e.prevPartner >= 0, nextSet = e.nextPartner >= 0;
    if (prevSet == nextSet) continue;
    const FaceFoldEntry& partner = es[size_t(prevSet ? e.prevPartner : e.nextPartner)];
    float c = engine::itemListLength(partner.line);
    // A partner whose own sides go to different folds can offer only half its length. For a line
    // of 10, a partner of 8 passes with 13.6, but a split one counts as 4, reaches 6.8 and leaves
    // the free side free.
    if (partner.prevPartner != partner.nextPartner) c *= 0.5f;
    if (1.7f * c > engine::itemListLength(e.line)) {
      if (prevSet)
        e.nextPartner = e.prevPartner;
      else
        e.prevPartner = e.nextPartner;
    }
  }
  // 3. Two folds claiming one partner: the nearer keeps it.
  for (int32_t i = 0; i < n; ++i) {
    FaceFoldEntry& a = es[size_t(i)];
    if (a.prevPartner < 0 || a.prevPartner != a.nextPartner || a.fold->kind == 4) continue;
    const FaceFoldEntry& v = es[size_t(a.prevPartner)];
    for (int32_t j = i + 1; j < n; ++j) {
      FaceFoldEntry& b = es[size_t(j)];
      if (b.prevPartner != a.prevPartner || b.fold->kind == 4) continue;
      // On equal distances the entry earlier along the outline keeps the partner.
      FaceFoldEntry& loser =
          engine::hypotLength(a.midPoint - v.midPoint) <= engine::hypotLength(b.midPoint - v.midPoint) ? b
                                                                                                       : a;
      loser.prevPartner = loser.nextPartner = -1;
      // The loop must stop here: if a lost, its link is now -1 and would match every later entry
      // without a partner.
      break;
    }
  }
  // 4. Links made mutual.
  const bool copy = !isOwnMaster(design);
  for (int32_t i = 0; i < n; ++i) {
    const FaceFoldEntry& e = es[size_t(i)];
    if (e.prevPartner < 0 || e.prevPartner != e.nextPartner) continue;
    FaceFoldEntry& partner = es[size_t(e.prevPartner)];
    // On a face of two folds a much longer partner does not simply link back. Against a fold of
    // length 3, a partner of 6 does, while one of 7 exceeds 6.6 and does so only for a parallel
    // kind-5 fold in a design that is its own master.
    if (n == 2 && partner.length > 2.2f * e.length) {
      const bool parallel = std::fabs(dot(engine::normalized(e.end - e.start, 1e-7f),
                                          engine::normalized(partner.end - partner.start, 1e-7f))) > 0.9f;
      if (!(e.fold->kind == 5 && parallel && !copy)) continue;
    }
    // Only free sides are filled, so a partner already linked elsewhere keeps that link.
    if (partner.prevPartner < 0) partner.prevPartner = int16_t(i);
    if (partner.nextPartner < 0) partner.nextPartner = int16_t(i);
  }
}

// The end count never goes down, and true is answered only for a real raise, since that feeds the
// result of pairFaceBends.
bool raiseEnds(BendData* bend, int32_t count) {
  if (!bend || bend->endCount >= count) return false;
  bend->endCount = count;
  return true;
}

bool ensureBendRecord(Fold* fold) {
  if (fold->bendData) return false;
  fold->bendData = newBendData(0, nullptr);
  return true;
}

bool makeBendRecords(FaceBendPairing* p) {
  std::vector<FaceFoldEntry>& es = p->entries;
  bool changed = false;
  for (FaceFoldEntry& e : es) {
    Fold* fold = e.fold;
    const int16_t kind = fold->kind;
    const bool unpaired = e.prevPartner < 0 && e.nextPartner < 0;
    const bool skip = unpaired && ((kind == 5 && p->kind2 > 0) || (kind < 4 && kind != p->pairingKind));
    if (!skip && kind != 6) changed |= ensureBendRecord(fold);
    if (!fold->bendData) continue;
    // Equal links include the case of no link at all, so an unpaired fold asks for one end.
    const bool oneEnd = e.prevPartner == e.nextPartner || kind == 4 || (kind == 5 && p->kind2 == 0) ||
                        p->closureFolds || p->kind9 > 0;
    changed |= raiseEnds(fold->bendData, oneEnd ? 1 : 2);
    if (kind == p->pairingKind || (kind == 5 && p->kind2 > 0)) {
      for (int16_t link : {e.prevPartner, e.nextPartner}) {
        if (link < 0) continue;
        Fold* partner = es[size_t(link)].fold;
        // The partner may come later in the loop or have been skipped as unpaired, so its record
        // is made from this side as well.
        if (!partner->bendData && partner->kind != 6) changed |= ensureBendRecord(partner);
        // This changes the fold itself, not just the entry, so the new kind outlives the pairing.
        if (partner->kind < 2 && !p->closureFolds) partner->kind = 3;
      }
    }
    if (e.prevPartner >= 0 && e.prevPartner == e.nextPartner) {
      const FaceFoldEntry& pe = es[size_t(e.prevPartner)];
      BendData* other = pe.fold->bendData;
      if (!other) continue;
      // Two folds facing each other with both sides should agree on two ends. The exception is a
      // one-end fold beside a partner over 2.2 times its length with line ends less than 3 apart,
      // which stays at one.
      if (fold->bendData->endCount == 2) {
        changed |= raiseEnds(other, 2);
      } else if (fold->bendData->endCount == 1 && other->endCount == 2) {
        const bool longer = pe.length > 2.2f * e.length;
        const bool close =
            engine::hypotLength(e.start - pe.end) < 3.0f || engine::hypotLength(pe.start - e.end) < 3.0f;
        if (!(longer && close)) changed |= raiseEnds(fold->bendData, 2);
      }
    }
  }
  return changed;
}

// The position along the face's outline where the line starts, to keep the
// entries in the outline's order.
float placeOnOutline(const Face* face, const FaceFoldEntry& e) {
  // The place is that of the outline point nearest to the entry's midPoint. Without an outline all
  // entries get 0, and the stable sort leaves their order alone.
  float along = 0.0f;
  if (!face->outline) return 0.0f;
  engine::nearestPointOnList(face->outline, e.midPoint, nullptr, &along, nullptr);
  return along;
}

}  // namespace

const Item* foldLineOnFace(const Fold* fold, const Face* face) {
  // The joined line counts only on the group's own face; on any other face the same fold is seen
  // by its own line.
  if ((fold->groupRole == 1 || fold->groupRole == 3) && fold->groupFace == face && fold->joinedLine)
    return fold->joinedLine;
  return fold->lineItems;
}

int32_t pairFaceBends(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                      FaceBendPairing* out) {
  (void)workspace;
  *out = FaceBendPairing{};
  if (!design || !face) return -1;
  // The buffer has room for the largest number of folds a face may have and is then cut to the
  // number found.
  std::vector<Fold*> folds(static_cast<size_t>(kMaxFaceFolds));
  const int32_t n = foldsOfFace(design, face, folds.data());
  folds.resize(size_t(n));
  // Census.
  for (Fold* f : folds) {
    switch (f->kind) {
      case 2:
        ++out->kind2;
        break;
      case 5:
        ++out->kind5;
        break;
      case 6:
        ++out->kind6;
        break;
      case 7:
        ++out->kind7;
        break;
      case 9:
        ++out->kind9;
        break;
      default:
        // Asked only for kinds not counted above, so a kind-2 fold never turns the face into one
        // with closure folds.
        if (closureRole(design, f) == 1) out->closureFolds = true;
    }
  }
  out->pairingKind = out->closureFolds ? 3 : 2;
  for (Fold* f : folds) {
    FaceFoldEntry e;
    e.fold = f;
    out->entries.push_back(e);
  }
  // Whether the face bends.
  out->ringCurve = face->hasBendEdge && out->kind2 == 0 && n > 0;
  // These combinations bend the whole face and bypass the tests below that can answer -1.
  if ((out->kind6 > 0 && out->kind7 > 0) || out->kind9 > 0) {
    out->wholeFace = true;
  } else {
    // A face without folds ends here too, so n is at least 1 from here on.
    if (!out->closureFolds && out->kind5 == 0 && out->kind2 == 0 && !out->ringCurve) return -1;
    if (isClosureFace(design->closureAnalysis, face)) return -1;
    if (!out->ringCurve && (out->kind5 == 0 || out->kind2 > 0 || n > 4)) {
      out->wholeFace = false;
    } else {
      FoldLines lines;
      out->wholeFace = foldsOnFewLines(design, face, folds.data(), n, &lines);
      const auto closureKind = solverClosureHooksOf(design).faceClosureKind;
      if (closureKind && closureKind(design, face) == 1) out->wholeFace = false;
    }
  }
  // A face held by kind-5 folds alone that does not bend as a whole bends
  // along its first fold only.
  Fold* restoreFirst = nullptr;
  // Set to 5 before the records are made, because an unpaired fold of a kind below 4 would be
  // passed over there. No partners are searched in this case.
  if (out->kind5 > 0 && out->kind2 == 0 && !out->wholeFace && n > 0) {
    restoreFirst = folds[0];
    restoreFirst->kind = 5;
  }
  describeFaceFolds(design, face, out->entries.data(), n);
  std::stable_sort(out->entries.begin(), out->entries.end(),
                   [face](const FaceFoldEntry& a, const FaceFoldEntry& b) {
                     return placeOnOutline(face, a) < placeOnOutline(face, b);
                   });
  if (!restoreFirst) {
    const float caliper = design->caliper;
    // Caliper 1 gives 1.0 to start with. A shortest line of 20 raises it to 6, and one of 100
    // would give 30 but is held at 12.
    out->tolerance = 0.6f * caliper + 0.4f;
    float shortest = 1e10f;
    for (const FaceFoldEntry& e : out->entries) shortest = std::min(shortest, engine::itemListLength(e.line));
    if (0.3f * shortest > out->tolerance) out->tolerance = std::min(12.0f, 0.3f * shortest);
    if (out->kind2 >= 2 && n == 4) {
      FoldCornerEntry corner[4];
      // Built after the sort and in outline direction, so each corner's end is followed by the
      // next one's start.
      for (int k = 0; k < 4; ++k) {
        corner[k].fold = out->entries[size_t(k)].fold;
        corner[k].start = outlineStart(out->entries[size_t(k)]);
        corner[k].end = outlineEnd(out->entries[size_t(k)]);
      }
      out->ringPairs = fourFoldCorner(corner, 2, 4, out->tolerance);
    }
    threeFoldClosure(out, design);
    ringPairing(out, design);
    if (!out->closingPairs)
      searchPartners(out, engine::itemListSignedArea(face->outline) >= 0.0 ? 1.0f : -1.0f);
    cleanUpPartners(out, design);
  }
  const bool changed = makeBendRecords(out);
  if (restoreFirst) {
    const Item* first = foldLineOnFace(restoreFirst, face);
    if (!(first && engine::itemLineType(first) == 101)) restoreFirst->kind = 1;
  }
  return changed ? 1 : 0;
}

}  // namespace fold
