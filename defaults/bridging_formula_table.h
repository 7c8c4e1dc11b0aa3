#pragma once
// The bridging formula table "Bridging": named sets of bridge settings for
// the rule lines of a design (four series of five length steps, the bridge
// type, the inset and spacing limits). A formula travels to a workspace as
// the engine's 28-word bridge record.
#include <cstdint>

#include "defaults/defaults_tree.h"

namespace engine {
struct BridgeSettings;
struct EngineContext;
}  // namespace engine

namespace defaults {

class CDefaultBridging;

inline constexpr std::int32_t kStrBridgingTable = 22575;

// One formula: ArcLength0..4, LengthForWidth0..4, LineLength0..4,
// Width0..4, UseBridges, BridgeType, InsetDistance, MinBridgeDist,
// MaxBridgeDist, MinOneBriLength, InsetFactorLimit, InsetFactor.
class CBridgingDefaults : public CTableData {
 public:
  CBridgingDefaults(CDefaultContainer* parentTable, const WText& name);
  enum Row : size_t {
    kArcLength0 = 0, kLengthForWidth0 = 5, kLineLength0 = 10, kWidth0 = 15, kUseBridges = 20, kBridgeType,
    kInsetDistance, kInsetFactor = 27
  };
  // The formula as the bridge record: words 0-4 LineLength, 5-9 Width, 10
  // BridgeType, 11 bridging on (BridgeType not 0), 12-16 ArcLength, 17-21
  // LengthForWidth, 22-26 the inset and spacing lengths, 27 InsetFactor.
  void ToRecord(engine::BridgeSettings& record) const;
  // The reverse; UseBridges follows the type word.
  void FromRecord(const engine::BridgeSettings& record);
};

class CBridgingDefaultsTable : public CTableDefaults {
 public:
  explicit CBridgingDefaultsTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Bridging") : key; }
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;
};

// The formula the group names (BriFormulaRegKey, a defaults path into the
// "Bridging" table) read from a freshly loaded table into the record; false
// and the record untouched when the name is empty or names no formula.
bool ReadDefaultFormula(const CDefaultBridging& group, engine::BridgeSettings& record);
// The named formula into the workspace: with toEngine its "BRIF." variables,
// with toWorkspace its own bridge settings. False when no formula was found.
bool ApplyDefaultFormula(const CDefaultBridging& group, engine::EngineContext* workspace, bool toEngine,
                         bool toWorkspace);

// The four values of a tack-bridge formula as the workspace's "TACK."
// variables take them.
struct TackBridgeRecord {
  float tackDistance = 254.0f;
  float tackWidth = 1.190625f;
  std::int32_t side = 0;
  std::int32_t type = 3;
};

// One tack-bridge formula: TackDistance, TackWidth, TackSide, TackType.
class CTackBridgeItem : public CTableData {
 public:
  CTackBridgeItem(CDefaultContainer* parentTable, const WText& name);
  TackBridgeRecord ToRecord() const;
};

class CTackBridgeTable : public CTableDefaults {
 public:
  explicit CTackBridgeTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Tack Bridging") : key; }
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;
};

// One nick formula. Die-making reads its settings by the formula's path;
// the values a file holds for it are kept as they were read.
class CNickFormulaItem : public CTableData {
 public:
  CNickFormulaItem(CDefaultContainer* parentTable, const WText& name);
};

class CNickFormulasTable : public CTableDefaults {
 public:
  explicit CNickFormulasTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Nick Formulas") : key; }
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;
};

}  // namespace defaults
