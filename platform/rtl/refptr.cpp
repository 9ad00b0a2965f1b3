/*
 * Answers interface queries for counted and uncounted objects through one shared helper, and moves
 * the atomic count that decides when a counted object is freed.
 */
#include "platform/rtl/refptr.h"

#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

HRESULT AnswerIInterface(IInterface* self, const TGUID& IID, void** Obj) {
  if (IID == IID_IInterface) {
    *Obj = self;
    self->_AddRef();
    return S_OK;
  }
  *Obj = nullptr;
  return E_NOINTERFACE;
}

}  // namespace

HRESULT TInterfacedObject::QueryInterface(const TGUID& IID, void** Obj) { return AnswerIInterface(this, IID, Obj); }

Integer TInterfacedObject::_AddRef() { return ++FRefCount; }

Integer TInterfacedObject::_Release() {
  // The decrement's own result is tested, so when several threads release at once just one sees 0
  // and frees.
  const Integer count = --FRefCount;
  if (count == 0) Free(this);
  return count;
}

void TInterfacedObject::AfterConstruction() { --FRefCount; }

void TInterfacedObject::BeforeDestruction() {
  if (FRefCount.load() != 0) throw EInvalidPointer(u"Invalid pointer");
}

HRESULT TNoRefCountObject::QueryInterface(const TGUID& IID, void** Obj) { return AnswerIInterface(this, IID, Obj); }

}  // namespace rtl
