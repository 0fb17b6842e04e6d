# Application bundles laid out as on macOS, in <build>/Applications:
#   Name.app/Contents/Info.plist, Contents/MacOS/Name, Contents/Resources/Name.png and, for the
#   editions, Contents/Resources/Aide/ with both guides rendered from help/.
# `cmake --install <build> --prefix <system root>` copies them into <system root>/Applications,
# and gives the desktop an entry and an icon for each (component "desktop", under
# <system root>/usr/share: org.orvane.<Name>.desktop and the hicolor icon of that name).

set(ORVANE_BUILD_NUMBER "1" CACHE STRING "The build number written into the bundles' Info.plist")
set(ORVANE_APPLICATIONS_DIR "${CMAKE_BINARY_DIR}/Applications")
set(ORVANE_GUIDES "Guide d'utilisation" "Guide d'installation")
# The build-time renderer is a Qt program: it gets a runtime folder of its own (private, as Qt
# requires), whatever the environment of the build.
set(ORVANE_TOOL_RUNTIME_DIR "${CMAKE_BINARY_DIR}/tool-runtime")
file(MAKE_DIRECTORY "${ORVANE_TOOL_RUNTIME_DIR}")
file(CHMOD "${ORVANE_TOOL_RUNTIME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ORVANE_RENDER_GUIDE "${CMAKE_COMMAND}" -E env "XDG_RUNTIME_DIR=${ORVANE_TOOL_RUNTIME_DIR}"
    "$<TARGET_FILE:orvane_render_guide>")

# orvane_add_app_bundle(<name> SOURCES <file>... LINK <lib>... ICON_LETTER <letter>
#                       DESKTOP_COMMENT <French line> [GUIDES]
#                       [RESOURCES <source folder> <folder under Contents/Resources>]...
#                       [HELPERS <executable target>...])
# HELPERS are copied beside the program in Contents/MacOS, where it starts them. DESKTOP_COMMENT
# is what the desktop's menu says of the program.
function(orvane_add_app_bundle name)
    cmake_parse_arguments(ARG "GUIDES" "ICON_LETTER;DESKTOP_COMMENT" "SOURCES;LINK;RESOURCES;HELPERS" ${ARGN})
    set(contents "${ORVANE_APPLICATIONS_DIR}/${name}.app/Contents")

    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${contents}/MacOS")

    set(BUNDLE_NAME ${name})
    configure_file("${PROJECT_SOURCE_DIR}/cmake/Info.plist.in" "${contents}/Info.plist" @ONLY)

    set(resources "${contents}/Resources/${name}.png")
    add_custom_command(OUTPUT "${resources}"
        COMMAND ${ORVANE_RENDER_GUIDE} icon "${contents}/Resources/${name}.png" "${ARG_ICON_LETTER}"
        DEPENDS orvane_render_guide
        COMMENT "Drawing the icon of ${name}" VERBATIM)
    if(ARG_GUIDES)
        foreach(guide IN LISTS ORVANE_GUIDES)
            set(source "${PROJECT_SOURCE_DIR}/help/${guide}.md")
            set(pdf "${contents}/Resources/Aide/${guide}.pdf")
            # A guide missing from help/ stops the build here.
            add_custom_command(OUTPUT "${pdf}"
                COMMAND "${CMAKE_COMMAND}" -E make_directory "${contents}/Resources/Aide"
                COMMAND ${ORVANE_RENDER_GUIDE} pdf "${source}" "${pdf}" "${name}"
                DEPENDS "${source}" orvane_render_guide
                COMMENT "Rendering ${guide} of ${name}" VERBATIM)
            list(APPEND resources "${pdf}")
        endforeach()
    endif()
    # Each folder's files, copied as they are into the bundle's own folder.
    while(ARG_RESOURCES)
        list(POP_FRONT ARG_RESOURCES folder destination)
        file(GLOB files LIST_DIRECTORIES false CONFIGURE_DEPENDS "${folder}/*")
        foreach(file IN LISTS files)
            get_filename_component(file_name "${file}" NAME)
            set(copy "${contents}/Resources/${destination}/${file_name}")
            add_custom_command(OUTPUT "${copy}"
                COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${copy}"
                DEPENDS "${file}" VERBATIM)
            list(APPEND resources "${copy}")
        endforeach()
    endwhile()
    foreach(helper IN LISTS ARG_HELPERS)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:${helper}>" "${contents}/MacOS/"
            COMMENT "Placing ${helper} in ${name}.app" VERBATIM)
        add_dependencies(${name} ${helper})
    endforeach()
    add_custom_target(${name}_resources ALL DEPENDS ${resources})
    add_dependencies(${name} ${name}_resources)

    install(DIRECTORY "${ORVANE_APPLICATIONS_DIR}/${name}.app" DESTINATION Applications USE_SOURCE_PERMISSIONS)
    # The entry names the program where this install puts it, which only the install knows.
    install(CODE "set(ORVANE_DESKTOP_NAME [==[${name}]==])
        set(ORVANE_DESKTOP_COMMENT [==[${ARG_DESKTOP_COMMENT}]==])
        set(ORVANE_DESKTOP_FOLDER [==[${CMAKE_BINARY_DIR}/desktop]==])
        include([==[${PROJECT_SOURCE_DIR}/cmake/OrvaneDesktopEntry.cmake]==])"
        COMPONENT desktop)
    install(FILES "${contents}/Resources/${name}.png" DESTINATION usr/share/icons/hicolor/512x512/apps
        RENAME "org.orvane.${name}.png" COMPONENT desktop)
endfunction()
