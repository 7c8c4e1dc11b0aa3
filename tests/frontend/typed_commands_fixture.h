#pragma once
// Commands typed at the command level of a workspace and view of the test's
// own, with the front end's command handlers: the status of each line, what
// it printed through the text output, and keys the test queues as the
// user's typing.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/plot/plot_context.h"
#include "engine/program_commands/program_commands.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "frontend/command_runner.h"
#include "frontend/front_end_commands.h"
#include "testkit/command_services.h"

namespace engine {

// The text window as text: code 3 ends a line, other control codes drop.
class TypedLineWindow : public TextWindow {
 public:
  void showBytes(std::span<const char> bytes) override {
    for (char c : bytes) {
      const auto b = static_cast<uint8_t>(c);
      if (b == kEndOfLineCode) text += '\n';
      else if (isPrintableByte(b)) text += c;
    }
  }
  void drawPending() override {}
  // The keys queued for the test; once they are used up the answer "EXIT",
  // so that a prompt asking again ends.
  uint8_t waitForKey() override {
    if (keys.empty()) keys = "EXIT\x03";
    const uint8_t key = static_cast<uint8_t>(keys.front());
    keys.erase(keys.begin());
    return key;
  }
  void clear() override {}
  std::string text;
  std::string keys;
};

class TypedCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addProgramCommandHandlers);
    testkit::addCommandHandlers(engine::addFrontEndCommandHandlers);
    engineGlobals().statusCode.clear();
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
    initEngineView(view.get());
    saved = engineGlobals().output.window;
    engineGlobals().output.window = &window;
  }
  void TearDown() override {
    engineGlobals().output.window = saved;
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    engineGlobals().statusCode.clear();
    clearDeviceTransforms();
  }
  // Runs the line; its status ("" for blank), the printed text in printed.
  std::string run(std::string_view text) {
    window.text.clear();
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    flushTextOutput(engineGlobals().output);
    printed = window.text;
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? std::string() : code;
  }

  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
  TypedLineWindow window;
  TextWindow* saved = nullptr;
  std::string printed;
};

}  // namespace engine
