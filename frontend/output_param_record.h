#pragma once
// The flat record of one output definition: the device that receives the
// output, its files, forms, view and layer choices, the print sample and its
// device, optimisation and labelling switches, tiling, the sample-making
// (counter and crease) tool data, information filters, e-mail sending,
// dimension formatting, PDF protection and bill-of-materials options.
//
// A record lives for one operation of its user: it is constructed with the
// defaults below, filled from an output item of the defaults tree (the
// exchange of the outputs table item), read and destroyed. It is never
// copied or stored. Fields are named after the setting they exchange with;
// lengths are millimetres. The field order and widths are those of the
// engine's own record, reserved words included.
//
// The PDF passwords and the link's client secret are credentials: a filled
// record always holds them empty.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using OutputText = std::u16string;
using OutputTextList = std::vector<std::u16string>;

// The device and its placing; the record holds one for the main device and
// one for the print-sample device.
struct OutputDeviceBlock {
  std::int32_t WindowsDriver = 0;
  OutputText PrinterName;
  std::int32_t OutputToFile = 0;
  std::int32_t PaperOrientation = 0;
  std::int32_t NumCopies = 1;
  OutputText CamTuneFileDesc;
  OutputText TuneFile;
  OutputText CamDriverName;
  OutputText DeviceName;
  std::int32_t DeviceType = 1;
  OutputText CamDriverOptions;
  float PaperWidth = 215.9f;
  float PaperHeight = 279.4f;
  float MarginLeft = 0.0f;
  float MarginRight = 0.0f;
  float MarginTop = 0.0f;
  float MarginBottom = 0.0f;
  float PaperStartX = 0.0f;
  float PaperStartY = 0.0f;
  std::array<float, 2> reserved{};
  float DriverPosLeft = 0.5f;
  float DriverPosRight = 0.5f;
  float DriverPosTop = 0.5f;
  float DriverPosBottom = 0.5f;
  float DriverPosStartX = 0.0f;
  float DriverPosStartY = 0.0f;
  std::int32_t BitmapFormat = 0;
  std::int32_t BitmapRemoveWhiteSpace = 1;
  std::int32_t BitmapJPEGQuality = 80;
  float BitmapSizeX = 100.0f;
  float BitmapSizeY = 100.0f;
  std::int32_t BitmapBorder = 3;
  std::int32_t HighGraphics = 15000000;
  OutputText OutputLayerName;
  std::int32_t AutoOverwriteLayer = 1;
  float OffsetX = 0.0f;
  float OffsetY = 0.0f;
  std::int32_t PrintRotation = 0;
  std::int32_t PrintMirror = 0;
  std::int32_t PrintPosition = 4;
  std::int32_t PrintSide = 2;
  std::int32_t FPos_Just = 4;
  std::int32_t FPos_Type = -1;
  float FPos_XOff = 0.0f;
  float FPos_YOff = 0.0f;
};

// One output file.
struct OutputFileInfoBlock {
  OutputText Extension;
  OutputText Directory;
  std::int32_t DirFromCmdFile = 0;
  std::int32_t FixedFileName = 0;
  std::int32_t FromCmdFile = 0;
  // The extension as it describes the produced file: empty when the name is
  // fixed or comes from the command file.
  OutputText DescribedExtension() const { return FixedFileName == 0 && FromCmdFile == 0 ? Extension : OutputText(); }
};

// The tools of one counter set.
struct CounterToolSet {
  std::int16_t CreaseType = 0;
  float GrainPFactor = 1.0f;
  float GrainCALFactor = 2.0f;
  float GrainWidth = 0.0f;
  float CrossGrainPFactor = 1.0f;
  float CrossGrainCALFactor = 2.0f;
  float CrossGrainWidth = 0.1016f;
  float CounterCutBack = 1.016f;
  float ChannelAngle = 50.0f;  // degrees
  float RouterWidth = 1.27f;
  std::int16_t SecondRouter = 0;
  float SecondRouterWidth = 1.3716f;
};

// The sample-making data: line types, sequencing, creases and counters.
struct OutputSampleBlock {
  std::array<std::int32_t, 27> LineType{9, 9, 10, 10, 10, 2, 10, 1, 3, 9, 9, 4, 4, 4, 11, 12, 0, 10, 10, 9, 9, 9, 10, 10, 10, 10, 4};
  float PerfCutBack = 0.0f;
  float GPerfCutLen = 6.0f;
  float GPerfGapLen = 6.0f;
  float GCCCutLen = 6.0f;
  float GCCCreaseLen = 6.0f;
  float GGlueAssistCutLen = 6.0f;
  float GGlueAssistGapLen = 6.0f;
  float GPerfInChannelCutLen = 6.0f;
  float GPerfInChannelGapLen = 6.0f;
  float GPartCutCreaseCutLen = 6.0f;
  float GPartCutCreaseGapLen = 6.0f;
  std::int32_t SampleUsePlotterFont = 1;
  std::int32_t RoundSlotMethod = 1;
  std::int32_t OvercutMethod = 0;
  std::int32_t SplitLines = 0;
  double GapFuzz = 0.254;
  double TearDist = 8.001;
  double TearAngle = 60.0;  // degrees
  double SlotParam = 1.27;
  double TangTol = 25.0;
  float CreaseCutBack = 2.0f;
  std::int16_t DoublePass = 0;
  std::int16_t noDoubleLines = 0;
  std::int16_t RevDoublePass = 0;
  std::int16_t SecondCrease = 0;
  std::int16_t SecondThickCrease = 0;
  std::int16_t FixedOffsetOn = 0;
  float FixedOffset = 0.0f;
  std::int16_t MultOfCalOn = 0;
  float MultOfCal = 0.0f;
  std::int16_t PointageOn = 0;
  float Pointage = 0.7112f;
  float Pointage2 = 0.7112f;
  float GrainAngleTol = 15.0f;  // degrees
  std::array<CounterToolSet, 3> Counter{};
  std::int16_t MakeNicks = 0;
  float AdjustOverCut = 2.38125f;
  float Caliper = 0.0f;
  float CutOvercrease = 12.7f;
  float GapOvercrease = 3.0f;
  std::int32_t RoundCorners = 0;
  float Radius = 1.5875f;
  float MinLength = 50.8f;
  std::int32_t CutStrippingRules = 0;
  std::int32_t reservedWord0 = 0;
  float reservedFloat = 12.0f;
  std::int32_t reservedWord1 = 0;
  std::int32_t reservedWord2 = 0;
  float DrillDiam = 0.0f;
};

struct OutputParamRecord {
  static constexpr int kEntryCount = 251;
  static constexpr int kEntrySize = 595;

  OutputParamRecord();
  OutputParamRecord(const OutputParamRecord&) = delete;
  OutputParamRecord& operator=(const OutputParamRecord&) = delete;

  // Puts the sample-making data back to its defaults without touching the
  // rest of the record.
  void ResetSampleData();

  // 1. Header.
  void* reservedHandle = nullptr;
  std::int32_t reservedWord0 = 0;
  std::int32_t reservedWord1 = 1;
  std::int32_t treeRootValue = 0;
  std::int32_t OutputType = 0;
  std::int32_t ShowCmdForDebug = 0;
  std::int32_t SeparatePartialCuts = 0;
  OutputText itemName;
  OutputText BitmapName;

  // 2. The main device, then the print-sample device.
  OutputDeviceBlock device;
  OutputDeviceBlock printSampleDevice;

  // 3. Scale, forms and bill of materials.
  std::int32_t SpecifyScale = 1;
  float Scale = 1.0f;
  std::int32_t UseStretch = 0;
  float YScale = 1.0f;
  OutputText InfoFilterScaleExpr = u"1.0";
  OutputText InfoFilterYScaleExpr = u"1.0";
  std::int32_t UseForm = 0;
  std::int32_t UseU3D = 0;
  OutputText FormName;
  std::int32_t UseBlkGridPages = 0;
  std::int32_t DriverType = 0;
  OutputText BOMReportTypes;
  OutputTextList BOMReports;
  OutputText XMLTemplateName;
  std::int32_t XMLAddDesData = 1;
  std::int32_t AutoSavePromptingInfo = 0;
  std::int32_t m_ShowProjectInfoDlg = 0;

  // 4. Advanced output.
  std::int32_t UseOutputCmdFile = 0;
  OutputText OutputCmdFile;
  OutputText OutputCmdFileParams;
  std::int32_t UseOutputPPCmdFile = 0;
  OutputText OutputPPCmdFile;
  std::int32_t UsePromptingReport = 0;
  OutputText PromptingReportName;
  OutputText RTDatSet;
  std::int32_t LaunchExeOption = 0;
  OutputText ExeToLaunch;
  std::int32_t ExeBlockOption = 1;
  std::int32_t ExeInputParamOption = 0;
  std::int32_t ExeOutputParamOption = 0;
  OutputText ExeAddParamFormula;

  // 5. Files.
  std::int32_t MakeDOSCompatible = 0;
  std::int32_t StripOption = 0;
  std::int32_t AutoOverwrite = 0;
  std::int32_t AutoOpenHLDGui = 0;
  std::int32_t SkipSaveAsDlg = 0;
  std::int32_t SkipOutputDlg = 0;
  std::uint8_t filesFlag = 0;

  // 6. The counter (main output), partial-cuts, sample and print-sample files.
  OutputFileInfoBlock counterFile;
  OutputFileInfoBlock partialCutsFile;
  OutputFileInfoBlock makeSampleFile;
  OutputFileInfoBlock printSampleFile;

  // 7. Link to a cutting table.
  std::int32_t PickHLDMaterialFile = 0;
  std::int32_t HLDSourceOption = 0;
  OutputText PickHLDMaterialFilePath;
  OutputText IPCSystemName;
  std::int32_t IPCUseHLDHUB = 0;
  OutputText IPCClientID;
  OutputText IPCClientSecret;

  // 8. Rubber-sheet tile codes.
  OutputText TileCodeSepString = u"_";
  OutputText TileCodeIndexSepString = u"_";
  std::int32_t TileCodeIndexOption = 0;
  std::int32_t tileCodeCount = 0;
  std::unique_ptr<std::int32_t[]> tileCodes;

  // 9. Three-dimensional PDF options.
  std::int32_t UseViewSettings = 0;
  std::int32_t UseWorkspaceBackground = 1;
  std::int32_t HighGraphics = 1;
  std::int32_t CompressQuality = 80;
  std::int32_t CompressImageOption = 1;
  std::int32_t BackgroundRed = 255;
  std::int32_t BackgroundGreen = 255;
  std::int32_t BackgroundBlue = 255;
  std::int32_t IncludeAnimations = 1;

  // 10. Tiling.
  float RegMarkSize = 25.4f;
  float TileOverlap = 0.0f;
  float RegHoleSize = 6.35f;
  float RegMarkOffset = 0.0f;
  std::int32_t UsingSampleCounter = 1;
  OutputText TileFileExtString = u"_";
  std::int32_t TileFileExtGenOption = 0;
  std::int32_t SkipEmptyTiles = 0;
  std::int32_t PauseBetweenTiles = 0;
  std::int32_t AllTilesOneFile = 0;

  // 11. View.
  OutputText PrintStyle;
  std::int32_t LayerSelSet = 0;
  OutputTextList UserLayerList;
  OutputTextList MfgPredLayerList;

  // 12. The entry table: nothing of this system fills or reads it.
  std::array<std::array<std::uint8_t, kEntrySize>, kEntryCount> entries{};
  std::array<std::uint8_t*, kEntryCount> entryPointers{};
  std::int32_t entryCount = 0;

  // 13. View and optimisation lengths.
  std::int32_t RotDieViewLevel = 0;
  std::int32_t GenLeaderHoles = 0;
  std::int32_t AdjustLeaderHolesOnBridges = 0;
  float LeaderHoleAllowReduction = 0.396875f;
  float FullBoardDepth = 25.4f;
  float LeaderHoleNoHoleLen = 6.35f;
  float LeaderHoleLeadInLen = 3.175f;
  float LeaderHoleOneHoleLen = 9.525f;
  float LeaderHoleLongSawLen = 127.0f;
  std::int32_t NoHolesInCorners = 0;
  float UnderCutAtDieSplitsLen = 0.0f;
  float UnderCutAtCreaseEndsLen = 0.0f;
  float MinUnderCutLen = 12.7f;
  std::int32_t RuleLabels = 0;
  std::int32_t AutoAdjustText = 0;
  float MinTextSize = 0.0f;
  float MaxTextSize = 0.0f;
  std::int32_t RemoveExtLines = 0;
  std::int32_t OptimizeOption = 0;
  std::int32_t ProcSpRuleOpt = 0;
  std::int32_t EnableSubroutinedOutput = 1;
  std::int32_t UsePlotterFont = 3;
  std::int32_t IgnoreDieSplits = 0;
  OutputText NickStyle;
  std::int32_t NickGaps = 0;
  OutputText LaserTuningEntry;
  OutputText LaserTuningKey;

  // 14. Sample making.
  OutputSampleBlock sample;

  // 15. Information filter: InfoType1..11, a spare byte, design layers 1..25,
  // manufacturing layers 1..8.
  std::array<std::uint8_t, 11> InfoType{};
  std::uint8_t infoSpare = 0;
  std::array<std::uint8_t, 25> DesignLayer{};
  std::array<std::uint8_t, 8> ManuLayer{};
  std::int32_t TrevalnixFormat = 0;
  std::int32_t EmbedDepFiles = 0;

  // 16. Sending by e-mail.
  OutputText CcRecipient;
  OutputText ToRecipient;
  OutputText Subject;
  std::int32_t PromptForMessage = 0;
  std::int32_t UseEmail = 0;
  std::int32_t InsertOption = 0;
  std::int32_t DeleteOriginal = 1;

  // 17. Dimension format.
  std::int32_t OverrideDimFormat = 0;
  std::int16_t UnitType = 0;
  char InchFormatType = 'D';
  std::int32_t MMNumDP = 3;
  std::int32_t InchNumDP = 3;
  std::uint8_t ShowTrailZeros = 1;
  std::int32_t RoundDimVal = 0;

  // 18. Run-time words.
  std::int32_t runTimeWord0 = 1;
  std::int32_t runTimeWord1 = 0;
  float runTimeFloat = 0.0f;  // every fill sets it to 0
  std::array<std::int32_t, 5> runTimeWords{};
  std::array<std::uint8_t, 800> runTimeReserved{};

  // 19. Grouped output.
  std::int32_t GroupedOutputType = 0;
  OutputTextList groupOutputList;
  std::int32_t RunSave = 0;
  std::int32_t RunSaveAs = 0;
  std::int32_t isOutputType8 = 0;

  // 20. Tool data of the intelligent counters.
  float WithGrainCreaseToolWidth = 1.7f;
  std::uint8_t WithGrainCreaseToolMultiPass = 1;
  float CrossGrainCreaseToolWidth = 1.8f;
  std::uint8_t CrossGrainCreaseToolMultiPass = 1;
  float CreaseEndToolWidth = 1.3f;
  float WithGrainSlotToolWidth = 1.7f;
  std::uint8_t WithGrainSlotToolMultiPass = 1;
  float CrossGrainSlotToolWidth = 1.8f;
  std::uint8_t CrossGrainSlotToolMultiPass = 1;
  float MillingToolWidth = 1.3f;
  float PosHolesToolWidth = 1.3f;
  std::uint8_t PosHolesToolDiamAllowed = 1;
  std::int32_t MillingDirection = 0;
  float MillingOverlap = 0.1f;
  std::array<std::int32_t, 11> ToolOrderPosition{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::uint8_t CreaseMultiPass = 0;

  // 21. Sequencing.
  std::int32_t Resequence = 1;
  std::int32_t Start = 1;
  std::int32_t Type = 1;
  std::int32_t JoinOption = 0;
  float GapCutThrough = 12.7f;

  // 22. Menu and visibility.
  std::uint8_t VirtKey = 0;
  std::uint16_t ShortCut = 0;
  std::int32_t ShownInOutput = 1;
  std::int32_t ShownInExport = 0;
  std::int32_t ShownInSend = 0;
  std::int32_t ShownInBatch = 0;
  std::int32_t ShownInLoomhaven = 0;
  std::int32_t ShownIn3D = 0;
  std::int32_t ShownInProjectBOM = 0;
  std::int32_t ShownInBrowser = 0;
  std::int32_t ShownInCanvasBOM = 0;
  std::int32_t ShownInQ9 = 0;
  std::int32_t AutoPreview = 0;
  std::int32_t DefLayoutType = 0;
  std::int32_t SoftwareLineStyles = 0;
  std::int32_t ViewSelection = 2;
  std::int32_t UseSelectionForReports = 0;

  // 23. PDF protection. The two passwords are never filled.
  std::uint8_t EnableOpenPswd = 0;
  std::string OpenPassword;
  std::uint8_t EnableSecurityPerms = 0;
  std::string Password;
  std::int32_t PrintingPermOption = 0;
  std::int32_t ChangePermOption = 0;
  std::uint8_t EnableCopyText = 0;
  std::uint8_t EnableTextAccess = 0;
  std::int32_t ImageCompression = 0;
  std::uint8_t PDFSaveOption = 0;

  // 24. Rubber and labels.
  std::int32_t FillRubber = 1;
  std::int32_t FillRubberColorOption = 0;
  std::int32_t ShowRubberElemNum = 0;
  std::int32_t ShowRubberElemNumItalic = 1;
  float ShowRubberElemNumSize = 48.0f;
  std::int32_t ShowBlkGridId = 0;
  float ShowBlkGridIdSize = 200.0f;
  std::int32_t CreaseCutbackInfoData = 0;
  float CreaseCutbackInfoSize = 200.0f;
  std::int32_t ZeroLengthLines = 0;
  std::int32_t StrippingAreas = 0;
  std::int32_t StationNumbers = 1;
  std::int32_t WasteNumbers = 1;
};

// The texts a fill derives from the driver setting: every "_" becomes a
// blank; a blank after the first character splits the name, and the rest
// (from that blank) is appended to the options; both are trimmed of white
// space at both ends.
void splitCamDriverName(OutputText& name, OutputText& options);

}  // namespace engine
