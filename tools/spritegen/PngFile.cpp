/*
 * Moves Image pixels to and from PNG files through libpng's simplified API, with both directions
 * fixed to 8-bit RGBA so that the pixel vector can serve directly as libpng's buffer.
 */
#include "tools/spritegen/PngFile.h"

#include <png.h>

#include <stdexcept>

namespace spritegen {

void writePng(const Image& image, const std::filesystem::path& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, which is how Image stores them.
    if (!png_image_write_to_file(&png, file.c_str(), 0, image.pixels.data(), 0, nullptr))
        throw std::runtime_error(file.string() + ": cannot write PNG: " + png.message);
}

Image readPng(const std::filesystem::path& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str()))
        throw std::runtime_error(file.string() + ": cannot read PNG: " + png.message);
    // Set after the begin call, which fills in the file's own format; libpng then converts to this
    // one.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
        throw std::runtime_error(file.string() + ": cannot read PNG: " + png.message);
    return image;
}

}  // namespace spritegen
