# Native build: the Linux program (SDL2) and the portable code's tests.
# FENDRA_TESTS (the default) builds the tests too, with everything under
# AddressSanitizer and UndefinedBehaviorSanitizer; a release build for a
# package turns it off.
option(FENDRA_TESTS "build the tests" ON)
# Sanitizers in the tests of this machine's own build; a cross build's tests
# run under qemu-user, which the sanitizers' shadow memory does not suit.
if(CMAKE_CROSSCOMPILING)
  set(SANITIZE_DEFAULT OFF)
else()
  set(SANITIZE_DEFAULT ON)
endif()
option(FENDRA_SANITIZE "build everything with ASan and UBSan" ${SANITIZE_DEFAULT})
if(FENDRA_TESTS AND FENDRA_SANITIZE)
  set(SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(project_flags INTERFACE ${SANITIZE} -g)
  target_link_options(project_flags INTERFACE ${SANITIZE})
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

# The tune's decode loop, over the system's libvorbisfile.
add_library(music_decode STATIC tune/decode.cpp)
target_link_libraries(music_decode PUBLIC project_flags PkgConfig::VORBISFILE)

include(cmake/canvas.cmake)
include(cmake/linux.cmake)
# The world table: built for another architecture only for its package
# (FENDRA_PQXX_ROOT, the unpacked libpqxx of that architecture), and tested
# here only.
if(NOT CMAKE_CROSSCOMPILING OR FENDRA_PQXX_ROOT)
  include(cmake/board.cmake)
endif()
if(NOT FENDRA_TESTS)
  return()
endif()

if(CMAKE_CROSSCOMPILING)
  # GoogleTest built with the cross compilers, as for Windows.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# The tree keeps to the map of the house (docs/architecture.md): every folder
# in it, each including only what the map lets it (the rules nothing
# outside game/, the portable rooms no system's headers).
add_test(NAME House.FoldersKeepToTheMap
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/house/check-includes.sh ${CMAKE_SOURCE_DIR})

add_executable(game_tests tests/native/model_test.cpp tests/native/tables_test.cpp
  tests/native/heading_test.cpp
  tests/native/clock_test.cpp tests/native/spawner_test.cpp tests/native/slots_test.cpp
  tests/native/fake_platform.cpp)
target_link_libraries(game_tests PRIVATE game GTest::gtest_main)
gtest_discover_tests(game_tests)

# The record as the process starts, with no other test before it.
add_executable(fresh_game_tests tests/native/fresh_process_test.cpp tests/native/fake_platform.cpp)
target_link_libraries(fresh_game_tests PRIVATE game GTest::gtest_main)
gtest_discover_tests(fresh_game_tests)

add_executable(decode_tests tests/native/decode_test.cpp tests/native/memory_file.cpp)
target_link_libraries(decode_tests PRIVATE music_decode GTest::gtest_main)
target_compile_definitions(decode_tests PRIVATE MUSIC_FIXTURES="${MUSIC_FIXTURES}")
add_dependencies(decode_tests music_fixtures)
gtest_discover_tests(decode_tests)

# Heap allocations of 10,000 busy game steps, counted by wrapping the
# allocators at link time: a figure for make bench, and a test (it must be 0).
add_executable(alloc_count bench/alloc_count.cpp)
target_link_libraries(alloc_count PRIVATE game)
target_link_options(alloc_count PRIVATE
  -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc,--wrap=_Znwm,--wrap=_Znam)
add_test(NAME GameSteps.AllocateNothingWithAllSlotsBusy COMMAND alloc_count)

# The README's animation, as make demo made it (docs/demo.gif).
add_test(NAME DemoAnimation.IsTenSecondsOfPlayAtTenFramesASecond
  COMMAND ${CMAKE_SOURCE_DIR}/tests/demo/check-animation.sh ${CMAKE_SOURCE_DIR}/docs/demo.gif)

# The portable frame.
add_executable(canvas_tests tests/canvas/picture_test.cpp tests/canvas/draw_test.cpp
  tests/canvas/glyphs_test.cpp tests/canvas/playfield_test.cpp tests/canvas/damage_test.cpp
  tests/canvas/texts_test.cpp tests/canvas/changes_test.cpp tests/canvas/placement_test.cpp
  tests/native/fake_platform.cpp)
target_link_libraries(canvas_tests PRIVATE canvas GTest::gtest_main)
target_compile_definitions(canvas_tests PRIVATE RES_DIR="${CMAKE_SOURCE_DIR}/res")
gtest_discover_tests(canvas_tests)

# The native frames against the Windows painter's, drawn under Wine in the
# same run: make test runs these (label wine) inside the Wine session.
set(WIN32_BIN_DIR ${CMAKE_SOURCE_DIR}/build/win32/bin CACHE PATH
  "the Windows build's programs (WINDOWS_BIN names another at run time)")
# The Windows painter's frames are also kept in the repository
# (tests/frames/reference, made by tools/frames/make-reference.sh), so that
# every machine compares with them, Wine or none.
find_package(ZLIB REQUIRED)
add_library(native_frames STATIC tests/frames/native_frames.cpp tests/frames/records.cpp)
target_link_libraries(native_frames PUBLIC canvas ZLIB::ZLIB)
target_compile_definitions(native_frames PUBLIC
  REFERENCE_FRAMES="${CMAKE_SOURCE_DIR}/tests/frames/reference")
add_executable(frame_match_tests tests/canvas/frame_match_test.cpp tests/native/fake_platform.cpp)
target_link_libraries(frame_match_tests PRIVATE native_frames GTest::gtest_main)
target_compile_definitions(frame_match_tests PRIVATE
  WINE_RUN="${CMAKE_SOURCE_DIR}/scripts/wine-run" WIN32_BIN_DIR="${WIN32_BIN_DIR}"
  GLYPH_ATLAS="${CMAKE_SOURCE_DIR}/canvas/glyph_atlas.inc")
gtest_discover_tests(frame_match_tests PROPERTIES LABELS wine TIMEOUT 300)
add_executable(stored_frames_tests tests/canvas/stored_frames_test.cpp
  tests/native/fake_platform.cpp)
target_link_libraries(stored_frames_tests PRIVATE native_frames GTest::gtest_main)
gtest_discover_tests(stored_frames_tests)

# The high-score file's text, read as Windows reads it (label wine: the
# table is read by GetPrivateProfileIntA under Wine in the same run).
add_executable(profile_tests tests/profile/profile_test.cpp tests/profile/cases.cpp)
target_link_libraries(profile_tests PRIVATE profile GTest::gtest_main)
gtest_discover_tests(profile_tests)
add_executable(profile_match_tests tests/profile/profile_match_test.cpp tests/profile/cases.cpp)
target_link_libraries(profile_match_tests PRIVATE profile GTest::gtest_main)
target_compile_definitions(profile_match_tests PRIVATE
  WINE_RUN="${CMAKE_SOURCE_DIR}/scripts/wine-run" WIN32_BIN_DIR="${WIN32_BIN_DIR}")
gtest_discover_tests(profile_match_tests PROPERTIES LABELS wine TIMEOUT 120)

# The screens as a front end drives them, over a recording shell.
add_executable(screens_tests tests/canvas/screens_test.cpp tests/canvas/page_life_test.cpp
  tests/canvas/fake_shell.cpp)
target_link_libraries(screens_tests PRIVATE screens GTest::gtest_main)
gtest_discover_tests(screens_tests)

# The corpus of replays: every one to the line its index gives, here and
# (under qemu) on arm64; and on the page's module under node.
add_executable(verify_corpus tests/replays/verify_corpus.cpp)
target_link_libraries(verify_corpus PRIVATE drive)
add_test(NAME Replays.CorpusVerifiesAsItsIndexSays
  COMMAND verify_corpus ${CMAKE_SOURCE_DIR}/tests/replays)
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME Replays.CorpusVerifiesOnTheWebAssemblyModule
    COMMAND node ${CMAKE_SOURCE_DIR}/build/web/verify_corpus.js ${CMAKE_SOURCE_DIR}/tests/replays)
  set_tests_properties(Replays.CorpusVerifiesOnTheWebAssemblyModule PROPERTIES LABELS web)
endif()

# The corpus maker (make corpus).
add_executable(make_corpus tools/replays/make-corpus.cpp)
target_link_libraries(make_corpus PRIVATE drive)

# Replays recorded by the screens, read back and played again.
add_executable(replay_tests tests/replays/replay_test.cpp tests/canvas/fake_shell.cpp)
target_link_libraries(replay_tests PRIVATE screens GTest::gtest_main)
gtest_discover_tests(replay_tests)

# The Linux program headless (SDL's dummy drivers), driven by a script.
add_executable(headless_tests tests/sdl/headless_test.cpp $<TARGET_OBJECTS:fendra_sdl>)
target_link_libraries(headless_tests PRIVATE screens profile music_decode PkgConfig::SDL2
  http_client GTest::gtest_main)
add_dependencies(headless_tests fendra)  # the tune beside the program
gtest_discover_tests(headless_tests PROPERTIES TIMEOUT 600 LABELS linux
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
add_executable(audio_tests tests/sdl/audio_test.cpp sdl/audio.cpp sdl/mixer.cpp)
target_link_libraries(audio_tests PRIVATE canvas music_decode PkgConfig::SDL2 GTest::gtest_main)
target_compile_definitions(audio_tests PRIVATE MUSIC_FIXTURES="${MUSIC_FIXTURES}")
add_dependencies(audio_tests music_fixtures)
gtest_discover_tests(audio_tests PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
add_executable(drawing_tests tests/sdl/drawing_test.cpp sdl/drawing.cpp sdl/xlib.cpp)
target_link_libraries(drawing_tests PRIVATE project_flags PkgConfig::SDL2 ${CMAKE_DL_LIBS}
  GTest::gtest_main)
gtest_discover_tests(drawing_tests)
add_executable(mixer_tests tests/sdl/mixer_test.cpp sdl/mixer.cpp)
target_link_libraries(mixer_tests PRIVATE project_flags GTest::gtest_main)
gtest_discover_tests(mixer_tests)
add_executable(hiscore_file_tests tests/sdl/hiscore_file_test.cpp sdl/files.cpp
  sdl/hiscore_file.cpp texts/courses.cpp texts/texts.cpp texts/terminal.cpp)
target_link_libraries(hiscore_file_tests PRIVATE profile game GTest::gtest_main)
gtest_discover_tests(hiscore_file_tests)
add_executable(replay_store_tests tests/sdl/replay_store_test.cpp sdl/files.cpp
  sdl/replay_store.cpp texts/texts.cpp texts/terminal.cpp)
target_link_libraries(replay_store_tests PRIVATE drive GTest::gtest_main)
gtest_discover_tests(replay_store_tests)
add_executable(options_tests tests/sdl/options_test.cpp tests/sdl/share_test.cpp sdl/options.cpp
  sdl/share.cpp texts/texts.cpp texts/terminal.cpp)
target_link_libraries(options_tests PRIVATE replay game GTest::gtest_main)
target_compile_definitions(options_tests PRIVATE FENDRA_VERSION="${PROJECT_VERSION}")
gtest_discover_tests(options_tests)

# The built program end to end under an Xvfb of its own.
add_test(NAME LinuxProgram.PlaysEndToEndUnderXvfb
  COMMAND ${CMAKE_SOURCE_DIR}/tests/linux/play-test.sh $<TARGET_FILE:fendra>)
set_tests_properties(LinuxProgram.PlaysEndToEndUnderXvfb PROPERTIES LABELS linux RUN_SERIAL TRUE
  TIMEOUT 120
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
  PASS_REGULAR_EXPRESSION "play-test: all good")

# The window's pixels against the painters' frames, on both ways of
# drawing (into the window's own pixels, and through OpenGL), at 1x and 2x,
# after a resize, and through a replay's every step.
add_test(NAME LinuxProgram.ShowsThePaintersFramesOnBothPaths
  COMMAND ${CMAKE_SOURCE_DIR}/tests/linux/window-test.sh $<TARGET_FILE:fendra>
    $<TARGET_FILE:reference_frames> ${CMAKE_SOURCE_DIR}/tests/replays/corpus/ftth-023-idle.replay)
set_tests_properties(LinuxProgram.ShowsThePaintersFramesOnBothPaths PROPERTIES LABELS linux
  RUN_SERIAL TRUE TIMEOUT 600
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0"
  PASS_REGULAR_EXPRESSION "window-test: all good")

# fendra --verify: a line and an exit status for good, foreign, damaged
# and hostile replay files, with no display.
add_test(NAME LinuxProgram.VerifiesReplayFiles
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/linux/verify-test.py $<TARGET_FILE:fendra>)
set_tests_properties(LinuxProgram.VerifiesReplayFiles PROPERTIES LABELS linux TIMEOUT 120
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# The program under odd conditions: FIFOs, closed streams, locks it cannot
# take, a display it cannot reach, usage errors, full screen with no window
# manager. lock_fails stands in for a network home's missing lock service.
add_library(lock_fails SHARED tests/linux/lock_fails.cpp)
target_link_libraries(lock_fails PRIVATE ${CMAKE_DL_LIBS})
add_test(NAME LinuxProgram.OddConditions
  COMMAND ${CMAKE_SOURCE_DIR}/tests/linux/odd-conditions-test.sh $<TARGET_FILE:fendra>
    $<TARGET_FILE:reference_frames> $<TARGET_FILE:lock_fails>)
set_tests_properties(LinuxProgram.OddConditions PROPERTIES LABELS linux RUN_SERIAL TRUE
  TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0"
  PASS_REGULAR_EXPRESSION "odd-conditions: all good")

# The Debian packages: the game installed and played by a new user, the
# world table's service run as its unit would, alone and behind nginx; and
# both cross-built for arm64.
add_test(NAME DebianPackages.InstallPlayAndServe
  COMMAND ${CMAKE_SOURCE_DIR}/tests/deb/install-test.sh)
set_tests_properties(DebianPackages.InstallPlayAndServe PROPERTIES
  LABELS deb RUN_SERIAL TRUE TIMEOUT 900 SKIP_RETURN_CODE 77)
add_test(NAME DebianPackages.CrossBuildForArm64
  COMMAND ${CMAKE_SOURCE_DIR}/tests/deb/cross-test.sh arm64)
set_tests_properties(DebianPackages.CrossBuildForArm64 PROPERTIES
  LABELS deb RUN_SERIAL TRUE TIMEOUT 900)

# The page (make web) in Debian's chromium, driven by playwright-core: its
# frames against the native painters' (reference_frames), its clock, keys,
# sound and high scores. Label web: make test builds the page first.
add_executable(reference_frames tests/web/reference_frames.cpp tests/frames/records.cpp
  tests/canvas/fake_shell.cpp)
target_link_libraries(reference_frames PRIVATE screens)
if(NOT CMAKE_CROSSCOMPILING)
  foreach(suite serve page frames scores touch offline language firefox replays board daily)
    add_test(NAME WebPage.${suite} COMMAND node --test ${CMAKE_SOURCE_DIR}/tests/web/${suite}.test.mjs)
    set_tests_properties(WebPage.${suite} PROPERTIES LABELS web RUN_SERIAL TRUE TIMEOUT 600
      ENVIRONMENT "WEB_SITE=${CMAKE_SOURCE_DIR}/dist/web;REFERENCE_FRAMES=$<TARGET_FILE:reference_frames>;FENDRA=$<TARGET_FILE:fendra>;FENDRA_BOARD=$<TARGET_FILE:fendra-board>;ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()
