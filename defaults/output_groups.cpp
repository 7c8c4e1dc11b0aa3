/*
 * Builds the settings groups that describe an output, from device and files to sample making and
 * export formats. Almost all of the work happens in constructors: each sets the group's label id
 * and appends typed rows with their built-in values, and some append whole groups as rows. Rows
 * are reached by position as well as by key, as COutputFiles::FileInfo shows, so the order of the
 * calls is part of each group's layout. A row inserted in the middle shifts every later one, and
 * any row enum or index that counts them must move with it.
 */
#include "defaults/output_groups.h"

#include <string>

#include "defaults/dimension_format_defaults.h"

namespace defaults {

namespace {

constexpr std::int32_t kLabel = 22614;  // "Default"

// The settings of the groups below are built through these, so that every
// one gets the group as parent, no legacy name and the label "Default".
void text(CDefaultContainer& group, const char16_t* key, const char16_t* value = u"") {
  group.Add<CTextDefault>(key, WText(value), std::string{}, kLabel);
}
void integer(CDefaultContainer& group, const char16_t* key, std::int32_t value) {
  group.Add<CIntegerDefault>(key, value, std::string{}, kLabel);
}
void flag(CDefaultContainer& group, const char16_t* key, bool value) {
  group.Add<CBooleanDefault>(key, value, std::string{}, kLabel);
}
void factor(CDefaultContainer& group, const char16_t* key, float value) {
  group.Add<CFloatDefault>(key, value, std::string{}, kLabel);
}
// Takes a float as factor does but adds a row of another class. The choice matters to readers that
// cast a row to its class, so a setting should not be moved from one helper to the other without
// its readers.
void length(CDefaultContainer& group, const char16_t* key, float value) {
  group.Add<CLengthDefault>(key, value, std::string{}, kLabel);
}

// A key followed by a number in decimal ("LineType16").
WText numberedKey(const char16_t* name, int n) {
  // to_string yields plain ASCII digits, so widening each char to char16_t keeps its value. There
  // is no padding: 1 gives "InfoType1", not "InfoType01".
  const std::string digits = std::to_string(n);
  return WText(name) + WText(digits.begin(), digits.end());
}

}  // namespace

COutputDevice::COutputDevice(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputDevice;
  integer(*this, u"OutputType", 0);
  flag(*this, u"SeparatePartialCuts", false);
  integer(*this, u"WindowsDriver", 0);
  text(*this, u"PrinterName");
  text(*this, u"DeviceName");
  integer(*this, u"DeviceType", 1);
  text(*this, u"TuneFile");
  // This row type has no helper, so the empty legacy name and the label are spelled out.
  Add<CTransTextDefault>(u"CamTuneFileDesc", WText(), std::string{}, kLabel);
  text(*this, u"CamDriverName");
  integer(*this, u"PaperOrientation", 0);
  integer(*this, u"NumCopies", 1);
  integer(*this, u"SpecifyScale", 0);
  factor(*this, u"Scale", 1.0f);
  flag(*this, u"UseStretch", false);
  factor(*this, u"YScale", 1.0f);
  text(*this, u"CamDriverOptions");
  flag(*this, u"ShowCmdForDebug", false);
  flag(*this, u"UseOutputCmdFile", false);
  text(*this, u"OutputCmdFile");
  flag(*this, u"ShownInOutput", true);
  // Nine flags in consecutive rows, all off; of the "ShownIn" rows only "ShownInOutput" above
  // starts on. The literals differ in length but decay to pointers, which lets one loop take them.
  // A new name belongs where its row is expected, not simply at the end of the list.
  for (const char16_t* list : {u"ShownInExport", u"ShownInSend", u"ShownInBatch", u"ShownInLoomhaven", u"ShownIn3D",
                               u"ShownInProjectBOM", u"ShownInBrowser", u"ShownInCanvasBOM", u"ShownInQ9"})
    flag(*this, list, false);
  integer(*this, u"BitmapFormat", 0);
  flag(*this, u"BitmapRemoveWhiteSpace", true);
  integer(*this, u"BitmapJPEGQuality", 70);
  integer(*this, u"BitmapBorder", 3);
  integer(*this, u"BitmapSizeX", 100);
  integer(*this, u"BitmapSizeY", 100);
  integer(*this, u"HighGraphics", 15000000);
  text(*this, u"OutputLayerName");
  flag(*this, u"AutoOverwriteLayer", true);
  text(*this, u"BitmapName");
  integer(*this, u"VirtKey", 0);
  integer(*this, u"ShortCut", 0);
  flag(*this, u"AutoPreview", false);
  integer(*this, u"DefLayoutType", 0);
  text(*this, u"UNCDataSetName");
  text(*this, u"InfoFilterScaleExpr");
  text(*this, u"InfoFilterYScaleExpr");
}

// outputFilePath builds a path from the first two rows. While both are empty it falls back to the
// caller's folder and adds no extension, so the name "box" in "C:\out" gives "C:\out\box". The
// other rows play no part in that path.
COutputFileInfo::COutputFileInfo(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputFileInfo;
  text(*this, u"Extension");
  text(*this, u"Directory");
  flag(*this, u"FixedFileName", false);
  flag(*this, u"FromCmdFile", false);
  flag(*this, u"DirFromCmdFile", false);
  integer(*this, u"ProjectFolderOption", 0);
  text(*this, u"ProjectFolderName");
  flag(*this, u"ProjectFolderUseLibFnctn", false);
  integer(*this, u"VersionCommentOption", 0);
  text(*this, u"VersionComment");
  flag(*this, u"VersionCommentUseLibFnctn", false);
}

COutputFiles::COutputFiles(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputFiles;
  integer(*this, u"DestinationType", 1);
  flag(*this, u"OutputToFile", false);
  flag(*this, u"MakeDOSCompatible", false);
  integer(*this, u"StripOption", 0);
  flag(*this, u"AutoOverwrite", false);
  flag(*this, u"SkipSaveAsDlg", false);
  flag(*this, u"SkipOutputDlg", false);
  // Three groups of one class, told apart by their keys. They follow seven settings, so they stand
  // at positions 7, 8 and 9, and FileInfo depends on the Row values agreeing with that.
  Add<COutputFileInfo>(WText(u"Counter"));
  Add<COutputFileInfo>(WText(u"PartialCuts"));
  Add<COutputFileInfo>(WText(u"MakeSample"));
  flag(*this, u"PromptForProjectDoc", true);
  flag(*this, u"FixedProjectName", false);
  flag(*this, u"ProjectNameUseLibFnction", false);
  text(*this, u"ProjectName");
  flag(*this, u"AutoCreateProject", true);
  flag(*this, u"FixedProjectTemplate", false);
  flag(*this, u"ProjectTemplateUseLibFnction", false);
  text(*this, u"ProjectTemplate");
}

// The row must be one of the three file groups: casting to a reference throws std::bad_cast for
// any other type instead of answering null. Although the method is const, the group it answers can
// be changed, because constness does not pass through the owning pointer.
COutputFileInfo& COutputFiles::FileInfo(Row row) const { return dynamic_cast<COutputFileInfo&>(*children[row]); }

COutputPaperSize::COutputPaperSize(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputPaperSize;
  // Height comes before Width here, while CBitmapOptionsDef and CMovieOptionsDef put the width
  // first. Code that reads by position cannot carry an index from one to the other.
  for (const char16_t* row : {u"Height", u"Width", u"StartX", u"StartY"}) length(*this, row, 0.0f);
}

COutputMargins::COutputMargins(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputMargins;
  for (const char16_t* row : {u"Left", u"Right", u"Top", u"Bottom"}) length(*this, row, 0.0f);
}

COutputWindowsDriverPos::COutputWindowsDriverPos(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrWindowsDriverPos;
  // The same four keys as in COutputMargins, kept apart by standing in a group of their own. They
  // start at 0.5 where the plain margins start at 0.
  for (const char16_t* row : {u"Left", u"Right", u"Top", u"Bottom"}) length(*this, row, 0.5f);
  length(*this, u"StartX", 0.0f);
  length(*this, u"StartY", 0.0f);
}

namespace {

// The paper, margins and driver margins groups, then the placing settings
// of a position group.
void addPlacing(CDefaultContainer& group, std::int32_t printSide) {
  // Each of these types stands once in the group, so no key is needed to tell them apart. They
  // take positions 0 to 2 and the settings run on from 3, which puts "PrintSide" at 8.
  group.Add<COutputPaperSize>(WText());
  group.Add<COutputMargins>(WText());
  group.Add<COutputWindowsDriverPos>(WText());
  integer(group, u"PrintRotation", 0);
  integer(group, u"PrintMirror", 0);
  integer(group, u"PrintPosition", 0);
  // The offsets are plain float rows, unlike "StartX" and "StartY" in the nested paper group,
  // which are length rows.
  factor(group, u"OffsetX", 0.0f);
  factor(group, u"OffsetY", 0.0f);
  integer(group, u"PrintSide", printSide);
  factor(group, u"FPos_XOff", 0.0f);
  factor(group, u"FPos_YOff", 0.0f);
  integer(group, u"FPos_Just", 1);
  integer(group, u"FPos_Type", 2);
}

}  // namespace

COutputPosition::COutputPosition(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputPosition;
  // COutputPrintSamplePosition is built by the same function and differs in its rows only by
  // starting "PrintSide" at 2 instead of 0. A row added to addPlacing therefore appears in both
  // groups, at the same position.
  addPlacing(*this, 0);
}

// Repeats several device settings of COutputDevice under the same keys and with the same starting
// values, but as separate rows in another order: "DeviceName" is row 2 here and row 4 there. Match
// the two groups by key, not by index.
COutputPrintSample::COutputPrintSample(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputPrintSample;
  flag(*this, u"OutputToFile", false);
  Add<COutputFileInfo>(WText(u"PrintSample"));
  text(*this, u"DeviceName");
  integer(*this, u"DeviceType", 1);
  text(*this, u"DriverName");
  integer(*this, u"PlotCommand", 0);
  flag(*this, u"DriverFound", false);
  text(*this, u"TuneFile");
  Add<CTransTextDefault>(u"CamTuneFileDesc", WText(), std::string{}, kLabel);
  Add<COutputMargins>(WText());
  integer(*this, u"WindowsDriver", 0);
  text(*this, u"PrinterName");
  integer(*this, u"PaperOrientation", 0);
  integer(*this, u"NumCopies", 1);
  text(*this, u"CamDriverOptions");
}

COutputPrintSamplePosition::COutputPrintSamplePosition(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrOutputPrintSamplePosition;
  addPlacing(*this, 2);
}

COutputGroupData::COutputGroupData(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputGroupData;
  Add<CStringArrayDefault>(u"OutputList", kLabel);
  Add<CStringArrayDefault>(u"OutputListData", kLabel);
  flag(*this, u"RunSave", false);
  flag(*this, u"RunSaveAs", false);
  // Starts at -1 where "OutputType" of COutputDevice starts at 0, so an untouched group can be
  // told from one that holds type 0.
  integer(*this, u"GroupedOutputType", -1);
}

// "UseOutputCmdFile" and "OutputCmdFile" also exist in COutputDevice. These are rows of their own,
// and changing one pair leaves the other as it was.
CAdvacedOutputData::CAdvacedOutputData(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrAdvancedOutputData;
  flag(*this, u"UseOutputCmdFile", false);
  text(*this, u"OutputCmdFile");
  text(*this, u"OutputCmdFileParams");
  flag(*this, u"UseOutputPPCmdFile", false);
  text(*this, u"OutputPPCmdFile");
  flag(*this, u"UsePromptingReport", false);
  text(*this, u"PromptingReportName");
  text(*this, u"RTDatSet");
  flag(*this, u"LaunchExeOption", false);
  text(*this, u"ExeToLaunch");
  // The one flag of this group that starts on; "LaunchExeOption" itself starts off.
  flag(*this, u"ExeBlockOption", true);
  integer(*this, u"ExeInputParamOption", 0);
  flag(*this, u"ExeOutputParamOption", false);
  text(*this, u"ExeAddParamFormula");
}

COutputOptimization::COutputOptimization(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputOptimization;
  integer(*this, u"OptimizeOption", 0);
  integer(*this, u"ProcSpRuleOpt", 0);
  integer(*this, u"ProcBridgeOpt", 0);
  flag(*this, u"EnableSubroutinedOutput", true);
  // The same key in COutputSampleLineTypes starts at 1, so the two defaults must not be merged.
  integer(*this, u"UsePlotterFont", 3);
  text(*this, u"LaserTuningEntry");
  // The only row of this class among the groups built here, hence no helper for it.
  Add<CRegKeyDefault>(u"LaserTuningKey", WText(), std::string{}, kLabel);
  flag(*this, u"IgnoreDieSplits", false);
  text(*this, u"NickStyle");
  flag(*this, u"NickGaps", false);
  length(*this, u"UnderCutAtDieSplitsLen", 0.0f);
  length(*this, u"UnderCutAtCreaseEndsLen", 0.0f);
  // Of the three undercut lengths only this minimum starts above zero.
  length(*this, u"MinUnderCutLen", 12.7f);
  flag(*this, u"SoftwareLineStyles", false);
  flag(*this, u"FillRubber", true);
  integer(*this, u"FillRubberColorOption", 0);
  flag(*this, u"ShowRubberElemNum", false);
  flag(*this, u"ShowRubberElemNumItalic", true);
  // The three "Size" settings of this group are plain float rows, while the undercut settings
  // above are length rows.
  factor(*this, u"ShowRubberElemNumSize", 48.0f);
  flag(*this, u"ShowBlkGridId", false);
  factor(*this, u"ShowBlkGridIdSize", 200.0f);
  integer(*this, u"CreaseCutbackInfoData", 0);
  factor(*this, u"CreaseCutbackInfoSize", 200.0f);
  integer(*this, u"ZeroLengthLines", 0);
  flag(*this, u"StrippingAreas", false);
  flag(*this, u"StationNumbers", true);
  flag(*this, u"WasteNumbers", true);
}

COutputInformationFilter::COutputInformationFilter(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrOutputInformationFilter;
  // The temporary key lives until the end of the full expression, so the pointer from c_str stays
  // valid for the whole call.
  for (int i = 1; i <= 11; ++i) flag(*this, numberedKey(u"InfoType", i).c_str(), true);
  // Numbers 12 and 13 have no row, so positions and numbers drift apart after 11. With the eleven
  // "InfoType" rows in front, "DesignLayer11" is row 21, "DesignLayer14" is row 22 and
  // "DesignLayer25" is row 33.
  for (int i = 1; i <= 25; ++i)
    if (i != 12 && i != 13) flag(*this, numberedKey(u"DesignLayer", i).c_str(), true);
  // The three loops add 11 + 23 + 8 = 42 flags, all on, which makes "TrevalnixFormat" row 42.
  for (int i = 1; i <= 8; ++i) flag(*this, numberedKey(u"ManuLayer", i).c_str(), true);
  integer(*this, u"TrevalnixFormat", 0);
  flag(*this, u"EmbedDepFiles", false);
}

CSequenceData::CSequenceData(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrSequenceData;
  flag(*this, u"Resequence", true);
  integer(*this, u"Start", 1);
  integer(*this, u"Type", 1);
  flag(*this, u"JoinOption", false);
  // A plain float row, although "CutOvercrease" in COutputSampleSequencing starts at the same 12.7
  // as a length row.
  factor(*this, u"GapCutThrough", 12.7f);
}

COutputView::COutputView(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputView;
  text(*this, u"PrintStyle");
  integer(*this, u"LayerSelSet", 0);
  Add<CStringArrayDefault>(u"UserLayerList", kLabel);
  Add<CStringArrayDefault>(u"MfgPredLayerList", kLabel);
  integer(*this, u"RotDieViewLevel", 0);
  flag(*this, u"AutoAdjustText", false);
  factor(*this, u"MinTextSize", 0.0f);
  factor(*this, u"MaxTextSize", 0.0f);
  flag(*this, u"RemoveExtLines", false);
  flag(*this, u"GenLeaderHoles", false);
  flag(*this, u"NoHolesInCorners", false);
  flag(*this, u"AdjustLeaderHolesOnBridges", false);
  // The other four leader hole lengths do not follow directly: "RuleLabels" and "FullBoardDepth"
  // stand in between.
  length(*this, u"LeaderHoleAllowReduction", 0.396875f);
  flag(*this, u"RuleLabels", false);
  length(*this, u"FullBoardDepth", 25.4f);
  length(*this, u"LeaderHoleNoHoleLen", 6.35f);
  length(*this, u"LeaderHoleLeadInLen", 3.175f);
  length(*this, u"LeaderHoleOneHoleLen", 9.525f);
  length(*this, u"LeaderHoleLongSawLen", 127.0f);
  integer(*this, u"ViewSelection", 2);
  flag(*this, u"UseSelectionForReports", false);
  // Nested as the last row, with its own nine rows and built-in values. GetDimensionFormatRecord
  // takes the group by its class, so a reader has to cast this row back to
  // CDimensionFormatDefaults first.
  Add<CDimensionFormatDefaults>(WText());
}

COutputTilingInfo::COutputTilingInfo(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputTilingInfo;
  length(*this, u"RegMarkSize", 25.4f);
  length(*this, u"TileOverlap", 0.0f);
  length(*this, u"RegHoleSize", 6.35f);
  length(*this, u"RegMarkOffset", 0.0f);
  integer(*this, u"UsingSampleCounter", 1);
  // Passes a starting text; the calls without a third argument get the helper's empty default.
  text(*this, u"TileFileExtString", u"_");
  integer(*this, u"TileFileExtGenOption", 0);
  flag(*this, u"SkipEmptyTiles", false);
  flag(*this, u"PauseBetweenTiles", false);
  flag(*this, u"AllTilesOneFile", false);
}

COutputSendTo::COutputSendTo(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputSendTo;
  flag(*this, u"UseEmail", false);
  flag(*this, u"PromptForMessage", false);
  integer(*this, u"InsertOption", 0);
  // Starts on even though "UseEmail" starts off, so this flag alone does not show that sending is
  // wanted.
  flag(*this, u"DeleteOriginal", true);
  text(*this, u"ToRecipient");
  text(*this, u"CcRecipient");
  text(*this, u"Subject");
}

COutputSampleLineTypes::COutputSampleLineTypes(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrOutputSampleLineTypes;
  // Indexed by the number in the key: "LineType5" starts at 2, "LineType7" at 1 and "LineType26"
  // at 4. The bound 27 stands both here and in the loop. Raising it without adding codes would
  // fill the new elements with 0 and raise no error.
  constexpr std::int32_t codes[27] = {9, 9, 10, 10, 10, 2, 10, 1, 3, 9, 9, 4, 4, 4, 11, 12, 1, 10, 10, 9, 9, 9, 10, 10, 10, 10, 4};
  // These rows come first and count from 0, so "LineType" n is also row n, and "UsePlotterFont"
  // follows as row 27.
  for (int n = 0; n < 27; ++n) integer(*this, numberedKey(u"LineType", n).c_str(), codes[n]);
  integer(*this, u"UsePlotterFont", 1);
  length(*this, u"PerfCutBack", 0.0f);
  // Ten lengths in five pairs, the cut length first and its gap or crease length next. All of them
  // start at 6, so a pair that needs another value has to leave this loop without changing its
  // position.
  for (const char16_t* row : {u"GPerfCutLen", u"GPerfGapLen", u"GCCCutLen", u"GCCCreaseLen", u"GGlueAssistCutLen",
                              u"GGlueAssistGapLen", u"GPerfInChannelCutLen", u"GPerfInChannelGapLen",
                              u"GPartCutCreaseCutLen", u"GPartCutCreaseGapLen"})
    length(*this, row, 6.0f);
  flag(*this, u"MakeNicks", false);
  length(*this, u"AdjustOverCut", 2.38125f);
  factor(*this, u"Caliper", 0.6f);
  flag(*this, u"CutStrippingRules", true);
  length(*this, u"DrillDiam", 0.0f);
}

COutputSampleSequencing::COutputSampleSequencing(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrOutputSampleSequencing;
  // An integer row, whereas "OvercutMethod" below is a flag despite the similar name.
  integer(*this, u"RoundSlotMethod", 1);
  length(*this, u"TearDist", 8.001f);
  // An angle, so a plain float row next to the length row "TearDist".
  factor(*this, u"TearAngle", 60.0f);
  flag(*this, u"OvercutMethod", true);
  flag(*this, u"SplitLines", false);
  length(*this, u"CutOvercrease", 12.7f);
  length(*this, u"GapOvercrease", 3.0f);
  flag(*this, u"RoundCorners", false);
  length(*this, u"Radius", 1.5875f);
  length(*this, u"MinLength", 50.8f);
  length(*this, u"GapFuzz", 0.254f);
  length(*this, u"SlotParam", 1.27f);
  length(*this, u"TangTol", 127.0f);
}

COutputSampleCreases::COutputSampleCreases(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputSampleCreases;
  length(*this, u"CreaseCutBack", 2.0f);
  integer(*this, u"DoublePass", 0);
  integer(*this, u"noDoubleLines", 0);
  // The settings ending in "On" are integer rows here, not flags. A reader in the manner of
  // boolAt, which casts to CBooleanDefault, would not get their value; they need an integer
  // reader.
  integer(*this, u"FixedOffsetOn", 0);
  length(*this, u"FixedOffset", 0.0f);
  integer(*this, u"MultOfCalOn", 0);
  factor(*this, u"MultOfCal", 0.0f);
  integer(*this, u"PointageOn", 0);
  length(*this, u"Pointage", 0.7112f);
  length(*this, u"Pointage2", 0.7112f);
  integer(*this, u"RevDoublePass", 0);
  integer(*this, u"SecondCrease", 0);
  integer(*this, u"SecondThickCrease", 0);
}

COutputSampleCounter::COutputSampleCounter(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputSampleCounter;
  // Three sets of the same twelve settings; the first has no suffix, so suffix "1" marks the
  // second set. Setting m of set s is row 12 * s + m: "CounterCutBack" is row 7 and
  // "CounterCutBack1" is row 19. A setting added inside the loop moves the later sets as well.
  for (const char16_t* suffix : {u"", u"1", u"2"}) {
    // Captures suffix by reference, which is sound because the lambda is used only within the same
    // pass of the loop.
    auto named = [&](const char16_t* name) { return WText(name) + suffix; };
    integer(*this, named(u"CreaseType").c_str(), 0);
    factor(*this, named(u"GrainPFactor").c_str(), 1.0f);
    factor(*this, named(u"GrainCALFactor").c_str(), 2.0f);
    length(*this, named(u"GrainWidth").c_str(), 0.0f);
    factor(*this, named(u"CrossGrainPFactor").c_str(), 1.0f);
    factor(*this, named(u"CrossGrainCALFactor").c_str(), 2.0f);
    length(*this, named(u"CrossGrainWidth").c_str(), 0.1016f);
    length(*this, named(u"CounterCutBack").c_str(), 1.016f);
    factor(*this, named(u"ChannelAngle").c_str(), 50.0f);
    length(*this, named(u"RouterWidth").c_str(), 1.27f);
    integer(*this, named(u"SecondRouter").c_str(), 0);
    length(*this, named(u"SecondRouterWidth").c_str(), 1.3716f);
  }
  // Added once, after the 3 * 12 = 36 rows of the loop, so it is row 36 and applies to no single
  // set.
  factor(*this, u"GrainAngleTol", 15.0f);
}

COutputSampleData::COutputSampleData(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputSampleData;
  // This group has no settings of its own. Its four sub-groups take positions 0 to 3 in the order
  // added.
  Add<COutputSampleLineTypes>(WText());
  Add<COutputSampleSequencing>(WText());
  Add<COutputSampleCreases>(WText());
  Add<COutputSampleCounter>(WText());
}

COutputRubberSheetData::COutputRubberSheetData(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrOutputRubberSheetData;
  // Both separators start as "_", the same text as "TileFileExtString" in COutputTilingInfo, but
  // each is stored on its own.
  text(*this, u"TileCodeSepString", u"_");
  text(*this, u"TileCodeIndexSepString", u"_");
  integer(*this, u"TileCodeIndexOption", 0);
}

CIntelligentCountersOutputData::CIntelligentCountersOutputData(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrIntelligentCounters;
  // Crease and slot tools start from the same figures: 1.73 with a single pass along the grain,
  // 1.83 with several passes across it. They are separate rows, so a changed default for one has
  // to be repeated for the other if they are to stay equal.
  length(*this, u"WithGrainCreaseToolWidth", 1.73f);
  flag(*this, u"WithGrainCreaseToolMultiPass", false);
  length(*this, u"CrossGrainCreaseToolWidth", 1.83f);
  flag(*this, u"CrossGrainCreaseToolMultiPass", true);
  length(*this, u"CreaseEndToolWidth", 1.27f);
  length(*this, u"WithGrainSlotToolWidth", 1.73f);
  flag(*this, u"WithGrainSlotToolMultiPass", false);
  length(*this, u"CrossGrainSlotToolWidth", 1.83f);
  flag(*this, u"CrossGrainSlotToolMultiPass", true);
  length(*this, u"MillingToolWidth", 1.27f);
  length(*this, u"PosHolesToolWidth", 1.27f);
  flag(*this, u"PosHolesToolDiamAllowed", true);
  integer(*this, u"MillingDirection", 0);
  length(*this, u"MillingOverlap", 0.1f);
  // Eleven rows, each starting at its own number, so the starting order is the identity:
  // "ToolOrderPosition4" holds 4. Fourteen settings come before them, which puts position n at row
  // 14 + n and "CreaseMultiPass" at row 25.
  for (int n = 0; n <= 10; ++n) integer(*this, numberedKey(u"ToolOrderPosition", n).c_str(), n);
  flag(*this, u"CreaseMultiPass", false);
}

CDefBOMOptions::CDefBOMOptions(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrDefBOMOptions;
  integer(*this, u"DriverType", 0);
  text(*this, u"BOMReportTypes");
  Add<CStringArrayDefault>(u"BOMReports", kLabel);
  text(*this, u"XMLTemplateName");
  flag(*this, u"XMLAddDesData", true);
  flag(*this, u"AutoSavePromptingInfo", false);
  // The prefix "m_" is part of the key. Tidying it away would stop the row from matching values
  // stored under the present key.
  flag(*this, u"m_ShowProjectInfoDlg", false);
}

COutputForms::COutputForms(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputForms;
  flag(*this, u"UseForm", false);
  text(*this, u"Name");
  flag(*this, u"UseU3D", false);
  flag(*this, u"UseBlkGridPages", false);
}

COutputHLDLink::COutputHLDLink(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrOutputHLDLink;
  flag(*this, u"AutoOpenHLDGui", false);
  // This key is also the beginning of "PickHLDMaterialFilePath" below, so a lookup has to compare
  // whole keys, not prefixes.
  flag(*this, u"PickHLDMaterialFile", false);
  integer(*this, u"HLDSourceOption", 0);
  text(*this, u"PickHLDMaterialFilePath");
  text(*this, u"IPCSystemName");
  flag(*this, u"IPCUseHLDHUB", false);
  text(*this, u"IPCClientID");
  text(*this, u"IPCClientSecret");
}

// Two password texts, each with flags of its own, in different order: "OpenEncrypted" comes right
// after "OpenPassword", while "Encrypted" comes before "Password". An index offset that fits one
// set does not fit the other.
CPDFOptions::CPDFOptions(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrPDFOptions;
  flag(*this, u"EnableOpenPswd", false);
  text(*this, u"OpenPassword");
  flag(*this, u"OpenEncrypted", false);
  flag(*this, u"EnableSecurityPerms", false);
  integer(*this, u"PrintingPermOption", 0);
  integer(*this, u"ChangePermOption", 0);
  flag(*this, u"EnableCopyText", false);
  flag(*this, u"EnableTextAccess", false);
  flag(*this, u"Encrypted", false);
  text(*this, u"Password");
  integer(*this, u"ImageCompression", 0);
  flag(*this, u"PDFSaveOption", false);
}

CBitmapOptionsDef::CBitmapOptionsDef(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrBitmapOptions;
  integer(*this, u"BitmapType", 0);
  integer(*this, u"BitmapWidth", 1000);
  integer(*this, u"BitmapHeight", 1000);
  // Starts at 0, while the "BitmapBorder" of COutputDevice starts at 3. The JPEG quality differs
  // too, 80 here and 70 there, so neither group can stand in for the other's defaults.
  integer(*this, u"BitmapBorder", 0);
  flag(*this, u"ShrinkOption", false);
  integer(*this, u"JPEGQuality", 80);
}

CAnimationOptionsDef::CAnimationOptionsDef(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrAnimationOptions;
  integer(*this, u"ExportType", 0);
  integer(*this, u"NumImageOption", 0);
  integer(*this, u"NumImages", 0);
  factor(*this, u"ImageInterval", 1.0f);
  flag(*this, u"ScaleToFitEveryFrame", true);
  // The backdrop choice is spread over several flags instead of one integer row, and only this one
  // starts on.
  flag(*this, u"BackdropNone", true);
  flag(*this, u"BackdropUseFrameTitles", false);
  flag(*this, u"BackdropSpecifyTitles", false);
  text(*this, u"BackdropTitle");
  text(*this, u"BackdropTitleFont", u"Arial");
  integer(*this, u"BackdropTitleFontSize", 26);
  flag(*this, u"BackdropUseTemplate", false);
  text(*this, u"BackdropTemplateFile");
  length(*this, u"ImageWidth", 249.0f);
  length(*this, u"ImageHeight", 170.0f);
  length(*this, u"ImageHorOffset", 0.0f);
  length(*this, u"ImageVerOffset", 20.0f);
  // An integer row that holds a character code: '_' is 95 in ASCII. "TileFileExtString" keeps its
  // separator as a text instead, so the two need different readers.
  integer(*this, u"BMFrameSepChar", '_');
  integer(*this, u"BMFrameExtOption", 0);
  flag(*this, u"PPAutoSlide", false);
  integer(*this, u"PPSlideDelay", 0);
  flag(*this, u"WordInsPageBreaks", true);
  length(*this, u"PDFPageWidth", 215.9f);
  length(*this, u"PDFPageHeight", 279.4f);
}

namespace {

// A four-character code with its first character in the high byte.
constexpr std::int32_t highFirstCode(const char (&c)[5]) {
  // Going through uint8_t first keeps a character above 0x7F from being sign-extended over its
  // neighbours, and shifting as uint32_t keeps the top byte out of signed overflow. "jpeg" gives
  // 0x6A706567. The parameter is an array of five chars, so a literal must have exactly four
  // characters and its terminating zero.
  return static_cast<std::int32_t>((std::uint32_t(std::uint8_t(c[0])) << 24) |
                                   (std::uint32_t(std::uint8_t(c[1])) << 16) |
                                   (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3])));
}

}  // namespace

// Answers a constant and asks nothing of the system, so "AVICodec" starts at 0 on every machine.
std::int32_t GetDefaultVideoCompressor() { return 0; }

CMovieOptionsDef::CMovieOptionsDef(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrMovieOptions;
  integer(*this, u"Type", 0);
  integer(*this, u"QTQuality", 512);
  integer(*this, u"QTCodec", highFirstCode("jpeg"));
  integer(*this, u"AVIQuality", 7500);
  integer(*this, u"AVICodec", GetDefaultVideoCompressor());
  integer(*this, u"Fps", 15);
  integer(*this, u"DimensionType", -1);
  // Width and height are integer rows here, while "ImageWidth" and "ImageHeight" of
  // CAnimationOptionsDef are length rows.
  integer(*this, u"Width", 640);
  integer(*this, u"Height", 480);
  integer(*this, u"DoFit", 0);
  integer(*this, u"PreviewType", 0);
  integer(*this, u"PreviewDuration", 1);
  integer(*this, u"Bitrate", 0);
}

C2DU3DOptions::C2DU3DOptions(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrU3DOptions;
  flag(*this, u"UseViewSettings", false);
  flag(*this, u"UseWorkspaceBackground", true);
  integer(*this, u"CompressQuality", 80);
  // COutputDevice uses the same key with a start of 15000000, against 1 here and in the two groups
  // below, so a value cannot be carried over by key alone.
  integer(*this, u"HighGraphics", 1);
  integer(*this, u"CompressImageOption", 1);
  // One colour in three integer rows; 255 in each gives white.
  for (const char16_t* channel : {u"BackgroundRed", u"BackgroundGreen", u"BackgroundBlue"}) integer(*this, channel, 255);
  flag(*this, u"IncludeAnimations", true);
}

CColladaOptionsDef::CColladaOptionsDef(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrColladaOptions;
  // Starts on here but off in C2DU3DOptions and CGltfOptionsDef.
  flag(*this, u"UseViewSettings", true);
  integer(*this, u"HighGraphics", 1);
  integer(*this, u"SaveType", 1);
  integer(*this, u"BitmapType", 0);
  integer(*this, u"JPEGQuality", 80);
  flag(*this, u"SingleBody", false);
}

CGltfOptionsDef::CGltfOptionsDef(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrGltfOptions;
  flag(*this, u"UseViewSettings", false);
  // Row 1 here and in CColladaOptionsDef, but row 3 in C2DU3DOptions, so the three export groups
  // share keys and not a layout.
  integer(*this, u"HighGraphics", 1);
  flag(*this, u"IncludeAnimations", true);
  integer(*this, u"ExportOption", 1);
  integer(*this, u"BrightenOption", 0);
  flag(*this, u"RotateMatchView", false);
  integer(*this, u"ImageOption", 0);
}

}  // namespace defaults
