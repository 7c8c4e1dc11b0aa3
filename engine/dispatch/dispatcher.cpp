// The dispatch table, the codes the dispatcher answers itself and its rewrites.
#include "engine/dispatch/dispatcher.h"

#include <array>
#include <utility>

#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Statements that run only as compiled I-code.
constexpr std::string_view kCompiledOnly[] = {"DEFine", "DOC",    "ELSe",    "ENDACTion", "ENDIf",
                                              "ENDSUBrout", "ENDTry", "IF",   "LABel",     "LOGGEOM",
                                              "LOGPREF", "RECover", "RETurn", "TRY"};
// Assignments, carried out by their I-code.
constexpr std::string_view kAssignments[] = {"DSET", "DSETCoord", "ISET", "SET", "SETCoord", "SETI", "SETM"};
// Commands for which nothing happens.
constexpr std::string_view kNothing[] = {
    "ALIgn",     "COUNTERC",  "COUNTERH",  "COUNTERP",  "DIGit",     "KEYPAD",    "LAYOUT",    "LAYOUTSAR",
    "LOGPART",   "MENu",      "NICKGAP",   "RESINSIDE", "SAMPLEACT", "VARPAD",    "ADJUSTTAN", "BLOCKPIN",
    "CMYKCOMP",  "COLORSEQ",  "COLORSWAP", "CREASEout", "DOUBLEln",  "ENDASSist", "ENDINIt",   "ENVELOPE",
    "FIXGaps",   "HORIZVert", "INTSPlit",  "MERGEINTs", "MERGEpts",  "OUTCMDEXE", "OUTCMDFIL", "OUTCMDTXT",
    "OVERUNder", "RESIze",    "RGBCOMP",   "RULELENgth", "RULESTRIP", "RULETABLE", "SCANCLOSE", "SCANGET",
    "SCANOPEN",  "SCANPAGE",  "SCANSET",   "SHARPEN",   "SHORTLns",  "SPOTCOLOR", "STRIP",     "VECTARCS",
    "VERSION",   "WSLIST"};
// Commands served by the handler of another (command, owner).
constexpr std::pair<std::string_view, std::string_view> kShared[] = {
    {"ANGLEOFFD", "ANGle"},  {"DIAmeter", "ANGle"},    {"DIStance", "ANGle"},     {"RADius", "ANGle"},
    {"BLEnd", "BETween"},    {"CHAMFER", "BETween"},   {"CORner", "BETween"},     {"REBLEND", "BETween"},
    {"SPLIT", "BRIdge"},     {"EXTEND", "CONstruct"},  {"DUPlicate", "COPy"},     {"GOSUB", "EXEcute"},
    {"REAd", "EXEcute"},     {"PROmpt", "GET"},        {"LASt", "ITEm"},          {"LOGP", "LOG"},
    {"MCHEckbox", "MBUTton"}, {"MPROmpt", "MBUTton"},  {"MRADio", "MBUTton"},     {"MSUBmenu", "MBUTton"},
    {"MUPARRow", "MDOWNARRow"}, {"MSTAtus", "MPRInt"}, {"MTITle", "MPRInt"},      {"PULldown", "MPULLDOWN"},
    {"PASTEH", "PASTE"},     {"SAVe", "PUNch"},        {"REZoom", "REPlot"},      {"PDCASCADE", "PDBUTTON"},
    {"PDSUBMENU", "PDBUTTON"}, {"UNGROUPM", "UNGROUPALl"}};

// The codes the dispatcher rewrites or treats by their options.
struct SpecialCodes {
  // Filled by position in tables(), so the order here and in that initialiser must stay the same.
  // A word missing from the command table leaves kNoCommand in its field, which matches no
  // statement, since handlerSlot and dispatchCommand both turn that code away before they compare.
  CommandCode del, deleteh, list, style, dl, smooth, kerf, transform, copy, dimension, bdefault, undo;
};

// Both arrays are indexed by command code and have one entry beyond the real commands, so that
// kNoCommand itself can be looked up and answers kNothing.
struct Tables {
  std::array<DispatchKind, kNoCommand + 1> kinds{};
  std::array<int, kNoCommand + 1> slots{};
  SpecialCodes special{};
};

// Built on the first call and constant from then on. The initialiser looks words up with
// commandCodeOf, which must not come to call tables() itself: entering a static's initialiser
// again while it runs is undefined.
const Tables& tables() {
  static const Tables t = [] {
    Tables out;
    for (int code = 0; code <= kNoCommand; ++code) {
      out.kinds[static_cast<size_t>(code)] = code >= kNoCommand ? DispatchKind::kNothing : DispatchKind::kHandler;
      out.slots[static_cast<size_t>(code)] = code;
    }
    auto mark = [&](std::string_view name, DispatchKind kind) {
      const CommandCode code = commandCodeOf(name);
      // A word the command table lacks is passed over; without the test it would overwrite the
      // entry of kNoCommand and change how unknown commands are answered.
      if (code != kNoCommand) out.kinds[static_cast<size_t>(code)] = kind;
    };
    for (std::string_view name : kCompiledOnly) mark(name, DispatchKind::kCompiledOnly);
    for (std::string_view name : kAssignments) mark(name, DispatchKind::kAssignment);
    for (std::string_view name : kNothing) mark(name, DispatchKind::kNothing);
    for (const auto& [name, owner] : kShared) {
      const CommandCode code = commandCodeOf(name);
      // The redirection is a single step, so an owner must not itself be listed as sharing.
      // DIAmeter gets ANGle's code as its slot, yet runSlot still passes DIAmeter as the command,
      // which lets one handler tell its commands apart.
      if (code != kNoCommand) out.slots[static_cast<size_t>(code)] = commandCodeOf(owner);
    }
    out.special = {commandCodeOf("DELete"), commandCodeOf("DELETEH"),   commandCodeOf("LISt"),
                   commandCodeOf("STYle"),  commandCodeOf("DL"),        commandCodeOf("SMOOTH"),
                   commandCodeOf("KERf"),   commandCodeOf("TRAnsform"), commandCodeOf("COPy"),
                   commandCodeOf("DIMension"), commandCodeOf("BDEfault"), commandCodeOf("UNDO")};
    return out;
  }();
  return t;
}

// Option numbers the rewrites read.
constexpr int kByOption = 22;
constexpr int kFromOption = 119;
constexpr int kOffsetOption = 179;
constexpr int kStyleOption = 245;

// Runs the handler of a slot for the command; "UICSYS" when there is none.
void runSlot(int slot, CommandCode command) {
  EngineGlobals& g = engineGlobals();
  CommandCall call;
  call.workspace = currentWorkspace();
  const CommandHandler handler = runningServices(call.workspace).commands.at(slot);
  if (handler == nullptr) {
    g.statusCode.set(status::UICSYS);
    return;
  }
  call.command = command;
  call.view = currentView();
  call.value = command == tables().special.undo ? 1 : 0;
  handler(call);
}

// KERf runs as a TRAnsform whose OFFset is the kerf given with BY.
void runKerf() {
  EngineGlobals& g = engineGlobals();
  ParsedCommand& parsed = g.parsed;
  // The BY value moves to the OFFset entry and the presence bits follow it, so the handler finds
  // an OFFset and no BY.
  parsed.slots[kOffsetOption] = parsed.slots[kByOption];
  parsed.present.reset(kByOption);
  parsed.present.set(kOffsetOption);
  // The global code changes too and stays TRAnsform after the return, so it agrees with the
  // command in the call. The slot is COPy's, whose handler does the work.
  g.commandCode = tables().special.transform;
  runSlot(tables().special.copy, g.commandCode);
}

// DIMension: the BDEfault handler with the statement's text options, then the
// copy handler; the workspace's text defaults are put back afterwards.
void runDimension(CommandCode command) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = currentWorkspace();
  TextDefaults saved;
  if (workspace != nullptr) saved = workspace->textDefaults;
  runSlot(tables().special.bdefault, command);
  // A failed first step keeps its code in the status and the copy is not made, but the text
  // defaults are put back either way.
  if (g.statusCode.isBlank()) runSlot(tables().special.copy, command);
  if (workspace != nullptr) workspace->textDefaults = saved;
}

}  // namespace

CommandCode commandCodeOf(std::string_view tableSpelling) {
  const auto table = commandKeywords();
  for (int code = 0; code < kCommandVerbCount; ++code) {
    // Table texts are ten characters filled up with blanks, so "DL" has its last non-blank at
    // index 1 and is cut to length 2. The comparison is exact, capitals included: "STYLE" does not
    // match "STYle".
    std::string_view text(table[static_cast<size_t>(code)].text, 10);
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    if (text == tableSpelling) return code;
  }
  return kNoCommand;
}

DispatchKind dispatchKind(CommandCode command) {
  if (command < 0 || command > kNoCommand) return DispatchKind::kNothing;
  return tables().kinds[static_cast<size_t>(command)];
}

int handlerSlot(CommandCode command) {
  if (command < 0 || command >= kNoCommand) return -1;
  const SpecialCodes& s = tables().special;
  // The answer depends on the options of the statement parsed last, not on the code alone, so it
  // must be asked while that option set is still in place.
  const OptionPresentSet& present = engineGlobals().parsed.present;
  if (command == s.del || command == s.deleteh) return present.test(kStyleOption) ? s.style : s.dl;
  if (command == s.list && present.test(kStyleOption)) return s.style;
  if (command == s.smooth && present.test(kFromOption)) return kCurveSmoothingSlot;
  // For DIMension this names just the second half of the work; runDimension runs the BDEfault
  // handler first.
  if (command == s.kerf || command == s.dimension) return s.copy;
  return tables().slots[static_cast<size_t>(command)];
}

void dispatchCommand() {
  EngineGlobals& g = engineGlobals();
  const CommandCode command = g.commandCode;
  switch (dispatchKind(command)) {
    case DispatchKind::kCompiledOnly:
      g.statusCode.set(status::UICCOD);
      return;
    case DispatchKind::kAssignment:
      clearStatus(g);
      return;
    case DispatchKind::kNothing:
      // Unlike an assignment, this leaves whatever status was there before.
      return;
    case DispatchKind::kHandler:
      break;
  }
  // These two change the parsed statement or run two handlers, so they leave before the plain slot
  // lookup, which would run COPy's handler alone.
  if (command == tables().special.kerf) return runKerf();
  if (command == tables().special.dimension) return runDimension(command);
  runSlot(handlerSlot(command), command);
}

}  // namespace engine
