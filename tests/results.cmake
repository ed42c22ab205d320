# Result windows' logic: report step, statistics, result list model.
torvane_add_test(tst_reportstep SOURCES tst_reportstep.cpp LIBS torvane_session)
torvane_add_test(tst_resultlistmodel SOURCES tst_resultlistmodel.cpp LIBS torvane_session)
torvane_add_test(tst_sessions SOURCES tst_sessions.cpp fakerunner.h LIBS torvane_session)
