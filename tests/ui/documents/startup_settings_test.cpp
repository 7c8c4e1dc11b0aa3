// A loaded design's drawing parameters: its own "PDEF." parts where its file
// brought them, else the application's.
#include <cstring>

#include "engine/context/workspace.h"
#include "fixture.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/des_doc.h"

namespace docs_test {
namespace {

using testkit::groupVariable;
using testkit::numberVariable;
using testkit::textVariable;

struct TestApp : CWinApp, CCadApp {};

struct StartupSettingsTest : DocumentsTest {
  std::unique_ptr<documents::CDesDoc> open(const std::string& name, std::vector<testkit::StoredVariable> variables) {
    const std::string path = writeFile(name, designWithVariables(std::move(variables)));
    auto doc = std::make_unique<documents::CDesDoc>();
    doc->SetMessageHandler(&handler);
    doc->localTempFolder = folder.string();
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
    return doc;
  }
  TestApp app;
  RecordingHandler handler;
};

TEST_F(StartupSettingsTest, DesignPartsWinAndTheApplicationFillsTheRest) {
  ASSERT_EQ(GetCadApp(), static_cast<CCadApp*>(&app));
  engine::DrawingDefaultsBlock& own = app.GetDrawingDefaults();
  std::strcpy(own.text.fontName.data(), "App text");
  own.text.size = 9;
  own.arrow.size = 4.5f;
  own.unnamed[0] = 42;
  std::strcpy(own.dimension.plusMinusText.data(), "+-");
  own.mate.size = 3;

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

}  // namespace
}  // namespace docs_test
