// A loaded design's drawing parameters: its own "PDEF." parts where its file
// brought them, else the application's.
#include <cstring>
#include <fstream>

#include "defaults/defaults_services.h"
#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "pal/registry.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "fixture.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/des_doc.h"

namespace docs_test {
namespace {
namespace startup_settings_test {

using testkit::groupVariable;
using testkit::numberVariable;
using testkit::textVariable;

// Joins the framework's application and the CAD one in a single object, so a test can stand in for
// the running program.
struct TestApp : CWinApp, CCadApp {};

struct StartupSettingsTest : DocumentsTest {
  std::unique_ptr<documents::CDesDoc> open(const std::string& name, std::vector<testkit::StoredVariable> variables) {
    const std::string path = writeFile(name, designWithVariables(std::move(variables)));
    auto doc = std::make_unique<documents::CDesDoc>();
    // The document keeps a pointer to the fixture's handler. It is owned by the test body, so it
    // is gone before the handler is.
    doc->SetMessageHandler(&handler);
    doc->localTempFolder = folder.string();
    // EXPECT is used because ASSERT needs a function that returns void. After a failed load the
    // caller still gets the document.
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
    return doc;
  }
  TestApp app;
  RecordingHandler handler;
};

TEST_F(StartupSettingsTest, DesignPartsWinAndTheApplicationFillsTheRest) {
  // The CAD part is a second base class, so the pointer is converted before it is compared.
  ASSERT_EQ(GetCadApp(), static_cast<CCadApp*>(&app));
  // A reference, so the values below go into the application's own block. They have to be set
  // before the design is opened, since the load reads them.
  engine::DrawingDefaultsBlock& own = app.GetDrawingDefaults();
  std::strcpy(own.text.fontName.data(), "App text");
  own.text.size = 9;
  own.arrow.size = 4.5f;
  own.unnamed[0] = 42;
  std::strcpy(own.dimension.plusMinusText.data(), "+-");
  own.mate.size = 3;

  // Each part is taken whole or not at all. TEXT. brings all seven of its variables, while ARR.
  // has only SIZE, so its 1.5 gives way to the application's 4.5.
  auto doc = open("PDEF.XRQ",
                  {groupVariable("PDEF.", {groupVariable("TEXT.", {textVariable("FONTN$", "Design text"),
                                                                   textVariable("FONTW$", "NONE"),
                                                                   numberVariable("ROT", 0), numberVariable("SIZE", 2),
                                                                   numberVariable("ALI", 1), numberVariable("KERN", 0),
                                                                   numberVariable("SCALE", 1)}),
                                           groupVariable("ARR.", {numberVariable("SIZE", 1.5f)})})});
  const engine::DrawingDefaultsBlock& ws = doc->workspace.drawingDefaults;
  // The design's complete text part is kept.
  EXPECT_STREQ(ws.text.fontName.data(), "Design text");
  EXPECT_FLOAT_EQ(ws.text.size, 2);
  EXPECT_EQ(doc->workspace.drawingFontCode, 20);  // "NONE": no font
  // Its arrow part lacks THICK and HEAD: the application's part is taken.
  EXPECT_FLOAT_EQ(ws.arrow.size, 4.5f);
  // Details always, and parts the design lacks, come from the application.
  EXPECT_EQ(ws.unnamed[0], 42);
  EXPECT_STREQ(ws.dimension.plusMinusText.data(), "+-");
  EXPECT_FLOAT_EQ(ws.mate.size, 3);
}


TEST_F(StartupSettingsTest, TheDesignsBridgingVariablesBecomeItsBridgingSettings) {
  std::vector<testkit::StoredVariable> brif;
  for (int i = 0; i < 5; ++i) {
    // Each group of variables gets its own scale, so a value that lands in the wrong array or at
    // the wrong index shows up: WID3 is 4, LLIM4 is 500 and ALIM1 is 100.
    brif.push_back(numberVariable("WID" + std::to_string(i), 1.0f + i));
    brif.push_back(numberVariable("WLIM" + std::to_string(i), 10.0f * i));
    brif.push_back(numberVariable("LLIM" + std::to_string(i), 100.0f * (i + 1)));
    brif.push_back(numberVariable("ALIM" + std::to_string(i), 50.0f * (i + 1)));
  }
  brif.push_back(numberVariable("BRION", 1));
  auto doc = open("BRIF.XRQ", {groupVariable("BRIF.", brif)});
  const engine::BridgeSettings& bridging = doc->workspace.bridgeSettings;
  EXPECT_EQ(bridging.autoMode, 1);
  EXPECT_EQ(bridging.autoOn[0], 1);
  EXPECT_FLOAT_EQ(bridging.widths[3], 4);
  // The thresholds are shifted by one place: index 0 holds WLIM1, which is 10, not WLIM0, which is
  // 0.
  EXPECT_FLOAT_EQ(bridging.thresholds[0], 10);
  EXPECT_FLOAT_EQ(bridging.lineCounts[4], 500);
  EXPECT_FLOAT_EQ(bridging.arcCounts[1], 100);
  std::string formula;
  // A design with bridging variables of its own gets no formula name.
  EXPECT_FALSE(engine::engineGetStringVariable(&doc->workspace, "PSET.BRI$", formula));
}

TEST_F(StartupSettingsTest, WithoutBridgingVariablesTheDefaultFormulaIsNamed) {
  pal::setRegistryFiles((folder / "registry-user.json").string(), (folder / "registry-machine.json").string(),
                        (folder / "registry-overlay.json").string());
  // Paths resolved earlier are dropped, so that the first load looks them up in this test's
  // registry.
  defaults::resetResolvedDefaultsPaths();
  // No formula set: no "PSET.BRI$".
  {
    auto doc = open("PLAIN.XRQ", {});
    std::string formula;
    EXPECT_FALSE(engine::engineGetStringVariable(&doc->workspace, "PSET.BRI$", formula));
  }
  const std::string user = (folder / "user.adf").string();
  // 2.0 = 40000000, 0.5 = 3F000000.
  std::ofstream(user) << "DEFAULTS\nBridging formulae\nBriFormulaRegKey=Bridging\\Corrugated\n_\n"
                         "Bridging\n#Folding\nLineLength0=3F000000\n_\n"
                         "#Corrugated\nLineLength0=40000000\nWidth0=40000000\nBridgeType=00000002\n"
                         "InsetFactor=3F000000\n_\n_\n";
  // The stream above is a temporary and closes at the end of its statement, so the file is
  // complete before it is named here. This must come before the load, which looks for the formula.
  useUserDefaults(user);
  auto doc = open("PLAIN2.XRQ", {});
  std::string formula;
  EXPECT_TRUE(engine::engineGetStringVariable(&doc->workspace, "PSET.BRI$", formula));
  // The file holds two formulas, and the key under "Bridging formulae" picks the second; the name
  // is stored with its group in front.
  EXPECT_EQ(formula, "Bridging\\Corrugated");
  // The named formula becomes the workspace's bridge settings.
  const engine::BridgeSettings& bridging = doc->workspace.bridgeSettings;
  EXPECT_EQ(bridging.widths[0], 2.0f);
  // The chosen entry has no such value; settings that it leaves out still get a default.
  EXPECT_FLOAT_EQ(bridging.widths[1], 1.5875f);
  EXPECT_EQ(bridging.unused, 2.0f);  // Width0
  EXPECT_FLOAT_EQ(bridging.thresholds[0], 3.175f);
  // This is the entry's BridgeType, where the design's own variables gave 1 through BRION.
  EXPECT_EQ(bridging.autoMode, 2);
  EXPECT_EQ(bridging.autoOn[0], 1);
  EXPECT_FLOAT_EQ(bridging.lineCounts[0], 19.05f);
  EXPECT_FLOAT_EQ(bridging.arcCounts[0], 63.5f);
  EXPECT_FLOAT_EQ(bridging.endDistance, 19.05f);
  EXPECT_EQ(bridging.shortPosition, 0.5f);
  // The resolved paths lead into this test's folder, which tear-down removes, so they must not
  // stay for the next test.
  defaults::resetResolvedDefaultsPaths();
}

}  // namespace startup_settings_test
}  // namespace
}  // namespace docs_test
