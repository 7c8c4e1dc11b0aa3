// Small services of the 3D drawers and tools.
#include "render/designs/drawing_services.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/board_record.h"
#include "engine/plot_output/style_sets.h"
#include "engine/sections/section_tree.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/placement/face_mapping.h"
#include "render/designs/tool_marker.h"
#include "render/textures/board_pictures.h"
#include "view3d/camera/camera_fitting.h"

namespace render {

namespace {

// Tiny distance that still sets the point off a face drawn as one surface, so that it does not lie
// exactly in the face's plane.
constexpr float kOneSurfaceLift = 1e-4f;

// The mesh's vertices at the index positions first .. end - 1; empty when
// the range is not within the index list.
std::vector<engine::Point3D> polygonVertices(const fold::Mesh* mesh, std::int32_t first, std::int32_t end) {
  std::vector<engine::Point3D> points;
  // The entry after the last polygon's start is the length of the index list, so an end equal to
  // it is still allowed.
  if (!mesh || !mesh->indices || !mesh->vertices || !mesh->polygonStarts || first < 0 || end - first < 2 ||
      end > mesh->polygonStarts[mesh->polygonCount])
    return points;
  for (std::int32_t i = first; i < end; ++i) {
    const std::int32_t v = mesh->indices[i];
    // One index outside the vertex array drops the whole polygon; leaving out just that corner
    // would give a different shape.
    if (v < 0 || v >= mesh->vertexCount) return {};
    points.push_back({mesh->vertices[3 * v], mesh->vertices[3 * v + 1], mesh->vertices[3 * v + 2]});
  }
  return points;
}

}  // namespace

engine::Point3D designOrigin(const fold::SceneDesign* design) {
  if (!design) return {};
  // A design with a solid model is placed by its own frame, so its base face is not consulted.
  if (design->solidModel) return design->frame.translation;
  return design->baseFace ? design->baseFace->frame.translation : engine::Point3D{};
}

float mateSurfaceOffset(const fold::SceneDesign* design, const fold::Mate* mate) {
  if (!design || !mate || mate->kind == 4 || mate->kind == 5 || mate->kind == 8) return 0.0f;
  // With a caliper of 0.5 the answer is -0.25 for side flag 1 and 0.25 for other values.
  const float half = design->caliper / 2.0f;
  return mate->sideFlag == 1 ? -half : half;
}

float faceSurfacePoint(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face,
                       float sideSign, const engine::Point2D* at, engine::Point3D* normal,
                       engine::Point3D* point) {
  if (!design || !face) return 0.0f;
  engine::Point2D p;
  if (at) {
    p = *at;
  } else if (face->outline) {
    p = engine::itemStartPointValue(face->outline);
  } else if (face->outlineSection) {
    const engine::BoundingBox& b = face->outlineSection->box;
    p = {(b.xmin + b.xmax) / 2.0f, (b.ymin + b.ymax) / 2.0f};
  }
  engine::Point3D world, n;
  (void)fold::mapFacePointToWorld(design, face, p, &world, &n);
  if (normal) *normal = n;
  // The thickness of the display node decides whether there are two surfaces, but the distance
  // comes from the design's caliper.
  const bool twoSurfaces = face->displayNode && face->displayNode->thickness > 0.0f;
  float lift = twoSurfaces ? design->caliper / 2.0f : kOneSurfaceLift;
  // Negative when the normal points towards the eye, positive when it points away.
  const float facing =
      (world.x - camera.eye.x) * n.x + (world.y - camera.eye.y) * n.y + (world.z - camera.eye.z) * n.z;
  // A negative side sign therefore gives the point on the eye's side of the face, zero or a
  // positive one the point on the far side, whichever way the normal runs. With caliper 0.5 and a
  // normal towards the eye, -1 gives a lift of 0.25 and 1 gives -0.25.
  if ((sideSign < 0.0f) != (facing < 0.0f)) lift = -lift;
  if (point) *point = {world.x + n.x * lift, world.y + n.y * lift, world.z + n.z * lift};
  return lift;
}

engine::Item* meshPolygonLines(const fold::Mesh* mesh, std::int32_t first, std::int32_t end) {
  const std::vector<engine::Point3D> points = polygonVertices(mesh, first, end);
  engine::Item* chain = nullptr;
  for (size_t i = 0; i < points.size(); ++i) {
    const engine::Point3D& a = points[i];
    // The remainder leads the last vertex back to the first, so four vertices give four lines.
    const engine::Point3D& b = points[(i + 1) % points.size()];
    engine::LineItem* line = engine::makeLine({a.x, a.y}, {b.x, b.y});
    line->geometry.centre = {a.z, b.z};
    engine::appendItemChain(line, &chain);
  }
  return chain;
}

engine::Item* projectedPolygonLines(const engine::Camera& camera, const fold::Mesh* mesh,
                                    const engine::Frame3D* viewFrame, std::int32_t first, std::int32_t end) {
  const std::vector<engine::Point3D> points = polygonVertices(mesh, first, end);
  std::vector<engine::Point2D> shown;
  // Every vertex gives one picture point, which keeps the number of lines equal to the number of
  // vertices.
  for (const engine::Point3D& p : points) {
    float x = 0.0f, y = 0.0f;
    (void)projectToPicture(camera, viewFrame, p, &x, &y);
    shown.push_back({x, -y});
  }
  engine::Item* chain = nullptr;
  for (size_t i = 0; i < shown.size(); ++i)
    engine::appendItemChain(engine::makeLine(shown[i], shown[(i + 1) % shown.size()]), &chain);
  return chain;
}

// --- tool markers ---

namespace {

constexpr float kLeastMarkerReach = 2.0f;
constexpr float kNarrowShare = 0.9f;

}  // namespace

bool faceMarkerGeometry(const ToolMarker& m, engine::Point3D* world, engine::Point3D* normal,
                        engine::Point3D* across, engine::Point3D* direction, bool narrow,
                        engine::Point3D* corners) {
  const fold::Face* face = m.kind == 7 ? m.secondFace : m.face;
  if (!face) return false;
  float c = m.width / 2.0f, d = m.depth / 2.0f;
  if (narrow) {
    c = kNarrowShare * m.width / 2.0f;
    if (m.kind > 3 && m.kind != 5 && m.kind != 7) d = m.length / 2.0f;
  }
  // The least reach keeps the two side points well apart even for a marker without depth, since
  // their difference gives the direction along the marker.
  const float f = std::max(kLeastMarkerReach, d);
  // The marker's direction turned a quarter clockwise: (0, 1) becomes (1, 0), so the side points
  // then lie at x - f and x + f.
  const engine::Point2D e{m.direction.y, -m.direction.x};
  engine::Point3D side1, side2, anchor, n1, n2, n;
  (void)fold::mapFacePointToWorld(m.design, face, {m.anchor.x - e.x * f, m.anchor.y - e.y * f}, &side1, &n1);
  (void)fold::mapFacePointToWorld(m.design, face, {m.anchor.x + e.x * f, m.anchor.y + e.y * f}, &side2, &n2);
  (void)fold::mapFacePointToWorld(m.design, face, m.anchor, &anchor, &n);
  engine::Point3D at = anchor;
  // The shift moves both side points equally, so the direction taken from them below does not
  // change. For kinds up to 3 just the reported anchor moves here.
  if (m.anchorOverrides > 1) {
    at = m.anchor3D;
    if (m.kind > 3) {
      const engine::Point3D shift = m.anchor3D - anchor;
      side1 = side1 + shift;
      side2 = side2 + shift;
    }
  }
  // Taken from the mapped points, not from the face's flat coordinates, so it follows the way the
  // face lies in space.
  engine::Point3D along = side2 - side1;
  (void)engine::normalize3D(&along);
  engine::Point3D side;
  engine::crossProduct3D(along, n, &side);
  (void)engine::normalize3D(&side);
  // The second side point is set anew from the first, exactly 2f away. For kind 3 this uses the
  // marker's own direction, while the across vector keeps the value derived from the mapped
  // points.
  if (m.kind <= 3) {
    if (m.kind == 3) {
      along = m.direction3D;
      at = m.anchor3D;
    }
    side2 = side1 + (2.0f * f) * along;
  }
  if (world) *world = at;
  if (normal) *normal = n;
  if (across) *across = side;
  if (direction) *direction = along;
  // The corners run round the marker in order, two at the first side point and two at the second,
  // so joining neighbours gives its outline. A width of 4 puts them 2 to either side, or 1.8 when
  // narrow.
  if (corners) {
    corners[0] = side1 + -c * side;
    corners[1] = side1 + c * side;
    corners[2] = side2 + c * side;
    corners[3] = side2 + -c * side;
  }
  return true;
}

// --- guide lines ---

namespace {

constexpr float kExtendMode = 2;
constexpr float kLeastGuideSpan = 0.01f;
constexpr float kGuideGapPixels = 20.0f;
constexpr float kDashPixels = 4.0f;

void appendDashes(const engine::Point2D& from, const engine::Point2D& to, float dash, engine::Item** list) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = engine::hypotLength(to - from);
  // The small addition keeps rounding from losing a pair that just fits. A length of 20 with
  // dashes of 4 gives 20 / 8 = 2.5, so two pairs: dashes from 0 to 4 and from 8 to 12, and the
  // rest stays empty.
  const int pairs = dash > 0.0f ? static_cast<int>(std::floor(length / (2.0f * dash) + 1e-6f)) : 0;
  if (pairs < 1) {
    engine::appendItem(list, engine::makeLine(from, to));
    return;
  }
  // At least one pair fits here, so the length is above zero and the division is sound.
  const float ux = dx / length, uy = dy / length;
  for (int i = 0; i < pairs; ++i) {
    const float s = 2.0f * dash * static_cast<float>(i);
    engine::appendItem(list, engine::makeLine({from.x + ux * s, from.y + uy * s},
                                              {from.x + ux * (s + dash), from.y + uy * (s + dash)}));
  }
}

}  // namespace

engine::Item* dashedGuideLines(const fold::Scene3D& scene, const engine::Camera& camera, float u) {
  engine::Item* list = nullptr;
  const engine::Point2D& p1 = scene.measuringPoints[0];
  const engine::Point2D& p2 = scene.measuringPoints[1];
  const engine::Point2D& p3 = scene.measuringPoints[2];
  // Scaling by the units per pixel keeps dashes and gaps the same size on the picture at any zoom.
  const float dash = kDashPixels * u;
  if (scene.measuringGuideMode == kExtendMode) {
    const float span = engine::hypotLength(p2 - p1);
    // Points this close give no dependable direction, and the division by the span below needs it
    // above zero.
    if (span <= kLeastGuideSpan) return nullptr;
    const float l =
        std::hypot(static_cast<float>(camera.pictureWidth), static_cast<float>(camera.pictureHeight)) * u;
    const engine::Point2D a{(p2.x - p1.x) / span, (p2.y - p1.y) / span};
    // Drawn from the far end towards P1, so the dash pattern starts away from the point and any
    // remainder falls next to it.
    appendDashes({p1.x - a.x * l, p1.y - a.y * l}, p1, dash, &list);
    const float g = kGuideGapPixels * u;
    appendDashes({p2.x + a.x * g, p2.y + a.y * g}, {p2.x + a.x * (g + l), p2.y + a.y * (g + l)}, dash, &list);
  } else {
    appendDashes(p2, p3, dash, &list);
  }
  return list;
}

// --- merging lines ---

namespace {

constexpr float kLongLine = 0.7f;
constexpr float kAxisTolerance = engine::kPointTolerance;
constexpr float kSplitShare = 0.7f;
constexpr float kLongChordTolerances = 10.0f;
constexpr float kAxisSlackShare = 0.05f;
constexpr float kAxisSlackTolerances = 2.5f;

// Distance to the endless line through a and b, not to the piece between them; when both coincide
// it is the distance to a. The point (3, 1) lies |3 * 0 - 1 * 10| / 10 = 1 from the line (0, 0) to
// (10, 0).
float distanceToLine(const engine::Point2D& p, const engine::Point2D& a, const engine::Point2D& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
  if (l <= 0.0f) return engine::hypotLength(p - a);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / l;
}
bool axisParallel(const engine::Point2D& a, const engine::Point2D& b, float slack) {
  return std::fabs(b.x - a.x) < slack || std::fabs(b.y - a.y) < slack;
}

// A new line that takes over the model's type code and pointage, so a replacement keeps the look
// of the run's first line.
engine::Item* lineLike(const engine::LineItem& model, const engine::Point2D& a, const engine::Point2D& b) {
  engine::LineItem* line = engine::makeLine(a, b);
  line->typeCode = model.typeCode;
  line->pointage = model.pointage;
  return line;
}

}  // namespace

// Copies the chain into an array, gathers runs greedily from each start, and links the survivors
// and replacements together at the end. Items that are not lines pass through unchanged and end a
// run. The list's links are stale while this goes on, so nothing may walk it before the relinking.
void mergeCollinearLines(engine::Item** list, float tolerance, bool axisOnly) {
  if (!list) return;
  std::vector<engine::Item*> items;
  for (engine::Item* item = *list; item; item = item->next) items.push_back(item);
  std::vector<engine::Item*> out;
  for (size_t i = 0; i < items.size();) {
    engine::LineItem* first = engine::asLine(items[i]);
    if (!first) {
      out.push_back(items[i++]);
      continue;
    }
    const engine::Point2D start = first->geometry.start;
    const bool firstLongAxis = engine::hypotLength(first->geometry.end - start) > kLongLine &&
                               axisParallel(start, first->geometry.end, kAxisTolerance);
    size_t end = i + 1;  // the run is items[i, end)
    while (end < items.size()) {
      const engine::LineItem* candidate = engine::asLine(items[end]);
      if (!candidate || candidate->typeCode != first->typeCode) break;
      const engine::Point2D& to = candidate->geometry.end;
      bool fits = true;
      // Every new candidate turns the chord, so all earlier ends are measured again. The start of
      // the first line and the end of the last are the chord's own ends and need no test.
      for (size_t k = i; k <= end && fits; ++k) {
        const engine::LineItem* piece = engine::asLine(items[k]);
        if (k > i) fits = distanceToLine(piece->geometry.start, start, to) <= tolerance;
        if (fits && k < end) fits = distanceToLine(piece->geometry.end, start, to) <= tolerance;
      }
      if (fits && axisOnly) {
        // The rule applies as soon as either the run's first line or the candidate is long and
        // axis-parallel; a chord that leaves the axis would visibly tilt that line.
        const bool candidateLongAxis = engine::hypotLength(to - candidate->geometry.start) > kLongLine &&
                                       axisParallel(candidate->geometry.start, to, kAxisTolerance);
        if ((firstLongAxis || candidateLongAxis) && !axisParallel(start, to, kAxisTolerance)) fits = false;
      }
      if (!fits) break;
      ++end;
    }
    // A run of one keeps its original item, which is neither copied nor freed.
    if (end == i + 1) {
      out.push_back(items[i++]);
      continue;
    }
    const engine::Point2D to = engine::asLine(items[end - 1])->geometry.end;
    const float chord = engine::hypotLength(to - start);
    // For long chords the slack is the tolerance, for shorter ones a twentieth of the chord. With
    // tolerance 0.05, a chord of 4 gives 0.05 (0.125 is below 0.2) and a chord of 2 gives 0.1.
    const float slack =
        kAxisSlackTolerances * tolerance < kAxisSlackShare * chord ? tolerance : kAxisSlackShare * chord;
    bool parted = false;
    if (!axisOnly && chord > kLongChordTolerances * tolerance && chord > kLongLine &&
        axisParallel(start, to, slack)) {
      size_t longest = i;
      for (size_t k = i; k < end; ++k) {
        const engine::LineItem* piece = engine::asLine(items[k]);
        const engine::LineItem* best = engine::asLine(items[longest]);
        if (engine::hypotLength(piece->geometry.end - piece->geometry.start) >
            engine::hypotLength(best->geometry.end - best->geometry.start))
          longest = k;
      }
      const engine::LineItem* best = engine::asLine(items[longest]);
      if (engine::hypotLength(best->geometry.end - best->geometry.start) > kSplitShare * chord) {
        // Pieces from 0 to 1, 1 to 9 and 9 to 10 have a longest line of 8, more than 7, so the run
        // becomes 0 to 1 and 1 to 10. If the longest line comes first, the break is at its end
        // instead.
        const engine::Point2D at = longest == i ? best->geometry.end : best->geometry.start;
        out.push_back(lineLike(*first, start, at));
        out.push_back(lineLike(*first, at, to));
        parted = true;
      }
    }
    if (!parted) out.push_back(lineLike(*first, start, to));
    // Freeing waits until the replacements are made, because they read the first line's type code
    // and pointage. Each item is unlinked before it goes.
    for (size_t k = i; k < end; ++k) {
      items[k]->next = nullptr;
      engine::freeItem(&items[k]);
    }
    i = end;
  }
  *list = nullptr;
  // Linking from the back puts each item in front of the chain built so far, which keeps the
  // original order and ends the chain with null.
  for (auto it = out.rbegin(); it != out.rend(); ++it) {
    (*it)->next = *list;
    *list = *it;
  }
}

// --- wire-frame colours ---

std::uint32_t wireframeItemColour(const engine::EngineView* view, const engine::Item* item,
                                  engine::StyleSet* styles) {
  const engine::OutputStyle style = engine::itemOutputStyle(item, nullptr, styles);
  // Pen numbers are reduced to their last two digits, so 203 looks up the same subset as 3. A pen
  // without a subset gives black, which the background test below may still turn white.
  const int subset = engine::penSubsetIndex(style.pen % 100);
  std::uint32_t colour = subset < 0 ? 0u : engine::colourCubeEntry(engine::cubeEntryOfSubset(subset));
  if (view && colour == view->view3d.camera.backgroundColour) colour = colour == 0xFFFFFFu ? 0u : 0xFFFFFFu;
  return colour;
}

// --- board pictures ---

int loadBoardTextures(engine::EngineContext* workspace, fold::SceneDesign* design) {
  if (!workspace || !design) return 0;
  // The board is looked up in the workspace the design came from, if it has one, but the pictures
  // are installed through the workspace passed in.
  engine::EngineContext* boards = design->sourceWorkspace ? design->sourceWorkspace : workspace;
  engine::BoardRecord board;
  (void)engine::getPartBoard(boards, design->partNumber, &board);
  int result = 1;
  const std::string* names[] = {&board.outsideImage, &board.insideImage, &board.edgeImage};
  for (int slot = kOutsideBoardPicture; slot <= kEdgeBoardPicture; ++slot) {
    // The names stand in slot order starting at slot 1, so the array and the slot numbers must be
    // changed together.
    const std::string& name = *names[slot - 1];
    if (name.empty()) continue;
    // With the error code a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error)) {
      result = 0;
      continue;
    }
    const int installed = setBoardImage(workspace, design, slot, name);
    // A failure does not stop the remaining slots, and a later success does not reset the result
    // to 1.
    if (installed != 1) result = installed;
  }
  return result;
}

}  // namespace render
