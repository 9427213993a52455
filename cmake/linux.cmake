# The Linux program: the portable frame and screens behind a thin SDL2
# front end, with libvorbisfile for the tune.
add_library(profile STATIC ${PROFILE_SOURCES})
target_link_libraries(profile PUBLIC project_flags)

add_library(fendra_sdl OBJECT sdl/audio.cpp sdl/files.cpp sdl/hiscore_file.cpp sdl/mixer.cpp
  sdl/options.cpp sdl/replay_files.cpp sdl/replay_store.cpp
  sdl/platform.cpp sdl/run.cpp sdl/share.cpp sdl/single_copy.cpp sdl/submit.cpp sdl/window.cpp
  sdl/window_manager.cpp sdl/drawing.cpp sdl/present.cpp sdl/signals.cpp sdl/xlib.cpp texts/terminal.cpp
  texts/verdicts.cpp)
target_link_libraries(fendra_sdl PUBLIC screens profile music_decode PkgConfig::SDL2)

# fendra --submit speaks HTTP through Debian's cpp-httplib (built with
# OpenSSL, zlib and brotli: its header wants the same definitions). Its
# -dev package is this machine's architecture's only; a cross build takes
# the header from it and the other architecture's library (libcpp-httplib0.11).
add_library(http_client INTERFACE)
if(CMAKE_CROSSCOMPILING)
  find_library(CPP_HTTPLIB NAMES libcpp-httplib.so.0.11 REQUIRED)
  target_compile_definitions(http_client INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT
    CPPHTTPLIB_ZLIB_SUPPORT CPPHTTPLIB_BROTLI_SUPPORT)
  target_link_libraries(http_client INTERFACE ${CPP_HTTPLIB})
else()
  pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  target_link_libraries(http_client INTERFACE PkgConfig::CPP_HTTPLIB)
endif()
target_link_libraries(fendra_sdl PUBLIC http_client)
target_compile_definitions(fendra_sdl PRIVATE FENDRA_VERSION="${PROJECT_VERSION}")

add_executable(fendra sdl/main.cpp)
target_link_libraries(fendra PRIVATE fendra_sdl)
# The tune lies beside the program in the build, as it does on Windows.
add_custom_command(TARGET fendra POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
  ${CMAKE_SOURCE_DIR}/res/music/wallo.ogg $<TARGET_FILE_DIR:fendra>/wallo.ogg)

# make bench: the native painter's speed (built with the program's flags).
add_executable(frame_rate bench/frame_rate.cpp tests/frames/records.cpp)
target_link_libraries(frame_rate PRIVATE canvas)

# make bench: the Linux program's game steps a second, on SDL's dummy drivers.
add_executable(step_rate bench/step_rate.cpp)
target_link_libraries(step_rate PRIVATE fendra_sdl)
