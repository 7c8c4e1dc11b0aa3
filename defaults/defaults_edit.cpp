// Copying subtrees, finding nodes, keeping the in-use and changed flags along
// the tree, naming new and copied nodes, renaming and removing.
#include "defaults/defaults_tree.h"

#include <algorithm>
#include <string>
#include <typeinfo>

namespace defaults {

namespace {

CDefaultContainer* asContainer(CDefault* node) { return dynamic_cast<CDefaultContainer*>(node); }

// Puts the node's display text into the question resource and returns the user's answer. The copy
// and delete methods below return early on a no, before they have changed anything.
bool askAbout(std::int32_t questionId, CDefault& node) {
  return askYesNo(fillMessage(LoadResourceWString(questionId), GetDisplayText(node)));
}

WText numberText(int number) {
  WText out;
  for (char c : std::to_string(number)) out += static_cast<char16_t>(c);
  return out;
}

WText withNumber(int id, const WText& text, int number) {
  return fillMessage(LoadResourceWString(id), text, &number);
}

}  // namespace

// ---- copying ---------------------------------------------------------------

int CDefaultContainer::CopyChildren(CDefaultContainer& source, bool confirm, bool markChanged) {
  // Pairs children by position, not by name, so both containers need the same layout; with lists
  // of 5 and 3 children, the first 3 pairs are copied. The answer turns to kCopyContainer as soon
  // as one pair reports it, and stays kCopyRefused when none does, as with an empty list.
  int answer = kCopyRefused;
  std::size_t count = std::min(children.size(), source.children.size());
  for (std::size_t i = 0; i < count; ++i)
    if (children[i]->CopyFrom(*source.children[i], confirm, markChanged) == kCopyContainer) answer = kCopyContainer;
  return answer;
}

int CDefaultContainer::CopyFrom(CDefault&, bool, bool) { return kCopyNothing; }

// Overwrites this node's children with those of the source. Copying a node onto itself counts as
// done and changes nothing.
int CDefaultData::CopyFrom(CDefault& source, bool confirm, bool markChanged) {
  if (&source == this) return kCopyContainer;
  auto* from = asContainer(&source);
  if (!from) return kCopyNothing;
  // The question comes once, for the node as a whole, and only if it holds values in use; the
  // children are then copied with confirm off.
  if (confirm && inUse && !askAbout(OverwriteQuestionId(), *this)) return kCopyRefused;
  CopyChildren(*from, false, markChanged);
  loaded = from->loaded;
  inUse = from->inUse;
  // A table item reports the change up through its parents; another node marks just itself and
  // leaves its parents' flags alone.
  if (IsTableItem())
    SetChanged(true);
  else
    changed = true;
  return kCopyContainer;
}

// Copies the row first, then the content behind it. The second step needs a successful row copy,
// markChanged, and a source that is another parameter set; otherwise the row's result is returned
// as it is.
int CParameterSetTableData::CopyFrom(CDefault& source, bool confirm, bool markChanged) {
  int answer = CTableData::CopyFrom(source, confirm, markChanged);
  auto* from = dynamic_cast<CParameterSetTableData*>(&source);
  if (answer != kCopyContainer || !markChanged || !from || from == this) return answer;
  // The source's content has to be loaded before it is copied, or the copy would take whatever it
  // held before loading.
  from->Load(kOriginParameterSet, 0);
  content->CopyFrom(*from->content, false, true);
  content->changed = true;
  content->loaded = true;
  UpdateFileName();
  return answer;
}

// Unlike a data node, a set asks nothing itself: confirm is handed down, so the children put their
// own questions.
int CDefaultSet::CopyFrom(CDefault& source, bool confirm, bool markChanged) {
  if (&source == this) return kCopyRefused;
  auto* from = asContainer(&source);
  if (!from) return kCopyNothing;
  int answer = CopyChildren(*from, confirm, markChanged);
  inUse = from->inUse;
  loaded = from->loaded;
  changed = true;
  return answer;
}

// Copies by adding: each source child gets a new item or sub-table under its display text, and the
// rows already here are not cleared first.
int CTableDefaults::CopyFrom(CDefault& source, bool confirm, bool markChanged) {
  if (&source == this) return kCopyRefused;
  auto* from = asContainer(&source);
  if (!from) return kCopyNothing;
  int answer = kCopyRefused;
  // Index loop: copying a table into its own sub-table appends to this list.
  std::size_t count = from->children.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Refers to the node, not to its slot in the list, so it stays valid when AddItem or
    // AddSubTable makes that list grow.
    CDefault& child = *from->children[i];
    WText name = GetDisplayText(child);
    CDefaultContainer* copy = child.IsTableItem() ? AddItem(name) : AddSubTable(name);
    if (copy && copy->CopyFrom(child, confirm, markChanged) == kCopyContainer) {
      // CopyFrom may have brought over a cleared flag from the source. Setting it here keeps the
      // copied row in saved files, since the writers leave out nodes that are not in use.
      copy->inUse = true;
      answer = kCopyContainer;
    }
  }
  inUse = from->inUse;
  loaded = from->loaded;
  SetChanged(true);
  return answer;
}

// ---- finding ---------------------------------------------------------------

CDefault* CDefaultContainer::FindChild(const WText& name, std::int32_t kind) {
  // The first match wins. kOriginSharedThenUser works as a wildcard here and accepts a child of
  // any origin; another kind must match exactly.
  for (auto& child : children)
    if (child->GetName() == name && (kind == kOriginSharedThenUser || child->originKind == kind)) return child.get();
  return nullptr;
}

// Depth first, the node itself before its children, so an outer node wins over an inner one with
// the same id.
CDefaultContainer* CDefaultContainer::FindByGroupId(std::int32_t id) {
  if (GetGroupId() == id) return this;
  for (auto& child : children)
    if (auto* container = asContainer(child.get()))
      if (CDefaultContainer* hit = container->FindByGroupId(id)) return hit;
  return nullptr;
}

CDefaultContainer* CDefaultContainer::FindByDisplayName(const WText& name) {
  if (GetDisplayText(*this) == name) return this;
  for (auto& child : children)
    if (auto* container = asContainer(child.get()))
      if (CDefaultContainer* hit = container->FindByDisplayName(name)) return hit;
  return nullptr;
}

// Ends the search at containers that are neither tables nor table items; CTableDefaults passes it
// down and CTableData compares its display text.
CDefault* CDefaultContainer::FindTableItem(const WText&) { return nullptr; }

CDefault* CTableData::FindTableItem(const WText& name) { return GetDisplayText(*this) == name ? this : nullptr; }

CDefault* CTableDefaults::FindTableItem(const WText& name) {
  for (auto& child : children)
    if (auto* container = asContainer(child.get()))
      if (CDefault* hit = container->FindTableItem(name)) return hit;
  return nullptr;
}

CDefaultContainer* FindNodeOfSameClass(CDefaultContainer& container, const CDefault& node) {
  // typeid compares the exact class, so a node of a derived class is no match, as it would be with
  // dynamic_cast.
  if (typeid(container) == typeid(node)) return &container;
  for (auto& child : container.children)
    if (auto* inner = dynamic_cast<CDefaultContainer*>(child.get()))
      if (CDefaultContainer* hit = FindNodeOfSameClass(*inner, node)) return hit;
  return nullptr;
}

// ---- flags -----------------------------------------------------------------

void CDefaultContainer::SetChanged(bool flag) {
  // Setting the flag marks the whole chain up to the root; clearing it touches this node alone,
  // because a parent may have other changed children.
  changed = flag;
  if (flag && parent) parent->SetChanged(true);
}

// Recomputes the parent's flag from all its children and repeats this upwards, so a parent stays
// in use while at least one child is.
void CDefaultContainer::UpdateParentInUse() {
  if (!parent) return;
  bool any = false;
  for (auto& child : parent->children) any = any || child->inUse;
  parent->inUse = any;
  parent->UpdateParentInUse();
}

// Refills a node that is not in use. Content of a parameter set takes the values of a blank item
// made by the owning table, found under the same path; other nodes load the shared values again.
void CDefaultContainer::LoadInheritedValues() {
  if (inUse) return;
  CParameterSetTableData* set = IsParameterSetContent() ? GetParameterSet() : nullptr;
  if (set && set->ownerTable) {
    std::unique_ptr<CDefaultContainer> fresh = set->ownerTable->CreateItem(WText());
    if (fresh)
      if (CDefault* same = FindAtPath(*fresh, GetPath()))
        CopyFrom(*same, false, false);
  } else if (!IsParameterSetContent()) {
    loaded = false;
    Load(kOriginShared, 0);
  }
  // CopyFrom and Load may set the flag, but inherited values must not count as the node's own.
  inUse = false;
}

// ---- names -----------------------------------------------------------------

WText CTableDefaults::MakeNewItemName(bool isItem) {
  // Takes the lowest free number: with 1 and 3 present, the new name gets 2.
  for (int number = 1;; ++number) {
    WText name = withNumber(isItem ? kStrNewData : kStrNewFolder, WText(), number);
    if (!FindChild(name, kOriginSharedThenUser)) return name;
  }
}

WText CDefaultContainer::MakeCopyName() {
  WText display = GetDisplayText(*this);
  WText name = fillMessage(LoadResourceWString(kStrCopyOf), display);
  // The first copy carries no number; numbering starts at 1 once that name is taken. Without a
  // parent there is nothing to clash with.
  for (int number = 1; parent && parent->FindChild(name, kOriginSharedThenUser); ++number)
    name = withNumber(kStrCopyOfNumbered, display, number);
  return name;
}

WText CTableDefaults::MakeUniqueName(const WText& name) {
  WText candidate = name;
  // The suffix goes on the original name each time: if "Box" and "Box_2" exist, the result is
  // "Box_3", not "Box_2_3".
  for (int number = 2; FindChild(candidate, kOriginSharedThenUser); ++number)
    candidate = name + u"_" + numberText(number);
  return candidate;
}

bool CDefaultContainer::Rename(const WText& newName) {
  // Trailing @ and leading # are cut off before the checks, as a leading # marks an item in the
  // text form: "##Box@" becomes "Box", and "#@" ends up empty and is refused.
  WText name = newName;
  while (!name.empty() && name.back() == u'@') name.pop_back();
  std::size_t start = name.find_first_not_of(u'#');
  name = start == WText::npos ? WText() : name.substr(start);
  if (name.empty() || name.find(u'\\') != WText::npos) return false;
  if (parent && parent->FindChild(name, kOriginSharedThenUser)) return false;
  displayName = name;
  key = name;
  // The path contains the name, so paths cached under the old key must go.
  ClearPathCache();
  SetChanged(true);
  return true;
}

bool CTableDefaults::Rename(const WText& newName) {
  // A folder named "_" would close its parent's section in the text form.
  if (newName == u"_") return false;
  return CDefaultContainer::Rename(newName);
}

// ---- removing --------------------------------------------------------------

bool CTableData::RemoveFromParent() {
  if (!parent) return false;
  std::unique_ptr<CDefault> self = parent->Detach(this);
  return self != nullptr;  // deleted here; nothing may touch this afterwards
}

bool CTableDefaults::RemoveFromParent() {
  // A built-in table or one without a parent stays where it is and just loses its rows; false
  // tells the caller that the object still exists.
  if (builtIn || !parent) {
    while (!children.empty()) children.pop_back();
    inUse = false;
    return false;
  }
  std::unique_ptr<CDefault> self = parent->Detach(this);
  return self != nullptr;
}

CDefaultContainer::DeleteResult CDefaultContainer::DeleteWithConfirm() { return DeleteResult::Kept; }

CDefaultContainer::DeleteResult CDefaultData::DeleteWithConfirm() {
  if (!askAbout(GetDeleteQuestionId(), *this)) return DeleteResult::Kept;
  // The node stays in the tree as part of the fixed layout; deleting it means that it no longer
  // counts as in use.
  SetChanged(true);
  ClearInUse();
  return DeleteResult::Cleared;
}

CDefaultContainer::DeleteResult CDefaultSet::DeleteWithConfirm() {
  if (!askAbout(GetDeleteQuestionId(), *this)) return DeleteResult::Kept;
  SetChanged(true);
  ClearInUse();
  return DeleteResult::Removed;
}

CDefaultContainer::DeleteResult CTableData::DeleteWithConfirm() {
  if (!askAbout(GetDeleteQuestionId(), *this)) return DeleteResult::Kept;
  // Must come before the removal, which destroys this object and with it the link to the parents
  // that are to be marked.
  SetChanged(true);
  RemoveFromParent();
  return DeleteResult::Removed;
}

CDefaultContainer::DeleteResult CTableDefaults::DeleteWithConfirm() {
  if (!askAbout(GetDeleteQuestionId(), *this)) return DeleteResult::Kept;
  // Marks the parents while the table is still attached; after RemoveFromParent no member may be
  // used.
  SetChanged(true);
  RemoveFromParent();
  return DeleteResult::Removed;
}

}  // namespace defaults
