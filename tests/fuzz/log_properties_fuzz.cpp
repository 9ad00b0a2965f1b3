// Feeds arbitrary bytes to the property-file reader as the content of "logging.cfg" and
// configures a hierarchy of the input's own from what it read, then logs through every
// logger the configuration made. Appenders named in the input create their files in a
// work folder of the run's own, entered for each input and emptied now and then; an
// input whose values name an absolute path, a home folder or a parent folder is refused,
// so nothing is ever written outside it. Besides memory, undefined-behaviour and leak
// faults it stops on broken promises:
// - a configuration's failures are reported and the rest goes on: configuring raises
//   nothing;
// - logging never raises, whatever the configuration made of the appenders;
// - the hierarchy and everything it made are gone with it.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "logging/configurator.h"
#include "logging/hierarchy.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "logging/logging_unit.h"
#include "logging/ndc.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/process.h"
#include "platform/sys/sys_unit.h"
#include "tests/support/temp_dir.h"

namespace {

using logging::TLogHierarchy;
using logging::TLogLogger;
using rtl::String;

// Inputs between two sweeps of the work folder and the lock folder.
constexpr unsigned SweepEvery = 256;

[[noreturn]] void Fail(const char* What, const String& Detail = u"") {
  std::fprintf(stderr, "log_properties_fuzz: %s\n<<%s>>\n", What, rtl::StringToUtf8(Detail).c_str());
  std::abort();
}

String MessageOf(const std::exception& E) {
  if (const auto* Err = dynamic_cast<const rtl::Exception*>(&E)) return Err->Message();
  return rtl::Utf8ToString(E.what());
}

// The run's folders: "exe" stands for the executable's folder (the start-up writes
// "logging.cfg" there), "work" is the current folder while an input runs, and "run" holds
// the named mutexes' lock files.
TempDir* g_runFolder = nullptr;
String g_callerDir;
String g_workDir;
unsigned g_inputs = 0;

void EnterRunFolder() {
  g_runFolder = new TempDir();
  for (const char* Sub : {"exe", "work", "run"}) std::filesystem::create_directory(g_runFolder->Native(Sub));
  ::setenv("XDG_RUNTIME_DIR", g_runFolder->Native("run").c_str(), 1);
  g_callerDir = rtl::GetCurrentDir();
  g_workDir = g_runFolder->File("work");
  sys::SetExecutablePathForTest(g_runFolder->File("exe/log_properties_fuzz"));
  rtl::SetCurrentDir(g_workDir);
}

void LeaveRunFolder() {
  rtl::SetCurrentDir(g_callerDir);
  delete g_runFolder;
  g_runFolder = nullptr;
}

constexpr rtl::TUnit RunFolderUnit{"fuzz-run-folder", &EnterRunFolder, &LeaveRunFolder};

void EmptyFolder(const std::string& Path) {
  std::error_code Ignored;
  for (const auto& Entry : std::filesystem::directory_iterator(Path, Ignored))
    std::filesystem::remove_all(Entry.path(), Ignored);
}

// The folder the input runs in; the caller's folder comes back when the input is done, so
// that the fuzzer's own relative paths keep their meaning.
class TInWorkFolder {
 public:
  TInWorkFolder() { rtl::SetCurrentDir(g_workDir); }
  ~TInWorkFolder() { rtl::SetCurrentDir(g_callerDir); }
  TInWorkFolder(const TInWorkFolder&) = delete;
  TInWorkFolder& operator=(const TInWorkFolder&) = delete;
};

// A value the file appenders could take as a name outside the work folder.
bool LeavesWorkFolder(const String& Value) {
  if (Value.find(u"..") != String::npos) return true;
  for (rtl::Char C : Value) {
    if (C <= u' ') continue;
    return C == u'/' || C == u'~';
  }
  return false;
}

void LogThrough(TLogLogger* Logger, const rtl::Exception& Err) {
  Logger->Debug(u"debug entry");
  Logger->Info(u"info %s entry", {String(u"Врач 😀")});
  Logger->Warn(u"warn entry %d", {42}, &Err);
  Logger->Error(u"error entry", &Err);
  Logger->Fatal(u"fatal <entry> & \"more\"");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Crash files go where the fuzzer was started unless told otherwise: while an input
  // runs, the current folder is the work folder, which is emptied and removed.
  static std::vector<char*> Args;
  static std::string Prefix;
  bool HasPrefix = false;
  for (int I = 0; I < *argc; ++I) {
    Args.push_back((*argv)[I]);
    if (std::strncmp((*argv)[I], "-artifact_prefix=", 17) == 0 ||
        std::strncmp((*argv)[I], "-exact_artifact_path=", 21) == 0)
      HasPrefix = true;
  }
  if (!HasPrefix) {
    char Here[4096];
    if (::getcwd(Here, sizeof Here) != nullptr) {
      Prefix = std::string("-artifact_prefix=") + Here + "/";
      Args.insert(Args.begin() + 1, Prefix.data());
    }
  }
  Args.push_back(nullptr);
  *argc = static_cast<int>(Args.size() - 1);
  *argv = Args.data();

  // The internal logger and the debugger-output appenders write nowhere.
  sys::SetDebugOutputSink([](const String&) {});
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, RunFolderUnit, logging::LoggingUnit});
  rtl::SetCurrentDir(g_callerDir);
  std::atexit([] { rtl::Units::Finalize(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rtl::Owned<rtl::TStringList> Props = rtl::MakeOwned<rtl::TStringList>();
  try {
    logging::LoadLogProperties(rtl::TBytes(data, data + size), Props.get());
  } catch (const std::exception& E) {
    Fail("reading the bytes raised", MessageOf(E));
  }
  for (rtl::Integer I = 0; I < Props->Count(); ++I) {
    const String Value = Props->ValueFromIndex(I);
    if (LeavesWorkFolder(Value)) return -1;
  }

  {
    TInWorkFolder Work;
    if (++g_inputs % SweepEvery == 0) {
      EmptyFolder(rtl::StringToUtf8(g_workDir));
      EmptyFolder(g_runFolder->Native("run"));
    }
    const rtl::EConvertError Err(u"bad <value> & more");
    rtl::Owned<TLogHierarchy> Hierarchy =
        rtl::MakeOwned<TLogHierarchy>(rtl::RefPtr<logging::TLogRoot>(rtl::Create<logging::TLogRoot>(logging::Error)));
    try {
      rtl::MakeOwned<logging::TLogPropertyConfigurator>()->DoConfigure(Props.get(), Hierarchy.get());
    } catch (const std::exception& E) {
      Fail("configuring raised", MessageOf(E));
    }
    try {
      logging::TLogNDC::Push(u"fuzz");
      LogThrough(Hierarchy->Root(), Err);
      rtl::Owned<rtl::TStringList> Names = rtl::MakeOwned<rtl::TStringList>();
      Hierarchy->GetCurrentLoggers(Names.get());
      for (rtl::Integer I = 0; I < Names->Count(); ++I)
        if (TLogLogger* Logger = Hierarchy->Exists(Names->Strings(I))) LogThrough(Logger, Err);
      logging::TLogNDC::Remove();
    } catch (const std::exception& E) {
      Fail("logging raised", MessageOf(E));
    }
  }
  // "logging.configDebug" is process-wide; the next input starts without it.
  logging::LogLog->SetInternalDebugging(false);
  return 0;
}
