/*
 * Keeps each root key as one text file and converts between that text and a tree of nodes. Load
 * parses a file into a fresh tree owned by the caller, and Save writes a whole tree out again.
 * Neither takes the lock: whoever changes a tree has to hold a TWriteLock from before Load until
 * after Save. Folder decides where the files and the lock file live and is asked afresh each time,
 * so a changed test folder takes effect at the next call.
 */
#include "platform/sys/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/process.h"

namespace sys {
namespace {

struct TStoreState {
  std::mutex Lock;
  rtl::String TestFolder;
};

TStoreState& StoreState() {
  static TStoreState state;
  return state;
}

// These characters would break the line format: a newline ends an entry, "=" a name, and a
// backslash parts key names. The cast matters where char is signed: a UTF-8 byte such as 0xC3
// would be negative, fall below 0x20 and be escaped.
bool NeedsEscape(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']' || c == '\\';
}

std::string Escape(const rtl::String& Text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : rtl::StringToUtf8(Text)) {
    if (NeedsEscape(c)) {
      out += '%';
      out += digits[static_cast<unsigned char>(c) >> 4];
      out += digits[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A stray "%" without two digits stays as it is: a hand edit never loses text.
rtl::String Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: in "%41" i + 2 is 2, below the size 3, and the result
    // is "A", while "%4" is copied as it is.
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return rtl::Utf8ToString(out);
}

std::string FormatValue(const TRegValue& value) {
  // A line reads name=type:data. The name "a=b" with the text "x" gives "a%3Db=sz:x"; the unnamed
  // value's line starts with "=".
  std::string line = Escape(value.Name) + "=";
  switch (value.DataType) {
    case rdString:
      return line + "sz:" + Escape(value.Text);
    case rdExpandString:
      return line + "expand:" + Escape(value.Text);
    case rdInteger:
      return line + "dword:" + std::to_string(value.Number);
    default: {
      static const char digits[] = "0123456789abcdef";
      line += value.DataType == rdBinary ? "hex:" : "unknown:";
      // The bytes 10 and 255 give "0a ff".
      for (std::size_t i = 0; i < value.Bytes.size(); ++i) {
        if (i > 0) line += ' ';
        line += digits[value.Bytes[i] >> 4];
        line += digits[value.Bytes[i] & 0xF];
      }
      return line;
    }
  }
}

// On false, value may be partly filled, so the caller must drop it.
bool ParseValue(std::string_view line, TRegValue& value) {
  // The first "=" ends the name, since Escape leaves none inside it. The first ":" after that ends
  // the type, so further colons belong to the data.
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  value.Name = Unescape(line.substr(0, eq));
  std::string_view rest = line.substr(eq + 1);
  std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view type = rest.substr(0, colon);
  std::string_view data = rest.substr(colon + 1);
  if (type == "sz" || type == "expand") {
    value.DataType = type == "sz" ? rdString : rdExpandString;
    value.Text = Unescape(data);
    return true;
  }
  if (type == "dword") {
    value.DataType = rdInteger;
    auto [end, ec] = std::from_chars(data.data(), data.data() + data.size(), value.Number);
    // The number has to fill all of data: "12x", an empty text and a number too large for the
    // field are refused.
    return ec == std::errc() && end == data.data() + data.size();
  }
  if (type != "hex" && type != "unknown") return false;
  value.DataType = type == "hex" ? rdBinary : rdUnknown;
  for (std::size_t i = 0; i < data.size();) {
    if (data[i] == ' ') {
      ++i;
      continue;
    }
    // Digits come in pairs, with spaces allowed only between pairs: "0a ff" and "0aff" give the
    // same two bytes, "0 a" fails.
    if (i + 1 >= data.size() || HexDigit(data[i]) < 0 || HexDigit(data[i + 1]) < 0) return false;
    value.Bytes.push_back(static_cast<rtl::Byte>(HexDigit(data[i]) * 16 + HexDigit(data[i + 1])));
    i += 2;
  }
  return true;
}

// A key without values gets its header too, so it survives a save. Names are escaped one by one
// and the backslashes between them added bare. The root becomes "[\]", which SplitKeyPath turns
// into no segments at all.
void WriteKey(const TRegKeyNode& node, const std::string& path, std::string& out) {
  out += "[" + (path.empty() ? std::string("\\") : path) + "]\n";
  for (const TRegValue& value : node.Values) out += FormatValue(value) + "\n";
  for (const auto& sub : node.SubKeys) WriteKey(*sub, path + "\\" + Escape(sub->Name), out);
}

rtl::String FileOf(HKEY Root) { return RegistryStore::Folder() + RegistryStore::RootName(Root) + u".reg"; }

}  // namespace

TRegKeyNode* TRegKeyNode::FindSubKey(const rtl::String& KeyName) const {
  for (const auto& sub : SubKeys)
    if (rtl::SameText(sub->Name, KeyName)) return sub.get();
  return nullptr;
}

// Nodes are held by unique_ptr, so the returned pointer stays valid when more siblings are added.
TRegKeyNode* TRegKeyNode::SubKey(const rtl::String& KeyName) {
  if (TRegKeyNode* found = FindSubKey(KeyName)) return found;
  SubKeys.push_back(std::make_unique<TRegKeyNode>());
  SubKeys.back()->Name = KeyName;
  return SubKeys.back().get();
}

// The pointer leads into Values itself, so it must not be kept across an insertion or removal
// there.
TRegValue* TRegKeyNode::FindValue(const rtl::String& ValueName) {
  for (TRegValue& value : Values)
    if (rtl::SameText(value.Name, ValueName)) return &value;
  return nullptr;
}

bool TRegKeyNode::RemoveSubKey(const rtl::String& KeyName) {
  for (auto it = SubKeys.begin(); it != SubKeys.end(); ++it) {
    if (rtl::SameText((*it)->Name, KeyName)) {
      // Destroys the node with its whole subtree. The iterator is invalid afterwards, so the loop
      // must end here.
      SubKeys.erase(it);
      return true;
    }
  }
  return false;
}

bool TRegKeyNode::RemoveValue(const rtl::String& ValueName) {
  for (auto it = Values.begin(); it != Values.end(); ++it) {
    if (rtl::SameText(it->Name, ValueName)) {
      Values.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<rtl::String> SplitKeyPath(const rtl::String& Path) {
  std::vector<rtl::String> segments;
  std::size_t start = 0;
  while (start <= Path.size()) {
    std::size_t end = Path.find(u'\\', start);
    if (end == rtl::String::npos) end = Path.size();
    // Empty segments are dropped, so leading, doubled and trailing backslashes do no harm:
    // "\A\\B\" gives A and B.
    if (end > start) segments.push_back(Path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

namespace RegistryStore {

rtl::String Folder() {
  {
    std::lock_guard<std::mutex> guard(StoreState().Lock);
    if (!StoreState().TestFolder.empty()) return StoreState().TestFolder;
  }
  rtl::String base = GetEnvironmentVariable(u"XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored like an unset one.
  if (base.empty() || base[0] != u'/') base = GetEnvironmentVariable(u"HOME") + u"/.config";
  rtl::String app = ApplicationName();
  std::size_t dot = app.rfind(u'.');
  // Cuts the extension: "demo.exe" gives "demo", while ".demo" has its dot at 0 and stays whole.
  // The name follows an executable override, and so does the store's folder.
  if (dot != rtl::String::npos && dot > 0) app.resize(dot);
  return rtl::IncludeTrailingPathDelimiter(base) + app + u"/registry/";
}

void SetFolderForTest(const rtl::String& Folder) {
  std::lock_guard<std::mutex> guard(StoreState().Lock);
  // An empty folder stays empty because Folder takes that as no override. Otherwise the closing
  // delimiter is needed, as file names are appended directly.
  StoreState().TestFolder = Folder.empty() ? Folder : rtl::IncludeTrailingPathDelimiter(Folder);
}

rtl::String RootName(HKEY Root) {
  // These values must match the HKEY constants in registry.h. The names also serve as file names,
  // so a changed name would no longer find the existing file.
  switch (Root) {
    case 0x80000000:
      return u"HKEY_CLASSES_ROOT";
    case 0x80000001:
      return u"HKEY_CURRENT_USER";
    case 0x80000002:
      return u"HKEY_LOCAL_MACHINE";
    case 0x80000003:
      return u"HKEY_USERS";
    case 0x80000005:
      return u"HKEY_CURRENT_CONFIG";
    default:
      return {};
  }
}

std::unique_ptr<TRegKeyNode> Load(HKEY Root) {
  auto tree = std::make_unique<TRegKeyNode>();
  if (RootName(Root).empty()) return tree;
  std::string bytes;
  rtl::String error;
  if (ReadWholeFile(FileOf(Root), bytes, error) != frOk) return tree;
  std::string_view text(bytes);
  TRegKeyNode* key = tree.get();
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // Escape leaves no bare bracket in a name, so a saved value line cannot pass for a header.
    // Values ahead of the first header go to the root.
    if (line.front() == '[' && line.back() == ']') {
      key = tree.get();
      // Split first, unescape afterwards: an escaped backslash, "%5C", stays part of its name
      // instead of parting two keys.
      for (const rtl::String& segment : SplitKeyPath(rtl::Utf8ToString(line.substr(1, line.size() - 2))))
        key = key->SubKey(Unescape(rtl::StringToUtf8(segment)));
      continue;
    }
    TRegValue value;
    if (ParseValue(line, value)) {
      // When a name occurs twice in a key, in whatever letter case, the last line wins.
      key->RemoveValue(value.Name);
      key->Values.push_back(std::move(value));
    }
  }
  return tree;
}

TWriteLock::TWriteLock() {
  rtl::String folder = Folder();
  // open can create the lock file but not the folders above it.
  rtl::ForceDirectories(folder);
  FHandle = open(rtl::StringToUtf8(folder + u".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (FHandle < 0) return;
  for (;;) {
    // flock waits until the other holder is done; a signal may interrupt the wait, which then
    // starts again.
    if (flock(FHandle, LOCK_EX) == 0 || errno != EINTR) break;
  }
}

TWriteLock::~TWriteLock() {
  // Closing the descriptor releases the lock; the .lock file itself stays for the next writer.
  if (FHandle >= 0) close(FHandle);
}

rtl::String Save(HKEY Root, const TRegKeyNode& Tree) {
  // An empty result means success; the callers in TRegistry turn any other text into an exception.
  if (RootName(Root).empty()) return u"unknown root key";
  rtl::String folder = Folder();
  if (!rtl::ForceDirectories(folder)) return u"cannot create the folder " + folder;
  std::string out;
  WriteKey(Tree, "", out);
  return SaveFileAtomically(FileOf(Root), out);
}

}  // namespace RegistryStore
}  // namespace sys
