# One helper for every test executable: labels, per-label timeouts, and one main that sets the
# headless environment (offscreen Qt, dummy audio) and VEK_SOURCE_DIR / VEK_BINARY_DIR.
#   vek_add_test(NAME name LABEL unit|integration|gui SOURCES ... LIBS ...)
include(GoogleTest)

function(vek_add_test)
    cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
    if(NOT T_LABEL)
        set(T_LABEL unit)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vek_test_main)
    vek_warnings(${T_NAME})
    if(T_LABEL STREQUAL "unit")
        set(timeout 60)
    elseif(T_LABEL STREQUAL "integration")
        set(timeout 180)
    else()
        set(timeout 240)
    endif()
    gtest_discover_tests(${T_NAME}
        DISCOVERY_TIMEOUT 60
        PROPERTIES
            LABELS ${T_LABEL}
            TIMEOUT ${timeout})
endfunction()
