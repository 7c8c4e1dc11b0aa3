#pragma once
// The evaluation entries of the front end: a number expression or a
// condition evaluated on a workspace and output object, under the engine
// lock, with both made current for the evaluation. On failure the answer is
// 0, the failure's six-letter code is in the last-error buffer
// (engineLastErrorCode), the status word is blank, and the text is kept as
// the failing text of the engine's input line for an error report.
namespace engine {

struct EngineContext;
struct EngineView;

// 1 and the value of the expression in *out; 0 (and *out 0) on failure.
int engineEvaluateExpression(EngineContext* workspace, EngineView* view, const char* text, float* out);
// 1 and the condition's truth (its value is not 0) in *truth; 0 (and
// *truth 0) on failure.
int engineTestCondition(EngineContext* workspace, EngineView* view, const char* text, int* truth);

// The message text of a status code (for "UIVUND" the undefined variable's
// name follows), in a buffer of the front end of 1,024 characters that the
// next call overwrites; a longer message is cut to fit.
const char* engineErrorMessageText(const char* code);
// The message, " ( ", the failing text the last evaluation kept and " )",
// in a second buffer of 1,024 characters, cut to fit in the same way.
const char* engineErrorReportText(const char* code);
// The message text cut to 131 characters into the caller's buffer of at
// least 132; answers the buffer.
char* engineMessageTextShort(const char* code, char* buffer);

}  // namespace engine
