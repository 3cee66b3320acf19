// Subscriptions, notification walks, and the value kinds with their range messages and their
// settings-key persistence.
#include "core/tshared.h"

#include <cmath>
#include <cstring>

#include "core/registry.h"

void TNotified::TSlot::Notify(TShared*) {
  (target->*method)();
}

void TNotified::Detach(TShared* value) {
  for (TLink* l = value->GetSlots().First(); l; l = l->Next()) {
    auto* slot = static_cast<TSlot*>(l);
    if (slot->GetTarget() == this) {
      value->RemoveSlot(slot);
      slot->Destroy();
      return;
    }
  }
}

TNotified::TSlot* TNotified::Listen(TShared* value, TMethod method, TStr slotName, bool now) {
  TSlot* slot = CoreNew<TSlot>(this, method, slotName);
  value->AddSlot(slot, now);
  return slot;
}

TShared::TShared(TStr name) : valueName(name), current(nullptr), walks(nullptr) {}

TShared::~TShared() {
  CleanupQuietly([this] { slots.DeleteAll(); });
}

void TShared::NotifySlot(TNotified::TSlot* slot) {
  current = slot;
  slot->Notify(this);
  current = nullptr;
}

void TShared::AddSlot(TNotified::TSlot* slot, bool now) {
  slots.InsertLast(slot);
  if (now) NotifySlot(slot);
}

void TShared::RemoveSlot(TNotified::TSlot* slot) {
  for (TWalk* w = walks; w; w = w->outer)
    if (w->next == slot) w->next = slot->Next();
  if (current == slot) current = nullptr;
  slots.Remove(slot);
}

TStr TShared::GetRequesterName(TNotified* requester) const {
  if (requester) {
    for (TLink* l = slots.First(); l; l = l->Next()) {
      auto* slot = static_cast<TNotified::TSlot*>(l);
      if (slot->GetTarget() == requester) {
        if (!slot->GetName().IsEmpty()) return slot->GetName();
        break;
      }
    }
  }
  return valueName;
}

void TShared::NotifyAllBut(TNotified* skip) {
  TWalk walk{slots.First(), walks};
  walks = &walk;
  try {
    while (TLink* l = walk.next) {
      walk.next = l->Next();
      auto* slot = static_cast<TNotified::TSlot*>(l);
      if (slot->GetTarget() && slot->GetTarget() != skip) NotifySlot(slot);
    }
  } catch (...) {
    walks = walk.outer;
    throw;
  }
  walks = walk.outer;
}

namespace {

const TMessage& RangeMessage(TStr name, float min, float max) {
  gRangeMessage.SetArg(1, name);
  gRangeMessage.SetArg(2, min);
  gRangeMessage.SetArg(3, max);
  return gRangeMessage;
}

}  // namespace

void TSharedBoolean::Load(bool defaultValue) {
  value = RegistryReadLong(GetValueName(), defaultValue ? 1 : 0) != 0;
  NotifyAllBut(nullptr);
}

void TSharedBoolean::Save() {
  RegistryWriteLong(GetValueName(), value ? 1 : 0);
}

bool TSharedStr::IsValid(TStr) const {
  return true;
}

void TSharedStr::Set(TStr text, TNotified* requester) {
  value = text;
  NotifyAllBut(requester);
}

void TSharedStr::Load(TStr defaultValue) {
  value = RegistryReadStr(GetValueName(), defaultValue);
  NotifyAllBut(nullptr);
}

void TSharedStr::Save() {
  RegistryWriteStr(GetValueName(), value);
}

TInOut& operator<<(TInOut& stream, const TSharedStr& s) {
  return stream << s.value;
}

bool TSharedCnt::IsValid(int32_t v) const {
  return min <= v && v <= max;
}

const TMessage& TSharedCnt::GetRangeMessage(TNotified* requester) {
  return RangeMessage(GetRequesterName(requester), static_cast<float>(min),
                      static_cast<float>(max));
}

void TSharedCnt::Load(int32_t defaultValue) {
  value = RegistryReadLong(GetValueName(), defaultValue);
  NotifyAllBut(nullptr);
}

void TSharedCnt::Save() {
  RegistryWriteLong(GetValueName(), value);
}

bool TSharedReal::IsValid(float v) const {
  return !std::isnan(v) && !(v < min) && !(v > max);
}

const TMessage& TSharedReal::GetRangeMessage(TNotified* requester) {
  return RangeMessage(GetRequesterName(requester), min, max);
}

void TSharedReal::Load(float defaultValue) {
  int32_t bits;
  std::memcpy(&bits, &defaultValue, 4);
  bits = RegistryReadLong(GetValueName(), bits);
  std::memcpy(&value, &bits, 4);
  NotifyAllBut(nullptr);
}

void TSharedReal::Save() {
  int32_t bits;
  std::memcpy(&bits, &value, 4);
  RegistryWriteLong(GetValueName(), bits);
}

bool TSharedPnt::IsValid(TPnt) const {
  return true;
}

const TMessage& TSharedPnt::GetRangeMessage(TNotified*) {
  return gEmptyMessage;
}

void TSharedPnt::Load(TPnt defaultValue) {
  value = RegistryReadPnt(GetValueName(), defaultValue);
  NotifyAllBut(nullptr);
}

void TSharedPnt::Save() {
  RegistryWritePnt(GetValueName(), value);
}

bool TSharedArea::IsValid(TArea) const {
  return true;
}

const TMessage& TSharedArea::GetRangeMessage(TNotified*) {
  return gEmptyMessage;
}

void TSharedArea::Load(TArea defaultValue) {
  value = RegistryReadArea(GetValueName(), defaultValue);
  NotifyAllBut(nullptr);
}

void TSharedArea::Save() {
  RegistryWriteArea(GetValueName(), value);
}
