/*
 * Maps snap candidates into the world and shrinks tables of them in place. Grouping first runs the
 * ordering pass, so it works on a table without duplicates; it then gathers neighbouring entries,
 * sorts them by their offset along the head's normal and has the plies of the merged entry
 * ordered. The passes mark what is to go (a null face, a group state, a zero width) and close up
 * the table only at the end, so indices stay valid while they run. Afterwards entries may have
 * moved and the count may be lower, so indices held by a caller no longer apply.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "fold/mating/face_points.h"
#include "fold/mating/snap_candidate.h"
#include "fold/mating/snap_state.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Point2D;
using engine::Point3D;

// The position is in the coordinates of this face, so mapping has to go through it. A kind 7
// candidate without a pair face falls back to its own face.
const Face* candMeasuredFace(const SnapCandidate& c) {
  return c.kind == kSnapFlapSlot && c.pairFace != nullptr ? c.pairFace : c.face;
}

float candCaliperOf(const SceneDesign* design) {
  return design != nullptr ? design->caliper : 0.0f;
}

// Not symmetric: a merged q accepts a single e of its class, but a single q does not accept a
// merged e. Kinds (1, 0) agree, (0, 1) do not.
bool candKindsAgree(int32_t q, int32_t e) {
  return q == e || (q == kSnapMergedTabs && (e == kSnapOutlineTab || e == kSnapMergedTabs)) ||
         (q == kSnapMergedNotches && (e == kSnapOutlineNotch || e == kSnapMergedNotches));
}

bool candIsPlyFace(const SnapCandidate& c, const Face* face) {
  if (face == nullptr) return false;
  for (int i = 0; i < c.plyCount && i < kMaxSnapPlies; ++i) {
    if (c.plyFaces[i] == face) return true;
  }
  return false;
}

bool candSharesPlyFace(const SnapCandidate& a, const SnapCandidate& b) {
  for (int i = 0; i < a.plyCount && i < kMaxSnapPlies; ++i) {
    if (candIsPlyFace(b, a.plyFaces[i])) return true;
  }
  return false;
}

// E's position carried through E's face frame and the inverse of Q's.
bool candPositionInFaceOf(const SnapCandidate& e, const SnapCandidate& q, Point2D* out) {
  if (e.face == nullptr || q.face == nullptr) return false;
  Point3D world;
  engine::transformPoint2DTo3D(e.position, e.face->frame, &world);
  Point3D local;
  // The height above Q's face is dropped, so features on stacked boards compare by their offset
  // within the face alone.
  engine::inverseTransformPoint3D(world, q.face->frame, &local);
  *out = Point2D{local.x, local.y};
  return true;
}

// Drops the entries without a face, closing up the table in order.
int32_t candCloseUpWithoutFace(SnapCandidate* table, int32_t count) {
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (table[i].face == nullptr) continue;
    // The write index never passes the read index, so no entry is overwritten before it has been
    // read.
    if (kept != i) table[kept] = table[i];
    ++kept;
  }
  return kept;
}

// Side vector and extent of a candidate; false when its face cannot be mapped.
struct candCandidateAxes {
  // For a merged candidate this is the stored centre of the stack, not the mapped position.
  Point3D centre;
  Point3D normal;
  Point3D side;
  Point3D extent;
};

bool candAxesOf(const SnapCandidate& c, candCandidateAxes* axes) {
  return snapCandidateGeometry(c, &axes->centre, &axes->normal, &axes->side, &axes->extent, false, nullptr);
}

}  // namespace

// Width and design take no part. The kind does, so an entry that has become a merged one no longer
// equals a copy taken while it was single.
bool sameSnapCandidate(const SnapCandidate& a, const SnapCandidate& b) {
  return a.face == b.face && std::fabs(a.position.x - b.position.x) < engine::kPointTolerance &&
         std::fabs(a.position.y - b.position.y) < engine::kPointTolerance && a.kind == b.kind;
}

// For a merged candidate too, this is the point on its own face and not the middle of the stack.
bool snapCandidateWorldPoint(const SnapCandidate& candidate, Point3D* point, Point3D* normal) {
  const Face* face = candMeasuredFace(candidate);
  if (face == nullptr || candidate.design == nullptr) return false;
  return mapFacePointToWorld(candidate.design, face, candidate.position, point, normal);
}

bool snapCandidateGeometry(const SnapCandidate& candidate, Point3D* centre, Point3D* normal, Point3D* side,
                           Point3D* extent, bool withCorners, std::array<Point3D, 4>* corners) {
  const Face* face = candMeasuredFace(candidate);
  if (face == nullptr || candidate.design == nullptr) return false;
  Point3D c;
  Point3D n;
  if (!mapFacePointToWorld(candidate.design, face, candidate.position, &c, &n)) return false;
  Point2D d = candidate.direction;
  Point2D across{-d.y, d.x};
  // Without corners only the direction between the two ends counts. The minimum of 2 keeps them
  // apart even at depth 0; a depth of 10 gives 5.
  float reach = std::max(2.0f, candidate.depth / 2.0f);
  if (withCorners && (candidate.kind == kSnapHookOrHole || candidate.kind == kSnapPieceHole)) {
    reach = candidate.width2 / 2.0f;
  }
  // Maps the point a units across the direction and b units along it.
  auto mapped = [&](float a, float b, Point3D* out) {
    Point2D p{candidate.position.x + a * across.x + b * d.x, candidate.position.y + a * across.y + b * d.y};
    Point3D ignored;
    return mapFacePointToWorld(candidate.design, face, p, out, &ignored);
  };
  Point3D e0;
  Point3D e1;
  if (!mapped(-reach, 0.0f, &e0) || !mapped(reach, 0.0f, &e1)) return false;
  Point3D dir;
  engine::unitVectorBetween3D(e0, e1, &dir);
  Point3D s;
  // Opposite extents give opposite side vectors on the same normal, which is why grouping compares
  // sides by absolute value.
  engine::crossProduct3D(dir, n, &s);
  engine::normalize3D(&s);
  Point3D shift{};
  // A merged candidate is measured on its own face and then moved as a whole: if the stack's
  // middle lies 3 above that face, the centre and the corners all rise by 3 while the directions
  // stay.
  if (candidate.plyCount >= 2) {
    shift = candidate.centre - c;
    c = candidate.centre;
  }
  if (centre != nullptr) *centre = c;
  if (normal != nullptr) *normal = n;
  if (side != nullptr) *side = s;
  if (extent != nullptr) *extent = dir;
  if (withCorners && corners != nullptr) {
    float half = 0.9f * candidate.width / 2.0f;
    // The signs go round the rectangle, so neighbouring corners share an edge.
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      Point3D p;
      if (!mapped(signs[i][0] * reach, signs[i][1] * half, &p)) return false;
      (*corners)[i] = p + shift;
    }
  }
  return true;
}

void sortIndicesByValue(int32_t* indices, float* values, int32_t n) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int32_t i = 0; i + 1 < n; ++i) {
      // Equal values are not exchanged and keep their order. Indices 7, 2, 5 with values 3, 0, 1
      // become 2, 5, 7 with 0, 1, 3.
      if (values[i] > values[i + 1]) {
        std::swap(values[i], values[i + 1]);
        std::swap(indices[i], indices[i + 1]);
        exchanged = true;
      }
    }
  }
}

void orderSnapCandidates(engine::EngineContext* workspace, SnapCandidate* table, int32_t* count) {
  if (table == nullptr || count == nullptr) return;
  recountSnapSidesOf(workspace, table);
  int32_t n = *count;
  std::vector<int32_t> order(static_cast<size_t>(n));
  // Each key is looked up once and then moves with its entry, so order[i] must always belong to
  // table[i].
  for (int32_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = getDesignIndex(workspace, table[i].design);
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int32_t i = 0; i + 1 < n; ++i) {
      // Entries of one design keep their relative order, which decides the duplicate that survives
      // below: the earlier one.
      if (order[static_cast<size_t>(i)] > order[static_cast<size_t>(i + 1)]) {
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(i + 1)]);
        std::swap(table[i], table[i + 1]);
        exchanged = true;
      }
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    const SnapCandidate& q = table[i];
    if (q.face == nullptr) continue;
    for (int32_t j = i + 1; j < n; ++j) {
      SnapCandidate& e = table[j];
      if (e.face == nullptr) continue;
      // Widths 20.00 and 20.01 may be duplicates, 20.00 and 20.02 may not.
      if (std::fabs(q.width - e.width) >= 0.015f || !candKindsAgree(q.kind, e.kind)) continue;
      bool duplicate = false;
      // A single q, or one with fewer plies than e, removes only an entry that matches it in face,
      // position and kind. A merged q with at least as many plies also removes an entry on a face
      // of its stack when that entry, carried into q's face, lands within 0.15 of q's position.
      if (q.plyCount < 2 || q.plyCount < e.plyCount) {
        duplicate = sameSnapCandidate(e, q);
      } else if (e.face == q.face || candIsPlyFace(q, e.face) || candSharesPlyFace(e, q)) {
        Point2D carried;
        duplicate = candPositionInFaceOf(e, q, &carried) && engine::hypotLength(carried - q.position) < 0.15f;
      }
      // Only marked here: both loops skip a null face, so a dropped entry removes no others.
      if (duplicate) e.face = nullptr;
    }
  }
  *count = candCloseUpWithoutFace(table, n);
  recountSnapSidesOf(workspace, table);
}

void orderPlies(SnapCandidate* candidate) {
  if (candidate == nullptr) return;
  Point3D c;
  Point3D n;
  // When the face cannot be mapped, the plies, centre and thickness stay as the caller set them.
  if (!mapFacePointToWorld(candidate->design, candidate->face, candidate->position, &c, &n)) return;
  int plies = std::min<int>(candidate->plyCount, kMaxSnapPlies);
  if (plies < 1) return;
  std::array<float, kMaxSnapPlies> offsets{};
  for (int i = 0; i < plies; ++i) {
    Point2D facePoint;
    Point3D world;
    Point3D normal;
    nearestPointOnFace(candidate->plyDesigns[i], candidate->plyFaces[i], c, &facePoint, &world, &normal);
    // Signed distance of the ply from the candidate's point along its normal; plies behind the
    // face come out negative and sort first.
    offsets[i] = engine::dotProduct3D(world - c, n);
  }
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 0; i + 1 < plies; ++i) {
      if (offsets[i] > offsets[i + 1]) {
        // The offset, design and face of a ply must move together.
        std::swap(offsets[i], offsets[i + 1]);
        std::swap(candidate->plyDesigns[i], candidate->plyDesigns[i + 1]);
        std::swap(candidate->plyFaces[i], candidate->plyFaces[i + 1]);
        exchanged = true;
      }
    }
  }
  float o1 = offsets[0];
  float o2 = offsets[plies - 1];
  float c1 = candCaliperOf(candidate->plyDesigns[0]);
  float c2 = candCaliperOf(candidate->plyDesigns[plies - 1]);
  // Each offset counts as the middle of its board, so the stack reaches half a caliper beyond the
  // outer two. Offsets 0 and 2 with calipers 1 and 2 span -0.5 to 3: the centre lies at 1.25 and
  // the thickness is 3.5.
  candidate->centre = c + (n * ((o1 - c1 / 2.0f + o2 + c2 / 2.0f) / 2.0f));
  candidate->thickness = (c1 + c2) / 2.0f + (o2 - o1);
}

void groupSnapCandidates(engine::EngineContext* workspace, SnapCandidate* table, int32_t* count) {
  if (table == nullptr || count == nullptr) return;
  orderSnapCandidates(workspace, table, count);
  int32_t n = *count;
  // Marks left by an earlier run would keep entries out of the new groups.
  for (int32_t i = 0; i < n; ++i) table[i].groupState = kSnapGroupFree;
  SnapState* state = sceneSnapState(workspace);
  // For another table the scene's chosen and hovered candidates are left alone.
  if (state != nullptr && table != state->candidates.data()) state = nullptr;

  for (int32_t h = 0; h < n; ++h) {
    SnapCandidate& head = table[h];
    // Kinds 5 to 7 neither start nor join a group. An entry already in a group cannot start
    // another.
    if (head.kind > kSnapHookOrHole || head.groupState != kSnapGroupFree) continue;
    Point3D r;
    Point3D nr;
    if (!snapCandidateWorldPoint(head, &r, &nr)) continue;
    std::vector<int32_t> members{h};
    std::vector<float> values{0.0f};
    // True for kinds 2 to 4, false for 0 and 1; it is used only to keep the two sides from mixing.
    bool headTabLike = head.kind > 1;
    // Each pass grows the group from its newest member; a pass that adds
    // nothing ends it.
    for (bool added = true; added;) {
      added = false;
      SnapCandidate& m = table[members.back()];
      m.groupState = kSnapGroupVisited;
      Point3D mPoint;
      Point3D mNormal;
      candCandidateAxes mAxes;
      bool mMapped = snapCandidateWorldPoint(m, &mPoint, &mNormal);
      bool mHasAxes = candAxesOf(m, &mAxes);
      // Nothing has been added in this pass, so this ends the group with the members found so far.
      if (!mMapped) continue;
      for (int32_t j = 0; j < n; ++j) {
        SnapCandidate& cand = table[j];
        if (cand.groupState != kSnapGroupFree || cand.kind > kSnapHookOrHole) continue;
        if ((cand.kind > 1) != headTabLike) continue;
        if ((cand.kind == kSnapHookOrHole) != (head.kind == kSnapHookOrHole)) continue;
        Point3D jPoint;
        Point3D jNormal;
        if (!snapCandidateWorldPoint(cand, &jPoint, &jNormal)) continue;
        // Two boards of caliper 0.5 give 0.8 x 1 + 1.5 = 2.3; points that far apart or farther do
        // not join.
        float reach = 0.8f * (candCaliperOf(m.design) + candCaliperOf(cand.design)) + 1.5f;
        if (engine::pointDistance3D(jPoint, mPoint) >= reach) continue;
        // A full group only flags its head. The entry stays free and can start a group of its own
        // later.
        if (members.size() >= static_cast<size_t>(kMaxSnapPlies)) {
          head.manyPlies = 1;
          continue;
        }
        candCandidateAxes jAxes;
        // If either candidate has no axes, the direction and offset tests are skipped and the
        // width alone decides.
        if (mHasAxes && candAxesOf(cand, &jAxes)) {
          float along = engine::dotProduct3D(mAxes.extent, jAxes.extent);
          bool absolute =
              head.kind == kSnapOutlineTab || head.kind == kSnapMergedTabs || head.kind == kSnapHookOrHole;
          // The extents must agree within about 18 degrees. Tabs and kind 4 may also run in
          // opposite senses; notches may not.
          if ((absolute ? std::fabs(along) : along) <= 0.95f) continue;
          Point3D t = jAxes.centre - mAxes.centre;
          // Turned to the sense of the member's extent, since opposite vectors would cancel in the
          // sum that gives the common direction.
          Point3D jExtent = along < 0.0f ? (jAxes.extent * -1.0f) : jAxes.extent;
          Point3D a = mAxes.extent + jExtent;
          engine::normalize3D(&a);
          if (std::fabs(engine::dotProduct3D(mAxes.side, jAxes.side)) <= 0.99f) continue;
          // Bounds the offset within the face, along the side and along the extent. The offset
          // across the stack is not tested here, as stacked boards do differ in it.
          if (std::fabs(engine::dotProduct3D(t, mAxes.side)) >= 1.5f ||
              std::fabs(engine::dotProduct3D(t, a)) >= 1.5f)
            continue;
        }
        float widthTolerance = head.kind == kSnapHookOrHole ? 2.0f : 0.2f;
        if (std::fabs(cand.width - m.width) > widthTolerance) continue;
        cand.groupState = kSnapGroupJoined;
        added = true;
        members.push_back(j);
        // Measured from the head's point along the head's normal for every member, so the values
        // share one scale and can be sorted; the head itself has 0.
        values.push_back(engine::dotProduct3D(jPoint - r, nr));
      }
    }
    // A lone candidate stays as it is. Its visited mark lets it through the closing step.
    if (members.size() < 2) continue;

    bool wasChosenSelected = false;
    bool wasChosenUnselected = false;
    bool wasHover = false;
    if (state != nullptr) {
      for (int32_t idx : members) {
        // Compared before the table is rewritten, because merging changes the kind and the match
        // would then be lost.
        wasChosenSelected = wasChosenSelected || sameSnapCandidate(table[idx], state->chosenOnSelected);
        wasChosenUnselected = wasChosenUnselected || sameSnapCandidate(table[idx], state->chosenOnUnselected);
        wasHover = wasHover || sameSnapCandidate(table[idx], state->hover);
      }
    }
    sortIndicesByValue(members.data(), values.data(), static_cast<int32_t>(members.size()));
    // The lowest member, which need not be the head, gives its place in the table to the group. It
    // is built up as a copy because its table entry is still read below.
    SnapCandidate first = table[members.front()];
    const SnapCandidate& last = table[members.back()];
    if (first.kind == kSnapOutlineTab || first.kind == kSnapMergedTabs) {
      first.kind = kSnapMergedTabs;
    } else if (first.kind == kSnapOutlineNotch || first.kind == kSnapMergedNotches) {
      first.kind = kSnapMergedNotches;
    }
    candCandidateAxes fAxes;
    candCandidateAxes lAxes;
    bool axesKnown = candAxesOf(table[members.front()], &fAxes) && candAxesOf(last, &lAxes);
    if (axesKnown) {
      // Centre and thickness are set again by orderPlies when it can map the face; the axis stays
      // as computed here.
      first.centre = (fAxes.centre + lAxes.centre) * 0.5f;
      Point3D lExtent =
          engine::dotProduct3D(fAxes.extent, lAxes.extent) < 0.0f ? (lAxes.extent * -1.0f) : lAxes.extent;
      first.axis = fAxes.extent + lExtent;
      engine::normalize3D(&first.axis);
      first.thickness = engine::pointDistance3D(fAxes.centre, lAxes.centre);
    }
    first.otherFace = last.face;
    // The plies: each member's own design and face, then its listed plies.
    std::array<SceneDesign*, kMaxSnapPlies> designs{};
    std::array<Face*, kMaxSnapPlies> faces{};
    int plies = 0;
    auto addPly = [&](SceneDesign* design, Face* face) {
      for (int i = 0; i < plies; ++i) {
        // A face is listed once. A merged member with plies A and B and a single one on C give A,
        // B, C, although the merged one also names A as its own face.
        if (faces[i] == face) return;
      }
      if (plies < kMaxSnapPlies) {
        designs[plies] = design;
        faces[plies] = face;
        ++plies;
      } else {
        first.manyPlies = 1;
      }
    };
    for (int32_t idx : members) {
      SnapCandidate& member = table[idx];
      addPly(member.design, member.face);
      for (int i = 0; i < member.plyCount && i < kMaxSnapPlies; ++i)
        addPly(member.plyDesigns[i], member.plyFaces[i]);
      // Carries the flag over when the head that received it is not the member that becomes the
      // merged entry.
      if (member.manyPlies) first.manyPlies = 1;
      member.groupState = kSnapGroupAbsorbed;
    }
    first.plyDesigns = designs;
    first.plyFaces = faces;
    first.plyCount = static_cast<int16_t>(plies);
    orderPlies(&first);
    first.groupState = kSnapGroupHead;
    // Must follow the loop above, which marks this entry absorbed as well; without the head mark
    // the closing step would drop the group.
    table[members.front()] = first;
    // The state holds copies, which have to be replaced by the merged entry to keep matching the
    // table.
    if (state != nullptr) {
      if (wasChosenSelected) {
        state->chosenOnSelected = first;
      } else if (wasChosenUnselected) {
        state->chosenOnUnselected = first;
      }
      if (wasHover) state->hover = first;
    }
  }

  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (table[i].groupState == kSnapGroupJoined || table[i].groupState == kSnapGroupAbsorbed) continue;
    if (kept != i) table[kept] = table[i];
    ++kept;
  }
  *count = kept;
  // The ordering pass has already recounted its own result, so this is needed only if merging
  // removed entries.
  if (kept != n) recountSnapSidesOf(workspace, table);
}

void pairSlotCandidates(SnapCandidate* table, int32_t first, int32_t* count) {
  if (table == nullptr || count == nullptr) return;
  int32_t n = *count;
  // Table indices of two facing tabs, a before b, with their world normals and the direction by
  // which one of them is kept.
  struct Pair {
    int32_t a;
    int32_t b;
    Point3D na;
    Point3D nb;
    bool clustered;
    Point3D reference;
  };
  std::vector<Pair> pairs;
  for (int32_t i = first; i < n; ++i) {
    const SnapCandidate& ci = table[i];
    if (ci.kind != kSnapFoldTab) continue;
    int32_t partner = -1;
    for (int32_t j = i + 1; j < n; ++j) {
      const SnapCandidate& cj = table[j];
      if (cj.kind != kSnapFoldTab || cj.design != ci.design) continue;
      // The directions must be opposite within about 8 degrees.
      if (dot(ci.direction, cj.direction) >= -0.99f) continue;
      Point2D t = cj.position - ci.position;
      Point2D p{-ci.direction.y, ci.direction.x};
      float along = std::fabs(dot(t, ci.direction));
      float gap = -(dot(t, p));
      // With direction (1, 0) and depths 4 and 4, a partner at offset (0, -3) has along 0 and gap
      // 3, under the limit of 4.8. At (0, 3) the gap is negative and it fails. Of several matches
      // the last one is taken.
      if (along < 0.02f && gap > 0.0f && gap < 0.6f * (ci.depth + cj.depth)) partner = j;
    }
    if (partner < 0) continue;
    Pair pair{i, partner, {}, {}, false, {0.0f, 0.0f, -1.0f}};
    Point3D ignored;
    Point3D normal;
    // A normal that cannot be mapped stays zero and agrees with nothing.
    if (snapCandidateWorldPoint(table[i], &ignored, &normal)) pair.na = normal;
    if (snapCandidateWorldPoint(table[partner], &ignored, &normal)) pair.nb = normal;
    pairs.push_back(pair);
  }
  auto agrees = [](const Point3D& a, const Point3D& b) { return engine::dotProduct3D(a, b) > 0.9f; };
  for (size_t k = 0; k < pairs.size(); ++k) {
    Pair& open = pairs[k];
    if (open.clustered) continue;
    open.clustered = true;
    Point3D reference{0.0f, 0.0f, -1.0f};
    bool found = false;
    for (size_t l = k + 1; l < pairs.size() && !found; ++l) {
      const Pair& other = pairs[l];
      if (other.clustered || table[other.a].design != table[open.a].design) continue;
      bool aMatch = agrees(open.na, other.na) || agrees(open.na, other.nb);
      bool bMatch = agrees(open.nb, other.na) || agrees(open.nb, other.nb);
      // Exactly one normal shared with another pair of the design singles out a common direction.
      // If both or neither are shared, the search goes on.
      if (aMatch != bMatch) {
        reference = aMatch ? open.na : open.nb;
        found = true;
      }
    }
    open.reference = reference;
    // Without a shared normal the pair keeps the default reference, world -z, and later pairs wait
    // for their own turn.
    if (!found) continue;
    for (size_t l = k + 1; l < pairs.size(); ++l) {
      Pair& other = pairs[l];
      if (other.clustered) continue;
      if ((table[other.a].design == table[open.a].design && agrees(other.na, reference)) ||
          agrees(other.nb, reference)) {
        // A pair claimed here is not opened again, so its reference stands.
        other.clustered = true;
        other.reference = reference;
      }
    }
  }
  for (const Pair& pair : pairs) {
    float da = engine::dotProduct3D(pair.na, pair.reference);
    float db = engine::dotProduct3D(pair.nb, pair.reference);
    // The tab facing the reference less is dropped. With reference (0, 0, -1) and normals (0, 0,
    // 1) and (0, 0, -1), the products are -1 and 1 and a goes; on a tie b goes.
    table[da < db ? pair.a : pair.b].width = 0.0f;
  }
  int32_t kept = first;
  for (int32_t i = first; i < n; ++i) {
    // Also removes entries that arrived with zero width, whatever their kind. Entries before first
    // are not touched.
    if (!(table[i].width > 0.0f)) continue;
    if (kept != i) table[kept] = table[i];
    ++kept;
  }
  *count = kept;
}

}  // namespace fold
