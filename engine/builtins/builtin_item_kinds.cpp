// The item-kind and file-section family of the built-in functions: the kind
// of an item in words, the justification and text of a text item, the file,
// placement and item types of a section that refers to another file, and
// the reference text "(path,number)" of a section. An item is read from a
// private copy freed on every path; a function that sets a status pushes no
// result.
#include <cmath>
#include <cstdint>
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
#include "engine/geometry/points.h"
#include "engine/layers/item_types.h"
#include "engine/layers/overlay_lists.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/number_format.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kPi = 3.14159265f;

bool pushResultText(EngineGlobals& g, const std::string& text) {
  return pushBuiltinText(g, text.c_str(), static_cast<int>(text.size()));
}

const char* kindName(const Item& item) {
  switch (item.kind) {
    case ItemKind::End: return "";
    case ItemKind::Line: return static_cast<const LineItem&>(item).geometry.radius >= 0.0f ? "ARC" : "LINE";
    case ItemKind::Section: return "SECTION";
    case ItemKind::Text: return "TEXT";
    case ItemKind::Arrow: return "ARROW";
    case ItemKind::Distance: return "DISTANCE";
    case ItemKind::Angle: return "ANGLE";
    case ItemKind::Radius: return "RADIUS";
    case ItemKind::Diameter: return "DIAMETER";
    case ItemKind::Con: return static_cast<const ConItem&>(item).form != 0 ? "CONARC" : "CONLINE";
    case ItemKind::Mask: return "MASK";
    case ItemKind::Bezier: return "BEZIER";
    case ItemKind::Image: return "IMAGE";
    case ItemKind::FileWin: return "FILEWIN";
  }
  return "";
}

// ITEMTYPE: the kind in words; the empty text, status blank, for a
// reference that does not resolve.
void itemTypeValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  ItemPtr item = popItemRef(g);
  if (!item) g.statusCode.clear();
  (void)pushResultText(g, item ? kindName(*item) : "");
}

// JUStify: "TOP" / "BOTTOM" and "LEFT" / "RIGHT", "CENTER" in the middle.
void justifyValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const TextItem* text = asText(item.get());
  if (!text) return (void)g.statusCode.set(status::UILTXT);
  const int row = text->justification / 3, column = text->justification % 3;
  std::string words = row == 0 ? "TOP" : row == 2 ? "BOTTOM" : "";
  const char* side = column == 0 ? "LEFT" : column == 2 ? "RIGHT" : "";
  if (*side) words += (words.empty() ? "" : " ") + std::string(side);
  if (words.empty()) words = "CENTER";
  (void)pushResultText(g, words);
}

// CALCEXPr: the text of a text item.
void textOfItemValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const TextItem* text = asText(item.get());
  if (!text) return (void)g.statusCode.set(status::UILTXT);
  (void)pushResultText(g, stringToStd(text->text));
}

float determinant(const Transform2D& t) {
  return t.a * t.d - t.c * t.b;
}

// The item-type name of the referenced workspace that lists the section's
// number; empty when none does.
std::string typeNameOfNumber(EngineContext* workspace, int16_t number) {
  ItemTypeEntry* types = nullptr;
  const int count = readItemTypes(workspace, &types);
  std::string name;
  int t = 1;
  for (const ItemTypeEntry* e = types; e && t <= count; e = e->next, ++t)
    if (itemTypeHasNumber(workspace, number, t)) {
      name = e->name;
      break;
    }
  freeItemTypeList(&types);
  return name;
}

// FILENAMe, FILENEG, FILEPOS, FILEROT, FILESCAle, ITEMNAME, NUMITEMS and
// PRINTID: a section item that refers to a file.
void fileSectionValue(EngineGlobals& g, int code) {
  static const int kName = builtinCodeOf("FILENAMe");
  static const int kNegative = builtinCodeOf("FILENEG");
  static const int kPosition = builtinCodeOf("FILEPOS");
  static const int kRotation = builtinCodeOf("FILEROT");
  static const int kScale = builtinCodeOf("FILESCAle");
  static const int kTypeName = builtinCodeOf("ITEMNAME");
  static const int kTypeCount = builtinCodeOf("NUMITEMS");
  if (!haveArguments(g, 1, 1)) return;
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const SectionItem* section = asSection(item.get());
  if (!section) return (void)g.statusCode.set(status::UILSEC);
  if (!section->external || section->fileName[0] == '\0') return (void)g.statusCode.set(status::UILFIL);
  const std::string file(section->fileName.data());
  const Transform2D& t = section->placement;
  const bool mirrors = determinant(t) < 0.0f;
  if (code == kName) return (void)pushResultText(g, file);
  if (code == kPosition) return (void)pushPoint(g, {t.ox, t.oy}, builtinUnitScale());
  if (code == kNegative) return (void)pushNumber(g, mirrors ? 1.0f : 0.0f);
  if (code == kRotation) {
    float length = 0.0f, angle = 0.0f;
    vectorToPolar(t.a, t.c, length, angle);
    if (mirrors) angle = kPi - angle;
    while (angle > kPi) angle -= 2.0f * kPi;
    while (angle <= -kPi) angle += 2.0f * kPi;
    return (void)pushNumber(g, angle / kRadiansPerDegree);
  }
  if (code == kScale) return (void)pushNumber(g, std::sqrt(std::fabs(determinant(t))));
  // The item types of the referenced file's workspace.
  EngineContext* other = openRelatedWorkspace(currentWorkspace(), file, true);
  if (code == kTypeCount) return (void)pushNumber(g, other ? static_cast<float>(itemTypeCount(other)) : 0.0f);
  const std::string name = other ? typeNameOfNumber(other, section->number) : std::string();
  if (code == kTypeName) return (void)pushResultText(g, name);
  (void)pushNumber(g, name.empty() ? 0.0f : static_cast<float>(section->number));
}

// The base of relative paths: the current view's section, else the
// workspace's current section.
SectionCursor pathBase(EngineContext* workspace) {
  const EngineView* view = currentView();
  if (view && view->targetCursor.section) return view->targetCursor;
  return workspace->currentSection;
}

// "(path,number)", or "(number)" for an empty path, the number in the 'D'
// form with two decimals.
std::string sectionReferenceText(const SectionCursor& found, const SectionCursor& base) {
  std::string path;
  relativeSectionPath(found, base, &path);
  const std::string number = formattedNumber(found.section->firstNumber / 100.0, 'D', 0, 2);
  return "(" + (path.empty() ? std::string() : path + ",") + number + ")";
}

// INCREF: the reference text of the section the top text names; empty when
// none is found.
void sectionReferenceValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  const std::string text = copyTopTextUpper(g);
  if (!g.statusCode.isBlank()) return;
  SectionCursor found;
  findSectionByName(text.c_str(), static_cast<int>(text.size()), &found);
  if (!g.statusCode.isBlank()) return;
  replaceTopText(g, found.section ? sectionReferenceText(found, pathBase(workspace)) : std::string());
}

// ISECADDR: the reference text of the section a path leads to, from the
// view's section and then once more from the root.
void sectionAddressValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  const std::string text = copyTopTextUpper(g);
  if (!g.statusCode.isBlank()) return;
  const SectionCursor base = pathBase(workspace);
  SectionCursor found;
  platform::StatusWord first;
  resolveSectionPathTo(text.c_str(), static_cast<int>(text.size()), base, &found, &first);
  if (!first.isBlank() || !found.section) {
    SectionCursor root;
    setSectionCursor(workspace, workspace->root, &root);
    found = SectionCursor{};
    resolveSectionPath(text.c_str(), static_cast<int>(text.size()), root, &found);
  }
  if (!g.statusCode.isBlank()) return;
  if (!found.section) return (void)g.statusCode.set(status::UILNEX);
  replaceTopText(g, sectionReferenceText(found, base));
}

}  // namespace

void addItemKindFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"ITEMTYPE", itemTypeValue},      {"JUStify", justifyValue},       {"CALCEXPr", textOfItemValue},
      {"FILENAMe", fileSectionValue},   {"FILENEG", fileSectionValue},   {"FILEPOS", fileSectionValue},
      {"FILEROT", fileSectionValue},    {"FILESCAle", fileSectionValue}, {"ITEMNAME", fileSectionValue},
      {"NUMITEMS", fileSectionValue},   {"PRINTID", fileSectionValue},   {"INCREF", sectionReferenceValue},
      {"ISECADDR", sectionAddressValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
