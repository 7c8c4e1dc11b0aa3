// Command-text programs give the same results whether their statements run
// from their translations or are read and compiled again on every pass: the
// same variables, the same status and the same text output, with local
// subroutines, text work, errors raised inside a subroutine and the call
// level limit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/interpreter/icode_machine.h"
#include "program_fixture.h"
#include "testkit/scoped_services.h"

namespace engine {
namespace {
namespace translated_paths_test {

struct Outcome {
  std::string status;
  std::string output;
  std::vector<std::pair<std::string, float>> numbers;
  std::vector<std::pair<std::string, std::string>> texts;
  int level = -1;
};

class TranslatedPaths : public ProgramFixture {
 protected:
  // Runs the lines once with translations allowed and once with every
  // statement read and compiled as it comes (the translated forms are
  // refused by the services check); answers both outcomes.
  std::pair<Outcome, Outcome> runBothWays(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& numbers,
                                          const std::vector<std::string>& texts) {
    Outcome fast = runOnce(lines, numbers, texts);
    testkit::ScopedServices services;
    services.services.icode.translatedText = nullptr;
    services.install();
    Outcome plain = runOnce(lines, numbers, texts);
    return {fast, plain};
  }

 private:
  Outcome runOnce(const std::vector<std::string>& lines, const std::vector<std::string>& numbers,
                  const std::vector<std::string>& texts) {
    (void)output();
    Outcome o;
    o.status = runProgram(lines);
    o.output = output();
    o.level = engineGlobals().interpreter.calls.executionLevel;
    for (const std::string& name : numbers) o.numbers.emplace_back(name, number(name));
    for (const std::string& name : texts) o.texts.emplace_back(name, text(name));
    engineGlobals().statusCode.clear();
    return o;
  }
};

TEST_F(TranslatedPaths, ProgramsEndAlikeOnBothPaths) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string status;
    std::vector<std::pair<std::string, float>> numbers;
    std::vector<std::pair<std::string, std::string>> texts;
  };
  // STRING of a whole number is its digits after a blank.
  std::string countUp;
  for (int k = 1; k <= 40; ++k) countUp += " " + std::to_string(k);
  // A program of its own with a subroutine of the same name as the caller's.
  const std::string inner = file("inner.cmd", {"DEFSUB 'STEP'", "SET T=T+1", "ENDSUB", "GOSUB 'STEP'"});
  const std::vector<Case> cases = {
      {"a subroutine called on every pass",
       {"SET I=0; SET S=0", "DEFSUB 'STEP'", "SET S=S+I", "ENDSUB", "LABEL 1", "SET I=I+1", "GOSUB 'STEP'",
        "IF I<50", "GOTO 1", "ENDIF"},
       "",
       {{"I", 50}, {"S", 1275}},
       {}},
      {"nested subroutines with their own blocks and loops",
       {"SET I=0; SET S=0; SET K=0", "DEFSUB 'INNER'", "IF I>5", "SET S=S+2", "ELSE", "SET S=S+1", "ENDIF", "ENDSUB",
        "DEFSUB 'OUTER'", "SET K=0", "LABEL 7", "SET K=K+1", "GOSUB INNER", "IF K<3", "GOTO 7", "ENDIF", "ENDSUB",
        "LABEL 1", "SET I=I+1", "GOSUB 'outer'", "IF I<20", "GOTO 1", "ENDIF"},
       "",
       {{"I", 20}, {"S", 5 * 3 + 15 * 6}, {"K", 3}},
       {}},
      // The jump back passes a skipped IF block and a subroutine holding a
      // loop of its own on its way to the label.
      {"blocks and a subroutine's own label before the loop's label",
       {"SET I=0; SET S=0; SET K=0", "IF 0", "SET S=100", "ENDIF", "DEFSUB 'TWICE'", "SET K=0", "LABEL 5",
        "SET K=K+1", "SET S=S+1", "IF K<2", "GOTO 5", "ENDIF", "ENDSUB", "LABEL 1", "SET I=I+1", "GOSUB 'TWICE'",
        "IF I<10", "GOTO 1", "ENDIF"},
       "",
       {{"I", 10}, {"S", 20}, {"K", 2}},
       {}},
      {"text built from the counter and measured",
       {"SET I=0; SET N=0; SET T$=''; SET U$=''", "LABEL 1", "SET I=I+1", "SET T$=\"item \",STRING(I)",
        "SET U$=U$,STRING(I)", "SET N=N+SLENGTH(T$)", "IF I<40", "GOTO 1", "ENDIF"},
       "",
       {{"I", 40}, {"N", 9 * 7 + 31 * 8}},
       {{"T$", "item  40"}, {"U$", countUp}}},
      // Texts measured in conditions, numbers with decimals (STRING keeps
      // two, rounded half up: 9.875 is "9.88") and negative ones in texts,
      // and a text that outgrows what a variable takes (4095 characters):
      // on the 80th pass W$ would reach 4062+50, which is refused.
      {"text conditions, fractions and a text grown past its limit",
       {"SET I=0; SET K=0; SET W$=''; SET F$=''", "LABEL 1", "SET I=I+1", "SET F$=STRING(I/8),\"|\",STRING(-I)",
        "IF SLENGTH(F$)>9", "SET K=K+1", "ENDIF", "SET W$=W$,F$,\"..........................................\"",
        "GOTO 1"},
       "UITBUF",
       {{"I", 80}, {"K", 53}},
       {{"F$", " 10| -80"}}},
      {"an error raised inside a subroutine on its third call",
       {"SET I=0; SET Q=0", "DEFSUB 'DIV'", "SET Q=1/(3-I)", "ENDSUB", "LABEL 1", "SET I=I+1", "GOSUB 'DIV'",
        "GOTO 1"},
       "UIDIVZ",
       {{"I", 3}, {"Q", 1}},
       {}},
      {"the same error caught around the loop",
       {"SET I=0; SET Q=0; SET C=0", "DEFSUB 'DIV'", "SET Q=1/(4-I)", "ENDSUB", "TRY UIDIVZ", "LABEL 1",
        "SET I=I+1", "GOSUB 'DIV'", "GOTO 1", "RECOVER", "SET C=I", "ENDTRY"},
       "",
       {{"I", 4}, {"Q", 1}, {"C", 4}},
       {}},
      {"a variable unknown inside a subroutine",
       {"SET I=0", "DEFSUB 'USE'", "IF I>2", "SET W=NOPE+1", "ENDIF", "ENDSUB", "LABEL 1", "SET I=I+1",
        "GOSUB 'USE'", "IF I<9", "GOTO 1", "ENDIF"},
       "UIVUND",
       {{"I", 3}},
       {}},
      // The program runs at level 1; levels 2..39 count, the push from 39 fails.
      {"a subroutine that calls itself until the level limit",
       {"SET D=0", "DEFSUB 'DEEP'", "SET D=D+1", "GOSUB 'DEEP'", "ENDSUB", "GOSUB 'DEEP'"},
       "AEXLEV",
       {{"D", 38}},
       {}},
      {"recursion that ends before the limit, called from a loop",
       {"SET D=0; SET M=0; SET I=0", "DEFSUB 'DOWN'", "SET D=D+1", "IF D<10", "GOSUB 'DOWN'", "ENDIF", "ENDSUB",
        "LABEL 1", "SET I=I+1", "SET D=0", "GOSUB 'DOWN'", "SET M=M+D", "IF I<5", "GOTO 1", "ENDIF"},
       "",
       {{"I", 5}, {"D", 10}, {"M", 50}},
       {}},
      // The first statement of A runs the normal way: the run ends in the
      // subroutine before it has taken a statement there.
      {"two subroutines called in turn, one starting with a plain command",
       {"SET I=0; SET S=0", "DEFSUB 'A'", "UNITS", "SET S=S+1", "ENDSUB", "DEFSUB 'B'", "SET S=S+10", "ENDSUB",
        "LABEL 1", "SET I=I+1", "GOSUB 'A'", "GOSUB 'B'", "IF I<3", "GOTO 1", "ENDIF"},
       "",
       {{"I", 3}, {"S", 33}},
       {}},
      {"a subroutine of the same name in a program run between the calls",
       {"SET I=0; SET S=0; SET T=0", "DEFSUB 'STEP'", "SET S=S+1", "ENDSUB", "LABEL 1", "SET I=I+1", "GOSUB 'STEP'",
        "EXE " + quoted(inner), "IF I<4", "GOTO 1", "ENDIF"},
       "",
       {{"I", 4}, {"S", 4}, {"T", 4}},
       {}},
      {"a subroutine that does not exist, reached on a later pass",
       {"SET I=0", "DEFSUB 'HERE'", "SET I=I", "ENDSUB", "LABEL 1", "SET I=I+1", "IF I<4", "GOSUB 'HERE'", "ELSE",
        "GOSUB 'GONE'", "ENDIF", "GOTO 1"},
       "UISNEX",
       {{"I", 4}},
       {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> numbers;
    std::vector<std::string> texts;
    for (const auto& [name, value] : c.numbers) numbers.push_back(name);
    for (const auto& [name, value] : c.texts) texts.push_back(name);
    const auto [fast, plain] = runBothWays(c.lines, numbers, texts);
    EXPECT_EQ(plain.status, c.status) << c.what;
    EXPECT_EQ(plain.numbers, c.numbers) << c.what;
    EXPECT_EQ(plain.texts, c.texts) << c.what;
    EXPECT_EQ(fast.status, plain.status) << c.what;
    EXPECT_EQ(fast.output, plain.output) << c.what;
    EXPECT_EQ(fast.numbers, plain.numbers) << c.what;
    EXPECT_EQ(fast.texts, plain.texts) << c.what;
    EXPECT_EQ(fast.level, 0) << c.what;
    EXPECT_EQ(plain.level, 0) << c.what;
  }
}

// A local subroutine works on its caller's variables and subroutines where
// they lie: what it defines stays after it returns, a failure inside a
// nested call reports the failing line and leaves the caller's context
// whole, and a program run from a subroutine has a context of its own.
TEST_F(TranslatedPaths, SubroutinesShareTheirCallersContext) {
  const std::string other = file("other.cmd", {"DEFSUB 'MAKE'", "SET X=99", "ENDSUB", "GOSUB 'MAKE'"});
  const std::vector<std::string> lines{
      "SET I=0; SET C=0",
      "DEFSUB 'MAKE'",
      "SET M=I*2",
      "DEFSUB 'LATE'",
      "SET C=C+1",
      "ENDSUB",
      "ENDSUB",
      "DEFSUB 'FAIL'",
      "SET C=C+100",
      "GOSUB 'INNER'",
      "ENDSUB",
      "DEFSUB 'INNER'",
      "SET C=C+1000",
      "SET Q=1/(I-3)",
      "ENDSUB",
      "LABEL 1",
      "SET I=I+1",
      "GOSUB 'MAKE'",
      "GOSUB 'LATE'",
      "EXE " + quoted(other),
      "TRY UIDIVZ",
      "GOSUB 'FAIL'",
      "RECOVER",
      "SET C=C+10000",
      "GOSUB 'LATE'",
      "ENDTRY",
      "IF I<4",
      "GOTO 1",
      "ENDIF",
      "SET I=3",
      "GOSUB 'FAIL'"};
  const auto [fast, plain] = runBothWays(lines, {"I", "C", "M", "X"}, {});
  // Four passes: MAKE (M=I*2) and the LATE it defines (C+1) each time, then
  // FAIL and INNER (C+1100); on the third INNER fails, caught in the caller
  // (C+10000, LATE again: C+1). 3*1101 + 11102 = 14405, and the last FAIL
  // adds 1100 before INNER fails at I=3, reported at its line and at the
  // lines of the calls.
  EXPECT_EQ(plain.status, "UIDIVZ");
  EXPECT_EQ(plain.numbers, (std::vector<std::pair<std::string, float>>{{"I", 3}, {"C", 15505}, {"M", 8}, {"X", 99}}));
  EXPECT_EQ(plain.output, "SET Q=1/(I-3)\n\aCannot divide by zero\n\n    Error in line 14 in file INNER\n"
                          " Called from line 10 in file FAIL\n Called from line 31 in file " +
                              path("prog.cmd") + "\n");
  EXPECT_EQ(fast.status, plain.status);
  EXPECT_EQ(fast.output, plain.output);
  EXPECT_EQ(fast.numbers, plain.numbers);
  EXPECT_EQ(fast.level, 0);
  EXPECT_EQ(plain.level, 0);
}

}  // namespace translated_paths_test
}  // namespace
}  // namespace engine
