# Everything comes from the distribution's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(fmt REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenAL CONFIG QUIET)
if(NOT OpenAL_FOUND)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
endif()
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# The desktop's notifications for the reminders (platform/sdk/DesktopNotifier only).
pkg_check_modules(LIBNOTIFY REQUIRED IMPORTED_TARGET libnotify)
# The local services server of tools/ and the tests; the game itself never links it.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(trackline_thirdparty INTERFACE)
target_include_directories(trackline_thirdparty SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(trackline_thirdparty INTERFACE
  SQLite::SQLite3 nlohmann_json::nlohmann_json CLI11::CLI11 fmt::fmt glm::glm CURL::libcurl
  PkgConfig::SDL2 PkgConfig::EPOXY Threads::Threads)
if(OpenAL_FOUND)
  target_link_libraries(trackline_thirdparty INTERFACE OpenAL::OpenAL)
else()
  target_link_libraries(trackline_thirdparty INTERFACE PkgConfig::OPENAL)
endif()
target_compile_definitions(trackline_thirdparty INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
