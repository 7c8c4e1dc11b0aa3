#pragma once
// The mapping rules of a drawing import: which model of the drawing is the
// design, which layers are left out, which engine line type and pointage
// each drawn curve gets, and the layer names of dimensions and construction
// lines. Read from the XML mapping file "ScoreTuning.xml" or set to the
// built-in rules when there is none.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/import/drawing_document.h"

namespace engine {

// One line-type rule: inputs of -1 (pointage below 0) match anything;
// outputs of -1 (pointage below 0) keep the object's.
struct LineTypeRule {
  std::int32_t inType = -1;
  std::int32_t inRuleId = -1;
  std::int32_t inAuxType = -1;
  double inPointage = -1.0;
  std::int32_t inColour = -1;
  std::int32_t inStyle = -1;
  std::int32_t inWidth = -1;
  std::int32_t outType = 0;
  std::int32_t outAuxType = -1;
  double outPointage = -1.0;
  std::string specialRule;
};

// How the hatches of one pattern are hatched ("*" matches every pattern).
struct HatchRule {
  std::string name;
  float angle = 45.0f;  // degrees
  float spacing = 5.0f;
  bool cross = false;
  float crossAngle = 0.0f;  // degrees
  std::int32_t lineType = -1;  // -1: the lines take the outline's
  double pointage = -1.0;
};

// A user line type the import defines in the design.
struct SpecialRule {
  std::string name;
  std::int32_t generalType = 0;
  std::string label;
  std::string definitions[3];
};

struct ImportRules {
  std::vector<std::string> sheetSearch;
  std::vector<std::string> viewSearch;
  std::vector<std::string> modelSearch;
  std::vector<std::string> mainLayerSkip;
  std::vector<std::string> modelSkip;
  std::vector<std::string> otherLayerSkip;
  bool otherModels = false;
  bool foldUp = false;
  std::string dimensionLayer = "Dimension";
  std::string constructionLayer;
  std::vector<LineTypeRule> lineTypes;
  std::vector<HatchRule> hatches;
  std::vector<std::pair<std::string, std::string>> fontMap;
  std::vector<SpecialRule> specialRules;
  std::vector<std::string> foldupModels;
  std::vector<std::string> foldupLayers;
  std::string toleranceFont;
  double toleranceSizeFactor = 1.5;
  double toleranceXOffset = 0.0;
  double toleranceYOffset = 0.4;
  bool useDesignSide = true;
  bool useDesignGrain = true;
};

// The built-in rules.
void setDefaultImportRules(ImportRules& rules);
// Reads the mapping file; false when it cannot be read as XML.
bool readImportRulesFile(const std::string& path, ImportRules& rules);
// The line type, pointage (255 for 1.5 points) and aux type of a curve by
// the first matching rule (line type 0 when none matches); whether one did.
bool lookupLineTypeRule(const ImportRules& rules, const DrawingObject& object, int& lineType, int& pointage,
                        int& auxType);
// The hatching of a pattern by the first rule named "*" or the pattern's
// name (case ignored); without one 45 degrees, spacing 5. Angles in
// radians; a rule without a line type sets inherit (line type and pointage
// then 0).
struct HatchChoice {
  float angle = 0.0f;
  float spacing = 0.0f;
  bool cross = false;
  float crossAngle = 0.0f;
  bool inherit = false;
  int lineType = 0;
  int pointage = 0;
};
HatchChoice lookupHatchRule(const ImportRules& rules, const std::string& pattern);
// The new name of a font face by the font map ("*" renames every face);
// the name itself when no pair matches.
std::string mapFontName(const ImportRules& rules, const std::string& face);
// The number of fold-up searches (the shorter of the two lists).
std::size_t foldupSearchCount(const ImportRules& rules);
// The engine pointage of a pointage in points: 255 within 0.006 of 1.5,
// else rounded to a whole number.
int importPointage(double points);
// The main model: by the sheet and view search lists, else the model search
// list, else the first model; null for a document without models.
const DrawingModel* findMainModel(const ImportRules& rules, const DrawingDocument& document);

}  // namespace engine
