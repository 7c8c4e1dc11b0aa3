// Reference notes of the expression checker.
#include "engine/expressions/reference_notes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/expressions/expression_scanners.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

using namespace expr;

// Recording codes the checker passes for the places it notes.
constexpr int kItemArgumentCode = 1;
constexpr int kLengthOrdinateCode = 150;
// 119, 265, 179 and 25 are also the numbers of kFrom, kTo, kOffset and kByX in option_values.h, so
// a noted part of an expression carries the same number as the matching option.
constexpr int kFirstPointCode = 119;
constexpr int kPointCode = 265;
constexpr int kThirdOffsetCode = 179;
constexpr int kFourthOffsetCode = 180;
constexpr int kXPartCode = 25;
constexpr int kYPartCode = 26;

ReferenceRecording& recording() { return engineGlobals().references; }

// The number of a function by its whole keyword (upper case).
ExpressionKind functionNumber(std::string_view name) {
  // The position in the keyword table is the function's number, so the table order must not change
  // on its own. Each slot is ten characters, blank-padded; "FINish    " is trimmed and upper-cased
  // to match "FINISH". An unknown name gives kNone.
  const std::span<const KeywordSlot> table = functionKeywords();
  for (size_t i = 0; i < table.size() && i <= static_cast<size_t>(kLastFunction); ++i) {
    std::string word(table[i].text, 10);
    word.erase(word.find_last_not_of(' ') + 1);
    std::transform(word.begin(), word.end(), word.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    if (word == name) return static_cast<ExpressionKind>(i);
  }
  return kNone;
}

// Holds the function numbers resolved by name, so noteCall can compare kinds directly without
// searching the keyword table for every call it inspects.
struct Functions {
  ExpressionKind at = functionNumber("AT"), finish = functionNumber("FINISH");
  ExpressionKind lenXord = functionNumber("LENXORD"), lenYord = functionNumber("LENYORD");
  ExpressionKind offset = functionNumber("OFFSET"), offset2 = functionNumber("OFFSET2");
  ExpressionKind intOffset = functionNumber("INTOFFSET"), intOffset2 = functionNumber("INTOFFSET2");
  ExpressionKind angle = functionNumber("ANGLE"), distance = functionNumber("DISTANCE");
  ExpressionKind vecAdd = functionNumber("VECADD");
  ExpressionKind xord = functionNumber("XORD"), yord = functionNumber("YORD");
  ExpressionKind handle = functionNumber("HANDLE"), handle1 = functionNumber("HANDLE1");
  std::array<ExpressionKind, 7> pointCalls = {functionNumber("CORNER"),   functionNumber("DIVIDE"),
                                              functionNumber("END"),      functionNumber("HANDLEPT"),
                                              functionNumber("INTERSECT"), functionNumber("MIDPT"),
                                              functionNumber("START")};
};

const Functions& functions() {
  // Built on the first call and kept from then on; the keyword table has to be filled by that
  // time.
  static const Functions f;
  return f;
}

void spanOf(const ExprNode& n, int& start, int& end) {
  // Both ends are cleared first, so callers can test for a start of 0 when no position was found.
  start = 0;
  end = 0;
  exprSpanOfSubtree(n, start, end);
}

// Returns the new entry so that the caller can mark it. The result is null for a missing node, and
// noteMarked also allows for a null from the recording itself.
ReferenceSpan* noteNode(int code, const ExprNode* n) {
  if (n == nullptr) return nullptr;
  int start = 0, end = 0;
  spanOf(*n, start, end);
  return noteReferenceSpan(code, start, end);
}

void noteMarked(int code, const ExprNode* n) {
  if (ReferenceSpan* s = noteNode(code, n)) s->flag = 1;
}

void noteArgumentAround(int code, const ExprNode& call, const ExprNode* argument) {
  if (argument == nullptr) return;
  int end = 0;
  // The span comes from argumentSpanAround, which works from the column after call.end, and not
  // from the argument's subtree alone.
  const int start = argumentSpanAround(call.end + 1, *argument, end);
  noteReferenceSpan(code, start, end);
}

// AT and FINish: the item reference, with the characters on either side
// unless it is written in parentheses already.
void noteItemArgument(const ExprNode& call) {
  const ExprNode* a = call.arguments[0];
  if (a == nullptr || a->kind != kItemReference) return;
  int start = 0, end = 0;
  spanOf(*a, start, end);
  // A reference in columns 12 to 18 that does not begin with "(" is noted as 11 to 19, taking in
  // the character on either side. The std::max keeps the index valid when spanOf found no
  // position.
  if (engineGlobals().commandLine[static_cast<size_t>(std::max(start, 1))] != '(') {
    --start;
    ++end;
  }
  noteReferenceSpan(kItemArgumentCode, start, end);
}

bool isPointCall(const ExprNode* n) {
  const auto& calls = functions().pointCalls;
  return n != nullptr && std::find(calls.begin(), calls.end(), n->kind) != calls.end();
}

void noteVectorAdd(const ExprNode& call) {
  const ExprNode* second = call.arguments[1];
  // The parts are noted separately only when the second operand is a coordinate with both x and y
  // present. The first operand is judged on its own below, and only counts when it is built on an
  // item reference.
  if (second && second->kind == kCoordinate && second->arguments[0] && second->arguments[1]) {
    noteMarked(kXPartCode, second->arguments[0]);
    noteMarked(kYPartCode, second->arguments[1]);
  }
  const ExprNode* first = call.arguments[0];
  if (first && first->arguments[0] && first->arguments[0]->kind == kItemReference) noteNode(kPointCode, first);
}

// XORD and YORD of an item's point inside a sum or difference, or alone.
void noteOrdinate(const ExprNode& call, bool isX) {
  const ExprNode* argument = call.arguments[0];
  const ExprNode* parent = call.parent;
  // Standing alone or as a list element, the whole argument is the point. Inside other expressions
  // only sums and differences of an item's point are noted.
  if (parent == nullptr || parent->kind == kList) {
    noteNode(kPointCode, argument);
    return;
  }
  const bool itemPoint = argument && argument->arguments[0] && argument->arguments[0]->kind == kItemReference;
  if (!itemPoint || (parent->kind != kAdd && parent->kind != kSub)) return;
  int start = 0, end = 0;
  spanOf(call, start, end);
  const bool rightOfSub = parent->kind == kSub && parent->arguments[1] == &call;
  // Skips the five characters of "XORD(" or "YORD(" and the closing parenthesis: for XORD(END(A
  // 1)) in columns 10 to 23 the span is 15 to 22. To the right of a minus sign the point counts as
  // the first point, otherwise as the plain point.
  noteReferenceSpan(rightOfSub ? kFirstPointCode : kPointCode, call.start + 5, end - 1);
  noteMarked(isX ? kXPartCode : kYPartCode, parent->arguments[1]);
}

void noteCall(const ExprNode& call) {
  const Functions& f = functions();
  const ExpressionKind k = call.kind;
  if (k == f.at || k == f.finish) return noteItemArgument(call);
  if (k == f.lenXord || k == f.lenYord) {
    // Noted at recording levels 1 and 2 only; recordExprReferences does not come here below level
    // 1.
    if (recording().level <= 2) noteNode(kLengthOrdinateCode, call.arguments[0]);
    return;
  }
  if (k == f.offset || k == f.offset2) return noteArgumentAround(kPointCode, call, call.arguments[1]);
  if (k == f.intOffset || k == f.intOffset2) {
    noteArgumentAround(kThirdOffsetCode, call, call.arguments[2]);
    return noteArgumentAround(kFourthOffsetCode, call, call.arguments[3]);
  }
  if (k == f.angle || k == f.distance) {
    // Both arguments must be point calls; if just one is, neither gets noted.
    if (!isPointCall(call.arguments[0]) || !isPointCall(call.arguments[1])) return;
    noteNode(kFirstPointCode, call.arguments[0]);
    noteNode(kPointCode, call.arguments[1]);
    return;
  }
  if (k == f.vecAdd) return noteVectorAdd(call);
  if (k == f.xord || k == f.yord) noteOrdinate(call, k == f.xord);
}

// HANDLE and HANDLE1: the first argument, with the column before it.
void noteHandle(const ExprNode& call) {
  const Functions& f = functions();
  if ((call.kind != f.handle && call.kind != f.handle1) || call.arguments[0] == nullptr) return;
  int start = 0, end = 0;
  spanOf(*call.arguments[0], start, end);
  // The span starts one column early, so it includes the character before the argument.
  noteHandleSpan(recording(), start - 1, end);
}

// The object an item reference's section part names.
void noteObject(const ExprNode& reference) {
  const ExprNode* section = reference.arguments[0];
  const ExprNode* number = reference.arguments[1];
  // Without a section part that has a real position there is no text to read an object name from.
  if (section == nullptr || section->end < section->start || section->start < 1) return;
  std::string text(commandLineSpan(engineGlobals(), section->start, section->end));
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
  int position = 0;
  ObjectReference o;
  // Text that does not parse as an object reference is passed over silently; it is not an error
  // for the expression.
  if (!parseObjectRefText(text, position, o.object)) return;
  int start = 0, end = 0;
  spanOf(reference, start, end);
  o.start = static_cast<int16_t>(start);
  o.end = static_cast<int16_t>(end);
  // Only a number known at compile time is stored, in hundredths: 12.5 becomes 1250. Rounding
  // matters because a float product may land just below the whole value, and truncation would then
  // lose a hundredth. For a computed number the field keeps its default.
  const bool constant = number && (number->kind == kNumberLiteral || number->kind == kByteInteger ||
                                   number->kind == kInteger || number->kind == kItemNumber);
  if (constant)
    o.itemHundredths = static_cast<int32_t>(std::lround(number->number * 100.0f));
  noteObjectReference(recording(), o);
}

}  // namespace

ReferenceSpan* noteReferenceSpan(int code, int start, int end) {
  return appendReferenceSpan(recording(), code, start, end);
}

void recordExprReferences(ExprNode& call, ExprNode& node, ExpressionKind expected) {
  const ReferenceRecording& r = recording();
  // Leaves at once when neither kind of recording is on, so ordinary compilation does no span
  // work.
  if (r.level <= 0 && !r.itemReferences) return;
  // Other node kinds lie outside the function range and have no call arguments to note. The two
  // recordings are independent: the level controls noteCall, while itemReferences controls the
  // handle and object notes.
  if (call.kind >= 0 && call.kind <= kLastFunction) {
    if (r.level >= 1) noteCall(call);
    if (r.itemReferences) noteHandle(call);
  }
  if (r.itemReferences && expected == kItemReference && node.kind == kItemReference) {
    noteObject(node);
    int start = 0, end = 0;
    spanOf(node, start, end);
    // A start of 0 means the subtree has no position in the command line, so there is nothing to
    // note.
    if (start > 0) noteItemReferenceSpan(recording(), start, end);
  }
  // Point spans are collected at level 2 exactly, not at higher levels.
  if (r.level == 2 && expected == kCoordinate) {
    int start = 0, end = 0;
    spanOf(node, start, end);
    notePointSpan(recording(), start, end);
  }
}

}  // namespace engine
