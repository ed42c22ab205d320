# Strip chart engine: value list, series, chart and its painting rules.
torvane_add_test(tst_linkedlist SOURCES tst_linkedlist.cpp LIBS torvane_chart)
torvane_add_test(tst_chartcanvas SOURCES tst_chartcanvas.cpp LIBS torvane_chart)
torvane_add_test(tst_raggraph SOURCES tst_raggraph.cpp LIBS torvane_chart)
torvane_add_test(tst_rag SOURCES tst_rag.cpp LIBS torvane_chart torvane_session)
