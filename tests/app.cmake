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

torvane_add_test(tst_scaledmask SOURCES tst_scaledmask.cpp screenshot.h LIBS torvane_chooser X11)
target_compile_definitions(tst_scaledmask PRIVATE
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/issue8")

# Root only: the real program in a network namespace, on an Xvfb of each case's own.
torvane_add_test(tst_termination SOURCES tst_termination.cpp TIMEOUT 300)
target_compile_definitions(tst_termination PRIVATE
    TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_termination torvane)
set_tests_properties(tst_termination PROPERTIES RUN_SERIAL TRUE)

# Root only: a second user swaps folders and files while the tool is checked and started.
add_executable(raceswapper raceswapper.cpp)
torvane_add_test(tst_toolrace SOURCES tst_toolrace.cpp LIBS torvane_core TIMEOUT 300)
target_compile_definitions(tst_toolrace PRIVATE RACE_SWAPPER="$<TARGET_FILE:raceswapper>")
add_dependencies(tst_toolrace raceswapper)
set_tests_properties(tst_toolrace PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
