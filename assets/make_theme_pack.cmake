# Zips a theme pack. Run with cmake -P in the pack's staging folder:
#   CFG_TEMPLATE  theme.cfg with plain line ends; written with CR LF
#   ENTRIES       file listing the pictures to pack, one a line
#   ZIP           the archive to make
cmake_minimum_required(VERSION 3.22)

file(READ "${CFG_TEMPLATE}" cfg)
string(REPLACE "\r\n" "\n" cfg "${cfg}")
string(STRIP "${cfg}" cfg)
string(APPEND cfg "\n")
string(REPLACE "\n" "\r\n" cfg "${cfg}")
file(WRITE theme.cfg "${cfg}")

file(STRINGS "${ENTRIES}" entries)
get_filename_component(folder "${ZIP}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(REMOVE "${ZIP}.part")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}.part" --format=zip "--mtime=2026-01-01 00:00:00 UTC"
                        theme.cfg ${entries}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not zip ${ZIP}")
endif()
file(RENAME "${ZIP}.part" "${ZIP}")
