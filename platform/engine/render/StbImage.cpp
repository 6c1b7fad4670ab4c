// The one translation unit that compiles stb_image, for Texture::Load. Only the PNG decoder is
// kept to stay small.
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
