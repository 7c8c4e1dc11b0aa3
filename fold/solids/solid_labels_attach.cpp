/*
 * Carries a solid design's labels from flat artwork onto the lofted body and files them as group
 * sections of the scene design. attachSolidLabels drives the work: labels are sorted, copied,
 * merged, centred on the axis, classified, outlined, given a picture and filed through
 * makeLabelGroup, and only then mapped onto the mesh. relinkSolidLabels finds groups and clip
 * outlines again by section name, so the names written when filing must keep their form. The loft
 * data has to last until the mapping is done and is released at the end.
 */
#include "fold/solids/solid_labels_attach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/files/type_merge.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/display_services.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/solids/solid_labels.h"
#include "fold/solids/solid_labels_growth.h"
#include "fold/solids/solid_labels_unwrap.h"

namespace fold {
namespace {

constexpr int16_t kLabelCentreLineType = 10;
constexpr int kLabelTypeMergeMode = 1;

// The record's name is a fixed-width field padded with blanks, so trailing blanks go before any
// comparison; an all-blank name comes back empty.
std::string labelSectionName(const engine::ItemTreeNode* node) {
  if (!node || !node->record) return "";
  std::string name(node->record->name.data(), node->record->name.size());
  const size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? "" : name.substr(0, end + 1);
}

void nameRecord(engine::SectionRecord* record, const char* name) {
  record->name.fill(' ');
  std::memcpy(record->name.data(), name, std::min(std::strlen(name), record->name.size()));
}

engine::ItemTreeNode* namedEntry(const engine::ItemTreeNode* section, const std::string& name) {
  engine::ItemTreeNode* found = nullptr;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (entry.section && labelSectionName(entry.section) == name) {
      found = entry.section;
      return false;
    }
    return true;
  });
  return found;
}

// Takes every line of the label's centre-line type out of the section;
// the box of those lines, or a void box without any.
engine::BoundingBox takeCentreLines(engine::ItemTreeNode* section) {
  engine::BoundingBox box;
  // Each round walks from the top and takes out a single line, because detaching it inside the
  // walk would change the entries being walked. The rounds end when a walk leaves number at 0.
  for (;;) {
    int16_t number = 0;
    engine::ItemTreeNode* holder = nullptr;
    std::function<void(engine::ItemTreeNode*)> find = [&](engine::ItemTreeNode* s) {
      engine::forEachEntry(s, [&](const engine::SectionEntry& entry) {
        if (number) return false;
        if (entry.item) {
          const engine::LineItem* line = engine::asLine(entry.item);
          if (line && line->typeCode == kLabelCentreLineType) {
            number = line->number;
            holder = s;
            box.xmin = std::fmin(box.xmin, std::fmin(line->geometry.start.x, line->geometry.end.x));
            box.xmax = std::fmax(box.xmax, std::fmax(line->geometry.start.x, line->geometry.end.x));
            box.ymin = std::fmin(box.ymin, std::fmin(line->geometry.start.y, line->geometry.end.y));
            box.ymax = std::fmax(box.ymax, std::fmax(line->geometry.start.y, line->geometry.end.y));
            return false;
          }
        } else if (entry.section->kind != engine::kExternalNode) {
          find(entry.section);
        }
        return true;
      });
    };
    find(section);
    if (!number) return box;
    engine::Item* line = engine::detachItem(holder, number);
    engine::freeItem(&line);
  }
}

}  // namespace

bool makeLabelGroup(SolidLabel* label, int32_t ordinal, engine::ImageItem* image, engine::ItemListPtr&& outline,
                    SceneDesign* design) {
  // The one failure comes before anything is built, so on false the caller still owns the image,
  // the outline and the section.
  if (!label || !design || !design->section) return false;
  engine::ItemTreeNode* group = engine::newItemNode();
  const std::string name = "G" + std::to_string(ordinal);
  nameRecord(engine::makeSectionNode(group, labelGroupEntry(ordinal)), name.c_str());
  if (label->section) {
    engine::ItemTreeNode* original = label->section;
    if (!original->record) engine::makeSectionNode(original, kLabelOriginalEntry);
    nameRecord(original->record, "ORIGINAL");
    engine::renumberDetachedEntry(original, kLabelOriginalEntry);
    engine::insertItemNode(original, group);
  }
  engine::ItemTreeNode* clip = nullptr;
  if (outline) {
    engine::buildItemTree(outline.head(), 0, &clip);
    if (clip) {
      nameRecord(engine::makeSectionNode(clip, kLabelClipEntry), "CLIP");
      engine::insertItemNode(clip, group);
    }
  }
  if (image) {
    image->number = kLabelImageEntry;
    image->next = nullptr;
    engine::addItemToSection(image, group, nullptr);
  }
  engine::renumberDetachedEntry(group, labelGroupEntry(ordinal));
  engine::insertItemNode(group, design->section);
  label->ordinal = ordinal;
  label->section = group;
  label->clipOutline = clip;
  label->image = image;
  return true;
}

void relinkSolidLabels(SceneDesign* design) {
  SolidModel* model = design ? design->solidModel : nullptr;
  if (!model) return;
  std::vector<int32_t> numbers;
  engine::forEachEntry(design->section, [&](const engine::SectionEntry& entry) {
    const std::string name = labelSectionName(entry.section);
    int value = 0;
    char tail = 0;
    // The %c catches whatever follows the number: G12 converts one field and counts, G12a converts
    // two and is passed over.
    if (name.size() > 1 && name[0] == 'G' && std::sscanf(name.c_str() + 1, "%d%c", &value, &tail) == 1)
      numbers.push_back(value);
  });
  size_t next = 0;
  for (SolidLabel** slot = &model->labels; *slot;) {
    SolidLabel* label = *slot;
    label->section = nullptr;
    // Groups and labels pair up by position, not by the ordinal a label had before: with G1 and G3
    // in the section, the second label takes ordinal 3 and a third label is dropped.
    if (next < numbers.size()) {
      label->ordinal = numbers[next++];
      label->section = namedEntry(design->section, "G" + std::to_string(label->ordinal));
    }
    if (!label->section) {
      *slot = label->next;
      // Meshes made from this label must let go of it before it is freed. The slot does not
      // advance, as it already holds the following label.
      for (Mesh* m = model->meshes; m; m = m->nextMesh)
        if (m->sourceLabel == label) m->sourceLabel = nullptr;
      freeSolidLabel(&label);
      continue;
    }
    label->clipOutline = namedEntry(label->section, "CLIP");
    label->image = engine::asImage(engine::findItem(label->section, kLabelImageEntry));
    slot = &label->next;
  }
  for (Mesh* m = model->meshes; m; m = m->nextMesh)
    if (m->sourceLabel) {
      m->image = m->sourceLabel->image;
      m->labelOrdinal = m->sourceLabel->ordinal;
    }
}

void relinkAllSolidLabels(engine::EngineContext* sceneWorkspace) {
  Scene3D* scene = sceneOf(sceneWorkspace);
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign)
    if (d->solidModel && d->solidModel->kind == kLoftedSolidModel) relinkSolidLabels(d);
}

void attachSolidLabels(engine::EngineContext* sceneWorkspace, engine::EngineContext* designWorkspace,
                       SceneDesign* design, const engine::Transform2D& labelTransform, float base) {
  SolidModel* model = design ? design->solidModel : nullptr;
  if (!model) return;
  float top = 0.0f;
  for (const SolidSection* s = model->sections; s; s = s->next) top = std::fmax(top, s->height);
  sortSolidLabels(labelTransform, base, top, &model->labels);

  // The labels' artwork comes over into the scene workspace.
  for (SolidLabel* l = model->labels; l; l = l->next) {
    if (!l->section) continue;
    // From here the label points to its own copy; the section it came with is not freed, and the
    // placing below works on the copy.
    l->section = engine::copyItemTree(l->section);
    if (sceneWorkspace && designWorkspace && sceneWorkspace != designWorkspace) {
      engine::SectionCursor cursor;
      cursor.workspace = sceneWorkspace;
      cursor.section = l->section;
      platform::StatusWord ignored;
      engine::mergeTypeTables(designWorkspace, kLabelTypeMergeMode, cursor, ignored);
    }
  }
  // Merging compares outlines where the artwork was drawn, so it has to come before the placing,
  // which moves each label's centre to x = 0 and would lay neighbours on top of each other.
  mergeOverlappingLabels(sceneWorkspace, model);

  // Each label onto the axis at its height.
  for (SolidLabel* l = model->labels; l; l = l->next) {
    if (!l->section) continue;
    // The centre lines come out before labelOutline runs, which would take them for artwork. Where
    // there are some, their middle replaces the box centre and sets the height anew.
    const engine::BoundingBox lines = takeCentreLines(l->section);
    engine::BoundingBox box = l->section->box;
    float cx = 0.5f * (box.xmin + box.xmax);
    float cy = 0.5f * (box.ymin + box.ymax);
    if (!engine::boxIsVoid(lines)) {
      cx = 0.5f * (lines.xmin + lines.xmax);
      cy = 0.5f * (lines.ymin + lines.ymax);
      l->height = cy + base;
    }
    engine::Transform2D t = labelTransform;
    // The x offset brings the centre to x = 0, while y is only raised by base. Without scaling or
    // turning, a centre at (40, 30) with base 12 gets ox = -40 and lands at (0, 42), matching the
    // label's height.
    t.ox = -(t.a * cx + t.b * cy);
    t.oy = base;
    engine::ItemTreeNode* placed = engine::copyItemTree(l->section, &t);
    engine::freeItemTree(&l->section);
    l->section = placed;
  }
  // Placement goes by height, so it waits for the heights taken from centre lines. It can also
  // reorder the list, so ordinals are given out afterwards.
  classifySolidLabels(*design, model, top);

  int32_t ordinal = 0;
  for (SolidLabel* l = model->labels; l; l = l->next) {
    engine::ItemListPtr outline = labelOutline(sceneWorkspace, *l);
    // growLabelMapping reads only the line items of an outline, so arcs are broken into lines
    // before the outline is filed.
    tessellateArcs(outline.head(), 0.0f);
    if (l->placement == kLabelWrapAround || l->placement == kLabelFullWrap) {
      if (outlineIsRectangular(outline.get())) {
        l->placement = kLabelFullWrap;
        computeUnwrapHeights(model, *l);
      } else {
        l->placement = kLabelWrapAround;
      }
    }
    engine::ImageItem* image = nullptr;
    // The picture is made while outline still holds its items, since makeLabelGroup takes them
    // over below.
    if (auto makeImage = displayServicesOf(sceneWorkspace).makeLabelImage)
      image = makeImage(sceneWorkspace, design, l, outline.get(), 0);
    if (!makeLabelGroup(l, ++ordinal, image, std::move(outline), design)) {
      engine::Item* picture = image;
      engine::freeItem(&picture);
      engine::freeItemTree(&l->section);
    }
  }
  relinkSolidLabels(design);
  for (SolidLabel* l = model->labels; l; l = l->next) mapLabelOntoModel(sceneWorkspace, model, l);

  // Nothing after this may rely on the loft: another call for the same model would find no
  // sections and take its top as 0.
  freeBuffer(&model->loftVertices);
  freeBuffer(&model->loftTriangles);
  model->loftVertexCount = 0;
  model->loftTriangleCount = 0;
  freeSolidSections(&model->sections);
}

}  // namespace fold
