// The partner search and the connection of mates between designs.
#include "fold/mates/mate_connect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/variables/variable_access.h"
#include "fold/closures/closure_folding.h"
#include "fold/closures/closure_mates.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/designs/design_fold_vars.h"
#include "fold/mates/mate_closures.h"
#include "fold/mates/mate_folds.h"
#include "fold/mates/mate_partners.h"
#include "fold/mates/mate_queries.h"
#include "fold/mates/step_mates.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/gusset_record.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/outlines/chain_matching.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/mate_geometry.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/mated_groups.h"
#include "fold/scene/scene_defaults.h"
#include "fold/solver/mate_alignment.h"
#include "fold/undo/mate_recording.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"
#include "platform/strings.h"
#include "platform/status_word.h"

namespace fold {
namespace {

using engine::Point3D;

// Start value of the nearest searches, which a closer candidate replaces. Where nothing could be
// measured it remains, and so fails the reach test in mateFaceFrame.
constexpr float kFarAway = 1e10f;

bool worldPoint(const Mate* mate, engine::Point2D p, Point3D* out, Point3D* normal = nullptr) {
  return mapFacePointToWorld(mate->design, mate->face, p, out, normal);
}

float caliperOf(const Mate* mate) { return mate->design ? mate->design->caliper : 0.0f; }
bool hidden(const SceneDesign* design) { return design && design->state[kStateHidden] != 0; }
bool sameName(const Mate* a, const Mate* b) { return platform::compareUtf8NoCase(a->name.data(), b->name.data()) == 0; }
bool twoPartKind(int16_t kind) { return kind >= 0 && kind <= 3; }
// Exactly one of the two must be of kind 3 and the other of kind 0 to 2: 3 with 1 fits, while 3
// with 3 and 1 with 2 do not.
bool complementary(const Mate* a, const Mate* b) {
  return twoPartKind(a->kind) && twoPartKind(b->kind) && ((a->kind == 3) != (b->kind == 3));
}

Scene3D* sceneFor(engine::EngineContext* workspace) { return sceneOf(workspace); }
SceneDesign* firstDesign(engine::EngineContext* workspace) {
  Scene3D* scene = sceneFor(workspace);
  return scene ? scene->designs : nullptr;
}

// The first mate of the mate tool's open pick, else null.
Mate* pendingPick(engine::EngineContext* workspace) {
  Scene3D* scene = sceneFor(workspace);
  const PendingMatePick* pick = scene ? scene->pendingMatePick : nullptr;
  return pick && pick->inProgress ? pick->firstMate : nullptr;
}

// Whether the partner's chain matches the mate's (directly when the sides
// agree on 2, else reversed); *placement the partner's chain in the mate's
// terms.
bool chainsMatch(const Mate* mate, const Mate* partner, engine::Transform2D* placement) {
  // Two sides that are both something other than 2 also agree: 1 with 1 and 2 with 2 match
  // directly, 1 with 2 is reversed.
  const bool reversed = (mate->sideFlag == 2) != (partner->sideFlag == 2);
  return matchChains(partner->items, mate->items, reversed, placement);
}

// The two frames are inverses of each other and must be written together, or the pair would
// disagree about its placement. States and partner designs are left to the callers.
void linkPair(Mate* mate, Mate* partner, const engine::Transform2D& placement) {
  mate->partnerFrame = placement;
  engine::invertTransform(placement, partner->partnerFrame);
  mate->partner = partner;
  partner->partner = mate;
}

constexpr int kMostAnchorElements = 19;
constexpr float kWidenedReach = 10.0f;

// The world points the mate reaches: its anchor and the start points of up
// to 19 further elements of its chain.
std::vector<Point3D> mateReachPoints(const Mate* mate) {
  std::vector<Point3D> points;
  Point3D p, n;
  if (mapFacePointToWorld(mate->design, mate->face, mate->anchor, &p, &n)) points.push_back(p);
  const engine::Item* chain = mate->closedChain ? mate->closedChain : mate->items;
  // Elements are counted whether or not their start point could be mapped, so a long chain costs
  // at most 19 steps and the list holds at most 20 points.
  int taken = 0;
  for (const engine::Item* item = chain; item && taken < kMostAnchorElements; item = item->next, ++taken)
    if (mapFacePointToWorld(mate->design, mate->face, engine::itemStartPointValue(item), &p, &n)) points.push_back(p);
  return points;
}

// The distance from the nearest of the points to the design's solid model
// (its mesh vertices placed by its model frame); kFarAway without vertices.
float distanceToModel(const SceneDesign* design, const std::vector<Point3D>& points) {
  const SolidModel* model = getDesignModel(design);
  float best = kFarAway;
  for (const Mesh* mesh = model ? model->meshes : nullptr; mesh; mesh = mesh->nextMesh)
    for (int32_t v = 0; v < mesh->vertexCount && mesh->vertices; ++v) {
      // The vertices lie flat, three floats each, so vertex 2 is read from places 6, 7 and 8. The
      // distance is taken to vertices only, not to the surface between them.
      const Point3D local{mesh->vertices[3 * v], mesh->vertices[3 * v + 1], mesh->vertices[3 * v + 2]};
      Point3D world;
      engine::transformPoint3D(local, design->modelFrame, &world);
      for (const Point3D& p : points) best = std::min(best, engine::pointDistance3D(p, world));
    }
  return best;
}

// Whether a connected mate of the scene has the design as its partner's
// design.
bool partnerDesignOfConnectedMate(engine::EngineContext* workspace, const SceneDesign* design) {
  for (SceneDesign* d = firstDesign(workspace); d; d = d->nextDesign)
    for (const Mate* m = d->mates; m; m = m->nextInDesign)
      if (m->state != 0 && m->partnerDesign == design) return true;
  return false;
}

// The fold-variable prefix of a design as its saved state names it: the
// prefix of the number its source design is stored under, and for a copy
// "C<k>." with its rank among that source's copies; empty when the source
// is not stored.
std::string savedMatePrefix(engine::EngineContext* workspace, const SceneDesign* designs,
                            const SceneDesign* design) {
  const SceneDesign* source = design->masterDesign ? design->masterDesign : design;
  const int32_t n = storedDesignNumber(workspace, source);
  if (n < 1) return {};
  int k = 0;
  if (source != design)
    for (const SceneDesign* d = designs; d; d = d->nextDesign) {
      // The rank counts up to and including the design in list order. In the list S, c1, X, c2,
      // with c1 and c2 copies of S, c2 gets 2; a source design itself keeps 0.
      if (d != source && d->masterDesign == source) ++k;
      if (d == design) break;
    }
  return designCopyPrefix(n, k);
}

// The mates the design's saved state lists as connected ("<prefix>NMATE"
// texts "<prefix>MI<j>$", matched against the mates' item names): with
// keepMarks they count as connected, else they are marked to be connected
// again.
void markSavedMates(engine::EngineContext* workspace, const SceneDesign* designs, SceneDesign* design, bool keepMarks) {
  platform::StatusWord status;
  engine::VariableWorkspace* store = &workspace->variables.store;
  const std::string prefix = savedMatePrefix(workspace, designs, design);
  if (prefix.empty()) return;
  float count = 0.0f;
  if (engine::getNumberVariable(store, status, prefix + "NMATE", count) != 1) return;
  for (int j = 1; j <= static_cast<int>(count); ++j) {
    std::string text;
    if (engine::getStringVariableStd(store, status, prefix + "MI" + std::to_string(j) + "$", text) != 1)
      continue;
    for (Mate* m = design->mates; m; m = m->nextInDesign) {
      // There is no break on a match, so several mates with the same description are all marked by
      // one text.
      if (!m->description || text != m->description) continue;
      if (keepMarks) {
        m->state = 1;
      } else {
        // A set mark with state 0 is exactly what restoreMateConnections looks for when it picks
        // the mates to apply.
        m->restoreMark = 1;
        m->state = 0;
      }
    }
  }
}

}  // namespace

// The first fold whose name is found in the variables decides for the whole design; unnamed and
// unknown folds are passed over. The answer 0 means that the design is not stored, and
// savedMatePrefix relies on that.
int32_t storedDesignNumber(engine::EngineContext* variables, const SceneDesign* design) {
  if (!variables || !design) return 0;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    if (!f->name || !*f->name) continue;
    if (const FoldKeyMatch match = findFoldKey(variables, f->name, 1); match.firstDesign > 0)
      return match.firstDesign;
  }
  return 0;
}

float matePartnerTolerance(const Mate* a, const Mate* b) {
  const float c1 = caliperOf(a), c2 = b ? caliperOf(b) : 0.0f;
  const int32_t p = std::max<int32_t>(a->partNumber, b ? b->partNumber : 0);
  // With calipers of 0.5 on both sides, part number 1 allows 0 + 0.6 + 3 = 3.6, and part number 3
  // allows 2 * 0.35 * 0.5 more, 3.95. The extra part uses the caliper of the first mate, so the
  // order of the arguments matters.
  return float(p - 1) * 0.35f * c1 + (c1 + c2) * 0.6f + 3.0f;
}

Mate* findNearestNamedMate(engine::EngineContext* workspace, Mate* mate, bool allowConnected,
                           engine::Transform2D* placement, int32_t* count, float* distance) {
  *count = 0;
  *distance = kFarAway;
  Point3D at;
  if (!worldPoint(mate, mate->anchor, &at)) return nullptr;
  Mate* best = nullptr;
  // The first pass looks in the mate's own design, the second in the others and only if the first
  // found nothing. A match at home therefore beats a nearer one elsewhere, and the count covers
  // only the last pass run.
  for (int pass = 1; pass <= 2 && !best; ++pass) {
    *count = 0;
    for (SceneDesign* d = firstDesign(workspace); d; d = d->nextDesign) {
      if ((pass == 1) != (d == mate->design) || hidden(d) != hidden(mate->design)) continue;
      for (Mate* m = d->mates; m; m = m->nextInDesign) {
        if (m == mate || !complementary(mate, m) || !sameName(mate, m) || (m->state != 0 && !allowConnected))
          continue;
        engine::Transform2D t = engine::identityTransform();
        Point3D there;
        // Only candidates whose chain matches and whose anchor can be placed are counted. The
        // callers read the count as the number of real choices.
        if (!chainsMatch(mate, m, &t) || !worldPoint(m, m->anchor, &there)) continue;
        ++*count;
        const float dist = length(there - at);
        // At equal distance the earlier candidate stays. The placement is written only together
        // with a new best, so it belongs to the mate returned.
        if (dist < *distance) {
          *distance = dist;
          best = m;
          *placement = t;
        }
      }
    }
  }
  return best;
}

Mate* findMultiPartPartner(engine::EngineContext* workspace, Mate* mate, int32_t mode, int32_t* status) {
  *status = kMateConnected;
  // An open pick settles the question alone, without a search by distance. The part numbers must
  // add up to the part count: with 3 parts, part 1 accepts part 2.
  if (Mate* picked = pendingPick(workspace)) {
    if (picked->partCount == mate->partCount && picked->partNumber + mate->partNumber == mate->partCount)
      return picked;
    *status = kMateNotConnected;
    return nullptr;
  }
  Point3D at;
  if (!worldPoint(mate, mate->anchor2, &at)) {
    *status = kMateNotConnected;
    return nullptr;
  }
  Mate *nearest = nullptr, *named = nullptr;
  float nearestDist = kFarAway, namedDist = kFarAway;
  int32_t all = 0, namedCount = 0;
  for (SceneDesign* d = firstDesign(workspace); d; d = d->nextDesign) {
    if (d == mate->design) continue;
    for (Mate* m = d->mates; m; m = m->nextInDesign) {
      // A candidate must be free, of kind 4 or above, of another group, at stack position 0, and
      // must complete the part count. Its name is no condition here; it only weighs in the choice
      // below.
      if (m->kind < 4 || m->state != 0 || m->groupNumber == mate->groupNumber || m->stackPosition != 0 ||
          m->partNumber + mate->partNumber != mate->partCount)
        continue;
      Point3D there;
      if (!worldPoint(m, m->anchor2, &there)) continue;
      const float dist = length(there - at);
      ++all;
      if (dist < nearestDist) nearestDist = dist, nearest = m;
      if (sameName(mate, m)) {
        ++namedCount;
        if (dist < namedDist) namedDist = dist, named = m;
      }
    }
  }
  Mate* result = nearest;
  Mate* slotPartner = nullptr;
  // Part numbers start at 1 and slots at 0, so part 2 reads slot 1. A number outside the slots
  // leaves no remembered partner.
  if (mate->partNumber >= 1 && mate->partNumber <= kMatePartnerSlots)
    slotPartner = mate->partnerSlots[static_cast<size_t>(mate->partNumber - 1)];
  if (slotPartner == mate) slotPartner = nullptr;
  // A single candidate is taken at any distance. With several, take a tolerance of 3.6 and the
  // nearest at 10: one same-named mate at 14 is accepted, but with two of them the result is
  // reported as far, unless the mode is kMateModeAll or a remembered partner exists.
  if (all > 1) {
    const float tolerance = matePartnerTolerance(mate, nearest);
    if (nearestDist > tolerance) {
      if (named) result = named;
      if (namedCount != 1) {
        if (slotPartner) {
          *status = kMatePartnerFarAgain;
          if (slotPartner->state == 0) result = slotPartner;
        } else if (mode != kMateModeAll) {
          *status = kMatePartnerFar;
        }
        if (!result) *status = kMateNotConnected;
      }
    } else if (named && namedDist < tolerance) {
      result = named;
    }
  }
  // A free remembered partner has the last word over distance and name, even when the search found
  // no candidate.
  if (slotPartner && slotPartner->state == 0) result = slotPartner;
  if (result) {
    for (Mate* m : {mate, result}) {
      (void)computeMateAnchor(m->kind, m->items, &m->anchor2, &m->anchor1, &m->secondDirection);
      setMateFrame(m);
    }
  }
  return result;
}

// The slots are filled first because the remembered partner is read from them below. Kinds 4 and
// above go to the multi-part search; for the others an open pick comes first, then the remembered
// partner is weighed against the nearest of the same name. Null can come back with the status
// still at kMateConnected, so callers must test the pointer before the status.
Mate* findPartnerMate(engine::EngineContext* workspace, Mate* mate, int32_t mode, bool allowConnected,
                      SceneDesign* designs, engine::Transform2D* placement, int32_t* status) {
  (void)fillMatePartnerSlots(workspace, mate, designs);
  *status = kMateConnected;
  if (mate->kind >= 4) {
    *placement = engine::identityTransform();
    return findMultiPartPartner(workspace, mate, mode, status);
  }
  // A pick whose chain does not match ends the search with null; no other mate is offered in its
  // place.
  if (Mate* picked = pendingPick(workspace)) return chainsMatch(mate, picked, placement) ? picked : nullptr;

  // Slot 1 holds the partner that applyMate remembered for kinds below 4. A preview ignores it and
  // shows what the search alone would find.
  Mate* previous = mode != kMateModePreview ? mate->partnerSlots[1] : nullptr;
  engine::Transform2D previousPlacement = engine::identityTransform();
  if (previous == mate || (previous && previous->state != 0 && !allowConnected) ||
      (previous && !chainsMatch(mate, previous, &previousPlacement)))
    previous = nullptr;

  engine::Transform2D nearestPlacement = engine::identityTransform();
  int32_t count = 0;
  float distance = kFarAway;
  Mate* nearest = findNearestNamedMate(workspace, mate, allowConnected, &nearestPlacement, &count, &distance);
  // When everything is mated at once, a sole candidate is also asked for its own choice. If A sees
  // only B, but B sees A and C and C is nearer, A is refused so that B stays free for C.
  if (mode == kMateModeAll && nearest && count == 1 && !previous) {
    engine::Transform2D back;
    int32_t backCount = 0;
    float backDistance = kFarAway;
    Mate* winner = findNearestNamedMate(workspace, nearest, false, &back, &backCount, &backDistance);
    if (backCount > 1 && winner != mate) {
      *status = kMateNotConnected;
      return nullptr;
    }
  }
  // The remembered partner wins unless it carries another name and the search found a mate with
  // the right one.
  if (previous && !(nearest && sameName(nearest, mate) && !sameName(previous, mate))) {
    *placement = previousPlacement;
    return previous;
  }
  if (!nearest) {
    *status = kMateNotConnected;
    return nullptr;
  }
  // Distance matters only when there was a choice; a single match is accepted however far away it
  // lies.
  if (count > 1 && distance > matePartnerTolerance(mate, nearest))
    *status = previous ? kMatePartnerFarAgain : kMatePartnerFar;
  *placement = nearestPlacement;
  return nearest;
}

// Attaches a mate of kind 3 or below to the nearest design that has no mates of its own. Returns 0
// with the mate unchanged when it already has a partner, when no point of it can be placed or when
// no design is in reach.
int32_t mateFaceFrame(engine::EngineContext* workspace, bool widen, Mate* mate) {
  if (!mate || mate->kind > 3 || mate->partner || !mate->design || !mate->face) return 0;
  const std::vector<Point3D> points = mateReachPoints(mate);
  if (points.empty()) return 0;
  // A caliper of 0.5 gives a reach of 1 + 3 = 4, or 14 when widened.
  const float reach = mate->design->caliper * 2.0f + 3.0f + (widen ? kWidenedReach : 0.0f);
  SceneDesign* nearest = nullptr;
  float best = kFarAway;
  for (SceneDesign* d = firstDesign(workspace); d; d = d->nextDesign) {
    // A design already hanging on a connected mate is left out, so it is not claimed a second
    // time.
    if (d == mate->design || d->mates || !getDesignModel(d) || partnerDesignOfConnectedMate(workspace, d)) continue;
    const float distance = distanceToModel(d, points);
    if (distance <= reach && distance < best) best = distance, nearest = d;
  }
  if (!nearest) return 0;
  mate->partnerDesign = nearest;
  // An attached state, a partner design and no partner mate together are the combination by which
  // applyMate recognizes this case.
  mate->partner = nullptr;
  mate->state = kMateAttached;
  setMateFrameFromDesign(mate->design, nearest, mate);
  return 1;
}

int32_t checkMatePartner(engine::EngineContext* workspace, Mate* mate, int32_t mode, SceneDesign* designs,
                         Mate** partner, engine::Transform2D* placement) {
  int32_t status = kMateNotConnected;
  *partner = findPartnerMate(workspace, mate, mode, false, designs, placement, &status);
  // Success through attachment leaves the partner null, so kMateConnected from here does not
  // promise a partner mate.
  if (!*partner) return mate->kind <= 3 && mateFaceFrame(workspace, false, mate) == 1 ? kMateConnected : kMateNoPartner;
  if ((*partner)->design != mate->design) {
    const int32_t relation = designRelation(mate->design, (*partner)->design);
    // A relation of 1 stops only the kinds from 4 upwards; 2 or more stops every kind.
    if (relation >= 2 || (relation == 1 && mate->kind >= 4)) return kMateJoinedElsewhere;
  }
  return status;
}

// Finds the partner and lets closures of the same design take the pair over. Otherwise it links
// both sides, records the step, connects further parts, moves a design, sets the states and folds
// the faces. The order matters: refusals come before linking, and the designs are aligned before
// the faces are folded. The snapshot may be null where no undo is kept.
int32_t applyMate(engine::EngineContext* workspace, Mate* mate, int32_t mode, StateSnapshot* snapshot,
                  SceneDesign* designs) {
  const int32_t a = mode == 4 ? kMateModeClick : mode;
  // Here a steers the search and the choice of design to move, b the sides and the folding. Mode 4
  // gives a as kMateModeClick and b as 1; kMateModeAll keeps a and gives b as 1; other modes pass
  // through in both.
  int32_t b = mode == kMateModeAll || mode == 4 ? 1 : mode;
  Mate* partner = nullptr;
  engine::Transform2D placement = engine::identityTransform();
  int32_t status = kMateConnected;
  // These modes work on a link that already exists: the search allows connected mates and serves
  // only for the placement, while the partner is the one the mate holds.
  if (mode == 5 || mode == 6) {
    int32_t ignored = 0;
    (void)findPartnerMate(workspace, mate, kMateModeClick, true, designs, &placement, &ignored);
    partner = mate->partner;
    b = mode;
  } else {
    status = checkMatePartner(workspace, mate, a, designs, &partner, &placement);
  }
  bool gussetFace = isGussetClosureFace(mate) || (partner && isGussetClosureFace(partner));
  if (status == kMatePartnerFar && mode == kMateModeAll) status = kMateConnected;
  // The fold states kept while the pair closes a milk carton, freed on
  // every way out.
  struct KeptFoldStates {
    FoldState* list = nullptr;
    ~KeptFoldStates() { freeFoldStateList(list); }
  } kept;
  // A pair within one design may close one of its closures, which erects
  // it in place of the connection.
  if (status == kMateConnected && mode != 4 && partner && partner->design == mate->design) {
    const int32_t option =
        mode == kMateModeClick || mode == kMateModeAll ? kErectExistingMates : kErectTestOutlines;
    // The closure handlers are asked in turn, and the first positive answer ends the whole
    // operation before anything is linked.
    if (const int32_t erected = erectClosureOnMate(workspace, mate, partner, option); erected > 0)
      return erected;
    if (const int32_t tray = closeTrayFlapPair(workspace, mate, partner); tray > 0) return tray;
    if (closureUsesFacePair(mate, partner)) {
      // The angles must be collected before anything folds, since recordSavedFoldStates later puts
      // them into the undo step as the state to return to.
      kept.list = collectFoldStates(mate->design);
      mate->design->closureData->erectFlag = 1;
    }
    if (redoKind4Closure(workspace, mate, partner, mode) != 1) {
      if (mateGussetFaces(workspace, mate, true)) return kMateConnected;
      // The gusset pairing did not take, so the mate's own face no longer counts. Only a partner
      // on a gusset face still holds back alignment and folding below.
      gussetFace = partner && isGussetClosureFace(partner);
    }
  }
  if (status == kMatePartnerFarAgain)
    status = mode == kMateModeRestore || mode == kMateModeAll ? kMateConnected : kMatePartnerFar;
  // Attached to a design without mates: no partner mate, nothing to fold.
  if (!partner && status == kMateConnected && mate->state == kMateAttached && mate->partnerDesign &&
      mate->partnerDesign != mate->design) {
    mate->partnerFrame = engine::identityTransform();
    if (mode >= 1 && mode <= 4) addStepMateRecord(workspace, snapshot, mate, nullptr, kStepMateConnected);
    return kMateConnected;
  }
  if (!partner) {
    // The mate is set free again, and a status of kMateConnected is turned into kMateNotConnected,
    // so that a missing partner never passes as success.
    mate->state = 0;
    return status == kMateConnected ? kMateNotConnected : status;
  }
  if (status != kMateConnected) return status;

  int32_t relation = 0;
  if (mode < 5) {
    // The relation is read before the pair is linked. It is used twice more below: only unrelated
    // designs are aligned, and foldMatedFaces is told whether they were related. Modes 5 and 6
    // leave it at 0.
    relation = designRelation(mate->design, partner->design);
    if (relation != 0 && mate->kind >= 4) return kMateJoinedElsewhere;
  }
  linkPair(mate, partner, placement);
  mate->partnerDesign = partner->design;
  partner->partnerDesign = mate->design;
  // Remembered for the next search, where findPartnerMate prefers this partner over a nearer one.
  if (mate->kind < 4) mate->partnerSlots[1] = partner;
  if (mode >= 1 && mode <= 4) addStepMateRecord(workspace, snapshot, mate, partner, kStepMateConnected);

  if (mate->kind >= 4 && mate->partCount > 1) {
    const int32_t parts = connectMultiPartMate(workspace, firstDesign(workspace), mate, a, true);
    // If the remaining parts cannot be connected, their status goes out before a design is moved
    // or the two states are set here.
    if (parts != kPartsConnected) return parts;
  }
  numberMatePartners(workspace, mate);
  if (mate->kind >= 4 && mate->partCount > 1 && mode >= 1 && mode <= 4 && snapshot)
    recordMateInSnapshot(workspace, snapshot, mate, 2, kRecordMateAsOpen);

  // A pair inside one design has nothing to move, and designs already related keep their places.
  if (!gussetFace && mode < 5 && relation == 0 && partner->design != mate->design) {
    if (a == kMateModeClick && !pendingPick(workspace))
      alignMatedDesign(workspace, mate);  // the partner's design moves
    else
      alignMatedDesign(workspace, partner);  // the mate's design moves
  }
  // A pair with a gusset face stays linked, but its states are not set here and its faces are not
  // folded.
  if (gussetFace) return kMateConnected;
  mate->state = 1;
  partner->state = 1;
  if (mate->kind >= 4) return kMateConnected;

  assignMateSides(workspace, mate, b);
  if (mode == kMateModeFolding) return kMateConnected;
  const int32_t folded = foldMatedFaces(workspace, mate, relation != 0, b);
  // Only a mate whose sole fold group is of kind 2 reaches the closure bookkeeping. Folding comes
  // first because the flat flag is read from the angles it leaves.
  if (folded > 0 && (mode == kMateModeClick || mode == kMateModeAll) && mate->foldGroupLinks[0] &&
      !mate->foldGroupLinks[1] && mate->foldGroupLinks[0]->kind == 2) {
    recordSavedFoldStates(workspace, snapshot, kept.list, mate);
    updateClosureFlatFlag(workspace, mate->design);
  }
  // Only a partial fold counts as failure; a result of 0 still leaves the mate connected.
  return folded == kMateFoldPartial ? kMateNotConnected : kMateConnected;
}

// Connects without a search, a closure test or a move; the caller vouches for the pair and its
// placement. Both sides get the same partner design.
int32_t connectMatePair(engine::EngineContext* workspace, SceneDesign* design, Mate* mate, Mate* partner,
                        const engine::Transform2D& placement) {
  mate->state = 1;
  partner->state = 1;
  linkPair(mate, partner, placement);
  mate->partnerDesign = design;
  partner->partnerDesign = design;
  assignMateSides(workspace, mate, 4);
  numberMatePartners(workspace, mate);
  return kMateConnected;
}

int32_t mateAll(engine::EngineContext* workspace) {
  Scene3D* scene = sceneFor(workspace);
  if (!scene) return kMateNotConnected;
  StateSnapshot* step = beginUndoStep(scene, kUndoRecording);
  std::vector<SceneDesign*> order;
  (void)orderDesignsByMates(workspace, scene->designs, 1 << 16, &order);
  int32_t successes = 0, failures = 0, last = 0;
  for (SceneDesign* d : order) {
    if (hidden(d)) continue;
    for (Mate* m = d->mates; m; m = m->nextInDesign) {
      // A successful call also sets the partner's state, so the partner is passed over when the
      // walk reaches it and the pair is counted once.
      if (m->state != 0) continue;
      const int32_t status = applyMate(workspace, m, kMateModeAll, step, nullptr);
      if (status == kMateConnected) {
        ++successes;
      } else {
        ++failures;
        // Lower statuses count as failures but are not kept: if they are the only ones, the
        // function returns 0.
        if (status >= 9) last = status;
      }
    }
  }
  if (step) {
    // One connected mate is enough to keep the step; without any it is cancelled, so that undo
    // does not meet a step that changes nothing.
    if (successes > 0)
      (void)trimUndoSnapshots(workspace);
    else
      cancelUndoStep(workspace, step);
  }
  return failures == 0 ? kMateConnected : last;
}

// Marks the mates to connect, from the mate texts or else from the saved variables, then applies
// each marked one and refolds the designs hanging on them. With keepMarks only the states are
// taken over and nothing is applied.
int32_t restoreMateConnections(engine::EngineContext* workspace, SceneDesign* designs, bool keepMarks) {
  int32_t mates = 0;
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    for (Mate* m = d->mates; m; m = m->nextInDesign) ++mates;
  if (mates == 0) return 0;
  const int32_t fromTexts = keepMarks ? 0 : connectMatesFromTexts(workspace);
  std::vector<SceneDesign*> order;
  (void)orderDesignsByMates(workspace, designs, 1 << 16, &order);
  if (fromTexts >= 1) {
    // Connections made from texts are turned back into marks, so that they pass through applyMate
    // in the loop below like the saved ones.
    for (SceneDesign* d : order)
      for (Mate* m = d->mates; m; m = m->nextInDesign)
        if (m->state != 0) {
          m->restoreMark = 1;
          m->state = 0;
        }
  } else {
    for (SceneDesign* d = designs; d; d = d->nextDesign) markSavedMates(workspace, designs, d, keepMarks);
  }
  if (keepMarks) return 0;
  int32_t connected = 0;
  std::vector<Mate*> hanging;
  for (SceneDesign* d : order) {
    for (Mate* m = d->mates; m; m = m->nextInDesign) {
      if (m->state != 0 || !m->restoreMark) continue;
      if (applyMate(workspace, m, kMateModeRestore, nullptr, designs) == kMateConnected) {
        ++connected;
        if (m->closureState == 1) (void)refoldMateGroup(workspace, d, m);
      }
      // The mark goes whether or not the mate connected, and goes from its slots and partner too,
      // so the same pair is not tried again from the other side.
      m->restoreMark = 0;
      for (Mate* slot : m->partnerSlots)
        if (slot) slot->restoreMark = 0;
      if (m->partner) m->partner->restoreMark = 0;
      if (m->partnerDesign && m->partnerDesign != m->design) hanging.push_back(m);
    }
  }
  // Refolding waits until the loop has ended, when the list of mates that hold another design is
  // complete.
  refoldMatedDesigns(workspace, hanging.data(), static_cast<int32_t>(hanging.size()));
  return connected;
}

// Gathers the mates lying directly on top of one another around the given one, in order along its
// normal. When the mate cannot be placed or the number found is wrong, the answer is 1 with the
// mate alone in the first place.
int32_t collectMateCluster(engine::EngineContext* workspace, Mate* mate, std::array<Mate*, kMateClusterRoom>* out) {
  out->fill(nullptr);
  (*out)[0] = mate;
  struct Member {
    Mate* mate;
    Point3D at, normal;
  };
  Member first{mate, {}, {}};
  if (!worldPoint(mate, mate->anchor, &first.at, &first.normal)) return 1;
  const Point3D n = engine::normalized(first.normal, 0.0f);
  Point3D u = cross(n, {1.0f, 0.0f, 0.0f});
  // A normal along x makes the first cross product vanish, so y is used instead: n = (1, 0, 0)
  // then gives u = (0, 0, 1) and v = (0, -1, 0).
  if (length(u) < 0.1f) u = cross(n, {0.0f, 1.0f, 0.0f});
  u = engine::normalized(u, 0.0f);
  const Point3D v = engine::normalized(cross(n, u), 0.0f);

  std::vector<Member> cluster{first};
  // Members are found through their neighbours, so a mate listed before the one it touches is only
  // caught on a later pass. The loop ends early once a pass adds nothing.
  for (int pass = 1; pass <= 5; ++pass) {
    bool added = false;
    for (SceneDesign* d = firstDesign(workspace); d; d = d->nextDesign) {
      for (Mate* m = d->mates; m && cluster.size() < kMateClusterRoom; m = m->nextInDesign) {
        if (m->partCount != mate->partCount ||
            std::any_of(cluster.begin(), cluster.end(), [m](const Member& k) { return k.mate == m; }))
          continue;
        Member candidate{m, {}, {}};
        if (!worldPoint(m, m->anchor, &candidate.at, &candidate.normal)) continue;
        // With calipers of 0.5 the anchors must lie within 3.6 of each other, the normals within
        // about 11 degrees, facing the same or opposite ways, and the sideways offset below 0.2
        // along both u and v. Mates beside each other are thus kept out.
        const bool meets = std::any_of(cluster.begin(), cluster.end(), [&](const Member& k) {
          const Point3D offset = candidate.at - k.at;
          return length(offset) < (caliperOf(k.mate) + caliperOf(m)) * 0.6f + 3.0f &&
                 std::fabs(dot(engine::normalized(k.normal, 0.0f),
                               engine::normalized(candidate.normal, 0.0f))) > 0.98f &&
                 std::fabs(dot(offset, u)) < 0.2f && std::fabs(dot(offset, v)) < 0.2f;
        });
        if (!meets) continue;
        cluster.push_back(candidate);
        added = true;
      }
    }
    if (!added) break;
  }
  // The given mate's part number is the size expected of the whole stack; one member more or fewer
  // rejects it.
  if (static_cast<int32_t>(cluster.size()) != mate->partNumber) return 1;
  // Sorting is by height along the given mate's normal, where that mate itself lies at 0. It can
  // therefore end up in a place other than the first.
  std::stable_sort(cluster.begin(), cluster.end(), [&](const Member& x, const Member& y) {
    return dot(x.at - first.at, n) < dot(y.at - first.at, n);
  });
  for (size_t i = 0; i < cluster.size(); ++i) (*out)[i] = cluster[i].mate;
  return static_cast<int32_t>(cluster.size());
}

// The chains are compared only to obtain the placement; the pair is connected whatever the
// comparison answers.
int32_t connectMatchingMates(engine::EngineContext* workspace, Mate* a, Mate* b) {
  engine::Transform2D placement = engine::identityTransform();
  (void)chainsMatch(a, b, &placement);
  return connectMatePair(workspace, b->design, a, b, placement);
}

}  // namespace fold
