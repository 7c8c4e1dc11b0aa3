#include "frontend/program_runner.h"

#include <span>

#include "engine/base/engine_lock.h"
#include "engine/command_params/param_report.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/command_runner.h"
#include "frontend/engine_window_layer.h"
#include "engine/session/engine_globals.h"
#include "engine/session/messages.h"
#include "engine/session/text_output.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The text window of a headless run: printable bytes go to the stream, the
// end-of-line code ends a line, other control codes are dropped.
class StreamTextWindow final : public TextWindow {
 public:
  explicit StreamTextWindow(std::FILE* stream) : stream_(stream) {}
  void showBytes(std::span<const char> bytes) override {
    for (const char c : bytes) {
      const auto b = static_cast<uint8_t>(c);
      if (b == kEndOfLineCode) {
        std::fputc('\n', stream_);
      } else if (isPrintableByte(b)) {
        std::fputc(c, stream_);
      }
    }
  }
  void drawPending() override { std::fflush(stream_); }
  uint8_t waitForKey() override { return kEndOfLineCode; }  // nobody answers: Enter
  bool takesKeys() const override { return false; }
  void clear() override {}

 private:
  std::FILE* stream_;
};

}  // namespace

ProgramRunResult runProgramFile(const std::string& path, std::FILE* output) {
  ProgramRunResult result;
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  initWorkspace(&workspace);
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  StreamTextWindow window(output);
  {
    EngineLockGuard lock(engineLock());
    EngineGlobals& g = engineGlobals();
    TextWindow* const savedWindow = g.output.window;
    g.output.window = &window;
    StatusBuffer status;
    // The path is outside text: it reaches the command only as a literal.
    const int ok = runEngineCommand(&workspace, view.get(), nullptr, "EXE " + quoteCommandText(path), status);
    flushTextOutput(g.output);
    g.output.window = savedWindow;
    const platform::StatusWord ended(std::string_view(status.data(), status.size()));
    // EXIt ends a program: without a text ("ZZEXIT") or with a message of
    // its own ("ZMEXIT", already written); a status code it gives is an error.
    if (!ok && !(ended == status::ZZEXIT) && !(ended == status::ZMEXIT)) {
      result.status.assign(status.data(), status.size());
      // For "UIVUND" the message names the undefined variable.
      getMessageTextForVariable(g, platform::StatusWord(std::string_view(status.data(), status.size())),
                                result.message);
    }
  }
  // The rubber band keeps the workspace and view of the DRAG that set it up;
  // they end with the run.
  EngineWindowLayer& layer = engineWindowLayer();
  if (layer.view == view.get()) layer.view = nullptr;
  if (layer.workspace == &workspace) layer.workspace = nullptr;
  view.reset();
  releaseWorkspace(&workspace);
  return result;
}

}  // namespace engine
