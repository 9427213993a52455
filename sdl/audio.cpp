#include "sdl/audio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "canvas/assets.h"
#include "game/platform.h"
#include "sdl/mixer.h"
#include "tune/decode.h"

// The decoded tune and its silent tail, as on Windows: at most 9,437,184
// bytes of PCM, then 3000 bytes of silence that end every pass.
static char tunePcm[MUSIC_PCM_CAPACITY + MUSIC_TAIL_BYTES];

// Each of the rules' effects and its WAVE file, by name.
static const struct {
  Effect effect;
  const unsigned char* wave;
  const unsigned long* size;
} EFFECT_WAVES[] = {
    {EFFECT_THANKS, THANKS_WAV, &THANKS_WAV_SIZE},
    {EFFECT_BOO, BOO_WAV, &BOO_WAV_SIZE},
    {EFFECT_DEFLECT, DEFLECT_WAV, &DEFLECT_WAV_SIZE},
    {EFFECT_GET, GET_WAV, &GET_WAV_SIZE},
};

// Each effect's samples in the device's format, made once when sound
// starts, at the effect's own index.
struct EffectSound {
  Uint8* samples;
  Uint32 length;
};
static EffectSound effects[EFFECT_COUNT];

// What the audio thread plays; changed only with the device locked.
static SDL_AudioDeviceID device;
static Mixer mixer;

static void Mix(void*, Uint8* stream, int length) {
  MixInto(mixer, reinterpret_cast<int16_t*>(stream), length / 2);
}

// Decodes the tune into tunePcm; its format, or false when there is none.
static bool DecodeTune(const char* path, int* channels, int* rate, uint32_t* bytes) {
  FILE* file = fopen(path, "rb");
  if (!file) return false;
  OggVorbis_File decoder;
  if (ov_open(file, &decoder, nullptr, 0) < 0) {
    fclose(file);
    return false;
  }
  vorbis_info* info = ov_info(&decoder, -1);
  if (!info) {
    ov_clear(&decoder);
    return false;
  }
  *channels = info->channels;
  *rate = static_cast<int>(info->rate);
  *bytes = DecodePcm(&decoder, tunePcm, MUSIC_PCM_CAPACITY);
  ov_clear(&decoder);
  return *channels > 0 && *channels <= 8 && *rate > 0;
}

// Turns each effect's WAVE file into the device's format.
static void PrepareEffects(const SDL_AudioSpec& output) {
  for (const auto& named : EFFECT_WAVES) {
    EffectSound& effect = effects[named.effect];
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(named.wave, static_cast<int>(*named.size)), 1, &spec,
                        &samples, &length)) {
      continue;
    }
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, output.format,
                          output.channels, output.freq) < 0) {
      SDL_FreeWAV(samples);
      continue;
    }
    convert.len = static_cast<int>(length);
    convert.buf = static_cast<Uint8*>(SDL_malloc(length * convert.len_mult));
    if (convert.buf) {
      memcpy(convert.buf, samples, length);
      if (SDL_ConvertAudio(&convert) == 0) {
        effect.samples = convert.buf;
        effect.length = static_cast<Uint32>(convert.len_cvt);
      } else {
        SDL_free(convert.buf);
      }
    }
    SDL_FreeWAV(samples);
  }
}

// ALSA reports every device it cannot find on stderr (eight lines at each
// start on a machine without a sound card, where the game plays silent as
// it should). Its library is loaded here before SDL loads it, so that its
// reports go nowhere; SDL then finds the same library, already loaded.
static void SilenceAlsaReports(const char*, int, const char*, int, const char*, ...) {}

static void QuietenAlsa() {
  static bool done;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  typedef void (*Handler)(const char*, int, const char*, int, const char*, ...);
  typedef int (*SetHandler)(Handler);
  SetHandler set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(SilenceAlsaReports);
}

bool StartSound(const char* tunePath) {
  QuietenAlsa();
  int channels = 1, rate = 22050;
  uint32_t bytes = 0;
  bool tune = DecodeTune(tunePath, &channels, &rate, &bytes);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // The device plays the tune's own format, as the Windows player opens it.
  SDL_AudioSpec wanted = {}, got;
  wanted.freq = rate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = static_cast<Uint8>(channels);
  wanted.samples = 2048;
  wanted.callback = Mix;
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (!device) return false;
  PrepareEffects(got);
  mixer = Mixer();
  mixer.tune = tunePcm;
  mixer.tunePlaying = tune && bytes > 0;
  mixer.tuneLength = bytes + MUSIC_TAIL_BYTES;
  mixer.loopAt = LoopPointBytes(channels);
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void StopTune() {
  if (!device) return;
  SDL_LockAudioDevice(device);
  mixer.tunePlaying = false;
  SDL_UnlockAudioDevice(device);
}

void StopEffect() {
  if (!device) return;
  SDL_LockAudioDevice(device);
  mixer.effect = nullptr;
  SDL_UnlockAudioDevice(device);
}

void StartEffect(Effect effect) {
  const EffectSound& sound = effects[effect];
  if (!device || !sound.samples) return;
  SDL_LockAudioDevice(device);
  StartEffectOn(mixer, sound.samples, sound.length);
  SDL_UnlockAudioDevice(device);
}

void StopSound() {
  if (!device) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  mixer = Mixer();
}

uint32_t TunePosition() {
  if (!device) return 0;
  SDL_LockAudioDevice(device);
  uint32_t position = mixer.position;
  SDL_UnlockAudioDevice(device);
  return position;
}

uint32_t TuneRepeats() {
  if (!device) return 0;
  SDL_LockAudioDevice(device);
  uint32_t repeats = mixer.repeats;
  SDL_UnlockAudioDevice(device);
  return repeats;
}
