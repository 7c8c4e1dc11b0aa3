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

}  // namespace defaults
