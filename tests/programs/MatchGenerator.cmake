# Runs the factory-table generator and compares its output with the committed table.
#   cmake -DPYTHON=... -DGENERATOR=... -DTABLE=... -DOUTPUT=... -P MatchGenerator.cmake
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed (${result})")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${TABLE}" "${OUTPUT}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
    execute_process(COMMAND diff -u "${TABLE}" "${OUTPUT}")
    message(FATAL_ERROR "${TABLE} is not what ${GENERATOR} writes. Edit the generator, not the table, "
                        "and write the table again with: python3 ${GENERATOR} > ${TABLE}")
endif()
