# Installs the build in BUILD_DIR into a fresh PREFIX and checks the layout:
# each program with exactly its data files in <prefix>/lib/<program>, an
# executable launcher in <prefix>/bin, a desktop entry whose Path= is the
# program's folder, and its icon in the hicolor theme; the batch renderer on
# the PATH with its manual page.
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

foreach(program vortexa linoria)
  set(folder "${PREFIX}/lib/${program}")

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
    foreach(line "Path=${folder}" "Exec=${PREFIX}/bin/${program}" "Icon=${program}")
      if(NOT line IN_LIST lines)
        fail("${entry} lacks the line ${line}")
      endif()
    endforeach()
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
set(manual "${PREFIX}/share/man/man1/vortexa-render.1")
if(NOT EXISTS "${manual}")
  fail("${manual} is missing")
else()
  file(STRINGS "${manual}" title LIMIT_COUNT 1 REGEX "^\\.TH ")
  if(NOT title MATCHES "^\\.TH VORTEXA-RENDER 1 ")
    fail("${manual} is not the manual page of vortexa-render in section 1 (${title})")
  endif()
endif()

if(errors)
  message(FATAL_ERROR "Installed layout in ${PREFIX}:\n${errors}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
