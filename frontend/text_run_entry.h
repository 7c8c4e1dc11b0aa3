#pragma once
// The front end's entry that runs a compiled text: the text (a text
// expression, such as the name of a text variable) is compiled and run on a
// workspace and output object under the engine lock, and the text it leaves
// is the answer. A failure answers 0 with its six-letter code in the
// last-error buffer (engineLastErrorCode) and the status word blank.
#include <string>

namespace engine {

struct EngineContext;
struct EngineView;

// 1 and the resulting text in *out; an empty (or null) text gives an empty
// out text and 1 without touching the workspace; 0 and an empty out text on
// failure.
int engineRunCompiledText(EngineContext* workspace, EngineView* view, const char* text, std::string* out);

}  // namespace engine
