// The intrusive doubly linked list: elements derive from TLink and are chained by a TList,
// which can also destroy them.
#pragma once

#include <cstdint>

#include "core/tbase.h"

class TLink : public TBase {
 public:
  TLink() : next(nullptr), prev(nullptr) {}
  // Doesn't unlink: remove an element from its list before destroying it, or let the list
  // destroy it.
  ~TLink() override {}

  virtual TLink* Next() const { return next; }
  virtual TLink* Prev() const { return prev; }
  virtual bool HasPrev() const { return prev != nullptr; }

 private:
  friend class TList;
  TLink* next;
  TLink* prev;
};

class TList : public TBase {
 public:
  TList() : first(nullptr), last(nullptr), count(0) {}
  // Leaves the elements alone.
  ~TList() override {}

  virtual void InsertFirst(TList& other);
  virtual void InsertFirst(TLink* e);
  virtual void InsertLast(TList& other);
  virtual void InsertLast(TLink* e);
  virtual void Remove(TLink* e);
  virtual TLink* RemoveAndNext(TLink*& it);
  virtual TLink* RemoveAndPrev(TLink*& it);
  virtual TLink* RemoveFirst();
  virtual TLink* RemoveLast();
  virtual void RemoveAll();
  virtual void DeleteAll();
  virtual bool IsEmpty() const { return count == 0; }
  virtual int32_t Count() const { return count; }
  virtual TLink* First() const { return first; }
  virtual TLink* Last() const { return last; }

 private:
  TLink* first;
  TLink* last;
  int32_t count;
};
