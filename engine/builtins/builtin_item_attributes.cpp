// The item attribute family of the built-in functions: the stored class,
// type, pointage and sub-type codes of an item, a section's name, the texts,
// values, formats, angles, sizes and positions of texts and dimensions, file
// numbers, and whether an item or a section exists. Each takes an item
// reference (or, for SECEXISTs, a section text) and works on a private copy
// of the item, freed on every path. Angles are pushed in degrees, sizes and
// positions divided by the unit scale, other numbers as stored.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/number_format.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 0.01745329f;

float attributeScale() {
  const float s = builtinUnitScale();
  return s > 0.0f ? s : 1.0f;
}

void failAttribute(EngineGlobals& g, platform::StatusCode code) {
  g.statusCode.set(code);
}

// CLAss: a section's class.
void classValue(EngineGlobals& g, int) {
  ItemPtr item = popItemRef(g);
  if (!item) return;
  if (item->kind != ItemKind::Section) return failAttribute(g, status::UILSEC);
  (void)pushNumber(g, static_cast<float>(item->typeCode));
}

// SECtion: a section's name with its blanks taken out.
void sectionNameValue(EngineGlobals& g, int) {
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const SectionItem* section = asSection(item.get());
  if (section == nullptr) return failAttribute(g, status::UILSEC);
  std::string name;
  for (char c : section->name)
    if (c != ' ' && c != '\0') name += c;
  (void)pushText(g, name);
}

// TYPe, SUBTYPE, POIntage: stored codes.
void codeValue(EngineGlobals& g, int code) {
  static const int kSubtype = builtinCodeOf("SUBTYPE");
  static const int kPointage = builtinCodeOf("POIntage");
  ItemPtr item = popItemRef(g);
  if (!item) return;
  float value = 0.0f;
  if (code == kSubtype || code == kPointage) {
    if (!isLineKind(item->kind)) return failAttribute(g, status::UILDAT);
    if (code == kSubtype)
      value = item->subtype;
    else if (const LineItem* line = asLine(item.get()))
      value = line->pointage;
    else
      value = asBezier(item.get())->pointage;
  } else {
    if (item->kind == ItemKind::Section) return failAttribute(g, status::UILDAT);
    value = item->typeCode;
  }
  (void)pushNumber(g, value);
}

// TEXt: a dimension's or a text's text; DESC: a text's description.
void textValue(EngineGlobals& g, int code) {
  static const int kDescription = builtinCodeOf("DESC");
  ItemPtr item = popItemRef(g);
  if (!item) return;
  if (const TextItem* text = asText(item.get())) {
    return (void)pushText(g, stringToStd(code == kDescription ? text->description : text->text));
  }
  const DimensionItem* dimension = asDimension(item.get());
  if (dimension == nullptr || code == kDescription) return failAttribute(g, status::UILTXT);
  const int length = std::max(0, std::min<int>(dimension->textLength, kDimensionTextLength));
  (void)pushText(g, std::string(dimension->text.data(), static_cast<size_t>(length)));
}

// VALue: a dimension's value; FORmat: its number format as text (the
// decimals, then "/" for F, "//" for Q, nothing for D, else the letter).
void dimensionValue(EngineGlobals& g, int code) {
  static const int kFormat = builtinCodeOf("FORmat");
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const DimensionItem* dimension = asDimension(item.get());
  if (dimension == nullptr) return failAttribute(g, status::UILTXT);
  if (code != kFormat) return (void)pushNumber(g, dimension->value);
  char letter = 'D';
  int16_t width = 0, decimals = 0;
  unpackNumberFormat(static_cast<NumberFormatCode>(dimension->format), letter, width, decimals);
  std::string text = std::to_string(decimals);
  if (letter == 'F')
    text += "/";
  else if (letter == 'Q')
    text += "//";
  else if (letter != 'D')
    text += letter;
  (void)pushText(g, text);
}

// The placement of a text's or dimension's text.
const TextPlacement* placementOf(const Item* item) {
  if (const TextItem* text = asText(item)) return &text->placement;
  if (const DimensionItem* dimension = asDimension(item)) return &dimension->placement;
  return nullptr;
}

// ORIent, SLAnt: the angle and slant in degrees; SIZe: the size of a text,
// arrow or dimension; POSition: the text position of a text or dimension,
// a mask's position.
void placementValue(EngineGlobals& g, int code) {
  static const int kSlant = builtinCodeOf("SLAnt");
  static const int kSize = builtinCodeOf("SIZe");
  static const int kPosition = builtinCodeOf("POSition");
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const TextPlacement* placement = placementOf(item.get());
  if (code == kSize) {
    float size = 0.0f;
    if (placement)
      size = placement->size;
    else if (const ArrowItem* arrow = asArrow(item.get()))
      size = arrow->size;
    else
      return failAttribute(g, status::UILTXT);
    return (void)pushLengthValue(g, size, attributeScale());
  }
  if (code == kPosition) {
    Point2D p;
    if (placement)
      p = placement->position;
    else if (const MaskItem* mask = asMask(item.get()))
      p = mask->position;
    else
      return failAttribute(g, status::UILTXT);
    return (void)pushPoint(g, p, attributeScale());
  }
  if (placement == nullptr) return failAttribute(g, status::UILTXT);
  (void)pushNumber(g, (code == kSlant ? placement->slant : placement->angle) / kRadiansPerDegree);
}

// EXPAND, WSCALE: a text's width factor and width scale; FILENUM: the file
// number of a text or file window.
void textNumberValue(EngineGlobals& g, int code) {
  static const int kExpand = builtinCodeOf("EXPAND");
  static const int kFileNumber = builtinCodeOf("FILENUM");
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const TextItem* text = asText(item.get());
  if (code == kFileNumber) {
    if (text) return (void)pushNumber(g, text->fileNumber);
    if (const FileWinItem* window = asFileWin(item.get()))
      return (void)pushNumber(g, static_cast<float>(window->fileNumber));
    return failAttribute(g, status::UILTXT);
  }
  if (text == nullptr) return failAttribute(g, status::UILTXT);
  (void)pushNumber(g, code == kExpand ? text->expand : text->widthScale);
}

// ITEMEXISTs: 1 when the reference resolves, else 0 with the status blank.
void itemExistsValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  ItemPtr item = popItemRef(g);
  if (!item) g.statusCode.clear();
  (void)pushNumber(g, item ? 1.0f : 0.0f);
}

// SECEXISTs: 1 when the section text, upper-cased, leads to a section from
// the current view's section (or the workspace's), else 0 with the status
// blank.
void sectionExistsValue(EngineGlobals& g, int) {
  std::string text;
  if (!popTextC(g, true, text)) return failAttribute(g, status::CICODE);
  SectionCursor found;
  findSectionByName(text.c_str(), static_cast<int>(text.size()), &found);
  const bool exists = g.statusCode.isBlank() && found.section != nullptr;
  g.statusCode.clear();
  (void)pushNumber(g, exists ? 1.0f : 0.0f);
}

// NEXt: the reference text of the item after n in the section the text
// names, "(path,number)" or "(number)" for an empty path, the number with
// two decimals; past the last item the text names 300.01 and "UILNXT" is
// set.
void nextItemValue(EngineGlobals& g, int) {
  std::string path;
  int16_t number = 0;
  SectionCursor section;
  if (!takeItemReferenceText(g, path, number, section)) return;
  int16_t next = itemNumberAtOrAfter(section.section, number);
  if (next == number) next = itemNumberAtOrAfter(section.section, number + 1);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d.%02d", next / 100, next % 100);
  replaceTopText(g, "(" + (path.empty() ? std::string() : path + ",") + digits + ")");
  if (next > kLastItemNumber) g.statusCode.set(status::UILNXT);
}

// NEXTNUM: the number (n.dd) of the item after n in the current view's
// section (the workspace's current section without a view); "UILNXT" past
// the last one.
void nextNumberValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  int16_t n = 0;
  if (!itemNumberOfReference(g, numberSlot(g), true, n)) return;
  EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr) return failAttribute(g, status::UWSCUR);
  const EngineView* view = currentView();
  const ItemTreeNode* section =
      view && view->targetCursor.section ? view->targetCursor.section : workspace->currentSection.section;
  const int16_t next = section ? nextItemNumber(section, n) : kNoItemNumber;
  if (next > kLastItemNumber) return failAttribute(g, status::UILNXT);
  numberSlot(g) = static_cast<float>(next) / 100.0f;
}

// IMAGETYPE: the type code of a picture.
void imageTypeValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  ItemPtr item = popItemRef(g);
  if (!item) return;
  if (item->kind != ItemKind::Image) return failAttribute(g, status::UILDAT);
  (void)pushNumber(g, static_cast<float>(item->typeCode));
}

// ITEm: the item number (n.dd) of the section the text names, from the
// current view's section (the workspace's without a view).
void sectionEntryNumberValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string text = copyTopTextUpper(g);
  --g.parsed.textCount;
  if (!g.statusCode.isBlank()) return;
  SectionCursor found;
  findSectionByName(text.c_str(), static_cast<int>(text.size()), &found);
  if (g.statusCode == status::USNNOT) {
    // Not found below the view's section: once more from the root.
    EngineContext* workspace = currentWorkspace();
    if (workspace == nullptr) return;
    g.statusCode.clear();
    SectionCursor root;
    setSectionCursor(workspace, workspace->root, &root);
    found = SectionCursor{};
    resolveSectionPath(text.c_str(), static_cast<int>(text.size()), root, &found);
  }
  if (!g.statusCode.isBlank()) return;
  if (!found.section) return failAttribute(g, status::USNNOT);
  (void)pushNumber(g, static_cast<float>(found.section->firstNumber) / 100.0f);
}

// NEXTINC: as NEXt, the number after n found through the section tree and
// the section written as its path from the current view's section.
void nextIncludedItemValue(EngineGlobals& g, int) {
  std::string path;
  int16_t number = 0;
  SectionCursor section;
  if (!takeItemReferenceText(g, path, number, section)) return;
  const int16_t next = section.section ? nextItemNumber(section.section, number) : kNoItemNumber;
  EngineContext* workspace = currentWorkspace();
  const EngineView* view = currentView();
  const SectionCursor base = view && view->targetCursor.section ? view->targetCursor : workspace->currentSection;
  std::string relative;
  if (section.section) relativeSectionPath(section, base, &relative);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d.%02d", next / 100, next % 100);
  replaceTopText(g, "(" + (relative.empty() ? std::string() : relative + ",") + digits + ")");
  if (next > kLastItemNumber) g.statusCode.set(status::UILNXT);
}

// NUMBERUP: how many placed designs layer 1 of the workspace holds: any
// workspace's at level 0, else those of the workspace that many including
// steps up.
void numberUpValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int level = truncatedWhole(numberSlot(g));
  EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr) return failAttribute(g, status::UWSCUR);
  EngineContext* wanted = workspace;
  for (int k = 0; k < level; ++k) {
    wanted = wanted ? wanted->parentWorkspace : nullptr;
    if (wanted == nullptr) return failAttribute(g, status::UILINC);
  }
  SectionCursor root, layer;
  setSectionCursor(workspace, workspace->root, &root);
  platform::StatusWord lookup;
  resolveSectionPathTo(":L1", 3, root, &layer, &lookup);
  float count = 0.0f;
  if (lookup.isBlank() && layer.section) {
    forEachEntry(layer.section, [&](const SectionEntry& entry) {
      const ItemTreeNode* node = entry.section;
      if (!node || node->kind != kExternalNode || !node->record || !node->record->ref) return;
      const EngineContext* placed = node->record->ref->workspace;
      if (placed && (level == 0 || placed == wanted)) count += 1.0f;
    });
  }
  numberSlot(g) = count;
}

}  // namespace

void addItemAttributeFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"CLAss", classValue},        {"SECtion", sectionNameValue},   {"TYPe", codeValue},
      {"SUBTYPE", codeValue},       {"POIntage", codeValue},         {"TEXt", textValue},
      {"DESC", textValue},          {"VALue", dimensionValue},       {"FORmat", dimensionValue},
      {"ORIent", placementValue},   {"SLAnt", placementValue},       {"SIZe", placementValue},
      {"POSition", placementValue}, {"EXPAND", textNumberValue},     {"WSCALE", textNumberValue},
      {"FILENUM", textNumberValue}, {"ITEMEXISTs", itemExistsValue}, {"SECEXISTs", sectionExistsValue},
      {"NEXt", nextItemValue},      {"NEXTNUM", nextNumberValue},    {"IMAGETYPE", imageTypeValue},
      {"ITEm", sectionEntryNumberValue}, {"NEXTINC", nextIncludedItemValue}, {"NUMBERUP", numberUpValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
