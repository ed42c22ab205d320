# Engine: report lines, command lines, the console runner, and the real tool on loopback.
find_package(Qt6 REQUIRED COMPONENTS Network)

set(engine_script_helper ${CMAKE_CURRENT_SOURCE_DIR}/engine-scripts/testscript.h)
torvane_add_test(tst_reportline SOURCES tst_reportline.cpp LIBS torvane_engine)
torvane_add_test(tst_linesplitter SOURCES tst_linesplitter.cpp LIBS torvane_engine)
torvane_add_test(tst_commandlines SOURCES tst_commandlines.cpp ${engine_script_helper}
    LIBS torvane_engine)
torvane_add_test(tst_consolerunner SOURCES tst_consolerunner.cpp ${engine_script_helper}
    LIBS torvane_engine)
torvane_add_test(tst_iperfloopback SOURCES tst_iperfloopback.cpp LIBS torvane_engine Qt6::Network E2E)

# Root only: makes two network namespaces joined by a veth pair and removes them again.
torvane_add_test(tst_ipv6 SOURCES tst_ipv6.cpp LIBS torvane_engine ROOT E2E)
