#pragma once
// The settings groups of a 2D output definition that say what it makes and
// where it goes: the device ("Device": output kind, printer or machine
// driver, copies, scale, command file, the lists the definition is offered
// in, bitmap output, output layer, shortcut), the files ("Directories": how
// output reaches a file or destination, overwriting, skipped dialogs, the
// counter, partial-cuts and sample-making files, the project it is filed
// into) with their file groups ("File": extension, folder, fixed name,
// version comment), and the placing on the medium ("Position": paper size,
// margins, the margins and start point of a Windows printer driver, then the
// rotation, mirror, position, side and offsets of the plot).
//
// The picture, animation, movie and model-export groups of a 3D output
// definition ("Bitmap Options", "Animation Options", "Movie Options",
// "Collada Options", "glTF Options") and the U3D group of a 2D output
// definition ("U3D Options") are here too.
//
// Each group builds its children in a fixed order in its constructor; the
// framework and the output record reach them by position, so the orders
// below (the Row enumerations) are part of the interface. No setting here
// has a legacy engine name and every one carries the label 22614 "Default".
// Lengths are millimetres (CLengthDefault); the plain factors and offsets
// are CFloatDefault. A group made with an empty key answers its built-in
// name; made with a key it answers the key. Each group owns its children.
#include <cstdint>

#include "defaults/defaults_tree.h"

namespace defaults {

inline constexpr std::int32_t kStrOutputDevice = 22792;
inline constexpr std::int32_t kStrOutputFiles = 22773;
inline constexpr std::int32_t kStrOutputFileInfo = 24530;
inline constexpr std::int32_t kStrOutputPosition = 22742;
inline constexpr std::int32_t kStrOutputPaperSize = 22748;
inline constexpr std::int32_t kStrOutputMargins = 22753;
inline constexpr std::int32_t kStrWindowsDriverPos = 23678;

// "Device": the 46 settings of the output device, "OutputType" first and
// "InfoFilterYScaleExpr" last. A new group is offered in the output list
// only ("ShownInOutput" 1, the other nine list flags 0).
class COutputDevice : public CDefaultData {
 public:
  explicit COutputDevice(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Device") : key; }
  enum Row : size_t {
    kOutputType, kSeparatePartialCuts, kWindowsDriver, kPrinterName, kDeviceName, kDeviceType, kTuneFile,
    kCamTuneFileDesc, kCamDriverName, kPaperOrientation, kNumCopies, kSpecifyScale, kScale, kUseStretch, kYScale,
    kCamDriverOptions, kShowCmdForDebug, kUseOutputCmdFile, kOutputCmdFile, kShownInOutput, kShownInExport,
    kShownInSend, kShownInBatch, kShownInLoomhaven, kShownIn3D, kShownInProjectBOM, kShownInBrowser,
    kShownInCanvasBOM, kShownInQ9, kBitmapFormat, kBitmapRemoveWhiteSpace, kBitmapJPEGQuality, kBitmapBorder,
    kBitmapSizeX, kBitmapSizeY, kHighGraphics, kOutputLayerName, kAutoOverwriteLayer, kBitmapName, kVirtKey,
    kShortCut, kAutoPreview, kDefLayoutType, kUNCDataSetName, kInfoFilterScaleExpr, kInfoFilterYScaleExpr,
    kRowCount
  };
};

// "File": one output file. "Directory" is the folder the file is written
// into; "Extension" its extension (with or without the dot); with
// "FixedFileName" the file takes the output's fixed name, with
// "FromCmdFile" / "DirFromCmdFile" the name / folder come from the command
// file. The output-files group makes it with the keys "Counter",
// "PartialCuts" and "MakeSample".
class COutputFileInfo : public CDefaultData {
 public:
  explicit COutputFileInfo(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"File") : key; }
  enum Row : size_t {
    kExtension, kDirectory, kFixedFileName, kFromCmdFile, kDirFromCmdFile, kProjectFolderOption,
    kProjectFolderName, kProjectFolderUseLibFnctn, kVersionCommentOption, kVersionComment,
    kVersionCommentUseLibFnctn, kRowCount
  };
};

// "Directories": the 18 children of the output files, the three file groups
// at rows 8 to 10 (from 1; kCounter.. from 0 here).
class COutputFiles : public CDefaultData {
 public:
  explicit COutputFiles(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Directories") : key; }
  enum Row : size_t {
    kDestinationType, kOutputToFile, kMakeDOSCompatible, kStripOption, kAutoOverwrite, kSkipSaveAsDlg,
    kSkipOutputDlg, kCounter, kPartialCuts, kMakeSample, kPromptForProjectDoc, kFixedProjectName,
    kProjectNameUseLibFnction, kProjectName, kAutoCreateProject, kFixedProjectTemplate,
    kProjectTemplateUseLibFnction, kProjectTemplate, kRowCount
  };
  COutputFileInfo& FileInfo(Row row) const;
};

// "Paper Size": Height, Width, StartX, StartY (lengths, 0).
class COutputPaperSize : public CDefaultData {
 public:
  explicit COutputPaperSize(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Paper Size") : key; }
  enum Row : size_t { kHeight, kWidth, kStartX, kStartY, kRowCount };
};

// "Margins": Left, Right, Top, Bottom (lengths, 0).
class COutputMargins : public CDefaultData {
 public:
  explicit COutputMargins(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Margins") : key; }
  enum Row : size_t { kLeft, kRight, kTop, kBottom, kRowCount };
};

// "Windows Driver Pos": the margins and start point used with a Windows
// printer driver: Left, Right, Top, Bottom (0.5 mm each), StartX, StartY (0).
class COutputWindowsDriverPos : public CDefaultData {
 public:
  explicit COutputWindowsDriverPos(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Windows Driver Pos") : key; }
  enum Row : size_t { kLeft, kRight, kTop, kBottom, kStartX, kStartY, kRowCount };
};

// "Position": the paper size, margins and Windows driver position groups,
// then ten settings. Only "FPos_Just" (1) and "FPos_Type" (2) are not 0 by
// default; the four offsets are plain numbers.
class COutputPosition : public CDefaultData {
 public:
  explicit COutputPosition(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Position") : key; }
  enum Row : size_t {
    kPaperSize, kMargins, kWindowsDriverPos, kPrintRotation, kPrintMirror, kPrintPosition, kOffsetX, kOffsetY,
    kPrintSide, kFPosXOff, kFPosYOff, kFPosJust, kFPosType, kRowCount
  };
};

inline constexpr std::int32_t kStrOutputPrintSample = 22933;
inline constexpr std::int32_t kStrOutputPrintSamplePosition = 23087;
inline constexpr std::int32_t kStrOutputGroupData = 23785;
inline constexpr std::int32_t kStrAdvancedOutputData = 23803;

// "Print Sample": the device that prints a sample, its file ("PrintSample")
// and its margins.
class COutputPrintSample : public CDefaultData {
 public:
  explicit COutputPrintSample(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Print Sample") : key; }
  enum Row : size_t {
    kOutputToFile, kPrintSample, kDeviceName, kDeviceType, kDriverName, kPlotCommand, kDriverFound, kTuneFile,
    kCamTuneFileDesc, kMargins, kWindowsDriver, kPrinterName, kPaperOrientation, kNumCopies, kCamDriverOptions,
    kRowCount
  };
};

// "Print Sample Position": the paper, margins and driver margins of the
// print sample, then its placing ("PrintSide" 2, "FPos_Just" 1, "FPos_Type"
// 2).
class COutputPrintSamplePosition : public CDefaultData {
 public:
  explicit COutputPrintSamplePosition(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Print Sample Position") : key; }
  enum Row : size_t {
    kPaperSize, kMargins, kWindowsDriverPos, kPrintRotation, kPrintMirror, kPrintPosition, kOffsetX, kOffsetY,
    kPrintSide, kFPosXOff, kFPosYOff, kFPosJust, kFPosType, kRowCount
  };
};

// "Group": the outputs run as one group ("GroupedOutputType" -1 until
// chosen).
class COutputGroupData : public CDefaultData {
 public:
  explicit COutputGroupData(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Group") : key; }
  enum Row : size_t { kOutputList, kOutputListData, kRunSave, kRunSaveAs, kGroupedOutputType, kRowCount };
};

// "Advanced Data": the command files run around the output, the prompting
// report and the program launched after it.
class CAdvacedOutputData : public CDefaultData {
 public:
  explicit CAdvacedOutputData(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Advanced Data") : key; }
  enum Row : size_t {
    kUseOutputCmdFile, kOutputCmdFile, kOutputCmdFileParams, kUseOutputPPCmdFile, kOutputPPCmdFile,
    kUsePromptingReport, kPromptingReportName, kRTDatSet, kLaunchExeOption, kExeToLaunch, kExeBlockOption,
    kExeInputParamOption, kExeOutputParamOption, kExeAddParamFormula, kRowCount
  };
};

inline constexpr std::int32_t kStrOutputOptimization = 23375;
inline constexpr std::int32_t kStrOutputInformationFilter = 26844;
inline constexpr std::int32_t kStrSequenceData = 18135;

// "Optimization": the 27 settings of output optimisation, rubber filling and
// labels, "OptimizeOption" first and "WasteNumbers" last. The three sizes
// are plain numbers; the undercut lengths are lengths.
class COutputOptimization : public CDefaultData {
 public:
  explicit COutputOptimization(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Optimization") : key; }
  static constexpr size_t kRowCount = 27;
};

// "Information Filter": "InfoType1".."InfoType11", "DesignLayer1".."11" and
// "14".."25" (layers 12 and 13 have no switch), "ManuLayer1".."8" (all on),
// then "TrevalnixFormat" and "EmbedDepFiles" (0): 44 settings.
class COutputInformationFilter : public CDefaultData {
 public:
  explicit COutputInformationFilter(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Information Filter") : key; }
  static constexpr size_t kRowCount = 44;
};

// "Sequencing" of an output: "Resequence" (on), "Start" 1, "Type" 1,
// "JoinOption", "GapCutThrough" 12.7 (a plain number).
class CSequenceData : public CDefaultData {
 public:
  explicit CSequenceData(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Sequencing") : key; }
  enum Row : size_t { kResequence, kStart, kType, kJoinOption, kGapCutThrough, kRowCount };
};

inline constexpr std::int32_t kStrOutputView = 22762;
inline constexpr std::int32_t kStrOutputTilingInfo = 23779;  // "All tiles (%s-%s)"
inline constexpr std::int32_t kStrOutputSendTo = 26845;

// "View": the plotting style, the layer choice and lists, leader holes,
// rule labels and text sizes, the selection, then the nested "Dimension
// Format Table".
class COutputView : public CDefaultData {
 public:
  explicit COutputView(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"View") : key; }
  static constexpr size_t kDimensionFormat = 21;
  static constexpr size_t kRowCount = 22;
};

// "Tiling Data": registration marks and holes, the overlap of tiles and
// their files.
class COutputTilingInfo : public CDefaultData {
 public:
  explicit COutputTilingInfo(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Tiling Data") : key; }
  static constexpr size_t kRowCount = 10;
};

// "Send to": sending the output by e-mail.
class COutputSendTo : public CDefaultData {
 public:
  explicit COutputSendTo(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Send to") : key; }
  static constexpr size_t kRowCount = 7;
};

inline constexpr std::int32_t kStrOutputSampleData = 23639;
inline constexpr std::int32_t kStrOutputSampleLineTypes = 23643;
inline constexpr std::int32_t kStrOutputSampleSequencing = 23642;
inline constexpr std::int32_t kStrOutputSampleCreases = 23641;
inline constexpr std::int32_t kStrOutputSampleCounter = 23640;
inline constexpr std::int32_t kStrOutputRubberSheetData = 18278;

// "Line Types" of sample making: the code of each line type 0..26, the
// plotter font, the generic cut and gap lengths, nicks, overcut, calliper
// (a plain number), stripping rules and the drill.
class COutputSampleLineTypes : public CDefaultData {
 public:
  explicit COutputSampleLineTypes(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Line Types") : key; }
  static constexpr size_t kRowCount = 44;
};

// "Sequencing" of sample making (the same name as the output's own
// sequencing group, under another parent).
class COutputSampleSequencing : public CDefaultData {
 public:
  explicit COutputSampleSequencing(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Sequencing") : key; }
  static constexpr size_t kRowCount = 13;
};

// "Creases" of sample making.
class COutputSampleCreases : public CDefaultData {
 public:
  explicit COutputSampleCreases(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Creases") : key; }
  static constexpr size_t kRowCount = 13;
};

// "Counter": three counter tool sets (suffixes "", "1", "2") and the grain
// angle tolerance.
class COutputSampleCounter : public CDefaultData {
 public:
  explicit COutputSampleCounter(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Counter") : key; }
  static constexpr size_t kRowCount = 37;
};

// "Sample Making": the line types, sequencing, creases and counter groups.
class COutputSampleData : public CDefaultData {
 public:
  explicit COutputSampleData(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Sample Making") : key; }
};

// "Rubber Sheet Data": the separators and index option of tile codes.
class COutputRubberSheetData : public CDefaultData {
 public:
  explicit COutputRubberSheetData(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Rubber Sheet Data") : key; }
};

inline constexpr std::int32_t kStrIntelligentCounters = 23939;  // "Intelligent Counters"

// "Counter parameter sets" of an output (the name of the table of counter
// parameter sets too): the widths and passes of the intelligent counters'
// tools, milling, and the order of the eleven tools.
class CIntelligentCountersOutputData : public CDefaultData {
 public:
  explicit CIntelligentCountersOutputData(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Counter parameter sets") : key; }
  static constexpr size_t kRowCount = 26;
};

inline constexpr std::int32_t kStrDefBOMOptions = 18624;  // "Bill of Materials Output Options"

// "BOM Options": the bill-of-materials reports an output makes.
class CDefBOMOptions : public CDefaultData {
 public:
  explicit CDefBOMOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"BOM Options") : key; }
  static constexpr size_t kRowCount = 7;
};

inline constexpr std::int32_t kStrOutputForms = 22768;  // "Reports"
inline constexpr std::int32_t kStrOutputHLDLink = 23775;
inline constexpr std::int32_t kStrPDFOptions = 18440;

// "Forms": the report form of the output and its switches.
class COutputForms : public CDefaultData {
 public:
  explicit COutputForms(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Forms") : key; }
  enum Row : size_t { kUseForm, kName, kUseU3D, kUseBlkGridPages, kRowCount };
};

// "HLD Link": the link to a cutting table. "IPCClientSecret" is the
// credential of the link's connection: the defaults editor masks it, and the
// output record never carries it.
class COutputHLDLink : public CDefaultData {
 public:
  explicit COutputHLDLink(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"HLD Link") : key; }
  enum Row : size_t {
    kAutoOpenHLDGui, kPickHLDMaterialFile, kHLDSourceOption, kPickHLDMaterialFilePath, kIPCSystemName,
    kIPCUseHLDHUB, kIPCClientID, kIPCClientSecret, kRowCount
  };
};

// "PDF Options" of every output definition (2D and 3D): the open password,
// the permissions password and the four permissions, image compression and
// keeping the layers. "OpenEncrypted" and "Encrypted" say whether the text
// of the password before them is in encrypted form.
class CPDFOptions : public CDefaultData {
 public:
  explicit CPDFOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"PDF Options") : key; }
  enum Row : size_t {
    kEnableOpenPswd, kOpenPassword, kOpenEncrypted, kEnableSecurityPerms, kPrintingPermOption, kChangePermOption,
    kEnableCopyText, kEnableTextAccess, kEncrypted, kPassword, kImageCompression, kPDFSaveOption, kRowCount
  };
};

inline constexpr std::int32_t kStrBitmapOptions = 18250;
inline constexpr std::int32_t kStrAnimationOptions = 24487;  // "3D Animation"
inline constexpr std::int32_t kStrMovieOptions = 18738;
inline constexpr std::int32_t kStrU3DOptions = 25209;
inline constexpr std::int32_t kStrColladaOptions = 18824;
inline constexpr std::int32_t kStrGltfOptions = 20732;

// "Bitmap Options": a 3D output put out as a picture. Width and height are
// whole pixels; "JPEGQuality" 80.
class CBitmapOptionsDef : public CDefaultData {
 public:
  explicit CBitmapOptionsDef(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Bitmap Options") : key; }
  enum Row : size_t { kBitmapType, kBitmapWidth, kBitmapHeight, kBitmapBorder, kShrinkOption, kJPEGQuality, kRowCount };
};

// "Animation Options": a 3D animation put out as images or documents: the
// export kind, the number of images and their interval, the backdrop, the
// image size and offsets (lengths), numbered frame files ("BMFrameSepChar"
// a character code, 95 "_"), slides, page breaks and the PDF page (8.5 by
// 11 inches).
class CAnimationOptionsDef : public CDefaultData {
 public:
  explicit CAnimationOptionsDef(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Animation Options") : key; }
  enum Row : size_t {
    kExportType, kNumImageOption, kNumImages, kImageInterval, kScaleToFitEveryFrame, kBackdropNone,
    kBackdropUseFrameTitles, kBackdropSpecifyTitles, kBackdropTitle, kBackdropTitleFont, kBackdropTitleFontSize,
    kBackdropUseTemplate, kBackdropTemplateFile, kImageWidth, kImageHeight, kImageHorOffset, kImageVerOffset,
    kBMFrameSepChar, kBMFrameExtOption, kPPAutoSlide, kPPSlideDelay, kWordInsPageBreaks, kPDFPageWidth,
    kPDFPageHeight, kRowCount
  };
};

// "Movie Options": a 3D animation put out as a movie, all integers.
// "QTCodec" packs "jpeg" with its first character in the high byte;
// "AVICodec" takes the default video compressor's code (first character in
// the low byte) found when the group is made.
class CMovieOptionsDef : public CDefaultData {
 public:
  explicit CMovieOptionsDef(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Movie Options") : key; }
  enum Row : size_t {
    kType, kQTQuality, kQTCodec, kAVIQuality, kAVICodec, kFps, kDimensionType, kWidth, kHeight, kDoFit,
    kPreviewType, kPreviewDuration, kBitrate, kRowCount
  };
};

// The code of the default video compressor, or 0 when none is usable. A
// code once found is kept for the process; 0 is not kept, so the next call
// looks again. The platform layer offers no video compression manager, so
// no compressor is found here.
std::int32_t GetDefaultVideoCompressor();

// "U3D Options" of a 2D output: the view's settings, the workspace
// background or a background colour (255, 255, 255), the compression, the
// graphics level and animations.
class C2DU3DOptions : public CDefaultData {
 public:
  explicit C2DU3DOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"U3D Options") : key; }
  enum Row : size_t {
    kUseViewSettings, kUseWorkspaceBackground, kCompressQuality, kHighGraphics, kCompressImageOption,
    kBackgroundRed, kBackgroundGreen, kBackgroundBlue, kIncludeAnimations, kRowCount
  };
};

// "Collada Options": a 3D model export (the view's settings used by
// default, "JPEGQuality" 80, one body or several).
class CColladaOptionsDef : public CDefaultData {
 public:
  explicit CColladaOptionsDef(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Collada Options") : key; }
  enum Row : size_t { kUseViewSettings, kHighGraphics, kSaveType, kBitmapType, kJPEGQuality, kSingleBody, kRowCount };
};

// "glTF Options": a 3D model export with animations, colour and brightness
// adjustment, rotation to the view and the pictures' kind.
class CGltfOptionsDef : public CDefaultData {
 public:
  explicit CGltfOptionsDef(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"glTF Options") : key; }
  enum Row : size_t {
    kUseViewSettings, kHighGraphics, kIncludeAnimations, kExportOption, kBrightenOption, kRotateMatchView,
    kImageOption, kRowCount
  };
};

}  // namespace defaults
