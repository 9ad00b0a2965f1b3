// Printing on the real display: the print dialog is GTK's, and the rich edit's print
// handler runs GTK's print operation with what that dialog chose, laying the document's
// paragraphs out with pango on the print context's cairo (so "Print to File" writes a
// PDF whose text is text). A print that cannot be carried out raises an error with the
// reason instead of passing for done.

#include "platform/ui/gtk/rich_print.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/rich_edit.h"
#include "platform/win/dialogs.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

namespace ui::gtk {

namespace {

// What the last accepted print dialog chose; the next print uses it once. The settings
// also seed the next dialog, as the classic dialog remembers its last choice.
struct TPrintChoice {
  // Both GTK objects are references held here: null until a dialog is first accepted, released
  // when a later accepted dialog replaces them or when printing is removed.
  GtkPrintSettings* Settings = nullptr;
  GtkPageSetup* Setup = nullptr;
  // Raised by an accepted dialog and lowered by the next print, so one dialog answers for one
  // print while the settings themselves stay.
  bool Pending = false;
  // The printer chosen writes a PDF file there (empty: a printer of paper).
  std::string PdfFile;
};

// The one instance through which AnswerPrintDialog hands its result to PrintRichDocument. It is
// not destroyed at exit, so no GTK object is released that late.
TPrintChoice& Choice() {
  static TPrintChoice* const choice = new TPrintChoice;
  return *choice;
}

// The active window can be a control inside a form, so its root is taken first. Null, when there
// is no visible widget, means a dialog without a parent.
GtkWindow* PrintParent() {
  win::HWND active = win::GetActiveWindow();
  if (active != 0) active = win::GetAncestor(active, win::GA_ROOT);
  GtkWidget* widget = win::gtk::WindowWidget(active);
  return widget != nullptr && gtk_widget_get_visible(widget) ? GTK_WINDOW(widget) : nullptr;
}

void GiveBackKeyboard(GtkWindow* Parent) {
  if (Parent != nullptr) gtk_window_present(Parent);
}

// "From-To" as the request carries the page range.
std::pair<int, int> ReadRange(const String& Text) {
  // "2-5" gives {2, 5}. Text without a dash gives {0, 0}, which the caller takes as no range,
  // since pages count from 1.
  const std::size_t dash = Text.find(u'-');
  int from = 0, to = 0;
  if (dash != String::npos) {
    rtl::TryStrToInt(Text.substr(0, dash), from);
    rtl::TryStrToInt(Text.substr(dash + 1), to);
  }
  return {from, to};
}

// Runs the dialog to its end and turns the outcome into an answer. Request.Flags carries the
// number of copies and Request.Text the page range. When the dialog is not accepted, the
// remembered choice stays as it was and the answer goes back as constructed.
std::optional<win::TDialogAnswer> AnswerPrintDialog(const win::TDialogRequest& Request) {
  GtkWindow* parent = PrintParent();
  GtkWidget* dialog = gtk_print_unix_dialog_new("Print", parent);
  GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
  // These are the things the application's side can do itself, so the dialog may offer them even
  // where the chosen printer cannot.
  gtk_print_unix_dialog_set_manual_capabilities(
      print, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                               GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE |
                                               GTK_PRINT_CAPABILITY_GENERATE_PDF));
  TPrintChoice& choice = Choice();
  // A copy is edited, so the copies and range of this request do not leak into the remembered
  // settings if the user cancels.
  GtkPrintSettings* settings =
      choice.Settings != nullptr ? gtk_print_settings_copy(choice.Settings) : gtk_print_settings_new();
  if (gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI) == nullptr) {
    // "Print to File" writes into the working folder unless told otherwise.
    gchar* here = g_get_current_dir();
    gchar* file = g_build_filename(here, "output.pdf", nullptr);
    gchar* uri = g_filename_to_uri(file, nullptr, nullptr);
    if (uri != nullptr) gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    g_free(file);
    g_free(here);
  }
  const int copies = static_cast<int>(Request.Flags);
  if (copies > 0) gtk_print_settings_set_n_copies(settings, copies);
  const auto [from, to] = ReadRange(Request.Text);
  // Pages count from 1 in the request and from 0 in GTK: "2-5" becomes {1, 4}. A missing or
  // reversed range such as "5-2" leaves the settings as seeded.
  if (from > 0 && to >= from) {
    GtkPageRange range{from - 1, to - 1};
    gtk_print_settings_set_page_ranges(settings, &range, 1);
    gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
  }
  if (choice.Settings == nullptr && gtk_print_settings_get_printer(settings) == nullptr) {
    // A machine without a default printer starts on the printer that writes a file, so
    // that the dialog can print at once.
    std::string fallback;
    // The wait argument is TRUE, so the call returns after the enumeration has ended and the
    // callback may write to a local string.
    gtk_enumerate_printers(
        +[](GtkPrinter* Printer, gpointer Data) -> gboolean {
          auto* name = static_cast<std::string*>(Data);
          // A line feed stands for "a default printer exists". It overwrites any file printer
          // found earlier, and returning TRUE ends the enumeration.
          if (gtk_printer_is_default(Printer)) {
            *name = "\n";
            return TRUE;
          }
          // The first virtual printer that accepts PDF is kept; later ones find the name already
          // filled.
          if (name->empty() && gtk_printer_is_virtual(Printer) && gtk_printer_accepts_pdf(Printer))
            *name = gtk_printer_get_name(Printer);
          return FALSE;
        },
        &fallback, nullptr, TRUE);
    if (!fallback.empty() && fallback != "\n") gtk_print_settings_set_printer(settings, fallback.c_str());
  }
  // The dialog holds its own reference to the settings, so this one can be dropped at once.
  gtk_print_unix_dialog_set_settings(print, settings);
  g_object_unref(settings);
  if (choice.Setup != nullptr) gtk_print_unix_dialog_set_page_setup(print, choice.Setup);

  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_widget_show(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
  win::TDialogAnswer answer;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
    // This getter returns a new reference, which choice.Settings takes over below without another
    // ref.
    GtkPrintSettings* chosen = gtk_print_unix_dialog_get_settings(print);
    // Cleared first, so that choosing a paper printer after a file printer does not write to the
    // old file.
    choice.PdfFile.clear();
    if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print)) {
      gtk_print_settings_set_printer(chosen, gtk_printer_get_name(printer));
      // A file printer asked for a PDF: written straight, no print server between.
      const char* format = gtk_print_settings_get(chosen, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT);
      const char* uri = gtk_print_settings_get(chosen, GTK_PRINT_SETTINGS_OUTPUT_URI);
      // A missing format counts as PDF. Another format, such as "ps", leaves PdfFile empty and the
      // job goes through the normal print action.
      if (gtk_printer_is_virtual(printer) && uri != nullptr && (format == nullptr || g_strcmp0(format, "pdf") == 0)) {
        // A URI that names no local file gives null here, and PdfFile stays empty.
        if (gchar* file = g_filename_from_uri(uri, nullptr, nullptr)) {
          choice.PdfFile = file;
          g_free(file);
        }
      }
    }
    if (choice.Settings != nullptr) g_object_unref(choice.Settings);
    choice.Settings = chosen;
    if (choice.Setup != nullptr) g_object_unref(choice.Setup);
    // Unlike the settings, the page setup is only lent by the dialog, so a reference is taken
    // before the dialog is destroyed.
    choice.Setup = GTK_PAGE_SETUP(g_object_ref(gtk_print_unix_dialog_get_page_setup(print)));
    choice.Pending = true;
    answer.Result = win::IDOK;
    int first = 0, last = 0;
    if (gtk_print_settings_get_print_pages(chosen) == GTK_PRINT_PAGES_RANGES) {
      gint count = 0;
      GtkPageRange* ranges = gtk_print_settings_get_page_ranges(chosen, &count);
      // The answer has room for one range, so several are reported by their outer ends: pages 1-2
      // and 5-6 come back as 1 and 6. The stored settings keep the exact ranges.
      if (count > 0) {
        first = ranges[0].start + 1;
        last = ranges[count - 1].end + 1;
      }
      g_free(ranges);
    }
    // The form is "copies,first,last": two copies of pages 1 to 6 give "2,1,6", and 0,0 stands for
    // no range.
    answer.FileName = rtl::IntToStr(gtk_print_settings_get_n_copies(chosen)) + u"," + rtl::IntToStr(first) + u"," +
                      rtl::IntToStr(last);
  }
  gtk_widget_destroy(dialog);
  GiveBackKeyboard(parent);
  return answer;
}

// --- Laying the document out on pages.

constexpr double kTwipsPerPoint = 20.0;

// One laid-out line, named by its layout's index and its number within it. Pages are cut between
// lines, so a paragraph may run over a page end.
struct TPrintLine {
  std::size_t Layout = 0;
  int Line = 0;
  double X = 0;         // the line's left edge, points from the printable area's
  double Height = 0;    // points
  double Baseline = 0;  // from the line's top, points
};

// State shared by the signal handlers during one print: BeginPrint fills the layouts, lines and
// pages, DrawPage reads them, and PrintRichDocument reads Painted and Failure afterwards.
struct TPrintJob {
  const TRichDocument* Document = nullptr;
  std::vector<PangoLayout*> Layouts;
  std::vector<TPrintLine> Lines;
  // Each page's first line and the line after its last.
  std::vector<std::pair<std::size_t, std::size_t>> Pages;
  int Painted = 0;
  // BeginPrint leaves its reason here, to be thrown once GTK's calls have returned.
  String Failure;

  ~TPrintJob() {
    for (PangoLayout* l : Layouts) g_object_unref(l);
  }
};

// Paper shows system colours (the window's text colour) as black.
void SetRunColor(PangoAttrList* Attrs, TColor Color, guint Start, guint End) {
  // Red is the low byte: 0x00FF8000 is red 0, green 0x80, blue 0xFF. Multiplying by 257 spreads 8
  // bits over 16, so 0xFF becomes 0xFFFF.
  const unsigned rgb = (static_cast<unsigned>(Color) & 0xFF000000u) != 0 ? 0 : static_cast<unsigned>(Color);
  PangoAttribute* a = pango_attr_foreground_new(static_cast<guint16>((rgb & 0xFF) * 257),
                                                static_cast<guint16>(((rgb >> 8) & 0xFF) * 257),
                                                static_cast<guint16>(((rgb >> 16) & 0xFF) * 257));
  a->start_index = Start;
  a->end_index = End;
  pango_attr_list_insert(Attrs, a);
}

// Builds one paragraph as a pango layout, which the caller must release. Left receives the x
// position, in points, at which the layout is to be placed.
PangoLayout* ParagraphLayout(GtkPrintContext* Context, const TRichParagraph& Para, double Width, double* Left) {
  PangoLayout* layout = gtk_print_context_create_pango_layout(Context);
  PangoAttrList* attrs = pango_attr_list_new();
  std::string text;
  // The bullet precedes the first run's start, so no run's font or colour applies to it.
  if (Para.Format.Numbering == nsBullet) text = "\u2022\t";
  for (const TRichRun& run : Para.Runs) {
    // Pango's attribute ranges are byte offsets into the UTF-8 text, so they are measured on the
    // converted string and not on run.Text.
    const auto start = static_cast<guint>(text.size());
    text += rtl::StringToUtf8(run.Text);
    const auto end = static_cast<guint>(text.size());
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, rtl::StringToUtf8(run.Format.Name).c_str());
    // Multiplying before halving keeps half points: 21 half points give 10752 units, which is 10.5
    // points.
    pango_font_description_set_size(font, run.Format.HalfPoints * PANGO_SCALE / 2);
    if (run.Format.Style.Contains(gfx::fsBold)) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    if (run.Format.Style.Contains(gfx::fsItalic)) pango_font_description_set_style(font, PANGO_STYLE_ITALIC);
    PangoAttribute* f = pango_attr_font_desc_new(font);
    pango_font_description_free(font);
    f->start_index = start;
    f->end_index = end;
    pango_attr_list_insert(attrs, f);
    if (run.Format.Style.Contains(gfx::fsUnderline)) {
      PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      u->start_index = start;
      u->end_index = end;
      pango_attr_list_insert(attrs, u);
    }
    if (run.Format.Style.Contains(gfx::fsStrikeOut)) {
      PangoAttribute* s = pango_attr_strikethrough_new(TRUE);
      s->start_index = start;
      s->end_index = end;
      pango_attr_list_insert(attrs, s);
    }
    SetRunColor(attrs, run.Format.Color, start, end);
  }
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);

  // The first line starts at FirstIndent, the others LeftIndent further.
  const double first = Para.Format.FirstIndent / kTwipsPerPoint;
  const double rest = first + Para.Format.LeftIndent / kTwipsPerPoint;
  const double right = Para.Format.RightIndent / kTwipsPerPoint;
  *Left = std::max(0.0, rest);
  // A negative indent makes pango hang the first line. With FirstIndent and LeftIndent both 360
  // twips, first is 18 and rest is 36, so Left is 36 and the indent is -18 points.
  pango_layout_set_indent(layout, static_cast<int>((first - *Left) * PANGO_SCALE));
  // Kept to at least one point, because pango reads a negative width as no wrapping at all.
  pango_layout_set_width(layout, static_cast<int>(std::max(1.0, Width - *Left - right) * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  switch (Para.Format.Alignment) {
    case taRightJustify:
      pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
      break;
    case taCenter:
      pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
      break;
    default:
      pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
      break;
  }
  return layout;
}

// Lays out the whole document, then cuts the lines into pages. GTK needs the page count before it
// asks for the first page.
void BeginPrint(GtkPrintOperation* Operation, GtkPrintContext* Context, gpointer Data) {
  auto* job = static_cast<TPrintJob*>(Data);
  const double width = gtk_print_context_get_width(Context);
  const double height = gtk_print_context_get_height(Context);
  bool anyText = false;
  for (const TRichParagraph& para : job->Document->Paragraphs()) {
    anyText = anyText || para.Length() > 0;
    double left = 0;
    PangoLayout* layout = ParagraphLayout(Context, para, width, &left);
    const std::size_t index = job->Layouts.size();
    job->Layouts.push_back(layout);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int line = 0;
    // Even an empty layout has one line, so an empty paragraph keeps its blank height on paper.
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      TPrintLine l;
      l.Layout = index;
      l.Line = line++;
      // The line's logical x already holds the shift from indent and alignment; only the layout's
      // own left edge is added.
      l.X = left + static_cast<double>(logical.x) / PANGO_SCALE;
      l.Height = static_cast<double>(logical.height) / PANGO_SCALE;
      // The iterator gives the baseline from the layout's top, so the line's own top is taken off.
      l.Baseline = static_cast<double>(pango_layout_iter_get_baseline(iter) - logical.y) / PANGO_SCALE;
      job->Lines.push_back(l);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
  }
  if (!anyText) {
    job->Failure = u"The document has no text to print";
    gtk_print_operation_cancel(Operation);
    return;
  }
  double y = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < job->Lines.size(); ++i) {
    if (y > 0 && y + job->Lines[i].Height > height) {
      job->Pages.emplace_back(first, i);
      first = i;
      y = 0;
    }
    y += job->Lines[i].Height;
  }
  // The loop closes a page only when a further line overflows it, so the last page is added here.
  job->Pages.emplace_back(first, job->Lines.size());
  gtk_print_operation_set_n_pages(Operation, static_cast<gint>(job->Pages.size()));
}

void DrawPage(GtkPrintOperation*, GtkPrintContext* Context, gint Page, gpointer Data) {
  auto* job = static_cast<TPrintJob*>(Data);
  if (Page < 0 || static_cast<std::size_t>(Page) >= job->Pages.size()) return;
  cairo_t* cr = gtk_print_context_get_cairo_context(Context);
  double y = 0;
  const auto [first, end] = job->Pages[static_cast<std::size_t>(Page)];
  for (std::size_t i = first; i < end; ++i) {
    const TPrintLine& l = job->Lines[i];
    PangoLayoutLine* line = pango_layout_get_line_readonly(job->Layouts[l.Layout], l.Line);
    // Pango draws a single line with its baseline at the current point, hence the offset from the
    // line's top. Adding up the same heights as BeginPrint keeps the lines within the page.
    cairo_move_to(cr, l.X, y + l.Baseline);
    pango_cairo_show_layout_line(cr, line);
    y += l.Height;
  }
  ++job->Painted;
}

// Runs one print from start to finish and returns when the operation is over. Failures are thrown
// after the GTK objects have been released.
void PrintRichDocument(const String& Caption, const TRichDocument& Document) {
  TPrintChoice& choice = Choice();
  // Taken before anything can throw, so a print refused below also uses up the accepted dialog.
  const bool chosen = std::exchange(choice.Pending, false);
  const auto& paragraphs = Document.Paragraphs();
  // Known before anything is started: no file is begun for a print that paints nothing.
  if (std::none_of(paragraphs.begin(), paragraphs.end(), [](const TRichParagraph& p) { return p.Length() > 0; }))
    throw rtl::Exception((Caption.empty() ? String(u"Cannot print") : u"Cannot print \"" + Caption + u"\"") +
                         u": The document has no text to print");
  GtkPrintOperation* operation = gtk_print_operation_new();
  gtk_print_operation_set_job_name(operation, rtl::StringToUtf8(Caption.empty() ? u"Document" : Caption).c_str());
  // Makes the context's width and height points, the unit of the indents and line heights.
  gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
  // Passed on even without a freshly accepted dialog, so that GTK's own dialog starts from the
  // last choice.
  if (choice.Settings != nullptr) gtk_print_operation_set_print_settings(operation, choice.Settings);
  if (choice.Setup != nullptr) gtk_print_operation_set_default_page_setup(operation, choice.Setup);
  // The handlers get this local's address, which holds because the run below does not return
  // before the operation ends.
  TPrintJob job;
  job.Document = &Document;
  g_signal_connect(operation, "begin-print", G_CALLBACK(BeginPrint), &job);
  g_signal_connect(operation, "draw-page", G_CALLBACK(DrawPage), &job);
  GError* error = nullptr;
  // Without a dialog accepted just before, GTK's own dialog asks first.
  GtkPrintOperationAction action = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG;
  // Export writes the PDF without a printer or dialog; the print action goes straight to the
  // printer named in the settings.
  if (chosen && !choice.PdfFile.empty()) {
    action = GTK_PRINT_OPERATION_ACTION_EXPORT;
    gtk_print_operation_set_export_filename(operation, choice.PdfFile.c_str());
  } else if (chosen) {
    action = GTK_PRINT_OPERATION_ACTION_PRINT;
  }
  const GtkPrintOperationResult result = gtk_print_operation_run(operation, action, PrintParent(), &error);
  String reason;
  // The order matters: BeginPrint cancels the operation after setting Failure, so its reason is
  // looked at before the plain cancel. A cancel counts as a failure only after an accepted dialog;
  // otherwise it is the user closing GTK's own dialog, and the function returns quietly.
  if (result == GTK_PRINT_OPERATION_RESULT_ERROR) {
    reason = rtl::Utf8ToString(error != nullptr ? error->message : "the print operation failed");
  } else if (!job.Failure.empty()) {
    reason = job.Failure;
  } else if (result == GTK_PRINT_OPERATION_RESULT_APPLY && job.Painted == 0) {
    reason = u"No page of the document lies in the pages chosen";
  } else if (result == GTK_PRINT_OPERATION_RESULT_CANCEL && chosen) {
    reason = u"The print was cancelled before any page was printed";
  }
  // The message has been converted into reason by now, so error and operation can go before the
  // throw.
  if (error != nullptr) g_error_free(error);
  g_object_unref(operation);
  if (!reason.empty())
    throw rtl::Exception((Caption.empty() ? String(u"Cannot print") : u"Cannot print \"" + Caption + u"\"") + u": " +
                         reason);
}

}  // namespace

// The two hooks work as a pair: the answerer stores the choice that the print handler uses.
void InstallPrinting() {
  SetRichEditPrintHandler(PrintRichDocument);
  win::gtk::SetPrintDialogAnswerer(AnswerPrintDialog);
}

void RemovePrinting() {
  SetRichEditPrintHandler(nullptr);
  win::gtk::SetPrintDialogAnswerer(nullptr);
  // The next installation starts without a remembered choice.
  TPrintChoice& choice = Choice();
  // The references are dropped first, since the assignment below overwrites the pointers without
  // releasing what they hold.
  if (choice.Settings != nullptr) g_object_unref(choice.Settings);
  if (choice.Setup != nullptr) g_object_unref(choice.Setup);
  choice = TPrintChoice{};
}

}  // namespace ui::gtk
