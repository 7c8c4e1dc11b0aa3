// Packages of one entry: what the writer puts in the archive, read by
// python3's zipfile; the first entry copied out whatever its name; damaged
// entries refused without a temporary file left behind.
#include "defaults/zip_files.h"

#include <cstdlib>

#include "defaults_fixture.h"

namespace defaults_test {
namespace {

// Runs the package writer and the entry extractor with TMPDIR pointing at an empty folder inside
// the scratch folder, so each temporary file they leave there can be counted. SetUp must run
// before either call, and a test must delete the file it was given before it expects a count of
// zero. Python serves as the independent second side: it inspects the archive the writer made and
// makes the archives the extractor reads.
class PackageEntries : public ScratchTest {
 protected:
  void SetUp() override {
    // The base goes first because dir belongs to it and is used on the next line.
    ScratchTest::SetUp();
    fs::create_directories(dir / "tmp");
    // The value is copied into a string before setenv replaces it, and a null result is kept apart
    // because a string can't be built from null.
    const char* old = std::getenv("TMPDIR");
    oldTemp = old ? old : "";
    // Remembers whether the variable existed, since an empty oldTemp could mean unset or set to
    // nothing.
    hadTemp = old != nullptr;
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  }
  void TearDown() override {
    if (hadTemp)
      ::setenv("TMPDIR", oldTemp.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    ScratchTest::TearDown();
  }
  // Counts the direct entries of the folder; a default-built directory_iterator is the end mark.
  long tempFiles() const { return std::distance(fs::directory_iterator(dir / "tmp"), fs::directory_iterator()); }
  std::string oldTemp;
  bool hadTemp = false;
};

TEST_F(PackageEntries, AOneEntryPackageHoldsTheSourceWithItsFixedProperties) {
  std::string source;
  for (int i = 0; i < 3000; ++i) source += "<DVALUE Name=\"K" + std::to_string(i) + "\"/>\n";
  writeFile("defaults.xml", source);
  // The literal is split because a hex escape takes every hex digit after it, and the f and a of
  // faults would become part of \xa9.
  const std::string package = defaults::makeSingleEntryPackage("d\xc3\xa9" "faults.xml", (dir / "defaults.xml").string());
  ASSERT_FALSE(package.empty());
  EXPECT_EQ(fs::path(package).extension(), ".zip");
  // The package is itself the temporary file, so it is copied for Python and then removed to let
  // the count below reach zero.
  fs::copy_file(package, dir / "made.zip");
  fs::remove(package);
  // Method 8 is deflate, and flag value 2048 alone marks the name as UTF-8. System and version are
  // compared as one word: 10 * 256 + 45 = 2605. Times may differ by two seconds because ZIP stores
  // them in steps of two.
  runPython(R"(
import time
with zipfile.ZipFile(os.path.join(folder, 'made.zip')) as z:
    infos = z.infolist()
    assert [i.filename for i in infos] == ['d\u00e9faults.xml'], infos
    i = infos[0]
    assert i.compress_type == 8 and i.flag_bits == 2048, (i.compress_type, i.flag_bits)
    assert (i.create_system << 8 | i.create_version) == 2605, (i.create_system, i.create_version)
    assert i.extra == b'' and i.comment == b'' and z.comment == b''
    assert i.external_attr == 0x20, i.external_attr
    assert z.read(i) == open(os.path.join(folder, 'defaults.xml'), 'rb').read()
    written = time.mktime(i.date_time + (0, 0, -1))
    assert abs(written - os.path.getmtime(os.path.join(folder, 'defaults.xml'))) <= 2, i.date_time
)");
  EXPECT_EQ(tempFiles(), 0);
  EXPECT_EQ(defaults::makeSingleEntryPackage("x.xml", (dir / "missing.xml").string()), "")
      << "a source that cannot be read gives no package";
  EXPECT_EQ(tempFiles(), 0);
}

TEST_F(PackageEntries, TheFirstEntryIsCopiedOutAndDamagedEntriesLeaveNothing) {
  // For crc.zip the same checksum byte is flipped in the local header and in the central
  // directory. The two records still agree with each other, so only checking the unpacked data can
  // reveal the damage.
  runPython(R"(
with zipfile.ZipFile(os.path.join(folder, 'two.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('../first.bin', b'first entry')
    z.writestr('defaults.xml', b'<DEFAULTS/>')
with zipfile.ZipFile(os.path.join(folder, 'crc.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('d.xml', b'<DEFAULTS>' + b'x' * 5000 + b'</DEFAULTS>')
data = bytearray(open(os.path.join(folder, 'crc.zip'), 'rb').read())
for signature, offset in ((b'PK\x03\x04', 14), (b'PK\x01\x02', 16)):
    data[data.find(signature) + offset] ^= 0xFF
open(os.path.join(folder, 'crc.zip'), 'wb').write(bytes(data))
with zipfile.ZipFile(os.path.join(folder, 'none.zip'), 'w') as z:
    pass
)");
  const std::string first = defaults::extractPackageEntry((dir / "two.zip").string(), ".xml");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(fs::path(first).parent_path(), dir / "tmp");
  // rfind with position 0 tests for a prefix only.
  EXPECT_EQ(fs::path(first).filename().string().rfind("TMP", 0), 0u);
  EXPECT_EQ(fs::path(first).extension(), ".xml");
  EXPECT_EQ(testkit::readWholeFile(first), "first entry");
  EXPECT_EQ((fs::status(first).permissions() & (fs::perms::group_all | fs::perms::others_all)), fs::perms::none);
  fs::remove(first);
  // Joined to the temporary folder, the entry name ../first.bin would land exactly here.
  EXPECT_FALSE(fs::exists(dir / "first.bin"));
  // The three cases are a wrong checksum, an archive without entries and a file that doesn't
  // exist; each gives an empty path.
  for (const char* name : {"crc.zip", "none.zip", "missing.zip"}) {
    EXPECT_EQ(defaults::extractPackageEntry((dir / name).string(), ".xml"), "") << name;
    EXPECT_EQ(tempFiles(), 0) << name;
  }
}

}  // namespace
}  // namespace defaults_test
