/*
 * Names a group's members by adding one packed part to the group's parsed name, then writes or
 * creates them in the variable store. All steps report through the engine's shared status, and
 * memberName refuses to start unless it is blank, so one failure stops the writes that follow
 * until the status is cleared.
 */
#include "engine/program_commands/member_names.h"

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kMaxNameParts = 6;

bool statusBlank() { return engineStatus().statusCode.isBlank(); }

}  // namespace

bool memberName(const VariableName& group, std::string_view field, VariableName& out) {
  if (!statusBlank()) return false;
  if (group.count >= kMaxNameParts) {
    engineStatus().statusCode.set(status::UIVLNG);
    return false;
  }
  int32_t part = 0;
  packNamePartText(engineStatus().statusCode, field, 1, static_cast<int>(field.size()), part);
  if (!statusBlank()) return false;
  // out is assigned only after the part has packed, so a failure leaves the caller's name as it
  // was.
  out = group;
  out.parts[static_cast<size_t>(out.count)] = part;
  ++out.count;
  out.kind = variableKindOfPart(part);
  return true;
}

std::string numberedField(std::string_view field, int n, std::string_view suffix) {
  std::string text(field);
  text += std::to_string(n);
  text += suffix;
  return text;
}

bool writeMemberNumber(VariableWorkspace* ws, const VariableName& group, std::string_view field, float value) {
  VariableName member;
  if (!memberName(group, field, member)) return false;
  setNumberVariablePath(ws, engineStatus().statusCode, member, 1, value);
  return statusBlank();
}

bool writeMemberText(VariableWorkspace* ws, const VariableName& group, std::string_view field,
                     std::string_view text) {
  VariableName member;
  if (!memberName(group, field, member)) return false;
  setStringVariablePath(ws, engineStatus().statusCode, member, 1, text.data(), static_cast<int>(text.size()));
  return statusBlank();
}

bool makeMemberGroup(VariableWorkspace* ws, const VariableName& group, std::string_view field, VariableName& out) {
  if (!memberName(group, field, out)) return false;
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  lookupVariableCell(ws, engineStatus().statusCode, out, 1, block, position, cell);
  // Cell 0 with a blank status means the group is not there yet; a lookup that set a status
  // creates nothing.
  if (statusBlank() && cell == 0) createVariablePath(ws, engineStatus().statusCode, out);
  return statusBlank();
}

}  // namespace engine
