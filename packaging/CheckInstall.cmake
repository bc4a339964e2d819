# Installs the build in BUILD_DIR into a fresh PREFIX and checks the layout:
# each program with exactly its data files in <prefix>/lib/<program>, an
# executable launcher in <prefix>/bin that hands on files named relative to
# the caller's folder, a desktop entry whose Path= is the program's folder and
# that opens the program's file type, that type known to the installed MIME
# database, AppStream metainfo that appstreamcli accepts, and its icon in the
# hicolor theme; the batch renderer on the PATH; a manual page of each command.
# Usage: cmake -DBUILD_DIR=... -DPREFIX=... -DSOURCE_DIR=... -P CheckInstall.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(result)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(errors "")
macro(fail text)
  string(APPEND errors "  ${text}\n")
endmacro()

set(vortexa_TYPE application/x-vortexa-parameters)
set(vortexa_EXTENSION vtx)
set(linoria_TYPE application/x-linoria-project)
set(linoria_EXTENSION lnr)

find_program(APPSTREAMCLI appstreamcli)
if(NOT APPSTREAMCLI)
  fail("appstreamcli (Debian package appstream) is missing: metainfo cannot be validated")
endif()
if(NOT EXISTS "${PREFIX}/share/mime/mime.cache")
  fail("the MIME database in ${PREFIX}/share/mime was not built (shared-mime-info missing?)")
endif()

foreach(program vortexa linoria)
  set(folder "${PREFIX}/lib/${program}")
  set(type ${${program}_TYPE})

  # The folder holds the program and every shipped data file, nothing else.
  file(GLOB shipped RELATIVE "${SOURCE_DIR}/${program}/data" "${SOURCE_DIR}/${program}/data/*")
  list(FILTER shipped EXCLUDE REGEX "^\\.")
  file(GLOB installed RELATIVE "${folder}" "${folder}/*")
  set(expected ${shipped} ${program})
  list(SORT expected)
  list(SORT installed)
  if(NOT installed STREQUAL expected)
    fail("${folder} holds '${installed}', expected '${expected}'")
  endif()

  foreach(executable "${folder}/${program}" "${PREFIX}/bin/${program}")
    execute_process(COMMAND test -x "${executable}" RESULT_VARIABLE notExecutable)
    if(notExecutable)
      fail("${executable} is missing or not executable")
    endif()
  endforeach()

  set(entry "${PREFIX}/share/applications/${program}.desktop")
  if(NOT EXISTS "${entry}")
    fail("${entry} is missing")
  else()
    file(STRINGS "${entry}" lines)
    foreach(line "Path=${folder}" "Exec=${PREFIX}/bin/${program} %f" "Icon=${program}")
      if(NOT line IN_LIST lines)
        fail("${entry} lacks the line ${line}")
      endif()
    endforeach()
    # The program's own type among the types it opens.
    file(READ "${entry}" text)
    if(NOT text MATCHES "\nMimeType=([^\n]*;)?${type};")
      fail("${entry} does not open ${type}")
    endif()
  endif()

  # The file type, as the MIME database built from the installed package
  # knows it.
  if(NOT EXISTS "${PREFIX}/share/mime/packages/${program}.xml")
    fail("${PREFIX}/share/mime/packages/${program}.xml is missing")
  endif()
  if(NOT EXISTS "${PREFIX}/share/mime/${type}.xml")
    fail("the MIME database lacks ${type}")
  elseif(EXISTS "${PREFIX}/share/mime/globs2")
    file(STRINGS "${PREFIX}/share/mime/globs2" globs REGEX ":${type}:")
    if(NOT globs MATCHES ":\\*\\.${${program}_EXTENSION}$")
      fail("the MIME database does not give *.${${program}_EXTENSION} to ${type} (${globs})")
    endif()
  endif()

  file(GLOB metainfo "${PREFIX}/share/metainfo/*${program}.metainfo.xml")
  if(NOT metainfo)
    fail("no metainfo of ${program} in ${PREFIX}/share/metainfo")
  elseif(APPSTREAMCLI)
    execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${metainfo}"
                    RESULT_VARIABLE invalid OUTPUT_VARIABLE report ERROR_VARIABLE report)
    if(invalid)
      fail("appstreamcli refuses ${metainfo}:\n${report}")
    endif()
  endif()

  # A 32 x 32 PNG: the signature, then the width and height of the header.
  set(icon "${PREFIX}/share/icons/hicolor/32x32/apps/${program}.png")
  if(NOT EXISTS "${icon}")
    fail("${icon} is missing")
  else()
    file(READ "${icon}" header LIMIT 24 HEX)
    if(NOT header MATCHES "^89504e470d0a1a0a.*0000002000000020$")
      fail("${icon} is not a 32 x 32 PNG (${header})")
    endif()
  endif()
endforeach()

execute_process(COMMAND test -x "${PREFIX}/bin/vortexa-render" RESULT_VARIABLE notExecutable)
if(notExecutable)
  fail("${PREFIX}/bin/vortexa-render is missing or not executable")
endif()
foreach(command vortexa linoria vortexa-render)
  set(manual "${PREFIX}/share/man/man1/${command}.1")
  string(TOUPPER "${command}" title)
  if(NOT EXISTS "${manual}")
    fail("${manual} is missing")
  else()
    file(STRINGS "${manual}" header LIMIT_COUNT 1 REGEX "^\\.TH ")
    if(NOT header MATCHES "^\\.TH ${title} 1 ")
      fail("${manual} is not the manual page of ${command} in section 1 (${header})")
    endif()
  endif()
endforeach()

# The metainfo agrees with the desktop entries and icons installed beside it.
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${PREFIX}"
                  RESULT_VARIABLE invalid OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(invalid)
    fail("appstreamcli refuses the installed tree:\n${report}")
  endif()
endif()

# The launchers start the program in its folder: a relative file name must
# reach it made absolute against the caller's folder. A stand-in program
# reports where it runs and what it was given.
foreach(program vortexa linoria)
  set(folder "${PREFIX}/lib/${program}")
  file(WRITE "${folder}/${program}" "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\"\n")
  file(CHMOD "${folder}/${program}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND "${PREFIX}/bin/${program}" "views/a b.${${program}_EXTENSION}" /tmp/c
                          --help
                  WORKING_DIRECTORY "${PREFIX}" OUTPUT_VARIABLE given RESULT_VARIABLE result)
  file(REAL_PATH "${folder}" realFolder)
  file(REAL_PATH "${PREFIX}" realPrefix)
  set(expected "${realFolder}\n${realPrefix}/views/a b.${${program}_EXTENSION}\n/tmp/c\n--help\n")
  if(result OR NOT given STREQUAL expected)
    fail("${PREFIX}/bin/${program} passed '${given}' (status ${result}), expected '${expected}'")
  endif()
endforeach()

if(errors)
  message(FATAL_ERROR "Installed layout in ${PREFIX}:\n${errors}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
