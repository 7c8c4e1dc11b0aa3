// The DRAG and GETPROMPT commands run as programs (the --run path): the
// statuses of their forms, the settings they keep, and the line and
// rectangle constructions the band solves at scripted pointer positions,
// recorded on a recording surface and checked against values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/command_params/parsed_command.h"
#include "engine/program_commands/program_commands.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_screen.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/scan/loop_table.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "frontend/command_runner.h"
#include "frontend/drag_command.h"
#include "frontend/input_loop.h"
#include "frontend/program_runner.h"
#include "frontend/rubber_band.h"
#include "pal/gdi/recording_dc.h"
#include "testkit/command_file.h"
#include "testkit/command_services.h"
#include "testkit/geometry_kit.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
// Millimetres of the default view to the band's pixels (0.29 mm a pixel; y
// down from the surface's 480 rows).
float px(float mm) { return mm / 0.29f + 0.5f; }
float py(float mm) { return 480.0f - (mm / 0.29f + 0.5f); }

struct DragFixture : ::testing::Test {
  DragFixture() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(addProgramCommandHandlers);
    testkit::addCommandHandlers(addBandCommandHandlers);
    engineGlobals().interpreter = InterpreterState{};
    EngineWindowLayer& layer = engineWindowLayer();
    savedSurface = layer.windows.surface;
    surface = std::make_shared<CScreenPlot>(&recording);
    surface->clientWidth = 640;
    surface->clientHeight = 480;
    layer.windows.surface = surface;
    layer.band = RubberBandState{};
    layer.loop = InputLoopState{};
  }
  ~DragFixture() override {
    EngineWindowLayer& layer = engineWindowLayer();
    layer.windows.surface = savedSurface;
    layer.band = RubberBandState{};
    layer.loop = InputLoopState{};
    layer.input = nullptr;
    testkit::clearCommandHandlers();
    engineGlobals().interpreter = InterpreterState{};
    std::filesystem::remove_all(folder);
  }
  // Runs the lines as a program: its status ("" for success) and output.
  std::string run(const std::vector<std::string>& lines, std::string* output = nullptr) {
    textScreen().lineCount = 1;
    const std::string path = testkit::writeCommandFile(folder, "drag.cmd", lines);
    std::FILE* out = std::tmpfile();
    const ProgramRunResult result = runProgramFile(path, out);
    if (output) {
      std::rewind(out);
      for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) *output += static_cast<char>(c);
    }
    std::fclose(out);
    return result.ok() ? std::string() : result.status;
  }
  // The user moves the pointer to (x, y) while a point is awaited and clicks there.
  void pointAt(int x, int y) {
    ScriptedInput input;
    input.move(x, y);
    input.click(kLeftButton, x, y);
    ScopedInput use(engineWindowLayer(), input);
    const UserInput r = waitForUserInput(engineWindowLayer(), 1);
    ASSERT_EQ(r.event, 1);
  }
  RubberBandState& band() { return engineWindowLayer().band; }

  std::filesystem::path folder = testkit::testScratchFolder("drag");
  pal::RecordingDc recording{640, 480};
  ScreenPlotRef surface;
  ScreenPlotRef savedSurface;
};

TEST_F(DragFixture, FormsAnswerTheirStatuses) {
  struct Case {
    const char* line;
    const char* status;
  };
  const std::vector<Case> cases = {
      {"DRAG ARC COO 10,10", "UIKNAM"},
      {"DRAG ARC COO 10,10 DLENGTH LENgths 5", "UIKCON"},
      {"DRAG ARC COO 10,10 DLENGTH RADiuss 10 AT 30 DSNHORIZ 15", "UILDEF"},
      {"DRAG ARC COO 10,10 DLENGTH AT 0 DSNHORIZ 15", "UILCON"},
      {"DRAG ARC COO 10,10 DLENGTH HOR 5 VER 5 FINish 30 RADiuss 4", "UILDEF"},
      {"DRAG DN DLENGTH", "UIDMIS"},
      {"DRAG POINTSNAP", "UIDMIS"},
      {"DRAG SC COO 0,0 DLENGTH VER 5", "UIDMIS"},
      {"DRAG SC COO 0,0 DSTANG HOR 10 VER 5 AT 30 FINish 40", "UILCON"},
      {"DRAG CS COO 0,0 HOR 10 VER 5", "UIKNAM"},
      {"DRAG AXIs 2.5", "UIDINT"},
      {"DRAG DN COO 0,0 DLENGTH", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(run({c.line}), c.status) << c.line;
  // A failing form leaves the earlier band as it was.
  EXPECT_EQ(band().kind, 7);
}

TEST_F(DragFixture, WithoutAWorkspaceThereIsNoPlot) {
  EngineGlobals& g = engineGlobals();
  clearCommandState(g);
  band().axisMode = 1;
  band().overrunMode = 2;
  dragCommand(engineWindowLayer(), CommandCall{});
  EXPECT_EQ(std::string(g.statusCode.text.data(), 6), "UIPNOC");
  EXPECT_EQ(band().overrunMode, 0);
  EXPECT_EQ(band().axisMode, 1);
  g.statusCode.set(std::string_view("      "));
}

TEST_F(DragFixture, SettingsFormsKeepTheirValues) {
  EXPECT_EQ(run({"DRAG DN COO 0,0 DLENGTH OURUN 5 EITHER"}), "");
  EXPECT_EQ(band().overrunMode, 1);
  EXPECT_FLOAT_EQ(band().givenOverrun, 5.0f);
  EXPECT_EQ(run({"DRAG SIZes 12"}), "");
  EXPECT_EQ(band().snapAperture, 12.0f);
  EXPECT_NEAR(engineGlobals().interpreter.screenCursorTolerance, 3.48f, 1e-5f);
  EXPECT_EQ(band().overrunMode, 0);  // a settings form without "OURUN" too
  EXPECT_EQ(run({"DRAG ABOut 7.5 NEAr"}), "");
  EXPECT_EQ(band().angleStep2, 8);
  EXPECT_EQ(band().angleStep1, 15);
  EXPECT_EQ(run({"DRAG SCAle 5"}), "");
  EXPECT_EQ(band().stepIndex1, 5);
  EXPECT_EQ(run({"DRAG AXIs 2"}), "");
  EXPECT_EQ(band().axisMode, 2);
  EXPECT_EQ(run({"DRAG POINTSNAP COO 3,4"}), "");
  EXPECT_TRUE(band().snapMarkerOn);
  EXPECT_EQ(band().snapMarkerMm.x, 3.0f);
}

TEST_F(DragFixture, ConstructionFormsStoreTheirQuantities) {
  EXPECT_EQ(run({"DRAG ARC COO 10,20 DLENGTH RADiuss 10 DSNHORIZ 15"}), "");
  // The arc cap: a 23rd of the surface's smaller side (480 / 23), above the aperture.
  EXPECT_EQ(band().arcCap, 20.0f);
  EXPECT_EQ(band().kind, 9);
  EXPECT_EQ(band().given, 9);
  EXPECT_EQ(band().centreMm.x, 25.0f);
  EXPECT_EQ(band().centreMm.y, 20.0f);
  EXPECT_EQ(band().givenLength, 15.0f);
  // An end angle of 30 + 180 degrees, mirrored into the band's y-down sense.
  EXPECT_EQ(run({"DRAG CS COO 0,0 DLENGTH HOR 10 VER 0 AT 30"}), "");
  EXPECT_EQ(band().kind, 11);
  EXPECT_EQ(band().secondGiven, 3);
  EXPECT_NEAR(band().endAngle, 2.0f * kPi - 210.0f * kPi / 180.0f, 1e-5f);
  EXPECT_EQ(band().startMm.x, 10.0f);
  EXPECT_EQ(band().endMm.x, 0.0f);
  // A run and a rise fix the end point; the rise is kept negated.
  EXPECT_EQ(run({"DRAG ARC COO 1,2 DLENGTH HOR 20 VER 10"}), "");
  EXPECT_EQ(band().given, 10);
  EXPECT_EQ(band().secondGiven, 1);
  EXPECT_EQ(band().endMm.x, 21.0f);
  EXPECT_EQ(band().endMm.y, 12.0f);
  EXPECT_EQ(band().givenRise, -10.0f);
  EXPECT_EQ(run({"DRAG DN COO 0,0 DRUN AT 90"}), "");
  EXPECT_EQ(band().given, 2);
  EXPECT_NEAR(band().startAngle, 1.5f * kPi, 1e-5f);
  EXPECT_EQ(run({"DRAG DN COO 0,0 DRUN AT"}), "");
  EXPECT_EQ(band().given, 12);
}

// Positions and what the band solved there, worked by hand: the start at
// (29, 29) mm is pixel (100.5, 379.5); 10 mm steps are 34.48 pixels.
TEST_F(DragFixture, LineAndRectangleConstructionsFollowThePointer) {
  struct Case {
    const char* drag;
    int x, y;
    float endX, endY;
    float run, rise, length;
  };
  const float step = 10.0f / 0.29f;
  const float dx = 99.5f / std::hypot(99.5f, 0.5f);
  const float dy = 0.5f / std::hypot(99.5f, 0.5f);
  const std::vector<Case> cases = {
      // A free line ends at the pointer.
      {"DRAG DN COO 29,29", 200, 300, 200.0f, 300.0f, 99.5f, -79.5f, std::hypot(99.5f, 79.5f)},
      // A driven length of 99.5 pixels snaps to 3 steps (103.45 pixels) along the pointer's direction.
      {"DRAG DN COO 29,29 DLENGTH", 200, 379, 100.5f + 3 * step * dx, 379.5f - 3 * step * dy, 3 * step * dx,
       -3 * step * dy, 3 * step},
      // A driven run with the rise fixed at 10 mm: the run snaps to 2 steps.
      {"DRAG DN COO 29,29 DRUN VER 10", 170, 100, 100.5f + 2 * step, 379.5f - step, 2 * step, -step,
       std::hypot(2 * step, step)},
      // The length fixed at 20 mm, the rise driven to one step: the end on the circle.
      {"DRAG DN COO 29,29 DRISE LENgths 20", 150, 345, 100.5f + std::sqrt(3.0f) * step, 379.5f - step,
       std::sqrt(3.0f) * step, -step, 2 * step},
      // The direction fixed at 0 degrees: the end is the pointer's foot.
      {"DRAG DN COO 29,29 AT 0", 160, 200, 160.0f, 379.5f, 59.5f, 0.0f, 59.5f},
      // A rectangle whose driven run is the given one: its run snaps, its rise follows.
      {"DRAG RECT COO 29,29 DRUN HOR 20", 171, 300, 100.5f + 2 * step, 300.0f, 2 * step, -79.5f,
       std::hypot(2 * step, 79.5f)},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run({c.drag}), "") << c.drag;
    recording.calls.clear();
    pointAt(c.x, c.y);
    const RubberBandState& b = band();
    EXPECT_NEAR(b.start.x, px(29.0f), 1e-3f) << c.drag;
    EXPECT_NEAR(b.start.y, py(29.0f), 1e-3f) << c.drag;
    EXPECT_NEAR(b.end.x, c.endX, 0.01f) << c.drag;
    EXPECT_NEAR(b.end.y, c.endY, 0.01f) << c.drag;
    EXPECT_NEAR(b.run, c.run, 0.01f) << c.drag;
    EXPECT_NEAR(b.rise, c.rise, 0.01f) << c.drag;
    EXPECT_NEAR(b.length, c.length, 0.01f) << c.drag;
    EXPECT_FALSE(b.noSolution) << c.drag;
    EXPECT_FALSE(recording.calls.empty()) << c.drag;
  }
}

TEST_F(DragFixture, DraggedItemsBecomeGhostSegments) {
  EngineContext workspace{engineServices()};
  constructWorkspace(&workspace);
  workspace.root = newNamedSectionNode("");
  setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  setSectionCursor(&workspace, workspace.root, &view->targetCursor);
  view->sectionCursor = view->targetCursor;
  view->displayHeight = 480;
  view->transform = identityTransform();
  Item* square = testkit::square(0.0f, 0.0f, 29.0f);
  int16_t number = 100;  // items 1.00, 2.00, ...
  while (square) {
    Item* next = square->next;
    square->next = nullptr;
    square->number = number;
    number = static_cast<int16_t>(number + 100);
    ItemTreeNode* placed = nullptr;
    addItemToSection(square, workspace.root, &placed);
    square = next;
  }
  auto runIn = [&](const char* text) {
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    return std::string(status.data(), status.size());
  };
  EXPECT_EQ(runIn("DRAG COO 29,29 AT 0"), "      ");
  EXPECT_EQ(band().kind, 0);
  EXPECT_EQ(band().ghostCount, 4);  // the square's four sides
  EXPECT_EQ(band().axisLock, 1);    // "AT" 0: the echo moves only horizontally
  EXPECT_EQ(band().anchorX, 100);
  EXPECT_EQ(band().anchorY, 380);
  // The corner at the origin: the first side starts there, the last ends
  // there; both follow the pointer with that end.
  EXPECT_EQ(runIn("DRAG LN COO 0,0"), "      ");
  EXPECT_EQ(band().kind, 3);
  ASSERT_EQ(band().nodes.size(), 2u);
  EXPECT_EQ(band().nodes[0].kind, 1);
  EXPECT_NEAR(band().nodes[0].base.x, 29.0f / 0.29f + 0.5f, 1e-3f);  // the far end of the bottom side
  EXPECT_NEAR(band().nodes[1].base.y, 480.0f - (29.0f / 0.29f + 0.5f), 1e-3f);  // of the left side
  // A point where no line ends starts nothing.
  band().kind = 0;
  EXPECT_EQ(runIn("DRAG LN COO 10,10"), "      ");
  EXPECT_EQ(band().kind, 0);
  EXPECT_EQ(runIn("DRAG"), "UIDMIS");
  // The bottom side (item 1) as a curve: the grip near its start moves the
  // first control, at a third of the side.
  EXPECT_EQ(runIn("DRAG BEZIERs COO 1,1"), "UIDMIS");
  EXPECT_EQ(runIn("DRAG 1 BEZIERs COO 1,1"), "      ");
  EXPECT_EQ(band().kind, 4);
  EXPECT_EQ(band().anchorX, static_cast<int>(29.0f / 3.0f / 0.29f + 0.5f));
  EXPECT_EQ(runIn("DRAG 1 BEZIERs COO 28,1"), "      ");
  EXPECT_EQ(band().kind, 5);
  // Without an item the chain a loop pick left: the bottom and the right
  // side as one curve from (0, 0) to (29, 29), leaving along the bottom with
  // its control a third of the chord (41.01 / 3) out.
  addLoopTableEntry(testkit::listOf({testkit::line({0.0f, 0.0f}, {29.0f, 0.0f}), testkit::line({29.0f, 0.0f}, {29.0f, 29.0f})}));
  EXPECT_EQ(runIn("DRAG BEZIERs COO 1,1"), "      ");
  EXPECT_EQ(band().kind, 4);
  EXPECT_EQ(band().anchorX, static_cast<int>(29.0f * std::sqrt(2.0f) / 3.0f / 0.29f + 0.5f));
  EXPECT_EQ(band().anchorY, static_cast<int>(480.0f - 0.5f));  // the control on the bottom side
  clearEngineLoopTable();
  engineWindowLayer().view = nullptr;
  engineWindowLayer().workspace = nullptr;
  view.reset();
  releaseWorkspace(&workspace);
}

TEST_F(DragFixture, ProgramsSeePendingInputAndTheCtrlKey) {
  testkit::editServices([](EngineServices& s) {
    s.userInput.pending = [] { return peekUserInput(engineWindowLayer()); };
    s.userInput.ctrlWithLastKey = [] { return ctrlWithLastKey(engineWindowLayer()); };
  });
  ScriptedInput input;
  input.timer();
  input.move(5, 5);
  ScopedInput use(engineWindowLayer(), input);
  std::string out;
  EXPECT_EQ(run({"SET P=#XPENDING", "SET M=#MOUSEMOD", "PRINT P", "PRINT M"}, &out), "");
  EXPECT_EQ(out, "\n 1\n 0\n");
  EXPECT_EQ(input.size(), 1u);  // the timer was taken, the move is left
  input.ctrlKey('g');
  waitForUserInput(engineWindowLayer(), 0);
  out.clear();
  EXPECT_EQ(run({"SET M=#MOUSEMOD", "PRINT M"}, &out), "");
  EXPECT_EQ(out, "\n 1\n");
}

TEST_F(DragFixture, GetPromptReadsTheDrivenQuantity) {
  std::string out;
  // Before any band is laid out: "UIDMIS", the variables unchanged.
  EXPECT_EQ(run({"SET T$='none'", "SET N=-1", "GETPROMPT VAR T$,N DLENGTH"}, &out), "UIDMIS");
  ASSERT_EQ(run({"DRAG DN COO 29,29 DLENGTH"}), "");
  pointAt(200, 379);
  out.clear();
  EXPECT_EQ(run({"GETPROMPT VAR T$,N DLENGTH", "PRINT '[', T$, ']'", "PRINT N"}, &out), "") << out;
  // The label's text, 15 wide, and the length's direction: none while a
  // line construction (kind 7) is shown.
  EXPECT_NE(out.find("[30.00          ]\n 0\n"), std::string::npos) << out;
  // Without a driven-field option.
  EXPECT_EQ(run({"GETPROMPT VAR T$,N"}), "UIDMIS");
  // A number variable first.
  EXPECT_EQ(run({"GETPROMPT VAR N,T$ DLENGTH"}), "UIVTYP");
}

}  // namespace
}  // namespace engine
