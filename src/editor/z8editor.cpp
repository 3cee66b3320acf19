// The editor's life: construction with its bitmaps, the shared background, the host's size
// query, building the panel at open and tearing it down at close (and on a failed open, and
// when the plug-in goes while the window is open), and applying the mailbox in idle.
#include "editor/z8editor.h"

#include <cmath>
#include <mutex>
#include <new>

#include "core/tmessage.h"
#include "editor/artwork.h"
#include "editor/controls_button.h"
#include "editor/controls_digits.h"
#include "editor/controls_key.h"
#include "editor/controls_knob.h"
#include "editor/controls_logo.h"
#include "editor/controls_menu.h"
#include "gui/cbitmap.h"
#include "gui/cparamdisplay.h"
#include "gui/cvumeter.h"
#include "plugin/z8.h"

CBitmap* gBackground = nullptr;
ERect gEditorRect = {0, 0, static_cast<int16_t>(kPanelHeightLarge),
                     static_cast<int16_t>(kPanelWidth)};

namespace {

// The error recorded when a panel bitmap cannot be loaded; shown under the graphics title.
TMessage gBitmapError(TStr("Could not load bitmap $1."));

void ShowBoxTitled(const char* title) {
  TMessage caption{TStr(title)};
  ShowPendingError(&caption);
}

// Editors are made and destroyed on whatever threads the host makes instances: the shared
// background is taken and given back under this lock.
std::mutex& BackgroundLock() {
  static std::mutex lock;
  return lock;
}

CRect RectOf(const Z8LayoutEntry& e) {
  return CRect(e.x, e.y, e.x + e.width, e.y + e.height);
}

void RecordBitmapError(int32_t resourceId) {
  gBitmapError.SetArg(1, TStr(std::to_string(resourceId).c_str()));
  if (gCleanupDepth == 0) gPendingError = &gBitmapError;
}

}  // namespace

// --- Z8Frame ---

Z8Frame::Z8Frame(const CRect& size, void* systemWindow, AEffGUIEditor* editor)
    : CFrame(size, systemWindow, editor) {}

Z8Frame::~Z8Frame() = default;

void Z8Frame::draw(CDrawContext* context) {
  CFrame::draw(context);
}

void Z8Frame::mouse(CDrawContext* context, CPoint& where) {
  CFrame::mouse(context, where);
}

// --- Construction ---

Z8Editor::Z8Editor(Z8* effect) : AEffGUIEditor(effect), plugin(effect), mailbox(*this, effect) {
  rect = {0, 0, static_cast<int16_t>(kPanelHeightLarge), static_cast<int16_t>(kPanelWidth)};
  if (plugin) {
    plugin->SetUiFlags(kUiEnlarged);
    plugin->ClearUiFlagBits(kUiAutomate | kUiSendAllOnProgram);
  }
  setKnobMode(kLinearMode);
  if (plugin) plugin->SetUiFlags(kUiMidiEcho);
  RegisterArtwork();
  if (!LoadBitmaps()) {
    ShowBoxTitled("OOME! Failed to load graphics!");
    graphicsFailed = true;
  }
}

// The bitmap objects only: whether each resource can be had is known without its pixels, which
// are drawn when an editor first opens, so that an instance that never shows its editor costs
// neither the time nor the memory of the artwork.
bool Z8Editor::LoadBitmaps() {
  for (int32_t i = 0; i < kNumStripBitmaps; ++i) {
    bitmaps[i] = new (std::nothrow) CBitmap(kFirstStripBitmap + i);
    if (!bitmaps[i] || !bitmaps[i]->isAvailable()) {
      RecordBitmapError(kFirstStripBitmap + i);
      return false;
    }
  }
  std::lock_guard<std::mutex> hold(BackgroundLock());
  if (gBackground) {
    gBackground->remember();
  } else {
    gBackground = new (std::nothrow) CBitmap(kBmpBackground);
    if (!gBackground) return false;
  }
  holdsBackground = true;
  return true;
}

Z8Editor::~Z8Editor() {
  try {
    // The host may destroy the plug-in with the window still open: everything that close
    // would free goes here too, keys and frame included.
    TearDown();
  } catch (...) {
  }
  for (CBitmap*& b : bitmaps) {
    if (b) b->forget();
    b = nullptr;
  }
  ReleaseBackground();
}

void Z8Editor::ReleaseBackground() {
  std::lock_guard<std::mutex> hold(BackgroundLock());
  if (!holdsBackground || !gBackground) return;
  holdsBackground = false;
  if (gBackground->getNbReference() <= 1) {
    CBitmap* last = gBackground;
    gBackground = nullptr;
    last->forget();
  } else {
    gBackground->forget();
  }
}

bool Z8Editor::DrawBitmaps() {
  for (int32_t i = 0; i < kNumStripBitmaps; ++i) {
    bool drawn = false;
    try {
      drawn = bitmaps[i] && bitmaps[i]->getHandle();
    } catch (...) {
    }
    if (!drawn) {
      RecordBitmapError(kFirstStripBitmap + i);
      return false;
    }
  }
  return true;
}

CBitmap* Z8Editor::StripBitmap(int32_t resourceId) const {
  const int32_t i = resourceId - kFirstStripBitmap;
  return (i >= 0 && i < kNumStripBitmaps) ? bitmaps[i] : nullptr;
}

// --- Host ---

bool Z8Editor::getRect(ERect** r) {
  if (!r) return false;
  const bool large = plugin && plugin->HasUiFlags(kUiEnlarged);
  gEditorRect.top = 0;
  gEditorRect.left = rect.left;
  gEditorRect.right = rect.right;
  gEditorRect.bottom = static_cast<int16_t>(large ? kPanelHeightLarge : kPanelHeightSmall);
  *r = &gEditorRect;
  return true;
}

bool Z8Editor::open(void* window) {
  if (!window || graphicsFailed) return false;
  // Drawing is where the artwork can still fail (out of memory); the editor then refuses as one
  // whose bitmaps failed at construction does, from now on.
  if (!DrawBitmaps()) {
    ShowBoxTitled("OOME! Failed to load graphics!");
    graphicsFailed = true;
    return false;
  }
  try {
    // A host may open again without closing: the old panel goes first.
    TearDown();
    if (BuildPanel(window)) return true;
  } catch (...) {
  }
  // Nothing of a failed open stays behind: no views, no frame, no window kept.
  try {
    TearDown();
  } catch (...) {
  }
  return false;
}

bool Z8Editor::BuildPanel(void* window) {
  if (!plugin) return false;
  plugin->editorWindow = window;
  const bool large = plugin->HasUiFlags(kUiEnlarged);
  const int32_t h = large ? kPanelHeightLarge : kPanelHeightSmall;
  rect.bottom = static_cast<int16_t>(h);
  const CRect area(0, 0, kPanelWidth, h);
  frame = new Z8Frame(area, window, this);
  if (!frame->isOpen()) return false;
  frame->setViewSize(area);
  frame->setMouseableArea(area);
  frame->setBackground(gBackground);
  AEffGUIEditor::open(window);

  if (!CreateParameterControls()) return false;
  if (large && (!CreateWheels() || !CreateKeyboard())) return false;
  if (!CreateProgramSection()) return false;
  mailbox.SetOpen(true);
  return true;
}

bool Z8Editor::Place(int32_t tag, CControl* control) {
  if (!control || tag < 0 || tag >= kNumControlSlots) return false;
  controls[tag] = control;
  mailbox.SetHasControl(tag, true);
  return true;
}

bool Z8Editor::CreateParameterControls() {
  for (int32_t i = 0; i < kZ8LayoutCount; ++i) {
    const Z8LayoutEntry& e = kZ8Layout[i];
    if (e.tag >= kNumParamControls) continue;
    CBitmap* strip = StripBitmap(e.bitmapId);
    if (e.kind == Z8ControlKind::kKnob) {
      auto* knob = new Z8Knob(RectOf(e), this, e.tag, kKnobFrames, strip);
      knob->setMidiNumber(kEditorControllerFunction[e.tag]);
      Place(e.tag, knob);
    } else {
      auto* button = new Z8Button(RectOf(e), this, e.tag, strip);
      button->setMidiNumber(kEditorControllerFunction[e.tag]);
      Place(e.tag, button);
    }
  }
  for (int32_t tag = 0; tag < kNumParamControls; ++tag) {
    CControl* c = controls[tag];
    if (!c) return false;
    const float v = plugin->getParameter(tag);
    c->setValue(v);
    c->setDefaultValue(v);
    frame->addView(c);
  }
  return true;
}

bool Z8Editor::CreateProgramSection() {
  for (int32_t i = 0; i < kZ8LayoutCount; ++i) {
    const Z8LayoutEntry& e = kZ8Layout[i];
    if (e.tag < kTagRefTone) continue;
    switch (e.kind) {
      case Z8ControlKind::kSwitch:
        Place(e.tag, new Z8Button(RectOf(e), this, e.tag, StripBitmap(e.bitmapId)));
        break;
      case Z8ControlKind::kMidiLed: {
        auto* led = new CVuMeter(RectOf(e), StripBitmap(kBmpLedOn), StripBitmap(kBmpLedOff), 2, 0);
        led->setTag(e.tag);
        Place(e.tag, led);
        break;
      }
      case Z8ControlKind::kLogo:
        Place(e.tag, new Z8Logo(RectOf(e), this, e.tag, StripBitmap(e.bitmapId)));
        break;
      case Z8ControlKind::kVoiceDigits: {
        const int32_t ys[2] = {kVoiceDigitY, kVoiceDigitY};
        auto* voices = new Z8DigitVoic(RectOf(e), this, e.tag, 1.0f, 2, kVoiceDigitX, ys,
                                       kDigitWidth, kDigitHeight, StripBitmap(kBmpDigits));
        Place(e.tag, voices);
        const float n = plugin->getParameter(kTagVoices);
        voices->setValue(n);
        voices->setDefaultValue(n);
        break;
      }
      case Z8ControlKind::kNameField: {
        char name[32] = {};
        plugin->getProgramName(name);
        auto* field = new CTextEdit(RectOf(e), this, e.tag, "", nullptr, 1);
        Place(e.tag, field);
        field->setFont(kNormalFontSmall);
        // The narrow face of the panel's labels; a name that is wider still is drawn smaller,
        // so that every name the plug-in keeps is seen whole.
        field->setTxtFace(kCondensedFace);
        field->setFitText(true);
        field->setHoriAlign(kCenterText);
        field->setBackColor(CColor{50, 0, 0, 0});
        field->setFontColor(kRedCColor);
        field->setText(name);
        break;
      }
      default:
        break;
    }
  }
  for (int32_t tag = kTagRefTone; tag <= kTagName; ++tag) {
    CControl* c = controls[tag];
    if (!c) return false;
    // The voice display keeps the voice count it was given; the others start at the
    // plug-in's value (0 for the program section), the program section then follows the mode.
    if (tag != kTagVoices) c->setValue(plugin->getParameter(tag));
    frame->addView(c);
  }

  // The program display and the preset menu are optional: without them the panel still works.
  try {
    if (const Z8LayoutEntry* e = LayoutForTag(kTagProgram)) {
      const int32_t ys[3] = {kProgramDigitY, kProgramDigitY, kProgramDigitY};
      auto* program = new Z8DigitProg(RectOf(*e), this, kTagProgram,
                                      static_cast<float>(plugin->getProgram()), 3, kProgramDigitX,
                                      ys, kDigitWidth, kDigitHeight, StripBitmap(kBmpDigits));
      Place(kTagProgram, program);
      for (int32_t& m : program->digitMax) m = 7;
      frame->addView(program);
    }
  } catch (const std::bad_alloc&) {
  }
  RefreshProgramSection();
  try {
    if (const Z8LayoutEntry* e = LayoutForTag(kTagPresetMenu)) {
      auto* menu =
          new Z8PresetMenu(RectOf(*e), this, kTagPresetMenu, nullptr, kNoDrawStyle | kCheckStyle);
      Place(kTagPresetMenu, menu);
      menu->addEntry("empty", 0);
      frame->addView(menu);
    }
  } catch (const std::bad_alloc&) {
  }
  return true;
}

void Z8Editor::close() {
  if (!frame) return;
  try {
    TearDown();
  } catch (...) {
    ShowBoxTitled("Error while closing editor !");
  }
}

void Z8Editor::DeleteControl(int32_t tag) {
  CControl* c = controls[tag];
  controls[tag] = nullptr;
  mailbox.SetHasControl(tag, false);
  if (!c) return;
  if (frame) frame->removeView(c, false);
  delete c;
}

void Z8Editor::DeleteKeys() {
  for (Z8Key*& k : keysByNote) k = nullptr;
  for (Z8Key*& slot : keyControls) {
    Z8Key* k = slot;
    slot = nullptr;
    if (!k) continue;
    if (frame) frame->removeView(k, false);
    delete k;
  }
}

void Z8Editor::TearDown() {
  mailbox.SetOpen(false);
  CloseAbout();
  for (int32_t tag = 0; tag < kNumControlSlots; ++tag) DeleteControl(tag);
  DeleteKeys();
  mailbox.ClearHasControl();
  if (frame) {
    CFrame* f = frame;
    frame = nullptr;
    f->setBackground(nullptr);
    delete f;
  }
  // The window is gone: it must not own a dialog later.
  if (plugin) plugin->editorWindow = nullptr;
  AEffGUIEditor::close();
}

// --- Idle and the plug-in's changes ---

void Z8Editor::idle() {
  ApplyMailbox();
  AEffGUIEditor::idle();
}

void Z8Editor::ApplyMailbox() {
  if (!frame) return;
  if (mailbox.TakeProgramSection()) RefreshProgramSection();
  UiMailbox& posts = mailbox.Posts();
  posts.takeControls([this](int32_t tag) {
    setParameter(tag, tag == kTagVoices ? mailbox.LastVoiceCount() : 0.0f);
  });
  // Key states wait in the mailbox until there are keys to show them.
  if (keysByNote[0]) {
    posts.takeKeys([this](int32_t note, bool down) {
      if (Z8Key* key = KeyForNote(static_cast<int16_t>(note))) key->setPressed(down);
    });
  }
  const int32_t led = posts.takeMidiLight();
  if (led >= 0 && controls[kTagMidiLed]) controls[kTagMidiLed]->setValue(static_cast<float>(led));
}

void Z8Editor::setParameter(int32_t index, float value) {
  if (!frame || !plugin) return;
  if ((index >= kTagRecord && index < kTagNumber0 + 8) || index == kTagProgram) {
    RefreshProgramSection();
  } else if (index == kTagName) {
    if (auto* field = static_cast<CTextEdit*>(controls[kTagName])) {
      char name[32] = {};
      plugin->getProgramName(name);
      field->setText(name);
    }
  } else if (index == kTagVoices) {
    // The count the plug-in takes from this value (it may not have applied it yet).
    // A value that is not a number changes nothing in the plug-in, nor here.
    CControl* voices = controls[kTagVoices];
    if (voices && std::isfinite(value)) {
      float v = value;
      if (!(v >= 1.0f)) v = 1.0f;
      if (v > static_cast<float>(kMaxVoices)) v = static_cast<float>(kMaxVoices);
      voices->setValue(std::floor(v));
    }
  } else if (index >= 0 && index < kNumControlSlots && controls[index]) {
    controls[index]->setValue(plugin->getParameter(index));
  }
  postUpdate();
}

void Z8Editor::RefreshProgramSection() {
  if (!plugin) return;
  const uint32_t flags = plugin->uiFlags.load();
  const bool bank = (flags & kUiBankMode) != 0;
  const bool group = !bank && (flags & kUiGroupMode) != 0;
  auto show = [this](int32_t tag, bool on) {
    if (controls[tag]) controls[tag]->setValue(on ? 1.0f : 0.0f);
  };
  show(kTagRecord, (flags & kUiRecordMode) != 0);
  show(kTagBank, bank);
  show(kTagGroup, group);
  const int32_t lit = bank ? plugin->selBank : group ? plugin->selGroup : plugin->selNumber;
  for (int32_t d = 0; d < 8; ++d) show(kTagNumber0 + d, d == lit);
  if (auto* program = static_cast<Z8DigitProg*>(controls[kTagProgram])) program->refresh();
  postUpdate();
}

CControl* Z8Editor::GetControl(int32_t tag) const {
  return (tag >= 0 && tag < kNumControlSlots) ? controls[tag] : nullptr;
}

Z8Key* Z8Editor::KeyForNote(int16_t note) const {
  if (note < kLowestKey || note > kHighestKey) return nullptr;
  return keysByNote[note - kLowestKey];
}

Z8* Z8PluginOf(CControlListener* listener) {
  auto* editor = dynamic_cast<Z8Editor*>(listener);
  return editor ? editor->GetPlugin() : nullptr;
}
