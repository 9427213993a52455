# fendra-board, the world table: an HTTP service (Boost.Beast on Asio,
# headers only, nlohmann-json) on SQLite or PostgreSQL (libpqxx), verifying
# replays with the same rules and replay code as the games.
# libpqxx is not multiarch: a cross build takes another architecture's from
# Debian's packages unpacked in FENDRA_PQXX_ROOT (scripts/deps.sh).
if(FENDRA_PQXX_ROOT)
  pkg_check_modules(BOARD_LIBS REQUIRED IMPORTED_TARGET sqlite3 libcrypto)
  find_library(PQXX NAMES libpqxx-6.4.so REQUIRED NO_DEFAULT_PATH
    PATHS ${FENDRA_PQXX_ROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
  find_library(PQ NAMES libpq.so.5 REQUIRED)
  add_library(pqxx INTERFACE)
  target_include_directories(pqxx SYSTEM INTERFACE ${FENDRA_PQXX_ROOT}/usr/include
    ${FENDRA_PQXX_ROOT}/usr/include/postgresql)
  target_link_libraries(pqxx INTERFACE ${PQXX} ${PQ})
else()
  pkg_check_modules(BOARD_LIBS REQUIRED IMPORTED_TARGET sqlite3 libpqxx libcrypto)
  add_library(pqxx INTERFACE)
endif()
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
# Boost's headers only: in a cross build this machine's, which Debian makes
# the same for every architecture.
find_package(Boost 1.74 QUIET)
if(NOT Boost_FOUND)
  find_path(BOOST_HEADERS boost/beast.hpp REQUIRED)
  add_library(Boost::headers INTERFACE IMPORTED)
  target_include_directories(Boost::headers INTERFACE ${BOOST_HEADERS})
endif()
add_library(board_core STATIC board/names.cpp board/schema.cpp board/store.cpp
  board/sqlite_db.cpp board/postgres_db.cpp board/verifier.cpp board/url.cpp board/routes.cpp board/proxy.cpp
  board/metrics.cpp board/notify.cpp
  board/codings.cpp board/header_lists.cpp board/site.cpp board/table_cache.cpp)
target_link_libraries(board_core PUBLIC drive PkgConfig::BOARD_LIBS pqxx
  nlohmann_json::nlohmann_json Threads::Threads)
add_executable(fendra-board board/main.cpp board/server.cpp)
target_link_libraries(fendra-board PRIVATE board_core Boost::headers)
if(CMAKE_CROSSCOMPILING)
  # The unpacked libpqxx is found where the package puts it, not here.
  set_target_properties(fendra-board PROPERTIES SKIP_BUILD_RPATH TRUE)
  return()
endif()

# The board over real HTTP on a real SQLite file, started as its own
# process by the test.
add_test(NAME Board.ServesTheTableOnSqlite
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/board/board-test.py $<TARGET_FILE:fendra-board>)
set_tests_properties(Board.ServesTheTableOnSqlite PROPERTIES LABELS board TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# The same on PostgreSQL (Debian's server, started by the test in a scratch
# folder), and two boards on one database.
add_test(NAME Board.ServesTheTableOnPostgresql
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/board/postgres-test.py $<TARGET_FILE:fendra-board>
    $<TARGET_FILE:fendra>)
set_tests_properties(Board.ServesTheTableOnPostgresql PROPERTIES LABELS board TIMEOUT 300
  RUN_SERIAL TRUE ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# fendra --submit, the Linux program's side, against a board on SQLite.
add_test(NAME Board.TheLinuxProgramSubmits
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/board/submit-test.py $<TARGET_FILE:fendra>
    $<TARGET_FILE:fendra-board>)
set_tests_properties(Board.TheLinuxProgramSubmits PROPERTIES LABELS board TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# The board against hostile clients over raw sockets, and on an operator's
# bad day (ports, options, databases, signals, the log).
add_test(NAME Board.WithstandsHostileClients
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/board/hostile-test.py $<TARGET_FILE:fendra-board>)
set_tests_properties(Board.WithstandsHostileClients PROPERTIES LABELS board TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
add_test(NAME Board.OperatorsBadDay
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/board/operations-test.py $<TARGET_FILE:fendra-board>)
set_tests_properties(Board.OperatorsBadDay PROPERTIES LABELS board TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# The board as an operator runs it: behind a trusted proxy, /healthz,
# /metrics, --backup, its settings file and what it tells systemd.
add_test(NAME Board.RunsAsAService
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/board/service-test.py $<TARGET_FILE:fendra-board>)
set_tests_properties(Board.RunsAsAService PROPERTIES LABELS board TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
