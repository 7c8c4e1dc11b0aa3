/*
 * Names, numbers and describes hardware and mates, and ties model groups back to their sections in
 * the section tree. One filtered walk over the tree reads hardware records; it serves both the
 * count of copies per part and the search for free names. The mate functions instead go through
 * the scene's designs, treating a master and its copies as one family when they write a parameter
 * text. Relinking first takes group numbers from the section names, then uses those numbers to
 * look up sections and items, and last passes the items on to the group uses.
 */
#include "fold/hardware/hardware_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/points.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/section_queries.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_replay.h"
#include "engine/variables/variable_access.h"
#include "fold/model/hardware_record.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/placement/face_mapping.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemTreeNode;

}  // namespace

// Compares names exactly, case included, over the mates of every design; without a scene no name
// counts as used.
bool isMateNameUsed(engine::EngineContext* workspace, const std::string& name) {
  const Scene3D* scene = sceneOf(workspace);
  for (const SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign)
    for (const Mate* m = d->mates; m; m = m->nextInDesign)
      if (name == m->name.data()) return true;
  return false;
}

// Goes one past the highest number in the scene, so gaps are not filled: mates 1, 2 and 5 give 6,
// and a scene without mates gives 1.
int32_t nextMateNumber(engine::EngineContext* workspace) {
  const Scene3D* scene = sceneOf(workspace);
  int32_t highest = 0;
  for (const SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign)
    for (const Mate* m = d->mates; m; m = m->nextInDesign) highest = std::max(highest, m->mateNumber);
  return highest + 1;
}

// Adds to the sum rather than setting it and returns how many points were added, 0 or 1. A caller
// can total the results over several placements and divide the sum by that total. On failure the
// sum is untouched.
int addHardwareMidpoint(const HardwarePlacement& placement, engine::Point3D* sum) {
  const Face* face = placement.design ? getDesignFace(placement.design, placement.faceNumber) : nullptr;
  if (!face || !sum) return 0;
  engine::Point3D a;
  engine::Point3D b;
  engine::Point3D normal;
  if (!mapFacePointToWorld(placement.design, face, placement.points[0], &a, &normal) ||
      !mapFacePointToWorld(placement.design, face, placement.points[1], &b, &normal))
    return 0;
  engine::Point3D middle;
  engine::lerpPoint3D(a, b, 0.5f, &middle);
  sum->x += middle.x;
  sum->y += middle.y;
  sum->z += middle.z;
  return 1;
}

namespace {

// A design without a master stands as its own, so a master and its copies yield the same pointer
// and can be compared directly.
const SceneDesign* masterOf(const SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}

// The design's last mate at the reference mate's anchor with its name and
// kind.
const Mate* matchingMate(const SceneDesign* design, const Mate& reference) {
  const Mate* found = nullptr;
  for (const Mate* m = design->mates; m; m = m->nextInDesign)
    if (engine::pointsCoincide(m->anchor, reference.anchor) && m->kind == reference.kind &&
        std::strcmp(m->name.data(), reference.name.data()) == 0)
      found = m;
  return found;
}

// A mate with a part count of 0 passes, having no slot to check. The second bound keeps the loop
// inside the array when the part count exceeds it.
bool slotsFilled(const Mate& mate) {
  for (int i = 0; i < mate.partCount && i < kMatePartnerSlots; ++i)
    if (!mate.partnerSlots[static_cast<size_t>(i)]) return false;
  return true;
}

}  // namespace

// The text is a head with the base mate's values, then one word for each design of the family in
// scene order. Words spell out only what differs from the base, which keeps the text short. A
// missing mate, design or scene gives an empty text and 0.
int makeMateParamText(engine::EngineContext* workspace, const Mate* mate, std::string* text, bool mark) {
  text->clear();
  const Scene3D* scene = sceneOf(workspace);
  if (!mate || !mate->design || !scene) return 0;
  const SceneDesign* master = masterOf(mate->design);
  // The family includes the mate's own design, and its order here fixes the order of the words.
  std::vector<const SceneDesign*> copies;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (masterOf(d) == master) copies.push_back(d);
  const Mate* base = nullptr;
  const Mate* firstFound = nullptr;
  for (const SceneDesign* d : copies) {
    const Mate* m = matchingMate(d, *mate);
    if (!m) continue;
    if (!firstFound) firstFound = m;
    // The first mate with all its partner slots filled becomes the base, even if an unfilled one
    // was met earlier.
    if (!base && slotsFilled(*m)) base = m;
  }
  if (!base) base = firstFound ? firstFound : mate;
  // Six numbers of at most 11 characters, five separators and the terminator make 72, so 96 is
  // enough.
  char head[96];
  std::snprintf(head, sizeof head, "%d,%dM%dS%dI%dO%d", mate->partCount, base->partNumber, base->sideFlag,
                base->groupNumber, base->stackPosition, base->stackValue);
  *text = head;
  for (const SceneDesign* d : copies) {
    std::string word;
    if (const Mate* m = matchingMate(d, *mate)) {
      // With a base of group 1, a mate numbered 7 in group 3 that otherwise agrees, has two parts
      // and has partner 4 gives "7S3A4".
      word = std::to_string(m->mateNumber);
      if (m->sideFlag != base->sideFlag) word += "M" + std::to_string(m->sideFlag);
      if (m->groupNumber != base->groupNumber) word += "S" + std::to_string(m->groupNumber);
      if (m->stackPosition != base->stackPosition) word += "I" + std::to_string(m->stackPosition);
      if (m->stackValue != base->stackValue) word += "O" + std::to_string(m->stackValue);
      // This letter is always written and parts the overrides from the partner numbers. 'B' needs
      // both state 1 and the caller's mark.
      word += m->state == 1 && mark ? 'B' : 'A';
      // A mate of n parts has n - 1 partners, so three parts with partners 4 and 5 end in "4,5".
      for (int i = 0; i + 1 < m->partCount && i < kMatePartnerNumbers; ++i) {
        if (i > 0) word += ',';
        word += std::to_string(m->partnerNumbers[static_cast<size_t>(i)]);
      }
    } else {
      // Holds the place of a design without a matching mate, so a word's position still tells
      // which design it belongs to.
      word = "0";
    }
    // The 1 is the space before the word. On overflow the text keeps the words that fitted, so the
    // return value must be checked before it is used.
    if (text->size() + 1 + word.size() > kParamTextLimit) return kParamTextTooLong;
    *text += ' ';
    *text += word;
  }
  return 0;
}

namespace {

constexpr const char* kHardwareClasses = "0,22,23,907,1000";
constexpr const char* kHardwareTypes = "84,211";
constexpr int16_t kHardwareClass = 907;
// The classes searched for the hardware sections of a canvas's parts.
constexpr const char* kPartHardwareClasses = "0,23,907,1000..";

// Reads the record of every hardware section the walk over the classes
// and line types given reaches, in tree order, and hands it on.
template <class Visit>
void forEachHardwareRecord(engine::EngineContext* workspace, const char* classes, const char* types,
                           Visit visit) {
  engine::ItemFilter filter;
  engine::initRangeFilter(classes, types, &filter);
  engine::SectionCursor start;
  engine::setSectionCursor(workspace, workspace->root, &start);
  {
    // The search holds a pointer to the filter, so this block ends its life before the filter is
    // reset.
    engine::SectionClassSearch search;
    engine::startClassSearch(start, &filter, nullptr, kHardwareClass, &search);
    engine::SectionCursor at;
    while (engine::findNextSectionOfClass(&search, &at)) {
      // A fresh record for each section, so no value carries over from the one before. The read's
      // result is ignored, which is why visitors test for empty names themselves.
      HardwareRecord record;
      (void)readHardwareRecord(at.section, &record);
      visit(record);
    }
  }
  engine::resetItemFilter(&filter);
}

// The name texts of the workspace's hardware sections.
std::set<std::string> hardwareNames(engine::EngineContext* workspace) {
  std::set<std::string> names;
  if (!workspace || !workspace->root) return names;
  forEachHardwareRecord(workspace, kHardwareClasses, kHardwareTypes, [&](const HardwareRecord& record) {
    if (!record.name.empty()) names.insert(record.name);
  });
  return names;
}

}  // namespace

void countHardwarePartCopies(engine::EngineContext* workspace) {
  platform::StatusWord status;
  if (!workspace || !workspace->root) return;
  int current = 0;
  const int parts = engine::readPartCount(workspace, current);
  // Runs parallel to partNames: the same index gives a part's number and its name.
  std::vector<int> hardwareParts;
  std::vector<std::string> partNames;
  for (int n = 1; n <= parts; ++n) {
    if (engine::getPartType(workspace, n) != engine::kPartTypeHardware) continue;
    std::array<char, 256> name{};
    const std::string variable = "STDR.P" + std::to_string(n) + ".NAME$";
    (void)engine::getStringVariable(&workspace->variables.store, status, variable, name.data(),
                                    static_cast<int>(name.size()));
    hardwareParts.push_back(n);
    partNames.emplace_back(name.data());
  }
  // Without hardware parts the walk over the section tree is spared.
  if (hardwareParts.empty()) return;
  std::vector<int32_t> counts(hardwareParts.size(), 0);
  forEachHardwareRecord(workspace, kPartHardwareClasses, nullptr, [&](const HardwareRecord& record) {
    if (record.fileName.empty()) return;
    // Searched from the back and stopped at the first match, so each record counts once. If parts
    // 2 and 5 share a name, three such records give part 5 a count of 3 and part 2 none.
    for (size_t i = partNames.size(); i-- > 0;)
      if (partNames[i] == record.name) {
        ++counts[i];
        break;
      }
  });
  for (size_t i = 0; i < hardwareParts.size(); ++i) {
    // A part that no record matched keeps the copy count it had.
    if (counts[i] <= 0) continue;
    engine::setPartCopyCount(workspace, hardwareParts[i], counts[i]);
    engine::setUndoFlag(1);
  }
}

// Appends rising numbers to the base until the name is free, or two consecutive names when count
// is above 1. With count 1 only the first name is tested, though a given second is still filled.
void makeUniqueHardwareName(engine::EngineContext* sceneWorkspace, engine::EngineContext* designWorkspace,
                            bool checkMates, const std::string& base, int count, std::string* first,
                            std::string* second) {
  // Gathered once before the loop, so trying many numbers does not walk the tree again.
  const std::set<std::string> names = hardwareNames(designWorkspace);
  const auto taken = [&](const std::string& name) {
    return names.count(name) > 0 || (checkMates && isMateNameUsed(sceneWorkspace, name));
  };
  for (int n = 1;;) {
    const std::string a = base + std::to_string(n);
    const std::string b = base + std::to_string(n + 1);
    const bool secondTaken = count > 1 && taken(b);
    if (!taken(a) && !secondTaken) {
      if (first) *first = a;
      if (second) *second = b;
      return;
    }
    // A taken second name would be the first name of the next try, so that try is skipped. For
    // base "H" and count 2 with H2 taken, the search goes from H1 and H2 straight to H3 and H4.
    n += secondTaken ? 2 : 1;
  }
}

namespace {

constexpr int16_t kGroupItemsEntry = 200;

// The record's name is a fixed-width field, so it is read by its size and its padding of blanks
// and null characters is cut off.
std::string sectionName(const ItemTreeNode* node) {
  std::string name(node->record->name.data(), node->record->name.size());
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

// The numbers of the sections named "G%d" directly in the section, in
// item-number order.
std::vector<int32_t> groupSectionNumbers(const ItemTreeNode* section) {
  std::vector<int32_t> numbers;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (!entry.section || !entry.section->record) return;
    const std::string name = sectionName(entry.section);
    int value = 0;
    char tail = 0;
    // The extra character catches anything after the number: "G12" converts one value and passes,
    // while "G12A" converts two and is refused.
    if (name.size() > 1 && name[0] == 'G' && std::sscanf(name.c_str() + 1, "%d%c", &value, &tail) == 1)
      numbers.push_back(value);
  });
  return numbers;
}

}  // namespace

// Works in three passes that depend on each other: numbers, then sections and items, then the
// uses.
void relinkModelGroups(engine::EngineContext* workspace, SceneDesign* design) {
  SolidModel* model = design ? getDesignModel(design) : nullptr;
  if (!model) return;
  ItemTreeNode* section = design->section;
  if (section) {
    const std::vector<int32_t> numbers = groupSectionNumbers(section);
    ModelGroup* group = model->groups;
    // Pairs sections and groups by position. Sections G4 and G7 renumber the first two groups to 4
    // and 7; groups beyond the sections found keep their numbers.
    for (size_t i = 0; i < numbers.size() && group; ++i, group = group->next) group->number = numbers[i];
  }
  for (ModelGroup* group = model->groups; group; group = group->next) {
    // Cleared before any lookup, so a group whose section is not found ends with null links
    // instead of old ones.
    group->section = nullptr;
    group->clipSection = nullptr;
    group->items = nullptr;
    if (!section) continue;
    const std::string name = "G" + std::to_string(group->number);
    group->section = engine::lookupSection(workspace, section, name.c_str());
    if (!group->section) continue;
    group->clipSection = engine::lookupSection(workspace, group->section, "CLIP");
    group->items = engine::findItemByNumber(group->section, kGroupItemsEntry);
  }
  // Must come after the groups are relinked, as it copies their new items; a use without a group
  // is left as it is.
  for (ModelGroupUse* use = model->groupUses; use; use = use->next)
    if (use->group) use->items = use->group->items;
}

// Relinks design by design in scene order; designs without a model are passed over, and without a
// scene nothing happens.
void relinkAllModelGroups(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign)
    if (getDesignModel(d)) relinkModelGroups(workspace, d);
}

}  // namespace fold
