#include "engine/interpreter/system_values.h"
#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>
#include "engine/base/date_stamps.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/interpreter/layout_system_values.h"
#include "engine/session/engine_globals.h"
#include "engine/session/messages.h"
#include "engine/variables/variable_access.h"
#include "pal/file_api.h"
#include "pal/process.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Number selectors with a meaning of their own here.
enum NumberSelector : int {
  kInch = 6,
  kMillimetre = 7,
  kProcessId = 29,
  kAligned = 33,
  kBitmapped = 37,
  kNotEmulatedVariables = 48,
  kDefault = 55,
  kImageType = 56,
  kFirstFixedCode = 60,   // SCUT .. SCPEN: 120 .. 134
  kLastFixedCode = 74,
  kFirstLaser = 75,       // LASER1 .. LASER20: 140 .. 159
  kLastLaser = 94,
  kOutputScale = 101,
  kPoundsPerKilogram = 133,  // LBSKG .. LBSFTGM: constants
  kWeightFactor = 137,
  kRelease = 195,
  kBoardWeight = 121,  // BRDWTG .. BRDCSTLBS
  kBoardCostPerPound = 126,
};

// Text selectors.
enum TextSelector : int {
  kError = 2,
  kMessage = 3,
  kWorkspaceName = 4,
  kDate = 5,
  kTime = 6,
  kSystem = 7,
  kTerminal = 8,
  kConsole = 28,
  kAnomalySelection = 41,
  kArgumentFile = 42,
  kNameWithoutExtension = 43,
  kUnit = 47,
  kUnitAbbreviation = 48,
  kProjects = 52,
  kPathName = 53,
  kReleaseText = 55,
  kTemporaryFolder = 59,
  kUtcTime = 61,
};

constexpr std::array<double, 5> kConversionConstants = {0.45359236, 907.18475, 1016.04694, 0.09290304,
                                                        4.8824277};

// "No current error code".
constexpr platform::StatusCode kNoCurrentError{"UIENON"};

// The marker of an omitted value.
constexpr float kOmittedValue = 1e21f;

float unitScale(const EngineContext& workspace) {
  return workspace.unitFactor > 0.0f ? workspace.unitFactor : 1.0f;
}

// The date-time stamp is MM/DD/YYYY-HH:MM:SS.
constexpr size_t kDateLength = 10;
constexpr size_t kTimeStart = 11;
constexpr size_t kTimeLength = 8;

std::string stampPart(size_t start, size_t length) {
  DateTimeStamp stamp;
  formatDateTimeStamp(&stamp);
  return std::string(stamp.text + start, length);
}

std::string releaseText(int release) {
  switch (release) {
    case 300: return "Trevalnix 1.x-3.1x";
    case 325: return "Trevalnix 3.25-4.2x";
    case 441: return "Trevalnix 4.41-5.2x";
    case 600: return "Trevalnix 6.0-6.33";
    default: break;
  }
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "Trevalnix %d.%02d", release / 100, release % 100);
  return buffer;
}

std::string withoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\:]");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
  return name.substr(0, dot);
}

// The workspace a value is read from; "UWSCUR" without one.
const EngineContext* workspaceInUse(EngineGlobals& g) {
  const EngineContext* workspace = currentWorkspace();
  if (!workspace) g.statusCode.set(status::UWSCUR);
  return workspace;
}

// A number variable of the workspace, 0 when it is not defined; the
// engine's status is left as it was.
double numberOrZero(EngineGlobals& g, EngineContext& workspace, std::string_view name) {
  const platform::StatusWord kept = g.statusCode;
  float value = 0.0f;
  const bool found = getNumberVariable(&workspace.variables.store, name, value) == 1;
  g.statusCode = kept;
  return found ? value : 0.0;
}

// Board weight and cost per area (BRDWTG, BRDWTLBS, BRDCSTM, BRDCSTFT) and
// cost per weight (BRDCSTKG, BRDCSTLBS) from the workspace's WGHARA and
// CSTARA, in double precision. A cost per weight of a board without weight
// is 0.
float boardValue(EngineGlobals& g, EngineContext& workspace, int selector) {
  const double w = numberOrZero(g, workspace, "WGHARA");
  const double c = numberOrZero(g, workspace, "CSTARA");
  const bool millimetres = workspace.unitFactor == 1.0f;
  const double metricWeight = millimetres ? w / 1000.0 : w * 4.882427734375;
  const double poundWeight = millimetres ? w / 4882.43 : w;
  const double metricCost = millimetres ? c : c / 0.09290304;
  const double footCost = millimetres ? c * 0.09290304 : c;
  const auto per = [](double cost, double weight) { return weight != 0.0 ? cost / weight : 0.0; };
  const std::array<double, 6> values = {metricWeight, poundWeight, metricCost, footCost,
                                        per(metricCost, metricWeight), per(footCost, poundWeight)};
  return static_cast<float>(values[static_cast<size_t>(selector - kBoardWeight)]);
}

}  // namespace

int workspaceReleaseNumber(const EngineContext& workspace) {
  const int v = workspace.load.formatVersion;
  if (v == 0) return 0;
  if (v < 10010) return 300;
  if (v == 10010) return 325;
  if (v <= 10012) return 441;
  if (v <= 10020) return 600;
  return v / 10 - 400;
}

bool sheetAndBlankValue(EngineGlobals& g, int selector, float& value) {
  value = 0.0f;
  EngineContext* workspace = currentWorkspace();
  if (selector == kInch || selector == kMillimetre) {
    if (workspace) value = (selector == kInch ? 25.4f : 1.0f) / unitScale(*workspace);
    return true;
  }
  if (selector >= kFirstFixedCode && selector <= kLastFixedCode) {
    value = static_cast<float>(120 + selector - kFirstFixedCode);
    return true;
  }
  if (selector >= kFirstLaser && selector <= kLastLaser) {
    value = static_cast<float>(140 + selector - kFirstLaser);
    return true;
  }
  if (selector >= kBoardWeight && selector <= kBoardCostPerPound) {
    if (workspace) value = boardValue(g, *workspace, selector);
    return true;
  }
  if (selector >= kPoundsPerKilogram && selector <= kWeightFactor) {
    value = static_cast<float>(kConversionConstants[static_cast<size_t>(selector - kPoundsPerKilogram)]);
    return true;
  }
  switch (selector) {
    case kProcessId: value = static_cast<float>(pal::currentProcessId() % 10000); return true;
    case kAligned:
    case kNotEmulatedVariables: return true;
    case kBitmapped:
    case kImageType: value = 1.0f; return true;
    case kDefault: value = kOmittedValue; return true;
    case kOutputScale: value = 0.5f; return true;
    case kRelease:
      if (workspace) value = static_cast<float>(workspaceReleaseNumber(*workspace)) / 100.0f;
      return true;
    default: break;
  }
  return layoutSystemValue(workspace, selector, &value);
}

bool systemInfoText(EngineGlobals& g, int selector, std::string& text) {
  text.clear();
  switch (selector) {
    case kError:
    case kMessage: {
      const platform::StatusWord last(
          std::string_view(g.interpreter.recovery.lastErrorStatus.data(), 6));
      if (last.isBlank()) {
        g.statusCode.set(kNoCurrentError);
        return true;
      }
      if (selector == kError) text.assign(last.text.data(), last.text.size());
      else getMessageText(g, last, text);
      return true;
    }
    case kWorkspaceName:
    case kNameWithoutExtension:
      if (const EngineContext* ws = workspaceInUse(g))
        text = selector == kWorkspaceName ? ws->fileTitle : withoutExtension(ws->fileTitle);
      return true;
    case kPathName:
      if (const EngineContext* ws = workspaceInUse(g)) text = ws->filePath;
      return true;
    case kDate: text = stampPart(0, kDateLength); return true;
    case kTime: text = stampPart(kTimeStart, kTimeLength); return true;
    case kSystem: text = "MS"; return true;
    case kTerminal: text = "WindowsNT"; return true;
    case kConsole: text = "X"; return true;
    case kAnomalySelection:
    case kArgumentFile:
    case kProjects: return true;
    case kUnit:
    case kUnitAbbreviation:
      if (const EngineContext* ws = workspaceInUse(g)) {
        const bool millimetres = ws->unitFactor == 1.0f;
        if (selector == kUnit) text = millimetres ? "millimeters" : "inches";
        else text = millimetres ? "mm" : "in";
      }
      return true;
    case kReleaseText:
      if (const EngineContext* ws = workspaceInUse(g)) {
        const int release = workspaceReleaseNumber(*ws);
        if (release > 0) text = releaseText(release);
      }
      return true;
    case kTemporaryFolder: text = pal::GetTempPath(); return true;
    case kUtcTime: {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(seconds) * 1000);
      text = buffer;
      return true;
    }
    default: break;
  }
  return false;
}

}  // namespace engine
