#pragma once
// A fresh workspace with an empty root section and a view numbering from
// 1.00 in steps of 1.00, with the geometry commands installed; commands run
// through the front end's runner.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/command_runner.h"
#include "engine/geometry_commands/geometry_commands.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "testkit/command_services.h"

namespace engine {

class DrawingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addGeometryCommandHandlers);
    engineGlobals().statusCode.clear();
    engineGlobals().pendingStatusCode.clear();
    constructWorkspace(&workspace);
    workspace.root = newNamedSectionNode("");
    setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
    view.reset(newEngineView());
    setSectionCursor(&workspace, workspace.root, &view->targetCursor);
    view->flags[1] = 1;
    view->viewItemNumber = 100;
    view->viewNumberStep = 100;
  }
  void TearDown() override {
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    engineGlobals().statusCode.clear();
  }
  // The status the command left, empty on success.
  std::string run(std::string_view text) {
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? std::string() : code;
  }
  // Runs the drawing handler on a parsed state built option by option, for
  // values the command-line compiler does not carry yet (negative literals,
  // the three values of a circle option).
  using Option = std::pair<int, std::vector<float>>;
  std::string runParsed(std::initializer_list<Option> options) {
    EngineGlobals& g = engineGlobals();
    clearCommandState(g);
    g.statusCode.clear();
    for (const auto& [option, numbers] : options) {
      for (float x : numbers) EXPECT_TRUE(pushNumber(g, x));
      recordOptionParameter(g, option);
    }
    {
      CurrentContextScope scope(&workspace, view.get());
      runImpliedDrawing();
    }
    std::string code(g.statusCode.text.data(), g.statusCode.text.size());
    clearCommandState(g);
    g.statusCode.clear();
    return code[0] == ' ' ? std::string() : code;
  }
  const LineItem* lineAt(int number, ItemTreeNode* section = nullptr) {
    return asLine(findItem(section ? section : workspace.root, static_cast<int16_t>(number)));
  }
  void storeArc(int number, Point2D start, Point2D end, float radius, float sweep) {
    LineItem* arc = newItemOf<LineItem>();
    arc->number = static_cast<int16_t>(number);
    arc->typeCode = 1;
    arc->geometry.start = start;
    arc->geometry.end = end;
    arc->geometry.radius = radius;
    arc->geometry.sweep = sweep;
    arc->geometry.length = radius * sweep;
    insertItemInSection(&workspace, arc, workspace.root, nullptr);
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

}  // namespace engine
