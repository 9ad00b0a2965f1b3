// Tray icons as GTK status icons: the picture and hint of each icon, its clicks handed to
// the icon from the window system's message loop, and one word on stderr when no tray
// takes the icons.

#include <gtk/gtk.h>

#include <cstdio>
#include <deque>
#include <exception>
#include <map>

#include "platform/gfx/bitmap.h"
#include "platform/rtl/utf.h"
#include "platform/ui/gtk/gtk_parts.h"
#include "platform/ui/gtk/notice_window.h"
#include "platform/win/backend.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

// GtkStatusIcon is deprecated in GTK 3, yet it is GTK 3's only way into the trays that
// X desktops run (the system tray protocol).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ui::gtk {

namespace {

// The host's own notice: clicks are waiting to be handed to their icons.
constexpr UINT kDeliverClicks = win::WM_USER + 1;

// How long a tray may take to embed a new icon before the program says there is none.
constexpr guint kEmbedWaitMs = 3000;

// The picture shown for an icon without one: a small blue tile.
GdkPixbuf* PlainPixbuf() {
  constexpr int size = 22;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size, size);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      guchar* p = pixels + y * stride + x * 4;
      const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      p[0] = edge ? 0x10 : 0x30;
      p[1] = edge ? 0x40 : 0x80;
      p[2] = edge ? 0x90 : 0xE0;
      p[3] = 0xFF;
    }
  }
  return pixbuf;
}

GdkPixbuf* IconPixbuf(const TTrayIcon* Icon) {
  const gfx::TIcon* icon = Icon->Icon();
  if (icon == nullptr || icon->Empty() || icon->Bitmap() == nullptr) return PlainPixbuf();
  gfx::TSurface& image = icon->Bitmap()->Image();
  if (image.Width() <= 0 || image.Height() <= 0 || image.CairoSurface() == nullptr) return PlainPixbuf();
  image.Flush();
  // GDK takes the premultiplied image apart into plain RGBA.
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(image.CairoSurface(), 0, 0, image.Width(), image.Height());
  return pixbuf != nullptr ? pixbuf : PlainPixbuf();
}

void ReportNoTray() {
  // Once per process: the options window stays out of reach until a tray comes, which
  // one line says well enough.
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fputs(
      "clinic_display: no system tray is running, so the tray icon cannot be shown; the options window and the "
      "way to quit open only from that icon. The timetable goes on showing with the settings it has; the icon "
      "appears as soon as a system tray (notification area) starts.\n",
      stderr);
  std::fflush(stderr);
}

}  // namespace

struct TGtkTrayIconHost::TState {
  // What a status icon's signal handlers know of their icon: a key, looked up again when
  // the click is handed over, so an icon gone meanwhile is not touched.
  struct TLink {
    TState* State;
    unsigned Key;
  };
  struct TEntry {
    TTrayIcon* Icon = nullptr;
    GtkStatusIcon* Status = nullptr;
    unsigned Key = 0;
    guint EmbedCheck = 0;
    // The press under way is the second of a double click.
    bool DoublePress = false;
  };
  enum TClickKind { ckLeft, ckRight, ckDouble };
  struct TClick {
    unsigned Key = 0;
    TClickKind Kind = ckLeft;
    TPoint At{};
  };

  std::map<const TTrayIcon*, TEntry> Entries;
  unsigned NextKey = 0;
  std::deque<TClick> Clicks;
  TNoticeWindow Notices{[this](TMessage& Message) { return HandleNotice(Message); }};

  TEntry* FindKey(unsigned Key) {
    for (auto& [icon, entry] : Entries)
      if (entry.Key == Key) return &entry;
    return nullptr;
  }

  bool HandleNotice(TMessage& Message) {
    if (Message.Msg != kDeliverClicks) return false;
    // A click may open a modal menu whose loop hands over the clicks after it: each is
    // taken off the list before it is handed over.
    while (!Clicks.empty()) {
      const TClick click = Clicks.front();
      Clicks.pop_front();
      TEntry* entry = FindKey(click.Key);
      if (entry == nullptr) continue;
      TTrayIcon* icon = entry->Icon;
      // The pointer is where the click was, so the menu opens there.
      win::DeliverMouseMove(click.At);
      if (FindKey(click.Key) == nullptr) continue;
      switch (click.Kind) {
        case ckLeft:
          icon->DeliverClick(mbLeft);
          break;
        case ckRight:
          icon->DeliverClick(mbRight);
          break;
        case ckDouble:
          icon->DeliverDoubleClick();
          break;
      }
    }
    return true;
  }

  void Queue(unsigned Key, TClickKind Kind, const GdkEventButton* Event) {
    if (!win::WindowSystemInstalled()) return;
    Notices.Ensure();
    Clicks.push_back(TClick{Key, Kind, TPoint{static_cast<int>(Event->x_root), static_cast<int>(Event->y_root)}});
    Notices.Post(kDeliverClicks);
  }

  static gboolean OnPress(GtkStatusIcon*, GdkEventButton* Event, gpointer Data) {
    auto* link = static_cast<TLink*>(Data);
    TEntry* entry = link->State->FindKey(link->Key);
    if (entry != nullptr && Event->button == 1) {
      if (Event->type == GDK_2BUTTON_PRESS)
        entry->DoublePress = true;
      else if (Event->type == GDK_BUTTON_PRESS)
        entry->DoublePress = false;
    }
    return TRUE;
  }

  static gboolean OnRelease(GtkStatusIcon*, GdkEventButton* Event, gpointer Data) {
    auto* link = static_cast<TLink*>(Data);
    try {
      TEntry* entry = link->State->FindKey(link->Key);
      if (entry == nullptr) return TRUE;
      if (Event->button == 1) {
        const bool second = entry->DoublePress;
        entry->DoublePress = false;
        link->State->Queue(link->Key, second ? ckDouble : ckLeft, Event);
      } else if (Event->button == 3) {
        link->State->Queue(link->Key, ckRight, Event);
      }
    } catch (const std::exception& E) {
      std::fprintf(stderr, "clinic_display: tray icon click: %s\n", E.what());
    }
    return TRUE;
  }

  static gboolean OnEmbedCheck(gpointer Data) {
    auto* link = static_cast<TLink*>(Data);
    TEntry* entry = link->State->FindKey(link->Key);
    if (entry != nullptr) {
      entry->EmbedCheck = 0;
      if (!gtk_status_icon_is_embedded(entry->Status)) ReportNoTray();
    }
    return G_SOURCE_REMOVE;
  }

  static void FreeLink(gpointer Data, GClosure*) { delete static_cast<TLink*>(Data); }
  static void FreeLinkData(gpointer Data) { delete static_cast<TLink*>(Data); }

  void Update(TEntry& Entry) {
    GdkPixbuf* pixbuf = IconPixbuf(Entry.Icon);
    gtk_status_icon_set_from_pixbuf(Entry.Status, pixbuf);
    g_object_unref(pixbuf);
    const std::string hint = rtl::StringToUtf8(Entry.Icon->Hint());
    gtk_status_icon_set_tooltip_text(Entry.Status, hint.empty() ? nullptr : hint.c_str());
    gtk_status_icon_set_title(Entry.Status, hint.c_str());
  }

  void Show(TTrayIcon* Icon) {
    auto found = Entries.find(Icon);
    if (found != Entries.end()) {
      Update(found->second);
      return;
    }
    TEntry entry;
    entry.Icon = Icon;
    entry.Key = ++NextKey;
    entry.Status = gtk_status_icon_new();
    Update(entry);
    g_signal_connect_data(entry.Status, "button-press-event", G_CALLBACK(&TState::OnPress), new TLink{this, entry.Key},
                          &TState::FreeLink, GConnectFlags(0));
    g_signal_connect_data(entry.Status, "button-release-event", G_CALLBACK(&TState::OnRelease),
                          new TLink{this, entry.Key}, &TState::FreeLink, GConnectFlags(0));
    gtk_status_icon_set_visible(entry.Status, TRUE);
    entry.EmbedCheck = g_timeout_add_full(G_PRIORITY_DEFAULT, kEmbedWaitMs, &TState::OnEmbedCheck,
                                          new TLink{this, entry.Key}, &TState::FreeLinkData);
    Notices.Ensure();
    Entries.emplace(Icon, entry);
  }

  void Hide(TTrayIcon* Icon) {
    auto found = Entries.find(Icon);
    if (found == Entries.end()) return;
    TEntry entry = found->second;
    Entries.erase(found);
    if (entry.EmbedCheck != 0) g_source_remove(entry.EmbedCheck);
    gtk_status_icon_set_visible(entry.Status, FALSE);
    // Disconnects the handlers (freeing their links) with the last reference.
    g_object_unref(entry.Status);
  }
};

TGtkTrayIconHost::TGtkTrayIconHost() : F(std::make_unique<TState>()) {}

TGtkTrayIconHost::~TGtkTrayIconHost() {
  while (!F->Entries.empty()) F->Hide(F->Entries.begin()->second.Icon);
}

void TGtkTrayIconHost::ShowIcon(TTrayIcon* Icon) {
  if (Icon != nullptr) F->Show(Icon);
}

void TGtkTrayIconHost::HideIcon(TTrayIcon* Icon) { F->Hide(Icon); }

bool TGtkTrayIconHost::Embedded(const TTrayIcon* Icon) const {
  GtkStatusIcon* status = StatusIcon(Icon);
  return status != nullptr && gtk_status_icon_is_embedded(status);
}

TRect TGtkTrayIconHost::Geometry(const TTrayIcon* Icon) const {
  GtkStatusIcon* status = StatusIcon(Icon);
  GdkRectangle area{};
  if (status == nullptr || !gtk_status_icon_get_geometry(status, nullptr, &area, nullptr)) return TRect{};
  return TRect{area.x, area.y, area.x + area.width, area.y + area.height};
}

GtkStatusIcon* TGtkTrayIconHost::StatusIcon(const TTrayIcon* Icon) const {
  auto found = F->Entries.find(Icon);
  return found != F->Entries.end() ? found->second.Status : nullptr;
}

}  // namespace ui::gtk

#pragma GCC diagnostic pop
