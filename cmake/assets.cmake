# The game's pictures and sounds built into the portable front ends:
# EMBEDDED_SOURCES lists the generated sources (see canvas/assets.h).
set(EMBED_DIR ${CMAKE_BINARY_DIR}/embedded)
set(EMBEDDED_SOURCES)
# The effects: WAVE files for SDL, which mixes them itself; the page's are
# their FLAC copies, the same samples in a third of the bytes, which the
# browser decodes.
if(EMSCRIPTEN)
  set(SOUND_ASSETS "sounds/thanks.flac THANKS_FLAC" "sounds/boo.flac BOO_FLAC"
    "sounds/deflect.flac DEFLECT_FLAC" "sounds/get.flac GET_FLAC")
else()
  set(SOUND_ASSETS "sounds/thanks.wav THANKS_WAV" "sounds/boo.wav BOO_WAV"
    "sounds/deflect.wav DEFLECT_WAV" "sounds/get.wav GET_WAV")
endif()
foreach(asset
    "pictures/node.bmp NODE_BMP" "pictures/bar.bmp BAR_BMP" "pictures/leak.bmp LEAK_BMP"
    "pictures/normal.bmp NORMAL_BMP" "pictures/get.bmp GET_BMP" "pictures/thanks.bmp THANKS_BMP"
    "pictures/boo.bmp BOO_BMP" "pictures/app.ico APP_ICO" ${SOUND_ASSETS})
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
