#pragma once
// Expanding a finished pattern chain: the start and end lands and the phase
// of cut-and-gap and composite types, then by pattern kind the offset lines
// of side bevels, V-notches and RECOMP types, tear tapes, edge bands,
// zippers, and every other kind item by item along the chain.
#include <string_view>

#include "engine/base/item.h"
#include "engine/drawing/pattern_chain.h"
#include "engine/drawing/pattern_stepping.h"
#include "engine/plot/line_type_entry.h"

namespace engine {

struct EngineContext;

// Line types given to whole chains of some kinds.
constexpr int16_t kTearTapeType = 260;
constexpr int16_t kEdgeBandCopyType = 261;

// The lands of a chain of the entry's kind and length: start land, end land,
// land and gap type; the chain's phase starts at the start land lowered by
// whole periods. Kinds other than cut-and-gap and composite have none.
PatternLands chainLands(const LineTypeEntry& entry, float scale, float chainLength, float& phase);

// Takes the pending chain out of the record and appends its expansion under
// the output mode to out. The chain's type is looked up for the section path
// (the part's calliper applies to V-notch and RECOMP types); a chain whose
// type has no entry is dropped without output.
void flushPatternChainPieces(EngineContext* workspace, PatternChain& chain, std::string_view sectionPath, int mode,
                             Item** out);

}  // namespace engine
