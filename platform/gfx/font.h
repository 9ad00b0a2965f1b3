#pragma once
// Fonts: the TFont object the framework and the library set up, and the font handle it
// stands for. A handle is the interned description (everything but the colour), so two
// fonts with equal descriptions share one handle and "same handle as DefaultFont" is a
// pointer comparison.

#include <vector>

#include "platform/gfx/color.h"
#include "platform/rtl/event.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace gfx {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
RTL_ENUM_INFO(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = rtl::Set<TFontStyle>;

enum TFontPitch { fpDefault, fpVariable, fpFixed };
RTL_ENUM_INFO(TFontPitch, fpDefault, fpVariable, fpFixed)

using TFontCharset = rtl::Byte;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset RUSSIAN_CHARSET = 204;
constexpr TFontCharset OEM_CHARSET = 255;

// The screen's resolution: every size in points converts through it.
constexpr rtl::Integer ScreenPixelsPerInch = 96;

// What a font handle stands for. Height in pixels: negative is the character height
// (the em), positive the cell height (character plus internal leading), 0 the default.
struct TFontDescription {
  rtl::String Name;
  rtl::Integer Height = 0;
  TFontStyles Style;
  TFontCharset Charset = DEFAULT_CHARSET;
  TFontPitch Pitch = fpDefault;

  friend bool operator==(const TFontDescription&, const TFontDescription&) = default;
};

// An interned description; equal descriptions give the same pointer, valid for the life
// of the process.
using HFONT = const TFontDescription*;
HFONT CreateFontHandle(const TFontDescription& Description);

// The framework's default font (Tahoma, 8 points = -11 pixels) and the screen device
// context's own font (System, a 16-pixel cell).
const TFontDescription& DefaultFontDescription();
HFONT DefaultFontHandle();
HFONT ScreenFontHandle();

// The installed family that draws a requested face: the classic sans faces map to DejaVu
// Sans, the classic fixed faces to DejaVu Sans Mono; any other name is kept as given.
rtl::String SubstituteFontFamily(const rtl::String& Name);
// The families the font system offers, sorted, for font pickers.
std::vector<rtl::String> FontFamilies();

// Character height in pixels of a Height value (the em): -Height, or for a cell height
// the em that fills it, or the default font's for 0. Engines size their fonts by it.
rtl::Integer FontEmHeight(const TFontDescription& Description);

// A font: its name, height or size, colour, style and pitch; a change calls OnChange.
class TFont : public rtl::TPersistent {
  RTL_CLASS(TFont, rtl::TPersistent)
  // Size is Height in other units: the height alone is streamed.
  RTL_PUBLISHED(TFont, rtl::TPersistent, RTL_PROP(Charset).Default(DEFAULT_CHARSET),
                RTL_PROP(Color).Default(clWindowText), RTL_PROP(Height), RTL_PROP(Name),
                RTL_PROP(Pitch).Default(fpDefault), RTL_PROP(Size).Stored(false), RTL_PROP(Style).Default(TFontStyles{}))
 public:
  TFont();

  void Assign(rtl::TPersistent* Source) override;

  // The shared handle of the current description; equal descriptions, equal handles.
  HFONT Handle() const;
  // Takes the description a handle stands for (the colour stays).
  void SetHandle(HFONT Value);
  const TFontDescription& Description() const { return FData; }

  const rtl::String& Name() const { return FData.Name; }
  void SetName(const rtl::String& Value);
  // Points at PixelsPerInch: -MulDiv(Height, 72, PixelsPerInch).
  rtl::Integer Size() const;
  void SetSize(rtl::Integer Value);
  rtl::Integer Height() const { return FData.Height; }
  void SetHeight(rtl::Integer Value);
  TFontStyles Style() const { return FData.Style; }
  void SetStyle(TFontStyles Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontCharset Charset() const { return FData.Charset; }
  void SetCharset(TFontCharset Value);
  TFontPitch Pitch() const { return FData.Pitch; }
  void SetPitch(TFontPitch Value);
  rtl::Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(rtl::Integer Value) { FPixelsPerInch = Value; }

  // Fired after every real change; callers detach it (SetOnChange(nullptr)) around copies
  // that must not be noticed and put it back afterwards.
  const rtl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const rtl::TNotifyEvent& Value) { FOnChange = Value; }

 protected:
  virtual void Changed();

 private:
  void SetData(const TFontDescription& Data, TColor Color);

  TFontDescription FData;
  TColor FColor = clWindowText;
  rtl::Integer FPixelsPerInch = ScreenPixelsPerInch;
  mutable HFONT FHandle = nullptr;
  rtl::TNotifyEvent FOnChange;
};

}  // namespace gfx
