# Every module is one folder of sources; its files are found by globbing so that
# adding a type means adding its two files and nothing else.

# _orvane_sources(<out> <only-regex> <exclude-regex> <dir>...): the .cpp and .h files below the folders.
function(_orvane_sources out only exclude)
    set(sources "")
    foreach(dir IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE OUTPUT_VARIABLE folder)
        string(REGEX REPLACE "/+$" "" folder "${folder}")
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
        list(APPEND sources ${found})
    endforeach()
    if(only)
        list(FILTER sources INCLUDE REGEX "${only}")
    endif()
    if(exclude)
        list(FILTER sources EXCLUDE REGEX "${exclude}")
    endif()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(_orvane_has_cpp out)
    set(compiled ${ARGN})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# orvane_add_library(<target> DIRS <dir>... [ONLY <regex>] [EXCLUDE <regex>] [LINK <lib>...])
function(orvane_add_library target)
    cmake_parse_arguments(ARG "" "ONLY;EXCLUDE" "DIRS;LINK" ${ARGN})
    _orvane_sources(sources "${ARG_ONLY}" "${ARG_EXCLUDE}" ${ARG_DIRS})
    _orvane_has_cpp(compiled ${sources})
    if(compiled)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ARG_LINK})
    else()
        # A module whose first types are still to come.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_LINK})
    endif()
endfunction()

# orvane_add_tests(<target> DIR <dir> [ONLY <regex>] [EXCLUDE <regex>] [LINK <lib>...] [GUI]
#                  [RESOURCE_LOCK <name>...])
# One GoogleTest executable per module, its cases discovered by CTest.
function(orvane_add_tests target)
    cmake_parse_arguments(ARG "GUI" "DIR;ONLY;EXCLUDE" "LINK;RESOURCE_LOCK" ${ARGN})
    _orvane_sources(sources "${ARG_ONLY}" "${ARG_EXCLUDE}" ${ARG_DIR})
    _orvane_has_cpp(compiled ${sources})
    if(NOT compiled)
        return()
    endif()
    add_executable(${target} ${sources})
    if(ARG_GUI)
        target_link_libraries(${target} PRIVATE orvane_test_main_gui)
    else()
        target_link_libraries(${target} PRIVATE orvane_test_main)
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock)
    # Discovered tests take their properties as one flat list, so ENVIRONMENT holds one variable
    # here; the sanitizers' options come from the test command (scripts/test.sh).
    set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
    if(ARG_RESOURCE_LOCK)
        # Tests that start processes other tests would see as theirs never run side by side.
        # Several names in one value of the flat list: each list it passes through on its way to
        # the discovered tests takes one level of escapes off their semicolons.
        list(JOIN ARG_RESOURCE_LOCK "\\\\\\\\\\\\\\\\;" locks)
        list(APPEND properties RESOURCE_LOCK "${locks}")
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ${properties})
endfunction()
