/*
 * Turns each piece of a torn-apart design into a scene design of its own. buildAllPieceDesigns
 * hands out group numbers and calls buildPieceDesigns, which for each piece first builds the faces
 * from the piece's entries and then the folds between them. Faces must come first, since
 * buildPieceFolds finds fold edges by comparing the finished outlines and picks faces by the
 * position of their entry. Source folds whose shared edge runs along a tear are left out.
 * Numbering, the saved T split, tessellation and the change of perforations into cuts follow once
 * the folds exist.
 */
#include "fold/strips/torn_designs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/crease_trims.h"
#include "fold/creases/fold_line_edits.h"
#include "fold/creases/fold_order.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/extents/scene_extents.h"
#include "fold/faces/face_interior.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/model_lists.h"
#include "fold/model/part_faces.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/outlines/chain_repairs.h"
#include "fold/outlines/item_splitting.h"
#include "fold/scene/fold_sections.h"
#include "fold/strips/t_splits.h"
#include "fold/strips/tear_routing.h"
#include "fold/strips/torn_fold_names.h"
#include "fold/strips/torn_outlines.h"

namespace fold {

namespace {

using engine::Item;
using engine::Loop;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kNearFold = 0.1f;
constexpr float kOnOutline = 0.02f;
constexpr float kGap = 0.01f;
constexpr float kTearShare = 0.1f;
constexpr float kShortestRun = 2.0f;
constexpr float kLongPartialCut = 5.0f;
constexpr float kMarkerLength = 0.5f;
constexpr float kPi = 3.14159265f;
constexpr int16_t kMarkerType = 105;
constexpr int16_t kBendLineType = 206;

Point2D midOf(const Item& item) {
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

// Compares each axis by itself, so the reach is a square around the point and not a circle.
bool near(Point2D p, Point2D q) {
  return std::fabs(p.x - q.x) < kTolerance && std::fabs(p.y - q.y) < kTolerance;
}

// Without any path item the result is 1e30, so every nearness test on an empty list fails.
float distanceToPaths(Point2D p, const Item* list) {
  float best = 1e30f;
  for (const Item* i = list; i; i = i->next)
    if (engine::isPathItem(i)) best = std::min(best, engine::distanceToItem(p, *i));
  return best;
}

bool readNumber(engine::EngineContext* workspace, const std::string& name, float* value) {
  platform::StatusWord status;
  if (!workspace) return false;
  return engine::getNumberVariable(&workspace->variables.store, status, name, *value) == 1;
}

// The hit buffer is overwritten for each pair, as only the count matters. A loop lying wholly
// inside the other without touching it gives false, and subtractLoopsFromOutline handles that case
// apart.
bool itemsCross(const Item* a, const Item* b) {
  engine::CurveHit hits[engine::kMaxCurveHits];
  for (const Item* i = a; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    for (const Item* j = b; j; j = j->next) {
      if (!engine::isPathItem(j)) continue;
      int16_t count = 0;
      engine::intersectItems(*i, *j, count, hits);
      if (count > 0) return true;
    }
  }
  return false;
}

// The region of a without b, the part of largest box kept.
engine::ItemListPtr outlineWithout(const Item* a, const Item* b) {
  Item* copy = engine::copyItemList(a);
  // The tree is built through a second pointer, so copy still names the first item when both go to
  // combineRegions, whatever the build does to list.
  Item* list = copy;
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(&list, 0, &tree);
  Loop* loops = nullptr;
  engine::combineRegions(copy, tree, engine::copyItemList(b), nullptr, 1, &loops);
  engine::freeItemTree(&tree);
  if (!loops) return nullptr;
  Loop* best = nullptr;
  // Starting below zero lets even a part with a flat box be chosen. Size is the area of the box,
  // not the enclosed area: an L of 20 by 20 with arms 2 wide counts as 400 and wins over a solid
  // 15 by 15 part with 225.
  float size = -1.0f;
  for (Loop* l = loops; l; l = l->next) {
    const engine::BoundingBox box = engine::loopBox(*l);
    const float s = (box.xmax - box.xmin) * (box.ymax - box.ymin);
    if (s > size) {
      size = s;
      best = l;
    }
  }
  engine::ItemListPtr items = engine::copyItemListPtr(best->items);
  engine::freeLoopList(&loops);
  return items;
}

// Partial cuts of the outline longer than 5 lying on a partial-cut tear
// chain are split into three, the middle 0.5 marked.
void markPartialCutTears(const engine::Chain* chains, Item* outline) {
  for (Item* i = outline; i; i = i->next) {
    if (!engine::isPathItem(i) || (i->typeCode != 4 && i->typeCode != 9)) continue;
    const float length = engine::itemLength(i);
    if (length <= kLongPartialCut) continue;
    const Point2D m = midOf(*i);
    bool onTear = false;
    for (const engine::Chain* c = chains; c && !onTear; c = c->next) {
      const Item* first = c->items;
      // The chain's first item alone decides whether the chain counts as a partial-cut tear.
      if (first && (first->typeCode == 4 || first->typeCode == 9) && first->subtype == 4)
        onTear = distanceToPaths(m, c->items) <= kOnOutline;
    }
    if (!onTear) continue;
    Point2D p, q;
    // Both points are taken before the first cut, while i still has its full length. An item of
    // length 20 is cut at 9.75 and 10.25.
    engine::pointAtDistanceOnList(i, 0.5f * (length - kMarkerLength), &p);
    engine::pointAtDistanceOnList(i, 0.5f * (length + kMarkerLength), &q);
    Item* second = engine::cutPathItemAt(*i, p).release();
    Item* third = engine::cutPathItemAt(*second, q).release();
    third->next = i->next;
    second->next = third;
    i->next = second;
    second->typeCode = kMarkerType;
    // Continues behind the three pieces. Without this jump the third piece, 9.75 long in the
    // example, would exceed 5 and be split again.
    i = third;
  }
}

// Length of the fold's items lying along tear chains on layer 3 or 4.
float lengthOnTears(const Item* items, const engine::Chain* chains) {
  float sum = 0.0f;
  for (const Item* i = items; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    const Point2D a = engine::pathStart(*i), b = engine::pathEnd(*i), m = midOf(*i);
    for (const engine::Chain* c = chains; c; c = c->next) {
      if (!c->items || (c->items->subtype != 3 && c->items->subtype != 4)) continue;
      // Start, end and middle must all lie on the same chain, so an item that merely crosses a
      // tear adds nothing. The break keeps an item that lies on two chains from being counted
      // twice.
      if (distanceToPaths(a, c->items) <= kOnOutline && distanceToPaths(b, c->items) <= kOnOutline &&
          distanceToPaths(m, c->items) <= kOnOutline) {
        sum += engine::itemLength(i);
        break;
      }
    }
  }
  return sum;
}

// Every path item has to be a partial cut with its middle on such a chain; a single one that is
// not makes the answer false. An empty list gives false as well.
bool onPartialCutTears(const Item* items, const engine::Chain* chains) {
  for (const Item* i = items; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    if (i->typeCode != 4 && i->typeCode != 9) return false;
    bool on = false;
    for (const engine::Chain* c = chains; c && !on; c = c->next)
      on = c->items && (c->items->typeCode == 4 || c->items->typeCode == 9) &&
           distanceToPaths(midOf(*i), c->items) <= kOnOutline;
    if (!on) return false;
  }
  return items != nullptr;
}

// The longest run of items joined within 0.005.
float longestRun(const Item* items) {
  float best = 0.0f, run = 0.0f;
  const Item* prev = nullptr;
  for (const Item* i = items; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    if (prev && !near(engine::pathEnd(*prev), engine::pathStart(*i))) run = 0.0f;
    run += engine::itemLength(i);
    best = std::max(best, run);
    prev = i;
  }
  return best;
}

// Looser than the joint test of longestRun: a step of 0.008 along one axis breaks a run there but
// is no gap here.
bool hasGaps(const Item* items) {
  const Item* prev = nullptr;
  for (const Item* i = items; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    if (prev && engine::hypotLength(engine::pathEnd(*prev) - engine::pathStart(*i)) > kGap) return true;
    prev = i;
  }
  return false;
}

void setFoldGeometry(Fold* fold) {
  engine::itemListEndPoints(fold->lineItems, &fold->start, &fold->end);
  const float l = engine::hypotLength(fold->start - fold->end);
  // When both ends coincide there is no direction to derive, and the x axis stands in so that
  // nothing is divided by zero.
  fold->direction = l > 0.0f ? Point2D{(fold->end.x - fold->start.x) / l, (fold->end.y - fold->start.y) / l}
                             : Point2D{1.0f, 0.0f};
  const float half = 0.5f * engine::itemListLength(fold->lineItems);
  float run = 0.0f;
  // The midpoint of the chord is only a fallback. The loop replaces it by the point at half the
  // path length: with items of 4 and 6 the half is 5, which lies 1 into the second item.
  fold->middle = engine::midPoint(fold->start, fold->end);
  for (const Item* i = fold->lineItems; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    const float li = engine::itemLength(i);
    if (run + li >= half) {
      engine::pointAtDistanceOnList(i, half - run, &fold->middle);
      break;
    }
    run += li;
  }
}

bool sameEnds(const Fold* a, Point2D s, Point2D e) {
  return (near(a->start, s) && near(a->end, e)) || (near(a->start, e) && near(a->end, s));
}

// The fold takes over the items. Its ends, direction and middle are not set here, so callers
// follow up with setFoldGeometry.
Fold* newPieceFold(SceneDesign* piece, Item* items, Face* nearFace, Face* farFace) {
  Fold* fold = newFold();
  fold->lineItems = items;
  fold->nearFace = fold->face1 = nearFace;
  fold->farFace = fold->face2 = farFace;
  fold->design = piece;
  fold->angle = kPi;
  return fold;
}

// Keeps the run of the fold's items from the first to the last whose middle
// lies in or on the near face.
void trimFoldToNearFace(Fold* fold) {
  if (!fold->nearFace || !fold->nearFace->outline || !fold->lineItems) return;
  engine::ItemListPtr pieces = engine::copyItemListPtr(fold->lineItems);
  engine::ItemListPtr outline = engine::copyItemListPtr(fold->nearFace->outline);
  // Both lists are copies because the split edits both. The face's own outline stays whole and
  // serves for the inside test below.
  engine::splitItemsAtCrossings(pieces.head(), outline.head(), kTolerance);
  outline.reset();
  Item* first = nullptr;
  Item* last = nullptr;
  for (Item* i = pieces.get(); i; i = i->next)
    if (engine::isPathItem(i) &&
        engine::classifyPointInList(midOf(*i), fold->nearFace->outline, kTolerance) <= 1) {
      if (!first) first = i;
      last = i;
    }
  // With no piece in or on the face the fold keeps its line unchanged.
  if (!first) return;
  // Owns the tail and frees it on return. Pieces between the first and the last one kept stay even
  // when they lie outside the face.
  const engine::ItemListPtr rest(last->next);  // after the last piece kept
  last->next = nullptr;
  Item* before = pieces.release();  // the pieces ahead of the first kept
  while (before != first) engine::deleteFirstItem(&before);
  engine::freeItemList(&fold->lineItems);
  fold->lineItems = first;
  engine::itemListEndPoints(first, &fold->start, &fold->end);
}

char* dupText(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

// One face of the piece from one of its face parts.
Face* buildPieceFace(engine::EngineContext* workspace, const SceneDesign* design, SceneDesign* piece,
                     const PieceFaceEntry& entry) {
  const Face* source = entry.face;
  engine::ItemListPtr outline = engine::copyItemListPtr(source->outline);
  Loop* loops = engine::copyLoopsBelowPen99(source->holes);
  engine::ItemListPtr inside = engine::copyItemListPtr(source->insideItems);
  if (entry.extraLines) engine::deleteLinesOfType(4, inside.head());
  // Replaces the copied source outline by the entry's outline less the loops that cross it, and
  // trims the inside lines to the result.
  subtractLoopsFromOutline(design, entry.outline, outline.head(), &loops, inside.head());
  perforationsToCuts(design, outline.get());
  markShortCutStretches(design, inside.get(), loops, outline.head());
  const int routed = routeOutlineAlongTearChains(design, design->tearChains, outline.head());
  tessellateArcs(outline.head(), 0.0f);
  // The inside lines were fitted to the outline before it was routed, so they need a second trim
  // only when the routing changed it. The arcs are tessellated first, so that the trim sees the
  // outline in that form.
  if (routed) trimCreasesToOutline(design, outline.get(), inside.head());
  if (entry.extraLines) {
    // The entry's own lines join after both trims and are therefore taken as they are. The layer
    // is cleared on the copies, not on the entry.
    Item* extra = engine::copyItemList(entry.extraLines);
    for (Item* i = extra; i; i = i->next) i->subtype = 0;
    engine::appendItemChain(extra, inside.head());
  }
  followFoldLines(design, false, outline.head());
  markPartialCutTears(design->tearChains, outline.get());

  Face* face = newFace();
  face->frame = source->frame;
  // A negative signed area means a clockwise ring; reversing it gives all piece faces the same
  // sense.
  if (engine::itemListSignedArea(outline.get()) < 0.0) engine::reverseItemChain(outline.head());
  if (workspace) {
    // The outline lives in a section tree of its own, which the piece's
    // face section takes in.
    engine::buildItemTree(outline.head(), 0, &face->outlineSection);
    engine::collectItemNodes(face->outlineSection, &face->outline);
  } else {
    face->outline = outline.release();
  }
  face->holes = loops;
  face->insideItems = inside.release();
  face->madeByFinder = 1;
  appendFace(face, &piece->faces);
  if (!face->holes) (void)buildFaceInterior(workspace, piece, face, false);
  (void)copyFaceMatesToPiece(design, source, piece, face);
  return face;
}

// The source folds between two faces of the piece, and the folds the piece
// finder made between parts of one face.
void buildPieceFolds(const SceneDesign* design, SceneDesign* piece, const PieceFaceEntry* entries,
                     const std::vector<Face*>& faces) {
  const engine::Chain* tears = design->tearChains;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    // Until the model is placed a fold knows its faces only as its sides.
    const Face* nearSource = f->nearFace ? f->nearFace : f->face1;
    const Face* farSource = f->farFace ? f->farFace : f->face2;
    if (!nearSource || !farSource) continue;
    int a = 0;
    // a and b count along the entries and index faces, so both lists must stay in step. An entry
    // without a face never matches, as the source faces are not null here. One source face may
    // appear in several entries, and then one source fold can yield several piece folds.
    for (const PieceFaceEntry* ea = entries; ea; ea = ea->next, ++a) {
      if (ea->face != nearSource) continue;
      int b = 0;
      for (const PieceFaceEntry* eb = entries; eb; eb = eb->next, ++b) {
        if (eb->face != farSource || eb == ea) continue;
        engine::ItemListPtr shared = sharedFoldEdge(f, faces[a]->outline, faces[b]->outline);
        Face* nearFace = findMatchingFace(piece, faces[a]->outline);
        Face* farFace = findMatchingFace(piece, faces[b]->outline);
        // The two outlines can lead to the same face of the piece, and a fold needs two different
        // ones.
        if (!shared || !nearFace || !farFace || nearFace == farFace) continue;
        Point2D s, e;
        engine::itemListEndPoints(shared.get(), &s, &e);
        const float length = engine::itemListLength(shared.get());
        // An edge of length 50 is refused once more than 5 of it lies on tears, since the pieces
        // part there instead of folding.
        bool reject =
            lengthOnTears(shared.get(), tears) > kTearShare * length || onPartialCutTears(shared.get(), tears);
        // Another source fold may already have given this edge; equal ends in either direction
        // count as the same fold.
        for (const Fold* g = piece->folds; g && !reject; g = g->nextFold) reject = sameEnds(g, s, e);
        // An edge in several parts needs one unbroken run of at least 2. Parts of 1.2 with gaps
        // between them are refused, while a single short edge without gaps is kept.
        if (!reject && hasGaps(shared.get()) && longestRun(shared.get()) < kShortestRun) reject = true;
        if (reject) continue;
        Fold* fold = newPieceFold(piece, shared.release(), nearFace, farFace);
        fold->kind = f->kind;
        fold->bendType = f->bendType;
        fold->bendFlag = f->bendFlag;
        fold->reversed = f->reversed;
        fold->vNotch = f->vNotch;
        fold->offset = f->offset;
        fold->presetAngle = f->presetAngle;
        fold->sourceNumber = f->sourceNumber;
        fold->name = dupText(f->name);
        fitFoldLineToFaces(fold);
        setFoldGeometry(fold);
        fillFoldLineGaps(fold);
        appendFold(fold, &piece->folds);
      }
    }
  }
  // Folds of the piece finder: a pair with one number joins two parts.
  int a = 0;
  for (const PieceFaceEntry* ea = entries; ea; ea = ea->next, ++a) {
    int b = a + 1;
    // Starting behind ea looks at each pair of entries once. Folds here are matched by number
    // alone, without comparing outlines.
    for (const PieceFaceEntry* eb = ea->next; eb; eb = eb->next, ++b)
      for (const Fold* fa = ea->folds; fa; fa = fa->nextFold)
        for (const Fold* fb = eb->folds; fb; fb = fb->nextFold) {
          if (fa->sourceNumber != fb->sourceNumber || !fa->lineItems) continue;
          Fold* fold = newPieceFold(piece, engine::copyItemList(fa->lineItems), faces[a], faces[b]);
          fold->start = fa->start;
          fold->end = fa->end;
          setFoldGeometry(fold);
          fold->kind = fa->lineItems->typeCode == kBendLineType ? 5 : 0;
          appendFold(fold, &piece->folds);
        }
  }
  // Contained folds go before the order is reset and the counts are taken, so that both describe
  // only the folds that stay.
  removeContainedFolds(piece);
  resetFoldOrder(piece);
  countFoldsAndFaces(piece);
  for (Fold* f = piece->folds; f; f = f->nextFold) {
    trimFoldToNearFace(f);
    int16_t type = 0;
    for (const Item* i = f->lineItems; i; i = i->next) {
      if (!engine::isPathItem(i) || i->typeCode <= 0) continue;
      // Marks a fold whose line mixes types. Types of 0 or less are passed over: 2, 0, 2 stays
      // unmarked, 2, 3 is marked.
      if (type > 0 && i->typeCode != type) f->marked = 1;
      type = i->typeCode;
    }
  }
}

// Measures against the piece's own folds, so it has to run after buildPieceFolds. The earlier pass
// in buildPieceFace used the source design's folds and spared perforations along folds that this
// piece may not have.
void perforationsToCutsInFaces(SceneDesign* piece) {
  for (Face* face = piece->faces; face; face = face->nextFace) {
    perforationsToCuts(piece, face->outline);
    perforationsToCuts(piece, face->insideItems);
    for (Loop* l = face->holes; l; l = l->next) perforationsToCuts(piece, l->items);
  }
}

}  // namespace

// A perforation whose middle is within 0.1 of a fold line is left alone, as it belongs to a fold.
// With a null design there are no folds, and every perforation becomes a cut.
void perforationsToCuts(const SceneDesign* design, Item* items) {
  for (Item* i = items; i; i = i->next) {
    if (!engine::isPathItem(i) || i->typeCode != 3) continue;
    const Point2D m = midOf(*i);
    bool nearFold = false;
    for (const Fold* f = design ? design->folds : nullptr; f && !nearFold; f = f->nextFold)
      nearFold = distanceToPaths(m, f->lineItems) <= kNearFold;
    if (nearFold) continue;
    i->typeCode = 1;
    i->subtype = 0;
  }
}

void tessellateFaceInsideArcs(SceneDesign* design) {
  for (Face* face = design ? design->faces : nullptr; face; face = face->nextFace) {
    bool arc = false;
    // Straight lines carry a negative radius, so zero counts as an arc here. One arc is enough to
    // send the whole list through the tessellation.
    for (const Item* i = face->insideItems; i && !arc; i = i->next)
      arc = i->kind == engine::ItemKind::Line &&
            static_cast<const engine::LineItem*>(i)->geometry.radius >= 0.0f;
    if (arc) tessellateArcsTol(&face->insideItems, 0.0f, 0.5f);
  }
}

void trimCreasesToOutline(const SceneDesign* design, const Item* outline, Item** creases) {
  if (!creases || !*creases || !outline) return;
  engine::splitListByRegionSection(outline, true, false, 0, false, kTolerance, creases);
  for (Item** slot = creases; *slot;) {
    Item* i = *slot;
    // A crease running along the edge would double the outline, so it is dropped. The middle can
    // stand for the whole crease because the split by region has already been made.
    if (engine::isPathItem(i) && distanceToPaths(midOf(*i), outline) <= kOnOutline) {
      *slot = i->next;
      i->next = nullptr;
      engine::freeItem(&i);
    } else {
      slot = &i->next;
    }
  }
  if (!*creases) return;
  // The chains take the creases over, and the caller's list starts again from empty and is
  // refilled from the fitted chains.
  engine::Chain* chains =
      engine::collectSectionChains(nullptr, *creases, engine::kChainMatching, 0.0f, kTolerance);
  *creases = nullptr;
  fitCreaseChainsInFace(design, outline, true, &chains);
  for (engine::Chain* c = chains; c; c = c->next) {
    engine::appendItemChain(c->items, creases);
    // Detaches the items that now belong to the crease list, so that freeing the chains leaves
    // them alone.
    c->items = nullptr;
  }
  engine::freeChainList(chains);
}

void subtractLoopsFromOutline(const SceneDesign* design, const Item* part, Item** outline, Loop** loops,
                              Item** creases) {
  // part is copied before the old outline is freed, so the two may even be the same list.
  engine::ItemListPtr result = engine::copyItemListPtr(part);
  // Inside lines on layer 3 that lie on the outline pass their type and layer to the outline item
  // under them. This comes before the trim at the end, which drops lines lying on the outline.
  for (const Item* c = creases ? *creases : nullptr; c; c = c->next) {
    if (!engine::isPathItem(c) || c->subtype != 3) continue;
    const Point2D m = midOf(*c);
    const Item* nearest = nullptr;
    Point2D foot;
    if (engine::nearestPointOnList(result.get(), m, &foot, nullptr, &nearest) <= kTolerance && nearest) {
      // The cast writes only to result, which is this function's own copy.
      Item* target = const_cast<Item*>(nearest);
      target->typeCode = c->typeCode;
      target->subtype = c->subtype;
    }
  }
  engine::freeItemList(outline);
  for (Loop** slot = loops; slot && *slot;) {
    Loop* loop = *slot;
    // A loop that crosses the edge is no hole any more but a notch in the outline. It leaves the
    // loop list even when nothing could be cut, in which case the outline stays as it was. Later
    // loops are tested against the outline already cut.
    if (loop->items && itemsCross(loop->items, result.get())) {
      if (engine::ItemListPtr cut = outlineWithout(result.get(), loop->items)) result = std::move(cut);
      engine::unlinkLoop(loop, loops);
      engine::freeLoopAndContents(&loop);
      continue;
    }
    const Item* first = loop->items;
    while (first && !engine::isPathItem(first)) first = first->next;
    // As the loop does not cross the outline, one point tells where all of it lies. Inside it
    // stays a hole; outside, or without any path item, it is removed.
    if (first && engine::classifyPointInList(midOf(*first), result.get(), kTolerance) == 1) {
      slot = &loop->next;
      continue;
    }
    engine::unlinkLoop(loop, loops);
    engine::freeLoopAndContents(&loop);
  }
  *outline = result.release();
  if (creases) trimCreasesToOutline(design, *outline, creases);
}

engine::ItemListPtr sharedFoldEdge(const Fold* fold, const Item* a, const Item* b) {
  if (!fold || !a || !b) return nullptr;
  engine::ItemListPtr ca = engine::copyItemListPtr(a);
  engine::ItemListPtr cb = engine::copyItemListPtr(b);
  // After the split a piece lies on the other outline or not, so the test of its middle is enough.
  engine::splitItemsAtCrossings(ca.head(), cb.head(), kTolerance);
  engine::ItemListPtr held;
  // An alias for the head held by the owner, so edits through shared are what is returned, and
  // early exits would not leak the list.
  Item*& shared = *held.head();  // edited in place
  for (Item** slot = ca.head(); *slot;) {
    Item* i = *slot;
    if (isFoldElement(i) && distanceToPaths(midOf(*i), cb.get()) <= kTolerance) {
      *slot = i->next;
      i->next = nullptr;
      engine::appendItem(&shared, i);
    } else {
      slot = &i->next;
    }
  }
  ca.reset();
  cb.reset();
  // A lone piece is kept without this check; only among several can one belong to another fold
  // line.
  if (shared && shared->next) {
    // Pieces of other fold lines that happen to lie on both outlines go.
    for (Item** slot = &shared; *slot;) {
      Item* i = *slot;
      if (distanceToPaths(midOf(*i), fold->lineItems) > kNearFold) {
        *slot = i->next;
        i->next = nullptr;
        engine::freeItem(&i);
      } else {
        slot = &i->next;
      }
    }
  }
  // When the outlines share no fold item, the fold's own line is used, provided its middle lies in
  // or on both outlines. Otherwise the result is empty and the caller makes no fold.
  if (!shared && engine::classifyPointInList(fold->middle, a, kTolerance) <= 1 &&
      engine::classifyPointInList(fold->middle, b, kTolerance) <= 1)
    shared = engine::copyItemList(fold->lineItems);
  // The pieces come in the order of outline a. Sorting them along the first one gives the order
  // that longestRun, hasGaps and the end points depend on.
  if (shared && engine::isPathItem(shared))
    orientAndSortAlongSegment(static_cast<const engine::LineItem*>(shared)->geometry, &shared);
  return held;
}

void fitFoldLineToFaces(Fold* fold) {
  if (!fold || !fold->lineItems) return;
  Item* line = fold->lineItems;
  // Only a fold line made of one straight item is stretched; any other keeps its shape and just
  // has its geometry refreshed.
  if (!line->next && line->kind == engine::ItemKind::Line &&
      static_cast<engine::LineItem*>(line)->geometry.radius < 0.0f) {
    auto* l = static_cast<engine::LineItem*>(line);
    const Point2D s = l->geometry.start, e = l->geometry.end;
    const float len = engine::hypotLength(s - e);
    if (len > 0.0f) {
      const Point2D d{(e.x - s.x) / len, (e.y - s.y) / len};
      const Point2D m = midOf(*line);
      bool have = false;
      float bestLength = 0.0f, bestFrom = 0.0f, bestTo = len;
      for (const Face* face : {fold->nearFace, fold->farFace}) {
        if (!face || !face->outline) continue;
        const Item* edge = nullptr;
        Point2D foot;
        // Only an edge that passes through the middle of the fold line may stretch it.
        if (engine::nearestPointOnList(face->outline, m, &foot, nullptr, &edge) > kTolerance || !edge)
          continue;
        float from = 0.0f, to = len;
        for (const Point2D p : {engine::pathStart(*edge), engine::pathEnd(*edge)}) {
          // t is the position along the line from its start, off the distance to the side. Corners
          // off the line are ignored, and from and to can only move outward, so the line never
          // gets shorter.
          const float t = (p.x - s.x) * d.x + (p.y - s.y) * d.y;
          const float off = std::fabs((p.x - s.x) * d.y - (p.y - s.y) * d.x);
          if (off >= kTolerance) continue;
          if (t < -kTolerance) from = std::min(from, t);
          if (t > len + kTolerance) to = std::max(to, t);
        }
        // The shorter of the two stretches wins, so the line does not run past either face. For a
        // line from 0 to 10 with edges from -2 to 10 and from 0 to 15, the lengths are 12 and 15
        // and the line becomes -2 to 10. On a tie the far face's values are taken.
        if (!have || to - from <= bestLength) {
          have = true;
          bestLength = to - from;
          bestFrom = from;
          bestTo = to;
        }
      }
      if (have) {
        const Point2D ns{s.x + d.x * bestFrom, s.y + d.y * bestFrom};
        const Point2D ne{s.x + d.x * bestTo, s.y + d.y * bestTo};
        engine::moveItemEnd(engine::kMoveStart, ns, *line);
        engine::moveItemEnd(engine::kMoveEnd, ne, *line);
      }
    }
  }
  setFoldGeometry(fold);
}

void buildPieceDesigns(engine::EngineContext* workspace, engine::EngineContext* source, int flag,
                       SceneDesign* design, int16_t* counter) {
  if (!design || design->pieceCount <= 0 || !design->pieceFaces) return;
  int saved = 0;  // the saved piece design last taken; -1 once they ran out
  for (int16_t index = 1; index <= design->pieceCount; ++index) {
    const PieceFaceEntry* entries = design->pieceFaces[index - 1];
    SceneDesign* piece = newDesign3D();
    if (!piece) return;
    int16_t number = 0;
    if (design->designNumber > 0 && saved >= 0) {
      // Walks up the saved designs from where the previous piece stopped and takes the next one
      // whose IMAIN is above 0; a missing NFOLDS ends the search for all later pieces. If 1 to 3
      // are saved and only 2 and 3 qualify, the first two pieces get 2 and 3 and the third gets
      // the next counter value.
      for (;;) {
        ++saved;
        float value = 0.0f;
        if (!readNumber(source, makeFoldVarPrefix(saved) + "NFOLDS", &value)) {
          saved = -1;
          break;
        }
        value = 0.0f;
        if (readNumber(source, makeFoldVarPrefix(saved) + "IMAIN", &value) && std::lround(value) > 0) {
          number = static_cast<int16_t>(saved);
          break;
        }
      }
    }
    if (number == 0) number = ++*counter;
    piece->designNumber = number;
    piece->pieceIndex = index;
    piece->pieceCount = design->pieceCount;
    piece->pieceGroup = design->pieceGroup;
    piece->outsideMaterial = design->outsideMaterial;
    piece->insideMaterial = design->insideMaterial;
    piece->caliper = design->caliper;
    piece->linerThickness = design->linerThickness;
    piece->boardSide = design->boardSide;
    piece->transparency = design->transparency;
    piece->ghosted = design->ghosted;
    piece->edgeDisplayValue = design->edgeDisplayValue;
    piece->displaySwitches = design->displaySwitches;
    piece->extraItems = engine::copyItemList(design->extraItems);
    piece->designText = dupText(design->designText);
    piece->fileName = design->fileName;
    piece->workspaceName = design->workspaceName;
    piece->boardName = design->boardName;
    piece->boardDatabaseName = design->boardDatabaseName;
    piece->fluteName = design->fluteName;
    piece->textureScale = 0.5f;
    piece->sourceWorkspace = design->sourceWorkspace;
    piece->sourceDesign = piece;

    std::vector<Face*> faces;
    for (const PieceFaceEntry* e = entries; e; e = e->next)
      if (e->face) faces.push_back(buildPieceFace(workspace, design, piece, *e));
    // Entries without a face make no face; keep the two lists in step.
    std::vector<Face*> byEntry;
    size_t k = 0;
    for (const PieceFaceEntry* e = entries; e; e = e->next) byEntry.push_back(e->face ? faces[k++] : nullptr);

    // With a scene the piece joins the scene's list and gets its sections there; without one it
    // goes to the end of the chain that design is in.
    if (workspace && workspace->scene3d) {
      appendSceneDesign(workspace, piece);
      addDesignSections(workspace, piece, nullptr);
    } else {
      SceneDesign* last = design;
      while (last->nextDesign) last = last->nextDesign;
      last->nextDesign = piece;
    }
    if (workspace && workspace->scene3d) transferFacePrintSections(workspace, design, piece);
    buildPieceFolds(design, piece, entries, byEntry);
    applySavedTSplit(workspace, source, flag != 0, piece);
    int16_t n = 1;
    // Source folds passed their own numbers on to the piece's folds; from here on the folds count
    // from 1 within the piece.
    for (Fold* f = piece->folds; f; f = f->nextFold) f->sourceNumber = n++;
    tessellateFaceInsideArcs(piece);
    perforationsToCutsInFaces(piece);
    // Counted again because the saved T split has been applied since buildPieceFolds took its
    // counts.
    countFoldsAndFaces(piece);
    if (!piece->baseFace && piece->faces) {
      piece->baseFace = piece->faces;
      piece->baseFaceNumber = 1;
    }
  }
  nameAndShowPieceFolds(workspace, source, design);
  tessellateFaceInsideArcs(design);
}

SceneDesign* buildAllPieceDesigns(engine::EngineContext* workspace, engine::EngineContext* source, int flag,
                                  SceneDesign* firstNew) {
  // With a scene all of its designs are scanned, not just the new ones, so that new design and
  // group numbers continue above those in use.
  SceneDesign* first = workspace && workspace->scene3d ? workspace->scene3d->designs : firstNew;
  int16_t counter = 0, group = 0;
  SceneDesign* last = nullptr;
  for (SceneDesign* d = first; d; d = d->nextDesign) {
    counter = std::max(counter, d->designNumber);
    group = std::max(group, d->pieceGroup);
    last = d;
  }
  for (SceneDesign* d = firstNew; d; d = d->nextDesign) {
    if (d->pieceCount <= 0) {
      tessellateFaceInsideArcs(d);
    } else {
      d->pieceGroup = ++group;
      buildPieceDesigns(workspace, source, flag, d, &counter);
    }
    // last is the final design from before any piece was added. Pieces are appended behind it
    // during this loop and carry a copied pieceCount, so without the stop they would be treated as
    // torn designs themselves and use up group numbers.
    if (d == last) break;
  }
  return nullptr;
}

}  // namespace fold
