/*
 * Provides file, folder and path functions on top of POSIX calls, with names converted to UTF-8 on
 * the way to the system. Most functions that act on the disk report failure through their result,
 * while those for whole file contents work through TFileStream and raise exceptions. The path
 * functions work on text alone, apart from ExpandFileName, which asks for the current folder. A
 * search runs through FindFirst, FindNext and FindClose, which share the open directory handle in
 * TSearchRec.
 */
#include "platform/rtl/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"

namespace rtl {

namespace {

std::string Native(const String& name) { return StringToUtf8(name); }

// Follows symbolic links, so callers see the target, and a dangling link counts as missing.
bool StatOf(const String& name, struct stat& st) { return ::stat(Native(name).c_str(), &st) == 0; }

// Turns a Unix time into days, with the time of day as the fraction. The zone offset is added to
// give local time, and fractions of a second are cut to milliseconds. At offset 0, noon on
// 1970-01-02 is 129600 seconds, or 1.5 days, and gives 25570.5. A failed conversion gives 0.
TDateTime LocalDateTime(const struct timespec& ts) {
  struct tm local {};
  const time_t seconds = ts.tv_sec;
  if (::localtime_r(&seconds, &local) == nullptr) return 0;
  const double unixSeconds = static_cast<double>(seconds) + static_cast<double>(local.tm_gmtoff) +
                             static_cast<double>(ts.tv_nsec / 1000000) / 1000.0;
  constexpr double kUnixEpoch = 25569.0;  // 1970-01-01 in days since 1899-12-30
  return kUnixEpoch + unixSeconds / 86400.0;
}

// The position of the last '/', npos for none.
std::size_t LastDelim(const String& s) { return s.rfind(PathDelim); }

// The position of the extension's dot in the name part, npos for none.
std::size_t ExtDot(const String& s) {
  const std::size_t dot = s.rfind(u'.');
  if (dot == String::npos) return dot;
  const std::size_t delim = LastDelim(s);
  // A dot before the last delimiter belongs to a folder: in "a.b/c" the dot is at 1 and the
  // delimiter at 3, so there is no extension. A leading dot does count, so ".profile" is all
  // extension.
  return delim != String::npos && delim > dot ? String::npos : dot;
}

// A write may accept fewer bytes than offered, so the loop goes on with the rest; an interrupted
// call is simply repeated.
bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// '*' matches any run, '?' exactly one unit; iterative with one back-track point.
bool MatchesMask(const String& name, const String& mask) {
  std::size_t n = 0, m = 0, starM = String::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == u'*') {
      starM = m++;
      starN = n;
    } else if (starM != String::npos) {
      // On a mismatch the last '*' takes in one more unit and matching resumes behind it. For
      // "aab" and "*ab", the first try fails at the second a; the star then covers the first a,
      // and "ab" matches.
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

constexpr Integer kFileNotFound = 2;
constexpr Integer kNoMoreFiles = 18;

}  // namespace

bool FileExists(const String& FileName) {
  struct stat st {};
  // Whatever is not a folder counts as a file here, devices and pipes included.
  return StatOf(FileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& Directory) {
  struct stat st {};
  return StatOf(Directory, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const String& Dir) { return ::mkdir(Native(Dir).c_str(), 0777) == 0; }

bool RemoveDir(const String& Dir) { return ::rmdir(Native(Dir).c_str()) == 0; }

bool ForceDirectories(const String& Dir) {
  if (Dir.empty()) return false;
  const String full = ExcludeTrailingPathDelimiter(ExpandFileName(Dir));
  // The root "/" loses its only delimiter and becomes empty here, which ends the recursion through
  // the parents.
  if (full.empty() || DirectoryExists(full)) return true;
  const String parent = ExtractFileDir(full);
  if (parent != full && !ForceDirectories(parent)) return false;
  // Someone else may have made it in the meantime; that is success too.
  return CreateDir(full) || DirectoryExists(full);
}

bool DeleteFile(const String& FileName) { return ::unlink(Native(FileName).c_str()) == 0; }

bool RenameFile(const String& OldName, const String& NewName) {
  const std::string from = Native(OldName);
  const std::string to = Native(NewName);
  // The system call itself refuses an existing target, with no gap between check and rename.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace flag: check, then rename.
  struct stat st {};
  // lstat rather than stat, so that a dangling link also counts as an existing target.
  if (::lstat(to.c_str(), &st) == 0) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool CopyFile(const String& ExistingFileName, const String& NewFileName, bool FailIfExists) {
  const int src = ::open(Native(ExistingFileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (src < 0) return false;
  struct stat srcStat {};
  if (::fstat(src, &srcStat) != 0 || S_ISDIR(srcStat.st_mode)) {
    ::close(src);
    return false;
  }
  const std::string target = Native(NewFileName);
  struct stat dstStat {};
  // Device and inode identify the file, so the comparison below also recognises the source under a
  // hard link or through a symbolic link.
  const bool existed = ::stat(target.c_str(), &dstStat) == 0;
  // Truncating the target would empty the source when both are one file.
  if (existed && dstStat.st_dev == srcStat.st_dev && dstStat.st_ino == srcStat.st_ino) {
    ::close(src);
    return false;
  }
  // O_EXCL makes the open fail if the target exists; otherwise an existing target is emptied on
  // opening.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (FailIfExists ? O_EXCL : O_TRUNC);
  const int dst = ::open(target.c_str(), flags, srcStat.st_mode & 07777);
  if (dst < 0) {
    ::close(src);
    return false;
  }
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(src, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (!WriteAll(dst, buffer.data(), static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
  }
  if (ok) {
    // The times are set after the last write, which would change them again. The result is not
    // examined, so a copy without its times still counts as a success.
    const struct timespec times[2] = {srcStat.st_atim, srcStat.st_mtim};
    ::futimens(dst, times);
  }
  ::close(src);
  // Some write errors are reported only on closing, so this result counts too.
  if (::close(dst) != 0) ok = false;
  // An incomplete copy is not left behind. If the target was being replaced, its former content is
  // already gone through the truncation.
  if (!ok) ::unlink(target.c_str());
  return ok;
}

Int64 FileSize(const String& FileName) {
  struct stat st {};
  // -1 stands for a missing file or a folder, which keeps it apart from an empty file's 0.
  if (!StatOf(FileName, st) || S_ISDIR(st.st_mode)) return -1;
  return static_cast<Int64>(st.st_size);
}

bool FileAge(const String& FileName, TDateTime& FileDateTime) {
  struct stat st {};
  // On failure FileDateTime keeps the value the caller gave it.
  if (!StatOf(FileName, st) || S_ISDIR(st.st_mode)) return false;
  FileDateTime = LocalDateTime(st.st_mtim);
  return true;
}

// Extension must bring its own dot: "a.txt" with ".bak" gives "a.bak". An empty Extension removes
// the old one.
String ChangeFileExt(const String& FileName, const String& Extension) {
  const std::size_t dot = ExtDot(FileName);
  return (dot == String::npos ? FileName : FileName.substr(0, dot)) + Extension;
}

String ExtractFilePath(const String& FileName) {
  const std::size_t delim = LastDelim(FileName);
  return delim == String::npos ? String() : FileName.substr(0, delim + 1);
}

// Unlike ExtractFilePath it drops the closing delimiter: "/a/b" gives "/a". For "/a" it gives "/",
// and a name without a delimiter gives an empty string.
String ExtractFileDir(const String& FileName) {
  const std::size_t delim = LastDelim(FileName);
  if (delim == String::npos) return {};
  // Keep the delimiter when it is the root or follows another delimiter.
  if (delim > 0 && FileName[delim - 1] != PathDelim) return FileName.substr(0, delim);
  return FileName.substr(0, delim + 1);
}

String ExtractFileName(const String& FileName) {
  const std::size_t delim = LastDelim(FileName);
  return delim == String::npos ? FileName : FileName.substr(delim + 1);
}

String ExtractFileExt(const String& FileName) {
  const std::size_t dot = ExtDot(FileName);
  return dot == String::npos ? String() : FileName.substr(dot);
}

String IncludeTrailingPathDelimiter(const String& S) {
  if (!S.empty() && S.back() == PathDelim) return S;
  // An empty string becomes "/", which names the root.
  return S + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& S) {
  if (!S.empty() && S.back() == PathDelim) return S.substr(0, S.size() - 1);
  return S;
}

// Makes a name absolute and resolves "." and ".." purely as text: "/a/./b/../c/" becomes "/a/c/".
// The file need not exist, and symbolic links are not followed.
String ExpandFileName(const String& FileName) {
  if (FileName.empty()) return {};
  const String full =
      FileName.front() == PathDelim ? FileName : IncludeTrailingPathDelimiter(GetCurrentDir()) + FileName;
  std::vector<String> parts;
  std::size_t start = 0;
  while (start <= full.size()) {
    std::size_t end = full.find(PathDelim, start);
    if (end == String::npos) end = full.size();
    const String part = full.substr(start, end - start);
    if (part == u"..") {
      // A ".." at the root has nothing to remove and is ignored.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  String result;
  for (const String& part : parts) result += PathDelim + part;
  if (result.empty()) return String(1, PathDelim);
  // A name that ended in a delimiter names a folder and keeps it.
  if (full.back() == PathDelim) result += PathDelim;
  return result;
}

String GetCurrentDir() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return Utf8ToString(buffer.data());
    // ERANGE means that the buffer is too small, and it is doubled for another try. Any other
    // error gives an empty string.
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

bool SetCurrentDir(const String& Dir) { return ::chdir(Native(Dir).c_str()) == 0; }

Integer FindFirst(const String& Path, Integer Attr, TSearchRec& F) {
  // Closes a search still open in F, so FindHandle must be null or a valid handle on entry.
  FindClose(F);
  F.PathOnly = ExtractFilePath(Path);
  F.Pattern = ExtractFileName(Path);
  // Only these three attributes can exclude an entry, each when Attr does not ask for it. With
  // Attr 0, hidden, system and folder entries are skipped, while read-only files and links are
  // still found.
  F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faDirectory);
  DIR* dir = ::opendir(F.PathOnly.empty() ? "." : Native(F.PathOnly).c_str());
  if (dir == nullptr) return errno != 0 ? errno : kFileNotFound;
  F.FindHandle = dir;
  const Integer rc = FindNext(F);
  // A search without a first match counts as not found. FindNext has already closed the handle by
  // then.
  return rc == kNoMoreFiles ? kFileNotFound : rc;
}

// Returns 0 with F filled for the next match. At the end it closes the handle itself, so a further
// call just returns kNoMoreFiles again.
Integer FindNext(TSearchRec& F) {
  auto* dir = static_cast<DIR*>(F.FindHandle);
  if (dir == nullptr) return kNoMoreFiles;
  while (const dirent* entry = ::readdir(dir)) {
    const String name = Utf8ToString(entry->d_name);
    if (name == u"." || name == u".." || !MatchesMask(name, F.Pattern)) continue;
    const std::string full = Native(F.PathOnly + name);
    struct stat st {};
    struct stat lst {};
    // An entry deleted since the directory was read is passed over.
    if (::lstat(full.c_str(), &lst) != 0) continue;
    // A dangling link is still an entry; describe the link itself then.
    if (::stat(full.c_str(), &st) != 0) st = lst;
    Integer attr = 0;
    if (S_ISDIR(st.st_mode))
      attr |= faDirectory;
    else if (!S_ISREG(st.st_mode))
      attr |= faSysFile;
    // The link mark comes from the entry itself, while type, size and time describe the target.
    if (S_ISLNK(lst.st_mode)) attr |= faSymLink;
    if (name.front() == u'.') attr |= faHidden;
    // Looks at the owner's write bit alone, not at what the current user may do.
    if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
    // Tested before F is filled, so a skipped entry leaves the earlier result untouched.
    if ((attr & F.ExcludeAttr) != 0) continue;
    F.Name = name;
    F.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<Int64>(st.st_size);
    F.Attr = attr;
    F.Time = LocalDateTime(st.st_mtim);
    return 0;
  }
  FindClose(F);
  return kNoMoreFiles;
}

void FindClose(TSearchRec& F) {
  if (F.FindHandle != nullptr) ::closedir(static_cast<DIR*>(F.FindHandle));
  // Clearing the handle makes a repeated call harmless, which matters because FindNext also closes
  // at the end.
  F.FindHandle = nullptr;
}

TBytes ReadAllBytes(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  // Read to the end rather than trusting the size, which files such as those under /proc
  // report as 0; a failing read raises instead of passing for the end of the file.
  TBytes result;
  std::vector<Byte> chunk(1 << 16);
  for (;;) {
    // Reads straight from the descriptor, so end of file (0) and an error (negative) can be told
    // apart.
    const ssize_t n = ::read(stream.Handle(), chunk.data(), chunk.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EReadError(u"Stream read error");
    }
    result.insert(result.end(), chunk.begin(), chunk.begin() + n);
  }
  return result;
}

void WriteAllBytes(const String& FileName, const TBytes& Bytes) {
  TFileStream stream(FileName, fmCreate);
  stream.WriteBuffer(Bytes);
}

String ReadFileText(const String& FileName) {
  const TBytes bytes = ReadAllBytes(FileName);
  TEncoding* encoding = nullptr;
  // The leading bytes determine the encoding, and the returned count is left out of the conversion
  // so that the mark does not become part of the text.
  const Integer skip = TEncoding::GetBufferEncoding(bytes, encoding);
  return encoding->GetString(bytes.data() + skip, static_cast<Integer>(bytes.size()) - skip);
}

}  // namespace rtl
