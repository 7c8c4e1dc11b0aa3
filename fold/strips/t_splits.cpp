/*
 * Cuts a face of a folded design again from what the flat design saved, with one cut or with two
 * that leave a strip between them. applySavedTSplit reads the saved variables, finds the chain of
 * faces to work on and passes it in a FaceChainRecord to one of the two cutters. The cutters fix
 * their cut points first and return with the design unchanged when these are not found. After that
 * the order matters: the old face takes its reduced outline, the new faces are added, then the
 * folds between them, and finishSplit comes last to number the finished lists.
 */
#include "fold/strips/t_splits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/fold_order.h"
#include "fold/creases/fold_queries.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/faces/added_faces.h"
#include "fold/faces/face_chains.h"
#include "fold/faces/face_walks.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/cut_paths.h"
#include "fold/outlines/face_outlines.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/scene_lookups.h"
#include "fold/solver/curved_faces.h"
#include "fold/strips/torn_outlines.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kCrossingTolerance = 0.025f;
constexpr float kAboveCrossing = 0.1f;
constexpr float kRightOfLeftEnd = 0.5f;
constexpr float kInsideEdge = 1.0f;
constexpr float kStripWidth = 1.0f;
// The cross lines start this far outside the face, so their start point can stand for "no chord
// found" in splitFaceIntoTStrip.
constexpr float kCrossOverhang = 5.0f;
constexpr float kCircleScale = 1.5f;
constexpr int16_t kBendType = 206;
constexpr int16_t kBridgeType = 105;
constexpr int16_t kCutType = 1;
constexpr int16_t kCircleType = 14;
// A saved bend angle below this counts as folded.
constexpr float kFoldedBelow = 3.141f;

// A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
Point2D quarterLeft(Point2D v) {
  return {-v.y, v.x};
}

Item* bendLine(Point2D a, Point2D b) {
  engine::LineItem* line = engine::makeLine(a, b);
  line->typeCode = kBendType;
  return line;
}

// The face's outline becomes the list (taken over), its display outline
// dropped; copies sharing the old outline follow.
void replaceOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face, Item* outline) {
  // Taken before the change, because the face already holds the new list when the copies are
  // looked up. In the second branch the old list is freed by then, so the pointer is good for
  // comparing addresses but not for reading.
  const Item* old = face->outline;
  if (face->outlineSection) {
    renumberFaceOutline(workspace, face, outline);
  } else {
    engine::freeItemList(&face->outline);
    face->outline = outline;
  }
  engine::freeItemList(&face->displayOutline);
  repointCopyOutlines(workspace, design, face, old);
}

// Positions count from 1; 0 means the face is not in the design's list.
int32_t indexOfFace(const SceneDesign* design, const Face* face) {
  int32_t k = 1;
  for (const Face* f = design->faces; f; f = f->nextFace, ++k)
    if (f == face) return k;
  return 0;
}

// The new base face, counts, the fold order and fold numbers refreshed.
void finishSplit(SceneDesign* design, Face* base) {
  design->baseFace = base;
  design->baseFaceNumber = static_cast<int16_t>(indexOfFace(design, base));
  countFoldsAndFaces(design);
  resetFoldOrder(design);
  countFoldsAndFaces(design);
  // Numbers follow the list order from 1, so older folds are renumbered too and a number noted
  // before the split may no longer fit.
  int16_t n = 1;
  for (Fold* f = design->folds; f; f = f->nextFold) f->sourceNumber = n++;
}

// The point of the list at the distance along it (its end beyond).
Point2D pointAlong(const Item* list, float d) {
  Point2D p = engine::itemListEnd(list);
  (void)engine::pointAtDistanceOnList(list, d, &p);
  return p;
}

// Up direction and pivot for a face reached alone, without the ray
// hitting it: from the part of a circle round the face lying inside it
// nearest the request's points.
bool pivotFromCircle(const FaceChainRecord& record, const Face& face, Point2D* u, Point2D* q) {
  engine::BoundingBox box;
  engine::itemListBox(face.outline, &box);
  const Point2D m{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  float reach = 0.0f;
  // The circle's size follows the face: with the farthest item end 20 from the box middle,
  // makeCircle gets 30.
  for (const Item* i = face.outline; i; i = i->next) reach = std::max(reach, engine::pointDistance(m, engine::pathEnd(*i)));
  Item* circle = engine::makeCircle(m, kCircleScale * reach, kCircleType);
  engine::splitListByRegionSection(face.outline, true, false, 0, false, kTolerance, &circle);
  if (!circle) return false;
  engine::Chain* chains =
      engine::collectSectionChains(nullptr, circle, engine::kChainMatching, 0.0f, kTolerance);
  const engine::Chain* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const engine::Chain* c = chains; c; c = c->next) {
    Point2D n;
    (void)engine::nearestPointOnList(c->items, record.end, &n, nullptr, nullptr);
    // Both request points count here: n is the chain's point nearest to record.end, but the chain
    // is rated by how far n lies from record.start.
    const float d = engine::pointDistance(n, record.start);
    if (c->items && d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  bool found = false;
  if (best) {
    const Point2D s = engine::itemListStart(best->items), e = engine::itemListEnd(best->items);
    // An open part gives its chord's left-hand normal as the up direction, and a pivot half the
    // chord's length along the part. When the ends coincide there is no chord to take a direction
    // from, so the other branch uses two opposite points of the closed part.
    if (engine::pointDistance(s, e) >= kTolerance) {
      *u = quarterLeft(engine::normalizedOr(e - s, 0.0f, Point2D{0.0f, 1.0f}));
      *q = pointAlong(best->items, engine::pointDistance(e, s) / 2);
    } else {
      const float length = engine::itemListLength(best->items);
      float l = 0.0f;
      Point2D n;
      (void)engine::nearestPointOnList(best->items, record.end, &n, &l, nullptr);
      // Half the length further on, or back when that would run past the end, so the distance
      // stays within the list: with length 40, l = 5 gives 25 and l = 30 gives 10.
      const float at = length / 2 > l ? l + length / 2 : l - length / 2;
      const Point2D o = pointAlong(best->items, at);
      *u = engine::normalizedOr(o - n, 0.0f, Point2D{0.0f, 1.0f});
      *q = o;
    }
    found = true;
  }
  engine::freeChainList(chains);
  return found;
}

// The turn about q that brings u up, as a transform: p goes to
// ((p - q).(u.y, -u.x), (p - q).u).
engine::Transform2D upTurn(Point2D u, Point2D q) {
  // u has to be of unit length, or the face would be scaled as well as turned. With u = (1, 0) and
  // q = (3, 4) the offsets are 4 and -3: q goes to (0, 0) and q + u = (4, 4) goes to (0, 1).
  engine::Transform2D t{0, 0, u.y, -u.x, u.x, u.y};
  t.ox = -(t.a * q.x + t.b * q.y);
  t.oy = -(t.c * q.x + t.d * q.y);
  return t;
}

struct Crossing {
  Point2D at;
  bool fromAbove = false;  // the item starts more than 0.1 above it
};

// The first crossing of each item with the horizontal line at y.
std::vector<Crossing> crossingsAt(const Item* list, float y, const engine::BoundingBox& box) {
  std::vector<Crossing> out;
  // The line reaches 10 past the box on both sides, so items at the outermost edges are crossed
  // well inside its length.
  engine::LineItem* line = engine::makeLine({box.xmin - 10.0f, y}, {box.xmax + 10.0f, y});
  for (const Item* i = list; i; i = i->next) {
    int16_t count = 0;
    engine::CurveHit hits[engine::kMaxCurveHits];
    if (engine::intersectCurves(*i, *line, kCrossingTolerance, count, hits) <= 0) continue;
    out.push_back({hits[0].point, engine::pathStart(*i).y > hits[0].point.y + kAboveCrossing});
  }
  Item* owned = line;
  engine::freeItem(&owned);
  return out;
}

}  // namespace

// Works on a turned copy of the face in which "up" leads away from the chain, so the far edge is
// simply the top of the box and the cut is horizontal. The pieces and the cut's ends are then
// turned back by the inverse transform.
void splitFaceAtTLine(engine::EngineContext* workspace, engine::EngineContext* flat, const char* text,
                      FaceChainRecord* record) {
  if (!record || record->count <= 0 || record->entries.empty() || !record->design) return;
  SceneDesign* design = record->design;
  const size_t count = std::min(record->entries.size(), static_cast<size_t>(record->count));
  Face* g = record->entries[count - 1].face;
  if (!g || !g->outline) return;

  Point2D u, q;
  // A single entry has no fold before it, so up comes from the ray's direction, or from the circle
  // when the ray missed. With more entries the last face was entered over the fold of the entry
  // before, and up is square to that fold, with its middle as pivot.
  if (count == 1 && record->rayHit) {
    u = engine::normalizedOr(record->end - record->start, 0.0f, Point2D{0.0f, 1.0f});
    q = record->end;
  } else if (count == 1) {
    if (!pivotFromCircle(*record, *g, &u, &q)) return;
  } else {
    const Fold* before = record->entries[count - 2].fold;
    if (!before) return;
    u = quarterLeft(engine::normalizedOr(before->end - before->start, 0.0f, Point2D{0.0f, 1.0f}));
    q = before->middle;
  }

  // The face turned so that u points up; reversed once when more of it
  // lies below the pivot than above.
  engine::ItemListPtr turned;
  engine::Transform2D turn{};
  engine::BoundingBox box;
  for (int attempt = 0; attempt < 2; ++attempt) {
    turn = upTurn(u, q);
    turned = engine::copyItemListPtr(g->outline);
    engine::transformItemList(turn, turned.get());
    engine::itemListBox(turned.get(), &box);
    // The pivot is the origin after the turn, so ymin and ymax measure how far the face reaches
    // behind and ahead of it. With ymin = -30 and ymax = 10, u is reversed and the second turn
    // gives -10 and 30. The test on attempt lets this happen once, so a face reaching equally far
    // both ways cannot loop.
    if (attempt == 0 && std::fabs(box.ymin) > box.ymax) {
      u = {-u.x, -u.y};
      continue;
    }
    break;
  }

  const float y = box.ymax - kInsideEdge;
  const std::vector<Crossing> crossings = crossingsAt(turned.get(), y, box);
  const Crossing* left = nullptr;
  // The left end is the leftmost crossing by an item that comes down through the line, as the left
  // side does on an outline running counter-clockwise. If no item starts clearly above the line,
  // the leftmost crossing of whatever kind is taken.
  for (const bool onlyFromAbove : {true, false}) {
    for (const Crossing& c : crossings)
      if ((!onlyFromAbove || c.fromAbove) && (!left || c.at.x < left->at.x)) left = &c;
    if (left) break;
  }
  // The nearest crossing more than 0.5 to the right, which passes over further hits close to the
  // left end, as at a corner.
  const Crossing* right = nullptr;
  if (left)
    for (const Crossing& c : crossings)
      if (c.at.x > left->at.x + kRightOfLeftEnd && (!right || c.at.x < right->at.x)) right = &c;
  // Up to here just the turned copy was touched, so leaving now changes nothing in the design.
  if (!left || !right) return;
  const Point2D l = left->at, r = right->at;
  Item* first = nullptr;
  Item* second = nullptr;
  // first runs from r over the far edge to l and second from l back to r. The cut therefore goes
  // into both, from l to r in one and from r to l in the other, which closes each ring in its own
  // direction.
  splitOutlineCopyAt(turned.get(), r, l, &first, &second);
  turned.reset();
  engine::appendItemChain(bendLine(l, r), &first);
  engine::appendItemChain(bendLine(r, l), &second);
  engine::Transform2D back{};
  engine::invertTransform(turn, back);
  engine::transformItemList(back, first);
  engine::transformItemList(back, second);
  Point2D leftEnd, rightEnd;
  engine::transformPoint(l, back, leftEnd);
  engine::transformPoint(r, back, rightEnd);

  // The old face keeps the part on the chain's side. Its list is owned by the face from here on.
  replaceOutline(workspace, design, g, second);
  // Items of type 105 that went to the new face become plain cuts; those left in the old face keep
  // their type.
  for (Item* i = first; i; i = i->next)
    if (i->typeCode == kBridgeType) i->typeCode = kCutType;
  Face* added = addGussetFace(workspace, design, first, g->printSection, g->backPrintSection, true);
  added->frame = g->frame;
  // The ends are given in the direction the cut has in the outline of the first face named, here
  // the new one. splitFaceIntoTStrip keeps to the same order for its two folds.
  Fold* fold = addGussetFold(workspace, design, added, g, leftEnd, rightEnd, nullptr, kBendType);
  (void)nameFoldAtPoint(flat, fold->middle, nullptr, text, fold);
  if (workspace) bindFaceSections(workspace, design);
  finishSplit(design, added);
}

// Measures the chosen face along and across the chain's direction, lays two parallel lines over
// its middle and cuts the outline where they cross it. The direction must be of unit length, since
// its dot products are used as distances.
void splitFaceIntoTStrip(engine::EngineContext* workspace, engine::EngineContext* flat,
                         FaceChainRecord* record) {
  if (!record || record->count <= 0 || record->entries.empty() || !record->design) return;
  SceneDesign* design = record->design;
  const size_t count = std::min(record->entries.size(), static_cast<size_t>(record->count));
  const Point2D a = record->start, d = record->direction;
  // The first entry whose fold lies beyond half the distance holds the half-way point, as its face
  // ends at that fold. With distance 100 and folds at 20 and 60, the second entry is taken. An
  // entry without a fold ends the search, and the last entry is the fallback.
  size_t chosen = count - 1;
  for (size_t k = 0; k < count; ++k) {
    const Fold* f = record->entries[k].fold;
    if (!f || engine::dotProduct(f->middle - a, d) > record->distance / 2) {
      chosen = k;
      break;
    }
  }
  Face* s = record->entries[chosen].face;
  if (!s || !s->outline) return;

  float lowest = std::numeric_limits<float>::max(), highest = -lowest;
  // Item starts are enough to find the extent of the corners, because on a closed outline the end
  // of an item is the start of the next.
  for (const Item* i = s->outline; i; i = i->next) {
    const float t = engine::dotProduct(engine::pathStart(*i) - a, d);
    lowest = std::min(lowest, t);
    highest = std::max(highest, t);
  }
  const float middle = (lowest + highest) / 2;
  const Point2D o{a.x + d.x * middle, a.y + d.y * middle};
  // w points to the right of d: for d = (0, 1) it is (1, 0).
  const Point2D w{d.y, -d.x};
  float f = std::numeric_limits<float>::max(), g = -f;
  for (const Item* i = s->outline; i; i = i->next) {
    const float t = engine::dotProduct(engine::pathStart(*i) - o, w);
    f = std::min(f, t);
    g = std::max(g, t);
  }
  Point2D c[2][2];
  for (int k = 0; k < 2; ++k) {
    // The shifts are -0.5 and +0.5, so c[0] belongs to the line on the near side and c[1] to the
    // one on the far side.
    const float shift = (static_cast<float>(k) - 0.5f) * kStripWidth;
    const Point2D p{o.x + d.x * shift, o.y + d.y * shift};
    engine::SegmentGeom line;
    line.start = {p.x + w.x * (f - kCrossOverhang), p.y + w.y * (f - kCrossOverhang)};
    line.end = {p.x + w.x * (g + kCrossOverhang), p.y + w.y * (g + kCrossOverhang)};
    line.length = engine::pointDistance(line.start, line.end);
    // Preset to a point off the outline; if one of the two is still there after the search, the
    // line has no chord and the split is given up before an edit.
    c[k][0] = c[k][1] = line.start;
    innerChordThroughList(s->outline, line, &c[k][0], &c[k][1]);
    if (engine::pointDistance(c[k][0], line.start) < kTolerance || engine::pointDistance(c[k][1], line.start) < kTolerance) return;
  }

  // Round the outline from c01: near part to c02, a side of the strip to
  // c12, the far part to c11, the strip's other side back to c01.
  Item* nearPart = nullptr;
  Item* rest = nullptr;
  splitOutlineCopyAt(s->outline, c[0][0], c[0][1], &nearPart, &rest);
  // A split leaves the stretch before the point in the list and returns the one after it. So rest
  // becomes c[0][1] to c[1][1], afterStrip shrinks to c[1][1] to c[1][0], and otherSide runs from
  // c[1][0] to c[0][0].
  Item* afterStrip = engine::splitListAtPoint(c[1][1], &rest).release();
  Item* stripSide = rest;
  Item* otherSide = engine::splitListAtPoint(c[1][0], &afterStrip).release();
  Item* farPart = afterStrip;
  // A cut that falls on a corner can leave a line of no length; these go before the bend lines are
  // added.
  engine::dropZeroLengthLines(&stripSide);
  engine::dropZeroLengthLines(&farPart);
  engine::dropZeroLengthLines(&otherSide);
  // Both cuts enter two outlines in opposite directions, once for the face on either side, so that
  // the three rings close.
  engine::appendItemChain(bendLine(c[0][1], c[0][0]), &nearPart);
  Item* strip = stripSide;
  engine::appendItemChain(bendLine(c[1][1], c[1][0]), &strip);
  engine::appendItemChain(otherSide, &strip);
  engine::appendItemChain(bendLine(c[0][0], c[0][1]), &strip);
  engine::appendItemChain(bendLine(c[1][0], c[1][1]), &farPart);

  replaceOutline(workspace, design, s, nearPart);
  Face* stripFace = addGussetFace(workspace, design, strip, s->printSection, nullptr, false);
  Face* farFace = addGussetFace(workspace, design, farPart, s->printSection, nullptr, true);
  initFaceCurveData(farFace);
  // This fold leads on to the next face and now borders the far part, so its links to s must move
  // to farFace. The else branch relies on s being one of the fold's two sides.
  if (Fold* moved = record->entries[chosen].fold) {
    if (moved->nearFace == s)
      moved->nearFace = farFace;
    else
      moved->farFace = farFace;
    if (moved->face1 == s) moved->face1 = farFace;
    if (moved->face2 == s) moved->face2 = farFace;
  }
  Fold* outer = addGussetFold(workspace, design, stripFace, farFace, c[1][1], c[1][0], nullptr, kBendType);
  Fold* inner = addGussetFold(workspace, design, s, stripFace, c[0][1], c[0][0], nullptr, kBendType);
  (void)nameFoldAtPoint(flat, record->end, "T2", nullptr, inner);
  (void)nameFoldAtPoint(flat, record->end, "T3", nullptr, outer);
  finishSplit(design, stripFace);
}

void applySavedTSplit(engine::EngineContext* workspace, engine::EngineContext* flat, bool skip,
                      SceneDesign* piece) {
  platform::StatusWord status;
  if (skip || !flat || !piece) return;
  const std::string prefix = makeFoldVarPrefix(piece->designNumber);
  engine::VariableWorkspace* store = &flat->variables.store;
  std::string text;
  // A failed read leaves the text empty, and the next test then ends the work.
  if (engine::getStringVariableStd(store, status, prefix + "I1$", text) != 1) text.clear();
  if (text.empty() || text[0] != 'T') return;

  bool folded = engine::isVariableDefined(store, status, "ANIM.");
  // Bends are read as BE1, BE2 and so on up to the first number without an "A" entry, so a gap in
  // the numbering ends the search. One angle below the limit is enough.
  for (int bend = 1; !folded; ++bend) {
    const std::string entry = prefix + "BE" + std::to_string(bend);
    if (!engine::isVariableDefined(store, status, entry + "A")) break;
    for (const char* letter : {"A", "B", "C"}) {
      float angle = kFlatFoldAngle;
      if (engine::getNumberVariable(store, status, entry + letter, angle) == 1 && angle < kFoldedBelow)
        folded = true;
    }
  }
  if (!folded) return;

  // "T2ab" asks for a strip at line "ab" and "Tab" for a single cut there. A 2 right after the T
  // is read as the strip mark, never as part of the line's name.
  const bool strip = text.size() > 1 && text[1] == '2';
  const std::string label = text.substr(strip ? 2 : 1);
  const Item* line = getNamedSectionElements(flat, label);
  if (!line || !isPathItem(line)) return;
  Point2D tPoint;
  engine::itemMidpoint(*line, tPoint);
  engine::Transform2D side = engine::identityTransform();
  if (getSideTransform(flat, &side)) engine::transformPoint(tPoint, side, tPoint);

  // The search gets its own copy of the point, since tPoint is still needed as the chain's end.
  Point2D from = tPoint, exit;
  Face* face = findFarEndFace(workspace, piece, 0, nullptr, &from, &exit, nullptr);
  if (!face) return;
  FaceChainRecord record;
  record.design = piece;
  record.startFace = face;
  record.start = exit;
  record.end = tPoint;
  // The cutters read the record's entries and count, and the strip also its direction and
  // distance, so the chain has to be built before either is called.
  if (!buildFaceChain(workspace, &record)) return;
  if (strip)
    splitFaceIntoTStrip(workspace, flat, &record);
  else
    splitFaceAtTLine(workspace, flat, text.c_str(), &record);
}

}  // namespace fold
