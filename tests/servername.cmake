# The server name entry: its rules headless, the edit and the browser on the offscreen platform.
torvane_add_test(tst_servername SOURCES tst_servername.cpp LIBS torvane_servername)
torvane_add_test(tst_servernameentry SOURCES tst_servernameentry.cpp fakediscovery.h
    resultwindowfixture.h LIBS torvane_resultwindows)
