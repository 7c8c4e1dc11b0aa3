#pragma once
// The copy count of a canvas part typed as text: a number, or an expression
// that names variables. The count is stored at once; an expression with
// letters is also kept as the part's copy-count text ("STDR.P<n>.NCOPY$")
// and recorded in the command log as a MOVEPART of the part onto itself,
// so that the count follows its variables when the design is rebuilt.
//
// Runs under the engine lock with the workspace current (the caller's
// frame sets it).
#include <cstdint>
#include <string_view>

#include "platform/status_word.h"

namespace engine {

struct EngineContext;

// The count of an evaluated copy-count value: value + 0.1 truncated toward
// zero, the value first brought into 0..limit (not a number: 0), so that no
// value is truncated outside the range of the count.
int32_t copyCountOfValue(float value, int32_t limit);

// Sets the copy count of part n from the typed text. A text that does not
// evaluate, or that holds a quote, ";" or a control character (a line end),
// is refused: false with the code in `result` ("UICCON" for the characters),
// and nothing changes. Otherwise the count is stored and true answered; the
// recorded command's own status is left in `result` (blank when it ran).
bool setPartCopyCountText(EngineContext* workspace, int n, std::string_view text, platform::StatusWord& result);

}  // namespace engine
