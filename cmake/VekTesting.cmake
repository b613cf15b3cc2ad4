# One helper for every test executable: labels, per-label timeouts, and one main that sets the
# headless environment (offscreen Qt, dummy audio) and VEK_SOURCE_DIR / VEK_BINARY_DIR.
#   vek_add_test(NAME name LABEL unit|integration|gui|long SOURCES ... LIBS ... [STRIP_PORTS])
# Tests labelled long (minutes each) run in scripts/ci.sh only, not in the daily scripts/test.sh.
# Tests bind ports the system hands out as free (tests/support/FreePorts.h). A program whose
# tests must bind the strips' own ports (65536 - 2n, 65537 - 2n), as the programs do, says
# STRIP_PORTS: CTest then runs none of their tests side by side (a test added otherwise takes
# the same lock with the property RESOURCE_LOCK vek_strip_ports).
include(GoogleTest)

function(vek_add_test)
    cmake_parse_arguments(T "STRIP_PORTS" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
    if(NOT T_LABEL)
        set(T_LABEL unit)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vek_test_main)
    vek_warnings(${T_NAME})
    target_compile_options(${T_NAME} PRIVATE ${VEK_TEST_COMPILE_OPTIONS})
    # Its precompiled headers are shared once every test program is known (VekBuildSpeed).
    set_property(GLOBAL APPEND PROPERTY VEK_TEST_TARGETS ${T_NAME})
    if(T_LABEL STREQUAL "unit")
        set(timeout 60)
    elseif(T_LABEL STREQUAL "integration")
        set(timeout 180)
    else()
        set(timeout 240)
    endif()
    set(lock)
    if(T_STRIP_PORTS)
        set(lock RESOURCE_LOCK vek_strip_ports)
    endif()
    gtest_discover_tests(${T_NAME}
        DISCOVERY_TIMEOUT 60
        PROPERTIES
            LABELS ${T_LABEL}
            TIMEOUT ${timeout}
            ${lock})
endfunction()
