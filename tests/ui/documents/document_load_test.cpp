// Opening files through the document classes: a good design gives a document
// whose workspace holds it, a damaged or refused file the message and no
// document.
#include <sys/stat.h>

#include <filesystem>

#include <fstream>

#include "defaults/defaults_services.h"
#include "defaults/defaults_tree.h"
#include "defaults/single_design_param_sets.h"
#include "defaults/startup_app_groups.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/base/item.h"
#include "frontend/app_entries.h"
#include "frontend/document_entries.h"
#include "frontend/layer_entries.h"
#include "engine/sections/section_tree.h"
#include "fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/registry.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "testkit/icode_writer.h"
#include "testkit/scene_writer.h"
#include "testkit/sample_designs.h"
#include "ui/documents/des_doc.h"
#include "ui/documents/doc_app.h"

namespace docs_test {

// A view that records the close-up command its document sends it.
class CloseUpView : public CView {
  DECLARE_DYNCREATE(CloseUpView)
 public:
  // CView leaves OnDraw pure virtual, so the test view needs this empty body before it can be
  // created at all.
  void OnDraw(CDC*) override {}
  int closeAll = 0;
  // Nothing calls this directly. The message map below routes command 27091 here, so a count above
  // zero proves the document sent the command through normal command routing.
  void OnCloseAllCloseUps() { ++closeAll; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CloseUpView, CView)
BEGIN_MESSAGE_MAP(CloseUpView, CView)
ON_COMMAND(27091, &CloseUpView::OnCloseAllCloseUps)
END_MESSAGE_MAP()

namespace {
namespace document_load_test {

using documents::CDesDoc;

// Base for the load tests. DocumentsTest supplies the temporary folder, writeFile and the list of
// commands the engine was asked to run; this adds a recorder, so that a test can compare message
// texts instead of answering message boxes.
struct DocumentLoadTest : DocumentsTest {
  // A design document reporting into the recorder.
  std::unique_ptr<CDesDoc> newDoc() {
    auto doc = std::make_unique<CDesDoc>();
    // The document is given the address of the fixture's handler. A document held in a test body
    // is destroyed before the fixture, so the pointer stays valid for the document's whole life.
    doc->SetMessageHandler(&handler);
    doc->localTempFolder = folder.string();
    return doc;
  }
  // Holds pairs of message text and severity, where 0 is an error and 1 a warning. Entries pile up
  // until cleared, so tests that load in a loop empty the list before each round.
  RecordingHandler handler;
};

TEST_F(DocumentLoadTest, AGoodDesignLoadsIntoTheWorkspaceAndRunsRestoreWithTheQuotedName) {
  // The double quotes in the name are deliberate: they make the restore command choose single
  // quotes for its literal. A name without them is wrapped in double quotes.
  const std::string path = writeFile("MY \"BOX\".XRQ", testkit::writeSampleCarton());
  auto doc = newDoc();
  ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
  EXPECT_NE(doc->workspace.root, nullptr);
  EXPECT_TRUE(handler.messages.empty());
  EXPECT_EQ(doc->fileType, 0);  // native
  EXPECT_EQ(doc->GetWorkspaceMode(), documents::kDesignWorkspaceMode);
  // The name reaches the engine as one literal.
  ASSERT_EQ(seenCommands().size(), 2u);
  // The order matters here: the design is restored first and the import check runs on the result.
  // Both commands are logged rather than judged by their effect on the workspace.
  EXPECT_EQ(seenCommands()[0], "restore 'MY \"BOX\".XRQ' update");
  EXPECT_EQ(seenCommands()[1], "EXE DESIMPCHECK");
  EXPECT_EQ(doc->workspace.filePath, path);
}

TEST_F(DocumentLoadTest, UnitsFollowTheDesignsUnitsVariable) {
  struct Case {
    const char* name;
    std::vector<testkit::StoredVariable> variables;
    float factor;
    const char* unitsAfter;
  };
  const Case cases[] = {
      {"inch", {testkit::textVariable("UNI$", "I")}, 25.4f, "I"},
      {"lower-case inch", {testkit::textVariable("UNI$", "i")}, 25.4f, "i"},
      {"metric", {testkit::textVariable("UNI$", "M")}, 1.0f, "M"},
      {"anything else is metric", {testkit::textVariable("UNI$", "X")}, 1.0f, "X"},
      {"no units: the built-in inch, written back", {}, 25.4f, "I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rounds share one file name, so each writes its design over the previous one before
    // loading it.
    const std::string path = writeFile("UNITS.XRQ", designWithVariables(c.variables));
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    EXPECT_FLOAT_EQ(doc->GetUnitFactor(), c.factor);
    // The tolerance is 0.005 mm expressed in design units: 0.005 for a metric design, and 0.005 /
    // 25.4, about 0.000197, for one in inches.
    EXPECT_FLOAT_EQ(doc->workspace.tolerance, 0.005f / c.factor);
    std::string units;
    EXPECT_TRUE(engine::engineGetStringVariable(&doc->workspace, "UNI$", units));
    EXPECT_EQ(units, c.unitsAfter);
  }
}

// SetMetricUnits takes 1 for metric and 0 for inches, and returns 1 when it changed something and
// 0 when the design was already in that system. Factor, tolerance and UNI$ have to move together,
// so the test checks the three after a switch in either direction.
TEST_F(DocumentLoadTest, SwitchingUnitsChangesFactorToleranceAndUnitsOnlyWhenTheyDiffer) {
  const std::string path = writeFile("SWITCH.XRQ", designWithVariables({testkit::textVariable("UNI$", "I")}));
  auto doc = newDoc();
  ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
  EXPECT_EQ(doc->SetMetricUnits(0), 0) << "already inches";
  EXPECT_EQ(doc->SetMetricUnits(1), 1);
  EXPECT_FLOAT_EQ(doc->GetUnitFactor(), 1.0f);
  EXPECT_FLOAT_EQ(doc->workspace.tolerance, 0.005f);
  std::string units;
  EXPECT_TRUE(engine::engineGetStringVariable(&doc->workspace, "UNI$", units));
  EXPECT_EQ(units, "M");
  EXPECT_EQ(doc->SetMetricUnits(1), 0) << "already metric";
  // Going back must restore the exact starting state, including the smaller tolerance, so that
  // repeated switching does not drift.
  EXPECT_EQ(doc->SetMetricUnits(0), 1);
  EXPECT_FLOAT_EQ(doc->GetUnitFactor(), 25.4f);
  EXPECT_FLOAT_EQ(doc->workspace.tolerance, 0.005f / 25.4f);
  EXPECT_TRUE(engine::engineGetStringVariable(&doc->workspace, "UNI$", units));
  EXPECT_EQ(units, "I");
}

TEST_F(DocumentLoadTest, SwitchingUnitsMeasuresADesignsDimensionsAgain) {
  const std::string path = writeFile("DIMS.XRQ", designWithVariables({testkit::textVariable("UNI$", "I")}));
  auto doc = newDoc();
  ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
  ASSERT_NE(doc->workspace.root, nullptr);
  // A radius of 5 in the design's text unit whose value still shows 99.
  engine::DimensionItem* radius = engine::newDimensionItem(engine::ItemKind::Radius);
  radius->dimensionKind = 7;
  radius->number = 29900;
  radius->value = 99.0f;
  // The distance between points 1 and 3 is what the radius measures: from (0, 0) to (3, 4) is the
  // root of 9 + 16, which is 5. The stored 99 cannot come from these points, so it marks a value
  // that has not been measured again.
  radius->points[1] = {0.0f, 0.0f};
  radius->points[3] = {3.0f, 4.0f};
  // The item has to be in the tree before the switch, because the switch looks for dimensions in
  // the workspace and not through this pointer. Afterwards the test finds the item by its number,
  // since the record behind the old pointer has been replaced.
  engine::insertItemInSection(&doc->workspace, radius, doc->workspace.root, nullptr);
  ASSERT_EQ(doc->SetMetricUnits(1), 1);
  // Measured again, the dimension is put back as a new record of its number.
  const engine::DimensionItem* measured =
      engine::asDimension(engine::findItem(doc->workspace.root, static_cast<int16_t>(29900)));
  ASSERT_NE(measured, nullptr);
  EXPECT_NE(measured->value, 99.0f);
}

// A design of layer sections O1 to On (numbered 200, 300 ...) with "ZNOL"
// and the given variables.
std::vector<std::uint8_t> layeredDesign(int layers, std::vector<testkit::StoredVariable> variables) {
  // Builds one section per layer, each with a single line whose end rises with the layer: (10, 10)
  // for O1, (10, 20) for O2. That keeps the sections non-empty and different from one another.
  testkit::DesignWriter d("BOX");
  for (int layer = 1; layer <= layers; ++layer) {
    d.open("O" + std::to_string(layer), 100 * (layer + 1));
    d.number(100);
    d.items().moveTo(0, 0).lineTo(10, 10 * layer);
    d.close();
  }
  // The layer count is stored as a float, as number variables are. The vector was passed by value,
  // so adding ZNOL does not alter the caller's case table.
  variables.push_back(testkit::numberVariable("ZNOL", static_cast<float>(layers)));
  return testkit::writeDesignWorkspace(d, {testkit::variablesSection(variables)});
}

// With three layers, a CUROL from 1 to 3 is kept. A value outside that range falls back to the
// lowest layer being shown. OVSON$ lists shown sections by their number in hundreds, so "3,4"
// means sections 300 and 400, which are O2 and O3, and the fallback is 2.
TEST_F(DocumentLoadTest, ACurrentLayerOutsideTheLayerTableBecomesTheLowestShownLayer) {
  struct Case {
    const char* name;
    std::vector<testkit::StoredVariable> variables;
    int current;
  };
  const Case cases[] = {
      {"inside the table", {testkit::numberVariable("CUROL", 2)}, 2},
      // Without a main design section "S" the first layer is the lowest shown.
      {"above the table", {testkit::numberVariable("CUROL", 7)}, 1},
      {"negative", {testkit::numberVariable("CUROL", -1)}, 1},
      {"above, with only O2 and O3 shown",
       {testkit::numberVariable("CUROL", 7), testkit::groupVariable("STATE.", {testkit::textVariable("OVSON$", "3,4")})},
       2},
      {"no current layer", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(writeFile("LAYER.XRQ", layeredDesign(3, c.variables)).c_str()));
    EXPECT_EQ(doc->GetCurrentLayer(), c.current);
    // Starts at a value that no case expects, so a read that leaves it untouched fails the
    // comparison.
    float layer = -1;
    // The last case stores no CUROL, so there is no variable to read back and the current layer is
    // simply 0. In the other cases the corrected layer must also have been written into the
    // variable, not just held by the document.
    if (!c.variables.empty()) {
      EXPECT_TRUE(engine::engineGetNumberVariable(&doc->workspace, "CUROL", layer));
      EXPECT_EQ(layer, static_cast<float>(c.current));
    }
  }
}

TEST_F(DocumentLoadTest, ALoadedDesignsLayersAreClassifiedByTheirNames) {
  const std::string path =
      writeFile("LAYERS.XRQ", layeredDesign(4, {testkit::textVariable("O1N$", "Outside Dimensions"),
                                                testkit::textVariable("O2N$", "print image"),
                                                testkit::textVariable("O3N$", "Notes")}));
  auto doc = newDoc();
  ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
  engine::LayerTable table;
  // Returns the number of layers. It has to be 4 before the classes are compared, because the
  // comparison below reads four entries.
  ASSERT_EQ(engine::engineGetLayerTable(&doc->workspace, nullptr, &table), 4);
  // DIMENSION 3, PRINT IMAGE 8, an unknown name and no name 1.
  EXPECT_EQ(std::vector<int32_t>(table.classes.begin() + 1, table.classes.begin() + 5),
            (std::vector<int32_t>{3, 8, 1, 1}));
}

TEST_F(DocumentLoadTest, ADamagedDesignGivesTheOpenFailureWithTheEnginesMessageAndNoContents) {
  std::vector<std::uint8_t> bytes = testkit::writeSampleCarton();
  // Cutting the file in half leaves a valid beginning, so the load starts normally and then runs
  // out of data. That is what produces the end-of-file status UIFEOF checked below.
  bytes.resize(bytes.size() / 2);
  const std::string path = writeFile("HALF.XRQ", bytes);
  auto doc = newDoc();
  EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
  ASSERT_EQ(handler.messages.size(), 1u);
  EXPECT_EQ(handler.messages[0].second, 0);
  const std::string& text = handler.messages[0].first;
  // The text has two parts: the framework's sentence with the full path, and the engine's
  // explanation for the status code. They are searched for separately, so the wording between them
  // is free to change.
  EXPECT_NE(text.find("The document " + path + " could not be opened."), std::string::npos) << text;
  EXPECT_EQ(doc->lastLoadStatus(), "UIFEOF");
  EXPECT_NE(text.find(engine::engineMessageTextForCode("UIFEOF")), std::string::npos) << text;
  // The part read before the end of the file must not remain in the workspace.
  EXPECT_EQ(doc->workspace.root, nullptr);
  EXPECT_TRUE(seenCommands().empty());  // nothing runs on a failed load
}

TEST_F(DocumentLoadTest, AFileTheEngineNamesDamagedOrNewerShowsItsOwnMessageAndNothingElse) {
  StringTable strings;
  // These entries replace the resource texts for the two statuses, so the test can recognise the
  // messages exactly. They must be in place before the load that looks them up.
  strings[23673] = "Damaged file";
  strings[18533] = "Newer 3D file";
  auto scene = [](int designCount, int meshFormat) {
    testkit::SceneSpec spec;
    testkit::SceneDesignSpec design;
    design.faceCount = 2;
    design.texts = {"Box", "", ""};
    spec.designs = {design, design};
    // Two designs are written, but the first case states a count of 5. The contradiction is what
    // the engine reports as CICODE. The second case instead carries mesh format 2, which gives
    // UWSPCE.
    spec.designCountOverride = designCount;
    spec.meshFormat = meshFormat;
    return testkit::writeSceneWorkspace({testkit::sceneSection(spec).spec()}, 29070);
  };
  struct Case {
    const char* status;
    std::vector<std::uint8_t> bytes;
    const char* shown;
  };
  const Case cases[] = {
      {"CICODE", scene(5, 0), "Damaged file"},
      {"UWSPCE", scene(-1, 2), "Newer 3D file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    handler.messages.clear();
    auto doc = newDoc();
    EXPECT_FALSE(doc->OnOpenDocument(writeFile("SCENE.XRQ", c.bytes).c_str()));
    EXPECT_EQ(doc->lastLoadStatus(), c.status);
    // The status's own message as an error; the framework adds nothing.
    EXPECT_EQ(handler.messages, (std::vector<std::pair<std::string, int>>{{c.shown, 0}}));
    EXPECT_TRUE(seenCommands().empty());
  }
}

TEST_F(DocumentLoadTest, RefusedAndUnknownFilesFailWithTheOpenFailure) {
  struct Case {
    const char* name;
    std::string content;
  };
  // Three ways to be turned away: a well-formed drawing in another format, a model in another
  // format, and a native extension over bytes that are no design. The last shows that the
  // extension alone does not get a file opened.
  const Case cases[] = {
      {"PLAIN.DXF", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n"},
      {"MODEL.STL", "solid x\nendsolid x\n"},
      {"NOTES.XRQ", std::string(40, '\x01')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handler.messages.clear();
    const std::string path = writeFile(c.name, std::vector<std::uint8_t>(c.content.begin(), c.content.end()));
    auto doc = newDoc();
    EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
    ASSERT_EQ(handler.messages.size(), 1u);
    EXPECT_NE(handler.messages[0].first.find("could not be opened"), std::string::npos);
    EXPECT_EQ(doc->workspace.root, nullptr);
  }
}

TEST_F(DocumentLoadTest, AnEmptyFileSaysSoAndDoesNotOpen) {
  const std::string path = writeFile("EMPTY.XRQ", {});
  auto doc = newDoc();
  EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
  ASSERT_EQ(handler.messages.size(), 1u);
  // The whole message is compared, and it is the only one, so an empty file gets this sentence in
  // place of the general open failure.
  EXPECT_EQ(handler.messages[0], std::make_pair(std::string("A file of size zero cannot be opened."), 0));
}

TEST_F(DocumentLoadTest, AMissingFileShowsTheOpenFailureInAMessageBox) {
  pal_test::ModalScript script;
  script.expectMessageBox("could not be opened", IDOK);
  // Made directly and not with newDoc, so no message handler is set. The failure then goes to a
  // message box, which the script answers.
  CDesDoc doc;
  EXPECT_FALSE(doc.OnOpenDocument((folder / "NONE.XRQ").string().c_str()));
  EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DocumentLoadTest, NewDocumentsAndSavesAreRefusedAndTheSaveCommandsSaySo) {
  // Each save command says that this edition writes no file.
  pal_test::ModalScript script;
  // One box is expected for each of the three commands sent below. The direct calls to
  // OnNewDocument and OnSaveDocument have no box of their own in the script; they just return
  // false.
  for (int i = 0; i < 3; ++i) script.expectMessageBox("not available in this edition", IDOK);
  CDesDoc doc;
  EXPECT_FALSE(doc.OnNewDocument());
  EXPECT_FALSE(doc.OnSaveDocument((folder / "OUT.XRQ").string().c_str()));
  EXPECT_FALSE(std::filesystem::exists(folder / "OUT.XRQ"));
  for (UINT id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_SAVE_COPY_AS}) {
    // The command must count as handled even though nothing is saved, otherwise it would be passed
    // on to other targets.
    EXPECT_TRUE(doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
  }
  EXPECT_EQ(script.pending(), 0u);
  CCmdUI update;
  update.m_nID = ID_FILE_SAVE_COPY_AS;
  EXPECT_TRUE(update.DoUpdate(&doc, TRUE));
  // The menu entry stays enabled, so that a user can choose it and be told why nothing is saved.
  EXPECT_TRUE(update.enabled);
}

TEST_F(DocumentLoadTest, DetectedKindsGiveTheirFileTypeCodes) {
  CDesDoc doc;
  const std::pair<int, int> table[] = {{1, 0},   {2, 10},  {3, 5},   {4, 7},   {5, 2},   {6, 3},   {7, 20},
                                       {8, 14},  {9, 21},  {10, 28}, {11, 36}, {12, 55}, {13, 33}, {14, 62}};
  for (const auto& [kind, code] : table) {
    // A value that is no file type code, set anew for each kind, so a call that forgets to store
    // its code cannot pass on the result of the previous round.
    doc.fileType = -7;
    EXPECT_EQ(doc.SetFileTypeFromKind(kind), 1) << kind;
    EXPECT_EQ(doc.fileType, code) << kind;
  }
  doc.fileType = 9;
  // Valid kinds run from 1 to 14. The values just outside, 0 and 15, return 0 and leave the
  // earlier file type as it was.
  EXPECT_EQ(doc.SetFileTypeFromKind(0), 0);
  EXPECT_EQ(doc.SetFileTypeFromKind(15), 0);
  EXPECT_EQ(doc.fileType, 9);
}

TEST_F(DocumentLoadTest, TheDocumentDefaults) {
  CDesDoc doc;
  EXPECT_EQ(doc.GetDesignAngleByIndex(0), 45.0f);
  EXPECT_EQ(doc.GetDesignAngleByIndex(1), 45.0f);
  const CFRect margins = doc.GetDisplayMargins();
  EXPECT_EQ(margins.x1, 10.0f);
  EXPECT_EQ(margins.y2, 10.0f);
  EXPECT_EQ(doc.toolSettings.firstMarker, -1.0f);
  EXPECT_EQ(doc.toolSettings.stripGridSpacing, 60.0f);
  EXPECT_EQ(doc.toolSettings.viewIndex, -1);
  EXPECT_NE(doc.GetPlotContext(), nullptr);
  // Two calls must give the same object: the document keeps one plot context and does not make a
  // new one per request.
  EXPECT_EQ(doc.GetPlotContext(), doc.GetPlotContext());
  std::string replacement = "x";
  EXPECT_EQ(doc.ReviewOpenedFile("A.XRQ", replacement, 0), 1);
  // The incoming text is cleared even when the file is accepted, so a caller cannot mistake an old
  // value for a replacement name.
  EXPECT_TRUE(replacement.empty());
}

TEST_F(DocumentLoadTest, TheToolSettingsComeFromTheStartUpDefaults) {
  // The groups' built-in values.
  {
    // Built before the user's file is put in place, so its constructor sees the built-in values.
    // The inner scope ends this document before the defaults change.
    CDesDoc doc;
    const documents::DocumentToolSettings& t = doc.toolSettings;
    EXPECT_EQ(t.autoRepeatMirrorOption, 2);
    EXPECT_EQ(t.autoRepeatOn, 1);
    EXPECT_EQ(t.intersectionChoice, 0);  // IntersectOption 1
    EXPECT_EQ(t.roundCorners, 0);
    EXPECT_FLOAT_EQ(t.hatchCutOffset, 1.5875f);
    EXPECT_EQ(t.hatchPromptForLayerChange, 1);
    EXPECT_FLOAT_EQ(t.mateCutOffset, 3.175f);
    EXPECT_EQ(t.dimensionDirection, 1);
    EXPECT_EQ(t.viewModeSwitch, 0);
  }
  // 2.0 = 40000000, 0.5 = 3F000000.
  const std::string user = (folder / "tools.adf").string();
  // Numbers in this file are eight hexadecimal digits, and real values are stored as their float
  // bit pattern. The values differ from the built-in ones checked above, so a setting that was not
  // read shows up as a mismatch.
  std::ofstream(user) << "DEFAULTS\nDefaults\n\nStartup Defaults\n\n"
                         "Auto_Repeat Options\nMirrorOptions=00010005\nUseAutoRepeat=00000000\n\n_\n"
                         "Tools defaults 3D\nIntersectOption=00000002\nUseRoundCorners=00000001\n\n_\n"
                         "View mode 3D\nAdvanced=00000001\n\n_\n"
                         "Hatch tool options\nToolSelOpt=00000003\nOffsetCut=40000000\nOffsetCrease=3F000000\n"
                         "PromptForLayerChange=00000000\nRestoreLayerOnExit=00000000\n\n_\n"
                         "Mate tool options\nToolSelOpt=00000001\nOffsetCut=3F000000\nOffsetCrease=40000000\n\n_\n_\n"
                         "Property Defaults\n\n3D Dimensioning\nSetDirection=00000000\n\n_\n_\n_\n";
  useUserDefaults(user);
  {
    // As at start-up: groups built alone find their place in the files.
    defaults::CTrevalnixDefaults top;
    // Has to run before the document is made, because the document reads its tool settings while
    // it is being constructed.
    defaults::RegisterParentPaths(top);
  }
  auto doc = newDoc();
  // A reference into the document, not a copy, so the checks after the load below see the refilled
  // settings.
  const documents::DocumentToolSettings& t = doc->toolSettings;
  EXPECT_EQ(t.autoRepeatMirrorOption, 5);  // the low 16 bits
  EXPECT_EQ(t.autoRepeatOn, 0);
  // The stored option is not simply shifted by one: option 1 gave 0 above, while option 2 gives 2.
  EXPECT_EQ(t.intersectionChoice, 2);
  EXPECT_EQ(t.roundCorners, 1);
  EXPECT_EQ(t.viewModeSwitch, 1);
  EXPECT_EQ(t.hatchSelectionOption, 3.0f);
  EXPECT_EQ(t.hatchCutOffset, 2.0f);
  EXPECT_EQ(t.hatchCreaseOffset, 0.5f);
  EXPECT_EQ(t.hatchPromptForLayerChange, 0);
  EXPECT_EQ(t.hatchRestoreLayerOnExit, 0);
  EXPECT_EQ(t.mateSelectionOption, 1.0f);
  EXPECT_EQ(t.mateCutOffset, 0.5f);
  EXPECT_EQ(t.mateCreaseOffset, 2.0f);
  EXPECT_EQ(t.dimensionDirection, 0);
  EXPECT_EQ(t.firstMarker, -1.0f);
  EXPECT_EQ(t.viewIndex, -1);
  // A load fills them again, the strip grid from the design in its units.
  const std::string path = writeFile(
      "STRIP.XRQ", designWithVariables({testkit::groupVariable(
                       "STRIP.", {testkit::groupVariable("GRID.", {testkit::numberVariable("SSX", 2)})}),
                                        testkit::textVariable("UNI$", "I")}));
  ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
  // The design holds 2 in inches, and the setting is in millimetres: 2 * 25.4 = 50.8. It replaces
  // the 60 that a document has without a design.
  EXPECT_FLOAT_EQ(t.stripGridSpacing, 50.8f);
  EXPECT_EQ(t.autoRepeatMirrorOption, 5);
  // The path index lives outside any document, so it is emptied here to keep this test's
  // registrations from reaching later ones.
  defaults::clearLabelPathIndex();
}

// The notice and failure reports of a load, reached without an engine that
// leaves them.
struct ReportingDoc : CDesDoc {
  using CQNDoc::failLoad;
  using CQNDoc::showLoadNotice;
};

// Some kinds have a text of their own, with the notice put in for %1 where the text has one. The
// version warning depends on more: an answer of 2 shows it even with an empty notice, while kind 5
// with answer 1 shows it only when there is a notice to add after the colon.
TEST_F(DocumentLoadTest, LoadNoticesAreShownAsWarnings) {
  StringTable strings;
  strings[26855] = "Missing: %1";
  strings[18263] = "Widths: %1";
  strings[23719] = "Log file imported";
  strings[26856] = "Old report";
  strings[23669] = "Document version warning";
  struct Case {
    int kind;
    int answer;
    const char* notice;
    const char* shown;  // null: nothing
  };
  const Case cases[] = {
      {8, 1, "A.XRQ\tB.XRQ", "Missing: A.XRQ\tB.XRQ"},
      {12, 1, "3", "Widths: 3"},
      {4, 1, "", "Log file imported"},
      {7, 1, "", "Old report"},
      {5, 1, "", nullptr},
      {0, 1, "", nullptr},
      {0, 2, "", "Document version warning:"},
      {5, 1, "line 3", "Document version warning:line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ReportingDoc doc;
    doc.SetMessageHandler(&handler);
    handler.messages.clear();
    // The kind is a field of the document and not an argument, so it must be set before the call.
    doc.loadNoticeKind = c.kind;
    doc.showLoadNotice(c.answer, c.notice);
    if (c.shown == nullptr) {
      EXPECT_TRUE(handler.messages.empty());
    } else {
      ASSERT_EQ(handler.messages.size(), 1u);
      EXPECT_EQ(handler.messages[0], std::make_pair(std::string(c.shown), 1));
    }
  }
}

// failLoad always ends in an exception here, and its type says who informs the user. A status with
// its own message shows it and throws CUserException, which MFC takes as already reported. Another
// status such as UIFEOF shows nothing and throws CArchiveException.
TEST_F(DocumentLoadTest, NamedLoadFailuresShowTheirMessageAndEndQuietly) {
  StringTable strings;
  strings[23662] = "Damaged document";
  strings[23673] = "Damaged file";
  strings[23666] = "This is %1, the file is %2";
  strings[22907] = "26.07";
  strings[23674] = "Code %1";
  strings[18533] = "Newer 3D file";
  struct Case {
    const char* status;
    int16_t version;
    const char* shown;
    int severity;
  };
  // A version of 0 leaves out the version lines. With 2607 they appear: the number is written as
  // 26.07, the program's own version comes from string 22907, and the 77 passed to failLoad fills
  // "Code %1".
  const Case cases[] = {
      {"NICODW", 0, "Damaged document:Damaged file", 1},
      {"NICODW", 2607, "Damaged document\nThis is 26.07, the file is 26.07\nCode 77:Damaged file", 1},
      {"CICODE", 0, "Damaged file", 0},
      {"UWSPCE", 0, "Newer 3D file", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ReportingDoc doc;
    doc.SetMessageHandler(&handler);
    handler.messages.clear();
    bool userException = false;
    try {
      doc.failLoad(c.status, 77, c.version);
    } catch (CException* e) {
      // The type is read before the delete, since MFC exceptions are thrown as pointers and the
      // catcher has to free them.
      userException = e->IsKindOf(RUNTIME_CLASS(CUserException));
      delete e;
    }
    EXPECT_TRUE(userException);
    ASSERT_EQ(handler.messages.size(), 1u);
    EXPECT_EQ(handler.messages[0], std::make_pair(std::string(c.shown), c.severity));
  }
  ReportingDoc doc;
  doc.SetMessageHandler(&handler);
  handler.messages.clear();
  try {
    doc.failLoad("UIFEOF", 0, 0);
  } catch (CException* e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));  // reported by the framework
    delete e;
  }
  EXPECT_TRUE(handler.messages.empty());
}

TEST_F(DocumentLoadTest, GrainAndSideAreHeldAgainstTheDefaults) {
  StringTable strings;
  strings[21535] = "inside";
  strings[21536] = "outside";
  strings[21564] = "horizontal";
  strings[21565] = "vertical";
  strings[22101] = "warning";
  strings[23206] = "unchanged";
  strings[23207] = "grain %1 not %2, %3";
  strings[23209] = "side %1 not %2, %3";
  strings[23212] = "Grain";
  strings[23213] = "Side";
  // The start-up single-design parameter set "Std": outside (Side 2) and
  // vertical grain, both with warnings and no action.
  pal::setRegistryFiles((folder / "registry-user.json").string(), (folder / "registry-machine.json").string(),
                        (folder / "registry-overlay.json").string());
  defaults::clearLabelPathIndex();
  // The user's defaults file (a new name each time: read files are cached).
  auto useUserFile = [&](const std::string& name, const std::string& set) {
    const std::string user = (folder / name).string();
    std::ofstream(user) << "DEFAULTS\nParameter sets\nSingleDesign=Single design parameter sets\\" << set
                        << "\n_\nSingle design parameter sets\n\n#" << set << "\nPathName=" << set
                        << ".adf\n_\n_\n";
    useUserDefaults(user);
  };
  useUserFile("user.adf", "Std");
  std::ofstream(folder / "Std.adf") << "PARAMETERS\nParameters\n\nStartup defaults\n\n"
                                       "Side defaults\nSide=00000002\nWarn=00000001\n_\n"
                                       "Flute/grain defaults\nFluteGrain=00000001\nWarn=00000001\n_\n_\n_\n";
  struct Case {
    const char* name;
    std::vector<testkit::StoredVariable> variables;
    const char* message;
  };
  // Side 1 is inside and 2 outside; grain 2 is horizontal, against the set's vertical. With both
  // different, the headings are joined as "Grain, Side" and the two sentences follow in that
  // order, separated by blank lines.
  const Case cases[] = {
      {"as the defaults", {}, ""},
      {"inside", {testkit::numberVariable("SIDE", 1)}, "Side warning: side inside not outside, unchanged"},
      {"grain 2 inside",
       {testkit::numberVariable("GRAIN", 2), testkit::numberVariable("SIDE", 1)},
       "Grain, Side warning: grain horizontal not vertical, unchanged\n\n\nside inside not outside, unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = writeFile("GRAIN.XRQ", designWithVariables(c.variables));
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    // Drops whatever the load reported, so that the count below concerns the check alone.
    handler.messages.clear();
    const auto decision = doc->CheckGrainAndSide(false, false);
    EXPECT_EQ(decision.message, c.message);
    // The set asks for warnings but no action, so a difference is reported without a request to
    // turn or flip the design.
    EXPECT_FALSE(decision.rotate);
    EXPECT_FALSE(decision.flip);
    EXPECT_EQ(handler.messages.size(), decision.message.empty() ? 0u : 1u);
    float side = 0;
    EXPECT_TRUE(engine::engineGetNumberVariable(&doc->workspace, "SIDE", side));  // set when missing
    handler.messages.clear();
    // With true as the first argument the same check stays silent, even for the designs that have
    // just given a warning.
    doc->CheckGrainAndSide(true, false);
    EXPECT_TRUE(handler.messages.empty());
  }
  // A set without warnings: a design on the other side passes unremarked.
  std::ofstream(folder / "Quiet.adf") << "PARAMETERS\nParameters\n\nStartup defaults\n\n"
                                         "Side defaults\nSide=00000002\n_\n_\n_\n";
  useUserFile("user2.adf", "Quiet");
  const std::string path = writeFile("QUIET.XRQ", designWithVariables({testkit::numberVariable("SIDE", 1)}));
  auto doc = newDoc();
  ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
  EXPECT_EQ(doc->CheckGrainAndSide(false, false).message, "");
  // Resolved paths are remembered outside the document. Resetting them keeps later tests from
  // reading this test's parameter sets.
  defaults::resetResolvedDefaultsPaths();
}


TEST_F(DocumentLoadTest, TheApplicationsUnitsFollowTheLoadedDesignAndKeepTheirFormats) {
  documents::CDocApp app;
  UnitsFormat units;
  // kFill copies the application's settings into units and kStore copies them back. Filling first
  // means that the store changes the decimals and leaves the rest as it was.
  app.ExchangeUnitsFormat(units, ::kFill);
  units.metric.decimals = 3;
  app.ExchangeUnitsFormat(units, ::kStore);
  // Metric, inch and metric again, so the application is seen to follow a change in both
  // directions and not merely to keep its first value.
  const std::pair<const char*, float> table[] = {{"M", 1.0f}, {"I", 25.4f}, {"M", 1.0f}};
  for (const auto& [text, factor] : table) {
    SCOPED_TRACE(text);
    const std::string path = writeFile("APPUNITS.XRQ", designWithVariables({testkit::textVariable("UNI$", text)}));
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    app.ExchangeUnitsFormat(units, ::kFill);
    EXPECT_FLOAT_EQ(units.unitFactor, factor);
    // The application may have no workspace here, in which case the factor is compared with
    // itself. Where there is one, its factor must agree with the design's.
    EXPECT_FLOAT_EQ(app.GetWorkspace() != nullptr ? app.GetWorkspace()->unitFactor : factor, factor);
    EXPECT_EQ(units.metric.decimals, 3);  // the other settings stay the user's
  }
}

TEST_F(DocumentLoadTest, TheCurrentItemTypeIsOneTheDesignLists) {
  auto types = [](std::vector<testkit::StoredVariable> extra) {
    std::vector<testkit::StoredVariable> members = {
        testkit::numberVariable("NITEMS", 2),
        testkit::groupVariable("I1.", {testkit::numberVariable("ID", 5), testkit::textVariable("NAME$", "Print")}),
        testkit::groupVariable("I2.", {testkit::numberVariable("ID", 7), testkit::textVariable("NAME$", "Cut")})};
    for (auto& e : extra) members.push_back(std::move(e));
    // The members are stored inside a group named "TYPES.", so the test later reads the current
    // type under the joined name TYPES.CITEM.
    return testkit::groupVariable("TYPES.", std::move(members));
  };
  struct Case {
    const char* name;
    std::vector<testkit::StoredVariable> variables;
    float current;
  };
  // CITEM holds a type's ID and not its position. With IDs 5 and 7 listed, 7 is kept and 9 becomes
  // 5, the ID of the first entry, not 1.
  const Case cases[] = {
      {"a listed type stays", {types({testkit::numberVariable("CITEM", 7)})}, 7.0f},
      {"an unlisted type becomes the first", {types({testkit::numberVariable("CITEM", 9)})}, 5.0f},
      {"no current type", {types({})}, 0.0f},
      {"no types at all", {}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = writeFile("TYPES.XRQ", designWithVariables(c.variables));
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    float current = -1.0f;
    // The read has to succeed even for a design with no types, so loading creates the variable
    // with the value 0 when it is missing.
    EXPECT_TRUE(engine::engineGetNumberVariable(&doc->workspace, "TYPES.CITEM", current));
    EXPECT_EQ(current, c.current);
  }
}

// Double quotes are the normal choice, and an apostrophe, semicolon or exclamation mark inside
// them needs no change. If the name holds both kinds of quote, double quotes are still used and
// those inside are doubled, so "HI" becomes ""HI"".
TEST_F(DocumentLoadTest, TheRestoreCommandTakesTheFileNameAsOneLiteralOrDoesNotRun) {
  const std::pair<const char*, const char*> table[] = {
      {"PLAIN.XRQ", "restore \"PLAIN.XRQ\" update"},
      {"O'NEIL BOX.XRQ", "restore \"O'NEIL BOX.XRQ\" update"},
      {"A;B !C.XRQ", "restore \"A;B !C.XRQ\" update"},
      {"SAY \"HI\" 'THERE'.XRQ", "restore \"SAY \"\"HI\"\" 'THERE'.XRQ\" update"},
  };
  for (const auto& [name, command] : table) {
    // Commands gather over several loads, so the list is emptied to make entry 0 belong to this
    // file.
    seenCommands().clear();
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(writeFile(name, testkit::writeSampleCarton()).c_str())) << name;
    ASSERT_FALSE(seenCommands().empty()) << name;
    EXPECT_EQ(seenCommands()[0], command);
  }
  // A name holding a line end cannot be quoted: the command error instead
  // of the command, and the design still opens.
  seenCommands().clear();
  pal_test::ModalScript script;
  script.expectMessageBox("restore", IDOK);
  auto doc = newDoc();
  EXPECT_TRUE(doc->OnOpenDocument(writeFile("TWO\nLINES.XRQ", testkit::writeSampleCarton()).c_str()));
  EXPECT_EQ(script.pending(), 0u);
  // The import check runs although the restore command was dropped, so the one failure does not
  // stop the steps after it.
  EXPECT_EQ(seenCommands(), (std::vector<std::string>{"EXE DESIMPCHECK"}));
}

// A design a grain and side check turns and flips: the defaults say
// vertical grain and outside, and to act on both.
struct GrainSideApplyTest : DocumentLoadTest {
  struct Call {
    documents::CQNDoc* doc;
    CView* view;
    bool rotate;
    bool flip;
  };
  // The applier is a plain function pointer and can carry no state, so the calls are collected in
  // a static list. It outlives a single test and therefore has to be emptied in SetUp.
  static std::vector<Call>& calls() {
    static std::vector<Call> list;
    return list;
  }
  static void record(documents::CQNDoc& doc, CView* view, bool rotate, bool flip) {
    calls().push_back({&doc, view, rotate, flip});
  }
  void SetUp() override {
    DocumentLoadTest::SetUp();
    calls().clear();
    // The applier is shared by every document in the process, which is why TearDown sets it back
    // to null.
    documents::SetGrainSideApplier(&record);
    defaults::clearLabelPathIndex();
    const std::string user = (folder / "user-act.adf").string();
    std::ofstream(user) << "DEFAULTS\nParameter sets\nSingleDesign=Single design parameter sets\\Act\n_\n"
                           "Single design parameter sets\n\n#Act\nPathName=Act.adf\n_\n_\n";
    // OptOnRestore=2 is what turns a difference into an action. The set used for the warnings has
    // no such entry, and its decisions ask for nothing.
    std::ofstream(folder / "Act.adf") << "PARAMETERS\nParameters\n\nStartup defaults\n\n"
                                         "Side defaults\nSide=00000002\nOptOnRestore=00000002\n_\n"
                                         "Flute/grain defaults\nFluteGrain=00000001\nOptOnRestore=00000002\n_\n_\n_\n";
    useUserDefaults(user);
  }
  void TearDown() override {
    documents::SetGrainSideApplier(nullptr);
    defaults::resetResolvedDefaultsPaths();
    DocumentLoadTest::TearDown();
  }
  // Horizontal grain and inside, the opposite of both defaults, so the check must ask for a turn
  // and a flip.
  std::string turnedDesign() {
    return writeFile("TURNED.XRQ", designWithVariables({testkit::numberVariable("GRAIN", 2), testkit::numberVariable("SIDE", 1)}));
  }
};

TEST_F(GrainSideApplyTest, ADocumentWithoutTheApplicationAppliesTheDecisionsItself) {
  auto doc = newDoc();
  // Whether a document is standalone is settled when it is made, and no application object exists
  // at this point.
  ASSERT_TRUE(doc->standalone);
  ASSERT_TRUE(doc->OnOpenDocument(turnedDesign().c_str()));
  const auto decision = doc->CheckGrainAndSide(true, false);
  EXPECT_TRUE(decision.rotate);
  EXPECT_TRUE(decision.flip);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].doc, doc.get());
  EXPECT_EQ(calls()[0].view, nullptr);
  EXPECT_TRUE(calls()[0].rotate);
  EXPECT_TRUE(calls()[0].flip);
  // Made before the application started: while no view is active it still
  // applies the decisions itself.
  calls().clear();
  // Created after the document, which keeps applying its own decisions. The view passed on is
  // still null, as none is active.
  documents::CDocApp app;
  EXPECT_TRUE(doc->CheckGrainAndSide(true, false).rotate);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].view, nullptr);
}

TEST_F(GrainSideApplyTest, WithTheApplicationOnlyAnActiveViewAppliesThem) {
  // Must come before newDoc: it is the application's presence while the document is being made
  // that clears the standalone flag.
  documents::CDocApp app;
  auto doc = newDoc();
  ASSERT_FALSE(doc->standalone);
  ASSERT_TRUE(doc->OnOpenDocument(turnedDesign().c_str()));
  // The decision is returned in full even when nobody carries it out, so a caller can see what was
  // wanted.
  EXPECT_TRUE(doc->CheckGrainAndSide(true, false).rotate);
  EXPECT_TRUE(calls().empty());  // no main frame, no view: nothing is applied
  // A design as the defaults want it asks for nothing.
  auto plain = newDoc();
  ASSERT_TRUE(plain->OnOpenDocument(writeFile("PLAIN.XRQ", designWithVariables({})).c_str()));
  const auto decision = plain->CheckGrainAndSide(true, false);
  EXPECT_FALSE(decision.rotate || decision.flip);
  EXPECT_TRUE(calls().empty());
}


TEST_F(DocumentLoadTest, ClosingADesignClosesTheCloseUpsOfEachViewFirst) {
  auto* doc = new CDesDoc;  // deleted by its close
  // The views are locals and outlive the document, so their counters can still be read after the
  // close.
  CloseUpView first;
  CloseUpView second;
  doc->AddView(&first);
  doc->AddView(&second);
  // The document deletes itself in this call, so doc must not be used afterwards.
  doc->OnCloseDocument();
  // Exactly one command per view: a count of 0 would mean that a view was passed over, and 2 that
  // it was told twice.
  EXPECT_EQ(first.closeAll, 1);
  EXPECT_EQ(second.closeAll, 1);
}

}  // namespace document_load_test
}  // namespace
}  // namespace docs_test
