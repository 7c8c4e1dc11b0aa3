// The defaults readers on arbitrary bytes: the first byte picks the text form
// or the XML form, the rest is the file's content, read into a small tree
// with a group, a nested group and a table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "defaults/adf_file.h"
#include "defaults/defaults_tree.h"
#include "defaults/defaults_xml_file.h"

namespace {

using namespace defaults;

struct Tree {
  Tree() {
    options = &root.Add<CDefaultData>(u"Options");
    options->Add<CTextDefault>(u"Title", u"Box");
    options->Add<CFloatDefault>(u"Gutter", 1.0f);
    options->Add<CStringArrayDefault>(u"Recent", std::vector<WText>{});
    options->Add<CDefaultData>(u"Inner").Add<CBooleanDefault>(u"On", true);
    root.Add<CTableDefaults>(u"Styles");
  }
  CTrevalnixUserDefaults root{CTrevalnixUserDefaults::NoCatalogue{}};
  CDefaultData* options;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  Tree tree;
  if (data[0] & 1) {
    registerADFText(u"fuzz.adf", bytes);
    (void)tree.root.LoadFile(u"fuzz.adf");
  } else {
    CDefaultsXMLFile file(u"fuzz.zip", xmlParseBuffer(bytes.data(), bytes.size(), u""));
    if (DOMElement* element = file.FindElement(u"DEFAULTS", tree.root.GetPath()))
      (void)tree.root.ReadXML(file, element);
  }
  return 0;
}
