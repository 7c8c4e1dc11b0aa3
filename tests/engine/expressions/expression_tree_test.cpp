// The expression parser: precedence, blanks as separators, calls resolved at
// their closing parenthesis, error statuses with their columns, and the node
// pool that recycles the nodes of one parse for the next.
#include <gtest/gtest.h>

#include "tests/engine/expressions/expression_fixture.h"

namespace engine {
namespace {
namespace expression_tree_test {

using testing::ExpressionFixture;

struct TreeCase {
  const char* text;
  const char* tree;
};

TEST(ExpressionTree, PrecedenceAndSeparators) {
  // Operators of equal rank join to the left: A-B-C is SUB(SUB(A,B),C). A sign binds tighter than
  // "*", while NOT binds looser than "=". A blank before a parenthesis makes "A (B)" a list and
  // not a call. What follows the colon in "X:10/2" stays one leaf, with no division.
  const TreeCase kCases[] = {
      {"(1,2)", "GROUP(LIST(1,2))"},
      {"COS(0)", "COS(0)"},
      {"A OR B AND C", "OR(A,AND(B,C))"},
      {"(A OR B AND C)", "GROUP(OR(A,AND(B,C)))"},
      {"A AND B OR C", "OR(AND(A,B),C)"},
      {"A-B-C", "SUB(SUB(A,B),C)"},
      {"A+B-C", "SUB(ADD(A,B),C)"},
      {"A-B*C", "SUB(A,MUL(B,C))"},
      {"-A*B", "MUL(USUB(A),B)"},
      {"2*-3", "MUL(2,USUB(3))"},
      {"A = B", "EQ(A,B)"},
      {"A<>B", "NE(A,B)"},
      {"A<=B OR A>=B", "OR(LE(A,B),GE(A,B))"},
      {"NOT A = B", "NOT(EQ(A,B))"},
      {"(A+ B)", "GROUP(ADD(A,B))"},
      {"A B", "LIST(A,B)"},
      {"A (B)", "LIST(A,GROUP(B))"},
      {"A , B", "LIST(A,B)"},
      {"(\"a\" \"b\")", "GROUP(LIST(\"a\",\"b\"))"},
      {"5`8", "5`8"},
      {"A*/B", "MUL(A,/B)"},
      {"A:B", "TEXTVAL(A,B)"},
      {"X:10/2", "TEXTVAL(X,10/2)"},
      {"MAX(1,2,3)", "MAXimum(LIST(LIST(1,2),3))"},
      {"blkbrdsizx(1)", "BLKBRDSIZX(1)"},
      {"TEXT(A)", "TEXt(A)"},
      {"A[I+1]", "A[I+1]"},
  };
  for (const TreeCase& c : kCases) {
    ExpressionFixture f;
    ASSERT_TRUE(f.parse(c.text)) << c.text << " " << f.status();
    EXPECT_EQ(f.tree(), c.tree) << c.text;
  }
}

TEST(ExpressionTree, CallsCountTheirArgumentsAndKeepTheirNames) {
  ExpressionFixture f;
  ASSERT_TRUE(f.parse("COS(0)"));
  const ExprNode* call = f.root->arguments[0];
  EXPECT_EQ(call->kind, 65);
  EXPECT_EQ(call->argumentCount, 1);
  // The columns cover the name COS alone, without its parentheses.
  EXPECT_EQ(call->start, 1);
  EXPECT_EQ(call->end, 3);
  ASSERT_TRUE(f.parse("(1,2)"));
  // The group counts both elements although they hang from a single list node.
  EXPECT_EQ(f.root->arguments[0]->argumentCount, 2);
  ASSERT_TRUE(f.parse("`ab` 'c''d'"));
  EXPECT_EQ(f.root->arguments[0]->arguments[0]->kind, expr::kText);
  EXPECT_EQ(f.root->arguments[0]->arguments[0]->integer, 1);  // backquoted
  EXPECT_EQ(f.root->arguments[0]->arguments[1]->integer, 0);
  EXPECT_EQ(f.root->arguments[0]->arguments[1]->end, 11);  // doubled quote inside
}

struct ErrorCase {
  const char* text;
  const char* status;
  int column;
};

TEST(ExpressionTree, ErrorsAndTheirColumns) {
  // An operand or closing sign that is lacking is reported at the last character, as in "A+" at 2.
  // An unknown function is reported at the end of its name, and a stray sign where it stands. "A+
  // B" fails at its blank, though the same text in parentheses is accepted above.
  const ErrorCase kCases[] = {
      {"   ", "UIDMIS", 1},
      {"A+", "UIDMIS", 2},
      {"A,", "UIDMIS", 2},
      {"(A B)", "UIDINV", 4},
      {"A+ B", "UIDINV", 3},
      {"ZZZ(1)", "UIDFUN", 3},
      {"1(2)", "UIDFUN", 1},
      {")", "UIDOPN", 1},
      {"(A))", "UIDOPN", 4},
      {"(A", "UIDCLO", 2},
      {"COS(", "UIDCLO", 4},
      {"\"abc", "UIQMIS", 4},
      {"A[1", "UITCLO", 3},
      {"()", "UIDINV", 2},
      {"A NOT", "UIDMIS", 5},
  };
  for (const ErrorCase& c : kCases) {
    ExpressionFixture f;
    EXPECT_FALSE(f.parse(c.text)) << c.text;
    EXPECT_EQ(f.status(), c.status) << c.text;
    EXPECT_EQ(f.column(), c.column) << c.text;
  }
}

TEST(ExpressionTree, PoolRecyclesTheNodesOfEachParse) {
  ExpressionFixture f;
  ASSERT_TRUE(f.parse("A+B*(C-D)"));
  // The count covers nodes taken from the heap. It must stay the same below, where each parse is
  // served from the nodes the last one gave back.
  const int first = f.pool.heapNodes;
  EXPECT_GT(first, 0);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.parse("A+B*(C-D)"));  // parse releases the last tree
  EXPECT_EQ(f.pool.heapNodes, first);
  EXPECT_FALSE(f.parse("A+B*(C-"));  // a failed parse leaves its nodes on the chain
  EXPECT_NE(f.pool.chain, nullptr);
  releaseExprNodes(f.pool);
  EXPECT_EQ(f.pool.chain, nullptr);
  // The broken text is shorter than the first one and fits into the nodes already there, so even
  // the failed parse took none from the heap.
  EXPECT_EQ(f.pool.heapNodes, first);
  freeExprNodePool(f.pool);
  EXPECT_EQ(f.pool.freeList, nullptr);
}

TEST(ExpressionTree, FunctionNamesByTheAbbreviationRule) {
  // The capitals of a keyword are required and the rest may follow, in either case: ABS and
  // "absolute" both give ABSolute. TEXT2C must not be taken for TEXT with something after it.
  const std::pair<const char*, ExpressionKind> kNames[] = {
      {"ABS", 0}, {"absolute", 0}, {"YORD", 315}, {"TEXT", 281}, {"TEXT2C", 282}, {"MB", 177}};
  for (const auto& [name, number] : kNames) {
    setCommandLine(name);
    ExpressionKind found = 0;
    EXPECT_TRUE(lookupFunctionName(1, engineGlobals().lineLength, found)) << name;
    EXPECT_EQ(found, number) << name;
  }
  setCommandLine("AB");  // ABSolute needs its three capitals
  ExpressionKind found = 0;
  EXPECT_FALSE(lookupFunctionName(1, 2, found));
  EXPECT_EQ(found, expr::kNone);
  EXPECT_EQ(engineGlobals().statusCode.trimmed(), "UIDFUN");
  // No fixture is in use here to clear the engine-wide status, so the test does it.
  engineGlobals().statusCode.clear();
  EXPECT_TRUE(isItemAttributeFunction(13));   // AT
  EXPECT_FALSE(isItemAttributeFunction(0));   // ABSolute
}

}  // namespace expression_tree_test
}  // namespace
}  // namespace engine
