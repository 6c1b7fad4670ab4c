// The one translation unit that compiles stb_vorbis, for OggVorbis and OggStream; the others
// include it header-only.
#include <stb_vorbis.h>
