// Headless program runs, as the --run mode makes them: the engine's output
// lines reach the stream, and an error ends the run with its code and text.
#include "frontend/program_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/program_commands/program_commands.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_screen.h"
#include "testkit/command_file.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace program_runner_test {

struct ProgramRunnerTest : ::testing::Test {
  std::filesystem::path folder = testkit::testScratchFolder("runner");
  ProgramRunnerTest() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addProgramCommandHandlers);
    engineGlobals().interpreter = InterpreterState{};
  }
  ~ProgramRunnerTest() override {
    testkit::clearCommandHandlers();
    engineGlobals().interpreter = InterpreterState{};
    std::filesystem::remove_all(folder);
  }
  // Runs the lines as a program; the output it printed.
  std::string run(const std::vector<std::string>& lines, ProgramRunResult& result) {
    textScreen().lineCount = 1;  // as a fresh run's text window starts
    const std::string path = testkit::writeCommandFile(folder, "prog's file.cmd", lines);
    std::FILE* out = std::tmpfile();
    result = runProgramFile(path, out);
    std::string text;
    std::rewind(out);
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
    std::fclose(out);
    return text;
  }
};

// A program reads values of the running system by "#" and a name.
TEST_F(ProgramRunnerTest, AProgramReadsSystemValues) {
  ProgramRunResult result;
  const std::string out = run({"PRINT #SYStem$", "PRINT #TERminal$", "SET P=#PID", "IF P<0", "EXIT 'BAD'", "ENDIF",
                               "IF P>9999", "EXIT 'BAD'", "ENDIF", "PRINT #Date$"},
                              result);
  EXPECT_TRUE(result.ok()) << result.status << " " << out;
  EXPECT_EQ(out.substr(0, 14), "\nMS\nWindowsNT\n") << out;
  EXPECT_EQ(out.size(), 14u + 11u) << out;
}

TEST_F(ProgramRunnerTest, AProgramWithoutErrorsSucceeds) {
  ProgramRunResult result;
  const std::string out = run({"SET N=0", "LABEL 1", "SET N=N+1", "IF N<10", "GOTO 1", "ENDIF"}, result);
  EXPECT_TRUE(result.ok()) << result.status << " " << out;
  EXPECT_EQ(out, "");
}

// A device named as the program is refused at once rather than read until
// memory runs out.
TEST_F(ProgramRunnerTest, ADeviceIsRefusedAsAProgram) {
  std::FILE* out = std::tmpfile();
  const ProgramRunResult result = runProgramFile("/dev/zero", out);
  std::fclose(out);
  EXPECT_EQ(result.status, "UIFACC");
}

TEST_F(ProgramRunnerTest, AnErrorEndsTheRunWithItsCodeMessageAndCallTrace) {
  ProgramRunResult result;
  const std::string out = run({"SET A=1", "SET B=NOSUCH+1"}, result);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.status, "UIVUND");
  EXPECT_NE(result.message.find("NOSUCH"), std::string::npos) << result.message;
  EXPECT_NE(out.find(result.message), std::string::npos) << out;
  EXPECT_NE(out.find("Error in line"), std::string::npos) << out;
}

TEST_F(ProgramRunnerTest, APrintingLoopEndsWithItsExit) {
  ProgramRunResult result;
  std::string out = run({"SET N=0", "LABEL 1", "SET N=N+1", "PRINT ('Pass ',N)", "IF N<2", "GOTO 1", "ENDIF",
                         "EXIT 'DONE-2'", "PRINT 'not reached'"},
                        result);
  EXPECT_EQ(result.status, "DONE-2");
  EXPECT_EQ(result.message, "DONE-2");
  EXPECT_EQ(out.substr(0, 17), "\nPass  1\nPass  2\n") << out;
  EXPECT_EQ(out.find("not reached"), std::string::npos) << out;
  // A bare EXIt, and one with a message of its own, end the run normally.
  out = run({"PRINT 'before'", "EXIT", "PRINT 'not reached'"}, result);
  EXPECT_TRUE(result.ok()) << result.status;
  EXPECT_EQ(out, "\nbefore\n");
  out = run({"EXIT 'All done'"}, result);
  EXPECT_TRUE(result.ok()) << result.status;
  EXPECT_EQ(out, "All done\n");
}

TEST_F(ProgramRunnerTest, AMissingProgramIsReported) {
  std::FILE* out = std::tmpfile();
  const ProgramRunResult result = runProgramFile((folder / "absent.cmd").string(), out);
  std::fclose(out);
  EXPECT_EQ(result.status, "UFANEX");
}

}  // namespace program_runner_test
}  // namespace
}  // namespace engine
