# The Windows build: the game, its Wine-run unit tests and the end-to-end
# driver tests.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(STATIC_LINK -static -static-libgcc -static-libstdc++)

# libogg/libvorbis/libvorbisfile, built statically by scripts/build-vorbis.sh.
set(VORBIS_PREFIX ${CMAKE_SOURCE_DIR}/.cache/vorbis-${CMAKE_SYSTEM_PROCESSOR} CACHE PATH
  "static Ogg Vorbis for mingw")
if(NOT EXISTS ${VORBIS_PREFIX}/lib/libvorbisfile.a)
  message(FATAL_ERROR "No static Ogg Vorbis in ${VORBIS_PREFIX}: run scripts/build-vorbis.sh")
endif()
add_library(vorbisfile_static INTERFACE)
# -isystem: vorbisfile.h has unused static callbacks that -Wall would flag.
target_include_directories(vorbisfile_static SYSTEM INTERFACE ${VORBIS_PREFIX}/include)
target_link_libraries(vorbisfile_static INTERFACE
  ${VORBIS_PREFIX}/lib/libvorbisfile.a ${VORBIS_PREFIX}/lib/libvorbis.a ${VORBIS_PREFIX}/lib/libogg.a)

# Everything of the program but its entry point, so tests can link it.
add_library(wallo_core STATIC
  app/course_dialog.cpp texts/courses.cpp app/hiscore.cpp app/shell.cpp app/workdir.cpp
  gfx/drawing.cpp gfx/game_platform.cpp gfx/game_window.cpp gfx/paint.cpp
  tune/decode.cpp sound/music.cpp)
target_link_libraries(wallo_core PUBLIC game vorbisfile_static user32 gdi32 imm32)
# The WINMM calls go to plain symbols, not through dllimport pointers: the
# exe resolves them to delay-load stubs (which the linker keeps only when
# they are called), the test programs to the ordinary import stubs.
target_compile_definitions(wallo_core PUBLIC _WINMM_)

# WINMM is no known DLL: a winmm.dll beside the exe (a Downloads folder) would
# be found first. The exe loads it late, from the system folder only.
set(WINMM_DELAY_LIB ${CMAKE_BINARY_DIR}/libwinmm_delay.a)
set(WINMM_DEF ${CMAKE_SOURCE_DIR}/cmake/winmm-delay.def)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL x86_64)
  # x86-64 has one calling convention: its names carry no @ and byte count.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WINMM_DEF})
  file(READ ${WINMM_DEF} names)
  string(REGEX REPLACE "@[0-9]+" "" names "${names}")
  set(WINMM_DEF ${CMAKE_BINARY_DIR}/winmm-delay.def)
  file(WRITE ${WINMM_DEF} "${names}")
endif()
add_custom_command(OUTPUT ${WINMM_DELAY_LIB}
  COMMAND ${MINGW_HOST}-dlltool --input-def ${WINMM_DEF}
    --dllname WINMM.dll --output-delaylib ${WINMM_DELAY_LIB}
  DEPENDS ${WINMM_DEF} VERBATIM)
add_custom_target(winmm_delay DEPENDS ${WINMM_DELAY_LIB})
# Whoever links the core gets WINMM after it: the exe the delay-load import
# library, every test and benchmark program the ordinary one.
target_link_libraries(wallo_core PUBLIC
  $<IF:$<STREQUAL:$<TARGET_PROPERTY:NAME>,wallo>,${WINMM_DELAY_LIB},winmm>)
# The rules call back into the shell for keys, clock, invalidation and sound.
target_link_libraries(game INTERFACE wallo_core)

# The version resource and the manifest carry the project's version.
set(GENERATED_RES ${CMAKE_BINARY_DIR}/generated)
configure_file(res/version.h.in ${GENERATED_RES}/version.h @ONLY)
configure_file(res/wallo.manifest.in ${GENERATED_RES}/wallo.manifest @ONLY)
set(RESOURCE_INCLUDES ${CMAKE_SOURCE_DIR}/res ${GENERATED_RES})

add_executable(wallo WIN32 app/winmain.cpp res/wallo.rc)
# windres reads these; rebuild the resources when one changes.
file(GLOB RESOURCE_FILES ${CMAKE_SOURCE_DIR}/res/pictures/*.bmp ${CMAKE_SOURCE_DIR}/res/pictures/*.ico
  ${CMAKE_SOURCE_DIR}/res/sounds/*.wav)
list(APPEND RESOURCE_FILES ${GENERATED_RES}/version.h ${GENERATED_RES}/wallo.manifest)
set_source_files_properties(res/wallo.rc PROPERTIES OBJECT_DEPENDS "${RESOURCE_FILES}")
target_include_directories(wallo PRIVATE ${RESOURCE_INCLUDES})
target_link_libraries(wallo PRIVATE wallo_core)
add_dependencies(wallo winmm_delay)
target_link_options(wallo PRIVATE ${STATIC_LINK} -mwindows -s)
# The tune lives beside the exe, where the game looks for it.
add_custom_command(TARGET wallo POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
  ${CMAKE_SOURCE_DIR}/res/music/wallo.ogg $<TARGET_FILE_DIR:wallo>/wallo.ogg)

# GoogleTest built with the same cross compilers.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# Holds the Wine session open while ctest runs; ended by the session script.
add_executable(keepalive WIN32 tests/support/keepalive.cpp)
target_link_options(keepalive PRIVATE ${STATIC_LINK} -mwindows)

set(FIXTURE_DIR "Z:${CMAKE_SOURCE_DIR}/tests/fixtures")

add_executable(win32_tests
  tests/win32/resources_test.cpp tests/win32/workdir_test.cpp tests/win32/hiscore_test.cpp
  tests/win32/window_test.cpp tests/win32/vorbis_test.cpp tests/win32/paint_test.cpp
  tests/win32/music_test.cpp tests/win32/prefix_test.cpp
  tests/win32/dib.cpp tests/win32/reference.cpp tests/win32/test_files.cpp
  tests/win32/import_hook.cpp tests/e2e/driver.cpp canvas/course_template.cpp texts/texts.cpp
  res/wallo.rc)
target_include_directories(win32_tests PRIVATE ${RESOURCE_INCLUDES})
target_link_libraries(win32_tests PRIVATE wallo_core version GTest::gtest_main)
target_compile_definitions(win32_tests PRIVATE FIXTURE_DIR="${FIXTURE_DIR}"
  MUSIC_FIXTURES="Z:${MUSIC_FIXTURES}" TUNE_PATH="Z:${CMAKE_SOURCE_DIR}/res/music/wallo.ogg")
target_link_options(win32_tests PRIVATE ${STATIC_LINK})
add_dependencies(win32_tests wallo music_probe music_fixtures crash)

# A program that crashes, for the test of the prefix's crash handling.
add_executable(crash tests/support/crash.cpp)
target_link_options(crash PRIVATE ${STATIC_LINK})

add_executable(music_probe tests/win32/music_probe.cpp)
target_link_libraries(music_probe PRIVATE wallo_core)
target_link_options(music_probe PRIVATE ${STATIC_LINK})
# The player in a process of its own, with the null sink's device and with
# no audio driver at all: then the start fails quietly and lets the file go.
set(PROBE_TUNE "Z:${MUSIC_FIXTURES}/stereo44.ogg")
add_test(NAME MusicProbe.WithADeviceStartsAndStops COMMAND music_probe ${PROBE_TUNE} 184064)
add_test(NAME MusicProbe.WithoutAnAudioDriverStartsNothing
  COMMAND ${CMAKE_COMMAND} -E env EXTRA_DLL_OVERRIDES=winealsa.drv=d
  ${CMAKE_SOURCE_DIR}/scripts/wine-run $<TARGET_FILE:music_probe> ${PROBE_TUNE} 184064)
set_tests_properties(MusicProbe.WithADeviceStartsAndStops PROPERTIES LABELS wine
  PASS_REGULAR_EXPRESSION "^devices=1 started=1 deleted=1 stopped=1")
set_tests_properties(MusicProbe.WithoutAnAudioDriverStartsNothing PROPERTIES LABELS wine
  PASS_REGULAR_EXPRESSION "^devices=0 started=0 deleted=1 stopped=0")
gtest_discover_tests(win32_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 LABELS wine)

# End to end: the driver starts the real exe and plays it like a person.
add_executable(e2e_tests
  tests/e2e/driver.cpp tests/e2e/dialog_e2e_test.cpp tests/e2e/game_e2e_test.cpp
  tests/e2e/lifecycle_e2e_test.cpp tests/e2e/dll_e2e_test.cpp
  tests/win32/dib.cpp tests/win32/reference.cpp tests/win32/test_files.cpp)
target_link_libraries(e2e_tests PRIVATE project_flags GTest::gtest_main user32 gdi32)
target_link_options(e2e_tests PRIVATE ${STATIC_LINK})
add_dependencies(e2e_tests wallo planted_winmm)

# A stray winmm.dll for the game's folder, kept apart from the test programs.
add_library(planted_winmm SHARED tests/support/planted_winmm.cpp)
set_target_properties(planted_winmm PROPERTIES OUTPUT_NAME winmm PREFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/plant)
target_link_options(planted_winmm PRIVATE ${STATIC_LINK})
# With winmm=n,b Wine looks for WINMM as Windows does, the program's folder
# first; the game must still take the system's.
add_test(NAME PlantedDll.NotLoadedWhenWineSearchesLikeWindows
  COMMAND ${CMAKE_COMMAND} -E env EXTRA_DLL_OVERRIDES=winmm=n,b
  ${CMAKE_SOURCE_DIR}/scripts/wine-run $<TARGET_FILE:e2e_tests> --gtest_filter=PlantedDll.*)
set_tests_properties(PlantedDll.NotLoadedWhenWineSearchesLikeWindows PROPERTIES
  LABELS e2e RUN_SERIAL TRUE TIMEOUT 300 PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\."
  FAIL_REGULAR_EXPRESSION "\\[  (SKIPPED|FAILED) \\]")
# They share the mutex "wallo" and the window class: one at a time.
gtest_discover_tests(e2e_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE LABELS e2e)

# The same game in a Wine session under a Western locale (code page 1252),
# run by make test in a second prefix: label western.
add_executable(western_e2e_tests tests/e2e/western_e2e_test.cpp tests/e2e/driver.cpp
  tests/win32/dib.cpp tests/win32/reference.cpp tests/win32/test_files.cpp tests/e2e/western.rc)
target_include_directories(western_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/e2e)
target_link_libraries(western_e2e_tests PRIVATE project_flags GTest::gtest_main user32 gdi32)
target_link_options(western_e2e_tests PRIVATE ${STATIC_LINK})
add_dependencies(western_e2e_tests wallo)
gtest_discover_tests(western_e2e_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE LABELS western)

# The exe as a player gets it: static, GUI, ASLR and NX, only system DLLs,
# PE32 for i386 (what ships) or PE32+ for x86-64; the zip around it. They
# read files only (label exe): make test runs the scripts themselves for the
# 32-bit exe on a machine that cannot run its test programs.
add_test(NAME ShippedZip.HoldsExeTuneAndReadme
  COMMAND ${CMAKE_SOURCE_DIR}/tests/dist/check-dist.sh $<TARGET_FILE:wallo> ${CMAKE_SYSTEM_PROCESSOR})
add_test(NAME ShippedExe.IsStaticGuiImportingSystemDllsOnly
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-exe.sh $<TARGET_FILE:wallo> ${CMAKE_SYSTEM_PROCESSOR})
set_tests_properties(ShippedZip.HoldsExeTuneAndReadme ShippedExe.IsStaticGuiImportingSystemDllsOnly
  PROPERTIES LABELS exe)

# Benchmarks: programs that print figures (make bench).
add_executable(tick_rate bench/tick_rate.cpp)
target_link_libraries(tick_rate PRIVATE wallo_core)
target_link_options(tick_rate PRIVATE ${STATIC_LINK})

add_executable(decode_rate bench/decode_rate.cpp)
target_link_libraries(decode_rate PRIVATE wallo_core)
target_link_options(decode_rate PRIVATE ${STATIC_LINK})

add_executable(paint_rate bench/paint_rate.cpp res/wallo.rc)
target_include_directories(paint_rate PRIVATE ${RESOURCE_INCLUDES})
target_link_libraries(paint_rate PRIVATE wallo_core)
target_link_options(paint_rate PRIVATE ${STATIC_LINK})

add_executable(bare_window WIN32 bench/bare_window.cpp)
target_link_options(bare_window PRIVATE ${STATIC_LINK} -mwindows)
add_executable(launch_time bench/launch_time.cpp tests/e2e/driver.cpp tests/win32/dib.cpp
  tests/win32/test_files.cpp)
target_link_libraries(launch_time PRIVATE project_flags user32 gdi32)
target_link_options(launch_time PRIVATE ${STATIC_LINK})
add_dependencies(launch_time wallo bare_window)

# The autopilot that plays the real exe: make demo, make soak, make bench.
add_executable(autopilot tools/autopilot.cpp tests/e2e/driver.cpp tests/win32/dib.cpp
  tests/win32/test_files.cpp)
target_link_libraries(autopilot PRIVATE project_flags user32 gdi32)
target_link_options(autopilot PRIVATE ${STATIC_LINK})
add_dependencies(autopilot wallo)

# The glyph atlas of the native and web front ends is read back from GDI:
# tools/atlas/make-atlas.sh runs this maker under Wine.
add_executable(atlas_maker tools/atlas/atlas_maker.cpp canvas/catalog.cpp canvas/course_template.cpp
  canvas/glyph_blend.cpp canvas/shift_jis.cpp texts/texts.cpp)
target_link_libraries(atlas_maker PRIVATE wallo_core)
target_link_options(atlas_maker PRIVATE ${STATIC_LINK})

# The Windows painter's frames of tests/frames/records.cpp, for the native
# painter's comparison (native build, label wine).
add_executable(frame_dump tests/frames/frame_dump.cpp tests/frames/records.cpp
  tests/win32/dib.cpp res/wallo.rc)
target_include_directories(frame_dump PRIVATE ${RESOURCE_INCLUDES})
target_link_libraries(frame_dump PRIVATE wallo_core)
target_link_options(frame_dump PRIVATE ${STATIC_LINK})

# The replays' corpus on the Windows build's rules, through the same replay
# code as every build.
add_executable(verify_corpus tests/replays/verify_corpus.cpp ${REPLAY_SOURCES} ${DRIVE_SOURCES})
target_link_libraries(verify_corpus PRIVATE game)
target_link_options(verify_corpus PRIVATE ${STATIC_LINK})
add_test(NAME Replays.CorpusVerifiesOnTheWindowsBuild
  COMMAND verify_corpus Z:${CMAKE_SOURCE_DIR}/tests/replays)
set_tests_properties(Replays.CorpusVerifiesOnTheWindowsBuild PROPERTIES LABELS wine)

# GetPrivateProfileIntA over the INI texts of tests/profile/cases.cpp, for
# the native reader's comparison (native build, label wine).
add_executable(profile_probe tests/profile/profile_probe.cpp tests/profile/cases.cpp)
target_link_libraries(profile_probe PRIVATE project_flags)
target_link_options(profile_probe PRIVATE ${STATIC_LINK})
