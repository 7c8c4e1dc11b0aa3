/*
 * Lines up mated faces in space, measures how far a scene point lies from a design, and meshes the
 * glue band along a mate. The band passes through fixed steps: the mating line is copied and cut
 * into chains, chains become pairs of side lines, each pair is sampled into rows of four vertices,
 * and the finished mesh is copied into the mate's arrays. The chains are owned copies, so the
 * mate's own lines stay as they are and the builder must free the chains once the sides exist. The
 * frame and distance functions stand apart from this and keep no state between calls.
 */
#include "fold/solver/mate_frames.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/section_chains.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/solver_geometry.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Item;
using engine::Point2D;

Frame3D identityFrame() {
  Frame3D frame;
  engine::setIdentity3D(&frame);
  return frame;
}

// The frame of the mate's face at its anchor point; the identity for a face
// that has none to give.
Frame3D faceFrameAt(const Mate* mate) {
  Frame3D frame = identityFrame();
  // The frame is set back to the identity on failure, so nothing the failed call may have written
  // reaches the caller.
  if (mate->face && !curvedFaceTangent(mate->design, mate->face, mate->anchor, &frame))
    frame = identityFrame();
  return frame;
}

// Zero counts as positive, negative zero included, unlike std::copysign.
float copySign(float magnitude, float sign) { return sign < 0.0f ? -magnitude : magnitude; }

}  // namespace

Frame3D mateAlignmentFrame(const Mate* mate, const Mate* partner, const engine::Transform2D& anchor, int16_t side) {
  if (!mate || !partner || !mate->design || !partner->design) return identityFrame();
  Frame3D lifted = identityFrame();
  // Flipping z along with a mirrored anchor keeps the 3D frame a proper rotation: with a = 1, d =
  // -1 and b = c = 0 the 2D determinant is -1, and the z entry of -1 brings the 3D one back to +1.
  const bool mirrored = anchor.a * anchor.d - anchor.b * anchor.c < 0.0f;
  lifted.rotation = {{{anchor.a, anchor.c, 0.0f}, {anchor.b, anchor.d, 0.0f}, {0.0f, 0.0f, mirrored ? -1.0f : 1.0f}}};
  float height = (mate->design->caliper + partner->design->caliper) / 2.0f;
  if (side == kMateInnerSide) height = -height;
  lifted.translation = {anchor.ox, anchor.oy, height};
  Frame3D inversePartner;
  engine::invertTransform3D(faceFrameAt(partner), &inversePartner);
  Frame3D step;
  engine::composeTransforms3D(inversePartner, lifted, &step);
  Frame3D result;
  engine::composeTransforms3D(step, faceFrameAt(mate), &result);
  // Rounding in the two compositions, or anchor directions that are not of unit length, would
  // otherwise leave the axes stretched or skewed.
  engine::orthonormalize3D(&result);
  return result;
}

void addStripBand(const Item* firstSide, const Item* secondSide, MateStripMesh* mesh) {
  if (!mesh || !firstSide || !secondSide) return;
  const float l1 = engine::itemListLength(firstSide);
  const float l2 = engine::itemListLength(secondSide);
  // Written as a negated comparison so that a NaN length is turned away too, before it is used as
  // a divisor.
  if (!(l1 > 0.0f)) return;
  // Bands share one mesh, so the indices of this band start after the vertices already there.
  const int32_t base = static_cast<int32_t>(mesh->vertices.size());
  float running = 0.0f;
  int32_t samples = 0;
  auto addSample = [&](Point2D first) {
    Point2D second;
    // The second side must run against the first: with l1 = 10 and l2 = 8, the sample at 2.5 pairs
    // with the point at 0.75 x 8 = 6, and the sample at 0 with the second side's end.
    engine::pointAtDistanceOnList(secondSide, (l1 - running) / l1 * l2, &second);
    mesh->vertices.push_back(first);
    mesh->vertices.push_back(lerp(first, second, 1.0f / 3.0f));
    mesh->vertices.push_back(lerp(first, second, 2.0f / 3.0f));
    mesh->vertices.push_back(second);
    ++samples;
  };
  const Item* last = nullptr;
  for (const Item* piece = firstSide; piece; piece = piece->next) {
    if (!engine::isPathItem(piece)) continue;
    addSample(engine::curveItemStart(*piece));
    running += engine::itemLength(piece);
    last = piece;
  }
  if (!last) return;
  // Set to the exact length so that rounding in the sum cannot keep the last partner from landing
  // on the second side's start.
  running = l1;
  addSample(engine::curveItemEnd(*last));
  for (int32_t i = 0; i + 1 < samples; ++i) {
    // Row i holds vertices c to c + 3 and the next row c + 4 to c + 7; each of the three columns
    // between them gives two triangles. With base 0 and i = 1 the first triangle is 4, 8, 5.
    const int32_t c = base + 4 * i;
    for (int32_t k : {c, c + 4, c + 1, c + 1, c + 4, c + 5, c + 1, c + 5, c + 2, c + 2, c + 5, c + 6, c + 2, c + 6,
                      c + 3, c + 3, c + 6, c + 7})
      mesh->triangles.push_back(k);
  }
}

engine::Transform2D frameTo2DTransform(const Frame3D& frame) {
  const auto& r = frame.rotation;
  // A tilted frame shortens its axes unevenly in the plane; averaging and rescaling gives a pure
  // rotation again. Diagonal entries 1 and 0.5 with zeros beside them average to 0.75 and scale to
  // 1. The signs are taken entry by entry, so a mirrored frame stays mirrored.
  float s = (std::fabs(r[0][0]) + std::fabs(r[1][1])) / 2.0f;
  float c = (std::fabs(r[0][1]) + std::fabs(r[1][0])) / 2.0f;
  const float norm = std::sqrt(s * s + c * c);
  if (norm > 0.0f) {
    s /= norm;
    c /= norm;
  }
  return {frame.translation.x, frame.translation.y, copySign(s, r[0][0]), copySign(c, r[1][0]),
          copySign(c, r[0][1]), copySign(s, r[1][1])};
}

namespace {

constexpr float kSharpTurn = 0.9f;  // cosine between neighbouring tangents

// The unit tangent of a path item at its start or end.
Point2D tangentAt(const Item& item, bool atEnd) {
  engine::CurveForm form;
  engine::itemToCurve(item, form);
  engine::CurveFrame frame;
  engine::evalCurveFrame(form, atEnd ? 1.0f : 0.0f, frame);
  const float length = engine::hypotLength(frame.tangent);
  // A tangent too short to normalise is returned as it is; its dot product with a neighbour stays
  // far below kSharpTurn, so the line is cut there.
  return length > 1e-7f ? Point2D{frame.tangent.x / length, frame.tangent.y / length} : frame.tangent;
}

// Compares directions only, not whether the ends touch. A turn of 20 degrees (cosine 0.94)
// continues, one of 30 degrees (0.87) does not.
bool continues(const Item& a, const Item& b) {
  const Point2D ta = tangentAt(a, true), tb = tangentAt(b, false);
  return dot(ta, tb) >= kSharpTurn;
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// An empty list, or one that starts or ends with something other than a path item, counts as open.
bool isClosedList(const Item* list) {
  const Item* last = list;
  while (last && last->next) last = last->next;
  if (!list || !last || !engine::isPathItem(list) || !engine::isPathItem(last)) return false;
  const Point2D a = engine::curveItemStart(*list), b = engine::curveItemEnd(*last);
  return std::fabs(a.x - b.x) < engine::kPointTolerance && std::fabs(a.y - b.y) < engine::kPointTolerance;
}

// The open line cut into chains at its sharp turns, the last joined to the
// first when they continue each other.
std::vector<Item*> cutAtSharpTurns(const Item* line) {
  std::vector<Item*> chains;
  // The chains are carved out of this copy and pass to the caller, who has to free them.
  Item* copy = engine::copyPathItems(line).release();
  while (copy) {
    Item* chain = copy;
    Item* end = chain;
    while (end->next && continues(*end, *end->next)) end = end->next;
    copy = end->next;
    end->next = nullptr;
    chains.push_back(chain);
  }
  // With a single chain this join would link the list to itself, and each later walk along it
  // would never end.
  if (chains.size() > 1 && continues(*lastOf(chains.back()), *chains.front())) {
    lastOf(chains.back())->next = chains.front();
    // The joined chain takes the first place and the last entry goes, so no list is held, and
    // later freed, twice. Chains A, B, C, D with D running on into A become DA, B, C.
    chains.front() = chains.back();
    chains.pop_back();
  }
  return chains;
}

// Lines longer than the step split into length / step + 1 equal pieces
// (the quotient taken whole).
void splitAtStep(Item** list, float step) {
  for (Item** slot = list; *slot;) {
    Item* item = *slot;
    const float length = engine::itemLength(item);
    const engine::LineItem* line = engine::asLine(item);
    if (!line || line->geometry.radius >= 0.0f || length <= step) {
      slot = &item->next;
      continue;
    }
    // A length of 10 with a step of 3 gives 4 pieces of 2.5. Only lengths above the step get here,
    // so there are at least two pieces.
    const int pieces = static_cast<int>(length / step) + 1;
    const Point2D a = engine::curveItemStart(*item), b = engine::curveItemEnd(*item);
    Item* tail = item->next;
    Item* first = nullptr;
    Item** out = &first;
    for (int k = 0; k < pieces; ++k) {
      Item* piece = engine::makeLine(lerp(a, b, float(k) / float(pieces)), lerp(a, b, float(k + 1) / float(pieces)));
      piece->typeCode = item->typeCode;
      *out = piece;
      out = &piece->next;
    }
    *out = tail;
    // Detached first, since freeing the item would otherwise take the tail that now follows the
    // new pieces.
    item->next = nullptr;
    engine::freeItemList(&item);
    *slot = first;
    // Goes on behind the new pieces, so they are not examined again.
    slot = out;
  }
}

// The side of a band: the chain offset by the distance (the chain itself
// when the offset fails or vanishes), split at the step and tessellated.
engine::ItemListPtr bandSide(const Item* chain, float distance, float step, bool reversed) {
  engine::ItemListPtr side(engine::copyItemList(chain));
  // The offset works on the copy and may leave it changed when it fails, hence the fresh copy of
  // the chain.
  if (distance != 0.0f && (engine::offsetOpenList(distance, engine::kOffsetSharpCorners, 0, side.head()) !=
                               engine::kOffsetDone ||
                           !side))
    side.reset(engine::copyItemList(chain));
  splitAtStep(side.head(), step);
  tessellateArcsTol(side.head(), 0.0f, 0.5f);
  if (reversed) engine::reverseItemList(side.head());
  return side;
}

// Expects the old arrays to be freed already, as it overwrites the pointers. stripIndexCount
// receives the number of triangles, so stripIndices holds three times as many entries.
void storeStrip(const MateStripMesh& mesh, Mate* mate) {
  mate->stripVertexCount = static_cast<int32_t>(mesh.vertices.size());
  mate->stripIndexCount = mesh.triangleCount();
  if (mate->stripVertexCount > 0) {
    mate->stripVertices = newArray<Point2D>(mesh.vertices.size());
    std::copy(mesh.vertices.begin(), mesh.vertices.end(), mate->stripVertices);
  }
  if (mate->stripIndexCount > 0) {
    mate->stripIndices = newArray<int32_t>(mesh.triangles.size());
    std::copy(mesh.triangles.begin(), mesh.triangles.end(), mate->stripIndices);
  }
}

}  // namespace

void buildMateStripMesh(engine::EngineContext* workspace, Mate* mate) {
  if (!mate) return;
  // The closed test looks at items, and a closed mate takes its chains from there too; an open one
  // is cut from targetItems instead.
  const bool closed = isClosedList(mate->items);
  std::vector<Item*> chains;
  if (closed) {
    for (engine::Chain* c = engine::collectSectionChains(workspace, engine::copyPathItems(mate->items).release(), 2,
                                                         0.0f, engine::kPointTolerance);
         c;) {
      engine::Chain* next = c->next;
      chains.push_back(c->items);
      // The items now belong to the vector; clearing the pointer keeps freeChain from releasing
      // them with the chain.
      c->items = nullptr;
      engine::freeChain(&c);
      c = next;
    }
  } else {
    chains = cutAtSharpTurns(mate->targetItems);
  }
  // Cleared before it is known whether a band comes out, so a mate that no longer has one does not
  // keep its old mesh.
  freeBuffer(&mate->stripVertices);
  freeBuffer(&mate->stripIndices);
  mate->stripVertexCount = mate->stripIndexCount = 0;
  MateStripMesh mesh;
  if ((closed && !chains.empty()) || (!closed && chains.size() >= 2)) {
    float longest = 0.0f;
    for (const Item* c : chains) longest = std::max(longest, engine::itemListLength(c));
    // A longest chain of 120 gives a step of 10; one of 24 would give 2 and is held at 3.
    const float step = std::max(3.0f, longest / 12.0f);
    if (closed) {
      for (const Item* c : chains) {
        const engine::ItemListPtr first = bandSide(c, mate->width / 2.0f, step, false);
        // Both offsets run the same way as the chain, so the second is reversed to meet
        // addStripBand's opposite direction.
        const engine::ItemListPtr second = bandSide(c, -mate->width / 2.0f, step, true);
        addStripBand(first.get(), second.get(), &mesh);
      }
    } else {
      std::vector<Item*> byLength = chains;
      // The stable sort keeps chains of equal length in the order of the cut, so the same line
      // gives the same pair each time.
      std::stable_sort(byLength.begin(), byLength.end(), [](const Item* a, const Item* b) {
        return engine::itemListLength(a) > engine::itemListLength(b);
      });
      const engine::ItemListPtr first = bandSide(byLength[0], 0.0f, step, false);
      // Left unsplit, because the samples follow the pieces of the first side and this one is only
      // looked up by distance.
      const engine::ItemListPtr second(engine::copyItemList(byLength[1]));
      addStripBand(first.get(), second.get(), &mesh);
    }
  }
  for (Item*& c : chains) engine::freeItemList(&c);
  storeStrip(mesh, mate);
}

float distanceToFaceMesh(engine::EngineContext* /*workspace*/, const engine::Point3D& point, float limit,
                         const SceneDesign* design) {
  // Serves as the running minimum and also as the answer when no triangle is measured.
  float best = 1e10f;
  if (!design) return best;
  auto vertex = [](const float* v, int32_t i) { return engine::Point3D{v[3 * i], v[3 * i + 1], v[3 * i + 2]}; };
  auto measure = [&](const engine::Point3D& p, const engine::Point3D& a, const engine::Point3D& b,
                     const engine::Point3D& c) { best = std::min(best, pointTriangleDistance(p, a, b, c, limit)); };
  if (const SolidModel* model = design->solidModel) {
    engine::Point3D centre;
    engine::transformPoint3D({model->centre[0], model->centre[1], model->centre[2]}, design->frame, &centre);
    const float outside = engine::pointDistance3D(point, centre) - model->radius;
    // This is a lower bound, not the exact distance: a centre 50 away with radius 10 and limit 20
    // returns 40 without touching a triangle.
    if (outside > limit) return outside;
    // Carrying the one point into the model's frame saves transforming each vertex.
    engine::Point3D local;
    engine::inverseTransformPoint3D(point, design->frame, &local);
    for (const Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
      if (!mesh->vertices || !mesh->indices || !mesh->polygonStarts) continue;
      for (int32_t k = 0; k < mesh->polygonCount; ++k) {
        // Reads one entry past the polygon's own, so polygonStarts needs polygonCount + 1 entries.
        const int32_t from = mesh->polygonStarts[k], to = mesh->polygonStarts[k + 1];
        // Five corners give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4); fewer than three
        // give none.
        for (int32_t i = from + 1; i + 1 < to; ++i)  // a fan over the polygon
          measure(local, vertex(mesh->vertices, mesh->indices[from]), vertex(mesh->vertices, mesh->indices[i]),
                  vertex(mesh->vertices, mesh->indices[i + 1]));
      }
    }
    return best;
  }
  // Reached only without a solid model; a model with no usable mesh has already returned 1e10.
  const Face* face = design->faces;
  const FaceDisplayNode* node = face ? face->displayNode : nullptr;
  const FaceTessellation* mesh = node ? node->tessellation : nullptr;
  if (!mesh || !node->vertices || !mesh->triangles) return best;
  engine::Point3D local;
  engine::inverseTransformPoint3D(point, face->frame, &local);
  for (int32_t t = 0; t < mesh->triangleCount; ++t) {
    const int32_t* tri = mesh->triangles + 3 * t;
    measure(local, vertex(node->vertices, tri[0]), vertex(node->vertices, tri[1]), vertex(node->vertices, tri[2]));
  }
  return best;
}

}  // namespace fold
