/*
 * Builds a zip container through whichever provider class is registered. A writer creates an
 * instance from the class reference, calls InitZipFile, then AddFile for each entry, then one of
 * the FinalizeZipFile overloads. The archive pointer and its stream pointer are set together and
 * cleared together, and a null archive pointer means the provider is idle. Finalising returns it
 * to idle, so one instance can write several containers in turn.
 */
#include "grids/addons/zip_file_provider.h"

#include "components/base/object_list.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/zip_file.h"

namespace vd {

namespace {

const rtl::TClass* g_zipProviderClass = nullptr;

[[noreturn]] void AbstractError() { throw rtl::EAbstractError(u"Abstract Error"); }

}  // namespace

// --- the interface ---

rtl::Owned<TCustomFileZipingProviderVd> TCustomFileZipingProviderVd::CreateInstance(const rtl::TClass* Cls) {
  const auto* ops = rtl::ClassOps<TClassOps>(Cls);
  return ops != nullptr ? ops->CreateInstance() : nullptr;
}

rtl::TStream* TCustomFileZipingProviderVd::InitZipFile(const rtl::String&) { AbstractError(); }
void TCustomFileZipingProviderVd::AddFile(rtl::TStream*, const rtl::String&) { AbstractError(); }
void TCustomFileZipingProviderVd::FinalizeZipFile() { AbstractError(); }
void TCustomFileZipingProviderVd::FinalizeZipFile(rtl::TStream*) { AbstractError(); }

// --- the system provider ---

rtl::Owned<TCustomFileZipingProviderVd> TSystemZipFileProviderVd::TClassOps::CreateInstance() const {
  return rtl::MakeOwned<TSystemZipFileProviderVd>();
}

TSystemZipFileProviderVd::TSystemZipFileProviderVd() : FWriteStreams(new TObjectListVd) {}

TSystemZipFileProviderVd::~TSystemZipFileProviderVd() {
  ReleaseArchive();
  rtl::FreeAndNil(FWriteStreams);
}

void TSystemZipFileProviderVd::Destroy() {
  rtl::FreeAndNil(FWriteStreams);
  ReleaseArchive();
  TCustomFileZipingProviderVd::Destroy();
}

// The archive goes first because it was opened over the stream. FreeAndNil leaves both pointers
// null, so Destroy and the destructor can each come through here.
void TSystemZipFileProviderVd::ReleaseArchive() {
  rtl::FreeAndNil(FZipFile);
  rtl::FreeAndNil(FStream);
}

rtl::TStream* TSystemZipFileProviderVd::InitZipFile(const rtl::String& FileName) {
  if (FStream != nullptr || FZipFile != nullptr) throw rtl::Exception(u"ZipFile is already Initialized.");
  rtl::Owned<rtl::TStream> stream;
  if (!FileName.empty())
    stream.reset(rtl::Create<rtl::TFileStream>(FileName, rtl::fmCreate));
  else
    stream = rtl::MakeOwned<rtl::TMemoryStream>();
  // Locals own both objects until Open succeeds, so an exception leaves the members null. Declared
  // second, the archive is also destroyed before its stream.
  rtl::Owned<rtl::TZipFile> zip = rtl::MakeOwned<rtl::TZipFile>();
  zip->Open(stream.get());
  FFileName = FileName;
  FStream = stream.release();
  FZipFile = zip.release();
  return FStream;
}

void TSystemZipFileProviderVd::AddFile(rtl::TStream* Data, const rtl::String& FilePathAndName) {
  if (FZipFile == nullptr) throw rtl::Exception(u"ZipFile is not Initialized.");
  FZipFile->Add(Data, FilePathAndName);
}

void TSystemZipFileProviderVd::FinalizeZipFile() {
  if (FZipFile == nullptr) return;
  rtl::ScopeExit release([this] { ReleaseArchive(); });
  FZipFile->Close();
}

void TSystemZipFileProviderVd::FinalizeZipFile(rtl::TStream* AStream) {
  if (FZipFile == nullptr) return;
  // Runs on every exit, including an exception from Close or CopyFrom.
  rtl::ScopeExit release([this] { ReleaseArchive(); });
  // Closing writes the zip directory, so the copy must follow it; the count 0 then takes the
  // stream whole, from its start.
  FZipFile->Close();
  AStream->CopyFrom(FStream, 0);
}

// --- registration ---

const rtl::TClass* ZipProviderClass() { return g_zipProviderClass; }

const rtl::TClass* SetZipProviderClass(const rtl::TClass* AClass) {
  // Checked before the store, so a rejected class leaves the current registration in place.
  if (AClass != nullptr && !AClass->InheritsFrom(TCustomFileZipingProviderVd::StaticClass()))
    throw rtl::EInvalidCast(u"Invalid class typecast");
  const rtl::TClass* previous = g_zipProviderClass;
  g_zipProviderClass = AClass;
  return previous;
}

void InitZipFileProviderVd() { SetZipProviderClass(TSystemZipFileProviderVd::StaticClass()); }

void FinalizeZipFileProviderVd() { SetZipProviderClass(nullptr); }

}  // namespace vd
