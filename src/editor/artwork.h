// The editor's artwork: every bitmap resource of the panel, drawn with Cairo by our own code
// the first time it is used and then kept by the toolkit's bitmap registry. RegisterArtwork
// must run before the first bitmap of the panel is made (the editor's constructor calls it);
// it is cheap to call again.
#pragma once

#include <cstdint>

#include "gui/cbitmap.h"

struct Z8ArtworkResource {
  int32_t id;
  int32_t width;
  int32_t height;
  int32_t frames;    // images stacked vertically, each height / frames high
  const char* name;  // for file names of the dump tool
  BitmapDrawer drawer;
};

// Every resource: 10000..10027 and 11000.
extern const Z8ArtworkResource kZ8Artwork[];
extern const int32_t kZ8ArtworkCount;

// The system the about screen names: "Linux", or "Windows" while artdump draws the bitmaps of
// the Windows module.
extern const char* gArtworkSystem;

// Registers a drawer for each resource with the toolkit; true when all are registered.
bool RegisterArtwork();

// The panel's colour under every control (controls are blitted opaque over it).
constexpr uint32_t kArtPanelColour = 0x2A2C30;
// The colour of the controls' labels on the panel.
constexpr uint32_t kArtLabelColour = 0xC9C5B9;
