# Sources of a folder and its subfolders are gathered by pattern so that units can be
# added without touching the folder's build file.
function(velontra_sources out)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# A folder and every subfolder of it that holds headers: the include folders of a
# target, so that headers are included by their bare file name.
function(velontra_header_folders out)
    set(result)
    foreach(dir IN LISTS ARGN)
        list(APPEND result ${dir})
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
        foreach(header IN LISTS headers)
            get_filename_component(folder ${header} DIRECTORY)
            list(APPEND result ${folder})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES result)
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# One test program per tests/ folder: every test_*.cpp in it, GoogleTest main.
# Widget tests run offscreen.
function(velontra_test_folder name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT test_sources)
        return()
    endif()
    add_executable(tests_${name} ${test_sources})
    set_target_properties(tests_${name} PROPERTIES
        AUTOMOC ON
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(tests_${name} PRIVATE
        VELONTRA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
        VELONTRA_PROGRAM_DIR="${VELONTRA_PROGRAM_DIR}")
    target_link_libraries(tests_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
    if(NOT TARGET velontra_test_main)
        message(FATAL_ERROR "velontra_test_main missing")
    endif()
    target_link_libraries(tests_${name} PRIVATE velontra_test_main)
    velontra_register_tests(tests_${name})
endfunction()
