#pragma once
// Reference notes of the expression checker: while the compiler records how a
// command line refers to items and points (EngineGlobals::references), the
// checker notes where the arguments of certain functions stand (item
// references of AT and FINish, the parts of OFFset, INTOFFSET, VECADD, XORD
// and YORD ...), which objects item references name, where coordinates and
// HANDLE arguments stand. The spans are columns of the command-line buffer,
// widened until their parentheses balance.
#include "engine/expressions/signature_check.h"
#include "engine/session/reference_recording.h"

namespace engine {

// Notes the span of a value under a recording code while recording is on
// (fewer than 100 entries); answers the entry, or null when nothing was noted.
ReferenceSpan* noteReferenceSpan(int code, int start, int end);

// Notes what the checked node says about references. `call` is the node as
// its own rule left it (a function call before the result check wrapped it),
// `node` the node as it stands now, checked as `expected`. Called by
// checkExprNode once the node has passed.
void recordExprReferences(ExprNode& call, ExprNode& node, ExpressionKind expected);

}  // namespace engine
