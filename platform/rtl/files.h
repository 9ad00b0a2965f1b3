#pragma once
// File and folder routines: existence, creation, removal, copying, names and paths,
// searching a folder with a wildcard mask, and whole-file reads and writes.
// Names are UTF-16 text; on disk they are UTF-8. The path delimiter is '/'.

#include "platform/rtl/types.h"

namespace rtl {

constexpr Char PathDelim = u'/';

// True for an existing entry that is not a directory (symbolic links are followed).
bool FileExists(const String& FileName);
bool DirectoryExists(const String& Directory);
// Creates the folder and every missing parent; true when the folder exists afterwards.
// An empty name gives false.
bool ForceDirectories(const String& Dir);
bool CreateDir(const String& Dir);
bool RemoveDir(const String& Dir);
bool DeleteFile(const String& FileName);
// Fails when NewName already exists: a rename never silently replaces another file.
bool RenameFile(const String& OldName, const String& NewName);
// Copies content, permission bits and modification time. With FailIfExists an existing
// NewName makes it fail; without, NewName is replaced. Copying a file onto itself fails
// (and leaves it intact); a failed copy leaves no partial new file behind.
bool CopyFile(const String& ExistingFileName, const String& NewFileName, bool FailIfExists);

// The byte count of the file, -1 when it cannot be read.
Int64 FileSize(const String& FileName);
// The local modification time of the file; false when it does not exist.
bool FileAge(const String& FileName, TDateTime& FileDateTime);

// Replaces the extension (from the last '.' of the name part) or appends Extension.
String ChangeFileExt(const String& FileName, const String& Extension);
// Up to and including the last '/'.
String ExtractFilePath(const String& FileName);
// As ExtractFilePath, without the trailing '/' (the root stays "/").
String ExtractFileDir(const String& FileName);
String ExtractFileName(const String& FileName);
// The extension with its dot, empty for none.
String ExtractFileExt(const String& FileName);
String IncludeTrailingPathDelimiter(const String& S);
String ExcludeTrailingPathDelimiter(const String& S);
// The absolute form of FileName against the current directory, with "." and ".."
// resolved and repeated delimiters merged (symbolic links are left as they are).
String ExpandFileName(const String& FileName);

String GetCurrentDir();
bool SetCurrentDir(const String& Dir);

// Attributes. Names starting with '.' count as hidden; a file without write permission
// for its owner as read-only.
constexpr Integer faReadOnly = 0x00000001;
constexpr Integer faHidden = 0x00000002;
constexpr Integer faSysFile = 0x00000004;
constexpr Integer faDirectory = 0x00000010;
constexpr Integer faArchive = 0x00000020;
constexpr Integer faNormal = 0x00000080;
constexpr Integer faSymLink = 0x00000400;
constexpr Integer faAnyFile = 0x000001FF;

struct TSearchRec {
  String Name;
  Int64 Size = 0;
  Integer Attr = 0;
  TDateTime Time = 0;
  // The search state, owned by FindFirst/FindNext/FindClose.
  void* FindHandle = nullptr;
  String PathOnly;
  String Pattern;
  Integer ExcludeAttr = 0;
};

// Searches the folder of Path for names matching its last part, where '*' matches any
// run of characters and '?' exactly one (case-sensitive). Entries whose hidden, system
// or directory attributes are not asked for in Attr are skipped; "." and ".." never
// appear. Returns 0 when an entry was found (in F), non-zero otherwise. FindClose ends
// a search (FindFirst and FindNext end it themselves when they return non-zero).
Integer FindFirst(const String& Path, Integer Attr, TSearchRec& F);
Integer FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

// Whole files. Reads raise EFOpenError, writes EFCreateError, as the file stream does.
TBytes ReadAllBytes(const String& FileName);
void WriteAllBytes(const String& FileName, const TBytes& Bytes);
// The file as text: a UTF-8, UTF-16LE or UTF-16BE signature is honoured and skipped,
// otherwise the bytes are 8-bit (UTF-8) text.
String ReadFileText(const String& FileName);

}  // namespace rtl
