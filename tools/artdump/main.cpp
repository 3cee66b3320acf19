// artdump OUTDIR: draws every artwork bitmap and writes it to OUTDIR/<id>_<name>.png, checks
// its size and frame count, probes a few pixels that the panel relies on, and writes the
// composed panel (every control at its place, with sample values) in both sizes as
// OUTDIR/panel_large.png and OUTDIR/panel_small.png, and the about screen with its version
// text as OUTDIR/about_screen.png. Exits with 1 when a check fails.
// artdump --resources OUTDIR: the same bitmaps as 24-bit BMP files OUTDIR/<id>_<name>.bmp and
// the resource script OUTDIR/bitmaps.rc that compiles them into the Windows module under their
// ids; the about screen there names Windows.
#include <cairo.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/artwork.h"
#include "editor/layout.h"
#include "editor/layout_keys.h"
#include "gui/bmp_file.h"
#include "gui/offscreen_window.h"
#include "gui/vstgui.h"

namespace {

int gFailures = 0;

void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "artdump: FAILED: %s\n", what.c_str());
    ++gFailures;
  }
}

uint32_t Pixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
}

int Red(uint32_t c) {
  return (c >> 16) & 255;
}
int Green(uint32_t c) {
  return (c >> 8) & 255;
}
int Luma(uint32_t c) {
  return (Red(c) * 3 + Green(c) * 6 + (c & 255)) / 10;
}

// Bright pixels of a rectangle of an image, for pointer and segment probes.
int BrightPixels(cairo_surface_t* s, int x0, int y0, int x1, int y1, int threshold) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Luma(Pixel(s, x, y)) > threshold;
  return n;
}

void ProbeArtwork() {
  // Knob image 0 points to the lower left, image 127 to the lower right, 63 about up.
  cairo_surface_t* knob = CBitmap::resourceImage(kBmpBlackKnob);
  auto quadrant = [&](int frame, int x0, int y0) {
    return BrightPixels(knob, x0, frame * 22 + y0, x0 + 6, frame * 22 + y0 + 6, 180);
  };
  Check(quadrant(0, 5, 12) > quadrant(0, 13, 12), "black knob image 0 points lower left");
  Check(quadrant(127, 13, 12) > quadrant(127, 5, 12), "black knob image 127 points lower right");
  Check(BrightPixels(knob, 9, 63 * 22 + 2, 15, 63 * 22 + 8, 180) > 2, "black knob 63 points up");
  Check(Pixel(knob, 0, 0) == kArtPanelColour, "knob corners are the panel colour");
  // Switch LEDs: dark in images 0 and 1, lit red in 2 and 3.
  for (int32_t id : {kBmpRecordSwitch, kBmpGreySwitch, kBmpBlackSwitch}) {
    cairo_surface_t* sw = CBitmap::resourceImage(id);
    for (int k = 0; k < 4; ++k) {
      uint32_t led = Pixel(sw, 6, k * 17 + 3);
      bool lit = Red(led) > 200 && Green(led) < 120;
      Check(lit == (k >= 2), "switch " + std::to_string(id) + " LED of image " + std::to_string(k));
    }
    Check(Pixel(sw, 0, 0) == kArtPanelColour, "switch corner is the panel colour");
  }
  // Digits: 8 lights every segment, 1 only the right ones; the middle segment tells 0 from 8.
  cairo_surface_t* digits = CBitmap::resourceImage(kBmpDigits);
  auto lit = [&](int d, int x, int y) { return Red(Pixel(digits, x, d * 14 + y)) > 150; };
  Check(lit(8, 5, 7) && !lit(0, 5, 7), "digit middle segment");
  Check(lit(1, 7, 4) && !lit(1, 2, 4), "digit 1 lights the right side only");
  // LEDs.
  Check(Red(Pixel(CBitmap::resourceImage(kBmpLedOn), 5, 5)) > 200, "MIDI LED on is bright");
  Check(Red(Pixel(CBitmap::resourceImage(kBmpLedOff), 5, 5)) < 120, "MIDI LED off is dark");
  // The panel under every control is the panel colour.
  cairo_surface_t* panel = CBitmap::resourceImage(kBmpBackground);
  for (int32_t i = 0; i < kZ8LayoutCount; ++i) {
    const Z8LayoutEntry& e = kZ8Layout[i];
    if (e.kind != Z8ControlKind::kKnob && e.kind != Z8ControlKind::kSwitch &&
        e.kind != Z8ControlKind::kMidiLed)
      continue;
    bool uniform = true;
    for (int y = e.y; y < e.y + e.height; ++y)
      for (int x = e.x; x < e.x + e.width; ++x)
        uniform = uniform && Pixel(panel, x, y) == kArtPanelColour;
    Check(uniform, "panel colour under control " + std::to_string(e.tag));
  }
  // The about screen leaves its version area plain and light.
  cairo_surface_t* about = CBitmap::resourceImage(kBmpAbout);
  Check(Luma(Pixel(about, 700, 307)) > 180, "about screen version area is light");
}

// A four-image switch drawn the way the panel's buttons are: off or on, not pressed.
class SampleSwitch : public CControl {
 public:
  using CControl::CControl;
  void draw(CDrawContext* context) override {
    if (background)
      background->draw(context, size, CPoint(0, value != 0.0f ? background->getHeight() / 2 : 0));
    setDirty(false);
  }
};

bool WritePanel(const std::string& path, int32_t height) {
  SetGuiBackend(GuiBackend::kOffscreen);
  static int window;
  CFrame frame(CRect(0, 0, kPanelWidth, height), &window, nullptr);
  CBitmap* background = new CBitmap(kBmpBackground);
  frame.setBackground(background);
  background->forget();
  auto bitmap = [](int32_t id) { return new CBitmap(id); };
  for (int32_t i = 0; i < kZ8LayoutCount; ++i) {
    const Z8LayoutEntry& e = kZ8Layout[i];
    CRect r(e.x, e.y, e.x + e.width, e.y + e.height);
    CBitmap* b = e.bitmapId ? bitmap(e.bitmapId) : nullptr;
    CView* view = nullptr;
    switch (e.kind) {
      case Z8ControlKind::kKnob: {
        auto* knob = new CAnimKnob(r, nullptr, e.tag, kKnobFrames, 22, b);
        knob->setValue(std::fmod(e.tag * 0.37f, 1.0f));
        view = knob;
        break;
      }
      case Z8ControlKind::kWheel: {
        if (height < kPanelHeightLarge) break;
        auto* wheel = new CAnimKnob(r, nullptr, e.tag, kWheelFrames, 71, b);
        wheel->setValue(e.tag == kTagPitchWheel ? 0.5f : 0.2f);
        view = wheel;
        break;
      }
      case Z8ControlKind::kSwitch: {
        auto* sw = new SampleSwitch(r, nullptr, e.tag, b);
        sw->setValue(e.tag % 3 == 0 || e.tag == kTagNumber0 + 2 ? 1.0f : 0.0f);
        view = sw;
        break;
      }
      case Z8ControlKind::kVoiceDigits: {
        auto* d = new CSpecialDigit(r, nullptr, e.tag, 5, 2, kVoiceDigitX, nullptr, kDigitWidth,
                                    kDigitHeight, b);
        view = d;
        break;
      }
      case Z8ControlKind::kProgramDigits: {
        const int32_t ys[3] = {kProgramDigitY, kProgramDigitY, kProgramDigitY};
        view = new CSpecialDigit(r, nullptr, e.tag, 123, 3, kProgramDigitX, ys, kDigitWidth,
                                 kDigitHeight, b);
        break;
      }
      case Z8ControlKind::kNameField: {
        auto* name = new CTextEdit(r, nullptr, e.tag, "Brass Pad 1", nullptr, 1);
        name->setFont(kNormalFontSmall);
        name->setHoriAlign(kCenterText);
        name->setBackColor(CColor{50, 0, 0, 0});
        name->setFontColor(kRedCColor);
        view = name;
        break;
      }
      case Z8ControlKind::kPresetMenu:
        view = new COptionMenu(r, nullptr, e.tag, nullptr, nullptr, kNoDrawStyle | kCheckStyle);
        break;
      case Z8ControlKind::kMidiLed: {
        CBitmap* off = bitmap(kBmpLedOff);
        auto* led = new CVuMeter(r, b, off, 2, 0);
        off->forget();
        led->setValue(1.0f);
        view = led;
        break;
      }
      case Z8ControlKind::kLogo:
        view = new COnOffButton(r, nullptr, e.tag, b);
        break;
    }
    if (b) b->forget();
    if (view) frame.addView(view);
  }
  if (height >= kPanelHeightLarge) {
    // The keyboard, with a C major chord held in the middle octave.
    for (int32_t note = kLowestKey; note <= kHighestKey; ++note) {
      int32_t pc = note % 12, octave = note / 12;
      for (bool upper : {true, false}) {
        int32_t id, x, y;
        if (note == kHighestKey) {
          if (!upper) continue;
          id = kTopKeyBitmap;
          x = kTopKeyPosition.x;
          y = kTopKeyPosition.y;
        } else {
          int32_t index = KeyPositionIndex(pc, upper);
          if (index < 0) continue;
          id = upper ? kKeyUpperBitmap[pc] : kKeyLowerBitmap[pc];
          x = kKeyPositions[index].x + kKeyOctaveWidth * octave - 3 * kKeyOctaveWidth;
          y = kKeyPositions[index].y;
        }
        CBitmap* b = bitmap(id);
        CRect r(x, y, x + b->getWidth(), y + b->getHeight() / 2);
        auto* key = new CKickButton(r, nullptr, (upper ? kTagKeyUpper : kTagKeyLower) + note,
                                    b->getHeight() / 2, b);
        b->forget();
        key->setValue(note == 60 || note == 64 || note == 67 ? 1.0f : 0.0f);
        frame.addView(key);
      }
    }
  }
  frame.draw();
  bool ok = frame.writePng(path.c_str());
  Check(ok, "writing " + path);
  return ok;
}

bool WriteAbout(const std::string& path) {
  static int window;
  CFrame frame(CRect(0, 0, kPanelWidth, kPanelHeightLarge), &window, nullptr);
  CBitmap* about = new CBitmap(kBmpAbout);
  frame.setBackground(about);
  about->forget();
  frame.draw();
  CDrawContext context(&frame);
  context.setFont(kNormalFontSmall);
  context.setFontColor(kBlackCColor);
  context.drawString("Version: 2.5.0", CRect(650, 300, 755, 315), false, kLeftText);
  bool ok = frame.writePng(path.c_str());
  Check(ok, "writing " + path);
  return ok;
}

BmpPixels PixelsOf(cairo_surface_t* s) {
  BmpPixels image;
  image.width = cairo_image_surface_get_width(s);
  image.height = cairo_image_surface_get_height(s);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.pixels.push_back(Pixel(s, x, y));
  return image;
}

// Every bitmap as a BMP file and the resource script that names them by id.
int WriteResources(const std::string& dir) {
  char absolute[PATH_MAX];
  if (!realpath(dir.c_str(), absolute)) {
    std::fprintf(stderr, "artdump: cannot open %s\n", dir.c_str());
    return 1;
  }
  gArtworkSystem = "Windows";  // these bitmaps are the Windows module's
  std::string script = "// The editor's bitmaps, written by artdump.\n";
  for (int32_t i = 0; i < kZ8ArtworkCount; ++i) {
    const Z8ArtworkResource& r = kZ8Artwork[i];
    CBitmap bitmap(r.id);
    Check(bitmap.getHandle() != nullptr, "drawing " + std::to_string(r.id));
    if (!bitmap.getHandle()) continue;
    const std::string name = std::to_string(r.id) + "_" + r.name + ".bmp";
    Check(WriteBmpFile(dir + "/" + name, PixelsOf(bitmap.getSurface())), "writing " + name);
    script += std::to_string(r.id) + " BITMAP \"" + absolute + "/" + name + "\"\n";
  }
  FILE* f = std::fopen((dir + "/bitmaps.rc").c_str(), "w");
  bool written = f && std::fputs(script.c_str(), f) >= 0;
  if (f) written = std::fclose(f) == 0 && written;
  Check(written, "writing bitmaps.rc");
  return gFailures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool resources = argc == 3 && std::string(argv[1]) == "--resources";
  if (argc != 2 && !resources) {
    std::fprintf(stderr, "usage: artdump [--resources] OUTDIR\n");
    return 2;
  }
  std::string dir = argv[argc - 1];
  mkdir(dir.c_str(), 0755);
  Check(RegisterArtwork(), "registering the artwork");
  if (resources) return gFailures ? 1 : WriteResources(dir);
  for (int32_t i = 0; i < kZ8ArtworkCount; ++i) {
    const Z8ArtworkResource& r = kZ8Artwork[i];
    CBitmap bitmap(r.id);
    Check(bitmap.getHandle() != nullptr, "drawing " + std::to_string(r.id));
    if (!bitmap.getHandle()) continue;
    Check(bitmap.getWidth() == r.width && bitmap.getHeight() == r.height,
          "size of " + std::to_string(r.id));
    Check(r.frames > 0 && r.height % r.frames == 0, "frames of " + std::to_string(r.id));
    std::string path = dir + "/" + std::to_string(r.id) + "_" + r.name + ".png";
    Check(cairo_surface_write_to_png(bitmap.getSurface(), path.c_str()) == CAIRO_STATUS_SUCCESS,
          "writing " + path);
  }
  ProbeArtwork();
  WritePanel(dir + "/panel_large.png", kPanelHeightLarge);
  WritePanel(dir + "/panel_small.png", kPanelHeightSmall);
  WriteAbout(dir + "/about_screen.png");
  if (gFailures) return 1;
  std::printf("artdump: %d bitmaps and 3 screens written to %s\n", kZ8ArtworkCount, dir.c_str());
  return 0;
}
