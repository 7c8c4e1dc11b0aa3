// The text, XML and JSON forms of the defaults, node by node: writing a
// container's section or element and its values, and reading them back.
#include "defaults/defaults_formats.h"

#include <xercesc/dom/DOMElement.hpp>

#include <filesystem>

#include "defaults/adf_file.h"
#include "defaults/defaults_services.h"
#include "defaults/defaults_xml_file.h"
#include "defaults/zip_files.h"
#include "platform/strings.h"

namespace defaults {

namespace {

// In the text form a name is a line of its own: an empty one would read as the end of the values,
// "_" as the end of the section, and a line break would split it in two.
bool storableName(const WText& name) {
  return !name.empty() && name != u"_" && name.find_first_of(u"\r\n") == WText::npos;
}

// Returns false in every case, so that a writer can record the message and give up in one
// statement.
bool refuse(CDefault& node, const WText& key) {
  setDefaultsErrorMessage(u"The setting \"" + key + u"\" of \"" + node.GetPath() +
                          u"\" cannot be stored: its text holds a line break or a list separator.");
  return false;
}

bool refuseName(CDefault& node) {
  setDefaultsErrorMessage(u"The defaults node \"" + node.GetPath() +
                          u"\" cannot be stored in a text file: its name is empty, \"_\" or holds a line break.");
  return false;
}

// Holds on to an element the tree has no place for, as text, so that appendKeptElements can put it
// back on the next save.
void keepElement(CDefaultContainer& container, const DOMElement* element) {
  WText text;
  if (xmlWriteToString(element, text)) container.preservedElements.push_back(text);
}

bool isContainerElement(const WText& name) {
  return name == u"DFOLDER" || name == u"DTABLE" || name == u"DTABLEITEM";
}

void appendKeptElements(CDefaultContainer& container, CDefaultsXMLSaveFile& file, DOMElement* element) {
  for (const WText& text : container.preservedElements) {
    XmlDocument kept = xmlParseWString(text);
    DOMElement* root = kept ? kept->get()->getDocumentElement() : nullptr;
    // A DOM node belongs to the document that created it, so the parsed copy is imported, with its
    // whole subtree, before it is appended. Text that no longer parses is passed over.
    if (root) element->appendChild(file.GetDocument()->get()->importNode(root, true));
  }
}

// Being a child of a parameter set entry is not enough: the container must be the very object its
// content pointer holds.
bool isParameterSetContent(CDefaultContainer& container) {
  return container.parent && dynamic_cast<CParameterSetTableData*>(container.parent) &&
         static_cast<CParameterSetTableData*>(container.parent)->content.get() == &container;
}

std::int32_t writeText(CDefaultContainer& container, const WText& path, const WText& rootName) {
  CDefaultsADFFile writer;
  WText reason;
  if (!openDefaultsADFFile(writer, path, true, reason)) {
    setDefaultsErrorText(kStrCannotOpenFile, path);
    return kLoadNotDone;
  }
  writer.WriteText(rootName + u"\n");
  // A refused value leaves the file unwritten (the writer is dropped).
  if (!container.WriteADF(writer)) return kLoadNotDone;
  if (!writer.Close(reason)) return kLoadNotDone;
  // Publishing under the target path comes last, after all sections were accepted and Close
  // succeeded.
  writer.PublishAs(path);
  return kLoadDone;
}

// Builds the document in memory, saves it to a temporary XML file, packs that into a temporary
// package and moves the package over the target. The target is replaced only once a complete
// package exists.
std::int32_t writePackage(CDefaultContainer& container, const WText& path, const WText& rootName, std::int32_t mode) {
  CDefaultsXMLSaveFile file;
  if (!file.Create(path)) return kLoadNotDone;
  DOMElement* root = xmlAppendElement(file.GetDocument(), file.GetDocument()->get(), rootName);
  if (!root) return kLoadNotDone;
  if (rootName == u"DEFAULTS" && container.IsVersionedRoot()) {
    WText saved;
    container.GetSavedVersion(saved);
    xmlSetAttribute(root, u"LastSavedVersion", kReleaseVersion);
    // Keeps the higher of the stored version and this release, so saving with an older release
    // does not lower the mark.
    xmlSetAttribute(root, u"HighestSavedVersion", pickHigherVersion(saved, kReleaseVersion));
  }
  if (!container.WriteXMLElement(file, root, mode)) return kLoadNotDone;
  const std::string xmlTemp = makeTempFileName(".xml");
  if (xmlTemp.empty()) return kLoadNotDone;
  std::string zipTemp;
  // The entry inside the package is named after the target: "Main.zip" holds "Main.xml". If saving
  // fails, zipTemp stays empty and the check below ends the write.
  if (file.Save(xmlTemp))
    zipTemp = makeSingleEntryPackage(platform::wstringToUtf8(withoutExtension(nameAfterSeparator(path))) + ".xml", xmlTemp);
  removeFile(xmlTemp);
  if (zipTemp.empty() || !moveFileReplacing(zipTemp, nativeDefaultsPath(path))) {
    removeFile(zipTemp);
    return kLoadNotDone;
  }
  // Comes last because it takes the document away from file, and the cache should hold only what
  // has reached the target.
  cacheXMLFile(file.TakeDocument());
  return kLoadDone;
}

}  // namespace

// ---- values ----------------------------------------------------------------------

WText CFileDefault::GetValueText(const WText& writtenFile) const {
  // With a target file the extension is matched to that file; JSON passes an empty name and gets
  // the stored text unchanged.
  return writtenFile.empty() ? valueText : MatchDefaultsFileExtension(writtenFile, valueText);
}

bool CCADDefault::WriteADF(CDefaultsADFFile& writer) {
  // The text form has the stricter test, as a value must fit on one key=value line; the XML form
  // asks CanStoreValue alone.
  if (!CanStoreInText() || !CanStoreValue()) return refuse(*this, fileKey);
  writer.WriteText(fileKey + u"=" + GetValueText(writer.path()) + u"\n");
  return true;
}

bool CCADDefault::WriteXML(CDefaultsXMLSaveFile& file, DOMElement* parentElement) {
  if (!CanStoreValue()) return refuse(*this, fileKey);
  DOMElement* element = xmlAppendElement(file.GetDocument(), parentElement, u"DVALUE");
  return xmlSetAttribute(element, u"Name", fileKey) &&
         xmlSetAttribute(element, u"Value", GetValueText(file.GetName()));
}

void CCADDefault::WriteJSON(Json& object) const {
  object[platform::wstringToUtf8(fileKey)] = platform::wstringToUtf8(GetValueText({}));
}

// ---- the text form ---------------------------------------------------------------

void CDefaultContainer::RunCompletion() {
  // Table entries are tested first and use their own pair of methods; an entry that needs no
  // completion does not fall through to the second branch.
  if (auto* entry = dynamic_cast<CTableData*>(this)) {
    if (entry->ItemNeedsCompletion()) entry->CompleteItemValues();
  } else if (dynamic_cast<CDefaultData*>(this) != nullptr && NeedsCompletion()) {
    CompleteValues();
  }
}

void CDefaultContainer::MarkRead() {
  inUse = true;
  loaded = true;
  SyncInUseFlags();
}

// Reads one section whose header line the caller has already consumed: key=value lines up to a
// blank line, then child sections up to "_". False means the input ended before the section was
// closed.
bool CDefaultContainer::ReadADF(CDefaultsADFFile& reader) {
  OnBeforeRead();
  WText line;
  for (;;) {
    if (!reader.ReadLine(line)) return false;
    if (line.empty()) break;
    if (line == u"_") {  // a section without its blank line
      MarkRead();
      return true;
    }
    // Splits at the first equals sign, so "A=b=c" gives key "A" and value "b=c". A line without
    // one serves as both key and value.
    const std::size_t cut = line.find(u'=');
    const WText key = cut == WText::npos ? line : line.substr(0, cut);
    // A key this node does not know is dropped here, whereas the XML reader keeps such values for
    // the next save.
    if (CCADDefault* value = findValueByKey(*this, key)) {
      value->originKind = originKind;
      value->SetValueText(cut == WText::npos ? line : line.substr(cut + 1));
    }
  }
  // Runs once the node's own values are in and before its child sections are read.
  RunCompletion();
  return ReadADFBody(reader);
}

bool CDefaultContainer::ReadADFBody(CDefaultsADFFile& reader) {
  WText line;
  while (reader.ReadLine(line)) {
    if (line.empty()) continue;
    if (line == u"_") {
      MarkRead();
      return true;
    }
    // The # in front of an item's header is not part of its name, so it is removed before the
    // lookup.
    const WText name = line.front() == u'#' ? line.substr(1) : line;
    auto* child = dynamic_cast<CDefaultContainer*>(FindChild(name, kOriginSharedThenUser));
    if (child) {
      child->originKind = originKind;
      if (!child->ReadADF(reader)) return false;
    } else if (!reader.SkipSection()) {
      return false;
    }
  }
  // The input ended without the closing "_", so the node is not marked as read and the failure
  // passes up through the enclosing sections.
  return false;
}

// A table has no values of its own, so the blank line after its header is simply skipped. Its
// children are created from the headers found: "#Box" adds an item "Box", "Box" a sub-table.
bool CTableDefaults::ReadADF(CDefaultsADFFile& reader) {
  OnBeforeRead();
  WText line;
  while (reader.ReadLine(line)) {
    if (line.empty()) continue;
    if (line == u"_") {
      MarkRead();
      return true;
    }
    CDefaultContainer* child = line.front() == u'#' ? AddItem(line.substr(1)) : AddSubTable(line);
    if (!child) {
      // A section that gets no node must still be consumed, or its lines would be taken for
      // headers of this table.
      if (!reader.SkipSection()) return false;
      continue;
    }
    // Set before the child is read, because ReadADF hands this origin on to the values and child
    // sections it fills.
    child->originKind = originKind;
    if (!child->ReadADF(reader)) return false;
  }
  return false;
}

bool CDefaultContainer::WriteADFValues(CDefaultsADFFile& writer) {
  for (auto& child : children)
    if (auto* value = dynamic_cast<CCADDefault*>(child.get()))
      if (!value->WriteADF(writer)) return false;
  return true;
}

bool CDefaultContainer::WriteADFChildren(CDefaultsADFFile& writer) {
  for (auto& child : children)
    if (auto* container = dynamic_cast<CDefaultContainer*>(child.get()))
      if (!container->WriteADF(writer)) return false;
  return true;
}

bool CDefaultContainer::WriteADF(CDefaultsADFFile& writer) {
  // An unused node is left out together with everything below it, which counts as success.
  if (!inUse) return true;
  if (!storableName(GetName())) return refuseName(*this);
  writer.WriteText(ADFHeader() + u"\n");
  if (!WriteADFValues(writer)) return false;
  // Written even when there are no values: the reader takes lines for values until it meets a
  // blank one, and would otherwise swallow the first child's header.
  writer.WriteText(u"\n");
  if (!WriteADFChildren(writer)) return false;
  writer.WriteText(u"_\n");
  return true;
}

// ---- the XML form ----------------------------------------------------------------

bool CDefaultContainer::ReadXMLValues(CDefaultsXMLFile&, const DOMElement* element) {
  // Elements that are not DVALUE, or that lack Name or Value, are passed over here; ReadXML deals
  // with the containers in a second pass.
  for (DOMElement* child = xmlFirstChildElement(element); child; child = xmlNextSiblingElement(child)) {
    WText name, text;
    if (xmlNodeName(child) != u"DVALUE" || !xmlGetAttribute(child, u"Name", name) ||
        !xmlGetAttribute(child, u"Value", text))
      continue;
    if (CCADDefault* value = findValueByKey(*this, name)) {
      value->originKind = originKind;
      value->SetValueText(text);
    } else {
      // An unknown value is kept as an element and written back on the next save.
      keepElement(*this, child);
    }
  }
  return true;
}

bool CDefaultContainer::ReadXML(CDefaultsXMLFile& file, const DOMElement* element) {
  OnBeforeRead();
  // Values come first and are completed before any child container is read, the same order as in
  // the text form, wherever the elements stand in the file.
  ReadXMLValues(file, element);
  RunCompletion();
  for (DOMElement* child = xmlFirstChildElement(element); child; child = xmlNextSiblingElement(child)) {
    const WText kind = xmlNodeName(child);
    WText name;
    if (kind == u"DVIS") {
      keepElement(*this, child);
    } else if (isContainerElement(kind) && xmlGetAttribute(child, u"Name", name)) {
      auto* node = dynamic_cast<CDefaultContainer*>(FindChild(name, kOriginSharedThenUser));
      if (!node) {
        // A container with no matching child is kept whole, including everything nested in it.
        keepElement(*this, child);
        continue;
      }
      node->originKind = originKind;
      if (!node->ReadXML(file, child)) return false;
    }
  }
  MarkRead();
  return true;
}

bool CTableDefaults::ReadXML(CDefaultsXMLFile& file, const DOMElement* element) {
  OnBeforeRead();
  for (DOMElement* child = xmlFirstChildElement(element); child; child = xmlNextSiblingElement(child)) {
    const WText kind = xmlNodeName(child);
    WText name;
    if (kind == u"DVIS") {
      keepElement(*this, child);
    } else if ((kind == u"DTABLEITEM" || kind == u"DTABLE") && xmlGetAttribute(child, u"Name", name)) {
      // The element's kind decides what is created, as the # does in the text form. Where no node
      // results, the element is kept instead.
      CDefaultContainer* node = kind == u"DTABLEITEM" ? AddItem(name) : AddSubTable(name);
      if (!node) {
        keepElement(*this, child);
        continue;
      }
      node->originKind = originKind;
      node->ReadXML(file, child);
    }
  }
  MarkRead();
  return true;
}

// Writes the values, then the child containers, then the kept elements. Kept values thus move
// behind the containers, which does no harm because the reader picks elements by kind and name.
bool CDefaultContainer::WriteXMLElement(CDefaultsXMLSaveFile& file, DOMElement* parentElement, std::int32_t kind) {
  if (!inUse) return true;
  DOMElement* element = xmlAppendElement(file.GetDocument(), parentElement, XMLElementName());
  if (!xmlSetAttribute(element, u"Name", GetName())) return false;
  for (auto& child : children)
    if (auto* value = dynamic_cast<CCADDefault*>(child.get()))
      if (!value->WriteXML(file, element)) return false;
  for (auto& child : children)
    if (auto* container = dynamic_cast<CDefaultContainer*>(child.get()))
      if (!container->WriteXMLElement(file, element, kind)) return false;
  appendKeptElements(*this, file, element);
  return true;
}

bool CTableDefaults::WriteXMLElement(CDefaultsXMLSaveFile& file, DOMElement* parentElement, std::int32_t kind) {
  if (!inUse) return true;
  DOMElement* element = xmlAppendElement(file.GetDocument(), parentElement, XMLElementName());
  if (!xmlSetAttribute(element, u"Name", GetName())) return false;
  // Only containers are written, matching ReadXML of a table, which looks for no values.
  for (auto& child : children)
    if (auto* container = dynamic_cast<CDefaultContainer*>(child.get()))
      if (!container->WriteXMLElement(file, element, kind)) return false;
  appendKeptElements(*this, file, element);
  return true;
}

// ---- whole files and JSON -----------------------------------------------------------

namespace {
// One mode shared by the whole process, set for the length of a writeDefaultsFile call and read
// through defaultsWriteMode by code that is not handed the mode.
std::int32_t& currentWriteMode() {
  static std::int32_t mode = 0;
  return mode;
}
}  // namespace

std::int32_t defaultsWriteMode() { return currentWriteMode(); }

std::int32_t writeDefaultsFile(CDefaultContainer& container, const WText& path) {
  // Without an explicit mode, the origin the container was read from or assigned serves as the
  // mode.
  return writeDefaultsFile(container, path, container.originKind);
}

std::int32_t writeDefaultsFile(CDefaultContainer& container, const WText& path, std::int32_t mode) {
  // Repository documents are written through the repository client, which
  // this build does not have.
  if (isRepoPath(path)) return kLoadNotDone;
  // The root name tells the two kinds of file apart, and only a DEFAULTS root can receive the
  // version attributes in writePackage.
  const WText rootName = isParameterSetContent(container) ? u"PARAMETERS" : u"DEFAULTS";
  // A set's file written while its tree is written restores the outer mode.
  const std::int32_t outer = currentWriteMode();
  currentWriteMode() = mode;
  const std::int32_t status =
      hasZipExtension(path) ? writePackage(container, path, rootName, mode) : writeText(container, path, rootName);
  // If a write in mode 2 triggers an inner one in mode 1, the rest of the outer write sees 2
  // again.
  currentWriteMode() = outer;
  return status;
}

bool readNodeOptions(CDefaultContainer& container, const std::string& nodeJson) {
  // With exceptions switched off, malformed text yields a discarded value, which is not an object
  // and so ends in false. Missing properties or options are no error: the result is true and the
  // values stay as they were.
  Json node = Json::parse(nodeJson, nullptr, false);
  if (!node.is_object()) return false;
  auto properties = node.find("properties");
  if (properties == node.end() || !properties->is_object()) return true;
  auto options = properties->find("options");
  if (options == properties->end() || !options->is_object()) return true;
  for (auto& child : container.children) {
    auto* value = dynamic_cast<CCADDefault*>(child.get());
    // PathName is never taken from the options, even when they contain it.
    if (!value || value->fileKey == u"PathName") continue;
    auto member = options->find(platform::wstringToUtf8(value->fileKey));
    // Only JSON strings are accepted; a number or boolean under a known key leaves the value
    // unchanged.
    if (member != options->end() && member->is_string())
      value->SetValueText(platform::utf8StringToWide(member->get<std::string>()));
  }
  return true;
}

}  // namespace defaults
