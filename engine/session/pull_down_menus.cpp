// The registry of pull-down menus.
#include "engine/session/pull_down_menus.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

constexpr size_t kPaddedTextWidth = 260;

// Leading blanks skipped, at most 50 characters, trailing blanks dropped.
std::string_view trimmedName(std::string_view name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  name = name.substr(first, kPullDownNameLimit);
  // The cut to 50 characters comes first, so blanks that end up last because of it are dropped
  // too. A non-blank character is known to exist, so the search cannot fail.
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

std::string cut(std::string_view text, size_t limit) { return std::string(text.substr(0, limit)); }

std::string padded(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

PullDownMenu& menuBar(PullDownRegistry& r) { return *r.menus[0]; }

// Removes a registered menu (not the bar): the menus after it move down and
// its record waits at the last used place.
void unregister(PullDownRegistry& r, PullDownMenu* menu) {
  // Starting one past the beginning keeps the menu bar at index 0, where menuBar expects it.
  const auto first = r.menus.begin() + 1;
  const auto last = r.menus.begin() + r.count;
  const auto at = std::find_if(first, last, [menu](const auto& m) { return m.get() == menu; });
  if (at == last) return;
  // With bar, A, B, C and a count of 4, removing A gives bar, B, C, A and a count of 3. The record
  // is not freed, so pointers to it stay valid while the caller clears it, and beginPullDown can
  // use it again.
  std::rotate(at, at + 1, last);
  --r.count;
}

// Clears the cursor pointers that lead into this menu. Only items below itemCount are compared, so
// it has to run before the count is set to 0, or pointers to the dropped items would survive.
void forgetCursor(PullDownRegistry& r, const PullDownMenu& menu) {
  if (r.current == &menu) {
    r.current = nullptr;
    r.currentItem = nullptr;
  }
  for (int i = 0; i < menu.itemCount; ++i) {
    const PullDownItem* item = menu.items[static_cast<size_t>(i)].get();
    if (r.currentItem == item) r.currentItem = nullptr;
    if (r.chosenItem == item) r.chosenItem = nullptr;
  }
  for (const auto& d : menu.data)
    if (r.currentData == d.get()) r.currentData = nullptr;
}

// The menu's items 0 .. itemCount - 1 and the item record they add next.
PullDownItem* takeItemRecord(PullDownMenu& menu) {
  // Records past itemCount are left from earlier items and are used again before a new one is
  // allocated. The caller has already checked the item limit.
  if (static_cast<size_t>(menu.itemCount) >= menu.items.size()) menu.items.push_back(std::make_unique<PullDownItem>());
  PullDownItem* item = menu.items[static_cast<size_t>(menu.itemCount++)].get();
  *item = PullDownItem{};
  return item;
}

void finishMenu(PullDownMenu& menu) {
  if (menu.state != kPullDownComplete) return;
  // The state changes before the descent, so a menu that is reached again through its own cascades
  // fails the test above and the recursion ends.
  menu.state = kPullDownFinished;
  for (int i = 0; i < menu.itemCount; ++i) {
    const PullDownItem& item = *menu.items[static_cast<size_t>(i)];
    if (item.kind == kPullDownCascade && item.subMenu != nullptr) finishMenu(*item.subMenu);
  }
}

// Searches depth first in item order. Complete menus are only passed through, and the first one
// being defined or finished ends the search. If the bar opens complete menu A and A opens B, which
// is being defined, A becomes current with its item for B, and the answer is 1000. The cursor
// moves only on such a find.
int searchOpen(PullDownRegistry& r, PullDownMenu& m, int depth) {
  if (depth > kMaxPullDownMenus) return 0;  // a menu reached through itself
  for (int i = 0; i < m.itemCount; ++i) {
    PullDownItem* item = m.items[static_cast<size_t>(i)].get();
    if ((item->kind != kPullDownBarCascade && item->kind != kPullDownCascade) || item->subMenu == nullptr) continue;
    const int32_t state = item->subMenu->state;
    if (state == kPullDownComplete) {
      if (const int found = searchOpen(r, *item->subMenu, depth + 1)) return found;
    } else if (state == kPullDownDefining || state == kPullDownFinished) {
      r.current = &m;
      r.currentItem = item;
      return state == kPullDownDefining ? 1000 : 1001;
    }
  }
  return 0;
}

}  // namespace

PullDownRegistry& pullDownMenus() {
  // The registry is built on the first call. Its current pointer refers to a separately allocated
  // menu, so it stays correct when the registry itself is moved.
  static PullDownRegistry registry = [] {
    PullDownRegistry r;
    resetPullDownMenus(r);
    return r;
  }();
  return registry;
}

void resetPullDownMenus(PullDownRegistry& r) {
  // This frees every menu, item and data record, so pointers obtained before the reset must not be
  // used after it.
  r = PullDownRegistry{};
  r.menus.push_back(std::make_unique<PullDownMenu>());
  r.count = 1;
  r.current = r.menus[0].get();
}

PullDownMenu* beginPullDown(PullDownRegistry& r, std::string_view name) {
  // The count includes the bar, which leaves room for 49 named menus.
  if (r.count >= kMaxPullDownMenus) return nullptr;
  if (static_cast<size_t>(r.count) >= r.menus.size()) r.menus.push_back(std::make_unique<PullDownMenu>());
  // The record may have belonged to a deleted menu, hence the resetting of its counts, state and
  // fast keys; its item and data records are kept for reuse. A name already in use is not refused,
  // and findPullDown then answers the earlier menu.
  PullDownMenu& menu = *r.menus[static_cast<size_t>(r.count++)];
  menu.name = std::string(trimmedName(name));
  menu.state = kPullDownDefining;
  menu.itemCount = 0;
  menu.dataCount = 0;
  menu.fastKeys.clear();
  return &menu;
}

PullDownMenu* findPullDown(PullDownRegistry& r, std::string_view name) {
  const std::string_view wanted = trimmedName(name);
  // The bar at index 0 is skipped and cannot be found by name. Both names are cut to 50
  // characters, so names that differ only beyond that count as equal.
  for (int32_t i = 1; i < r.count; ++i) {
    PullDownMenu* menu = r.menus[static_cast<size_t>(i)].get();
    if (menu->name == wanted) return menu;
  }
  return nullptr;
}

bool selectPullDown(PullDownRegistry& r, std::string_view name) {
  PullDownMenu* menu = findPullDown(r, name);
  // An unknown name leaves the cursor where it was.
  if (menu == nullptr) return false;
  r.current = menu;
  r.currentItem = menu->itemCount > 0 ? menu->items[0].get() : nullptr;
  return true;
}

// The current item still belongs to the parent menu afterwards, so firstPullDownItem has to come
// before nextPullDownItem can walk the sub-menu.
void enterSubMenu(PullDownRegistry& r) { r.current = r.currentItem ? r.currentItem->subMenu : nullptr; }

void deletePullDown(PullDownRegistry& r, std::string_view name) {
  PullDownMenu* menu = findPullDown(r, name);
  if (menu == nullptr) return;
  // The menu leaves the registry before its items are cleared, so a cascade leading back to it
  // finds it unregistered and does not clear it again.
  unregister(r, menu);
  clearPullDownItems(r, *menu);
  forgetCursor(r, *menu);
}

void clearPullDownItems(PullDownRegistry& r, PullDownMenu& menu) {
  for (int i = 0; i < menu.itemCount; ++i) {
    PullDownItem& item = *menu.items[static_cast<size_t>(i)];
    PullDownMenu* sub = item.subMenu;
    // The link is cut before the recursion, so a cycle that comes back to this item finds nothing
    // to follow.
    item.subMenu = nullptr;
    if ((item.kind != kPullDownBarCascade && item.kind != kPullDownCascade) || sub == nullptr || sub == &menu) continue;
    const int index = pullDownIndex(r, sub);
    // pullDownIndex answers the last index for a menu it does not find, so the record at that
    // index must be compared as well. The lower bound protects the menu bar.
    if (index < 1 || r.menus[static_cast<size_t>(index)].get() != sub) continue;  // not registered
    unregister(r, sub);
    clearPullDownItems(r, *sub);
    forgetCursor(r, *sub);
  }
  // This must come before the count is zeroed, since forgetCursor walks the items in use. It may
  // leave the registry without a current menu.
  forgetCursor(r, menu);
  menu.itemCount = 0;
}

int pullDownIndex(const PullDownRegistry& r, const PullDownMenu* menu) {
  for (int32_t i = 0; i < r.count; ++i)
    if (r.menus[static_cast<size_t>(i)].get() == menu) return i;
  return r.count - 1;
}

bool addPullDownItem(PullDownRegistry& r, const PullDownItemTexts& texts) {
  PullDownMenu* menu = r.current;
  if (menu == nullptr || menu->itemCount >= kMaxPullDownItems) return false;
  PullDownItem* item = takeItemRecord(*menu);
  item->text = std::string(trimmedName(texts.text));
  item->dividerAfter = texts.dividerAfter;
  item->kind = texts.kind;
  item->selectionText = cut(texts.selectionText, kPullDownSelectionLimit);
  // The length is limited but not matched to the text; getPullDownSelection pads or cuts the text
  // to it later.
  item->selectionLength = std::clamp<int32_t>(texts.selectionLength, 0, static_cast<int32_t>(kPullDownSelectionLimit));
  item->ticked = texts.ticked;
  item->commandText = cut(texts.commandText, kPullDownTextLimit);
  item->subroutineText = cut(texts.subroutineText, kPullDownTextLimit);
  // The name is resolved now and not again, so the sub-menu must have been begun before the item
  // that opens it; otherwise the link stays null.
  if (texts.kind == kPullDownBarCascade || texts.kind == kPullDownCascade) item->subMenu = findPullDown(r, texts.subMenuName);
  r.currentItem = item;
  return true;
}

bool addMenuBarCascade(PullDownRegistry& r, std::string_view text, int32_t value1, int32_t value2,
                       std::string_view commandText, std::string_view subroutineText, int32_t ticked) {
  // The bar becomes current before the limit is checked, so it is current even when the answer is
  // false.
  r.current = &menuBar(r);
  PullDownItemTexts t;
  t.text = text;
  t.kind = kPullDownBarCascade;
  t.commandText = commandText;
  t.subroutineText = subroutineText;
  t.ticked = ticked;
  t.subMenuName = text;
  if (!addPullDownItem(r, t)) return false;
  // This relies on addPullDownItem having made the new item the current one.
  r.currentItem->frontEndValues = {value1, value2};
  return true;
}

bool addMenuBarButton(PullDownRegistry& r, std::string_view text, std::string_view commandText, int32_t ticked) {
  r.current = &menuBar(r);
  PullDownItemTexts t;
  t.text = text;
  t.kind = kPullDownBarButton;
  t.commandText = commandText;
  t.subroutineText = " ";
  t.ticked = ticked;
  return addPullDownItem(r, t);
}

void resetMenuBar(PullDownRegistry& r, std::string_view title) {
  PullDownMenu& bar = menuBar(r);
  // forgetCursor may clear the current menu, so the bar is made current again after it. Unlike
  // clearPullDownItems, this leaves the menus that the old entries opened registered.
  forgetCursor(r, bar);
  bar.itemCount = 0;
  r.current = &bar;
  PullDownItemTexts t;
  t.text = title;
  t.kind = kPullDownBarTitle;
  (void)addPullDownItem(r, t);
}

void setDividerAfter(PullDownRegistry& r, int32_t flag) {
  if (r.current != nullptr && r.current->itemCount > 0 && r.currentItem != nullptr) r.currentItem->dividerAfter = flag;
}

void setItemTicked(PullDownRegistry& r, int32_t value) {
  if (r.currentItem != nullptr) r.currentItem->ticked = value;
}

int32_t pullDownItemCount(const PullDownRegistry& r) { return r.current ? r.current->itemCount : 0; }

bool firstPullDownItem(PullDownRegistry& r) {
  if (r.current == nullptr || r.current->itemCount == 0) return false;
  r.currentItem = r.current->items[0].get();
  return true;
}

bool nextPullDownItem(PullDownRegistry& r) {
  if (r.current == nullptr) return false;
  const PullDownMenu& menu = *r.current;
  // The cursor holds a pointer and no index, so each step first looks up the item's place. A null
  // current item also ends at the message below.
  for (int i = 0; i < menu.itemCount; ++i) {
    if (menu.items[static_cast<size_t>(i)].get() != r.currentItem) continue;
    if (i + 1 >= menu.itemCount) return false;
    r.currentItem = menu.items[static_cast<size_t>(i + 1)].get();
    return true;
  }
  std::fputs("*** Internal pulldown menu error (pdloopnext).\n", stdout);
  std::fflush(stdout);
  return false;
}

void getPullDownItemTexts(const PullDownRegistry& r, std::string& commandText, std::string& subroutineText) {
  const PullDownItem* item = r.currentItem;
  // Texts are stored with at most 259 characters, so the padded form ends in at least one blank.
  // Without a current item it is all blanks.
  commandText = padded(item ? std::string_view(item->commandText) : std::string_view(), kPaddedTextWidth);
  subroutineText = padded(item ? std::string_view(item->subroutineText) : std::string_view(), kPaddedTextWidth);
}

void getPullDownSelection(const PullDownRegistry& r, std::string& text, int32_t& length) {
  const PullDownItem* item = r.currentItem;
  length = item ? item->selectionLength : 0;
  // Padding also cuts: a text of 10 characters with length 4 gives its first 4, with length 12 two
  // blanks follow.
  text = padded(item ? std::string_view(item->selectionText) : std::string_view(), static_cast<size_t>(length));
}

void getPullDownData(const PullDownRegistry& r, char& code, std::string& text, std::string& hint, int32_t& length) {
  const PullDownData* d = r.currentData;
  code = ' ';
  text.assign(kPaddedTextWidth + 1, ' ');
  // addPullDownData stores the length as given, so it is limited here before it sets the size of
  // the hint.
  length = d ? std::clamp<int32_t>(d->length, 0, static_cast<int32_t>(kPullDownSelectionLimit)) : 0;
  hint = padded(d ? std::string_view(d->hint) : std::string_view(), static_cast<size_t>(length));
}

void getChosenItemTexts(const PullDownRegistry& r, std::string& commandText, std::string& subroutineText,
                        int32_t& flag) {
  const PullDownItem* item = r.chosenItem;
  commandText = item ? item->commandText : std::string();
  subroutineText = item ? item->subroutineText : std::string();
  // Without a chosen item the flag is 0 and both texts are empty. These texts are not padded.
  flag = item != nullptr && item->kind != kPullDownBarButton ? 1 : 0;
}

bool addPullDownData(PullDownRegistry& r, std::string_view menuName, char code, std::string_view first,
                     std::string_view second, std::string_view hint, int32_t length) {
  PullDownMenu* menu = findPullDown(r, menuName);
  if (menu == nullptr || menu->dataCount >= kMaxPullDownData) return false;
  if (static_cast<size_t>(menu->dataCount) >= menu->data.size()) menu->data.push_back(std::make_unique<PullDownData>());
  // The record may be a used one, but each of its fields is assigned below, so nothing old
  // remains. Only the current data entry moves; the current menu stays.
  PullDownData& d = *menu->data[static_cast<size_t>(menu->dataCount++)];
  d.code = code;
  d.first = cut(first, kPullDownTextLimit);
  d.second = cut(second, kPullDownTextLimit);
  d.hint = cut(hint, kPullDownSelectionLimit);
  d.length = length;
  r.currentData = &d;
  return true;
}

bool addFastKey(PullDownRegistry& r, std::string_view menuName, const PullDownFastKey& key) {
  PullDownMenu* menu = findPullDown(r, menuName);
  if (menu == nullptr || menu->fastKeys.size() >= static_cast<size_t>(kMaxFastKeys)) return false;
  // The key is copied first and its texts are cut in the copy. Keys are not compared with those
  // present, so duplicates are kept.
  PullDownFastKey& k = menu->fastKeys.emplace_back(key);
  k.commandText = cut(k.commandText, kPullDownTextLimit);
  k.subroutineText = cut(k.subroutineText, kPullDownTextLimit);
  return true;
}

bool setPullDownMode(PullDownRegistry& r, int mode) {
  PullDownMenu* menu = r.current;
  if (menu == nullptr) return false;
  switch (mode) {
    case 1:
      if (menu->itemCount == 0) return false;
      // The previous state is not tested, so a finished menu can become complete again.
      menu->state = kPullDownComplete;
      return true;
    case 2:
      clearPullDownItems(r, *menu);
      // Clearing the items drops the cursor if it was on this menu, so the saved pointer restores
      // it. Data entries and fast keys are kept.
      r.current = menu;
      menu->state = kPullDownDefining;
      return true;
    case 3:
      // A menu that is not complete is left as it is, and the answer is still true.
      finishMenu(*menu);
      return true;
    default:
      return false;
  }
}

// The bar's own state is not examined, only those of the menus below it.
int findOpenPullDown(PullDownRegistry& r) { return searchOpen(r, menuBar(r), 0); }

}  // namespace engine
