// The editor's panel on the offscreen window: what open builds in both sizes and where, the
// values it shows, close and reopen, the shared background, failures that refuse the open and
// leave nothing behind, the program section after a reopen, and freeing on destruction.
#include <cstdlib>
#include <string>

#include "editor/controls_digits.h"
#include "editor/controls_key.h"
#include "editor/controls_knob.h"
#include "editor/controls_midi.h"
#include "editor_fixture.h"
#include "gui/coptionmenu.h"
#include "gui/cparamdisplay.h"
#include "platform/message_box.h"

namespace z8edtest {
namespace {

CRect RectOf(const Z8LayoutEntry& e) {
  return CRect(e.x, e.y, e.x + e.width, e.y + e.height);
}

class EditorSizes : public EditorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EditorSizes, OpenBuildsTheLayoutAtItsPlaces) {
  const bool large = GetParam();
  ASSERT_TRUE(Open(large));
  CFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  const int32_t h = large ? 370 : 245;
  EXPECT_EQ(frame->getWidth(), 760);
  EXPECT_EQ(frame->getHeight(), h);
  EXPECT_EQ(frame->getBackground(), gBackground);
  ERect* r = nullptr;
  ASSERT_TRUE(editor->getRect(&r));
  EXPECT_EQ(r->bottom, h);
  EXPECT_EQ(r->right, 760);
  EXPECT_EQ(plugin->editorWindow, FakeWindow());

  int32_t tagged = 0;
  for (int32_t i = 0; i < kZ8LayoutCount; ++i) {
    const Z8LayoutEntry& e = kZ8Layout[i];
    CControl* c = editor->GetControl(e.tag);
    if (e.kind == Z8ControlKind::kWheel && !large) {
      EXPECT_EQ(c, nullptr) << e.tag;
      continue;
    }
    ASSERT_NE(c, nullptr) << e.tag;
    ++tagged;
    EXPECT_EQ(c->getTag(), e.tag);
    EXPECT_EQ(c->getViewSize(), RectOf(e)) << e.tag;
    EXPECT_TRUE(frame->isChild(c)) << e.tag;
    if (e.tag < 66) {
      auto* midi = dynamic_cast<VeVMidiControl*>(c);
      ASSERT_NE(midi, nullptr) << e.tag;
      EXPECT_EQ(midi->getMidiNumber(), kEditorControllerFunction[e.tag]) << e.tag;
    }
    // A bitmap control is as big as one image of its strip.
    if (e.bitmapId >= kFirstStripBitmap && e.bitmapId < kFirstStripBitmap + kNumStripBitmaps) {
      CBitmap* strip = editor->StripBitmap(e.bitmapId);
      ASSERT_NE(strip, nullptr);
      const int32_t frames = e.kind == Z8ControlKind::kKnob      ? 128
                             : e.kind == Z8ControlKind::kWheel   ? 64
                             : e.kind == Z8ControlKind::kSwitch  ? 4
                             : e.kind == Z8ControlKind::kLogo    ? 2
                             : e.kind == Z8ControlKind::kMidiLed ? 1
                                                                 : 0;
      if (frames) {
        EXPECT_EQ(strip->getWidth(), e.width) << e.tag;
        EXPECT_EQ(strip->getHeight() / frames, e.height) << e.tag;
      }
    }
  }
  EXPECT_EQ(tagged, large ? 87 : 85);
  EXPECT_EQ(editor->GetControl(66), nullptr);
  EXPECT_EQ(editor->GetControl(88), nullptr);

  // Keys: 60 upper parts, 35 lower parts and the top key, only when enlarged.
  int32_t keys = 0, lower = 0;
  for (int32_t i = 0; i < kNumKeyControls; ++i) {
    Z8Key* k = editor->KeyControl(i);
    if (!k) continue;
    ++keys;
    EXPECT_TRUE(frame->isChild(k));
    if (k->getTag() >= kTagKeyLower) ++lower;
  }
  EXPECT_EQ(keys, large ? 96 : 0);
  EXPECT_EQ(lower, large ? 35 : 0);
  // Views: 85 tagged, plus wheels and keys.
  EXPECT_EQ(frame->getNbViews(), large ? 85 + 2 + 96 : 85);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, EditorSizes, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Large" : "Small"; });

TEST_F(EditorTest, KeysSitAtTheirPlacesWithPartners) {
  ASSERT_TRUE(Open(true));
  struct Case {
    int32_t note;
    bool upper;
    CRect rect;
  } cases[] = {
      {36, true, CRect(81, 246, 92, 313)},   {36, false, CRect(81, 313, 99, 355)},
      {37, true, CRect(92, 246, 105, 313)},  {45, false, CRect(175, 313, 192, 355)},
      {59, true, CRect(331, 246, 341, 313)}, {95, false, CRect(713, 313, 731, 355)},
      {96, true, CRect(732, 246, 750, 355)},
  };
  for (const Case& c : cases) {
    Z8Key* upper = editor->KeyForNote(static_cast<int16_t>(c.note));
    ASSERT_NE(upper, nullptr) << c.note;
    EXPECT_EQ(upper->getMidiNumber(), c.note);
    Z8Key* k = c.upper ? upper : upper->getPartner();
    ASSERT_NE(k, nullptr) << c.note;
    EXPECT_EQ(k->getViewSize(), c.rect) << c.note << (c.upper ? " upper" : " lower");
    EXPECT_EQ(k->getTag(), (c.upper ? kTagKeyUpper : kTagKeyLower) + c.note);
  }
  EXPECT_EQ(editor->KeyForNote(37)->getPartner(), nullptr);
  EXPECT_EQ(editor->KeyForNote(96)->getPartner(), nullptr);
  EXPECT_EQ(editor->KeyForNote(35), nullptr);
  EXPECT_EQ(editor->KeyForNote(97), nullptr);
}

TEST_F(EditorTest, ValuesShownMatchThePlugin) {
  plugin->setParameter(5, 0.25f);
  plugin->setParameter(6, 1.0f);
  plugin->setParameter(62, 0.8f);
  plugin->setParameter(64, 0.7f);
  plugin->setParameter(67, 1.0f);
  plugin->setParameter(kParamVoices, 12.0f);
  char name[] = "Test Sound";
  plugin->setProgramName(name);
  ASSERT_TRUE(Open(true));
  for (int32_t tag = 0; tag < 66; ++tag) {
    CControl* c = editor->GetControl(tag);
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->getValue(), plugin->getParameter(tag)) << tag;
    if (tag < 64) {
      EXPECT_FLOAT_EQ(c->getDefaultValue(), plugin->getParameter(tag)) << tag;
    }
  }
  EXPECT_FLOAT_EQ(editor->GetControl(67)->getValue(), 1.0f);
  EXPECT_FLOAT_EQ(editor->GetControl(kTagVoices)->getValue(), 12.0f);
  EXPECT_FLOAT_EQ(editor->GetControl(kTagVoices)->getDefaultValue(), 12.0f);
  // The wheels keep the toolkit's default; the pitch wheel springs back.
  auto* pitch = static_cast<Z8Fader*>(editor->GetControl(kTagPitchWheel));
  EXPECT_EQ(pitch->springBack, 1);
  EXPECT_EQ(static_cast<Z8Fader*>(editor->GetControl(kTagModWheel))->springBack, 0);
  auto* field = static_cast<CTextEdit*>(editor->GetControl(kTagName));
  EXPECT_EQ(field->text(), "Test Sound");
  EXPECT_EQ(field->getFont(), kNormalFontSmall);
  EXPECT_EQ(field->getFontColor(), kRedCColor);
  EXPECT_EQ(field->getBackColor(), (CColor{50, 0, 0, 0}));
  auto* menu = static_cast<COptionMenu*>(editor->GetControl(kTagPresetMenu));
  ASSERT_EQ(menu->getNbEntries(), 1);
  char entry[256];
  menu->getEntry(0, entry);
  EXPECT_STREQ(entry, "empty");
  EXPECT_EQ(menu->getStyle(), kNoDrawStyle | kCheckStyle);
}

TEST_F(EditorTest, CloseThenReopenRebuildsFromCurrentValues) {
  ASSERT_TRUE(Open(true));
  editor->close();
  EXPECT_EQ(Frame(), nullptr);
  EXPECT_EQ(plugin->editorWindow, nullptr);
  for (int32_t tag = 0; tag < kNumControlSlots; ++tag) EXPECT_EQ(editor->GetControl(tag), nullptr);
  EXPECT_EQ(editor->KeyForNote(60), nullptr);
  editor->close();  // closing twice does nothing

  plugin->setParameter(14, 0.125f);
  plugin->setParameter(30, 1.0f);
  char name[] = "Changed While Closed";
  plugin->setProgramName(name);
  // Changes made while closed do not count as edits of the program.
  plugin->ClearUiFlagBits(kUiProgramEdited);
  plugin->setParameter(15, 0.5f);
  EXPECT_FALSE(plugin->HasUiFlags(kUiProgramEdited));

  ASSERT_TRUE(Open(false));
  EXPECT_FLOAT_EQ(editor->GetControl(14)->getValue(), 0.125f);
  EXPECT_FLOAT_EQ(editor->GetControl(30)->getValue(), 1.0f);
  EXPECT_EQ(static_cast<CTextEdit*>(editor->GetControl(kTagName))->text(), "Changed While Closed");
  EXPECT_EQ(Frame()->getHeight(), 245);
}

TEST_F(EditorTest, ConstructionSetsTheStateBits) {
  EXPECT_TRUE(plugin->HasUiFlags(kUiEnlarged));
  EXPECT_TRUE(plugin->HasUiFlags(kUiMidiEcho));
  EXPECT_FALSE(plugin->HasUiFlags(kUiAutomate));
  EXPECT_FALSE(plugin->HasUiFlags(kUiSendAllOnProgram));
  EXPECT_EQ(AEffGUIEditor::knobMode.load(), kLinearMode);
  EXPECT_FALSE(editor->GraphicsFailed());
  EXPECT_EQ(Frame(), nullptr);
  EXPECT_FALSE(editor->open(nullptr));
  EXPECT_EQ(editor->GetControl(0), nullptr);
  EXPECT_EQ(plugin->editorWindow, nullptr);
}

TEST(EditorBackground, TwoEditorsShareOneThatTheLastFrees) {
  SetGuiBackend(GuiBackend::kOffscreen);
  EnsureArtwork();
  ASSERT_EQ(gBackground, nullptr);
  auto first = std::make_unique<Z8Edit>(&QuietHost);
  CBitmap* shared = gBackground;
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->getNbReference(), 1);
  auto second = std::make_unique<Z8Edit>(&QuietHost);
  EXPECT_EQ(gBackground, shared);
  EXPECT_EQ(shared->getNbReference(), 2);
  auto* secondEditor = static_cast<Z8Editor*>(second->getEditor());
  ASSERT_TRUE(secondEditor->open(FakeWindow()));
  first.reset();
  EXPECT_EQ(gBackground, shared);
  EXPECT_EQ(secondEditor->getFrame()->getBackground(), shared);
  EXPECT_TRUE(shared->isLoaded());
  second.reset();
  EXPECT_EQ(gBackground, nullptr);
}

// Destroying the plug-in with the window open frees every view, keys and frame included:
// no bitmap object (each view holds a reference) is left behind.
TEST(EditorLifetime, DestroyWithOpenWindowFreesEverything) {
  SetGuiBackend(GuiBackend::kOffscreen);
  EnsureArtwork();
  const int32_t before = CBitmap::liveCount();
  {
    auto plugin = std::make_unique<Z8Edit>(&QuietHost);
    auto* editor = static_cast<Z8Editor*>(plugin->getEditor());
    ASSERT_TRUE(editor->open(FakeWindow()));
    ASSERT_NE(editor->KeyForNote(60), nullptr);
    editor->ShowAbout(true);
    EXPECT_NE(editor->AboutView(), nullptr);
    EXPECT_GT(CBitmap::liveCount(), before);
  }
  EXPECT_EQ(CBitmap::liveCount(), before);
  EXPECT_EQ(gBackground, nullptr);
}

TEST(EditorFailure, FailingBitmapRefusesOpenAndLeavesOtherInstancesAlone) {
  SetGuiBackend(GuiBackend::kOffscreen);
  EnsureArtwork();
  platform::FakeMessageBoxService boxes;
  CBitmap::setResourceBlocked(10007, true);
  auto broken = std::make_unique<Z8Edit>(&QuietHost);
  CBitmap::setResourceBlocked(10007, false);
  // The plug-in itself still works; only its editor refuses to open.
  EXPECT_FALSE(broken->InitFailed());
  auto* editor = static_cast<Z8Editor*>(broken->getEditor());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->GraphicsFailed());
  int32_t graphicsBoxes = 0;
  for (const auto& box : boxes.shown) {
    if (box.title != "OOME! Failed to load graphics!") continue;
    ++graphicsBoxes;
    EXPECT_NE(box.text.find("10007"), std::string::npos) << box.text;
  }
  EXPECT_EQ(graphicsBoxes, 1);
  EXPECT_FALSE(editor->open(FakeWindow()));
  EXPECT_EQ(editor->getFrame(), nullptr);
  EXPECT_EQ(broken->editorWindow, nullptr);

  auto healthy = std::make_unique<Z8Edit>(&QuietHost);
  EXPECT_FALSE(healthy->InitFailed());
  EXPECT_TRUE(static_cast<Z8Editor*>(healthy->getEditor())->open(FakeWindow()));
}

// The pixels are drawn at the first open; a drawing that fails there (here: a resource that
// can no longer be had) refuses that open and every later one with the graphics box, and leaves
// other instances alone.
TEST(EditorFailure, BitmapFailingAtOpenRefusesAsAtConstruction) {
  SetGuiBackend(GuiBackend::kOffscreen);
  EnsureArtwork();
  platform::FakeMessageBoxService boxes;
  auto plugin = std::make_unique<Z8Edit>(&QuietHost);
  auto* editor = static_cast<Z8Editor*>(plugin->getEditor());
  ASSERT_FALSE(editor->GraphicsFailed());
  CBitmap::setResourceBlocked(kBmpWheel, true);
  EXPECT_FALSE(editor->open(FakeWindow()));
  CBitmap::setResourceBlocked(kBmpWheel, false);
  EXPECT_TRUE(editor->GraphicsFailed());
  EXPECT_FALSE(editor->open(FakeWindow()));
  int32_t graphicsBoxes = 0;
  for (const auto& box : boxes.shown) {
    if (box.title != "OOME! Failed to load graphics!") continue;
    ++graphicsBoxes;
    EXPECT_NE(box.text.find(std::to_string(kBmpWheel)), std::string::npos) << box.text;
  }
  EXPECT_EQ(graphicsBoxes, 1);
  EXPECT_EQ(editor->getFrame(), nullptr);
  EXPECT_EQ(plugin->editorWindow, nullptr);
  EXPECT_FALSE(plugin->InitFailed());

  auto healthy = std::make_unique<Z8Edit>(&QuietHost);
  EXPECT_TRUE(static_cast<Z8Editor*>(healthy->getEditor())->open(FakeWindow()));
}

// A window that cannot be made (no X server there): open answers 0 with nothing left built,
// and the next open on a working backend succeeds.
TEST(EditorFailure, FailedOpenUndoesWhatItBuilt) {
  EnsureArtwork();
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  setenv("DISPLAY", ":97", 1);
  SetGuiBackend(GuiBackend::kX11);
  auto plugin = std::make_unique<Z8Edit>(&QuietHost);
  auto* editor = static_cast<Z8Editor*>(plugin->getEditor());
  const int32_t bitmapsBefore = CBitmap::liveCount();
  EXPECT_FALSE(editor->open(FakeWindow()));
  if (display) {
    setenv("DISPLAY", saved.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  EXPECT_EQ(editor->getFrame(), nullptr);
  EXPECT_EQ(plugin->editorWindow, nullptr);
  for (int32_t tag = 0; tag < kNumControlSlots; ++tag) EXPECT_EQ(editor->GetControl(tag), nullptr);
  EXPECT_EQ(CBitmap::liveCount(), bitmapsBefore);

  SetGuiBackend(GuiBackend::kOffscreen);
  EXPECT_TRUE(editor->open(FakeWindow()));
  auto another = std::make_unique<Z8Edit>(&QuietHost);
  EXPECT_FALSE(another->InitFailed());
}

// Reopening while a mode of the program section is on shows that mode.
TEST_F(EditorTest, ReopenShowsTheProgramSectionMode) {
  plugin->setProgram(3 * 64 + 5 * 8 + 2);  // bank 3, group 5, number 2
  struct Case {
    uint32_t flags;
    bool record, bank, group;
    int32_t lit;
  } cases[] = {
      {0, false, false, false, 2},
      {kUiRecordMode, true, false, false, 2},
      {kUiBankMode, false, true, false, 3},
      {kUiGroupMode, false, false, true, 5},
      {kUiRecordMode | kUiGroupMode, true, false, true, 5},
  };
  for (const Case& c : cases) {
    plugin->ClearUiFlagBits(kUiRecordMode | kUiBankMode | kUiGroupMode);
    plugin->SetUiFlags(c.flags);
    ASSERT_TRUE(Open(false));
    EXPECT_EQ(editor->GetControl(kTagRecord)->getValue(), c.record ? 1.0f : 0.0f) << c.flags;
    EXPECT_EQ(editor->GetControl(kTagBank)->getValue(), c.bank ? 1.0f : 0.0f) << c.flags;
    EXPECT_EQ(editor->GetControl(kTagGroup)->getValue(), c.group ? 1.0f : 0.0f) << c.flags;
    for (int32_t d = 0; d < 8; ++d) {
      EXPECT_EQ(editor->GetControl(kTagNumber0 + d)->getValue(), d == c.lit ? 1.0f : 0.0f)
          << "flags " << c.flags << " digit " << d;
    }
    editor->close();
  }
}

}  // namespace
}  // namespace z8edtest
