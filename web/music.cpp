// The tune: the page fetches wallo.ogg into the module; each game decodes
// it whole with libvorbisfile, as the Windows program does, and hands the
// samples to WebAudio. A tune that is missing, late or damaged is silence.
#include <emscripten.h>
#include <string.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "canvas/shell.h"
#include "sound/decode.h"
#include "sound/tune_loop.h"
#include "web/page.h"

// The fetched file; a larger one is not taken.
const uint32_t TUNE_FILE_CAPACITY = 4 << 20;
static unsigned char tuneFile[TUNE_FILE_CAPACITY];
static uint32_t tuneFileSize;

// The decoded tune and its silent tail, as on Windows: at most 9,437,184
// bytes of PCM, then 3000 bytes of silence that end every pass.
alignas(4) static char tunePcm[MUSIC_PCM_CAPACITY + MUSIC_TAIL_BYTES];

extern "C" {
// Where the page copies the file, and how much room there is.
EMSCRIPTEN_KEEPALIVE unsigned char* FendraTuneFile() {
  return tuneFile;
}
EMSCRIPTEN_KEEPALIVE uint32_t FendraTuneFileCapacity() {
  return TUNE_FILE_CAPACITY;
}
// The page copied `size` bytes (0: the fetch failed).
EMSCRIPTEN_KEEPALIVE void FendraTuneArrived(uint32_t size) {
  tuneFileSize = size <= TUNE_FILE_CAPACITY ? size : 0;
}
}

// Reading the file from memory.
struct MemoryFile {
  uint32_t position;
};
static MemoryFile reader;

static size_t ReadTune(void* destination, size_t size, size_t count, void* source) {
  MemoryFile* file = static_cast<MemoryFile*>(source);
  size_t wanted = size * count;
  size_t left = tuneFileSize - file->position;
  size_t taken = wanted < left ? wanted : left;
  memcpy(destination, tuneFile + file->position, taken);
  file->position += static_cast<uint32_t>(taken);
  return size ? taken / size : 0;
}

static int SeekTune(void* source, ogg_int64_t offset, int whence) {
  MemoryFile* file = static_cast<MemoryFile*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : tuneFileSize;
  ogg_int64_t target = base + offset;
  if (target < 0 || target > tuneFileSize) return -1;
  file->position = static_cast<uint32_t>(target);
  return 0;
}

static long TellTune(void* source) {
  return static_cast<MemoryFile*>(source)->position;
}

void ShellStartMusic() {
  if (tuneFileSize == 0) return;
  reader.position = 0;
  ov_callbacks callbacks = {ReadTune, SeekTune, nullptr, TellTune};
  OggVorbis_File decoder;
  if (ov_open_callbacks(&reader, &decoder, nullptr, 0, callbacks) < 0) return;
  vorbis_info* info = ov_info(&decoder, -1);
  int channels = info ? info->channels : 0;
  int rate = info ? static_cast<int>(info->rate) : 0;
  uint32_t bytes = info ? DecodePcm(&decoder, tunePcm, MUSIC_PCM_CAPACITY) : 0;
  ov_clear(&decoder);
  if (bytes == 0 || channels <= 0 || channels > 8 || rate <= 0) return;
  memset(tunePcm + bytes, 0, MUSIC_TAIL_BYTES);
  PlayTunePcm(tunePcm, bytes + MUSIC_TAIL_BYTES, channels, rate, TUNE_LOOP_START_FRAMES);
}

void ShellStopMusic() {
  StopTunePcm();
}
