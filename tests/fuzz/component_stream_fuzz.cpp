// Feeds arbitrary bytes to the component reader as the binary stream of a widget whose
// published properties cover every kind, with a collection, a sub-object, extra named
// properties and children. Besides memory and undefined-behaviour faults it stops on broken
// promises:
// - a read either succeeds or raises an error of the read: the stream's own (EReadError),
//   or the class or component name it holds refused (EClassNotFound, EComponentError);
// - what was read writes without error, and that stream reads back into a component that
//   writes the very same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/units.h"
#include "tests/platform/rtl/streaming_fixtures.h"

namespace {

using streaming_test::ReadBack;
using streaming_test::Stream;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "component_stream_fuzz: %s %s\n", what, detail.c_str());
  std::abort();
}

// The component the bytes make, or nullptr when the read refuses them.
rtl::TComponent* TryRead(const std::string& Bytes) {
  try {
    return ReadBack(Bytes, nullptr);
  } catch (const rtl::EReadError&) {
  } catch (const rtl::EClassNotFound&) {
  } catch (const rtl::EComponentError&) {
  } catch (const rtl::Exception& e) {
    Fail("the read raised an error that is not the read's:", rtl::StringToUtf8(e.ClassName() + u": " + e.Message()));
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit});
  streaming_test::RegisterTestClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The test classes note what they do while loading in a process-wide log, which no
  // input reads: it goes with the input, or it would grow with every input, and the
  // fuzzer, taking that growth for leaks it cannot find, would stop looking for leaks.
  const rtl::ScopeExit dropLog([] { std::vector<std::string>().swap(streaming_test::Log()); });
  const std::string input(reinterpret_cast<const char*>(data), size);
  rtl::Owned<rtl::TComponent> read(TryRead(input));
  if (!read) return 0;
  const std::string written = Stream(read.get());
  rtl::Owned<rtl::TComponent> again(TryRead(written));
  if (!again) Fail("what the library wrote does not read back");
  if (Stream(again.get()) != written) Fail("a stream read back writes other bytes");
  return 0;
}
