// Lists a native design the way the command LISt does: it loads the file
// through the engine's load entry, as a document open does, and runs the
// listing over every level of the design, with the engine's text output
// going to standard output.
#include <cstdio>
#include <span>
#include <string>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/command_runner.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "platform/strings.h"
#include "ui/shell/design_load.h"
#include "ui/shell/modes.h"

namespace {

// The engine's text window as standard output: an end-of-line code ends the
// line; other control codes are left out.
class StandardOutputWindow : public engine::TextWindow {
 public:
  void showBytes(std::span<const char> bytes) override {
    for (char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte == engine::kEndOfLineCode) std::fputc('\n', stdout);
      else if (engine::isPrintableByte(byte)) std::fputc(c, stdout);
    }
  }
  void drawPending() override {}
  uint8_t waitForKey() override { return engine::kEndOfLineCode; }
  bool takesKeys() const override { return false; }
  void clear() override {}
};

// The window for the length of the listing, the one before put back after.
class WindowScope {
 public:
  explicit WindowScope(engine::TextWindow* window) : saved_(engine::textOutput().window) {
    engine::textOutput().window = window;
  }
  ~WindowScope() {
    engine::flushTextOutput(engine::textOutput());
    engine::textOutput().window = saved_;
  }
  WindowScope(const WindowScope&) = delete;
  WindowScope& operator=(const WindowScope&) = delete;

 private:
  engine::TextWindow* saved_;
};

int listDesignFile(const std::string& path) {
  shell::LoadedDesign design(path);
  if (!design.loaded()) return 1;
  engine::EngineContext& workspace = design.workspace();
  engine::EngineViewPtr view(engine::newEngineView());
  engine::setSectionCursor(&workspace, workspace.root, &view->targetCursor);
  StandardOutputWindow window;
  WindowScope scope(&window);
  engine::StatusBuffer status;
  // Level 0: the items of every level of the design.
  engine::runEngineCommand(&workspace, view.get(), nullptr, "LISt LEVel 0", status);
  if (status[0] == ' ') return design.doneCode();
  std::fprintf(stderr, "Zoreza: %s: not listed (status %s)\n", platform::escapeControlChars(path).c_str(),
               shell::statusText(status).c_str());
  return 1;
}

}  // namespace

namespace shell {

int listDesign(const std::vector<std::string>& arguments) {
  if (arguments.size() > 1) {
    std::fprintf(stderr, "Zoreza: --list takes one design file\n");
    return 2;
  }
  return listDesignFile(arguments.empty() ? std::string(ZOREZA_SAMPLE_FILE) : arguments[0]);
}

}  // namespace shell
