/*
 * Turns a solid model's meshes into vertex buffers grouped by look. buildColorLists gives each
 * mesh with polygons the number of a list of equal colours, opacity and image,
 * allocVertexDataForColorList sizes the arrays from the totals, and copyVertexDataForColorList
 * fills them, so the three run in that order on the same mesh chain. Back sides come next, either
 * as a mirrored second half of the lists or as separate lists for textured meshes.
 * createColorListVertexBuffer then cuts the lists into chunks with 16-bit indices. The steps share
 * mesh->colourList, the lists' running part positions and the scene's renderOutOfMemory flag.
 */
#include "render/solids/colour_lists.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/sections/boxes.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "render/lights/materials.h"
#include "render/state/render_state.h"
#include "render/textures/texture_makers.h"

namespace render {

namespace {

constexpr std::int32_t kSmallestChunk = 2048;
// Counted in triangles. A full chunk of 16384 has at most 3 * 16384 = 49152 different vertices,
// which still fits the 16-bit chunk indices; 32768 triangles could need 98304 and would not.
constexpr std::int32_t kLargestChunk = 16384;
constexpr std::uint32_t kHighlightColour = 0xFF00FF;
// The lowest backTextureLevel at which a mesh's separate back list gets a texture; below it the
// list keeps its image but its texture is not made.
constexpr float kBackTextureLevel = 0.5f;

// Set by createColorListVertexBuffer when a buffer does not fit. While it is set, the functions
// here make no more textures, but they still record the images and build the geometry.
bool outOfMemoryFlag(const fold::Scene3D& scene) {
  return scene.renderOutOfMemory != 0;
}

// A polygon of n corners makes a fan of n - 2 triangles, so the total is all corners less two for
// each polygon: a quad and a triangle give 7 - 2 * 2 = 3. polygonStarts therefore needs
// polygonCount + 1 entries, the last being the corner total. The fan loop in
// copyVertexDataForColorList must produce the same number, as the arrays are sized from this one.
std::int32_t triangleCountOf(const fold::Mesh& mesh) {
  if (mesh.polygonCount <= 0 || !mesh.polygonStarts) return 0;
  return mesh.polygonStarts[mesh.polygonCount] - 2 * mesh.polygonCount;
}

// The test is shared by the counting and the filling passes; if they differed, a mesh could be
// filled that was never counted, or leave a hole in its list.
bool hasPolygons(const fold::Mesh& mesh) {
  return mesh.polygonCount > 0 && mesh.polygonStarts && mesh.indices && triangleCountOf(mesh) > 0;
}

std::uint32_t halfwayToWhite(std::uint32_t colour) {
  std::uint32_t out = 0;
  // Works byte by byte, rounding down: 0x00 becomes 0x7F, 0x80 becomes 0xBF and 0xFF stays 0xFF.
  // The top byte comes out 0.
  for (int shift = 0; shift < 24; shift += 8) out |= ((((colour >> shift) & 0xFF) + 255) / 2) << shift;
  return out;
}

// Shininess is not compared: meshes that differ only in it share a list, which keeps the shininess
// of the mesh that opened it.
bool sameColours(const fold::MaterialColours& a, const fold::MaterialColours& b) {
  return a.baseColour == b.baseColour && a.shadedColour == b.shadedColour && a.highlightColour == b.highlightColour &&
         a.fourthColour == b.fourthColour;
}

// What a mesh's list is made of.
struct MeshLook {
  fold::MaterialColours colours;
  float opacity = 1.0f;
  // Stays null unless the mesh is drawn textured, so that buildColorLists can join untextured
  // meshes whatever image they carry.
  engine::ImageItem* image = nullptr;
  bool highlighted = false;
  bool textured = false;
};

// Settles the values by which buildColorLists joins meshes. A mesh selected by itself (answer 2)
// takes the highlight colours and returns early, so it is opaque and untextured whatever its
// material says; a selection of the whole design (answer 1) changes nothing here.
MeshLook lookOf(const fold::Scene3D& scene, const engine::Camera* camera, int drawingKind,
                const fold::SolidModel* model, const fold::Mesh& mesh, bool makeTextures, bool textured) {
  MeshLook look;
  look.highlighted = isSolidSelected(scene, model, &mesh) == 2;
  look.textured = mesh.texCoords && mesh.image && makeTextures && textured && !look.highlighted;
  if (look.highlighted) {
    look.colours.baseColour = kHighlightColour;
    look.colours.shadedColour = engine::scaleColorref(kHighlightColour, 0.3);
    look.colours.highlightColour = engine::scaleColorref(0xFFFFFF, mesh.material.colours.shininess / 100.0);
    look.colours.fourthColour = 0;
    look.colours.shininess = mesh.material.colours.shininess;
    return look;
  }
  // The mesh's transparency is a percentage: 30 gives an opacity of 0.7, halved to 0.35 below when
  // drawing kind 1 meets a transparent camera or scene.
  look.opacity = 1.0f - mesh.transparency * 0.01f;
  const bool transparent = (camera && camera->transparencyMode) || scene.transparency;
  if (drawingKind == 1 && transparent) look.opacity *= 0.5f;
  look.colours = mesh.material.colours;
  if (look.textured) {
    greyMaterialColours(&look.colours);
    look.image = mesh.image;
  }
  // Done after the greying, so that a textured mesh's shaded colour is derived from the base
  // colour the greying leaves.
  if (scene.wireMode == 3) look.colours.shadedColour = halfwayToWhite(look.colours.baseColour);
  return look;
}

template <class T>
T* newZeroed(size_t count) {
  // Null means either a count of 0 or a failed allocation, so callers must check the count before
  // they take null for a failure. The zeroing matters too: the first ColorListPart of a list has
  // to start at triangle 0 and vertex 0.
  return count ? new (std::nothrow) T[count]() : nullptr;
}

// The part gets the list's own texture and image pointers, not copies, so this must run after the
// list's texture has been made.
void copyLook(const ColorList& list, VertexBufferList* part) {
  part->opacity = list.opacity;
  part->colours = list.colours;
  part->selected = list.highlight;
  part->texture = list.texture;
  part->image = list.image;
}

bool allocGroups(const ColorList& list, VertexBufferList* part, std::int32_t chunk) {
  // Rounded up: 5000 triangles in chunks of 2048 need 3 groups, the last holding 904. A list
  // without triangles gets no groups and still counts as a success.
  const std::int32_t groups = (list.triangleCount + chunk - 1) / chunk;
  part->groupCount = groups;
  part->groups = newZeroed<VertexBufferPair>(static_cast<size_t>(std::max(groups, 0)));
  return groups <= 0 || part->groups;
}

RenderVertex vertexOf(const fold::Mesh& mesh, std::int32_t i, const engine::BoundingBox* imageBox) {
  const float* p = mesh.vertices + 3 * static_cast<size_t>(i);
  const float* n = mesh.normals ? mesh.normals + 3 * static_cast<size_t>(i) : nullptr;
  // Model axes become drawing axes: (x, y, z) turns into (x, z, -y), a rotation, so triangles keep
  // their winding. The normals below must follow the same mapping.
  RenderVertex v{p[0], p[2], -p[1], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  if (n) {
    v.nx = n[0];
    v.ny = n[2];
    v.nz = -n[1];
  }
  if (imageBox && mesh.texCoords) {
    const float* t = mesh.texCoords + 2 * static_cast<size_t>(i);
    const float width = imageBox->xmax - imageBox->xmin;
    const float height = imageBox->ymax - imageBox->ymin;
    // Texture coordinates are placed within the image's box, with the vertical one measured down
    // from the top: in a box of 200 by 100 from the origin, (50, 25) gives 0.25 and 0.75. A box
    // without width or height gives 0 instead of a division by zero.
    float u = width != 0.0f ? (t[0] - imageBox->xmin) / width : 0.0f;
    float w = height != 0.0f ? (imageBox->ymax - t[1]) / height : 0.0f;
    if (mesh.clampTexture) {
      u = std::clamp(u, 0.0f, 1.0f);
      w = std::clamp(w, 0.0f, 1.0f);
    }
    v.s = u;
    v.t = w;
  }
  return v;
}

// The back side of vertices and triangles: normals negated, each triangle
// (a, b, c) as (a, c, b).
void backSideOf(const RenderVertex* vertices, std::int32_t vertexCount, const std::int32_t* triangles,
                std::int32_t triangleCount, std::int32_t vertexBase, RenderVertex* outVertices,
                std::int32_t* outTriangles) {
  for (std::int32_t i = 0; i < vertexCount; ++i) {
    RenderVertex v = vertices[i];
    v.nx = -v.nx;
    v.ny = -v.ny;
    v.nz = -v.nz;
    outVertices[i] = v;
  }
  for (std::int32_t t = 0; t < triangleCount; ++t) {
    const std::int32_t* in = triangles + 3 * static_cast<size_t>(t);
    std::int32_t* out = outTriangles + 3 * static_cast<size_t>(t);
    // The triangles index the whole source list, while the output starts at vertex 0, hence the
    // subtraction: with a base of 100, (100, 101, 102) becomes (0, 2, 1). Swapping the last two
    // corners reverses the winding to agree with the negated normals.
    out[0] = in[0] - vertexBase;
    out[1] = in[2] - vertexBase;
    out[2] = in[1] - vertexBase;
  }
}

// The meshes' back-texture level of the list: the first mesh's of the list.
float backLevelOf(const fold::SolidModel& model, std::int32_t list) {
  for (const fold::Mesh* mesh = model.meshes; mesh; mesh = mesh->nextMesh)
    if (mesh->colourList == list && hasPolygons(*mesh)) return mesh->backTextureLevel;
  return 0.0f;
}

// A list of its own for a textured mesh of a single-sided model: the back
// side of its part of the list.
bool addSeparateTexturedList(fold::Scene3D& scene, const ColorList& from, const fold::Mesh& mesh,
                             std::int32_t firstVertex, std::int32_t firstTriangle, std::int32_t triangles,
                             ColorList* list, VertexBufferList* part, std::int32_t chunk) {
  list->vertexCount = mesh.vertexCount;
  list->triangleCount = triangles;
  list->partCount = 1;
  list->colours = from.colours;
  list->opacity = from.opacity;
  list->image = from.image;
  list->textureCoordinates = from.textureCoordinates;
  list->highlight = from.highlight;
  list->vertices = newZeroed<RenderVertex>(static_cast<size_t>(mesh.vertexCount));
  list->triangles = newZeroed<std::int32_t>(3 * static_cast<size_t>(triangles));
  list->parts = newZeroed<ColorListPart>(2);
  // On failure the arrays already made stay in the list, so they must be released along with it.
  if (!list->vertices || !list->triangles || !list->parts) return false;
  // The closing entry: chunkVertexRange reads one entry past the last part to find where its
  // vertices end.
  list->parts[1] = ColorListPart{triangles, mesh.vertexCount};
  backSideOf(from.vertices + firstVertex, mesh.vertexCount, from.triangles + 3 * static_cast<size_t>(firstTriangle),
             triangles, firstVertex, list->vertices, list->triangles);
  if (mesh.backTextureLevel >= kBackTextureLevel && !outOfMemoryFlag(scene))
    list->texture = makeBackTexture(&scene, from.image, mesh.backTextureLevel);
  copyLook(*list, part);
  return allocGroups(*list, part, chunk);
}

}  // namespace

// Doubles from 2048 until the largest list fits or the limit is reached: 3000 gives 4096, 50000
// gives 16384. The same chunk size must go to the allocation and to createColorListVertexBuffer,
// as the group counts are worked out from it.
std::int32_t colourListChunkSize(std::int32_t largest) {
  std::int32_t chunk = kSmallestChunk;
  while (chunk < largest && chunk < kLargestChunk) chunk *= 2;
  return chunk;
}

namespace {

// Whether a member of the entry's group has the mesh as its element.
bool groupNamesMesh(const fold::FoldSelectionEntry* group, const fold::Mesh* mesh) {
  for (const fold::FoldSelectionEntry* e = group; e; e = e->nextMember)
    if (e->mesh && e->mesh == mesh) return true;
  return false;
}

}  // namespace

// Answers 0 for not selected, 1 for a selected design drawn as this model, and 2 when the group
// also names this mesh. The mesh may be named by another member of the group than the one whose
// design matches. Later matches overwrite earlier ones, and with a null mesh the answer is never
// 2.
int isSolidSelected(const fold::Scene3D& scene, const fold::SolidModel* model, const fold::Mesh* mesh) {
  if (!model) return 0;
  int answer = 0;
  for (const fold::FoldSelectionEntry* group = scene.foldSelection; group; group = group->nextGroup) {
    for (const fold::FoldSelectionEntry* e = group; e; e = e->nextMember) {
      if (!e->design) continue;
      if (e->design->solidModel != model && e->design->overrideModel != model) continue;
      if (!e->mesh)
        answer = 1;
      else if (groupNamesMesh(group, mesh))
        answer = 2;
    }
  }
  return answer;
}

// Appends after the *listCount lists already there, so the caller sets the starting count. New
// entries must come zeroed: the image is written only for textured looks, and the joining test
// relies on null for the others.
void buildColorLists(fold::Scene3D& scene, const engine::Camera* camera, int drawingKind,
                     fold::SolidModel* model, ColorList* lists, std::int32_t capacity, std::int32_t* listCount,
                     std::int32_t* texturedCount, bool makeTextures, bool textured, bool countTextured) {
  if (!model || !lists || !listCount) return;
  for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    // Stays -1 for a mesh without polygons, and also when no list matches and the capacity is used
    // up; later steps skip such a mesh.
    mesh->colourList = -1;
    if (!hasPolygons(*mesh)) continue;
    const MeshLook look = lookOf(scene, camera, drawingKind, model, *mesh, makeTextures, textured);
    std::int32_t joined = -1;
    for (std::int32_t i = 0; i < *listCount; ++i)
      if (lists[i].opacity == look.opacity && sameColours(lists[i].colours, look.colours) &&
          lists[i].image == look.image)
        joined = i;
    const std::int32_t triangles = triangleCountOf(*mesh);
    if (joined >= 0) {
      ColorList& list = lists[joined];
      list.triangleCount += triangles;
      list.vertexCount += mesh->vertexCount;
      ++list.partCount;
    } else if (*listCount < capacity) {
      joined = (*listCount)++;
      ColorList& list = lists[joined];
      list.triangleCount = triangles;
      list.vertexCount = mesh->vertexCount;
      list.partCount = 1;
      list.colours = look.colours;
      list.opacity = look.opacity;
      list.highlight = look.highlighted ? 1 : 0;
      if (look.textured) {
        list.image = mesh->image;
        if (!outOfMemoryFlag(scene)) list.texture = makeTexture(&scene, mesh->image, drawingKind, 0.0f, false);
      }
    }
    mesh->colourList = joined;
    // Counts meshes, not lists: two textured meshes that share a list add 2, since each may need a
    // separate back list in copyVertexDataForColorList.
    if (countTextured && look.textured && texturedCount) ++*texturedCount;
  }
}

bool allocVertexDataForColorList(ColorList* lists, VertexBufferList* parts, std::int32_t count, std::int32_t chunk) {
  if (count > 0 && (!lists || !parts || chunk <= 0)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    ColorList& list = lists[i];
    copyLook(list, &parts[i]);
    if (!allocGroups(list, &parts[i], chunk)) return false;
    list.trianglesFilled = 0;
    list.vertices = newZeroed<RenderVertex>(static_cast<size_t>(std::max(list.vertexCount, 0)));
    list.triangles = newZeroed<std::int32_t>(3 * static_cast<size_t>(std::max(list.triangleCount, 0)));
    // One entry more than there are parts, because each mesh writes the start of the next one and
    // the last writes the end of the list.
    list.parts = newZeroed<ColorListPart>(static_cast<size_t>(std::max(list.partCount, 0)) + 1);
    if ((list.vertexCount > 0 && !list.vertices) || (list.triangleCount > 0 && !list.triangles) || !list.parts)
      return false;
    list.currentPart = 0;
  }
  return true;
}

// Fills the lists in mesh order, with each part's start being the sum of those before it. Meshes
// of 100 triangles and 60 vertices, then 40 and 30, give the parts (0, 0), (100, 60) and (140,
// 90). With separateTextured, *texturedIndex must start past the front lists, since new lists are
// written from there on.
bool copyVertexDataForColorList(fold::Scene3D& scene, fold::SolidModel* model, ColorList* lists,
                                VertexBufferList* parts, std::int32_t capacity, std::int32_t count,
                                std::int32_t* texturedIndex, std::int32_t chunk, bool separateTextured) {
  if (!model || !lists || !parts) return false;
  for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    if (!hasPolygons(*mesh) || mesh->colourList < 0 || mesh->colourList >= count) continue;
    if (separateTextured) mesh->vertexBuffer = -1;
    ColorList& list = lists[mesh->colourList];
    const std::int32_t p = list.currentPart;
    // Keeps a list whose counted parts are all filled from being written past the end of its
    // arrays.
    if (p >= list.partCount) continue;
    const ColorListPart start = list.parts[p];
    const std::int32_t triangles = triangleCountOf(*mesh);
    list.parts[p + 1] = ColorListPart{start.firstTriangle + triangles, start.firstVertex + mesh->vertexCount};
    list.currentPart = p + 1;
    engine::BoundingBox box;
    const bool withImage = list.image != nullptr;
    if (withImage) engine::imageBox(*list.image, &box);
    for (std::int32_t v = 0; v < mesh->vertexCount; ++v)
      list.vertices[start.firstVertex + v] = vertexOf(*mesh, v, withImage ? &box : nullptr);
    std::int32_t* out = list.triangles + 3 * static_cast<size_t>(start.firstTriangle);
    for (std::int32_t poly = 0; poly < mesh->polygonCount; ++poly) {
      const std::int32_t first = mesh->polygonStarts[poly];
      const std::int32_t corners = mesh->polygonStarts[poly + 1] - first;
      // A fan from the first corner: a quad 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3). The part's
      // first vertex is added because mesh indices start at 0 for each mesh.
      for (std::int32_t i = 0; i + 2 < corners; ++i) {
        *out++ = mesh->indices[first] + start.firstVertex;
        *out++ = mesh->indices[first + i + 1] + start.firstVertex;
        *out++ = mesh->indices[first + i + 2] + start.firstVertex;
      }
    }
    list.trianglesFilled += triangles;
    list.textureCoordinates = mesh->clampTexture;
    // Must follow the filling above, as the separate list is mirrored from the vertices and
    // triangles just written. A mesh that finds no room keeps vertexBuffer at -1.
    if (separateTextured && list.image && !model->twoSided && texturedIndex && *texturedIndex < capacity) {
      const std::int32_t own = *texturedIndex;
      if (!addSeparateTexturedList(scene, list, *mesh, start.firstVertex, start.firstTriangle, triangles,
                                   &lists[own], &parts[own], chunk))
        return false;
      mesh->vertexBuffer = own;
      ++*texturedIndex;
    }
  }
  return true;
}

// Needs filled front lists and room for twice their number: with 3 front lists, the back of list i
// lands in 3 + i. Returns 0 when the room is lacking or an allocation fails, in which case earlier
// back lists may already be made.
int addBackSideToColorList(fold::Scene3D& scene, fold::SolidModel* model, ColorList* lists,
                           VertexBufferList* parts, std::int32_t capacity, std::int32_t count, int drawingKind,
                           std::int32_t chunk) {
  if (!model || !lists || !parts || 2 * count > capacity) return 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const ColorList& front = lists[i];
    ColorList& back = lists[count + i];
    Texture* texture = nullptr;
    // A front less than half opaque gets no back texture, though the back list still takes over
    // its image.
    if (front.opacity >= 0.5f && front.image && !outOfMemoryFlag(scene)) {
      texture = front.textureCoordinates
                    ? makeBackTexture(&scene, front.image, backLevelOf(*model, i))
                    : makeTexture(&scene, front.image, drawingKind, 0.0f, false);
    }
    back.vertexCount = front.vertexCount;
    back.triangleCount = front.triangleCount;
    back.partCount = front.partCount;
    back.colours = front.colours;
    back.opacity = front.opacity;
    back.image = front.image;
    back.highlight = front.highlight;
    back.texture = texture;
    back.trianglesFilled = 0;
    back.currentPart = 0;
    back.parts = newZeroed<ColorListPart>(static_cast<size_t>(std::max(front.partCount, 0)) + 1);
    back.vertices = newZeroed<RenderVertex>(static_cast<size_t>(std::max(front.vertexCount, 0)));
    back.triangles = newZeroed<std::int32_t>(3 * static_cast<size_t>(std::max(front.triangleCount, 0)));
    if (!back.parts || (front.vertexCount > 0 && !back.vertices) || (front.triangleCount > 0 && !back.triangles))
      return 0;
    std::copy(front.parts, front.parts + front.partCount + 1, back.parts);
    if (front.vertices && front.triangles)
      backSideOf(front.vertices, front.vertexCount, front.triangles, front.triangleCount, 0, back.vertices,
                 back.triangles);
    copyLook(back, &parts[count + i]);
    if (!allocGroups(back, &parts[count + i], chunk)) return 0;
  }
  return 1;
}

// Gives each list vertex a chunk number the first time it is met and reuses it afterwards:
// triangles (7, 9, 4) and (4, 9, 12) become 0, 1, 2 and 2, 1, 3 with four vertices stored. A
// triangle whose first corner recurs as its second or third is marked used but adds nothing.
void addTriangleToChunk(const RenderVertex* vertices, const std::int32_t* triangles, std::int32_t triangle,
                        std::int32_t* vertexMap, std::uint8_t* used, RenderVertex* chunkVertices,
                        std::uint16_t* chunkIndices, std::uint32_t* chunkIndexCount,
                        std::uint32_t* chunkVertexCount) {
  used[triangle] = 1;
  const std::int32_t* t = triangles + 3 * static_cast<size_t>(triangle);
  if (t[0] == t[1] || t[0] == t[2]) return;
  for (int corner = 0; corner < 3; ++corner) {
    std::int32_t& mapped = vertexMap[t[corner]];
    if (mapped < 0) {
      mapped = static_cast<std::int32_t>(*chunkVertexCount);
      chunkVertices[(*chunkVertexCount)++] = vertices[t[corner]];
    }
    chunkIndices[(*chunkIndexCount)++] = static_cast<std::uint16_t>(mapped);
  }
}

namespace {

// The vertex range of the parts that hold triangles first .. end - 1.
void chunkVertexRange(const ColorList& list, std::int32_t first, std::int32_t end, std::int32_t* from,
                      std::int32_t* to) {
  // With parts starting at (0, 0) and (100, 60) and ending at (140, 90), triangles 100 to 139 give
  // the vertices 60 to 89. q may reach partCount, where the closing entry supplies the end.
  std::int32_t p = 0;
  while (p + 1 < list.partCount && list.parts[p + 1].firstTriangle <= first) ++p;
  std::int32_t q = p;
  while (q < list.partCount && list.parts[q].firstTriangle < end) ++q;
  *from = list.parts[p].firstVertex;
  *to = list.parts[q].firstVertex;
}

}  // namespace

// The scratch arrays are refilled for each chunk and need room for 3 * chunk indices and as many
// vertices, 6144 for a chunk of 2048. Returns 0 for missing arguments or when the working tables
// cannot be allocated.
int createColorListVertexBuffer(fold::Scene3D& scene, fold::SolidModel* model, ColorList* lists,
                                VertexBufferList* parts, RenderVertex* scratchVertices,
                                std::uint16_t* scratchIndices, std::int32_t count, std::int32_t chunk) {
  (void)model;
  if (count > 0 && (!lists || !parts || !scratchVertices || !scratchIndices || chunk <= 0)) return 0;
  for (std::int32_t i = 0; i < count; ++i) {
    ColorList& list = lists[i];
    VertexBufferList& part = parts[i];
    if (list.triangleCount <= 0 || !list.vertices || !list.triangles || !list.parts) continue;
    std::vector<std::int32_t> vertexMap;
    std::vector<std::uint8_t> used;
    try {
      vertexMap.assign(static_cast<size_t>(list.vertexCount), -1);
      used.assign(static_cast<size_t>(list.triangleCount), 0);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    const bool textured = part.texture != nullptr || list.image != nullptr;
    for (std::int32_t g = 0; g < part.groupCount; ++g) {
      const std::int32_t first = g * chunk;
      const std::int32_t end = std::min(first + chunk, list.triangleCount);
      std::int32_t from = 0;
      std::int32_t to = 0;
      chunkVertexRange(list, first, end, &from, &to);
      // Chunk numbers restart at 0, so mappings from the previous chunk must go. Only the vertices
      // of the parts this chunk touches are reset, which spares clearing the whole map for every
      // chunk of a large list.
      std::fill(vertexMap.begin() + from, vertexMap.begin() + to, -1);
      std::uint32_t vertexCount = 0;
      std::uint32_t indexCount = 0;
      for (std::int32_t t = first; t < end; ++t)
        if (!used[static_cast<size_t>(t)])
          addTriangleToChunk(list.vertices, list.triangles, t, vertexMap.data(), used.data(), scratchVertices,
                             scratchIndices, &indexCount, &vertexCount);
      // A chunk that added no indices leaves its group as the zeroed pair from the allocation.
      if (indexCount == 0) continue;
      bool outOfMemory = false;
      setVertexBuffer2(&part.groups[g], scratchVertices, scratchIndices, textured, vertexCount, indexCount,
                       &outOfMemory);
      if (outOfMemory) {
        // Running out of buffer memory is reported through the scene's flag, not the result: it
        // still returns 1, with the remaining groups and lists left without buffers.
        scene.renderOutOfMemory = 1;
        return 1;
      }
    }
  }
  return 1;
}

}  // namespace render
