#pragma once
// The top of the defaults tree: the top folder with the user defaults root
// and the application data, the start-up and design folders with their
// groups in their fixed order, and the catalogue nodes the root holds.
//
// Readers reach children by position, so the orders here are part of the
// interface. Nodes whose contents this edition does not use are built with
// their names, display names and places only (no rows of their own): they
// keep their position and their storage paths, and a file's values for them
// are not read.
//
// Parent paths: start-up registers, for every container of a freshly built
// top folder, its parent's path under its display-name id
// (RegisterParentPaths); a group built alone afterwards finds its place in
// the files through it ("Defaults\Startup Defaults\AutoSave Options").
#include <cstdint>

#include "defaults/bridging_formula_table.h"
#include "defaults/catalogue_nodes.h"
#include "defaults/defaults_tree.h"
#include "defaults/output_tables.h"
#include "defaults/quick_view_defaults.h"
#include "defaults/shortcut_tables.h"

namespace defaults {

// Groups of the start-up folder.
ZOREZA_CATALOGUE_NODE(CCounterSheet, CDefaultData, u"Counter Sheet", 23951)
ZOREZA_CATALOGUE_NODE(COutputScaleTable, CDefaultData, u"Output Scale Table", 24029)
ZOREZA_CATALOGUE_NODE(CAutoSaveOptions, CDefaultData, u"AutoSave Options", 24034)
ZOREZA_CATALOGUE_NODE(CDefMFGUserLayers, CDefaultData, u"Default MFG User Layers", 24400)
ZOREZA_CATALOGUE_NODE(CSpellingDefaults, CDefaultData, u"Spelling", 18236)
ZOREZA_CATALOGUE_NODE(CImport3DOptions, CDefaultData, u"3D Import Options", 18229)
ZOREZA_CATALOGUE_NODE(CDoubleKnifeRemoval, CDefaultData, u"Double Knife Removal", 18432)
ZOREZA_CATALOGUE_NODE(CEmbeddedDesignCheck, CDefaultData, u"Embedded Design Check", 18517)
ZOREZA_CATALOGUE_NODE(CMfgViewOptions, CDefaultData, u"Manufacturing view options", 18325)
ZOREZA_CATALOGUE_NODE(CStretchByLassoOpt, CDefaultData, u"Stretch by lasso options", 18371)
ZOREZA_CATALOGUE_NODE(CEmbDeWinSize, CDefaultData, u"Embedded Design Window Size", 18412)
ZOREZA_CATALOGUE_NODE(CLineTypeLabelOpt, CDefaultData, u"Line Type Label Options", 18523)
ZOREZA_CATALOGUE_NODE(CDefaultPalletApp, CDefaultData, u"Pallet Application", 18830)
ZOREZA_CATALOGUE_NODE(CPrintAreaOptions, CDefaultData, u"Artwork Panels", 28155)
ZOREZA_CATALOGUE_NODE(CVarigraphDefs, CDefaultData, u"Varigraph", 28156)
ZOREZA_CATALOGUE_NODE(CColorPaletteOpt, CDefaultData, u"Color Palette Options", 19522)
ZOREZA_CATALOGUE_NODE(CAddHardwareOptions, CDefaultData, u"Add Hardware", 19928)
ZOREZA_CATALOGUE_NODE(CAutoPanningDefaults, CDefaultData, u"Automatic Panning Options", 1103)
ZOREZA_CATALOGUE_NODE(CPreflightOptions, CDefaultData, u"Preflight Options", 25046)
ZOREZA_CATALOGUE_NODE(CMRUProjectList, CDefaultData, u"MRU Project List", 24556)
ZOREZA_CATALOGUE_NODE(CRevDiskFileFmt, CDefaultData, u"Revision Disk File Fmt", 24349)
ZOREZA_CATALOGUE_NODE(CStationNumberOpt, CDefaultData, u"Station Numbers Options", 20577)
ZOREZA_CATALOGUE_NODE(CFillDisplayOpt, CDefaultData, u"Fill Display", 20718)

// Groups of the design folder.
ZOREZA_CATALOGUE_NODE(CQXBViewMode, CDefaultData, u"QXB View Mode", 23946)
ZOREZA_CATALOGUE_NODE(CDefImportTuning, CDefaultData, u"Default Import Tuning", 23947)
ZOREZA_CATALOGUE_NODE(CDefLineTypeSet, CDefaultData, u"Default Line Type Set", 24037)
ZOREZA_CATALOGUE_NODE(CVRMLExportOptions, CDefaultData, u"VRML Export Defaults", 24426)
ZOREZA_CATALOGUE_NODE(CSaveOptions, CDefaultData, u"Save Options", 24651)
ZOREZA_CATALOGUE_NODE(CRebuildOptions, CDefaultData, u"Rebuild Options", 18537)
ZOREZA_CATALOGUE_NODE(CDesignChecks, CDefaultData, u"Design Checks", 18431)
// The layers dialog's order: the radio setting "LayerDlgOrder", 1 (text
// 18328) the order the layers were created, 2 (18329) the order they are drawn.
class CLayerDlgOrderRadioGroup : public CRadioButtonDefault {
 public:
  using CRadioButtonDefault::CRadioButtonDefault;
};
class CLayersDlgOrder : public CDefaultData {
 public:
  explicit CLayersDlgOrder(CDefaultContainer* parent = nullptr, const WText& key = {}) : CDefaultData(parent, key) {
    labelId = 18327;
    auto& order = Add<CLayerDlgOrderRadioGroup>(u"LayerDlgOrder", 1, std::string{}, 18327);
    order.AddChoice(18328);
    order.AddChoice(18329);
  }
  WText GetName() const override { return key.empty() ? WText(u"Layers Dialog Order") : key; }
};
ZOREZA_CATALOGUE_NODE(CDefPreflightProfile, CDefaultData, u"Default Preflight Profile", 20441)

// Tables and folders of the root.
ZOREZA_CATALOGUE_NODE(CStyleCatalogTable, CTableDefaults, u"Style catalog", 22619)
ZOREZA_CATALOGUE_NODE(CCalcExpTable, CTableDefaults, u"Calculated text", 22710)
ZOREZA_CATALOGUE_NODE(CPromptedTextTable, CTableDefaults, u"Prompted text", 22747)
ZOREZA_CATALOGUE_NODE(CGeometryToolCatalogTable, CTableDefaults, u"Geometry Tool Catalog", 22737)
ZOREZA_CATALOGUE_NODE(CFormCatalogTable, CTableDefaults, u"Form Catalog", 22732)
ZOREZA_CATALOGUE_NODE(CLibFnctsTable, CTableDefaults, u"Library Functions Catalog", 22825)
ZOREZA_CATALOGUE_NODE(CTLibFnctsTable, CTableDefaults, u"Text Library Functions Catalog", 22830)
ZOREZA_CATALOGUE_NODE(CDiePressParamSets, CTableDefaults, u"Die press parameter sets", 26609)
ZOREZA_CATALOGUE_NODE(CPrintingPressParamSets, CTableDefaults, u"Printing press parameter sets", 26612)
ZOREZA_CATALOGUE_NODE(CManDefaultsParamSets, CTableDefaults, u"Manufacturing parameter sets", 26749)
ZOREZA_CATALOGUE_NODE(CImportTuningFileTable, CTableDefaults, u"Import tuning table", 23255)
ZOREZA_CATALOGUE_NODE(CNCImportTuningFileTable, CTableDefaults, u"NC Import tuning table", 18116)
ZOREZA_CATALOGUE_NODE(CNCExportTuningFileTable, CTableDefaults, u"NC Export tuning table", 27780)
ZOREZA_CATALOGUE_NODE(CLaserTuningFileTable, CTableDefaults, u"Laser tuning table", 23395)
ZOREZA_CATALOGUE_NODE(CIntelLayDefaults, CDefaultSet, u"Intelligent Layout Defaults", 23476)
ZOREZA_CATALOGUE_NODE(CDigitizerFileTable, CTableDefaults, u"Digitizer table", 23808)
ZOREZA_CATALOGUE_NODE(CIntelligentCountersTable, CTableDefaults, u"Counter parameter sets", 22540)
ZOREZA_CATALOGUE_NODE(CBridgeOnTeethDfltTable, CTableDefaults, u"Bridging on Teeth", 24090)
ZOREZA_CATALOGUE_NODE(CDieFixDefaults, CDefaultSet, u"Diemakers Fixit Defaults", 24117)
ZOREZA_CATALOGUE_NODE(CHoleCatalog, CTableDefaults, u"Hole Catalog", 24109)
ZOREZA_CATALOGUE_NODE(CHatchCatalog, CTableDefaults, u"Hatch Catalog", 23158)
ZOREZA_CATALOGUE_NODE(CSheetUtilization, CDefaultSet, u"Sheet Utilization Defaults", 24617)
ZOREZA_CATALOGUE_NODE(CNickStylesTable, CTableDefaults, u"Nick Styles", 24277)
ZOREZA_CATALOGUE_NODE(CCustomizedToolbarsData, CDefaultSet, u"Customized toolbars data", 24355)
ZOREZA_CATALOGUE_NODE(CRubberTypesTable, CTableDefaults, u"Rubber Types", 18280)
ZOREZA_CATALOGUE_NODE(CRubberParamSets, CTableDefaults, u"Rubber parameter sets", 18287)
ZOREZA_CATALOGUE_NODE(CBlankingParamSets, CTableDefaults, u"Blanking parameter sets", 11977)
ZOREZA_CATALOGUE_NODE(CBlkMachineParamSets, CTableDefaults, u"Blanking machine parameter sets", 11986)
ZOREZA_CATALOGUE_NODE(CMenuPlugInTable, CTableDefaults, u"Menu PlugIns", 20218)
ZOREZA_CATALOGUE_NODE(CPalletizationDefaults, CDefaultSet, u"Pallet Defaults", 18784)
ZOREZA_CATALOGUE_NODE(CColorPalettesTable, CTableDefaults, u"Color Palettes", 19520)
ZOREZA_CATALOGUE_NODE(CHardwareTable, CTableDefaults, u"Hardware Components", 19859)
ZOREZA_CATALOGUE_NODE(CPreflightProfiles, CTableDefaults, u"Preflight profiles", 20439)
ZOREZA_CATALOGUE_NODE(CSlotterScorerProfiles, CTableDefaults, u"Slotter Scorer profiles", 20489)
ZOREZA_CATALOGUE_NODE(CDBReports, CDefaultSet, u"DBReports", 24512)
ZOREZA_CATALOGUE_NODE(CLoomhavenDefaults, CDefaultSet, u"Loomhaven", 18399)
ZOREZA_CATALOGUE_NODE(CAssemblyOptions, CDefaultSet, u"Assembly Options", 20589)
ZOREZA_CATALOGUE_NODE(CAnnotationSymbolTable, CTableDefaults, u"Annotation Symbols", 20607)

inline constexpr std::int32_t kStrStartupDefaults = 22548;
inline constexpr std::int32_t kStrDesignDefaults = 23001;
inline constexpr std::int32_t kStrDefaultBoard = 22879;
inline constexpr std::int32_t kStrDefaultParameterSets = 23265;
inline constexpr std::int32_t kStrApplicationData = 22913;

// "Startup Defaults": the 47 start-up groups, units and formatting first,
// the 3D fill display last, a part of the defaults package. Applying it to
// the application applies each group with a link to the application, in
// order (units and formats, view tools, snap, overrun, PDF, nudge, DXF and
// DWG, document-name case, parts management, canvas layout, tool layers);
// the others keep the application as it is. Built inside the running
// application it starts from the application's units, formats and overrun.
class CStartupDefaults : public CDefaultSet {
 public:
  explicit CStartupDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Startup Defaults") : key; }
  bool IsPackageEntry() const override { return true; }
  // Positions (from 0) of the groups read by position.
  enum Child : size_t {
    kUnitsFormat = 0, kCloseUp = 1, kSnap = 2, kOverrun = 3, kMRUFileList = 5, kLocalTempDir = 8,
    kDimensionFormat = 9,
    kAutoRepeat = 11, kToolDefaults3D = 12, kViewMode3D = 20, kPdf = 23, kHatchTool = 24, kMateTool = 25,
    kNudge = 26, kDxfDwg = 27, kDropoutCheck = 31, kDocNameCase = 32, kPartsManagement = 34, kCanvasLayout = 35,
    kToolLayer = 37, kRectFromLine = 38, kQuickViews3D = 39, kMouse = 44, kCount = 47
  };
};

// "Default Board": Name and Code (texts), ShowAllInDlg (on).
class CStartupDefaultBoard : public CDefaultData {
 public:
  explicit CStartupDefaultBoard(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Default Board") : key; }
};

// "Design Defaults": the 16 groups new designs and the design dialogs take,
// the screen colour first, the database options last.
class CStartupDesignDefaults : public CDefaultSet {
 public:
  explicit CStartupDesignDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Design Defaults") : key; }
  bool IsPackageEntry() const override { return true; }
  enum Child : size_t {
    kScreenColor = 0, kDefaultBoard = 1, kParameterSets = 2, kPlottingStyle = 3, kRuleLabels = 7,
    kDistributeLayers = 13, kDatabase = 15, kCount = 16
  };
};

// "Application Data": the groups kept in the registry (tree keys, main
// window, open dialogs, the defaults editor).
class CTrevalnixApplicationDefaults : public CDefaultSet {
 public:
  explicit CTrevalnixApplicationDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Application Data") : key; }
};

// The top folder (no name): the user defaults root and the application data.
class CTrevalnixDefaults : public CDefaultSet {
 public:
  explicit CTrevalnixDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
};

// Positions (from 0) of the root's children read by position.
namespace root_children {
inline constexpr size_t kStartup = 0, kDesign = 1, kProperty = 2, kPlottingStyles = 12, kSpecialRules = 13,
                        kSingleDesignParamSets = 17, kBridging = 18, kOutputDestinations = 24, kSubtypes = 33,
                        kCount = 52;
}

// Registers, for node and every container below it that has a parent, the
// parent's path under the container's display-name id. A nested group that
// shares its parent's display name (the hatch group's placement groups)
// leaves its parent's registration in place.
void RegisterParentPaths(CDefaultContainer& node);
// The start-up registration: the top folder built once, its parent paths
// registered, and the folder discarded.
void RegisterDefaultsTree();

}  // namespace defaults
