# The Prometheus exporter: addresses, exposition against the format's rules, the endpoint under
# careless and hostile scrapers.
torvane_add_test(tst_probemetrics SOURCES tst_probemetrics.cpp LIBS torvane_metrics)
torvane_add_test(tst_metricsendpoint SOURCES tst_metricsendpoint.cpp
    LIBS torvane_metricsendpoint Qt6::Network TIMEOUT 180)
target_compile_definitions(tst_probemetrics PRIVATE
    TORVANE_TEST_VERSION="${PROJECT_VERSION}" TORVANE_TEST_IPERF_VERSION="${TORVANE_IPERF_VERSION}")
torvane_add_test(tst_metricsoption SOURCES tst_metricsoption.cpp LIBS torvane_headless)

# End to end: a headless server and two clients scraped by a real Prometheus on loopback.
torvane_add_test(tst_prometheus SOURCES tst_prometheus.cpp headlessprocess.h
    LIBS Qt6::Network TIMEOUT 300)
target_compile_definitions(tst_prometheus PRIVATE TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_prometheus torvane)

# The measuring under an idle scraper, a 1 MB header and 200 scrapes a second.
torvane_add_test(tst_metricsload SOURCES tst_metricsload.cpp headlessprocess.h scrapeload.h
    LIBS Qt6::Network TIMEOUT 300)
target_compile_definitions(tst_metricsload PRIVATE TORVANE_BINARY="$<TARGET_FILE:torvane>")
add_dependencies(tst_metricsload torvane)
