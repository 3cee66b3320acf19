// The list operations; only the list changes the link fields.
#include "core/tlist.h"

void TList::InsertFirst(TLink* e) {
  e->next = first;
  if (!first)
    last = e;
  else
    first->prev = e;
  e->prev = nullptr;
  ++count;
  first = e;
}

void TList::InsertLast(TLink* e) {
  e->prev = last;
  if (!last)
    first = e;
  else
    last->next = e;
  e->next = nullptr;
  ++count;
  last = e;
}

void TList::InsertFirst(TList& other) {
  if (other.IsEmpty() || &other == this) return;
  if (!first) {
    last = other.last;
  } else {
    other.last->next = first;
    first->prev = other.last;
  }
  first = other.first;
  count += other.count;
  other.first = other.last = nullptr;
  other.count = 0;
}

void TList::InsertLast(TList& other) {
  if (other.IsEmpty() || &other == this) return;
  if (!last) {
    first = other.first;
  } else {
    last->next = other.first;
    other.first->prev = last;
  }
  last = other.last;
  count += other.count;
  other.first = other.last = nullptr;
  other.count = 0;
}

void TList::Remove(TLink* e) {
  if (e == first) {
    first = e->next;
    if (first) first->prev = nullptr;
  } else if (e->prev) {
    e->prev->next = e->next;
  }
  if (e == last) {
    last = e->prev;
    if (last) last->next = nullptr;
  } else if (e->next) {
    e->next->prev = e->prev;
  }
  e->next = e->prev = nullptr;
  --count;
}

TLink* TList::RemoveAndNext(TLink*& it) {
  TLink* e = it;
  it = e->Next();
  Remove(e);
  return e;
}

TLink* TList::RemoveAndPrev(TLink*& it) {
  TLink* e = it;
  it = e->Prev();
  Remove(e);
  return e;
}

TLink* TList::RemoveFirst() {
  if (!first) return nullptr;
  TLink* e = first;
  first = e->next;
  if (first)
    first->prev = nullptr;
  else
    last = nullptr;
  e->next = e->prev = nullptr;
  --count;
  return e;
}

TLink* TList::RemoveLast() {
  if (!last) return nullptr;
  TLink* e = last;
  last = e->prev;
  if (last)
    last->next = nullptr;
  else
    first = nullptr;
  e->next = e->prev = nullptr;
  --count;
  return e;
}

void TList::RemoveAll() {
  while (RemoveFirst()) {
  }
}

void TList::DeleteAll() {
  while (TLink* e = RemoveFirst()) e->Destroy();
}
