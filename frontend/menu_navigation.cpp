#include "frontend/menu_navigation.h"

#include <algorithm>
#include <climits>

#include "engine/command_params/command_filter.h"
#include "engine/session/engine_globals.h"
#include "engine/session/menu_focus.h"
#include "frontend/input_loop.h"
#include "frontend/text_menus.h"
#include "frontend/window_echo.h"
#include "engine/session/menu_entries.h"
#include "engine/variables/variable_table.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr uint8_t kLeft = 8;
constexpr uint8_t kRight = 28;
constexpr uint8_t kDown = 10;
constexpr uint8_t kUp = 31;
constexpr uint8_t kEnter = 3;
constexpr uint8_t kCancelKey = 9;
constexpr int kMaxTitleLead = 18;

bool isMove(uint8_t key) { return key == kLeft || key == kRight || key == kDown || key == kUp; }

bool selectableKind(int32_t kind) {
  return kind == kEntryButton || kind == kEntryCheckBox || kind == kEntryPrompt || kind == kEntrySubmenu ||
         kind == kEntryRadioGroup || kind == kEntryRadioButton;
}

}  // namespace

std::vector<MenuTarget> menuTargets(const MenuForm& form) {
  std::vector<MenuTarget> targets;
  for (int slot = 1; slot <= form.entryCount && slot <= kMenuEntrySlots; ++slot) {
    const MenuEntry* e = form.entries[static_cast<size_t>(slot)].get();
    if (!e) continue;
    if (e->kind == kEntryRadioGroup) {
      for (size_t m = 0; m < e->members.size(); ++m) {
        const MenuMember& member = *e->members[m];
        MenuTarget t{slot, static_cast<int>(m), member.position & 0xFFFF, (member.position >> 16) + 1,
                     std::max(member.length - 1, 0), member.enabled != 0};
        targets.push_back(t);
      }
      continue;
    }
    const bool marker = e->kind == kEntryCheckBox;
    MenuTarget t{slot, -1, e->row, e->column + (marker ? 1 : 0), std::max(e->textLength - (marker ? 1 : 0), 0),
                 e->enabled != 0 && selectableKind(e->kind)};
    targets.push_back(t);
  }
  return targets;
}

int moveFieldSelection(const std::vector<MenuTarget>& targets, int from, uint8_t key) {
  if (from < 0 || from >= static_cast<int>(targets.size())) return -1;
  const MenuTarget& f = targets[static_cast<size_t>(from)];
  int best = -1;
  long bestDistance = LONG_MAX;
  for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
    if (i == from) continue;
    const MenuTarget& t = targets[static_cast<size_t>(i)];
    long distance = 0;
    if (key == kLeft || key == kRight) {
      if (t.row != f.row) continue;
      distance = key == kRight ? t.column - f.column : f.column - t.column;
    } else if (key == kDown || key == kUp) {
      const long rows = key == kDown ? t.row - f.row : f.row - t.row;
      if (rows <= 0) continue;
      distance = std::labs(static_cast<long>(t.column - f.column)) + 200 * rows - 199;
    } else {
      return -1;
    }
    if (distance > 0 && distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

MenuNavigation navigateMenuByKeys(MenuForm& form, VariableStore* store, const EditorKeyReader& keys, int& current,
                                  uint8_t& key, const MenuMoveHandler& moved) {
  const std::vector<MenuTarget> targets = menuTargets(form);
  for (;;) {
    key = keys();
    if (!isMove(key)) break;
    const int next = moveFieldSelection(targets, current, key);
    if (next < 0) continue;
    if (moved) moved(current, next);
    current = next;
  }
  if (key != kEnter && key != '?') return kNavigationNothing;
  if (current < 0 || current >= static_cast<int>(targets.size())) return kNavigationMoveAgain;
  const MenuTarget& t = targets[static_cast<size_t>(current)];
  if (!t.selectable) return kNavigationMoveAgain;
  MenuEntry& e = *form.entries[static_cast<size_t>(t.entry)];
  if (e.kind != kEntryCheckBox && e.kind != kEntryRadioGroup) return kNavigationFieldChosen;
  if (key == kEnter) {
    e.choice = e.kind == kEntryCheckBox ? static_cast<int16_t>(e.choice == 0 ? 1 : 0) : static_cast<int16_t>(t.member + 1);
    if (store && e.cell != 0) setCellNumber(*store, e.cell, e.choice);
  }
  return kNavigationValueSet;
}

void highlightField(TextScreen& s, const MenuForm& form, const MenuTarget& target, bool on) {
  const MenuEntry* e = formEntry(form, target.entry);
  if (!e) return;
  const int width = std::max(target.width, 1);
  if (!target.selectable) {
    setAttributes(s, target.column, target.row, kPlainAttribute, width);
    return;
  }
  if (e->kind == kEntryPrompt) {
    setAttributes(s, target.column, target.row, on ? kPromptLabelAttribute : kPlainAttribute, width);
    if (e->width > 0 && e->code > 0) {
      setAttributes(s, e->fieldColumn, e->code, on ? kCurrentAttribute : kInputAreaAttribute, e->width);
    }
    return;
  }
  const uint8_t resting = e->kind == kEntrySubmenu ? kSubmenuAttribute : kSelectableAttribute;
  setAttributes(s, target.column, target.row, on ? kCurrentAttribute : resting, width);
}

uint8_t readMenuKey(EngineWindowLayer& layer, bool& cancelled) {
  cancelled = false;
  for (;;) {
    const UserInput r = waitForUserInput(layer, 2);
    if (r.cancelled) {
      cancelled = true;
      return kCancelKey;
    }
    // A repaint of the graphics window refits and replots it; the read goes
    // on.
    if (r.event == kRepaintEvent) {
      repaintGraphicsWindow(layer, layer.workspace, layer.view, kRepaintEvent);
      continue;
    }
    if ((r.event >= 1 && r.event <= 6) || r.key != 0) {
      endRubberBand(layer);
      return r.event >= 1 && r.event <= 6 ? kEnter : static_cast<uint8_t>(r.key);
    }
  }
}

int moveTopRowSelection(const std::vector<BarItem>& items, int from, uint8_t key, bool& stay) {
  stay = false;
  const int n = static_cast<int>(items.size());
  auto enterable = [&](int i) { return items[static_cast<size_t>(i)].shown && !items[static_cast<size_t>(i)].rightSide; };
  if (from < 0) {
    if (key != ';') return stay = true, -1;
    for (int i = 0; i < n; ++i) {
      if (enterable(i) && items[static_cast<size_t>(i)].enabled) return i;
    }
    for (int i = n - 1; i >= 0; --i) {
      if (enterable(i)) return i;
    }
    return stay = true, -1;
  }
  if (key == kDown || key == ';') return -1;
  if (key != kLeft && key != kRight) return stay = true, from;
  const int column = items[static_cast<size_t>(from)].column;
  int best = -1;
  for (int i = 0; i < n; ++i) {
    if (i == from || !enterable(i)) continue;
    const int c = items[static_cast<size_t>(i)].column;
    const int d = key == kRight ? c - column : column - c;
    if (d <= 0) continue;
    if (best < 0 || d < std::abs(items[static_cast<size_t>(best)].column - column)) best = i;
  }
  if (best < 0) stay = true;
  return best < 0 ? from : best;
}

MenuHit hitTestMenu(const MenuForm& form, const std::vector<MenuTarget>& targets, const std::vector<BarItem>& items,
                    int row, int column, bool graphics) {
  MenuHit hit;
  if (row == 1) {
    for (size_t i = 0; i < items.size(); ++i) {
      const BarItem& item = items[i];
      if (!item.shown || item.rightSide || item.column == 999) continue;
      const int last = item.column + static_cast<int>(std::min<size_t>(item.text.size(), 10)) - 1;
      if (column < item.column - 1 || column > last + 1) continue;
      hit.barItem = static_cast<int>(i);
      hit.result = item.enabled ? kNavigationBarItem : kNavigationMoveAgain;
      return hit;
    }
  }
  int lastRow = 1;
  for (size_t i = 0; i < targets.size(); ++i) {
    const MenuTarget& t = targets[i];
    lastRow = std::max(lastRow, t.row);
    const MenuEntry* e = formEntry(form, t.entry);
    bool inside = t.row == row && column >= t.column && column < t.column + std::max(t.width, 1);
    if (!inside && e && e->kind == kEntryPrompt && e->width > 0) {
      inside = e->code == row && column >= e->fieldColumn && column < e->fieldColumn + e->width;
    }
    if (!inside) continue;
    hit.target = static_cast<int>(i);
    if (!t.selectable) return hit;
    hit.result = e && (e->kind == kEntryCheckBox || e->kind == kEntryRadioGroup) ? kNavigationValueSet
                                                                                : kNavigationFieldChosen;
    return hit;
  }
  if (row > lastRow) {
    if (graphics) hit.result = kNavigationLeave;
    return hit;
  }
  if (column <= form.leftColumn) {
    const int button = entryIndexOfCode(form, 201);
    for (size_t i = 0; button > 0 && i < targets.size(); ++i) {
      if (targets[i].entry != button) continue;
      hit.target = static_cast<int>(i);
      hit.result = kNavigationButton201;
    }
  }
  return hit;
}

namespace {

// Enter on a check box toggles it, on a radio group takes the button.
void setChoice(MenuForm& form, VariableStore* store, const MenuTarget& t) {
  MenuEntry& e = *form.entries[static_cast<size_t>(t.entry)];
  e.choice = e.kind == kEntryCheckBox ? static_cast<int16_t>(e.choice == 0 ? 1 : 0) : static_cast<int16_t>(t.member + 1);
  if (store && e.cell != 0) setCellNumber(*store, e.cell, e.choice);
}

}  // namespace

MenuNavigation navigateMenuByMouse(MenuForm& form, VariableStore* store, EngineWindowLayer& layer,
                                   const MenuEventReader& events, bool graphics, int& current, uint8_t& key,
                                   const MenuMoveHandler& moved, bool& direct) {
  const std::vector<MenuTarget> targets = menuTargets(form);
  const std::vector<BarItem> noItems;
  direct = false;
  for (;;) {
    const ScreenEvent e = events();
    key = static_cast<uint8_t>(e.key);
    if (e.cancelled) return kNavigationNothing;
    if (e.event == kMenuChoiceEvent) return kNavigationPullDown;
    if (e.event == kCtrlMenuEvent) return kNavigationAccelerator;
    if (key == kDown || key == kUp) {
      const int next = moveFieldSelection(targets, current, key);
      if (next < 0) continue;
      if (moved) moved(current, next);
      current = next;
      const MenuEntry* landed = formEntry(form, targets[static_cast<size_t>(next)].entry);
      if (landed && landed->kind == kEntryPrompt) {
        key = kEnter;
        return kNavigationFieldChosen;
      }
      continue;
    }
    if (key != kEnter && key != '?') return kNavigationNothing;
    const bool click = e.event >= 1 && e.event <= 6;
    if (!click) {
      if (current < 0 || current >= static_cast<int>(targets.size())) return kNavigationMoveAgain;
      const MenuTarget& t = targets[static_cast<size_t>(current)];
      if (!t.selectable) return kNavigationMoveAgain;
      const MenuEntry& entry = *form.entries[static_cast<size_t>(t.entry)];
      if (entry.kind != kEntryCheckBox && entry.kind != kEntryRadioGroup) return kNavigationFieldChosen;
      if (key == kEnter) setChoice(form, store, t);
      return kNavigationValueSet;
    }
    const MenuHit hit = hitTestMenu(form, targets, noItems, e.row, e.column, graphics);
    switch (hit.result) {
      case kNavigationLeave:
        setPendingScreenEvent(layer, e);
        return kNavigationLeave;
      case kNavigationButton201:
      case kNavigationFieldChosen:
      case kNavigationValueSet: {
        direct = hit.target != current;
        if (hit.target != current && moved) moved(current, hit.target);
        current = hit.target;
        if (hit.result == kNavigationValueSet && key == kEnter) setChoice(form, store, targets[static_cast<size_t>(current)]);
        if (hit.result == kNavigationButton201) {
          setPendingScreenEvent(layer, e);
          key = kEnter;
          return kNavigationFieldChosen;
        }
        return hit.result;
      }
      default:
        continue;
    }
  }
}

bool layoutMenuTitleRow(EngineGlobals& g, const std::string& title, int columnOffset, int lastColumn, int width,
                        std::vector<BarItem>& items, std::string& row) {
  width = std::clamp(width, 1, kScreenRowWidth);
  row.assign(static_cast<size_t>(width), ' ');
  row.back() = '}';
  // From the right end leftward: right-side items, then the others, each
  // group from the highest number down.
  int left = width - 1;  // the first column (0-based) taken so far
  for (const bool rightSide : {true, false}) {
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
      BarItem& item = items[static_cast<size_t>(i)];
      if (item.rightSide != rightSide) continue;
      item.column = 999;
      if (!item.shown) continue;
      const std::string text = item.text.substr(0, 10);
      const int start = left - static_cast<int>(text.size());
      if (start - 2 < columnOffset) continue;
      row.replace(static_cast<size_t>(start), text.size(), text);
      row[static_cast<size_t>(start - 1)] = !item.enabled ? '\\' : item.rightSide ? '\'' : '~';
      left = start - 2;
      item.column = start + 1;
    }
  }
  const int spaceEnd = std::min(left, lastColumn > 0 ? lastColumn : left);
  const int space = spaceEnd - columnOffset;
  if (space <= 1) return (void)g.statusCode.set(status::UIDROW), false;
  std::string shown = title;
  if (static_cast<int>(shown.size()) > space) {
    shown.resize(static_cast<size_t>(space));
    shown.back() = '~';
  }
  const int lead = std::min((space - static_cast<int>(shown.size())) / 2, kMaxTitleLead);
  const int at = columnOffset + lead;
  row.replace(static_cast<size_t>(at), shown.size(), shown);
  if (lead > 0 && columnOffset == 0) row[0] = '{';
  return true;
}

bool addReadoutField(RubberBandState& band, const ReadoutField& field) {
  if (band.readouts.size() >= static_cast<size_t>(kReadoutCapacity)) return false;
  band.readouts.push_back(field);
  return true;
}

void clearReadoutFields(RubberBandState& band) { band.readouts.clear(); }

void dragPromptCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  const MenuForm* form = currentForm(textScreen());
  const MenuEntry* e = form ? formEntry(*form, form->entryCount) : nullptr;
  if (!e || e->kind != kEntryPrompt) return (void)g.statusCode.set(status::UIDMIS);
  struct Field {
    const char* word;
    int16_t kind;
  };
  static constexpr Field kFields[] = {{"DSTANG", 2},   {"DENDANG", 3}, {"DLENGTH", 4}, {"DRISE", 5},
                                      {"DRUN", 6},     {"DCENRISE", 7}, {"DCENRUN", 8}, {"DTOX", 10},
                                      {"DTHRUX", 11},  {"DCENX", 9},    {"DFROMX", 1}};
  int16_t kind = 0;
  for (const Field& f : kFields) {
    if (optionGivenBySpelling(g, f.word)) {
      kind = f.kind;
      break;
    }
  }
  if (kind == 0) return (void)g.statusCode.set(status::UIDMIS);
  ReadoutField field;
  field.kind = kind;
  field.column = e->fieldColumn;
  field.row = e->code;
  field.letter = e->formatLetter != 0 ? e->formatLetter : 'Q';
  field.width = e->width;
  field.decimals = e->decimals;
  (void)addReadoutField(engineWindowLayer().band, field);
}

}  // namespace engine
