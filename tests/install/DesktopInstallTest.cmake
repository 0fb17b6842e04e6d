# `cmake --install` of the desktop's part into a root of the test's own (a space in its name, as
# a user's folder may have): each program gets an entry that starts it from the bundle the same
# install puts in <root>/Applications, and an icon of the entry's name. desktop-file-validate
# checks the entries when it is installed.
#   cmake -DBUILD=<build folder> -DROOT=<scratch root> -P DesktopInstallTest.cmake

file(REMOVE_RECURSE "${ROOT}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${ROOT}" --component desktop
    RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "cmake --install failed: ${failed}")
endif()
find_program(VALIDATE desktop-file-validate)

foreach(name IN ITEMS LogicOrvane AbletonOrvane OrvaneHub)
    set(entry "${ROOT}/usr/share/applications/org.orvane.${name}.desktop")
    set(icon "${ROOT}/usr/share/icons/hicolor/512x512/apps/org.orvane.${name}.png")
    foreach(file IN ITEMS "${entry}" "${icon}")
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "missing: ${file}")
        endif()
    endforeach()
    file(READ "${entry}" text)
    set(program "Applications/${name}.app/Contents/MacOS/${name}")
    foreach(line IN ITEMS "Exec=\"${ROOT}/${program}\"" "TryExec=${ROOT}/${program}" "Icon=org.orvane.${name}"
                          "Name=${name}" "Type=Application")
        string(FIND "${text}" "\n${line}\n" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${entry} lacks the line ${line}:\n${text}")
        endif()
    endforeach()
    # What the entry starts is where the bundles' install puts the program.
    if(NOT EXISTS "${BUILD}/${program}")
        message(FATAL_ERROR "no program at ${BUILD}/${program}")
    endif()
    if(VALIDATE)
        execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE invalid OUTPUT_VARIABLE said ERROR_VARIABLE said)
        if(invalid OR said)
            message(FATAL_ERROR "desktop-file-validate ${entry}:\n${said}")
        endif()
    endif()
endforeach()
