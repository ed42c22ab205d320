torvane_add_test(tst_resources SOURCES tst_resources.cpp LIBS torvane_resources Qt6::Multimedia)
target_compile_definitions(tst_resources PRIVATE
    TORVANE_IPERF_LICENSE_PATH="${TORVANE_IPERF_LICENSE}")
