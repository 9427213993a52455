// The tune: the page fetches wallo.ogg into the module, which decodes it
// whole with libvorbisfile, as the Windows program does, and hands the
// samples to WebAudio. The Windows program decodes at the start of a game;
// the page decodes a little at each animation frame of the course screen
// instead, so that no frame waits for the whole of it (a game started
// before the end finishes it at once). A tune that is missing, late or
// damaged is silence.
#include <emscripten.h>
#include <string.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "canvas/shell.h"
#include "tune/decode.h"
#include "tune/loop.h"
#include "web/page.h"

// The fetched file; a larger one is not taken.
const uint32_t TUNE_FILE_CAPACITY = 4 << 20;
static unsigned char tuneFile[TUNE_FILE_CAPACITY];
static uint32_t tuneFileSize;

// The decoded tune and its silent tail, as on Windows: at most 9,437,184
// bytes of PCM, then 3000 bytes of silence that end every pass.
alignas(4) static char tunePcm[MUSIC_PCM_CAPACITY + MUSIC_TAIL_BYTES];

static void StartDecoding();

extern "C" {
// Where the page copies the file, and how much room there is.
EMSCRIPTEN_KEEPALIVE unsigned char* FendraTuneFile() {
  return tuneFile;
}
EMSCRIPTEN_KEEPALIVE uint32_t FendraTuneFileCapacity() {
  return TUNE_FILE_CAPACITY;
}
// The page copied `size` bytes (0: the fetch failed); decoding begins.
EMSCRIPTEN_KEEPALIVE void FendraTuneArrived(uint32_t size) {
  tuneFileSize = size <= TUNE_FILE_CAPACITY ? size : 0;
  StartDecoding();
  WakePage();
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

enum TuneState { TUNE_NONE, TUNE_DECODING, TUNE_READY };
static TuneState tuneState;
static OggVorbis_File decoder;
static int channels, rate;
static uint32_t decoded;

static void StartDecoding() {
  tuneState = TUNE_NONE;
  if (tuneFileSize == 0) return;
  reader.position = 0;
  ov_callbacks callbacks = {ReadTune, SeekTune, nullptr, TellTune};
  if (ov_open_callbacks(&reader, &decoder, nullptr, 0, callbacks) < 0) return;
  vorbis_info* info = ov_info(&decoder, -1);
  channels = info ? info->channels : 0;
  rate = info ? static_cast<int>(info->rate) : 0;
  if (channels <= 0 || channels > 8 || rate <= 0) {
    ov_clear(&decoder);
    return;
  }
  decoded = 0;
  tuneState = TUNE_DECODING;
}

static void FinishDecoding() {
  ov_clear(&decoder);
  tuneState = TUNE_NONE;
  if (decoded == 0) return;
  memset(tunePcm + decoded, 0, MUSIC_TAIL_BYTES);
  KeepTunePcm(tunePcm, decoded + MUSIC_TAIL_BYTES, channels, rate, TUNE_LOOP_START_FRAMES);
  tuneState = TUNE_READY;
}

bool TuneDecoding() {
  return tuneState == TUNE_DECODING;
}

void DecodeTuneFor(double milliseconds) {
  const uint32_t CHUNK = 16384;
  double end = emscripten_get_now() + milliseconds;
  while (tuneState == TUNE_DECODING) {
    uint32_t room = MUSIC_PCM_CAPACITY - decoded;
    uint32_t wanted = room < CHUNK ? room : CHUNK;
    uint32_t got = DecodePcm(&decoder, tunePcm + decoded, wanted);
    decoded += got;
    // Short of what was asked: the stream ended, failed or the room is full.
    if (got < wanted || decoded == MUSIC_PCM_CAPACITY) FinishDecoding();
    if (emscripten_get_now() >= end) break;
  }
}

void ShellStartMusic() {
  if (tuneState == TUNE_DECODING) DecodeTuneFor(1e9);
  if (tuneState == TUNE_READY) PlayTune();
}

void ShellStopMusic() {
  StopTune();
}
