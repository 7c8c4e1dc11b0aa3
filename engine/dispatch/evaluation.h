#pragma once
// Evaluating a command-language expression without running a statement: the
// user interface's value fields and keypad, built-in functions and commands
// that evaluate stored expressions, and small compiled snippets. Each entry
// puts the text into the command line, compiles and runs it as an expression
// of one kind and hands back the value, or the message of the error; the
// status is always blank afterwards, so an evaluation never leaves an error
// for the next statement.
//
// The snapshot holds the evaluation state a program waiting in the middle of
// a statement depends on; the locked entries save it before they evaluate
// and put it back afterwards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/session/engine_globals.h"

namespace engine {

inline constexpr int kNumberExpressionKind = 350;
inline constexpr int kLogicalExpressionKind = 348;
inline constexpr int kTextValueKind = 345;

// The answer of evalKeypadText after an error.
inline constexpr int kKeypadError = 2;

// Keeps the text (cut to the command line's size) as the failing text of the
// input line, which an error report quotes.
void keepFailingText(EngineGlobals& g, std::string_view text);
// Puts the text into the command line with the number stack empty and no
// #-names registered; false with "UITBUF" when the line cannot hold it.
bool putEvaluationText(EngineGlobals& g, std::string_view text);
// Text entry 1 of the evaluation stacks, empty when there is none.
std::string firstEvaluatedText(const EngineGlobals& g);
// The number, or 0 with the error's message (empty on success).
float evalNumberExpression(std::string_view text, std::string& message);
// 0 with the text in result, or 1 with the error's message.
int evalStringExpression(std::string_view text, std::string& result, std::string& message);
// The logical value as a whole number (truncated toward zero), or 2 with
// the error's message.
int evalKeypadText(std::string_view text, std::string& message);
// Runs compiled I-code bytes; the first number-stack entry afterwards, 0 for
// length 0. Code that does not fit one I-code page is refused with "UITBUF"
// (in message form: the answer 0) and never run past the page.
float runIcodeSnippet(const std::uint8_t* bytes, std::size_t length);

// The evaluation state of the global block.
struct EvalSnapshot {
  int16_t numberCount = 0;
  int16_t numberMark = 0;
  int16_t textMark = 0;
  std::array<float, kNumberStackSize + 1> numbers{};
  int16_t textCount = 0;
  std::array<char, kParameterCharCount> chars{};
  std::array<int16_t, kTextBoundCount + 2> textBounds{};
  int16_t referenceCount = 0;
  std::array<VariableName, kMaxNameSlots> references{};
  int16_t programLevel = 0;
  int16_t currentOpcode = 0;
  OptionPresentSet present;
  CommandCode commandCode = kNoCommand;
  int16_t lineLength = 0;
  std::array<char, kCommandLineSize + 1> line{};
};

// --- locked evaluation entries -----------------------------------------------
// For engine operations that evaluate a stored expression on another
// workspace or view in the middle of a command. Each takes the engine lock
// (again, when the caller holds it), makes the workspace and view current,
// compiles and runs the text, and puts the current context back. On failure
// the answer is 0, the status word is left blank and the text is put into the
// input text (rawLine) so that a later error report names it. The preserving
// variants also leave the evaluation stacks, the parameter table, the option
// set, the collected names, commandCode, currentOpcode, the execution level
// and the command line exactly as they found them.
struct EngineContext;
struct EngineView;
// 1 and the value of a number expression, or 0 with out 0 (and the code of
// the failure in *failure when given).
int evalNumberLocked(EngineContext* workspace, EngineView* view, const char* text, float& out,
                     platform::StatusWord* failure = nullptr);
int evalNumberPreserving(EngineContext* workspace, EngineView* view, const char* text, float& out);
// 1 and the value of a text expression, or 0 with out empty (and the code of
// the failure in *failure when given). A null or empty text answers 1 and an
// empty text at once, without taking the lock.
int evalTextLocked(EngineContext* workspace, EngineView* view, const char* text, std::string& out,
                   platform::StatusWord* failure = nullptr);
int evalTextPreserving(EngineContext* workspace, EngineView* view, const char* text, std::string& out);

// Counts 0, areas cleared, command code 392.
void initEvalSnapshot(EvalSnapshot& snapshot);
void saveEvalState(EvalSnapshot& snapshot);
void restoreEvalState(const EvalSnapshot& snapshot);

// Installs evaluators of stored texts for the built-in functions
// (builtinExpressionServices) over evalTextLocked and evalNumberLocked.
void installBuiltinExpressionServices();

}  // namespace engine
