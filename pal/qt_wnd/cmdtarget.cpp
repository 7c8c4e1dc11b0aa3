/*
 * Finds the map entry for a message or command, runs its thunk and turns the result into a
 * handled-or-not answer. DoUpdate goes through OnCmdMsg twice, first to run the update handler and
 * then to ask whether a command handler exists, so overrides that route commands take part in
 * both. Registered message ids are handed out at the end.
 */
#include "pal/qt_wnd/cmdtarget.h"

#include <map>

namespace pal {

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The lone entry is the terminator, and the null base pointer ends every chain that reaches this
  // map.
  static const AFX_MSGMAP_ENTRY entries[] = {{MsgKind::Message, 0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

// The first match wins, so a derived entry hides a base one. Ids match inclusively: a range 100 to
// 105 accepts 103. The code counts only for Control, Notify and Reflect, so the inert mark in a
// command's code field does not prevent a match.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, MsgKind kind, UINT message, UINT code,
                                                     UINT id) {
  for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e) {
      if (e->kind == MsgKind::Registered) {
        // Read through the pointer at lookup time, since the id is assigned at run time.
        if (kind == MsgKind::Message && *e->pRegistered == message) return e;
        continue;
      }
      if (e->kind != kind && !(kind == MsgKind::Command && e->kind == MsgKind::CommandEx)) continue;
      if (kind == MsgKind::Message) {
        if (e->nMessage == message) return e;
      } else if (id >= e->nID && id <= e->nLastID &&
                 ((kind != MsgKind::Control && kind != MsgKind::Notify && kind != MsgKind::Reflect) || e->nCode == code)) {
        return e;
      }
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return DispatchCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CCmdTarget::DispatchCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  MsgKind kind = nCode == CN_COMMAND             ? MsgKind::Command
                 : nCode == CN_UPDATE_COMMAND_UI ? MsgKind::UpdateUI
                                                 : MsgKind::Control;
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), kind, 0, static_cast<UINT>(nCode), nID);
  if (e == nullptr) return FALSE;
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->inert = e->kind == MsgKind::Command && e->nCode == kInertCommandEntry;
    return TRUE;
  }
  MsgCall call;
  call.nID = nID;
  call.pExtra = pExtra;
  if (kind == MsgKind::UpdateUI) {
    auto* ui = static_cast<CCmdUI*>(pExtra);
    // Cleared first so that only this handler's ContinueRouting call makes the answer FALSE.
    ui->m_bContinueRouting = false;
    e->pfn(this, call);
    BOOL handled = !ui->m_bContinueRouting;
    ui->m_bContinueRouting = false;
    return handled;
  }
  LRESULT r = e->pfn(this, call);
  // Only a CommandEx handler can decline, by returning 0; a plain entry counts as handled.
  return e->kind == MsgKind::CommandEx ? static_cast<BOOL>(r != 0) : TRUE;
}

void CCmdUI::Enable(BOOL bOn) {
  enabled = bOn != 0;
  m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int nCheck) { check = nCheck; }

void CCmdUI::SetText(const std::string& t) {
  text = t;
  textSet = true;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  m_bEnableChanged = false;
  BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  AFX_CMDHANDLERINFO info;
  const BOOL hasHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
  // Checked first, so an inert command ends up disabled even if its update handler enabled it.
  if (hasHandler && info.inert)
    Enable(FALSE);
  else if (bDisableIfNoHndler && !m_bEnableChanged)
    Enable(hasHandler);
  return handled;
}

UINT RegisterWindowMessage(const std::string& name) {
  static std::map<std::string, UINT> ids;
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  // Names are never removed, so the size gives an unused id: 0xC000, then 0xC001. Names differing
  // in case get different ids.
  UINT id = 0xC000 + static_cast<UINT>(ids.size());
  ids.emplace(name, id);
  return id;
}

}  // namespace pal
