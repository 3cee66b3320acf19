// The object model: the root interface IBase, its default implementation TBase, the owning
// pointer EPtr, and two small helpers.
#pragma once

#include <cstdint>

#include "core/tmessage.h"
#include "core/tstr.h"

class IBase {
 public:
  // The one way a core object is freed, whichever interface it is called through.
  virtual void Destroy() { delete this; }
  virtual bool IsOk() const = 0;
  // Core destructors run inside the clean-up guard and never throw.
  virtual ~IBase() {}
  virtual void Assign(const IBase& other) = 0;
  virtual bool Equals(const IBase& other) const = 0;

  IBase& operator=(const IBase& other) {
    if (&other != this) Assign(other);
    return *this;
  }
};

class TBase : public virtual IBase {
 public:
  TBase() = default;
  ~TBase() override;
  bool IsOk() const override { return true; }
  void Assign(const IBase&) override {}
  bool Equals(const IBase&) const override { return false; }
};

// Returns the pointer unchanged; file and line name the place of the check.
IBase* CheckPointer(IBase* p, const TStr& file, int32_t line);

double RealFloor(double v);
// Copies count bytes front to back, in 32-bit words while four bytes remain; no overlap.
void CopyMemory(void* destination, const void* source, uint32_t count);

// Owns one core object. The default constructor makes a new object with the interface's
// factory (found through NewObjectOf(T*), declared beside each interface).
template <class T>
class EPtr {
 public:
  EPtr()
      : p(dynamic_cast<T*>(
            CheckPointer(NewObjectOf(static_cast<T*>(nullptr)), __FILE__, __LINE__))) {}
  // Takes ownership of an object made by a factory that needs arguments.
  explicit EPtr(T* object) : p(object) {}
  // Frees the object inside the clean-up guard; never throws.
  virtual ~EPtr() {
    CleanupQuietly([this] {
      if (p) {
        T* q = p;
        p = nullptr;
        q->Destroy();
      }
    });
  }
  EPtr(const EPtr&) = delete;
  EPtr& operator=(const EPtr&) = delete;

  T* Get() const { return p; }
  T* operator->() const { return p; }

 private:
  T* p;
};
