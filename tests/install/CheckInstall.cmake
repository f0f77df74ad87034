# Installs the build into a scratch prefix and checks what a desktop needs.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}/usr"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed: ${rc}")
endif()

set(expected
    usr/bin/html-quendle
    usr/share/html-quendle/qd!help.hlp
    usr/share/applications/org.quendle.htmlquendle.desktop
    usr/share/metainfo/org.quendle.htmlquendle.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/org.quendle.htmlquendle.svg
    usr/share/man/man1/html-quendle.1)
foreach(f IN LISTS expected)
    if(NOT EXISTS "${WORK_DIR}/${f}")
        message(FATAL_ERROR "missing from the install tree: ${f}")
    endif()
endforeach()

execute_process(COMMAND desktop-file-validate "${WORK_DIR}/usr/share/applications/org.quendle.htmlquendle.desktop"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
execute_process(COMMAND appstreamcli validate --no-net --pedantic "${WORK_DIR}/usr/share/metainfo/org.quendle.htmlquendle.metainfo.xml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli: ${out}")
endif()

# The manual page reads without warnings and names every option.
execute_process(COMMAND man --warnings -l "${WORK_DIR}/usr/share/man/man1/html-quendle.1"
                RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man --warnings: ${rc} ${warnings}")
endif()
foreach(option --help --version --line --column --new-instance)
    if(NOT page MATCHES "${option}")
        message(FATAL_ERROR "the manual page does not name ${option}")
    endif()
endforeach()

# A file manager passes the files it opens.
file(READ "${WORK_DIR}/usr/share/applications/org.quendle.htmlquendle.desktop" desktop)
if(NOT desktop MATCHES "Exec=html-quendle %F")
    message(FATAL_ERROR "the desktop entry does not pass files to the editor")
endif()
message(STATUS "install tree complete and valid")
