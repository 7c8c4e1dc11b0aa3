/*
 * Gathers what a frame needs to draw the designs and compiles faces into OpenGL display lists.
 * makeDisplayLists goes through solid models, designs and bend entries in that order, and each
 * face must have its display node before its list can be compiled. For a design drawn neither as a
 * carton nor through edge buffers, makeFaceDisplayList picks the pictures, puts missing textures
 * in the node and records three drawPass calls in one list. A ListPass carries the settings shared
 * by those passes down to drawBand and drawSide. The node holds the list name and the textures
 * until releaseFaceDisplayList gives them up.
 */
#include "render/designs/face_display_lists.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/boxes.h"
#include "fold/board/board_profile.h"
#include "fold/hardware/bend_state.h"
#include "fold/mesh/edge_strips.h"
#include "fold/mesh/face_display.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_services.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/fold_utilities.h"
#include "pal/gl/gl_buffers.h"
#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_state.h"
#include "render/designs/bend_buffers.h"
#include "render/designs/carton_buffers.h"
#include "render/designs/design_buffers.h"
#include "render/designs/edge_pass.h"
#include "render/lights/materials.h"
#include "render/pictures/face_pictures.h"
#include "render/pictures/side_pictures.h"
#include "render/solids/solid_buffers.h"
#include "render/state/render_state.h"
#include "render/textures/board_pictures.h"
#include "render/textures/texture_coords.h"
#include "render/textures/texture_makers.h"
#include "render/textures/textures.h"
#include "view3d/camera/workspace_view.h"
#include "view3d/picking/view_selection.h"

namespace render {

namespace {

// The dragged design's caliper while its faces are made: at least 2.1
// pixels at the camera's target; its own caliper is put back afterwards.
class DraggedCaliper {
 public:
  // The caliper is saved before either early exit, so the destructor can write it back for every
  // design, dragged or not. The camera gives units per pixel and draggedCaliper wants the
  // reciprocal: at 0.5 units per pixel it gets 2 pixels per unit and raises a caliper of 0.4 to
  // 1.05.
  DraggedCaliper(const fold::Scene3D& scene, const engine::Camera* camera, fold::SceneDesign* design)
      : design_(design), caliper_(design->caliper) {
    if (design != scene.draggedDesign || !camera) return;
    const float units = unitsPerPixel(*camera);
    if (units > 0.0f) design->caliper = draggedCaliper(design->caliper, 1.0f / units);
  }
  ~DraggedCaliper() { design_->caliper = caliper_; }
  // A copy would restore the caliper a second time, possibly after someone had changed it on
  // purpose.
  DraggedCaliper(const DraggedCaliper&) = delete;
  DraggedCaliper& operator=(const DraggedCaliper&) = delete;

 private:
  fold::SceneDesign* design_;
  float caliper_;
};

// Places in the node's texture array, which do not follow the pass numbers: pass 1 uses slot 2,
// pass 2 slot 0 and pass 3 slot 1.
constexpr int kPrintSlot = 0;
constexpr int kBackSlot = 1;
constexpr int kCorrugationSlot = 2;
constexpr float kAnisotropy = 8.0f;

bool isHidden(const fold::SceneDesign* design) { return design->state[fold::kStateHidden] != 0; }

// Scales the three colour bytes one by one, clamps each to 0..255 and cuts off the fraction; the
// top byte is dropped. 0xFF00FF at 0.3 gives 76 for each full byte, so 0x4C004C.
std::uint32_t scaledColour(std::uint32_t colour, float f) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const float c = static_cast<float>((colour >> shift) & 0xFF) * f;
    out |= static_cast<std::uint32_t>(std::clamp(c, 0.0f, 255.0f)) << shift;
  }
  return out;
}

// A plain material of one colour: ambient 0.3 of it, no shine.
fold::MaterialColours plainMaterial(std::uint32_t colour) {
  fold::MaterialColours m;
  m.baseColour = colour;
  m.shadedColour = scaledColour(colour, 0.3f);
  return m;
}

// The picture's placement box as the texture space of a pass.
struct TextureSpace {
  // The defaults form a unit square, so a pass without a picture still has a width and height that
  // can be divided by.
  float xmin = 0.0f, xmax = 1.0f, ymax = 1.0f, width = 1.0f, height = 1.0f;
};
TextureSpace spaceOf(const engine::ImageItem* picture) {
  TextureSpace space;
  if (!picture) return space;
  const engine::BoundingBox box = pictureBox(*picture);
  space.xmin = box.xmin;
  space.xmax = box.xmax;
  space.ymax = box.ymax;
  space.width = box.xmax - box.xmin;
  space.height = box.ymax - box.ymin;
  // drawSide divides by these sizes. The negated test replaces a zero width and also one that is
  // not a number, which a plain comparison with zero would let through.
  if (!(std::fabs(space.width) > 0.0f)) space.width = 1.0f;
  if (!(std::fabs(space.height) > 0.0f)) space.height = 1.0f;
  return space;
}

// This is a quarter turn about the x axis, not a mirroring, so triangles keep their winding.
// Normals must go through the same turn, or the lighting would no longer match the surfaces.
void glVertex(const float* v) { pal::addVertex(v[0], v[2], -v[1]); }
void glNormal(float x, float y, float z) { pal::setNormal(x, z, -y); }

// What one compilation works with.
struct ListPass {
  // References into the caller's data, so a ListPass must not outlive the makeFaceDisplayList call
  // that fills it.
  fold::Scene3D& scene;
  fold::SceneDesign* design;
  const fold::FaceDisplayNode& node;
  const fold::FaceTessellation& t;
  bool perVertexNormals = false;
  float alpha = 1.0f;
  std::uint32_t highlightColour = kCurvedFaceColour;
  bool purpleEdges = false;  // the highlighted design in highlight mode 1
};

void applyStripMaterial(const ListPass& p, int kind, bool textured, bool purple) {
  fold::MaterialColours m;
  // The first case that fits wins: purple edges, then highlight modes 1 and 3, then any other
  // highlight, and only then the design's own materials. The wire mode therefore has no influence
  // on a highlighted face.
  if (purple) {
    m = plainMaterial(kHighlightedEdgeColour);
  } else if (p.node.highlightMode == 1) {
    m = plainMaterial(kSelectedFaceColour);
  } else if (p.node.highlightMode == 3) {
    m = plainMaterial(kCurrentCurvedFaceColour);
  } else if (p.node.highlightMode != 0) {
    m = plainMaterial(p.highlightColour);
  } else {
    m = kind == fold::kTopTriangle ? p.design->outsideMaterial : p.design->insideMaterial;
    if (textured) greyMaterialColours(&m);
    const bool band = kind >= fold::kEdgeQuad;
    // Above wire mode 2 the shaded colour is lightened, except on textured edge bands, which keep
    // theirs. Mode 4 takes white; otherwise each byte is averaged with 255, so 0x40 becomes (64 +
    // 255) / 2 = 159, or 0x9F.
    if (p.scene.wireMode > 2 && !(band && textured)) {
      if (p.scene.wireMode == 4) {
        m.shadedColour = 0xFFFFFF;
      } else {
        std::uint32_t ambient = 0;
        for (int shift = 0; shift < 24; shift += 8)
          ambient |= ((((m.baseColour >> shift) & 0xFF) + 255) / 2) << shift;
        m.shadedColour = ambient;
      }
    }
  }
  applyMaterial(m, p.alpha);
}

// One edge band: a polygon of its 3 or 4 vertices.
void drawBand(const ListPass& p, int kind, const std::int32_t* index, std::int32_t count, bool textured) {
  const float* v = p.node.vertices;
  const auto at = [v](std::int32_t i) { return v + 3 * i; };
  // Writes the unscaled cross product of a triangle's two sides from corner a and returns its
  // length, which is twice the triangle's area and 0 when the corners lie on one line.
  const auto cross = [&](std::int32_t a, std::int32_t b, std::int32_t c, float out[3]) {
    const float* pa = at(a);
    const float* pb = at(b);
    const float* pc = at(c);
    const float u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const float w[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    out[0] = u[1] * w[2] - u[2] * w[1];
    out[1] = u[2] * w[0] - u[0] * w[2];
    out[2] = u[0] * w[1] - u[1] * w[0];
    return std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  };
  float normal[3] = {0, 0, 1};
  float length = cross(index[0], index[1], index[2], normal);
  // A band can have two corners in the same place, which makes its first triangle empty. The
  // triangle of the first two corners and the last one is tried too, and the larger one supplies
  // the normal.
  if (count > 3) {
    float other[3];
    const float otherLength = cross(index[0], index[1], index[count - 1], other);
    if (otherLength > length) {
      std::copy(other, other + 3, normal);
      length = otherLength;
    }
  }
  // A band without area sends no normal, which avoids a division by zero; the normal set before it
  // stays in force.
  if (length > 0.0f) glNormal(normal[0] / length, normal[1] / length, normal[2] / length);
  float s0 = 0.0f, s1 = 0.0f, ta = 1.0f, tb = 0.0f;
  if (textured) {
    fold::edgeTextureSpan(p.design, &p.t, kind, index[0], index[1], false, &s0, &s1);
    const float K = p.design->caliper;
    // A bend band shows only a slice of the corrugation picture's height. V is the band's own
    // height between its second and third corners, and r is what it leaves of the caliper K. With
    // K = 3 and V = 2, r is 1: an upward bend runs from 1/3 to 1, the other kind from 2/3 to 0.
    if (kind != fold::kEdgeQuad && K > 0.0f && count > 2) {
      const float* b = at(index[1]);
      const float* c = at(index[2]);
      const float V = std::sqrt((c[0] - b[0]) * (c[0] - b[0]) + (c[1] - b[1]) * (c[1] - b[1]) +
                                (c[2] - b[2]) * (c[2] - b[2]));
      // Keeps r from vanishing or going negative when the band is almost as high as the caliper or
      // higher. With K = 2 and V = 1.9 the difference of 0.1 is under 0.3, so r becomes 0.1 x 2 =
      // 0.2.
      const float r = K - V < 0.3f ? std::min(0.1f * K, 0.3f) : K - V;
      if (kind == fold::kBendQuadUp) {
        ta = r / K;
        tb = 1.0f;
      } else {
        ta = 1.0f - r / K;
        tb = 0.0f;
      }
    }
  }
  // Corners 0 and 1 lie on one long side and share ta, corners 2 and 3 on the other and share tb.
  // A triangle uses the first three entries, and the cap at 3 below keeps the index inside the
  // arrays.
  const float s[4] = {s0, s1, s1, s0};
  const float tt[4] = {ta, ta, tb, tb};
  pal::beginPolygon();
  for (std::int32_t k = 0; k < count; ++k) {
    if (textured) pal::setTexCoord(s[std::min<std::int32_t>(k, 3)], tt[std::min<std::int32_t>(k, 3)]);
    glVertex(at(index[k]));
  }
  pal::endPrimitive();
}

// The triangles of one side.
void drawSide(const ListPass& p, int kind, const std::int32_t* index, std::int32_t count, bool textured,
              const TextureSpace& space) {
  const std::int32_t n = p.t.pointsPerLayer;
  const bool back = kind == fold::kBottomTriangle;
  // With no more vertices than one layer has points, both sides use the same vertices and the same
  // stored normals. The back side then has to turn those normals round to face the other way.
  const bool sharedVertices = p.t.vertexCount <= n;
  pal::beginTriangles();
  if (!p.perVertexNormals) glNormal(0.0f, 0.0f, back ? 1.0f : -1.0f);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t i = index[k];
    if (textured && n > 0) {
      // Texture coordinates come from the flat points, not from the folded vertices. The points
      // cover one layer only, so the remainder leads a vertex of a further layer back to its flat
      // point; n must be above 0 for that.
      const engine::Point2D& q = p.t.points[i % n];
      // The two sides run in opposite directions across the picture. With a box from x = 10 to 30,
      // a point at x = 15 gets s = 0.25 on the back and 0.75 on the print side.
      const float s = back ? (q.x - space.xmin) / space.width : (space.xmax - q.x) / space.width;
      pal::setTexCoord(s, (space.ymax - q.y) / space.height);
    }
    if (p.perVertexNormals) {
      const float* nv = p.node.normals + 3 * i;
      const float f = back && sharedVertices ? -1.0f : 1.0f;
      glNormal(f * nv[0], f * nv[1], f * nv[2]);
    }
    glVertex(p.node.vertices + 3 * i);
  }
  pal::endPrimitive();
}

// Lets makeDisplayLists skip the texture work for a model in which no mesh has both vertices and
// an image.
bool hasPrintedMesh(const fold::SolidModel& model) {
  for (const fold::Mesh* mesh = model.meshes; mesh; mesh = mesh->nextMesh)
    if (mesh->vertexCount > 0 && mesh->vertices && mesh->image) return true;
  return false;
}

bool bandKind(std::int32_t kind) {
  return kind == fold::kEdgeQuad || kind == fold::kBendQuadUp || kind == fold::kBendQuadDown;
}

void drawPass(const ListPass& p, int pass, const engine::ImageItem* picture, Texture* texture, bool textured) {
  const bool purple = pass == 1 && p.purpleEdges;
  bool texturing = textured && !purple;
  // The purple edges are drawn with culling off, so they show from both sides. The change is
  // recorded in the list, so it must be undone at the end of the pass or the two side passes would
  // run without culling.
  if (purple) pal::enableCullFace(false);
  if (texturing && texture && texture->name != 0 && pal::setTexture(texture->name) == pal::GL_STATUS_SUCCESS) {
    pal::setTextureFilter(p.scene.filterMode ? 2 : 1, kAnisotropy);
  } else {
    pal::enableTexturing(false);
  }
  const TextureSpace space = spaceOf(picture);
  for (std::int32_t s = 0; s < p.t.primitiveCount; ++s) {
    const std::int32_t kind = p.t.primitives[s].kind;
    const bool wanted = pass == 1 ? bandKind(kind) : pass == 2 ? kind == fold::kTopTriangle : kind == fold::kBottomTriangle;
    if (!wanted) continue;
    const std::int32_t first = p.t.primitives[s].firstIndex;
    // A strip ends where the next one begins, so the primitive array needs one more entry after
    // the last strip to close it.
    const std::int32_t count = p.t.primitives[s + 1].firstIndex - first;
    // drawBand reads the first three indices without checking, so shorter strips must be dropped
    // here.
    if (count < 3) continue;
    applyStripMaterial(p, kind, texturing, purple);
    if (pass == 1)
      drawBand(p, kind, p.t.indices + first, count, texturing);
    else
      drawSide(p, kind, p.t.indices + first, count, texturing, space);
  }
  if (purple) pal::enableCullFace(true);
}

}  // namespace

bool bendSelectionHasHardware(const fold::Scene3D& scene) { return fold::hasHardwareModels(scene); }

void makeFaceDisplayList(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                         const engine::Camera* camera, int drawTarget, fold::SceneDesign* design, fold::Face* face) {
  // Leaving early does not touch the node's list name. A face whose name is still 0 is tried again
  // at the next makeDisplayLists.
  if (!design || !face || !face->displayNode || !face->displayNode->tessellation ||
      !face->displayNode->vertices)
    return;
  fold::FaceDisplayNode& node = *face->displayNode;
  const fold::FaceTessellation& t = *node.tessellation;
  if (!t.primitives || !t.indices) return;
  fold::SceneDesign* source = design->sourceDesign ? design->sourceDesign : design;
  fold::Face* sourceFace = fold::findSourceFace(design, face);
  // A face with no counterpart in the source design supplies its own pictures.
  if (!sourceFace) sourceFace = face;
  const bool hidden = isHidden(design);
  const bool highlighted = node.highlightMode != 0;

  // The pictures of the passes.
  const engine::ImageItem* print = nullptr;
  const engine::ImageItem* backPrint = nullptr;
  // Holds only the plain-colour pictures made during this call, so that the end of the function
  // can tell them from the pictures that belong to faces.
  engine::ImageItem* colourPictures[2] = {nullptr, nullptr};
  if (texturesShown(scene) && !highlighted && !hidden) {
    print = makeFaceImage(workspace, nullptr, source, sourceFace, drawTarget, scene.textureQuality, true);
    backPrint = sourceFace->backPrintImage;
    if (scene.wireMode == 3) {
      if (!print) print = colourPictures[0] = makeColorImage(design->outsideMaterial.baseColour);
      if (!backPrint) backPrint = colourPictures[1] = makeColorImage(design->insideMaterial.baseColour);
    }
  }
  const engine::ImageItem* corrugation = nullptr;
  if (fold::boardHasFlutes(source) || findBoardImage(workspace, source, kEdgeBoardPicture))
    corrugation = makeCorrugationImage(workspace, &scene, drawTarget, source);

  ListPass p{scene, design, node, t};
  p.perVertexNormals = node.normals != nullptr;
  // The order of these lines sets the priority. A transparency of 40 gives 0.6, and 0.3 when
  // halved on screen; a highlight then overrides that with 1, and a hidden design overrides all of
  // it with 0.1.
  p.alpha = 1.0f - design->transparency / 100.0f;
  if (drawTarget == 1 && ((camera && camera->transparencyMode) || scene.highlightSelection)) p.alpha /= 2.0f;
  if (highlighted) p.alpha = 1.0f;
  if (hidden) p.alpha = 0.1f;
  p.highlightColour = bendSelectionHasHardware(scene) ? kHardwareBendColour : kCurvedFaceColour;
  p.purpleEdges = scene.highlightSelection && node.highlightMode == 1;

  // Textures missing in the node.
  if (print && !node.textures[kPrintSlot])
    node.textures[kPrintSlot] = makeTexture(&scene, print, drawTarget, design->outsideTextureValue, false);
  if (backPrint && !node.textures[kBackSlot])
    node.textures[kBackSlot] = makeTexture(&scene, backPrint, drawTarget, design->insideTextureValue, false);
  if (corrugation && !node.textures[kCorrugationSlot])
    node.textures[kCorrugationSlot] = makeTexture(&scene, corrugation, drawTarget, -1.0f, false);

  const bool graphics = !highlighted && !hidden && scene.graphicsMode > 0;
  // Textures have to be ready before the list is opened, because drawPass reads their names while
  // recording. The names are compiled in, so a node whose texture is replaced needs its list
  // compiled again.
  node.displayList = pal::beginList();
  drawPass(p, 1, corrugation, node.textures[kCorrugationSlot], graphics && corrugation);
  drawPass(p, 2, print, node.textures[kPrintSlot], graphics && print && scene.wireMode < 4);
  drawPass(p, 3, backPrint, node.textures[kBackSlot], graphics && backPrint && scene.wireMode < 4);
  // Leaves texturing off when the list has run, so whatever is drawn next does not pick up the
  // last side's picture.
  pal::enableTexturing(false);
  pal::endList();
  for (engine::ImageItem*& picture : colourPictures)
    if (picture) engine::freeImageItemAndData(picture);
  (void)state;
}

bool isDrawnAsCarton(engine::EngineContext* workspace, const fold::Scene3D& scene, const engine::Camera* camera,
                     fold::SceneDesign* design) {
  if (!design || !design->facesPlaced || isHidden(design) || scene.makingEdgesBitmap) return false;
  if (camera && camera->transparencyMode) return false;
  // A selected design shows its highlight face by face.
  if (fold::showsSelectionHighlight(design)) return false;
  if (!(design->transparency < 0.1f)) return false;
  // A design the bend panel works on shows its bends face by face.
  for (const fold::BendSelectionEntry* e = scene.bendSelection; e; e = e->next)
    if (e->design == design) return false;
  int faces = 0;
  // Counts the faces for the single-face test below and gives up at the first curved one.
  for (const fold::Face* face = design->faces; face; face = face->nextFace, ++faces)
    if (face->curveData && face->curved) return false;
  if (!texturesShown(scene) || scene.textureQuality <= 1 || faces <= 1) return true;
  fold::SceneDesign* source = design->sourceDesign ? design->sourceDesign : design;
  engine::ImageItem* picture = nullptr;
  const fold::Face* largest = findSidePrintPicture(workspace, source, 0, &picture);
  // Without a usable print picture there is no detail to lose in a shared carton texture, so the
  // design may be a carton.
  if (!largest || !picture || !picture->pixels || picture->pixels->width <= 0) return true;
  engine::BoundingBox faceBox;
  engine::itemListBox(largest->outline, &faceBox);
  engine::BoundingBox designBox;
  fold::designFacesBox(source, &designBox);
  // Units covered by one picture pixel. A face 400 wide with a 2,000 pixel picture gives 0.2. For
  // a design 1,000 long the limit is 0.39 at quality 2, so it is drawn face by face; at quality 3,
  // with 4,096 pixels, the limit is 0.195 and the carton is allowed.
  const float pixel = (faceBox.xmax - faceBox.xmin) / static_cast<float>(picture->pixels->width);
  const float larger = std::max(designBox.xmax - designBox.xmin, designBox.ymax - designBox.ymin);
  const float side = static_cast<float>(std::min(scene.textureQuality > 2 ? 4096 : 2048, pal::getMaxTexture()));
  return pixel > 0.8f * larger / side;
}

float draggedCaliper(float caliper, float pixelsPerUnit) {
  // A scale of zero or less cannot be divided by, and a caliper that is already thick enough stays
  // as it is. At 3 pixels per unit, 0.5 covers 1.5 pixels and becomes 0.7.
  if (pixelsPerUnit <= 0.0f || caliper * pixelsPerUnit >= kLeastDraggedPixels) return caliper;
  return kLeastDraggedPixels / pixelsPerUnit;
}

void makeDisplayLists(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                      const engine::Camera* camera, int drawTarget) {
  // Failure is seen as a change from the value on entry, so a flag left standing from an earlier
  // pass does not stop this one by itself.
  const std::uint8_t failure = scene.renderOutOfMemory;
  const auto failed = [&] { return scene.renderOutOfMemory != failure; };
  for (fold::SolidModel* model = scene.models; model && !failed(); model = model->nextModel) {
    // A model that already has its parts can only lack textures, while one without parts gets them
    // made here.
    if (model->partBuffers) {
      if (scene.graphicsMode && texturesShown(scene) && solidModelInUse(scene, model) && hasPrintedMesh(*model))
        makeSolidTextures(scene, model);
    } else {
      (void)makeSolidVertexBuffers(state, scene, camera, 0, model);
    }
  }
  for (fold::SolidModel* model = scene.hardwareModels; model && !failed(); model = model->nextModel)
    if (!model->partBuffers) (void)makeSolidVertexBuffers(state, scene, camera, 0, model);
  fold::FaceNodeOptions options;
  options.showThickness = scene.thickMode > 0;
  options.display = &fold::displayServicesOf(&scene);
  const int edgePass = edgePassMode(scene);
  for (fold::SceneDesign* design = scene.designs; design && !failed(); design = design->nextDesign) {
    if (!design->faces) continue;
    // Lives for one turn of the loop, so the thicker caliper applies to the nodes, carton and
    // lists of this design, and a continue restores it as well.
    const DraggedCaliper caliper(scene, camera, design);
    options.highlight = fold::showsSelectionHighlight(design) ? 1 : 0;
    for (fold::Face* face = design->faces; face; face = face->nextFace) {
      // A face whose selection highlight no longer matches the design's
      // selection gets a node of the right kind (curved-face marks stay).
      if (face->displayNode && face->displayNode->referenceCount > 0 && face->displayNode->highlightMode <= 1 &&
          face->displayNode->highlightMode != options.highlight)
        (void)fold::releaseFaceDisplayNode(workspace, design, face);
      // Serves faces that had no node as well as those the release above has just left without
      // one. It runs before the hidden test, so designs that are not drawn get their nodes too.
      if (!face->displayNode) fold::getFaceDisplayNode(scene.designs, design, face, options);
    }
    if (isHidden(design) && !isHiddenDesignDrawn(scene, design)) continue;
    // A carton that cannot be made (too many vertices, no memory) is drawn
    // face by face; what it made stays for the next frame.
    design->drawnAsCarton = isDrawnAsCarton(workspace, scene, camera, design) &&
                                    makeCartonVertexBuffers(state, workspace, scene, drawTarget, design)
                                ? 1
                                : 0;
    if (design->drawnAsCarton) {
      // Drawn from its carton buffers.
    } else if (edgePass == kAlternativeEdgePass) {
      makeFaceEdgeVertexBuffers(state, scene, design);
    } else {
      for (fold::Face* face = design->faces; face && !failed(); face = face->nextFace)
        if (face->displayNode && face->displayNode->displayList == 0)
          makeFaceDisplayList(state, workspace, scene, camera, drawTarget, design, face);
    }
    // A source whose own direction is still 0 changes nothing here, and the design asks again on
    // the next pass.
    const fold::SceneDesign* source = design->sourceDesign;
    if (!design->fluteName.empty() && design->fluteDirection == 0 && source && source != design)
      design->fluteDirection = source->fluteDirection;
  }
  for (fold::BendSelectionEntry* entry = scene.bendSelection; entry && !failed(); entry = entry->next)
    makeBendVertexBuffer(state, scene, entry);
}

void releaseFaceDisplayList(RenderState& state, fold::FaceDisplayNode* node) {
  if (!node) return;
  if (node->displayList != 0) {
    // List names belong to an OpenGL context, so the right one must be current before deletion.
    // The name is cleared in either case, which keeps it from being deleted twice and marks the
    // face as needing a new list.
    makeRenderContextCurrent(state);
    if (renderContextIsCurrent()) pal::deleteList(node->displayList);
    node->displayList = 0;
  }
  // Runs even when the node has no list, since textures can be present without one.
  for (Texture*& texture : node->textures) freeTexture(state, &texture);
}

}  // namespace render
