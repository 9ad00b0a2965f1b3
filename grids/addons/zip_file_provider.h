#pragma once
// The one replaceable way the library writes a zip container: a writer asks the registered
// provider class for an instance, initialises a container in a file or in memory, adds
// entries and finalises it. The unit registers the system provider at start.

#include "platform/rtl/class_ops.h"
#include "platform/rtl/object.h"
#include "platform/rtl/units.h"

namespace rtl {
class TStream;
class TZipFile;
}  // namespace rtl

namespace vd {

class TObjectListVd;

// The provider's interface; every operation but the class-level CreateInstance raises the
// abstract-method error here.
class TCustomFileZipingProviderVd : public rtl::TObject {
 public:
  struct TClassOps : rtl::TClassOps {
    // A new provider of the class it is asked through; the abstract class has none.
    virtual rtl::Owned<TCustomFileZipingProviderVd> CreateInstance() const { return nullptr; }
  };
  RTL_CLASS_WITH_OPS(TCustomFileZipingProviderVd, rtl::TObject, TClassOps)

 public:
  // CreateInstance called through a class reference; nullptr for nullptr, for a class
  // outside the family and for the abstract class.
  static rtl::Owned<TCustomFileZipingProviderVd> CreateInstance(const rtl::TClass* Cls);

  // Starts a container in the file FileName (created or truncated), or in memory when it
  // is empty; the returned stream stays the provider's.
  virtual rtl::TStream* InitZipFile(const rtl::String& FileName);
  virtual void AddFile(rtl::TStream* Data, const rtl::String& FilePathAndName);
  // Completes the container and lets it go; the provider can start another.
  virtual void FinalizeZipFile();
  // The same, after copying the whole container to AStream at its position: the way to
  // the bytes of a container made in memory.
  virtual void FinalizeZipFile(rtl::TStream* AStream);
};

// Writes through the platform's zip archive, entries deflated.
class TSystemZipFileProviderVd : public TCustomFileZipingProviderVd {
 public:
  struct TClassOps : TCustomFileZipingProviderVd::TClassOps {
    rtl::Owned<TCustomFileZipingProviderVd> CreateInstance() const override;
  };
  RTL_CLASS_WITH_OPS(TSystemZipFileProviderVd, TCustomFileZipingProviderVd, TClassOps)

 public:
  TSystemZipFileProviderVd();
  ~TSystemZipFileProviderVd() override;
  // Frees the archive and its stream without completing the archive: finalising is the
  // caller's, and a destructor cannot report a failed write.
  void Destroy() override;

  // Raises "ZipFile is already Initialized." while a container is open, leaving it as it
  // was; a file that cannot be created raises the file-creation error and leaves the
  // provider idle.
  rtl::TStream* InitZipFile(const rtl::String& FileName) override;
  // The whole of Data as one deflated entry; two entries may share a name. Raises when no
  // container is open.
  void AddFile(rtl::TStream* Data, const rtl::String& FilePathAndName) override;
  // Nothing to complete on an idle provider. The archive and its stream are let go however
  // the closing ends, so a failed write leaves the provider idle rather than half-open.
  void FinalizeZipFile() override;
  void FinalizeZipFile(rtl::TStream* AStream) override;

  bool IsInitialized() const { return FZipFile != nullptr; }
  const rtl::String& FileName() const { return FFileName; }

 private:
  void ReleaseArchive();

  rtl::TStream* FStream = nullptr;
  rtl::String FFileName;
  rtl::TZipFile* FZipFile = nullptr;
  TObjectListVd* FWriteStreams = nullptr;
};

// The provider class writers use: nullptr until the unit starts.
const rtl::TClass* ZipProviderClass();
// Stores AClass (nullptr, or TCustomFileZipingProviderVd or a descendant) and returns the
// class held before; any other class raises EInvalidCast.
const rtl::TClass* SetZipProviderClass(const rtl::TClass* AClass);

void InitZipFileProviderVd();
void FinalizeZipFileProviderVd();
inline constexpr rtl::TUnit ZipFileProviderVdUnit{"ZipFileProviderVd", &InitZipFileProviderVd,
                                                  &FinalizeZipFileProviderVd};

}  // namespace vd
