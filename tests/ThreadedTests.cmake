# The tests of the code that runs on more than one thread (the web requests, the main-thread
# queue and what reads their answers, the cloud save's store and flow), as a program of their
# own for the ThreadSanitizer build.
find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB threaded_test_srcs CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/platform/net/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/services/ServerDocumentTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/services/ServerTimeTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/services/cloud/HttpCloudStoreTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/services/cloud/CloudSaveFlowTest.cpp)
add_executable(trackline_threaded_tests ${threaded_test_srcs})
target_include_directories(trackline_threaded_tests PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(trackline_threaded_tests PRIVATE trackline_game_base GTest::gtest_main PkgConfig::HTTPLIB trackline_warnings)
target_compile_definitions(trackline_threaded_tests PRIVATE TRACKLINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(trackline_threaded_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
