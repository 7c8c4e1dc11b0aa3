/*
 * Turns the faces of a flat design into a lofted solid in the scene. loadSolidDesign takes the
 * first face as the profile, splits it at its axis crossings into two sides, fits sections made
 * from the other faces to them, lofts the result, and then builds the mesh and attaches the
 * labels. Lists change owner from step to step, and a pointer is cleared once its list is handed
 * on, so that a failure exit frees only what is still held. rebuildSolidModel repeats the mesh and
 * label stages for a model that still has its loft data.
 */
#include "fold/solids/solid_loading.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/colour_model.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/colour_table.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_services.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/extents/camera_view.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/material_colours.h"
#include "fold/model/model_lists.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/scene_lights.h"
#include "fold/solids/solid_loft.h"
#include "platform/status_word.h"

namespace fold {

using engine::kPointTolerance;

namespace {

using engine::EngineContext;
using engine::Item;
using engine::Point2D;

constexpr float kCloseTolerance = 0.02f;
constexpr float kCameraFitPerspective = 0.3f;
constexpr int16_t kLabelImageNumber = 200;  // item 2.00 of a label's group
constexpr int16_t kClipNumber = 100;        // its "CLIP" outline, 1.00

// False also stands for a missing workspace. The callers set their own fallback after a failure,
// so they do not depend on what value holds then.
bool numberVariable(EngineContext* workspace, const char* name, float* value) {
  platform::StatusWord status;
  return workspace && engine::getNumberVariable(&workspace->variables.store, status, name, *value) == 1;
}

// Frees the faces with the outline trees the face finder gave them.
void freeFaces(Face** faces) {
  // The outline was gathered from the items of this tree, so the pointer is cleared with the tree,
  // before freeFaceList sees the face.
  for (Face* face = *faces; face; face = face->nextFace) {
    engine::freeItemTree(&face->outlineSection);
    face->outline = nullptr;
  }
  freeFaceList(faces);
}

// The face's outline as a list of its own; the face keeps none.
engine::ItemListPtr takeOutline(Face* face) {
  // The copy has to come first, because freeing the tree ends the items that outline points to.
  engine::ItemListPtr list = engine::copyItemListPtr(face->outline);
  engine::freeItemTree(&face->outlineSection);
  face->outline = nullptr;
  return list;
}

// Every face outline mirrored by the transform and reversed, its tree made
// again.
void mirrorFaces(Face* faces, const engine::Transform2D& mirror) {
  // A mirror image runs round the other way, so the reversal gives each outline its former
  // direction back. A face whose outline is empty is left without one.
  for (Face* face = faces; face; face = face->nextFace) {
    engine::ItemListPtr list = takeOutline(face);
    engine::transformItemList(mirror, list.get());
    engine::reverseItemChain(list.head());
    if (list) {
      engine::buildItemTree(list.head(), 0, &face->outlineSection);
      engine::collectItemNodes(face->outlineSection, &face->outline);
    }
  }
}

// Beziers of the list become chains of arcs.
void beziersToArcs(Item** list) {
  // Working on the link instead of the item lets the head of the list be replaced like any other
  // item.
  Item** slot = list;
  while (*slot) {
    Item* item = *slot;
    if (item->kind != engine::ItemKind::Bezier) {
      slot = &item->next;
      continue;
    }
    const auto* curve = static_cast<const engine::BezierItem*>(item);
    Item* arcs = nullptr;
    engine::bezierToArcs(nullptr, kPointTolerance, false, curve->pointage, curve->typeCode, curve->marker,
                         curve->start, curve->control1, curve->control2, curve->end, &arcs);
    // Read before the item is freed; curve points to the same item and is not used after this
    // either.
    Item* following = item->next;
    engine::freeItem(&item);
    // A curve that yields no arcs drops out of the list. The slot stays where it is, so the item
    // that followed is looked at next.
    if (!arcs) {
      *slot = following;
      continue;
    }
    *slot = arcs;
    Item* last = arcs;
    while (last->next) last = last->next;
    // The rest of the list is hung behind the last arc, and the walk goes on after the new arcs.
    last->next = following;
    slot = &last->next;
  }
}

// The box of the list's ends and middles.
engine::BoundingBox listBox(const Item* list) {
  // Items other than lines and beziers are ignored. A curve can bulge past its ends; its middle
  // widens the box for that, but the result remains an estimate of the true extent.
  engine::BoundingBox box;
  const auto add = [&box](Point2D p) {
    box.xmin = std::min(box.xmin, p.x);
    box.xmax = std::max(box.xmax, p.x);
    box.ymin = std::min(box.ymin, p.y);
    box.ymax = std::max(box.ymax, p.y);
  };
  for (const Item* item = list; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line && item->kind != engine::ItemKind::Bezier) continue;
    add(engine::curveItemStart(*item));
    add(engine::curveItemEnd(*item));
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    add(middle);
  }
  return box;
}

// The slot does not move after a removal, so runs of short items go as well; a list of nothing
// else ends up null.
void dropShortItems(Item** list) {
  Item** slot = list;
  while (*slot) {
    Item* item = *slot;
    if (engine::itemLength(item) < kPointTolerance) {
      *slot = item->next;
      engine::freeItem(&item);
    } else {
      slot = &item->next;
    }
  }
}

// Cuts the closed profile, which starts at its bottom crossing, at its top
// crossing: side B runs from the bottom to the top along the profile, side A
// is the rest reversed (bottom to top too).
void splitProfile(Item* profile, Point2D top, Item** sideA, Item** sideB) {
  *sideA = *sideB = nullptr;
  // The item ending nearest the top crossing; a line passing it is cut there.
  Item* best = nullptr;
  float bestDistance = 0.0f;
  for (Item* item = profile; item; item = item->next) {
    // Only the ends of items are compared, since side B has to finish with a whole item.
    const float d = engine::hypotLength(engine::curveItemEnd(*item) - top);
    if (!best || d < bestDistance) {
      best = item;
      bestDistance = d;
    }
  }
  // No item ends at the top crossing, so a line that passes through it is looked for. If there is
  // none, the item with the nearest end found above is kept.
  if (best && bestDistance >= kPointTolerance) {
    for (Item* item = profile; item; item = item->next) {
      if (item->kind != engine::ItemKind::Line) continue;
      auto* line = static_cast<engine::LineItem*>(item);
      float along = 0.0f, distance = 0.0f;
      Point2D foot;
      engine::nearestPointOnPath(*item, top, foot, along, distance);
      // The foot must lie on the line and away from both of its ends, otherwise the cut would
      // leave a piece of almost no length.
      if (distance < kPointTolerance && engine::hypotLength(foot - line->geometry.start) >= kPointTolerance &&
          engine::hypotLength(foot - line->geometry.end) >= kPointTolerance) {
        // The code below relies on the first half staying in this item and the second half
        // following it directly.
        engine::splitItemAtPoint(*line, top);
        best = item;
        break;
      }
    }
  }
  // Reached with an empty profile only; both sides are then null.
  if (!best) return;
  *sideB = profile;
  *sideA = best->next;
  // With items 1 to 4 and the top at the end of item 2, side B is 1, 2 and side A becomes 4, 3
  // with their directions turned. If the top is the end of the last item, side A is empty.
  best->next = nullptr;
  engine::reverseItemChain(sideA);
  dropShortItems(sideA);
  dropShortItems(sideB);
}

// Neighbours are swapped by relinking until a pass changes nothing: 30, 10, 20 becomes 10, 20, 30
// in one pass, and a second confirms it. The strict comparison leaves equal distances in their
// order and so lets the loop end.
void sortByDistanceOnSideB(SolidSection** sections) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (SolidSection** slot = sections; *slot && (*slot)->next; slot = &(*slot)->next) {
      SolidSection* a = *slot;
      SolidSection* b = a->next;
      if (b->distanceOnSideB < a->distanceOnSideB) {
        a->next = b->next;
        b->next = a;
        *slot = b;
        swapped = true;
      }
    }
  }
}

// The default colour is used both without a colour number and when the design's table cannot
// supply the number.
uint32_t solidColour(EngineContext* designWorkspace, int colourNumber) {
  if (colourNumber <= 0) return kDefaultSolidColour;
  engine::InkPercent inks;
  platform::StatusWord read;
  if (!engine::getCmykColour(designWorkspace, colourNumber, inks, read)) return kDefaultSolidColour;
  return static_cast<uint32_t>(engine::cmykToColorref(inks));
}

// The model's centre and radius from its meshes' vertices, when the
// renderer gives no bounds of its own.
void boundModel(const DisplayReleaseServices& display, SolidModel* model) {
  if (auto bounds = display.calcModelBounds) {
    bounds(model);
    return;
  }
  // The limits start crossed over, so the first vertex sets both of them.
  float low[3] = {1e11f, 1e11f, 1e11f}, high[3] = {-1e11f, -1e11f, -1e11f};
  for (const Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh)
    for (int32_t i = 0; mesh->vertices && i < mesh->vertexCount; ++i)
      for (int a = 0; a < 3; ++a) {
        low[a] = std::min(low[a], mesh->vertices[3 * i + a]);
        high[a] = std::max(high[a], mesh->vertices[3 * i + a]);
      }
  // Still crossed means that no mesh had a vertex; centre and radius are then left as they were.
  if (low[0] > high[0]) return;
  model->centre = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
  // Half the diagonal of the box: sides of 6, 8 and 0 give a radius of 5.
  model->radius =
      std::sqrt((high[0] - low[0]) * (high[0] - low[0]) + (high[1] - low[1]) * (high[1] - low[1]) +
                (high[2] - low[2]) * (high[2] - low[2])) /
      2.0f;
}

// The title is preferred to the path. The text belongs to the workspace's own string and holds
// only until that string changes, hence the copy made for the model.
const char* workspaceName(const EngineContext* workspace) {
  return !workspace->fileTitle.empty() ? workspace->fileTitle.c_str() : workspace->filePath.c_str();
}

// What the design holds beside its faces: the colour number of a colour
// section over the profile, the labels, the marker lines of its class-19
// sections, and whether a label is a full wrap.
struct DesignContents {
  int colourNumber = 0;
  // Nothing in this struct frees the labels or the marker lines; whoever calls sortDesignContents
  // takes them over.
  SolidLabel* labels = nullptr;
  Item* markerLines = nullptr;
  // The link that receives the next copy, at first this object's own markerLines. A copied
  // DesignContents would still append to the original, so it is passed on by pointer.
  Item** markerTail = &markerLines;
  bool fullWrap = false;
};

constexpr int16_t kMarkerLineType = 10;
constexpr int16_t kMarkerClass = 19;
constexpr int16_t kFullWrapClass = 21;

// The section classes a solid is read from: "0,19..21,100..899,991..".
bool solidSectionClass(int16_t c) {
  return c == 0 || (c >= 19 && c <= 21) || (c >= 100 && c <= 899) || c >= 991;
}

// A section that is a colour section or label artwork: class 991 or 992, or
// 1001..1999 with a positive margin mode or an external section first.
bool candidateSection(const engine::ItemTreeNode* section) {
  const engine::SectionRecord* record = section->record;
  if (!record) return false;
  const int16_t c = record->sectionClass;
  if (c == 991 || c == 992) return true;
  if (c < 1001 || c > 1999) return false;
  if (record->marginMode > 0) return true;
  bool externalFirst = false;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    externalFirst = entry.section && entry.section->kind == engine::kExternalNode;
    return false;
  });
  return externalFirst;
}

// The comparisons are strict: boxes from 0 to 10 and from 10 to 20 only touch and do not overlap.
bool boxesOverlap(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
}

// Files a candidate under its outermost classed section, either as the solid's colour or as a
// label.
void takeCandidate(const engine::ItemTreeNode* node, int16_t enclosingClass,
                   const engine::BoundingBox& profileBox, DesignContents* contents) {
  const engine::ItemTreeNode* outer = node;
  int16_t outerClass = node->record ? node->record->sectionClass : 0;
  // Without a classed section above it the node stands for itself.
  if (!engine::findClassedAncestor(node, &outer, &outerClass)) outer = node;
  if (!outer) return;
  const int16_t recordClass = outer->record ? outer->record->sectionClass : 0;
  // Class 1005 over the profile gives colour number 5, and a later match replaces an earlier one.
  // Sections of class 991 and 992 do not pass this test and go on to become labels.
  if (outer->record && recordClass > 1000 && boxesOverlap(outer->box, profileBox)) {
    contents->colourNumber = recordClass % 1000;
    return;
  }
  SolidLabel** slot = &contents->labels;
  // The walk serves two ends: a section that already has a label is not added again, so several
  // images in one group make one label, and otherwise slot stops at the end of the list, which
  // keeps the order of discovery.
  for (; *slot; slot = &(*slot)->next)
    if ((*slot)->section == outer) return;
  SolidLabel* label = newSolidLabel();
  label->section = const_cast<engine::ItemTreeNode*>(outer);
  if (enclosingClass == kFullWrapClass) {
    label->placement = kLabelFullWrap;
    contents->fullWrap = true;
  }
  *slot = label;
}

// Walks the tree depth first, with enclosingClass carrying the nearest class from 1 to 99 above
// the current entries.
void sortDesignContents(const engine::ItemTreeNode* section, int16_t enclosingClass,
                        const engine::BoundingBox& profileBox, DesignContents* contents) {
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (const Item* item = entry.item) {
      if (item->kind == engine::ItemKind::Line && item->typeCode == kMarkerLineType &&
          enclosingClass == kMarkerClass) {
        // The design keeps its own line. The copy's link is cleared so that the new list ends here
        // and not in the design's items.
        Item* copy = engine::copyItem(item);
        copy->next = nullptr;
        *contents->markerTail = copy;
        contents->markerTail = &copy->next;
      } else if (item->kind == engine::ItemKind::Image && section->record) {
        // An image names its outermost classed section; one outside any
        // is not read as a label.
        const engine::ItemTreeNode* outer = nullptr;
        int16_t outerClass = 0;
        if (engine::findClassedAncestor(section, &outer, &outerClass) && outer)
          takeCandidate(outer, enclosingClass, profileBox, contents);
      }
      return;
    }
    const engine::ItemTreeNode* sub = entry.section;
    // Skipping a section skips everything beneath it as well.
    if (!sub || !sub->record || sub->kind == engine::kExternalNode) return;
    const int16_t c = sub->record->sectionClass;
    if (!solidSectionClass(c)) return;
    if (candidateSection(sub)) {
      takeCandidate(sub, enclosingClass, profileBox, contents);
      return;
    }
    // Classes outside 1 to 99 pass the outer value on, so a label in a class 100 section inside
    // class 21 still counts as a full wrap.
    sortDesignContents(sub, c >= 1 && c <= 99 ? c : enclosingClass, profileBox, contents);
  });
}
}  // namespace

// A negative resolution means not given. The request comes first, then the design's FOLDA.TRES,
// then the value the scene holds, then the default.
float chooseSolidTessellation(EngineContext* sceneWorkspace, EngineContext* designWorkspace,
                              float requested) {
  Scene3D* scene = sceneOf(sceneWorkspace);
  float resolution = requested;
  if (resolution < 0.0f && !numberVariable(designWorkspace, "FOLDA.TRES", &resolution))
    resolution = scene ? scene->tessellationResolution : -1.0f;
  // A negative FOLDA.TRES also ends here, since the scene's value is consulted only when the
  // variable cannot be read.
  if (resolution < 0.0f) resolution = kDefaultTessellation;
  // Kept in the scene, so that a later load without a value of its own gets the same fineness.
  if (scene) scene->tessellationResolution = resolution;
  return resolution;
}

// Relies on the loft's vertex order: the bottom ring comes first and the top ring last. The caps
// are fans from a new centre vertex to these two rings.
void buildSolidMesh(SolidModel* model, uint32_t colour) {
  if (!model || !model->loftVertices || model->loftVertexCount <= 0) return;
  Mesh* mesh = newMesh();
  setMaterialColours(colour, &mesh->material.colours);
  mesh->sourceLabel = nullptr;
  mesh->labelOrdinal = 0;
  mesh->image = nullptr;

  const int32_t n = model->loftVertexCount;
  const int32_t t = model->loftTriangles ? model->loftTriangleCount : 0;
  const SolidSection* bottom = model->sections;
  const SolidSection* top = bottom;
  while (top && top->next) top = top->next;
  const int32_t p = bottom ? bottom->pointCount : 0;
  const int32_t q = top ? top->pointCount : 0;
  // Fewer than three points enclose no area, so such an end gets neither a fan nor a centre.
  const bool bottomCap = bottom && p >= 3;
  // One section is the bottom and the top at once: it is capped once.
  const bool topCap = top && top != bottom && q >= 3;
  // Two rings of 8 joined by 16 triangles make 16 + 8 + 8 = 32 polygons and 16 + 2 = 18 vertices.
  // The arrays get exactly this room, so the fans below must add just as many triangles.
  const int32_t polygons = t + (bottomCap ? p : 0) + (topCap ? q : 0);
  const int32_t vertices = n + (bottomCap ? 1 : 0) + (topCap ? 1 : 0);
  try {
    mesh->vertices = newArray<float>(size_t(vertices) * 3);
    mesh->indices = newArray<int32_t>(size_t(polygons) * 3 + 1);
    mesh->polygonStarts = newArray<int32_t>(size_t(polygons) + 1);
  } catch (const std::bad_alloc&) {
    // The mesh is not linked to the model until the end, so the model's list is unchanged when
    // memory runs out.
    freeMesh(&mesh);
    return;
  }
  mesh->vertexCount = vertices;
  mesh->polygonCount = polygons;
  for (int32_t i = 0; i < n; ++i) {
    mesh->vertices[3 * i] = model->loftVertices[i].x;
    mesh->vertices[3 * i + 1] = model->loftVertices[i].y;
    mesh->vertices[3 * i + 2] = model->loftVertices[i].z;
  }
  int32_t polygon = 0;
  const auto addTriangle = [&](int32_t a, int32_t b, int32_t c) {
    int32_t* at = mesh->indices + 3 * polygon;
    at[0] = a;
    at[1] = b;
    at[2] = c;
    mesh->polygonStarts[polygon] = 3 * polygon;
    ++polygon;
  };
  for (int32_t j = 0; j < t; ++j) {
    const LoftTriangle& triangle = model->loftTriangles[j];
    addTriangle(triangle.vertices[0], triangle.vertices[1], triangle.vertices[2]);
  }
  if (bottomCap) {
    // The ring is taken backwards so that this cap faces the opposite way to the top one: for p =
    // 4 the fan begins with 3, 2, n and closes with 0, 3, n.
    for (int32_t k = 0; k < p; ++k) addTriangle(p - k - 1, p - ((k + 1) % p) - 1, n);
    // The centre lies on the axis x = y = 0, at the height of the ring's first vertex.
    mesh->vertices[3 * n] = 0.0f;
    mesh->vertices[3 * n + 1] = 0.0f;
    mesh->vertices[3 * n + 2] = model->loftVertices[0].z;
  }
  if (topCap) {
    // The top centre follows the bottom one, or takes its place at n when the bottom has no cap.
    const int32_t centre = bottomCap ? n + 1 : n;
    // With n = 16 and q = 8 the top ring is 8 to 15, and the last triangle, 15, 8, centre, closes
    // it.
    for (int32_t k = 0; k < q; ++k) addTriangle(n - q + k, n - q + ((k + 1) % q), centre);
    mesh->vertices[3 * centre] = 0.0f;
    mesh->vertices[3 * centre + 1] = 0.0f;
    mesh->vertices[3 * centre + 2] = model->loftVertices[n - 1].z;
  }
  // The closing offset, from which the end of the last polygon is read.
  mesh->polygonStarts[polygons] = 3 * polygons;
  // Placed at the head because cutting out a label works on the model's first mesh.
  mesh->nextMesh = model->meshes;
  model->meshes = mesh;
}

// Needs the loft vertices and sections still in the model, and releases them at the end.
void rebuildSolidModel(EngineContext* sceneWorkspace, SolidModel* model, SceneDesign* firstDesign,
                       const SolidLabelSteps& steps) {
  if (!model) return;
  // owner stays null when no design in the list holds this model; the mesh then gets the default
  // colour.
  SceneDesign* owner = firstDesign;
  while (owner && owner->solidModel != model) owner = owner->nextDesign;
  buildSolidMesh(model, owner ? owner->outsideMaterial.baseColour : kDefaultSolidColour);

  const DisplayReleaseServices& display = displayServicesOf(sceneWorkspace);
  if (model->labels && steps.relinkSolidLabels && steps.mapLabelOntoModel) {
    // Has to come before the loop below, which judges the labels by the section pointers this call
    // leaves.
    steps.relinkSolidLabels(sceneWorkspace);
    // Labels whose group section is gone are dropped.
    for (SolidLabel** slot = &model->labels; *slot;) {
      SolidLabel* label = *slot;
      if (label->section) {
        slot = &label->next;
        continue;
      }
      *slot = label->next;
      // Detached from the rest first, so that only this one label is released.
      label->next = nullptr;
      freeSolidLabel(&label);
    }
    for (SolidLabel* label = model->labels; label; label = label->next) {
      Item* outline = nullptr;
      // A label without this section gets an empty outline.
      if (engine::ItemTreeNode* clip = engine::findSectionNode(label->section, kClipNumber))
        engine::collectItemNodes(clip, &outline);
      const engine::ItemListPtr copy(engine::copyItemList(outline));
      engine::ImageItem* image =
          display.makeLabelImage ? display.makeLabelImage(sceneWorkspace, owner, label, copy.get(), 0) : nullptr;
      // The old image is removed only once a new one exists, so a label whose image cannot be made
      // keeps the one it had.
      if (image) {
        Item* old = engine::detachItem(label->section, kLabelImageNumber);
        engine::freeItem(&old);
        Item* item = reinterpret_cast<Item*>(image);
        // The number is what lets detachItem find this image on the next rebuild.
        item->number = kLabelImageNumber;
        engine::ItemTreeNode* placed = nullptr;
        engine::addItemToSection(item, label->section, &placed);
        label->image = image;
      }
      // The placement is settled before the label is mapped onto the model in the next step.
      if (steps.labelWrapsAround && steps.labelWrapsAround(owner, label)) label->placement = kLabelWrapAround;
      steps.mapLabelOntoModel(sceneWorkspace, model, label);
    }
  }
  // Released only after the mapping, because unwrapping a label reads the rings. From here on
  // buildSolidMesh returns at its first test until the model has loft vertices again.
  freeBuffer(&model->loftVertices);
  freeBuffer(&model->loftTriangles);
  model->loftVertexCount = 0;
  model->loftTriangleCount = 0;
  freeSolidSections(&model->sections);
}

// Problems up to the fitting of the sections return null with a code in result; after that a
// design is returned.
SceneDesign* loadSolidDesign(const SolidLoadRequest& request, int32_t* result, Item** errorItems) {
  *result = kSolidLoaded;
  EngineContext* sceneWorkspace = request.sceneWorkspace;
  EngineContext* designWorkspace = request.designWorkspace;
  // The faces are owned here from now on, on failure too, so the caller must not use them
  // afterwards.
  Face* faces = request.faces;
  Scene3D* scene = sceneOf(sceneWorkspace);
  const SolidSteps& steps = *request.steps;
  const DisplayReleaseServices& display = displayServicesOf(scene);
  if (!scene || !designWorkspace || !faces) {
    freeFaces(&faces);
    *result = kNoSolidProfile;
    return nullptr;
  }
  // Chosen before the profile is examined, so the scene keeps the resolution even if the load
  // fails later.
  const float resolution = chooseSolidTessellation(sceneWorkspace, designWorkspace, request.resolution);

  // Seen from the side the design names: a positive SIDE keeps the faces
  // and mirrors the labels, any other the reverse (a design without SIDE is
  // taken from its back).
  engine::Transform2D mirror = engine::identityTransform();
  // Negates x and leaves y as it is.
  mirror.a = -1.0f;
  float side = 0.0f;
  if (!numberVariable(designWorkspace, "SIDE", &side)) side = 0.0f;
  engine::Transform2D labelTransform = engine::identityTransform();
  if (side > 0.0f)
    labelTransform = mirror;
  else
    mirrorFaces(faces, mirror);

  // What the design holds beside its faces.
  DesignContents contents;
  if (designWorkspace->root) {
    const int16_t rootClass = designWorkspace->root->record ? designWorkspace->root->record->sectionClass : 0;
    sortDesignContents(designWorkspace->root, rootClass >= 1 && rootClass <= 99 ? rootClass : 0,
                       listBox(faces->outline), &contents);
  }
  Item* markerLines = contents.markerLines;
  SolidLabel* labels = contents.labels;
  const int colourNumber = contents.colourNumber;
  const bool fullWrap = contents.fullWrap;
  engine::transformItemList(labelTransform, markerLines);

  // Captures the local pointers by reference and frees what they hold at the time of the call. It
  // works only because each pointer is cleared when its list passes to another owner.
  const auto fail = [&](int32_t code) -> SceneDesign* {
    freeFaces(&faces);
    engine::freeItemList(&markerLines);
    freeSolidLabels(&labels);
    *result = code;
    return nullptr;
  };
  const SolidProfileSteps& profileSteps = steps.profile;
  if (!profileSteps.findProfileAxisCrossings) return fail(kSolidStepMissing);

  // The profile: the first face's outline, its continuing items merged, its
  // large arcs split and its curves made arcs.
  Face* first = faces;
  faces = first->nextFace;
  // The first face is separated from the rest, which later go to collectSolidSections as the
  // outlines of the sections.
  first->nextFace = nullptr;
  engine::ItemListPtr profile = takeOutline(first);
  freeFaceList(&first);
  engine::mergeContinuingItems(profile.get(), kPointTolerance, 0);
  engine::splitLargeArcs(profile.get());
  // The first merge cannot join the last item to the first. Starting one item later turns 1, 2, 3,
  // 4 into 2, 3, 4, 1, so that the second merge meets that pair as neighbours.
  if (profile && profile->next) engine::rotateListStart(profile->next, profile.head());
  engine::mergeContinuingItems(profile.get(), kPointTolerance, 0);
  beziersToArcs(profile.head());

  Point2D bottom, top;
  if (!profile || !profileSteps.findProfileAxisCrossings(profile.get(), &bottom, &top)) return fail(kNoSolidProfile);
  // The label step is required only if labels were found; the check here lets it be called without
  // another test further down.
  if (!profileSteps.collectSolidSections || !profileSteps.fitSectionsToProfile ||
      !profileSteps.alignProfileSides || !profileSteps.addIntermediateSections ||
      (labels && !steps.labels.attachSolidLabels))
    return fail(kSolidStepMissing);
  engine::mergeAndCloseList(profile.head(), kCloseTolerance, 0);
  const engine::BoundingBox box = listBox(profile.get());
  // splitProfile expects the list to begin at the bottom crossing, so the start is moved there
  // after the outline has been closed.
  engine::splitListAtNearestPoint(bottom, profile.head());
  Item* sideA = nullptr;
  Item* sideB = nullptr;
  // The profile gives up its items here; from now on they belong to the two sides and are released
  // by freeSides.
  splitProfile(profile.release(), top, &sideA, &sideB);
  const auto freeSides = [&] {
    engine::freeItemList(&sideA);
    engine::freeItemList(&sideB);
  };

  SolidSection* sections = profileSteps.collectSolidSections(faces, markerLines);
  // The faces and marker lines have gone into the sections, and clearing both pointers keeps fail
  // from freeing them twice.
  faces = nullptr;
  markerLines = nullptr;
  const bool fitted = profileSteps.fitSectionsToProfile(sideA, sideB, &sections, errorItems);
  // Side B runs from bottom to top, so this puts the sections in the order in which the mesh code
  // takes the first as bottom and the last as top.
  sortByDistanceOnSideB(&sections);
  if (!fitted) {
    freeSides();
    freeSolidSections(&sections);
    return fail(kSectionMisfit);
  }

  // The step shrinks with the resolution: a profile of 100 by 200 gives 0.04 * 300 = 12 at
  // resolution 0 and about 0.6 at resolution 1.
  const float step = std::exp(-3.0f * resolution) * 0.04f * ((box.xmax - box.xmin) + (box.ymax - box.ymin));
  // This step may replace both side lists; freeSides refers to the variables and so frees the
  // current ones.
  profileSteps.alignProfileSides(designWorkspace, sections, step, fullWrap, labels, &sideA, &sideB);
  // Filled by the next call and passed on to the placing of the labels.
  float baseOffset = 0.0f;
  profileSteps.addIntermediateSections(designWorkspace, sideA, sideB, step, fullWrap, &sections, &baseOffset);
  int32_t vertexCount = 0, triangleCount = 0;
  engine::Point3D* vertices = nullptr;
  LoftTriangle* triangles = nullptr;
  loftSections(resolution, sections, &vertexCount, &triangleCount, &vertices, &triangles);
  freeSides();

  // The scene design.
  const bool sceneWasEmpty = scene->designs == nullptr;
  SceneDesign* design = newDesign3D();
  engine::setIdentity3D(&design->frame);
  appendSceneDesign(sceneWorkspace, design);
  // Its sections, and so its labels' groups, need the scene's UNFOLDED.
  (void)ensureUnfoldedSection(sceneWorkspace);
  addDesignSections(sceneWorkspace, design, nullptr);
  // Only a design that comes into an empty scene brings its lights. The flag was read before the
  // design was appended, as the list is no longer empty after that.
  if (sceneWasEmpty) (void)readSceneLights(designWorkspace, sceneWorkspace);
  setMaterialColours(solidColour(designWorkspace, colourNumber), &design->outsideMaterial);

  SolidModel* model = newSceneModel(sceneWorkspace);
  if (!model) {
    // Without a model nothing would own these, so they are freed here. The design is already in
    // the scene and is returned without a solid, and the result still says loaded.
    freeBuffer(&vertices);
    freeBuffer(&triangles);
    freeSolidSections(&sections);
    freeSolidLabels(&labels);
    return design;
  }
  design->solidModel = model;
  design->workspaceName = workspaceName(designWorkspace);
  model->fileName = copyText(workspaceName(designWorkspace));
  model->kind = kLoftedSolidModel;
  // From here the model owns the loft arrays, the sections and the labels.
  model->loftVertices = vertices;
  model->loftVertexCount = vertexCount;
  model->loftTriangles = triangles;
  model->loftTriangleCount = triangleCount;
  model->sections = sections;
  model->labels = labels;
  countSceneDesigns(sceneWorkspace);

  // The mesh has to exist before the labels are attached, since they are cut out of it.
  buildSolidMesh(model, design->outsideMaterial.baseColour);
  if (model->labels)
    steps.labels.attachSolidLabels(sceneWorkspace, designWorkspace, design, labelTransform, baseOffset);

  // Normals come after the labels, because a mesh that is given new geometry by the cutting loses
  // its normals.
  if (display.calcModelNormals) display.calcModelNormals(model);
  // The vertices were needed up to the label step; the bounds below are taken from the meshes. The
  // sections stay with the model.
  freeBuffer(&model->loftVertices);
  model->loftVertexCount = 0;
  boundModel(display, model);
  // A load without a view has no camera; the fitting service is then called with null, and the
  // fallback does nothing.
  engine::Camera* camera = request.view ? &request.view->view3d.camera : nullptr;
  if (display.centreAndFitScene) {
    display.centreAndFitScene(sceneWorkspace, camera, false);
  } else if (camera) {
    setCameraPerspective(sceneWorkspace, camera, true, kCameraFitPerspective);
  }
  return design;
}

}  // namespace fold
