# 64-bit Windows: the same sources, run under Wine where 32-bit code cannot be.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
