// On Windows the panel's bitmaps are resources of the module, compiled in at build time from
// the artwork's BMP export (artdump --resources): there are no drawers to register.
#include "editor/artwork.h"

bool RegisterArtwork() {
  return true;
}
