#pragma once
// The cost centres of a layout workspace: the production steps whose time
// and money the layout costs. Each centre has a name, a type, a used flag, one
// optional parameter variable and ten formulas in the command language; they
// are stored under "CCEN." and held in the layout record. A remembered list
// of centre names and types outlives reloads and fills the gaps when the
// variables do not give a centre for every one-up or order item.
#include <string>
#include <string_view>
#include <vector>

#include "engine/layouts/layout_record.h"

namespace engine {

struct EngineContext;

// A record with the defaults: type 1, used, no name, parameter or formulas.
CostCentre newCostCentre();
// Type, used flag, name, parameter name and description, the parameter value
// when the parameter name is not empty (else 0), the ten formulas with their
// values and flags; the target's sheets become 0. Its further records stay.
void copyCostCentre(const CostCentre& source, CostCentre& target);
// Empties one record: its description, formula texts (values 0) and name.
void freeCostCentre(CostCentre& record);
// Empties a list with every record of every centre.
void freeCostCentreList(std::vector<CostCentre>& list);

// Sets the formula's layout-dependent flag: the text mentions, in any case,
// "#RUN", "#NUP", "#MKRT", "#SHTSIZE" or "RULELEN".
void markLayoutDependentFormula(std::string_view text, CostFormula& formula);
// The seven common formulas and the used flag (0 when missing) from the
// members of a variable group (its name ends in ".").
void readCostFormulas(EngineContext* workspace, const std::string& group, CostCentre& record);
// The parameter value: "CCEN.<p>" for types 1-3, "CCEN.D<k>.<p>" (type 4) or
// "CCEN.I<k>.<p>" (type 5); 0 without a parameter name or variable.
void readCostCentreValue(EngineContext* workspace, int k, CostCentre& record);
// One formula text as prefix + key (at most 4095 characters).
void writeCostFormula(EngineContext* workspace, const std::string& prefix, const char* key,
                      const CostFormula& formula);
// The seven common formulas, then the used flag, under the prefix.
void writeCostFormulas(EngineContext* workspace, const std::string& prefix, const CostCentre& record);

// Reads the layout's centres from "CCEN." into its record. mismatch drops the
// current list first; oneUpVariables and itemVariables give each one-up's and
// order item's 0-based entry number in the layout variables (-1: none).
// 1 when the record has its centres (read, kept or rebuilt from the
// remembered names), 0 when reading failed and nothing is remembered. On 1
// the run is worked out again.
int loadCostCentres(EngineContext* workspace, bool mismatch, const std::vector<int>& oneUpVariables,
                    const std::vector<int>& itemVariables);
// Writes the record's centres into "CCEN." (the group was emptied before)
// and "CCEN.NCEN".
void writeCostCentres(EngineContext* workspace);

}  // namespace engine
