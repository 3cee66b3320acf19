// What the plug-in answers to the host's questions about itself and its parameters.
#include "plugin/z8.h"

float Z8::getParameter(int32_t) {
  return 0.0f;
}
void Z8::getParameterLabel(int32_t, char* label) {
  if (label) label[0] = 0;
}
void Z8::getParameterDisplay(int32_t, char* text) {
  if (text) text[0] = 0;
}
void Z8::getParameterName(int32_t, char* text) {
  if (text) text[0] = 0;
}
int32_t Z8::getNumAutomatableParameters() {
  return kNumHostParams;
}
bool Z8::canParameterBeAutomated(int32_t) {
  return false;
}
bool Z8::string2parameter(int32_t, char*) {
  return false;
}
bool Z8::getParameterProperties(int32_t, VstParameterProperties*) {
  return false;
}
bool Z8::getOutputProperties(int32_t, VstPinProperties*) {
  return false;
}
bool Z8::getEffectName(char*) {
  return false;
}
bool Z8::getVendorString(char*) {
  return false;
}
bool Z8::getProductString(char*) {
  return false;
}
int32_t Z8::getVendorVersion() {
  return 0;
}
int32_t Z8::canDo(char*) {
  return 0;
}
int32_t Z8::getMidiProgramName(int32_t, void*) {
  return 0;
}
int32_t Z8::getCurrentMidiProgram(int32_t, void*) {
  return -1;
}
int32_t Z8::getMidiProgramCategory(int32_t, void*) {
  return 0;
}
bool Z8::hasMidiProgramsChanged(int32_t) {
  return false;
}
bool Z8::getMidiKeyName(int32_t, void*) {
  return false;
}
bool Z8::beginSetProgram() {
  return false;
}
bool Z8::endSetProgram() {
  return false;
}
