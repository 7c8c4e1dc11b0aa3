/*
 * Builds several start-up option groups, each a list of typed rows holding the built-in values
 * that stand until a load replaces them. Rows are found later by position, as FillPartFrameDisplay
 * and OnBeforeRead do, so the order of the Add calls is part of each group's contract. The DXF/DWG
 * group nests a table that keeps one font map file item, and its OnBeforeRead prepares that item
 * before stored values are read. FillPartFrameDisplay carries the frame rows of the parts group
 * over into a plain record.
 */
#include "defaults/startup_linked_groups.h"

#include "defaults/startup_app_groups.h"

namespace defaults {

namespace {

constexpr std::int32_t kLabel = 22614;  // "Default"

// An XML definition file kept as a parameter-set item: its one row is the
// file's name, PathName ("Parameters.zip" by default).
class CCustomDBDlgFileTableData : public CParameterSetTableData {
 public:
  // The row is added once here and remembered, so both accessors reach it without a search by
  // name. "Parameters.zip" is just the starting text; AddFontMapItem replaces it.
  CCustomDBDlgFileTableData(CTableDefaults* table, const WText& name) : CParameterSetTableData(table, name) {
    pathName_ = &Add<CFileDefault>(u"PathName", WText(u"Parameters.zip"), std::string{}, kLabel);
  }
  // Returns a copy of the text, so changing the result does not change the row.
  WText GetPathNameText() const override { return pathName_->valueText; }
  // Gives access to the row itself: writing its valueText changes what GetPathNameText returns
  // next. The pointer must not outlive the item.
  CTextDefault* GetPathNameSetting() override { return pathName_; }

 private:
  // Not owned: it points at the row that Add placed among this item's children, so that row must
  // stay there as long as the item is used.
  CFileDefault* pathName_;
};

}  // namespace

CStartupOurunOptions::CStartupOurunOptions(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrOverrunUnderrun;
  // The inch default is kept in millimetres: 1/8 inch is 0.125 * 25.4 = 3.175, the same size as
  // the text "1/8" in Expression below.
  Add<CFloatDefault>(u"ValueInch", 3.175f, std::string{}, kLabel);
  Add<CFloatDefault>(u"ValueMM", 3.0f, std::string{}, kLabel);
  Add<CBooleanDefault>(u"Enabled", false, std::string{}, kLabel);
  Add<CIntegerDefault>(u"Type", 3, std::string{}, kLabel);
  Add<CTextDefault>(u"Expression", WText(u"1/8"), std::string{}, kLabel);
  // Runs last, when all five rows exist with their built-in values; called earlier it would meet
  // an incomplete group.
  ReadFromApplication();
}

CNudgeOpt::CNudgeOpt(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrNudgeOptions;
  Add<CBooleanDefault>(u"ShowNudgeOpts", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"UseNudgeWithStretch", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"UseNudgeWithFixed", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"UseNudgeAlongLine", false, std::string{}, kLabel);
  struct Step {
    const char16_t* key;
    float value;
  };
  // Four pairs of a millimetre and an inch step: plain, Shift, Ctrl, and both keys. The two values
  // of a pair are separate choices and not conversions of each other: 0.0625 inch is 1.5875 mm,
  // while its partner is 1 mm.
  static const Step kSteps[] = {
      {u"FixedNudgeMM", 1.0f},      {u"FixedNudgeIN", 0.0625f},      {u"FixedNudgeShiftMM", 0.5f},
      {u"FixedNudgeShiftIN", 0.03125f}, {u"FixedNudgeCtrlMM", 5.0f}, {u"FixedNudgeCtrlIN", 0.5f},
      {u"FixedNudgeShiftCtrlMM", 10.0f}, {u"FixedNudgeShiftCtrlIN", 1.0f},
  };
  // The steps follow the four switches, so they take indexes 4 to 11 in the order of the array.
  for (const Step& step : kSteps) Add<CFloatDefault>(step.key, step.value, std::string{}, kLabel);
}

CToolLayerOptions::CToolLayerOptions(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrToolLayerOptions;
  Add<CBooleanDefault>(u"SwitchOnToolStart", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"SwitchOnToolExit", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"PromptWhenNotDefault", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"AlwaysPromptForBandV", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ShowOnlyInPrintItem", false, std::string{}, kLabel);
}

CPDFStartupOptions::CPDFStartupOptions(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrPdfOptions;
  Add<CBooleanDefault>(u"HonorAcrobatRotate", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"OutlineMissingFontCharsInExport", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ExportUsingRGBColorMode", false, std::string{}, kLabel);
}

// The table starts with its single item in place, and both are marked in use and loaded, so the
// built-in font map counts as present before anything has been read.
CDxfDwgFontMapData::CDxfDwgFontMapData(CDefaultContainer* parent, const WText& key) : CTableDefaults(parent, key) {
  AddFontMapItem(u"FontMap");
  inUse = true;
  loaded = true;
}

// Makes an item and hands it to the table, which owns it from Append on. The returned reference is
// therefore valid only while the item stays in the table.
CDefaultContainer& CDxfDwgFontMapData::AddFontMapItem(const WText& name) {
  auto item = std::make_unique<CCustomDBDlgFileTableData>(this, name);
  // The file name follows the item name, so the item "FontMap" points at "FontMap.xml" instead of
  // the class's "Parameters.zip".
  item->GetPathNameSetting()->valueText = name + u".xml";
  item->inUse = true;
  item->loaded = true;
  return static_cast<CDefaultContainer&>(Append(std::move(item)));
}

// Keeps the table at one item: if a table item exists it is returned whatever name was asked for,
// and the name counts only when the table has none. A stored item with another key is thus read
// into the existing one instead of adding a second.
CDefaultContainer* CDxfDwgFontMapData::AddItem(const WText& name) {
  for (auto& child : children)
    if (child->IsTableItem()) return static_cast<CDefaultContainer*>(child.get());
  return &AddFontMapItem(name);
}

CDxfDwgOptionsDef::CDxfDwgOptionsDef(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrDxfDwgOptions;
  Add<CBooleanDefault>(u"UseODAForDXFImport", true, std::string{}, kLabel);
  // Must stay the second row, because OnBeforeRead looks for the table at index 1.
  Add<CDxfDwgFontMapData>(WText(u"FontMapDef"));
}

// Passes the group's origin down to the font map item ahead of the read. An item that already has
// an origin keeps it, and without a table or an item nothing happens.
void CDxfDwgOptionsDef::OnBeforeRead() {
  auto* table = children.size() > 1 ? dynamic_cast<CDxfDwgFontMapData*>(children[1].get()) : nullptr;
  if (table == nullptr) return;
  for (auto& child : table->children)
    if (child->IsTableItem()) {
      if (child->originKind == kOriginNotLoaded) child->originKind = originKind;
      // Stops at the first table item, whether or not its origin was changed, since the table is
      // kept to one.
      return;
    }
}

CPartsMgmtOptions::CPartsMgmtOptions(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrPartsManagement;
  Add<CIntegerDefault>(u"ExportPartsSaveOption", 2, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ExportPartsRevisionOption", true, std::string{}, kLabel);
  // These lengths are whole inches in millimetres: 3 * 25.4 = 76.2, 4 * 25.4 = 101.6 and 10 * 25.4
  // = 254.
  Add<CLengthDefault>(u"GutterX", 76.2f, std::string{}, kLabel);
  Add<CLengthDefault>(u"GutterY", 101.6f, std::string{}, kLabel);
  Add<CLengthDefault>(u"EmptyPartWidth", 254.0f, std::string{}, kLabel);
  Add<CLengthDefault>(u"EmptyPartHeight", 254.0f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"PartsAutogenerateDigits", 2, std::string{}, kLabel);
  Add<CTextDefault>(u"PartsAutogenerateSeperator", WText(u"^"), std::string{}, kLabel);
  Add<CBooleanDefault>(u"SavePartsAutonameOption", true, std::string{}, kLabel);
  Add<CTextDefault>(u"SavePartsDefLocationOption", WText(), std::string{}, kLabel);
  // The colours are packed into one integer with a byte per channel: 8421504 is 0x808080, a mid
  // grey, and 16777215 is 0xFFFFFF, white.
  Add<CIntegerDefault>(u"ActiveFrameColor", 16750899, std::string{}, kLabel);
  Add<CIntegerDefault>(u"InactiveFrameColor", 8421504, std::string{}, kLabel);
  Add<CIntegerDefault>(u"FrameTextColor", 16777215, std::string{}, kLabel);
  Add<CIntegerDefault>(u"InactivePartFillColor", 16445680, std::string{}, kLabel);
  Add<CIntegerDefault>(u"PartFrameBorderOption", 1, std::string{}, kLabel);
  Add<CIntegerDefault>(u"InactivePartFillOption", 1, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ShowRegmarksWhenFramesAreOffOption", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"SavePartsAddBOMOption", true, std::string{}, kLabel);
  Add<CIntegerDefault>(u"SavePartsFilenameOption", 1, std::string{}, kLabel);
}

// Copies seven display rows into the record, addressing them by the position constants of the
// group. Moving a row in the constructor without its constant would put a value in the wrong
// field.
void FillPartFrameDisplay(const CPartsMgmtOptions& group, PartFrameDisplayRecord& record) {
  using R = CPartsMgmtOptions;
  record.activeFrameColour = static_cast<std::uint32_t>(IntAt(group, R::kActiveFrameColor));
  record.inactiveFrameColour = static_cast<std::uint32_t>(IntAt(group, R::kInactiveFrameColor));
  record.frameTextColour = static_cast<std::uint32_t>(IntAt(group, R::kFrameTextColor));
  record.inactivePartFillColour = static_cast<std::uint32_t>(IntAt(group, R::kInactivePartFillColor));
  // The two options are narrowed to 16 bits, so a stored number must fit that range: 70000 would
  // arrive as 4464.
  record.frameBorderOption = static_cast<std::int16_t>(IntAt(group, R::kPartFrameBorderOption));
  record.inactivePartFillOption = static_cast<std::int16_t>(IntAt(group, R::kInactivePartFillOption));
  record.showRegmarksWhenFramesOff = BoolAt(group, R::kShowRegmarksWhenFramesAreOffOption) ? 1 : 0;
}

CCanvasLayoutOptions::CCanvasLayoutOptions(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrCanvasLayout;
  // 2540 is 100 inches in millimetres (100 * 25.4).
  Add<CLengthDefault>(u"SheetWidth", 2540.0f, std::string{}, kLabel);
  Add<CLengthDefault>(u"SheetHeight", 2540.0f, std::string{}, kLabel);
  // The gutter and the four allowances share one built-in value, 25.4 mm or one inch, and take
  // indexes 2 to 6 in this order.
  for (const char16_t* row : {u"SheetGutter", u"LeftAllowance", u"RightAllowance", u"TopAllowance", u"BottomAllowance"})
    Add<CLengthDefault>(row, 25.4f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"NestRotation", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"FillDirection", 3, std::string{}, kLabel);
  Add<CIntegerDefault>(u"SearchTime", 50, std::string{}, kLabel);
  Add<CIntegerDefault>(u"NestStrategy", 0, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ShowPartNamesinLayout", true, std::string{}, kLabel);
  Add<CIntegerDefault>(u"SheetStyle", 0, std::string{}, kLabel);
  Add<CTextDefault>(u"SheetSizeFormulaX", WText(), std::string{}, kLabel);
  Add<CTextDefault>(u"SheetSizeFormulaY", WText(), std::string{}, kLabel);
  Add<CBooleanDefault>(u"HighlightDiffGrainPartsinLayout", false, std::string{}, kLabel);
  Add<CTextDefault>(u"DefDiePressName", WText(), std::string{}, kLabel);
  Add<CBooleanDefault>(u"TouchBleed", false, std::string{}, kLabel);
}

}  // namespace defaults
