// Standing arriving designs beside the scene's, fitting a design into the
// scene box and comparing designs.
#include "fold/state/scene_merge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/list_matching.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/copies/design_copies.h"
#include "fold/extents/scene_extents.h"
#include "fold/history/design_configurations.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/fold_sections.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/design_removal.h"
#include "fold/state/folded_state_restore.h"

namespace fold {

namespace {

using engine::Box3D;
using engine::EngineContext;
using engine::Frame3D;
using engine::Point3D;
using engine::Rotation3D;

// The tolerance itself still counts as near, and a NaN on either side never does.
bool near(float a, float b) {
  return std::fabs(a - b) <= kMatchTolerance;
}

// A missing section counts as a box of no size, so two missing sections have the same size.
engine::BoundingBox sectionBox(const engine::ItemTreeNode* section) {
  return section ? section->box : engine::BoundingBox{0, 0, 0, 0};
}

// Only width and height are compared; where the sections lie on the canvas does not matter.
bool sameSize(const engine::ItemTreeNode* a, const engine::ItemTreeNode* b) {
  const engine::BoundingBox ba = sectionBox(a);
  const engine::BoundingBox bb = sectionBox(b);
  return near(ba.xmax - ba.xmin, bb.xmax - bb.xmin) && near(ba.ymax - ba.ymin, bb.ymax - bb.ymin);
}

// The rotation that makes the third placement axis vertical.
Rotation3D axisMapping(const Scene3D* scene) {
  // The axes are numbered 1 to 3 and add up to 6, so the two placement axes give the third: with 1
  // and 3 it is 2. Row i of each matrix below is the image of axis i, so for the third axis 2 the
  // y row is (0, 0, 1).
  const int third = 6 - scene->placementAxes[0] - scene->placementAxes[1];
  if (third == 1) return {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}};
  if (third == 2) return {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

// Moves the base face so that its box is centred on (cx, cy) with its top at
// height top, and places the design's faces again.
void centreOn(EngineContext* workspace, SceneDesign* design, Face* base, float cx, float cy, float top) {
  Box3D box;
  faceBox3D(design, base, &box);
  // Shifts by the distance between the wanted and the present centre: a box from 2 to 6 in x has
  // its centre at 4, so for cx = 10 the frame moves by 6. The other faces follow in the refresh.
  base->frame.translation.x += cx - (box.min.x + box.max.x) * 0.5f;
  base->frame.translation.y += cy - (box.min.y + box.max.y) * 0.5f;
  base->frame.translation.z += top - box.max.z;
  refreshDesignPlacement(workspace, design);
}

}  // namespace

void placeDesignsBeside(EngineContext* workspace, engine::EngineView* view, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design || countSceneDesigns(scene) < 2 || scene->designs == design) return;
  // Finds the last design that was there before the arrivals. It splits the one list in two: the
  // scene's own designs up to it, the arriving ones from design to the end. A design that is not
  // in the list leaves nothing to split.
  SceneDesign* before = scene->designs;
  while (before && before->nextDesign != design) before = before->nextDesign;
  if (!before) return;
  // Taken over the scene's own designs only, up to and including the last of them, so the arrivals
  // do not shift the point they are to stand at.
  const Point3D p = designSideAnchor(workspace, view, scene->designs, before, true);
  bindDesignSections(workspace);
  for (SceneDesign* d = design; d; d = d->nextDesign) {
    // A design needs a section before its faces can be bound to one, so a missing section is added
    // first.
    if (!d->section) (void)addDesignSection(workspace, d);
    if (d->faces && d->section) rebindFaceSections(workspace, d);
  }
  // Measured after the binding above. Moving by p - q then brings the arrivals' anchor onto that
  // of the scene's designs.
  const Point3D q = designSideAnchor(workspace, view, design, nullptr, false);
  translateDesigns3D(workspace, design, p.x - q.x, p.y - q.y, p.z - q.z);
}

void placeNewDesigns(EngineContext* workspace, engine::EngineView* view, SceneDesign* designs,
                     const Point3D& point, bool keepPlace) {
  if (!sceneOf(workspace) || !designs) return;
  bindDesignSections(workspace);
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (d->faces && d->section) rebindFaceSections(workspace, d);
  // Designs that keep their place still need the section binding above; only the move is left out.
  if (keepPlace) return;
  const Point3D q = designSideAnchor(workspace, view, designs, nullptr, false);
  translateDesigns3D(workspace, designs, point.x - q.x, point.y - q.y, point.z - q.z);
}

void placeDesignInSceneBox(EngineContext* workspace, SceneDesign* design, Face* base) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design || !base) return;
  const Rotation3D mapping = axisMapping(scene);
  const Box3D& sb = scene->sceneBox;
  Box3D mapped;
  // The three low bits of k choose min or max on x, y and z, so k = 5 gives (max x, min y, max z).
  // All eight corners are turned and merged, since the turn can swap which corner is lowest.
  for (int k = 0; k < 8; ++k) {
    const Point3D corner{(k & 1) ? sb.max.x : sb.min.x, (k & 2) ? sb.max.y : sb.min.y,
                         (k & 4) ? sb.max.z : sb.min.z};
    const Point3D m = corner * mapping;
    Box3D one;
    one.min = one.max = m;
    mergeBox3D(one, &mapped);
  }
  const float cx = (mapped.min.x + mapped.max.x) * 0.5f;
  const float cy = (mapped.min.y + mapped.max.y) * 0.5f;
  const float floor = mapped.min.z;
  // The floor is passed as the top, so the upper side of the base face comes to lie on the bottom
  // of the box.
  centreOn(workspace, design, base, cx, cy, floor);
  Box3D box;
  faceBox3D(design, base, &box);
  const float o = box.max.x - box.min.x;
  const float g = box.max.y - box.min.y;
  const float width = mapped.max.x - mapped.min.x;
  const float depth = mapped.max.y - mapped.min.y;
  // Compares how badly the base fits as it lies and after a quarter turn. For a box 30 wide and 20
  // deep and a base of 18 by 28, lying gives 8 + 12 = 20 and turned 2 + 2 = 4, so it is turned.
  // The tolerance keeps a square base from turning over rounding.
  if (std::fabs(depth - g) + std::fabs(width - o) >
      std::fabs(depth - o) + std::fabs(width - g) + kMatchTolerance) {
    // A quarter turn about the vertical through the box centre.
    Frame3D turn;
    turn.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    // The turn takes (x, y) to (-y, x), so the centre would land on (-cy, cx); this shift brings
    // it back. A centre of (10, 4) goes to (-4, 10), and adding (14, -6) gives (10, 4) again.
    turn.translation = Point3D{cx + cy, cy - cx, 0};
    Frame3D turned;
    engine::composeTransforms3D(base->frame, turn, &turned);
    base->frame = turned;
  }
  // The work so far was done with the third axis vertical. The transpose of a rotation is its
  // inverse, so this takes the base back to the scene's own axes.
  Frame3D inverse;
  inverse.rotation = engine::transposeRotation3D(mapping);
  Frame3D placed;
  engine::composeTransforms3D(base->frame, inverse, &placed);
  base->frame = placed;
  refreshDesignPlacement(workspace, design);
}

namespace {

constexpr int16_t kFirstPrintNumber = 99;
constexpr int16_t kLastItemNumber = 30000;
constexpr int16_t kImageFrameClass = 992;
constexpr int16_t kFrameClipNumber = 100;
constexpr int16_t kFramePictureNumber = 200;

// Both entries images with the same pixels.
bool sameImages(engine::Item* a, engine::Item* b) {
  engine::ImageItem* p = engine::asImage(a);
  engine::ImageItem* q = engine::asImage(b);
  if (!p || !q) return false;
  // Entries that share one pixel block are equal without loading anything. Two unloaded images
  // also share a null, hence the first test.
  if (p->pixels && p->pixels == q->pixels) return true;
  platform::StatusWord ignored;
  engine::loadImagePixels(*p, ignored);
  engine::loadImagePixels(*q, ignored);
  // The load status is not looked at: an image that has no pixels after the attempt simply matches
  // nothing.
  const engine::ImagePixels* x = p->pixels.get();
  const engine::ImagePixels* y = q->pixels.get();
  return x && y && x->width == y->width && x->height == y->height && x->bytesPerRow == y->bytesPerRow &&
         x->bitsPerPixel == y->bitsPerPixel && x->pixels == y->pixels;
}

// The items of that number in both sections: both missing, or both images
// with the same pixels.
bool sameImageEntries(engine::ItemTreeNode* a, engine::ItemTreeNode* b, int16_t number) {
  engine::Item* p = engine::findItem(a, number);
  engine::Item* q = engine::findItem(b, number);
  if (!p && !q) return true;
  return p && q && sameImages(p, q);
}

bool isImageFrame(const engine::SectionEntry& entry) {
  return entry.section && entry.section->record && entry.section->record->sectionClass == kImageFrameClass;
}

// The entries of two print sections, walked by number from 0.99: each pair
// both present or both missing; image frames with their clip present on
// both sides or neither and the same picture; other items matching after
// the shift of b onto a; sub-sections entry by entry.
bool sameArtwork(engine::ItemTreeNode* a, engine::ItemTreeNode* b, const engine::Transform2D& shift) {
  // Two missing sections match; one missing section does not.
  if (!a || !b) return a == b;
  int16_t na = engine::itemNumberAtOrAfter(a, kFirstPrintNumber);
  int16_t nb = engine::itemNumberAtOrAfter(b, kFirstPrintNumber);
  for (;;) {
    // Each side walks its own numbers, and these are never compared: entries pair up by order, so
    // 101 and 105 can match 300 and 301. Both walks must run out at the same step, or one section
    // has entries left over.
    const bool endA = na > kLastItemNumber, endB = nb > kLastItemNumber;
    if (endA || endB) return endA && endB;
    const engine::SectionEntry ea = engine::findEntry(a, na);
    const engine::SectionEntry eb = engine::findEntry(b, nb);
    if (bool(ea) != bool(eb)) return false;
    if (isImageFrame(ea) != isImageFrame(eb)) return false;
    if (isImageFrame(ea)) {
      // For the clip only its presence counts, not its shape; the picture is compared by its
      // pixels.
      if (engine::hasEntry(ea.section, kFrameClipNumber) != engine::hasEntry(eb.section, kFrameClipNumber))
        return false;
      if (!sameImageEntries(ea.section, eb.section, kFramePictureNumber)) return false;
    } else if (ea.item || eb.item) {
      // The item of b is the one shifted, so the shift must lead from b to a, as designsMatch
      // works it out.
      if (!ea.item || !eb.item || !engine::transformedListMatches(eb.item, shift, ea.item)) return false;
    } else if (ea.section && !sameArtwork(ea.section, eb.section, shift)) {
      return false;
    }
    na = engine::nextItemNumber(a, na);
    nb = engine::nextItemNumber(b, nb);
  }
}

}  // namespace

bool boardsAndFacesMatch(EngineContext* workspace, const SceneDesign* a, const SceneDesign* b,
                         const engine::Transform2D& shift) {
  const auto board = [&](const SceneDesign* d) {
    return d->section ? engine::lookupSection(workspace, d->section, "BOARD") : nullptr;
  };
  engine::ItemTreeNode* boardA = board(a);
  engine::ItemTreeNode* boardB = board(b);
  // A board section on one side only is a difference; with none on either side the images are
  // skipped.
  if ((boardA != nullptr) != (boardB != nullptr)) return false;
  if (boardA)
    for (int16_t number : {int16_t{100}, int16_t{200}, int16_t{300}})
      if (!sameImageEntries(boardA, boardB, number)) return false;
  const Face* fb = b->faces;
  // Both face lists advance together and pair by position. The test inside catches a longer list
  // in a, the return after the loop a longer one in b.
  for (const Face* fa = a->faces; fa; fa = fa->nextFace, fb = fb->nextFace) {
    if (!fb) return false;
    if (!sameArtwork(fa->printSection, fb->printSection, shift)) return false;
    if (!sameArtwork(fa->backPrintSection, fb->backPrintSection, shift)) return false;
  }
  return fb == nullptr;
}

namespace {

bool coloursMatch(const MaterialColours& a, const MaterialColours& b) {
  return a.baseColour == b.baseColour && a.shadedColour == b.shadedColour &&
         a.highlightColour == b.highlightColour && a.fourthColour == b.fourthColour &&
         near(a.shininess, b.shininess) && near(a.cyan, b.cyan) && near(a.magenta, b.magenta) &&
         near(a.yellow, b.yellow) && near(a.black, b.black);
}

// The board and its look as the design keeps them: colour and flag words
// exactly, lengths and factors within the tolerance. The flute pitches are
// left out: they are worked out when a design is first drawn.
bool materialBlocksMatch(const SceneDesign& a, const SceneDesign& b) {
  if (!coloursMatch(a.outsideMaterial, b.outsideMaterial) || !coloursMatch(a.insideMaterial, b.insideMaterial))
    return false;
  if (a.boardSide != b.boardSide || a.patternShiftAlongX != b.patternShiftAlongX ||
      a.patternShiftDivisor != b.patternShiftDivisor || a.edgeTextureMode != b.edgeTextureMode ||
      a.fluteDirection != b.fluteDirection || a.glueShown != b.glueShown || a.glueColour != b.glueColour ||
      a.textureOption != b.textureOption)
    return false;
  if (!near(a.transparency, b.transparency) || !near(a.edgeTextureLength, b.edgeTextureLength) ||
      !near(a.innerOffset, b.innerOffset) || !near(a.textureScale, b.textureScale))
    return false;
  // The counts are compared first because the loop indexes both lists by the size of a's.
  if (a.fluteLayers.size() != b.fluteLayers.size()) return false;
  for (size_t i = 0; i < a.fluteLayers.size(); ++i)
    if (!near(a.fluteLayers[i].period, b.fluteLayers[i].period) ||
        !near(a.fluteLayers[i].height, b.fluteLayers[i].height))
      return false;
  return a.fluteName == b.fluteName && a.boardName == b.boardName && a.boardDatabaseName == b.boardDatabaseName;
}

}  // namespace

bool designsMatch(EngineContext* workspace, const SceneDesign* a, const SceneDesign* b) {
  // A missing design matches nothing, not even another missing one.
  if (!a || !b) return false;
  // The plain field comparisons come first, so most of the work on outlines, artwork and pixels is
  // spent only on designs that agree so far.
  if (a->copyKind != b->copyKind || a->drawnAsCarton != b->drawnAsCarton) return false;
  if (!near(a->caliper, b->caliper) || !near(a->linerThickness, b->linerThickness)) return false;
  if (!sameSize(a->section, b->section)) return false;
  if (!materialBlocksMatch(*a, *b)) return false;
  if (a->fileName != b->fileName) return false;
  const engine::BoundingBox sa = sectionBox(a->section);
  const engine::BoundingBox sb = sectionBox(b->section);
  // Moves the centre of b's section onto a's, without turning. With a from 10 to 30 in x and b
  // from 0 to 20 the x shift is (40 - 20) * 0.5 = 10. The sizes already agree, so the edges line
  // up as well.
  engine::Transform2D shift{((sa.xmin + sa.xmax) - (sb.xmin + sb.xmax)) * 0.5f,
                            ((sa.ymin + sa.ymax) - (sb.ymin + sb.ymax)) * 0.5f,
                            1,
                            0,
                            0,
                            1};
  // Faces are paired in list order, so the same faces listed in another order do not match.
  const Face* fb = b->faces;
  for (const Face* fa = a->faces; fa; fa = fa->nextFace, fb = fb->nextFace) {
    if (!fb || fa->kind != fb->kind || fa->curveCount != fb->curveCount) return false;
    if (!sameSize(fa->faceSection, fb->faceSection)) return false;
    if (!engine::transformedListMatches(fb->outline, shift, fa->outline)) return false;
    if ((fa->insideItems != nullptr) != (fb->insideItems != nullptr)) return false;
    if (fa->insideItems && !engine::transformedListMatches(fb->insideItems, shift, fa->insideItems))
      return false;
  }
  if (fb) return false;
  if (!boardsAndFacesMatch(workspace, a, b, shift)) return false;
  const Mate* mb = b->mates;
  // Mates too are paired in list order and must agree in name before their other fields are looked
  // at.
  for (const Mate* ma = a->mates; ma; ma = ma->nextInDesign, mb = mb->nextInDesign) {
    if (!mb || std::strcmp(ma->name.data(), mb->name.data()) != 0) return false;
    if (ma->kind != mb->kind || ma->sideFlag != mb->sideFlag || ma->variant != mb->variant ||
        ma->faceNumber != mb->faceNumber)
      return false;
    if (ma->items && !engine::transformedListMatches(mb->items, shift, ma->items)) return false;
  }
  return mb == nullptr;
}

// Only ever widens the target and has no notion of an empty one, so it must already hold a box or
// start with min above max.
void mergeBox3D(const Box3D& box, Box3D* into) {
  into->min.x = std::min(into->min.x, box.min.x);
  into->min.y = std::min(into->min.y, box.min.y);
  into->min.z = std::min(into->min.z, box.min.z);
  into->max.x = std::max(into->max.x, box.max.x);
  into->max.y = std::max(into->max.y, box.max.y);
  into->max.z = std::max(into->max.z, box.max.z);
}

namespace {

// The group of copies a design belongs to: its solid model, else its master.
const void* copyGroupKey(const SceneDesign* design) {
  // The key is compared by address only. Designs showing one solid model share a key, as do a
  // master and its copies; a design with neither is a group of its own.
  if (design->solidModel) return design->solidModel;
  return design->masterDesign ? design->masterDesign : design;
}

// Where a design stands: its solid model's frame, else its base face's.
engine::Frame3D standingFrame(const SceneDesign* design) {
  // A design without a model or faces gives a default frame.
  if (design->solidModel) return design->modelFrame;
  const Face* base = design->baseFace ? design->baseFace : design->faces;
  return base ? base->frame : engine::Frame3D{};
}

// Moves the design so that it stands at `to` instead of `from`.
void moveStanding(SceneDesign* design, const engine::Frame3D& from, const engine::Frame3D& to) {
  // The inverse of the old frame is applied first, then the new one. For unturned frames at x = 5
  // and x = 12 the move is 7 in x.
  engine::Frame3D back;
  engine::invertTransform3D(from, &back);
  engine::Frame3D move;
  engine::composeTransforms3D(back, to, &move);
  if (design->solidModel) {
    engine::Frame3D moved;
    engine::composeTransforms3D(design->modelFrame, move, &moved);
    design->modelFrame = moved;
  } else {
    transformDesign3D(move, design);
  }
}

// A design copied into another scene keeps only the fold groups that name
// its own faces, folds and itself: the others would point into the scene it
// came from. Its mates let go of the groups dropped.
void dropForeignFoldGroups(SceneDesign* design) {
  // The face and fold lookups count from 1, so 0 or less means not in this design. Empty entries
  // do not make a group foreign.
  const auto own = [design](const FoldGroup& g) {
    for (const Fold* f : g.folds)
      if (f && getFoldIndex(design, f) <= 0) return false;
    for (const Face* f : g.faces)
      if (f && getFaceIndex(design, f) <= 0) return false;
    return !g.linkedDesign || g.linkedDesign == design;
  };
  // The slot is the link that leads to the group, so the first group is removed like any other.
  // After a removal it stays put and already leads to the next one.
  for (FoldGroup** slot = &design->foldGroups; *slot;) {
    FoldGroup* group = *slot;
    if (own(*group)) {
      slot = &group->next;
      continue;
    }
    *slot = group->next;
    group->next = nullptr;
    // The links kept are packed to the front in their order and the freed places set to null. This
    // has to happen before the group is freed, or a mate would keep a pointer to it.
    for (Mate* m = design->mates; m; m = m->nextInDesign) {
      size_t k = 0;
      for (FoldGroup* link : m->foldGroupLinks)
        if (link != group) m->foldGroupLinks[k++] = link;
      while (k < m->foldGroupLinks.size()) m->foldGroupLinks[k++] = nullptr;
    }
    freeFoldGroup(&group);
  }
}

// Replaces the scene's selection with exactly these designs, in the order given.
void selectOnly(Scene3D* scene, const std::vector<SceneDesign*>& designs) {
  clearDesignSelection(&scene->selectedDesigns);
  FoldSelectionEntry** tail = &scene->selectedDesigns;
  for (SceneDesign* d : designs) {
    FoldSelectionEntry* entry = newSelectionEntry();
    entry->design = d;
    *tail = entry;
    tail = &entry->nextGroup;
  }
}

}  // namespace

// Works in two stages. One representative of each group is copied inside the source, cut off its
// list and handed to the target; then each chosen design gets a copy of a representative, moved to
// where the original stands. The representatives are deleted at the end. The source keeps its
// designs, but its selection is changed to all of them when selectedOnly is false.
SceneDesign* copySceneDesigns(engine::EngineContext* target, engine::EngineContext* source, int position,
                              bool selectedOnly) {
  Scene3D* from = sceneOf(source);
  Scene3D* to = sceneOf(target);
  if (!from || !to || from == to || !from->designs) return nullptr;
  // Both counts are taken before anything is added: s0 later tells the source's designs from the
  // temporary copies, and t0 the target's own designs from the arriving ones.
  const int32_t s0 = countSceneDesigns(from);
  const int32_t t0 = countSceneDesigns(to);

  // The designs to place, in list order, and one representative per group.
  if (selectedOnly)
    syncSelectionMarks(source);
  else
    setDesignSelection(source, from->designs);
  std::vector<SceneDesign*> chosen;
  for (SceneDesign* d = from->designs; d; d = d->nextDesign)
    if (!selectedOnly || designSelectionState(source, d) != 0) chosen.push_back(d);
  if (chosen.empty()) return nullptr;
  std::vector<const void*> keys;
  std::vector<SceneDesign*> representatives;
  // Keys and representatives grow together, so a key and its design have the same index. The first
  // chosen design of a group stands for it.
  for (SceneDesign* d : chosen)
    if (std::find(keys.begin(), keys.end(), copyGroupKey(d)) == keys.end()) {
      keys.push_back(copyGroupKey(d));
      representatives.push_back(d);
    }
  DesignGroup* groups = nullptr;
  copyDesignGroups(source, s0, t0, &groups);

  // The representatives copied in the source scene, each a design of its own.
  std::vector<SceneDesign*> copies;
  for (SceneDesign* d : representatives)
    if (SceneDesign* copy = copySceneDesign(source, d, 0)) copies.push_back(copy);
  bindDesignSections(source);
  for (SceneDesign* copy : copies) detachDesignCopy(source, copy);
  // The copies follow the source's s0 designs. With five designs and two copies the sections to
  // move are those of designs 6 to 7.
  const auto copiesEnd = static_cast<int32_t>(s0 + copies.size());

  // Their sections and records move to the target.
  releaseSceneImages(target);
  moveUnfoldedSections(target, source, t0, s0 + 1, copiesEnd);
  SceneDesign** cut = &from->designs;
  // Steps over the s0 original designs to the link behind them. Clearing it ends the source list
  // there; the copies are then reached only through the vector.
  for (int32_t i = 0; i < s0 && *cut; ++i) cut = &(*cut)->nextDesign;
  *cut = nullptr;
  from->designCount = countSceneDesigns(from);
  for (SceneDesign* copy : copies) {
    // The copies are still chained from the source list, so each is unlinked before it is appended
    // by itself.
    copy->nextDesign = nullptr;
    // The model the copy points at was made for the source scene, so the target gets one of its
    // own.
    if (copy->solidModel) copy->solidModel = copySolidModel(target, copy, true);
    dropForeignFoldGroups(copy);
    appendSceneDesign(target, copy);
    if (!copy->solidModel) {
      // A design without a solid model becomes its own master, so it no longer refers to a master
      // in the source. Its number can be asked for only now that it is in the target's list.
      copy->masterDesign = copy;
      copy->masterNumber = sceneDesignNumber(to, copy);
    }
  }
  to->designCount = countSceneDesigns(to);
  bindDesignSections(target);
  for (SceneDesign* copy : copies) bindFaceSections(target, copy);

  // Every chosen design becomes a copy of its group's representative,
  // standing where it stands.
  SceneDesign* first = nullptr;
  for (SceneDesign* d : chosen) {
    const size_t k = static_cast<size_t>(std::find(keys.begin(), keys.end(), copyGroupKey(d)) - keys.begin());
    if (k >= copies.size()) continue;
    SceneDesign* placed = copySceneDesign(target, copies[k], 0);
    if (!placed) continue;
    // The originals are only read here: their frames in the source tell where the copies are to
    // stand in the target.
    moveStanding(placed, standingFrame(copies[k]), standingFrame(d));
    if (!first) first = placed;
  }

  // The representatives go; the placed copies take over their geometry.
  selectOnly(to, copies);
  (void)deleteSceneDesigns(target, nullptr, false, kFreeDesignSection, kDetachRemoved);
  // The copied groups are put in front of the target's list by tying their last link to its old
  // head.
  if (groups) {
    DesignGroup* last = groups;
    while (last->next) last = last->next;
    last->next = to->designGroups;
    to->designGroups = groups;
  }
  // The deleted representatives stood behind the target's own t0 designs, so t0 still marks where
  // the arrivals begin.
  offsetDesignGroups(target, t0);
  if (selectedOnly && first) setDesignSelection(target, first);
  recountModelUsage(target);
  copySceneConfigurations(target, source, position);
  // The scene's contents have changed, so the stored box no longer counts as valid.
  to->sceneBoxValid = 0;
  return first;
}

void offsetDesignGroups(engine::EngineContext* workspace, int count) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  int16_t highest = 0;
  int position = 0;
  SceneDesign* d = scene->designs;
  // Leaves d at the first design after the counted ones, where the loop below goes on.
  for (; d && position < count; d = d->nextDesign, ++position) highest = std::max(highest, d->groupNumber);
  // When the counted designs use no group number, the later ones cannot clash and keep theirs.
  if (highest <= 0) return;
  // With 3 as the highest number before, arriving groups 1 and 2 become 4 and 5. Designs at 0
  // belong to no group and stay at 0.
  for (; d; d = d->nextDesign)
    if (d->groupNumber > 0) d->groupNumber = static_cast<int16_t>(d->groupNumber + highest);
}

}  // namespace fold
