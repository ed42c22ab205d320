# The server name entry: its rules headless, the edit and the browser on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Network)
torvane_add_test(tst_servername SOURCES tst_servername.cpp LIBS torvane_servername)
torvane_add_test(tst_servernameentry SOURCES tst_servernameentry.cpp fakediscovery.h
    resultwindowfixture.h fakerunner.h LIBS torvane_resultwindows Qt6::Network)
torvane_add_test(tst_servernamescreenshots SOURCES tst_servernamescreenshots.cpp fakediscovery.h fakerunner.h
    resultwindowfixture.h LIBS torvane_resultwindows Qt6::Network X11)
target_compile_definitions(tst_servernamescreenshots PRIVATE
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# Discovery and announcement with a real Avahi daemon in a network namespace (needs root).
add_executable(tst_avahinetns tst_avahinetns.cpp resultwindowfixture.h)
target_link_libraries(tst_avahinetns PRIVATE Qt6::Test Qt6::Network torvane_resultwindows torvane_warnings)
target_include_directories(tst_avahinetns PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME avahi_netns
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/avahi-netns.sh $<TARGET_FILE:tst_avahinetns>)
set_tests_properties(avahi_netns PROPERTIES
    TIMEOUT 180 ENVIRONMENT "${TORVANE_TEST_ENV};QT_QPA_PLATFORM=offscreen")
torvane_label_test(avahi_netns ROOT E2E)
