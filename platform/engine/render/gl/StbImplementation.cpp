// The one translation unit that compiles stb_image (PNG decoding for Texture::Load) and
// stb_image_write (screenshots). Only the PNG decoder is kept to stay small.
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
