#include "engine/import/drawing_rules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>
#include <algorithm>

#include "platform/strings.h"

namespace engine {
namespace {

// A mapping file as a tree of elements with their attributes; text
// content, comments, declarations and processing instructions are passed over.
struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::unique_ptr<XmlElement>> children;
};

class XmlReader {
 public:
  explicit XmlReader(std::string_view text) : text_(text) {}

  // The document's elements under a nameless top; false when the text is
  // not well formed.
  bool read(XmlElement& top) {
    if (!readContent(top, 0)) return false;
    return at_ == text_.size() && !top.children.empty();
  }

 private:
  static bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  void skipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool skipPast(std::string_view end) {
    const std::size_t found = text_.find(end, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }
  std::string readName() {
    const std::size_t start = at_;
    while (at_ < text_.size() && isNameChar(text_[at_])) ++at_;
    return std::string(text_.substr(start, at_ - start));
  }
  static std::string decode(std::string_view raw) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      bool replaced = false;
      if (raw[i] == '&') {
        for (const auto& [entity, c] : kEntities) {
          if (raw.substr(i, entity.size()) == entity) {
            out.push_back(c);
            i += entity.size() - 1;
            replaced = true;
            break;
          }
        }
      }
      if (!replaced) out.push_back(raw[i]);
    }
    return out;
  }
  // Elements up to the end tag of the parent (depth > 0) or the end of the text.
  bool readContent(XmlElement& parent, int depth) {
    if (depth > 200) return false;
    while (at_ < text_.size()) {
      if (text_[at_] != '<') {
        ++at_;
        continue;
      }
      if (text_.substr(at_, 4) == "<!--") {
        if (!skipPast("-->")) return false;
        continue;
      }
      if (text_.substr(at_, 2) == "<?" ) {
        if (!skipPast("?>")) return false;
        continue;
      }
      if (text_.substr(at_, 2) == "<!") {
        if (!skipPast(">")) return false;
        continue;
      }
      if (text_.substr(at_, 2) == "</") {
        if (depth == 0) return false;
        at_ += 2;
        if (readName() != parent.name) return false;
        skipSpace();
        if (at_ >= text_.size() || text_[at_] != '>') return false;
        ++at_;
        return true;
      }
      ++at_;
      auto element = std::make_unique<XmlElement>();
      element->name = readName();
      if (element->name.empty()) return false;
      for (;;) {
        skipSpace();
        if (at_ >= text_.size()) return false;
        if (text_[at_] == '/' || text_[at_] == '>') break;
        std::string key = readName();
        skipSpace();
        if (key.empty() || at_ >= text_.size() || text_[at_] != '=') return false;
        ++at_;
        skipSpace();
        if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
        const char quote = text_[at_++];
        const std::size_t end = text_.find(quote, at_);
        if (end == std::string_view::npos) return false;
        element->attributes.emplace_back(std::move(key), decode(text_.substr(at_, end - at_)));
        at_ = end + 1;
      }
      const bool empty = text_[at_] == '/';
      at_ += empty ? 1 : 0;
      if (at_ >= text_.size() || text_[at_] != '>') return false;
      ++at_;
      if (!empty && !readContent(*element, depth + 1)) return false;
      parent.children.push_back(std::move(element));
    }
    return depth == 0;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// The first element of that name in document order from the start (itself included).
const XmlElement* findElement(const XmlElement* start, std::string_view name) {
  if (!start) return nullptr;
  if (start->name == name) return start;
  for (const auto& child : start->children)
    if (const XmlElement* found = findElement(child.get(), name)) return found;
  return nullptr;
}

const std::string* attribute(const XmlElement* element, std::string_view name) {
  if (!element) return nullptr;
  for (const auto& [key, value] : element->attributes)
    if (key == name) return &value;
  return nullptr;
}

int intAttribute(const XmlElement* element, std::string_view name, int fallback) {
  const std::string* value = attribute(element, name);
  return value ? std::atoi(value->c_str()) : fallback;
}

double realAttribute(const XmlElement* element, std::string_view name, double fallback) {
  const std::string* value = attribute(element, name);
  return value ? std::atof(value->c_str()) : fallback;
}

std::string textAttribute(const XmlElement* element, std::string_view name, std::size_t size) {
  const std::string* value = attribute(element, name);
  return value ? value->substr(0, size - 1) : std::string();
}

// The entries of a list section: each child, or the first element of the
// entry's name inside it.
template <typename Each>
void forEachEntry(const XmlElement* section, std::string_view entryName, Each each) {
  if (!section) return;
  for (const auto& child : section->children)
    if (const XmlElement* entry = findElement(child.get(), entryName)) each(entry);
}

void readNameList(const XmlElement* section, std::string_view entryName, std::vector<std::string>& out) {
  forEachEntry(section, entryName, [&](const XmlElement* entry) {
    const std::string name = textAttribute(entry, "name", 80);
    if (!name.empty()) out.push_back(name);
  });
}

void readLineTypes(const XmlElement* top, ImportRules& rules) {
  forEachEntry(findElement(top, "LINE_TYPE_MAPPING"), "LINE_TYPE_MAP", [&](const XmlElement* entry) {
    const XmlElement* in = findElement(entry, "IN_ATTS");
    const XmlElement* out = findElement(entry, "OUT_ATTS");
    if (!in || !out) return;
    LineTypeRule r;
    r.inType = intAttribute(in, "type", -1);
    r.inRuleId = intAttribute(in, "ruleid", -1);
    r.inAuxType = intAttribute(in, "auxtype", -1);
    r.inColour = intAttribute(in, "color", -1);
    r.inStyle = intAttribute(in, "style", -1);
    r.inWidth = intAttribute(in, "width", -1);
    r.inPointage = realAttribute(in, "pointage", -1.0);
    r.outType = intAttribute(out, "type", 0);
    r.outAuxType = intAttribute(out, "auxtype", -1);
    r.outPointage = realAttribute(out, "pointage", -1.0);
    r.specialRule = textAttribute(out, "spname", 200);
    rules.lineTypes.push_back(std::move(r));
  });
}

void readSpecialRules(const XmlElement* top, ImportRules& rules);

void readSections(const XmlElement* top, ImportRules& rules) {
  if (const XmlElement* side = findElement(top, "DESIGN_SIDE"); attribute(side, "use_value_from_file"))
    rules.useDesignSide = intAttribute(side, "use_value_from_file", 0) != 0;
  if (const XmlElement* grain = findElement(top, "DESIGN_GRAIN"); attribute(grain, "use_value_from_file"))
    rules.useDesignGrain = intAttribute(grain, "use_value_from_file", 0) != 0;
  readSpecialRules(top, rules);
  readLineTypes(top, rules);
  if (const XmlElement* main = findElement(top, "MAIN_MODEL")) {
    readNameList(findElement(main, "SHEET_SEARCH_LIST"), "SHEET", rules.sheetSearch);
    readNameList(findElement(main, "VIEW_SEARCH_LIST"), "VIEW", rules.viewSearch);
    readNameList(findElement(main, "MODEL_SEARCH_LIST"), "MODEL", rules.modelSearch);
    readNameList(findElement(main, "LAYER_SKIP_LIST"), "LAYER", rules.mainLayerSkip);
    if (const std::string* name = attribute(findElement(main, "MAIN_DIMENSION_LAYER_NAME"), "name"))
      rules.dimensionLayer = name->substr(0, 79);
    if (const std::string* name = attribute(findElement(main, "MAIN_CONSTRUCTION_LAYER_NAME"), "name"))
      rules.constructionLayer = name->substr(0, 79);
  }
  if (const XmlElement* other = findElement(top, "OTHER_MODELS")) {
    rules.otherModels = true;
    readNameList(findElement(other, "MODEL_SKIP_LIST"), "MODEL", rules.modelSkip);
    readNameList(findElement(other, "LAYER_SKIP_LIST"), "LAYER", rules.otherLayerSkip);
  }
  if (const XmlElement* foldup = findElement(top, "FOLDUP")) {
    rules.foldUp = true;
    forEachEntry(foldup, "FOLDUP_SEARCH", [&](const XmlElement* entry) {
      const std::string model = textAttribute(entry, "model", 80);
      const std::string layer = textAttribute(entry, "layer", 80);
      if (model.empty() || layer.empty()) return;
      rules.foldupModels.push_back(model);
      rules.foldupLayers.push_back(layer);
    });
  }
  if (const XmlElement* gdt = findElement(top, "GDT_OPTIONS")) {
    if (attribute(gdt, "font")) rules.toleranceFont = textAttribute(gdt, "font", 80);
    rules.toleranceSizeFactor = realAttribute(gdt, "sizefactor", rules.toleranceSizeFactor);
    rules.toleranceXOffset = realAttribute(gdt, "xoffsetsizefactor", rules.toleranceXOffset);
    rules.toleranceYOffset = realAttribute(gdt, "yoffsetsizefactor", rules.toleranceYOffset);
  }
  if (const XmlElement* hatches = findElement(top, "CROSS_HATCH_MAPPING")) {
    forEachEntry(hatches, "CROSS_HATCH_MAP", [&](const XmlElement* entry) {
      if (!attribute(entry, "name")) return;
      HatchRule r;
      r.name = textAttribute(entry, "name", 80);
      r.angle = static_cast<float>(realAttribute(entry, "angle", 0.0));
      r.spacing = static_cast<float>(realAttribute(entry, "width", 0.0));
      r.cross = attribute(entry, "crossangle") != nullptr;
      r.crossAngle = static_cast<float>(realAttribute(entry, "crossangle", 0.0));
      r.lineType = intAttribute(entry, "type", -1);
      r.pointage = realAttribute(entry, "pointage", -1.0);
      rules.hatches.push_back(std::move(r));
    });
  } else {
    HatchRule r;
    r.name = "*";
    rules.hatches.push_back(std::move(r));
  }
  forEachEntry(findElement(top, "FONT_MAPPING"), "FONT_MAP", [&](const XmlElement* entry) {
    if (!attribute(entry, "name") || !attribute(entry, "newname")) return;
    rules.fontMap.emplace_back(textAttribute(entry, "name", 80), textAttribute(entry, "newname", 80));
  });
}

void readSpecialRules(const XmlElement* top, ImportRules& rules) {
  forEachEntry(findElement(top, "SPECIAL_RULE_LIST"), "SPECIAL_RULE", [&](const XmlElement* entry) {
    if (!attribute(entry, "name") || !attribute(entry, "gentype")) return;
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
  if (std::fabs(points - 1.5) < 0.006) return 255;
  return static_cast<int>(std::lround(points));
}

HatchChoice lookupHatchRule(const ImportRules& rules, const std::string& pattern) {
  HatchChoice choice;
  const std::string name = pattern.empty() ? std::string("*") : pattern;
  const HatchRule* found = nullptr;
  for (const HatchRule& r : rules.hatches) {
    if (r.name == "*" || platform::compareUtf8NoCase(r.name.c_str(), name.c_str()) == 0) {
      found = &r;
      break;
    }
  }
  HatchRule fallback;
  fallback.pointage = 0.0;
  const HatchRule& r = found ? *found : fallback;
  constexpr double kRadians = 0.01745329;
  choice.angle = static_cast<float>(r.angle * kRadians);
  choice.spacing = r.spacing;
  choice.cross = r.cross;
  choice.crossAngle = r.cross ? static_cast<float>(r.crossAngle * kRadians) : r.crossAngle;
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

std::string mapFontName(const ImportRules& rules, const std::string& face) {
  for (const auto& [name, newName] : rules.fontMap)
    if (name == "*" || platform::compareUtf8NoCase(name.c_str(), face.c_str()) == 0) return newName;
  return face;
}

std::size_t foldupSearchCount(const ImportRules& rules) {
  return std::min(rules.foldupModels.size(), rules.foldupLayers.size());
}

bool readImportRulesFile(const std::string& path, ImportRules& rules) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  XmlElement top;
  if (!XmlReader(text).read(top)) return false;
  rules = ImportRules{};
  readSections(&top, rules);
  return true;
}

void setDefaultImportRules(ImportRules& rules) {
  rules = ImportRules{};
  rules.sheetSearch = {"Full-Current"};
  rules.viewSearch = {"*"};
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
  for (const auto& t : types) byType(t[0], t[1]);
  const int styles[][2] = {{0, 1}, {1, 34}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 4},
                           {8, 3}, {9, 3},  {10, 3}, {11, 3}, {12, 93}, {13, 0}};
  for (const auto& s : styles) byStyle(s[0], s[1]);
  for (int style = 14; style <= 31; ++style) byStyle(style, 1);
  rules.lineTypes.push_back(LineTypeRule{});  // anything: 0
}

bool lookupLineTypeRule(const ImportRules& rules, const DrawingObject& object, int& lineType, int& pointage,
                        int& auxType) {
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
  auxType = match && match->outAuxType != -1 ? match->outAuxType : (aux >= 0 ? aux : 0);
  const double p = match && match->outPointage >= 0 ? match->outPointage : (points >= 0 ? points : 2.0);
  pointage = importPointage(p);
  return match != nullptr;
}

const DrawingModel* findMainModel(const ImportRules& rules, const DrawingDocument& document) {
  const DrawingSheet* sheet = nullptr;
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
    if (!view) view = &sheet->views.front();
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
