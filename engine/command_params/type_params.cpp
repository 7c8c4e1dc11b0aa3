/*
 * Turns the command's colour and font options into entries of the workspace's tables, and answers
 * questions about line-type codes. Colour percentages are matched or appended through the colour
 * merge and come back as 1-based numbers. Fonts are chosen by source and face name, or by number
 * and then style, with the font number passed in and out by reference. Failures go through the
 * shared engine status; findOrAddColour and the FONt path test it before they touch a table, so a
 * status left by an earlier step makes them give nothing. Line-type codes 41 to 79 are answered
 * from the workspace's own entries.
 */
#include "engine/command_params/type_params.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drawing/colour_merge.h"
#include "engine/drawing/colour_table.h"
#include "engine/drawing/font_table.h"
#include "engine/drawing/line_types.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

struct CmykOption {
  float inks[4] = {};
  bool hasText = false;
  std::string text;
};

CmykOption readCmykOption(const EngineGlobals& g, int option) {
  CmykOption o;
  const ParameterSlot& slot = parameterSlot(g, option);
  // The percentages are four neighbouring entries of the command's number list, starting at the
  // slot's first one.
  for (int i = 0; i < 4; ++i) o.inks[i] = numberAt(g, slot.firstNumber + i);
  o.hasText = slot.textCount > 0;
  if (o.hasText) o.text = std::string(textAt(g, slot.firstText));
  return o;
}

// The name "-" returns before a colour is looked up or added. Otherwise the name is written
// whenever a number came back, so a colour that already existed with these percentages is renamed
// too.
int colourFromOption(EngineContext* workspace, int option) {
  const CmykOption o = readCmykOption(engineGlobals(), option);
  ensureTypesGroup(workspace, engineStatus().statusCode);
  if (o.hasText && o.text == "-") return kNoColourNumber;
  const int n = findOrAddColour(workspace, o.inks[0], o.inks[1], o.inks[2], o.inks[3]);
  if (n > 0 && o.hasText) setTypesMemberString(workspace, "NAME$", colourGroupName(n), o.text, engineStatus().statusCode);
  return n;
}

// The current workspace takes precedence for finding and adding fonts; the one passed in serves
// only when there is no current one.
EngineContext* fontWorkspace(EngineContext* workspace) {
  EngineContext* current = currentWorkspace();
  return current ? current : workspace;
}

// The metrics of a found or added font, with its number; none and 20 without.
const FontMetrics* fontOf(EngineContext* workspace, std::string_view source, std::string_view name,
                          int& fontNumber) {
  FontEntry* entry = nullptr;
  findOrAddFont(workspace, source, name, entry);
  if (!entry) {
    // The caller's number is overwritten even on failure, so it must not be read as the font that
    // was asked for.
    fontNumber = kFallbackFont;
    return nullptr;
  }
  fontNumber = entry->number;
  return getFontTable(workspace, entry->number);
}

// The system-face source of a style word (upper-cased), or empty.
std::string styleSource(std::string word) {
  // The cast keeps characters above 127 from reaching toupper as negative values, which it does
  // not accept.
  for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (word == "BOLD") return "TTF B";
  if (word == "REGULAR") return "TTF R";
  if (word == "ITALIC") return "TTF I";
  if (word == "BOLDITALIC") return "TTF BI";
  return {};
}

const FontMetrics* fontFromOption(EngineContext* workspace, int& fontNumber) {
  EngineGlobals& g = engineGlobals();
  const ParameterSlot& slot = parameterSlot(g, kOptionFont);
  const std::string_view source = textAt(g, slot.firstText);
  const std::string_view face = slot.textCount > 1 ? textAt(g, slot.firstText + 1) : std::string_view{};
  if (face.size() > size_t(kFontParamField)) {
    engineStatus().statusCode.set(status::UITBUF);
    return nullptr;
  }
  // A status already set stops the lookup, so no font is added and fontNumber keeps the caller's
  // value.
  if (!engineStatus().statusCode.isBlank()) return nullptr;
  return fontOf(fontWorkspace(workspace), std::string(source), std::string(face), fontNumber);
}

const FontEntry* fontEntryOf(EngineContext* workspace, int number) {
  if (!workspace) return nullptr;
  // Called only so that the font list is built before the search; the metrics are dropped. The
  // entry returned points into that list and must not be kept across a lookup that rebuilds it.
  getFontTable(workspace, 32767);
  for (const FontEntry& e : workspace->fonts.entries)
    if (e.number == number) return &e;
  return nullptr;
}

// Moves a system face to another style by looking up the same name under another source: "bold" on
// a "TTF R" font asks for "TTF B". A font of another source, an unknown word or the style the font
// already has gives back the metrics passed in, with the number unchanged.
const FontMetrics* applyFontStyle(EngineContext* workspace, const FontMetrics* metrics, int& fontNumber) {
  EngineGlobals& g = engineGlobals();
  const ParameterSlot& slot = parameterSlot(g, kOptionFontStyle);
  const std::string_view word = textAt(g, slot.firstText);
  if (word.size() > size_t(kFontParamField)) {
    engineStatus().statusCode.set(status::UITBUF);
    return nullptr;
  }
  const FontEntry* entry = fontEntryOf(workspace, fontNumber);
  if (!entry) return nullptr;
  if (entry->source.compare(0, 3, "TTF") != 0) return metrics;
  const std::string source = styleSource(std::string(word));
  if (source.empty() || source == entry->source) return metrics;
  const std::string name = entry->name;  // the list is rebuilt by the lookup
  return fontOf(fontWorkspace(workspace), source, name, fontNumber);
}

// The LINE items directly in the workspace's top section (not in sections
// below it) numbered 1.00..251.00.
void topLevelLines(ItemTreeNode* node, std::vector<const LineItem*>& out) {
  if (!node || node->kind == kExternalNode) return;
  forEachEntry(node, [&](const SectionEntry& entry) {
    const LineItem* line = asLine(entry.item);
    // Item numbers are held in hundredths, so 1.00 is 100 and 251.00 is 25100.
    if (line && line->number >= 100 && line->number <= 25100) out.push_back(line);
  });
}

// Lays out as many cuts of length c, with gaps g between them, as fit between two lands, then
// works out the land e really left at each end. With c 2, g 1, land 1 and length 9.996, three cuts
// fit and e is (9.996 - 9 + 1) / 2 = 0.998, just short of 1, so it matches. At length 10, e is
// exactly 1 and does not.
bool endLandMatches(const LineTypeEntry& type, float length) {
  const float c = type.valueA, g = type.valueB, land = type.land;
  // Guards the division below against a pattern without length.
  if (g + c <= 0.0f) return false;
  const float repeats = std::floor((length - 2.0f * land - c + kPointTolerance) / (g + c)) + 1.0f;
  const float e = (length - (g + c) * repeats + g) / 2.0f;
  return e < land && land <= e + kPointTolerance;
}

}  // namespace

int findOrAddColour(EngineContext* workspace, float cyan, float magenta, float yellow, float black) {
  if (!engineStatus().statusCode.isBlank() || !workspace) return 0;
  std::vector<MergeColourEntry> entries;
  const int k = readColourEntries(workspace, entries, engineStatus().statusCode);
  MergeColourEntry wanted;
  wanted.inks = {cyan, magenta, yellow, black};
  // The wanted colour goes in behind the k existing ones and only that entry is merged, so map[0]
  // is its place: an index below k is a colour that was already there, and k or more is an
  // appended one.
  entries.push_back(wanted);
  std::vector<int> map;
  const int count = mergeColourList(workspace, {}, entries, k, k + 1, map, engineStatus().statusCode);
  const int index = map[0];
  // A colour appended to a full table was not written: it names nothing.
  if (index < 0 || (index >= k && count >= kMaxColours)) return 0;
  return index + 1;
}

int defineColourParam(EngineContext* workspace) { return colourFromOption(workspace, kOptionCmyk); }

int defineFillColourParam() { return colourFromOption(currentWorkspace(), kOptionFillCmyk); }

// FONt is tested first and returns at once, so TYPe and FSTYLE have no effect beside it. Otherwise
// TYPe replaces the caller's number, and FSTYLE then works on whichever number stands.
const FontMetrics* readTextFontParams(EngineContext* workspace, int& fontNumber) {
  EngineGlobals& g = engineGlobals();
  if (optionPresent(g, kOptionFont)) return fontFromOption(workspace, fontNumber);
  if (optionPresent(g, kOptionType)) {
    int16_t number = 0;
    // A failed read leaves fontNumber as the caller gave it, since the value goes through a local
    // first.
    if (!getCountParam(g, kOptionType, number)) return nullptr;
    fontNumber = number;
  }
  const FontMetrics* metrics = getFontTable(workspace, fontNumber);
  if (!optionPresent(g, kOptionFontStyle)) return metrics;
  return applyFontStyle(workspace, metrics, fontNumber);
}

bool findOrAddFontCurrent(std::string_view source, std::string_view name, FontEntry*& entry) {
  return findOrAddFont(currentWorkspace(), source, name, entry);
}

int16_t baseLineType(EngineContext* workspace, int16_t code) {
  if (code >= 41 && code <= 79) {
    const LineTypeEntry* entry = findLineType(workspace, code);
    return entry ? entry->baseType : int16_t(0);
  }
  // This is the one-argument overload, which needs no workspace; it is not a recursive call.
  return baseLineType(code);
}

int16_t itemBaseLineType(EngineContext* workspace, const Item* item) {
  if (!item || !isLineKind(item->kind)) return 0;
  return baseLineType(workspace, item->typeCode);
}

// Only a user wave or zigzag type can be turned into 1 here; every other case falls through to the
// same answer as itemBaseLineType.
int16_t itemSolidBaseLineType(EngineContext* workspace, const Item* item) {
  if (!item || !isLineKind(item->kind)) return 0;
  const int16_t code = item->typeCode;
  if (code >= 41 && code <= 79) {
    const LineTypeEntry* entry = findLineType(workspace, code);
    if (entry && (entry->kind == LineTypeKind::Wave || entry->kind == LineTypeKind::Zigzag) &&
        entry->valueD < kPointTolerance && entry->valueEFlag == 0)
      return 1;
  }
  return baseLineType(workspace, code);
}

bool findLineTypeWithMatchingEndLand(EngineContext* workspace, std::string& name) {
  name.clear();
  if (!workspace) return false;
  if (workspace->lineTypes.empty()) loadLineTypeTable(workspace);
  std::vector<const LineItem*> lines;
  // The lines are gathered once, before the types are walked, because each candidate type is
  // tested against all of them.
  topLevelLines(workspace->root, lines);
  // The entries are held last definition first; the first definition is asked first.
  for (auto it = workspace->lineTypes.rbegin(); it != workspace->lineTypes.rend(); ++it) {
    const LineTypeEntry& type = *it;
    if (type.kind != LineTypeKind::CutAndGap || type.valueCHalves[1] != 0 || type.land <= 0.0f) continue;
    for (const LineItem* line : lines)
      if (line->typeCode == type.code && endLandMatches(type, line->geometry.length)) {
        name = type.name;
        return true;
      }
  }
  return false;
}

// Walks the links from the head, so the cost grows with the list. A null node gives null, as the
// loop ends before the last element's empty link is compared.
Item* findPredecessor(Item* list, const Item* node) {
  if (!list || list == node) return nullptr;
  for (Item* item = list; item->next; item = item->next)
    if (item->next == node) return item;
  return nullptr;
}

FontEntry* retargetTrueTypeFont(EngineContext* workspace, std::string_view faceName, int& fontNumber) {
  if (!workspace) return nullptr;
  (void)getFontTable(workspace, 32767);  // the list built
  FontEntry* own = nullptr;
  for (FontEntry& entry : workspace->fonts.entries)
    if (entry.number == fontNumber) own = &entry;
  if (!own || own->source.rfind("TTF", 0) != 0) return own;
  // A copy is taken because the lookup below can rebuild the list that holds the entry.
  const std::string systemName = own->name;
  FontEntry* found = nullptr;
  (void)findOrAddFont(workspace, faceName, systemName, found);
  // Whatever the lookup reported is dropped, so a failure just keeps the old font. A status set
  // before this call is lost as well.
  engineStatus().statusCode.clear();
  if (!found) return own;
  fontNumber = found->number;
  return found;
}

}  // namespace engine
