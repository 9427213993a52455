# The portable frame and screens (canvas/), shared by the native and web
# front ends, with the game's pictures and sounds built in.
include(cmake/assets.cmake)

add_library(canvas STATIC ${CANVAS_SOURCES} ${EMBEDDED_SOURCES})
target_link_libraries(canvas PUBLIC game)

add_library(replay STATIC ${REPLAY_SOURCES})
target_link_libraries(replay PUBLIC game)
add_library(drive STATIC ${DRIVE_SOURCES})
target_link_libraries(drive PUBLIC replay)

# The program's flow over the screens, with the portable seam that drives
# the rules (keys, foreground, repaints, draws), so it links apart from the
# fakes of tests.
add_library(screens STATIC ${SCREENS_SOURCES})
target_link_libraries(screens PUBLIC canvas drive)

# A text with a character the atlas lacks stops the build here.
add_executable(atlas_check tools/atlas/atlas_check.cpp)
target_link_libraries(atlas_check PRIVATE canvas)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/atlas_checked.stamp
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:atlas_check>
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/atlas_checked.stamp
  DEPENDS atlas_check VERBATIM)
add_custom_target(atlas_checked ALL DEPENDS ${CMAKE_BINARY_DIR}/atlas_checked.stamp)
