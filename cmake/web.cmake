# The page: the rules, the frame and the screens compiled to WebAssembly
# with Debian's emscripten, behind a thin front end (web/). The result is a
# static site in ${CMAKE_BINARY_DIR}/site.
set(VORBIS_WASM_PREFIX ${CMAKE_SOURCE_DIR}/.cache/vorbis-wasm32 CACHE PATH
  "libogg and libvorbis built with emcc (scripts/build-vorbis.sh wasm32)")

# Copies of the sources with their Shift-JIS literals written out as bytes.
set(CP932_DIR ${CMAKE_BINARY_DIR}/cp932)
file(GLOB_RECURSE WEB_TREE RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
  game/*.cpp game/*.h texts/*.cpp texts/*.h canvas/*.cpp canvas/*.h canvas/*.inc
  profile/*.cpp profile/*.h replay/*.cpp replay/*.h tune/*.cpp tune/*.h web/*.cpp web/*.h)
list(APPEND WEB_TREE tests/frames/records.cpp tests/frames/records.h bench/frame_rate.cpp
  tests/replays/verify_corpus.cpp)
set(CP932_FILES)
foreach(file ${WEB_TREE})
  add_custom_command(OUTPUT ${CP932_DIR}/${file}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/cp932-literals.py ${CMAKE_SOURCE_DIR} ${CP932_DIR}
      ${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/${file} ${CMAKE_SOURCE_DIR}/web/cp932-literals.py VERBATIM)
  list(APPEND CP932_FILES ${CP932_DIR}/${file})
endforeach()
add_custom_target(cp932_sources DEPENDS ${CP932_FILES})
function(cp932 out)
  set(list)
  foreach(file ${ARGN})
    list(APPEND list ${CP932_DIR}/${file})
  endforeach()
  set(${out} ${list} PARENT_SCOPE)
endfunction()

target_include_directories(project_flags INTERFACE ${CP932_DIR})
# The painters' loops want WebAssembly's vector instructions and its bulk
# memory copies (every browser of the last years has them): without them a
# frame takes about twice as long.
set(WASM_FEATURES -msimd128 -mbulk-memory)
target_compile_options(project_flags INTERFACE ${WASM_FEATURES})


include(cmake/assets.cmake)
cp932(PORTABLE_SOURCES ${GAME_SOURCES} ${CANVAS_SOURCES} ${PROFILE_SOURCES} ${REPLAY_SOURCES}
  tune/decode.cpp)
add_library(portable STATIC ${PORTABLE_SOURCES} ${EMBEDDED_SOURCES})
target_link_libraries(portable PUBLIC project_flags)
target_include_directories(portable PUBLIC ${VORBIS_WASM_PREFIX}/include)
add_dependencies(portable cp932_sources)

# The module: fendra.js and fendra.wasm. Its memory is fixed (the tune's
# buffers are static), so nothing grows during play.
cp932(WEB_SOURCES ${SCREENS_SOURCES} ${DRIVE_SOURCES} texts/verdicts.cpp web/main.cpp web/music.cpp web/shell.cpp
  web/watch.cpp)
add_executable(fendra ${WEB_SOURCES})
target_link_libraries(fendra PRIVATE portable ${VORBIS_WASM_PREFIX}/lib/libvorbisfile.a
  ${VORBIS_WASM_PREFIX}/lib/libvorbis.a ${VORBIS_WASM_PREFIX}/lib/libogg.a)
set(WEB_LINK_OPTIONS ${WASM_FEATURES} -O3 -sENVIRONMENT=web -sFILESYSTEM=0 -sMALLOC=emmalloc -sINITIAL_MEMORY=33554432
  -sALLOW_MEMORY_GROWTH=0)
target_link_options(fendra PRIVATE ${WEB_LINK_OPTIONS} -sMODULARIZE=1 -sEXPORT_NAME=Fendra
  --js-library ${CMAKE_SOURCE_DIR}/web/library.js)
set_target_properties(fendra PROPERTIES SUFFIX .js LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library.js)

# The site: the page, its script and style, the module, the tune, the icon
# and the fonts' licences; the manifest, its icons and the service worker
# that make it an app that plays offline.
set(SITE ${CMAKE_BINARY_DIR}/site)
set(SITE_FILES)
# The page's scripts go out compressed and mangled by Debian's terser (its
# modules found through NODE_PATH, as emscripten's are): a first visit
# fetches the comments no more.
find_program(TERSER terser REQUIRED)
foreach(script page.js replays.js board.js)
  add_custom_command(OUTPUT ${SITE}/${script}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE}
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${TERSER}
      ${CMAKE_SOURCE_DIR}/web/${script} --compress --mangle --output ${SITE}/${script}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${script} VERBATIM)
  list(APPEND SITE_FILES ${SITE}/${script})
endforeach()
# start.js with the module's size written in, for its download's progress.
add_custom_command(OUTPUT ${SITE}/start.js
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${TERSER}
    ${CMAKE_SOURCE_DIR}/web/start.js --compress --mangle --output ${SITE}/start.terse.js
  COMMAND ${CMAKE_SOURCE_DIR}/web/stamp-module-size.sh ${SITE}/start.terse.js ${SITE}/fendra.wasm
    ${SITE}/start.js
  DEPENDS ${CMAKE_SOURCE_DIR}/web/start.js ${CMAKE_SOURCE_DIR}/web/stamp-module-size.sh
    ${SITE}/fendra.js VERBATIM)
list(APPEND SITE_FILES ${SITE}/start.js)
foreach(pair "web/index.html index.html" "web/page.css page.css"
    "res/pictures/app.ico favicon.ico" "res/music/wallo.ogg wallo.ogg"
    "web/manifest.webmanifest manifest.webmanifest" "web/icons/icon-192.png icon-192.png"
    "web/icons/icon-512.png icon-512.png")
  separate_arguments(parts UNIX_COMMAND "${pair}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  add_custom_command(OUTPUT ${SITE}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${from} ${SITE}/${to}
    DEPENDS ${CMAKE_SOURCE_DIR}/${from} VERBATIM)
  list(APPEND SITE_FILES ${SITE}/${to})
endforeach()
add_custom_command(OUTPUT ${SITE}/licences.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE}
  COMMAND ${CMAKE_SOURCE_DIR}/web/licences.sh ${CMAKE_SOURCE_DIR}/debian/copyright
    ${SITE}/licences.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/web/licences.sh ${CMAKE_SOURCE_DIR}/debian/copyright VERBATIM)
add_custom_command(OUTPUT ${SITE}/fendra.js ${SITE}/fendra.wasm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:fendra>
    $<TARGET_FILE_DIR:fendra>/fendra.wasm ${SITE}
  DEPENDS fendra VERBATIM)
# The service worker last, stamped with a digest of all the rest.
add_custom_command(OUTPUT ${SITE}/sw.js
  COMMAND ${CMAKE_SOURCE_DIR}/web/stamp-sw.sh ${CMAKE_SOURCE_DIR}/web/sw.js ${SITE} ${SITE}/sw.js
  DEPENDS ${CMAKE_SOURCE_DIR}/web/stamp-sw.sh ${CMAKE_SOURCE_DIR}/web/sw.js ${SITE_FILES}
    ${SITE}/licences.txt ${SITE}/fendra.js VERBATIM)
# Then the compressed copies beside the text and module files, which the
# servers send to a browser that takes them.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site-compressed.stamp
  COMMAND ${CMAKE_SOURCE_DIR}/web/compress-site.sh ${SITE}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site-compressed.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/web/compress-site.sh ${SITE}/sw.js VERBATIM)
add_custom_target(site ALL DEPENDS ${CMAKE_BINARY_DIR}/site-compressed.stamp)

# The replays' corpus verified by the module's own rules, under node.
cp932(VERIFY_CORPUS_SOURCES ${DRIVE_SOURCES} tests/replays/verify_corpus.cpp)
add_executable(verify_corpus ${VERIFY_CORPUS_SOURCES})
target_link_libraries(verify_corpus PRIVATE portable)
target_link_options(verify_corpus PRIVATE ${WASM_FEATURES} -O3 -sENVIRONMENT=node -sNODERAWFS=1
  -sSINGLE_FILE=1 -sINITIAL_MEMORY=33554432)
set_target_properties(verify_corpus PROPERTIES SUFFIX .js)

# make bench: the native painter's benchmark, as a module of its own.
cp932(FRAME_RATE_SOURCES bench/frame_rate.cpp tests/frames/records.cpp)
add_executable(frame_rate ${FRAME_RATE_SOURCES})
target_link_libraries(frame_rate PRIVATE portable)
target_link_options(frame_rate PRIVATE ${WEB_LINK_OPTIONS})
set_target_properties(frame_rate PROPERTIES SUFFIX .js)
