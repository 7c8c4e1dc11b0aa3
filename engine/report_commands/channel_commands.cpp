#include "engine/report_commands/channel_commands.h"

#include <string>

#include "engine/report_commands/file_channels.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/sections/folded_section.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionEmbed = 93;
constexpr int kOptionLayout = 147;

// OPEn EMBED name / OPEn LAYOUT: the embedded design of that file title in
// the current workspace's chain, or the current workspace's layout, becomes
// the current workspace, and the view goes on its folded-design section.
// An embedded name that is not in the chain answers "UFANEX"; a workspace
// without a layout is left as it is.
void switchToRelatedWorkspace(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* target = nullptr;
  if (optionPresent(g, kOptionLayout)) {
    if (call.workspace != nullptr) target = call.workspace->layoutWorkspace;
  } else {
    std::string name;
    getTextParamAsString(g, kOptionEmbed, name);
    target = findWorkspaceByName(call.workspace, name.c_str());
    if (target == nullptr) {
      g.statusCode.set(status::UFANEX);
      return;
    }
  }
  if (target == nullptr) return;
  setCurrentContext(target, call.view);
  resetToFoldedSection(target, call.view);
}

}  // namespace

void openCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (optionPresent(g, kOptionOutput) && optionPresent(g, kOptionAppend)) {
    g.statusCode.set(status::UIKCON);
    return;
  }
  if (optionPresent(g, kOptionEmbed) || optionPresent(g, kOptionLayout)) {
    switchToRelatedWorkspace(call);
    return;
  }
  if (optionPresent(g, kOptionOutput) || optionPresent(g, kOptionAppend)) {
    (void)openOutputChannel(g, call.command);
    return;
  }
  if (optionPresent(g, kOptionGet)) (void)openInputChannel(g);
}

void closeCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (optionPresent(g, kOptionOutput) || optionPresent(g, kOptionAppend)) {
    if (!closeOutputChannel(g, call.command)) return;
  }
  if (optionPresent(g, kOptionGet)) (void)closeInputChannel(g);
}

void putCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  std::string text;
  if (optionPresent(g, kLeadingArgument)) getTextParamAsString(g, kLeadingArgument, text);
  (void)writeChannelLine(g, text);
}

}  // namespace engine
