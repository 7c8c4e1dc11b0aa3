// The built-in functions that reach outside the design: dates converted
// between written forms and the clock, files looked for along the search
// path and examined, and the database, registry and project functions of
// an edition without a database, which answer empty texts (the designer's
// and salesperson's names come from the record variables a database
// record left in the workspace).
#include <array>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/files/file_kind.h"
#include "engine/variables/variable_access.h"
#include "pal/native_path.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {
namespace {

constexpr int kTextLimit = 4096;
constexpr int kShortTextLimit = 132;

bool pushResultText(EngineGlobals& g, const std::string& text) {
  return pushBuiltinText(g, text.c_str(), static_cast<int>(text.size()));
}

// The length of text k from the top (0 the top); -1 without one.
int textLength(const EngineGlobals& g, int k) {
  const int index = g.parsed.textCount - k;
  if (index < 1) return -1;
  return static_cast<int>(textAt(g, index).size());
}

// Whether the top n texts are each shorter than the limit; "UITBUF" when
// one is not.
bool textsFit(EngineGlobals& g, int n, int limit = kTextLimit) {
  for (int k = 0; k < n; ++k)
    if (textLength(g, k) >= limit) {
      g.statusCode.set(status::UITBUF);
      return false;
    }
  return true;
}

// ---- DATECONV ----

// The three numbers of a written date; missing ones are -1.
std::array<int, 3> dateParts(const std::string& text, const char* format) {
  std::array<int, 3> parts{-1, -1, -1};
  (void)std::sscanf(text.c_str(), format, &parts[0], &parts[1], &parts[2]);
  return parts;
}

std::string formatTime(const std::tm& when, const char* format) {
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::exception&) {
    // The user's locale is not installed: the classic one writes the date.
  }
  out << std::put_time(&when, format);
  return out.str();
}

// DATECONV: a date text read in one form and written in another.
void dateConvertValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 1)) return;
  const int output = roundedWhole(numberSlot(g));
  const int input = roundedWhole(numberSlot(g, 1));
  dropNumbers(g, 2);
  if (textLength(g, 0) >= kTextLimit) return (void)g.statusCode.set(status::UITBUF);
  const std::string text = copyTopText(g);
  if (text.empty()) return;
  std::tm when{};
  if (input == 1 || input == 2) {
    const std::array<int, 3> p = dateParts(text, input == 1 ? "%d/%d/%d" : "%d-%d-%d");
    if (p[0] < 0 || p[1] < 0 || p[2] < 0) return (void)g.statusCode.set(status::UIDARG);
    const int year = input == 1 ? p[2] : p[0], month = input == 1 ? p[0] : p[1], day = input == 1 ? p[1] : p[2];
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_isdst = 0;
    const std::time_t t = std::mktime(&when);  // normalises day 30 of February into March
    if (t == static_cast<std::time_t>(-1)) return replaceTopText(g, "");
  } else if (input == 3) {
    long long milliseconds = 0;
    if (std::sscanf(text.c_str(), "%lld", &milliseconds) != 1) milliseconds = 0;
    const std::time_t t = static_cast<std::time_t>(static_cast<std::int32_t>(milliseconds / 1000));
    if (!localtime_r(&t, &when)) return replaceTopText(g, "");
  } else {
    return (void)g.statusCode.set(status::UIDARG);
  }
  // Windows' long forms (%#x, %#c) are written out with the locale's day and
  // month names.
  static const char* const kForms[] = {"%x", "%A, %d %B %Y", "%c", "%A, %d %B %Y %X"};
  if (output >= 1 && output <= 4) return replaceTopText(g, formatTime(when, kForms[output - 1]));
  if (output != 5) return (void)g.statusCode.set(status::UIDARG);
  std::tm local = when;
  const std::time_t t = std::mktime(&local);
  std::tm utc{};
  if (t == static_cast<std::time_t>(-1) || !gmtime_r(&t, &utc)) return replaceTopText(g, "");
  char written[32];
  std::strftime(written, sizeof written, "%Y-%m-%dT%H:%M:%SZ", &utc);
  replaceTopText(g, written);
}

// ---- FILEEXISTs ----

// A name quoted with ' or " at both ends loses the quotes; a doubled quote
// inside becomes one.
std::string unquotedName(const std::string& name) {
  if (name.size() < 2 || (name.front() != '\'' && name.front() != '"') || name.back() != name.front()) return name;
  const char q = name.front();
  std::string out;
  for (size_t i = 1; i + 1 < name.size(); ++i) {
    out += name[i];
    if (name[i] == q && i + 2 < name.size() && name[i + 1] == q) ++i;
  }
  return out;
}

bool fileExists(const std::string& path) {
  platform::FileStatus status;
  return platform::statUtf8(path.c_str(), status) == 0 && (status.mode & 0x8000u) != 0;
}

// The kind of the file from its first kilobyte.
int kindOfFile(const std::string& path) {
  std::ifstream in(pal::resolveNativePath(path), std::ios::binary);
  if (!in) return 0;
  std::array<std::uint8_t, kFileKindBytes> page{};
  in.read(reinterpret_cast<char*>(page.data()), page.size());
  return detectFileKind(page.data());
}

// FILEEXISTs: 0 when the file is not found, else its kind + 1: mode 0 by
// its own name, mode 1 along the text entries of the search path, other
// modes along its workspace entries.
void fileExistsValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  const int mode = roundedWhole(numberSlot(g));
  if (textLength(g, 0) >= kTextLimit) {
    --g.parsed.textCount;
    g.statusCode.set(status::UITBUF);
    numberSlot(g) = 0.0f;
    return;
  }
  const std::string name = unquotedName(copyTopText(g));
  --g.parsed.textCount;
  float result = 0.0f;
  if (!name.empty()) {
    if (mode == 0) {
      if (fileExists(name)) result = static_cast<float>(kindOfFile(name) + 1);
    } else {
      const std::int32_t kind = mode == 1 ? platform::kSearchText : platform::kSearchWorkspace;
      std::string candidate;
      for (const platform::SearchPathEntry& entry : platform::getSearchPath()) {
        if (entry.kind != kind) continue;
        platform::joinSearchPath(entry.folder, name, candidate);
        if (!fileExists(candidate)) continue;
        result = static_cast<float>(kindOfFile(candidate) + 1);
        break;
      }
    }
  }
  numberSlot(g) = result;
}

// ---- files of 7.109 ----

// MODTIME: the file's modification time, "%lld" seconds since 1970 for a
// positive mode, else days since 1970 and the time of day "ddddd:hh:mm:ss";
// empty when the file cannot be examined.
void modificationTimeValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  const int mode = roundedWhole(numberSlot(g));
  dropNumbers(g, 1);
  if (textLength(g, 0) >= kTextLimit) return (void)g.statusCode.set(status::UITBUF);
  const std::string name = copyTopText(g);
  platform::FileStatus status;
  if (name.empty() || platform::statUtf8(name.c_str(), status) != 0) return replaceTopText(g, "");
  const long long seconds = status.modified;
  char text[48];
  if (mode > 0) {
    std::snprintf(text, sizeof text, "%lld", seconds);
  } else {
    const long long days = seconds / 86400, rest = seconds % 86400;
    std::snprintf(text, sizeof text, days < 10000 ? " %lld:%02lld:%02lld:%02lld" : "%lld:%02lld:%02lld:%02lld", days,
                  rest / 3600, rest / 60 % 60, rest % 60);
  }
  replaceTopText(g, text);
}

// WRITEABLE: 1 when the file exists and may be written, else 0.
void writeableValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  if (textLength(g, 0) >= kTextLimit) {
    --g.parsed.textCount;
    return (void)g.statusCode.set(status::UITBUF);
  }
  const std::string name = copyTopText(g);
  --g.parsed.textCount;
  platform::FileStatus status;
  const bool writable =
      !name.empty() && platform::statUtf8(name.c_str(), status) == 0 && (status.mode & 0x0080u) != 0;
  (void)pushNumber(g, writable ? 1.0f : 0.0f);
}

// ---- the database, registry and project functions ----

// DBDIR: three texts, the first of them left as the empty text.
void databaseDirectoryValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 3)) return;
  (void)textsFit(g, 3);
  g.parsed.textCount = static_cast<int16_t>(g.parsed.textCount - 2);
  replaceTopText(g, "");
}

// DBGET, DBPROJ (a number and a key), DBGETATT: the empty text.
void databaseGetValue(EngineGlobals& g, int code) {
  static const int kAttribute = builtinCodeOf("DBGETATT");
  if (!haveArguments(g, 1, 1)) return;
  const bool fits = textsFit(g, 1);
  --g.parsed.textCount;
  dropNumbers(g, 1);
  if (code == kAttribute && !fits) return;
  (void)pushResultText(g, "");
}

// DBGETUSR: a number (and a kind 1 to 3 below it when there is one); the
// empty text.
void databaseUserValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  dropNumbers(g, 1);
  if (g.parsed.numberCount > 0) {
    const float kind = numberSlot(g);
    for (float k : {1.0f, 2.0f, 3.0f})
      if (kind > k - kPointTolerance && kind < k + kPointTolerance) {
        dropNumbers(g, 1);
        break;
      }
  }
  (void)pushResultText(g, "");
}

// DBDSGNNAM, DBSLSPNAM: "last, first" from the record variables, the one
// name alone when the other is empty.
void personNameValue(EngineGlobals& g, int code) {
  static const int kDesigner = builtinCodeOf("DBDSGNNAM");
  if (!haveArguments(g, 1, 0)) return;
  dropNumbers(g, 1);
  SavedEvaluationStacks saved;
  saveEvaluationStacks(g, saved);
  const char* record = code == kDesigner ? "DBREC.DSGNR." : "DBREC.SLSPN.";
  std::string last, first;
  if (EngineContext* workspace = currentWorkspace()) {
    VariableWorkspace* store = &workspace->variables.store;
    if (getStringVariableStd(store, engineStatus().statusCode, std::string(record) + "LNAME$", last) != 1)
      last.clear();
    if (getStringVariableStd(store, engineStatus().statusCode, std::string(record) + "FNAME$", first) != 1)
      first.clear();
  }
  // A name that cannot be read counts as empty.
  restoreEvaluationStacks(g, saved);
  g.statusCode.clear();
  const std::string name = !last.empty() && !first.empty() ? last + ", " + first : last.empty() ? first : last;
  (void)pushResultText(g, name);
}

// DBENTGET (text, text, n), DBGETREV (text, a, b), REGDIR (text, text):
// the empty text in place of the arguments.
void emptyAnswerValue(EngineGlobals& g, int code) {
  static const int kEntry = builtinCodeOf("DBENTGET");
  static const int kRevision = builtinCodeOf("DBGETREV");
  const int texts = code == kRevision ? 1 : 2;
  const int numbers = code == kEntry ? 1 : code == kRevision ? 2 : 0;
  if (!haveArguments(g, numbers, texts)) return;
  const bool fits = code == kEntry || code == kRevision ? textsFit(g, texts, kShortTextLimit) : true;
  dropNumbers(g, numbers);
  g.parsed.textCount = static_cast<int16_t>(g.parsed.textCount - (texts - 1));
  if (fits) replaceTopText(g, "");
  else --g.parsed.textCount;
}

}  // namespace

void addOutsideFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"DATECONV", dateConvertValue},   {"FILEEXISTs", fileExistsValue},  {"MODTIME", modificationTimeValue},
      {"WRITEABLE", writeableValue},    {"DBDIR", databaseDirectoryValue}, {"DBGET", databaseGetValue},
      {"DBPROJ", databaseGetValue},     {"DBGETATT", databaseGetValue},   {"DBGETUSR", databaseUserValue},
      {"DBDSGNNAM", personNameValue},   {"DBSLSPNAM", personNameValue},   {"DBENTGET", emptyAnswerValue},
      {"DBGETREV", emptyAnswerValue},   {"REGDIR", emptyAnswerValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
