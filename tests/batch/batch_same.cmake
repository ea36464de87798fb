# Converts one batch of batches/ and checks the output's SHA-256 against
# batches/expected.sha256, so that the native build and the Windows build
# under wine are held to the same bytes.
# Called as: cmake -DPROGRAM=... [-DSUBCOMMAND=convert] [-DEMULATOR=...]
#   [-DMODULE=...] -DKIND=jd -DFORMAT=json -DBATCHES=... -DSCRATCH=... -P batch_same.cmake
set(input ${BATCHES}/${KIND}.txt)
set(output ${SCRATCH}/${KIND}.${FORMAT})
set(moduleArguments "")
if(MODULE)
  set(moduleArguments --module ${MODULE})
endif()
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${SUBCOMMAND} ${moduleArguments} --from ${KIND} --format ${FORMAT}
                        --keep-going=row
                INPUT_FILE ${input} OUTPUT_FILE ${output} ERROR_VARIABLE errors RESULT_VARIABLE status)
# Every batch holds bad values, so 1 is the only right status.
if(NOT status STREQUAL "1")
  message(FATAL_ERROR "want exit status 1, got ${status}:\n${errors}")
endif()
if(NOT errors MATCHES "^line [0-9]+: ")
  message(FATAL_ERROR "want the bad lines' messages on stderr, got:\n${errors}")
endif()
file(SHA256 ${output} got)
file(STRINGS ${BATCHES}/expected.sha256 sums REGEX " ${KIND}\\.${FORMAT}$")
string(REGEX REPLACE " .*" "" want "${sums}")
if(NOT got STREQUAL want)
  file(READ ${output} head LIMIT 600)
  message(FATAL_ERROR "${KIND}.${FORMAT}: want SHA-256 ${want}, got ${got}\n"
                      "(the output is in ${output}; after a deliberate change of the converter's output, "
                      "put \"${got}  ${KIND}.${FORMAT}\" into expected.sha256)\n${head}")
endif()
