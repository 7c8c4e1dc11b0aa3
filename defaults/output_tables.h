#pragma once
// The two tables of output definitions in the user defaults: "Outputs" of
// 2D output items and "Outputs-3D" of 3D output items. A folder of a table is
// a table of the same class, so folders nest; the tables make their own
// items and folders, stand in defaults packages, and answer an identifier
// word (compared by its low 32 bits) to the search by identifier.
//
// A 2D output item holds 21 settings groups and a 3D output item 5
// settings and 12 groups, built in a fixed order with empty keys (so that
// each group stands under its built-in name); other code and the files reach
// them by position, so the orders below are part of the interface. Groups
// whose settings this edition does not use yet are catalogue nodes (name and
// display name only); the device, position, forms, sample making, files,
// view, print sample and its position, optimisation, cutting-table link,
// tiling, information filter, sending, group, advanced, intelligent
// counters, sequencing, rubber sheet, PDF, bill of materials, U3D, picture, animation, movie and model-export groups are
// built whole (output_groups.h).
#include <cstdint>
#include <memory>
#include <string>

#include "defaults/catalogue_nodes.h"
#include "defaults/defaults_tree.h"
#include "defaults/output_groups.h"

namespace engine {
struct OutputParamRecord;
}

namespace defaults {

inline constexpr std::int32_t kStrOutputs = 22741;
inline constexpr std::int32_t kStrOutputs3D = 18249;
inline constexpr std::int32_t kStrDestinationOptions = 22625;  // "Output Destination"

// Groups of a 2D output item kept by name.
// Groups of a 3D output item kept by name.
ZOREZA_CATALOGUE_NODE(CU3DOptionsDef, CDefaultData, u"U3D Options", 25209)
ZOREZA_CATALOGUE_NODE(CVRMLOptionsDef, CDefaultData, u"VRML Options", 24426)
ZOREZA_CATALOGUE_NODE(CSldWrksOptionsDef, CDefaultData, u"SLDWRKS Options", 18231)
ZOREZA_CATALOGUE_NODE(CPlotOptionsDef, CDefaultData, u"Plot Options", 18254)
ZOREZA_CATALOGUE_NODE(CSpatialOptionsDef, CDefaultData, u"3D Export Options", 18240)
// "Destination Options": a page of its own in the defaults editor, without
// a setting.
ZOREZA_CATALOGUE_NODE(CDestinationOptionsDef, CDefaultData, u"Destination Options", kStrDestinationOptions)

// One 2D output definition, named by its item name (also its display name).
class COutputsTableItem : public CTableData {
 public:
  COutputsTableItem(CDefaultContainer* parentTable, const WText& name);
  enum Child : size_t {
    kDevice, kPosition, kForms, kSampleData, kFiles, kView, kPrintSample, kPrintSamplePosition, kOptimization,
    kHLDLink, kTilingInfo, kInformationFilter, kSendTo, kGroupData, kAdvancedData, kIntelligentCounters,
    kSequence, kRubberSheetData, kPdfOptions, kU3DOptions, kBomOptions, kChildCount
  };
  // The group at its position when it is of its class; null otherwise (a
  // tree that was changed by hand).
  COutputDevice* Device() const;
  COutputPosition* Position() const;
  COutputFiles* Files() const;
  // Whether the output is offered in a list of the program, by place: 0 the
  // outputs, 1 exports, 2 sending, 3 batches, 4 the cloud library, 5 3D,
  // 6 a project's bill of materials, 7 the browser, 8 a canvas's bill of
  // materials, 9 the browser and a canvas's bill of materials both, 10 the
  // Q9 documents; false for another place or without a device group.
  bool IsShownIn(int place) const;
  std::int32_t GetGroupId() const override { return static_cast<std::int32_t>(identifier & 0xFFFFFFFFu); }
  // Copies between the item's settings and the flat record, one field per
  // setting: direction 0 fills the record from the item, any other copies
  // the record back into the item. A fill never takes the PDF passwords or
  // the link's client secret, and a copy back leaves the stored ones as they
  // are.
  void ExchangeOutputRecord(engine::OutputParamRecord& record, int direction);
  // The item's cloud node description ("nodeType", and "properties" with
  // the output type and the extensions of its files), indented by 4.
  std::string GetNodeJson();

  std::uint64_t identifier = 0;
};

// One 3D output definition, named by its item name (also its display name):
// "OutputType" 1, "AutoOpen" on, "OutputDirectory", "VirtKey" and
// "ShortCut", then the destination page and the groups of each 3D export.
class C3DOutputsTableItem : public CTableData {
 public:
  C3DOutputsTableItem(CDefaultContainer* parentTable, const WText& name);
  enum Child : size_t {
    kOutputType, kAutoOpen, kOutputDirectory, kVirtKey, kShortCut, kDestination, kBitmap, kU3D, kVRML,
    kSldWrks, kAnimation, kPlot, kPdf, kMovie, kCollada, kSpatial, kGltf, kChildCount
  };
};

// "Outputs": 2D output items and folders of them. Its folders are named
// "CAD:CADOutput" in the cloud repository.
class COutputsTable : public CTableDefaults {
 public:
  explicit COutputsTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Outputs") : key; }
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;
  std::string GetNodeType() const override { return "CAD:CADOutput"; }
  bool IsPackageEntry() const override { return true; }
  std::int32_t GetGroupId() const override { return static_cast<std::int32_t>(identifier & 0xFFFFFFFFu); }

  std::uint64_t identifier = 0;
};

// "Outputs-3D": 3D output items and folders of them.
class C3DOutputsTable : public CTableDefaults {
 public:
  explicit C3DOutputsTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Outputs-3D") : key; }
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;
  bool IsPackageEntry() const override { return true; }
  std::int32_t GetGroupId() const override { return static_cast<std::int32_t>(identifier & 0xFFFFFFFFu); }

  std::uint64_t identifier = 0;
};

}  // namespace defaults
