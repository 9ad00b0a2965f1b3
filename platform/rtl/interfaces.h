#pragma once
// The root of interfaces. An interface is an abstract class that derives virtually from
// IInterface, so a class implementing several of them has one reference count and one
// QueryInterface. Asking for an interface a class lacks answers E_NOINTERFACE.

#include "platform/rtl/guid.h"
#include "platform/rtl/types.h"

namespace rtl {

using HRESULT = Integer;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

// {00000000-0000-0000-C000-000000000046}, the identity every implementation answers.
constexpr TGUID IID_IInterface{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The base of the library's interfaces: asks an object for another interface by its GUID.
class IInterface {
 public:
  // Stores the requested interface in *Obj and answers S_OK, or nullptr and E_NOINTERFACE.
  virtual HRESULT QueryInterface(const TGUID& IID, void** Obj) = 0;
  // Both answer the new count, or -1 for implementations that are not reference counted.
  virtual Integer _AddRef() = 0;
  virtual Integer _Release() = 0;

 protected:
  ~IInterface() = default;
};

// Whether Instance implements I; on success Intf points at it, else Intf is nullptr.
template <class I, class From>
bool Supports(From* Instance, I*& Intf) {
  Intf = Instance != nullptr ? dynamic_cast<I*>(Instance) : nullptr;
  return Intf != nullptr;
}

template <class I, class From>
bool Supports(From* Instance) {
  return Instance != nullptr && dynamic_cast<I*>(Instance) != nullptr;
}

}  // namespace rtl
