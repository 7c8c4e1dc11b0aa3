/*
 * Turns a path into an open document and keeps the recent-file list that feeds the same route.
 * OpenDocument first lets the registered templates match the path by name: an open document ends
 * the search, a native extension picks its template, and other files are judged by content in
 * MatchTemplateByContent. The chosen template makes the document, and the steps after that adjust,
 * check and report it. Recent-file commands take their entry out of the list before opening it,
 * while DDE commands are rewritten and passed to the framework. Templates must be registered
 * before the first open, and their order decides ties.
 */
#include "ui/documents/document_open.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "defaults/defaults_services.h"
#include "defaults/dimension_format_defaults.h"
#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "frontend/document_entries.h"
#include "frontend/document_open_entries.h"
#include "frontend/evaluation_entries.h"
#include "frontend/load_entry.h"
#include "engine/workspace/workspace_load.h"
#include "engine/context/view.h"
#include "pal/native_path.h"
#include "pal/qt_wnd/menu_cmd_ui.h"
#include "pal/registry.h"
#include "pal/win_error.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/des_doc.h"
#include "ui/documents/doc_plot_ctrl.h"
#include "ui/documents/doc_support.h"
#include "ui/documents/document_source.h"

namespace documents {

IMPLEMENT_DYNAMIC(CTrvxMultiDocTemplate, CMultiDocTemplate)

namespace {

constexpr UINT kStrDoubleLinesRemoved = 23675;
constexpr int kPostScriptFileType = 5;

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for the
// negative values a plain char may hold.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Compares spelling only: separators, links and relative parts are not resolved, so two spellings
// of one file count as different paths.
bool samePath(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

// Keeps registration order, which the searches below rely on for ties and for the last-template
// fallback.
std::vector<CDocTemplate*> templatesOf(CWinApp& app) {
  std::vector<CDocTemplate*> list;
  for (int i = 0; i < app.GetDocTemplateCount(); ++i) list.push_back(app.GetDocTemplate(i));
  return list;
}

// The detector's kind of the file's first 1500 bytes; 0 when unreadable.
int fileKindOfPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(1500, 0);
  // A file shorter than 1500 bytes ends the read early, but gcount still tells how many bytes
  // arrived, so short files are detected too.
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return in.gcount() > 0 ? engine::engineDetectFileKind(bytes.data(), static_cast<size_t>(in.gcount())) : 0;
}

// What a load of the file shows: whether it loads, and which of the
// variables that tell the kinds apart it holds.
struct FileProbe {
  bool loads = false;
  // Stays 0 when the load or the evaluation fails, or when the value names no kind;
  // MatchTemplateByContent then asks for single variables.
  UINT templateType = 0;  // the kind the installation's template-type library names
};
FileProbe probeFile(const std::string& path) {
  FileProbe probe;
  // The preview control, without a window, is the loader.
  CDocPlotCtrl loader;
  probe.loads = loader.LoadPreview(path, ":", "", 0);
  if (!probe.loads) return probe;
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  float value = 0.0f;
  // A nonzero answer means the expression was evaluated; only then does value hold something to
  // translate.
  if (engine::engineEvaluateExpression(loader.PreviewWorkspace(), view.get(), "LIBRARY(TRVNIXTEMPLATETYPE.txt)", &value) != 0)
    probe.templateType = TemplateIdForTypeValue(value);
  return probe;
}

// Skips five line breaks to reach field 5, the registry file-type id: "a\nb\nc\nd\ne\nf\ng" gives
// "f". A string with fewer breaks gives an empty text, which FindTemplateByTypeString ignores.
std::string typeStringOf(UINT docStringId) {
  std::string text = loadString(docStringId);
  size_t start = 0;
  for (int i = 0; i < 5; ++i) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) return std::string();
    start = end + 1;
  }
  return text.substr(start, text.find('\n', start) - start);
}

}  // namespace

// Walks past one line break for each field before the wanted one. In the last field find answers
// npos, and the oversized length that results makes substr stop at the end of the string.
bool CTrvxMultiDocTemplate::GetDocString(std::string& text, int field) const {
  const std::string all = loadString(m_nIDResource);
  size_t start = 0;
  for (int i = 0; i < field; ++i) {
    const size_t end = all.find('\n', start);
    if (end == std::string::npos) {
      text.clear();
      return false;
    }
    start = end + 1;
  }
  text = all.substr(start, all.find('\n', start) - start);
  return !text.empty();
}

// Never answers noAttempt, so a registered template of this class is at least a candidate for any
// path. Open documents are tested before the extension, because an open document must win over a
// mere name match.
Confidence CTrvxMultiDocTemplate::MatchDocType(const std::string& path, CDocument*& rpDocMatch) const {
  rpDocMatch = nullptr;
  for (CDocument* doc : documents()) {
    // A document that has no path yet cannot match and is passed over.
    if (!doc->GetPathName().empty() && samePath(doc->GetPathName(), path)) {
      rpDocMatch = doc;
      return yesAlreadyOpen;
    }
  }
  std::string extension;
  if (GetDocString(extension, 4)) {
    const std::string name = GetFileNamePart(path);
    // The name must be longer than the extension, so a file called just ".XRQ" is not native. The
    // comparison ignores case: "box.xrq" matches ".XRQ".
    if (name.size() > extension.size() && samePath(name.substr(name.size() - extension.size()), extension)) {
      return yesAttemptNative;
    }
  }
  return yesAttemptForeign;
}

// The order has effects: on equal confidence the first template wins, and FindTemplateByTypeString
// falls back on the last one, here the canvas template.
void RegisterDocumentTemplates(CWinApp& app, const TemplateClasses& classes) {
  app.AddDocTemplate(new CTrvxMultiDocTemplate(k3DTemplateId, classes.doc3D, classes.frame, classes.view3D));
  app.AddDocTemplate(
      new CTrvxMultiDocTemplate(kDesignTemplateId, RUNTIME_CLASS(CDesDoc), classes.frame, classes.designView));
  app.AddDocTemplate(new CTrvxMultiDocTemplate(kCanvasTemplateId, classes.canvasDoc, classes.frame, classes.canvasView));
}

CDocument* FindOpenDocumentOrTemplate(CWinApp& app, const std::string& path, int& confidence,
                                      CDocTemplate*& bestTemplate) {
  confidence = noAttempt;
  bestTemplate = nullptr;
  CDocument* open = nullptr;
  for (CDocTemplate* candidate : templatesOf(app)) {
    auto* trvx = dynamic_cast<CTrvxMultiDocTemplate*>(candidate);
    if (trvx == nullptr) continue;
    CDocument* match = nullptr;
    const Confidence found = trvx->MatchDocType(path, match);
    // The strict comparison keeps the earlier template on a tie. For "box.XRQ" the 3D template
    // gives 3, design raises it to 4 and canvas's 3 changes nothing; for a foreign file all three
    // give 3 and 3D stays best, which is why OpenDocument looks at the content in that case.
    if (found > confidence) {
      confidence = found;
      bestTemplate = candidate;
      open = match;
    }
    // No confidence is higher, so the remaining templates cannot change the result.
    if (found == yesAlreadyOpen) break;
  }
  if (confidence != yesAlreadyOpen || open == nullptr) return nullptr;
  if (!open->views().empty()) {
    CFrameWnd* frame = open->views().front()->GetParentFrame();
    if (frame != nullptr) {
      frame->ActivateFrame(-1);
      CWnd* main = app.GetMainWnd();
      // When the document's frame is itself the main window it has just been activated and is not
      // activated twice.
      if (main != nullptr && main != frame) {
        if (auto* mainFrame = dynamic_cast<CFrameWnd*>(main)) mainFrame->ActivateFrame(-1);
      }
    }
  }
  return open;
}

// The text is searched for each id, not compared with it, so registration order matters when
// several ids occur in it.
CDocTemplate* FindTemplateByTypeString(CWinApp* app, const std::string& text) {
  if (app == nullptr) return nullptr;
  CDocTemplate* last = nullptr;
  for (CDocTemplate* candidate : templatesOf(*app)) {
    last = candidate;
    const std::string id = typeStringOf(candidate->GetResourceId());
    // An empty id must be skipped: find would locate it in any text and the first such template
    // would win.
    if (!id.empty() && text.find(id) != std::string::npos) return candidate;
  }
  return last;
}

UINT TemplateIdForTypeValue(float value) {
  if (!std::isfinite(value)) return 0;
  // The sum is made in double so that a value just below a half is not rounded up by float
  // addition. 2.4 gives 2.9 and so 2, manufacturing; 2.5 gives 3, a 3D document; 0.4 gives 0, no
  // choice.
  const double rounded = std::floor(static_cast<double>(value) + 0.5);
  if (rounded <= 0.0) return 0;
  if (rounded == 2.0) return kManufacturingTemplateId;
  if (rounded == 3.0) return k3DTemplateId;
  if (rounded == 4.0) return kCounterPlateTemplateId;
  return kDesignTemplateId;
}

// The content match: the foreign 3D extension, the detector, the kind the
// installation's template-type library names for the loaded file, and then
// the variables that tell a 3D scene and a manufacturing layout apart.
CDocTemplate* MatchTemplateByContent(CWinApp& app, const std::string& path) {
  UINT chosen = 0;
  // The tests that need no load come first; the file is loaded only when neither the foreign 3D
  // check nor the detector settles the kind.
  if (engine::engineForeign3DKind(path) != 0) {
    chosen = k3DTemplateId;
  } else if (fileKindOfPath(path) == 12) {
    chosen = kDesignTemplateId;
  } else {
    const FileProbe probe = probeFile(path);
    chosen = probe.templateType;
    if (chosen == 0) {
      if (QueryFileVariable(path, "FOLD.NBASES")) {
        chosen = k3DTemplateId;
      } else if (QueryFileVariable(path, "LAY.N1UPS")) {
        // Only a message is shown here; chosen stays 0, so the function answers null and no
        // template is tried.
        AfxMessageBox(loadString(1722));
      } else if (probe.loads) {
        chosen = kDesignTemplateId;
      }
    }
  }
  // The kind is turned into its registry file-type id and looked up by that text. A kind whose
  // text holds no registered template's id ends at the last template.
  return chosen == 0 ? nullptr : FindTemplateByTypeString(&app, typeStringOf(chosen));
}

// The early return for an open document comes before the repository is asked for anything. The
// context lives until the function returns, so a repository document's local copy is held through
// the whole open.
CDocument* OpenDocument(CWinApp& app, const std::string& path) {
  int confidence = noAttempt;
  CDocTemplate* chosen = nullptr;
  if (CDocument* open = FindOpenDocumentOrTemplate(app, path, confidence, chosen)) return open;
  const DocumentContext context = GetDocumentContext(path);
  if (!context.found) return nullptr;
  // Content is read from the local copy, whereas the template below is given the path as the
  // caller wrote it. A native match (confidence 4) skips this step.
  if (chosen == nullptr || confidence == yesAttemptForeign) chosen = MatchTemplateByContent(app, context.localPath);
  if (chosen == nullptr) {
    AppMessageBox(formatString1(loadString(29803), path), MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  const bool chosenByContent = confidence == yesAttemptForeign;
  CDocument* doc = chosen->OpenDocumentFile(path.c_str(), TRUE);
  if (doc == nullptr) return nullptr;
  auto* qn = dynamic_cast<CQNDoc*>(doc);
  // A document whose file type is 0 is marked read-only right after it is opened.
  if (qn != nullptr && qn->fileType == 0) qn->readOnly = 1;
  if (auto* design = dynamic_cast<CDesDoc*>(doc)) {
    // A sketch converted back from the older format keeps its double lines
    // as type 99: they become cuts again.
    if (chosenByContent && engine::engineCountType99Lines(&design->workspace) > 0) {
      AppMessageBox(loadString(kStrDoubleLinesRemoved), MB_OK | MB_ICONINFORMATION);
      design->RunDocumentCommand("CHANGE NOGRAPH LEVEL ALL SEC : LINE TYPE 99 TO TYPE 1", nullptr);
      design->UpdateAllViews(nullptr);
    }
    design->CheckGrainAndSide(false, false);
    if (design->fileType == kPostScriptFileType) {
      // The sections are refreshed before the views are updated, so that the views draw the
      // refreshed state.
      engine::engineRefreshSections(&design->workspace, 2);
      design->UpdateAllViews(nullptr);
    }
  }
  CheckRoundedDimensions(doc);
  // The event is sent only for a CQNDoc that has a view. The open type is the path's extension in
  // upper case, so "box.xrq" and "BOX.XRQ" report alike.
  if (qn != nullptr && !qn->views().empty()) {
    std::vector<NameValuePair> pairs{{"ec_s@OpenType", upper(GetFileExtension(path))}};
    (void)AddUnitProperty(qn, pairs);
    // This call also reapplies the part selection of a document that is not 3D, so it does more
    // than supply a text.
    pairs.push_back({"ec_s@SrcType", DocumentSourceKind(qn)});
    TrackEvent("Open existing", pairs);
  }
  return doc;
}

namespace {
RoundedDimensionsWarning g_roundedWarning = nullptr;
}  // namespace

void SetRoundedDimensionsWarning(RoundedDimensionsWarning warning) { g_roundedWarning = warning; }

void CheckRoundedDimensions(CDocument* doc) {
  defaults::CDimensionFormatDefaults format(nullptr);
  // A failed load does not end the check: the message is shown if a handler exists, and the format
  // object is still asked below. The load comes before the document type is tested, so a failure
  // is reported for other kinds of document too.
  if (format.Load(defaults::kOriginSharedThenUser, 1) != defaults::kLoadDone) {
    if (CCadApp* app = GetCadApp())
      if (CMfcMessageHandler* handler = app->GetMessageHandler(true))
        handler->ShowMessage(platform::wstringToUtf8(defaults::lastDefaultsErrorText()), 0, nullptr);
  }
  if (!format.WarnRoundedDimensions()) return;
  auto* design = dynamic_cast<CDesDoc*>(doc);
  if (design == nullptr || design->views().empty() || g_roundedWarning == nullptr) return;
  g_roundedWarning(*design, *design->views().front());
}

bool CheckHandleQuota() { return true; }

// With size 4 and entries A B C D, adding "b" finds index 1 and gives b A C D; adding E finds
// nothing, drops D at index 3 and gives E A B C. The last slot of a full list need not be
// searched, since it falls off anyway. Size 0 is turned away first because size_ - 1 would wrap.
void RecentFileList::Add(const std::string& path) {
  if (size_ == 0 || path.empty()) return;
  const size_t limit = std::min(entries_.size(), size_ - 1);
  size_t at = limit;
  for (size_t i = 0; i < limit; ++i) {
    if (samePath(entries_[i], path)) {
      at = i;
      break;
    }
  }
  // In a list that is not yet full, at equals the entry count when nothing matched, and nothing is
  // erased.
  if (at < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > size_) entries_.resize(size_);
}

void RecentFileList::SetSize(size_t size) {
  size_ = size;
  if (entries_.size() > size_) entries_.resize(size_);
}

// The path is copied out before the erase, so the caller's text does not depend on the list
// afterwards.
bool RecentFileList::Take(size_t index, std::string& path) {
  if (index >= entries_.size()) return false;
  path = entries_[index];
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

namespace {
constexpr size_t kRecentNameLength = 30;  // the longest path a menu entry shows whole

std::u16string recentListKey(const std::string& profileKey) {
  return platform::utf8ToWide((profileKey + "\\Recent File List").c_str());
}
// Value names count from 1: index 0 is "File1".
std::u16string recentValueName(size_t index) {
  return platform::utf8ToWide(("File" + std::to_string(index + 1)).c_str());
}
}  // namespace

// The old entries go even when the key cannot be opened, which leaves an empty list. Reading stops
// at the first missing or empty value, so "File1" and "File3" without "File2" give one entry.
void RecentFileList::ReadProfile(const std::string& profileKey) {
  entries_.clear();
  pal::HKEY key = nullptr;
  if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, recentListKey(profileKey), 0, pal::KEY_READ, &key) !=
      pal::ERROR_SUCCESS)
    return;
  for (size_t i = 0; i < size_; ++i) {
    std::u16string text;
    if (platform::regStringValue(text, recentValueName(i).c_str(), key, false) != pal::ERROR_SUCCESS || text.empty())
      break;
    entries_.push_back(platform::wstringToUtf8(text));
  }
  (void)pal::RegCloseKey(key);
}

void RecentFileList::WriteProfile(const std::string& profileKey) const {
  pal::HKEY key = nullptr;
  if (pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, recentListKey(profileKey), pal::KEY_ALL_ACCESS, &key) !=
      pal::ERROR_SUCCESS)
    return;
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::u16string text = platform::utf8ToWide(entries_[i].c_str());
    (void)platform::regStringValue(text, recentValueName(i).c_str(), key, true);
  }
  // The bound is the command range, not the list's size: with 3 entries, "File4" to "File16" are
  // removed. Otherwise a list that became shorter would get its old entries back at the next read.
  for (size_t i = entries_.size(); i <= kLastRecentFileCommand - kFirstRecentFileCommand; ++i)
    (void)pal::RegDeleteValue(key, recentValueName(i));
  (void)pal::RegCloseKey(key);
}

std::string RecentFileList::MenuText(size_t index, const std::string& path) {
  std::string shown = path;
  if (shown.size() > kRecentNameLength) {
    const std::string name = GetFileNamePart(path);
    // Leading separators are skipped so that the first folder is kept whole: "/home/x" yields
    // "/home/", and "C:\x" yields "C:\".
    const size_t first = path.find_first_of("/\\", path.find_first_not_of("/\\"));
    const std::string start = first == std::string::npos ? std::string() : path.substr(0, first + 1);
    const std::string abbreviated = start + "..." + path.substr(first == std::string::npos ? 0 : first, 1) + name;
    // "C:\Projects\Boxes\Large\carton.XRQ" has 34 characters and becomes "C:\...\carton.XRQ" with
    // 17. The name alone is not cut, so an entry can still exceed the limit.
    shown = !start.empty() && abbreviated.size() <= kRecentNameLength ? abbreviated : name;
  }
  // An ampersand of the name shows as itself, not as a mnemonic.
  std::string text = "&" + std::to_string(index + 1) + " ";
  for (char c : shown) text += c == '&' ? std::string("&&") : std::string(1, c);
  return text;
}

void UpdateRecentFileMenu(const RecentFileList& list, CCmdUI* pCmdUI) {
  if (pCmdUI == nullptr) return;
  CMenu* menu = pal::MenuOfCmdUI(*pCmdUI);
  // Only the first command's item rebuilds the list. For the others an index is compared with the
  // entry count: with 2 entries 57617 is enabled and 57618 is not.
  if (pCmdUI->m_nID != kFirstRecentFileCommand || menu == nullptr) {
    // A bar's button, or an item the first one put in place.
    pCmdUI->Enable(pCmdUI->m_nID - kFirstRecentFileCommand < list.entries().size());
    return;
  }
  // The item's own text, shown again when the list is empty.
  static std::string original;
  std::string text;
  // A text that starts with "&1 " is an entry set by an earlier update, not the item's own text,
  // so it must not replace the saved one.
  if (menu->GetMenuString(pCmdUI->m_nIndex, text, MF_BYPOSITION) > 0 && text.rfind("&1 ", 0) != 0) original = text;
  // Items of the previous update are removed before new ones go in, or each update would add
  // another set. The inner loop repeats because one id may be present more than once.
  for (UINT id = kFirstRecentFileCommand + 1; id <= kLastRecentFileCommand; ++id)
    while (menu->GetMenuState(id, MF_BYCOMMAND) != static_cast<UINT>(-1)) (void)menu->RemoveMenu(id, MF_BYCOMMAND);
  const std::vector<std::string>& entries = list.entries();
  if (entries.empty()) {
    if (!original.empty()) pCmdUI->SetText(original);
    pCmdUI->Enable(FALSE);
    return;
  }
  const size_t count = std::min<size_t>(entries.size(), kLastRecentFileCommand - kFirstRecentFileCommand + 1);
  // Entry i goes i places after the first item, which keeps the menu in list order; entry 0 is
  // written into the existing item below.
  for (size_t i = 1; i < count; ++i)
    (void)menu->InsertMenu(pCmdUI->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                           kFirstRecentFileCommand + i, RecentFileList::MenuText(i, entries[i]));
  pCmdUI->SetText(RecentFileList::MenuText(0, entries[0]));
  pCmdUI->Enable(TRUE);
}

BOOL RunDdeCommand(CWinApp& app, const std::string& command) {
  const size_t first = command.find('"');
  const size_t last = command.rfind('"');
  // One quote alone is found by both searches at the same position, so equal positions mean there
  // is no pair.
  if (first == std::string::npos || last == first) return FALSE;
  std::string text = command;
  const std::string path = command.substr(first + 1, last - first - 1);
  const size_t separator = path.find_last_of("\\/");
  std::error_code error;
  const std::filesystem::path found(pal::resolveNativePath(path));
  // The overload with an error code does not throw; a path that cannot be examined counts as
  // missing and the command goes on unchanged.
  if (separator != std::string::npos && !path.empty() && std::filesystem::exists(found, error)) {
    text = "[open(\"" + path.substr(0, separator) + path[separator] + found.filename().string() + "\")]";
  }
  // The qualified name calls the base class directly, so an override of OnDDECommand in the
  // application is not entered from here.
  return app.CWinApp::OnDDECommand(text);
}

// True means the command was handled, not that a document opened: opened may still be null. The
// entry is taken out first, so a path that fails to open does not stay in the list.
bool OpenRecentFile(CWinApp& app, RecentFileList& list, UINT id, CDocument*& opened) {
  opened = nullptr;
  if (!CheckHandleQuota()) return true;
  std::string path;
  // The lower bound is tested before the subtraction, which would wrap for a smaller id; Take
  // refuses an index past the end.
  if (id < kFirstRecentFileCommand || !list.Take(id - kFirstRecentFileCommand, path)) return false;
  opened = OpenDocument(app, path);
  return true;
}

}  // namespace documents
