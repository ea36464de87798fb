# Maps a wine drive letter to a folder, or takes the mapping away: wine reads
# its drives from the prefix's dosdevices/<letter>: links.
# cmake -DLINK=<prefix>/dosdevices/y: [-DFOLDER=<folder>] -P DriveLetter.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED LINK)
  message(FATAL_ERROR "DriveLetter.cmake needs -DLINK=...")
endif()
file(REMOVE ${LINK})
if(DEFINED FOLDER)
  file(CREATE_LINK ${FOLDER} ${LINK} SYMBOLIC)
endif()
