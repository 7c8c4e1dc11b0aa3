#pragma once
// Single-design parameter sets: the named bundles of settings the design
// document applies to the designs it loads. Each set is an item of the table
// "Single design parameter sets"; its content ("Parameters", kept in the
// set's own file) holds the start-up folder of six groups (side, flute or
// grain, the bridging, tack-bridge and nick formulas, the new-design
// template) and the bleed offsets. The start-up design defaults name the
// default set (SingleDesign of "Parameter sets").
#include <cstdint>
#include <functional>

#include "defaults/defaults_tree.h"

namespace defaults {

class CSingleDesignParamSets;

// "Side defaults": OptOnRestore (1), Warn (off), Side (1), UseStandardCheck (off).
class CSideDefaultsSD : public CDefaultData {
 public:
  explicit CSideDefaultsSD(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Side defaults") : key; }
  enum Row : size_t { kOptOnRestore, kWarn, kSide, kUseStandardCheck };
};

// "Flute/grain defaults": OptOnRestore (1), Warn (off), FluteGrain (1),
// UseStandardCheck (off).
class CFluteGrainDefaultsSD : public CDefaultData {
 public:
  explicit CFluteGrainDefaultsSD(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Flute/grain defaults") : key; }
  enum Row : size_t { kOptOnRestore, kWarn, kFluteGrain, kUseStandardCheck };
};

// "Tack Bridge Formula": TackBridgeFormulaRegKey (a path in the tack-bridge table).
class CDefaultTackBridgeFormula : public CDefaultData {
 public:
  explicit CDefaultTackBridgeFormula(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Tack Bridge Formula") : key; }
};

// "New Design Template": UseNewDesTemplate (off), NewDesTemplateRegKey.
class CDefaultNewDesTemplate : public CDefaultData {
 public:
  explicit CDefaultNewDesTemplate(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"New Design Template") : key; }
};

// "Nick Formulas": NickFormulaRegKey (a path in the nick formula table).
class CNickFormulaDefaults : public CDefaultData {
 public:
  explicit CNickFormulaDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Nick Formulas") : key; }
};

// "Bleed": the bleed and coating offsets (their rows are not used by this
// edition).
class CBleedVarnishDefaults : public CDefaultData {
 public:
  explicit CBleedVarnishDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Bleed") : key; }
};

// "Startup defaults" of a set: side, flute/grain, bridging formula, tack
// bridge formula, new-design template, nick formula.
class CSingleDesignStartupDefaults : public CDefaultSet {
 public:
  explicit CSingleDesignStartupDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Startup defaults") : key; }
  enum Child : size_t { kSide, kFluteGrain, kBridging, kTackBridge, kNewDesTemplate, kNickFormula };
};

// "Parameters" (whatever its key): the content group of a set.
class CSingleDesignDefaults : public CDefaultSet {
 public:
  explicit CSingleDesignDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return u"Parameters"; }
  enum Child : size_t { kStartup, kBleed };
  // The start-up folder, or null when the first child is not one.
  CSingleDesignStartupDefaults* Startup();
};

// The name of the default single-design set: SingleDesign of the group.
WText GetDefaultSingleDesignParamSet(CDefaultParameterSets& group);

class CSingleDesignParamSetItem : public CParameterSetTableData {
 public:
  CSingleDesignParamSetItem(CTableDefaults* table = nullptr, const WText& key = {});
  WText GetPathNameText() const override;
  CTextDefault* GetPathNameSetting() override { return pathName_; }
  CSingleDesignDefaults& Content() { return static_cast<CSingleDesignDefaults&>(*content); }

  using NamePicker = DefaultSetNamePicker;
  // Fills this item's content from the named stored set, or the default
  // single-design set (loadFromNamedSet).
  void LoadFromNamedSet(CSingleDesignParamSets& table, const NamePicker& pickName, const WText& name);

 private:
  CFileDefault* pathName_;
};

class CSingleDesignParamSets : public CTableDefaults {
 public:
  explicit CSingleDesignParamSets(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Single design parameter sets") : key; }
  WText GetPackageFolder() const override;
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  // A new set starts as a copy of the default single-design set; not appended.
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;
  // A stored set read from a file: a plain set, appended.
  CDefaultContainer* AddItem(const WText& name) override;
};

}  // namespace defaults
