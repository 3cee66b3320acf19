// The front panel (760 x 370): labelled sections with the parameters' short names under their
// controls, display bezels, the logo strip and, below row 245, the wheel well and the key bed.
// Every control is blitted opaque, so the panel is one uniform colour wherever a control sits.
#include <cmath>
#include <cstdio>

#include "editor/artwork.h"
#include "editor/artwork_draw.h"
#include "editor/layout.h"

namespace art {
namespace {

constexpr uint32_t kLine = 0x62646A;
constexpr uint32_t kTitle = 0xECE6D4;
constexpr uint32_t kLabel = kArtLabelColour;
constexpr uint32_t kStrip = 0x1C1D20;  // the logo strip, also behind the logo plates
constexpr uint32_t kAccent = 0xE0702A;

// Rows of the panel: top of the section boxes and the label baseline.
struct Row {
  double boxTop, boxBottom, labelBaseline;
};
constexpr Row kRows[4] = {{12, 59, 55}, {61, 101, 97}, {103, 143, 139}, {145, 185, 181}};

struct Section {
  const char* title;
  double x0, x1;
  int firstRow, lastRow;
};

constexpr Section kSections[] = {
    {"POLY-MOD", 8, 150, 0, 0},       {"LFO", 8, 150, 1, 1},
    {"WHEEL-MOD", 8, 150, 2, 2},      {"FILE", 78, 150, 3, 3},
    {"OSCILLATOR A", 155, 300, 0, 0}, {"OSCILLATOR B", 155, 378, 1, 1},
    {"PERFORMANCE", 155, 425, 2, 2},  {"PROGRAMMER", 155, 588, 3, 3},
    {"FILTER", 435, 585, 0, 1},       {"AMPLIFIER", 435, 585, 2, 2},
    {"DELAY", 595, 748, 0, 2},        {"OUTPUT", 595, 748, 3, 3},
};

// The mixer is L-shaped: all of its first row, and the right end of the second.
constexpr double kMixerX0 = 305, kMixerX1 = 425, kMixerLowerX0 = 383;

struct Label {
  int32_t tag;
  const char* text;
};

// The short name of each control, less the prefix that its section title already says.
constexpr Label kLabels[] = {
    {0, "FEnv"},      {1, "OscB"},    {2, "AFrq"},     {3, "APWi"},     {4, "Filt"},
    {5, "Frq"},       {6, "Saw"},     {7, "Pls"},      {8, "PWi"},      {9, "Syn"},
    {10, "OscA"},     {11, "OscB"},   {12, "Nois"},    {13, "Ext Inp"}, {14, "Cut"},
    {15, "Res"},      {16, "Env"},    {17, "Kbd"},     {18, "Att"},     {19, "Dec"},
    {20, "Sus"},      {21, "Rel"},    {22, "Time"},    {23, "Sprd"},    {24, "Dept"},
    {25, "Rate"},     {26, "Fdbk"},   {27, "HPF"},     {28, "LPF"},     {29, "Inv"},
    {30, "On"},       {31, "Wet"},    {32, "Sync"},    {33, "Midi"},    {34, "Midi"},
    {35, "Freq"},     {36, "Saw"},    {37, "Tri"},     {38, "Pul"},     {39, "Freq"},
    {40, "Fine"},     {41, "Saw"},    {42, "Tri"},     {43, "Pls"},     {44, "PW"},
    {45, "Low"},      {46, "Kbd"},    {47, "Mix"},     {48, "AFrq"},    {49, "BFrq"},
    {50, "APW"},      {51, "BPW"},    {52, "Filt"},    {53, "Glide"},   {54, "Unisono"},
    {55, "Att"},      {56, "Dec"},    {57, "Sus"},     {58, "Rel"},     {59, "Release"},
    {60, "Velocity"}, {61, "Analog"}, {62, "MstTune"}, {63, "Volume"},  {67, "440 Hz"},
    {68, "Voices"},   {69, "Load"},   {70, "Save"},    {71, "Record"},  {72, "Bank"},
    {73, "Group"},    {82, "MIDI"},   {85, "Name"},
};

int RowOf(int32_t y) {
  if (y < 60) return 0;
  if (y < 102) return 1;
  if (y < 144) return 2;
  return 3;
}

void TitleNotch(cairo_t* cr, const char* title, double cx, double y) {
  Font font{"DejaVu Sans Condensed", 7.5, true, false};
  double w = TextWidth(cr, title, font);
  FillRect(cr, kArtPanelColour, std::floor(cx - w / 2 - 4), y - 4, std::ceil(w + 8), 8);
  Text(cr, title, cx, y + 3, font, kTitle);
}

void Box(cairo_t* cr, const Section& s) {
  double top = kRows[s.firstRow].boxTop + 0.5, bottom = kRows[s.lastRow].boxBottom - 0.5;
  Hex(cr, kLine);
  cairo_set_line_width(cr, 1);
  RoundedRect(cr, s.x0 + 0.5, top, s.x1 - s.x0 - 1, bottom - top, 3);
  cairo_stroke(cr);
  TitleNotch(cr, s.title, (s.x0 + s.x1) / 2, kRows[s.firstRow].boxTop);
}

void MixerBox(cairo_t* cr) {
  const double t = kRows[0].boxTop + 0.5, m = kRows[0].boxBottom - 0.5,
               b = kRows[1].boxBottom - 0.5;
  const double l = kMixerX0 + 0.5, r = kMixerX1 - 0.5, li = kMixerLowerX0 + 0.5;
  Hex(cr, kLine);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, l, t);
  cairo_line_to(cr, r, t);
  cairo_line_to(cr, r, b);
  cairo_line_to(cr, li, b);
  cairo_line_to(cr, li, m);
  cairo_line_to(cr, l, m);
  cairo_close_path(cr);
  cairo_stroke(cr);
  TitleNotch(cr, "MIXER", (kMixerX0 + kMixerX1) / 2, kRows[0].boxTop);
}

void Bezel(cairo_t* cr, double x0, double y0, double x1, double y1) {
  FillRect(cr, 0x4C4E54, x0, y0, x1 - x0, y1 - y0);          // light lower-right edge
  FillRect(cr, 0x08080A, x0, y0, x1 - x0 - 1, y1 - y0 - 1);  // dark rim
  FillRect(cr, 0x160505, x0 + 1, y0 + 1, x1 - x0 - 2, y1 - y0 - 2);
}

// Room for a label: up to the middle between its control and the nearest labelled neighbour
// in the same row.
double LabelRoom(const Z8LayoutEntry& e) {
  double cx = e.x + e.width / 2.0, room = 34.0;
  for (int32_t i = 0; i < kZ8LayoutCount; ++i) {
    const Z8LayoutEntry& o = kZ8Layout[i];
    if (&o == &e || RowOf(o.y) != RowOf(e.y) || o.y > 186) continue;  // not the logos
    double d = std::fabs(o.x + o.width / 2.0 - cx);
    if (d > 0 && d - 1.5 < room) room = d - 1.5;
  }
  return room;
}

void ControlLabels(cairo_t* cr) {
  for (const Label& label : kLabels) {
    const Z8LayoutEntry* e = LayoutForTag(label.tag);
    if (!e) continue;
    double cx = e->x + e->width / 2.0;
    Font font{"DejaVu Sans Condensed", 7.0, false, false};
    font = Fit(cr, label.text, font, LabelRoom(*e));
    Text(cr, label.text, cx, kRows[RowOf(e->y)].labelBaseline, font, kLabel);
  }
  // The number buttons carry the numerals their digit shows (1..8).
  for (int32_t d = 0; d < 8; ++d) {
    const Z8LayoutEntry* e = LayoutForTag(kTagNumber0 + d);
    if (!e) continue;
    char text[4];
    std::snprintf(text, sizeof text, "%d", d + 1);
    Text(cr, text, e->x + e->width / 2.0, kRows[3].labelBaseline,
         Font{"DejaVu Sans Condensed", 7.5, true, false}, kLabel);
  }
}

void Displays(cairo_t* cr) {
  // Voice count; its label is drawn with the control labels.
  Bezel(cr, 255, 113, 280, 132);
  // Program number and the menu button beside it.
  Bezel(cr, 245, 155, 289, 174);
  FillRect(cr, 0x3A3C42, 279, 157, 9, 14);
  Hex(cr, 0xE8E4D8);
  cairo_move_to(cr, 280.5, 162);
  cairo_line_to(cr, 286.5, 162);
  cairo_line_to(cr, 283.5, 166);
  cairo_close_path(cr);
  cairo_fill(cr);
  Text(cr, "Program", 267, kRows[3].labelBaseline, Font{"DejaVu Sans Condensed", 7.0}, kLabel);
  // Name field.
  Bezel(cr, 448, 154, 583, 173);
}

void LogoStrip(cairo_t* cr, int32_t w) {
  FillRect(cr, kStrip, 0, 188, w, 57);
  FillRect(cr, 0x101113, 0, 187, w, 1);
  FillRect(cr, kAccent, 90, 213, 515, 1);
  Font font{"DejaVu Sans", 8.5, true, false};
  double x = 347;
  const char* words = "POLYPHONIC  SYNTHESIZER";
  // Spaced capitals, centred on the strip.
  double spacing = 2.2, total = 0;
  for (const char* p = words; *p; ++p) {
    char c[2] = {*p, 0};
    total += TextWidth(cr, c, font) + spacing;
  }
  x = 347 - total / 2;
  for (const char* p = words; *p; ++p) {
    char c[2] = {*p, 0};
    FillRect(cr, kStrip, x - 1, 219, TextWidth(cr, c, font) + spacing + 1, 11);
    Text(cr, c, x, 228, font, 0xA8A49A, kLeft);
    x += TextWidth(cr, c, font) + spacing;
  }
  Screw(cr, 12, 215.5, 3.5);
  Screw(cr, w - 12, 215.5, 3.5);
  FillRect(cr, 0x0C0C0E, 0, 244, w, 1);
}

void LowerPart(cairo_t* cr, int32_t w, int32_t h) {
  // Wheel well.
  FillRect(cr, 0x19191C, 0, 245, 80, h - 245);
  Hex(cr, 0x0D0D0F);
  RoundedRect(cr, 12, 250, 64, 104, 4);
  cairo_fill(cr);
  for (const Z8LayoutEntry* e : {LayoutForTag(kTagPitchWheel), LayoutForTag(kTagModWheel)}) {
    if (!e) continue;
    FillRect(cr, 0x3A3B40, e->x - 3, e->y - 3, e->width + 6, e->height + 6);
    FillRect(cr, 0x030303, e->x - 2, e->y - 2, e->width + 4, e->height + 4);
  }
  Font font{"DejaVu Sans Condensed", 7.0, true, false};
  Text(cr, "PITCH", 32, 345, font, kLabel);
  Text(cr, "MOD", 59, 345, font, kLabel);
  // Key bed: dark behind the keys (the gaps between key parts show it), a felt strip at the
  // back, a rail in front.
  FillRect(cr, 0x0B0B0C, 80, 245, 672, h - 245);
  FillRect(cr, 0x5C1410, 80, 245, 672, 1);
  FillRect(cr, 0x17181B, 80, 356, 672, h - 356);
  FillRect(cr, 0x2C2D31, 80, 357, 672, 1);
  FillRect(cr, 0x19191C, 752, 245, w - 752, h - 245);
}

}  // namespace

void DrawPanel(cairo_t* cr, int32_t w, int32_t h) {
  FillRect(cr, kArtPanelColour, 0, 0, w, 245);
  FillRect(cr, 0x44464C, 0, 0, w, 1);  // top edge catches the light
  for (const Section& s : kSections) Box(cr, s);
  MixerBox(cr);
  ControlLabels(cr);
  Displays(cr);
  LogoStrip(cr, w);
  if (h > 245) LowerPart(cr, w, h);
}

}  // namespace art
