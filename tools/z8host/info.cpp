// z8host info MODULE: prints what a module reports to a host: counts, flags, IDs, names, every
// parameter's name, label and display, the pins and the answers to the canDo texts.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "loader/plugin_instance.h"
#include "verbs.h"

namespace {

const char* const kCanDoTexts[] = {"receiveVstEvents", "receiveVstMidiEvent", "sendVstMidiEvent",
                                   "sendVstEvents", "sendVstTimeInfo"};

const struct {
  int32_t bit;
  const char* name;
} kFlagNames[] = {{effFlagsHasEditor, "hasEditor"},
                  {effFlagsHasClip, "hasClip"},
                  {effFlagsHasVu, "hasVu"},
                  {effFlagsCanMono, "canMono"},
                  {effFlagsCanReplacing, "canReplacing"},
                  {effFlagsProgramChunks, "programChunks"},
                  {effFlagsIsSynth, "isSynth"},
                  {effFlagsNoSoundInStop, "noSoundInStop"},
                  {effFlagsCanDoubleReplacing, "canDoubleReplacing"}};

std::string FourChars(int32_t id) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    unsigned char c = static_cast<unsigned char>((static_cast<uint32_t>(id) >> shift) & 0xFF);
    text += isprint(c) ? static_cast<char>(c) : '?';
  }
  return text;
}

std::string Quoted(const char* text, size_t size) {
  return "\"" + std::string(text, strnlen(text, size)) + "\"";
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

void PrintPins(PluginInstance& plugin, const char* title, int32_t count, bool output) {
  printf("%s:\n", title);
  for (int32_t i = 0; i < count; ++i) {
    VstPinProperties pin;
    memset(&pin, 0, sizeof(pin));
    bool known = output ? plugin.OutputProperties(i, &pin) : plugin.InputProperties(i, &pin);
    if (!known) {
      printf("  %d: (no properties)\n", i);
      continue;
    }
    printf("  %d: label %s short %s flags 0x%x\n", i, Quoted(pin.label, sizeof(pin.label)).c_str(),
           Quoted(pin.shortLabel, sizeof(pin.shortLabel)).c_str(), pin.flags);
  }
}

int RunInfo(const std::vector<std::string>& args) {
  VerbArgs parsed;
  std::string error;
  if (!parsed.Parse(args, {}, {}, &error)) return VerbError(error);
  if (parsed.Positional().size() != 1) return VerbError("usage: z8host info MODULE");
  const std::string& path = parsed.Positional()[0];
  PluginInstance plugin;
  if (!plugin.Load(path, &error)) return VerbError(error);
  AEffect* e = plugin.Effect();

  printf("module: %s\n", path.c_str());
  printf("numPrograms: %d\n", e->numPrograms);
  printf("numParams: %d\n", e->numParams);
  printf("numInputs: %d\n", e->numInputs);
  printf("numOutputs: %d\n", e->numOutputs);
  printf("flags: 0x%x", e->flags);
  for (const auto& flag : kFlagNames)
    if (e->flags & flag.bit) printf(" %s", flag.name);
  printf("\n");
  printf("uniqueID: '%s' (0x%08X)\n", FourChars(e->uniqueID).c_str(),
         static_cast<uint32_t>(e->uniqueID));
  printf("version: %d\n", e->version);
  printf("initialDelay: %d\n", e->initialDelay);
  printf("vstVersion: %ld\n", static_cast<long>(plugin.Dispatch(effGetVstVersion)));
  printf("category: %ld\n", static_cast<long>(plugin.Dispatch(effGetPlugCategory)));
  printf("effectName: %s\n", Quoted(plugin.EffectName()).c_str());
  printf("vendorString: %s\n", Quoted(plugin.VendorString()).c_str());
  printf("productString: %s\n", Quoted(plugin.ProductString()).c_str());
  printf("vendorVersion: 0x%lx\n", static_cast<long>(plugin.Dispatch(effGetVendorVersion)));
  printf("program: %d %s\n", plugin.Program(), Quoted(plugin.ProgramName()).c_str());
  printf("programs:\n");
  for (int32_t i = 0; i < e->numPrograms; ++i)
    printf("  %d: %s\n", i, Quoted(plugin.ProgramNameIndexed(i)).c_str());
  printf("parameters:\n");
  for (int32_t i = 0; i < e->numParams; ++i)
    printf("  %d: name %s label %s display %s\n", i, Quoted(plugin.ParameterName(i)).c_str(),
           Quoted(plugin.ParameterLabel(i)).c_str(), Quoted(plugin.ParameterDisplay(i)).c_str());
  PrintPins(plugin, "inputs", e->numInputs, false);
  PrintPins(plugin, "outputs", e->numOutputs, true);
  printf("canDo:\n");
  for (const char* text : kCanDoTexts) printf("  %s: %d\n", text, plugin.CanDo(text));
  plugin.Unload();
  return 0;
}

VerbRegistration registration("info", "info MODULE", RunInfo);

}  // namespace
