/*
 * Draws the sorted parts of a 3D scene through OpenGL, one entry at a time. The main loop works
 * out the entry's highlight, refreshes the copy frame where needed, and hands over to the face or
 * design routine, which loads the model-view matrix and picks wire frame, hardware, bend, carton
 * or solid drawing. Both routines return true when the camera and lighting must be put back to
 * tile settings, and false when they left early. The edges picture shares this path: request 2
 * numbers face pieces through the scene's colour counter, which must move in entry order to match
 * the identity table.
 */
#include "render/designs/designs_pass.h"

#include <cmath>

#include "engine/base/colour_model.h"
#include "engine/context/camera.h"
#include "engine/images/image_release.h"
#include "fold/hardware/bend_state.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/texture_set.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/coloured_pairs.h"
#include "render/designs/bend_buffers.h"
#include "render/designs/copy_frames.h"
#include "render/designs/display_buffers.h"
#include "render/designs/face_display_lists.h"
#include "render/lights/materials.h"
#include "render/meshes/face_edge_data.h"
#include "render/solids/solid_drawing.h"
#include "render/state/gl_frames.h"
#include "render/state/render_state.h"
#include "render/textures/texture_makers.h"
#include "render/textures/textures.h"
#include "render/wireframes/wire_frames.h"

namespace render {

namespace {

constexpr std::int32_t kColourNumberWrap = 16711425;
constexpr int kOnScreen = 1;
constexpr int kToolHighlight = 7;
constexpr int kOutsideSide = 1;
constexpr int kInsideSide = 2;
constexpr int kEdgeSide = 3;
constexpr float kGlueShininess = 30.0f;
constexpr std::int16_t kPreviewCopyMode = 7;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Packs a number into a colour, lowest byte in red: 258 (0x000102) gives red 2, green 1, blue 0.
// Dividing by 255 lets an 8-bit channel hold the byte exactly; bits above the 24th are dropped.
void setColourNumber(std::int32_t number) {
  const std::uint32_t n = static_cast<std::uint32_t>(number);
  pal::setColor(float(n & 0xFF) / 255.0f, float((n >> 8) & 0xFF) / 255.0f, float((n >> 16) & 0xFF) / 255.0f);
}

// Copy modes whose copies are placed by the copy tools themselves.
bool copiesPlacedElsewhere(std::int16_t copyMode) {
  return copyMode == 3 || copyMode == 5 || copyMode >= 8;
}

// Suppression applies to the design itself only. With copy mark 2 and suppression on, copy 0 gets
// 0 while copy 1 gets 2, or 7 in the tool state.
int highlightOf(const DesignsPass& pass, const DrawEntry& entry, bool toolState, bool suppressed) {
  if (pass.renderType != kOnScreen || !entry.design->copyMark) return 0;
  if (suppressed && entry.copyNumber == 0) return 0;
  return toolState ? kToolHighlight : entry.design->copyMark;
}

// Whether the entry is moved by the copy frame: a copy, or a design marked
// for copying while the copy mode moves the marked designs (modes 1 and 3).
bool movedByCopyFrame(const fold::Scene3D& scene, const DrawEntry& entry) {
  if (entry.copyNumber != 0) return true;
  return entry.design->copyMark != 0 && (scene.copyMode == 1 || scene.copyMode == 3);
}

// The placement, followed by the copy frame for a moved entry.
engine::Frame3D placement(const fold::Scene3D& scene, const engine::Frame3D& own, const DrawEntry& entry,
                          const engine::Frame3D* copy) {
  if (!copy || !movedByCopyFrame(scene, entry)) return own;
  engine::Frame3D out;
  engine::composeTransforms3D(own, *copy, &out);
  return out;
}

// Prepares for edge drawing over the full picture. The matrix goes back to identity, so a caller
// that needs the part's placement must pass its frame along, as the face and solid edge calls do.
// tileViewport() puts back the size and lighting, not the matrix; each entry loads its own.
void fullViewport(DesignsPass& pass) {
  if (!pass.camera) return;
  pass.camera->pictureWidth = pass.fullWidth;
  pass.camera->pictureHeight = pass.fullHeight;
  pal::setMatrixMode(false);
  pal::loadIdentity();
  pal::enableLighting(false);
}

void tileViewport(DesignsPass& pass) {
  pal::enableLighting(true);
  if (!pass.camera) return;
  pass.camera->pictureWidth = pass.tileWidth;
  pass.camera->pictureHeight = pass.tileHeight;
}

std::uint32_t partShade(int wireMode, std::uint32_t base, std::uint32_t modeThree);
std::uint32_t halfwayToWhite(std::uint32_t colour);
fold::MaterialColours colourMaterial(std::uint32_t base, std::uint32_t shaded);

// The face's entry of the bend-panel selection when its buffers are made.
const fold::BendSelectionEntry* drawnBendEntry(const fold::Scene3D& scene, const fold::Face* face) {
  // An entry of this face without a vertex buffer is passed over, so the search goes on and the
  // caller falls back to the display list if none is ready.
  for (const fold::BendSelectionEntry* e = scene.bendSelection; e; e = e->next)
    if (e->face == face && e->buffers && e->buffers->vertices.vertexData) return e;
  return nullptr;
}

// A face of the bend-panel selection: what the bend leaves flat in the
// design's outside material, what it bends in the bend colour (the colour
// of bendable hardware while the scene holds hardware models).
void drawSelectedBend(const fold::Scene3D& scene, const fold::SceneDesign* design, int wireMode,
                      const fold::BendSelectionEntry& entry) {
  const std::uint32_t colour = bendSelectionHasHardware(scene) ? kHardwareBendColour : kCurvedFaceColour;
  const fold::MaterialColours bend = colourMaterial(colour, partShade(wireMode, colour, halfwayToWhite(colour)));
  pal::enableVertexArrays(false);
  pal::enableTexturing(false);
  drawBendBuffers(entry, design->outsideMaterial, bend);
  pal::enableVertexArray(false);
}

// The face entry; false when it was left early.
bool drawFaceEntry(fold::Scene3D& scene, DesignsPass& pass, const DrawEntry& entry, int highlight) {
  const engine::Frame3D frame = placement(scene, entry.face->frame, entry, pass.copyFrame);
  pal::setMatrixMode(false);
  loadFrameMatrix(frame);
  if (pass.edgesRequest == 2) {
    // The entry is stored before the drawing call because that call moves the counter past this
    // face's pieces. If the first face has 7 pieces, the table starts with 0 and then 7. A full
    // table takes no more entries, but the face is still drawn and counted.
    if (pass.edgeIdTable && pass.edgeIdCount < pass.edgeIdCapacity)
      pass.edgeIdTable[pass.edgeIdCount++] = EdgeIdEntry{entry.face, entry.design, scene.colourNumberCounter};
    drawFaceEdgeData(scene, entry.face);
    return false;
  }
  if (pass.wireMode == 1 || (pass.wireMode == 4 && highlight)) {
    drawWireFrameFace(scene, pass.view, nullptr, entry.design, entry.face, nullptr, highlight != 0);
    return false;
  }
  // The first match wins. A face with a hardware entry never falls through to its display list,
  // even when that entry has no buffers and drawHardwareItem() draws nothing.
  if (const fold::HardwareItem* node = findHardwareNodeOfFace(scene, entry.face))
    drawHardwareItem(scene, entry.design, node);
  else if (const fold::BendSelectionEntry* bend = drawnBendEntry(scene, entry.face))
    drawSelectedBend(scene, entry.design, pass.wireMode, *bend);
  else if (entry.face->displayNode && entry.face->displayNode->displayList)
    pal::callList(entry.face->displayNode->displayList);
  // Only the first tile finds the edges, at full picture size; draw3ddesigns() replays the stored
  // paths on later tiles. The frame is passed because fullViewport() has just cleared the matrix.
  if (pass.edgesRequest == 1 && pass.tileNumber == 0) {
    fullViewport(pass);
    drawWireFrameFace(scene, pass.view, pass.camera, entry.design, entry.face, &frame, highlight != 0);
  }
  return true;
}

bool drawDesignEntry(RenderState& state, fold::Scene3D& scene, DesignsPass& pass, const DrawEntry& entry,
                     int highlight) {
  fold::SceneDesign* design = entry.design;
  const fold::SolidModel* model = fold::getDesignModel(design);
  const int shown = scene.copyHighlight ? highlight : 0;
  // A carton is placed by design->frame, a solid model by modelFrame. The camera has not been
  // touched here, so false is returned and no viewport is restored.
  if (!model) {
    pal::setMatrixMode(false);
    loadFrameMatrix(placement(scene, design->frame, entry, pass.copyFrame));
    drawCarton(state, scene, design, pass.renderType, shown, pass.selectTexture);
    return false;
  }
  const engine::Frame3D frame = placement(scene, design->modelFrame, entry, pass.copyFrame);
  pal::setMatrixMode(false);
  loadFrameMatrix(frame);
  if (pass.wireMode == 1 || (pass.wireMode == 4 && highlight)) {
    drawWireFrameSolid(scene, pass.camera, design, nullptr, highlight != 0);
    return false;
  }
  const fold::HardwareItem* node = findHardwareNodeOfDesign(scene, design);
  // A hardware model without prepared buffers also takes this branch while hardware is shown: the
  // lookup inside finds nothing either, so nothing is drawn, rather than the plain solid.
  if (node || (scene.hardwareShown && fold::isHardwareModelKind(nullptr, design, nullptr)))
    drawHardwareItem(scene, design, node);
  else
    drawSolid(state, scene, pass.camera, design, shown, pass.selectTexture);
  if (pass.edgesRequest == 1 && pass.tileNumber == 0) {
    fullViewport(pass);
    const int mode = !pass.window && scene.edgeStyle == 1 ? 1 : pass.wireMode;
    drawWireFrameSolidEdges(scene, pass.camera, design, &frame, mode);
  }
  return true;
}

// Averages each channel with 255, rounding down: 0x82FF6E gives 0xC0FFB6, since (130 + 255) / 2 =
// 192 and (110 + 255) / 2 = 182.
std::uint32_t halfwayToWhite(std::uint32_t colour) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) out |= ((((colour >> shift) & 0xFF) + 255) / 2) << shift;
  return out;
}

fold::MaterialColours colourMaterial(std::uint32_t base, std::uint32_t shaded) {
  fold::MaterialColours m;
  m.baseColour = base;
  m.shadedColour = shaded;
  return m;
}

// The shaded colour of a hardware part in the wire-frame mode: white in
// mode 4, the given mode-3 colour in mode 3, the base at 30 percent else.
std::uint32_t partShade(int wireMode, std::uint32_t base, std::uint32_t modeThree) {
  if (wireMode == 4) return kWhite;
  if (wireMode == 3) return modeThree;
  return engine::scaleColorref(base, 0.3);
}

struct PartColours {
  std::uint32_t base;
  std::uint32_t shaded;
};

// Selection outranks the other states, then the inner parts get their own pair of colours. Each
// mode-3 literal is its base moved halfway to white: 0xFFFF5A becomes 0xFFFFAC, as
// halfwayToWhite() would give. Change a base and its partner together.
PartColours hardwarePartColours(int wireMode, bool selected, bool inner, bool moved) {
  if (selected) return {0xFF7FFF, partShade(wireMode, 0xFF7FFF, 0xFFBFFF)};
  if (inner) {
    const std::uint32_t base = moved ? 0xFFFF5A : 0x82FF6E;
    return {base, partShade(wireMode, base, moved ? 0xFFFFAC : 0xC0FFB6)};
  }
  const std::uint32_t base = moved ? 0xFFFF82 : 0xAAFF96;
  return {base, partShade(wireMode, base, moved ? 0xFFFFC0 : 0xD4FFCA)};
}

// Parts are numbered from 1 here, while the parts array starts at 0. A selection can name two
// bends, and either one counts.
bool partSelected(const fold::Scene3D& scene, const fold::SceneDesign* design, int part) {
  for (const fold::SceneHardwareSelection& s : scene.hardwareSelection)
    if (s.design == design && (s.bendIndex == part || s.secondBendIndex == part)) return true;
  return false;
}

void drawPart(const HardwareBuffers& buffers, const VertexBufferPair& indices) {
  if (indices.indexData == 0 || indices.triangleCount <= 0) return;
  drawVertexBuffer(buffers.vertices.vertexData, buffers.vertices.vertexCount, indices.indexData,
                   indices.triangleCount, false, buffers.vertices.storage);
}

// A part of a carton: the node's vertex data with the set's count and index
// data.
VertexBufferPair cartonPart(const VertexBufferPair& vertices, std::uint32_t vertexCount,
                            const VertexBufferPair& indices) {
  VertexBufferPair pair = vertices;
  pair.vertexCount = vertexCount;
  pair.indexData = indices.indexData;
  pair.triangleCount = indices.triangleCount;
  return pair;
}

}  // namespace

// Only an entry with buffers matches, so a design listed several times yields the first one that
// can be drawn. The face lookup below has no such test, and its callers must expect an entry
// without buffers.
const fold::HardwareItem* findHardwareNodeOfDesign(const fold::Scene3D& scene, const fold::SceneDesign* design) {
  for (const fold::HardwareItem* item = scene.hardwareItems; item; item = item->next)
    if (item->design == design && item->buffers) return item;
  return nullptr;
}

const fold::HardwareItem* findHardwareNodeOfFace(const fold::Scene3D& scene, const fold::Face* face) {
  if (!face) return nullptr;
  for (const fold::HardwareItem* item = scene.hardwareItems; item; item = item->next)
    if (item->face == face) return item;
  return nullptr;
}

void draw3ddesigns(RenderState& state, fold::Scene3D& scene, DesignsPass& pass) {
  const bool toolState = scene.hasToolRecord && scene.toolRecordState == 1;
  const bool suppressed = scene.hasMateGroup ? scene.mateGroupState == 1
                                             : scene.copies.copyBufferCount >= 1 && scene.copies.copyBufferActive;
  pass.edgeIdCount = 0;
  if (pass.edgesRequest == 1 && pass.tileNumber > 0) drawPathEdges(scene);
  if (pass.edgesRequest == 2) scene.colourNumberCounter = 0;
  for (std::int32_t i = 0; i < pass.entryCount; ++i) {
    const DrawEntry& entry = pass.entries[i];
    if (!entry.design) continue;
    const int highlight = highlightOf(pass, entry, toolState, suppressed);
    // The frame must be written before the entry is drawn, because placement() reads it through
    // pass.copyFrame. In modes 3, 5 and from 8 up the caller's frame is used as it stands.
    if (entry.copyNumber >= 1 && !copiesPlacedElsewhere(scene.copyMode))
      copyFrame(scene, entry.copyNumber, pass.copyFrame);
    const bool drawn = entry.face ? drawFaceEntry(scene, pass, entry, highlight)
                                  : drawDesignEntry(state, scene, pass, entry, highlight);
    if (drawn) tileViewport(pass);
  }
}

void drawPathEdges(const fold::Scene3D& scene) {
  pal::setMatrixMode(false);
  pal::loadIdentity();
  pal::enableLighting(false);
  pal::enableColorMaterial(true);
  pal::setLineWidth(1.0f);
  pal::beginLines();
  for (const fold::EdgePath* path = scene.edgePaths; path; path = path->next) {
    setColourNumber(path->number);
    for (const fold::EdgePathNode* node = path->first; node; node = node->next) {
      // A model point (1, 2, 3) is sent as (1, 3, -2).
      pal::addVertex(node->start.x, node->start.z, -node->start.y);
      pal::addVertex(node->end.x, node->end.z, -node->end.y);
    }
  }
  pal::endPrimitive();
  pal::enableLighting(true);
}

namespace {

// The texture of one side of a carton and whether it was made for this
// drawing only.
struct SideTexture {
  const Texture* texture = nullptr;
  Texture* temporary = nullptr;
};

// Tries the cases in order: no texture for an untextured drawing or buffer, the selection texture
// for a highlight, a temporary one while the scene is out of memory, else the one in the master's
// slot. The caller must free temporary after drawing; a texture from the slot or the selection
// stays with its owner.
SideTexture sideTexture(fold::Scene3D& scene, const fold::SceneDesign& design, bool textured,
                        const VertexBufferPair& buffer, int highlight, const Texture* selectTexture,
                        const fold::TextureSet* master, int slot, const engine::ImageItem* image, int renderType) {
  SideTexture side;
  if (!textured || buffer.kind != kTexturedPair) return side;
  if (highlight) {
    side.texture = selectTexture;
    return side;
  }
  if (scene.renderOutOfMemory && image) {
    side.temporary = makeTexture(&scene, image, renderType, design.textureScale, true);
    side.texture = side.temporary;
    return side;
  }
  side.texture = master ? master->slots[size_t(slot)].texture : nullptr;
  return side;
}

}  // namespace

void drawCarton(RenderState& state, fold::Scene3D& scene, fold::SceneDesign* design, int renderType, int highlight,
                const Texture* selectTexture) {
  // Vertices come from the display node and indices from the design's own texture set; without
  // both nothing is drawn, and the checks come before the GL arrays are enabled.
  if (!design || !design->displayNode || !design->displayNode->buffers) return;
  const bool textured =
      scene.graphicsMode && scene.shadowOn >= 0 && !scene.edgesBitmapRequest && scene.wireMode != 4;
  // A design without a master acts as its own. Textures and images come from the master, index
  // buffers and materials from the design itself.
  const fold::SceneDesign* masterDesign = design->masterDesign ? design->masterDesign : design;
  const fold::TextureSet* master = masterDesign->textures;
  const fold::TextureSet* own = design->textures;
  const CartonBuffers& node = *design->displayNode->buffers;
  const CartonBuffers* indices = own ? own->indexBuffers : nullptr;
  if (!own || !indices) return;
  pal::enableVertexArrays(true);
  struct Side {
    const VertexBufferPair& vertices;
    const VertexBufferPair& indices;
    int side;
    int slot;
    const engine::ImageItem* image;
    std::uint32_t vertexCount;
    const fold::MaterialColours& colours;
  };
  const Side sides[2] = {
      {node.outside, indices->outside, kOutsideSide, fold::kOutsideSlot, master ? master->secondImage : nullptr,
       own->vertexCount, design->outsideMaterial},
      {node.inside, indices->inside, kInsideSide, fold::kInsideSlot, master ? master->firstImage : nullptr,
       own->vertexCount, design->insideMaterial},
  };
  for (const Side& s : sides) {
    if (s.vertices.vertexData == 0) continue;
    SideTexture t = sideTexture(scene, *design, textured, s.vertices, highlight, selectTexture, master, s.slot,
                                s.image, renderType);
    drawVertexBufferColored(scene, s.side, cartonPart(s.vertices, s.vertexCount, s.indices), t.texture, s.colours,
                            highlight, selectTexture);
    // Freed before the next side is drawn, so at most one temporary carton texture exists at a
    // time.
    freeTexture(state, &t.temporary);
  }
  if (node.edge.vertexData != 0) {
    SideTexture t;
    if (textured && node.edge.kind == kTexturedPair) {
      if (highlight) {
        t.texture = selectTexture;
      } else if (scene.renderOutOfMemory && own->edgeTextureCoordinates && design->corrugationImage) {
        t.temporary = makeTexture(&scene, design->corrugationImage, renderType, -1.0f, true);
        t.texture = t.temporary;
        // The image is released once the texture is made, and the pointer is cleared so that the
        // test above fails next time and the edge slot is used.
        engine::freeImageItemAndData(design->corrugationImage);
        design->corrugationImage = nullptr;
      } else {
        t.texture = master ? master->slots[fold::kEdgeSlot].texture : nullptr;
      }
    }
    // The board edge holds two vertices per counted edge vertex: a count of 10 gives 20. It is
    // drawn in the outside material.
    drawVertexBufferColored(scene, kEdgeSide, cartonPart(node.edge, 2 * own->edgeVertexCount, indices->edge),
                            t.texture, design->outsideMaterial, highlight, selectTexture);
    freeTexture(state, &t.temporary);
  }
  if (indices->glue.indexData != 0 && node.glue.vertexData != 0 && design->glueShown && !scene.edgesBitmapRequest) {
    fold::MaterialColours glue;
    glue.shininess = kGlueShininess;
    fold::setMaterialColours(design->glueColour, &glue);
    applyMaterial(glue, 1.0f);
    pal::enableTexturing(false);
    drawVertexBuffer(cartonPart(node.glue, node.glue.vertexCount, indices->glue), false);
  }
  pal::enableVertexArray(false);
  pal::enableNormalArray(false);
  pal::enableTexCoordArray(false);
}

void drawHardwareItem(const fold::Scene3D& scene, fold::SceneDesign* design, const fold::HardwareItem* node) {
  if (scene.edgesBitmapRequest || !design) return;
  const fold::SolidModel* model = fold::getDesignModel(design);
  // A given node works without a solid model; only the lookup by design requires one.
  if (!node) {
    if (!model) return;
    node = findHardwareNodeOfDesign(scene, design);
  }
  if (!node || !node->buffers) return;
  const HardwareBuffers& buffers = *node->buffers;
  // The bend panel works on the last hardware design selected.
  const fold::BendPanelState bend = fold::getBendPanelState(
      nullptr, scene.hardwareSelection.empty() ? nullptr : &scene.hardwareSelection.back());
  // Taken as a copy, so the shading change below does not reach the stored material.
  fold::MaterialColours colours = node->ownColours || !model || !model->meshes
                                      ? design->outsideMaterial
                                      : model->meshes->material.colours;
  const int wireMode = scene.wireMode;
  pal::enableVertexArrays(true);
  pal::enableTexturing(false);
  if (buffers.mainMesh.indexData) {
    if (wireMode > 2) colours.shadedColour = wireMode == 4 ? kWhite : halfwayToWhite(colours.baseColour);
    applyMaterial(colours, 1.0f);
    drawPart(buffers, buffers.mainMesh);
  }
  if (buffers.secondMesh.indexData) {
    const std::uint32_t base = scene.copyMode == kPreviewCopyMode ? 0xFFFF7F : 0xFF00FF;
    applyMaterial(colourMaterial(base, engine::scaleColorref(base, 0.3)), 1.0f);
    drawPart(buffers, buffers.secondMesh);
  }
  const bool compared = !scene.hardwareSelection.empty() && bend.known;
  const std::int32_t kind = model ? model->kind : 0;
  for (int i = 0; i < kHardwareParts; ++i) {
    const HardwarePart& part = buffers.parts[size_t(i)];
    if (part.indices.indexData == 0) continue;
    // A tolerance of 0.01 keeps rounding from marking a part as moved: against a bend angle of 90,
    // a part at 90.005 is unmoved and one at 90.02 is moved.
    const bool moved = compared && (std::fabs(part.angle - bend.angle) > 0.01f ||
                                    std::fabs(part.length - bend.arcLength) > 0.01f);
    // The second and third parts count as inner only for kinds below the box clip; a null model
    // gives kind 0.
    const bool inner = (i == 1 || i == 2) && kind < fold::kBoxClipKind;
    const PartColours c = hardwarePartColours(wireMode, partSelected(scene, design, i + 1), inner, moved);
    applyMaterial(colourMaterial(c.base, c.shaded), 1.0f);
    drawPart(buffers, part.indices);
  }
  pal::enableVertexArray(false);
  pal::enableNormalArray(false);
  pal::enableTexCoordArray(false);
}

void drawFaceEdgeData(fold::Scene3D& scene, const fold::Face* face) {
  const FaceEdgeData* data = face && face->displayNode ? face->displayNode->edgeData : nullptr;
  if (!data) return;
  pal::enableVertexArrays(true);
  // Lighting and texturing would alter the colour, and the number could no longer be read back
  // from the picture.
  pal::enableLighting(false);
  pal::enableTexturing(false);
  pal::enableColorMaterial(true);
  // Culling is off so that pieces turned away from the camera are drawn too, whatever their
  // winding.
  pal::enableCullFace(false);
  const std::int32_t pieces = static_cast<std::int32_t>(data->pieces.size());
  for (std::int32_t i = 0; i < pieces; ++i) {
    const VertexBufferPair& piece = data->pieces[size_t(i)];
    if (piece.indexData == 0) continue;
    // The index counts empty pieces too. With the counter at 10 and pieces 0 and 2 filled out of
    // 3, the colours are 10 and 12 and the next face starts at 13.
    setColourNumber(scene.colourNumberCounter + i);
    drawVertexBuffer(data->vertices.vertexData, data->vertices.vertexCount, piece.indexData, piece.triangleCount,
                     false, data->vertices.storage);
  }
  pal::enableVertexArray(false);
  pal::enableNormalArray(false);
  pal::enableTexCoordArray(false);
  pal::enableCullFace(true);
  const std::int32_t next = scene.colourNumberCounter + pieces;
  // The wrap is tested after the whole face, so one face's numbers stay consecutive: 16711420 plus
  // 10 pieces passes the limit, and the next face starts at 0.
  scene.colourNumberCounter = next >= kColourNumberWrap ? 0 : next;
}

}  // namespace render
