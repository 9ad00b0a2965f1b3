#pragma once
// A temporary folder for one test, removed with everything in it afterwards.

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/rtl/types.h"
#include "platform/rtl/utf.h"

class TempDir {
 public:
  // A folder that cannot be made fails the test at once, before anything uses the path.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vd_test_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    FPath = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder with a trailing "/".
  rtl::String Path() const { return rtl::Utf8ToString(FPath + "/"); }
  rtl::String File(const std::string& Name) const { return rtl::Utf8ToString(FPath + "/" + Name); }
  std::string Native(const std::string& Name) const { return FPath + "/" + Name; }

  void Write(const std::string& Name, const std::string& Bytes) const {
    std::ofstream(Native(Name), std::ios::binary) << Bytes;
  }
  // The whole file in one read ("" when there is none): the peers' files run to hundreds of
  // megabytes, which a byte at a time takes seconds to read under the sanitizers.
  std::string Read(const std::string& Name) const {
    std::ifstream in(Native(Name), std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
  }
  std::size_t EntryCount() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(FPath), {}));
  }

 private:
  std::string FPath;
};
