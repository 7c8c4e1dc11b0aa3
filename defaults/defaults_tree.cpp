// The defaults tree: construction, values, flags and the framework's answers
// of the node operations.
#include "defaults/defaults_tree.h"

#include <bit>
#include <cstring>

#include "platform/strings.h"

namespace defaults {

namespace {

// Holds the one handler of the process. It is returned by reference so that setQuestionHandler can
// replace it, and it is empty until then.
QuestionHandler& questionHandler() {
  static QuestionHandler handler;
  return handler;
}

// Takes copies on purpose: the lowering works in place and must not alter the caller's texts.
bool equalsNoCase(WText a, WText b) {
  platform::lowerWStringInPlace(a);
  platform::lowerWStringInPlace(b);
  return a == b;
}

// A value labelled "Default", in either case, adds no keyword of its own, since the word would say
// nothing about which setting was found. The node is not const because GetDisplayText may fill its
// display name.
void addOwnKeyword(CCADDefault& value, std::vector<WText>& list) {
  WText name = GetDisplayText(value);
  if (!name.empty() && !equalsNoCase(name, u"Default")) list.push_back(name);
}

bool hasLineBreak(const WText& text) { return text.find_first_of(u"\r\n") != WText::npos; }

}  // namespace

// Replaces the handler installed before. Passing an empty function goes back to answering No.
void setQuestionHandler(QuestionHandler handler) { questionHandler() = std::move(handler); }

bool askYesNo(const WText& text) {
  const QuestionHandler& handler = questionHandler();
  return handler ? handler(text, LoadResourceWString(kStrWarning)) : false;
}

// ---- CDefault ------------------------------------------------------------

int CDefault::CopyFrom(CDefault&, bool, bool) { return kCopyNothing; }
// The namespace is spelled out because inside the class the plain name finds this member and hides
// the free function. Tables and table items override the member to answer false, while the free
// function still walks up from them.
bool CDefault::IsWithin(const CDefault* node) const { return defaults::IsWithin(*this, node); }
std::int32_t CDefault::Load(std::int32_t, int) { return kLoadDone; }
void CDefault::SetValueText(const WText&) {}
bool CDefault::ReadADF(CDefaultsADFFile&) { return false; }
bool CDefault::ReadXML(CDefaultsXMLFile&, const DOMElement*) { return false; }
bool CDefault::RenameItem(const WText&) { return false; }
CDefault* CDefault::FindChild(const WText&, std::int32_t) { return nullptr; }

bool CDefault::ClearInUse() {
  inUse = false;
  return false;
}

// Only kOriginUser gets the mark; a node read from a user's named file (kOriginUserFile) has the
// bare path.
WText CDefault::GetStoragePath() {
  WText path = GetPath();
  if (originKind == kOriginUser) path += u'@';
  return path;
}

// The looked-up text is kept in the node, so a later change of labelId does not show once the name
// is filled. The virtual GetLabelId is used so that classes with a fixed label take part.
WText GetDisplayText(CDefault& node) {
  if (node.displayName.empty()) node.displayName = LoadResourceWString(node.GetLabelId());
  return node.displayName;
}

CDefault& GetRoot(CDefault& node) {
  CDefault* top = &node;
  while (top->parent) top = top->parent;
  return *top;
}

// A null ancestor gives false, because the walk stops at the null parent before comparing it.
bool IsWithin(const CDefault& node, const CDefault* ancestor) {
  for (const CDefault* at = &node; at; at = at->parent)
    if (at == ancestor) return true;
  return false;
}

// The walk starts at the target, not at the dragged node. Dropping A onto its own child B climbs
// from B to A and is refused; dropping B onto A climbs from A, does not meet B and is allowed.
bool CanDropOnto(const CDefault& dragged, const CDefault* target) {
  return target == nullptr || !IsWithin(*target, &dragged);
}

std::int32_t rootOriginKind(CDefault& node) { return GetRoot(node).originKind; }

// ---- values --------------------------------------------------------------

CCADDefault::CCADDefault(CDefaultContainer* parent, const WText& key, std::string legacyName, std::int32_t labelId)
    : CDefault(parent), fileKey(key) {
  // The parameters hide the members of the same name, so "this->" is needed here.
  this->labelId = labelId;
  this->legacyName = std::move(legacyName);
  // Looked up from the parameter and not through GetLabelId: a virtual call in a constructor would
  // not reach the override of a derived class.
  displayName = LoadResourceWString(labelId);
}

// Numbers pass without an override, as their stored text consists of hexadecimal digits.
bool CCADDefault::CanStoreInText() const { return !hasLineBreak(GetValueText({})); }

void CCADDefault::AddSearchKeywords(std::vector<WText>& list) { addOwnKeyword(*this, list); }

// The cast proves only that the source is a typed value, not that it is of the same family.
// AssignValue copies the member belonging to the target's family, so callers should pair like with
// like. Neither inUse nor a changed flag is touched, and both options are ignored.
int CCADDefault::CopyFrom(CDefault& source, bool, bool) {
  auto* value = dynamic_cast<CCADDefault*>(&source);
  if (!value) return kCopyNothing;
  AssignValue(*value);
  return kCopyValue;
}

// A value has no path of its own: it answers its container's, without its fileKey, and an empty
// text when it has no parent.
WText CCADDefault::GetPath() { return parent ? parent->GetPath() : WText(); }

// The word is left untouched when the text is refused, so a caller can keep its old value. The
// limit of eight digits is what keeps the result within 32 bits.
bool parseHexWord(const WText& text, std::uint32_t& word) {
  if (text.empty() || text.size() > 8) return false;
  std::uint32_t value = 0;
  for (char16_t c : text) {
    int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                : c >= u'a' && c <= u'f' ? c - u'a' + 10
                : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                         : -1;
    if (digit < 0) return false;
    // Makes room for four bits and adds the digit. "1F" gives 1 first, then 1 * 16 + 15 = 31.
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  word = value;
  return true;
}

// Lower case without leading zeros, at most eight digits, so parseHexWord reads the result back as
// the same word. Digits come out lowest first and are put in front: 31 gives "f", then "1f".
WText formatHexWord(std::uint32_t word) {
  static const char16_t digits[] = u"0123456789abcdef";
  WText out;
  // The test comes after the body so that 0 still produces one digit, "0".
  do {
    out.insert(out.begin(), digits[word & 15]);
    word >>= 4;
  } while (word);
  return out;
}

CNumDefault::CNumDefault(CDefaultContainer* parent, const WText& key, std::uint32_t defaultWord,
                         std::string legacyName, std::int32_t labelId)
    : CCADDefault(parent, key, std::move(legacyName), labelId) {
  valueWord = defaultWord;
  this->defaultWord = defaultWord;
}

// Text that does not parse leaves both the value and inUse as they were. Negative integers are
// expected as their 32-bit pattern: -1 is "ffffffff", while "-1" is refused.
void CNumDefault::SetValueText(const WText& text) {
  std::uint32_t word = 0;
  if (!parseHexWord(text, word)) return;
  valueWord = word;
  inUse = true;
}

// Compares the raw words, not their meaning. An integer and a float are equal when their bits are,
// and two booleans holding 1 and 2 differ although GetBool is true for both.
bool CNumDefault::IsEqual(const CCADDefault& other) const {
  return other.Family() == ValueFamily::Number && other.valueWord == valueWord;
}

// The word holds the float's bit pattern, so 1.0 is kept as 3f800000 and no precision is lost in
// the stored text. A numeric cast here would give a wholly different number.
float CNumDefault::GetFloat() const { return std::bit_cast<float>(valueWord); }
void CNumDefault::SetFloat(float value) { valueWord = std::bit_cast<std::uint32_t>(value); }

CBooleanDefault::CBooleanDefault(CDefaultContainer* parent, const WText& key, bool defaultValue,
                                 std::string legacyName, std::int32_t labelId)
    : CNumDefault(parent, key, defaultValue ? 1u : 0u, std::move(legacyName), labelId) {}

// The cast keeps the bit pattern of a negative default, and GetInt turns it back.
CIntegerDefault::CIntegerDefault(CDefaultContainer* parent, const WText& key, std::int32_t defaultValue,
                                 std::string legacyName, std::int32_t labelId)
    : CNumDefault(parent, key, static_cast<std::uint32_t>(defaultValue), std::move(legacyName), labelId) {}

CFloatDefault::CFloatDefault(CDefaultContainer* parent, const WText& key, float defaultValue,
                             std::string legacyName, std::int32_t labelId)
    : CNumDefault(parent, key, std::bit_cast<std::uint32_t>(defaultValue), std::move(legacyName), labelId) {}

CTextDefault::CTextDefault(CDefaultContainer* parent, const WText& key, const WText& defaultText,
                           std::string legacyName, std::int32_t labelId)
    : CCADDefault(parent, key, std::move(legacyName), labelId) {
  this->defaultText = defaultText;
  valueText = defaultText;
}

// Takes whatever text it gets, an empty one included, and counts it as set.
void CTextDefault::SetValueText(const WText& text) {
  valueText = text;
  inUse = true;
}

// Exact comparison, unlike IsDefault, which ignores case. "ABC" beside a default of "abc" is at
// its default, yet not equal to a value holding "abc".
bool CTextDefault::IsEqual(const CCADDefault& other) const {
  return other.Family() == ValueFamily::Text && other.valueText == valueText;
}

bool CTextDefault::IsDefault() const { return equalsNoCase(valueText, defaultText); }

void CTextDefault::AddSearchKeywords(std::vector<WText>& list) {
  addOwnKeyword(*this, list);
  if (!valueText.empty()) list.push_back(valueText);
}

CFileDefault::CFileDefault(CDefaultContainer* parent, const WText& key, const WText& defaultPath,
                           std::string legacyName, std::int32_t labelId, bool flag)
    : CTextDefault(parent, key, defaultPath, std::move(legacyName), labelId), flag(flag) {}

// The given items are only the starting value. The default of a list is the empty list, so one
// built with items does not count as being at its default.
CStringArrayDefault::CStringArrayDefault(CDefaultContainer* parent, const WText& key, std::vector<WText> items,
                                         std::string legacyName, std::int32_t labelId)
    : CCADDefault(parent, key, std::move(legacyName), labelId) {
  stringList = std::move(items);
}

WText CStringArrayDefault::GetValueText(const WText&) const {
  WText text;
  for (const WText& item : stringList) text += item + u";";
  return text;
}

// The reverse of GetValueText, which writes the items "a" and "b" as "a;b;". Empty parts are
// dropped: "a;;b" cuts at 1, finds nothing between 2 and 2, then takes "b". The old items are
// discarded even when the text is empty.
void CStringArrayDefault::SetValueText(const WText& text) {
  stringList.clear();
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t cut = text.find(u';', from);
    // Lets a last item without a closing ";" be read as well.
    if (cut == WText::npos) cut = text.size();
    if (cut > from) stringList.push_back(text.substr(from, cut - from));
    from = cut + 1;
  }
  inUse = true;
}

// Needs both conditions: no item may break the line, and none may hold the separator.
bool CStringArrayDefault::CanStoreInText() const {
  for (const WText& item : stringList)
    if (hasLineBreak(item)) return false;
  return CanStoreValue();
}

bool CStringArrayDefault::CanStoreValue() const {
  for (const WText& item : stringList)
    if (item.find(u';') != WText::npos) return false;
  return true;
}

bool CStringArrayDefault::IsEqual(const CCADDefault& other) const {
  return other.Family() == ValueFamily::List && other.stringList == stringList;
}

void CStringArrayDefault::AddSearchKeywords(std::vector<WText>& list) {
  addOwnKeyword(*this, list);
  for (const WText& item : stringList)
    if (!item.empty()) list.push_back(item);
}

// ---- containers ------------------------------------------------------------

CDefaultContainer::CDefaultContainer(CDefaultContainer* parent, const WText& key, std::string legacyName)
    : CDefault(parent) {
  // A container without a key counts as built in and gets no display name here; its class supplies
  // the name, as the root does in GetName.
  if (key.empty()) {
    builtIn = true;
  } else {
    this->key = key;
    displayName = key;
  }
  // The origin is copied once, at construction. A parent whose origin changes later, or a move to
  // another parent, needs InheritOrigin to bring the subtree in line.
  originKind = parent ? parent->originKind : kOriginNotLoaded;
  this->legacyName = std::move(legacyName);
}

// The reference stays valid when further children are added, because the vector moves its pointers
// and not the nodes.
CDefault& CDefaultContainer::Append(std::unique_ptr<CDefault> node) {
  node->parent = this;
  children.push_back(std::move(node));
  return *children.back();
}

std::unique_ptr<CDefault> CDefaultContainer::Detach(CDefault* child) {
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (it->get() == child) {
      // Ownership must leave the slot before the erase, which would otherwise destroy the child.
      // The caller now owns the node, and dropping the result deletes it; its parent pointer still
      // names this container until it is appended elsewhere.
      std::unique_ptr<CDefault> taken = std::move(*it);
      children.erase(it);
      return taken;
    }
  }
  return nullptr;
}

// The walk ends at tables: their override answers false without clearing anything or visiting
// their children.
bool CDefaultContainer::ClearInUse() {
  inUse = false;
  for (auto& child : children) child->ClearInUse();
  return false;
}

void CDefaultContainer::ClearPathCache() {
  cachedPath.clear();
  for (auto& child : children) child->ClearPathCache();
}

// Only raises flags, and only on containers; for values the call does nothing. ClearChanged takes
// the flags back.
void CDefaultContainer::MarkChangedIfInUse() {
  if (inUse) changed = true;
  for (auto& child : children) child->MarkChangedIfInUse();
}

void CDefaultContainer::ClearChanged() {
  changed = false;
  for (auto& child : children) child->ClearChanged();
}

// Reaches the containers of the subtree but not its values, whose inherited version does nothing.
void CDefaultContainer::SetInUse() {
  inUse = true;
  for (auto& child : children) child->SetInUse();
}

// Takes over the parent's origin before going down, so that the children copy the new one. In the
// opposite order a change would sink by just one level per call.
void CDefaultContainer::InheritOrigin() {
  if (parent) originKind = parent->originKind;
  for (auto& child : children) child->InheritOrigin();
}

// Climbs until a parameter set answers with itself; null means that the container lies outside a
// set.
CParameterSetTableData* CDefaultContainer::GetParameterSet() {
  return parent ? parent->GetParameterSet() : nullptr;
}

std::string CDefaultContainer::GetNodeJSON() {
  Json node;
  node["nodeType"] = GetNodeType();
  node["properties"] = Json::object();
  return node.dump();
}

void CDefaultContainer::ReadFromApplication() {
  for (auto& child : children)
    if (auto* container = dynamic_cast<CDefaultContainer*>(child.get())) container->ReadFromApplication();
}

void CDefaultContainer::ApplyToApplication() {
  for (auto& child : children)
    if (auto* container = dynamic_cast<CDefaultContainer*>(child.get())) container->ApplyToApplication();
}

// Lists the container's own files ahead of those below it.
void CDefaultContainer::CollectAllFiles(std::vector<WText>& list) {
  CollectFiles(list);
  for (auto& child : children)
    if (auto* container = dynamic_cast<CDefaultContainer*>(child.get())) container->CollectAllFiles(list);
}

// A plain container makes neither tables nor items; the null answer tells a caller so.
std::unique_ptr<CTableDefaults> CDefaultContainer::CreateSubTable(const WText&) { return nullptr; }
std::unique_ptr<CDefaultContainer> CDefaultContainer::CreateItem(const WText&) { return nullptr; }

// Looks at direct children only and returns the first match. Containers are passed over even when
// their key is the same.
CCADDefault* findValueByKey(CDefaultContainer& container, const WText& key) {
  for (auto& child : container.children) {
    auto* value = dynamic_cast<CCADDefault*>(child.get());
    if (value && value->fileKey == key) return value;
  }
  return nullptr;
}

// ---- tables and items ------------------------------------------------------

CTableData::CTableData(CDefaultContainer* parentTable, const WText& name) : CDefaultData(parentTable, name) {}

CTableDefaults::CTableDefaults(CDefaultContainer* parent, const WText& key) : CDefaultContainer(parent, key) {}

std::unique_ptr<CTableDefaults> CTableDefaults::CreateSubTable(const WText& name) {
  return std::make_unique<CTableDefaults>(this, name);
}

std::unique_ptr<CDefaultContainer> CTableDefaults::CreateItem(const WText& name) {
  return std::make_unique<CTableData>(this, name);
}

// The table is made through the virtual factory, so a derived class decides its type or refuses
// with null. The factory sets the parent but does not append.
CTableDefaults* CTableDefaults::AddSubTable(const WText& name) {
  // A folder named "_" would close its parent's section in the text form.
  if (name == u"_") return nullptr;
  std::unique_ptr<CTableDefaults> table = CreateSubTable(name);
  if (!table) return nullptr;
  return static_cast<CTableDefaults*>(&Append(std::move(table)));
}

CDefaultContainer* CTableDefaults::AddItem(const WText& name) {
  std::unique_ptr<CDefaultContainer> item = CreateItem(name);
  if (!item) return nullptr;
  return static_cast<CDefaultContainer*>(&Append(std::move(item)));
}

int CTableDefaults::CountItems() const {
  int count = 0;
  for (const auto& child : children) count += child->IsTableItem() ? 1 : 0;
  return count;
}

// Goes depth first in child order, so the items of a sub-table appear where that sub-table stands.
// An item is not searched for further items.
void CTableDefaults::CollectItems(std::vector<CDefaultContainer*>& list) {
  for (auto& child : children) {
    if (child->IsTableItem())
      list.push_back(static_cast<CDefaultContainer*>(child.get()));
    else if (auto* table = dynamic_cast<CTableDefaults*>(child.get()))
      table->CollectItems(list);
  }
}

// ---- parameter sets --------------------------------------------------------

CParameterSetTableData::CParameterSetTableData(CTableDefaults* ownerTable, const WText& name)
    : CTableData(ownerTable, name), ownerTable(ownerTable) {
  // The content group has this set as parent but is not among its children, so the walks of the
  // base class miss it. That is why the methods below visit it themselves; a new walk over the
  // subtree needs the same extra step.
  content = std::make_unique<CDefaultData>(this, WText());
}

// Clears the content only: the table item's version leaves the set's own inUse flag alone.
bool CParameterSetTableData::ClearInUse() {
  content->ClearInUse();
  return CTableData::ClearInUse();
}

void CParameterSetTableData::MarkChangedIfInUse() {
  content->MarkChangedIfInUse();
  CTableData::MarkChangedIfInUse();
}

void CParameterSetTableData::ClearChanged() {
  content->ClearChanged();
  CTableData::ClearChanged();
}

void CParameterSetTableData::SetInUse() {
  content->SetInUse();
  CTableData::SetInUse();
}

void CParameterSetTableData::SetChanged(bool flag) {
  CTableData::SetChanged(flag);
  content->changed = flag;
  // A raised flag is passed on to the table, a lowered one is not, so the table keeps a mark that
  // another of its sets may have caused.
  if (flag && ownerTable) ownerTable->SetChanged(true);
}

// Carries use upwards only: content in use marks the set and its table, but unused content does
// not clear them. The table is asked to continue in both cases.
void CParameterSetTableData::UpdateParentInUse() {
  if (content->inUse) {
    inUse = true;
    if (ownerTable) ownerTable->inUse = true;
  }
  if (ownerTable) ownerTable->UpdateParentInUse();
}

// Covers the set's direct values, such as its options; containers below it and the content group
// are left out.
void CParameterSetTableData::WriteJSONValues(Json& object) const {
  for (const auto& child : children)
    if (auto* value = dynamic_cast<const CCADDefault*>(child.get())) value->WriteJSON(object);
}

std::string CParameterSetTableData::GetNodeJSON() {
  Json options = Json::object();
  WriteJSONValues(options);
  Json node;
  node["nodeType"] = GetNodeType();
  // Indexing creates the "properties" object on the way. The key order is the order of insertion,
  // as Json is the ordered variant, so "nodeType" comes first.
  node["properties"]["options"] = options;
  return node.dump(4);
}

}  // namespace defaults
