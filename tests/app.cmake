# Application shell: texts, language, settings, deployment, chooser, skinned chrome.
torvane_add_test(tst_language SOURCES tst_language.cpp LIBS torvane_core)
torvane_add_test(tst_settings SOURCES tst_settings.cpp LIBS torvane_shell)
torvane_add_test(tst_deployment SOURCES tst_deployment.cpp LIBS torvane_core)
# Its cases that change owners or mount a file system, run again as root.
add_test(NAME tst_deployment_root COMMAND tst_deployment)
set_tests_properties(tst_deployment_root PROPERTIES
    TIMEOUT 120 ENVIRONMENT "${TORVANE_TEST_ENV};QT_QPA_PLATFORM=offscreen")
torvane_label_test(tst_deployment_root ROOT)
torvane_add_test(tst_chooser SOURCES tst_chooser.cpp LIBS torvane_chooser)

torvane_add_test(tst_startup SOURCES tst_startup.cpp LIBS torvane_shell X11 E2E)
target_compile_definitions(tst_startup PRIVATE TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_startup torvane)

torvane_add_test(tst_chrome SOURCES tst_chrome.cpp screenshot.h LIBS torvane_chooser X11)
target_compile_definitions(tst_chrome PRIVATE
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# The corners of every window at scale 2, and at 1 and 1.5 under names of their own.
torvane_add_test(tst_scaledmask SOURCES tst_scaledmask.cpp screenshot.h resultwindowfixture.h
    fakerunner.h LIBS torvane_chooser torvane_resultwindows X11)
target_compile_definitions(tst_scaledmask PRIVATE
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/corners")
foreach(scale 1 1.5)
    add_test(NAME tst_scaledmask_${scale} COMMAND tst_scaledmask)
    set_tests_properties(tst_scaledmask_${scale} PROPERTIES TIMEOUT 120
        ENVIRONMENT "${TORVANE_TEST_ENV};QT_QPA_PLATFORM=xcb;TORVANE_TEST_SCALE=${scale}")
    torvane_label_test(tst_scaledmask_${scale} X11)
endforeach()

# Root only: the real program in a network namespace, on an Xvfb of each case's own.
torvane_add_test(tst_termination SOURCES tst_termination.cpp ROOT E2E TIMEOUT 300)
target_compile_definitions(tst_termination PRIVATE
    TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_termination torvane)

# Root only: a second user swaps folders and files while the tool is checked and started.
add_executable(raceswapper raceswapper.cpp)
torvane_add_test(tst_toolrace SOURCES tst_toolrace.cpp LIBS torvane_core ROOT E2E TIMEOUT 300)
target_compile_definitions(tst_toolrace PRIVATE RACE_SWAPPER="$<TARGET_FILE:raceswapper>")
add_dependencies(tst_toolrace raceswapper)
