// Views and controls. A view is a rectangle in its frame that draws itself and may take
// clicks; a control adds a tag, a listener that hears of user changes, a value with its range
// and default, and a dirty state that the frame's idle pass uses to redraw what changed.
#pragma once

#include <cstdint>

#include "gui/gui_types.h"

class CBitmap;
class CControl;
class CDrawContext;
class CFrame;

class CView {
 public:
  explicit CView(const CRect& size);
  virtual ~CView();  // gives back the background bitmap

  CView(const CView&) = delete;
  CView& operator=(const CView&) = delete;

  // Paints the view; the base draws its background bitmap from the offset (0, 0).
  virtual void draw(CDrawContext* context);
  // A button went down at where (frame coordinates); the view runs the gesture to its end.
  virtual void mouse(CDrawContext* context, CPoint& where);
  // Draws the view when it is dirty, then marks it clean.
  virtual void update(CDrawContext* context);
  // Draws the view at once into its frame's window.
  virtual void redraw();

  virtual bool isDirty() const { return dirty; }
  virtual void setDirty(bool state = true) { dirty = state; }

  // Keyboard focus: the frame calls these when the view gains or loses it. onKeyDown answers
  // true when the key was used.
  virtual void takeFocus(CDrawContext* context = nullptr);
  virtual void looseFocus(CDrawContext* context = nullptr);
  virtual bool onKeyDown(const VstKeyCode& key);

  virtual void setViewSize(const CRect& rect);
  void getViewSize(CRect& rect) const { rect = size; }
  const CRect& getViewSize() const { return size; }
  virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
  void getMouseableArea(CRect& rect) const { rect = mouseableArea; }
  const CRect& getMouseableArea() const { return mouseableArea; }
  int32_t getWidth() const { return size.width(); }
  int32_t getHeight() const { return size.height(); }

  void setMouseEnabled(bool enable) { mouseEnabled = enable; }
  bool getMouseEnabled() const { return mouseEnabled; }

  // Takes a reference to the new bitmap and gives back the old one (null clears).
  virtual void setBackground(CBitmap* bitmap);
  CBitmap* getBackground() const { return background; }

  CFrame* getFrame() const { return frame; }
  // Set by the frame when the view is added and cleared when it is removed.
  void setFrame(CFrame* parent) { frame = parent; }

 protected:
  CRect size;
  CRect mouseableArea;
  CBitmap* background = nullptr;
  CFrame* frame = nullptr;
  bool mouseEnabled = true;
  bool dirty = false;
};

class CControlListener {
 public:
  virtual ~CControlListener() = default;
  virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
};

class CControl : public CView {
 public:
  CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
           CBitmap* background = nullptr);
  ~CControl() override;

  // Draws the control when its value changed since it was last drawn, or it was marked dirty.
  void update(CDrawContext* context) override;
  bool isDirty() const override;
  void setDirty(bool state = true) override;

  virtual void setValue(float newValue) { value = newValue; }
  virtual float getValue() const { return value; }
  virtual void setDefaultValue(float v) { defaultValue = v; }
  virtual float getDefaultValue() const { return defaultValue; }
  virtual void setMin(float v) { vmin = v; }
  virtual float getMin() const { return vmin; }
  virtual void setMax(float v) { vmax = v; }
  virtual float getMax() const { return vmax; }
  // The value as a fraction 0..1 of the range, limited to it; 0 for an empty range.
  float normalizedValue() const;

  void setTag(int32_t newTag) { tag = newTag; }
  int32_t getTag() const { return tag; }
  void setListener(CControlListener* l) { listener = l; }
  CControlListener* getListener() const { return listener; }

  // One idle pass of the editor, for mouse loops: repaints what changed and serves the host.
  void doIdleStuff();
  // Tells the listener, when there is one.
  void notifyListener(CDrawContext* context);

 protected:
  CControlListener* listener;
  int32_t tag;
  float value = 0.0f;
  float drawnValue = 0.0f;  // the value the control showed when last drawn
  float defaultValue = 0.5f;
  float vmin = 0.0f;
  float vmax = 1.0f;
};
