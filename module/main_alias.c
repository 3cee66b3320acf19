/* Older hosts look for the entry point under the name "main". C++ refuses a function ::main
   returning a pointer, so the alias is defined here in C under an assembler label. */
struct AEffect;
typedef long (*HostCallback)(void);
extern struct AEffect* VSTPluginMain(HostCallback host);

__attribute__((visibility("default"))) struct AEffect* Z8MainAlias(HostCallback host) __asm__("main");
struct AEffect* Z8MainAlias(HostCallback host) { return VSTPluginMain(host); }
