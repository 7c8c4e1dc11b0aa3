/*
 * Builds the rule set that steers a drawing import and answers questions from it. The rules come
 * either from an XML file, walked section by section into an ImportRules, or from a built-in
 * table; both ways start from a freshly reset ImportRules. The lookup functions then take the
 * filled rules as const and scan their lists from the front, stopping at the first hit. List order
 * is therefore part of the meaning: a catch-all entry hides whatever stands after it, and the
 * readers append entries in file order to keep this intact.
 */
#include "engine/import/drawing_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pal/native_path.h"
#include "platform/strings.h"
#include "platform/xml_layer.h"

namespace engine {
namespace {

using platform::DOMElement;
using platform::DOMNode;

// The first element of that name in document order from the start (itself included).
const DOMElement* findElement(const DOMNode* start, const char* name) {
  DOMNode* found = platform::xmlFindNodeUtf8(const_cast<DOMNode*>(start), name);
  return found && found->getNodeType() == DOMNode::ELEMENT_NODE ? static_cast<const DOMElement*>(found) : nullptr;
}

// The value itself is thrown away; only the success of the read counts.
bool hasAttribute(const DOMElement* element, const char* name) {
  std::string value;
  return platform::xmlAttributeUtf8(element, name, value);
}

// The fallback is returned explicitly on failure, so the result does not depend on what a failed
// read leaves in value.
int intAttribute(const DOMElement* element, const char* name, int fallback) {
  std::int32_t value = fallback;
  return platform::xmlAttributeInt(element, name, value) ? value : fallback;
}

double realAttribute(const DOMElement* element, const char* name, double fallback) {
  double value = fallback;
  return platform::xmlAttributeDouble(element, name, value) ? value : fallback;
}

// The value cut to fit a buffer of size bytes; empty when missing.
std::string textAttribute(const DOMElement* element, const char* name, std::size_t size) {
  // The string ends at the first zero byte in the buffer. A missing attribute and an empty one
  // both come back as "", so callers that must tell them apart ask hasAttribute first.
  std::vector<char> buffer(size, '\0');
  return platform::xmlAttributeText(element, name, buffer.data(), size) ? std::string(buffer.data()) : std::string();
}

// The entries of a list section: each child, or the first element of the
// entry's name inside it.
template <typename Each>
void forEachEntry(const DOMElement* section, const char* entryName, Each each) {
  // A child that wraps several entries yields just its first one, because each child is searched
  // once. Children without a matching element, such as white space between tags, are passed over.
  const platform::DOMNodeList* children = platform::xmlChildNodes(section);
  if (!children) return;
  for (XMLSize_t i = 0; i < children->getLength(); ++i)
    if (const DOMElement* entry = findElement(children->item(i), entryName)) each(entry);
}

// Appends to out without clearing it and drops entries with an empty name. File order is kept
// because findMainModel tries the search names in that order.
void readNameList(const DOMElement* section, const char* entryName, std::vector<std::string>& out) {
  forEachEntry(section, entryName, [&](const DOMElement* entry) {
    const std::string name = textAttribute(entry, "name", 80);
    if (!name.empty()) out.push_back(name);
  });
}

void readLineTypes(const DOMNode* top, ImportRules& rules) {
  forEachEntry(findElement(top, "LINE_TYPE_MAPPING"), "LINE_TYPE_MAP", [&](const DOMElement* entry) {
    const DOMElement* in = findElement(entry, "IN_ATTS");
    const DOMElement* out = findElement(entry, "OUT_ATTS");
    // A rule needs both halves; an entry lacking either is skipped and the rest are still read.
    if (!in || !out) return;
    LineTypeRule r;
    // A missing input attribute becomes -1, which lookupLineTypeRule treats as "matches anything".
    // An entry with only style="4" on its input side thus applies to every object of pen style 4.
    r.inType = intAttribute(in, "type", -1);
    r.inRuleId = intAttribute(in, "ruleid", -1);
    r.inAuxType = intAttribute(in, "auxtype", -1);
    r.inColour = intAttribute(in, "color", -1);
    r.inStyle = intAttribute(in, "style", -1);
    r.inWidth = intAttribute(in, "width", -1);
    r.inPointage = realAttribute(in, "pointage", -1.0);
    // Unlike the other outputs, a missing type means line type 0 and not "keep the object's".
    r.outType = intAttribute(out, "type", 0);
    r.outAuxType = intAttribute(out, "auxtype", -1);
    r.outPointage = realAttribute(out, "pointage", -1.0);
    r.specialRule = textAttribute(out, "spname", 200);
    rules.lineTypes.push_back(std::move(r));
  });
}

void readSpecialRules(const DOMNode* top, ImportRules& rules);

void readSections(const DOMNode* top, ImportRules& rules) {
  // Shared by the two reads below. Each flag is assigned only when its read succeeds, so a missing
  // attribute leaves the default of true.
  std::int32_t use = 0;
  if (platform::xmlAttributeInt(findElement(top, "DESIGN_SIDE"), "use_value_from_file", use))
    rules.useDesignSide = use != 0;
  if (platform::xmlAttributeInt(findElement(top, "DESIGN_GRAIN"), "use_value_from_file", use))
    rules.useDesignGrain = use != 0;
  readSpecialRules(top, rules);
  readLineTypes(top, rules);
  if (const DOMElement* main = findElement(top, "MAIN_MODEL")) {
    readNameList(findElement(main, "SHEET_SEARCH_LIST"), "SHEET", rules.sheetSearch);
    readNameList(findElement(main, "VIEW_SEARCH_LIST"), "VIEW", rules.viewSearch);
    readNameList(findElement(main, "MODEL_SEARCH_LIST"), "MODEL", rules.modelSearch);
    readNameList(findElement(main, "LAYER_SKIP_LIST"), "LAYER", rules.mainLayerSkip);
    // The default name "Dimension" stays unless the element carries a name.
    if (const DOMElement* layer = findElement(main, "MAIN_DIMENSION_LAYER_NAME"); hasAttribute(layer, "name"))
      rules.dimensionLayer = textAttribute(layer, "name", 80);
    if (const DOMElement* layer = findElement(main, "MAIN_CONSTRUCTION_LAYER_NAME"); hasAttribute(layer, "name"))
      rules.constructionLayer = textAttribute(layer, "name", 80);
  }
  if (const DOMElement* other = findElement(top, "OTHER_MODELS")) {
    // The presence of the section alone turns this on, even when both skip lists are empty.
    rules.otherModels = true;
    readNameList(findElement(other, "MODEL_SKIP_LIST"), "MODEL", rules.modelSkip);
    readNameList(findElement(other, "LAYER_SKIP_LIST"), "LAYER", rules.otherLayerSkip);
  }
  if (const DOMElement* foldup = findElement(top, "FOLDUP")) {
    rules.foldUp = true;
    forEachEntry(foldup, "FOLDUP_SEARCH", [&](const DOMElement* entry) {
      const std::string model = textAttribute(entry, "model", 80);
      const std::string layer = textAttribute(entry, "layer", 80);
      // Model and layer are stored in two parallel lists, so an incomplete pair is dropped whole;
      // pushing only one half would shift all later pairs against each other.
      if (model.empty() || layer.empty()) return;
      rules.foldupModels.push_back(model);
      rules.foldupLayers.push_back(layer);
    });
  }
  if (const DOMElement* gdt = findElement(top, "GDT_OPTIONS")) {
    if (hasAttribute(gdt, "font")) rules.toleranceFont = textAttribute(gdt, "font", 80);
    // The current value serves as the fallback, so a missing attribute keeps the default set in
    // ImportRules.
    rules.toleranceSizeFactor = realAttribute(gdt, "sizefactor", rules.toleranceSizeFactor);
    rules.toleranceXOffset = realAttribute(gdt, "xoffsetsizefactor", rules.toleranceXOffset);
    rules.toleranceYOffset = realAttribute(gdt, "yoffsetsizefactor", rules.toleranceYOffset);
  }
  if (const DOMElement* hatches = findElement(top, "CROSS_HATCH_MAPPING")) {
    forEachEntry(hatches, "CROSS_HATCH_MAP", [&](const DOMElement* entry) {
      if (!hasAttribute(entry, "name")) return;
      HatchRule r;
      r.name = textAttribute(entry, "name", 80);
      // Missing numbers become 0 here; the 45 degrees and spacing 5 of HatchRule do not apply to
      // entries read from the file.
      r.angle = static_cast<float>(realAttribute(entry, "angle", 0.0));
      r.spacing = static_cast<float>(realAttribute(entry, "width", 0.0));
      // Presence decides, not the value: crossangle="0" still makes a crossed hatch.
      r.cross = hasAttribute(entry, "crossangle");
      r.crossAngle = static_cast<float>(realAttribute(entry, "crossangle", 0.0));
      r.lineType = intAttribute(entry, "type", -1);
      r.pointage = realAttribute(entry, "pointage", -1.0);
      rules.hatches.push_back(std::move(r));
    });
  } else {
    // With no mapping section, one catch-all rule with HatchRule's defaults serves every pattern:
    // 45 degrees, spacing 5, line type inherited.
    HatchRule r;
    r.name = "*";
    rules.hatches.push_back(std::move(r));
  }
  forEachEntry(findElement(top, "FONT_MAPPING"), "FONT_MAP", [&](const DOMElement* entry) {
    if (!hasAttribute(entry, "name") || !hasAttribute(entry, "newname")) return;
    rules.fontMap.emplace_back(textAttribute(entry, "name", 80), textAttribute(entry, "newname", 80));
  });
}

void readSpecialRules(const DOMNode* top, ImportRules& rules) {
  forEachEntry(findElement(top, "SPECIAL_RULE_LIST"), "SPECIAL_RULE", [&](const DOMElement* entry) {
    // Both attributes must be present, but a gentype that does not read as a number still gives a
    // rule, with general type 0.
    if (!hasAttribute(entry, "name") || !hasAttribute(entry, "gentype")) return;
    SpecialRule r;
    r.name = textAttribute(entry, "name", 200);
    r.generalType = intAttribute(entry, "gentype", 0);
    r.label = textAttribute(entry, "label", 200);
    r.definitions[0] = textAttribute(entry, "defstring1", 600);
    r.definitions[1] = textAttribute(entry, "defstring2", 600);
    r.definitions[2] = textAttribute(entry, "defstring3", 600);
    rules.specialRules.push_back(std::move(r));
  });
}

}  // namespace

int importPointage(double points) {
  // Tested before rounding, since 1.5 would otherwise round to 2. So 1.504 gives 255, while 1.49
  // gives 1 and 1.51 gives 2.
  if (std::fabs(points - 1.5) < 0.006) return 255;
  return static_cast<int>(std::lround(points));
}

HatchChoice lookupHatchRule(const ImportRules& rules, const std::string& pattern) {
  HatchChoice choice;
  // A hatch without a pattern name can match only a rule named "*".
  const std::string name = pattern.empty() ? std::string("*") : pattern;
  const HatchRule* found = nullptr;
  for (const HatchRule& r : rules.hatches) {
    if (r.name == "*" || platform::compareUtf8NoCase(r.name.c_str(), name.c_str()) == 0) {
      found = &r;
      break;
    }
  }
  // Used when no rule matches, which is always so after setDefaultImportRules, as that leaves the
  // hatch list empty. Its line type of -1 leads to inherit below.
  HatchRule fallback;
  fallback.pointage = 0.0;
  const HatchRule& r = found ? *found : fallback;
  constexpr double kRadians = 0.01745329;
  // Rules hold degrees and the result radians: 45 becomes about 0.7854.
  choice.angle = static_cast<float>(r.angle * kRadians);
  choice.spacing = r.spacing;
  choice.cross = r.cross;
  choice.crossAngle = r.cross ? static_cast<float>(r.crossAngle * kRadians) : r.crossAngle;
  // Only a negative type inherits; 0 is a line type in its own right.
  if (r.lineType < 0) {
    choice.inherit = true;
    choice.lineType = 0;
    choice.pointage = 0;
  } else {
    choice.lineType = r.lineType;
    choice.pointage = importPointage(r.pointage < 0 ? 0.0 : r.pointage);
  }
  return choice;
}

// Pairs are tried in file order, so a "*" pair must come last for the named ones before it to
// count.
std::string mapFontName(const ImportRules& rules, const std::string& face) {
  for (const auto& [name, newName] : rules.fontMap)
    if (name == "*" || platform::compareUtf8NoCase(name.c_str(), face.c_str()) == 0) return newName;
  return face;
}

std::size_t foldupSearchCount(const ImportRules& rules) {
  // Taking the shorter length keeps an index below this count valid in both lists.
  return std::min(rules.foldupModels.size(), rules.foldupLayers.size());
}

bool readImportRulesFile(const std::string& path, ImportRules& rules) {
  // The search path gives engine path forms (".\ScoreTuning.xml" in the
  // current folder).
  const platform::XmlUtf8Document document = platform::xmlParseFileUtf8(pal::resolveNativePath(path).c_str());
  // Returns before the reset, so a failed read leaves the caller's rules as they were.
  if (!document) return false;
  // The section readers append to the lists and keep defaults for absent values, so leftovers of
  // earlier rules must go first.
  rules = ImportRules{};
  readSections(document->get(), rules);
  return true;
}

void setDefaultImportRules(ImportRules& rules) {
  rules = ImportRules{};
  rules.sheetSearch = {"Full-Current"};
  rules.viewSearch = {"*"};
  // Prefers "Model 1"; the "*" after it accepts the first model of the document.
  rules.modelSearch = {"Model 1", "*"};
  rules.mainLayerSkip = {"Foldup"};
  auto byType = [&](int in, int out) {
    LineTypeRule r;
    r.inType = in;
    r.outType = out;
    rules.lineTypes.push_back(r);
  };
  auto byStyle = [&](int in, int out) {
    LineTypeRule r;
    r.inStyle = in;
    r.outType = out;
    rules.lineTypes.push_back(r);
  };
  const int types[][2] = {{0, 0},    {10, 0},   {80, 34},  {101, 1},  {102, 2},  {103, 3},
                          {104, 4},  {105, 5},  {106, 15}, {107, 9},  {108, 16}, {109, 13},
                          {110, 13}, {112, 93}, {113, 0},  {115, 0}};
  // Type rules go in ahead of style rules, so a listed ".linetype" wins over the pen style: type
  // 80 gives 34 whatever the style. An object without a type reads as -1, matches none of these
  // and is decided by its style, for example 4 gives 2.
  for (const auto& t : types) byType(t[0], t[1]);
  const int styles[][2] = {{0, 1}, {1, 34}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 4},
                           {8, 3}, {9, 3},  {10, 3}, {11, 3}, {12, 93}, {13, 0}};
  for (const auto& s : styles) byStyle(s[0], s[1]);
  for (int style = 14; style <= 31; ++style) byStyle(style, 1);
  // This rule tests nothing, so with the built-in rules lookupLineTypeRule always reports a match.
  // It must stay last, or it would hide the rules after it.
  rules.lineTypes.push_back(LineTypeRule{});  // anything: 0
}

bool lookupLineTypeRule(const ImportRules& rules, const DrawingObject& object, int& lineType, int& pointage,
                        int& auxType) {
  // Each property is looked up under its dotted name first, then, except for the line type, under
  // a second name. A result of -1 means the object has none, and a rule that asks for a specific
  // value then fails to match.
  const int type = attributeIntOr(&object, ".linetype", -1);
  const int ruleId = attributeIntOr(&object, ".ruleid", attributeIntOr(&object, "RuleType", -1));
  const int aux = attributeIntOr(&object, ".auxtype", attributeIntOr(&object, "AuxilaryLineType", -1));
  const double points = attributeRealOr(&object, ".pointage", attributeRealOr(&object, "Pointage", -1.0));
  lineType = 0;
  const LineTypeRule* match = nullptr;
  for (const LineTypeRule& r : rules.lineTypes) {
    if ((r.inType == -1 || r.inType == type) && (r.inRuleId == -1 || r.inRuleId == ruleId) &&
        (r.inAuxType == -1 || r.inAuxType == aux) && (r.inPointage < 0 || std::fabs(r.inPointage - points) <= 0.006) &&
        (r.inColour == -1 || r.inColour == object.colour) && (r.inStyle == -1 || r.inStyle == object.penStyle) &&
        (r.inWidth == -1 || r.inWidth == object.penWidth)) {
      match = &r;
      break;
    }
  }
  if (match) lineType = match->outType;
  // The rule's value comes first, then the object's own, then 0. All three outputs are set even
  // when no rule matches.
  auxType = match && match->outAuxType != -1 ? match->outAuxType : (aux >= 0 ? aux : 0);
  // Same order for the pointage, ending in 2.0 points. A rule output of 1.5 thus returns 255, and
  // with no value on either side the result is 2.
  const double p = match && match->outPointage >= 0 ? match->outPointage : (points >= 0 ? points : 2.0);
  pointage = importPointage(p);
  return match != nullptr;
}

// The result points into document.models, so it is valid only while the document lives and that
// list is unchanged. Names are compared exactly here, case included, unlike hatch and font names.
const DrawingModel* findMainModel(const ImportRules& rules, const DrawingDocument& document) {
  const DrawingSheet* sheet = nullptr;
  // The names form the outer loop, so an earlier name in the list beats an earlier sheet in the
  // document.
  for (const std::string& name : rules.sheetSearch) {
    if (name.empty()) continue;
    for (const DrawingSheet& s : document.sheets) {
      if (name == "*" || s.name == name) {
        sheet = &s;
        break;
      }
    }
    if (sheet) break;
  }
  if (sheet && !sheet->views.empty()) {
    const DrawingView* view = nullptr;
    for (const std::string& name : rules.viewSearch) {
      for (const DrawingView& v : sheet->views) {
        if (!name.empty() && (name == "*" || v.name == name)) {
          view = &v;
          break;
        }
      }
      if (view) break;
    }
    // Once a sheet is chosen, its first view stands in when no listed view name fits.
    if (!view) view = &sheet->views.front();
    // A view whose model index is out of range does not end the search; it goes on with the model
    // names below.
    if (view->modelIndex >= 0 && static_cast<std::size_t>(view->modelIndex) < document.models.size())
      return &document.models[static_cast<std::size_t>(view->modelIndex)];
  }
  for (const std::string& name : rules.modelSearch) {
    if (name.empty()) continue;
    if (name == "*" && !document.models.empty()) return &document.models.front();
    if (const DrawingModel* model = modelByName(document, name)) return model;
  }
  return document.models.empty() ? nullptr : &document.models.front();
}

}  // namespace engine
