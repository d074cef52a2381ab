# How fast the tree builds, without changing what it builds: a compiler cache
# when one is installed, Qt headers precompiled per target, units compiled in
# batches on request, and how much debug information the objects carry.

option(VELONTRA_PCH "Precompile the Qt and test headers of each target" ON)
set(VELONTRA_DEBUG_INFO "" CACHE STRING
    "Debug information: empty keeps the build type's, 'lines' (enough for stack traces) or 'none'")
# A fresh build (CI) compiles far less when the units of a target are compiled a batch
# at a time: each batch parses the shared headers once. An incremental build would
# recompile a whole batch for one edited unit, so it stays off by default.
option(VELONTRA_UNITY "Compile the units of every target in batches (unity build)" OFF)
set(VELONTRA_UNITY_BATCH 8 CACHE STRING "Units per batch of a unity build")
if(VELONTRA_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VELONTRA_UNITY_BATCH})
    # GCC warns of a test fixture in an anonymous namespace only when its unit is
    # included, as a batch includes every unit; a unit compiled alone is not warned.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-subobject-linkage)
    endif()
endif()

if(NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
    find_program(VELONTRA_CCACHE ccache)
    if(VELONTRA_CCACHE)
        # Precompiled headers are only cached with these.
        set(launcher ${CMAKE_COMMAND} -E env
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            ${VELONTRA_CCACHE})
        set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
        set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    endif()
endif()

if(VELONTRA_DEBUG_INFO STREQUAL "lines")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options(-gline-tables-only)
    else()
        add_compile_options(-g1)
    endif()
elseif(VELONTRA_DEBUG_INFO STREQUAL "none")
    add_compile_options(-g0)
elseif(VELONTRA_DEBUG_INFO)
    message(FATAL_ERROR "VELONTRA_DEBUG_INFO must be empty, 'lines' or 'none'")
endif()

function(velontra_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        velontra_targets_below(${sub} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target exists. A header is worth precompiling for a target
# of a few units; a one-unit program would only pay for it.
function(velontra_precompile_headers)
    if(NOT VELONTRA_PCH)
        return()
    endif()
    velontra_targets_below(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        list(LENGTH sources units)
        if(units LESS 4)
            continue()
        endif()
        target_precompile_headers(${target} PRIVATE
            "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/PrecompiledHeaders.h>")
    endforeach()
endfunction()

set(VELONTRA_TEST_SHARDS 0 CACHE STRING
    "Run each test program in this many processes (GoogleTest sharding); 0 runs every test case in a process of its own")

# Starting a test program (Qt, fonts, the sanitizers' runtime) costs more than most
# of its cases: a full run takes each program in a few shards instead of once per case.
function(velontra_register_tests target)
    if(VELONTRA_TEST_SHARDS GREATER 0)
        math(EXPR last "${VELONTRA_TEST_SHARDS} - 1")
        foreach(shard RANGE ${last})
            add_test(NAME ${target}/${shard} COMMAND ${target})
            set_tests_properties(${target}/${shard} PROPERTIES
                ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${VELONTRA_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}"
                TIMEOUT 1800)
        endforeach()
    else()
        gtest_discover_tests(${target}
            DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
    endif()
endfunction()
