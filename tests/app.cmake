# Application shell: texts, language, settings, deployment, chooser, skinned chrome.
torvane_add_test(tst_language SOURCES tst_language.cpp LIBS torvane_core)
torvane_add_test(tst_settings SOURCES tst_settings.cpp LIBS torvane_shell)
torvane_add_test(tst_deployment SOURCES tst_deployment.cpp LIBS torvane_core)
torvane_add_test(tst_chooser SOURCES tst_chooser.cpp LIBS torvane_chooser)

torvane_add_test(tst_startup SOURCES tst_startup.cpp LIBS torvane_shell X11)
target_compile_definitions(tst_startup PRIVATE TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_startup torvane)

torvane_add_test(tst_chrome SOURCES tst_chrome.cpp LIBS torvane_chooser X11)
target_compile_definitions(tst_chrome PRIVATE
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# The corners of every window at scale 2, and at 1 and 1.5 under names of their own.
torvane_add_test(tst_scaledmask SOURCES tst_scaledmask.cpp screenshot.h resultwindowfixture.h
    fakerunner.h LIBS torvane_chooser torvane_resultwindows X11)
target_compile_definitions(tst_scaledmask PRIVATE
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/corners")
foreach(scale 1 1.5)
    add_test(NAME tst_scaledmask_${scale} COMMAND tst_scaledmask)
    set_tests_properties(tst_scaledmask_${scale} PROPERTIES
        LABELS x11 RUN_SERIAL TRUE TIMEOUT 120
        ENVIRONMENT "${TORVANE_TEST_ENV};QT_QPA_PLATFORM=xcb;TORVANE_TEST_SCALE=${scale}")
endforeach()

# Root only: the real program in a network namespace, on an Xvfb of each case's own.
torvane_add_test(tst_termination SOURCES tst_termination.cpp TIMEOUT 300)
target_compile_definitions(tst_termination PRIVATE
    TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_termination torvane)
set_tests_properties(tst_termination PROPERTIES RUN_SERIAL TRUE)
