// The music player on the tunes the build makes, with the ALSA null sink of
// the test session as its device, and the effect sounds of the resources.
#include "sound/music.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "game/platform.h"
#include "gfx/game_window.h"
#include "tests/win32/import_hook.h"
#include "tests/win32/test_files.h"

namespace {

const DWORD GAME_LOOP_START = 184064;
const DWORD BOUND_MS = 10000;
const char GAME_TUNE[] = TUNE_PATH;

std::string Fixture(const char* name) {
  return std::string(MUSIC_FIXTURES) + "/" + name;
}

// A tune in a scratch folder of the test's own, so that the test can see the
// file is closed again: an open file cannot be deleted.
class Tune {
 public:
  Tune(const char* name, const std::string& bytes) : folder_(MakeScratchFolder("music")) {
    path_ = folder_ + "\\" + name;
    WriteFileBytes(path_, bytes);
  }
  explicit Tune(const char* fixture) : Tune(fixture, true) {}
  // A copy of the tune at `source`.
  Tune(const char* source, bool isFixture)
      : Tune("wallo.ogg", ReadFileBytes(isFixture ? Fixture(source) : std::string(source))) {}
  ~Tune() { RemoveFolderTree(folder_); }
  const char* Path() const { return path_.c_str(); }
  bool Closed() const { return DeleteFileA(path_.c_str()) != 0; }

 private:
  std::string folder_, path_;
};

// What the player hands to the waveOut functions, caught on the way through
// this program's import table: the device thread and the re-queue thread
// call them too, so the log has a lock of its own.
struct WaveLog {
  int opens;
  UINT device;
  WAVEFORMATEX format;
  DWORD_PTR callback;
  DWORD openFlags;
  int introWrites, loopWrites;
  WAVEHDR introWritten, loopWritten;  // as they were handed to waveOutWrite
  int unprepares;
  const WAVEHDR* unprepared[4];
};
WaveLog waveLog;
CRITICAL_SECTION waveLogLock;
void *realOpen, *realWrite, *realUnprepare;

MMRESULT WINAPI LogOpen(HWAVEOUT* device, UINT id, const WAVEFORMATEX* format, DWORD_PTR callback,
                        DWORD_PTR instance, DWORD flags) {
  EnterCriticalSection(&waveLogLock);
  ++waveLog.opens;
  waveLog.device = id;
  waveLog.format = *format;
  waveLog.callback = callback;
  waveLog.openFlags = flags;
  LeaveCriticalSection(&waveLogLock);
  return reinterpret_cast<decltype(&waveOutOpen)>(realOpen)(device, id, format, callback, instance,
                                                            flags);
}

MMRESULT WINAPI LogWrite(HWAVEOUT device, WAVEHDR* header, UINT size) {
  EnterCriticalSection(&waveLogLock);
  if (header == &music.introHeader) {
    ++waveLog.introWrites;
    waveLog.introWritten = *header;
  } else {
    ++waveLog.loopWrites;
    waveLog.loopWritten = *header;
  }
  LeaveCriticalSection(&waveLogLock);
  return reinterpret_cast<decltype(&waveOutWrite)>(realWrite)(device, header, size);
}

MMRESULT WINAPI LogUnprepare(HWAVEOUT device, WAVEHDR* header, UINT size) {
  EnterCriticalSection(&waveLogLock);
  if (waveLog.unprepares < 4) waveLog.unprepared[waveLog.unprepares] = header;
  ++waveLog.unprepares;
  LeaveCriticalSection(&waveLogLock);
  return reinterpret_cast<decltype(&waveOutUnprepareHeader)>(realUnprepare)(device, header, size);
}

// A copy of the log, taken under its lock.
WaveLog Logged() {
  EnterCriticalSection(&waveLogLock);
  WaveLog copy = waveLog;
  LeaveCriticalSection(&waveLogLock);
  return copy;
}

void ClearLog() {
  EnterCriticalSection(&waveLogLock);
  waveLog = WaveLog();
  LeaveCriticalSection(&waveLogLock);
}

class MusicTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool hooked;
    if (hooked) return;
    InitializeCriticalSection(&waveLogLock);
    realOpen = HookImport("winmm.dll", "waveOutOpen", reinterpret_cast<void*>(LogOpen));
    realWrite = HookImport("winmm.dll", "waveOutWrite", reinterpret_cast<void*>(LogWrite));
    realUnprepare =
        HookImport("winmm.dll", "waveOutUnprepareHeader", reinterpret_cast<void*>(LogUnprepare));
    hooked = true;
  }
  void SetUp() override {
    ASSERT_TRUE(realOpen && realWrite && realUnprepare);
    ClearLog();
  }
};

int LoopWrites() {
  return Logged().loopWrites;
}

// Waits until the loop section has been queued `more` times more than now.
bool WaitForLoops(int more) {
  int target = LoopWrites() + more;
  for (DWORD waited = 0; waited < BOUND_MS; waited += 10) {
    if (LoopWrites() >= target) return true;
    Sleep(10);
  }
  return false;
}

// The 16-bit little-endian samples of `pcm` that lie more than 1 from
// oggdec's: the x87 arithmetic of this build rounds a few the other way.
int SamplesApart(const char* pcm, const std::string& raw) {
  int apart = 0;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    int ours = static_cast<int16_t>(static_cast<BYTE>(pcm[i]) | static_cast<BYTE>(pcm[i + 1]) << 8);
    int theirs =
        static_cast<int16_t>(static_cast<BYTE>(raw[i]) | static_cast<BYTE>(raw[i + 1]) << 8);
    if (ours - theirs > 1 || theirs - ours > 1) ++apart;
  }
  return apart;
}

// The device sets the header's flags on its own thread: read them whole.
DWORD FlagsNow(WAVEHDR& header) {
  return InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(&header.dwFlags), 0, 0);
}

bool Prepared(const WAVEHDR& header) {
  return (header.dwFlags & WHDR_PREPARED) != 0;
}

// The format the device is opened with, and the first pass as it is
// written: the whole tune and the silent tail, played once.
TEST_F(MusicTest, StartsEachTuneWithItsFormatLengthAndSilentTail) {
  struct Case {
    const char* name;
    WORD channels;
    DWORD rate, bytesPerSecond;
    WORD blockAlign;
    DWORD decoded;       // bytes of PCM in the buffer
    DWORD loopPosition;  // the game's loop start, in bytes
  } cases[] = {
      {"stereo44.ogg", 2, 44100, 176400, 4, 882000, 736256},
      {"mono22.ogg", 1, 22050, 44100, 2, 396900, 368128},
      {"long.ogg", 2, 44100, 176400, 4, 9437184, 736256},     // 55 s: cut at 53.5 s
      {GAME_TUNE, 2, 44100, 176400, 4, 1656576 * 4, 736256},  // the game's own: 37.6 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tune tune(c.name, c.name != GAME_TUNE);
    ClearLog();
    // Sound left where the tail will lie, as an earlier, longer tune would.
    memset(music.pcmBuffer + c.decoded, 0x55, 3000);
    ASSERT_EQ(PlayMusic(tune.Path(), GAME_LOOP_START), 1);
    EXPECT_NE(music.musicDevice, nullptr);
    EXPECT_TRUE(tune.Closed()) << "the decoder let the file go";
    WaveLog log = Logged();
    EXPECT_EQ(log.opens, 1);
    EXPECT_EQ(log.device, 0xFFFFFFFFu) << "WAVE_MAPPER";
    EXPECT_EQ(log.format.wFormatTag, 1) << "PCM";
    EXPECT_EQ(log.format.nChannels, c.channels);
    EXPECT_EQ(log.format.nSamplesPerSec, c.rate);
    EXPECT_EQ(log.format.nAvgBytesPerSec, c.bytesPerSecond);
    EXPECT_EQ(log.format.nBlockAlign, c.blockAlign);
    EXPECT_EQ(log.format.wBitsPerSample, 16);
    EXPECT_EQ(log.format.cbSize, 0);
    EXPECT_EQ(log.callback, reinterpret_cast<DWORD_PTR>(MusicCallback));
    EXPECT_EQ(log.openFlags, 0x00030000u) << "CALLBACK_FUNCTION alone";
    EXPECT_EQ(log.introWrites, 1);
    EXPECT_EQ(log.introWritten.lpData, music.pcmBuffer);
    EXPECT_EQ(log.introWritten.dwBufferLength, c.decoded + 3000);
    EXPECT_EQ(log.introWritten.dwFlags, 0x0Eu) << "begin and end of a loop, prepared";
    EXPECT_EQ(log.introWritten.dwLoops, 1u);

    EXPECT_EQ(PlayMusic(NULL, 0), 1);
    EXPECT_EQ(music.musicDevice, nullptr);
    EXPECT_FALSE(Prepared(music.introHeader));
    EXPECT_EQ(music.blockAlign, c.blockAlign);
    EXPECT_EQ(music.loopPoint.wType, static_cast<UINT>(TIME_SAMPLES));
    EXPECT_EQ(music.loopPoint.u.sample * music.blockAlign, c.loopPosition);
    if (c.name[0] == 's' || c.name[0] == 'm') {  // oggdec's bytes of the two short tunes
      std::string raw =
          ReadFileBytes(Fixture(c.name).replace(Fixture(c.name).size() - 3, 3, "raw"));
      ASSERT_EQ(raw.size(), c.decoded);
      EXPECT_EQ(SamplesApart(music.pcmBuffer, raw), 0) << "differs from oggdec's";
    }
    std::string tail(music.pcmBuffer + c.decoded, 3000);
    EXPECT_EQ(tail, std::string(3000, '\0')) << "the tail is silence";
  }
}

// Files that hold no tune leave the game silent: nothing opened, the file
// closed again, and the stop at the end has nothing to do.
TEST_F(MusicTest, FilesWithoutATuneStartNothing) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a text file", "This is not a tune.\r\n"},
      {"an empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tune tune("wallo.ogg", c.bytes);
    EXPECT_EQ(PlayMusic(tune.Path(), GAME_LOOP_START), 0);
    EXPECT_EQ(music.musicDevice, nullptr);
    EXPECT_TRUE(tune.Closed());
    EXPECT_EQ(PlayMusic(NULL, 0), 0);
  }
  EXPECT_EQ(PlayMusic("Z:\\no\\such\\folder\\wallo.ogg", GAME_LOOP_START), 0);
  EXPECT_EQ(music.musicDevice, nullptr);
  EXPECT_EQ(PlayMusic(NULL, 0), 0);
}

// A damaged tune plays what decoded before the damage.
TEST_F(MusicTest, DamagedTunesPlayWhatCameBeforeTheDamage) {
  const std::string whole = ReadFileBytes(Fixture("stereo44.ogg"));
  const size_t damage = whole.size() * 3 / 4;  // among the audio pages
  std::string corrupted = whole;
  for (size_t i = damage; i < damage + 64; ++i) corrupted[i] ^= 0x5A;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"truncated", whole.substr(0, damage)}, {"corrupted", corrupted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tune tune("wallo.ogg", c.bytes);
    ASSERT_EQ(PlayMusic(tune.Path(), GAME_LOOP_START), 1);
    DWORD decoded = music.introHeader.dwBufferLength - 3000;
    EXPECT_GT(decoded, 0u);
    EXPECT_LT(decoded, 882000u);
    EXPECT_TRUE(tune.Closed());
    EXPECT_EQ(PlayMusic(NULL, 0), 1);
  }
}

// The device plays the loop section again after every pass, from the loop
// point to the end of the tail, until the stop; then nothing more is queued.
TEST_F(MusicTest, LoopSectionIsQueuedAgainAndAgainUntilTheStop) {
  struct Case {
    DWORD loopStart;
    DWORD position;
  } cases[] = {{1102, 4408}, {0, 0}};  // half the blip; the whole of it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loopStart);
    Tune tune("blip.ogg");
    ClearLog();
    ASSERT_EQ(PlayMusic(tune.Path(), c.loopStart), 1);
    ASSERT_TRUE(WaitForLoops(5)) << "the loop section was not queued again";
    WaveLog log = Logged();
    EXPECT_EQ(log.loopWritten.lpData, music.pcmBuffer + c.position);
    EXPECT_EQ(log.loopWritten.dwBufferLength, 8820 + 3000 - c.position);
    EXPECT_EQ(log.loopWritten.dwFlags, 0x0Eu) << "begin and end of a loop, prepared";
    EXPECT_EQ(log.loopWritten.dwLoops, 1u);
    EXPECT_EQ(log.introWrites, 1);
    EXPECT_EQ(PlayMusic(NULL, 0), 1);
    int afterStop = LoopWrites();
    EXPECT_FALSE(Prepared(music.loopHeader));
    Sleep(300);  // six blips' time
    EXPECT_EQ(LoopWrites(), afterStop) << "queued after the stop";
  }
}

// A tune that ends before its loop point plays once; the device then stays
// open and silent until the stop.
TEST_F(MusicTest, TuneEndingBeforeTheLoopPointPlaysOnce) {
  Tune tune("short.ogg");  // 1 s, the loop point at 4.17 s
  ASSERT_EQ(PlayMusic(tune.Path(), GAME_LOOP_START), 1);
  for (DWORD waited = 0; waited < BOUND_MS && !(FlagsNow(music.introHeader) & WHDR_DONE);
       waited += 10) {
    Sleep(10);
  }
  EXPECT_TRUE(FlagsNow(music.introHeader) & WHDR_DONE) << "the first pass ended";
  Sleep(200);  // time for a re-queue, were there one
  EXPECT_EQ(LoopWrites(), 0);
  EnterCriticalSection(&requeue.lock);
  EXPECT_EQ(QueueLoopSection(music.musicDevice), -2);
  LeaveCriticalSection(&requeue.lock);
  EXPECT_EQ(LoopWrites(), 0);
  EXPECT_NE(music.musicDevice, nullptr);
  EXPECT_EQ(PlayMusic(NULL, 0), 1);
}

// Stopped during the first pass: only the first pass is unprepared, since
// the loop section was never prepared.
TEST_F(MusicTest, StopDuringTheFirstPassUnpreparesOnlyTheFirstPass) {
  Tune tune("stereo44.ogg");
  memset(&music.loopHeader, 0, sizeof music.loopHeader);
  ASSERT_EQ(PlayMusic(tune.Path(), GAME_LOOP_START), 1);
  Sleep(100);
  ASSERT_EQ(Logged().unprepares, 0);
  EXPECT_EQ(PlayMusic(NULL, 0), 1);
  WaveLog log = Logged();
  ASSERT_EQ(log.unprepares, 1);
  EXPECT_EQ(log.unprepared[0], &music.introHeader);
  EXPECT_FALSE(Prepared(music.introHeader));
  Sleep(200);
  EXPECT_EQ(LoopWrites(), 0);
}

// Starts and stops in quick succession, stopping before, during and after
// the re-queues: none hangs and none leaves anything queued.
TEST_F(MusicTest, ThousandStartsAndStopsNeitherHangNorQueueAfterAStop) {
  Tune tune("blip.ogg");
  int failedStarts = 0, failedStops = 0, queuedAfterStop = 0, neverLooped = 0;
  for (int cycle = 0; cycle < 1000; ++cycle) {
    if (PlayMusic(tune.Path(), cycle % 2 ? 0 : 1102) != 1) ++failedStarts;
    // The blip lasts 50 ms: stopped at once, in the first pass, and in every
    // fourth cycle only once the loop section has been queued again.
    const DWORD pauses[] = {0, 10, 30};
    if (cycle % 4 == 3) {
      if (!WaitForLoops(1)) ++neverLooped;
    } else {
      Sleep(pauses[cycle % 4]);
    }
    if (PlayMusic(NULL, 0) != 1) ++failedStops;
    int afterStop = LoopWrites();
    if (music.loopHeader.dwFlags & WHDR_INQUEUE) ++queuedAfterStop;
    if (cycle % 100 == 99) Sleep(150);  // a re-queue late after the stop would show now
    if (LoopWrites() != afterStop) ++queuedAfterStop;
  }
  EXPECT_EQ(failedStarts, 0);
  EXPECT_EQ(failedStops, 0);
  EXPECT_EQ(queuedAfterStop, 0);
  EXPECT_EQ(neverLooped, 0) << "cycles whose loop section was never queued";
  EXPECT_EQ(music.musicDevice, nullptr);
}

// A stop that comes while the re-queue thread has been woken for the device
// but waits for the lock: once the stop lets go, the thread finds nothing to
// queue, since that device is closed.
TEST_F(MusicTest, StopWhileARequeueWaitsQueuesNothingAfterIt) {
  Tune tune("stereo44.ogg");  // 5 s: no pass of its own ends meanwhile
  ASSERT_EQ(PlayMusic(tune.Path(), GAME_LOOP_START), 1);
  EnterCriticalSection(&requeue.lock);  // as a re-queue under way holds it
  requeue.pending = music.musicDevice;
  SetEvent(requeue.wake);            // the thread wakes and waits for the lock
  EXPECT_EQ(PlayMusic(NULL, 0), 1);  // the lock is this thread's: the stop goes on
  LeaveCriticalSection(&requeue.lock);
  // The thread now takes the lock; a re-queue on the closed device would
  // show as a write within a moment.
  for (DWORD waited = 0; waited < 1000 && LoopWrites() == 0; waited += 10) Sleep(10);
  EXPECT_EQ(LoopWrites(), 0) << "queued on a stopped device";
  EXPECT_EQ(requeue.pending, nullptr);
}

struct EffectCall {
  LPCSTR name;
  HMODULE module;
  DWORD flags;
} effectCalls[4];
int effectCount;

BOOL WINAPI RecordPlaySound(LPCSTR name, HMODULE module, DWORD flags) {
  if (effectCount < 4) effectCalls[effectCount++] = EffectCall{name, module, flags};
  return TRUE;
}

// Each of the rules' effects is played from the program's own WAVE
// resource (145 thanks, 146 miss, 147 strike, 148 get), in the background,
// silent when it cannot play and dropped while another sounds.
TEST(Effects, EachEffectPlaysItsResourceInTheBackground) {
  appInstance = GetModuleHandleA(NULL);
  effectCount = 0;
  {
    ImportHook playSound("winmm.dll", "PlaySoundA", reinterpret_cast<void*>(RecordPlaySound));
    ASSERT_NE(playSound.original, nullptr);
    for (Effect effect : {EFFECT_THANKS, EFFECT_BOO, EFFECT_DEFLECT, EFFECT_GET}) {
      PlayEffect(effect);
    }
  }
  ASSERT_EQ(effectCount, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(effectCalls[i].name), 145u + i);
    EXPECT_EQ(effectCalls[i].module, GetModuleHandleA(NULL));
    EXPECT_EQ(effectCalls[i].flags, 0x00042007u) << "resource, async, no default, no wait";
  }
}

// Each effect is a sound the system can play from the program's resources.
TEST(Effects, EachPlaysFromTheResources) {
  HMODULE module = GetModuleHandleA(NULL);
  const DWORD SYNC_FROM_RESOURCE = SND_RESOURCE | SND_SYNC | SND_NODEFAULT;
  for (int id : {145, 146, 147, 148}) {
    EXPECT_TRUE(PlaySoundA(MAKEINTRESOURCEA(id), module, SYNC_FROM_RESOURCE)) << id;
  }
  EXPECT_FALSE(PlaySoundA(MAKEINTRESOURCEA(999), module, SYNC_FROM_RESOURCE)) << "no such sound";
}

}  // namespace
