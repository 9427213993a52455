// What the page's program asks of its page: the canvas, the caption line,
// the focus, the page's storage and WebAudio. The JavaScript halves are in
// web/library.js.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "canvas/changes.h"
#include "canvas/frame.h"

// Shows the `changes` of a frame on the canvas.
void PresentFrame(const Frame& frame, const FrameChanges& changes);
// Something happened that the next animation frame may have to show or
// step (main.cpp): an event, a replay to watch, the tune arrived.
void WakePage();
// Whether the tune is being decoded, a little at each frame.
bool TuneDecoding();
// Gives the page the effects' sound files, once at the start.
void HandOverEffects();
// Decodes more of the tune, for about `milliseconds`.
void DecodeTuneFor(double milliseconds);

extern "C" {
// A point of the page (client coordinates) in the canvas's 620 x 440 pixels.
void CanvasPoint(long clientX, long clientY, int* x, int* y);
// The first connected game pad's buttons (pressed or not) and axes, at
// most PAD_READ_MAX of each; false when there is none, or none the page
// has heard of.
enum { PAD_READ_MAX = 32 };
bool ReadPagePad(bool* buttons, int* buttonCount, double* axes, int* axisCount);
// The language the page chose before the module started: 0 Japanese,
// 1 English.
int PageLanguage();
// Whether the page's window has the keyboard.
bool PageHasFocus();
// Whether the keys are the game's: the stage has the focus, or nothing
// does, rather than one of the page's own controls.
bool StageHasKeys();
// The player left the course screen: the page says the game has ended.
void ShowPageEnded();
// A game (or a replay) is played, or it no longer is.
void SetPagePlaying(bool playing);
// The caption line above the canvas: the title the Windows window shows.
void SetPageCaption(const char* utf8);
// The line under the stage: what a replay watched is doing (paused, at its
// end, parted from its file); empty hides it.
void SetWatchingLine(const char* utf8);
// localStorage["wallo.ini"] as bytes: its length (at most `capacity`
// bytes copied), or -1 when there is none or storage is refused.
long ReadStoredProfile(char* destination, size_t capacity);
// Replaces it; false when the browser refuses.
bool StoreProfile(const char* text, size_t size);
// Keeps the tune, 16-bit PCM, for WebAudio.
void KeepTunePcm(const char* pcm, uint32_t bytes, int channels, int rate, uint32_t loopFrame);
// Plays it once, then again and again from `loopFrame` when the tune is
// longer than that.
void PlayTune();
void StopTune();
// Hands over the sound file (FLAC) of one effect, decoded once sound is
// allowed.
void LoadEffectSound(int id, const unsigned char* file, uint32_t size);
// Plays effect `id`, cutting off the one sounding.
void PlayEffectWave(int id);
void StopEffectWave();
}
