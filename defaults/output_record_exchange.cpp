// The exchange between an output item of the defaults tree and the flat
// output parameter record, and the item's cloud node description, which
// reads the record.
//
// Settings are found by their key inside the group that holds them, and the
// groups by their names below the item, so a group that does not (yet) carry
// a setting leaves the record's default in place on a fill and receives
// nothing on a copy back.
#include <algorithm>
#include <string>

#include "defaults/defaults_strings.h"
#include "defaults/output_tables.h"
#include "frontend/output_param_record.h"
#include "platform/strings.h"

namespace defaults {

namespace {

using engine::OutputParamRecord;

std::u16string number(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

CDefaultContainer* group(CDefaultContainer* parent, const char16_t* name) {
  if (parent == nullptr) return nullptr;
  for (const auto& child : parent->children) {
    auto* container = dynamic_cast<CDefaultContainer*>(child.get());
    if (container != nullptr && container->GetName() == name) return container;
  }
  return nullptr;
}

CCADDefault* setting(CDefaultContainer* parent, const char16_t* key) {
  if (parent == nullptr) return nullptr;
  for (const auto& child : parent->children) {
    auto* value = dynamic_cast<CCADDefault*>(child.get());
    if (value != nullptr && value->fileKey == key) return value;
  }
  return nullptr;
}

// Moves one field in the exchange's direction; a missing setting, or one of
// another family, moves nothing.
class Exchange {
 public:
  explicit Exchange(bool toTree) : toTree_(toTree) {}
  bool toTree() const { return toTree_; }

  template <typename Int>
  void integer(CDefaultContainer* g, const char16_t* key, Int& field) {
    auto* value = dynamic_cast<CNumDefault*>(setting(g, key));
    if (value == nullptr) return;
    if (toTree_) {
      if (dynamic_cast<CBooleanDefault*>(value) != nullptr)
        value->valueWord = field != 0 ? 1u : 0u;
      else if (dynamic_cast<CIntegerDefault*>(value) != nullptr)
        value->valueWord = static_cast<std::uint32_t>(static_cast<std::int32_t>(field));
      else
        value->SetFloat(static_cast<float>(field));
    } else if (auto* number = dynamic_cast<CIntegerDefault*>(value)) {
      field = static_cast<Int>(number->GetInt());
    } else {
      field = static_cast<Int>(value->GetFloat());
    }
  }
  void real(CDefaultContainer* g, const char16_t* key, float& field) {
    auto* value = dynamic_cast<CNumDefault*>(setting(g, key));
    if (value == nullptr) return;
    if (toTree_)
      value->SetFloat(field);
    else
      field = value->GetFloat();
  }
  // The settings hold single precision.
  void real(CDefaultContainer* g, const char16_t* key, double& field) {
    if (dynamic_cast<CNumDefault*>(setting(g, key)) == nullptr) return;
    float narrow = static_cast<float>(field);
    real(g, key, narrow);
    if (!toTree_) field = narrow;
  }
  void text(CDefaultContainer* g, const char16_t* key, engine::OutputText& field) {
    auto* value = dynamic_cast<CTextDefault*>(setting(g, key));
    if (value == nullptr) return;
    if (toTree_)
      value->valueText = field;
    else
      field = value->valueText;
  }
  void list(CDefaultContainer* g, const char16_t* key, engine::OutputTextList& field) {
    auto* value = dynamic_cast<CStringArrayDefault*>(setting(g, key));
    if (value == nullptr) return;
    if (toTree_) {
      value->stringList.clear();
      for (const auto& entry : field) value->stringList.push_back(entry);
    } else {
      field.clear();
      for (const auto& entry : value->stringList) field.push_back(entry);
    }
  }

 private:
  bool toTree_;
};

void exchangeFileInfo(Exchange& x, CDefaultContainer* g, engine::OutputFileInfoBlock& block) {
  x.text(g, u"Extension", block.Extension);
  x.text(g, u"Directory", block.Directory);
  x.integer(g, u"DirFromCmdFile", block.DirFromCmdFile);
  x.integer(g, u"FixedFileName", block.FixedFileName);
  x.integer(g, u"FromCmdFile", block.FromCmdFile);
}

// The paper, margins and driver margins, then the placing settings of one
// position group.
void exchangePlacing(Exchange& x, CDefaultContainer* position, engine::OutputDeviceBlock& b) {
  CDefaultContainer* paper = group(position, u"Paper Size");
  x.real(paper, u"Width", b.PaperWidth);
  x.real(paper, u"Height", b.PaperHeight);
  x.real(paper, u"StartX", b.PaperStartX);
  x.real(paper, u"StartY", b.PaperStartY);
  CDefaultContainer* margins = group(position, u"Margins");
  x.real(margins, u"Left", b.MarginLeft);
  x.real(margins, u"Right", b.MarginRight);
  x.real(margins, u"Top", b.MarginTop);
  x.real(margins, u"Bottom", b.MarginBottom);
  CDefaultContainer* driver = group(position, u"Windows Driver Pos");
  x.real(driver, u"Left", b.DriverPosLeft);
  x.real(driver, u"Right", b.DriverPosRight);
  x.real(driver, u"Top", b.DriverPosTop);
  x.real(driver, u"Bottom", b.DriverPosBottom);
  x.real(driver, u"StartX", b.DriverPosStartX);
  x.real(driver, u"StartY", b.DriverPosStartY);
  x.real(position, u"OffsetX", b.OffsetX);
  x.real(position, u"OffsetY", b.OffsetY);
  x.integer(position, u"PrintRotation", b.PrintRotation);
  x.integer(position, u"PrintMirror", b.PrintMirror);
  x.integer(position, u"PrintPosition", b.PrintPosition);
  x.integer(position, u"PrintSide", b.PrintSide);
  x.integer(position, u"FPos_Just", b.FPos_Just);
  x.integer(position, u"FPos_Type", b.FPos_Type);
  x.real(position, u"FPos_XOff", b.FPos_XOff);
  x.real(position, u"FPos_YOff", b.FPos_YOff);
}

// The settings both device blocks share; the print sample names its driver
// "DriverName".
void exchangeDevice(Exchange& x, CDefaultContainer* device, CDefaultContainer* toFile, const char16_t* driverKey,
                    engine::OutputDeviceBlock& b) {
  x.integer(device, u"WindowsDriver", b.WindowsDriver);
  x.text(device, u"PrinterName", b.PrinterName);
  x.integer(toFile, u"OutputToFile", b.OutputToFile);
  x.integer(device, u"PaperOrientation", b.PaperOrientation);
  x.integer(device, u"NumCopies", b.NumCopies);
  x.text(device, u"CamTuneFileDesc", b.CamTuneFileDesc);
  x.text(device, u"TuneFile", b.TuneFile);
  x.text(device, driverKey, b.CamDriverName);
  x.text(device, u"DeviceName", b.DeviceName);
  x.integer(device, u"DeviceType", b.DeviceType);
  x.text(device, u"CamDriverOptions", b.CamDriverOptions);
}

void exchangeMainDevice(Exchange& x, CDefaultContainer* device, CDefaultContainer* files,
                        CDefaultContainer* position, engine::OutputDeviceBlock& b) {
  exchangeDevice(x, device, files, u"CamDriverName", b);
  exchangePlacing(x, position, b);
  x.integer(device, u"BitmapFormat", b.BitmapFormat);
  x.integer(device, u"BitmapRemoveWhiteSpace", b.BitmapRemoveWhiteSpace);
  x.integer(device, u"BitmapJPEGQuality", b.BitmapJPEGQuality);
  x.real(device, u"BitmapSizeX", b.BitmapSizeX);
  x.real(device, u"BitmapSizeY", b.BitmapSizeY);
  x.integer(device, u"BitmapBorder", b.BitmapBorder);
  x.integer(device, u"HighGraphics", b.HighGraphics);
  x.text(device, u"OutputLayerName", b.OutputLayerName);
  x.integer(device, u"AutoOverwriteLayer", b.AutoOverwriteLayer);
}

void exchangeCounterSet(Exchange& x, CDefaultContainer* g, const std::u16string& suffix, engine::CounterToolSet& s) {
  auto key = [&](const char16_t* name) { return std::u16string(name) + suffix; };
  x.integer(g, key(u"CreaseType").c_str(), s.CreaseType);
  x.real(g, key(u"GrainPFactor").c_str(), s.GrainPFactor);
  x.real(g, key(u"GrainCALFactor").c_str(), s.GrainCALFactor);
  x.real(g, key(u"GrainWidth").c_str(), s.GrainWidth);
  x.real(g, key(u"CrossGrainPFactor").c_str(), s.CrossGrainPFactor);
  x.real(g, key(u"CrossGrainCALFactor").c_str(), s.CrossGrainCALFactor);
  x.real(g, key(u"CrossGrainWidth").c_str(), s.CrossGrainWidth);
  x.real(g, key(u"CounterCutBack").c_str(), s.CounterCutBack);
  x.real(g, key(u"ChannelAngle").c_str(), s.ChannelAngle);
  x.real(g, key(u"RouterWidth").c_str(), s.RouterWidth);
  x.integer(g, key(u"SecondRouter").c_str(), s.SecondRouter);
  x.real(g, key(u"SecondRouterWidth").c_str(), s.SecondRouterWidth);
}

void exchangeSample(Exchange& x, CDefaultContainer* sampleData, engine::OutputSampleBlock& s) {
  CDefaultContainer* lines = group(sampleData, u"Line Types");
  for (int i = 0; i < 27; ++i) x.integer(lines, (u"LineType" + number(i)).c_str(), s.LineType[i]);
  x.real(lines, u"PerfCutBack", s.PerfCutBack);
  x.real(lines, u"GPerfCutLen", s.GPerfCutLen);
  x.real(lines, u"GPerfGapLen", s.GPerfGapLen);
  x.real(lines, u"GCCCutLen", s.GCCCutLen);
  x.real(lines, u"GCCCreaseLen", s.GCCCreaseLen);
  x.real(lines, u"GGlueAssistCutLen", s.GGlueAssistCutLen);
  x.real(lines, u"GGlueAssistGapLen", s.GGlueAssistGapLen);
  x.real(lines, u"GPerfInChannelCutLen", s.GPerfInChannelCutLen);
  x.real(lines, u"GPerfInChannelGapLen", s.GPerfInChannelGapLen);
  x.real(lines, u"GPartCutCreaseCutLen", s.GPartCutCreaseCutLen);
  x.real(lines, u"GPartCutCreaseGapLen", s.GPartCutCreaseGapLen);
  x.integer(lines, u"UsePlotterFont", s.SampleUsePlotterFont);
  x.integer(lines, u"MakeNicks", s.MakeNicks);
  x.real(lines, u"AdjustOverCut", s.AdjustOverCut);
  x.real(lines, u"Caliper", s.Caliper);
  x.integer(lines, u"CutStrippingRules", s.CutStrippingRules);
  x.real(lines, u"DrillDiam", s.DrillDiam);

  CDefaultContainer* sequencing = group(sampleData, u"Sequencing");
  x.integer(sequencing, u"RoundSlotMethod", s.RoundSlotMethod);
  x.integer(sequencing, u"OvercutMethod", s.OvercutMethod);
  x.integer(sequencing, u"SplitLines", s.SplitLines);
  x.real(sequencing, u"GapFuzz", s.GapFuzz);
  x.real(sequencing, u"TearDist", s.TearDist);
  x.real(sequencing, u"TearAngle", s.TearAngle);
  x.real(sequencing, u"SlotParam", s.SlotParam);
  x.real(sequencing, u"TangTol", s.TangTol);
  x.real(sequencing, u"CutOvercrease", s.CutOvercrease);
  x.real(sequencing, u"GapOvercrease", s.GapOvercrease);
  x.integer(sequencing, u"RoundCorners", s.RoundCorners);
  x.real(sequencing, u"Radius", s.Radius);
  x.real(sequencing, u"MinLength", s.MinLength);

  CDefaultContainer* creases = group(sampleData, u"Creases");
  x.real(creases, u"CreaseCutBack", s.CreaseCutBack);
  x.integer(creases, u"DoublePass", s.DoublePass);
  x.integer(creases, u"noDoubleLines", s.noDoubleLines);
  x.integer(creases, u"RevDoublePass", s.RevDoublePass);
  x.integer(creases, u"SecondCrease", s.SecondCrease);
  x.integer(creases, u"SecondThickCrease", s.SecondThickCrease);
  x.integer(creases, u"FixedOffsetOn", s.FixedOffsetOn);
  x.real(creases, u"FixedOffset", s.FixedOffset);
  x.integer(creases, u"MultOfCalOn", s.MultOfCalOn);
  x.real(creases, u"MultOfCal", s.MultOfCal);
  x.integer(creases, u"PointageOn", s.PointageOn);
  x.real(creases, u"Pointage", s.Pointage);
  x.real(creases, u"Pointage2", s.Pointage2);

  CDefaultContainer* counter = group(sampleData, u"Counter");
  x.real(counter, u"GrainAngleTol", s.GrainAngleTol);
  const std::u16string suffixes[] = {u"", u"1", u"2"};
  for (int i = 0; i < 3; ++i) exchangeCounterSet(x, counter, suffixes[i], s.Counter[i]);
}

std::u16string numbered(const char16_t* name, int n) { return name + number(n); }

}  // namespace

void COutputsTableItem::ExchangeOutputRecord(OutputParamRecord& r, int direction) {
  Exchange x(direction != 0);
  CDefaultContainer* device = group(this, u"Device");
  CDefaultContainer* position = group(this, u"Position");
  CDefaultContainer* forms = group(this, u"Forms");
  CDefaultContainer* sampleData = group(this, u"Sample Making");
  CDefaultContainer* files = group(this, u"Directories");
  CDefaultContainer* view = group(this, u"View");
  CDefaultContainer* printSample = group(this, u"Print Sample");
  CDefaultContainer* printPosition = group(this, u"Print Sample Position");
  CDefaultContainer* optimization = group(this, u"Optimization");
  CDefaultContainer* hld = group(this, u"HLD Link");
  CDefaultContainer* tiling = group(this, u"Tiling Data");
  CDefaultContainer* filter = group(this, u"Information Filter");
  CDefaultContainer* sendTo = group(this, u"Send to");
  CDefaultContainer* grouped = group(this, u"Group");
  CDefaultContainer* advanced = group(this, u"Advanced Data");
  CDefaultContainer* counters = group(this, u"Counter parameter sets");
  CDefaultContainer* sequence = group(this, u"Sequencing");
  CDefaultContainer* rubber = group(this, u"Rubber Sheet Data");
  CDefaultContainer* pdf = group(this, u"PDF Options");
  CDefaultContainer* u3d = group(this, u"U3D Options");
  CDefaultContainer* bom = group(this, u"BOM Options");

  // 1. Header.
  if (!x.toTree()) {
    if (auto* root = dynamic_cast<CDefaultContainer*>(&GetRoot(*this))) r.treeRootValue = root->GetGroupId();
    r.itemName = !key.empty() ? key : GetDisplayText(*this);
  }
  x.integer(device, u"OutputType", r.OutputType);
  x.integer(device, u"ShowCmdForDebug", r.ShowCmdForDebug);
  x.integer(device, u"SeparatePartialCuts", r.SeparatePartialCuts);
  x.text(device, u"BitmapName", r.BitmapName);

  // 2. The two device blocks.
  exchangeMainDevice(x, device, files, position, r.device);
  exchangeDevice(x, printSample, printSample, u"DriverName", r.printSampleDevice);
  exchangePlacing(x, printPosition, r.printSampleDevice);

  // 3. Scale, forms and bill of materials.
  x.integer(device, u"SpecifyScale", r.SpecifyScale);
  x.real(device, u"Scale", r.Scale);
  x.integer(device, u"UseStretch", r.UseStretch);
  x.real(device, u"YScale", r.YScale);
  x.text(device, u"InfoFilterScaleExpr", r.InfoFilterScaleExpr);
  x.text(device, u"InfoFilterYScaleExpr", r.InfoFilterYScaleExpr);
  x.integer(forms, u"UseForm", r.UseForm);
  x.integer(forms, u"UseU3D", r.UseU3D);
  x.text(forms, u"Name", r.FormName);
  x.integer(forms, u"UseBlkGridPages", r.UseBlkGridPages);
  x.integer(bom, u"DriverType", r.DriverType);
  x.text(bom, u"BOMReportTypes", r.BOMReportTypes);
  x.list(bom, u"BOMReports", r.BOMReports);
  x.text(bom, u"XMLTemplateName", r.XMLTemplateName);
  x.integer(bom, u"XMLAddDesData", r.XMLAddDesData);
  x.integer(bom, u"AutoSavePromptingInfo", r.AutoSavePromptingInfo);
  x.integer(bom, u"m_ShowProjectInfoDlg", r.m_ShowProjectInfoDlg);

  // 4. Advanced output.
  x.integer(advanced, u"UseOutputCmdFile", r.UseOutputCmdFile);
  x.text(advanced, u"OutputCmdFile", r.OutputCmdFile);
  x.text(advanced, u"OutputCmdFileParams", r.OutputCmdFileParams);
  x.integer(advanced, u"UseOutputPPCmdFile", r.UseOutputPPCmdFile);
  x.text(advanced, u"OutputPPCmdFile", r.OutputPPCmdFile);
  x.integer(advanced, u"UsePromptingReport", r.UsePromptingReport);
  x.text(advanced, u"PromptingReportName", r.PromptingReportName);
  x.text(advanced, u"RTDatSet", r.RTDatSet);
  x.integer(advanced, u"LaunchExeOption", r.LaunchExeOption);
  x.text(advanced, u"ExeToLaunch", r.ExeToLaunch);
  x.integer(advanced, u"ExeBlockOption", r.ExeBlockOption);
  x.integer(advanced, u"ExeInputParamOption", r.ExeInputParamOption);
  x.integer(advanced, u"ExeOutputParamOption", r.ExeOutputParamOption);
  x.text(advanced, u"ExeAddParamFormula", r.ExeAddParamFormula);

  // 5. and 6. Files.
  x.integer(files, u"MakeDOSCompatible", r.MakeDOSCompatible);
  x.integer(files, u"StripOption", r.StripOption);
  x.integer(files, u"AutoOverwrite", r.AutoOverwrite);
  x.integer(hld, u"AutoOpenHLDGui", r.AutoOpenHLDGui);
  x.integer(files, u"SkipSaveAsDlg", r.SkipSaveAsDlg);
  x.integer(files, u"SkipOutputDlg", r.SkipOutputDlg);
  exchangeFileInfo(x, group(files, u"Counter"), r.counterFile);
  exchangeFileInfo(x, group(files, u"PartialCuts"), r.partialCutsFile);
  exchangeFileInfo(x, group(files, u"MakeSample"), r.makeSampleFile);
  exchangeFileInfo(x, group(printSample, u"PrintSample"), r.printSampleFile);

  // 7. Link to a cutting table. The client secret is a credential: a fill
  // never takes it, and a copy back leaves the stored one as it is (the
  // record, filled without it, would otherwise erase it).
  x.integer(hld, u"PickHLDMaterialFile", r.PickHLDMaterialFile);
  x.integer(hld, u"HLDSourceOption", r.HLDSourceOption);
  x.text(hld, u"PickHLDMaterialFilePath", r.PickHLDMaterialFilePath);
  x.text(hld, u"IPCSystemName", r.IPCSystemName);
  x.integer(hld, u"IPCUseHLDHUB", r.IPCUseHLDHUB);
  x.text(hld, u"IPCClientID", r.IPCClientID);

  // 8. and 9. Tile codes and 3D PDF.
  x.text(rubber, u"TileCodeSepString", r.TileCodeSepString);
  x.text(rubber, u"TileCodeIndexSepString", r.TileCodeIndexSepString);
  x.integer(rubber, u"TileCodeIndexOption", r.TileCodeIndexOption);
  x.integer(u3d, u"UseViewSettings", r.UseViewSettings);
  x.integer(u3d, u"UseWorkspaceBackground", r.UseWorkspaceBackground);
  x.integer(u3d, u"HighGraphics", r.HighGraphics);
  x.integer(u3d, u"CompressQuality", r.CompressQuality);
  x.integer(u3d, u"CompressImageOption", r.CompressImageOption);
  x.integer(u3d, u"BackgroundRed", r.BackgroundRed);
  x.integer(u3d, u"BackgroundGreen", r.BackgroundGreen);
  x.integer(u3d, u"BackgroundBlue", r.BackgroundBlue);
  x.integer(u3d, u"IncludeAnimations", r.IncludeAnimations);

  // 10. Tiling.
  x.real(tiling, u"RegMarkSize", r.RegMarkSize);
  x.real(tiling, u"TileOverlap", r.TileOverlap);
  x.real(tiling, u"RegHoleSize", r.RegHoleSize);
  x.real(tiling, u"RegMarkOffset", r.RegMarkOffset);
  x.integer(tiling, u"UsingSampleCounter", r.UsingSampleCounter);
  x.text(tiling, u"TileFileExtString", r.TileFileExtString);
  x.integer(tiling, u"TileFileExtGenOption", r.TileFileExtGenOption);
  x.integer(tiling, u"SkipEmptyTiles", r.SkipEmptyTiles);
  x.integer(tiling, u"PauseBetweenTiles", r.PauseBetweenTiles);
  x.integer(tiling, u"AllTilesOneFile", r.AllTilesOneFile);

  // 11. and 13. View and optimisation.
  x.text(view, u"PrintStyle", r.PrintStyle);
  x.integer(view, u"LayerSelSet", r.LayerSelSet);
  x.list(view, u"UserLayerList", r.UserLayerList);
  x.list(view, u"MfgPredLayerList", r.MfgPredLayerList);
  x.integer(view, u"RotDieViewLevel", r.RotDieViewLevel);
  x.integer(view, u"GenLeaderHoles", r.GenLeaderHoles);
  x.integer(view, u"AdjustLeaderHolesOnBridges", r.AdjustLeaderHolesOnBridges);
  x.real(view, u"LeaderHoleAllowReduction", r.LeaderHoleAllowReduction);
  x.real(view, u"FullBoardDepth", r.FullBoardDepth);
  x.real(view, u"LeaderHoleNoHoleLen", r.LeaderHoleNoHoleLen);
  x.real(view, u"LeaderHoleLeadInLen", r.LeaderHoleLeadInLen);
  x.real(view, u"LeaderHoleOneHoleLen", r.LeaderHoleOneHoleLen);
  x.real(view, u"LeaderHoleLongSawLen", r.LeaderHoleLongSawLen);
  x.integer(view, u"NoHolesInCorners", r.NoHolesInCorners);
  x.real(optimization, u"UnderCutAtDieSplitsLen", r.UnderCutAtDieSplitsLen);
  x.real(optimization, u"UnderCutAtCreaseEndsLen", r.UnderCutAtCreaseEndsLen);
  x.real(optimization, u"MinUnderCutLen", r.MinUnderCutLen);
  x.integer(view, u"RuleLabels", r.RuleLabels);
  x.integer(view, u"AutoAdjustText", r.AutoAdjustText);
  x.real(view, u"MinTextSize", r.MinTextSize);
  x.real(view, u"MaxTextSize", r.MaxTextSize);
  x.integer(view, u"RemoveExtLines", r.RemoveExtLines);
  x.integer(optimization, u"OptimizeOption", r.OptimizeOption);
  x.integer(optimization, u"ProcSpRuleOpt", r.ProcSpRuleOpt);
  x.integer(optimization, u"EnableSubroutinedOutput", r.EnableSubroutinedOutput);
  x.integer(optimization, u"UsePlotterFont", r.UsePlotterFont);
  x.integer(optimization, u"IgnoreDieSplits", r.IgnoreDieSplits);
  x.text(optimization, u"NickStyle", r.NickStyle);
  x.integer(optimization, u"NickGaps", r.NickGaps);
  x.text(optimization, u"LaserTuningEntry", r.LaserTuningEntry);
  x.text(optimization, u"LaserTuningKey", r.LaserTuningKey);

  // 14. Sample making.
  exchangeSample(x, sampleData, r.sample);

  // 15. Information filter; the group has no settings for design layers 12
  // and 13.
  for (int i = 1; i <= 11; ++i) x.integer(filter, numbered(u"InfoType", i).c_str(), r.InfoType[i - 1]);
  for (int i = 1; i <= 25; ++i)
    if (i != 12 && i != 13) x.integer(filter, numbered(u"DesignLayer", i).c_str(), r.DesignLayer[i - 1]);
  for (int i = 1; i <= 8; ++i) x.integer(filter, numbered(u"ManuLayer", i).c_str(), r.ManuLayer[i - 1]);
  x.integer(filter, u"TrevalnixFormat", r.TrevalnixFormat);
  x.integer(filter, u"EmbedDepFiles", r.EmbedDepFiles);

  // 16. Sending by e-mail.
  x.text(sendTo, u"CcRecipient", r.CcRecipient);
  x.text(sendTo, u"ToRecipient", r.ToRecipient);
  x.text(sendTo, u"Subject", r.Subject);
  x.integer(sendTo, u"PromptForMessage", r.PromptForMessage);
  x.integer(sendTo, u"UseEmail", r.UseEmail);
  x.integer(sendTo, u"InsertOption", r.InsertOption);
  x.integer(sendTo, u"DeleteOriginal", r.DeleteOriginal);

  // 17. Dimension format; the inch format is one character.
  CDefaultContainer* dims = group(view, u"Dimension Format Table");
  x.integer(dims, u"OverrideDimFormat", r.OverrideDimFormat);
  x.integer(dims, u"UnitType", r.UnitType);
  engine::OutputText inchFormat(1, static_cast<char16_t>(static_cast<unsigned char>(r.InchFormatType)));
  x.text(dims, u"InchFormatType", inchFormat);
  if (!x.toTree() && !inchFormat.empty()) r.InchFormatType = static_cast<char>(inchFormat[0]);
  x.integer(dims, u"MMNumDP", r.MMNumDP);
  x.integer(dims, u"InchNumDP", r.InchNumDP);
  x.integer(dims, u"ShowTrailZeros", r.ShowTrailZeros);
  x.integer(dims, u"RoundDimVal", r.RoundDimVal);

  // 19. Grouped output: a copy back empties the group's output list.
  x.integer(grouped, u"GroupedOutputType", r.GroupedOutputType);
  x.integer(grouped, u"RunSave", r.RunSave);
  x.integer(grouped, u"RunSaveAs", r.RunSaveAs);
  if (x.toTree()) {
    for (const char16_t* listKey : {u"OutputList", u"OutputListData"}) {
      if (auto* entries = dynamic_cast<CStringArrayDefault*>(setting(grouped, listKey))) entries->stringList.clear();
      else if (auto* textList = dynamic_cast<CTextDefault*>(setting(grouped, listKey))) textList->valueText.clear();
    }
  }

  // 20. and 21. Intelligent counters and sequencing.
  x.real(counters, u"WithGrainCreaseToolWidth", r.WithGrainCreaseToolWidth);
  x.integer(counters, u"WithGrainCreaseToolMultiPass", r.WithGrainCreaseToolMultiPass);
  x.real(counters, u"CrossGrainCreaseToolWidth", r.CrossGrainCreaseToolWidth);
  x.integer(counters, u"CrossGrainCreaseToolMultiPass", r.CrossGrainCreaseToolMultiPass);
  x.real(counters, u"CreaseEndToolWidth", r.CreaseEndToolWidth);
  x.real(counters, u"WithGrainSlotToolWidth", r.WithGrainSlotToolWidth);
  x.integer(counters, u"WithGrainSlotToolMultiPass", r.WithGrainSlotToolMultiPass);
  x.real(counters, u"CrossGrainSlotToolWidth", r.CrossGrainSlotToolWidth);
  x.integer(counters, u"CrossGrainSlotToolMultiPass", r.CrossGrainSlotToolMultiPass);
  x.real(counters, u"MillingToolWidth", r.MillingToolWidth);
  x.real(counters, u"PosHolesToolWidth", r.PosHolesToolWidth);
  x.integer(counters, u"PosHolesToolDiamAllowed", r.PosHolesToolDiamAllowed);
  x.integer(counters, u"MillingDirection", r.MillingDirection);
  x.real(counters, u"MillingOverlap", r.MillingOverlap);
  for (int i = 0; i <= 10; ++i)
    x.integer(counters, numbered(u"ToolOrderPosition", i).c_str(), r.ToolOrderPosition[i]);
  x.integer(counters, u"CreaseMultiPass", r.CreaseMultiPass);
  x.integer(sequence, u"Resequence", r.Resequence);
  x.integer(sequence, u"Start", r.Start);
  x.integer(sequence, u"Type", r.Type);
  x.integer(sequence, u"JoinOption", r.JoinOption);
  x.real(sequence, u"GapCutThrough", r.GapCutThrough);

  // 22. Menu and visibility.
  x.integer(device, u"VirtKey", r.VirtKey);
  x.integer(device, u"ShortCut", r.ShortCut);
  x.integer(device, u"ShownInOutput", r.ShownInOutput);
  x.integer(device, u"ShownInExport", r.ShownInExport);
  x.integer(device, u"ShownInSend", r.ShownInSend);
  x.integer(device, u"ShownInBatch", r.ShownInBatch);
  x.integer(device, u"ShownInLoomhaven", r.ShownInLoomhaven);
  x.integer(device, u"ShownIn3D", r.ShownIn3D);
  x.integer(device, u"ShownInProjectBOM", r.ShownInProjectBOM);
  x.integer(device, u"ShownInBrowser", r.ShownInBrowser);
  x.integer(device, u"ShownInCanvasBOM", r.ShownInCanvasBOM);
  x.integer(device, u"ShownInQ9", r.ShownInQ9);
  x.integer(device, u"AutoPreview", r.AutoPreview);
  x.integer(device, u"DefLayoutType", r.DefLayoutType);
  x.integer(optimization, u"SoftwareLineStyles", r.SoftwareLineStyles);
  x.integer(view, u"ViewSelection", r.ViewSelection);
  x.integer(view, u"UseSelectionForReports", r.UseSelectionForReports);

  // 23. PDF protection. The passwords are credentials: a fill leaves them
  // empty, and a copy back keeps the stored (encrypted) texts and their
  // flags, which the record never held.
  x.integer(pdf, u"EnableOpenPswd", r.EnableOpenPswd);
  x.integer(pdf, u"EnableSecurityPerms", r.EnableSecurityPerms);
  x.integer(pdf, u"PrintingPermOption", r.PrintingPermOption);
  x.integer(pdf, u"ChangePermOption", r.ChangePermOption);
  x.integer(pdf, u"EnableCopyText", r.EnableCopyText);
  x.integer(pdf, u"EnableTextAccess", r.EnableTextAccess);
  x.integer(pdf, u"ImageCompression", r.ImageCompression);
  x.integer(pdf, u"PDFSaveOption", r.PDFSaveOption);

  // 24. Rubber and labels.
  x.integer(optimization, u"FillRubber", r.FillRubber);
  x.integer(optimization, u"FillRubberColorOption", r.FillRubberColorOption);
  x.integer(optimization, u"ShowRubberElemNum", r.ShowRubberElemNum);
  x.integer(optimization, u"ShowRubberElemNumItalic", r.ShowRubberElemNumItalic);
  x.real(optimization, u"ShowRubberElemNumSize", r.ShowRubberElemNumSize);
  x.integer(optimization, u"ShowBlkGridId", r.ShowBlkGridId);
  x.real(optimization, u"ShowBlkGridIdSize", r.ShowBlkGridIdSize);
  x.integer(optimization, u"CreaseCutbackInfoData", r.CreaseCutbackInfoData);
  x.real(optimization, u"CreaseCutbackInfoSize", r.CreaseCutbackInfoSize);
  x.integer(optimization, u"ZeroLengthLines", r.ZeroLengthLines);
  x.integer(optimization, u"StrippingAreas", r.StrippingAreas);
  x.integer(optimization, u"StationNumbers", r.StationNumbers);
  x.integer(optimization, u"WasteNumbers", r.WasteNumbers);

  if (x.toTree()) {
    if (auto* bridges = dynamic_cast<CIntegerDefault*>(setting(optimization, u"ProcBridgeOpt")))
      bridges->valueWord = static_cast<std::uint32_t>(-1);
    return;
  }

  // What a fill makes of the copied values.
  r.OptimizeOption = std::min(r.OptimizeOption, 1);
  if (r.OutputType == 2) r.OptimizeOption = 0;
  if (auto* bridges = dynamic_cast<CNumDefault*>(setting(optimization, u"ProcBridgeOpt")))
    if (bridges->GetFloat() > 0.0f) r.ProcSpRuleOpt = 2;
  if (r.UsePlotterFont == 0) r.UsePlotterFont = 3;
  if (r.sample.SampleUsePlotterFont == 0) r.sample.SampleUsePlotterFont = 3;
  engine::splitCamDriverName(r.device.CamDriverName, r.device.CamDriverOptions);
  if (r.LayerSelSet >= 10 && r.LayerSelSet <= 12) {
    r.UserLayerList.push_back(u"____USER_DEFINED_" + number(r.LayerSelSet - 9) + u"____");
    r.LayerSelSet = 14;
  }
  if (r.GroupedOutputType == -1) r.GroupedOutputType = r.UseEmail != 0 ? 1 : 0;
  r.OpenPassword.clear();
  r.Password.clear();
  r.IPCClientSecret.clear();
  r.runTimeFloat = 0.0f;
  r.isOutputType8 = r.OutputType == 8 ? 1 : 0;
}

std::string COutputsTableItem::GetNodeJson() {
  OutputParamRecord record;
  ExchangeOutputRecord(record, 0);
  Json info = Json::object();
  info["outputType"] = record.OutputType;
  auto extension = [](const engine::OutputFileInfoBlock& file) { return platform::wstringToUtf8(file.DescribedExtension()); };
  if (record.OutputType == 1) {
    info["makeSampleFileExtension"] = extension(record.makeSampleFile);
    info["printSampleFileExtension"] = extension(record.printSampleFile);
    info["makeCounterFileExtension"] = extension(record.counterFile);
    info["partialCutsFileExtension"] = extension(record.partialCutsFile);
  } else {
    info["outputFileExtension"] = extension(record.counterFile);
  }
  Json node = Json::object();
  node["nodeType"] = "CAD:CADOutput";
  node["properties"]["outputInfo"] = std::move(info);
  return node.dump(4);
}

}  // namespace defaults
