// Expression checking by function signature: one recursive walk that applies
// the rule of each node's kind, then compares the kind a call yields with the
// kind expected.
#include "engine/expressions/signature_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/expressions/reference_notes.h"
#include "engine/expressions/signature_table.h"
#include "engine/parser/keywords.h"
#include "engine/parser/parser_state.h"
#include "engine/session/display_settings.h"
#include "engine/session/number_parse.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

using namespace expr;

// Checks an expression tree against a wanted kind and rewrites it in place, with arguments moved
// into links, defaults added and conversion nodes inserted. checkExprNode is the centre: it
// applies the rule of the node's kind, which calls it again for the arguments with the kinds they
// need, then compares the result kind and hands the node to the reference notes. Failure is kept
// in the global statusCode, where blank means success, so a rule that tries a second reading must
// clear the status first. New nodes come from the pool in ExprCheckState.
constexpr std::string_view kSpecialValues[] = {
    "X", "Y", "A", "L", "C", "I", "M", "SCRoll", "SCAle", "SIZe", "FOLlow", "LTYPe", "LPOIntage",
    "BTYPe", "ORIent", "SLAnt", "CTYPe", "CWIDth", "CLENgth", "SELection", "ACCept", "CANcel",
    "OVErview", "NEXt", "PREvious", "RESet", "REInit", "NPARameter", "PID", "NOTINIT", "ELINE",
    "EPOS", "ALIgned", "VERsion", "REZOOM", "MDISPLAY", "BITMAPPED", "TEXTSIZE", "ZOOMSCALE",
    "NSELected", "NSELGERROR", "NSELDERROR", "I1UP", "ITEM", "DELIM", "FOLLOWANG", "XPENDING",
    "QNVARNEXE", "TERMKEY", "NUNDO", "NREDO", "MOUSEMOD", "SEED", "DKNIFE", "DEFAULT",
    "DBIMGtype", "ANOMCOUNT", "ANOMSEL", "ANOMALL", "SCUT", "SPCUT", "SCREASE", "SXCREASE",
    "SPEN1", "SPEN2", "SPEN3", "SPEN4", "SRCUT", "SRCREASE", "SRXCREASE", "SCCUT", "SCROUT",
    "SCROUT2", "SCPEN", "LASER1", "LASER2", "LASER3", "LASER4", "LASER5", "LASER6", "LASER7",
    "LASER8", "LASER9", "LASER10", "LASER11", "LASER12", "LASER13", "LASER14", "LASER15",
    "LASER16", "LASER17", "LASER18", "LASER19", "LASER20", "FLINETYPE", "FLINEPOI", "FLINELEN",
    "FLINERAD", "FLINEAT", "FLINEFIN", "OUTSCALE", "QNEMULATE", "SHTSIZEX", "SHTSIZEY",
    "SHTSIZEWG", "SHTSIZEXG", "CUTSIZEX", "CUTSIZEY", "MANSIZEX", "MANSIZEY", "MANSIZEWG",
    "MANSIZEXG", "AREA", "AREAH", "RUN", "NUPD", "NUPP", "NUP", "MKRT", "MKRTA", "BRDWTG",
    "BRDWTLBS", "BRDCSTM", "BRDCSTFT", "BRDCSTKG", "BRDCSTLBS", "WEIGHTKG", "WEIGHTLBS",
    "ITEMORD", "ITEMDEL", "NCOLOR", "ITEMSCRAP", "LBSKG", "KGSSTON", "KGSLTON", "SQMSQFT",
    "LBSFTGM", "CWIDTHWG", "CWIDTHXG", "RUNTIME", "APERTUREX", "APERTUREY", "SHTTRIML",
    "SHTTRIMR", "SHTTRIMT", "SHTTRIMB", "DIESIZEX", "DIESIZEY", "LOWSIZEX", "LOWSIZEY",
    "UPPSIZEX", "UPPSIZEY", "FWSSIZEX", "FWSSIZEY", "CBSIZEX", "CBSIZEY", "WASTEBLK",
    "WASTEHBLK", "WASTESHT", "WASTEHSHT", "LENRULE", "LENRULEXP", "LENCHOP", "LENSTRIP",
    "DIEBLEN", "BRLEN", "LOWBLEN", "FWSBLEN", "CBLEN", "NDESIGNS", "NITEMS", "NDESIGNSA",
    "NITEMSA", "NCROSS", "NBACK", "GUTTERX", "GUTTERY", "NINKS", "NQUANTITY", "NCC", "NPPRESSCC",
    "NDPRESSCC", "NITEM1CC", "FWSCALE", "FWYSCALE", "MSIZE", "SIZE40", "PICKUPX", "PICKUPY",
    "PUTDOWNX", "PUTDOWNY", "PICKUPANG", "PICKUPSX", "PICKUPSY", "VERLS", "DESLEFTX",
    "DESLOWERY", "DESCENTERX", "DESCENTERY", "SHTLEFTX", "SHTLOWERY", "SHTMARL", "SHTMARR",
    "SHTMART", "SHTMARB", "AREAN", "AREANH", "IPANEL",
};
// The position in the table is the value: lookupSpecialValue answers index + 1, so X is 1 and Y is
// 2. Inserting or moving an entry changes the integers of the entries after it.
static_assert(std::size(kSpecialValues) == 208);

EngineGlobals& globals() { return engineGlobals(); }
// The status is global, so one that is already set when a check starts makes that check count as
// failed.
bool ok() { return globals().statusCode.isBlank(); }
// Sets no column; checkExprNode then supplies the end of the node it was checking.
void fail(platform::StatusCode code) { globals().statusCode.set(code); }

void failAt(platform::StatusCode code, int position) {
  failAtColumn(globals(), code, position);
}

// A column outside the line gives NUL, which is no letter, digit or sign, so callers may look one
// column past a word without a test of their own.
char lineAt(int position) {
  const EngineGlobals& g = globals();
  if (position < 1 || position > g.lineLength) return '\0';
  return g.commandLine[static_cast<size_t>(position)];
}
std::string_view leafText(const ExprNode& n) { return commandLineSpan(globals(), n.start, n.end); }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Needed whenever links are copied to another node: the children still name the old node as their
// parent until this runs.
void adoptChildren(ExprNode& node) {
  for (ExprNode* a : node.arguments)
    if (a) a->parent = &node;
}

// The constant has no text of its own, so the caller lends it the columns of a related node.
ExprNode* newConstant(ExprCheckState& s, int value, int start, int end) {
  ExprNode* n = allocExprNode(*s.pool);
  n->kind = kByteInteger;
  n->number = static_cast<float>(value);
  n->start = static_cast<int16_t>(start);
  n->end = static_cast<int16_t>(end);
  return n;
}

// Works in place, so the parent's link and the node's columns stay valid while its own links are
// dropped.
void makeConstant(ExprNode& n, int value) {
  n.kind = kByteInteger;
  n.number = static_cast<float>(value);
  n.arguments = {};
  n.argumentCount = 0;
}

// The arguments of a call in order: the bottom of the list chain first, then
// the right operands of the list nodes going up.
std::vector<ExprNode*> chainArguments(const ExprNode& call) {
  // F(a,b,c) has List(List(a,b),c) in arguments[0] and a count of 3. The loop takes c, then b, the
  // bottom a is pushed last, and the reversal gives a, b, c. The count limits the descent, so a
  // list that is itself the first argument is not opened. The result has at least one entry, which
  // may be null.
  std::vector<ExprNode*> args;
  ExprNode* p = call.arguments[0];
  for (int level = 1; level < call.argumentCount && p && p->kind == kList; ++level) {
    args.push_back(p->arguments[1]);
    p = p->arguments[0];
  }
  args.push_back(p);
  std::reverse(args.begin(), args.end());
  return args;
}

void markQuotedText(ExprNode* n) {
  if (n && n->kind == kText) n->integer = 1;
}

void setLink(ExprNode& call, size_t index, ExprNode* argument) {
  call.arguments[index] = argument;
  if (argument) argument->parent = &call;
}

// Appends a constant as the call's new last argument.
void appendConstant(ExprCheckState& s, ExprNode& call, int value, const ExprNode* like) {
  // The current count is the index of the first free link. When no link is free, nothing is added
  // and no error is set.
  const size_t at = static_cast<size_t>(call.argumentCount);
  if (at >= call.arguments.size()) return;
  const int start = like ? like->start : call.start;
  const int end = like ? like->end : call.end;
  setLink(call, at, newConstant(s, value, start, end));
  ++call.argumentCount;
}

// The answer is the global status after the check; a missing argument counts as a wrong argument
// count.
bool checkArgument(ExprCheckState& s, ExprNode* a, ExpressionKind kind) {
  if (a == nullptr) {
    fail(status::UIDAGN);
    return false;
  }
  checkExprNode(s, *a, kind);
  return ok();
}

// ---- keyword arguments ----

void keywordArgument(ExprNode* a, KeywordList list) {
  // The parser leaves a keyword as a plain name leaf, so a node of another kind cannot be one.
  if (a == nullptr || a->kind != kName) {
    if (a) failAt(status::UIDINV, a->end);
    else fail(status::UIDAGN);
    return;
  }
  // -1 means no match, which leaves 0 usable as a keyword value. The loop does not stop at a
  // match, so the last matching entry counts.
  int value = -1;
  for (const KeywordValue& k : keywordListEntries(list))
    if (matchesKeywordAt(a->start, a->end, k.keyword)) value = k.value;
  if (value >= 0) {
    // From here on the argument is a number, and later stages do not see the keyword.
    makeConstant(*a, value);
    return;
  }
  const bool keywordError = list == KeywordList::kSideKeywords || list == KeywordList::kFileKeywords;
  if (keywordError) failAt(status::UIKNAM, a->start);
  else failAt(status::UIDINV, a->end);
}

void checkLetter(ExprCheckState& s, ExprNode* a, char letter, KeywordList list) {
  // K is the one letter that stands for a keyword of the signature's list; the others translate to
  // a kind for checkExprNode.
  if (letter == 'K') keywordArgument(a, list);
  else (void)checkArgument(s, a, argumentKindOfLetter(letter));
}

// Sets the error itself, so a caller only has to return when the answer is true.
bool countOutside(int count, int min, int max) {
  if (count < min || (max != kUnlimitedArguments && count > max)) {
    fail(status::UIDAGN);
    return true;
  }
  return false;
}

// The arguments as the rule reads them: moved into the links when there are
// 2..5 of them, else from the chain.
std::vector<ExprNode*> orderedArguments(ExprNode& call, const FunctionSignature& sig) {
  // A chained signature, or a call with more arguments than links, keeps its list chain and is
  // only read here. A single argument already stands in its link, and flattenArguments leaves it
  // there.
  if ((sig.flags & kChained) || call.argumentCount > kExprArgumentLinks) return chainArguments(call);
  flattenArguments(call);
  std::vector<ExprNode*> args;
  for (int i = 0; i < call.argumentCount; ++i) args.push_back(call.arguments[static_cast<size_t>(i)]);
  return args;
}

// ---- rules ----

void checkFixed(ExprCheckState& s, ExprNode& call, const FunctionSignature& sig) {
  if (countOutside(call.argumentCount, sig.minArguments, sig.maxArguments)) return;
  const std::vector<ExprNode*> args = orderedArguments(call, sig);
  if (sig.flags & kMarkQuoted) markQuotedText(args[0]);
  // The loop stops at the first failure, so the error and column reported are those of the
  // leftmost bad argument.
  for (size_t i = 0; i < args.size() && ok(); ++i) checkLetter(s, args[i], sig.kinds[i], sig.keywords);
  // A call shorter than the maximum gets the default as one further constant, with the columns of
  // the first argument.
  if (ok() && call.argumentCount < sig.maxArguments && sig.defaultValue != kNoDefault)
    appendConstant(s, call, sig.defaultValue, args[0]);
}

bool parityHolds(int count, CountParity parity) {
  switch (parity) {
    case CountParity::kOdd: return count % 2 == 1;
    case CountParity::kEven: return count % 2 == 0;
    // Passes 1, 4, 7 and so on: one argument followed by groups of three.
    case CountParity::kThreePlusOne: return count % 3 == 1;
    case CountParity::kAny: break;
  }
  return true;
}

void checkSequence(ExprCheckState& s, ExprNode& call, const FunctionSignature& sig) {
  if (countOutside(call.argumentCount, sig.minArguments, sig.maxArguments)) return;
  if (!parityHolds(call.argumentCount, sig.parity)) {
    fail(status::UIDAGN);
    return;
  }
  const std::vector<ExprNode*> args = chainArguments(call);
  const std::string_view head(sig.kinds), repeat(sig.repeat);
  for (size_t i = 0; i < args.size() && ok(); ++i) {
    // The head letters serve the first arguments and the repeat letters then cycle: head "A" with
    // repeat "BC" gives A, B, C, B, C for five arguments. repeat must not be empty when a call can
    // outrun the head, since its size is the divisor.
    const char letter = i < head.size() ? head[i] : repeat[(i - head.size()) % repeat.size()];
    checkLetter(s, args[i], letter, sig.keywords);
  }
}

// Two arguments stand in arguments[0] as one List node, so a single check covers both: checkList
// turns the list into a coordinate or an item reference as the letter asks. One argument is
// checked directly.
void checkPair(ExprCheckState& s, ExprNode& call, const FunctionSignature& sig) {
  if (countOutside(call.argumentCount, 1, 2)) return;
  (void)checkArgument(s, call.arguments[0], argumentKindOfLetter(sig.kinds[0]));
}

void checkItemAttribute(ExprCheckState& s, ExprNode& call) {
  if (countOutside(call.argumentCount, 1, 2)) return;
  ExprNode* a = call.arguments[0];
  // Two arguments form one list and have no second reading, so their error stands. Only a lone
  // argument goes on to be tried as a text.
  if (checkArgument(s, a, kItemReference) || call.argumentCount == 2 || a == nullptr) return;
  // A lone argument that is no item reference names the item by a text.
  clearStatus(globals());
  // The failed check may already have classified the leaf. Only a kName node goes through
  // classifyExprLeaf, so the kind is set back before the text check.
  if (a->kind == kVariable || a->kind == kHashValue) a->kind = kName;
  if (checkArgument(s, a, kText)) wrapExprNode(s, *a, kTextIref);
}

void checkPairThen(ExprCheckState& s, ExprNode& call, const FunctionSignature& sig) {
  if (countOutside(call.argumentCount, 2, 3)) return;
  if (call.argumentCount == 2) {
    flattenArguments(call);
  } else {
    // Three arguments stand as List(List(a,b),c). The inner list goes to link 0 and is checked as
    // one value by the first letter, and c goes to link 1 for the second.
    ExprNode* top = call.arguments[0];
    if (top == nullptr || top->kind != kList) return fail(status::UIDAGN);
    setLink(call, 0, top->arguments[0]);
    setLink(call, 1, top->arguments[1]);
  }
  if (checkArgument(s, call.arguments[0], argumentKindOfLetter(sig.kinds[0])))
    (void)checkArgument(s, call.arguments[1], argumentKindOfLetter(sig.kinds[1]));
}

void checkConcatText(ExprCheckState& s, ExprNode& call, const FunctionSignature& sig) {
  // The marks must be set before the check: checkList turns the List nodes into kTconcat, and
  // chainArguments follows kList nodes only.
  if (sig.flags & kMarkQuoted)
    for (ExprNode* a : chainArguments(call)) markQuotedText(a);
  (void)checkArgument(s, call.arguments[0], kText);
}

void checkSectionExists(ExprCheckState& s, ExprNode& call) {
  ExprNode* a = call.arguments[0];
  // A name with a ":" arrives as a format node with two operands. Its whole span is turned back
  // into one name leaf, so the colon becomes part of the name again.
  if (a && a->kind == kTextVal && a->arguments[0] && a->arguments[1]) {
    int start = 0, end = 0;
    exprSpanOfSubtree(*a, start, end);
    a->kind = kName;
    a->start = static_cast<int16_t>(start);
    a->end = static_cast<int16_t>(end);
    a->arguments = {};
  }
  (void)checkArgument(s, a, kName);
}

void checkLibrary(ExprCheckState& s, ExprNode& call) {
  const std::vector<ExprNode*> args = chainArguments(call);
  if (checkArgument(s, args[0], kName)) {
    // A name in first place is a file; only when it fails as a name is it tried as a text.
    args[0]->kind = kFileName;
  } else {
    clearStatus(globals());
    if (!checkArgument(s, args[0], kText)) return;
  }
  for (size_t i = 1; i < args.size() && ok(); ++i) {
    // A failed number check may have changed the kind, and the text check needs the leaf as the
    // parser left it.
    const ExpressionKind before = args[i] ? args[i]->kind : kNone;
    if (checkArgument(s, args[i], kNumber)) continue;
    const auto& status = globals().statusCode;
    // Only an error about the kind of value justifies trying a text. Any other error stays and
    // ends the check.
    if (!(status == status::UIDNUM || status == status::UIVTYP)) return;
    clearStatus(globals());
    args[i]->kind = before;
    (void)checkArgument(s, args[i], kText);
  }
}

void checkDivide(ExprCheckState& s, ExprNode& call) {
  const int count = call.argumentCount;
  if (countOutside(count, 1, 3)) return;
  // The flag becomes the last constant of the call: 1 when the call names an item, 0 when it gives
  // only a point.
  int flag = 1;
  if (count <= 2) {
    ExprNode* first = call.arguments[0];
    // With two arguments this is their List node. Trying it as a coordinate tells "x,y" from
    // "point,item": the first needs two numbers, the second fails here.
    if (checkArgument(s, first, kCoordinate)) {
      flag = 0;
      if (count == 2) {
        // checkList has made the list a coordinate node, so its two numbers move up into the
        // call's own links.
        setLink(call, 0, first->arguments[0]);
        setLink(call, 1, first->arguments[1]);
      }
    } else {
      // A lone argument has no other reading, so its error stands.
      if (count == 1 || first == nullptr) return;
      // The second reading takes the two operands of the list as a point and an item reference.
      clearStatus(globals());
      setLink(call, 0, first->arguments[0]);
      setLink(call, 1, first->arguments[1]);
      if (checkArgument(s, call.arguments[0], kCoordinate))
        (void)checkArgument(s, call.arguments[1], kItemReference);
    }
  } else {
    flattenArguments(call);
    if (checkArgument(s, call.arguments[0], kNumber) && checkArgument(s, call.arguments[1], kNumber))
      (void)checkArgument(s, call.arguments[2], kItemReference);
  }
  // The constant lands after the arguments counted so far: link 1 for a single point, link 2 for
  // two arguments, link 3 for three.
  if (ok()) appendConstant(s, call, flag, call.arguments[0]);
}

// Puts the selector's constant into the link, reusing the argument's node.
void placeSelector(ExprCheckState& s, ExprNode& call, size_t link, const IntersectionSelector& sel) {
  // Reusing the argument's node keeps its columns; a call without a selector gets a new constant
  // at the call's own columns.
  ExprNode* n = call.arguments[link];
  if (n) makeConstant(*n, selectorValue(sel));
  else setLink(call, link, newConstant(s, selectorValue(sel), call.start, call.end));
}

void checkIntersect(ExprCheckState& s, ExprNode& call, const FunctionSignature& sig) {
  if (countOutside(call.argumentCount, 2, 4)) return;
  flattenArguments(call);
  const ExpressionKind kind = argumentKindOfLetter(sig.kinds[0]);
  if (!checkArgument(s, call.arguments[0], kind) || !checkArgument(s, call.arguments[1], kind)) return;
  IntersectionSelector sel;
  // Both selector words go into one selector, the fourth argument first, so where both set the
  // same field the third wins. LASt and EXTend set different fields and together give 1 * 2 + 1 =
  // 3.
  if (call.argumentCount >= 4 && !readIntersectionSelector(*call.arguments[3], sel)) return;
  if (call.argumentCount >= 3 && !readIntersectionSelector(*call.arguments[2], sel)) return;
  // The words are folded into one constant in link 2 and the count becomes 3, whether two, three
  // or four arguments were written.
  placeSelector(s, call, 2, sel);
  call.arguments[3] = nullptr;
  call.argumentCount = 3;
}

void checkIntersectOffset(ExprCheckState& s, ExprNode& call, const FunctionSignature& sig) {
  if (countOutside(call.argumentCount, sig.minArguments, sig.maxArguments)) return;
  flattenArguments(call);
  // The first four arguments take their kinds from the signature letters; a null link is reported
  // by checkArgument.
  for (size_t i = 0; i < 4 && ok(); ++i)
    (void)checkArgument(s, call.arguments[i], argumentKindOfLetter(sig.kinds[i]));
  // A signature with room for fewer than five arguments has no selector and is finished here.
  if (!ok() || sig.maxArguments < 5) return;
  IntersectionSelector sel;
  if (call.argumentCount == 5 && !readIntersectionSelector(*call.arguments[4], sel)) return;
  placeSelector(s, call, 4, sel);
  call.argumentCount = 5;
}

// A non-constant second argument counts as 0.
bool isConstantZero(const ExprNode& n) {
  const bool constant = n.kind == kByteInteger || n.kind == kInteger || n.kind == kItemNumber ||
                        n.kind == kNumberLiteral;
  return !constant || n.number == 0.0f;
}

void checkPartGet(ExprCheckState& s, ExprNode& call) {
  if (countOutside(call.argumentCount, 2, 3)) return;
  flattenArguments(call);
  if (!checkArgument(s, call.arguments[0], kByteInteger) ||
      !checkArgument(s, call.arguments[1], kByteInteger))
    return;
  // Must follow the checks above, which write the kind and number read here. The text is present
  // exactly when the second argument counts as 0: (1,0,text) and (1,2) pass, (1,0) and (1,2,text)
  // fail.
  const bool zero = isConstantZero(*call.arguments[1]);
  if (zero != (call.argumentCount == 3)) return fail(status::UIDAGN);
  if (call.argumentCount == 3) (void)checkArgument(s, call.arguments[2], kText);
}

void checkFunction(ExprCheckState& s, ExprNode& call) {
  // The kind is the index into the table, which is why applyRule admits only 0 to kLastFunction.
  const FunctionSignature& sig = functionSignatures()[static_cast<size_t>(call.kind)];
  switch (sig.rule) {
    case SignatureRule::kFixed: return checkFixed(s, call, sig);
    case SignatureRule::kPair: return checkPair(s, call, sig);
    case SignatureRule::kItemAttribute: return checkItemAttribute(s, call);
    case SignatureRule::kPairThen: return checkPairThen(s, call, sig);
    case SignatureRule::kSequence: return checkSequence(s, call, sig);
    case SignatureRule::kConcatText: return checkConcatText(s, call, sig);
    case SignatureRule::kSingle: return (void)checkArgument(s, call.arguments[0], kName);
    case SignatureRule::kSectionExists: return checkSectionExists(s, call);
    case SignatureRule::kLibrary: return checkLibrary(s, call);
    case SignatureRule::kDivide: return checkDivide(s, call);
    case SignatureRule::kIntersect: return checkIntersect(s, call, sig);
    case SignatureRule::kIntersectOffset: return checkIntersectOffset(s, call, sig);
    case SignatureRule::kPartGet: return checkPartGet(s, call);
    case SignatureRule::kNoCheck: return;
  }
}

// ---- operators and structure ----

void checkBoth(ExprCheckState& s, ExprNode& n, ExpressionKind kind) {
  // After a failure on the left the right side is not checked, so the first error is the one kept.
  if (checkArgument(s, n.arguments[0], kind)) (void)checkArgument(s, n.arguments[1], kind);
}

void checkGroup(ExprCheckState& s, ExprNode& n, ExpressionKind expected) {
  ExprNode* child = n.arguments[0];
  if (child == nullptr) return failAt(status::UIDMIS, n.end);
  // The content is copied over the group node, so the parent's link stays valid and the
  // parentheses leave the tree. The node is then checked again under the same wanted kind.
  copyExprNode(*child, n);
  n.variable = child->variable;
  adoptChildren(n);
  checkExprNode(s, n, expected);
}

void checkList(ExprCheckState& s, ExprNode& n, ExpressionKind expected) {
  // A comma has no meaning of its own; the wanted kind gives it one. "A,B" is a concatenation as a
  // text, a section path with an item number as an item reference, and two numbers as a
  // coordinate. Elsewhere it is surplus, reported one column past the list.
  if (expected == kText) {
    n.kind = kTconcat;
    checkBoth(s, n, kText);
  } else if (expected == kItemReference) {
    n.kind = kItemReference;
    if (checkArgument(s, n.arguments[0], kSectionPath))
      (void)checkArgument(s, n.arguments[1], kItemNumber);
  } else if (expected == kCoordinate) {
    n.kind = kCoordinate;
    checkBoth(s, n, kNumber);
  } else {
    failAt(status::UIDSUR, n.end + 1);
  }
}

// The ":" of a number, file name or section path is part of the word.
void mergeColonWord(ExprCheckState& s, ExprNode& n, ExpressionKind expected) {
  // With ":" as fraction separator, "3:4" is rewritten to "3`4" in the command line itself, the
  // form classifyNumber recognises. colonReplacements counts these changes to the line.
  if (expected == kNumber && engineDisplaySettings().fractionSeparator == ':' &&
      lineAt(n.start) == ':') {
    globals().commandLine[static_cast<size_t>(n.start)] = '`';
    ++s.colonReplacements;
  }
  // The span has to be taken before the links are cleared, since it is gathered from the whole
  // subtree.
  int start = 0, end = 0;
  exprSpanOfSubtree(n, start, end);
  n.kind = kName;
  n.start = static_cast<int16_t>(start);
  n.end = static_cast<int16_t>(end);
  n.arguments = {};
  n.argumentCount = 0;
  classifyExprLeaf(s, n, expected);
}

// ":" where a text is wanted formats a number (TEXTVAL) or a text (TEXTWID).
void checkFormat(ExprCheckState& s, ExprNode& n) {
  ExprNode* left = n.arguments[0];
  ExprNode* right = n.arguments[1];
  n.kind = kTextVal;
  // A number is tried first. Only when that fails does the node become kTextWid and the left side
  // get read as a text, after its kind is set back to a name.
  if (!checkArgument(s, left, kNumber)) {
    if (left == nullptr) return;
    n.kind = kTextWid;
    clearStatus(globals());
    if (left->kind == kVariable || left->kind == kHashValue) left->kind = kName;
    if (!checkArgument(s, left, kText)) return;
  }
  if (right == nullptr || right->kind != kName) return failAt(status::UIDINV, right ? right->end : n.end);
  // The format word is not evaluated. It is kept as a literal by its columns, and integer tells
  // the two uses apart: 1 for a text, 0 for a number.
  right->kind = kNumberLiteral;
  right->flag = 1;
  right->integer = n.kind == kTextWid ? 1 : 0;
}

// The same node is part of a word or a format sign, and only the wanted kind can tell which.
void checkColon(ExprCheckState& s, ExprNode& n, ExpressionKind expected) {
  if (expected == kNumber || expected == kFileName || expected == kSectionPath)
    mergeColonWord(s, n, expected);
  else if (expected == kText)
    checkFormat(s, n);
}

void applyRule(ExprCheckState& s, ExprNode& n, ExpressionKind expected) {
  const ExpressionKind k = n.kind;
  // Function kinds form one range and go through the signature table; operators, lists and leaves
  // have fixed rules below.
  if (k >= 0 && k <= kLastFunction) return checkFunction(s, n);
  switch (k) {
    case kGroup: return checkGroup(s, n, expected);
    case kList: return checkList(s, n, expected);
    case kTconcat: return checkBoth(s, n, kText);
    case kOr:
    case kAnd: return checkBoth(s, n, kLogical);
    case kNot: return (void)checkArgument(s, n.arguments[0], kLogical);
    case kEq: case kNe: case kLt: case kLe: case kGt: case kGe:
    case kAdd: case kSub: case kMul: case kDiv: return checkBoth(s, n, kNumber);
    case kUnaryPlus:
    case kUnaryMinus: return (void)checkArgument(s, n.arguments[0], kNumber);
    case kTextVal1:
    case kText:
      // A text is not converted to any other kind, so only kText accepts it.
      if (expected != kText) reportKindError(expected);
      return;
    case kTextVal: return checkColon(s, n, expected);
    case kName: return classifyExprLeaf(s, n, expected);
    default: return;
  }
}

// The call as its rule left it: the result check may have wrapped it in a
// conversion (its only argument) or made it the number of an item reference.
ExprNode& checkedCall(ExprNode& node, ExpressionKind ruled) {
  // An unchanged kind means no conversion took place. makeItemReference puts the call in link 1,
  // behind an empty name, while wrapExprNode puts it in link 0.
  if (node.kind == ruled) return node;
  ExprNode* inner = node.kind == kItemReference ? node.arguments[1] : node.arguments[0];
  return inner ? *inner : node;
}

void checkResult(ExprCheckState& s, ExprNode& n, ExpressionKind expected) {
  const ExpressionKind result = functionResultKind(n.kind);
  if (result == expected) return;
  // Only logical and numeric results can be converted; any other mismatch is final.
  if (result != kLogical && result != kNumber) return reportKindError(expected);
  if (expected == kText) return wrapExprNode(s, n, kTextVal1);
  if (expected == kItemReference) return makeItemReference(s, n);
  // Every kind from kNumber to kItemNumber takes the value unchanged. The test depends on the
  // order of the enumerators.
  if (expected >= kNumber && expected <= kItemNumber) return;
  reportKindError(result);
}

// ---- leaves ----

void markNameLeaf(ExprNode& leaf) {
  leaf.kind = kName;
  // A "[" in the name sets the flag, and the later checks of length and characters pass such names
  // by.
  leaf.flag = leafText(leaf).find('[') != std::string_view::npos ? 1 : 0;
}

// Whole: up to 32767 with no significant decimal; one-decimal: up to 300, no
// backquote and at most one significant decimal.
void classifyNumber(ExprCheckState& s, ExprNode& leaf, ExpressionKind expected) {
  float value = 0.0f;
  parseNumberText(leaf.start, leaf.end, value);
  if (!ok()) return;
  const std::string_view text = leafText(leaf);
  const size_t point = text.find('.');
  const bool backquote = text.find('`') != std::string_view::npos;
  int significant = 0;  // position (from 1) of the last decimal digit above 0
  // "3.00" leaves significant at 0, "12.50" gives 1 and "12.25" gives 2: trailing zeros do not
  // count.
  if (point != std::string_view::npos)
    for (size_t i = point + 1; i < text.size() && isDigit(text[i]); ++i)
      if (text[i] > '0') significant = static_cast<int>(i - point);
  // With a backquote and no decimal point the digits alone do not show whether the number is
  // whole, so the parsed value is compared with its floor.
  const bool integral = point != std::string_view::npos || !backquote ? significant == 0
                                                                      : std::floor(value) == value;
  const bool whole = value <= 32767.0f && integral;
  // Item numbers run to 300 in whole units: 300.5 is one.
  const bool oneDecimal = std::floor(value) <= 300.0f && !backquote && significant <= 1;
  // The wanted kind serves only to refuse a value here; the kind stored below depends on the value
  // alone.
  if ((expected == kLogical || expected == kByteInteger || expected == kInteger) && !whole)
    return fail(status::UIDINT);
  if ((expected == kItemNumber || expected == kItemReference) && !whole && !oneDecimal)
    return fail(status::UILINV);
  // The value is limited before the cast, because converting a float outside the int32 range is
  // undefined.
  if (s.lastIntegerSwitch) s.lastInteger = static_cast<int32_t>(std::fmin(std::fmax(value, -2e9f), 2e9f));
  leaf.number = value;
  // The narrowest kind that fits is stored: 200 becomes kByteInteger, 1000 kInteger, 12.5
  // kItemNumber and 12.25 kNumberLiteral.
  leaf.kind = whole ? (value <= 255.0f ? kByteInteger : kInteger) : oneDecimal ? kItemNumber : kNumberLiteral;
}

void classifyHashValue(ExprCheckState& s, ExprNode& leaf, int hash) {
  const std::string_view name = commandLineSpan(globals(), hash + 1, leaf.end);
  // The table goes before the user names. 0 can mean not found because table values start at 1.
  int value = lookupSpecialValue(name);
  if (value == 0) {
    // A trailing "$" marks a text name, the form readSpecialCode demands, so where a number is
    // wanted it is a type error and is not registered.
    if (!name.empty() && name.back() == '$') return failAt(status::UIVTYP, leaf.end);
    int32_t user = 0;
    if (!registerUserName(s, hash, leaf.end, user)) return;
    value = user;
  }
  leaf.kind = kHashValue;
  leaf.integer = value;
}

void classifyVariable(ExprNode& leaf, int first) {
  leaf.kind = kVariable;
  leaf.variable = VariableName{};
  // A name that begins with "[" is not split into its parts; flag 1 marks it instead.
  if (lineAt(first) == '[') {
    leaf.flag = 1;
    return;
  }
  splitVariableName(parserState(), engineStatus().statusCode, leaf.start, leaf.end, leaf.variable);
  // Recording at level 3 reads lines whose names need not be valid.
  if (!ok() && globals().references.level == 3) return clearStatus(globals());
  if (ok() && leaf.variable.kind != kNumberVariable) failAt(status::UIVTYP, leaf.end);
}

void classifyNumeric(ExprCheckState& s, ExprNode& leaf, ExpressionKind expected, int first) {
  // The first character decides: a digit starts a number, "#" a special or user value, and
  // anything else a variable. `first` is already past a leading ".", so ".5" counts as a number.
  const char c = lineAt(first);
  if (isDigit(c)) classifyNumber(s, leaf, expected);
  else if (c == '#') classifyHashValue(s, leaf, first);
  else classifyVariable(leaf, first);
  // A lone number where an item reference is wanted becomes the item of a reference without a
  // section name.
  if (ok() && expected == kItemReference) makeItemReference(s, leaf);
}

void classifyText(ExprCheckState& s, ExprNode& leaf, int first) {
  if (lineAt(first) == '#') {
    int32_t code = 0, attribute = 0;
    if (!readSpecialCode(s, first, leaf.end, code, attribute)) return;
    leaf.kind = kHashCodeText;
    leaf.integer = code;
    leaf.number = static_cast<float>(attribute);
    return;
  }
  const bool bracketed = lineAt(first) == '[';
  // Without a bracket the word is tried as a text variable first. A number variable sets UIVTYP,
  // which is cleared again so that the word can be converted below.
  if (!bracketed) {
    leaf.variable = VariableName{};
    splitVariableName(parserState(), engineStatus().statusCode, leaf.start, leaf.end, leaf.variable);
    if (ok() && leaf.variable.kind != kTextVariable) failAt(status::UIVTYP, leaf.end);
    if (ok()) {
      leaf.kind = kTextVariableLeaf;
      return;
    }
    // This error is kept and the numeric reading is not tried.
    if (globals().statusCode == status::UITNAM) return;
    clearStatus(globals());
  }
  // Not a text variable: a number converted to text.
  classifyNumeric(s, leaf, kNumber, first);
  if (!ok()) return;
  // The wraps nest from inside out: a bracketed leaf ends as kPackFunction around kTextVal1 around
  // the leaf.
  wrapExprNode(s, leaf, kTextVal1);
  if (bracketed) wrapExprNode(s, leaf, kPackFunction);
}

void checkSectionName(ExprNode& leaf, ExpressionKind expected) {
  markNameLeaf(leaf);
  if (leaf.flag) return;
  int length = 0;           // characters of the current component
  char separator = '\0';    // the separator just read, while no component follows
  for (int p = leaf.start; p <= leaf.end; ++p) {
    const char c = lineAt(p);
    if (c == ':' || c == '^') {
      if (expected == kSectionName) return failAt(status::UISCOM, p);
      // A separator may open the name, ":" may follow a component, and either may follow "^". So
      // "^^AB" and "A:B" pass, while "A::B" and "A^B" fail at the second separator.
      const bool accepted = p == leaf.start || (length > 0 ? c == ':' : separator == '^');
      if (!accepted) return failAt(status::UISNAM, p);
      separator = c;
      length = 0;
      continue;
    }
    // At the head of a component of a path, ".VN" is taken whole; its "." would otherwise fail the
    // letter test. It counts as 3 of the 10 characters.
    if (expected == kSectionPath && length == 0 && commandLineSpan(globals(), p, p + 2) == ".VN") {
      length = 3;
      p += 2;
      continue;
    }
    // The limit of 10 applies to each component, as every separator sets the count back to 0. The
    // first character must be a letter, the rest letters or digits.
    if (++length > 10) return failAt(status::USNLNG, p);
    const bool valid = length == 1 ? isLetter(c) : isLetter(c) || isDigit(c);
    if (!valid) return failAt(status::UISNAM, p);
  }
}

}  // namespace

// ---- interface ----

std::span<const std::string_view> specialValueNames() { return kSpecialValues; }

int lookupSpecialValue(std::string_view word) {
  // Where a word matches several entries, the earliest in the table wins.
  for (size_t i = 0; i < std::size(kSpecialValues); ++i)
    if (matchesKeywordText(word, kSpecialValues[i])) return static_cast<int>(i) + 1;
  return 0;
}

void reportKindError(ExpressionKind kind) {
  switch (kind) {
    case kNumber: return fail(status::UIDNUM);
    case 281: return fail(status::UIDTEX);
    case kLogical: return fail(status::UIDLOG);
    case kCoordinate: return fail(status::UIDCOO);
    case kItemReference: return fail(status::UIDREF);
    default: return fail(status::UIDINV);
  }
}

// The content moves to a new inner node and the outer node keeps its address, so links from above
// stay valid. The outer node keeps its columns too.
void wrapExprNode(ExprCheckState& s, ExprNode& node, ExpressionKind kind) {
  ExprNode* inner = allocExprNode(*s.pool);
  copyExprNode(node, *inner);
  inner->variable = node.variable;
  inner->number = node.number;
  inner->integer = node.integer;
  adoptChildren(*inner);
  inner->parent = &node;
  node.kind = kind;
  // The assignment also clears the remaining links, which now belong to the inner node.
  node.arguments = {inner};
  node.argumentCount = 1;
  node.flag = 0;
}

// Like wrapExprNode it moves the content to a new node and keeps the outer address. The links end
// as name then number, the order checkList produces for a written reference, and checkedCall
// counts on the number being in link 1.
void makeItemReference(ExprCheckState& s, ExprNode& node) {
  ExprNode* number = allocExprNode(*s.pool);
  copyExprNode(node, *number);
  number->variable = node.variable;
  number->number = node.number;
  number->integer = node.integer;
  adoptChildren(*number);
  ExprNode* name = allocExprNode(*s.pool);
  name->kind = kName;
  name->start = node.start;
  name->end = 0;  // no text
  node.kind = kItemReference;
  node.arguments = {name, number};
  node.argumentCount = 2;
  node.flag = 0;
  adoptChildren(node);
}

void flattenArguments(ExprNode& call) {
  const int count = call.argumentCount;
  if (count < 2 || count > kExprArgumentLinks) return;
  // A filled last link means the arguments already stand in their links, so calling this twice
  // does no harm. As parsed, two or more arguments hang on arguments[0] as a list chain.
  if (call.arguments[static_cast<size_t>(count - 1)] != nullptr) return;
  const std::vector<ExprNode*> args = chainArguments(call);
  for (size_t i = 0; i < args.size() && i < call.arguments.size(); ++i) setLink(call, i, args[i]);
}

void classifyExprLeaf(ExprCheckState& s, ExprNode& leaf, ExpressionKind expected) {
  // The "." is skipped only for looking at the first character; leaf.start still includes it, so
  // the whole text is parsed.
  const int first = lineAt(leaf.start) == '.' ? leaf.start + 1 : leaf.start;
  switch (expected) {
    case kName: return markNameLeaf(leaf);
    case kText: return classifyText(s, leaf, first);
    case kLogical:
    case kNumber:
    case kByteInteger:
    case kInteger:
    case kItemNumber:
    case kItemReference: return classifyNumeric(s, leaf, expected, first);
    case kFileName:
      markNameLeaf(leaf);
      // Up to 260 characters pass, since a name of that length has end - start = 259.
      if (!leaf.flag && leaf.end - leaf.start >= 260) fail(status::UIFLNG);
      return;
    case kSectionName:
    case kSectionPath: return checkSectionName(leaf, expected);
    default: return fail(status::UIDINV);
  }
}

void checkExprNode(ExprCheckState& s, ExprNode& node, ExpressionKind expected) {
  EngineGlobals& g = globals();
  // Each node clears the column on entry. An error without a column then gets the end of the
  // innermost node that failed, and the nodes above find it set and leave it.
  g.errorColumn = kNoErrorColumn;
  // Taken before the rule runs, because a rule may give the node other columns.
  const int remembered = node.end;
  // A group is checked again as its content, which notes its references then.
  const bool group = node.kind == kGroup;
  // Nodes above kText have no rule to apply and go straight on.
  if (node.kind <= kText) applyRule(s, node, expected);
  // The kind after the rule but before the result check; checkedCall compares with it to see
  // whether a conversion was put around the call.
  const ExpressionKind ruled = node.kind;
  // The kind is read again because the rule may have replaced it, as checkGroup does with the kind
  // of its content.
  if (ok() && node.kind >= 0 && node.kind <= kConcatInt) checkResult(s, node, expected);
  if (ok() && !group) recordExprReferences(checkedCall(node, ruled), node, expected);
  if (!ok() && g.errorColumn == kNoErrorColumn) g.errorColumn = static_cast<int16_t>(remembered);
}

bool parseCheckedExpression(ExprCheckState& state, int start, int end, ExpressionKind expected,
                            ExprNode*& root) {
  // The status must be blank on entry, since the final answer is read from it. When the check
  // fails, root may point to a tree that is partly rewritten.
  if (!parseExprTree(*state.pool, start, end, root)) return false;
  checkExprNode(state, *root, expected);
  return ok();
}

bool readIntersectionSelector(const ExprNode& argument, IntersectionSelector& selector) {
  if (argument.kind != kName) {
    failAt(status::UIDINV, argument.start);
    return false;
  }
  const std::string_view word = leafText(argument);
  // A word sets one field and leaves the others, so two calls on one selector combine. Digits 1 to
  // 9 are stored as 6 to 14, clear of the sides 4 and 5 and of the flag sums up to 3, so a single
  // number can carry any of them.
  if (matchesKeywordText(word, "LASt")) selector.last = 1;
  else if (matchesKeywordText(word, "EXTend")) selector.extend = 1;
  else if (matchesKeywordText(word, "LEFt")) selector.side = 4;
  else if (matchesKeywordText(word, "RIGht")) selector.side = 5;
  else if (word.size() == 1 && word[0] >= '1' && word[0] <= '9')
    selector.index = static_cast<uint8_t>(word[0] - '0' + 5);
  else {
    failAt(status::UIKNAM, argument.start);
    return false;
  }
  return true;
}

int selectorValue(const IntersectionSelector& selector) {
  // A side outranks an index, and an index outranks the flags: LEFt together with LASt gives 4.
  if (selector.side) return selector.side;
  if (selector.index) return selector.index;
  return selector.extend * 2 + selector.last;
}

bool registerUserName(ExprCheckState& s, int hashPosition, int end, int32_t& value) {
  clearStatus(globals());
  // Counts the characters after the "#": "#AB" gives 2, the shortest name allowed, and 10 is the
  // longest.
  const int length = end - hashPosition;
  if (length < 2 || length > 10) {
    failAt(status::UIDINV, end);
    return false;
  }
  // Upper case and blank padding make equal names compare equal as whole arrays, whatever case
  // they were typed in.
  std::array<char, 10> name;
  name.fill(' ');
  for (int i = 0; i < length; ++i)
    name[static_cast<size_t>(i)] = static_cast<char>(std::toupper(static_cast<unsigned char>(lineAt(hashPosition + 1 + i))));
  // The place in the list determines the value, so a repeated name gets its earlier number.
  // Removing or reordering names would change values already stored in nodes.
  auto found = std::find(s.userNames.begin(), s.userNames.end(), name);
  if (found == s.userNames.end()) found = s.userNames.insert(s.userNames.end(), name);
  value = 200 + static_cast<int32_t>(found - s.userNames.begin()) + 1;
  return true;
}

namespace {
// "DCAn.m$": n 0..128 and m 0..53 (0 counting as 1), each plus 8.
bool readColourCode(int first, int last, int32_t& code) {
  const std::string_view text = commandLineSpan(globals(), first, last);
  const size_t dot = text.find('.');
  // Both sides of the dot need at least one character.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= text.size()) {
    fail(status::UIDINV);
    return false;
  }
  int32_t n = 0, m = 0;
  parseDigits(first, first + static_cast<int>(dot) - 1, n);
  if (ok()) parseDigits(first + static_cast<int>(dot) + 1, last, m);
  if (!ok()) return false;
  if (n > 128 || m > 53) {
    fail(status::UIDVAL);
    return false;
  }
  // n takes the low byte, where its largest value of 128 + 8 = 136 still fits, and m the next one.
  // "DCA5.2$" gives 13 + 256 * 10 = 2573.
  code = (std::max(n, 1) + 8) + 256 * (std::max(m, 1) + 8);
  return true;
}
}  // namespace

bool readSpecialCode(ExprCheckState& s, int start, int end, int32_t& code, int32_t& attributeCode) {
  attributeCode = 0;
  // The shortest accepted form is "#A$"; "#$" has nothing between its signs.
  if (lineAt(end) != '$' || end - start < 2) {
    failAt(status::UIDINV, end);
    return false;
  }
  std::string word(commandLineSpan(globals(), start + 1, end - 1));
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The readings are tried in a fixed order: display subject, text attribute, colour code, then
  // user name. A name known to an earlier one is not registered as a user name.
  if (const int subject = lookupDisplaySubject(word); subject > 0) {
    code = subject;
    return true;
  }
  // An index of kTextAttributeCount or more means the word is no attribute. For an attribute, code
  // stays 0 and the value travels in attributeCode.
  if (const int attribute = lookupTextAttribute(word); attribute < kTextAttributeCount) {
    code = 0;
    attributeCode = textAttributes()[static_cast<size_t>(attribute)].code;
    return true;
  }
  // start + 4 skips "#DCA" and end - 1 leaves out the "$". If the colour code cannot be read, the
  // word goes on as a user name, and registerUserName clears the error first.
  if (word.size() > 3 && word.compare(0, 3, "DCA") == 0 && readColourCode(start + 4, end - 1, code)) {
    attributeCode = 148;
    return true;
  }
  // The span includes the "$", so "#AB$" and "#AB" are separate entries in the list.
  if (registerUserName(s, start, end, code)) return true;
  globals().errorColumn = static_cast<int16_t>(end);
  return false;
}

}  // namespace engine
