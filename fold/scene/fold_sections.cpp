/*
 * Builds and looks up the section tree that stores the scene's designs: the root holds FOLDED and
 * UNFOLDED, UNFOLDED holds a section D1, D2 and so on per design, and those hold FACE sections
 * with outline, inside and print sections below. The names follow list positions, so a design must
 * be in the scene's list before its section is made or bound. Designs and faces keep direct node
 * pointers, which is why the functions bind again after inserting. Further helpers refit arcs,
 * store thumbnails, pick face sections and build item filters from parts.
 */
#include "fold/scene/fold_sections.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/layers/part_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/outlines/faceted_arcs.h"
#include "fold/outlines/loop_merging.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::EngineContext;
using engine::Item;
using engine::ItemTreeNode;

constexpr int16_t kFoldedNumber = 200;
constexpr int16_t kUnfoldedNumber = 300;
constexpr int16_t kFirstDesignNumber = 10;
constexpr int16_t kOpenElementType = 99;

ItemTreeNode* makeSection(const char* name, int16_t number, ItemTreeNode* parent) {
  return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
}

// A null parent gives null, so lookups can be chained without a test at each level. The buffer
// holds FACE followed by the longest 32-bit number.
ItemTreeNode* childSection(EngineContext* workspace, ItemTreeNode* parent, const char* format, int32_t n) {
  if (!parent) return nullptr;
  char name[24];
  std::snprintf(name, sizeof name, format, n);
  return engine::lookupSection(workspace, parent, name);
}

// Counts from 1, matching the numbers in the D names; 0 means the design is not in the list or
// there is no scene.
int32_t positionOf(const Scene3D* scene, const SceneDesign* design) {
  int32_t n = 1;
  for (const SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign, ++n)
    if (d == design) return n;
  return 0;
}

void defineKept(EngineContext* workspace, const char* name) {
  platform::StatusWord ignored;
  engine::defineVariable(&workspace->variables.store, ignored, name);
}

// Gives 1 when neighbouring path items join and 2 at the first break, which is a gap or a later
// item of type 99. Items that are not path items are stepped over without ending the chain. An
// empty list or a single item gives 1.
int16_t outlineStateOf(const Item* outline) {
  const Item* previous = nullptr;
  for (const Item* item = outline; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    if (previous && (item->typeCode == kOpenElementType ||
                     !engine::pointsCoincide(engine::curveItemEnd(*previous), engine::curveItemStart(*item))))
      return 2;
    previous = item;
  }
  return 1;
}

constexpr int16_t kThumbNumber = 29300;
constexpr int16_t kThumbClass = 99;
constexpr int kMaxFaceSections = 300;

// Whether the items of the list leave a gap larger than the tolerance
// between one element's end and the next element's start.
bool hasGap(const Item* items, float tolerance) {
  const Item* previous = nullptr;
  for (const Item* item = items; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    if (previous &&
        engine::pointDistance(engine::curveItemEnd(*previous), engine::curveItemStart(*item)) > tolerance)
      return true;
    previous = item;
  }
  return false;
}

// The stored name may be padded with blanks, so a match has to end at the name's end or at a
// blank: D1 matches "D1  " but not "D10", and a stored "D" does not match D1.
bool nameIs(const ItemTreeNode* node, const char* name) {
  if (!node || !node->record) return false;
  size_t i = 0;
  for (; name[i] && i < node->record->name.size(); ++i)
    if (node->record->name[i] != name[i]) return false;
  return name[i] == '\0' && (i == node->record->name.size() || node->record->name[i] == ' ');
}

bool nameStartsWith(const ItemTreeNode* node, char letter) {
  return node && node->record && node->record->name[0] == letter;
}

}  // namespace

// Returning true from the callback goes on to the next entry and false stops the walk, so the
// first match is the one returned; null when no entry has the name.
ItemTreeNode* childNamed(ItemTreeNode* parent, const char* name) {
  ItemTreeNode* found = nullptr;
  engine::forEachSectionEntry(parent, [&](ItemTreeNode* child) {
    if (!nameIs(child, name)) return true;
    found = child;
    return false;
  });
  return found;
}

// Works just on a workspace that has no root yet and returns false otherwise, so an existing tree
// is not replaced. The steps at the end need the new root in place: the current section is reset
// to point at it, and bindUnfoldedSection looks UNFOLDED up from it.
bool initFoldSectionTree(EngineContext* workspace, bool firstDesign) {
  if (!workspace || workspace->root) return false;
  ItemTreeNode* root = engine::newNamedSectionNode("");
  makeSection("FOLDED", kFoldedNumber, root);
  ItemTreeNode* unfolded = makeSection("UNFOLDED", kUnfoldedNumber, root);
  if (firstDesign) makeSection("D1", kFirstDesignNumber, unfolded);
  workspace->root = root;
  workspace->currentSection = engine::SectionCursor{};
  workspace->currentSection.workspace = workspace;
  workspace->currentSection.section = root;
  workspace->status = 1;
  defineKept(workspace, "FOLD.");
  defineKept(workspace, "FOLD.NBASES");
  bindUnfoldedSection(workspace);
  return true;
}

// The scene's pointer to UNFOLDED is a cached lookup. It becomes null when there is no root or no
// such section, so callers test it after binding.
void bindUnfoldedSection(EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  scene->sceneSection =
      workspace->root ? engine::lookupSection(workspace, workspace->root, "UNFOLDED") : nullptr;
}

// The design's place in the list decides its section: the third design gets D3. A design outside
// the list keeps the pointer it has, while one whose section does not exist gets null.
void bindDesignSection(EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  const int32_t n = positionOf(scene, design);
  if (n < 1) return;
  design->section = childSection(workspace, scene->sceneSection, "D%d", n);
}

// Binds UNFOLDED first, since the D sections are looked up below it, and counts positions along
// the way instead of searching the list anew for each design.
void bindDesignSections(EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  bindUnfoldedSection(workspace);
  int32_t n = 1;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign, ++n)
    design->section = childSection(workspace, scene->sceneSection, "D%d", n);
}

// A copy reads its master's section as long as that one holds something; an absent or empty master
// section falls back to the design's own. This overload needs no scene and ignores the source
// position.
ItemTreeNode* getDesignSection(SceneDesign* design) {
  if (!design) return nullptr;
  SceneDesign* master = design->masterDesign;
  if (master && master != design && master->section && !engine::isNodeEmpty(master->section))
    return master->section;
  return design->section;
}

namespace {

SceneDesign* designAt(Scene3D* scene, int32_t position) {
  SceneDesign* design = scene->designs;
  for (int32_t i = 1; design && i < position; ++i) design = design->nextDesign;
  return design;
}

}  // namespace

// Finds the section that holds the design's faces through its source position, or through its
// master's position when none is recorded. Without a usable position or source design the design's
// own section is returned.
ItemTreeNode* getDesignSection(EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!design) return nullptr;
  if (!scene) return getDesignSection(design);
  int32_t position = design->sourcePosition;
  // A copy made without a recorded source position is walked from its master.
  if (position <= 0 && design->masterDesign && design->masterDesign != design)
    position = positionOf(scene, design->masterDesign);
  if (position <= 0) return design->section;
  SceneDesign* source = designAt(scene, position);
  if (!source) return design->section;
  ItemTreeNode* section = source->section;
  // An emptied source section: the design before it in the list holds the
  // faces, and the design keeps the lowered position.
  while (engine::isNodeEmpty(section) && position >= 2 && design != scene->currentDesign) {
    // The lowered position is written into the design, so later calls start from there. With
    // source position 3, D3 empty and D2 filled, the position becomes 2 and D2's section is
    // returned. Position 1 is the last one tried, even if it is empty, and the scene's current
    // design is not walked back.
    design->sourcePosition = --position;
    source = designAt(scene, position);
    section = source ? source->section : nullptr;
  }
  return section;
}

// Sets just the FACE section pointers; the outline, inside and print pointers are left to
// bindFaceSections. A design without a section has the whole scene bound first, while an empty
// section is taken as that of a copy, whose own and source sections are looked up again before the
// walk to the filled one.
void rebindFaceSections(EngineContext* workspace, SceneDesign* design) {
  if (!design || !design->faces) return;
  if (!design->section) {
    bindDesignSections(workspace);
  } else if (engine::isNodeEmpty(design->section)) {
    rebindCopiedDesignSection(workspace, design);
  }
  ItemTreeNode* root = getDesignSection(workspace, design);
  int32_t k = 1;
  for (Face* face = design->faces; face; face = face->nextFace, ++k)
    face->faceSection = childSection(workspace, root, "FACE%d", k);
}

// Fills in what a face takes from the tree: its sections, the outline with its state, and the
// inside items. Designs with a solid model are skipped. The design's own section is used when it
// has content, else the one getDesignSection finds.
void bindFaceSections(EngineContext* workspace, SceneDesign* design) {
  if (!design || design->solidModel) return;
  if (!design->section) bindDesignSections(workspace);
  ItemTreeNode* root = design->section;
  if (!root || engine::isNodeEmpty(root)) root = getDesignSection(workspace, design);
  foldCheck(!root, "bindface");
  int32_t k = 1;
  for (Face* face = design->faces; face; face = face->nextFace, ++k) {
    face->faceSection = childSection(workspace, root, "FACE%d", k);
    foldCheck(!face->faceSection, "bindface");
    face->outlineSection = engine::lookupSection(workspace, face->faceSection, "OUTSIDE");
    foldCheck(!face->outlineSection, "bindface");
    // The collected outline still belongs to the section, so the old pointer is dropped without
    // freeing it and collecting starts from an empty list. The inside items below are owned by the
    // face and are freed instead.
    face->outline = nullptr;
    engine::collectItemNodes(face->outlineSection, &face->outline);
    // makeFacePrintBackground reads this state later to decide whether the outline's chains have
    // to be joined again.
    face->outlineState = outlineStateOf(face->outline);
    face->insideSection = engine::lookupSection(workspace, face->faceSection, "INSIDE");
    // The face owns its inside items (they are freed with the design): a
    // copy of what INSIDE holds, never the section's own items.
    engine::freeItemList(&face->insideItems);
    if (face->insideSection) {
      engine::Item* held = nullptr;
      engine::collectItemNodes(face->insideSection, &held);
      face->insideItems = engine::copyItemList(held);
    }
    face->printSection = engine::lookupSection(workspace, face->faceSection, "PRINT");
    face->backPrintSection = engine::lookupSection(workspace, face->faceSection, "BACKPRINT");
  }
}

// Hangs print nodes that the face already holds into its section. A node that has a parent is left
// where it is, because it must not hang in two places, and a section of the same name already in
// the tree is not doubled. Calling it again therefore changes nothing.
void attachPrintSections(EngineContext* workspace, Face* face) {
  if (!face || !face->faceSection) return;
  struct Side {
    ItemTreeNode* node;
    const char* name;
    int16_t number;
  };
  for (const Side& side :
       {Side{face->printSection, "PRINT", 300}, Side{face->backPrintSection, "BACKPRINT", 400}}) {
    if (!side.node || side.node->parent || engine::lookupSection(workspace, face->faceSection, side.name))
      continue;
    engine::defineSection(side.node, side.name, side.number, face->faceSection);
  }
}

namespace {

constexpr int16_t kBackgroundNumber = 90;
constexpr int16_t kBackgroundClass = 999;
constexpr int16_t kBackgroundMarginMode = 10;
constexpr int16_t kBackgroundLineType = 14;
constexpr int16_t kKeptLineType = 99;
constexpr float kContinuingTolerance = engine::kPointTolerance;

}  // namespace

// Builds the section BG below the face's PRINT section from a copy of the outline, replacing an
// earlier one. False means the face has no outline, or has neither a print section nor a face
// section to put one in. True is also returned when the outline yields no tree, in which case the
// old background is gone and no new one is made.
bool makeFacePrintBackground(EngineContext* workspace, Face* face) {
  if (!face || !face->outline) return false;
  if (!face->printSection) {
    if (!face->faceSection) return false;
    // An existing PRINT section is taken over before a new one is made. A new node has no parent
    // yet, so attachPrintSections hangs it into the face's section.
    face->printSection = childNamed(face->faceSection, "PRINT");
    if (!face->printSection) {
      face->printSection = engine::newNamedSectionNode("PRINT");
      attachPrintSections(workspace, face);
    }
  }
  // Merging and the type change below alter the items, so they work on a copy and the face's
  // outline stays as it is.
  engine::ItemListPtr copy = engine::copyItemListPtr(face->outline);
  engine::mergeContinuingItems(copy.get(), kContinuingTolerance, 0);
  // outlineStateOf gives 1 or 2, so a face bound by bindFaceSections takes this path; 0 is a state
  // set elsewhere.
  if (face->outlineState != 0) copy = rejoinChains(copy.get());
  // Items of type 99 keep it, the type that outlineStateOf counts as a break; the others all
  // become type 14.
  for (engine::Item* item = copy.get(); item; item = item->next)
    if (item->typeCode != kKeptLineType) item->typeCode = kBackgroundLineType;
  ItemTreeNode* tree = nullptr;
  engine::buildItemTree(copy.head(), 0, &tree);
  copy.reset();
  // The old background leaves the tree before the new one is defined, since both use number 90.
  ItemTreeNode* old = engine::detachSectionNode(face->printSection, kBackgroundNumber);
  engine::freeItemTree(&old);
  if (!tree) return true;
  engine::defineSection(tree, "BG", kBackgroundNumber, face->printSection);
  if (tree->record) {
    tree->record->sectionClass = kBackgroundClass;
    tree->record->marginMode = kBackgroundMarginMode;
  }
  return true;
}

namespace {

constexpr int kRefitItemLimit = 29800;
constexpr int kRefitNumberBound = 29800;
constexpr float kRefitTolerance = 0.01f;
constexpr float kRefitLongestPiece = 1.0f;

}  // namespace

// Replaces runs of short lines by arcs and returns how many replacements were made, summed over
// the subsections. A section made up of lines alone is refitted as one list. As soon as it holds
// anything else its own lines stay and the subsections are visited: three lines beside one
// subsection leave the three lines untouched.
int refitSectionArcs(EngineContext* workspace, ItemTreeNode* section) {
  if (!section) return 0;
  int lines = 0;
  int others = 0;
  std::vector<ItemTreeNode*> subsections;
  // The numbers are noted during the walk because the items are detached later, which must not
  // happen while the section is being walked.
  std::vector<int16_t> numbers;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (entry.item && entry.item->kind == engine::ItemKind::Line) {
      ++lines;
      numbers.push_back(entry.item->number);
    } else {
      ++others;
      if (entry.section && entry.section->record) subsections.push_back(entry.section);
    }
  });
  if (lines > 0 && others == 0) {
    if (lines > kRefitItemLimit) return 0;
    engine::Item* copy = nullptr;
    // The tail pointer appends at the end, so the copies keep the order of the section's entries,
    // which the refit needs to see neighbouring lines together.
    engine::Item** tail = &copy;
    for (int16_t number : numbers) {
      *tail = engine::copyItem(engine::findItem(section, number));
      if (*tail) tail = &(*tail)->next;
    }
    const int replaced = refitFacetedArcs(&copy, kRefitTolerance, kRefitLongestPiece);
    // Without a replacement the copies are freed and the section has not been touched.
    if (replaced == 0) {
      engine::freeItemList(&copy);
      return 0;
    }
    // The originals are held until the refitted items are in: without room
    // for them the section gets its own items back.
    engine::Item* originals = nullptr;
    engine::Item** held = &originals;
    for (int16_t number : numbers) {
      *held = engine::detachItem(section, number);
      if (!*held) continue;
      (*held)->next = nullptr;
      held = &(*held)->next;
    }
    // From here the originals have an owner: they are freed on return when the refitted items went
    // in, or moved back into the section when they did not.
    engine::ItemListPtr kept{originals};
    if (!engine::insertNumberedItems(workspace, engine::ItemListPtr(copy), section, kRefitNumberBound)) {
      engine::insertNumberedItems(workspace, std::move(kept), section, kRefitNumberBound);
      return 0;
    }
    return replaced;
  }
  int replaced = 0;
  for (ItemTreeNode* member : subsections) replaced += refitSectionArcs(workspace, member);
  return replaced;
}

// Continues the numbering step in use: sections 10, 20, 30 are followed by 40, but when the lowest
// number is 1, as in 1, 2, 3, the next is 4.
int16_t nextDesignSectionNumber(const ItemTreeNode* unfolded) {
  const int16_t last = unfolded ? engine::lastEntryNumber(unfolded) : 0;
  const int16_t lowest = unfolded ? engine::entryNumberAtOrAfter(unfolded, 0) : engine::kNoItemNumber;
  return static_cast<int16_t>(last + (lowest == 1 ? 1 : 10));
}

// Finds or makes the section for a design already in the scene's list, so a second call returns
// the same section. Face sections and the scene's design count are left alone; makeDesignSections
// handles those. Null when the design is not in the list or UNFOLDED is missing.
ItemTreeNode* addDesignSection(EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return nullptr;
  bindUnfoldedSection(workspace);
  const int32_t n = positionOf(scene, design);
  if (!scene->sceneSection || n < 1) return nullptr;
  char name[24];
  std::snprintf(name, sizeof name, "D%d", n);
  ItemTreeNode* node = engine::lookupSection(workspace, scene->sceneSection, name);
  if (!node)
    node = engine::defineSection(engine::newNamedSectionNode(""), name,
                                 nextDesignSectionNumber(scene->sceneSection), scene->sceneSection);
  design->section = node;
  return design->section;
}

namespace {

constexpr int16_t kFaceStep = 10;
constexpr int16_t kOutsideNumber = 100;
constexpr int16_t kInsideNumber = 200;

// Other kinds of items are passed over, since asLine gives null for them.
void clearMarks(Item* list) {
  for (Item* item = list; item; item = item->next)
    if (engine::LineItem* line = engine::asLine(item)) line->marker = 0;
}

void clearSectionMarks(ItemTreeNode* section) {
  Item* items = nullptr;
  if (section) engine::collectItemNodes(section, &items);
  clearMarks(items);
}

// The fold's reversed flag from the line type of its edge: the bend-line
// types 206 and 101 clear it; other types leave it as the fold has it.
void setFoldFlagFromLineType(Fold* fold, int16_t lineType) {
  if (lineType == 206 || lineType == 101) fold->reversed = 0;
}

}  // namespace

// Looks up the design's own section and that of its source, but the source just when it lies
// earlier in the list: design 4 with source position 2 binds D4 and D2. A source position of 0 or
// one at or after the design binds the own section alone.
void rebindCopiedDesignSection(EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return;
  bindUnfoldedSection(workspace);
  bindDesignSection(workspace, design);
  const int32_t own = positionOf(scene, design);
  if (design->sourcePosition >= 1 && design->sourcePosition < own) {
    SceneDesign* source = scene->designs;
    for (int32_t i = 1; source && i < design->sourcePosition; ++i) source = source->nextDesign;
    if (source) bindDesignSection(workspace, source);
  }
}

// The design sections are bound first, because the face lookup starts from them.
void rebindAllFaceSections(EngineContext* workspace, SceneDesign* first) {
  bindDesignSections(workspace);
  for (SceneDesign* design = first; design; design = design->nextDesign)
    rebindFaceSections(workspace, design);
}

// Puts design number n into the tree. With makeNew it gets a fresh section with a FACE section per
// face; otherwise its present node is renamed and renumbered and the faces are left alone.
// lastNumber is the highest number in use: after 20, with 10 as the lowest, the section gets 30.
// The scene's design count is set to n, so n is expected to be the last position.
void makeDesignSections(EngineContext* workspace, SceneDesign* design, int32_t n, int16_t lastNumber,
                        bool makeNew) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return;
  bindUnfoldedSection(workspace);
  ItemTreeNode* unfolded = scene->sceneSection;
  if (!unfolded) return;
  const int16_t lowest = engine::entryNumberAtOrAfter(unfolded, 0);
  scene->designCount = n;
  const int16_t number = static_cast<int16_t>(lastNumber + (lowest == 1 ? 1 : 10));
  char name[24];
  std::snprintf(name, sizeof name, "D%d", n);
  if (makeNew) {
    design->section = engine::defineSection(engine::newNamedSectionNode(""), name, number, unfolded);
  } else if (design->section) {
    ItemTreeNode* node = design->section;
    // A node that already hangs in UNFOLDED has to be taken out before it is defined again under
    // its new name and number.
    if (node->parent == unfolded) node = engine::detachSectionNode(unfolded, node->firstNumber);
    if (node) design->section = engine::defineSection(node, name, number, unfolded);
  }
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) clearMarks(fold->lineItems);
  for (Fold* fold = design->foldOrder; fold; fold = fold->nextInOrder)
    setFoldFlagFromLineType(fold, getFoldLineType(fold));
  if (!makeNew || !design->section) return;
  int16_t k = 1;
  // Face k gets the number 10 * k, so FACE3 is 30. The face section must exist before the
  // background is made, because a new PRINT section is hung below it.
  for (Face* face = design->faces; face; face = face->nextFace, ++k) {
    std::snprintf(name, sizeof name, "FACE%d", k);
    face->faceSection = engine::defineSection(engine::newNamedSectionNode(""), name,
                                              static_cast<int16_t>(kFaceStep * k), design->section);
    (void)makeFacePrintBackground(workspace, face);
    if (face->outlineSection) {
      clearSectionMarks(face->outlineSection);
      engine::defineSection(face->outlineSection, "OUTSIDE", kOutsideNumber, face->faceSection);
    }
    if (face->insideSection) {
      clearSectionMarks(face->insideSection);
      engine::defineSection(face->insideSection, "INSIDE", kInsideNumber, face->faceSection);
    }
    // The background step hangs a PRINT node it has created itself; this call hangs one the face
    // already had, and the back print.
    attachPrintSections(workspace, face);
  }
  // Inserting sections may have moved nodes, so the face sections of the scene's designs are
  // looked up again. bindFaceSections then completes the new design with its outline, inside items
  // and print pointers.
  rebindAllFaceSections(workspace, scene->designs);
  bindFaceSections(workspace, design);
}

// Creates what is missing on the way to UNFOLDED: the whole tree, without D1, when there is no
// root, or just that section when the root lacks it. The second lookup is needed because the first
// one stored null.
ItemTreeNode* ensureUnfoldedSection(EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return nullptr;
  if (!workspace->root) (void)initFoldSectionTree(workspace, false);
  bindUnfoldedSection(workspace);
  if (!scene->sceneSection && workspace->root) {
    engine::defineSection(engine::newNamedSectionNode(""), "UNFOLDED", kUnfoldedNumber, workspace->root);
    bindUnfoldedSection(workspace);
  }
  return scene->sceneSection;
}

// Gives a design just added to the scene's list its sections, numbered by the list's length, so
// the design should be the last one. The spare node is emptied when this is the first design, and
// it becomes UNFOLDED when the tree has none; with more designs it is not touched.
void addDesignSections(EngineContext* workspace, SceneDesign* design, ItemTreeNode* spare) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return;
  const int32_t count = countSceneDesigns(scene);
  scene->designCount = count;
  int16_t last = 0;
  if (count < 2) {
    if (spare) engine::clearItemNode(spare);
    bindUnfoldedSection(workspace);
    if (spare && workspace->root && !scene->sceneSection) {
      engine::defineSection(spare, "UNFOLDED", kUnfoldedNumber, workspace->root);
      bindUnfoldedSection(workspace);
    }
  } else {
    // Sections left over beyond the earlier designs are removed first. With three designs and
    // steps of 10, entries above 20 go, the last number is then 20 and the new D3 gets 30.
    trimUnfoldedSection(workspace, count - 1);
    bindUnfoldedSection(workspace);
    last = scene->sceneSection ? engine::lastEntryNumber(scene->sceneSection) : 0;
  }
  makeDesignSections(workspace, design, count, last, true);
}

// Stores copies of the given items as section D n below THUMB in the current section, or below the
// root when no section is current. Nothing is stored, and null returned, when the list is empty,
// the scene has no configurations or the design comes from another workspace.
ItemTreeNode* storeThumbnailItems(EngineContext* workspace, EngineContext* sceneWorkspace, int32_t n,
                                  const SceneDesign* design, const std::vector<const Item*>& entries) {
  const Scene3D* scene = sceneOf(sceneWorkspace);
  if (!workspace || !scene || scene->configurations.empty() || entries.empty() || !design ||
      design->sourceWorkspace != workspace)
    return nullptr;
  ItemTreeNode* current =
      workspace->currentSection.section ? workspace->currentSection.section : workspace->root;
  if (!current) return nullptr;
  ItemTreeNode* thumb = childNamed(current, "THUMB");
  if (!thumb) {
    thumb = makeSection("THUMB", kThumbNumber, current);
    thumb->record->sectionClass = kThumbClass;
  }
  char name[24];
  std::snprintf(name, sizeof name, "D%d", n);
  // The copies go into the section before it joins THUMB.
  ItemTreeNode* target = childNamed(thumb, name);
  // A new section for design 1 gets number 100. One that replaces an older thumbnail keeps the old
  // number, and the old items are freed.
  int16_t sectionNumber = static_cast<int16_t>(n + 99);
  if (target) {
    sectionNumber = target->firstNumber;
    ItemTreeNode* old = engine::detachSectionNode(thumb, sectionNumber);
    engine::freeItemTree(&old);
  }
  target = engine::newNamedSectionNode("");
  int16_t number = 100;
  for (const Item* entry : entries) {
    if (!entry) continue;
    Item* copy = engine::copyItem(entry);
    // The copy is inserted singly, so it must not carry a link to a neighbour. Numbers run from
    // 100, and a null entry uses none up.
    copy->next = nullptr;
    copy->number = number++;
    engine::insertItemInSection(workspace, copy, target, nullptr);
  }
  return engine::defineSection(target, name, sectionNumber, thumb);
}

// Reduces a section with several face sections to the largest one when the rest are negligible.
// True means the section is not a single closed face: a face has a gap, or a second face is too
// large to drop. False is returned when one closed face remains.
bool keepLargestFaceSection(ItemTreeNode* section, float gapTolerance) {
  if (!section) return false;
  std::vector<ItemTreeNode*> faces;
  const int16_t lowest = engine::entryNumberAtOrAfter(section, 0);
  // When the first entry is an item rather than a section, the list of faces stays empty and just
  // the gap test at the end is made.
  const bool firstIsSection = lowest != engine::kNoItemNumber && engine::findSectionNode(section, lowest);
  if (firstIsSection)
    engine::forEachSectionEntry(section, [&](ItemTreeNode* member) {
      if (nameStartsWith(member, 'F') && faces.size() < kMaxFaceSections) faces.push_back(member);
    });
  bool result = false;
  std::vector<ItemTreeNode*> recorded;
  double largest = -1e30, second = -1e30;
  ItemTreeNode* keep = nullptr;
  for (ItemTreeNode* face : faces) {
    Item* items = nullptr;
    engine::collectItemNodes(face, &items);
    // A face with a gap is not measured and therefore not removed either.
    if (hasGap(items, gapTolerance)) {
      result = true;
      continue;
    }
    const double area = engine::itemListSignedArea(items);
    // Starting from -1e30 lets the first face become the largest whatever its sign; the second
    // stays there when one face alone is measured.
    recorded.push_back(face);
    if (area > largest) {
      second = largest;
      largest = area;
      keep = face;
    } else if (area > second) {
      second = area;
    }
  }
  // Areas 50 and 3 return true with nothing removed, while 50 and 0.01 go on and the smaller face
  // is dropped. The areas are signed, so a loop running the other way, with a negative area, does
  // not count as a second face and is dropped too.
  if (second > 0.02) return true;
  if (recorded.size() > 1) {
    for (ItemTreeNode* face : recorded) {
      if (face == keep) continue;
      ItemTreeNode* old = engine::detachSectionNode(section, face->firstNumber);
      engine::freeItemTree(&old);
    }
    return result;
  }
  Item* items = nullptr;
  engine::collectItemNodes(section, &items);
  return hasGap(items, gapTolerance);
}

// Sets up a filter for one part of the workspace. A part below 1 means no restriction by number:
// the flags are set and no range is added. Otherwise each of the part's item numbers becomes a
// range of its own, so 12 is entered as 12 to 12.
void makePartItemFilter(engine::EngineContext* workspace, int32_t part, engine::ItemFilter* filter) {
  if (!filter) return;
  engine::resetItemFilter(filter);
  engine::setAllFilterFlags(filter);
  if (part < 1) return;
  std::vector<int16_t> numbers;
  engine::partItemNumbers(workspace, part, &numbers);
  engine::RangeNode* chain = nullptr;
  for (int16_t number : numbers)
    engine::appendToRangeChain(&chain, engine::newCategoryRange(engine::kCatItems, number, number));
  engine::appendFilterCategory(filter, chain);
}

namespace {

// -1 stands for a number that is not a section or has no record, which addPartSectionRanges uses
// to skip plain items.
int16_t sectionClassAt(engine::ItemTreeNode* root, int16_t number) {
  engine::ItemTreeNode* node = root ? engine::findSectionNode(root, number) : nullptr;
  return node && node->record ? node->record->sectionClass : int16_t(-1);
}

bool isFrontPrintClass(int16_t sectionClass) {
  return sectionClass == 8 || sectionClass == 12;
}
constexpr int16_t kBackPrintClass = 17;
constexpr int16_t kSolidSectionClass = 19;

bool inRanges(const engine::RangeNode* first, int16_t number) {
  for (const engine::RangeNode* r = first; r; r = r->nextRange)
    if (number >= r->low && number <= r->high) return true;
  return false;
}

// The range number..number right after the first range of the output's
// item-number category (its only range when it has none).
void addRangeAfterFirst(engine::ItemFilter* out, int16_t number) {
  engine::RangeNode* node = engine::newCategoryRange(engine::kCatItems, number, number);
  engine::RangeNode* first = engine::findFilterCategory(out, engine::kCatItems);
  if (!first) {
    engine::appendFilterCategory(out, node);
    return;
  }
  // The new node takes over the rest of the chain before the first range points to it, or that
  // rest would be lost. Later additions land in front of earlier ones: 5, then 7 and 9 added,
  // reads 5, 9, 7.
  node->nextRange = first->nextRange;
  first->nextRange = node;
}

}  // namespace

// Copies the item ranges of the filter into the output, then adds sections of the part that belong
// with them. In print mode the side that is absent is added to the one that is there; in solid
// mode the solid sections not yet covered are added. Any other mode leaves the plain copy.
void addPartSectionRanges(engine::EngineContext* workspace, const engine::ItemFilter* filter, int32_t part,
                          int32_t mode, engine::ItemFilter* out) {
  if (!workspace || !filter || !out) return;
  engine::copyFilterCategory(filter, engine::kCatItems, out);
  engine::ItemTreeNode* root = workspace->root;
  bool front = false;
  bool back = false;
  if (mode == kPartRangesPrints) {
    for (const engine::RangeNode* r = engine::findFilterCategory(out, engine::kCatItems); r;
         r = r->nextRange) {
      // The low end of a range stands for the whole range here, which is exact for ranges of a
      // single number.
      const int16_t sectionClass = sectionClassAt(root, r->low);
      if (isFrontPrintClass(sectionClass)) front = true;
      if (sectionClass == kBackPrintClass) back = true;
    }
    // Both sides present leaves nothing to add, and neither present means no print was asked for.
    // With front alone, the loop below adds the sections of class 17.
    if (front == back) return;
  }
  std::vector<int16_t> numbers;
  engine::partItemNumbers(workspace, part, &numbers);
  for (int16_t number : numbers) {
    const int16_t sectionClass = sectionClassAt(root, number);
    if (sectionClass < 0) continue;
    bool add = false;
    if (mode == kPartRangesPrints)
      add = (isFrontPrintClass(sectionClass) && !front) || (sectionClass == kBackPrintClass && !back);
    else if (mode == kPartRangesSolids)
      add = sectionClass == kSolidSectionClass &&
            !inRanges(engine::findFilterCategory(out, engine::kCatItems), number);
    if (add) addRangeAfterFirst(out, number);
  }
}

namespace {

constexpr int16_t kLastUnfoldedNumber = 30000;

}  // namespace

// Removes design sections by number, not by count: with keep 2 and steps of 10, the sections 10
// and 20 stay and 30 goes; with numbering from 1 the limit is 2. Sections numbered above 30000 are
// left alone.
void trimUnfoldedSection(EngineContext* workspace, int32_t keep) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  bindUnfoldedSection(workspace);
  ItemTreeNode* unfolded = scene->sceneSection;
  if (!unfolded) return;
  const int32_t step = engine::entryNumberAtOrAfter(unfolded, 0) == 1 ? 1 : 10;
  // The numbers are collected first, so that nothing is detached while the entries are being
  // walked.
  std::vector<int16_t> numbers;
  engine::forEachSectionEntry(unfolded, [&](ItemTreeNode* child) {
    if (child->firstNumber > keep * step && child->firstNumber <= kLastUnfoldedNumber)
      numbers.push_back(child->firstNumber);
  });
  for (int16_t number : numbers) {
    ItemTreeNode* node = engine::detachSectionNode(unfolded, number);
    engine::freeItemTree(&node);
  }
}

}  // namespace fold
