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

/*!
 * \brief Whether a line of the tool run as a server says that it cannot listen.
 *
 * Narrower than reportsFailure(): a server also prints "recv failed: ..." when one client
 * breaks off, and goes on listening.
 */
bool reportsListenFailure(const QString &line);

/*!
 * \brief Whether a line of the measuring tool says that the server broke the connection off
 * while data was being sent ("tcp write failed: Connection reset by peer", "... Broken pipe"):
 * what the run reports afterwards was never carried to the server.
 */
bool reportsBrokenConnection(const QString &line);
