// The foundation library's registry key reader, its reports about the
// machine (checked against /proc read here on its own) and its process
// queries, and the counted start of its platform layer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/code_page_encodings.h"
#include "foundation/encoding.h"
#include "foundation/exceptions.h"
#include "foundation/file_system.h"
#include "foundation/file_types.h"
#include "foundation/path_name.h"
#include "foundation/registry_key.h"
#include "foundation/strings.h"
#include "foundation/system_info.h"
#include "pal/module_file.h"
#include "pal/registry.h"
#include "pal/win_error.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace foundation {
namespace {

// Checks the registry reader, the file type lookup, the machine and process reports and the
// counted platform start. The Registry fixture points the platform's registry at files in a
// scratch folder; its helpers write values through the pal calls, and the tests read them back
// through PWin32RegistryKey or the reports. ScopedMimeFolder does the same for the file type
// database by way of the environment. Other expected values are read from /proc or from a command,
// so they do not come from the code under test. The platform tests need a start count of zero on
// entry, so a start is paired with an end.
std::string text(const GString& s) { return s.Length() == 0 ? std::string() : s.ToStdString(GEncoding::UTF8()); }

// The line comes back without its newline. A file that cannot be opened gives an empty string, not
// an error.
std::string firstLine(const char* file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Reads the file as triples such as "MemTotal: 16384256 kB" and returns the number for the key
// with its colon, or 0 when it is not found. The first line without a unit ends the search: its
// unit is filled from the next line's key, and the number after that fails to parse. MemTotal and
// SwapTotal stand before such lines.
uint64_t meminfoKilobytes(const std::string& name) {
  std::ifstream in("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  while (in >> key >> value >> unit)
    if (key == name + ":") return value;
  return 0;
}

// Collects standard output in pieces of up to 255 characters, trailing newline included. A pipe
// that cannot be opened gives an empty string, on which a caller's std::stoi would throw.
std::string commandOutput(const char* command) {
  std::string out;
  if (FILE* pipe = ::popen(command, "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

// Registry hives of the test's own in a scratch folder.
class Registry : public ::testing::Test {
 protected:
  // The folder must exist before the registry is told of the three paths in it. The fixture itself
  // writes none of the files; values get there through setString and setDword.
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-reg-");
    pal::setRegistryFiles((dir / "user.json").string(), (dir / "machine.json").string(),
                          (dir / "overlay.json").string());
  }
  void TearDown() override {
    // The registry lets go of the three paths before their folder is deleted, so that later tests
    // do not work on files that are gone.
    pal::setRegistryFiles("", "", "");
    fs::remove_all(dir);
  }
  // Stores a REG_SZ value under the local machine root, creating the key if needed. With
  // terminated false the closing zero unit is left out, so "abc" is stored as 6 bytes instead of
  // 8. A failed ASSERT here returns from this helper only; the calling test runs on with the
  // failure recorded.
  static void setString(const std::u16string& key, const std::u16string& name, const std::u16string& value,
                        bool terminated = true) {
    pal::HKEY k = nullptr;
    ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, key, pal::KEY_ALL_ACCESS, &k), 0);
    std::vector<uint8_t> bytes;
    for (char16_t c : value) {
      // Registry text is UTF-16 with the low byte first: U+00E9 is stored as E9 00.
      bytes.push_back(static_cast<uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    if (terminated) bytes.insert(bytes.end(), {0, 0});
    ASSERT_EQ(pal::RegSetValueEx(k, name, pal::REG_SZ, bytes.data(), static_cast<pal::DWORD>(bytes.size())), 0);
    pal::RegCloseKey(k);
  }
  static void setDword(const std::u16string& key, const std::u16string& name, uint32_t value) {
    pal::HKEY k = nullptr;
    ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, key, pal::KEY_ALL_ACCESS, &k), 0);
    // The four bytes go in as they lie in memory, which is the low-byte-first order of REG_DWORD
    // on a little-endian machine.
    ASSERT_EQ(pal::RegSetValueEx(k, name, pal::REG_DWORD, reinterpret_cast<const uint8_t*>(&value), 4), 0);
    pal::RegCloseKey(k);
  }
  fs::path dir;
};

// A MIME database of the test's own: its "globs2" lines and description
// files (type name and body), found through XDG_DATA_DIRS alone.
class ScopedMimeFolder {
 public:
  // Writes the database first and changes the environment last. The object has to outlive the
  // lookups that depend on it, because its destructor puts the old variables back.
  ScopedMimeFolder(const fs::path& dir, const std::string& globs,
                   const std::vector<std::pair<std::string, std::string>>& types = {}) {
    const fs::path data = dir / "data";
    fs::create_directories(data / "mime");
    // The temporary stream is closed at the end of the statement, so the lines are on disk before
    // anything looks for them.
    std::ofstream(data / "mime" / "globs2") << globs;
    for (const auto& [type, body] : types) {
      // A type name holds a slash, so "application/x-heavy" needs the folder mime/application
      // before x-heavy.xml can be written.
      fs::create_directories((data / "mime" / type).parent_path());
      std::ofstream(data / "mime" / (type + ".xml")) << body;
    }
    save("XDG_DATA_DIRS", data.string());
    // This folder is not created here. Naming it keeps the user's own database, which would
    // otherwise be searched as well, out of the results.
    save("XDG_DATA_HOME", (dir / "no-home").string());
  }
  // A variable that was not set before is removed, not set to an empty text, since programs may
  // tell the two apart. As a local of the test body the object is destroyed before the fixture's
  // TearDown deletes the folder.
  ~ScopedMimeFolder() {
    for (const auto& [name, value] : saved_) {
      if (value.first) {
        ::setenv(name.c_str(), value.second.c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  void save(const std::string& name, const std::string& value) {
    // The old value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer that getenv returned.
    const char* old = std::getenv(name.c_str());
    saved_.push_back({name, {old != nullptr, old ? old : ""}});
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  // For each variable: its name, whether it was set at all, and its former text.
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

// Builds a type description whose German comment stands first, so a reader that simply took the
// first comment would answer "Andere". With an empty argument only the German one is left, which
// has to count as no description.
std::string typeFile(const std::string& comment) {
  return "<?xml version=\"1.0\"?>\n<mime-type type=\"x\">\n  <comment xml:lang=\"de\">Andere</comment>\n" +
         (comment.empty() ? std::string() : "  <comment>" + comment + "</comment>\n") + "</mime-type>\n";
}

TEST_F(Registry, FileTypeNamesComeFromTheClassesOfTheMimeDatabase) {
  // The two xrq patterns differ in case and weight: 80 beats 50, so "xrq" is a heavy design
  // although the lighter line comes first and matches its case exactly. The "cs" flag on the last
  // text pattern makes it match "Cs" but not "cs".
  ScopedMimeFolder mime(dir,
                        "# weight:type:pattern\n50:application/x-zoreza-design:*.xrq\n"
                        "80:application/x-heavy:*.XRQ\n40:application/x-light:*.lay\n"
                        "50:text/x-none:*.nod\n50:text/x-long:*.lng2\n50:text/x-case:*.Cs:cs\n"
                        "50:../../etc/passwd:*.bad\n",
                        {{"application/x-zoreza-design", typeFile("Design &amp; layout")},
                         {"application/x-heavy", typeFile("Heavy design")},
                         {"application/x-light", typeFile("Light layout")},
                         {"text/x-none", typeFile("")},
                         {"text/x-long", typeFile(std::string(120, 'w'))},
                         {"text/x-case", typeFile("Case kept")}});
  PWinFileTypeImp types;
  struct Case {
    const char* extension;
    bool found;
    const char* description;
  };
  const Case cases[] = {
      {"xrq", true, "Heavy design"},   // the pattern of greatest weight, in any case
      {"LAY", true, "Light layout"},   // extensions compared case-folded
      {"nod", false, "old"},           // a class without a description
      {"lng2", false, "old"},          // a description longer than 100 bytes
      {"Cs", true, "Case kept"},       // a case-sensitive pattern
      {"cs", false, "old"},
      {"bad", false, "old"},           // a type name that is no plain name
      {"pdfx", false, "old"},          // unknown
      {"", false, "old"},
  };
  for (const Case& c : cases) {
    // The text put in beforehand shows that a failed lookup leaves the caller's string as it was.
    GString out("old");
    EXPECT_EQ(types.GetTypeName(GString(c.extension), out), c.found) << c.extension;
    EXPECT_EQ(text(out), c.description) << c.extension;
  }
  // The keys read as the registry's: the extension's default text is the
  // class name; nothing below the classes root can be written.
  const PWin32RegistryKey extension(pal::HKEY_CLASSES_ROOT, GString(".xrq"), pal::KEY_READ);
  ASSERT_TRUE(extension.IsOpen());
  GString className;
  EXPECT_TRUE(extension.QueryString(GString(), className, 100));
  EXPECT_EQ(text(className), "application/x-heavy");
  pal::HKEY made = nullptr;
  EXPECT_EQ(pal::RegCreateKeyEx(pal::HKEY_CLASSES_ROOT, u".new", pal::KEY_ALL_ACCESS, &made),
            static_cast<long>(pal::ERROR_ACCESS_DENIED));
  pal::HKEY opened = nullptr;
  // Opening with full access succeeds; the refusal comes only when a value is written.
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_CLASSES_ROOT, u".xrq", 0, pal::KEY_ALL_ACCESS, &opened), 0);
  // The letter "a" and its terminator as two UTF-16 units, a well-formed value, so that its
  // content is no reason to refuse it.
  const uint8_t bytes[] = {'a', 0, 0, 0};
  EXPECT_EQ(pal::RegSetValueEx(opened, u"", pal::REG_SZ, bytes, 4), static_cast<long>(pal::ERROR_ACCESS_DENIED));
  pal::RegCloseKey(opened);
}

TEST_F(Registry, ThePlatformStartInstallsTheFileTypeService) {
  // The service exists only between the first start and the matching end, so this also requires
  // that earlier tests ended what they started.
  EXPECT_EQ(GetFileTypeService(), nullptr);
  ASSERT_TRUE(GPlatformInit());
  ASSERT_NE(GetFileTypeService(), nullptr);
  // The system's own database, where it is installed, knows PDF files.
  if (fs::exists("/usr/share/mime/application/pdf.xml")) {
    GString out;
    EXPECT_TRUE(GetFileTypeService()->GetTypeName(GString("pdf"), out));
    EXPECT_EQ(text(out), "PDF document");
  }
  GPlatformTerminate();
  EXPECT_EQ(GetFileTypeService(), nullptr);
}

TEST_F(Registry, AMissingKeyAnswersFalseAndLeavesTheOutputs) {
  const PWin32RegistryKey missing(pal::HKEY_LOCAL_MACHINE, GString("SOFTWARE\\Nobody"), pal::KEY_READ);
  EXPECT_FALSE(missing.IsOpen());
  // 2 is the Win32 code ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(missing.Status(), 2u);
  uint32_t value = 77;
  EXPECT_FALSE(missing.QueryDword(GString("x"), value));
  EXPECT_EQ(value, 77u);
  uint32_t type = 9, size = 4;
  uint8_t data[4] = {1, 2, 3, 4};
  // Type, data and size are filled with recognisable values first, so a write to type or size on
  // the failing path would show.
  EXPECT_FALSE(missing.QueryValue(GString("x"), &type, data, &size));
  EXPECT_EQ(type, 9u);
  EXPECT_EQ(size, 4u);
  GString out("old");
  EXPECT_FALSE(missing.QueryString(GString("x"), out, 30));
  // Unlike QueryDword and QueryValue, which keep the caller's values, a failed QueryString empties
  // its output.
  EXPECT_TRUE(out.IsEmpty());
  // The classes root is the file types the system knows, never these values.
  ScopedMimeFolder mime(dir, "");
  // On Windows a class written here would show up under the classes root. In this layer the root
  // is answered from the MIME database, which is empty here, so the key stays missing.
  setString(u"Software\\Classes\\.xrq", u"", u"Design");
  const PWin32RegistryKey classes(pal::HKEY_CLASSES_ROOT, GString(".xrq"), pal::KEY_READ);
  EXPECT_FALSE(classes.IsOpen());
  EXPECT_EQ(classes.Status(), 2u);
}

TEST_F(Registry, StringsComeBackWithoutTerminatorAndMustFitTheBuffer) {
  setString(u"SOFTWARE\\Test", u"Name", u"Professional");
  setString(u"SOFTWARE\\Test", u"Bare", u"abc", false);
  setString(u"SOFTWARE\\Test", u"Accented", u"caf\u00e9");
  setDword(u"SOFTWARE\\Test", u"Number", 42);
  const PWin32RegistryKey key(pal::HKEY_LOCAL_MACHINE, GString("SOFTWARE\\Test"), pal::KEY_READ);
  ASSERT_TRUE(key.IsOpen());
  GString out;
  EXPECT_TRUE(key.QueryString(GString("Name"), out, 30));
  EXPECT_EQ(text(out), "Professional");
  EXPECT_EQ(out.UnitCount(), 12);  // no terminator
  EXPECT_TRUE(key.QueryString(GString("Bare"), out, 30));
  EXPECT_EQ(text(out), "abc");
  EXPECT_TRUE(key.QueryString(GString("Accented"), out, 30));
  EXPECT_EQ(text(out), "caf\xC3\xA9");
  // Twelve characters and the terminator: 13 bytes fit, 12 do not.
  EXPECT_TRUE(key.QueryString(GString("Name"), out, 13));
  // In the registry the value takes 26 bytes of UTF-16, yet a limit of 13 was enough, so the limit
  // is not held against the stored size. On failure the text from the successful read before it is
  // cleared.
  EXPECT_FALSE(key.QueryString(GString("Name"), out, 12));
  EXPECT_TRUE(out.IsEmpty());
  // Other values are bytes whose encoding is found from them.
  {
    pal::HKEY k = nullptr;
    ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Test", pal::KEY_ALL_ACCESS, &k), 0);
    const uint8_t plain[] = {'p', 'l', 'a', 'i', 'n', 0, 0};
    ASSERT_EQ(pal::RegSetValueEx(k, u"Binary", pal::REG_BINARY, plain, sizeof plain), 0);
    pal::RegCloseKey(k);
  }
  const PWin32RegistryKey again(pal::HKEY_LOCAL_MACHINE, GString("SOFTWARE\\Test"), pal::KEY_READ);
  EXPECT_TRUE(again.QueryString(GString("Binary"), out, 30));
  EXPECT_EQ(text(out), "plain");
  EXPECT_EQ(out.Encoding(), GEncoding::ASCII());
  // For binary data the stored bytes count, both zeros included: 7 do not fit in 6, although the
  // five letters and one terminator would.
  EXPECT_FALSE(again.QueryString(GString("Binary"), out, 6));
  uint32_t number = 0;
  EXPECT_TRUE(key.QueryDword(GString("Number"), number));
  EXPECT_EQ(number, 42u);
  // A value of another type is refused, and the number read before stays in place.
  EXPECT_FALSE(key.QueryDword(GString("Name"), number));
  EXPECT_EQ(number, 42u);
  EXPECT_FALSE(key.QueryString(GString("Missing"), out, 30));
}

TEST_F(Registry, ProcessorNameAndVersionLinesReadTheRegistryFirst) {
  // The value starts two characters after the colon, past the blank, as in "model name : X". Where
  // no such line exists the result is empty, and the report is expected to be empty too.
  const std::string cpuinfoName = [] {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    return std::string();
  }();
  // Nothing has been written to the test's registry yet, so the name has to come from
  // /proc/cpuinfo. Once ProcessorNameString is set below, it takes precedence.
  EXPECT_EQ(text(ReadProcessorName()), cpuinfoName);
  EXPECT_EQ(ReadProcessorName().Encoding(), GEncoding::Unicode());
  setString(u"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", u"ProcessorNameString", u"Test CPU @ 3.00GHz");
  EXPECT_EQ(text(ReadProcessorName()), "Test CPU @ 3.00GHz");

  PWin32SystemInfo info;
  GString kernel;
  info.GetOperatingSystemInfo(kernel);
  const std::string release = firstLine("/proc/sys/kernel/osrelease");
  const std::string major = release.substr(0, release.find('.'));
  // The text between the first and second dots: for "6.8.0-45" major is "6", the search from
  // position 2 finds the dot at 3, and the length 3 - 1 - 1 gives "8".
  const std::string minor = release.substr(major.size() + 1, release.find('.', major.size() + 1) - major.size() - 1);
  std::string expected = "Windows Major Version:\t" + major + "\nWindows Minor Version:\t" + minor + "\n";
  // A release of 30 or more characters has no line, the same limit that QueryString applies when
  // 29 characters and a terminator fill 30 bytes.
  if (release.size() < 30) expected += "Build number:\t" + release + "\n";
  expected += "Windows Product Name:\t" + firstLine("/proc/sys/kernel/ostype") + "\n\t\n";
  EXPECT_EQ(text(kernel), expected);

  const std::u16string version = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  setString(version, u"CurrentBuildNumber", u"19045");
  setString(version, u"EditionID", u"Professional");
  // At 37 characters this name is too long for the report, so neither expected text below has a
  // product name line.
  setString(version, u"ProductName", u"A product name longer than the buffer");
  // The report is appended to what the string already holds. With values in the version key the
  // kernel's numbers are no longer used, so a missing major version is reported as such.
  GString noMajor("before\n");
  info.GetOperatingSystemInfo(noMajor);
  EXPECT_EQ(text(noMajor),
            "before\nBuild number:\t19045\nWindows Edition ID:\tProfessional\n"
            "Unable to determine Windows version\t\n\t\n");
  setDword(version, u"CurrentMajorVersionNumber", 10);
  // Zero is a valid minor version and must be printed, not taken for a missing value.
  setDword(version, u"CurrentMinorVersionNumber", 0);
  setString(version, u"DisplayVersion", u"22H2");
  GString full;
  info.GetOperatingSystemInfo(full);
  EXPECT_EQ(text(full),
            "Windows Major Version:\t10\nWindows Minor Version:\t0\nBuild number:\t19045\n"
            "Windows Display Version:\t22H2\nWindows Edition ID:\tProfessional\n\t\n");
}

TEST(SystemInfo, ProcessorAndMemoryReportsAgreeWithProc) {
  PWin32SystemInfo info;
  int processors = 0;
  {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("processor", 0) == 0) ++processors;
  }
  EXPECT_EQ(info.GetProcessorCount(), static_cast<uint32_t>(processors));
  // nproc counts the processors this process may run on, which can be fewer than the machine has,
  // so only an upper bound holds.
  EXPECT_LE(std::stoi(commandOutput("nproc")), processors);
  GString report;
  info.GetProcessorInfo(report);
  EXPECT_EQ(text(report), "Processor Name:\t" + text(ReadProcessorName()) + "\nNum Processors:\t" +
                              std::to_string(processors) + "\n\t\n");

  GString memory;
  info.GetMemoryInfo(memory);
  std::istringstream lines(text(memory));
  const char* labels[] = {"Memory Total physical:", "Memory Available physical:", "Memory Total pagefile:",
                          "Memory Available pagefile:", "Memory Total virtual:", "Memory Available virtual:"};
  std::vector<uint64_t> values;
  // The lines must come in exactly this order. stoull stops at the blank before "MB", so only the
  // number is kept.
  for (const char* label : labels) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    ASSERT_EQ(line.substr(0, line.find('\t')), label);
    ASSERT_EQ(line.substr(line.size() - 3), " MB");
    values.push_back(std::stoull(line.substr(line.find('\t') + 1)));
  }
  std::string closing;
  ASSERT_TRUE(std::getline(lines, closing));
  EXPECT_EQ(closing, "\t");
  EXPECT_FALSE(std::getline(lines, closing));
  // Kilobytes become whole megabytes, rounded down: 16384256 kB is 16000.25 MB and gives 16000.
  EXPECT_EQ(values[0], (meminfoKilobytes("MemTotal") * 1024) >> 20);
  // Memory and swap are added before rounding. Two parts of 1536 kB make 3 MB together, but only 2
  // if each were rounded first.
  EXPECT_EQ(values[2], ((meminfoKilobytes("MemTotal") + meminfoKilobytes("SwapTotal")) * 1024) >> 20);
  // Available memory changes between two readings, so it is only compared with the total.
  EXPECT_LE(values[1], values[0]);
  // The report is in megabytes: 2^27 of them are 2^47 bytes.
  EXPECT_EQ(values[4], uint64_t{1} << 27);  // 128 TiB of address space
  EXPECT_LT(values[5], values[4]);

  int32_t available = 0, total = 0;
  info.GetPhysicalMemory(available, total);
  EXPECT_EQ(static_cast<uint64_t>(total), values[0]);
  EXPECT_LE(available, total);
  EXPECT_GT(available, 0);
}

TEST(SystemInfo, FindLibraryReplacesTheExtensionAndSearchesTheFolder) {
  const fs::path dir = testkit::testScratchFolder("zoreza-lib-");
  std::ofstream(dir / "foo.dll") << "x";
  const GPathName folder(GString(dir.string().c_str(), GEncoding::UTF8()));
  PWin32SystemInfo info;
  GPathName found;
  // The given extension is replaced, not added to, so "foo.bar" finds foo.dll.
  info.FindLibrary(found, folder, GString("foo.bar"));
  EXPECT_EQ(text(found.GetPath()), (dir / "foo.dll").string());
  // A library that is not there is no exception: the path found by the previous call is cleared.
  info.FindLibrary(found, folder, GString("absent"));
  EXPECT_TRUE(found.IsEmpty());
  // Zero is kept if nothing is thrown, so a missing exception fails the comparison below. An
  // absolute name and an empty folder are told apart by their codes.
  int32_t code = 0;
  try {
    info.FindLibrary(found, folder, GString("/abs/foo"));
  } catch (const GSimpleException& e) {
    code = e.GetCode();
  }
  EXPECT_EQ(code, 40066);
  code = 0;
  try {
    info.FindLibrary(found, GPathName(), GString("foo"));
  } catch (const GSimpleException& e) {
    code = e.GetCode();
  }
  EXPECT_EQ(code, 40068);
  // Programs here carry no version record.
  GString version("old");
  info.GetFileVersion(version, GPathName(GString(pal::moduleFileName().c_str(), GEncoding::UTF8())));
  EXPECT_TRUE(version.IsEmpty());
  fs::remove_all(dir);
}

TEST(ProcessInfo, TheRunningProcessIsFoundByItsExactName) {
  PWinProcessInfo info;
  const uint32_t self = static_cast<uint32_t>(::getpid());
  EXPECT_EQ(info.GetCurrentProcessId(), self);
  EXPECT_TRUE(info.ProcessExists(self));
  // Far above the largest process id Linux hands out, so no process can have it.
  EXPECT_FALSE(info.ProcessExists(0xFFFFFFF0u));

  const std::string program = fs::path(pal::moduleFileName()).filename().string();
  std::string upper = program;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (bool currentUser : {false, true}) {
    GArray<uint32_t> ids;
    // The invented id shows that the call replaces the array's contents instead of adding to them.
    ids.Append(12345);
    info.GetProcessIds(GString(program.c_str()), ids, currentUser);
    EXPECT_GE(ids.IndexOf(self), 0) << currentUser;
    EXPECT_EQ(ids.IndexOf(12345), -1);
    // Names are compared with their case. The array still holds this process's id from the call
    // before, so its absence also shows that the array was emptied.
    info.GetProcessIds(GString(upper.c_str()), ids, currentUser);
    EXPECT_EQ(ids.IndexOf(self), -1) << currentUser;
    GArray<GString> names;
    info.GetProcessNames(names, currentUser);
    EXPECT_GE(names.IndexOf(GString(program.c_str())), 0) << currentUser;
  }

  // The sleep keeps a child alive while it is looked up; pclose then waits for it to end.
  FILE* child = ::popen("sleep 1", "r");
  ASSERT_NE(child, nullptr);
  const GArray<uint32_t> children = info.GetChildProcessIds(self);
  EXPECT_GE(children.Count(), 1);
  for (uint32_t id : children) EXPECT_TRUE(info.ProcessExists(id));
  ::pclose(child);
}

TEST(Platform, StartsAndEndsAreCountedAndTheStartSetsTheLineEnd) {
  // The counts below are absolute, so the test stops at once if the platform is already started.
  ASSERT_EQ(PlatformInitCount(), 0);
  // Carriage returns off and line feeds on: "a\r\nb" shrinks to the three characters "a\nb". The
  // start further down has to replace this setting.
  SetLineEnding(false, true);
  EXPECT_FALSE(GBuffer::WritesCR());
  GBuffer lfOnly("a\r\nb");
  lfOnly.NormalizeLineEnds();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(lfOnly.Data()), 3), "a\nb");
  EXPECT_EQ(GSystemInfo::Get(), nullptr);
  EXPECT_EQ(GProcessInfo::Get(), nullptr);
  // An end without a start is ignored; the count must not fall below zero, or the next start would
  // not be the first.
  GPlatformTerminate();
  EXPECT_EQ(PlatformInitCount(), 0);
  EXPECT_TRUE(GPlatformInit());
  GBuffer windows("a\nb");
  windows.NormalizeLineEnds();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(windows.Data()), static_cast<size_t>(windows.Length())), "a\r\nb");
  GSystemInfo* system = GSystemInfo::Get();
  GProcessInfo* process = GProcessInfo::Get();
  ASSERT_NE(system, nullptr);
  ASSERT_NE(process, nullptr);
  EXPECT_NE(GPlatformEncodingFactory::Instance(), nullptr);
  // A second start only raises the count and keeps the same service objects, so pointers taken
  // earlier stay usable until the last end.
  EXPECT_TRUE(GPlatformInit());
  EXPECT_EQ(GSystemInfo::Get(), system);
  EXPECT_EQ(GProcessInfo::Get(), process);
  GPlatformTerminate();
  EXPECT_EQ(GSystemInfo::Get(), system);
  EXPECT_EQ(PlatformInitCount(), 1);
  GPlatformTerminate();
  EXPECT_EQ(GSystemInfo::Get(), nullptr);
  EXPECT_EQ(GProcessInfo::Get(), nullptr);
  EXPECT_EQ(PlatformInitCount(), 0);
  // The file layer still works: its default delegate comes back on first use.
  EXPECT_TRUE(GPathName("/").FolderExists());
}

}  // namespace
}  // namespace foundation
