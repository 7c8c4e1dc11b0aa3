// The axis indicator of the 3D view.
#include "render/lines/axis_indicator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/font_metrics.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "fold/model/scene3d.h"
#include "fold/outlines/arc_tessellation.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/scene_buffers.h"
#include "render/buffers/vertex_buffers.h"
#include "render/lines/text_fill.h"
#include "render/lines/text_outlines.h"
#include "render/state/gl_frames.h"
#include "render/state/render_state.h"
#include "view3d/camera/projection.h"

namespace render {

namespace {

// The outlines are made at this height and only scaled later: makeAxisMeshes divides the wanted
// letter height by it, so a height of 3.42 gives a scale of 0.342.
constexpr float kLetterTextHeight = 10.0f;
constexpr float kLetterArcStep = 0.5f;
// The bound also keeps the letters' 16-bit indices in range, as each vertex gets an index of its
// own.
constexpr std::uint32_t kMostLetterVertices = 6000;  // 2000 triangles
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr const char* kLetters[3] = {"X", "Y", "Z"};

constexpr engine::Point3D kAxes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
// The side axis each arrow is drawn across.
constexpr engine::Point3D kSides[3] = {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
constexpr float kColours[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 192.0f / 255.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

// The letter outlines of the render state, made on first use (none without
// a current font).
bool makeAxisLetters(RenderState& state, engine::EngineContext* workspace) {
  // The array itself is the mark that the letters were made, even when its three entries are null,
  // so a later call does not look the font up again.
  if (state.axisItemLists) return true;
  int fontNumber = 0;
  const engine::FontMetrics* font = engine::currentFontMetrics(workspace, fontNumber);
  // The empty parentheses set the three entries to null, which makeAxisMeshes reads as an arrow
  // without a letter.
  auto* lists = new (std::nothrow) engine::Item*[3]();
  if (!lists) return false;
  // Without a font the arrows go without their letters.
  for (int i = 0; i < 3 && font; ++i) {
    float width = 0.0f, height = 0.0f;
    engine::Item* outline = getTextOutline3D(workspace, kLetters[i], 1, font, static_cast<std::int16_t>(fontNumber), 0,
                                             kLetterTextHeight, &width, &height);
    fold::tessellateArcs(&outline, kLetterArcStep);
    engine::BoundingBox box;
    engine::itemListBox(outline, &box);
    // A box with xmin above xmax holds nothing and has no centre. Otherwise the middle of the box
    // goes to the origin: x from 1 to 7 gives ox = -4, and the letter then runs from -3 to 3.
    if (outline && box.xmin <= box.xmax) {
      engine::Transform2D centre = engine::identityTransform();
      centre.ox = -(box.xmin + box.xmax) / 2.0f;
      centre.oy = -(box.ymin + box.ymax) / 2.0f;
      engine::transformItemList(centre, outline);
    }
    lists[i] = outline;
  }
  state.axisItemLists = lists;
  return true;
}

// A flat outline of four (along, across) points of an arrow as a solid of
// thickness 2c along h: its top and bottom faces and its four sides.
void addPrism(const std::array<engine::Point2D, 4>& outline, const engine::Point3D& axis,
              const engine::Point3D& side, const engine::Point3D& h, float c, std::vector<RenderVertex>* vertices,
              std::vector<std::uint16_t>* indices) {
  std::array<engine::Point3D, 4> top, bottom;
  for (int i = 0; i < 4; ++i) {
    const engine::Point3D at = axis * outline[i].x + side * outline[i].y;
    top[i] = at + h * c;
    bottom[i] = at - h * c;
  }
  const auto quad = [&](const engine::Point3D& a, const engine::Point3D& b, const engine::Point3D& p,
                        const engine::Point3D& q) {
    // The sizes before the resize are where this quad's vertices and indices start; the pointers
    // handed to addQuad are taken after the resize, since growing a vector can move its storage.
    std::uint32_t vc = static_cast<std::uint32_t>(vertices->size());
    std::uint32_t ic = static_cast<std::uint32_t>(indices->size());
    vertices->resize(vc + 4);
    indices->resize(ic + 6);
    std::uint32_t v = 0, n = 0;
    addQuad(a, b, p, q, vertices->data() + vc, indices->data() + ic, &v, &n);
    // With v = 0 the indices count from this quad's own first vertex, so they are moved up to its
    // place in the whole mesh: for the second quad vc is 4 and index 2 becomes 6.
    for (std::uint32_t k = 0; k < n; ++k) (*indices)[ic + k] = static_cast<std::uint16_t>((*indices)[ic + k] + vc);
  };
  quad(top[0], top[1], top[2], top[3]);
  // The bottom is taken in reverse order so that it winds the other way from the top and both
  // faces point out of the solid.
  quad(bottom[3], bottom[2], bottom[1], bottom[0]);
  // Each wall joins one outline edge at the bottom to the same edge at the top; j wraps from 3 to
  // 0 to close the ring. The walls face outwards for an outline that runs counterclockwise in
  // (along, across), as both callers give it.
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    quad(bottom[i], bottom[j], top[j], top[i]);
  }
}

// The arrow and letter meshes of the scene for the arrow size o.
bool makeAxisMeshes(RenderState& state, fold::Scene3D& scene, float o, float letterHeight) {
  auto* buffers = new (std::nothrow) AxisIndicatorBuffers();
  if (!buffers) return false;
  // The size the mesh is built for is kept with it, because later draws scale by the ratio of
  // their own size to this one.
  buffers->size = o;
  // All measures are shares of o. For o = 10 the head is 3.8 long, the half thickness 0.45, the
  // head starts at 5.4 and the tip stands at 9.2.
  const float t = 0.38f * o;
  const float c = 0.045f * o;
  const float s = 0.54f * o;
  const float headHalfWidth = 0.35f * t;
  bool outOfMemory = false;
  for (int i = 0; i < 3 && !outOfMemory; ++i) {
    const engine::Point3D h = cross(kAxes[i], kSides[i]);
    std::vector<RenderVertex> vertices;
    std::vector<std::uint16_t> indices;
    addPrism({engine::Point2D{-c, -c}, {1.1f * s, -c}, {1.1f * s, c}, {-c, c}}, kAxes[i], kSides[i], h, c, &vertices,
             &indices);
    // The head is a barbed arrow and not a triangle: its first corner, at 1.05 s, is a notch in
    // front of the two barbs at s. The shaft runs on to 1.1 s, past the notch, so that no gap
    // shows between them.
    addPrism({engine::Point2D{1.05f * s, 0.0f}, {s, -headHalfWidth}, {t + s, 0.0f}, {s, headHalfWidth}}, kAxes[i],
             kSides[i], h, c, &vertices, &indices);
    setVertexBuffer2(&buffers->rows[0][static_cast<std::size_t>(i)], vertices.data(), indices.data(), false,
                     static_cast<std::uint32_t>(vertices.size()), static_cast<std::uint32_t>(indices.size()),
                     &outOfMemory);
    // The letter in the x-z plane of its own frame (facing the eye there).
    engine::ItemListPtr letter(engine::copyItemList(state.axisItemLists[i]));
    // Without an outline the letter's pair in row 1 stays as it was constructed, while the arrow
    // in row 0 is already filled.
    if (!letter) continue;
    engine::Transform2D scale = engine::identityTransform();
    scale.a = scale.d = letterHeight / kLetterTextHeight;
    engine::transformItemList(scale, letter.get());
    std::vector<float> positions(kMostLetterVertices * 3), normals(kMostLetterVertices * 3);
    std::uint32_t count = 0;
    // The letter is moved by -c along y, which is towards the eye, since y is the depth in view
    // space.
    setCharFaceTriangles(nullptr, letter.head(), {0.0f, -c, 0.0f}, false, positions.data(), normals.data(),
                         kMostLetterVertices, &count);
    if (count == 0) continue;
    std::vector<RenderVertex> glyph(count);
    std::vector<std::uint16_t> order(count);
    for (std::uint32_t k = 0; k < count; ++k) {
      const float* p = &positions[k * 3];
      const float* n = &normals[k * 3];
      // Scene (x, y, z) becomes (x, z, -y) for positions and normals alike; the texture
      // coordinates are not used and stay zero.
      glyph[k] = RenderVertex{p[0], p[2], -p[1], n[0], n[2], -n[1], 0.0f, 0.0f};
      order[k] = static_cast<std::uint16_t>(k);
    }
    setVertexBuffer2(&buffers->rows[1][static_cast<std::size_t>(i)], glyph.data(), order.data(), false, count, count,
                     &outOfMemory);
  }
  // One failed buffer drops the whole set, so the scene has either all the meshes or none.
  // axisBuffers stays null here, and the next draw tries again.
  if (outOfMemory) {
    for (auto& row : buffers->rows)
      for (VertexBufferPair& pair : row) freeVertexBufferPair(state, &pair);
    delete buffers;
    scene.renderOutOfMemory = 1;
    return false;
  }
  scene.axisBuffers = buffers;
  return true;
}

// Takes a view-space point (x to the right, y away from the eye, z up) back to the scene through
// the inverse of the camera's view frame.
engine::Point3D toScene(const engine::Camera& camera, const engine::Point3D& inView) {
  engine::Point3D world;
  engine::inverseTransformPoint3D(inView, camera.viewFrame, &world);
  return world;
}

}  // namespace

AxisIndicatorPlace axisIndicatorPlace(const engine::Camera& camera) {
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  float c = camera.distance;
  const float b = 0.45f * c;
  // In perspective the visible height depends on the depth, so it must be measured at the depth b
  // where the indicator stands. A distance of 1000 gives c = b = 450.
  if (camera.perspectiveOn != 0) c = b;
  const float v = 2.0f * c * std::tan(camera.fieldOfView / 2.0f);
  // Large views get a larger indicator: 1280 x 720 adds up to 2000 and keeps 30 pixels, 1920 x
  // 1080 adds up to 3000 and gives k = 1.25, or 37.5 pixels.
  const float k = width + height < 2401 ? 1.0f : static_cast<float>(width + height) / 2400.0f;
  AxisIndicatorPlace place;
  place.size = v / static_cast<float>(height) * 30.0f * k;
  place.depth = b;
  const float o = place.size;
  // The view's lower left corner is at minus half the visible width and height; the origin stands
  // 1.31 and 1.26 arrow sizes in from it, about 39 and 38 pixels at a size of 30.
  place.origin = toScene(camera, {-(v * static_cast<float>(width) / static_cast<float>(height)) / 2.0f + 1.31f * o, b,
                                  -v / 2.0f + 1.26f * o});
  place.letterHeight = 0.9f * 0.38f * o;
  return place;
}

bool drawAxisIndicator(RenderState& state, engine::EngineContext* workspace, const engine::Camera& viewCamera) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return false;
  // A copy stands for the camera of this draw: the view's stays as it was.
  engine::Camera camera = viewCamera;
  // Only a perspective camera can be wide; a parallel one keeps its own projection whatever its
  // field of view.
  const bool wide = camera.perspectiveOn != 0 && camera.fieldOfView > kAxisWideFieldOfView;
  AxisIndicatorPlace place;
  if (wide) {
    camera.fieldOfView = kAxisWideFieldOfView;
    // The new field of view and distance are set before the eye and then the matrix are worked out
    // again, because toScene, projectToScreen and the letters' turn below all use this copy.
    camera.distance = kAxisWideDistance;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    int width = 0, height = 0;
    cameraViewport(camera, &width, &height);
    const float v = 2.0f * kAxisWideDepth * std::tan(camera.fieldOfView / 2.0f);
    const float k = width + height < 2401 ? 1.0f : static_cast<float>(width + height) / 2400.0f;
    place.size = v / static_cast<float>(height) * 30.0f * k;
    place.depth = kAxisWideDepth;
    const float o = place.size;
    place.origin = toScene(camera, {-(v * static_cast<float>(width) / static_cast<float>(height)) / 2.0f + 1.31f * o,
                                    kAxisWideDepth, -v / 2.0f + 1.26f * o});
    place.letterHeight = 0.9f * 0.38f * o;
  } else {
    place = axisIndicatorPlace(camera);
  }
  // Written as a negated comparison so that a height that is not a number is refused too. As the
  // height is 0.342 of the size, the limit is reached at a size of about 0.175. The early returns
  // come before the first change of drawing state.
  if (!(place.letterHeight >= kLeastAxisLetterHeight)) return false;
  // The letters must come first: makeAxisMeshes reads the three entries of axisItemLists without
  // checking that the array exists.
  if (!makeAxisLetters(state, workspace)) return false;
  if (!scene->axisBuffers && !makeAxisMeshes(state, *scene, place.size, place.letterHeight)) return false;
  const AxisIndicatorBuffers& buffers = *scene->axisBuffers;
  // Meshes made at size 10 and drawn at size 15 are scaled by 1.5, so zooming does not rebuild
  // them.
  const float scale = buffers.size > 0.0f ? place.size / buffers.size : 1.0f;

  pal::setMatrixMode(false);
  pal::loadIdentity();
  pal::enableDepthTest(true);
  pal::enableTexturing(false);
  pal::enableLighting(false);
  pal::enableColorMaterial(false);
  pal::enableCullFace(false);  // the letters are seen from either side
  pal::enableVertexArray(true);
  pal::enableNormalArray(true);
  pal::enableTexCoordArray(false);
  if (wide) {
    int width = 0, height = 0;
    cameraViewport(camera, &width, &height);
    // The view's projection is saved here and taken back at the end under the same wide condition;
    // the two must stay paired or the matrix stack goes out of balance.
    pal::setMatrixMode(true);
    pal::pushMatrix();
    pal::loadIdentity();
    pal::setPerspective(camera.fieldOfView * kDegreesPerRadian, static_cast<double>(width) / height, 100.0, 4090.0);
    const float eye[3] = {camera.eye.x, camera.eye.y, camera.eye.z};
    pal::rotateProjection(camera.roll * kDegreesPerRadian, camera.elevation * kDegreesPerRadian,
                          camera.azimuth * kDegreesPerRadian, eye);
    pal::setMatrixMode(false);
  }
  // The letters face the eye: the camera's view-to-scene turn.
  engine::Frame3D facing;
  engine::invertTransform3D(camera.viewFrame, &facing);
  // Only the turn is wanted here; each letter gets its own translation in the loop.
  facing.translation = {};
  for (int i = 0; i < 3; ++i) {
    pal::setColor(kColours[i][0], kColours[i][1], kColours[i][2]);
    engine::Frame3D arrow;
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col)
        arrow.rotation[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] = r == col ? scale : 0.0f;
    arrow.translation = place.origin;
    loadFrameMatrix(arrow);
    drawVertexBuffer(buffers.rows[0][static_cast<std::size_t>(i)], false);
    // Six pixels beyond the tip, never farther than six arrow lengths.
    float ox = 0, oy = 0, tx = 0, ty = 0;
    (void)projectToScreen(camera, nullptr, place.origin, &ox, &oy);
    (void)projectToScreen(camera, nullptr, place.origin + kAxes[i] * place.size, &tx, &ty);
    const float p = engine::hypotLength(engine::Point2D{tx, ty} - engine::Point2D{ox, oy});
    // The factor is in arrow lengths: an arrow seen 30 pixels long gives 36 / 30 = 1.2. One
    // pointing nearly at the eye would give a huge factor, so it is capped at 6, which takes
    // effect below 1.2 pixels; a length of about zero skips the division.
    const float along = p < engine::kPointTolerance ? 6.0f : std::min(6.0f, (p + 6.0f) / p);
    engine::Frame3D letter = facing;
    for (auto& row : letter.rotation)
      for (float& value : row) value *= scale;
    letter.translation = place.origin + kAxes[i] * (along * place.size);
    loadFrameMatrix(letter);
    drawVertexBuffer(buffers.rows[1][static_cast<std::size_t>(i)], false);
  }
  // Culling goes back on and the arrays off. Lighting, texturing and colour material stay off, so
  // code that draws next and needs them has to turn them on.
  pal::loadIdentity();
  pal::enableDepthTest(true);
  pal::enableCullFace(true);
  pal::enableVertexArray(false);
  pal::enableNormalArray(false);
  pal::enableTexCoordArray(false);
  if (wide) {
    pal::setMatrixMode(true);
    pal::popMatrix();
    pal::setMatrixMode(false);
  }
  return true;
}

}  // namespace render
