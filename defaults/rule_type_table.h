#pragma once
// The table "Special rule types" of the die-making defaults: one table item
// per special rule type the user keeps, and nested tables of the same kind.
// The main frame builds one on its own (no parent, no key) and loads it from
// the shared and then the user's defaults.
#include <memory>

#include "defaults/defaults_tree.h"

namespace defaults {

// Display name of the table ("Special rule types").
inline constexpr std::int32_t kStrSpecialRuleTypes = 22581;

class CSpecialRuleTable : public CTableDefaults {
 public:
  explicit CSpecialRuleTable(CDefaultContainer* parent, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Special rule types") : key; }
  // A nested table is a special-rule table too.
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
};

// Loads the table from the shared and then the user's defaults; false when
// the load fails (the table then keeps what it holds).
[[nodiscard]] bool LoadSpecialRuleTable(CSpecialRuleTable& table);

}  // namespace defaults
