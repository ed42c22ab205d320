# The two result windows, end to end with the real tool on loopback.
find_package(Qt6 REQUIRED COMPONENTS Network)
torvane_add_test(tst_resultwindows SOURCES tst_resultwindows.cpp resultwindowfixture.h
    LIBS torvane_resultwindows Qt6::Network TIMEOUT 300)
