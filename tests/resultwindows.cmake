# The two result windows with fake runners, and end to end with the real tool on loopback.
find_package(Qt6 REQUIRED COMPONENTS Network)
torvane_add_test(tst_resultwindows SOURCES tst_resultwindows.cpp resultwindowfixture.h fakerunner.h
    LIBS torvane_resultwindows torvane_chooser Qt6::Network E2E TIMEOUT 300)
torvane_add_test(tst_resultscreenshots SOURCES tst_resultscreenshots.cpp resultwindowfixture.h
    LIBS torvane_resultwindows Qt6::Network X11 E2E)
target_compile_definitions(tst_resultscreenshots PRIVATE
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# Compact layout, transparency, list export and the look of the windows (issue 8).
torvane_add_test(tst_windowlook SOURCES tst_windowlook.cpp screenshot.h resultwindowfixture.h fakerunner.h
    LIBS torvane_resultwindows torvane_chooser Qt6::Network X11)
target_compile_definitions(tst_windowlook PRIVATE
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/issue8")
torvane_add_test(tst_compactmode SOURCES tst_compactmode.cpp screenshot.h resultwindowfixture.h
    LIBS torvane_resultwindows Qt6::Network X11 E2E TIMEOUT 300)
target_compile_definitions(tst_compactmode PRIVATE
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/issue8")
# Hover hints after a layout switch under a real window manager as well.
add_test(NAME tst_compactmode_openbox
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/with-openbox.sh $<TARGET_FILE:tst_compactmode>
        hoverHintsInBothLayouts)
set_tests_properties(tst_compactmode_openbox PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
    ENVIRONMENT "${TORVANE_TEST_ENV};QT_QPA_PLATFORM=xcb")
torvane_label_test(tst_compactmode_openbox X11 E2E)
torvane_add_test(tst_resultexport SOURCES tst_resultexport.cpp resultwindowfixture.h
    LIBS torvane_resultwindows Qt6::Network X11 E2E)
