// The table of artwork resources and their registration with the toolkit.
#include "editor/artwork.h"
#include "editor/artwork_draw.h"

const Z8ArtworkResource kZ8Artwork[] = {
    {10000, 760, 370, 1, "panel", &art::DrawPanel},
    {10001, 13, 68, 4, "switch_record", &art::DrawRecordSwitch},
    {10002, 13, 68, 4, "switch_grey", &art::DrawGreySwitch},
    {10003, 13, 68, 4, "switch_black", &art::DrawBlackSwitch},
    {10004, 24, 2816, 128, "knob_silver", &art::DrawSilverKnob},
    {10005, 24, 2816, 128, "knob_black", &art::DrawBlackKnob},
    {10006, 100, 46, 2, "logo_product", &art::DrawProductLogo},
    {10007, 10, 140, 10, "digits", &art::DrawDigits},
    {10008, 10, 4544, 64, "wheel", &art::DrawWheel},
    {10009, 41, 62, 2, "logo_maker", &art::DrawMakerLogo},
    {10010, 11, 11, 1, "led_off", &art::DrawLedOff},
    {10011, 11, 11, 1, "led_on", &art::DrawLedOn},
    {10012, 18, 84, 2, "key_c_lower", &art::DrawWhiteLowerPlain},
    {10013, 11, 134, 2, "key_c_upper", &art::DrawWhiteUpperPlain},
    {10014, 18, 84, 2, "key_d_lower", &art::DrawWhiteLowerPlain},
    {10015, 10, 134, 2, "key_d_upper", &art::DrawWhiteUpperPlain},
    {10016, 18, 84, 2, "key_e_lower", &art::DrawWhiteLowerEdge},
    {10017, 10, 134, 2, "key_e_upper", &art::DrawWhiteUpperEdge},
    {10018, 18, 84, 2, "key_f_lower", &art::DrawWhiteLowerPlain},
    {10019, 11, 134, 2, "key_f_upper", &art::DrawWhiteUpperPlain},
    {10020, 18, 84, 2, "key_g_lower", &art::DrawWhiteLowerPlain},
    {10021, 8, 134, 2, "key_g_upper", &art::DrawWhiteUpperPlain},
    {10022, 18, 84, 2, "key_b_lower", &art::DrawWhiteLowerEdge},
    {10023, 10, 134, 2, "key_b_upper", &art::DrawWhiteUpperEdge},
    {10024, 17, 84, 2, "key_a_lower", &art::DrawWhiteLowerPlain},
    {10025, 8, 134, 2, "key_a_upper", &art::DrawWhiteUpperPlain},
    {10026, 13, 134, 2, "key_black", &art::DrawBlackKey},
    {10027, 18, 218, 2, "key_top_c", &art::DrawTopKey},
    {11000, 760, 370, 1, "about", &art::DrawAbout},
};
const int32_t kZ8ArtworkCount = sizeof(kZ8Artwork) / sizeof(kZ8Artwork[0]);

bool RegisterArtwork() {
  bool all = true;
  for (int32_t i = 0; i < kZ8ArtworkCount; ++i) {
    const Z8ArtworkResource& r = kZ8Artwork[i];
    if (CBitmap::isRegistered(r.id)) continue;
    all = CBitmap::registerResource(r.id, r.width, r.height, r.drawer) && all;
  }
  return all;
}
