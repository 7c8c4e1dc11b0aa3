/*
 * Assembles the whole defaults tree out of groups defined elsewhere and offers the operations that
 * need the assembled form. The root holds a user branch and an application branch; the user branch
 * starts with the start-up and design sets, followed by property groups, tables and catalogues.
 * The constructors only lay out built-in structure, and stored values arrive later through Load.
 * RegisterDefaultsTree indexes the label paths of a temporary tree, and loadFromNamedSet fills one
 * parameter set from another that is named or chosen as the default.
 */
#include "defaults/user_defaults_catalogue.h"

#include <typeinfo>

#include "defaults/bridging_formula_table.h"
#include "defaults/dialog_position_groups.h"
#include "defaults/dimension_format_defaults.h"
#include "defaults/output_destination_table.h"
#include "defaults/plotting_style_table.h"
#include "defaults/property_groups.h"
#include "defaults/registry_groups.h"
#include "defaults/rule_type_table.h"
#include "defaults/single_design_param_sets.h"
#include "defaults/startup_app_groups.h"
#include "defaults/startup_closeup_defaults.h"
#include "defaults/startup_linked_groups.h"
#include "defaults/startup_plotting_style.h"
#include "defaults/subtype_catalog.h"

namespace defaults {

namespace {
constexpr std::int32_t kLabel = 22614;  // "Default"
}

// Adds the start-up groups in a fixed order, which code that picks a child by index depends on.
// The empty keys let a group answer its own built-in name, as the close-up group does with
// "CloseUp Defaults".
CStartupDefaults::CStartupDefaults(CDefaultContainer* parent, const WText& key) : CDefaultSet(parent, key) {
  labelId = kStrStartupDefaults;
  Add<CUnitsFormatDefaults>(WText());
  // Needs no argument because this constructor's key is empty by default, with the same effect as
  // the WText() given to the others.
  Add<CStartupCloseUpDefaults>();
  Add<CStartupSnapOptions>(WText());
  Add<CStartupOurunOptions>(WText());
  Add<CCounterSheet>(WText());
  Add<CMRUFileList>(WText());
  Add<COutputScaleTable>(WText());
  Add<CAutoSaveOptions>(WText());
  Add<CLocalTempDir>(WText());
  Add<CDimensionFormatDefaults>(WText());
  Add<CDefMFGUserLayers>(WText());
  Add<CAutoRepeatOptions>(WText());
  Add<CToolDefaults3D>(WText());
  Add<CLightDefaults3D>(WText());
  Add<CSpellingDefaults>(WText());
  Add<CImport3DOptions>(WText());
  Add<CDoubleKnifeRemoval>(WText());
  Add<CEmbeddedDesignCheck>(WText());
  Add<CMfgViewOptions>(WText());
  Add<CStretchByLassoOpt>(WText());
  Add<C3DViewMode>(WText());
  Add<CEmbDeWinSize>(WText());
  Add<CLineTypeLabelOpt>(WText());
  Add<CPDFStartupOptions>(WText());
  Add<CHatchToolOpt>(WText());
  Add<CMateToolOpt>(WText());
  Add<CNudgeOpt>(WText());
  Add<CDxfDwgOptionsDef>(WText());
  Add<CDefaultPalletApp>(WText());
  Add<CPrintAreaOptions>(WText());
  Add<CVarigraphDefs>(WText());
  Add<CDropoutCheckOpt>(WText());
  Add<CDocNameCaseOpt>(WText());
  Add<CColorPaletteOpt>(WText());
  Add<CPartsMgmtOptions>(WText());
  Add<CCanvasLayoutOptions>(WText());
  Add<CAddHardwareOptions>(WText());
  Add<CToolLayerOptions>(WText());
  Add<CRectFLToolOptions>(WText());
  Add<CQuickViews3D>(WText());
  Add<CAutoPanningDefaults>(WText());
  Add<CPreflightOptions>(WText());
  Add<CMRUProjectList>(WText());
  Add<CRevDiskFileFmt>(WText());
  Add<CMouseSetting>(WText());
  Add<CStationNumberOpt>(WText());
  Add<CFillDisplayOpt>(WText());
}

// The board is kept by name and code, both empty until a load supplies them.
CStartupDefaultBoard::CStartupDefaultBoard(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrDefaultBoard;
  Add<CTextDefault>(u"Name", WText(), std::string{}, kLabel);
  Add<CTextDefault>(u"Code", WText(), std::string{}, kLabel);
  Add<CBooleanDefault>(u"ShowAllInDlg", true, std::string{}, kLabel);
}

CDefaultParameterSets::CDefaultParameterSets(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrDefaultParameterSets;
  // One row per kind of parameter set, holding the name of the default set of that kind. All five
  // start empty, so a picker that reads an unloaded group finds no name and loadFromNamedSet then
  // copies nothing.
  for (const char16_t* row : {u"Manufacturing", u"DiePress", u"PrintingPress", u"SingleDesign", u"IntelCounters"})
    Add<CRegKeyDefault>(row, WText(), std::string{}, kLabel);
}

CStartupDesignDefaults::CStartupDesignDefaults(CDefaultContainer* parent, const WText& key)
    : CDefaultSet(parent, key) {
  labelId = kStrDesignDefaults;
  Add<CScreenColorDefaults>(WText());
  Add<CStartupDefaultBoard>(WText());
  // loadFromNamedSet reaches this group through the index kParameterSets, so the constant has to
  // change along with any move of this row.
  Add<CDefaultParameterSets>(WText());
  Add<CStartupDefaultPlottingStyle>(WText());
  Add<CQXBViewMode>(WText());
  Add<CDefImportTuning>(WText());
  Add<CDefLineTypeSet>(WText());
  Add<CRuleLabelsDef>(WText());
  Add<CVRMLExportOptions>(WText());
  Add<CSaveOptions>(WText());
  Add<CRebuildOptions>(WText());
  Add<CDesignChecks>(WText());
  Add<CLayersDlgOrder>(WText());
  Add<CDistributeLayersDef>(WText());
  Add<CDefPreflightProfile>(WText());
  Add<CStartupDatabaseOptions>(WText());
}

// Adds the two start-up sets first and then the tables, catalogues and parameter sets. The subtype
// catalogue gets an empty key here and so goes by "Subtype Catalog".
CTrevalnixUserDefaults::CTrevalnixUserDefaults(CDefaultContainer* parent, const WText& key)
    : CDefaultSet(parent, key) {
  labelId = 22584;
  Add<CStartupDefaults>(WText());
  Add<CStartupDesignDefaults>(WText());
  Add<CPropertyDefaults>(WText());
  Add<CStyleCatalogTable>(WText());
  Add<CCalcExpTable>(WText());
  Add<CPromptedTextTable>(WText());
  Add<CGeometryToolCatalogTable>(WText());
  Add<CFormCatalogTable>(WText());
  Add<COutputsTable>(WText());
  Add<C3DOutputsTable>(WText());
  Add<CLibFnctsTable>(WText());
  Add<CTLibFnctsTable>(WText());
  Add<CPlottingStyleTable>(WText());
  Add<CSpecialRuleTable>(WText());
  Add<CDiePressParamSets>(WText());
  Add<CPrintingPressParamSets>(WText());
  Add<CManDefaultsParamSets>(WText());
  Add<CSingleDesignParamSets>(WText());
  Add<CBridgingDefaultsTable>(WText());
  Add<CImportTuningFileTable>(WText());
  Add<CNCImportTuningFileTable>(WText());
  Add<CNCExportTuningFileTable>(WText());
  Add<CLaserTuningFileTable>(WText());
  Add<CIntelLayDefaults>(WText());
  Add<COutputDestinationTable>(WText());
  Add<CDigitizerFileTable>(WText());
  Add<CIntelligentCountersTable>(WText());
  Add<CTackBridgeTable>(WText());
  Add<CBridgeOnTeethDfltTable>(WText());
  Add<CDieFixDefaults>(WText());
  Add<CHoleCatalog>(WText());
  Add<CHatchCatalog>(WText());
  Add<CSheetUtilization>(WText());
  Add<CSubtypeCatalog>(WText());
  Add<CNickFormulasTable>(WText());
  Add<CNickStylesTable>(WText());
  Add<CCustomizedToolbarsData>(WText());
  Add<CShortcuts>(WText());
  Add<CRubberTypesTable>(WText());
  Add<CRubberParamSets>(WText());
  Add<CBlankingParamSets>(WText());
  Add<CBlkMachineParamSets>(WText());
  Add<CMenuPlugInTable>(WText());
  Add<CPalletizationDefaults>(WText());
  Add<CColorPalettesTable>(WText());
  Add<CHardwareTable>(WText());
  Add<CPreflightProfiles>(WText());
  Add<CSlotterScorerProfiles>(WText());
  Add<CDBReports>(WText());
  Add<CLoomhavenDefaults>(WText());
  Add<CAssemblyOptions>(WText());
  Add<CAnnotationSymbolTable>(WText());
}

// Lets through just the six origins listed and leaves the work to the base class. Any other kind
// returns kLoadNotDone before a child is touched, so the values in the tree stay as they were.
// kOriginParameterSet, used below to load a single set, is not among them.
std::int32_t CTrevalnixUserDefaults::Load(std::int32_t kind, int flag) {
  switch (kind) {
    case kOriginShared:
    case kOriginUser:
    case kOriginExample:
    case kOriginUserFile:
    case kOriginSharedThenUser:
    case kOriginPackage: return CDefaultSet::Load(kind, flag);
    default: return kLoadNotDone;
  }
}

CTrevalnixApplicationDefaults::CTrevalnixApplicationDefaults(CDefaultContainer* parent, const WText& key)
    : CDefaultSet(parent, key) {
  labelId = kStrApplicationData;
  Add<CDefTreeLastRegKey>(WText());
  Add<CDefWindowPosInfo>(WText());
  Add<COpenDlgPosInfo>(WText());
  Add<CDefDlgPosInfo>(WText());
}

// The root of the tree: user defaults come first and application data second.
CTrevalnixDefaults::CTrevalnixDefaults(CDefaultContainer* parent, const WText& key) : CDefaultSet(parent, key) {
  labelId = kLabel;
  Add<CTrevalnixUserDefaults>(WText());
  Add<CTrevalnixApplicationDefaults>(WText());
}

// Works on any container, so a part of the tree can be indexed as well as the whole.
void RegisterParentPaths(CDefaultContainer& node) { IndexLabelPaths(node); }

// Builds a complete tree just to index it. The tree is destroyed on return, so what the index
// keeps must not point into its nodes.
void RegisterDefaultsTree() {
  CTrevalnixDefaults top;
  RegisterParentPaths(top);
}

// Copies the content of a stored parameter set into entry. A given name is used as it is; an empty
// one is replaced by the default set's name, which pickName takes from the design defaults. The
// table is loaded in place, so the caller's table changes even when no set is found. Nothing
// reports failure: when a step finds no usable set, the function returns without copying.
void loadFromNamedSet(CParameterSetTableData& entry, CTableDefaults& table, const DefaultSetNamePicker& pickName,
                      const WText& name) {
  WText setName = name;
  if (setName.empty()) {
    // A temporary set, needed only to obtain the name. The load result is ignored because the
    // built-in rows remain usable: their empty names end in the return below.
    CStartupDesignDefaults design;
    (void)design.Load(kOriginSharedThenUser, 1);
    auto* group = dynamic_cast<CDefaultParameterSets*>(design.children[CStartupDesignDefaults::kParameterSets].get());
    // An empty picker is skipped, since calling an empty std::function would throw.
    if (group != nullptr && pickName) setName = pickName(*group);
  }
  if (setName.empty()) return;
  (void)table.Load(kOriginSharedThenUser, 1);
  // The lookup comes after the table's load, so that sets known only from the stored defaults can
  // be found.
  auto* set = dynamic_cast<CParameterSetTableData*>(table.FindByPath(setName));
  // The source must be a different object, since copying a set onto itself is pointless, and of
  // exactly the same class as entry. typeid compares the dynamic types, so even a derived class is
  // refused; the null test has to come first because typeid on a null dereference throws.
  if (set == nullptr || set == &entry || typeid(*set) != typeid(entry)) return;
  (void)set->Load(kOriginParameterSet, 1);
  // Either content may be absent, and then entry keeps what it has. The copy works on entry's
  // existing content object, so pointers to that object stay valid.
  if (entry.content && set->content) entry.content->CopyFrom(*set->content, false, true);
}

}  // namespace defaults
