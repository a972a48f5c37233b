#include "foundation/LivePrefs.h"

namespace {

struct List {
  LivePref* head = nullptr;
  LivePref* tail = nullptr;
  int count = 0;
  // The value the reset walk visits next: a value leaving moves it on, so an observer
  // that destroys a value never leaves the walk on a dangling pointer.
  LivePref* walkNext = nullptr;
  bool resetting = false;
};

List& L() {
  static List list;
  return list;
}

}  // namespace

void LivePref::Join() {
  if (joined_) return;
  List& l = L();
  prev_ = l.tail;
  next_ = nullptr;
  (l.tail ? l.tail->next_ : l.head) = this;
  l.tail = this;
  ++l.count;
  joined_ = true;
}

void LivePref::Leave() {
  if (!joined_) return;
  List& l = L();
  if (l.walkNext == this) l.walkNext = next_;
  (prev_ ? prev_->next_ : l.head) = next_;
  (next_ ? next_->prev_ : l.tail) = prev_;
  prev_ = next_ = nullptr;
  --l.count;
  joined_ = false;
}

int LivePrefs::Count() { return L().count; }

void LivePrefs::ResetAllToDefaults() {
  List& l = L();
  if (l.resetting) return;  // an observer of a reset asking again: the walk covers it
  l.resetting = true;
  for (LivePref* p = l.head; p; p = l.walkNext) {
    l.walkNext = p->next_;
    p->ResetToDefault();
  }
  l.walkNext = nullptr;
  l.resetting = false;
}
