// The dialog requests the framework makes, answered by GTK's own dialogs, modal to the
// owner window (or the active one): the open and save dialogs by GTK's file chooser,
// the font dialog by its font chooser. Their answers fill what the headless script's
// answers fill; a cancelled dialog answers Result 0. Message boxes are left to the
// framework's own form. The print dialog is answered where printing lives (SetPrintDialog).

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/win/dialogs.h"
#include "platform/win/gtk/gtk_internal.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

namespace win::gtk {

namespace {

// The option bits the file dialog requests carry (bit n: the option of value n).
constexpr UINT kOfOverwritePrompt = 1u << 1;
constexpr UINT kOfAllowMultiSelect = 1u << 6;
constexpr UINT kOfFileMustExist = 1u << 9;
constexpr UINT kOfForceShowHidden = 1u << 21;

std::function<std::optional<TDialogAnswer>(const TDialogRequest&)>& PrintDialogAnswerer() {
  static auto* const answerer = new std::function<std::optional<TDialogAnswer>(const TDialogRequest&)>;
  return *answerer;
}

std::string Utf8(const rtl::String& Text) { return rtl::StringToUtf8(Text); }

// The classic filter text "Text|*.txt|All|*.*" as (name, patterns) pairs.
std::vector<std::pair<rtl::String, std::vector<rtl::String>>> ParseFilter(const rtl::String& Filter) {
  std::vector<rtl::String> parts(1);
  for (char16_t c : Filter) {
    if (c == u'|')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  std::vector<std::pair<rtl::String, std::vector<rtl::String>>> result;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::vector<rtl::String> patterns(1);
    for (char16_t c : parts[i + 1]) {
      if (c == u';')
        patterns.emplace_back();
      else if (c != u' ')
        patterns.back() += c;
    }
    std::erase_if(patterns, [](const rtl::String& p) { return p.empty(); });
    result.emplace_back(parts[i], std::move(patterns));
  }
  return result;
}

// A classic pattern as a GTK glob: names match whatever their letters' case, as they do
// on the system the patterns were written for, and "*.*" means every file.
std::string GlobOf(const rtl::String& Pattern) {
  if (Pattern == u"*.*") return "*";
  std::string glob;
  for (char c : Utf8(Pattern)) {
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (lower != upper) {
      glob += '[';
      glob += lower;
      glob += upper;
      glob += ']';
    } else {
      glob += c;
    }
  }
  return glob;
}

// Shows Dialog modal to the request's owner (or the active window) and runs it.
gint RunModal(TGtkBackend& Backend, GtkWidget* Dialog, HWND Owner) {
  if (Owner == 0) Owner = GetActiveWindow();
  if (Owner != 0) Owner = GetAncestor(Owner, GA_ROOT);
  TGtkWindow* owner = Backend.Find(Owner);
  if (owner != nullptr && owner->Shown && !owner->Popup)
    gtk_window_set_transient_for(GTK_WINDOW(Dialog), GTK_WINDOW(owner->Window));
  gtk_window_set_modal(GTK_WINDOW(Dialog), TRUE);
  gtk_widget_show(Dialog);
  gtk_window_present(GTK_WINDOW(Dialog));
  const gint response = gtk_dialog_run(GTK_DIALOG(Dialog));
  gtk_widget_destroy(Dialog);
  // The keyboard goes back to the window system's active window.
  Backend.ForgetPresented();
  Backend.SyncActivation();
  return response;
}

std::optional<TDialogAnswer> AnswerFileDialog(TGtkBackend& Backend, const TDialogRequest& Request) {
  const bool save = Request.Kind == u"SaveDialog";
  const rtl::String title = !Request.Caption.empty() ? Request.Caption : save ? u"Save As" : u"Open";
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      Utf8(title).c_str(), nullptr, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
      GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, save && (Request.Flags & kOfOverwritePrompt) ? TRUE : FALSE);
  gtk_file_chooser_set_select_multiple(chooser, !save && (Request.Flags & kOfAllowMultiSelect) ? TRUE : FALSE);
  gtk_file_chooser_set_show_hidden(chooser, (Request.Flags & kOfForceShowHidden) ? TRUE : FALSE);

  std::vector<GtkFileFilter*> filters;
  for (const auto& [name, patterns] : ParseFilter(Request.Filter)) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, Utf8(name).c_str());
    for (const rtl::String& p : patterns) gtk_file_filter_add_pattern(filter, GlobOf(p).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
    filters.push_back(filter);
  }
  if (!filters.empty()) {
    const int index = std::clamp(Request.FilterIndex, 1, static_cast<int>(filters.size()));
    gtk_file_chooser_set_filter(chooser, filters[static_cast<std::size_t>(index - 1)]);
  }

  // The initial folder: the request's, else the one the initial name lies in.
  const std::string name = Utf8(Request.FileName);
  gchar* nameDir = name.find('/') != std::string::npos ? g_path_get_dirname(name.c_str()) : nullptr;
  gchar* baseName = g_path_get_basename(name.empty() ? "." : name.c_str());
  if (!Request.InitialDir.empty())
    gtk_file_chooser_set_current_folder(chooser, Utf8(Request.InitialDir).c_str());
  else if (nameDir != nullptr)
    gtk_file_chooser_set_current_folder(chooser, nameDir);
  else {
    // The working folder, as the classic dialog starts in, not GTK's recent files.
    gchar* here = g_get_current_dir();
    gtk_file_chooser_set_current_folder(chooser, here);
    g_free(here);
  }
  if (!name.empty()) {
    if (save)
      gtk_file_chooser_set_current_name(chooser, baseName);
    else if (g_file_test(name.c_str(), G_FILE_TEST_EXISTS))
      gtk_file_chooser_set_filename(chooser, name.c_str());
  }
  g_free(nameDir);
  g_free(baseName);

  TDialogAnswer answer;
  if (RunModalAccepting(Backend, dialog, Request.Owner, [&] {
        GSList* chosen = gtk_file_chooser_get_filenames(chooser);
        for (GSList* item = chosen; item != nullptr; item = item->next) {
          if (!answer.FileName.empty()) answer.FileName += u"\n";
          answer.FileName += rtl::Utf8ToString(static_cast<const char*>(item->data));
        }
        g_slist_free_full(chosen, g_free);
        GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
        for (std::size_t i = 0; i < filters.size(); ++i)
          if (filters[i] == current) answer.FilterIndex = static_cast<int>(i + 1);
      })) {
    answer.Result = answer.FileName.empty() ? 0 : 1;
    // GTK lets only existing files be opened and asked about replacing one itself.
    answer.Checked = save || (Request.Flags & kOfFileMustExist) != 0;
  }
  return answer;
}

// The font dialog's text "Name,Size,Style" (Style: letters B, I, U, S), read from the
// end since a name may hold commas; false when it does not read so.
struct TFontChoice {
  std::string Name;
  int Size = 0;
  std::string Style;
};

bool ReadFontChoice(const std::string& Text, TFontChoice& Choice) {
  const std::size_t last = Text.rfind(',');
  if (last == std::string::npos || last == 0) return false;
  const std::size_t middle = Text.rfind(',', last - 1);
  if (middle == std::string::npos) return false;
  Choice.Name = Text.substr(0, middle);
  Choice.Style = Text.substr(last + 1);
  try {
    Choice.Size = std::stoi(Text.substr(middle + 1, last - middle - 1));
  } catch (...) {
    return false;
  }
  return !Choice.Name.empty() && Choice.Size > 0;
}

bool HasLetter(const std::string& Style, char Letter) {
  return Style.find(Letter) != std::string::npos ||
         Style.find(static_cast<char>(Letter - 'A' + 'a')) != std::string::npos;
}

std::optional<TDialogAnswer> AnswerFontDialog(TGtkBackend& Backend, const TDialogRequest& Request) {
  GtkWidget* dialog = gtk_font_chooser_dialog_new(Request.Caption.empty() ? "Font" : Utf8(Request.Caption).c_str(),
                                                  nullptr);
  GtkFontChooser* chooser = GTK_FONT_CHOOSER(dialog);
  TFontChoice initial;
  const bool known = ReadFontChoice(Utf8(Request.FileName), initial);
  if (known) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, initial.Name.c_str());
    pango_font_description_set_size(desc, initial.Size * PANGO_SCALE);
    pango_font_description_set_weight(desc, HasLetter(initial.Style, 'B') ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, HasLetter(initial.Style, 'I') ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    gtk_font_chooser_set_font_desc(chooser, desc);
    pango_font_description_free(desc);
  }
  TDialogAnswer answer;
  if (RunModalAccepting(Backend, dialog, Request.Owner, [&] {
        PangoFontDescription* desc = gtk_font_chooser_get_font_desc(chooser);
        if (desc == nullptr) return;
        const char* family = pango_font_description_get_family(desc);
        const int size = (pango_font_description_get_size(desc) + PANGO_SCALE / 2) / PANGO_SCALE;
        std::string style;
        if (pango_font_description_get_weight(desc) >= PANGO_WEIGHT_BOLD) style += 'B';
        if (pango_font_description_get_style(desc) != PANGO_STYLE_NORMAL) style += 'I';
        // GTK's chooser has no underline or strike-out: the font keeps its own.
        if (known && HasLetter(initial.Style, 'U')) style += 'U';
        if (known && HasLetter(initial.Style, 'S')) style += 'S';
        if (family != nullptr && size > 0)
          answer.FileName = rtl::Utf8ToString(std::string(family) + "," + std::to_string(size) + "," + style);
        pango_font_description_free(desc);
      }))
    answer.Result = IDOK;
  return answer;
}

}  // namespace

bool RunModalAccepting(TGtkBackend& Backend, GtkWidget* Dialog, HWND Owner, const std::function<void()>& Read) {
  // What the dialog holds is read before it is destroyed.
  bool accepted = false;
  g_signal_connect(Dialog, "response", G_CALLBACK(+[](GtkDialog*, gint Response, gpointer Flag) {
                     if (Response == GTK_RESPONSE_ACCEPT || Response == GTK_RESPONSE_OK)
                       *static_cast<bool*>(Flag) = true;
                   }),
                   &accepted);
  struct TRead {
    const std::function<void()>* Read;
    bool* Accepted;
  } read{&Read, &accepted};
  g_signal_connect(Dialog, "response", G_CALLBACK(+[](GtkDialog*, gint, gpointer Data) {
                     auto* r = static_cast<TRead*>(Data);
                     if (*r->Accepted) (*r->Read)();
                   }),
                   &read);
  RunModal(Backend, Dialog, Owner);
  return accepted;
}

void SetPrintDialogAnswerer(std::function<std::optional<TDialogAnswer>(const TDialogRequest&)> Answerer) {
  PrintDialogAnswerer() = std::move(Answerer);
}

std::optional<TDialogAnswer> TGtkBackend::AnswerDialog(const TDialogRequest& Request) {
  if (Backend() != this) return std::nullopt;
  if (Request.Kind == u"OpenDialog" || Request.Kind == u"SaveDialog") return AnswerFileDialog(*this, Request);
  if (Request.Kind == u"FontDialog") return AnswerFontDialog(*this, Request);
  if (Request.Kind == u"PrintDialog" && PrintDialogAnswerer()) return PrintDialogAnswerer()(Request);
  return std::nullopt;
}

}  // namespace win::gtk
