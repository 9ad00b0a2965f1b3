// The X clipboard (the CLIPBOARD selection) behind the window system's clipboard.
//
// Closing the clipboard after a change makes this program the selection's owner: every
// format it holds is copied into an offer that GTK serves to other programs, as text
// (UTF8_STRING, text/plain;charset=utf-8 and GTK's other text targets), text/rtf,
// text/html, image/png and image/bmp, and our own registered formats as private
// targets. The offer belongs to GTK, not to a window, so it is served until another
// program takes the selection, whichever windows have closed meanwhile. While another
// program owns the selection, reading the clipboard brings in what it offers.

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/bmp_codec.h"
#include "platform/gfx/png_writer.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "platform/win/clipboard.h"
#include "platform/win/clipboard_state.h"
#include "platform/win/gtk/gtk_internal.h"
#include "platform/win/internal.h"
#include "platform/win/system.h"

namespace win::gtk {

namespace {

constexpr char kRtfTarget[] = "text/rtf";
constexpr char kHtmlTarget[] = "text/html";
constexpr char kPngTarget[] = "image/png";
constexpr char kBmpTarget[] = "image/bmp";
// Our own registered formats travel under their names after this.
constexpr char kPrivatePrefix[] = "application/x-vd-format;name=";
constexpr char16_t kRtfFormatName[] = u"Rich Text Format";
constexpr char16_t kHtmlFormatName[] = u"HTML Format";

// GTK's info number for the text targets; the others are 1 + their entry's index.
constexpr guint kTextInfo = 0;

struct TClipEntry {
  std::string Target;
  std::string Bytes;
};

// What this program offers while it owns the selection; GTK frees it when another
// owner takes over.
struct TClipOffer {
  std::string Text;  // UTF-8 with LF line ends
  bool HasText = false;
  std::vector<TClipEntry> Entries;
};

TClipOffer* GOffer = nullptr;

GtkClipboard* SystemClipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// --- Text at the edge: the window system's text has CR LF line ends, X's has LF.

std::string ClipTextToOutside(const rtl::String& Text) {
  rtl::String lf;
  lf.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i)
    if (!(Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')) lf += Text[i];
  return rtl::StringToUtf8(lf);
}

// Bytes another program offers as text: malformed UTF-8 (text of another encoding, an
// encoded lone surrogate) becomes U+FFFD where it stands, so nothing after it is lost;
// Latin1 for the STRING target. Trailing zeros some programs add are dropped.
rtl::String ClipTextFromOutside(std::string_view Bytes, bool Latin1) {
  while (!Bytes.empty() && Bytes.back() == '\0') Bytes.remove_suffix(1);
  rtl::String text;
  if (Latin1) {
    for (unsigned char c : Bytes) text += static_cast<char16_t>(c);
  } else {
    text = rtl::Utf8ToString(Bytes);
  }
  rtl::String crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) crlf += u'\r';
    crlf += text[i];
  }
  return crlf;
}

std::string ClipBlockBytes(HGLOBAL Block, bool UpToZero) {
  const std::size_t size = GlobalSize(Block);
  const auto* data = static_cast<const char*>(GlobalLock(Block));
  std::string bytes;
  if (data != nullptr) {
    bytes.assign(data, size);
    if (UpToZero) bytes.resize(std::strlen(bytes.c_str()));
  }
  GlobalUnlock(Block);
  return bytes;
}

rtl::String ClipBlockText(UINT Format, HGLOBAL Block) {
  const std::string bytes = ClipBlockBytes(Block, Format != CF_UNICODETEXT);
  if (Format != CF_UNICODETEXT) return rtl::Utf8ToString(bytes);
  rtl::String text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text.substr(0, text.find(u'\0'));
}

std::string ClipPng(const gfx::TSurface& Image) {
  std::string png, error;
  gfx::WritePng(
      Image,
      [&png](const std::uint8_t* Data, std::size_t Length) {
        png.append(reinterpret_cast<const char*>(Data), Length);
        return true;
      },
      error);
  return png;
}

std::string ClipBmp(const gfx::TSurface& Image) {
  rtl::TMemoryStream stream;
  gfx::WriteBmp(stream, Image, 32);
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// A picture another program offers as PNG or BMP; null when it does not decode.
std::unique_ptr<gfx::TSurface> ClipDecodePicture(const std::string& Bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  const bool written =
      gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(Bytes.data()), Bytes.size(), nullptr) != FALSE;
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr) != FALSE;
  GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  std::unique_ptr<gfx::TSurface> image;
  if (pixbuf != nullptr) {
    image = std::make_unique<gfx::TSurface>(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
    cairo_t* cr = cairo_create(image->CairoSurface());
    gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image->CairoSurface());
  }
  g_object_unref(loader);
  return image;
}

// --- Serving the offer.

void ClipServe(GtkClipboard*, GtkSelectionData* Data, guint Info, gpointer Offer) {
  const auto* offer = static_cast<const TClipOffer*>(Offer);
  if (Info == kTextInfo) {
    if (offer->HasText) gtk_selection_data_set_text(Data, offer->Text.data(), static_cast<gint>(offer->Text.size()));
    return;
  }
  if (Info - 1 >= offer->Entries.size()) return;
  const std::string& bytes = offer->Entries[Info - 1].Bytes;
  gtk_selection_data_set(Data, gtk_selection_data_get_target(Data), 8, reinterpret_cast<const guchar*>(bytes.data()),
                         static_cast<gint>(bytes.size()));
}

void ClipRelease(GtkClipboard*, gpointer Offer) {
  auto* offer = static_cast<TClipOffer*>(Offer);
  if (GOffer == offer) GOffer = nullptr;
  delete offer;
}

// The offer for the clipboard's present contents.
std::unique_ptr<TClipOffer> ClipMakeOffer(const TClipboardState& State) {
  auto offer = std::make_unique<TClipOffer>();
  const UINT rtf = RegisterClipboardFormat(kRtfFormatName);
  const UINT html = RegisterClipboardFormat(kHtmlFormatName);
  // Unicode first: it loses nothing.
  for (UINT format : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
    for (const auto& [f, block] : State.Formats)
      if (f == format && !offer->HasText) {
        offer->Text = ClipTextToOutside(ClipBlockText(f, block));
        offer->HasText = true;
      }
  }
  for (const auto& [format, block] : State.Formats) {
    if (format == rtf) {
      offer->Entries.push_back({kRtfTarget, ClipBlockBytes(block, true)});
    } else if (format == html) {
      offer->Entries.push_back({kHtmlTarget, ClipBlockBytes(block, true)});
    } else if (format == CF_BITMAP && State.Bitmap) {
      offer->Entries.push_back({kPngTarget, ClipPng(*State.Bitmap)});
      offer->Entries.push_back({kBmpTarget, ClipBmp(*State.Bitmap)});
    } else if (format >= 0xC000) {
      const rtl::String name = GetClipboardFormatName(format);
      if (!name.empty())
        offer->Entries.push_back({kPrivatePrefix + rtl::StringToUtf8(name), ClipBlockBytes(block, false)});
    }
  }
  return offer;
}

// --- Reading another program's offer.

std::string ClipAtomName(GdkAtom Atom) {
  gchar* name = gdk_atom_name(Atom);
  std::string result = name != nullptr ? name : "";
  g_free(name);
  return result;
}

// The bytes offered for Target; nullopt when the owner gave none.
std::optional<std::string> ClipFetch(GtkClipboard* Clipboard, const std::string& Target) {
  GtkSelectionData* data = gtk_clipboard_wait_for_contents(Clipboard, gdk_atom_intern(Target.c_str(), FALSE));
  if (data == nullptr) return std::nullopt;
  std::optional<std::string> bytes;
  const gint length = gtk_selection_data_get_length(data);
  if (length >= 0) {
    const guchar* raw = gtk_selection_data_get_data(data);
    bytes.emplace(reinterpret_cast<const char*>(raw), static_cast<std::size_t>(length));
  }
  gtk_selection_data_free(data);
  return bytes;
}

// The targets the owner offers now. Asked of the owner each time: GTK's own list of them
// is kept until it has handled the news of a new owner, which can come after the server
// already names that owner.
std::vector<std::string> ClipFetchTargets(GtkClipboard* Clipboard) {
  std::vector<std::string> targets;
  GtkSelectionData* data = gtk_clipboard_wait_for_contents(Clipboard, gdk_atom_intern_static_string("TARGETS"));
  if (data == nullptr) return targets;
  GdkAtom* atoms = nullptr;
  gint count = 0;
  if (gtk_selection_data_get_targets(data, &atoms, &count)) {
    for (gint i = 0; i < count; ++i) targets.push_back(ClipAtomName(atoms[i]));
    g_free(atoms);
  }
  gtk_selection_data_free(data);
  return targets;
}

// Whether the X window Owner is one of this program's. GDK also knows windows of other
// programs it has dealt with (a program that read our selection), by numbers the server
// gives out again once that program has gone.
bool ClipOwnedHere(GdkDisplay* Display, Window Owner) {
  if (Owner == None) return false;
  GdkWindow* window = gdk_x11_window_lookup_for_display(Display, Owner);
  return window != nullptr && gdk_window_get_window_type(window) != GDK_WINDOW_FOREIGN;
}

std::vector<std::pair<UINT, std::string>> ClipTextBlock(const rtl::String& Text) {
  std::string bytes(reinterpret_cast<const char*>(Text.c_str()), (Text.size() + 1) * sizeof(char16_t));
  return {{CF_UNICODETEXT, std::move(bytes)}};
}

}  // namespace

void TGtkBackend::ClipboardChanged() {
  if (Backend() != this) return;
  TClipboardState& state = System().Clipboard;
  GtkClipboard* clipboard = SystemClipboard();
  // The contents are ours now, whatever another program offered before.
  FOutsideOffer.clear();
  if (state.Formats.empty()) {
    if (GOffer != nullptr) gtk_clipboard_clear(clipboard);
    return;
  }
  std::unique_ptr<TClipOffer> offer = ClipMakeOffer(state);
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  if (offer->HasText) gtk_target_list_add_text_targets(list, kTextInfo);
  for (std::size_t i = 0; i < offer->Entries.size(); ++i)
    gtk_target_list_add(list, gdk_atom_intern(offer->Entries[i].Target.c_str(), FALSE), 0, static_cast<guint>(i + 1));
  gint count = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
  TClipOffer* kept = offer.release();
  if (gtk_clipboard_set_with_data(clipboard, targets, static_cast<guint>(count), ClipServe, ClipRelease, kept)) {
    GOffer = kept;
  } else {
    delete kept;
  }
  gtk_target_table_free(targets, count);
  gtk_target_list_unref(list);
}

void TGtkBackend::ClipboardReading() {
  if (Backend() != this) return;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  // Asked of the server, not of our offer: another program may have taken the selection
  // before GTK has told us.
  const Window owner = XGetSelectionOwner(x, gdk_x11_get_xatom_by_name_for_display(display, "CLIPBOARD"));
  if (GOffer != nullptr && ClipOwnedHere(display, owner)) return;
  GtkClipboard* clipboard = SystemClipboard();
  const std::vector<std::string> targets = owner != None ? ClipFetchTargets(clipboard) : std::vector<std::string>{};
  std::string key = std::to_string(owner);
  for (const std::string& t : targets) key += "\n" + t;
  if (key == FOutsideOffer) return;

  auto has = [&targets](const std::string& Target) {
    for (const std::string& t : targets)
      if (t == Target) return true;
    return false;
  };
  std::vector<std::pair<UINT, std::string>> formats;
  // Text: the UTF-8 targets first, then Latin-1's STRING, then the loosely named ones
  // (read as UTF-8).
  for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT", "text/plain"}) {
    if (!has(target)) continue;
    if (std::optional<std::string> bytes = ClipFetch(clipboard, target)) {
      formats = ClipTextBlock(ClipTextFromOutside(*bytes, std::strcmp(target, "STRING") == 0));
      break;
    }
  }
  const std::pair<const char*, const char16_t*> named[] = {
      {kRtfTarget, kRtfFormatName}, {"application/rtf", kRtfFormatName}, {kHtmlTarget, kHtmlFormatName}};
  for (const auto& [target, name] : named) {
    const UINT format = RegisterClipboardFormat(name);
    bool already = false;
    for (const auto& f : formats) already = already || f.first == format;
    if (already || !has(target)) continue;
    if (std::optional<std::string> bytes = ClipFetch(clipboard, target)) formats.emplace_back(format, *bytes + '\0');
  }
  std::unique_ptr<gfx::TSurface> picture;
  for (const char* target : {kPngTarget, kBmpTarget}) {
    if (picture || !has(target)) continue;
    if (std::optional<std::string> bytes = ClipFetch(clipboard, target)) picture = ClipDecodePicture(*bytes);
  }
  const std::string prefix = kPrivatePrefix;
  for (const std::string& t : targets) {
    if (t.compare(0, prefix.size(), prefix) != 0) continue;
    const UINT format = RegisterClipboardFormat(rtl::Utf8ToString(t.substr(prefix.size())));
    if (std::optional<std::string> bytes = ClipFetch(clipboard, t)) formats.emplace_back(format, *bytes);
  }
  // Waiting for the owner ran GTK's loop: the clipboard may have been opened since.
  if (SetOutsideClipboard(formats, std::move(picture))) FOutsideOffer = key;
}

}  // namespace win::gtk
