// Observers and observable named values: an observer (TNotified) subscribes to a value
// (TShared) with a slot that calls one of its member functions; the six value kinds check
// ranges, describe them in a message and keep themselves in the settings key under their name.
#pragma once

#include <cstdint>

#include "core/tarea.h"
#include "core/tinout.h"
#include "core/tlist.h"
#include "core/tmessage.h"
#include "core/tstr.h"

class TShared;

class TNotified : public TLink {
 public:
  typedef void (TNotified::*TMethod)();

  class TSlot : public TLink {
   public:
    TSlot(TNotified* target, TMethod method, TStr slotName)
        : slotName(slotName), target(target), method(method) {}
    virtual void Notify(TShared* value);
    TStr GetName() const { return slotName; }
    TNotified* GetTarget() const { return target; }

   private:
    TStr slotName;
    TNotified* target;
    TMethod method;
  };

  // Doesn't detach: an observer must detach from every value before it is destroyed.
  ~TNotified() override {}

  // Removes this observer's first slot in the value; nothing when it has none.
  virtual void Detach(TShared* value);

  // Subscribes method to the value; now: notify at once.
  TSlot* Listen(TShared* value, TMethod method, TStr slotName, bool now);
  template <class T>
  TSlot* Listen(TShared* value, void (T::*method)(), TStr slotName, bool now) {
    return Listen(value, static_cast<TMethod>(method), slotName, now);
  }
};

class TShared : public TNotified {
 public:
  explicit TShared(TStr name);
  // Destroys every slot; the observers are not told.
  ~TShared() override;

  virtual void NotifySlot(TNotified::TSlot* slot);
  void AddSlot(TNotified::TSlot* slot, bool now);
  void RemoveSlot(TNotified::TSlot* slot);
  // The requester's first slot name when it has one that isn't empty, else the value's name.
  TStr GetRequesterName(TNotified* requester) const;

  TStr GetValueName() const { return valueName; }
  const TList& GetSlots() const { return slots; }
  TNotified::TSlot* GetCurrent() const { return current; }

 protected:
  // Notifies every slot whose target isn't skip (and isn't null). The next slot is taken before
  // each call and kept valid when a slot is removed meanwhile, so slot methods may detach and
  // subscribe.
  void NotifyAllBut(TNotified* skip);

 private:
  struct TWalk {
    TLink* next;
    TWalk* outer;
  };

  TStr valueName;
  TList slots;
  TNotified::TSlot* current;
  TWalk* walks;  // the notification walks under way, innermost first
};

class TReadBoolean : public TShared {
 public:
  explicit TReadBoolean(TStr name) : TShared(name), value(false) {}
  bool Get() const { return value; }

 protected:
  bool value;
};

class TSharedBoolean : public TReadBoolean {
 public:
  explicit TSharedBoolean(TStr name) : TReadBoolean(name) {}
  void Load(bool defaultValue);
  void Save();
};

class TReadStr : public TShared {
 public:
  explicit TReadStr(TStr name) : TShared(name) {}
  TStr Get() const { return value; }

 protected:
  TStr value;
};

// Keeps its text in the one store that Get reads.
class TSharedStr : public TReadStr {
 public:
  explicit TSharedStr(TStr name) : TReadStr(name) {}
  virtual bool IsValid(TStr text) const;
  // Stores the text and notifies every slot but the requester's.
  void Set(TStr text, TNotified* requester);
  void Load(TStr defaultValue);
  void Save();

  friend TInOut& operator<<(TInOut& stream, const TSharedStr& s);
};

class TReadCnt : public TShared {
 public:
  explicit TReadCnt(TStr name) : TShared(name), value(0) {}
  int32_t Get() const { return value; }

 protected:
  int32_t value;
};

class TSharedCnt : public TReadCnt {
 public:
  TSharedCnt(int32_t min, int32_t max, TStr name) : TReadCnt(name), min(min), max(max) {}
  virtual bool IsValid(int32_t v) const;
  // Fills and returns the shared gRangeMessage.
  virtual const TMessage& GetRangeMessage(TNotified* requester);
  void Load(int32_t defaultValue);
  void Save();

 private:
  int32_t min;
  int32_t max;
};

class TReadReal : public TShared {
 public:
  explicit TReadReal(TStr name) : TShared(name), value(0.0f) {}
  float Get() const { return value; }

 protected:
  float value;
};

class TSharedReal : public TReadReal {
 public:
  TSharedReal(float min, float max, TStr name) : TReadReal(name), min(min), max(max) {}
  // Refuses values outside the bounds and values that are not a number.
  virtual bool IsValid(float v) const;
  virtual const TMessage& GetRangeMessage(TNotified* requester);
  // Stored as the real's bit pattern in a 32-bit value.
  void Load(float defaultValue);
  void Save();

 private:
  float min;
  float max;
};

class TReadPnt : public TShared {
 public:
  explicit TReadPnt(TStr name) : TShared(name) {}
  TPnt Get() const { return value; }

 protected:
  TPnt value;
};

class TSharedPnt : public TReadPnt {
 public:
  explicit TSharedPnt(TStr name) : TReadPnt(name) {}
  virtual bool IsValid(TPnt v) const;
  virtual const TMessage& GetRangeMessage(TNotified* requester);  // gEmptyMessage
  void Load(TPnt defaultValue);
  void Save();
};

class TReadArea : public TShared {
 public:
  explicit TReadArea(TStr name) : TShared(name) {}
  TArea Get() const { return value; }

 protected:
  TArea value;
};

class TSharedArea : public TReadArea {
 public:
  explicit TSharedArea(TStr name) : TReadArea(name) {}
  virtual bool IsValid(TArea v) const;
  virtual const TMessage& GetRangeMessage(TNotified* requester);  // gEmptyMessage
  void Load(TArea defaultValue);
  void Save();
};
