#pragma once
// A design loaded from bytes the design writer made, shown in a view whose
// section is the design's top section, with the item commands installed;
// commands run as command text through the front end's runner, and what the
// engine writes is recorded.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/design_restore.h"
#include "frontend/command_runner.h"
#include "engine/geometry_commands/geometry_commands.h"
#include "engine/item_commands/item_commands.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/workspace/workspace_load.h"
#include "testkit/design_writer.h"
#include "testkit/memory_stream.h"
#include "testkit/command_services.h"

namespace engine {

// Records what the engine writes and answers questions from a script of keys
// (Enter when the script is used up).
class ScriptedWindow : public TextWindow {
 public:
  std::string shown;
  std::string keys;
  void showBytes(std::span<const char> bytes) override {
    for (char c : bytes) shown += c == static_cast<char>(kEndOfLineCode) ? '\n' : c;
  }
  void drawPending() override {}
  uint8_t waitForKey() override {
    if (keys.empty()) return kEndOfLineCode;
    const char k = keys.front();
    keys.erase(keys.begin());
    return static_cast<uint8_t>(k);
  }
  void clear() override {}
};

class ItemCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addGeometryCommandHandlers);
    testkit::addCommandHandlers(engine::addItemCommandHandlers);
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
    constructWorkspace(&workspace);
    // A line an earlier test left unfinished goes nowhere (no window yet).
    flushOutputLine(engineGlobals().output);
    engineGlobals().output.window = &window;
    engineGlobals().output.screen = nullptr;
  }
  void TearDown() override {
    engineGlobals().output.window = nullptr;
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    resetReaderGlobals();
    engineStatus().statusCode.clear();
  }
  // Loads the design; the view shows its top section, numbering from next
  // in steps of step.
  void load(const testkit::DesignWriter& design, int16_t next = 10000, int16_t step = 100) {
    testkit::ReadOnlyPageStream stream(testkit::writeDesignWorkspace(design));
    WorkspaceLoadRequest request;
    request.fileName = "design.xrq";
    request.stream = &stream;
    WorkspaceLoadResult result;
    ASSERT_EQ(loadWorkspaceFile(&workspace, request, result), &workspace);
    ASSERT_TRUE(engineStatus().statusCode.isBlank());
    view.reset(newEngineView());
    copySectionCursor(workspace.currentSection, &view->targetCursor);
    view->flags[1] = 1;
    view->viewItemNumber = next;
    view->viewNumberStep = step;
  }
  // The status the command left, empty on success.
  std::string run(std::string_view text) {
    window.shown.clear();
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? std::string() : code;
  }
  ItemTreeNode* top() { return view->targetCursor.section; }
  // The numbers used directly in a section, in order.
  static std::vector<int> numbers(const ItemTreeNode* section) {
    std::vector<int> out;
    for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n))
      out.push_back(n);
    return out;
  }
  ItemTreeNode* child(const char* name, ItemTreeNode* in = nullptr) {
    return lookupSection(&workspace, in ? in : top(), name);
  }
  const LineItem* lineAt(ItemTreeNode* section, int number) {
    return asLine(findItem(section, static_cast<int16_t>(number)));
  }

  // Top section: lines 1.00..8.00 from (i, 0) to (i, 1), then sections A at
  // 10.00 (lines 1.00, 2.00), B at 11.00 (empty but for one line) and C at
  // 12.00 (one line).
  static testkit::DesignWriter sample() {
    testkit::DesignWriter d("TOP");
    d.number(100);
    for (int i = 1; i <= 8; ++i) d.items().moveTo(float(i), 0).lineTo(float(i), 1);
    d.open("A", 1000);
    d.number(100);
    d.items().moveTo(0, 5).lineTo(1, 5).moveTo(0, 6).lineTo(1, 6);
    d.close();
    d.open("B", 1100);
    d.number(100);
    d.items().moveTo(0, 7).lineTo(1, 7);
    d.close();
    d.open("C", 1200);
    d.number(100);
    d.items().moveTo(0, 8).lineTo(1, 8);
    d.close();
    return d;
  }

  ScriptedWindow window;
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

}  // namespace engine
