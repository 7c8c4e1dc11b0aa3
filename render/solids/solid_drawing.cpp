/*
 * Draws a design's model from its stored parts, or its mesh polygons as line loops. drawSolid maps
 * the caller's mode once, orders the parts and passes them to drawSolidTriangles, which picks
 * material and texture and draws the buffer pairs. More opaque parts go first, so that see-through
 * ones blend over what is already drawn. The wire frame reads the meshes directly and works
 * without parts. freeSolidDisplayData also serves the builder, which calls it before making new
 * parts.
 */
#include "render/solids/solid_drawing.h"

#include <new>

#include "engine/base/colour_model.h"
#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "pal/gl/gl_buffers.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/solid_parts.h"
#include "render/lights/materials.h"
#include "render/solids/colour_lists.h"
#include "render/textures/texture_makers.h"
#include "render/textures/textures.h"
#include "view3d/camera/projection.h"

namespace render {

namespace {

constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kPaleYellow = 0xFFFF7F;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGhostGrey = 0xBFBFBF;
constexpr std::uint32_t kWhiteWire = 0xC8C8C8;
constexpr int kNearestFilter = 1;
constexpr int kLinearFilter = 2;
constexpr float kAnisotropy = 8.0f;

// Whether print textures apply to solids now.
bool texturesApply(const fold::Scene3D& scene) {
  return texturesShown(scene);
}

fold::MaterialColours highlightMaterial(std::uint32_t colour) {
  fold::MaterialColours m;
  m.baseColour = colour;
  m.shadedColour = engine::scaleColorref(colour, 0.3);
  return m;
}

// The material of a part in a mode; false for mode 2 (the material in
// place stays). *highlighted tells the 0xFF00FF highlight of modes 1 and 4.
bool partMaterial(const VertexBufferList& part, int mode, bool white, bool transparentCamera,
                  fold::MaterialColours* material, float* opacity, bool* highlighted) {
  *highlighted = false;
  // The order of the tests matters: white wins over the camera's transparency, and both win over
  // the mode, so neither case reports a highlight.
  if (white) {
    *material = fold::MaterialColours{};
    material->baseColour = material->shadedColour = material->highlightColour = material->fourthColour = kWhite;
    *opacity = 1.0f;
    return true;
  }
  if (transparentCamera) {
    *material = part.colours;
    *opacity = part.opacity * 0.5f;
    return true;
  }
  switch (mode) {
    case 0:
      *material = part.colours;
      *opacity = part.opacity;
      return true;
    case 3:
      *material = part.colours;
      *opacity = 0.1f;
      return true;
    case 1:
      if (!part.selected) {
        *material = part.colours;
        *opacity = part.opacity;
        return true;
      }
      [[fallthrough]];
    case 4:
      *material = highlightMaterial(kMagenta);
      *opacity = 1.0f;
      *highlighted = true;
      return true;
    case 5:
      *material = highlightMaterial(kPaleYellow);
      *opacity = 1.0f;
      return true;
    case 7:
      *material = highlightMaterial(kMagenta);
      *opacity = 0.4f;
      return true;
    case 2:
      return false;
    default:  // 6 and above 7 (and anything below 0)
      *material = highlightMaterial(kRed);
      *opacity = 0.8f;
      return true;
  }
}

// A result is not mapped again: 2 becomes 1 and stays 1. A caller's 3 or 4 does not keep its part
// meaning; for a ghosted design 0, 3 and 4 all give 3, which is drawn at opacity 0.1.
int mappedMode(int mode, bool ghosted) {
  if (mode == 2) return 1;
  if (mode == 1) return 4;
  if (mode == 0 || mode == 3 || mode == 4) return ghosted ? 3 : 0;
  return mode;
}

}  // namespace

std::vector<std::int32_t> solidDrawingOrder(const VertexBufferList* parts, std::int32_t count) {
  std::vector<std::int32_t> order;
  for (std::int32_t i = 0; i < count; ++i) order.push_back(i);
  // Equal parts may change places: opacities 0.5, 0.5, 1.0 give the order 2, 1, 0. Writing the
  // bound as i + 1 keeps an empty list from wrapping below zero.
  for (size_t i = 0; i + 1 < order.size(); ++i)
    for (size_t j = i + 1; j < order.size(); ++j)
      if (parts[order[j]].opacity > parts[order[i]].opacity) std::swap(order[i], order[j]);
  return order;
}

void drawSolid(RenderState& state, fold::Scene3D& scene, const engine::Camera* camera, const fold::SceneDesign* design,
               int mode, const Texture* selectionTexture) {
  const fold::SolidModel* model = design ? fold::getDesignModel(design) : nullptr;
  if (!model || !model->partBuffers) return;
  const bool white = scene.makingEdgesBitmap != 0;
  const int drawMode = mappedMode(mode, design->ghosted != 0);
  std::vector<std::int32_t> order;
  try {
    order = solidDrawingOrder(model->partBuffers, model->partBufferCount);
  } catch (const std::bad_alloc&) {
    // Without room for the order the parts are drawn as they are stored.
    for (std::int32_t i = 0; i < model->partBufferCount; ++i)
      drawSolidTriangles(state, scene, camera, &model->partBuffers[i], drawMode, white, selectionTexture);
    return;
  }
  for (std::int32_t i : order)
    drawSolidTriangles(state, scene, camera, &model->partBuffers[i], drawMode, white, selectionTexture);
}

void drawSolidTriangles(RenderState& state, fold::Scene3D& scene, const engine::Camera* camera,
                        const VertexBufferList* part, int mode, bool white, const Texture* selectionTexture) {
  if (!part) return;
  fold::MaterialColours material;
  float opacity = 1.0f;
  bool highlighted = false;
  if (partMaterial(*part, mode, white, camera && camera->transparencyMode, &material, &opacity, &highlighted))
    applyMaterial(material, opacity);
  const Texture* texture = nullptr;
  Texture* madeForThisDrawing = nullptr;
  // The first group speaks for the whole part, since the pairs of one part are made with the same
  // kind.
  if (texturesApply(scene) && part->groupCount > 0 && part->groups && part->groups[0].kind == kTexturedPair) {
    if (highlighted) {
      texture = selectionTexture;
    } else if (scene.renderOutOfMemory && part->image) {
      // While the flag is set no lasting texture is made for the part, so one is made from its
      // image for this drawing alone.
      madeForThisDrawing = makeTexture(&scene, part->image, 1, 0.0f, true);
      texture = madeForThisDrawing;
    } else {
      texture = part->texture;
    }
  }
  pal::enableVertexArrays(true);
  for (std::int32_t g = 0; g < part->groupCount; ++g) {
    const VertexBufferPair& group = part->groups[g];
    if (group.kind == kTexturedPair && texture && pal::setTexture(texture->name) == 0)
      pal::setTextureFilter(scene.filterMode ? kLinearFilter : kNearestFilter, kAnisotropy);
    else
      pal::enableTexturing(false);
    drawVertexBuffer(group, texture != nullptr);
  }
  // Freed only now because the groups above bind it; it is null unless it was made for this
  // drawing.
  freeTexture(state, &madeForThisDrawing);
  pal::enableVertexArray(false);
  pal::enableNormalArray(false);
  pal::enableTexCoordArray(false);
}

void drawWireFrameSolid(const fold::Scene3D& scene, const engine::Camera* camera, const fold::SceneDesign* design,
                        const engine::Frame3D* frame, bool selectable) {
  const fold::SolidModel* model = design ? fold::getDesignModel(design) : nullptr;
  if (!model) return;
  pal::enableTexturing(false);
  // A field of view of 40 gives 0.02 + 0.0001 = 0.0201; the constant keeps some shift even for a
  // very narrow view.
  const float offset = camera ? camera->fieldOfView * 0.0005f + 0.0001f : 0.0f;
  for (const fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    const bool picked = scene.wholeModelSelected || isSolidSelected(scene, model, mesh) > 0;
    const std::uint32_t base = mesh->material.colours.baseColour;
    std::uint32_t colour = base == kWhite ? kWhiteWire : base;
    if (selectable && scene.matePreviewOn && picked)
      colour = kMagenta;
    else if (design->ghosted)
      colour = kGhostGrey;
    // With lighting off the colour set below is shown as it is. These states and the disabled
    // texturing are not put back here, so shaded drawing that follows has to set its own.
    pal::enableColorMaterial(true);
    pal::enableLighting(false);
    pal::setColor(float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                  float((colour >> 16) & 0xFF) / 255.0f);
    for (std::int32_t p = 0; p < mesh->polygonCount; ++p) {
      pal::setLineWidth(1.0f);
      pal::beginLineLoop();
      // polygonStarts holds one entry more than there are polygons: with starts 0, 4, 7 polygon 1
      // takes indices 4 to 6. The loop closes itself, so the first corner is not repeated.
      for (std::int32_t i = mesh->polygonStarts[p]; i < mesh->polygonStarts[p + 1]; ++i) {
        const float* v = mesh->vertices + 3 * static_cast<size_t>(mesh->indices[i]);
        engine::Point3D point{v[0], v[1], v[2]};
        // Without a frame the points stay where the mesh has them and get no shift, even with a
        // camera.
        if (frame) {
          engine::transformPoint3D(point, *frame, &point);
          if (camera) point = moveTowardEye(*camera, point, offset);
        }
        // The same axis change as in the vertex buffers, so lines and faces meet: (1, 2, 3)
        // becomes (1, 3, -2).
        pal::addVertex(point.x, point.z, -point.y);
      }
      pal::endPrimitive();
    }
  }
}

void freeSolidDisplayData(RenderState& state, fold::SolidModel* model) {
  if (!model || !model->partBuffers) return;
  freeAllVertexData3(state, model->partBuffers, model->partBufferCount, true);
  delete[] model->partBuffers;
  // Clearing pointer and count makes a second call do nothing and keeps drawSolid from reading
  // freed parts.
  model->partBuffers = nullptr;
  model->partBufferCount = 0;
}

}  // namespace render
