// The output definition's device, files and position groups: their names,
// their children in order with kinds and defaults, and the sub-groups they
// make.
#include "defaults/output_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defaults_fixture.h"

namespace defaults_test {
namespace {
namespace output_groups_test {

using namespace defaults;

// "Key kind default" of one child: kinds b(oolean), i(nteger), f(loat),
// l(ength), t(ext), tt (translatable text), g(roup, with its name).
std::string describe(const CDefault& node) {
  // Groups are answered first and by name alone, because the cast to a setting below would throw
  // for a node that is not one. Their own children are not described here; a test calls children
  // on the sub-group for that.
  if (dynamic_cast<const CDefaultContainer*>(&node)) return U(node.GetName()) + " g";
  const auto& value = dynamic_cast<const CCADDefault&>(node);
  const std::string key = U(value.fileKey);
  // These three checks run for every setting described, so each list comparison also proves an
  // empty legacy name, the common label and an untouched default. The key is added to the message
  // because the failing line is the same for all of them.
  EXPECT_TRUE(value.GetLegacyName().empty()) << key;
  EXPECT_EQ(value.GetLabelId(), 22614) << key;
  EXPECT_TRUE(value.IsDefault()) << key;
  // The translatable text is asked for before the plain one, so that a node answering to both
  // casts is still reported as "tt". The value follows the kind without a blank: a text default of
  // Arial reads "tArial", an empty one just "t".
  if (dynamic_cast<const CTransTextDefault*>(&node)) return key + " tt" + U(value.valueText);
  if (dynamic_cast<const CTextDefault*>(&node)) return key + " t" + U(value.valueText);
  // From here on the node has to be a number; any other kind of setting throws std::bad_cast and
  // fails the test instead of being described wrongly.
  const auto& number = dynamic_cast<const CNumDefault&>(node);
  if (dynamic_cast<const CBooleanDefault*>(&node)) return key + " b" + std::to_string(value.valueWord);
  // The stored word is read as signed, so a default of -1 prints as "i-1" and not as 4294967295.
  if (dynamic_cast<const CIntegerDefault*>(&node))
    return key + " i" + std::to_string(static_cast<std::int32_t>(value.valueWord));
  char buffer[32];
  // The %g format keeps six significant digits and drops trailing zeros, so the float nearest to
  // 215.9 prints as "215.9" and 1.0 as "1". Differences beyond the sixth digit do not show in the
  // expected lists.
  std::snprintf(buffer, sizeof buffer, "%g", number.GetFloat());
  return key + (dynamic_cast<const CLengthDefault*>(&node) ? " l" : " f") + buffer;
}

// Keeps the order of the children, so comparing the result with a list checks positions as well as
// keys, kinds and defaults.
std::vector<std::string> children(const CDefaultContainer& group) {
  std::vector<std::string> out;
  for (const auto& child : group.children) out.push_back(describe(*child));
  return out;
}

TEST(OutputGroups, NamesAndDisplayNames) {
  // Each case owns its group through a unique_ptr. The cases therefore sit in a plain array, since
  // a vector filled from a braced list would have to copy them.
  struct Case {
    std::unique_ptr<CDefaultContainer> group;
    const char16_t* name;
    std::int32_t label;
  };
  Case cases[] = {
      {std::make_unique<COutputDevice>(), u"Device", 22792},
      {std::make_unique<COutputFiles>(), u"Directories", 22773},
      {std::make_unique<COutputFileInfo>(), u"File", 24530},
      {std::make_unique<COutputPosition>(), u"Position", 22742},
      {std::make_unique<COutputPaperSize>(), u"Paper Size", 22748},
      {std::make_unique<COutputMargins>(), u"Margins", 22753},
      {std::make_unique<COutputWindowsDriverPos>(), u"Windows Driver Pos", 23678},
      {std::make_unique<CBitmapOptionsDef>(), u"Bitmap Options", 18250},
      {std::make_unique<CAnimationOptionsDef>(), u"Animation Options", 24487},
      {std::make_unique<CMovieOptionsDef>(), u"Movie Options", 18738},
      {std::make_unique<C2DU3DOptions>(), u"U3D Options", 25209},
      {std::make_unique<CColladaOptionsDef>(), u"Collada Options", 18824},
      {std::make_unique<CGltfOptionsDef>(), u"glTF Options", 20732},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.group->GetName(), c.name);
    EXPECT_EQ(c.group->GetLabelId(), c.label) << U(c.name);
    EXPECT_TRUE(c.group->GetLegacyName().empty()) << U(c.name);
  }
  // Index 8 is the "Animation Options" row above, so a row inserted before it shifts this check to
  // another group. The shown text differs from the name, which proves that it is not taken from
  // GetName.
  EXPECT_EQ(GetDisplayText(*cases[8].group), u"3D Animation");
  // Made with a key, a group answers the key.
  COutputFileInfo named(nullptr, u"PrintSample");
  EXPECT_EQ(named.GetName(), u"PrintSample");
  // The key replaces the name only; the label stays the one of an unnamed file group.
  EXPECT_EQ(named.GetLabelId(), 24530);
}

TEST(OutputGroups, TheDeviceOffersANewItemInTheOutputListOnly) {
  const COutputDevice device;
  const std::vector<std::string> expected = {
      "OutputType i0", "SeparatePartialCuts b0", "WindowsDriver i0", "PrinterName t", "DeviceName t",
      "DeviceType i1", "TuneFile t", "CamTuneFileDesc tt", "CamDriverName t", "PaperOrientation i0",
      "NumCopies i1", "SpecifyScale i0", "Scale f1", "UseStretch b0", "YScale f1", "CamDriverOptions t",
      "ShowCmdForDebug b0", "UseOutputCmdFile b0", "OutputCmdFile t", "ShownInOutput b1", "ShownInExport b0",
      "ShownInSend b0", "ShownInBatch b0", "ShownInLoomhaven b0", "ShownIn3D b0", "ShownInProjectBOM b0",
      "ShownInBrowser b0", "ShownInCanvasBOM b0", "ShownInQ9 b0", "BitmapFormat i0", "BitmapRemoveWhiteSpace b1",
      "BitmapJPEGQuality i70", "BitmapBorder i3", "BitmapSizeX i100", "BitmapSizeY i100",
      "HighGraphics i15000000", "OutputLayerName t", "AutoOverwriteLayer b1", "BitmapName t", "VirtKey i0",
      "ShortCut i0", "AutoPreview b0", "DefLayoutType i0", "UNCDataSetName t", "InfoFilterScaleExpr t",
      "InfoFilterYScaleExpr t"};
  EXPECT_EQ(children(device), expected);
  // Ties the row enumeration to the children really made: a row added on one side only breaks the
  // equality.
  EXPECT_EQ(device.children.size(), size_t{COutputDevice::kRowCount});
  // Checks one row number late in the list against its key, which catches an enumeration whose
  // order has drifted while its count still fits.
  EXPECT_EQ(dynamic_cast<const CCADDefault&>(*device.children[COutputDevice::kShownInQ9]).fileKey, u"ShownInQ9");
}

TEST(OutputGroups, TheFilesHoldThreeNamedFileGroups) {
  const COutputFiles files;
  const std::vector<std::string> expected = {
      "DestinationType i1", "OutputToFile b0", "MakeDOSCompatible b0", "StripOption i0", "AutoOverwrite b0",
      "SkipSaveAsDlg b0", "SkipOutputDlg b0", "Counter g", "PartialCuts g", "MakeSample g",
      "PromptForProjectDoc b1", "FixedProjectName b0", "ProjectNameUseLibFnction b0", "ProjectName t",
      "AutoCreateProject b1", "FixedProjectTemplate b0", "ProjectTemplateUseLibFnction b0", "ProjectTemplate t"};
  EXPECT_EQ(children(files), expected);
  // One list serves all three file groups, because they differ in name and not in rows or
  // defaults.
  const std::vector<std::string> fileRows = {
      "Extension t", "Directory t", "FixedFileName b0", "FromCmdFile b0", "DirFromCmdFile b0",
      "ProjectFolderOption i0", "ProjectFolderName t", "ProjectFolderUseLibFnctn b0", "VersionCommentOption i0",
      "VersionComment t", "VersionCommentUseLibFnctn b0"};
  const std::pair<COutputFiles::Row, const char16_t*> groups[] = {
      {COutputFiles::kCounter, u"Counter"}, {COutputFiles::kPartialCuts, u"PartialCuts"},
      {COutputFiles::kMakeSample, u"MakeSample"}};
  for (const auto& [row, name] : groups) {
    const COutputFileInfo& file = files.FileInfo(row);
    EXPECT_EQ(file.GetName(), name);
    // A child points back to the very object that holds it, so the check compares addresses and
    // not contents.
    EXPECT_EQ(file.parent, &files);
    EXPECT_EQ(children(file), fileRows) << U(name);
  }
}

TEST(OutputGroups, ThePositionMakesItsThreeSubGroupsFirst) {
  const COutputPosition position;
  const std::vector<std::string> expected = {
      "Paper Size g", "Margins g", "Windows Driver Pos g", "PrintRotation i0", "PrintMirror i0",
      "PrintPosition i0", "OffsetX f0", "OffsetY f0", "PrintSide i0", "FPos_XOff f0", "FPos_YOff f0",
      "FPos_Just i1", "FPos_Type i2"};
  EXPECT_EQ(children(position), expected);
  // Gives null when the row holds a plain setting instead of a group.
  auto group = [&](size_t row) { return dynamic_cast<const CDefaultContainer*>(position.children[row].get()); };
  // This has to be an ASSERT, because the next check dereferences the same pointer and must not
  // run on null.
  ASSERT_NE(dynamic_cast<const COutputPaperSize*>(group(COutputPosition::kPaperSize)), nullptr);
  EXPECT_EQ(children(*group(COutputPosition::kPaperSize)),
            (std::vector<std::string>{"Height l0", "Width l0", "StartX l0", "StartY l0"}));
  EXPECT_EQ(children(*group(COutputPosition::kMargins)),
            (std::vector<std::string>{"Left l0", "Right l0", "Top l0", "Bottom l0"}));
  // The four driver margins start at 0.5, unlike the zeros of the Margins group with the same
  // keys, so the two groups cannot share their defaults.
  EXPECT_EQ(children(*group(COutputPosition::kWindowsDriverPos)),
            (std::vector<std::string>{"Left l0.5", "Right l0.5", "Top l0.5", "Bottom l0.5", "StartX l0",
                                      "StartY l0"}));
  // The loop counts on the sub-groups taking rows 0 to 2, ahead of the plain settings.
  for (size_t row = 0; row < 3; ++row) EXPECT_EQ(group(row)->parent, &position);
}

// The picture, animation, movie and model-export groups of a 3D output and
// the U3D group of a 2D output.
TEST(OutputGroups, ExportOptionGroupsInOrderWithTheirDefaults) {
  // The temporary group lives until the end of the whole statement, and children returns copied
  // strings, so nothing refers to it afterwards.
  EXPECT_EQ(children(CBitmapOptionsDef()),
            (std::vector<std::string>{"BitmapType i0", "BitmapWidth i1000", "BitmapHeight i1000", "BitmapBorder i0",
                                      "ShrinkOption b0", "JPEGQuality i80"}));
  EXPECT_EQ(children(CAnimationOptionsDef()),
            (std::vector<std::string>{
                "ExportType i0", "NumImageOption i0", "NumImages i0", "ImageInterval f1", "ScaleToFitEveryFrame b1",
                "BackdropNone b1", "BackdropUseFrameTitles b0", "BackdropSpecifyTitles b0", "BackdropTitle t",
                "BackdropTitleFont tArial", "BackdropTitleFontSize i26", "BackdropUseTemplate b0",
                "BackdropTemplateFile t", "ImageWidth l249", "ImageHeight l170", "ImageHorOffset l0",
                "ImageVerOffset l20", "BMFrameSepChar i95", "BMFrameExtOption i0", "PPAutoSlide b0",
                "PPSlideDelay i0", "WordInsPageBreaks b1", "PDFPageWidth l215.9", "PDFPageHeight l279.4"}));
  // No video compressor is usable here: "AVICodec" 0. "QTCodec" is "jpeg"
  // with the "j" in the high byte.
  EXPECT_EQ(GetDefaultVideoCompressor(), 0);
  // The codec number is the bytes 6A 70 65 67 read as one word, which is 1785750887. With the
  // bytes reversed the value would be a different one.
  EXPECT_EQ(children(CMovieOptionsDef()),
            (std::vector<std::string>{"Type i0", "QTQuality i512", "QTCodec i1785750887", "AVIQuality i7500",
                                      "AVICodec i0", "Fps i15", "DimensionType i-1", "Width i640", "Height i480",
                                      "DoFit i0", "PreviewType i0", "PreviewDuration i1", "Bitrate i0"}));
  EXPECT_EQ(children(C2DU3DOptions()),
            (std::vector<std::string>{"UseViewSettings b0", "UseWorkspaceBackground b1", "CompressQuality i80",
                                      "HighGraphics i1", "CompressImageOption i1", "BackgroundRed i255",
                                      "BackgroundGreen i255", "BackgroundBlue i255", "IncludeAnimations b1"}));
  // UseViewSettings starts on here but off in the U3D and glTF groups, so the export groups cannot
  // take it from one common default.
  EXPECT_EQ(children(CColladaOptionsDef()),
            (std::vector<std::string>{"UseViewSettings b1", "HighGraphics i1", "SaveType i1", "BitmapType i0",
                                      "JPEGQuality i80", "SingleBody b0"}));
  EXPECT_EQ(children(CGltfOptionsDef()),
            (std::vector<std::string>{"UseViewSettings b0", "HighGraphics i1", "IncludeAnimations b1",
                                      "ExportOption i1", "BrightenOption i0", "RotateMatchView b0",
                                      "ImageOption i0"}));
}

}  // namespace output_groups_test
}  // namespace
}  // namespace defaults_test
