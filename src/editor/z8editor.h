// The plug-in's editor: one per plug-in instance. It loads the panel bitmaps when it is made,
// builds its frame and every control of the panel when the host opens the window (760 x 370
// with wheels and keyboard, or 760 x 245 without), and tears them down at close. What the
// plug-in tells it from other threads arrives through its mailbox and is applied in idle.
#pragma once

#include <cstdint>

#include "editor/layout.h"
#include "editor/layout_keys.h"
#include "editor/z8editor_mailbox.h"
#include "gui/aeffguieditor.h"
#include "gui/cframe.h"
#include "gui/cview.h"

class CBitmap;
class Z8;
class Z8About;
class Z8Key;

// The editor's frame; it adds nothing to the toolkit's frame.
class Z8Frame : public CFrame {
 public:
  Z8Frame(const CRect& size, void* systemWindow, AEffGUIEditor* editor);
  ~Z8Frame() override;

  using CFrame::draw;
  void draw(CDrawContext* context) override;
  void mouse(CDrawContext* context, CPoint& where) override;
};

// The background bitmap, shared by every editor of the process: the first editor makes it,
// every later one takes a reference, the last one to go deletes it.
extern CBitmap* gBackground;
// The rectangle whose address getRect hands out.
extern ERect gEditorRect;

class Z8Editor : public AEffGUIEditor, public CControlListener {
 public:
  explicit Z8Editor(Z8* effect);
  ~Z8Editor() override;

  // --- Host ---
  bool getRect(ERect** rect) override;
  // Builds the frame and every control in the host's window; false (with nothing left built)
  // when it refuses or fails.
  bool open(void* window) override;
  void close() override;
  // Applies the mailbox, then redraws what changed.
  void idle() override;
  int32_t onKeyDown(VstKeyCode& key) override;
  int32_t onKeyUp(VstKeyCode& key) override;

  // --- Plug-in to panel (user-interface thread; other threads use the mailbox) ---
  void setParameter(int32_t index, float value) override;
  // The link the plug-in calls from any thread.
  Z8EditorLink& Link() { return mailbox; }
  // Lights the record, bank and group buttons from the mode bits and the number button of the
  // mode's digit (bank, group or number).
  void RefreshProgramSection();

  // --- Panel to plug-in ---
  void valueChanged(CDrawContext* context, CControl* control) override;

  // --- Size, about screen ---
  bool Enlarge();
  bool Shrink();
  void ResizeEditor(int32_t width, int32_t height);
  void ShowAbout(bool mouseEnabled);
  void CloseAbout();
  // The current values of the panel parameters sent as MIDI controllers.
  void SendAllControllers();

  // --- Wheels and keys ---
  bool CreateWheels();
  bool CreateKeyboard();
  static void KeyRect(CRect& rect, uint16_t pitchClass, uint16_t octave, bool upper,
                      CBitmap* bitmap);
  Z8Key* KeyForNote(int16_t note) const;

  // --- Queries ---
  CControl* GetControl(int32_t tag) const;
  Z8* GetPlugin() const { return plugin; }
  bool GraphicsFailed() const { return graphicsFailed; }
  // The loaded strip of a resource 10001..10027, or null.
  CBitmap* StripBitmap(int32_t resourceId) const;
  Z8Key* KeyControl(int32_t index) const {
    return index >= 0 && index < kNumKeyControls ? keyControls[index] : nullptr;
  }
  Z8About* AboutView() const { return aboutView; }

 private:
  bool LoadBitmaps();
  // Has the strips' pixels drawn (once per process, by the first editor that opens); false,
  // with the error pending, when one cannot be drawn.
  bool DrawBitmaps();
  bool BuildPanel(void* window);
  bool CreateParameterControls();
  bool CreateProgramSection();
  void ApplyMailbox();
  void ReleaseBackground();
  // Takes every view out of the frame and deletes it, then the frame itself.
  void TearDown();
  void DeleteKeys();
  void DeleteControl(int32_t tag);
  // Adds a made control to the frame under its tag; false when it could not be made.
  bool Place(int32_t tag, CControl* control);
  void SendValue(int32_t tag, float value);
  // --- Program section (panel to plug-in) ---
  void RecordChanged(CDrawContext* context);
  void ModeChanged(CDrawContext* context, bool bankButton);
  void NumberPressed(CDrawContext* context, int32_t digit);
  void ProgramDisplayMoved(CDrawContext* context, float which);
  void PresetChosen(float index);
  void NameEdited(CControl* field);
  // Sets a program button; with a context it is drawn at once.
  void SetButton(int32_t tag, float value, CDrawContext* context = nullptr);
  void ClearNumberButtonsNow();
  // Waits while the panel keeps drawing.
  void WaitDrawing(uint32_t milliseconds);

  Z8* plugin;
  Z8EditorMailbox mailbox;
  CBitmap* aboutBitmap = nullptr;
  CBitmap* bitmaps[kNumStripBitmaps] = {};
  CControl* controls[kNumControlSlots] = {};
  Z8About* aboutView = nullptr;
  Z8Key* keyControls[kNumKeyControls] = {};
  Z8Key* keysByNote[kNumKeysByNote] = {};
  int32_t typedProgram = 0;
  int32_t savedHeight = 0;
  bool graphicsFailed = false;
  bool holdsBackground = false;
};

// The plug-in behind a control's listener when that listener is a Z8Editor, else null.
Z8* Z8PluginOf(CControlListener* listener);
