#include "canvas/picture.h"

static uint32_t Read16(const uint8_t* at) {
  return at[0] | (at[1] << 8);
}

static uint32_t Read32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

static bool Fail(Picture& picture) {
  picture.width = 0;
  picture.height = 0;
  return false;
}

// Row `row` (counted from the top) of a bottom-up or top-down pixel array.
static const uint8_t* Row(const uint8_t* rows, size_t rowBytes, int row, int height, bool topDown) {
  return rows + rowBytes * (topDown ? row : height - 1 - row);
}

// A device-independent bitmap: the info header at `info`, its pixels at
// `data`; an icon's holds twice its height, the AND mask below the colours.
static bool DecodeDib(const uint8_t* bytes, size_t size, size_t info, size_t data, bool icon,
                      Picture& picture) {
  if (info > size || size - info < 40) return Fail(picture);
  uint32_t infoSize = Read32(bytes + info);
  int32_t width = static_cast<int32_t>(Read32(bytes + info + 4));
  int32_t height = static_cast<int32_t>(Read32(bytes + info + 8));
  uint32_t bitsPerPixel = Read16(bytes + info + 14);
  uint32_t compression = Read32(bytes + info + 16);
  uint32_t coloursUsed = Read32(bytes + info + 32);
  bool topDown = height < 0 && !icon;
  if (topDown) height = -height;
  if (icon) height /= 2;
  if (infoSize < 40 || infoSize > size - info || compression != 0) return Fail(picture);
  if (width <= 0 || height <= 0 || width > PICTURE_MAX_PIXELS ||
      width * height > PICTURE_MAX_PIXELS) {
    return Fail(picture);
  }
  if (bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) return Fail(picture);

  // The palette follows the info header; each entry is blue, green, red, 0.
  uint32_t palette[256] = {};
  size_t paletteBytes = 0;
  if (bitsPerPixel <= 8) {
    uint32_t entries = coloursUsed ? coloursUsed : 1u << bitsPerPixel;
    size_t paletteAt = info + infoSize;
    if (entries > (1u << bitsPerPixel) || paletteAt + entries * 4 > size) return Fail(picture);
    for (uint32_t i = 0; i < entries; ++i)
      palette[i] = Read32(bytes + paletteAt + i * 4) & 0xFFFFFF;
    paletteBytes = entries * 4;
  }
  if (icon) data = info + infoSize + paletteBytes;

  // Rows are padded to four bytes.
  size_t rowBytes = ((static_cast<size_t>(width) * bitsPerPixel + 31) / 32) * 4;
  size_t maskRowBytes = icon ? ((static_cast<size_t>(width) + 31) / 32) * 4 : 0;
  if (data > size || (rowBytes + maskRowBytes) * height > size - data) return Fail(picture);
  const uint8_t* mask = bytes + data + rowBytes * height;
  for (int row = 0; row < height; ++row) {
    const uint8_t* source = Row(bytes + data, rowBytes, row, height, topDown);
    uint32_t* target = picture.pixels + row * width;
    for (int x = 0; x < width; ++x) {
      switch (bitsPerPixel) {
        case 4:
          target[x] = palette[(source[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
          break;
        case 8:
          target[x] = palette[source[x]];
          break;
        default:
          target[x] = source[x * 3] | (source[x * 3 + 1] << 8) | (source[x * 3 + 2] << 16);
          break;
      }
    }
    if (!icon) continue;
    // A set mask bit is a see-through pixel; the others become opaque.
    const uint8_t* maskRow = Row(mask, maskRowBytes, row, height, false);
    for (int x = 0; x < width; ++x) {
      bool clear = (maskRow[x / 8] >> (7 - x % 8)) & 1;
      target[x] = clear ? 0 : target[x] | 0xFF000000u;
    }
  }
  picture.width = width;
  picture.height = height;
  return true;
}

bool DecodeBmp(const uint8_t* bytes, size_t size, Picture& picture) {
  if (size < 14 || bytes[0] != 'B' || bytes[1] != 'M') return Fail(picture);
  return DecodeDib(bytes, size, 14, Read32(bytes + 10), false, picture);
}

bool DecodeIcon(const uint8_t* bytes, size_t size, Picture& picture) {
  // The icon directory, then the first image's entry: its offset at byte 18.
  if (size < 22 || Read16(bytes) != 0 || Read16(bytes + 2) != 1 || Read16(bytes + 4) < 1) {
    return Fail(picture);
  }
  return DecodeDib(bytes, size, Read32(bytes + 18), 0, true, picture);
}
