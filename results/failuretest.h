#pragma once

#include <QString>

/*!
 * \brief Whether a line of the measuring tool reports a failed run.
 *
 * Besides "failed:" and "error:" (the runner's line for a tool that cannot start among them),
 * iperf 2.1 reports a name it cannot resolve only as "NAME: Unknown host" or one of the
 * resolver's other texts, so those count too. Letter case is ignored.
 */
bool reportsFailure(const QString &line);
