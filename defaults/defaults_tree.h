#pragma once
// The defaults tree: every user and shared setting of the system in one tree
// of typed nodes. Inner nodes are containers (folders of groups, settings
// groups, tables of named items, table items, parameter sets); leaves are
// typed values (numbers, texts, file paths, string lists) that keep their
// current value beside their default.
//
// Ownership: a container owns its children (a vector of unique pointers, in
// the order they were added) and a parameter set also owns its content group;
// the root owns the whole tree. Parents are plain back pointers. Build a tree
// with CDefaultContainer::Add, which constructs a node with its parent and
// appends it.
//
// Class tree:
//   CDefault
//     CCADDefault (typed value)
//       CNumDefault: CBooleanDefault, CIntegerDefault (CRadioButtonDefault),
//                    CFloatDefault (CLengthDefault (CInchAreaDefault))
//       CTextDefault: CFileDefault, CRegKeyDefault, CTransTextDefault
//       CStringArrayDefault
//     CDefaultContainer
//       CDefaultSet (folder; CTrevalnixUserDefaults, the root, is one)
//       CDefaultData (settings group): CDefaultParameterSets,
//                    CTableData (table item): CParameterSetTableData
//       CTableDefaults (table)
//
// Every node may carry a legacy engine name; the tree copies its values into
// a workspace's variables under the names composed from them (WriteToEngine,
// defaults_engine.cpp).
//
// Texts are UTF-16 (WText). Statuses of loading: 0 done, 2 the defaults file
// could not be located, 13 not done. Nothing here throws but the resolution of
// the defaults files' paths (CDefaultsException), which Load catches.
#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "defaults/defaults_strings.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace engine {
struct EngineContext;
}

namespace pal {
struct HKEY__;
}

namespace defaults {

using DOMElement = XERCES_CPP_NAMESPACE::DOMElement;
using Json = nlohmann::ordered_json;

class CDefaultContainer;
class CDefaultsADFFile;
class CDefaultsXMLFile;
class CDefaultsXMLSaveFile;
class CTableDefaults;
class CParameterSetTableData;

// Origin kinds: where a node's values come from.
enum OriginKind : std::int32_t {
  kOriginNotLoaded = 0,
  kOriginShared = 1,
  kOriginUser = 2,
  kOriginExample = 3,
  kOriginUserFile = 4,
  kOriginParameterSet = 5,
  kOriginSharedThenUser = 6,  // also "any origin" for FindChild
  kOriginRefused = 7,
  kOriginPackage = 8,
  kOriginUserThenShared = 9,
};

// Answers of CopyFrom.
enum CopyStatus : int {
  kCopyNothing = 0,
  kCopyValue = 1,
  kCopyContainer = 6,
  kCopyRefused = 7,
};

// Load statuses.
inline constexpr std::int32_t kLoadDone = 0;
inline constexpr std::int32_t kLoadNoFile = 2;
inline constexpr std::int32_t kLoadNotDone = 13;

// Statuses of WriteToEngine: written (or nothing to write), refused.
inline constexpr std::int32_t kEngineWriteDone = 0;
inline constexpr std::int32_t kEngineWriteRefused = 13;

// Whether a unit factor (millimetres per unit) stands for inches: within
// 0.005 of 25.4.
bool isInchUnitScale(float unitFactor);

// Yes/No questions of the tree operations (confirmation before overwriting or
// deleting). The application installs the handler that shows the task-modal
// box; without one every question is answered No, which leaves the tree as it
// was.
using QuestionHandler = std::function<bool(const WText& text, const WText& caption)>;
void setQuestionHandler(QuestionHandler handler);
bool askYesNo(const WText& text);

// The question asked before a parameter set's own file is written while a
// tree is saved: write it, write it and every later set without asking, or
// leave it. Without a handler every set is left.
enum class SetSaveAnswer { Skip, Write, WriteAll };
using SetSaveQuestionHandler = std::function<SetSaveAnswer(const WText& setName, const WText& setFile)>;
void setSetSaveQuestionHandler(SetSaveQuestionHandler handler);
// Asks the question through the handler; Skip without one.
SetSaveAnswer askSetSave(const WText& setName, const WText& setFile);
// The process-wide answer "write every remaining set": while it is set the
// question is not asked. It lasts until it is cleared (a reload of the user
// defaults clears it, their save sets it to the value its caller passes).
bool saveAllParameterSets();
void setSaveAllParameterSets(bool all);
// The save-as dialog asked for a target when a container is saved without
// one; it answers false when cancelled. Without a handler the save is
// cancelled.
using SaveAsPathHandler = std::function<bool(WText& path)>;
void setSaveAsPathHandler(SaveAsPathHandler handler);
// Asks for the target through the handler; false without one or when cancelled.
bool askSaveAsPath(WText& path);

// ---------------------------------------------------------------------------
class CDefault {
 public:
  CDefault() = default;
  explicit CDefault(CDefaultContainer* parent) : parent(parent) {}
  CDefault(const CDefault&) = delete;
  CDefault& operator=(const CDefault&) = delete;
  virtual ~CDefault() = default;

  virtual bool IsTableItem() const { return false; }
  virtual int CopyFrom(CDefault& source, bool confirm, bool markChanged);
  virtual bool IsWithin(const CDefault* node) const;
  virtual std::int32_t Load(std::int32_t originKind, int flag);
  virtual void SetValueText(const WText& text);
  virtual bool ReadADF(CDefaultsADFFile& reader);
  virtual bool ReadXML(CDefaultsXMLFile& file, const DOMElement* element);
  virtual bool ClearInUse();
  virtual WText GetPath();
  virtual void ClearPathCache() {}
  virtual bool RenameItem(const WText& newName);
  virtual void MarkChangedIfInUse() {}
  virtual void ClearChanged() {}
  virtual void SetInUse() {}
  virtual void InheritOrigin() {}
  virtual WText GetName() const { return key; }
  virtual std::int32_t GetLabelId() const { return labelId; }
  // The settings groups call the label id of a container its display-name id.
  std::int32_t GetDisplayNameId() const { return GetLabelId(); }
  virtual CDefault* FindChild(const WText& name, std::int32_t originKind);
  virtual WText LookupParentPath() const;
  virtual const std::string& GetLegacyName() const { return legacyName; }
  // Copies the node's values into the workspace's variables: a container
  // asks every child (also after a failure) and answers the last failure;
  // a value with an empty engine name writes nothing; without force a
  // variable the workspace already defines is left as it is.
  // kEngineWriteDone, or kEngineWriteRefused when the engine refused one.
  virtual std::int32_t WriteToEngine(engine::EngineContext* workspace, bool force);

  // Creates (or opens) the node's registry key below the program's user key
  // with full access: a parent's key first, then the node's own name below
  // it; a root's path below the shared handle (registry_groups.cpp). A
  // registry error code, 0 on success.
  long CreateRegistryKey(pal::HKEY__*& key);
  // The path followed by "@" for a node of the user's defaults.
  WText GetStoragePath();
  // The full name of the engine variable the node mirrors: a legacy name
  // beginning with "." continues the parent's full name, "^" is the
  // parent's full name, any other name (also the empty one) stands alone.
  std::string GetEngineVariableName() const;

  std::int32_t labelId = 0;
  WText displayName;
  bool inUse = false;
  CDefaultContainer* parent = nullptr;
  WText key;
  std::string legacyName;
  std::int32_t originKind = kOriginNotLoaded;
  WText cachedPath;
};

// The display name; an empty one is filled from the label's string first.
WText GetDisplayText(CDefault& node);
// The topmost container above node (node itself without a parent).
CDefault& GetRoot(CDefault& node);
// Whether ancestor is node or one of node's ancestors.
bool IsWithin(const CDefault& node, const CDefault* ancestor);
// Whether a node dragged in a defaults tree may land on target (null: the
// tree's top): never on the node itself or on anything below it.
bool CanDropOnto(const CDefault& dragged, const CDefault* target);
std::int32_t rootOriginKind(CDefault& node);

// ---------------------------------------------------------------------------
// Typed values.
enum class ValueFamily { Number, Text, List };

class CCADDefault : public CDefault {
 public:
  CCADDefault(CDefaultContainer* parent, const WText& key, std::string legacyName, std::int32_t labelId);

  virtual ValueFamily Family() const = 0;
  virtual void AssignValue(const CCADDefault& source) = 0;
  // The value as stored text. writtenFile is the file being written (file
  // paths match their extension to it); empty for the JSON form.
  virtual WText GetValueText(const WText& writtenFile) const = 0;
  // Whether the value text can be stored in the text form without changing
  // other lines (a line break would start a new line).
  virtual bool CanStoreInText() const;
  // Whether the value text reads back as the same value in every form.
  virtual bool CanStoreValue() const { return true; }
  bool WriteXML(CDefaultsXMLSaveFile& file, DOMElement* parentElement);
  bool WriteADF(CDefaultsADFFile& writer);
  void WriteJSON(Json& object) const;
  virtual bool IsEqual(const CCADDefault& other) const = 0;
  virtual bool IsDefault() const = 0;
  virtual void AddSearchKeywords(std::vector<WText>& list);

  int CopyFrom(CDefault& source, bool confirm, bool markChanged) override;
  WText GetPath() override;

  WText valueText;
  std::uint32_t valueWord = 0;
  WText defaultText;
  std::uint32_t defaultWord = 0;
  std::vector<WText> stringList;
  WText fileKey;
  void* editorControl = nullptr;
};

// Parses a stored number: 1 to 8 hexadecimal digits (either case) that make up
// the whole text. Anything else (signs, blanks, a "0x" prefix, more digits) is
// refused.
bool parseHexWord(const WText& text, std::uint32_t& word);
WText formatHexWord(std::uint32_t word);

class CNumDefault : public CCADDefault {
 public:
  CNumDefault(CDefaultContainer* parent, const WText& key, std::uint32_t defaultWord, std::string legacyName,
              std::int32_t labelId);
  ValueFamily Family() const override { return ValueFamily::Number; }
  void AssignValue(const CCADDefault& source) override { valueWord = source.valueWord; }
  WText GetValueText(const WText&) const override { return formatHexWord(valueWord); }
  void SetValueText(const WText& text) override;
  bool IsEqual(const CCADDefault& other) const override;
  bool IsDefault() const override { return valueWord == defaultWord; }
  // Sets the variable to GetFloat() / GetUnitScale(workspace).
  std::int32_t WriteToEngine(engine::EngineContext* workspace, bool force) override;
  // The value as a number: floats and lengths their bits, integers
  // converted, booleans 1 or 0.
  virtual float GetFloat() const;
  virtual void SetFloat(float value);
  // What the value is divided by on its way into a workspace: 1, lengths
  // the workspace's unit factor (25.4 without one), areas 645.16.
  virtual float GetUnitScale(const engine::EngineContext* workspace) const;
};

class CBooleanDefault : public CNumDefault {
 public:
  CBooleanDefault(CDefaultContainer* parent, const WText& key, bool defaultValue, std::string legacyName = {},
                  std::int32_t labelId = 0);
  bool IsDefault() const override { return (valueWord & 0xFF) == (defaultWord & 0xFF); }
  bool GetBool() const { return (valueWord & 0xFF) != 0; }
  float GetFloat() const override { return GetBool() ? 1.0f : 0.0f; }
  void SetFloat(float value) override { valueWord = value != 0.0f ? 1u : 0u; }
};

class CIntegerDefault : public CNumDefault {
 public:
  CIntegerDefault(CDefaultContainer* parent, const WText& key, std::int32_t defaultValue, std::string legacyName = {},
                  std::int32_t labelId = 0);
  std::int32_t GetInt() const { return static_cast<std::int32_t>(valueWord); }
  float GetFloat() const override { return static_cast<float>(GetInt()); }
  // Truncated towards zero; values beyond the 32-bit range are cut to it.
  void SetFloat(float value) override;
};

// An integer chosen among labelled choices: the value is the 1-based
// position of the chosen one (a value outside 1..n chooses none).
class CRadioButtonDefault : public CIntegerDefault {
 public:
  using CIntegerDefault::CIntegerDefault;
  // Appends the label (a string id) of the next choice.
  void AddChoice(std::int32_t choiceLabelId) { choices.push_back(choiceLabelId); }

  std::vector<std::int32_t> choices;
};

class CFloatDefault : public CNumDefault {
 public:
  CFloatDefault(CDefaultContainer* parent, const WText& key, float defaultValue, std::string legacyName = {},
                std::int32_t labelId = 0);
};

// A length in millimetres. While usesEditorFormat is set the value is shown as a
// plain number; a group that clears it gets the application's number format.
class CLengthDefault : public CFloatDefault {
 public:
  using CFloatDefault::CFloatDefault;
  float GetUnitScale(const engine::EngineContext* workspace) const override;

  bool usesEditorFormat = true;
};

// An area in square millimetres.
class CInchAreaDefault : public CLengthDefault {
 public:
  using CLengthDefault::CLengthDefault;
  float GetUnitScale(const engine::EngineContext*) const override { return 645.16f; }
};

class CTextDefault : public CCADDefault {
 public:
  CTextDefault(CDefaultContainer* parent, const WText& key, const WText& defaultText, std::string legacyName = {},
               std::int32_t labelId = 0);
  ValueFamily Family() const override { return ValueFamily::Text; }
  void AssignValue(const CCADDefault& source) override { valueText = source.valueText; }
  WText GetValueText(const WText&) const override { return valueText; }
  void SetValueText(const WText& text) override;
  bool IsEqual(const CCADDefault& other) const override;
  bool IsDefault() const override;
  void AddSearchKeywords(std::vector<WText>& list) override;
  // Sets the text variable to the text (UTF-8).
  std::int32_t WriteToEngine(engine::EngineContext* workspace, bool force) override;
};

class CFileDefault : public CTextDefault {
 public:
  CFileDefault(CDefaultContainer* parent, const WText& key, const WText& defaultPath, std::string legacyName = {},
               std::int32_t labelId = 0, bool flag = false);
  WText GetValueText(const WText& writtenFile) const override;
  bool flag = false;
  // Set once the editor's file rectangles were fitted to a page's font.
  bool layoutDone = false;
};

class CRegKeyDefault : public CTextDefault {
 public:
  using CTextDefault::CTextDefault;
};

class CTransTextDefault : public CTextDefault {
 public:
  using CTextDefault::CTextDefault;
};

class CStringArrayDefault : public CCADDefault {
 public:
  // An empty list without an engine name, as the settings groups declare it.
  CStringArrayDefault(CDefaultContainer* parent, const WText& key, std::int32_t labelId)
      : CStringArrayDefault(parent, key, std::vector<WText>{}, std::string{}, labelId) {}
  CStringArrayDefault(CDefaultContainer* parent, const WText& key, std::vector<WText> items,
                      std::string legacyName = {}, std::int32_t labelId = 0);
  ValueFamily Family() const override { return ValueFamily::List; }
  void AssignValue(const CCADDefault& source) override { stringList = source.stringList; }
  // Every item followed by ";".
  WText GetValueText(const WText&) const override;
  void SetValueText(const WText& text) override;
  bool CanStoreInText() const override;
  // An item holding ";" would come back as two items.
  bool CanStoreValue() const override;
  bool IsEqual(const CCADDefault& other) const override;
  bool IsDefault() const override { return stringList.empty(); }
  void AddSearchKeywords(std::vector<WText>& list) override;
  // Item k (from 1) goes to the text variable named by the full name, k and
  // "$". Without force nothing is written while the full name itself is
  // defined; the first refused item ends the copy.
  std::int32_t WriteToEngine(engine::EngineContext* workspace, bool force) override;
  // Replaces the items by those of the registry value named by the key, in
  // the key of the container (the texts up to the first empty one); a
  // missing key or value keeps them. In use when the read succeeded. A
  // registry error code.
  long ReadFromRegistry();
};

// ---------------------------------------------------------------------------
class CDefaultContainer : public CDefault {
 public:
  CDefaultContainer(CDefaultContainer* parent, const WText& key, std::string legacyName = {});

  // Constructs a child with this container as parent and appends it.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto node = std::make_unique<T>(this, std::forward<Args>(args)...);
    T& ref = *node;
    children.push_back(std::move(node));
    return ref;
  }
  // Appends a node built elsewhere (its parent must be this container).
  CDefault& Append(std::unique_ptr<CDefault> node);
  // Takes a child out of the list; null when it is not a child.
  std::unique_ptr<CDefault> Detach(CDefault* child);

  // CDefault
  int CopyFrom(CDefault& source, bool confirm, bool markChanged) override;
  std::int32_t Load(std::int32_t originKind, int flag) override;
  bool ReadADF(CDefaultsADFFile& reader) override;
  bool ReadXML(CDefaultsXMLFile& file, const DOMElement* element) override;
  bool ClearInUse() override;
  WText GetPath() override;
  void ClearPathCache() override;
  void MarkChangedIfInUse() override;
  void ClearChanged() override;
  void SetInUse() override;
  void InheritOrigin() override;
  CDefault* FindChild(const WText& name, std::int32_t originKind) override;
  std::int32_t WriteToEngine(engine::EngineContext* workspace, bool force) override;
  // Groups kept in the current user's part of the registry (origin kind 7):
  // every string list below the container read from, or written to, its
  // container's key (registry_groups.h). 0, or 2 when a defaults error came
  // out of a child; registry errors are not reported.
  virtual std::int32_t ReadFromRegistry();
  virtual std::int32_t WriteToRegistry();

  // Operations containers add.
  virtual bool RemoveFromParent() { return false; }
  // Writes the container as a whole file ("DEFAULTS", or "PARAMETERS" for a
  // set's content): the zip package for ".zip", else the text form; the
  // target is replaced only when everything was written. An empty path asks
  // for one (mode 4 then). 0 saved (the changed flag is cleared), 13 not
  // saved with the reason in the last defaults error text.
  virtual std::int32_t SaveToFile(const WText& path, std::int32_t mode);
  // Writers of the text and XML forms; false when a value cannot be stored.
  virtual bool WriteXMLElement(CDefaultsXMLSaveFile& file, DOMElement* parentElement, std::int32_t kind);
  virtual bool WriteADF(CDefaultsADFFile& writer);
  virtual void OnBeforeRead() {}
  virtual void SyncInUseFlags() {}
  // Groups whose numbered values are made from what was read (colour
  // palettes, styles, subtypes) answer true and make them.
  virtual bool NeedsCompletion() const { return false; }
  virtual void CompleteValues() {}
  // Runs the completion after the value lines of a section were read: a
  // table entry's own pair, else the container's.
  void RunCompletion();
  virtual CDefaultContainer* FindByGroupId(std::int32_t id);
  virtual bool IsVersionedRoot() const { return false; }
  virtual void GetSavedVersion(WText&) const {}
  virtual void SetSavedVersions(const WText&, const WText&) {}
  virtual CDefaultContainer* FindByPath(const WText& path);
  virtual CDefaultContainer* FindByDisplayName(const WText& name);
  virtual CDefault* FindTableItem(const WText& name);
  virtual CDefault* FindCalcExpression(const WText&) { return nullptr; }
  virtual CDefault* FindStyle(const WText&) { return nullptr; }
  virtual std::unique_ptr<CTableDefaults> CreateSubTable(const WText&);
  virtual CTableDefaults* AddSubTable(const WText&) { return nullptr; }
  virtual std::unique_ptr<CDefaultContainer> CreateItem(const WText&);
  virtual CDefaultContainer* AddItem(const WText&) { return nullptr; }
  virtual void UpdateParentInUse();
  virtual void SetChanged(bool flag);
  virtual std::int32_t LoadFile(const WText& path);
  virtual bool IsParameterSetContent() const { return false; }
  virtual CParameterSetTableData* GetParameterSet();
  virtual int GetContentImage(bool nodeInUse) const { return nodeInUse ? 2 : 3; }
  virtual void LoadInheritedValues();
  virtual bool IsPackageEntry() const { return false; }
  bool IsPackaged() const { return IsPackageEntry(); }  // as the settings groups name it
  virtual std::string GetNodeType() const { return "CAD:CADDefaults"; }
  virtual std::string GetNodeJSON();
  virtual WText MakeCopyName();
  virtual bool Rename(const WText& newName);
  virtual std::int32_t GetGroupId() const { return 0; }
  virtual std::int32_t GetDeleteQuestionId() const { return 0; }
  virtual void ReadFromApplication();
  void LoadFromApplication() { ReadFromApplication(); }  // as the settings groups name it
  virtual void ApplyToApplication();
  virtual void CollectFiles(std::vector<WText>&) {}
  virtual void CollectAllFiles(std::vector<WText>& list);
  // Asks GetDeleteQuestionId and deletes on Yes. The answer says what became
  // of the node, so that the editor can update its tree item: kept (No, or a
  // group whose user settings were cleared) or removed (the node may be gone).
  enum class DeleteResult { Kept, Cleared, Removed };
  virtual DeleteResult DeleteWithConfirm();

  // The container's own file (Load for kinds other than 1, 2 and 8).
  WText filePath;
  bool changed = false;
  bool loaded = false;
  std::vector<std::unique_ptr<CDefault>> children;
  bool builtIn = false;
  std::vector<WText> preservedElements;

 protected:
  // Reads the text form's value lines and child sections (header read).
  bool ReadADFBody(CDefaultsADFFile& reader);
  bool ReadXMLValues(CDefaultsXMLFile& file, const DOMElement* element);
  bool WriteADFValues(CDefaultsADFFile& writer);
  bool WriteADFChildren(CDefaultsADFFile& writer);
  virtual WText ADFHeader() { return GetName(); }
  virtual const char16_t* XMLElementName() const { return u"DFOLDER"; }
  void MarkRead();
  int CopyChildren(CDefaultContainer& source, bool confirm, bool markChanged);
  std::int32_t LoadKind(std::int32_t kind, int flag);
};

// A value child by its file key (exact), or null.
CCADDefault* findValueByKey(CDefaultContainer& container, const WText& key);
// The node at path, walked from node with FindChild (any origin).
CDefault* FindAtPath(CDefault& node, const WText& path);
// This container or the first one below it of exactly node's class.
CDefaultContainer* FindNodeOfSameClass(CDefaultContainer& container, const CDefault& node);
// Fills the process-wide label-path index from a subtree.
void IndexLabelPaths(CDefaultContainer& container);
void clearLabelPathIndex();

class CDefaultSet : public CDefaultContainer {
 public:
  using CDefaultContainer::CDefaultContainer;
  int CopyFrom(CDefault& source, bool confirm, bool markChanged) override;
  std::int32_t GetDeleteQuestionId() const override { return kStrDeleteWithContents; }
  DeleteResult DeleteWithConfirm() override;
};

class CDefaultData : public CDefaultContainer {
 public:
  using CDefaultContainer::CDefaultContainer;
  int CopyFrom(CDefault& source, bool confirm, bool markChanged) override;
  std::int32_t GetDeleteQuestionId() const override { return kStrDeleteUserSettings; }
  DeleteResult DeleteWithConfirm() override;

 protected:
  virtual std::int32_t OverwriteQuestionId() const { return kStrOverwriteGroup; }
};

// "Parameter sets": the names of the default parameter set of each kind,
// Manufacturing, DiePress, PrintingPress, SingleDesign and IntelCounters
// (registry-key texts, empty by default).
class CDefaultParameterSets : public CDefaultData {
 public:
  explicit CDefaultParameterSets(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Parameter sets") : key; }
  enum Row : size_t { kManufacturing, kDiePress, kPrintingPress, kSingleDesign, kIntelCounters };
};

class CTableData : public CDefaultData {
 public:
  CTableData(CDefaultContainer* parentTable, const WText& name);
  bool IsTableItem() const override { return true; }
  bool IsWithin(const CDefault*) const override { return false; }
  bool ClearInUse() override { return false; }
  bool RenameItem(const WText& newName) override { return Rename(newName); }
  bool RemoveFromParent() override;
  CDefault* FindTableItem(const WText& name) override;
  std::int32_t GetDeleteQuestionId() const override { return kStrDeleteWithContents; }
  DeleteResult DeleteWithConfirm() override;
  virtual void UpdateFileName() {}
  virtual void AfterNamed() {}
  virtual WText GetFileExtension() const { return u".zip"; }
  virtual bool ItemNeedsCompletion() const { return false; }
  virtual void CompleteItemValues() {}

  // The path of the entry's node in the cloud repository once stored there.
  std::string repoNodePath;

 protected:
  WText ADFHeader() override { return u"#" + GetName(); }
  const char16_t* XMLElementName() const override { return u"DTABLEITEM"; }
  std::int32_t OverwriteQuestionId() const override { return kStrOverwriteItem; }
};

class CTableDefaults : public CDefaultContainer {
 public:
  CTableDefaults(CDefaultContainer* parent, const WText& key);

  int CopyFrom(CDefault& source, bool confirm, bool markChanged) override;
  bool ReadADF(CDefaultsADFFile& reader) override;
  bool ReadXML(CDefaultsXMLFile& file, const DOMElement* element) override;
  bool IsWithin(const CDefault*) const override { return false; }
  bool ClearInUse() override { return false; }
  bool RenameItem(const WText& newName) override { return Rename(newName); }
  bool RemoveFromParent() override;
  bool WriteXMLElement(CDefaultsXMLSaveFile& file, DOMElement* parentElement, std::int32_t kind) override;
  CDefault* FindTableItem(const WText& name) override;
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  CTableDefaults* AddSubTable(const WText& name) override;
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;
  CDefaultContainer* AddItem(const WText& name) override;
  // The names the settings groups use for the four factories above.
  std::unique_ptr<CTableDefaults> NewTable(const WText& name) { return CreateSubTable(name); }
  CTableDefaults* AddNewTable(const WText& name) { return AddSubTable(name); }
  std::unique_ptr<CDefaultContainer> NewItem(const WText& name) { return CreateItem(name); }
  CDefaultContainer* GetOrCreateItem(const WText& name) { return AddItem(name); }
  bool Rename(const WText& newName) override;
  std::int32_t GetDeleteQuestionId() const override { return kStrDeleteWithContents; }
  DeleteResult DeleteWithConfirm() override;

  virtual WText GetPackageFolder() const { return {}; }
  WText MakeNewItemName(bool isItem);
  WText MakeUniqueName(const WText& name);
  // The number of children that are table items.
  int CountItems() const;
  // Appends every table item of this table and of its sub-tables.
  void CollectItems(std::vector<CDefaultContainer*>& list);

 protected:
  const char16_t* XMLElementName() const override { return u"DTABLE"; }
};

class CParameterSetTableData : public CTableData {
 public:
  CParameterSetTableData(CTableDefaults* ownerTable, const WText& name);

  int CopyFrom(CDefault& source, bool confirm, bool markChanged) override;
  bool ClearInUse() override;
  void MarkChangedIfInUse() override;
  void ClearChanged() override;
  void SetInUse() override;
  void SetChanged(bool flag) override;
  void UpdateParentInUse() override;
  CParameterSetTableData* GetParameterSet() override { return this; }
  std::int32_t Load(std::int32_t originKind, int flag) override;
  // Writing a set writes its own file first (SaveSetFile), then the item.
  bool WriteADF(CDefaultsADFFile& writer) override;
  bool WriteXMLElement(CDefaultsXMLSaveFile& file, DOMElement* parentElement, std::int32_t kind) override;
  // Writes the content group into the set's file beside the file being
  // written for kind (asking first for kinds other than 1, 2 and 8 unless
  // every set is to be written), then matches PathName's extension to the
  // written file.
  void SaveSetFile(const WText& writtenFile, std::int32_t kind);
  std::string GetNodeJSON() override;
  // The typed value children's members, written into object.
  void WriteJSONValues(Json& object) const;

  // The text and the setting that hold the set's file name.
  virtual WText GetPathNameText() const = 0;
  virtual CTextDefault* GetPathNameSetting() = 0;
  virtual void AfterSetLoaded() {}

  std::unique_ptr<CDefaultContainer> content;
  CTableDefaults* ownerTable = nullptr;
};

// The path of a set's own file for an origin kind: 0 its PathName as it
// stands; 1 and 2 beside the shared or user defaults file; 3 and 4 beside the
// root's own file; 8 in the owning table's package folder (else the cloud
// defaults folder). Empty for other kinds, when the folder cannot be found,
// or when PathName (for kinds other than 0) is not a plain file name: a set
// never reaches outside the folder its kind names.
WText GetSetFilePath(CParameterSetTableData& set, std::int32_t kind);
// The path a set's file is saved to while writtenFile is written for kind:
// PathName with its extension matched to the written file ("/" made "_" for
// a set read from the package); kinds 1 and 2 beside the shared or user
// defaults file, 4 beside the written file, 8 in the package folder, 0 the
// name as it stands. Empty for other kinds or a name that is not a plain
// file name.
WText GetSetFileSavePath(CParameterSetTableData& set, std::int32_t kind, const WText& writtenFile);

// Picks a set's name from the start-up design defaults' parameter-set group.
using DefaultSetNamePicker = std::function<WText(CDefaultParameterSets&)>;
// Fills a new parameter set from a stored set: the named one, or with an
// empty name the one pickName gives from a temporary start-up design
// defaults folder (user_defaults_catalogue.cpp) (loaded shared, then user). The table is loaded (shared,
// then user), the name resolved as a defaults path, and a set found there of
// the entry's own class reads its own file; its content is then copied into
// the entry's. Nothing is reported: without a name, or when no set of that
// class has it, the entry keeps what it was made with.
void loadFromNamedSet(CParameterSetTableData& entry, CTableDefaults& table, const DefaultSetNamePicker& pickName,
                      const WText& name);

// The root of the user defaults ("Defaults"): the start-up, design and
// property folders, then the catalogues and tables in their fixed order (the
// catalogue builds them; user_defaults_catalogue.h). It keeps the versions of
// the last save.
class CTrevalnixUserDefaults : public CDefaultSet {
 public:
  explicit CTrevalnixUserDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  // A root without its catalogue children, for trees assembled by hand.
  struct NoCatalogue {};
  explicit CTrevalnixUserDefaults(NoCatalogue) : CDefaultSet(nullptr, {}) {}

  bool IsVersionedRoot() const override { return true; }
  // The highest version that saved the file last loaded.
  void GetSavedVersion(WText& out) const override { out = highestSavedVersion; }
  void SetSavedVersions(const WText& highest, const WText& last) override {
    highestSavedVersion = highest;
    lastSavedVersion = last;
  }
  WText GetName() const override { return key.empty() ? WText(u"Defaults") : key; }
  std::int32_t GetLabelId() const override { return 22584; }
  // The shared, user, example, named-file, shared-then-user and package
  // kinds load as every container does; any other kind answers 13 and reads
  // nothing.
  std::int32_t Load(std::int32_t originKind, int flag) override;
  // Sets the process-wide "write every set" answer to saveAll, saves the tree
  // (SaveToFile) and keeps the path as the tree's own file; the save's status.
  std::int32_t SaveWithVersion(const WText& path, std::int32_t mode, bool saveAll);
  // Clears the "write every set" answer and reads the tree again from where
  // it came: kinds 1, 2 and 8 from their files, 0 and 4 from the tree's own
  // file; 13 for other kinds.
  std::int32_t Reload();

  WText highestSavedVersion;
  WText lastSavedVersion;
};

}  // namespace defaults
