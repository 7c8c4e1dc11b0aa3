// Blanking tool functions of the built-in evaluator: the counters of the
// tool's parts, the bars and lines of the blanking grid, the rubber types,
// the stripping counters and the flags of the current form's entries.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/builtins/blanking_tables.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/builtins/frame_points.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/session/menu_entries.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Bends flatter than this are no bends.
constexpr float kBendTolerance = kPointTolerance;

// Replaces the n arguments by the result.
void answer(EngineGlobals& g, int arguments, float value) {
  dropNumbers(g, arguments - 1);
  numberSlot(g) = value;
}

void invalid(EngineGlobals& g) {
  g.statusCode.set(status::UIDVAL);
}

// The class table, or UIDVAL (or the status its building left).
const BlankingClassTable* counters(EngineGlobals& g) {
  const BlankingClassTable* table = blankingClassTable();
  if (!g.statusCode.isBlank()) return nullptr;
  if (!table) invalid(g);
  return table;
}

const BlankingClassEntry* counterAt(EngineGlobals& g, int n) {
  const BlankingClassTable* table = counters(g);
  if (!table) return nullptr;
  if (n < 1 || n > static_cast<int>(table->entries.size())) {
    invalid(g);
    return nullptr;
  }
  return &table->entries[static_cast<size_t>(n - 1)];
}

const BlankingGridRow* gridAt(EngineGlobals& g, int row) {
  const BlankingGridTable* table = blankingGridTable();
  if (!table || row < 1 || row > static_cast<int>(table->rows.size())) {
    invalid(g);
    return nullptr;
  }
  return &table->rows[static_cast<size_t>(row - 1)];
}

const BarSegment* barAt(EngineGlobals& g, int row, int bar) {
  const BlankingGridRow* r = gridAt(g, row);
  if (!r) return nullptr;
  if (bar < 1 || bar > static_cast<int>(r->profile.size())) {
    invalid(g);
    return nullptr;
  }
  return &r->profile[static_cast<size_t>(bar - 1)];
}

const BarInstance* gridLineAt(EngineGlobals& g, int row, int line) {
  const BlankingGridRow* r = gridAt(g, row);
  if (!r) return nullptr;
  if (line < 1 || line > static_cast<int>(r->instances.size())) {
    invalid(g);
    return nullptr;
  }
  return &r->instances[static_cast<size_t>(line - 1)];
}

// BLKCCOUNT: the count of counter n.
void counterCountValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  if (const BlankingClassEntry* e = counterAt(g, roundedWhole(numberSlot(g))))
    answer(g, 1, static_cast<float>(e->count));
}

// BLKCNAME: the name of counter n; the counter without a number has none.
void counterNameValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const BlankingClassEntry* e = counterAt(g, roundedWhole(numberSlot(g)));
  if (!e) return;
  std::string name;
  (void)blankingClassName(currentWorkspace(), e->sectionClass, &name);
  dropNumbers(g, 1);
  (void)pushBuiltinText(g, name.c_str(), static_cast<int>(name.size()));
}

// BLKCNCOUNT: the count of the counter of that name; 0 when none.
void counterCountByNameValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string text = copyTopText(g);
  const BlankingClassTable* table = counters(g);
  if (!table) return;
  --g.parsed.textCount;
  int16_t code = 0;
  float count = 0.0f;
  if (findBlankingClass(currentWorkspace(), text, &code))
    for (const BlankingClassEntry& e : table->entries)
      if (e.sectionClass == code) count = static_cast<float>(e.count);
  (void)pushNumber(g, count);
}

// BLKGRDCNT: mode 2 the grid lines of all grids, else the number of grids.
void gridCountValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const BlankingGridTable* table = blankingGridTable();
  if (!table) return invalid(g);
  float count = static_cast<float>(table->rows.size());
  if (roundedWhole(numberSlot(g)) == 2) {
    count = 0.0f;
    for (const BlankingGridRow& r : table->rows) count += static_cast<float>(r.instances.size());
  }
  answer(g, 1, count);
}

// BLKGRDNREQ, BLKGRDNUMB, BLKGRDTLEN, BLKGRDWID: values of grid g.
void gridValue(EngineGlobals& g, int code) {
  static const int kLines = builtinCodeOf("BLKGRDNREQ");
  static const int kBars = builtinCodeOf("BLKGRDNUMB");
  static const int kTotal = builtinCodeOf("BLKGRDTLEN");
  if (!haveArguments(g, 1, 0)) return;
  const BlankingGridRow* r = gridAt(g, roundedWhole(numberSlot(g)));
  if (!r) return;
  float value = r->width;
  if (code == kLines) {
    value = static_cast<float>(r->instances.size());
  } else if (code == kBars) {
    value = r->profile.empty() ? 0.0f : static_cast<float>(r->profile.size() - 1);
  } else if (code == kTotal) {
    float sum = 0.0f;
    for (const BarSegment& s : r->profile) sum += s.lengthToBend;
    value = sum / userUnitScale();
  }
  answer(g, 1, value);
}

// BLKGRDBANG, BLKGRDBRAD, BLKGRDPOS, BLKGRDSLEN: values of bar i of grid g.
void barValue(EngineGlobals& g, int code) {
  static const int kAngle = builtinCodeOf("BLKGRDBANG");
  static const int kRadius = builtinCodeOf("BLKGRDBRAD");
  static const int kPosition = builtinCodeOf("BLKGRDPOS");
  if (!haveArguments(g, 2, 0)) return;
  const int row = roundedWhole(numberSlot(g, 1));
  const int bar = roundedWhole(numberSlot(g));
  const BarSegment* s = barAt(g, row, bar);
  if (!s) return;
  float value = s->straightLength / userUnitScale();
  if (code == kAngle || code == kRadius) {
    if (s->bendAngle < kBendTolerance) return invalid(g);
    if (code == kRadius) {
      value = s->bendRadius / userUnitScale();
    } else {
      const float a = s->bendAngle > 3.1415927f ? s->bendAngle - 6.28318530717958647692f : s->bendAngle;
      value = a / 0.01745329f;
    }
  } else if (code == kPosition) {
    // The steps up to a bar that bends; the last bar has no bend after it.
    if (s->bendAngle < 0.0f) return invalid(g);
    const BlankingGridRow* r = gridAt(g, row);
    float sum = 0.0f;
    for (int k = 0; k < bar; ++k) sum += r->profile[static_cast<size_t>(k)].lengthToBend;
    value = sum / userUnitScale();
  }
  answer(g, 2, value);
}

// BLKGRDBID: the number of the "N" section before grid line i of grid g.
void gridLineIdValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const BarInstance* line = gridLineAt(g, roundedWhole(numberSlot(g, 1)), roundedWhole(numberSlot(g)));
  if (line) answer(g, 2, static_cast<float>(line->nNumber));
}

// BLKGRDST, BLKGRDEND: the start or end of grid line i of grid g, measured
// from the blanking frame. The arguments are grid, line and a third number
// the call carries along.
void gridLinePointValue(EngineGlobals& g, int code) {
  static const int kEnd = builtinCodeOf("BLKGRDEND");
  if (!haveArguments(g, 3, 0)) return;
  const BarInstance* line = gridLineAt(g, roundedWhole(numberSlot(g, 2)), roundedWhole(numberSlot(g, 1)));
  if (!line) return;
  Point2D point;
  if (!frameRelativePoint(currentWorkspace(), code == kEnd ? line->end : line->start, &point))
    return invalid(g);
  dropNumbers(g, 3);
  (void)pushPoint(g, point, userUnitScale());
}

// RTLINE: the command text "#RTLINE k" of the n-th rubber type; UIDVAL, the
// text still pushed, when there is none or its colour is not defined.
void rubberLineValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int type = findRubberType(roundedWhole(numberSlot(g)));
  dropNumbers(g, 1);
  char text[32];
  std::snprintf(text, sizeof text, "#RTLINE %d", type);
  (void)pushBuiltinText(g, text, static_cast<int>(std::strlen(text)));
  EngineContext* workspace = currentWorkspace();
  char name[48];
  std::snprintf(name, sizeof name, "RUBT.R%d.COLOR", type);
  float colour = 0.0f;
  const bool defined =
      type > 0 && workspace &&
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, colour) == 1;
  g.statusCode.clear();
  if (!defined) invalid(g);
}

// RTNAME: the name of the n-th rubber type.
void rubberNameValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int type = findRubberType(roundedWhole(numberSlot(g)));
  EngineContext* workspace = currentWorkspace();
  if (type <= 0 || !workspace) return invalid(g);
  char name[48];
  std::snprintf(name, sizeof name, "RUBT.R%d.NAME$", type);
  std::string text;
  if (getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, name, text) != 1)
    text.clear();
  g.statusCode.clear();
  dropNumbers(g, 1);
  (void)pushBuiltinText(g, text.c_str(), static_cast<int>(text.size()));
}

// SCCOUNT: the count of stripping counter n.
void stripCounterCountValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const StripCounterTable* table = stripCounterTable();
  const int n = roundedWhole(numberSlot(g));
  if (!table || n < 1 || n > static_cast<int>(table->entries.size())) return invalid(g);
  answer(g, 1, static_cast<float>(table->entries[static_cast<size_t>(n - 1)].count));
}

// MINIT: 1 when entry n of the text screen's current form has its flag set.
void menuEntryFlagValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int n = roundedWhole(numberSlot(g));
  const MenuForm* form = currentForm(textScreen());
  bool set = false;
  if (form && n >= 1 && n <= form->entryCount && n <= kMenuEntrySlots) {
    const MenuEntry* entry = form->entries[static_cast<size_t>(n)].get();
    set = entry && entry->defaultFlag != 0;
  }
  numberSlot(g) = set ? 1.0f : 0.0f;
}

}  // namespace

void addBlankingFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"BLKCCOUNT", counterCountValue},
      {"BLKCNAME", counterNameValue},
      {"BLKCNCOUNT", counterCountByNameValue},
      {"BLKGRDCNT", gridCountValue},
      {"BLKGRDNREQ", gridValue},
      {"BLKGRDNUMB", gridValue},
      {"BLKGRDTLEN", gridValue},
      {"BLKGRDWID", gridValue},
      {"BLKGRDBANG", barValue},
      {"BLKGRDBRAD", barValue},
      {"BLKGRDPOS", barValue},
      {"BLKGRDSLEN", barValue},
      {"BLKGRDBID", gridLineIdValue},
      {"BLKGRDST", gridLinePointValue},
      {"BLKGRDEND", gridLinePointValue},
      {"RTLINE", rubberLineValue},
      {"RTNAME", rubberNameValue},
      {"SCCOUNT", stripCounterCountValue},
      {"MINIT", menuEntryFlagValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
