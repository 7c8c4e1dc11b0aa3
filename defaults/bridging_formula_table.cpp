/*
 * Tables of bridging formulas, tack bridges and nick formulas are defined here as rows of
 * defaults, and a chosen bridging formula is carried into the engine. ApplyDefaultFormula has
 * ReadDefaultFormula load a table and find the item that a group's path names; the item's ToRecord
 * then fills a BridgeSettings, which is handed to the engine under its lock. Rows are reached by
 * position, so the order in which a constructor adds them is part of the contract with ToRecord
 * and FromRecord.
 */
#include "defaults/bridging_formula_table.h"

#include <array>

#include "defaults/property_groups.h"
#include "defaults/startup_app_groups.h"
#include "engine/base/bridge_settings.h"
#include "engine/base/engine_lock.h"
#include "engine/drawing/workspace_bridges.h"
#include "frontend/drawing_defaults_vars.h"

namespace defaults {

namespace {
constexpr std::int32_t kLabel = 22614;  // "Default"

// The length words of the record by their word number (10 and 11 are the
// type and the switch).
std::array<float*, 28> lengthWords(engine::BridgeSettings& r) {
  // Entries 10 and 11 stay null and must not be dereferenced. The pointers lead into r, so they
  // last no longer than it does.
  std::array<float*, 28> w{};
  for (size_t i = 0; i < 5; ++i) {
    w[i] = &r.widths[i];
    w[12 + i] = &r.lineCounts[i];
    w[17 + i] = &r.arcCounts[i];
  }
  w[5] = &r.unused;
  for (size_t i = 0; i < 4; ++i) w[6 + i] = &r.thresholds[i];
  float* tail[] = {&r.endDistance, &r.leastMultiFree, &r.spacing, &r.leastLength, &r.shortFree, &r.shortPosition};
  for (size_t i = 0; i < 6; ++i) w[22 + i] = tail[i];
  return w;
}

// A row that is not a CNumDefault is left as it is; the row index itself must exist.
void setFloatRow(CDefaultContainer& group, size_t row, float value) {
  if (auto* n = dynamic_cast<CNumDefault*>(group.children[row].get())) n->SetFloat(value);
}
void setIntRow(CDefaultContainer& group, size_t row, std::int32_t value) {
  if (auto* n = dynamic_cast<CNumDefault*>(group.children[row].get())) n->valueWord = static_cast<std::uint32_t>(value);
}
}  // namespace

CBridgingDefaults::CBridgingDefaults(CDefaultContainer* parentTable, const WText& name)
    : CTableData(parentTable, name) {
  const float arc[] = {19.05f, 82.549995f, 304.8f, 0.0f, 0.0f};
  const float lengthForWidth[] = {63.5f, 0.0f, 0.0f, 0.0f, 0.0f};
  const float line[] = {1.190625f, 1.5875f, 3.175f, 4.7625f, 0.0f};
  const float width[] = {0.0f, 3.175f, 12.7f, 19.05f, 0.0f};
  // Names the rows by stem and digit, ArcLength0 to ArcLength4 for the first series. A single
  // character is added, so this scheme ends at ten rows.
  auto series = [&](const char16_t* stem, const float (&values)[5]) {
    for (int i = 0; i < 5; ++i)
      Add<CLengthDefault>(WText(stem) + static_cast<char16_t>(u'0' + i), values[i], std::string{}, kLabel);
  };
  series(u"ArcLength", arc);
  series(u"LengthForWidth", lengthForWidth);
  series(u"LineLength", line);
  series(u"Width", width);
  Add<CBooleanDefault>(u"UseBridges", true, std::string{}, kLabel);
  Add<CIntegerDefault>(u"BridgeType", 1, std::string{}, kLabel);
  Add<CLengthDefault>(u"InsetDistance", 19.05f, std::string{}, kLabel);
  Add<CLengthDefault>(u"MinBridgeDist", 38.1f, std::string{}, kLabel);
  Add<CLengthDefault>(u"MaxBridgeDist", 101.6f, std::string{}, kLabel);
  Add<CLengthDefault>(u"MinOneBriLength", 12.7f, std::string{}, kLabel);
  Add<CLengthDefault>(u"InsetFactorLimit", 50.8f, std::string{}, kLabel);
  Add<CFloatDefault>(u"InsetFactor", 0.285f, std::string{}, kLabel);
  displayName = name;
}

void CBridgingDefaults::ToRecord(engine::BridgeSettings& record) const {
  const std::array<float*, 28> w = lengthWords(record);
  // Word numbers pair rows with fields, not names: LineLength goes to widths, ArcLength to
  // lineCounts and LengthForWidth to arcCounts. Width0 lands in unused and Width1 to Width4 in
  // thresholds, so the default 3.175 of Width1 becomes thresholds[0].
  for (size_t i = 0; i < 5; ++i) {
    *w[i] = FloatAt(*this, kLineLength0 + i);
    *w[5 + i] = FloatAt(*this, kWidth0 + i);
    *w[12 + i] = FloatAt(*this, kArcLength0 + i);
    *w[17 + i] = FloatAt(*this, kLengthForWidth0 + i);
  }
  record.autoMode = IntAt(*this, kBridgeType);
  record.autoOn = {};
  // A nonzero BridgeType gives 1 here, and the other entries stay cleared. FromRecord derives the
  // UseBridges row from the type in the same way.
  record.autoOn[0] = record.autoMode != 0 ? 1 : 0;
  for (size_t i = 0; i < 6; ++i) *w[22 + i] = FloatAt(*this, kInsetDistance + i);
}

void CBridgingDefaults::FromRecord(const engine::BridgeSettings& record) {
  // lengthWords hands out writable pointers and so cannot take the const record; the copy is only
  // read.
  engine::BridgeSettings copy = record;
  const std::array<float*, 28> w = lengthWords(copy);
  for (size_t i = 0; i < 5; ++i) {
    setFloatRow(*this, kLineLength0 + i, *w[i]);
    setFloatRow(*this, kWidth0 + i, *w[5 + i]);
    setFloatRow(*this, kArcLength0 + i, *w[12 + i]);
    setFloatRow(*this, kLengthForWidth0 + i, *w[17 + i]);
  }
  setIntRow(*this, kBridgeType, record.autoMode);
  setIntRow(*this, kUseBridges, record.autoMode != 0 ? 1 : 0);
  for (size_t i = 0; i < 6; ++i) setFloatRow(*this, kInsetDistance + i, *w[22 + i]);
}

CBridgingDefaultsTable::CBridgingDefaultsTable(CDefaultContainer* parent, const WText& key)
    : CTableDefaults(parent, key) {
  labelId = kStrBridgingTable;
}

// Nested tables have this same type, so their items are CBridgingDefaults too, the type
// ReadDefaultFormula looks for.
std::unique_ptr<CTableDefaults> CBridgingDefaultsTable::CreateSubTable(const WText& name) {
  return std::make_unique<CBridgingDefaultsTable>(this, name);
}

std::unique_ptr<CDefaultContainer> CBridgingDefaultsTable::CreateItem(const WText& name) {
  return std::make_unique<CBridgingDefaults>(this, name);
}

// Loads a new table on each call and copies the values out before that table, which owns the
// formula, goes away. When the answer is false, record is untouched.
bool ReadDefaultFormula(const CDefaultBridging& group, engine::BridgeSettings& record) {
  const WText path = group.BriFormulaRegKey();
  if (path.empty()) return false;
  CBridgingDefaultsTable table;
  (void)table.Load(kOriginSharedThenUser, 1);
  // The path names the table from the top of the defaults tree; a table
  // built alone is the top of its own.
  CDefaultContainer* found = table.FindByPath(path);
  const WText own = u"\\" + table.GetName() + u"\\";
  if (found == nullptr) {
    // Cuts off whatever stands before the table's name: for a table named T, the path Root\T\A is
    // tried again as T\A.
    const size_t at = path.find(own);
    if (at != WText::npos) found = table.FindByPath(path.substr(at + 1));
  }
  // A path written before the table stood under the root begins with the
  // table's own name.
  const WText name = table.GetName() + u"\\";
  // Here T\A becomes the table's full path followed by \A, the - 1 keeping the separator. If the
  // full path equals the name, this would repeat the first lookup, so it is skipped.
  if (found == nullptr && path.starts_with(name) && table.GetPath() != table.GetName())
    found = table.FindByPath(table.GetPath() + path.substr(name.size() - 1));
  // The cast gives null both when nothing was found and when the path names something other than a
  // formula, such as a subtable.
  const auto* formula = dynamic_cast<const CBridgingDefaults*>(found);
  if (formula == nullptr) return false;
  formula->ToRecord(record);
  return true;
}

// Returns true once the formula has been read, even if both flags are false and nothing is set.
bool ApplyDefaultFormula(const CDefaultBridging& group, engine::EngineContext* workspace, bool toEngine,
                         bool toWorkspace) {
  engine::BridgeSettings record{};
  if (workspace == nullptr || !ReadDefaultFormula(group, record)) return false;
  // Taken after the table has been loaded, so the lock is not held during that work, and kept over
  // both calls so that other holders do not see one setting without the other.
  engine::EngineLockGuard lock(engine::engineLock());
  if (toEngine) engine::setBridgingDefaults(workspace, record);
  if (toWorkspace) engine::setBridgeSettings(workspace, &record);
  return true;
}

// ---- tack bridges and nick formulas ---------------------------------------------

CTackBridgeItem::CTackBridgeItem(CDefaultContainer* parentTable, const WText& name) : CTableData(parentTable, name) {
  // ToRecord reads these four rows as children 0 to 3, so a new row belongs after them.
  Add<CLengthDefault>(u"TackDistance", 254.0f, std::string{}, kLabel);
  Add<CLengthDefault>(u"TackWidth", 1.190625f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"TackSide", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"TackType", 3, std::string{}, kLabel);
  key = name;
  displayName = name;
}

// Casting to a reference throws std::bad_cast if a row is not a CNumDefault, whereas setFloatRow
// skips such a row. The integers are kept as unsigned words and turned back to signed here.
TackBridgeRecord CTackBridgeItem::ToRecord() const {
  TackBridgeRecord record;
  record.tackDistance = dynamic_cast<const CNumDefault&>(*children[0]).GetFloat();
  record.tackWidth = dynamic_cast<const CNumDefault&>(*children[1]).GetFloat();
  record.side = static_cast<std::int32_t>(dynamic_cast<const CNumDefault&>(*children[2]).valueWord);
  record.type = static_cast<std::int32_t>(dynamic_cast<const CNumDefault&>(*children[3]).valueWord);
  return record;
}

CTackBridgeTable::CTackBridgeTable(CDefaultContainer* parent, const WText& key) : CTableDefaults(parent, key) {
  labelId = 24067;
}

std::unique_ptr<CTableDefaults> CTackBridgeTable::CreateSubTable(const WText& name) {
  return std::make_unique<CTackBridgeTable>(this, name);
}

std::unique_ptr<CDefaultContainer> CTackBridgeTable::CreateItem(const WText& name) {
  return std::make_unique<CTackBridgeItem>(this, name);
}

// Adds no rows of its own; an item made here carries just its key and display name.
CNickFormulaItem::CNickFormulaItem(CDefaultContainer* parentTable, const WText& name)
    : CTableData(parentTable, name) {
  key = name;
  displayName = name;
}

CNickFormulasTable::CNickFormulasTable(CDefaultContainer* parent, const WText& key) : CTableDefaults(parent, key) {
  labelId = 24274;
}

std::unique_ptr<CTableDefaults> CNickFormulasTable::CreateSubTable(const WText& name) {
  return std::make_unique<CNickFormulasTable>(this, name);
}

std::unique_ptr<CDefaultContainer> CNickFormulasTable::CreateItem(const WText& name) {
  return std::make_unique<CNickFormulaItem>(this, name);
}

}  // namespace defaults
