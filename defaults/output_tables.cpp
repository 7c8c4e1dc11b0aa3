// The tables of output definitions and their items (see output_tables.h).
#include "defaults/output_tables.h"

namespace defaults {

namespace {

constexpr std::int32_t kLabel = 22614;  // "Default"

// A position past the end and a child of another class both give null, so callers need one check
// for either case. The size test has to come first because the index operator does not check its
// range.
template <class Group>
Group* groupAt(const CDefaultContainer& item, size_t position) {
  return position < item.children.size() ? dynamic_cast<Group*>(item.children[position].get()) : nullptr;
}

}  // namespace

// A group's index among the children is its address, so these calls must keep the order of the
// Child enum. Files() asks for kFiles, which is 4, and finds the fifth group added here. A group
// inserted in between without the same change to the enum would shift the later ones, and the
// accessors behind it would meet another class and return null.
COutputsTableItem::COutputsTableItem(CDefaultContainer* parentTable, const WText& name)
    : CTableData(parentTable, name) {
  Add<COutputDevice>(WText());
  Add<COutputPosition>(WText());
  Add<COutputForms>(WText());
  Add<COutputSampleData>(WText());
  Add<COutputFiles>(WText());
  Add<COutputView>(WText());
  Add<COutputPrintSample>(WText());
  Add<COutputPrintSamplePosition>(WText());
  Add<COutputOptimization>(WText());
  Add<COutputHLDLink>(WText());
  Add<COutputTilingInfo>(WText());
  Add<COutputInformationFilter>(WText());
  Add<COutputSendTo>(WText());
  Add<COutputGroupData>(WText());
  Add<CAdvacedOutputData>(WText());
  Add<CIntelligentCountersOutputData>(WText());
  Add<CSequenceData>(WText());
  Add<COutputRubberSheetData>(WText());
  Add<CPDFOptions>(WText());
  Add<C2DU3DOptions>(WText());
  Add<CDefBOMOptions>(WText());
  displayName = name;
}

COutputDevice* COutputsTableItem::Device() const { return groupAt<COutputDevice>(*this, kDevice); }
COutputPosition* COutputsTableItem::Position() const { return groupAt<COutputPosition>(*this, kPosition); }
COutputFiles* COutputsTableItem::Files() const { return groupAt<COutputFiles>(*this, kFiles); }

// The answer rests on the boolean rows of the device group alone and is read from the tree at each
// call, so nothing has to be refreshed after a setting changes.
bool COutputsTableItem::IsShownIn(int place) const {
  const COutputDevice* device = Device();
  if (device == nullptr) return false;
  // A row that is missing or is not a boolean counts as off, so an incomplete device group hides
  // the output.
  auto flag = [&](COutputDevice::Row row) {
    const auto* shown = groupAt<CBooleanDefault>(*device, row);
    return shown != nullptr && shown->GetBool();
  };
  switch (place) {
    case 0: return flag(COutputDevice::kShownInOutput);
    case 1: return flag(COutputDevice::kShownInExport);
    case 2: return flag(COutputDevice::kShownInSend);
    case 3: return flag(COutputDevice::kShownInBatch);
    case 4: return flag(COutputDevice::kShownInLoomhaven);
    case 5: return flag(COutputDevice::kShownIn3D);
    case 6: return flag(COutputDevice::kShownInProjectBOM);
    case 7: return flag(COutputDevice::kShownInBrowser);
    case 8: return flag(COutputDevice::kShownInCanvasBOM);
    // This place needs two flags: with the browser on and the canvas bill of materials off, the
    // answer is false.
    case 9: return flag(COutputDevice::kShownInBrowser) && flag(COutputDevice::kShownInCanvasBOM);
    case 10: return flag(COutputDevice::kShownInQ9);
    default: return false;
  }
}

// The five plain settings take positions 0 to 4, and the groups follow from kDestination, 5, to
// kGltf, 16. A new setting among the first five would move the groups as well, so the enum has to
// change with it.
C3DOutputsTableItem::C3DOutputsTableItem(CDefaultContainer* parentTable, const WText& name)
    : CTableData(parentTable, name) {
  Add<CIntegerDefault>(u"OutputType", 1, std::string{}, kLabel);
  Add<CBooleanDefault>(u"AutoOpen", true, std::string{}, kLabel);
  Add<CTextDefault>(u"OutputDirectory", WText(), std::string{}, kLabel);
  Add<CIntegerDefault>(u"VirtKey", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"ShortCut", 0, std::string{}, kLabel);
  Add<CDestinationOptionsDef>(WText());
  Add<CBitmapOptionsDef>(WText());
  Add<CU3DOptionsDef>(WText());
  Add<CVRMLOptionsDef>(WText());
  Add<CSldWrksOptionsDef>(WText());
  Add<CAnimationOptionsDef>(WText());
  Add<CPlotOptionsDef>(WText());
  Add<CPDFOptions>(WText());
  Add<CMovieOptionsDef>(WText());
  Add<CColladaOptionsDef>(WText());
  Add<CSpatialOptionsDef>(WText());
  Add<CGltfOptionsDef>(WText());
  displayName = name;
}

COutputsTable::COutputsTable(CDefaultContainer* parent, const WText& key) : CTableDefaults(parent, key) {
  labelId = kStrOutputs;
}

// The folder gets this table as its parent but is not put among the children here; the caller
// receives ownership.
std::unique_ptr<CTableDefaults> COutputsTable::CreateSubTable(const WText& name) {
  return std::make_unique<COutputsTable>(this, name);
}

std::unique_ptr<CDefaultContainer> COutputsTable::CreateItem(const WText& name) {
  return std::make_unique<COutputsTableItem>(this, name);
}

C3DOutputsTable::C3DOutputsTable(CDefaultContainer* parent, const WText& key) : CTableDefaults(parent, key) {
  labelId = kStrOutputs3D;
}

std::unique_ptr<CTableDefaults> C3DOutputsTable::CreateSubTable(const WText& name) {
  return std::make_unique<C3DOutputsTable>(this, name);
}

// A nested folder is itself a C3DOutputsTable, so this override also decides the class of items
// made inside folders at any depth.
std::unique_ptr<CDefaultContainer> C3DOutputsTable::CreateItem(const WText& name) {
  return std::make_unique<C3DOutputsTableItem>(this, name);
}

}  // namespace defaults
