// The flat output record: its defaults, the exchange with an output item in
// both directions and the rules a fill applies, the credentials that never
// reach it, and the cloud node description read from it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "defaults/output_tables.h"
#include "defaults_fixture.h"
#include "frontend/output_param_record.h"

namespace defaults_test {
namespace {
namespace output_record_test {

using namespace defaults;
using engine::OutputParamRecord;

// Moves settings between an output item's tree of groups and the flat record, and checks what each
// direction carries, changes or leaves alone. Tests reach a setting by name: groupNamed finds a
// direct sub-group and value finds a typed setting in it. They change the tree, fill a record with
// direction 0, or change the record and copy it back with direction 1, then look at the other
// side. An unknown group is reported and its parent returned, so the reference stays valid and the
// test goes on.
CDefaultContainer& groupNamed(CDefaultContainer& parent, const WText& name) {
  for (auto& child : parent.children)
    if (auto* g = dynamic_cast<CDefaultContainer*>(child.get()); g != nullptr && g->GetName() == name) return *g;
  ADD_FAILURE() << "no group " << U(name);
  return parent;
}

// Looks at direct children only, and T must fit the real type of the setting: the right key with
// the wrong type counts as not found. There is no object to return a reference to in that case, so
// it throws, and gtest reports the exception as a failure.
template <class T>
T& value(CDefaultContainer& group, const WText& key) {
  for (auto& child : group.children)
    if (auto* v = dynamic_cast<T*>(child.get()); v != nullptr && v->fileKey == key) return *v;
  throw std::runtime_error("no setting " + U(key));
}

// The item lives in the table and is held here by reference, so table must stay declared first:
// members are initialised in declaration order. Every Item has its own table, so settings changed
// in one test or case do not reach the next.
struct Item {
  COutputsTable table;
  COutputsTableItem& item = dynamic_cast<COutputsTableItem&>(*table.AddItem(u"Cutter"));
  CDefaultContainer& group(const WText& name) { return groupNamed(item, name); }
  std::unique_ptr<OutputParamRecord> fill() {
    // Each fill starts from a new record, so a value left over from an earlier fill cannot hide a
    // setting that was not copied. The record stays at one heap address while its pointer is
    // handed on, which matters because its entryPointers refer to its own entries.
    auto record = std::make_unique<OutputParamRecord>();
    item.ExchangeOutputRecord(*record, 0);
    return record;
  }
};

TEST(OutputRecord, AFreshRecordHoldsTheEngineDefaults) {
  auto r = std::make_unique<OutputParamRecord>();
  EXPECT_EQ(r->OutputType, 0);
  // The main output and the sample print have a device block each, and both must start with the
  // same values.
  for (const engine::OutputDeviceBlock* b : {&r->device, &r->printSampleDevice}) {
    EXPECT_EQ(b->NumCopies, 1);
    EXPECT_FLOAT_EQ(b->PaperWidth, 215.9f);
    EXPECT_FLOAT_EQ(b->PaperHeight, 279.4f);
    EXPECT_FLOAT_EQ(b->DriverPosLeft, 0.5f);
    // The fresh value is -1 while a fill from an untouched item gives 2, so this field shows which
    // of the two sources was used. PaperWidth does the same with 215.9 against 0.
    EXPECT_EQ(b->FPos_Type, -1);
    EXPECT_EQ(b->HighGraphics, 15000000);
  }
  for (auto byte : r->InfoType) EXPECT_EQ(byte, 1);
  for (auto byte : r->DesignLayer) EXPECT_EQ(byte, 1);
  for (auto byte : r->ManuLayer) EXPECT_EQ(byte, 1);
  EXPECT_EQ(r->infoSpare, 0);
  EXPECT_EQ(r->ShownInOutput, 1);
  EXPECT_EQ(r->ViewSelection, 2);
  EXPECT_EQ(r->InfoFilterScaleExpr, u"1.0");
  EXPECT_EQ(r->TileCodeSepString, u"_");
  EXPECT_EQ(r->InchFormatType, 'D');
  EXPECT_EQ(r->ToolOrderPosition[10], 10);
  // The sample block after its reset: the first pass's crease types and line
  // types are replaced.
  EXPECT_EQ(r->sample.LineType,
            (std::array<std::int32_t, 27>{9, 9, 10, 10, 10, 2, 10, 1, 3, 9, 9, 4, 4, 4, 11, 12, 0, 10, 10, 9, 9, 9,
                                          10, 10, 10, 10, 4}));
  // Every counter set is checked, since the reset must treat them all alike and not just the
  // first.
  for (const auto& set : r->sample.Counter) {
    EXPECT_EQ(set.CreaseType, 0);
    EXPECT_FLOAT_EQ(set.CrossGrainWidth, 0.1016f);
    EXPECT_FLOAT_EQ(set.SecondRouterWidth, 1.3716f);
  }
  EXPECT_DOUBLE_EQ(r->sample.TearDist, 8.001);
  EXPECT_FLOAT_EQ(r->sample.reservedFloat, 12.0f);
  // The pointers must lead into this record's own entries. The first and index 250 are tested, so
  // an error in the step between them would show at the far end.
  EXPECT_EQ(r->entryPointers[0], r->entries[0].data());
  EXPECT_EQ(r->entryPointers[250], r->entries[250].data());
  EXPECT_EQ(r->entryCount, 0);

  // A reset touches the sample block only.
  r->sample.LineType[3] = 77;
  r->sample.Counter[2].RouterWidth = 9.0f;
  // This field lies outside the sample block and serves as the control: it must still be 5 after
  // the reset, while the two sample fields above return to 10 and 1.27.
  r->device.NumCopies = 5;
  r->ResetSampleData();
  EXPECT_EQ(r->sample.LineType[3], 10);
  EXPECT_FLOAT_EQ(r->sample.Counter[2].RouterWidth, 1.27f);
  EXPECT_EQ(r->device.NumCopies, 5);
}

// A fill takes every setting the item carries (the tree's own defaults where
// they differ from the record's) and a copy back writes them again.
TEST(OutputRecord, FillsFromTheItemAndCopiesBack) {
  Item t;
  auto r = t.fill();
  EXPECT_EQ(r->itemName, u"Cutter");
  EXPECT_EQ(r->device.BitmapJPEGQuality, 70);
  EXPECT_EQ(r->SpecifyScale, 0);
  EXPECT_EQ(r->device.FPos_Just, 1);
  EXPECT_EQ(r->device.FPos_Type, 2);
  // The record started with 215.9, so the 0 shows that the tree's value was copied even though it
  // is zero. A fill that skipped zero or empty settings would fail here and at
  // InfoFilterScaleExpr, which goes from "1.0" to empty.
  EXPECT_FLOAT_EQ(r->device.PaperWidth, 0.0f);
  EXPECT_FLOAT_EQ(r->device.DriverPosTop, 0.5f);
  EXPECT_EQ(r->InfoFilterScaleExpr, u"");
  EXPECT_FLOAT_EQ(r->printSampleDevice.PaperWidth, 0.0f);
  EXPECT_EQ(r->printSampleDevice.FPos_Type, 2);
  EXPECT_EQ(r->GroupedOutputType, 0);  // -1 in the tree: chosen by the e-mail switch
  EXPECT_EQ(r->ExeBlockOption, 1);
  EXPECT_FLOAT_EQ(r->WithGrainCreaseToolWidth, 1.73f);  // the tree's, not the record's 1.7
  EXPECT_EQ(r->WithGrainCreaseToolMultiPass, 0);
  EXPECT_EQ(r->ToolOrderPosition[10], 10);
  EXPECT_FLOAT_EQ(r->RegMarkSize, 25.4f);
  EXPECT_EQ(r->TileFileExtString, u"_");
  EXPECT_EQ(r->ViewSelection, 2);
  EXPECT_EQ(r->DeleteOriginal, 1);
  // The record field is a double, and 8.001 held in single precision is off by less than a
  // millionth, so the tolerance is wide enough for a value that passed through a float.
  EXPECT_NEAR(r->sample.TearDist, 8.001, 1e-5);

  // These two references are used again after the exchanges below, so an exchange has to change
  // settings in place; rebuilding the groups would leave them dangling.
  CDefaultContainer& device = t.group(u"Device");
  CDefaultContainer& position = t.group(u"Position");
  value<CIntegerDefault>(device, u"NumCopies").valueWord = 3;
  value<CTextDefault>(device, u"PrinterName").valueText = u"Plotter A";
  // The size is an integer in the tree and a float in the record: 640 must arrive as 640.0, and
  // further down 480.0 must go back as 480.
  value<CIntegerDefault>(device, u"BitmapSizeX").valueWord = 640;
  // Some record fields come from a deeper level and under another name: Width in "Paper Size"
  // becomes PaperWidth in the device block.
  value<CLengthDefault>(groupNamed(position, u"Paper Size"), u"Width").SetFloat(297.0f);
  value<CBooleanDefault>(t.group(u"Directories"), u"OutputToFile").valueWord = 1;
  CDefaultContainer& counter = groupNamed(t.group(u"Directories"), u"Counter");
  value<CTextDefault>(counter, u"Extension").valueText = u"cf2";
  value<CBooleanDefault>(t.group(u"Forms"), u"UseU3D").valueWord = 1;
  value<CIntegerDefault>(t.group(u"U3D Options"), u"CompressQuality").valueWord = 55;
  r = t.fill();
  EXPECT_EQ(r->device.NumCopies, 3);
  EXPECT_EQ(r->device.PrinterName, u"Plotter A");
  EXPECT_FLOAT_EQ(r->device.BitmapSizeX, 640.0f);
  EXPECT_FLOAT_EQ(r->device.PaperWidth, 297.0f);
  EXPECT_EQ(r->device.OutputToFile, 1);
  EXPECT_EQ(r->counterFile.Extension, u"cf2");
  EXPECT_EQ(r->UseU3D, 1);
  EXPECT_EQ(r->CompressQuality, 55);

  // Only some fields are changed before the copy back. The others still hold what the fill put
  // there, which is why PrinterName must read "Plotter A" again at the end.
  r->device.NumCopies = 7;
  r->device.DeviceName = u"Sample table";
  r->device.BitmapSizeY = 480.0f;
  r->device.MarginTop = 12.5f;
  r->partialCutsFile.FixedFileName = 1;
  r->UseForm = 1;
  r->ShortCut = 0x4F;
  // The sample print uses the same block type as the main device but goes back to other groups:
  // this name lands under the key DriverName in "Print Sample", and OffsetY in "Print Sample
  // Position". The main device must not receive them.
  r->printSampleDevice.CamDriverName = u"Sample plotter";
  r->printSampleDevice.OffsetY = 4.0f;
  r->printSampleFile.Extension = u"ps";
  r->ExeToLaunch = u"post.sh";
  // The record holds one character where the tree holds a text, so 'F' has to become the text "F".
  r->InchFormatType = 'F';
  r->BOMReports = {u"Parts", u"Costs"};
  r->MMNumDP = 1;
  t.item.ExchangeOutputRecord(*r, 1);
  CDefaultContainer& dims = groupNamed(t.group(u"View"), u"Dimension Format Table");
  EXPECT_EQ(value<CTextDefault>(dims, u"InchFormatType").valueText, u"F");
  EXPECT_EQ(value<CIntegerDefault>(dims, u"MMNumDP").GetInt(), 1);
  EXPECT_EQ(value<CStringArrayDefault>(t.group(u"BOM Options"), u"BOMReports").stringList,
            (std::vector<WText>{u"Parts", u"Costs"}));
  // The list must survive the whole round trip, both reports in their order.
  EXPECT_EQ(t.fill()->BOMReports, (std::vector<WText>{u"Parts", u"Costs"}));
  CDefaultContainer& printSample = t.group(u"Print Sample");
  EXPECT_EQ(value<CTextDefault>(printSample, u"DriverName").valueText, u"Sample plotter");
  EXPECT_FLOAT_EQ(value<CFloatDefault>(t.group(u"Print Sample Position"), u"OffsetY").GetFloat(), 4.0f);
  EXPECT_EQ(value<CTextDefault>(groupNamed(printSample, u"PrintSample"), u"Extension").valueText, u"ps");
  EXPECT_EQ(value<CTextDefault>(t.group(u"Advanced Data"), u"ExeToLaunch").valueText, u"post.sh");
  EXPECT_EQ(value<CIntegerDefault>(device, u"NumCopies").GetInt(), 7);
  EXPECT_EQ(value<CTextDefault>(device, u"DeviceName").valueText, u"Sample table");
  EXPECT_EQ(value<CIntegerDefault>(device, u"BitmapSizeY").GetInt(), 480);
  EXPECT_FLOAT_EQ(value<CLengthDefault>(groupNamed(position, u"Margins"), u"Top").GetFloat(), 12.5f);
  EXPECT_TRUE(value<CBooleanDefault>(groupNamed(t.group(u"Directories"), u"PartialCuts"), u"FixedFileName").GetBool());
  EXPECT_TRUE(value<CBooleanDefault>(t.group(u"Forms"), u"UseForm").GetBool());
  EXPECT_EQ(value<CIntegerDefault>(device, u"ShortCut").GetInt(), 0x4F);
  EXPECT_EQ(value<CTextDefault>(device, u"PrinterName").valueText, u"Plotter A");
}

TEST(OutputRecord, TheDriverSettingSplitsIntoNameAndOptions) {
  struct Case {
    const char16_t* setting;
    const char16_t* options;
    const char16_t* name;
    const char16_t* filledOptions;
  };
  // An underscore counts as a blank, and the first blank after the start splits the setting.
  // "HPGL_fast mode" gives the name "HPGL" and the rest "fast mode", which goes behind the
  // existing options with one blank: "-q fast mode". In the last row " x " keeps its trailing
  // blank, the joining blank follows, and only the front is trimmed, hence the two blanks in "x
  // cut 2".
  const Case cases[] = {
      {u"HPGL_fast mode", u"", u"HPGL", u"fast mode"},
      {u"HPGL_fast mode", u"-q", u"HPGL", u"-q fast mode"},
      {u"DMPL  ", u"", u"DMPL", u""},
      {u"_lead", u"", u"lead", u""},  // a blank in first place does not split
      {u"Laser_cut_2", u" x ", u"Laser", u"x  cut 2"},  // appended as it stands
  };
  for (const Case& c : cases) {
    Item t;
    value<CTextDefault>(t.group(u"Device"), u"CamDriverName").valueText = c.setting;
    value<CTextDefault>(t.group(u"Device"), u"CamDriverOptions").valueText = c.options;
    auto r = t.fill();
    EXPECT_EQ(U(r->device.CamDriverName), U(c.name)) << U(c.setting);
    EXPECT_EQ(U(r->device.CamDriverOptions), U(c.filledOptions)) << U(c.setting);
  }
}

// The rules of a fill beyond the plain copies, on groups given the settings
// they read.
TEST(OutputRecord, AFillAppliesItsRules) {
  // The first fields are put into the tree, and those beginning with want are read from the record
  // after the fill.
  struct Case {
    std::int32_t outputType, optimize, procBridge, plotterFont, layerSel, grouped;
    bool useEmail;
    std::int32_t wantOptimize, wantProcSp, wantFont, wantLayerSel, wantGrouped, wantType8;
    std::vector<std::string> wantLayers;
  };
  // Second row: optimize 1 becomes 0 at output type 2, while the last row keeps 1 at type 1.
  // Bridge option 1 gives rule 2, and plotter font 0 gives 3. Layer selection 11 becomes 14 and
  // adds the marker numbered 11 - 9 = 2. Grouped type -1 with e-mail on gives 1; the third row's 4
  // is kept although e-mail is on.
  const Case cases[] = {
      {0, 5, 0, 2, 3, -1, false, 1, 0, 2, 3, 0, 0, {}},
      {2, 1, 1, 0, 11, -1, true, 0, 2, 3, 14, 1, 0, {"A", "____USER_DEFINED_2____"}},
      {8, 0, -1, 0, 10, 4, true, 0, 0, 3, 14, 4, 1, {"A", "____USER_DEFINED_1____"}},
      {1, 1, 2, 1, 12, -1, false, 1, 2, 1, 14, 0, 0, {"A", "____USER_DEFINED_3____"}},
  };
  for (const Case& c : cases) {
    Item t;
    value<CIntegerDefault>(t.group(u"Device"), u"OutputType").valueWord = c.outputType;
    CDefaultContainer& opt = t.group(u"Optimization");
    // The word is unsigned, so negative inputs such as -1 are stored through the cast and read as
    // signed again by GetInt.
    value<CIntegerDefault>(opt, u"OptimizeOption").valueWord = std::uint32_t(c.optimize);
    value<CIntegerDefault>(opt, u"ProcBridgeOpt").valueWord = std::uint32_t(c.procBridge);
    value<CIntegerDefault>(opt, u"UsePlotterFont").valueWord = std::uint32_t(c.plotterFont);
    CDefaultContainer& view = t.group(u"View");
    value<CIntegerDefault>(view, u"LayerSelSet").valueWord = std::uint32_t(c.layerSel);
    value<CStringArrayDefault>(view, u"UserLayerList").stringList = {u"A"};
    value<CIntegerDefault>(t.group(u"Group"), u"GroupedOutputType").valueWord = std::uint32_t(c.grouped);
    value<CStringArrayDefault>(t.group(u"Group"), u"OutputList").stringList = {u"Plot", u"Cut"};
    value<CBooleanDefault>(t.group(u"Send to"), u"UseEmail").valueWord = c.useEmail ? 1 : 0;
    auto r = t.fill();
    const std::string at = "case of output type " + std::to_string(c.outputType);
    EXPECT_EQ(r->OptimizeOption, c.wantOptimize) << at;
    EXPECT_EQ(r->ProcSpRuleOpt, c.wantProcSp) << at;
    EXPECT_EQ(r->UsePlotterFont, c.wantFont) << at;
    EXPECT_EQ(r->LayerSelSet, c.wantLayerSel) << at;
    std::vector<std::string> layers;
    for (const auto& l : r->UserLayerList) layers.push_back(U(l));
    // Selections below 10 leave the user's list as it was, so that row is compared with the plain
    // "A" and its empty wantLayers is not used.
    EXPECT_EQ(layers, c.layerSel >= 10 ? c.wantLayers : std::vector<std::string>{"A"}) << at;
    EXPECT_EQ(r->GroupedOutputType, c.wantGrouped) << at;
    EXPECT_EQ(r->isOutputType8, c.wantType8) << at;
    // The copy back writes the bridge option as -1.
    t.item.ExchangeOutputRecord(*r, 1);
    EXPECT_EQ(value<CIntegerDefault>(opt, u"ProcBridgeOpt").GetInt(), -1) << at;
    // The list was set to two names before the fill, so the copy back really empties it.
    EXPECT_TRUE(value<CStringArrayDefault>(t.group(u"Group"), u"OutputList").stringList.empty()) << at;
  }
  // The sample-making font follows the same rule.
  Item t;
  CDefaultContainer& lines = groupNamed(t.group(u"Sample Making"), u"Line Types");
  value<CIntegerDefault>(lines, u"UsePlotterFont").valueWord = 0;
  // The number in this key is the array index itself: LineType11 feeds LineType[11], whose value
  // in a fresh record is 4.
  value<CIntegerDefault>(lines, u"LineType11").valueWord = 6;
  auto r = t.fill();
  EXPECT_EQ(r->sample.SampleUsePlotterFont, 3);
  EXPECT_EQ(r->sample.LineType[11], 6);
  // A fresh record has 0 at this index, so the 1 can only have come from the tree.
  EXPECT_EQ(r->sample.LineType[16], 1);  // the tree's own default
  EXPECT_FLOAT_EQ(r->sample.Caliper, 0.6f);
  EXPECT_NEAR(r->sample.TangTol, 127.0, 1e-4);
  EXPECT_FLOAT_EQ(r->sample.Counter[2].SecondRouterWidth, 1.3716f);
  r->sample.Counter[1].ChannelAngle = 45.0f;
  r->sample.Pointage2 = 1.5f;
  t.item.ExchangeOutputRecord(*r, 1);
  CDefaultContainer& sample = t.group(u"Sample Making");
  // The sets are numbered from zero in the keys, so Counter[1] goes to ChannelAngle1.
  EXPECT_FLOAT_EQ(value<CFloatDefault>(groupNamed(sample, u"Counter"), u"ChannelAngle1").GetFloat(), 45.0f);
  EXPECT_FLOAT_EQ(value<CLengthDefault>(groupNamed(sample, u"Creases"), u"Pointage2").GetFloat(), 1.5f);
}

// The PDF passwords and the link's client secret never reach the record, and
// a copy back leaves their stored (encrypted) form and flags as they were.
// The filter's design layers 12 and 13 have no switch: their bytes keep the
// record's default while their neighbours exchange.
TEST(OutputRecord, TheInformationFilterSkipsTwoDesignLayers) {
  Item t;
  CDefaultContainer& filter = t.group(u"Information Filter");
  // The count and the two neighbouring rows fix the gap: DesignLayer14 follows directly after
  // DesignLayer11. Inserting the two absent switches would shift every later row.
  ASSERT_EQ(filter.children.size(), size_t{44});
  EXPECT_EQ(dynamic_cast<CCADDefault&>(*filter.children[21]).fileKey, u"DesignLayer11");
  EXPECT_EQ(dynamic_cast<CCADDefault&>(*filter.children[22]).fileKey, u"DesignLayer14");
  value<CBooleanDefault>(filter, u"DesignLayer11").valueWord = 0;
  value<CBooleanDefault>(filter, u"DesignLayer14").valueWord = 0;
  value<CBooleanDefault>(filter, u"ManuLayer8").valueWord = 0;
  value<CIntegerDefault>(filter, u"TrevalnixFormat").valueWord = 5;
  auto r = t.fill();
  // These keys count from one, so DesignLayer11 is byte 10 and DesignLayer14 is byte 13. Bytes 11
  // and 12 lie between them and keep their 1. A fill that walked the rows and bytes in step would
  // put the 0 of layer 14 into byte 11.
  EXPECT_EQ(r->DesignLayer[10], 0);
  EXPECT_EQ(r->DesignLayer[11], 1);
  EXPECT_EQ(r->DesignLayer[12], 1);
  EXPECT_EQ(r->DesignLayer[13], 0);
  EXPECT_EQ(r->ManuLayer[7], 0);
  EXPECT_EQ(r->TrevalnixFormat, 5);
  r->DesignLayer[11] = 0;  // nowhere to go
  r->InfoType[0] = 0;
  t.item.ExchangeOutputRecord(*r, 1);
  EXPECT_FALSE(value<CBooleanDefault>(filter, u"InfoType1").GetBool());
  EXPECT_EQ(r->Resequence, 1);
  EXPECT_FLOAT_EQ(r->GapCutThrough, 12.7f);
}

TEST(OutputRecord, CredentialsStayOutOfTheRecord) {
  Item t;
  CDefaultContainer& pdf = t.group(u"PDF Options");
  EXPECT_EQ(pdf.children.size(), size_t{CPDFOptions::kRowCount});
  value<CBooleanDefault>(pdf, u"EnableOpenPswd").valueWord = 1;
  value<CTextDefault>(pdf, u"OpenPassword").valueText = u"9F3A77C1";
  value<CBooleanDefault>(pdf, u"OpenEncrypted").valueWord = 1;
  value<CBooleanDefault>(pdf, u"EnableSecurityPerms").valueWord = 1;
  value<CTextDefault>(pdf, u"Password").valueText = u"44E0B2";
  value<CBooleanDefault>(pdf, u"Encrypted").valueWord = 1;
  value<CIntegerDefault>(pdf, u"PrintingPermOption").valueWord = 2;
  CDefaultContainer& hld = t.group(u"HLD Link");
  EXPECT_EQ(hld.children.size(), size_t{COutputHLDLink::kRowCount});
  value<CTextDefault>(hld, u"IPCClientID").valueText = u"client-7";
  value<CTextDefault>(hld, u"IPCClientSecret").valueText = u"s3cr3t-value";

  auto r = t.fill();
  // The switches and the permission do cross over, so the record can tell that a password is
  // wanted although its password fields stay empty.
  EXPECT_EQ(r->EnableOpenPswd, 1);
  EXPECT_EQ(r->EnableSecurityPerms, 1);
  EXPECT_EQ(r->PrintingPermOption, 2);
  EXPECT_TRUE(r->OpenPassword.empty());
  EXPECT_TRUE(r->Password.empty());
  EXPECT_EQ(r->IPCClientID, u"client-7");
  EXPECT_TRUE(r->IPCClientSecret.empty());

  // The switch is changed together with two secret fields, so one copy back shows both outcomes:
  // the switch reaches the tree, and the texts put into the secret fields must not replace the
  // stored ones.
  r->EnableOpenPswd = 0;
  r->OpenPassword = "plain";
  r->IPCClientSecret = u"other";
  t.item.ExchangeOutputRecord(*r, 1);
  EXPECT_FALSE(value<CBooleanDefault>(pdf, u"EnableOpenPswd").GetBool());
  EXPECT_EQ(value<CTextDefault>(pdf, u"OpenPassword").valueText, u"9F3A77C1");
  EXPECT_TRUE(value<CBooleanDefault>(pdf, u"OpenEncrypted").GetBool());
  EXPECT_EQ(value<CTextDefault>(pdf, u"Password").valueText, u"44E0B2");
  EXPECT_TRUE(value<CBooleanDefault>(pdf, u"Encrypted").GetBool());
  EXPECT_EQ(value<CTextDefault>(hld, u"IPCClientSecret").valueText, u"s3cr3t-value");

  const std::string json = t.item.GetNodeJson();
  // The client id is allowed into the record but must stay out of the node description, so it is
  // searched for along with the stored secrets.
  for (const char* secret : {"9F3A77C1", "44E0B2", "s3cr3t", "client-7"})
    EXPECT_EQ(json.find(secret), std::string::npos) << secret;
}

TEST(OutputRecord, TheNodeDescriptionNamesTheTypeAndTheFileExtensions) {
  Item t;
  CDefaultContainer& files = t.group(u"Directories");
  value<CTextDefault>(groupNamed(files, u"Counter"), u"Extension").valueText = u"cf2";
  value<CTextDefault>(groupNamed(files, u"PartialCuts"), u"Extension").valueText = u"pc";
  value<CTextDefault>(groupNamed(files, u"MakeSample"), u"Extension").valueText = u"smp";
  // The whole text is compared, so indentation and key order are part of what must not change.
  // Output type 0 names a single extension, taken from the Counter group; "pc" and "smp" are set
  // but must not appear.
  EXPECT_EQ(t.item.GetNodeJson(),
            "{\n"
            "    \"nodeType\": \"CAD:CADOutput\",\n"
            "    \"properties\": {\n"
            "        \"outputInfo\": {\n"
            "            \"outputType\": 0,\n"
            "            \"outputFileExtension\": \"cf2\"\n"
            "        }\n"
            "    }\n"
            "}");

  // A sample maker names its four files; a fixed or command-file name gives
  // an empty extension.
  value<CIntegerDefault>(t.group(u"Device"), u"OutputType").valueWord = 1;
  // The extension "smp" stays set, so the empty result below shows that the switch overrides it.
  // The next line does the same for "pc" with the other switch.
  value<CBooleanDefault>(groupNamed(files, u"MakeSample"), u"FixedFileName").valueWord = 1;
  value<CBooleanDefault>(groupNamed(files, u"PartialCuts"), u"FromCmdFile").valueWord = 1;
  auto& printFile = groupNamed(t.group(u"Print Sample"), u"PrintSample");
  value<CTextDefault>(printFile, u"Extension").valueText = u"ps";
  const Json node = Json::parse(t.item.GetNodeJson());
  // info refers into node, so node has to stay alive as long as it is read.
  const Json& info = node["properties"]["outputInfo"];
  EXPECT_EQ(info["outputType"], 1);
  EXPECT_EQ(info["makeSampleFileExtension"], "");
  EXPECT_EQ(info["printSampleFileExtension"], "ps");
  EXPECT_EQ(info["makeCounterFileExtension"], "cf2");
  EXPECT_EQ(info["partialCutsFileExtension"], "");
  // The single key of the plain output must give way to the four separate ones and not stand
  // beside them.
  EXPECT_FALSE(info.contains("outputFileExtension"));
}

}  // namespace output_record_test
}  // namespace
}  // namespace defaults_test
