#pragma once

#include <QObject>

class QSocketNotifier;

/*!
 * \brief Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the thread that created it, so
 * the program can end the orderly way.
 *
 * The handler only writes the signal's number into a pipe (the self-pipe pattern); a socket
 * notifier reads it in the event loop. One instance at a time. Once it is gone the signals
 * are ignored: it lives as long as the program's orderly end may take.
 */
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    /// One of the signals arrived; \a signal is its number.
    void received(int signal);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
