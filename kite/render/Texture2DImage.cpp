/*
 * Makes a texture from a decoded Image. Images wider or taller than the device's maximum texture
 * size are refused. Mipmapped and compressed images are uploaded in their own render format.
 * Single-level uncompressed images are first converted toward the requested format, and the
 * converted pixels are uploaded through initWithData.
 */
#include "kite/render/Texture2D.h"

#include <cstdlib>

#include "kite/core/Configuration.h"
#include "kite/render/Image.h"

// Textures made from decoded images.
namespace kite {

bool Texture2D::initWithImage(Image *image) {
  // Uses the shared default alpha pixel format as the target.
  return initWithImage(image, getDefaultAlphaPixelFormat());
}

bool Texture2D::initWithImage(Image *image, PixelFormat format) {
  if (!image)
    return false;
  const int maxTextureSize = Configuration::getInstance()->getMaxTextureSize();
  if (image->getWidth() > maxTextureSize || image->getHeight() > maxTextureSize)
    return false;

  const PixelFormat renderFormat = image->getRenderFormat();
  // NONE or AUTO keeps the image's own render format.
  const PixelFormat target =
      (format == PixelFormat::NONE || format == PixelFormat::AUTO)
          ? renderFormat
          : format;

  // The target format is ignored for mipmapped and compressed images.
  if (image->getNumberOfMipmaps() > 1)
    return initWithMipmaps(image->getMipmaps(), image->getNumberOfMipmaps(),
                           renderFormat, image->getWidth(), image->getHeight());

  if (image->isCompressed()) {
    return initWithData(image->getData(), image->getDataLen(), renderFormat,
                        image->getWidth(), image->getHeight(), Size());
  }

  unsigned char *converted = nullptr;
  ssize_t convertedLen = 0;
  // The converter may hand back the image's own data unchanged, together with the source format.
  // The buffer is freed below only when it is a new one.
  const PixelFormat uploadFormat =
      convertDataToFormat(image->getData(), image->getDataLen(), renderFormat,
                          target, &converted, &convertedLen);
  const bool uploaded =
      initWithData(converted, convertedLen, uploadFormat, image->getWidth(),
                   image->getHeight(), Size());
  if (converted != image->getData())
    std::free(converted);
  if (uploaded)
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
  return uploaded;
}

} // namespace kite
