#include "defaults/rule_type_table.h"

namespace defaults {

CSpecialRuleTable::CSpecialRuleTable(CDefaultContainer* parent, const WText& tableKey)
    : CTableDefaults(parent, tableKey) {
  labelId = kStrSpecialRuleTypes;
}

std::unique_ptr<CTableDefaults> CSpecialRuleTable::CreateSubTable(const WText& name) {
  return std::make_unique<CSpecialRuleTable>(this, name);
}

bool LoadSpecialRuleTable(CSpecialRuleTable& table) { return table.Load(kOriginSharedThenUser, 0) == kLoadDone; }

}  // namespace defaults
