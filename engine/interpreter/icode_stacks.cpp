// The evaluation stacks as the machine uses them: the number stack and the
// text stack of the parsed-command record, with every pop checked.
#include <cstring>

#include "engine/command_params/parsed_command.h"
#include "engine/interpreter/icode_run.h"
#include "platform/status_codes.h"

namespace engine {

bool popNumber(IcodeRun& r, float& x) {
  ParsedCommand& p = r.g.parsed;
  if (p.numberCount < 1) return failRun(r, status::CICODE);
  x = p.numbers[static_cast<size_t>(p.numberCount--)];
  if (p.numberMark > p.numberCount) p.numberMark = p.numberCount;
  return true;
}

bool topText(IcodeRun& r, std::string_view& text) {
  ParsedCommand& p = r.g.parsed;
  if (p.textCount < 1) return failRun(r, status::CICODE);
  text = textAt(r.g, p.textCount);
  return true;
}

bool popText(IcodeRun& r, std::string& text) {
  std::string_view top;
  if (!topText(r, top)) return false;
  text.assign(top);
  ParsedCommand& p = r.g.parsed;
  --p.textCount;
  if (p.textMark > p.textCount) p.textMark = p.textCount;
  return true;
}

bool replaceTopText(IcodeRun& r, std::string_view text) {
  std::string copy(text);
  std::string old;
  if (!popText(r, old)) return false;
  if (pushText(r.g, copy)) return true;
  (void)pushText(r.g, old);  // fits: it was there before
  return failRun(r, status::UITBUF);
}

bool pushNumberValue(IcodeRun& r, float x) { return pushNumber(r.g, x); }
bool pushTextValue(IcodeRun& r, std::string_view text) { return pushText(r.g, text); }

}  // namespace engine
