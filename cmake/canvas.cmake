# The portable frame and screens (canvas/), shared by the native and web
# front ends, with the game's pictures and sounds built in.
set(EMBED_DIR ${CMAKE_BINARY_DIR}/embedded)
set(EMBEDDED_SOURCES)
foreach(asset
    "pictures/node.bmp NODE_BMP" "pictures/bar.bmp BAR_BMP" "pictures/leak.bmp LEAK_BMP"
    "pictures/normal.bmp NORMAL_BMP" "pictures/get.bmp GET_BMP" "pictures/thanks.bmp THANKS_BMP"
    "pictures/boo.bmp BOO_BMP" "pictures/app.ico APP_ICO" "sounds/thanks.wav THANKS_WAV"
    "sounds/boo.wav BOO_WAV" "sounds/deflect.wav DEFLECT_WAV" "sounds/get.wav GET_WAV")
  separate_arguments(parts UNIX_COMMAND "${asset}")
  list(GET parts 0 file)
  list(GET parts 1 name)
  set(output ${EMBED_DIR}/${name}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/res/${file} -DOUTPUT=${output}
      -DNAME=${name} -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/res/${file} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake VERBATIM)
  list(APPEND EMBEDDED_SOURCES ${output})
endforeach()

add_library(canvas STATIC
  canvas/catalog.cpp canvas/course_dialog.cpp canvas/course_screen.cpp canvas/damage.cpp
  canvas/draw.cpp canvas/glyph_blend.cpp canvas/glyphs.cpp canvas/info_box.cpp canvas/picture.cpp
  canvas/playfield.cpp canvas/shift_jis.cpp canvas/widgets.cpp app/courses.cpp
  ${EMBEDDED_SOURCES})
target_link_libraries(canvas PUBLIC game)

# The program's flow over the screens; it defines the game's seam for the
# frame, the keys and the draws, so it links apart from the fakes of tests.
add_library(screens STATIC canvas/screens.cpp)
target_link_libraries(screens PUBLIC canvas)

# A text with a character the atlas lacks stops the build here.
add_executable(atlas_check tools/atlas/atlas_check.cpp)
target_link_libraries(atlas_check PRIVATE canvas)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/atlas_checked.stamp
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:atlas_check>
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/atlas_checked.stamp
  DEPENDS atlas_check VERBATIM)
add_custom_target(atlas_checked ALL DEPENDS ${CMAKE_BINARY_DIR}/atlas_checked.stamp)
