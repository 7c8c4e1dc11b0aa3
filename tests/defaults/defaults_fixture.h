#pragma once
// Shared fixtures of the defaults tests: a small tree with every value kind, a
// table and a nested group; a scratch folder; wide paths; files made at test
// time by python3's own json, xml and zipfile modules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "defaults/defaults_services.h"
#include "defaults/defaults_tree.h"
#include "pal/registry.h"
#include "pal/process.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "testkit/scratch_folder.h"

namespace defaults_test {

using defaults::WText;
namespace fs = std::filesystem;

inline WText W(const std::string& text) { return platform::utf8StringToWide(text); }
inline std::string U(const WText& text) { return platform::wstringToUtf8(text); }

// A settings group with one value of each kind.
class SampleGroup : public defaults::CDefaultData {
 public:
  explicit SampleGroup(defaults::CDefaultContainer* parent, const WText& key = u"Options")
      : CDefaultData(parent, key) {
    flag = &Add<defaults::CBooleanDefault>(u"UseSnap", true);
    count = &Add<defaults::CIntegerDefault>(u"SnapTolerance", 5);
    length = &Add<defaults::CLengthDefault>(u"Gutter", 9.525f);
    text = &Add<defaults::CTextDefault>(u"Title", u"Box");
    file = &Add<defaults::CFileDefault>(u"SetFile", u"sets\\Board.adf");
    list = &Add<defaults::CStringArrayDefault>(u"Recent", std::vector<WText>{});
  }
  defaults::CBooleanDefault* flag;
  defaults::CIntegerDefault* count;
  defaults::CLengthDefault* length;
  defaults::CTextDefault* text;
  defaults::CFileDefault* file;
  defaults::CStringArrayDefault* list;
};

// A table whose items hold a text and a number, and whose folders are tables
// of the same kind.
class BoxItem : public defaults::CTableData {
 public:
  BoxItem(defaults::CDefaultContainer* table, const WText& name) : CTableData(table, name) {
    board = &Add<defaults::CTextDefault>(u"Board", u"E-flute");
    depth = &Add<defaults::CLengthDefault>(u"Depth", 1.0f);
  }
  defaults::CTextDefault* board;
  defaults::CLengthDefault* depth;
};

class BoxTable : public defaults::CTableDefaults {
 public:
  using CTableDefaults::CTableDefaults;
  std::unique_ptr<defaults::CTableDefaults> CreateSubTable(const WText& name) override {
    return std::make_unique<BoxTable>(this, name);
  }
  std::unique_ptr<defaults::CDefaultContainer> CreateItem(const WText& name) override {
    return std::make_unique<BoxItem>(this, name);
  }
};

// Root "Defaults" > group "Options" (> group "Inner"), table "Styles".
struct SampleTree {
  SampleTree() {
    options = &root.Add<SampleGroup>();
    inner = &options->Add<SampleGroup>(u"Inner");
    styles = &root.Add<BoxTable>(u"Styles");
  }
  void setAllInUse() {
    root.inUse = true;
    options->inUse = true;
    inner->inUse = true;
    styles->inUse = true;
  }
  defaults::CTrevalnixUserDefaults root{defaults::CTrevalnixUserDefaults::NoCatalogue{}};
  SampleGroup* options;
  SampleGroup* inner;
  BoxTable* styles;
};

class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testkit::testScratchFolder("zoreza-defaults-"); }
  void TearDown() override { fs::remove_all(dir); }
  WText path(const std::string& name) const { return W((dir / name).string()); }
  void writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string readFile(const std::string& name) const { return testkit::readWholeFile(dir / name); }
  // Runs a python3 script in the scratch folder; the script finds the folder
  // in the variable "folder".
  void runPython(const std::string& body) const {
    const fs::path script = dir / "make.py";
    std::ofstream(script) << "import json, os, zipfile\nimport xml.etree.ElementTree as ET\nfolder = "
                          << "r'" << dir.string() << "'\n"
                          << body;
    // Errors go to standard output, which the failure message shows.
    std::string output;
    const std::string run = "import sys\nsys.stderr = sys.stdout\nexec(open(sys.argv[1]).read())\n";
    ASSERT_EQ(pal::runProcess({"python3", "-c", run, script.string()}, &output), 0) << output;
  }
  fs::path dir;
};

// A scratch folder that also holds the registry's files, with the resolved
// defaults paths and the parent paths forgotten around each test.
class DefaultsFilesTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    std::filesystem::create_directories(dir / "install");
    pal::setRegistryFiles((dir / "user.json").string(), (dir / "install/machine.json").string(),
                          (dir / "machine.json").string());
    defaults::resetResolvedDefaultsPaths();
    defaults::clearLabelPathIndex();
  }
  void TearDown() override {
    defaults::resetResolvedDefaultsPaths();
    defaults::clearLabelPathIndex();
    ScratchTest::TearDown();
  }

 public:
  // Sets a value of the machine's defaults key ("SYSTEMDFLT", "USERDFLT").
  void setValue(const char16_t* name, const defaults::WText& text) {
    pal::HKEY key = nullptr;
    ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, defaults::kDefaultsRegistryKey, pal::KEY_ALL_ACCESS, &key),
              0);
    defaults::WText value = text;
    ASSERT_EQ(platform::regStringValue(value, name, key, true), 0);
    pal::RegCloseKey(key);
  }
};

}  // namespace defaults_test
