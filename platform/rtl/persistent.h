#pragma once
// Objects that can copy themselves from one another and name their place in an owner tree.

#include "platform/rtl/object.h"

namespace rtl {

class TFiler;
class TReader;
class TWriter;
struct TPublishedInfo;

// An object whose published properties can be assigned from another of its kind and stored in a
// form stream.
class TPersistent : public TObject {
  RTL_CLASS(TPersistent, TObject)
 public:
  // The published properties of the nearest class that declares them (RTL_PUBLISHED in
  // published.h); nullptr when no class in the chain does.
  static const TPublishedInfo* StaticPublished() { return nullptr; }
  virtual const TPublishedInfo* PublishedInfo() const { return StaticPublished(); }

  // Copies Source: the class's own rules first, then Source->AssignTo(this); a pair that
  // neither side knows raises EConvertError "Cannot assign a <source> to a <this>".
  virtual void Assign(TPersistent* Source);
  // "Owner.Name" style path used in messages and by streaming.
  virtual String GetNamePath() const;

 protected:
  virtual void AssignTo(TPersistent* Dest);
  virtual TPersistent* GetOwner() const { return nullptr; }
  [[noreturn]] void AssignError(const TPersistent* Source) const;
  // Names the extra properties that streaming files beside the published ones, through
  // Filer->DefineProperty and Filer->DefineBinaryProperty. Overrides call the inherited one.
  virtual void DefineProperties(TFiler*) {}

 private:
  friend class TReader;
  friend class TWriter;
};

}  // namespace rtl
