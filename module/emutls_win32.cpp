// The module's thread-local variables on Windows. The compiler emulates thread_local there: every
// access calls __emutls_get_address with the variable's control object, which answers the
// calling thread's copy. The runtime library's version keeps the copies under a key of the
// threads library, whose key lock (two semaphores) and whose copies of threads still running
// stay in the process when a host unloads the module. This version, linked in its place, keeps
// each thread's copies in a slot of the system's own thread storage, frees them when the thread
// ends, and frees all of them and the slot when the module is unloaded.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "emutls_win32.h"

extern "C" {

// The compiler's control object of one thread-local variable (its layout is the compiler's).
struct __emutls_object {
  uintptr_t size;
  uintptr_t align;
  uintptr_t index;  // 1-based place in every thread's table; 0 until first used
  void* initial;    // the bytes of the initial value, or null for zeros
};

void* __emutls_get_address(__emutls_object* object);
void __emutls_register_common(__emutls_object* object, uintptr_t size, uintptr_t align,
                              void* initial);

}  // extern "C"

namespace {

// One thread's copies: entry i - 1 is the copy of the variable of index i (null until used).
struct ThreadTable {
  ThreadTable* next;  // every thread's table, for the unload
  uintptr_t count;
  void* copies[1];
};

SRWLOCK gLock = SRWLOCK_INIT;
DWORD gSlot = TLS_OUT_OF_INDEXES;
uintptr_t gIndexes = 0;  // indexes handed out
ThreadTable* gTables = nullptr;

ThreadTable* NewTable(uintptr_t count) {
  const size_t bytes = sizeof(ThreadTable) + (count - 1) * sizeof(void*);
  auto* table = static_cast<ThreadTable*>(std::calloc(1, bytes));
  if (!table) std::abort();  // as the runtime's version: a thread-local cannot be made
  table->count = count;
  return table;
}

// Unlinks the table from the list; the lock is held.
void Unlink(ThreadTable* table) {
  for (ThreadTable** at = &gTables; *at; at = &(*at)->next) {
    if (*at == table) {
      *at = table->next;
      return;
    }
  }
}

// A copy is allocated with room to align it; the block's own address is kept just before it.
void* NewCopy(const __emutls_object* object) {
  const uintptr_t align = object->align > sizeof(void*) ? object->align : sizeof(void*);
  void* block = std::malloc(object->size + align + sizeof(void*));
  if (!block) std::abort();
  const uintptr_t start = reinterpret_cast<uintptr_t>(block) + sizeof(void*);
  void* copy = reinterpret_cast<void*>((start + align - 1) & ~(align - 1));
  static_cast<void**>(copy)[-1] = block;
  if (object->initial)
    std::memcpy(copy, object->initial, object->size);
  else
    std::memset(copy, 0, object->size);
  return copy;
}

void FreeTable(ThreadTable* table) {
  for (uintptr_t i = 0; i < table->count; ++i)
    if (table->copies[i]) std::free(static_cast<void**>(table->copies[i])[-1]);
  std::free(table);
}

}  // namespace

void* __emutls_get_address(__emutls_object* object) {
  uintptr_t index = __atomic_load_n(&object->index, __ATOMIC_ACQUIRE);
  if (index == 0 || __atomic_load_n(&gSlot, __ATOMIC_ACQUIRE) == TLS_OUT_OF_INDEXES) {
    AcquireSRWLockExclusive(&gLock);
    if (gSlot == TLS_OUT_OF_INDEXES) __atomic_store_n(&gSlot, TlsAlloc(), __ATOMIC_RELEASE);
    if (object->index == 0) __atomic_store_n(&object->index, ++gIndexes, __ATOMIC_RELEASE);
    index = object->index;
    ReleaseSRWLockExclusive(&gLock);
    if (gSlot == TLS_OUT_OF_INDEXES) std::abort();
  }
  auto* table = static_cast<ThreadTable*>(TlsGetValue(gSlot));
  if (!table || index > table->count) {
    // A first table, or a larger one that takes over the copies of the old.
    ThreadTable* larger = NewTable(index + 32);
    AcquireSRWLockExclusive(&gLock);
    if (table) {
      std::memcpy(larger->copies, table->copies, table->count * sizeof(void*));
      Unlink(table);
      std::free(table);
    }
    larger->next = gTables;
    gTables = larger;
    ReleaseSRWLockExclusive(&gLock);
    table = larger;
    TlsSetValue(gSlot, table);
  }
  void*& copy = table->copies[index - 1];
  if (!copy) copy = NewCopy(object);
  return copy;
}

void __emutls_register_common(__emutls_object* object, uintptr_t size, uintptr_t align,
                              void* initial) {
  // Several objects may declare the variable; the largest size and alignment win, and the
  // initial value is taken from a declaration of that size.
  if (object->size < size) {
    object->size = size;
    object->initial = nullptr;
  }
  if (object->align < align) object->align = align;
  if (initial && size == object->size) object->initial = initial;
}

void FreeThreadLocals() {
  if (gSlot == TLS_OUT_OF_INDEXES) return;
  auto* table = static_cast<ThreadTable*>(TlsGetValue(gSlot));
  if (!table) return;
  TlsSetValue(gSlot, nullptr);
  AcquireSRWLockExclusive(&gLock);
  Unlink(table);
  ReleaseSRWLockExclusive(&gLock);
  FreeTable(table);
}

void FreeAllThreadLocals() {
  AcquireSRWLockExclusive(&gLock);
  ThreadTable* tables = gTables;
  gTables = nullptr;
  if (gSlot != TLS_OUT_OF_INDEXES) TlsFree(gSlot);
  gSlot = TLS_OUT_OF_INDEXES;
  ReleaseSRWLockExclusive(&gLock);
  while (tables) {
    ThreadTable* next = tables->next;
    FreeTable(tables);
    tables = next;
  }
}
