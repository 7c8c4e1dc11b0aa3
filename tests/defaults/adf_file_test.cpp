// The text form's file object: buffers sized to the file, lines and sections
// of files of awkward shapes compared with a separate reader written in
// python3, seeking, skipping, writing and the registry of contents.
#include "defaults/adf_file.h"

#include <nlohmann/json.hpp>

#include "defaults_fixture.h"

namespace defaults_test {
namespace {

using defaults::ADFSectionNode;
using defaults::CDefaultsADFFile;
using defaults::openDefaultsADFFile;

class AdfFile : public ScratchTest {
 protected:
  // Every line of a file as the object reads it from the start.
  std::vector<std::string> linesOf(const std::string& name) {
    CDefaultsADFFile file;
    WText reason;
    EXPECT_TRUE(openDefaultsADFFile(file, path(name), false, reason)) << U(reason);
    std::vector<std::string> lines;
    WText line;
    while (file.ReadLine(line)) lines.push_back(U(line));
    return lines;
  }
};

nlohmann::json sectionTree(const ADFSectionNode& node) {
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : node.children) children.push_back({U(child->name), sectionTree(*child)});
  return children;
}

TEST(AdfBuffers, ReadBuffersAreSizedToTheFile) {
  // By hand: pages = ceil(n / 4096), slack = pages * 4096 - n.
  const std::pair<std::uint64_t, std::uint32_t> cases[] = {
      {0, 4096},    {1, 2},       {4095, 4096}, {4096, 4096},  {4097, 2048},  {6144, 4096},
      {6143, 2048}, {6145, 4096}, {8193, 2048}, {32769, 2048}, {36865, 4096}, {40961, 4096},
      {40960, 4096},
  };
  for (const auto& [n, size] : cases) EXPECT_EQ(defaults::adfReadBufferSize(n), size) << n;
}

TEST_F(AdfFile, FilesOfEveryShapeReadAsASeparateReaderReadsThem) {
  // 4096 bytes exactly without a final line feed; carriage returns; an empty
  // file; sections three levels deep; a last line without a line feed; a
  // file one byte over a buffer.
  std::string exact = "DEFAULTS\nDefaults\n\nOptions\n";
  exact += "Title=" + std::string(4096 - exact.size() - 6 - 2, 'x') + "\n_";
  ASSERT_EQ(exact.size(), 4096u);
  const std::pair<std::string, std::string> files[] = {
      {"exact.adf", exact},
      {"crlf.adf", "DEFAULTS\r\nDefaults\r\n\r\nOptions\r\nTitle=a\r\rb\r\n\r\n_\r\n_\r\n"},
      {"empty.adf", ""},
      {"deep.adf", "DEFAULTS\nA\nk=1\n\nB\n\nC\nv=2\n\n_\n_\nD\n\n_\n_\nE\n\n_\n"},
      {"open.adf", "PARAMETERS\n#Set\nx=\xe9\n\n_"},
      {"over.adf", "DEFAULTS\nA\n\n" + std::string(4094, 'y') + "\n"},
  };
  for (const auto& [name, bytes] : files) writeFile(name, bytes);
  runPython(R"(
def lines(data):
    parts = data.decode('cp1252').split('\n')
    if parts and parts[-1] == '':
        parts.pop()
    return [p.replace('\r', '') for p in parts]
def sections(ls):
    root = []
    if not ls or ls[0] not in ('DEFAULTS', 'PARAMETERS'):
        return root
    current, stack, values = root, [], False
    for line in ls[1:]:
        if line == '':
            values = False
        elif line == '_':
            if stack:
                current = stack.pop()
            values = False
        elif not values:
            node = []
            current.append([line, node])
            stack.append(current)
            current, values = node, True
    return root
out = {}
for name in os.listdir(folder):
    if name.endswith('.adf'):
        data = open(os.path.join(folder, name), 'rb').read()
        out[name] = {'lines': lines(data), 'sections': sections(lines(data)), 'size': len(data)}
json.dump(out, open(os.path.join(folder, 'expected.json'), 'w'))
)");
  const auto expected = nlohmann::json::parse(readFile("expected.json"));
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    EXPECT_EQ(nlohmann::json(linesOf(name)), expected[name]["lines"]);
    CDefaultsADFFile file;
    WText reason;
    ASSERT_TRUE(openDefaultsADFFile(file, path(name), false, reason));
    EXPECT_EQ(sectionTree(file.cache()->root), expected[name]["sections"]);
    EXPECT_EQ(file.cache()->length, expected[name]["size"].get<std::uint64_t>());
  }
  CDefaultsADFFile exactFile;
  WText reason;
  ASSERT_TRUE(openDefaultsADFFile(exactFile, path("exact.adf"), false, reason));
  ASSERT_EQ(exactFile.cache()->buffers.size(), 2u) << "one full buffer and an empty one";
  EXPECT_EQ(exactFile.cache()->bufferSize, 4096u);
}

TEST_F(AdfFile, SeekingPassesOverMissingNamesAndSkippingStopsAtTheSectionEnd) {
  writeFile("seek.adf",
            "DEFAULTS\nFirst\n\nThird\nwhere=child\n\n_\nSecond\n\nThird\nwhere=grandchild\n\n_\n_\n_\n"
            "Other\nv=1\n\nInner\n\nDeep\n\n_\n_\n_\nLast\nv=2\n\n_\n");
  CDefaultsADFFile file;
  WText reason, line;
  ASSERT_TRUE(openDefaultsADFFile(file, path("seek.adf"), false, reason));
  // The middle name is missing below "First": "Third" is sought among the
  // same children and found there.
  ASSERT_TRUE(file.SeekSection(u"first\\Missing\\THIRD"));
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, u"where=child");
  ASSERT_TRUE(file.SeekSection(u"First\\Second\\Third"));
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, u"where=grandchild");
  EXPECT_FALSE(file.SeekSection(u"First\\Nowhere")) << "the answer is that of the last name";
  EXPECT_FALSE(file.SeekSection(u"Absent"));
  ASSERT_TRUE(file.SeekSection(u"Other"));
  ASSERT_TRUE(file.SkipSection());
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, u"Last");
}

TEST_F(AdfFile, TextReachesTheDiskOnlyAtCloseAndIsReadFromMemoryAfterPublishing) {
  writeFile("saved.adf", "DEFAULTS\nOld\n\n_\n");
  EXPECT_EQ(linesOf("saved.adf").size(), 4u);
  CDefaultsADFFile writer;
  WText reason;
  ASSERT_TRUE(openDefaultsADFFile(writer, path("saved.adf"), true, reason));
  // More than one 2048-byte buffer of text, in pieces.
  writer.WriteText(u"DEFAULTS\n");
  for (int i = 0; i < 300; ++i) writer.WriteText(u"Key" + W(std::to_string(i)) + u"=value\n");
  EXPECT_EQ(readFile("saved.adf"), "DEFAULTS\nOld\n\n_\n") << "nothing written before Close";
  ASSERT_TRUE(writer.Close(reason)) << U(reason);
  const std::string onDisk = readFile("saved.adf");
  EXPECT_EQ(onDisk.rfind("DEFAULTS\nKey0=value\nKey1=value\n", 0), 0u);
  EXPECT_GT(onDisk.size(), 2048u) << "more than one buffer";
  EXPECT_EQ(onDisk.substr(onDisk.size() - 13), "Key299=value\n");
  EXPECT_EQ(linesOf("saved.adf").size(), 4u) << "the registered content is still the old one";
  writer.PublishAs(path("SAVED.ADF"));
  EXPECT_EQ(linesOf("saved.adf").size(), 301u);
  writeFile("saved.adf", "DEFAULTS\n");
  EXPECT_EQ(linesOf("saved.adf").size(), 301u) << "read from memory, not from disk";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(AdfFile, AWriterDroppedBeforeCloseLeavesTheTargetAndAMissingFolderIsRefused) {
  writeFile("kept.adf", "DEFAULTS\n");
  {
    CDefaultsADFFile writer;
    WText reason;
    ASSERT_TRUE(openDefaultsADFFile(writer, path("kept.adf"), true, reason));
    writer.WriteText(u"PARAMETERS\n");
  }
  EXPECT_EQ(readFile("kept.adf"), "DEFAULTS\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  CDefaultsADFFile writer;
  WText reason;
  EXPECT_FALSE(openDefaultsADFFile(writer, path("no/such/folder/x.adf"), true, reason));
  EXPECT_FALSE(reason.empty());
  CDefaultsADFFile reader;
  EXPECT_FALSE(openDefaultsADFFile(reader, path("missing.adf"), false, reason));
  WText line;
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_EQ(reader.GetName(), u"");
}

}  // namespace
}  // namespace defaults_test

namespace defaults_test {
namespace {

TEST_F(AdfFile, ValueLinesByType) {
  defaults::CDefaultData group(nullptr, u"Group");
  group.inUse = true;
  group.Add<defaults::CBooleanDefault>(u"On", true);
  group.Add<defaults::CFloatDefault>(u"F", 9.525f);
  group.Add<defaults::CIntegerDefault>(u"I", -1);
  group.Add<defaults::CStringArrayDefault>(u"L", std::vector<WText>{u"a", u"b"});
  group.Add<defaults::CStringArrayDefault>(u"E", std::vector<WText>{});
  group.Add<defaults::CFileDefault>(u"P", u"x").valueText = u"sets\\Press.zip";
  group.Add<defaults::CTextDefault>(u"T", u"k=v");
  auto& inner = group.Add<defaults::CDefaultData>(u"Unused");
  inner.Add<defaults::CTextDefault>(u"X", u"y");
  CDefaultsADFFile writer;
  WText reason;
  ASSERT_TRUE(openDefaultsADFFile(writer, path("values.adf"), true, reason));
  writer.WriteText(u"DEFAULTS\n");
  ASSERT_TRUE(group.WriteADF(writer));
  ASSERT_TRUE(writer.Close(reason));
  EXPECT_EQ(readFile("values.adf"),
            "DEFAULTS\nGroup\nOn=1\nF=41186666\nI=ffffffff\nL=a;b;\nE=\nP=sets\\Press.adf\nT=k=v\n\n_\n")
      << "a container not in use writes nothing, not even its header";
}

}  // namespace
}  // namespace defaults_test
