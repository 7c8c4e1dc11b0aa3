// File kinds of whole files written at test time: a PDF, PostScript (through
// groff when the system has it), an encapsulated PostScript with a blank
// lead-in, ASCII DXF with and without a comment pair, a plotter file and
// foreign 3D names.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/file_kind.h"
#include "files_fixture.h"
#include "platform/status_codes.h"

namespace {
namespace file_kind_test {

using namespace engine;
using filestest::FilesTest;

// Converts each char to an unsigned byte, so the bytes above 127 in the PDF keep their values.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A one-page PDF with a correct cross-reference table.
std::string minimalPdf() {
  // The order matters: an object's number is its index plus one, and the references such as "2 0
  // R" rely on it.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
  };
  // The second line is a comment of four bytes above 127, the usual mark of a PDF with binary
  // content.
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is added, so it points at the object's number. The first is 15: 9
    // bytes of version line and 6 of comment line.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // Four entries, 0 to 3. Entry 0 is the head of the free list and belongs to no object.
  pdf += "xref\n0 4\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    // An entry must be exactly 20 bytes, as in "0000000015 00000 n " and its line feed; with the
    // closing zero it needs 21 of these 24.
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// An ASCII DXF drawing of one line, CR LF line ends as most writers use.
std::string minimalDxf(bool withComment) {
  // Group code 999 is a DXF comment, so the file then starts with a pair other than the usual "0,
  // SECTION".
  std::string dxf = withComment ? "999\r\nwritten by the file-kind test\r\n" : "";
  // Group codes and values alternate, so strings must be added or removed in pairs. Codes 10 and
  // 20 hold the line's start, 11 and 21 its end at 10, 5.
  const char* body[] = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  0", "ENDSEC",
                        "  0", "SECTION", "  2", "ENTITIES", "  0", "LINE",    "  8", "0",      " 10", "0.0",
                        " 20", "0.0",     " 11", "10.0",     " 21", "5.0",      "  0", "ENDSEC", "  0", "EOF"};
  for (const char* line : body) dxf += std::string(line) + "\r\n";
  return dxf;
}

// groff's PostScript of a short text, or "" when groff is not installed.
std::string groffPostScript(const std::string& folder) {
  if (std::system("command -v groff >/dev/null 2>&1") != 0) return "";
  const std::string out = folder + "/groff.ps";
  // The status of a pipeline is that of its last command, so a groff that fails also gives "".
  const std::string command = "printf 'A carton.\\n' | groff -Tps > '" + out + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 ? out : "";
}

TEST_F(FilesTest, FileKindOfWholeFiles) {
  struct Case {
    const char* name;
    std::string content;
    bool dwgReader;
    int kind;
  };
  const std::string hpgl = "IN;SP1;PU0,0;PD100,0,100,100,0,100,0,0;PU;SP0;";
  std::string longText(1000, 'x');
  // late.ps has its mark on the second line, at offset 1001, and still counts as PostScript. The
  // two noted files have the same bytes: dwgReader alone turns kind 4 into 14.
  const Case cases[] = {
      {"drawing.pdf", minimalPdf(), false, 13},
      {"figure.eps", "   %!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\n", false, 3},
      {"late.ps", longText + "\n%!PS\n", false, 3},
      {"line.dxf", minimalDxf(false), false, 4},
      {"noted.dxf", minimalDxf(true), false, 4},
      {"noted-dwg.dxf", minimalDxf(true), true, 14},
      {"plot.plt", hpgl, false, 7},
      {"notes.txt", "A carton with a tuck flap.\n", false, 0},
  };
  for (const Case& c : cases) {
    const std::string file = writeFile(c.name, bytesOf(c.content));
    EXPECT_EQ(detectFileKindOfFile(*fl, file, c.dwgReader), c.kind) << c.name;
    EXPECT_TRUE(fl->status.isBlank()) << c.name;  // the short read is not an error
  }
}

TEST_F(FilesTest, FileKindOfPostScriptFromGroff) {
  const std::string file = groffPostScript(dir.string());
  if (file.empty()) GTEST_SKIP() << "groff is not installed";
  EXPECT_EQ(detectFileKindOfFile(*fl, file), 3);
}

TEST_F(FilesTest, FileKindOfMissingFileIsUnknown) {
  EXPECT_EQ(detectFileKindOfFile(*fl, path("absent.pdf")), 0);
  // Kind 0 is also the answer for plain text, so the status is what tells a missing file from an
  // unknown one.
  EXPECT_FALSE(fl->status.isBlank());
}

TEST(Foreign3DFileKind, ExtensionsAndNumberedVersions) {
  // Case does not matter, and a number after the extension is skipped: BOX.ASM.12 is judged by
  // ASM. In box.asm.v2 the last part is no number, so the kind is 0, as for .sat, which has
  // nothing before its dot.
  const struct {
    const char* name;
    int kind;
  } cases[] = {
      {"scene.wrl", 31},     {"mesh.MSH", 32},      {"body.SAT", 39},       {"body.asab", 39},
      {"box.Step", 40},      {"box.igs", 41},       {"m.session", 42},      {"lid.catpart", 43},
      {"lid.CATProduct", 43}, {"part.prt", 44},     {"BOX.ASM.12", 44},     {"lid.prt.3", 44},
      {"part.PRT.7", 44},    {"a.sldasm", 46},      {"a.dae", 59},          {"a.zae", 60},
      {"a.eoc", 61},         {"a.xcgm", 63},        {"a.xmt_bin", 64},      {"a.iam", 65},
      {"a.STL", 67},         {"a.jt", 68},          {"a.glb", 79},          {"notes.txt", 0},
      {".sat", 0},           {"noextension", 0},    {"box.asm.v2", 0},      {"\xc3\xa9tui.stl", 67},
  };
  for (const auto& c : cases) EXPECT_EQ(foreign3DFileKind(c.name), c.kind) << c.name;
  EXPECT_EQ(foreign3DFileKind(nullptr), 0);
}

}  // namespace file_kind_test
}  // namespace
