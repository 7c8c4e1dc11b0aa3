// Nested parses of command-language texts on behalf of other parts.
#include "engine/builtins/expression_services.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/command_params/parsed_command.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/workspace.h"
#include "engine/expressions/expression_tree.h"
#include "engine/expressions/icode_writer.h"
#include "engine/layers/parts_table.h"
#include "engine/parser/parser_state.h"
#include "engine/parser/statement.h"
#include "engine/session/messages.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr size_t kTextLimit = 4095;
constexpr size_t kItemRefPathLimit = 255;

// The compile of a nested parse writes into a page of its own; the scratch
// pages that compiled texts run from and the command line are put back.
class NestedCompile {
 public:
  explicit NestedCompile(EngineGlobals& g)
      : g_(g), scratch_(g.interpreter.scratch), line_(parserState().commandLine), length_(parserState().lineLength) {}
  // Only the three scratch positions and the command line with its length go back. The status is
  // left as the compile set it, because the callers read the outcome from there.
  ~NestedCompile() {
    g_.interpreter.scratch.scratchEnd = scratch_.scratchEnd;
    g_.interpreter.scratch.scratchWritePos = scratch_.scratchWritePos;
    g_.interpreter.scratch.scratchLevel = scratch_.scratchLevel;
    parserState().commandLine = line_;
    parserState().lineLength = length_;
  }
  // A copy would put the saved state back a second time, at a moment of its own.
  NestedCompile(const NestedCompile&) = delete;
  NestedCompile& operator=(const NestedCompile&) = delete;

 private:
  EngineGlobals& g_;
  ScratchPages scratch_;
  decltype(ParserState::commandLine) line_;
  int16_t length_;
};

// Compiles the text as the kind with the collector in place of the
// compiler's; the collector comes back with what it noted.
void compileCollecting(EngineGlobals& g, VariableUseCollector& collector, std::string_view text, int kind) {
  NestedCompile nested(g);
  IcodeCompiler& c = icodeCompiler();
  // Kept because a compile that is itself collecting may be in progress; its collector must return
  // with the uses it has noted so far.
  const VariableUseCollector before = c.uses;
  collector.active = true;
  c.uses = std::move(collector);
  setCommandLine(text);
  bool computed = false;
  (void)compileLineCode(c, kind, false, computed);
  // The results are taken out before the earlier collector is put back over them. The answer of
  // the compile is dropped, so callers must test the status to learn whether the text was in
  // error.
  collector = std::move(c.uses);
  collector.active = false;
  c.uses = before;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

// Gives the -1 of the counting services, and clears the status unless the caller wants to see it.
int failed(EngineGlobals& g, bool keep) {
  if (!keep) g.statusCode.clear();
  return -1;
}

}  // namespace

std::vector<int> findVariableReferences(EngineGlobals& g, const VariableName& name, std::string_view text,
                                        int kind) {
  VariableUseCollector collector;
  // In mode 1 the collector is given one wanted name and its positions are read; in mode 0, used
  // by expressionVariableNames, the distinct names are read instead. The positions are handed back
  // even after a failed compile, so the status has to be tested before they are used.
  collector.mode = 1;
  collector.wanted = name;
  compileCollecting(g, collector, text, kind);
  return std::move(collector.positions);
}

int expressionVariableNames(bool keep, std::string_view text, std::vector<std::string>* out) {
  EngineGlobals& g = engineGlobals();
  if (out) out->clear();
  if (text.size() > kTextLimit) {
    g.statusCode.set(status::UITBUF);
    return failed(g, keep);
  }
  VariableUseCollector collector;
  collector.mode = 0;
  collector.capacity = kNameScanCapacity;
  compileCollecting(g, collector, text, expr::kText);
  // The overflow is reported only when the compile itself went well, so an error in the text keeps
  // its own status.
  if (g.statusCode.isBlank() && collector.overflow) g.statusCode.set(status::UIVNUM);
  if (!g.statusCode.isBlank()) return failed(g, keep);
  if (out)
    for (const VariableName& name : collector.names) out->push_back(variableNameText(name));
  return static_cast<int>(collector.names.size());
}

int countVariableUses(bool keep, int kind, std::string_view name, std::string_view text) {
  EngineGlobals& g = engineGlobals();
  // An empty name is refused with the same status as a text that is too long.
  if (name.empty() || name.size() > kTextLimit || text.size() > kTextLimit) {
    g.statusCode.set(status::UITBUF);
    return failed(g, keep);
  }
  VariableName target;
  {
    // Parsing the name overwrites the command line. The block ends before the search, which saves
    // and restores the line for itself.
    NestedCompile nested(g);
    setCommandLine(g, upper(name));
    splitVariableName(g, g.statusCode, 1, static_cast<int>(name.size()), target);
  }
  if (!g.statusCode.isBlank()) return failed(g, keep);
  const std::vector<int> found =
      findVariableReferences(g, target, text, kind == kCommandLineKind ? kCommandLineKind : expr::kText);
  if (!g.statusCode.isBlank()) return failed(g, keep);
  return static_cast<int>(found.size());
}

int checkCommandText(std::string_view text, std::string* message) {
  EngineGlobals& g = engineGlobals();
  if (message) message->clear();
  // A status pending at the call is dropped here, since the answer is read from the status at the
  // end.
  g.statusCode.clear();
  if (text.size() > kTextLimit) {
    g.statusCode.set(status::UITBUF);
  } else {
    NestedCompile nested(g);
    IcodeCompiler& c = icodeCompiler();
    // The code of the trial parse goes into a new writer with a single page. The writer in use is
    // moved aside, and returns unchanged with the parse depth.
    IcodeWriter saved = std::move(c.writer);
    c.writer = IcodeWriter{};
    c.writer.pages.resize(1);
    const int depth = c.parseDepth;
    ExprNodePool& pool = exprNodePool();
    ExprNode* const chain = pool.chain;
    // With the chain empty at the start, the release after the parse finds the nodes of this parse
    // and not those of the surrounding one, whose chain is then put back.
    pool.chain = nullptr;
    clearCommandState(g);
    setCommandLine(text);
    scanCommandWord(g);
    lookupCommandWord(g, g.statusCode);
    if (g.statusCode.isBlank()) parseCommandArguments(c);
    releaseExprNodes(pool);
    pool.chain = chain;
    c.writer = std::move(saved);
    c.parseDepth = depth;
  }
  if (g.statusCode.isBlank()) return 1;
  // The message is made from the status, so it must be fetched before the status is cleared.
  if (message) getMessageText(g, g.statusCode, *message);
  g.statusCode.clear();
  return 0;
}

int matchPlaceholderText(std::string_view templateText, std::string_view text, std::vector<PlaceholderValue>* out) {
  std::vector<PlaceholderValue> records;
  std::string filled(templateText);
  // Each round fills in one name, the leftmost, and searches again, because the number put in
  // shifts what follows. For a name at position 4 of "GET(name)" and the text "GET(12)", the piece
  // from 4 to 6 is "12", the template becomes "GET(12)", and the record holds start 4 and value
  // 12.
  for (;;) {
    std::array<AttributeNameRecord, kAttributeNameCount> found{};
    const int count = findAttributeNames(filled, found);
    if (count <= 0) break;
    const AttributeNameRecord* first = &found[0];
    for (int i = 1; i < count; ++i)
      if (found[static_cast<size_t>(i)].start < first->start) first = &found[static_cast<size_t>(i)];
    const size_t p = static_cast<size_t>(first->start);
    // What stands before the name must agree exactly. The length is tested first, as substr throws
    // when its start lies beyond the end.
    if (text.size() < p || text.substr(0, p) != std::string_view(filled).substr(0, p)) return 0;
    size_t end = p;
    while (end < text.size() && end - p < 131 && text[end] != ' ' && text[end] != ')' && text[end] != ',') ++end;
    const std::string number(text.substr(p, end - p));
    int value = 0;
    // An empty piece, where the text ends or a separator stands at once, converts to nothing and
    // ends the match.
    if (std::sscanf(number.c_str(), "%d", &value) != 1) return 0;
    filled.replace(p, static_cast<size_t>(first->end - first->start), number);
    records.push_back({first->code, first->name, first->start, value});
  }
  // Characters behind the last name are compared only here. The caller's records are written only
  // after a full match.
  if (filled != text) return 0;
  if (out) *out = std::move(records);
  return 1;
}

int addPartArguments(EngineContext* workspace, std::string& text) {
  if (!workspace || workspace->partCount <= 0) return 0;
  BoardValueMatches matches;
  if (findBoardValueNames(workspace, text, true, matches) <= 0) return 0;
  int part = getCurrentPart(workspace);
  if (matches.itemRefPosition >= 0) {
    // Steps over the seven letters of ITEMREF to look for the parenthesised path, which ends at
    // the first ")". If the path is absent, too long or gives no part number, the current part
    // stays in force.
    size_t at = static_cast<size_t>(matches.itemRefPosition) + 7;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && text[at] == '(') {
      const size_t close = text.find(')', at);
      if (close != std::string::npos && close - at - 1 < kItemRefPathLimit) {
        const int named = partNumberOfPath(std::string_view(text).substr(at + 1, close - at - 1));
        if (named > 0) part = named;
      }
    }
  }
  std::string result = text;
  // Working from the last match back keeps the earlier positions valid, given matches in ascending
  // order. For part 2, "CAL+IL" becomes "CAL+IL(2)" and then "CAL(2)+IL(2)".
  for (int i = matches.count - 1; i >= 0; --i) {
    const std::string_view name = kBoardValueNames[static_cast<size_t>(matches.names[static_cast<size_t>(i)])];
    const size_t at = static_cast<size_t>(matches.positions[static_cast<size_t>(i)]);
    result.replace(at, name.size(), std::string(name) + "(" + std::to_string(part) + ")");
  }
  if (result.size() >= kTextLimit) return 0;
  text = std::move(result);
  return 1;
}

int addPartArgumentsToCommandLine(EngineContext* workspace) {
  ParserState& p = parserState();
  // Works on a copy of the line, which is written back only after a rewrite; otherwise the buffer
  // is not touched.
  std::string text(commandLineSpan(p, 1, p.lineLength));
  if (addPartArguments(workspace, text) != 1) return 0;
  setCommandLine(text);
  return 1;
}

}  // namespace engine
