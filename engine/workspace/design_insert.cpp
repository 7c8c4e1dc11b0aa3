#include "engine/workspace/design_insert.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/files/type_merge.h"
#include "engine/geometry/transform.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/outline_simplify.h"
#include "engine/geometry/points.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/kernel/list_matching.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/layout_files.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

void join(BoundingBox& to, const BoundingBox& box) {
  if (boxIsVoid(box)) return;
  to.xmin = std::min(to.xmin, box.xmin);
  to.xmax = std::max(to.xmax, box.xmax);
  to.ymin = std::min(to.ymin, box.ymin);
  to.ymax = std::max(to.ymax, box.ymax);
}

ItemTreeNode* rootSection(EngineContext* workspace, const char* name) {
  ItemTreeNode* section = workspace->root ? lookupSection(workspace, workspace->root, name) : nullptr;
  engineStatus().statusCode.clear();
  return section;
}

// The boxes of the receiver's layers (the parts container left out): all of
// them, and those of class 2 or less (the main layers).
void canvasExtents(EngineContext* workspace, BoundingBox& all, BoundingBox& main) {
  for (int layer = 0; layer <= layerCount(workspace); ++layer) {
    char path[16];
    layerSectionName(layer, path);
    ItemTreeNode* section = workspace->root ? lookupSection(workspace, workspace->root, path) : nullptr;
    engineStatus().statusCode.clear();
    if (!section || !section->record || section->record->sectionClass == kPartsContainerClass) continue;
    join(all, section->box);
    if (section->record->sectionClass <= 2) join(main, section->box);
  }
}

// Where the placed box B goes (see the header).
Point2D placementOffset(EngineContext* receiver, const BoundingBox& b, Point2D point, bool centre) {
  const int current = currentPartIndex(receiver);
  engineStatus().statusCode.clear();
  if (current > 0) {
    const BoundingBox own = partBox(receiver, current);
    if (!boxIsVoid(own)) return {own.xmin - b.xmin, own.ymax + kPasteGapAbovePart - b.ymin};
    const ItemTreeNode* size = getPartSizeSection(receiver, current);
    if (size && !boxIsVoid(size->box)) return {size->box.xmin - b.xmin, size->box.ymin - b.ymin};
  }
  if (centre) return {point.x - (b.xmin + b.xmax) / 2, point.y - (b.ymin + b.ymax) / 2};
  BoundingBox all, main;
  canvasExtents(receiver, all, main);
  if (boxIsVoid(all)) return {-b.xmin, -b.ymin};
  const BoundingBox& level = boxIsVoid(main) ? all : main;
  return {all.xmax + kPasteGapRight - b.xmin, level.ymin - b.ymin};
}


std::string textVariable(EngineContext* workspace, const std::string& name) {
  std::string text;
  if (getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, name, text) != 1)
    text.clear();
  engineStatus().statusCode.clear();
  return text;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string layerName(int layer) { return "O" + std::to_string(layer) + "N$"; }

// A scratch layer section: its layer number and class, its section.
struct PastedLayer {
  int layer = 0;
  int16_t layerClass = 0;
  ItemTreeNode* section = nullptr;
  int mapped = 0;
};

}  // namespace

bool mergePastedLayers(EngineContext* receiver, EngineContext* scratch) {
  std::vector<PastedLayer> layers;
  for (ItemTreeNode* child : childSections(scratch->root)) {
    if (child->firstNumber <= 90 || child->firstNumber >= 29000) continue;
    std::string name(child->record->name.data(), child->record->name.size());
    name.erase(name.find_last_not_of(' ') + 1);
    PastedLayer entry;
    int k = 0, c = 0;
    if (std::sscanf(name.c_str(), "LYR%dC%d", &k, &c) == 2) {
      entry.layer = k;
      entry.layerClass = static_cast<int16_t>(c);
    } else if (child->record->sectionClass == 23 && receiver->mode == 1 && std::sscanf(name.c_str(), "O%d", &k) == 1) {
      entry.layer = k;
      entry.layerClass = 23;
    } else {
      continue;
    }
    if (entry.layer < 1) continue;
    entry.section = child;
    layers.push_back(entry);
  }
  const int existing = layerCount(receiver);
  std::vector<bool> matched(static_cast<size_t>(existing) + 1, false);
  std::vector<PastedLayer*> added;
  for (PastedLayer& entry : layers) {
    const std::string name = textVariable(scratch, layerName(entry.layer));
    for (int i = 1; i <= existing && entry.mapped == 0; ++i) {
      if (matched[size_t(i)]) continue;
      ItemTreeNode* section = findLayerSection(receiver, i);
      engineStatus().statusCode.clear();
      if (!section || !section->record || section->record->sectionClass != entry.layerClass) continue;
      if (entry.layerClass != 23 && !sameIgnoringCase(textVariable(receiver, layerName(i)), name)) continue;
      matched[size_t(i)] = true;
      entry.mapped = i;
    }
    if (entry.mapped == 0) added.push_back(&entry);
  }
  if (existing + static_cast<int>(added.size()) > kMaxLayers) return true;
  int count = existing;
  for (PastedLayer* entry : added) {
    ++count;
    int16_t last = 0;
    for (ItemTreeNode* child : childSections(receiver->root))
      if (child->firstNumber <= 28900) last = std::max(last, child->firstNumber);
    const std::string section = "O" + std::to_string(count);
    ItemTreeNode* node = defineSection(newNamedSectionNode(""), section.c_str(), static_cast<int16_t>(last + 100),
                                       receiver->root);
    node->record->sectionClass = entry->layerClass;
    const std::string name = layerName(count);
    defineVariable(&receiver->variables.store, engineStatus().statusCode, name);
    setStringVariable(&receiver->variables.store, engineStatus().statusCode, name,
                      textVariable(scratch, layerName(entry->layer)));
    setLayerCount(receiver, count);
    engineStatus().statusCode.clear();
    entry->mapped = count;
  }
  for (const PastedLayer& entry : layers) {
    char name[32];
    std::snprintf(name, sizeof name, "LYR%dC%d", entry.mapped, entry.layerClass);
    std::array<char, kSectionNameLength> padded;
    padded.fill(' ');
    for (size_t i = 0; i < padded.size() && name[i]; ++i) padded[i] = name[i];
    entry.section->record->name = padded;
  }
  return false;
}

namespace {

// The chains of an old design: runs of lines, arcs and curves that continue
// each other with one line type, in the order of the design.
class OldFormatChains {
 public:
  explicit OldFormatChains(EngineContext* workspace) : workspace_(workspace) {}
  ~OldFormatChains() {
    freeItemList(&current_);
    for (Item*& chain : chains_) freeItemList(&chain);
  }

  // The content of a section, its sub-sections' content at their places.
  void visit(const ItemTreeNode* section) {
    if (!section || section->kind == kExternalNode) return;
    forEachEntry(section, [&](const SectionEntry& entry) {
      if (entry.item) return take(entry.item);
      close();  // a SECTION element ends the chain
      visit(entry.section);
      close();  // and so does its END
    });
  }

  void close() {
    if (!current_) return;
    if (countItems(current_) >= 2 && current_->typeCode != 2) {
      approximateBeziersTol(workspace_, kBezierToleranceFixed, kBezierArcTolerance, &current_);
      FitContext smoothing;
      smoothing.chain = current_;
      smoothItemList(kOldChainSmoothingGap, smoothing);
      current_ = smoothing.chain;
      if (!current_) {
        last_ = nullptr;
        return;
      }
    }
    chains_.push_back(current_);
    current_ = nullptr;
    last_ = nullptr;
  }

  // Replaces the root's contents by one section "L<n>" per chain.
  void replaceContents(ItemTreeNode* root) {
    close();
    clearItemNode(root);
    int16_t n = 0;
    for (Item*& chain : chains_) {
      ItemTreeNode* tree = nullptr;
      buildItemTreeIn(workspace_, &chain, 0, &tree);
      engineStatus().statusCode.clear();
      if (!tree) continue;
      ++n;
      const std::string name = "L" + std::to_string(n);
      refreshNodePath(defineSection(tree, name.c_str(), n, root));
    }
    chains_.clear();
  }

 private:
  static bool ends(const Item* item, Point2D* start, Point2D* end) {
    if (item->kind == ItemKind::Line) {
      const auto* line = static_cast<const LineItem*>(item);
      *start = line->geometry.start;
      *end = line->geometry.end;
      return true;
    }
    if (item->kind == ItemKind::Bezier) {
      const auto* curve = static_cast<const BezierItem*>(item);
      *start = curve->start;
      *end = curve->end;
      return true;
    }
    return false;
  }

  void take(const Item* item) {
    Point2D start, end;
    if (!ends(item, &start, &end)) return;  // only lines, arcs and curves survive
    if (last_) {
      Point2D lastStart, lastEnd;
      ends(last_, &lastStart, &lastEnd);
      if (!pointsCoincide(lastEnd, start) || last_->typeCode != item->typeCode) close();
    }
    Item* copy = copyItem(item);
    copy->next = nullptr;
    appendItem(&current_, copy);
    last_ = copy;
  }

  EngineContext* workspace_;
  Item* current_ = nullptr;
  const Item* last_ = nullptr;
  std::vector<Item*> chains_;
};

}  // namespace

namespace {

// The inserted design's external designs, matched against a layout
// receiver's files by name and shape (see reconcileExternalDesigns).
bool rootsMatchInShape(EngineContext* a, EngineContext* b) {
  if (!a->root || !b->root) return !a->root && !b->root;
  Item* p = nullptr;
  Item* q = nullptr;
  collectItemNodes(a->root, &p);
  collectItemNodes(b->root, &q);
  return transformedListMatches(p, identityTransform(), q);
}

std::string withoutNativeExtension(const std::string& name) {
  constexpr size_t kLength = 4;  // ".xrq"
  if (name.size() > kLength && sameIgnoringCase(name.substr(name.size() - kLength), ".xrq"))
    return name.substr(0, name.size() - kLength);
  return name;
}

bool receiverCarries(const EngineContext* receiver, const std::string& name) {
  for (const EngineContext* w = receiver->nextWorkspace; w; w = w->nextWorkspace)
    if (sameIgnoringCase(w->fileTitle, name)) return true;
  return false;
}

}  // namespace

std::string numberedDesignName(const std::string& fileName, int n) {
  char text[300];
  std::snprintf(text, sizeof text, "%s_%d.xrq", withoutNativeExtension(fileName).substr(0, 250).c_str(), n);
  return text;
}

std::vector<EngineContext*> reconcileExternalDesigns(EngineContext* receiver, EngineContext* scratch,
                                                     bool* refused) {
  std::vector<EngineContext*> queue;
  if (refused) *refused = false;
  if (!receiver || !scratch) return queue;
  const bool layout = receiver->mode == 3 && receiver->nextWorkspace != nullptr;
  for (EngineContext* inserted = scratch->nextWorkspace; inserted; inserted = inserted->nextWorkspace) {
    const std::string own = inserted->fileTitle;
    bool named = false, reused = false;
    if (layout) {
      std::vector<std::string> names{own};
      for (int n = kFirstNumberedName; n <= kLastNumberedName; ++n) names.push_back(numberedDesignName(own, n));
      for (EngineContext* file = receiver->nextWorkspace; file && !reused; file = file->nextWorkspace) {
        for (const std::string& name : names) {
          if (!sameIgnoringCase(name, file->fileTitle)) continue;
          named = true;
          if (rootsMatchInShape(inserted, file)) {
            inserted->fileTitle = file->fileTitle;
            reused = true;
          }
          break;
        }
      }
    }
    if (reused) continue;
    // Past the queue's end an external design is not added as a file: the
    // relink then takes it into the design instead.
    if (queue.size() < kMaxQueuedDesigns) queue.push_back(inserted);
    if (named) {
      std::string free;
      for (int n = kFirstNumberedName; n <= kLastNumberedName && free.empty(); ++n) {
        const std::string candidate = numberedDesignName(own, n);
        if (!receiverCarries(receiver, candidate)) free = candidate;
      }
      // Every numbered name is taken: a second file of the same name would
      // make the design's links ambiguous, so the insertion is refused.
      if (free.empty()) {
        if (refused) *refused = true;
        queue.clear();
        return queue;
      }
      inserted->fileTitle = free;
    }
  }
  return queue;
}

namespace {

// The first external section below the node in item order (external
// sections are not entered) that is not among the kept ones; null when none.
ItemTreeNode* nextExternalSection(ItemTreeNode* root, const std::vector<ItemTreeNode*>& kept) {
  if (!root) return nullptr;
  if (root->kind == kExternalNode) {
    const bool wanted = root->record && root->record->ref && root->record->ref->partNumber <= 0 &&
                        std::find(kept.begin(), kept.end(), root) == kept.end();
    return wanted ? root : nullptr;
  }
  ItemTreeNode* found = nullptr;
  forEachEntry(root, [&](const SectionEntry& entry) {
    if (entry.section) found = nextExternalSection(entry.section, kept);
    return found == nullptr;
  });
  return found;
}

// The member of the receiver's chain whose file name is exactly the name.
EngineContext* chainMemberNamed(EngineContext* receiver, const std::string& name) {
  if (name.empty()) return nullptr;
  for (EngineContext* w = receiver->nextWorkspace; w; w = w->nextWorkspace)
    if (w->fileTitle == name) return w;
  return nullptr;
}

// Makes the external section a plain one holding copies of the linked
// workspace's items under the link's placement; the linked workspace's types
// are merged into the section's workspace first.
void dissolveExternalSection(EngineContext* workspace, ItemTreeNode* node) {
  SectionRef* ref = node->record->ref;
  EngineContext* linked = ref->workspace;
  node->record->ref = nullptr;
  node->kind = kSectionNode;
  node->first = node->second = nullptr;
  node->box = BoundingBox{};
  if (linked && linked->root) {
    ItemTreeNode* copy = copyItemTree(linked->root, &ref->placement);
    node->box = copy->box;
    node->noExtent = copy->noExtent;
    if (copy->kind == kLeafNode) {
      // A root that is a single leaf: the copy is the section's one leaf.
      node->first = copy;
    } else {
      node->first = copy->first;
      node->second = copy->second;
      if (copy->record) freeSectionRecord(copy->record);
      copy->record = nullptr;
      copy->first = copy->second = nullptr;
      freeItemNode(&copy);
    }
    for (ItemTreeNode* child : {node->first, node->second})
      if (child) child->parent = node;
    relinkSubtree(node);
    SectionCursor target;
    target.workspace = workspace;
    target.section = node;
    mergeTypeTables(linked, 1, target, engineStatus().statusCode);
    engineStatus().statusCode.clear();
  }
  freeSectionRef(ref);
  refreshNodePath(node);
}

}  // namespace

void relinkEmbeddedDesigns(EngineContext* receiver, EngineContext* workspace, int mode) {
  if (!receiver || !workspace || !workspace->root) return;
  // Sections pointing at the receiver's chain are left out of the search.
  std::vector<ItemTreeNode*> kept;
  for (;;) {
    ItemTreeNode* node = nextExternalSection(workspace->root, kept);
    if (!node) return;
    SectionRef* ref = node->record->ref;
    EngineContext* member =
        mode == 1 && ref->workspace ? chainMemberNamed(receiver, ref->workspace->fileTitle) : nullptr;
    if (member && member != ref->workspace) {
      SectionRef* moved = newSectionRef();
      moved->workspace = member;
      moved->placement = ref->placement;
      ++member->useCount;
      node->record->ref = moved;
      freeSectionRef(ref);
      kept.push_back(node);
    } else if (member) {
      kept.push_back(node);
    } else {
      // Without a member of that name the link would outlive its workspace:
      // the section takes its contents instead.
      dissolveExternalSection(workspace, node);
    }
  }
}

void chainOldFormatLines(EngineContext* scratch) {
  if (!scratch || !scratch->root) return;
  OldFormatChains chains(scratch);
  chains.visit(scratch->root);
  chains.replaceContents(scratch->root);
}

int carryOldFoldAngles(EngineContext* receiver, EngineContext* scratch) {
  float count = 0.0f;
  const bool has =
      getNumberVariable(&scratch->variables.store, engineStatus().statusCode, "FOLDC.NFOLDS", count) == 1;
  engineStatus().statusCode.clear();
  if (!has || count == 0.0f) return 0;
  VariableWorkspace* store = &receiver->variables.store;
  defineVariable(store, engineStatus().statusCode, "FOLDC.");
  defineVariable(store, engineStatus().statusCode, "FOLDC.NFOLDS");
  setNumberVariable(store, engineStatus().statusCode, "FOLDC.NFOLDS", count);
  const int n = static_cast<int>(count);
  for (int k = 1; k <= n; ++k) {
    const std::string name = "FOLDC.A" + std::to_string(k);
    float angle = 0.0f;
    if (getNumberVariable(&scratch->variables.store, engineStatus().statusCode, name, angle) != 1) continue;
    defineVariable(store, engineStatus().statusCode, name);
    setNumberVariable(store, engineStatus().statusCode, name, angle);
  }
  engineStatus().statusCode.clear();
  return n;
}

int placePastedDesign(EngineContext* receiver, EngineContext* scratch, Point2D point, bool centre) {
  if (!receiver || !scratch || !scratch->root) return 0;
  ItemTreeNode* placed = rootSection(scratch, "FOLDED");
  if (!placed) {
    placed = scratch->root;
    freePasteSection(scratch);
    if (ItemTreeNode* rebuild = rootSection(scratch, "REBUILD")) deleteItemByNumber(scratch->root, rebuild->firstNumber);
  }
  // The layers of an unfolded design join the receiver's; past the layer
  // limit the design is placed with its own layers and 7 is answered.
  const bool folded = placed != scratch->root;
  const bool tooManyLayers = !folded && receiver->mode != 3 && mergePastedLayers(receiver, scratch);
  SectionCursor target;
  target.workspace = receiver;
  target.section = placed;
  mergeTypeTables(scratch, 0, target, engineStatus().statusCode);
  engineStatus().statusCode.clear();

  const Point2D offset = placementOffset(receiver, placed->box, point, centre);
  Transform2D move = identityTransform();
  move.ox = offset.x;
  move.oy = offset.y;
  if (!receiver->root) return 0;
  const auto number = static_cast<int16_t>(pasteBufferTop(receiver) + 1);
  if (!newPasteEntry(receiver, number)) return 0;
  ItemTreeNode* paste = pasteSection(receiver);
  deleteItemByNumber(paste, number);
  ItemTreeNode* entry = copyItemTree(placed, &move);
  carrySectionLinks(placed, entry, move, receiver);
  refreshExternalSections(entry);
  const std::string name = "P" + std::to_string(number);
  defineSection(entry, name.c_str(), number, paste);
  refreshNodePath(entry);
  reloadTypeTables(receiver);
  return tooManyLayers ? kPasteTooManyLayers : 1;
}

void keepRootElements(EngineContext* workspace, const ItemFilter& keep) {
  if (!workspace || !workspace->root) return;
  const RangeNode* ranges = nullptr;
  for (const RangeNode* c = keep.categories; c; c = c->nextCategory)
    if (c->category == kCatItems) {
      ranges = c;
      break;
    }
  if (!ranges) return;
  // The numbers of the root's own elements: its leaves and sections.
  std::vector<int16_t> numbers;
  forEachEntry(workspace->root, [&](const SectionEntry& entry) { numbers.push_back(entry.number()); });
  for (int16_t number : numbers) {
    bool kept = false;
    for (const RangeNode* r = ranges; r && !kept; r = r->nextRange) kept = r->low <= number && number <= r->high;
    if (!kept) deleteItemByNumber(workspace->root, number);
  }
  engineStatus().statusCode.clear();
}

std::string insertedFilePath(const std::string& folder, const std::string& fileName) {
  if (folder.empty()) return fileName;
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::path(folder), error)) return {};
  const std::filesystem::path name(fileName);
  if (name.is_absolute()) return fileName;
  return (std::filesystem::path(folder) / name).string();
}

int insertDesignFile(EngineContext* receiver, EngineView* view, const std::string& fileName, Point2D point,
                     bool centre, const ItemFilter* keep, const std::string& folder) {
  (void)view;
  if (!receiver) return 0;
  const std::string path = insertedFilePath(folder, fileName);
  if (path.empty()) return 0;
  WorkspacePtr scratch = makeWorkspace(servicesOf(receiver));
  WorkspaceLoadRequest request;
  request.fileName = path;
  request.kind = kLoadWithoutCursor;
  request.search = true;
  request.skipScene = true;
  WorkspaceLoadResult result;
  const bool loaded = loadWorkspaceFile(scratch.get(), request, result) != nullptr;
  if (!loaded || !engineStatus().statusCode.isBlank() || !scratch->root || isNodeEmpty(scratch->root)) {
    engineStatus().statusCode.clear();
    return 0;
  }
  if (keep) {
    keepRootElements(scratch.get(), *keep);
    if (isNodeEmpty(scratch->root)) return 0;
  }
  // Its external designs: in a layout matched with the layout's files, the
  // others added as new files, and the sections re-pointed at them; else
  // taken into the design.
  bool refused = false;
  const std::vector<EngineContext*> queued = reconcileExternalDesigns(receiver, scratch.get(), &refused);
  if (refused) {
    engineStatus().statusCode.set(status::UFANAM);
    return 0;
  }
  const int mode = !scratch->nextWorkspace ? 0 : receiver->mode == 3 ? 1 : 2;
  if (mode == 1) {
    // All files first, so that a file's own external designs find the others.
    std::vector<EngineContext*> added;
    for (EngineContext* design : queued)
      if (EngineContext* file = addOneUpWorkspace(design, receiver)) added.push_back(file);
    for (EngineContext* file : added) relinkEmbeddedDesigns(receiver, file, 1);
  }
  if (mode > 0) relinkEmbeddedDesigns(receiver, scratch.get(), mode);
  // An old design's lines become chains; its carried fold angles wait in
  // "FOLDC." for the paste of its buffer.
  bool carried = false;
  if (scratch->load.formatKind == kOldFoldFormat) {
    chainOldFormatLines(scratch.get());
    carried = carryOldFoldAngles(receiver, scratch.get()) > 0;
  }
  const int placed = placePastedDesign(receiver, scratch.get(), point, centre);
  if (carried && placed) {
    defineVariable(&receiver->variables.store, engineStatus().statusCode, "FOLDC.PASTEN");
    setNumberVariable(&receiver->variables.store, engineStatus().statusCode, "FOLDC.PASTEN",
                      static_cast<float>(pasteBufferTop(receiver)));
    engineStatus().statusCode.clear();
  }
  return placed;
}

}  // namespace engine

