/*
 * Looks up system values by selector number: sheetAndBlankValue yields numbers and systemInfoText
 * yields text, drawn from the current workspace and view, the interpreter's call levels and error
 * recovery, and session or process settings. Both reset the result before anything else and return
 * whether the selector was recognised, so a true result may come with a status code set in
 * g.statusCode and a value still 0 or empty. Number selectors are first matched against contiguous
 * ranges, then offered to viewValue, then to a switch, and what is left goes to layoutSystemValue.
 * Stored lengths are divided by unitScale to give them in the workspace's own units, and helpers
 * that read workspace variables put g.statusCode back after the lookup.
 */
#include "engine/base/engine_status.h"
#include "engine/interpreter/system_values.h"
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>
#include "engine/base/date_stamps.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/program_search.h"
#include "engine/interpreter/layout_system_values.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/messages.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_access.h"
#include "pal/file_api.h"
#include "pal/process.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Number selectors with a meaning of their own here.
enum NumberSelector : int {
  // The enumerators are not in numeric order. Those used as range ends (60 to 74, 75 to 94, 121 to
  // 126, 133 to 137, 188 to 194) are tested as whole ranges, so a new selector must not take a
  // number inside one of them.
  kPointX = 1,
  kPointY = 2,
  kInputAngle = 3,
  kLastItem = 4,
  kCurrentItem = 5,
  kInch = 6,
  kMillimetre = 7,
  kViewScale = 9,
  kTextSize = 10,
  kLineType = 12,
  kPointage = 13,
  kOrientation = 15,
  kSlant = 16,
  kProcessId = 29,
  kAligned = 33,
  kEngineVersion = 34,
  kBitmapped = 37,
  kParameterCount = 28,
  kUndoCount = 50,
  kRedoCount = 51,
  kFollowAngle = 46,
  kInputPending = 47,
  kCtrlWithLastKey = 52,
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
  // The seven numbers 188 to 194 index an array in sheetAndBlankValue by their distance from
  // kPickUpX, so the order named here must stay that of the array.
  kPickUpX = 188,  // PICKUPX, PICKUPY, PUTDOWNX, PUTDOWNY, PICKUPANG, PICKUPSX, PICKUPSY
  kPickUpStretchY = 194,
  kRelease = 195,
  kBoardWeight = 121,  // BRDWTG .. BRDCSTLBS
  kBoardCostPerPound = 126,
};

// Text selectors.
enum TextSelector : int {
  // These numbers overlap those of NumberSelector: 1 is the section path here and the x coordinate
  // there. Which set applies depends on whether systemInfoText or sheetAndBlankValue is called.
  kSection = 1,
  kError = 2,
  kMessage = 3,
  kWorkspaceName = 4,
  kDate = 5,
  kTime = 6,
  kSystem = 7,
  kTerminal = 8,
  kSearchList = 11,
  kOptionBridging = 15,  // OPTBRIdge .. OPTBEEp, OPTMPLOt: "ON" or "OFF"
  kOptionFollow = 16,
  kOptionPosition = 17,
  kOptionOrigin = 18,
  kOptionCursor = 19,
  kOptionComplement = 20,
  kOptionSeed = 21,
  kOptionBeep = 22,
  kOptionMultiplePlot = 26,
  kProgramPath = 25,
  kErrorFile = 27,
  kConsole = 28,
  kExecutedProgram = 36,
  kExecutedPath = 37,
  kAnomalySelection = 41,
  kArgumentFile = 42,
  kNameWithoutExtension = 43,
  kGrain = 44,
  kSide = 45,
  kPrintedSide = 46,
  kPressName = 49,
  kCuttingFormName = 51,
  kUnit = 47,
  kUnitAbbreviation = 48,
  kProjects = 52,
  kPathName = 53,
  kReleaseText = 55,
  kDieSide = 56,
  kTemporaryFolder = 59,
  kUtcTime = 61,
};

// Indexed by the selector minus kPoundsPerKilogram, so the five entries must match selectors 133
// to 137 in number and order; selector 135 reads the third entry, 1016.04694.
constexpr std::array<double, 5> kConversionConstants = {0.45359236, 907.18475, 1016.04694, 0.09290304,
                                                        4.8824277};

// "No current error code".
constexpr platform::StatusCode kNoCurrentError{"UIENON"};

// The marker of an omitted value.
constexpr float kOmittedValue = 1e21f;

// Callers divide by the result, so a zero or negative unitFactor is replaced by 1, which leaves
// lengths unconverted and avoids a division by zero.
float unitScale(const EngineContext& workspace) {
  return workspace.unitFactor > 0.0f ? workspace.unitFactor : 1.0f;
}

// The date-time stamp is MM/DD/YYYY-HH:MM:SS.
constexpr size_t kDateLength = 10;
// Index 10 is the hyphen between date and time, so the time starts one position after the date's
// ten characters.
constexpr size_t kTimeStart = 11;
constexpr size_t kTimeLength = 8;

// A new stamp is formatted on each call, so a date and a time asked for one after the other come
// from two different stamps and may lie on either side of midnight.
std::string stampPart(size_t start, size_t length) {
  DateTimeStamp stamp;
  formatDateTimeStamp(&stamp);
  return std::string(stamp.text + start, length);
}

// Takes the numbers made by workspaceReleaseNumber. The four cases stand for ranges of releases
// and have fixed texts; any other number is read as major times 100 plus minor, so 702 is written
// as 7.02, the minor part padded to two digits.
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

// A dot counts as the start of an extension only when it comes after the last path separator:
// "dir/part.x" becomes "dir/part", while "dir.x/part" is returned whole because its dot belongs to
// the folder.
std::string withoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\:]");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
  return name.substr(0, dot);
}

// The workspace a value is read from; "UWSCUR" without one.
const EngineContext* workspaceInUse(EngineGlobals& g) {
  // Used for text that has no meaning without a workspace. Selectors that should simply stay empty
  // in that case call currentWorkspace directly and leave the status alone.
  const EngineContext* workspace = currentWorkspace();
  if (!workspace) g.statusCode.set(status::UWSCUR);
  return workspace;
}

// A number variable of the workspace, 0 when it is not defined; the
// engine's status is left as it was.
double numberOrZero(EngineGlobals& g, EngineContext& workspace, std::string_view name) {
  // The status is copied before the lookup and put back after it, so whatever the lookup leaves in
  // g.statusCode does not turn an optional variable into an error for the caller.
  const platform::StatusWord kept = g.statusCode;
  float value = 0.0f;
  const bool found =
      getNumberVariable(&workspace.variables.store, engineStatus().statusCode, name, value) == 1;
  g.statusCode = kept;
  return found ? value : 0.0;
}

// Board weight and cost per area (BRDWTG, BRDWTLBS, BRDCSTM, BRDCSTFT) and
// cost per weight (BRDCSTKG, BRDCSTLBS) from the workspace's WGHARA and
// CSTARA, in double precision. A cost per weight of a board without weight
// is 0.
float boardValue(EngineGlobals& g, EngineContext& workspace, int selector) {
  // Both variables fall back to 0, so a workspace that defines neither gives 0 for all six
  // selectors.
  const double w = numberOrZero(g, workspace, "WGHARA");
  const double c = numberOrZero(g, workspace, "CSTARA");
  // unitFactor is compared exactly with 1; any other factor makes WGHARA and CSTARA count as
  // inch-workspace figures and takes the second branch of each conversion below.
  const bool millimetres = workspace.unitFactor == 1.0f;
  const double metricWeight = millimetres ? w / 1000.0 : w * 4.882427734375;
  const double poundWeight = millimetres ? w / 4882.43 : w;
  const double metricCost = millimetres ? c : c / 0.09290304;
  const double footCost = millimetres ? c * 0.09290304 : c;
  // With WGHARA 500 and CSTARA 0.2 in a millimetre workspace, metricWeight is 0.5 and the cost per
  // weight is 0.2 / 0.5 = 0.4. The zero test keeps an undefined weight from producing an infinity
  // or NaN.
  const auto per = [](double cost, double weight) { return weight != 0.0 ? cost / weight : 0.0; };
  // The order must follow selectors 121 to 126, since the selector minus kBoardWeight is the
  // index. There is no bounds check here; sheetAndBlankValue tests the range before calling.
  const std::array<double, 6> values = {metricWeight, poundWeight, metricCost, footCost,
                                        per(metricCost, metricWeight), per(footCost, poundWeight)};
  return static_cast<float>(values[static_cast<size_t>(selector - kBoardWeight)]);
}

constexpr double kDegreesPerRadian = 57.29577951308232;

// Multiplies in double and narrows once. Unlike normalisedDegrees it keeps the sign and any full
// turns, which suits stored rotation, slant and pick-up angles that are reported as they are.
float degrees(float radians) { return static_cast<float>(radians * kDegreesPerRadian); }

// An angle in degrees within 0 .. 360.
float normalisedDegrees(float radians) {
  // fmod keeps the sign of its first operand, so a negative angle needs one more turn: minus a
  // quarter turn gives -90 and then 270. A full turn gives 0, but a tiny negative angle can round
  // up to 360 when narrowed to float.
  double degrees = std::fmod(static_cast<double>(radians) * kDegreesPerRadian, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  return static_cast<float>(degrees);
}

// The stored angle at or above which no angle was given.
constexpr float kNoAngle = 1e10f;

// The values of the current view: its last input point, angle and item
// number, and its scale. False when the selector is none of them.
bool viewValue(EngineGlobals& g, int selector, float& value) {
  // Returning true means only that the selector belongs to this function. On failure a status is
  // set and value is not written, so the caller must have initialised it, as sheetAndBlankValue
  // does with 0.
  const EngineView* view = currentView();
  const bool active = view && view->active;
  const EngineContext* workspace = currentWorkspace();
  const float scale = workspace ? unitScale(*workspace) : 1.0f;
  switch (selector) {
    case kPointX:
    case kPointY:
      if (!active) g.statusCode.set(status::UIDPOS);
      else value = (selector == kPointX ? view->currentPoint.x : view->currentPoint.y) / scale;
      return true;
    case kInputAngle:
      if (!active) g.statusCode.set(status::UILCUR);
      else if (view->currentAngle >= kNoAngle) g.statusCode.set(status::UIDANG);
      else value = normalisedDegrees(view->currentAngle);
      return true;
    case kLastItem:
      if (!active) {
        g.statusCode.set(status::UILCUR);
      } else {
        const ItemTreeNode* section = view->targetCursor.section;
        // Searches the target section for the entry at or before the view's item number. Without a
        // section the result is 0, which is reported as UIDLIN just like a search that finds no
        // positive number.
        const int16_t last = section ? entryNumberAtOrBefore(section, view->viewItemNumber) : 0;
        if (last <= 0) g.statusCode.set(status::UIDLIN);
        else value = static_cast<float>(last) / 100.0f;
      }
      return true;
    case kCurrentItem:
      if (!active) g.statusCode.set(status::UILCUR);
      else value = static_cast<float>(view->viewItemNumber) / 100.0f;
      // Item numbers are held as integers in hundredths, so a stored 250 is reported as 2.5.
      return true;
    case kViewScale:
      // Without an active view or a workspace the scale stays at the caller's 0 and no status is
      // set, unlike the other view selectors.
      if (active && workspace) {
        const Transform2D& t = view->transform;
        // The square root of the determinant's size is the length scale whatever the rotation: a =
        // d = 2 with b = c = 0 gives sqrt(4) = 2, and so does a = d = 0 with b = 2, c = -2. The
        // absolute value is needed because a mirrored view has a negative determinant. The
        // products are formed in double to limit rounding.
        value = static_cast<float>(std::sqrt(std::fabs(static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c)));
      }
      return true;
    default: return false;
  }
}

// A text variable of the workspace, empty when it is not defined; the
// engine's status is left as it was.
std::string textOrEmpty(EngineGlobals& g, EngineContext& workspace, std::string_view name) {
  // As in numberOrZero, g.statusCode is put back after the lookup, so an undefined name shows only
  // as an empty text.
  const platform::StatusWord kept = g.statusCode;
  std::string text;
  getStringVariableStd(&workspace.variables.store, engineStatus().statusCode, name, text);
  g.statusCode = kept;
  return text;
}

// Whether the workspace defines the number; its value in value.
bool definedNumber(EngineGlobals& g, EngineContext& workspace, std::string_view name, float& value) {
  // Tells an undefined variable from one that is defined as 0, which numberOrZero cannot do; the
  // grain and side texts depend on that difference.
  const platform::StatusWord kept = g.statusCode;
  const bool found =
      getNumberVariable(&workspace.variables.store, engineStatus().statusCode, name, value) == 1;
  g.statusCode = kept;
  return found;
}

// The search list as one line: its runs separated by blanks, a run that
// holds a blank in double quotes.
std::string searchListLine() {
  const std::string list = searchPathText(platform::getSearchPath());
  std::string line;
  size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    // When no semicolon is left, find returns npos and min turns it into the end of the list. The
    // last run then sets start to one past the size, which ends the loop. For example, the list
    // a;b c becomes a "b c".
    const size_t end = std::min(list.find(';', start), list.size());
    const std::string run = list.substr(start, end - start);
    if (!line.empty()) line += ' ';
    line += run.find(' ') == std::string::npos ? run : '"' + run + '"';
    start = end + 1;
  }
  return line;
}

// The program names of the running levels from the outermost, separated by
// blanks: all of them, or those of calls of kind REAd or below.
std::string programPath(const EngineGlobals& g, bool executedOnly) {
  const CallLevels& calls = g.interpreter.calls;
  std::string path;
  // Level 0 is left out because it is the typed input level and not a called program.
  for (int level = 1; level <= calls.executionLevel; ++level) {
    const LevelRecord& record = calls.levelRecords[static_cast<size_t>(level)];
    if (executedOnly && record.callType > kCallRead) continue;
    // Names may carry trailing blanks, which are cut so that a single blank separates the entries;
    // a name that is all blanks adds nothing, not even a separator.
    const size_t end = record.name.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    if (!path.empty()) path += ' ';
    path += record.name.substr(0, end + 1);
  }
  return path;
}

// The innermost running program called with a kind below a menu program's.
std::string executedProgram(const EngineGlobals& g) {
  const CallLevels& calls = g.interpreter.calls;
  // Searches from the innermost level outwards and stops at the first call whose kind is low
  // enough. If that record's name is blank the result is empty, because npos + 1 wraps to 0, and
  // the search does not go on to outer levels.
  for (int level = calls.executionLevel; level >= 1; --level) {
    const LevelRecord& record = calls.levelRecords[static_cast<size_t>(level)];
    if (record.callType < kCallMenuProgram) return record.name.substr(0, record.name.find_last_not_of(' ') + 1);
  }
  return {};
}

// The OPTion switch of the selector as "ON" or "OFF"; empty when the
// workspace or view it belongs to is missing. The graphics cursor is always on.
std::string optionSwitchText(int selector) {
  const EngineContext* workspace = currentWorkspace();
  const EngineView* view = currentView();
  // A null pointer means that the owner of the switch is missing, which gives an empty text and so
  // stays distinct from "OFF".
  const uint8_t* flag = nullptr;
  uint8_t on = 1;
  switch (selector) {
    case kOptionBridging:
      if (workspace) flag = &workspace->bridgeSettings.autoOn[0];
      break;
    case kOptionFollow:
      if (view) flag = &view->options.plotFollowing;
      break;
    case kOptionPosition:
      if (view) flag = &view->options.positionFollowing[0];
      break;
    case kOptionOrigin:
      if (view) flag = &view->options.originFollowing[0];
      break;
    case kOptionCursor: flag = &on; break;
    case kOptionComplement:
      if (view) flag = &view->options.complement;
      break;
    case kOptionSeed: flag = &textScreen().seedMenuCursor; break;
    case kOptionBeep: flag = &textOutput().bellEnabled; break;
    // Reached for kOptionMultiplePlot; systemInfoText passes in only the option selectors, so no
    // other number arrives here.
    default: flag = &textScreen().menuPlot; break;
  }
  if (!flag) return {};
  return *flag != 0 ? "ON" : "OFF";
}

}  // namespace

// Maps a file format version to a release number, major times 100 plus minor. The tests run
// upwards and the first match wins, so their order matters. Versions above 10020 are computed by
// integer division: 11020 gives 1102 - 400 = 702, and the last digit of the version has no effect.
// A version of 0 gives 0, which systemInfoText treats as no release to name.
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
  // This 0 is the answer for every recognised selector whose workspace or view is missing, since
  // the branches below then return true without writing value.
  value = 0.0f;
  EngineContext* workspace = currentWorkspace();
  if (selector == kInch || selector == kMillimetre) {
    // Gives the length of one inch or one millimetre in workspace units: with a unitFactor of 1 an
    // inch is 25.4, and with 25.4 it is 1 and a millimetre about 0.039.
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
  // Must come after value is set to 0, because viewValue leaves it unwritten when it sets a
  // status. It returns true in that case too, so no later branch is tried.
  if (viewValue(g, selector, value)) return true;
  if (selector >= kPickUpX && selector <= kPickUpStretchY) {
    const PickUpReference& p = g.pickUp;
    const float scale = workspace ? unitScale(*workspace) : 1.0f;
    // The order follows selectors 188 to 194. The two points are lengths and are divided by the
    // unit scale; the angle is turned into degrees and the stretch factors are plain ratios that
    // need no conversion.
    const std::array<float, 7> values = {p.first.x / scale,  p.first.y / scale,
                                         p.second.x / scale, p.second.y / scale,
                                         degrees(p.angle), p.stretchX, p.stretchY};
    value = values[static_cast<size_t>(selector - kPickUpX)];
    return true;
  }
  switch (selector) {
    case kParameterCount: {
      const CallLevels& calls = g.interpreter.calls;
      // Reads the record of the running level, so the count changes with every call and return; at
      // level 0 it comes from record 0.
      value = static_cast<float>(calls.levelRecords[static_cast<size_t>(calls.executionLevel)].argumentCount);
      return true;
    }
    case kFollowAngle: value = normalisedDegrees(g.followAngle); return true;
    // Keeps the last four decimal digits, so 123456 is reported as 3456; two processes can
    // therefore share a value.
    case kProcessId: value = static_cast<float>(pal::currentProcessId() % 10000); return true;
    case kInputPending:
    case kCtrlWithLastKey: {
      const UserInputQueries& input = runningServices(workspace).userInput;
      // The host's query functions are optional pointers; one that is not set counts as an answer
      // of 0.
      int (*query)() = selector == kInputPending ? input.pending : input.ctrlWithLastKey;
      value = query ? static_cast<float>(query()) : 0.0f;
      return true;
    }
    case kAligned:
    // Recognised, with the 0 set at the start as the answer.
    case kNotEmulatedVariables: return true;
    case kBitmapped:
    case kImageType: value = 1.0f; return true;
    case kDefault: value = kOmittedValue; return true;
    case kOutputScale: value = 0.5f; return true;
    case kTextSize:
      // The text size is a length and is divided by the unit scale, whereas line type and pointage
      // below are passed on unscaled.
      if (workspace) value = workspace->textDefaults.size / unitScale(*workspace);
      return true;
    case kLineType:
      if (workspace) value = static_cast<float>(workspace->textDefaults.lineType);
      return true;
    case kPointage:
      if (workspace) value = static_cast<float>(workspace->textDefaults.pointage);
      return true;
    case kOrientation:
    case kSlant:
      if (workspace) {
        value = degrees(selector == kOrientation ? workspace->textDefaults.rotation
                                                 : workspace->textDefaults.slant);
      }
      return true;
    case kEngineVersion: value = static_cast<float>(g.engineVersionNumber); return true;
    case kUndoCount:
      if (workspace) value = static_cast<float>(workspace->undo.undoCount);
      return true;
    case kRedoCount:
      if (workspace) value = static_cast<float>(workspace->undo.redoCount);
      return true;
    case kRelease:
      if (workspace) value = static_cast<float>(workspaceReleaseNumber(*workspace)) / 100.0f;
      return true;
    default: break;
  }
  // The last resort for selectors not matched above; its result decides whether the number is
  // known at all.
  return layoutSystemValue(workspace, selector, &value);
}

bool systemInfoText(EngineGlobals& g, int selector, std::string& text) {
  text.clear();
  switch (selector) {
    case kSection: {
      const EngineView* view = currentView();
      // The section path needs a workspace, a view with a target section and a root to measure
      // from; if one of them is missing, UWSCUR is set and the text stays empty.
      if (!currentWorkspace() || !view || !view->targetCursor.section || !view->targetCursor.workspace ||
          !view->targetCursor.workspace->root) {
        g.statusCode.set(status::UWSCUR);
        return true;
      }
      // The path below the workspace's root: ":" for the root itself.
      SectionCursor root;
      setSectionCursor(view->targetCursor.workspace, view->targetCursor.workspace->root, &root);
      std::string path;
      relativeSectionPath(view->targetCursor, root, &path);
      // Makes sure the path starts with a colon: an empty relative path becomes ":" and "A" would
      // become ":A", while a path that already has its colon is kept.
      text = path.empty() || path[0] != ':' ? ":" + path : path;
      return true;
    }
    case kError:
    case kMessage: {
      // The code comes from the recovery state and not from g.statusCode, so it is the last
      // recorded error and not the status of the command now running. Only its first six
      // characters are taken.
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
    // Accepted selectors with an empty text; returning true keeps the caller from taking them for
    // unknown ones.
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
        // Format version 0 gives release 0, and the text is then left empty instead of naming a
        // release 0.00.
        if (release > 0) text = releaseText(release);
      }
      return true;
    case kTemporaryFolder: text = pal::GetTempPath(); return true;
    case kSearchList: text = searchListLine(); return true;
    case kOptionBridging:
    case kOptionFollow:
    case kOptionPosition:
    case kOptionOrigin:
    case kOptionCursor:
    case kOptionComplement:
    case kOptionSeed:
    case kOptionBeep:
    case kOptionMultiplePlot: text = optionSwitchText(selector); return true;
    case kProgramPath:
    case kExecutedPath: text = programPath(g, selector == kExecutedPath); return true;
    case kExecutedProgram: text = executedProgram(g); return true;
    case kErrorFile: {
      const std::string& name = g.interpreter.recovery.errorFileName;
      // Cuts trailing blanks. For a name that is empty or all blanks, npos + 1 wraps to 0 and the
      // text is empty.
      text = name.substr(0, name.find_last_not_of(' ') + 1);
      return true;
    }
    case kGrain: {
      float grain = 0.0f;
      // An undefined GRAIN, or no workspace, leaves the text empty without an error. Once it is
      // defined, exactly 2 means horizontal and every other number, 0 included, means vertical.
      if (EngineContext* ws = currentWorkspace(); ws && definedNumber(g, *ws, "GRAIN", grain))
        text = grain == 2.0f ? "horizontal" : "vertical";
      return true;
    }
    case kSide:
    case kPrintedSide: {
      float side = 0.0f;
      if (EngineContext* ws = currentWorkspace(); ws && definedNumber(g, *ws, "SIDE", side)) {
        // Both texts come from the sign of SIDE but treat 0 differently: above 0 is inside and
        // unprinted, below 0 is outside and printed, and 0 is outside yet unprinted.
        if (selector == kSide) text = side > 0.0f ? "inside" : "outside";
        else text = side < 0.0f ? "printed" : "unprinted";
      }
      return true;
    }
    case kDieSide: {
      float side = 0.0f;
      if (EngineContext* ws = currentWorkspace(); ws && definedNumber(g, *ws, "DSIDE", side))
        text = side > 0.0f ? "Die Back Side" : "Die Knife Side";
      return true;
    }
    case kPressName:
      if (EngineContext* ws = currentWorkspace()) text = textOrEmpty(g, *ws, "PPRS.NAME2$");
      return true;
    case kCuttingFormName:
      if (EngineContext* ws = currentWorkspace()) {
        // CFN.STD.CFN$ takes precedence; CFN$ is read only when the first is undefined or empty.
        // The extension is removed from whichever was found.
        text = textOrEmpty(g, *ws, "CFN.STD.CFN$");
        if (text.empty()) text = textOrEmpty(g, *ws, "CFN$");
        text = withoutExtension(text);
      }
      return true;
    case kUtcTime: {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
      char buffer[32];
      // The clock is cut to whole seconds before the multiplication, so the result is in
      // milliseconds but always a multiple of 1000. It is written as text because a float could
      // not hold that many digits exactly.
      std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(seconds) * 1000);
      text = buffer;
      return true;
    }
    default: break;
  }
  // Only an unknown selector gets here; every case above returns true even when it had no text to
  // give or set a status.
  return false;
}

}  // namespace engine
