/*
 * Builds the settings tree of a single-design parameter set and the table that stores such sets.
 * Constructors add children in a fixed order, and readers fetch them by position, so that order
 * has to agree with the Row and Child enums in the header. An item owns a CSingleDesignDefaults
 * content, which nests the start-up groups and the bleed group. The table makes items in two ways:
 * CreateItem fills one from the default set and hands it to the caller, while AddItem appends an
 * unfilled one.
 */
#include "defaults/single_design_param_sets.h"

#include "defaults/defaults_services.h"
#include "defaults/property_groups.h"
#include "defaults/user_defaults_catalogue.h"

namespace defaults {

namespace {
constexpr std::int32_t kLabel = 22614;  // "Default"

// Adds the four rows that the side and flute/grain groups share. Only the key of the third row
// differs, so valueKey lands at position 2, which is kSide in one enum and kFluteGrain in the
// other.
void addSwitchRows(CDefaultData& group, const char16_t* valueKey) {
  group.Add<CIntegerDefault>(u"OptOnRestore", 1, std::string{}, kLabel);
  group.Add<CBooleanDefault>(u"Warn", false, std::string{}, kLabel);
  group.Add<CIntegerDefault>(valueKey, 1, std::string{}, kLabel);
  group.Add<CBooleanDefault>(u"UseStandardCheck", false, std::string{}, kLabel);
}
}  // namespace

CSideDefaultsSD::CSideDefaultsSD(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = 26766;
  addSwitchRows(*this, u"Side");
}

CFluteGrainDefaultsSD::CFluteGrainDefaultsSD(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = 26767;
  addSwitchRows(*this, u"FluteGrain");
}

CDefaultTackBridgeFormula::CDefaultTackBridgeFormula(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = 24104;
  Add<CRegKeyDefault>(u"TackBridgeFormulaRegKey", WText(), std::string{}, kLabel);
}

CDefaultNewDesTemplate::CDefaultNewDesTemplate(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = 24234;
  Add<CBooleanDefault>(u"UseNewDesTemplate", false, std::string{}, kLabel);
  Add<CRegKeyDefault>(u"NewDesTemplateRegKey", WText(), std::string{}, kLabel);
}

CNickFormulaDefaults::CNickFormulaDefaults(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = 24312;
  Add<CRegKeyDefault>(u"NickFormulaRegKey", WText(), std::string{}, kLabel);
}

// Sets a label and adds no rows, yet the group still fills position 1 (kBleed) of
// CSingleDesignDefaults.
CBleedVarnishDefaults::CBleedVarnishDefaults(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = 23758;
}

CSingleDesignStartupDefaults::CSingleDesignStartupDefaults(CDefaultContainer* parent, const WText& key)
    : CDefaultSet(parent, key) {
  labelId = kStrStartupDefaults;
  // Empty keys make the groups fall back to their built-in names in GetName. The six calls follow
  // the Child enum, so the bridging group has to stay third, at kBridging = 2.
  Add<CSideDefaultsSD>(WText());
  Add<CFluteGrainDefaultsSD>(WText());
  Add<CDefaultBridging>(WText());
  Add<CDefaultTackBridgeFormula>(WText());
  Add<CDefaultNewDesTemplate>(WText());
  Add<CNickFormulaDefaults>(WText());
}

CSingleDesignDefaults::CSingleDesignDefaults(CDefaultContainer* parent, const WText& key) : CDefaultSet(parent, key) {
  labelId = 23264;
  Add<CSingleDesignStartupDefaults>(WText());
  Add<CBleedVarnishDefaults>(WText());
}

// The empty test comes first because indexing an empty children list is undefined. The
// dynamic_cast then turns a first child of another type into null, so callers must test the
// result.
CSingleDesignStartupDefaults* CSingleDesignDefaults::Startup() {
  return children.empty() ? nullptr : dynamic_cast<CSingleDesignStartupDefaults*>(children[kStartup].get());
}

// Has the shape of a NamePicker, which lets CreateItem pass it on as the way to find the default
// set's name.
WText GetDefaultSingleDesignParamSet(CDefaultParameterSets& group) {
  return TextAt(group, CDefaultParameterSets::kSingleDesign);
}

CSingleDesignParamSetItem::CSingleDesignParamSetItem(CTableDefaults* table, const WText& key)
    : CParameterSetTableData(table, key) {
  // Content() casts this object to CSingleDesignDefaults without a check, so the content must keep
  // that type.
  content = std::make_unique<CSingleDesignDefaults>(this, WText());
  // pathName_ only points at the row and does not own it; it is valid as long as the row stays in
  // the item.
  pathName_ = &Add<CFileDefault>(u"PathName", WText(u"Parameters.zip"), std::string{}, 26755);
}

WText CSingleDesignParamSetItem::GetPathNameText() const { return pathName_->valueText; }

void CSingleDesignParamSetItem::LoadFromNamedSet(CSingleDesignParamSets& table, const NamePicker& pickName,
                                                 const WText& name) {
  loadFromNamedSet(*this, table, pickName, name);
}

CSingleDesignParamSets::CSingleDesignParamSets(CDefaultContainer* parent, const WText& key)
    : CTableDefaults(parent, key) {
  labelId = 23263;
}

// With the folder "/repo" this gives "/repo/SingleDesignParamSets". An empty folder gives an empty
// result, since appending to it would yield a path at the file system root.
WText CSingleDesignParamSets::GetPackageFolder() const {
  const WText folder = getRepoDefaultsFolder();
  return folder.empty() ? WText() : folder + u"/SingleDesignParamSets";
}

std::unique_ptr<CTableDefaults> CSingleDesignParamSets::CreateSubTable(const WText& name) {
  return std::make_unique<CSingleDesignParamSets>(this, name);
}

std::unique_ptr<CDefaultContainer> CSingleDesignParamSets::CreateItem(const WText& name) {
  auto item = std::make_unique<CSingleDesignParamSetItem>(this, name);
  // The default set is looked up through a separate local table, which is gone on return; the new
  // item's parent is this table.
  CSingleDesignParamSets fresh;
  item->LoadFromNamedSet(fresh, GetDefaultSingleDesignParamSet, WText());
  // Set after the copy whatever the lookup found, as LoadFromNamedSet returns nothing to test.
  item->content->loaded = true;
  return item;
}

// Ownership moves into the table through Append, so the returned pointer must not be deleted by
// the caller.
CDefaultContainer* CSingleDesignParamSets::AddItem(const WText& name) {
  return static_cast<CDefaultContainer*>(&Append(std::make_unique<CSingleDesignParamSetItem>(this, name)));
}

}  // namespace defaults
