#include "ui/app/command_line.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

namespace {

bool exactly(const std::string& text, std::initializer_list<std::string_view> names) {
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  for (std::string_view name : names)
    if (std::equal(text.begin(), text.end(), name.begin(), name.end(), same)) return true;
  return false;
}

// The keyword's value: what follows it, without "=" and double quotes.
std::string valueAfter(const std::string& text, const char* keyword) {
  std::string value;
  for (char c : text.substr(std::string(keyword).size()))
    if (c != '=' && c != '"') value += c;
  return value;
}

int leadingNumber(const std::string& value) {
  int number = 0;
  for (char c : value) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

bool CQNCommandLineInfo::IsBatchRun() const {
  return runThreeDTests || runPreflight || runConvertToCanvas || runRubber || runStripping || runGltf ||
         runCollada || runU3D;
}

void CQNCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
  const std::string parameter = pszParam != nullptr ? pszParam : "";
  if (parseOwn(parameter, bFlag != FALSE)) return;
  const bool splashWasOff = !m_bShowSplash;
  CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
  // The framework's completion would show the splash again after a batch
  // switch when a file name is the last parameter.
  if (!bFlag && bLast && splashWasOff) m_bShowSplash = FALSE;
}

bool CQNCommandLineInfo::parseOwn(const std::string& p, bool isSwitch) {
  // A plain parameter is a file name unless it is one of the exact names:
  // "carton.xrq" or "docs/box.xrq" must not vanish into a begins-with switch.
  auto beginsWith = [isSwitch](const std::string& text, const char* name) {
    return isSwitch && text.rfind(name, 0) == 0;
  };
  auto batch = [this](bool& field) {
    field = true;
    m_bShowSplash = FALSE;
    return true;
  };
  auto set = [](bool& field) {
    field = true;
    return true;
  };
  if (exactly(p, {"REGSERVER"})) return set(registerServer);
  if (exactly(p, {"UNREGSERVER"})) return set(unregisterServer);
  if (exactly(p, {"nosplash"})) {
    m_bShowSplash = FALSE;
    return true;
  }
  if (exactly(p, {"showrev"})) return set(showRevision);
  if (exactly(p, {"basicopengl"})) return set(basicOpenGL);
  if (exactly(p, {"startdebug"})) return set(startDebug);
  if (exactly(p, {"runthreedtests", "r3d"})) return batch(runThreeDTests);
  if (exactly(p, {"runpreflight", "rpf"})) return batch(runPreflight);
  if (beginsWith(p, "checkaccept") || beginsWith(p, "ca")) return set(checkAccept);
  if ((beginsWith(p, "checkfix") || beginsWith(p, "cf")) && !beginsWith(p, "cfto")) return set(checkFix);
  if (exactly(p, {"runconverttocanvas", "rctc"})) return batch(runConvertToCanvas);
  if (beginsWith(p, "inputdir")) {
    inputFolder = valueAfter(p, "inputdir");
    return true;
  }
  if (beginsWith(p, "outputdir")) {
    outputFolder = valueAfter(p, "outputdir");
    return true;
  }
  if (beginsWith(p, "inputfile")) {
    inputFile = valueAfter(p, "inputfile");
    return true;
  }
  if (beginsWith(p, "copytooutput") || beginsWith(p, "cto")) return set(copyToOutput);
  if (beginsWith(p, "copyfeaturetooutput") || beginsWith(p, "cfto")) return set(copyFeatureToOutput);
  if (exactly(p, {"runrubber", "rr"})) return batch(runRubber);
  if (exactly(p, {"checklayout"})) return set(checkLayout);
  if (exactly(p, {"norecalc"})) return set(noRecalculation);
  if (exactly(p, {"comparebefore"})) return set(compareBefore);
  if (exactly(p, {"runstripping", "rs"})) return batch(runStripping);
  if (exactly(p, {"rungltf", "rgltf"})) return batch(runGltf);
  if (exactly(p, {"glb"})) return set(binaryGltf);
  if (exactly(p, {"gltfanimation"})) return set(gltfAnimation);
  if (beginsWith(p, "graphicsres")) {
    graphicsResolution = leadingNumber(valueAfter(p, "graphicsres"));
    return true;
  }
  if (exactly(p, {"gltfpanelgraphics"})) return set(gltfPanelGraphics);
  if (exactly(p, {"runcollada", "rc"})) return batch(runCollada);
  if (exactly(p, {"dae"})) return set(colladaFile);
  if (exactly(p, {"runu3d", "ru3d"})) return batch(runU3D);
  if (beginsWith(p, "debugoutput") || beginsWith(p, "do")) return set(debugOutput);
  if (beginsWith(p, "debugsetting") || beginsWith(p, "ds")) {
    const size_t equals = p.find('=');
    std::string setting;
    for (char c : equals == std::string::npos ? p : p.substr(equals + 1))
      if (c != '"') setting += c;
    debugSettings.push_back(setting);
    return true;
  }
  if (beginsWith(p, "repeat")) {
    repeatCount = leadingNumber(valueAfter(p, "repeat"));
    return true;
  }
  return exactly(p, {"PERFMON"}) && set(performanceMonitor);
}
