#include "engine/variables/std_menus.h"

#include <cctype>
#include <cmath>

#include "engine/variables/variable_access.h"

namespace engine {
namespace {

std::string menuName(int menu, std::string_view member) {
  return "STDV.M" + std::to_string(menu) + "." + std::string(member);
}

std::string variableName(int menu, int variable, std::string_view member) {
  return menuName(menu, "V" + std::to_string(variable) + "." + std::string(member));
}

int roundedNumber(VariableWorkspace* ws, platform::StatusWord& status, const std::string& name) {
  float value = 0.0f;
  return getNumberVariable(ws, status, name, value) ? static_cast<int>(std::lround(value)) : 0;
}

std::string upperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string readText(VariableWorkspace* ws, platform::StatusWord& status, const std::string& name) {
  std::string text;
  getStringVariableStd(ws, status, name, text);
  return text;
}

void readCurrentValue(VariableWorkspace* ws, platform::StatusWord& status, StdMenuVariable& out) {
  if (out.name.empty()) return;
  if (out.name.back() == '$')
    getStringVariableStd(ws, status, out.name, out.text);
  else if (out.name.back() != '.')
    getNumberVariable(ws, status, out.name, out.number);
}

}  // namespace

int stdMenuCount(VariableWorkspace* ws, platform::StatusWord& status) {
  float value = 0.0f;
  if (getNumberVariable(ws, status, "STDV.NMEN2", value) || getNumberVariable(ws, status, "STDV.NMEN", value))
    return static_cast<int>(std::lround(value));
  return 0;
}

int stdMenuProgramKind(VariableWorkspace* ws, platform::StatusWord& status, int menu) {
  std::string program;
  if (!getStringVariableStd(ws, status, menuName(menu, "EXE$"), program)) return 1;
  if (roundedNumber(ws, status, menuName(menu, "GTPRM")) > 0) return 5;
  float count = 0.0f;
  if (getNumberVariable(ws, status, menuName(menu, "NRST"), count)) return kRestrictionMenu;
  program = upperCased(program);
  if (program.find("UTBFTMEN") != std::string::npos) return 3;
  if (program.find("GETLWD") != std::string::npos) return 4;
  if (program.find("STY") != std::string::npos) return 6;
  return 1;
}

int stdMenuVariableCount(VariableWorkspace* ws, platform::StatusWord& status, int menu) {
  return roundedNumber(ws, status, menuName(menu, "NVAR"));
}

int stdMenuRestrictionCount(VariableWorkspace* ws, platform::StatusWord& status, int menu) {
  return roundedNumber(ws, status, menuName(menu, "NRST"));
}

bool getStdMenuVariableName(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                            std::string& out) {
  if (stdMenuProgramKind(ws, status, menu) == kRestrictionMenu)
    return getStringVariableStd(ws, status, menuName(menu, "RAD" + std::to_string(variable) + ".CURR$"),
                                out) != 0;
  return getStringVariableStd(ws, status, variableName(menu, variable, "VAR$"), out) != 0;
}

int stdMenuVariableInfo(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                        StdMenuVariable& out) {
  out = StdMenuVariable{};
  std::string name;
  if (!getStringVariableStd(ws, status, variableName(menu, variable, "VAR$"), name)) return 0;
  const bool tooLong = name.size() > 7;
  out.name = upperCased(name.substr(0, 7));
  out.type = roundedNumber(ws, status, variableName(menu, variable, "TYPE"));
  if (!out.name.empty() && out.name.back() == '$') out.type = 4;
  out.form = readText(ws, status, variableName(menu, variable, "FORM$"));
  if (out.form.empty() && out.type != 4) out.form = "0";
  out.check = readText(ws, status, variableName(menu, variable, "CHECK$"));
  out.errorCheck = readText(ws, status, variableName(menu, variable, "ECHK$"));
  if (tooLong) return 1;
  readCurrentValue(ws, status, out);
  return 2;
}

bool setStdMenuVariableForm(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                            std::string_view text) {
  return setStringVariable(ws, status, variableName(menu, variable, "FORM$"), text) == 1;
}

bool setStdMenuVariableCheck(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                             std::string_view text) {
  return setStringVariable(ws, status, variableName(menu, variable, "CHECK$"), text) == 1;
}

bool setStdMenuVariableEcheck(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                              std::string_view text) {
  return setStringVariable(ws, status, variableName(menu, variable, "ECHK$"), text) == 1;
}

}  // namespace engine
