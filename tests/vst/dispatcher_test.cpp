// The dispatcher and the record's entry points as a host sees them: index bounds, null
// pointers, texts cut to the host's buffer sizes, the has-editor flag, exceptions kept from the
// host, and deletion on close.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "plain_effect.h"

namespace {

intptr_t Dispatch(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                  void* ptr = nullptr, float opt = 0.0f) {
  return e->dispatcher(e, opcode, index, value, ptr, opt);
}

class DispatcherTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (plugin) Dispatch(effect, effClose);
  }
  PlainEffect* plugin = new PlainEffect;
  AEffect* effect = plugin->getAeffect();
};

// 2 to the power of bits where intptr_t holds it (x64); 32-bit systems pass no value beyond 32
// bits, and -1 stands in.
intptr_t BeyondInt32(int bits) {
  return sizeof(intptr_t) > 4 ? static_cast<intptr_t>(INT64_C(1) << bits) : intptr_t{-1};
}

TEST_F(DispatcherTest, RecordIsSetUp) {
  EXPECT_EQ(effect->magic, 0x56737450);
  EXPECT_EQ(effect->object, plugin);
  EXPECT_EQ(effect->numPrograms, PlainEffect::kPrograms);
  EXPECT_EQ(effect->numParams, PlainEffect::kParams);
  EXPECT_EQ(effect->ioRatio, 1.0f);
  EXPECT_EQ(effect->flags, 0);
  EXPECT_NE(effect->processReplacing, nullptr);
  EXPECT_EQ(effect->processDoubleReplacing, nullptr);
  plugin->setUniqueID(MakeFourCharId('Z', '8', 'I', 'F'));
  EXPECT_EQ(effect->uniqueID, 0x5A384946);
  plugin->canProcessReplacing();
  plugin->canMono();
  plugin->programsAreChunks();
  plugin->hasVu(false);
  plugin->isSynth(false);
  EXPECT_EQ(effect->flags, 0x38);
  EXPECT_EQ(Dispatch(effect, effGetPlugCategory), kPlugCategUnknown);
  plugin->isSynth();
  EXPECT_EQ(Dispatch(effect, effGetPlugCategory), kPlugCategSynth);
  EXPECT_EQ(Dispatch(effect, effIdentify), MakeFourCharId('N', 'v', 'E', 'f'));
  EXPECT_EQ(Dispatch(effect, effGetVstVersion), 2400);
}

// Indices outside the record's counts never reach the plug-in.
TEST_F(DispatcherTest, OutOfRangeIndicesAreRefused) {
  struct Case {
    int32_t opcode;
    bool needsBuffer;
  };
  const Case cases[] = {{effGetParamName, true},         {effGetParamLabel, true},
                        {effGetParamDisplay, true},      {effCanBeAutomated, false},
                        {effString2Parameter, true},     {effGetParameterProperties, true},
                        {effGetOutputProperties, true},  {effGetInputProperties, true},
                        {effGetProgramNameIndexed, true}};
  const int32_t outputs = effect->numOutputs;
  for (const Case& c : cases) {
    int32_t limit = c.opcode == effGetProgramNameIndexed ? PlainEffect::kPrograms
                    : c.opcode == effGetOutputProperties ? outputs
                    : c.opcode == effGetInputProperties  ? effect->numInputs
                                                         : PlainEffect::kParams;
    for (int32_t index : {-1, INT_MIN, limit, limit + 1, INT_MAX}) {
      alignas(8) char buffer[256] = "0.5";
      EXPECT_EQ(Dispatch(effect, c.opcode, index, 0, c.needsBuffer ? buffer : nullptr), 0)
          << "opcode " << c.opcode << " index " << index;
    }
  }
  for (intptr_t program : {intptr_t{-1}, intptr_t{PlainEffect::kPrograms}, BeyondInt32(40)})
    Dispatch(effect, effSetProgram, 0, program);
  effect->setParameter(effect, -1, 0.5f);
  effect->setParameter(effect, PlainEffect::kParams, 0.5f);
  effect->setParameter(effect, 0, NAN);
  EXPECT_EQ(effect->getParameter(effect, -1), 0.0f);
  EXPECT_EQ(effect->getParameter(effect, PlainEffect::kParams), 0.0f);
  EXPECT_EQ(plugin->calls, 0);

  // The last valid index does reach it.
  effect->setParameter(effect, PlainEffect::kParams - 1, 0.75f);
  EXPECT_EQ(plugin->lastIndex, PlainEffect::kParams - 1);
  EXPECT_EQ(effect->getParameter(effect, 2), 0.5f);
  Dispatch(effect, effSetProgram, 0, PlainEffect::kPrograms - 1);
  EXPECT_EQ(Dispatch(effect, effGetProgram), PlainEffect::kPrograms - 1);
}

// Every opcode that takes a pointer refuses null.
TEST_F(DispatcherTest, NullPointersAreRefused) {
  const int32_t opcodes[] = {effSetProgramName,
                             effGetProgramName,
                             effGetParamLabel,
                             effGetParamDisplay,
                             effGetParamName,
                             effGetChunk,
                             effSetChunk,
                             effProcessEvents,
                             effString2Parameter,
                             effGetProgramNameIndexed,
                             effGetInputProperties,
                             effGetOutputProperties,
                             effGetEffectName,
                             effGetVendorString,
                             effGetProductString,
                             effCanDo,
                             effGetParameterProperties,
                             effGetMidiProgramName,
                             effEditGetRect,
                             effEditOpen};
  PlainEditor editor(plugin);
  for (int32_t opcode : opcodes)
    EXPECT_EQ(Dispatch(effect, opcode, 0, 16, nullptr), 0) << "opcode " << opcode;
  EXPECT_EQ(Dispatch(effect, effGetCurrentMidiProgram, 0, 0, nullptr), -1);
  EXPECT_EQ(plugin->calls, 0);
  EXPECT_EQ(editor.opens, 0);
}

// Texts are cut to the host's buffer size and terminated; nothing beyond it is touched.
TEST_F(DispatcherTest, TextsFitTheHostBuffers) {
  struct Case {
    int32_t opcode;
    int32_t size;
  };
  const Case cases[] = {{effGetParamName, 8},           {effGetParamLabel, 8},
                        {effGetParamDisplay, 8},        {effGetProgramName, 24},
                        {effGetProgramNameIndexed, 24}, {effGetEffectName, 32},
                        {effGetVendorString, 64},       {effGetProductString, 64}};
  plugin->text = std::string(200, 'x');
  for (const Case& c : cases) {
    std::vector<char> buffer(300, '#');
    EXPECT_EQ(Dispatch(effect, c.opcode, 1, 0, buffer.data()), 1) << c.opcode;
    EXPECT_EQ(strlen(buffer.data()), static_cast<size_t>(c.size - 1)) << c.opcode;
    for (size_t i = c.size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << c.opcode;
  }
  // A short answer arrives whole.
  plugin->text = "Cutoff";
  char name[8];
  Dispatch(effect, effGetParamName, 0, 0, name);
  EXPECT_STREQ(name, "Cutoff");

  // Records come back with their labels terminated and the host's other fields kept.
  VstPinProperties pin;
  memset(&pin, 0, sizeof(pin));
  pin.arrangementType = 77;
  EXPECT_EQ(Dispatch(effect, effGetOutputProperties, 1, 0, &pin), 1);
  EXPECT_EQ(strlen(pin.label), 63u);
  EXPECT_EQ(strlen(pin.shortLabel), 7u);
  EXPECT_EQ(pin.arrangementType, 77);
  VstParameterProperties props;
  memset(&props, 0, sizeof(props));
  props.displayIndex = 9;
  EXPECT_EQ(Dispatch(effect, effGetParameterProperties, 0, 0, &props), 1);
  EXPECT_EQ(props.flags, kVstParameterIsSwitch);
  EXPECT_EQ(strlen(props.shortLabel), 7u);
  EXPECT_EQ(props.displayIndex, 9);
}

// Texts from the host are read within a limit and reach the plug-in terminated.
TEST_F(DispatcherTest, HostTextsAreReadWithinLimits) {
  char name[24];
  memset(name, 'n', sizeof(name));  // a full, unterminated program name
  EXPECT_EQ(Dispatch(effect, effSetProgramName, 0, 0, name), 1);
  EXPECT_EQ(plugin->text, std::string(24, 'n'));
  std::string longText(1000, 'c');
  Dispatch(effect, effCanDo, 0, 0, longText.data());
  EXPECT_EQ(plugin->text.size(), 255u);
  EXPECT_EQ(Dispatch(effect, effCanDo, 0, 0, const_cast<char*>("yes")), 1);
  EXPECT_EQ(Dispatch(effect, effCanDo, 0, 0, const_cast<char*>("Yes")), -1);
  EXPECT_EQ(Dispatch(effect, effString2Parameter, 2, 0, const_cast<char*>("0.3")), 1);
  EXPECT_EQ(plugin->text, "0.3");
}

TEST_F(DispatcherTest, ChunksAndSampleRate) {
  void* data = nullptr;
  EXPECT_EQ(Dispatch(effect, effGetChunk, 0, 0, &data), 5);
  EXPECT_EQ(data, PlainEffect::kChunk);
  EXPECT_EQ(Dispatch(effect, effGetChunk, 1, 0, &data), 2);
  EXPECT_EQ(Dispatch(effect, effGetChunk, 2, 0, &data), 0);
  uint8_t bytes[4] = {};
  EXPECT_EQ(Dispatch(effect, effSetChunk, 0, 4, bytes), 4);
  for (intptr_t size : {intptr_t{0}, intptr_t{-4}, BeyondInt32(33)})
    EXPECT_EQ(Dispatch(effect, effSetChunk, 0, size, bytes), 0) << size;

  for (float rate : {0.0f, -48000.0f, NAN, INFINITY}) {
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
    EXPECT_EQ(plugin->Rate(), 44100.0f) << rate;
  }
  Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 96000.0f);
  EXPECT_EQ(plugin->Rate(), 96000.0f);
  Dispatch(effect, effSetBlockSize, 0, 0);
  Dispatch(effect, effSetBlockSize, 0, -5);
  EXPECT_EQ(plugin->Block(), 1024);
  Dispatch(effect, effSetBlockSizeAndSampleRate, 0, 256, nullptr, 48000.0f);
  EXPECT_EQ(plugin->Block(), 256);
  EXPECT_EQ(plugin->Rate(), 48000.0f);

  VstEvents bad{};
  bad.numEvents = -1;
  EXPECT_EQ(Dispatch(effect, effProcessEvents, 0, 0, &bad), 0);
  VstEvents none{};
  EXPECT_EQ(Dispatch(effect, effProcessEvents, 0, 0, &none), 1);
}

TEST_F(DispatcherTest, EditorFlagFollowsTheEditorObject) {
  EXPECT_EQ(effect->flags & effFlagsHasEditor, 0);
  ERect* rect = nullptr;
  EXPECT_EQ(Dispatch(effect, effEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(Dispatch(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(0x1234)), 0);
  EXPECT_EQ(Dispatch(effect, effEditIdle), 0);
  EXPECT_EQ(Dispatch(effect, effEditKeyDown, 'a', VKEY_RETURN), -1);
  {
    PlainEditor editor(plugin);
    EXPECT_EQ(effect->flags & effFlagsHasEditor, effFlagsHasEditor);
    EXPECT_EQ(Dispatch(effect, effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect, &editor.rect);
    EXPECT_EQ(Dispatch(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(0x1234)), 1);
    EXPECT_EQ(editor.getSystemWindow(), reinterpret_cast<void*>(0x1234));
    Dispatch(effect, effEditIdle);
    EXPECT_EQ(editor.idles, 1);
    EXPECT_EQ(Dispatch(effect, effEditKeyDown, 'a', VKEY_RETURN, nullptr, MODIFIER_SHIFT), 1);
    EXPECT_EQ(editor.lastKey.character, 'a');
    EXPECT_EQ(editor.lastKey.virt, VKEY_RETURN);
    EXPECT_EQ(editor.lastKey.modifier, MODIFIER_SHIFT);
    EXPECT_EQ(Dispatch(effect, effSetEditKnobMode, 0, 2), 1);
    EXPECT_EQ(editor.knobMode, 2);
    Dispatch(effect, effEditClose);
    EXPECT_FALSE(editor.isOpen());
  }
  EXPECT_EQ(effect->flags & effFlagsHasEditor, 0);
  EXPECT_EQ(plugin->getEditor(), nullptr);
}

// No exception from an operation reaches the host; a failed block is silence.
TEST_F(DispatcherTest, ExceptionsStayInside) {
  plugin->throwing = true;
  char text[64];
  VstPinProperties pin{};
  void* data = nullptr;
  const struct {
    int32_t opcode;
    void* ptr;
  } cases[] = {
      {effGetParamName, text},    {effGetProgramName, text},      {effGetEffectName, text},
      {effCanDo, text},           {effGetOutputProperties, &pin}, {effGetChunk, &data},
      {effMainsChanged, nullptr}, {effSetProgram, nullptr},       {effGetMidiProgramName, text}};
  strcpy(text, "x");
  for (const auto& c : cases)
    EXPECT_EQ(Dispatch(effect, c.opcode, 0, 1, c.ptr), 0) << "opcode " << c.opcode;
  effect->setParameter(effect, 0, 0.5f);
  EXPECT_EQ(effect->getParameter(effect, 1), 0.0f);

  float left[16], right[16];
  std::fill(left, left + 16, 9.0f);
  std::fill(right, right + 16, 9.0f);
  float* outs[2] = {left, right};
  float in[16] = {};
  float* ins[1] = {in};
  effect->processReplacing(effect, ins, outs, 16);
  EXPECT_EQ(left[0], 0.0f);
  EXPECT_EQ(right[15], 0.0f);
  effect->process(effect, ins, outs, 16);  // adding: nothing to undo
  EXPECT_GE(plugin->calls, 12);
}

TEST_F(DispatcherTest, ProcessChecksItsBuffers) {
  float left[4] = {1, 1, 1, 1}, right[4] = {1, 1, 1, 1}, in[4] = {};
  float* outs[2] = {left, right};
  float* noRight[2] = {left, nullptr};
  float* ins[1] = {in};
  float* noIn[1] = {nullptr};
  effect->processReplacing(effect, ins, noRight, 4);
  effect->processReplacing(effect, ins, nullptr, 4);
  effect->processReplacing(effect, ins, outs, -3);
  effect->process(effect, ins, noRight, 4);
  EXPECT_EQ(plugin->calls, 0);
  EXPECT_EQ(left[0], 1.0f);
  // A block of no frames still reaches the plug-in (it ends the block's events), buffers or not.
  effect->processReplacing(effect, nullptr, nullptr, 0);
  effect->process(effect, noIn, outs, 0);
  EXPECT_EQ(plugin->calls, 2);
  EXPECT_EQ(left[0], 1.0f);
  // A block without its input buffers is rendered, as one with a silent input.
  effect->process(effect, noIn, outs, 4);
  EXPECT_EQ(left[3], 1.5f);
  effect->processReplacing(effect, nullptr, outs, 4);
  EXPECT_EQ(left[3], 0.5f);
  effect->process(effect, nullptr, outs, 4);
  EXPECT_EQ(left[3], 1.0f);
  effect->processReplacing(effect, noIn, outs, 4);
  EXPECT_EQ(right[3], 0.5f);
  EXPECT_EQ(plugin->calls, 6);
}

TEST(DispatcherClose, CloseDeletesTheObjectAndItsEditor) {
  int effects = 0, editors = 0;
  auto* plugin = new PlainEffect(nullptr, &effects);
  new PlainEditor(plugin, &editors);
  AEffect* effect = plugin->getAeffect();
  EXPECT_EQ(Dispatch(effect, effClose), 1);
  EXPECT_EQ(effects, 1);
  EXPECT_EQ(editors, 1);

  plugin = new PlainEffect(nullptr, &effects);
  plugin->throwing = true;  // a failing close still frees the object
  plugin->getAeffect()->dispatcher(plugin->getAeffect(), effClose, 0, 0, nullptr, 0.0f);
  EXPECT_EQ(effects, 2);
}

}  // namespace
