# The program without windows: options, output formats, the headless server and client.
torvane_add_test(tst_headlessoptions SOURCES tst_headlessoptions.cpp LIBS torvane_headless)
torvane_add_test(tst_headlessoutput SOURCES tst_headlessoutput.cpp LIBS torvane_headless)
