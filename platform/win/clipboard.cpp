// Global memory blocks, registered clipboard formats and the in-process clipboard.
//
// Blocks and format names live in process-wide tables under a lock: framework units
// register their formats at start-up, before a window system is installed, and a block
// may be made on any thread. The clipboard's contents belong to the installed window
// system, so a fresh one starts empty.

#include "platform/win/clipboard.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/win/dialogs.h"
#include "platform/win/internal.h"

namespace win {

namespace {

// --- Global memory.

struct TGlobalBlock {
  std::unique_ptr<std::uint8_t[]> Bytes;
  std::size_t Size = 0;
  int Locks = 0;
  // Put on the clipboard: only the clipboard may free it now.
  bool ClipboardOwned = false;
};

struct TGlobalTable {
  std::mutex Lock;
  std::unordered_map<HGLOBAL, TGlobalBlock> Blocks;
  // Handles are never 0 and never reused.
  HGLOBAL Next = 0x00100000;
};

// Never destroyed: no work at exit, and blocks stay valid for anything freed late.
TGlobalTable& Globals() {
  static TGlobalTable* const table = new TGlobalTable;
  return *table;
}

void SetClipboardOwned(HGLOBAL Block, bool Owned) {
  TGlobalTable& table = Globals();
  std::lock_guard<std::mutex> guard(table.Lock);
  auto it = table.Blocks.find(Block);
  if (it != table.Blocks.end()) it->second.ClipboardOwned = Owned;
}

// Frees a block the clipboard owns (a handle that is no block is ignored).
void FreeOwnedBlock(HGLOBAL Block) {
  TGlobalTable& table = Globals();
  std::lock_guard<std::mutex> guard(table.Lock);
  table.Blocks.erase(Block);
}

std::string CopyBytes(HGLOBAL Block) {
  TGlobalTable& table = Globals();
  std::lock_guard<std::mutex> guard(table.Lock);
  auto it = table.Blocks.find(Block);
  if (it == table.Blocks.end()) return {};
  return std::string(reinterpret_cast<const char*>(it->second.Bytes.get()), it->second.Size);
}

HGLOBAL BlockFromBytes(const void* Data, std::size_t Size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Size);
  if (block == 0) return 0;
  std::memcpy(GlobalLock(block), Data, Size);
  GlobalUnlock(block);
  return block;
}

// --- Registered formats.

struct TFormatTable {
  std::mutex Lock;
  std::map<UINT, rtl::String> Names;
  std::map<rtl::String, UINT> ByLowerName;
  UINT Next = 0xC000;
};

TFormatTable& Formats() {
  static TFormatTable* const table = new TFormatTable;
  return *table;
}

// --- Text formats. The ANSI and OEM code pages are both UTF-8 here; a text block is
// read up to its terminator, since the block may be larger than the text.

bool IsTextFormat(UINT Format) { return Format == CF_TEXT || Format == CF_OEMTEXT || Format == CF_UNICODETEXT; }

rtl::String ReadText(UINT Format, HGLOBAL Block) {
  std::string bytes = CopyBytes(Block);
  if (Format == CF_UNICODETEXT) {
    rtl::String text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text.substr(0, text.find(u'\0'));
  }
  return rtl::Utf8ToString(std::string_view(bytes).substr(0, bytes.find('\0')));
}

HGLOBAL MakeTextBlock(UINT Format, const rtl::String& Text) {
  if (Format == CF_UNICODETEXT) return BlockFromBytes(Text.c_str(), (Text.size() + 1) * sizeof(char16_t));
  std::string bytes = rtl::StringToUtf8(Text);
  return BlockFromBytes(bytes.c_str(), bytes.size() + 1);
}

// --- The clipboard.

TClipboardState* State() {
  TWindowSystem* system = SystemOrNull();
  return system != nullptr ? &system->Clipboard : nullptr;
}

// The state for a reader: while nobody holds the clipboard open, the back end first
// brings in what other programs offer.
TClipboardState* ReadState() {
  TClipboardState* state = State();
  if (state != nullptr && state->OpenCount == 0)
    if (TBackend* backend = Backend()) {
      backend->ClipboardReading();
      state = State();
    }
  return state;
}

HGLOBAL FindFormat(const std::vector<std::pair<UINT, HGLOBAL>>& List, UINT Format) {
  for (const auto& [format, block] : List)
    if (format == Format) return block;
  return 0;
}

bool Has(const TClipboardState& State, UINT Format) { return FindFormat(State.Formats, Format) != 0; }

// The text format a missing one is made from: Unicode first, as it loses nothing.
UINT TextSource(const TClipboardState& State) {
  for (UINT format : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
    if (Has(State, format)) return format;
  return 0;
}

bool CanSynthesize(const TClipboardState& State, UINT Format) {
  return IsTextFormat(Format) && !Has(State, Format) && TextSource(State) != 0;
}

// The formats as enumerated: those put, in order, then the text formats made from them.
std::vector<UINT> AvailableFormats(const TClipboardState& State) {
  std::vector<UINT> result;
  for (const auto& entry : State.Formats) result.push_back(entry.first);
  for (UINT format : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT})
    if (CanSynthesize(State, format)) result.push_back(format);
  return result;
}

void DropSynthesized(TClipboardState& State) {
  for (const auto& entry : State.Synthesized) FreeOwnedBlock(entry.second);
  State.Synthesized.clear();
}

// Keep: a block being put again that is on the clipboard already (it must not die).
void Empty(TClipboardState& State, HGLOBAL Keep = 0) {
  DropSynthesized(State);
  for (const auto& entry : State.Formats)
    if (entry.second != Keep) FreeOwnedBlock(entry.second);
  State.Formats.clear();
  State.Bitmap.reset();
  State.Owner = State.OpenBy;
  State.Changed = true;
}

// The part every put shares: the first put of an opening empties the clipboard.
bool BeginPut(TClipboardState* State, HGLOBAL Data) {
  if (State == nullptr || State->OpenCount == 0) return false;
  if (!State->PutSinceOpen) {
    Empty(*State, Data);
    State->PutSinceOpen = true;
  }
  DropSynthesized(*State);
  State->Owner = State->OpenBy;
  State->Changed = true;
  return true;
}

void Put(TClipboardState& State, UINT Format, HANDLE Data) {
  SetClipboardOwned(Data, true);
  for (auto& entry : State.Formats) {
    if (entry.first != Format) continue;
    if (entry.second != Data) FreeOwnedBlock(entry.second);
    entry.second = Data;
    return;
  }
  State.Formats.emplace_back(Format, Data);
}

void CloseAll(TClipboardState& State) {
  State.OpenCount = 0;
  State.OpenBy = 0;
  State.PutSinceOpen = false;
  if (std::exchange(State.Changed, false))
    if (TBackend* backend = Backend()) backend->ClipboardChanged();
}

std::unique_ptr<gfx::TSurface> CopySurface(const gfx::TSurface& Image) {
  auto copy = std::make_unique<gfx::TSurface>(Image.Width(), Image.Height());
  Image.Flush();
  const std::size_t rowBytes = static_cast<std::size_t>(Image.Width()) * 4;
  for (int y = 0; y < Image.Height(); ++y) std::memcpy(copy->ScanLine(y), Image.ScanLine(y), rowBytes);
  copy->MarkDirty();
  return copy;
}

}  // namespace

TClipboardState::~TClipboardState() {
  for (const auto& entry : Synthesized) FreeOwnedBlock(entry.second);
  for (const auto& entry : Formats) FreeOwnedBlock(entry.second);
}

// --- Global memory.

HGLOBAL GlobalAlloc(UINT Flags, std::size_t Bytes) {
  // Every block starts zeroed, asked for or not: stale bytes never leak into a copy.
  (void)Flags;
  TGlobalBlock block;
  block.Bytes.reset(new (std::nothrow) std::uint8_t[Bytes == 0 ? 1 : Bytes]());
  if (!block.Bytes) return 0;
  block.Size = Bytes;
  TGlobalTable& table = Globals();
  std::lock_guard<std::mutex> guard(table.Lock);
  HGLOBAL handle = table.Next++;
  table.Blocks.emplace(handle, std::move(block));
  return handle;
}

void* GlobalLock(HGLOBAL Block) {
  TGlobalTable& table = Globals();
  std::lock_guard<std::mutex> guard(table.Lock);
  auto it = table.Blocks.find(Block);
  if (it == table.Blocks.end()) return nullptr;
  ++it->second.Locks;
  return it->second.Bytes.get();
}

bool GlobalUnlock(HGLOBAL Block) {
  // As the classic call: true while the block is still locked, false once it is not.
  TGlobalTable& table = Globals();
  std::lock_guard<std::mutex> guard(table.Lock);
  auto it = table.Blocks.find(Block);
  if (it == table.Blocks.end() || it->second.Locks == 0) return false;
  return --it->second.Locks > 0;
}

std::size_t GlobalSize(HGLOBAL Block) {
  TGlobalTable& table = Globals();
  std::lock_guard<std::mutex> guard(table.Lock);
  auto it = table.Blocks.find(Block);
  return it == table.Blocks.end() ? 0 : it->second.Size;
}

HGLOBAL GlobalFree(HGLOBAL Block) {
  if (Block == 0) return 0;
  TGlobalTable& table = Globals();
  std::lock_guard<std::mutex> guard(table.Lock);
  auto it = table.Blocks.find(Block);
  // A block the clipboard took stays the clipboard's: freeing it here would leave the
  // clipboard handing out a dead block.
  if (it == table.Blocks.end() || it->second.ClipboardOwned) return Block;
  table.Blocks.erase(it);
  return 0;
}

// --- Registered formats.

UINT RegisterClipboardFormat(const rtl::String& Name) {
  if (Name.empty()) return 0;
  rtl::String key = rtl::AnsiLowerCase(Name);
  TFormatTable& table = Formats();
  std::lock_guard<std::mutex> guard(table.Lock);
  auto it = table.ByLowerName.find(key);
  if (it != table.ByLowerName.end()) return it->second;
  if (table.Next > 0xFFFF) return 0;
  UINT id = table.Next++;
  table.ByLowerName.emplace(std::move(key), id);
  table.Names.emplace(id, Name);
  return id;
}

rtl::String GetClipboardFormatName(UINT Format) {
  TFormatTable& table = Formats();
  std::lock_guard<std::mutex> guard(table.Lock);
  auto it = table.Names.find(Format);
  return it == table.Names.end() ? rtl::String() : it->second;
}

// --- Opening.

bool OpenClipboard(HWND Owner) {
  TClipboardState* state = ReadState();
  if (state == nullptr) return false;
  if (state->OpenCount > 0) {
    if (state->OpenBy != Owner) return false;
    ++state->OpenCount;
    return true;
  }
  state->OpenBy = Owner;
  state->OpenCount = 1;
  state->PutSinceOpen = false;
  state->Changed = false;
  return true;
}

bool CloseClipboard() {
  TClipboardState* state = State();
  if (state == nullptr || state->OpenCount == 0) return false;
  if (state->OpenCount > 1) {
    --state->OpenCount;
    return true;
  }
  CloseAll(*state);
  return true;
}

bool EmptyClipboard() {
  TClipboardState* state = State();
  if (state == nullptr || state->OpenCount == 0) return false;
  Empty(*state);
  state->PutSinceOpen = true;
  return true;
}

// --- Contents.

HANDLE SetClipboardData(UINT Format, HANDLE Data) {
  if (Format == 0 || Data == 0) return 0;
  TClipboardState* state = State();
  if (!BeginPut(state, Data)) return 0;
  if (Format == CF_BITMAP) state->Bitmap.reset();
  Put(*state, Format, Data);
  return Data;
}

HANDLE GetClipboardData(UINT Format) {
  TClipboardState* state = State();
  if (state == nullptr || Format == 0) return 0;
  if (HGLOBAL block = FindFormat(state->Formats, Format)) return block;
  if (HGLOBAL block = FindFormat(state->Synthesized, Format)) return block;
  if (!CanSynthesize(*state, Format)) return 0;
  UINT source = TextSource(*state);
  HGLOBAL block = MakeTextBlock(Format, ReadText(source, FindFormat(state->Formats, source)));
  if (block == 0) return 0;
  SetClipboardOwned(block, true);
  state->Synthesized.emplace_back(Format, block);
  return block;
}

bool IsClipboardFormatAvailable(UINT Format) {
  TClipboardState* state = ReadState();
  return state != nullptr && Format != 0 && (Has(*state, Format) || CanSynthesize(*state, Format));
}

int CountClipboardFormats() {
  TClipboardState* state = ReadState();
  return state == nullptr ? 0 : static_cast<int>(AvailableFormats(*state).size());
}

UINT EnumClipboardFormats(UINT Format) {
  TClipboardState* state = Format == 0 ? ReadState() : State();
  if (state == nullptr) return 0;
  std::vector<UINT> formats = AvailableFormats(*state);
  if (Format == 0) return formats.empty() ? 0 : formats.front();
  auto it = std::find(formats.begin(), formats.end(), Format);
  if (it == formats.end() || ++it == formats.end()) return 0;
  return *it;
}

HWND GetClipboardOwner() {
  TClipboardState* state = State();
  return state == nullptr ? 0 : state->Owner;
}

bool SetClipboardBitmap(const gfx::TSurface& Image) {
  TClipboardState* state = State();
  // The copy is made before the put: a failure leaves the clipboard as it was.
  std::shared_ptr<gfx::TSurface> copy = CopySurface(Image);
  HGLOBAL token = GlobalAlloc(GMEM_MOVEABLE, 0);
  if (token == 0) return false;
  if (!BeginPut(state, token)) {
    GlobalFree(token);
    return false;
  }
  Put(*state, CF_BITMAP, token);
  state->Bitmap = std::move(copy);
  return true;
}

std::unique_ptr<gfx::TSurface> GetClipboardBitmap() {
  TClipboardState* state = State();
  if (state == nullptr || !state->Bitmap) return nullptr;
  return CopySurface(*state->Bitmap);
}

bool SetOutsideClipboard(const std::vector<std::pair<UINT, std::string>>& Formats,
                         std::unique_ptr<gfx::TSurface> Bitmap) {
  TClipboardState* state = State();
  if (state == nullptr || state->OpenCount > 0) return false;
  Empty(*state);
  for (const auto& [format, bytes] : Formats) {
    if (format == 0 || format == CF_BITMAP) continue;
    if (HGLOBAL block = BlockFromBytes(bytes.data(), bytes.size())) Put(*state, format, block);
  }
  if (Bitmap) {
    if (HGLOBAL token = GlobalAlloc(GMEM_MOVEABLE, 0)) {
      Put(*state, CF_BITMAP, token);
      state->Bitmap = std::move(Bitmap);
    }
  }
  state->Owner = 0;
  state->Changed = false;
  return true;
}

// --- Windows going away.

void ForgetWindowClipboard(HWND Wnd) {
  TClipboardState* state = State();
  if (state == nullptr || Wnd == 0) return;
  // The contents outlive their owner; an opening the window never closed is closed, or
  // nobody could open the clipboard again.
  if (state->Owner == Wnd) state->Owner = 0;
  if (state->OpenCount > 0 && state->OpenBy == Wnd) CloseAll(*state);
}

}  // namespace win
