#include "engine/compiler/reference_recorder.h"

#include <algorithm>
#include <string>

#include "engine/compiler/command_compiler.h"
#include "engine/expressions/icode_writer.h"
#include "engine/expressions/reference_recording.h"
#include "engine/parser/statement.h"
#include "engine/session/engine_globals.h"

namespace engine {

namespace {

// The recording level at which the compiler notes the point spans.
constexpr int16_t kPointRecordingLevel = 2;

// The compiler's page state: page, position, the last field and the bytes
// of the current page.
struct SavedPages {
  int32_t page = 1;
  int32_t position = 0;
  int32_t lastField = 0;
  size_t pageCount = 0;
  IcodePage current{};
};

IcodePage* currentPage(IcodeWriter& w) {
  if (w.pages.empty()) return nullptr;
  const size_t index = w.pageSink ? 0 : static_cast<size_t>(w.page - 1);
  return index < w.pages.size() ? &w.pages[index] : nullptr;
}

SavedPages savePages(IcodeWriter& w) {
  SavedPages s{w.page, w.position, w.lastField, w.pages.size(), {}};
  if (const IcodePage* p = currentPage(w)) s.current = *p;
  return s;
}

void restorePages(IcodeWriter& w, const SavedPages& s) {
  w.page = s.page;
  w.position = s.position;
  w.lastField = s.lastField;
  w.pages.resize(s.pageCount);
  if (IcodePage* p = currentPage(w)) *p = s.current;
}

void startRecording(ReferenceRecording& r) {
  clearReferenceRecording(r);
  r.level = kPointRecordingLevel;
  r.itemReferences = 1;
}

void stopRecording(ReferenceRecording& r) {
  r.level = 0;
  r.itemReferences = 0;
}

// Scans, looks up and compiles the line in the command-line buffer.
void compileBufferedLine(IcodeCompiler& c, EngineGlobals& g) {
  scanCommandWord(g);
  lookupCommandWord(g, g.statusCode);
  if (g.statusCode.isBlank()) parseCommandArguments(c);
}

}  // namespace

int32_t recordCommandReferences(IcodeCompiler& c, std::string_view line) {
  EngineGlobals& g = engineGlobals();
  ReferenceRecording& r = g.references;
  setCommandLine(line);
  const SavedPages saved = savePages(c.writer);
  scanCommandWord(g);
  lookupCommandWord(g, g.statusCode);
  startRecording(r);
  // The argument scanner notes the bracketed clauses while it compiles.
  if (g.statusCode.isBlank()) parseCommandArguments(c);
  restorePages(c.writer, saved);
  stopRecording(r);
  if (r.clauseCount > 0) recordCopyClauses(c, line, saved.page, saved.position);
  return r.result;
}

void recordCopyClauses(IcodeCompiler& c, std::string_view line, int32_t pageWord, int32_t pagePosition) {
  EngineGlobals& g = engineGlobals();
  ReferenceRecording& r = g.references;
  const int lineLength = static_cast<int>(line.size());
  const int clauses = std::min<int>(r.clauseCount, kBracketClauseCapacity);
  const auto clausesNoted = r.clauses;
  for (int i = 0; i < clauses; ++i) {
    const ColumnSpan bracket = clausesNoted[static_cast<size_t>(i)];
    if (bracket.start < 1 || bracket.end > lineLength || bracket.end <= bracket.start) continue;
    const std::string_view clause = line.substr(static_cast<size_t>(bracket.start),
                                                static_cast<size_t>(bracket.end - bracket.start - 1));
    // The clause follows blanks as long as the line, so that the columns
    // of the two stay apart.
    std::string text(static_cast<size_t>(lineLength), ' ');
    text += " COPY ";
    text += clause;
    if (text.size() > static_cast<size_t>(kCommandLineSize)) continue;
    setCommandLine(text);
    const int32_t firstSpan = r.itemSpanCount;
    r.level = kPointRecordingLevel;
    r.itemReferences = 1;
    compileBufferedLine(c, g);
    c.writer.page = pageWord;
    c.writer.position = pagePosition;
    stopRecording(r);
    const int shift = lineLength - bracket.start + 5;
    for (int32_t k = firstSpan; k < std::min(r.itemSpanCount, kItemReferenceSpanCapacity); ++k) {
      ColumnSpan& s = r.itemSpans[static_cast<size_t>(k)];
      s.start = static_cast<int16_t>(s.start - shift);
      s.end = static_cast<int16_t>(s.end - shift);
    }
    setCommandLine(line);
    compileBufferedLine(c, g);
    c.writer.page = pageWord;
    c.writer.position = pagePosition;
  }
}

int listReferenceSpans(std::vector<int16_t>& starts, std::vector<int16_t>& lengths) {
  const ReferenceRecording& r = engineGlobals().references;
  starts.clear();
  lengths.clear();
  auto add = [&](const ColumnSpan& s) {
    if (s.start <= 0) return;  // counted but not kept
    const int start = s.start - 2;
    starts.push_back(static_cast<int16_t>(start));
    lengths.push_back(static_cast<int16_t>(s.end - start));
  };
  for (int32_t i = 0; i < std::min(r.itemSpanCount, kItemReferenceSpanCapacity); ++i) add(r.itemSpans[static_cast<size_t>(i)]);
  for (int32_t i = 0; i < std::min(r.pointSpanCount, kPointSpanCapacity); ++i) add(r.pointSpans[static_cast<size_t>(i)]);
  // An exchange sort that keeps equal starts in their order.
  const size_t n = starts.size();
  for (size_t i = 1; i < n; ++i)
    for (size_t j = i; j > 0 && starts[j - 1] > starts[j]; --j) {
      std::swap(starts[j - 1], starts[j]);
      std::swap(lengths[j - 1], lengths[j]);
    }
  return static_cast<int>(n);
}

}  // namespace engine
