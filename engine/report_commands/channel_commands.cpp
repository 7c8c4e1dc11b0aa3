#include "engine/report_commands/channel_commands.h"

#include <string>

#include "engine/commands/file_channels.h"
#include "engine/commands/parsed_command.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionEmbed = 93;
constexpr int kOptionLayout = 147;

}  // namespace

void openCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (optionPresent(g, kOptionOutput) && optionPresent(g, kOptionAppend)) {
    g.statusCode.set(status::UIKCON);
    return;
  }
  // Switching to an embedded or a layout workspace is not built in this
  // edition.
  if (optionPresent(g, kOptionEmbed) || optionPresent(g, kOptionLayout)) {
    g.statusCode.set(status::UICSYS);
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

void getCommand(const CommandCall&) { (void)readChannelLine(engineGlobals()); }

void putCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  std::string text;
  if (optionPresent(g, kLeadingArgument)) getTextParamAsString(g, kLeadingArgument, text);
  (void)writeChannelLine(g, text);
}

}  // namespace engine
