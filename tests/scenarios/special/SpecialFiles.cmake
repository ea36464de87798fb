# Lays out module folders whose yearly.plt is something other than a small
# regular file, at test time (a FIFO or a device cannot be copied):
#   fifo    a FIFO that no one writes
#   zero    a symbolic link to /dev/zero
#   device  a character device node (mknod, where allowed; else a link to /dev/full)
#   sparse  a 4 GiB sparse file: one record at its start, one at its end
# cmake -DFOLDER=<dir> -DKINDS=<kind;...> -DFILES=<module and data files> -P SpecialFiles.cmake
cmake_minimum_required(VERSION 3.25)
foreach(kind IN LISTS KINDS)
  set(folder ${FOLDER}/${kind})
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  file(COPY ${FILES} DESTINATION ${folder})
  set(table ${folder}/yearly.plt)
  file(REMOVE ${table})
  if(kind STREQUAL "fifo")
    execute_process(COMMAND mkfifo ${table} RESULT_VARIABLE status)
  elseif(kind STREQUAL "zero")
    file(CREATE_LINK /dev/zero ${table} SYMBOLIC RESULT status)
  elseif(kind STREQUAL "device")
    execute_process(COMMAND mknod ${table} c 1 7 RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
      file(CREATE_LINK /dev/full ${table} SYMBOLIC RESULT status)
    endif()
  elseif(kind STREQUAL "sparse")
    # The second record lies far behind the cap on what is read.
    file(WRITE ${table} "2000 120.7\r\n")
    execute_process(COMMAND truncate -s 4294967000 ${table} RESULT_VARIABLE status)
    file(APPEND ${table} "\r\n2001 55\r\n")
  else()
    message(FATAL_ERROR "unknown kind of yearly.plt: ${kind}")
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not make the ${kind} yearly.plt in ${folder}: ${status}")
  endif()
endforeach()
