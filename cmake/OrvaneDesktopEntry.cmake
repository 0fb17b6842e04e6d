# Run by `cmake --install` for each program: writes its freedesktop entry, which starts the
# program in the bundle this install puts under <prefix>/Applications, and installs it under
# <prefix>/usr/share/applications. Set before: ORVANE_DESKTOP_NAME, ORVANE_DESKTOP_COMMENT and
# ORVANE_DESKTOP_FOLDER (where the entry is written first).

# The package's prefix is empty: the root of the machine it is installed on.
set(root "${CMAKE_INSTALL_PREFIX}")
if(root)
    get_filename_component(root "${root}" ABSOLUTE)
endif()
string(REGEX REPLACE "/+$" "" root "${root}")
set(program "${root}/Applications/${ORVANE_DESKTOP_NAME}.app/Contents/MacOS/${ORVANE_DESKTOP_NAME}")
# Exec quotes the path (a root may hold spaces); inside quotes \ " ` $ take a backslash, and the
# file's own escapes then double every backslash.
string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\\" "\\\\" try "${program}")

set(identifier "org.orvane.${ORVANE_DESKTOP_NAME}")
set(entry "${ORVANE_DESKTOP_FOLDER}/${identifier}.desktop")
file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=${ORVANE_DESKTOP_NAME}
Comment=${ORVANE_DESKTOP_COMMENT}
Exec=\"${quoted}\"
TryExec=${try}
Icon=${identifier}
Terminal=false
Categories=AudioVideo;Audio;
StartupNotify=true
StartupWMClass=${ORVANE_DESKTOP_NAME}
")
file(INSTALL DESTINATION "${root}/usr/share/applications" TYPE FILE FILES "${entry}")
