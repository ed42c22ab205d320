# The program without windows: options, output formats, the headless server and client.
torvane_add_test(tst_headlessoptions SOURCES tst_headlessoptions.cpp LIBS torvane_headless)
torvane_add_test(tst_headlessoutput SOURCES tst_headlessoutput.cpp LIBS torvane_headless)

# cmake --install into a fresh prefix places the program, its desktop entry and its icon.
add_test(NAME install COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install-check.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install PROPERTIES TIMEOUT 60)
torvane_label_test(install E2E)

# The real program without a display, end to end with the real tool on loopback.
find_package(Qt6 REQUIRED COMPONENTS Network)
torvane_add_test(tst_headless SOURCES tst_headless.cpp headlessprocess.h
    LIBS torvane_session Qt6::Network E2E TIMEOUT 300)
target_compile_definitions(tst_headless PRIVATE TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_headless torvane)

# A window at one end, the headless program at the other.
torvane_add_test(tst_headlesswindows SOURCES tst_headlesswindows.cpp headlessprocess.h
    resultwindowfixture.h LIBS torvane_resultwindows Qt6::Network E2E TIMEOUT 300)
target_compile_definitions(tst_headlesswindows PRIVATE TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_headlesswindows torvane)

# The headless server announced and found by --browse, beside a real Avahi daemon in a network
# namespace (needs root).
add_executable(tst_headlessavahi tst_headlessavahi.cpp headlessprocess.h)
target_link_libraries(tst_headlessavahi PRIVATE Qt6::Test Qt6::Network torvane_discovery
    torvane_session torvane_warnings)
target_include_directories(tst_headlessavahi PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(tst_headlessavahi PRIVATE TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_headlessavahi torvane)
add_test(NAME headless_avahi_netns
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/avahi-netns.sh $<TARGET_FILE:tst_headlessavahi>)
set_tests_properties(headless_avahi_netns PROPERTIES TIMEOUT 180 ENVIRONMENT "${TORVANE_TEST_ENV}")
torvane_label_test(headless_avahi_netns ROOT E2E)

# The headless program attacked from outside: hostile names and servers, an unsafe temp folder
# at the first start, eight copies on one temp folder, SIGTERM during the orderly end.
torvane_add_test(tst_headlessrobust SOURCES tst_headlessrobust.cpp headlessprocess.h
    LIBS Qt6::Network E2E TIMEOUT 600)
target_compile_definitions(tst_headlessrobust PRIVATE TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_headlessrobust torvane)

# The headless modes as a link monitor: keep-going, restarts, junk, pacing, reverse, pipes.
# The long runs take TORVANE_MONITOR_SECONDS (30 by default, 300 for the full acceptance).
torvane_add_test(tst_headlessmonitor SOURCES tst_headlessmonitor.cpp headlessprocess.h
    LIBS torvane_session Qt6::Network E2E TIMEOUT 600)
target_compile_definitions(tst_headlessmonitor PRIVATE TORVANE_BINARY="$<TARGET_FILE:torvane>"
    TORVANE_NET_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/netfixtures")
add_dependencies(tst_headlessmonitor torvane)

# Between network namespaces of the test's own (needs root): a scoped link-local address, and
# a server where sockets are IPv6-only.
torvane_add_test(tst_headlessnetns SOURCES tst_headlessnetns.cpp headlessprocess.h
    LIBS torvane_session Qt6::Network ROOT E2E TIMEOUT 180)
target_compile_definitions(tst_headlessnetns PRIVATE TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_headlessnetns torvane)
