/*
 * Puts a text on the engine's command line, parses it into nodes from the fixture's own pool and
 * turns the tree into a string that tests can compare. A check starts with a parse and is skipped
 * if that fails; both report through the engine-wide status code, which is cleared before every
 * parse. Leaves are printed from the command line, so a tree must be printed before the line
 * changes. A new parse releases the last tree, so pointers into it must not be kept.
 */
#pragma once
// Parses and checks expressions on the engine's command line, and prints
// trees as nested calls: functions and operators by name, leaves by their
// text, texts in their quotes.
#include <string>
#include <string_view>

#include "engine/expressions/signature_check.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"

namespace engine::testing {

// Function names are cut from ten-character keyword fields, without the blanks at the end.
// Operators start at 319, so 332 is entry 13, ADD. A number with no name prints as "?332" would,
// to be seen in a failed comparison.
inline std::string kindName(ExpressionKind k) {
  static const char* const kOperators[] = {"TCONCAT", "OR",   "AND",      "NOT",      "EQ",
                                           "NE",      "LT",   "LE",       "GT",       "GE",
                                           "TEXTVAL1", "TEXTVAL", "TEXTWID", "ADD",      "SUB",
                                           "MUL",     "DIV",  "UADD",     "USUB",     "TEXTIREF",
                                           "CONCATINT"};
  if (k >= 0 && k < kFunctionCount) {
    std::string name(functionKeywords()[static_cast<size_t>(k)].text, 10);
    return name.erase(name.find_last_not_of(' ') + 1);
  }
  if (k >= 319 && k <= 339) return kOperators[k - 319];
  if (k == 317) return "GROUP";
  if (k == 318) return "LIST";
  if (k == 349) return "COORD";
  if (k == 354) return "REF";
  return "?" + std::to_string(k);
}

inline std::string printTree(const ExprNode* n) {
  if (n == nullptr) return "_";
  const bool leaf = n->kind >= 341 && n->kind != 349 && n->kind != 354;
  if (leaf) return std::string(commandLineSpan(engineGlobals(), n->start, n->end));
  std::string out = kindName(n->kind) + "(";
  // A function whose arguments still hang in one list has no second link, and that list is printed
  // alone. Functions with separate links print as many as they count, and other kinds that are not
  // unary print two.
  const bool chain = n->kind == 317 || (n->kind < 316 && n->arguments[1] == nullptr);
  const bool unary = n->kind == 322 || n->kind == 329 || n->kind == 338 || n->kind == 336 || n->kind == 337;
  const int links = chain || unary ? 1 : n->kind >= 316 ? 2 : n->argumentCount;
  for (int i = 0; i < links && i < kExprArgumentLinks; ++i) {
    if (i) out += ",";
    out += printTree(n->arguments[static_cast<size_t>(i)]);
  }
  return out + ")";
}

// A fresh command line and status, one pool and check state per test.
struct ExpressionFixture {
  ExprNodePool pool;
  ExprCheckState state;
  ExprNode* root = nullptr;

  ExpressionFixture() {
    state.pool = &pool;
    engineGlobals().statusCode.clear();
  }
  ~ExpressionFixture() { engineGlobals().statusCode.clear(); }

  bool parse(std::string_view text) {
    releaseExprNodes(pool);
    engineGlobals().statusCode.clear();
    setCommandLine(text);
    return parseExprTree(pool, 1, engineGlobals().lineLength, root);
  }
  bool check(std::string_view text, ExpressionKind expected) {
    if (!parse(text)) return false;
    checkExprNode(state, *root, expected);
    // Findings of the check appear just in the status code, so a blank one is the success.
    return engineGlobals().statusCode.isBlank();
  }
  std::string status() const {
    const auto& code = engineGlobals().statusCode;
    return code.isBlank() ? std::string() : code.trimmed();
  }
  int column() const { return engineGlobals().errorColumn; }
  // The tree below the root group.
  std::string tree() const { return root ? printTree(root->arguments[0]) : "null"; }
};

}  // namespace engine::testing
