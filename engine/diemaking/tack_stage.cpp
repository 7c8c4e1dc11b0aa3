/*
 * Feeds the lines of a scan through a TackSpreader and appends them to the stage's list with their
 * tacks marked. startTackStage hangs the state on scanLink, tackStageItem queues a copy of each
 * line with a type above 0 as it goes to the spreader, and flushTacks pairs finished entries with
 * the queue by order alone. endTackStage frees what is still queued along with the state.
 */
#include "engine/diemaking/tack_stage.h"

#include <deque>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/tack_spreading.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_parts.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

struct TackStageState {
  explicit TackStageState(const TackSpread& spread) : spreader(spread) {}
  TackSpreader spreader;
  std::deque<LineItem*> lines;  // copies of the lines not yet given out, in order
  int16_t depth = 0;
};

TackStageState* tackState(ScanFilterNode* stage) { return static_cast<TackStageState*>(stage->scanLink); }

// Gives out the lines the spreading has finished with.
void flushTacks(ScanFilterNode* stage, TackStageState& s) {
  // A line cut into n pieces has n entries, so it stays at the front until the last of them: for a
  // length of 30 in 3 pieces, piece 1 covers 10 to 20. The cut line is then freed, while a whole
  // line goes into the list itself.
  for (const TackEntry& entry : s.spreader.take()) {
    if (s.lines.empty()) break;
    LineItem* line = s.lines.front();
    if (entry.pieces > 1) {
      const float l = line->geometry.length;
      const float from = l * float(entry.piece) / float(entry.pieces);
      const float to = l * float(entry.piece + 1) / float(entry.pieces);
      LineItem* piece = linePieceOf(*line, segmentPiece(line->geometry, from, to));
      piece->typeCode = entry.lineType;
      appendItemToList(stage, piece);
      if (entry.piece + 1 < entry.pieces) continue;
      Item* done = line;
      freeItem(&done);
    } else {
      line->typeCode = entry.lineType;
      appendItemToList(stage, line);
    }
    s.lines.pop_front();
  }
}

}  // namespace

void startTackStage(EngineContext* workspace, ScanFilterNode* stage) {
  if (!workspace) {
    engineStatus().statusCode.set(status::UWSCUR);
    return;
  }
  VariableWorkspace* vars = &workspace->variables.store;
  const float unit = workspace->unitFactor;
  float step = 0, type = 0, preferred = 0, shortest = 0;
  getFixedNameNumber(vars, engineStatus().statusCode, parserState(), "&STEP  ", step);
  if (engineStatus().statusCode.isBlank())
    getFixedNameNumber(vars, engineStatus().statusCode, parserState(), "&TYPE  ", type);
  if (engineStatus().statusCode.isBlank())
    getFixedNameNumber(vars, engineStatus().statusCode, parserState(), "&MINLEN", preferred);
  if (engineStatus().statusCode.isBlank())
    getFixedNameNumber(vars, engineStatus().statusCode, parserState(), "&ABSLEN", shortest);
  // A failed read leaves before the new state is made, and tackStageItem does nothing without a
  // state.
  if (!engineStatus().statusCode.isBlank()) return;
  if (step * unit <= 0.0f) {
    engineStatus().statusCode.set(status::UIDVAL);
    return;
  }
  TackSpread spread;
  spread.step = step * unit;
  // Rounds to the nearest whole number on both sides of zero, where the cast alone would cut
  // towards it: 2.6 gives 3 and -2.6 gives -3.
  spread.tackType = static_cast<int16_t>(type >= 0.0f ? type + 0.5f : type - 0.5f);
  spread.preferred = preferred * unit;
  spread.shortest = shortest * unit;
  // flushTacks needs one entry per piece; a counted entry keeps pieces at 1 and would come out as
  // one uncut line.
  spread.countMode = false;
  stage->scanLink = new TackStageState(spread);
  stage->selector = 2;
}

void tackStageItem(ScanFilterNode* stage, const Item* item) {
  TackStageState* s = tackState(stage);
  if (!s || !item) return;
  const LineItem* line = asLine(item);
  if (line && line->typeCode > 0) {
    s->lines.push_back(linePieceOf(*line, line->geometry));
    s->spreader.addLine(line->geometry.length, line->typeCode);
    flushTacks(stage, *s);
    return;
  }
  if (item->kind == ItemKind::Section) {
    ++s->depth;
  } else if (item->kind == ItemKind::End && --s->depth <= 0) {
    // The run ends when the outermost open section closes; an End with no open section ends it
    // too, and depth is brought back up to 0. Ending the run before the flush puts the held lines
    // ahead of the End item.
    s->depth = 0;
    s->spreader.endRun();
  }
  flushTacks(stage, *s);
  appendItemToList(stage, copyItem(item));
}

void endTackStage(ScanFilterNode* stage) {
  TackStageState* s = tackState(stage);
  if (!s) return;
  for (LineItem* line : s->lines) {
    Item* gone = line;
    freeItem(&gone);
  }
  delete s;
  stage->scanLink = nullptr;
}

}  // namespace engine
