// The program's command line: its own switches in their order of tests, the
// values of the begins-with switches, and what is left to the framework.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/app/command_line.h"

namespace {
namespace command_line_test {

// Runs argument lists through pal::ParseCommandLine into a new CQNCommandLineInfo and checks the
// fields each switch leaves behind. As every call starts from a fresh object, defaults such as a
// repeat count of 1 or a shown splash can be read from an empty list. The lists hold the arguments
// alone, without a program name in front.
CQNCommandLineInfo parse(const std::vector<std::string>& arguments) {
  CQNCommandLineInfo info;
  pal::ParseCommandLine(info, arguments);
  return info;
}

TEST(CommandLine, NoSplashInAnySpellingClearsTheSplash) {
  // The bare word counts as the switch too, and must not end up as the file name.
  for (const char* spelling : {"/nosplash", "-NoSplash", "nosplash", "-NOSPLASH"}) {
    const CQNCommandLineInfo info = parse({spelling});
    EXPECT_FALSE(info.m_bShowSplash) << spelling;
    EXPECT_TRUE(info.m_strFileName.empty()) << spelling;
  }
  EXPECT_TRUE(parse({}).m_bShowSplash);
  EXPECT_TRUE(parse({"/showrev"}).ShowRevision());
  EXPECT_TRUE(parse({"-REGSERVER"}).IsRegServer());
  EXPECT_TRUE(parse({"-regserver"}).IsRegServer());
  EXPECT_TRUE(parse({"/basicopengl"}).basicOpenGL);
}

TEST(CommandLine, BeginsWithSwitchesTakeTheirValues) {
  // The switches share beginnings: "-cfto" and "-cfix" both begin with "-cf", so the order of the
  // tests decides which one wins. "-cfto" on its own must not set checkFix.
  CQNCommandLineInfo info = parse({"-cfto", "-cf", "-cfix", "-ca"});
  EXPECT_TRUE(info.copyFeatureToOutput);
  EXPECT_TRUE(info.checkFix);
  EXPECT_TRUE(info.checkAccept);
  EXPECT_FALSE(info.copyToOutput);
  EXPECT_FALSE(parse({"-cfto"}).checkFix);

  // The equals sign may be missing, and quotes around a value are removed.
  info = parse({"-inputdir=\"/my designs/in\"", "/outputdir=out", "-inputfile\"a.xrq\""});
  EXPECT_EQ(info.inputFolder, "/my designs/in");
  EXPECT_EQ(info.outputFolder, "out");
  EXPECT_EQ(info.inputFile, "a.xrq");

  EXPECT_EQ(parse({"-graphicsres=4"}).graphicsResolution, 4);
  // Without digits the value is 0, otherwise the leading digits count: "12x" gives 12, but "x3"
  // gives 0.
  EXPECT_EQ(parse({"-graphicsres"}).graphicsResolution, 0);
  EXPECT_EQ(parse({"-graphicsres=12x"}).graphicsResolution, 12);
  EXPECT_EQ(parse({"-glb"}).graphicsResolution, 1);
  EXPECT_EQ(parse({"-repeat=x3"}).repeatCount, 0);
  EXPECT_EQ(parse({"-repeat=3"}).repeatCount, 3);
  EXPECT_EQ(parse({}).repeatCount, 1);

  info = parse({"-ds=name=\"a b\"", "-ds", "-debugsetting=x"});
  // Both spellings add to one list in the order given. A bare "-ds" adds its own name "ds".
  EXPECT_EQ(info.debugSettings, (std::vector<std::string>{"name=a b", "ds", "x"}));
  // Begins-with names are case-sensitive.
  EXPECT_FALSE(parse({"-CA"}).checkAccept);
}

TEST(CommandLine, BatchSwitchesKeepTheSplashOffAndMakeABatchRun) {
  for (const char* batch : {"-runthreedtests", "-r3d", "-rpf", "-rctc", "-rr", "-rs", "-rgltf", "-rc", "-ru3d"}) {
    const CQNCommandLineInfo info = parse({batch, "/tmp/BOX.XRQ"});
    EXPECT_TRUE(info.IsBatchRun()) << batch;
    // The file is the last parameter, which the framework would show the
    // splash for again.
    EXPECT_FALSE(info.m_bShowSplash) << batch;
    EXPECT_EQ(info.m_strFileName, "/tmp/BOX.XRQ") << batch;
  }
  // These switches set options but start no batch.
  for (const char* other : {"-checklayout", "-glb", "-dae", "-PERFMON", "-startdebug", "-norecalc"})
    EXPECT_FALSE(parse({other}).IsBatchRun()) << other;
  EXPECT_TRUE(parse({"-perfmon"}).performanceMonitor);
  EXPECT_TRUE(parse({"-gltfanimation"}).gltfAnimation);
}

TEST(CommandLine, FilesAndTheFrameworksSwitchesGoToTheFramework) {
  CQNCommandLineInfo info = parse({"/home/someone/designs/BOX.XRQ"});
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
  EXPECT_EQ(info.m_strFileName, "/home/someone/designs/BOX.XRQ");
  EXPECT_TRUE(info.m_bShowSplash);
  // A plain name that begins like a switch stays a file.
  for (const char* name : {"carton.xrq", "docs.xrq", "cfto.xrq", "repeat.xrq"}) {
    // Without a dash or slash these prefixes mean nothing, unlike the bare "nosplash".
    info = parse({name});
    EXPECT_EQ(info.m_strFileName, name);
    EXPECT_FALSE(info.checkAccept || info.debugOutput || info.copyFeatureToOutput);
    EXPECT_EQ(info.repeatCount, 1);
  }
  info = parse({"-Embedding"});
  EXPECT_TRUE(info.m_bRunEmbedded);
  EXPECT_FALSE(info.m_bShowSplash);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
  info = parse({"-p", "BOX.XRQ"});
  // The switch sets the command, and the argument after it becomes the file to print.
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FilePrint);
  EXPECT_EQ(info.m_strFileName, "BOX.XRQ");
}

}  // namespace command_line_test
}  // namespace
