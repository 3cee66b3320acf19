// Reads the SSE control and status register for the render tests.
#include <xmmintrin.h>

#include "plugin/render_fixture.h"

unsigned z8render::ReadCsr() {
  return _mm_getcsr();
}
