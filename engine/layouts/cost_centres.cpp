// Cost centres: the records, their "CCEN." variables and the remembered list.
#include "engine/base/engine_status.h"
#include "engine/layouts/cost_centres.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/context/workspace.h"
#include "engine/layouts/quantity_layouts.h"
#include "engine/layouts/run_computation.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// The seven formulas every record has, in their stored order.
constexpr int kCommonFormulas[] = {kMakeReadyTime, kMakeReadyCost, kMakeReadySheets, kRunSpeed,
                                   kRunningWaste,  kCostPerHour,   kCostPerSheet};

VariableStore* storeOf(EngineContext* workspace) {
  return &workspace->variables.store;
}

std::string number(int n) {
  return std::to_string(n);
}

void readFormula(EngineContext* workspace, const std::string& name, CostFormula& formula) {
  std::string text;
  (void)getStringVariableStd(storeOf(workspace), engineStatus().statusCode, name, text);
  if (text.size() > kCostFormulaLimit) text.resize(kCostFormulaLimit);
  formula.text = std::move(text);
  formula.value = 0.0f;
  markLayoutDependentFormula(formula.text, formula);
}

// The record of the list with this name (case matters), or null.
CostCentre* findByName(std::vector<CostCentre>& list, const std::string& name) {
  for (CostCentre& c : list)
    if (c.name == name) return &c;
  return nullptr;
}

// A centre of type 4 has a record per one-up, of type 5 per order item.
size_t recordsWanted(const LayoutRecord& layout, int type) {
  if (type == 4) return layout.oneUps.size();
  if (type == 5) return layout.orderItems.size();
  return 1;
}

// The remembered list follows the centres: one record per name, with the
// centre's type; names that no longer occur go.
void rememberCentres(LayoutRecord& layout) {
  std::vector<CostCentre> remembered;
  for (const CostCentre& centre : layout.centres) {
    if (findByName(remembered, centre.name)) continue;
    CostCentre* old = findByName(layout.remembered, centre.name);
    CostCentre kept = old ? std::move(*old) : newCostCentre();
    kept.more.clear();
    kept.name = centre.name;
    kept.type = centre.type;
    remembered.push_back(std::move(kept));
  }
  layout.remembered = std::move(remembered);
}

// The centres made again from the remembered list.
void rebuildFromRemembered(LayoutRecord& layout) {
  layout.centres.clear();
  for (const CostCentre& r : layout.remembered) {
    CostCentre centre = newCostCentre();
    copyCostCentre(r, centre);
    const size_t records = recordsWanted(layout, centre.type);
    for (size_t k = 1; k < records; ++k) {
      CostCentre further = newCostCentre();
      copyCostCentre(r, further);
      centre.more.push_back(std::move(further));
    }
    layout.centres.push_back(std::move(centre));
  }
}

// Reads centre n's records of a centre of type 4 or 5; false when a group
// that an entry number names is missing.
bool readRecordChain(EngineContext* workspace, LayoutRecord& layout, int n, CostCentre& centre,
                     const std::vector<int>& variables) {
  const size_t records = recordsWanted(layout, centre.type);
  const char letter = centre.type == 4 ? 'D' : 'I';
  for (size_t e = 0; e < records; ++e) {
    if (e > 0) {
      CostCentre further = newCostCentre();
      further.type = centre.type;
      further.name = centre.name;
      further.parameterName = centre.parameterName;
      centre.more.push_back(std::move(further));
    }
    CostCentre& record = *centre.record(static_cast<int>(e));
    const int k = e < variables.size() ? variables[e] + 1 : 0;
    if (k >= 1) {
      const std::string group = "CCEN.C" + number(n) + "." + letter + number(k) + ".";
      if (!isVariableDefined(storeOf(workspace), engineStatus().statusCode, group)) return false;
      readCostFormulas(workspace, group, record);
      if (centre.type == 4)
        for (int slot : kAddedMakeReadyFormulas)
          readFormula(workspace, group + costFormulaKey(slot), record.formulas[static_cast<size_t>(slot)]);
      readCostCentreValue(workspace, k, record);
    } else if (const CostCentre* r = findByName(layout.remembered, centre.name)) {
      std::vector<CostCentre> more = std::move(record.more);
      copyCostCentre(*r, record);
      record.more = std::move(more);
    }
  }
  return true;
}

// Reads "CCEN.C1." .. "CCEN.C<count>." into list; false when a group is
// missing or a type is outside 1..5.
bool readCentreList(EngineContext* workspace, LayoutRecord& layout, int count, std::vector<CostCentre>& list,
                    const std::vector<int>& oneUpVariables, const std::vector<int>& itemVariables) {
  VariableStore* store = storeOf(workspace);
  for (int n = 1; n <= count; ++n) {
    const std::string group = "CCEN.C" + number(n) + ".";
    if (!isVariableDefined(store, engineStatus().statusCode, group)) return false;
    float typeValue = 0.0f;
    (void)getNumberVariable(store, engineStatus().statusCode, group + "TYPE", typeValue);
    const int type = static_cast<int>(typeValue);
    if (type < 1 || type > 5) return false;
    if (type >= 4 && !(layout.options & 1)) return true;
    CostCentre centre = newCostCentre();
    centre.type = type;
    std::string text;
    (void)getStringVariableStd(store, engineStatus().statusCode, group + "PVARN$", text);
    if (text.size() <= kCostParameterNameLimit) centre.parameterName = text;
    (void)getStringVariableStd(store, engineStatus().statusCode, group + "PVARD$",
                               centre.parameterDescription);
    (void)getStringVariableStd(store, engineStatus().statusCode, group + "NAME$", centre.name);
    if (type <= 3) {
      readCostFormulas(workspace, group, centre);
      readCostCentreValue(workspace, 0, centre);
    } else if (!readRecordChain(workspace, layout, n, centre, type == 4 ? oneUpVariables : itemVariables)) {
      return false;
    }
    list.push_back(std::move(centre));
  }
  return true;
}

}  // namespace

CostCentre newCostCentre() {
  return CostCentre{};
}

void copyCostCentre(const CostCentre& source, CostCentre& target) {
  target.type = source.type;
  target.used = source.used;
  target.name = source.name;
  target.parameterName = source.parameterName;
  target.parameterDescription = source.parameterDescription;
  target.sheets = 0;
  target.parameterValue = source.parameterName.empty() ? 0.0f : source.parameterValue;
  target.formulas = source.formulas;
}

void freeCostCentre(CostCentre& record) {
  record.parameterDescription.clear();
  for (CostFormula& f : record.formulas) {
    f.text.clear();
    f.value = 0.0f;
  }
  record.name.clear();
}

void freeCostCentreList(std::vector<CostCentre>& list) {
  list.clear();
}

void markLayoutDependentFormula(std::string_view text, CostFormula& formula) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::string_view kMarks[] = {"#RUN", "#NUP", "#MKRT", "#SHTSIZE", "RULELEN"};
  formula.layoutDependent = 0;
  for (std::string_view mark : kMarks)
    if (upper.find(mark) != std::string::npos) formula.layoutDependent = 1;
}

void readCostFormulas(EngineContext* workspace, const std::string& group, CostCentre& record) {
  for (int slot : kCommonFormulas)
    readFormula(workspace, group + costFormulaKey(slot), record.formulas[static_cast<size_t>(slot)]);
  float used = 0.0f;
  (void)getNumberVariable(storeOf(workspace), engineStatus().statusCode, group + "USED", used);
  record.used = static_cast<int32_t>(used);
}

void readCostCentreValue(EngineContext* workspace, int k, CostCentre& record) {
  record.parameterValue = 0.0f;
  if (record.parameterName.empty()) return;
  std::string name = "CCEN.";
  if (record.type == 4)
    name += "D" + number(k) + ".";
  else if (record.type == 5)
    name += "I" + number(k) + ".";
  (void)getNumberVariable(storeOf(workspace), engineStatus().statusCode, name + record.parameterName,
                          record.parameterValue);
}

void writeCostFormula(EngineContext* workspace, const std::string& prefix, const char* key,
                      const CostFormula& formula) {
  const std::string_view text(formula.text.data(), std::min(formula.text.size(), kCostFormulaLimit));
  (void)setStringVariable(storeOf(workspace), engineStatus().statusCode, prefix + key, text);
}

void writeCostFormulas(EngineContext* workspace, const std::string& prefix, const CostCentre& record) {
  for (int slot : kCommonFormulas)
    writeCostFormula(workspace, prefix, costFormulaKey(slot), record.formulas[static_cast<size_t>(slot)]);
  (void)setIntVariable(storeOf(workspace), engineStatus().statusCode, prefix + "USED", record.used);
}

int loadCostCentres(EngineContext* workspace, bool mismatch, const std::vector<int>& oneUpVariables,
                    const std::vector<int>& itemVariables) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return 0;
  float countValue = 0.0f;
  const bool counted =
      getNumberVariable(storeOf(workspace), engineStatus().statusCode, "CCEN.NCEN", countValue) == 1;
  const int count = static_cast<int>(countValue);
  if (mismatch) freeCostCentreList(layout->centres);
  int result = 1;
  if (counted && count > 0 && layout->centres.empty()) {
    std::vector<CostCentre> list;
    if (readCentreList(workspace, *layout, count, list, oneUpVariables, itemVariables)) {
      layout->centres = std::move(list);
    } else {
      result = 0;
    }
  }
  if (!layout->centres.empty()) {
    rememberCentres(*layout);
  } else {
    rebuildFromRemembered(*layout);
    if (!layout->centres.empty()) result = 1;
  }
  if (result == 1) {
    computeRunQuantities(workspace, layout->run, -1, true);
    reduceAllItemExcess(workspace);
    if (layout->isMultiQuantity() && layout->quantityLayouts.empty()) (void)readQuantityLayouts(workspace);
  }
  return result;
}

void writeCostCentres(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  VariableStore* store = storeOf(workspace);
  int n = 0;
  for (const CostCentre& centre : layout->centres) {
    ++n;
    const std::string group = "CCEN.C" + number(n) + ".";
    (void)defineVariable(store, engineStatus().statusCode, group);
    (void)setIntVariable(store, engineStatus().statusCode, group + "TYPE", centre.type);
    (void)setStringVariable(store, engineStatus().statusCode, group + "PVARN$", centre.parameterName);
    const std::string_view description(centre.parameterDescription.data(),
                                       std::min(centre.parameterDescription.size(), kCostDescriptionLimit));
    (void)setStringVariable(store, engineStatus().statusCode, group + "PVARD$", description);
    (void)setStringVariable(store, engineStatus().statusCode, group + "NAME$", centre.name);
    if (centre.type <= 3) {
      writeCostFormulas(workspace, group, centre);
      if (!centre.parameterName.empty())
        (void)setNumberVariable(store, engineStatus().statusCode, "CCEN." + centre.parameterName,
                                centre.parameterValue);
      continue;
    }
    const std::string letter = centre.type == 4 ? "D" : "I";
    for (int k = 1; k <= centre.recordCount(); ++k) {
      const CostCentre& record = *centre.record(k - 1);
      const std::string prefix = group + letter + number(k) + ".";
      (void)defineVariable(store, engineStatus().statusCode, prefix);
      writeCostFormulas(workspace, prefix, record);
      if (centre.type == 4)
        for (int slot : kAddedMakeReadyFormulas)
          writeCostFormula(workspace, prefix, costFormulaKey(slot),
                           record.formulas[static_cast<size_t>(slot)]);
      if (!centre.parameterName.empty()) {
        const std::string valueGroup = "CCEN." + letter + number(k) + ".";
        (void)defineVariable(store, engineStatus().statusCode, valueGroup);
        (void)setNumberVariable(store, engineStatus().statusCode, valueGroup + centre.parameterName,
                                record.parameterValue);
      }
    }
  }
  (void)setIntVariable(store, engineStatus().statusCode, "CCEN.NCEN", n);
}

}  // namespace engine
