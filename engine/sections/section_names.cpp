#include "engine/sections/section_names.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_cursor.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kMaxPathLength = 4095;
constexpr char kNameCharacters[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kNameCharacterCount = 35;

bool isNameCharacter(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isupper(u) || std::isdigit(u);
}

SectionName blankName() {
  SectionName name;
  name.fill(' ');
  return name;
}

// The topmost section above a node (following parentSection links).
ItemTreeNode* topSection(ItemTreeNode* node) {
  while (node && node->record && node->record->parentSection) node = node->record->parentSection;
  return node;
}

// The workspace, in the chain that starts at the top workspace, whose root is
// the given section.
EngineContext* workspaceWithRoot(EngineContext* top, ItemTreeNode* root) {
  for (EngineContext* w = top; w; w = w->nextWorkspace)
    if (w->root == root) return w;
  return nullptr;
}

// The first sub-section entry of the section named name, other than self.
ItemTreeNode* searchChild(const ItemTreeNode* section, const SectionName& name, const ItemTreeNode* self) {
  ItemTreeNode* found = nullptr;
  forEachSectionEntry(section, [&](ItemTreeNode* sub) {
    if (sub == self || sub->record->name != name) return true;
    found = sub;
    return false;
  });
  return found;
}

// The run of digits at the end of a name's non-blank text.
int nameSuffix(const std::string& text, size_t* prefixLength) {
  size_t p = text.size();
  while (p > 0 && text[p - 1] >= '0' && text[p - 1] <= '9') --p;
  *prefixLength = p;
  if (p == text.size()) return -1;
  return std::atoi(text.c_str() + p);
}

std::string trimmedName(const SectionName& name) {
  std::string text(name.data(), name.size());
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

platform::StatusWord resolveCandidate(const SectionCursor& cursor, const std::string& text) {
  platform::StatusWord status;
  SectionCursor out;
  resolveSectionPathTo(text.data(), static_cast<int>(text.size()), cursor, &out, &status);
  return status;
}

}  // namespace

int pathTextLength(const char* text, int length) {
  if (!text) return 0;
  if (length > kMaxPathLength) length = kMaxPathLength;
  for (int i = 1; i + 2 < length; ++i)
    if (text[i] == '.' && text[i + 1] == 'V' && text[i + 2] == 'N') return i;
  return length;
}

bool findChildSection(ItemTreeNode* section, const SectionName& name, SectionCursor* out,
                      platform::StatusWord* status) {
  ItemTreeNode* match = searchChild(section, name, out->section);
  if (!match) return false;
  if (match->kind == kExternalNode && match->record->ref) {
    if (out->depth >= kMaxCursorDepth) {
      if (status) status->set(status::UWSLEV);
      return false;
    }
    EngineContext* content = match->record->ref->workspace;
    out->stack[out->depth++] = match;
    out->workspace = content;
    out->section = content ? content->root : nullptr;
    return out->section != nullptr;
  }
  out->section = match;
  return true;
}

void resolveSectionPathTo(const char* text, int length, const SectionCursor& start, SectionCursor* out,
                          platform::StatusWord* status) {
  status->clear();
  length = pathTextLength(text, length);
  EngineContext* workspace = start.workspace ? start.workspace : currentWorkspace();
  int p = 0;
  if (length <= 0) {
    *out = start;
  } else if (text[0] == ':') {
    *out = SectionCursor{};
    EngineContext* top = workspace;
    if (start.depth > 0 && workspace && workspace->parentWorkspace) top = workspace->parentWorkspace;
    out->workspace = top;
    out->section = top ? top->root : nullptr;
    p = 1;
  } else {
    *out = start;
    out->workspace = workspace;
    if (text[0] == '^') {
      while (p < length && text[p] == '^' && out->section) {
        ++p;
        ItemTreeNode* section = out->section;
        ItemTreeNode* above = section->record ? section->record->parentSection : nullptr;
        if (!above && out->depth > 0) {
          // Leave the external workspace for the section that holds it.
          ItemTreeNode* external = out->stack[--out->depth];
          above = external->record ? external->record->parentSection : nullptr;
          EngineContext* top = out->workspace && out->workspace->parentWorkspace ? out->workspace->parentWorkspace
                                                                                 : out->workspace;
          EngineContext* holder = workspaceWithRoot(top, topSection(external));
          if (holder) out->workspace = holder;
        }
        out->section = above;
      }
      if (!out->section) {
        status->set(status::USNNOT);
        return;
      }
      if (p < length && text[p] == ':') ++p;
    }
  }

  while (status->isBlank() && p < length) {
    if (text[p] == ':') {
      ++p;
      if (p >= length) {
        status->set(status::UISNAM);  // the path ends in ":"
        break;
      }
    }
    SectionName name = blankName();
    int count = 0;
    name[count++] = text[p++];
    while (p < length && text[p] != ':') {
      char c = text[p];
      if (!isNameCharacter(c)) {
        status->set(status::UISNAM);
        break;
      }
      if (count == kSectionNameLength) {
        status->set(p == length - 1 ? status::UISNAM : status::USNLNG);
        break;
      }
      name[count++] = c;
      ++p;
    }
    if (!status->isBlank()) break;
    ItemTreeNode* section = out->section;
    bool found = false;
    if (section) found = findChildSection(section, name, out, status);
    if (!found && status->isBlank()) status->set(status::USNNOT);
  }
  if (status->isBlank()) updateCursorTransform(false, out);
}

void resolveSectionPath(const char* text, int length, const SectionCursor& start, SectionCursor* out) {
  resolveSectionPathTo(text, length, start, out, &engineStatus().statusCode);
}

void findSectionByName(const char* text, int length, SectionCursor* out) {
  if (EngineView* view = currentView()) {
    resolveSectionPath(text, length, view->targetCursor, out);
  } else if (EngineContext* workspace = currentWorkspace()) {
    resolveSectionPath(text, length, workspace->currentSection, out);
  } else {
    *out = SectionCursor{};
  }
}

void findSectionFrom(const char* text, int length, const SectionCursor& start, SectionCursor* out) {
  resolveSectionPath(text, length, start, out);
  platform::StatusWord& status = engineStatus().statusCode;
  if (!(status == status::USNNOT) || length <= 0 || text[0] == '^' || text[0] == ':') return;
  EngineContext* workspace = currentWorkspace();
  if (workspace && start.section == workspace->currentSection.section && start.depth == workspace->currentSection.depth)
    return;
  status.clear();
  SectionCursor above;
  resolveSectionPath("^", 1, start, &above);
  if (!status.isBlank()) return;
  resolveSectionPath(text, length, above, out);
}

ItemTreeNode* lookupSection(EngineContext* workspace, ItemTreeNode* section, const char* text) {
  if (!section || !text) return nullptr;
  SectionCursor start;
  start.workspace = workspace;
  start.section = section;
  SectionCursor out;
  platform::StatusWord status;
  resolveSectionPathTo(text, static_cast<int>(std::strlen(text)), start, &out, &status);
  return status.isBlank() ? out.section : nullptr;
}

ItemTreeNode* lookupChildSection(EngineContext* workspace, ItemTreeNode* section, const char* name) {
  ItemTreeNode* child = lookupSection(workspace, section, name);
  engineStatus().statusCode.clear();
  return child && child->record && child->record->parentSection == section ? child : nullptr;
}

bool resolveFromWorkspace(EngineContext* workspace, const char* text, int length, SectionCursor* out) {
  SectionCursor start = workspace->currentSection;
  if (!start.workspace) start.workspace = workspace;
  resolveSectionPath(text, length, start, out);
  platform::StatusWord& status = engineStatus().statusCode;
  if (status.isBlank()) return true;
  status.clear();
  return false;
}

int resolveFromWorkspace(EngineContext* workspace, const char* text, SectionCursor* out) {
  return resolveFromWorkspace(workspace, text, text ? static_cast<int>(std::strlen(text)) : 0, out) ? 1 : 0;
}

int16_t sectionNumberByPathOrMinus(EngineContext* workspace, const char* text) {
  SectionCursor out;
  if (!resolveFromWorkspace(workspace, text, &out) || !out.section) return -1;
  return out.section->firstNumber;
}

int16_t sectionNumberByPath(EngineContext* workspace, const char* text) {
  int16_t number = sectionNumberByPathOrMinus(workspace, text);
  return number < 0 ? 0 : number;
}

bool isSectionEmptyByPath(EngineContext* workspace, const char* text) {
  SectionCursor out;
  if (!resolveFromWorkspace(workspace, text, &out)) return true;
  return isNodeEmpty(out.section);
}

bool hasMainLayerSection(const SectionCursor& cursor, SectionCursor* out) {
  platform::StatusWord status;
  resolveSectionPathTo(":L1", 3, cursor, out, &status);
  return status.isBlank() && out->section;
}

ItemTreeNode* defineSection(ItemTreeNode* node, const char* nameText, int16_t number, ItemTreeNode* parentRoot) {
  SectionRecord* record = makeSectionNode(node, number);
  record->ref = nullptr;
  record->parentSection = nullptr;
  record->name = blankName();
  for (int i = 0; nameText && i < kSectionNameLength; ++i) {
    unsigned char c = static_cast<unsigned char>(nameText[i]);
    if (c <= 32) break;
    record->name[i] = static_cast<char>(c);
  }
  insertItemNode(node, parentRoot);
  record->parentSection = parentRoot;
  return node;
}

ItemTreeNode* newNamedSectionNode(const char* name) {
  ItemTreeNode* node = newItemNode();
  node->kind = kSectionNode;
  node->record = newSectionRecord();
  size_t n = name ? strnlen(name, kSectionNameLength) : 0;
  for (size_t i = 0; i < n; ++i) node->record->name[i] = name[i];
  return node;
}

void newNumberedSectionRecord(ItemTreeNode* parentSection, ItemTreeNode* node, int16_t number, const char* prefix,
                              int16_t sectionClass) {
  char text[64];
  const char* p = prefix ? prefix : "";
  if (number % 100 == 0) std::snprintf(text, sizeof text, "%s%d", p, number / 100);
  else if (number < 300) std::snprintf(text, sizeof text, "%s0%d", p, number);
  else std::snprintf(text, sizeof text, "%s%d", p, number);
  if (node->record) freeSectionRecord(node->record);
  SectionRecord* record = newSectionRecord();
  for (int i = 0; i < kSectionNameLength && text[i]; ++i) record->name[i] = text[i];
  record->sectionClass = sectionClass;
  record->margin = 0.0f;
  record->parentSection = parentSection;
  node->record = record;
  node->first = nullptr;
  node->second = nullptr;
}

void wrapInSection(char letter, int nameNumber, int16_t itemNumber, Item** list) {
  char text[32];
  std::snprintf(text, sizeof text, "%c%d        ", letter, nameNumber);
  text[kSectionNameLength] = '\0';
  SectionItem* section = newNamedSectionItem(text, itemNumber);
  Item* end = nullptr;
  newItem(&end, static_cast<int32_t>(ItemKind::End));
  appendItem(list, end);
  prependItem(list, section);
}

platform::StatusWord uniqueSectionName(int mode, const SectionCursor& cursor, SectionName* name) {
  platform::StatusWord& status = engineStatus().statusCode;
  std::string text = trimmedName(*name);
  platform::StatusWord first = resolveCandidate(cursor, text);
  if (first == status::USNNOT) {
    status.clear();
    return status;
  }
  if (!first.isBlank()) {
    status = first;
    return status;
  }
  if (mode == 1) {
    size_t len = text.size();
    std::string candidate = text;
    // One varied character after the name, then two.
    size_t single = len < kSectionNameLength ? len : kSectionNameLength - 1;
    candidate.resize(std::max(candidate.size(), single + 1), ' ');
    for (int i = 0; i < kNameCharacterCount; ++i) {
      candidate[single] = kNameCharacters[i];
      if (resolveCandidate(cursor, candidate) == status::USNNOT) {
        std::copy(candidate.begin(), candidate.begin() + std::min<size_t>(candidate.size(), kSectionNameLength),
                  name->begin());
        status.clear();
        return status;
      }
    }
    size_t outer = len + 2 <= kSectionNameLength ? len : kSectionNameLength - 2;
    size_t inner = outer + 1;
    candidate = text;
    candidate.resize(std::max(candidate.size(), inner + 1), ' ');
    for (int j = 0; j < kNameCharacterCount; ++j) {
      candidate[outer] = kNameCharacters[j];
      for (int i = 0; i < kNameCharacterCount; ++i) {
        candidate[inner] = kNameCharacters[i];
        if (resolveCandidate(cursor, candidate) == status::USNNOT) {
          std::copy(candidate.begin(), candidate.begin() + kSectionNameLength, name->begin());
          status.clear();
          return status;
        }
      }
    }
    status.set(status::USNDEF);
    return status;
  }
  if (mode == 2) {
    size_t prefixLength = 0;
    int suffix = nameSuffix(text, &prefixLength);
    long value = suffix < 0 ? 1 : suffix;
    std::string prefix = text.substr(0, prefixLength);
    // A larger suffix on the section that holds the last number counts too.
    const ItemTreeNode* section = cursor.section;
    ItemTreeNode* last = section ? findSectionNode(const_cast<ItemTreeNode*>(section), lastEntryNumber(section)) : nullptr;
    if (last && !prefix.empty() && last->record->name[0] == prefix[0]) {
      size_t lastPrefix = 0;
      int lastSuffix = nameSuffix(trimmedName(last->record->name), &lastPrefix);
      if (lastSuffix > value) value = lastSuffix;
    }
    for (;;) {
      ++value;
      std::string candidate = prefix + std::to_string(value);
      if (candidate.size() > kSectionNameLength) {
        status.set(status::USNLNG);
        return status;
      }
      if (resolveCandidate(cursor, candidate) == status::USNNOT) {
        *name = blankName();
        std::copy(candidate.begin(), candidate.end(), name->begin());
        status.clear();
        return status;
      }
    }
  }
  status.set(status::USNDEF);
  return status;
}

void makeSectionNameUnique(ItemTreeNode* node, ItemTreeNode* root) {
  while (node->firstNumber < kNoItemNumber && hasEntry(root, node->firstNumber)) {
    ++node->firstNumber;
    node->lastNumber = node->firstNumber;
  }
  if (!node->record) return;
  SectionName& name = node->record->name;
  auto taken = [&] {
    return searchChild(root, name, root) != nullptr;
  };
  if (!taken()) return;
  std::string text = trimmedName(name);
  size_t position = text.size() < kSectionNameLength ? text.size() : kSectionNameLength - 1;
  // Letters from "A" on; the characters after "Z" follow up to the last one.
  for (int c = 'A'; c <= 126; ++c) {
    name[position] = static_cast<char>(c);
    if (!taken()) return;
  }
}

}  // namespace engine
