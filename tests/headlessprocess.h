#pragma once

#include "freeport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

/// The program run without windows as a script runs it: no display, a temp folder of its own.
class HeadlessProcess
{
public:
    /// The program with \a arguments; or \a program with them, such as a shell running it in
    /// a pipeline or `ip netns exec`, where TORVANE_BINARY is the program's path.
    explicit HeadlessProcess(QStringList arguments,
                             QString program = QStringLiteral(TORVANE_BINARY))
        : m_program(std::move(program)), m_arguments(std::move(arguments))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("TMPDIR"), m_temp.path());
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        m_process.setProcessEnvironment(environment);
    }

    ~HeadlessProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    void setEnvironment(const QString &name, const QString &value)
    {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.insert(name, value);
        m_process.setProcessEnvironment(environment);
    }

    void start() { m_process.start(m_program, m_arguments); }
    /// Starts it as a terminal starts a foreground job: in a process group of its own.
    void startAsJob()
    {
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        start();
    }
    /// Runs to the end; false when it did not end in time.
    bool run(int timeout = 30000)
    {
        start();
        return waitForEnd(timeout);
    }
    bool waitForEnd(int timeout = 30000)
    {
        if (running() && !m_process.waitForFinished(timeout))
            return false;
        collect();
        return m_process.exitStatus() == QProcess::NormalExit;
    }
    /// Sends SIGINT and waits for the program's end, as waitForEnd() does.
    bool interrupt()
    {
        signal(SIGINT);
        return waitForEnd();
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    int exitCode() const { return m_process.exitCode(); }
    /// Sends \a number to the program while it runs (never to pid 0: that is our own group).
    void signal(int number) const
    {
        if (const qint64 pid = m_process.processId(); pid > 0)
            ::kill(pid_t(pid), number);
    }
    /// Sends \a number to its whole process group, as a terminal's Ctrl+C does.
    void signalJob(int number) const
    {
        if (const qint64 pid = m_process.processId(); pid > 0)
            ::kill(-pid_t(pid), number);
    }

    /// Everything it printed on stdout so far, line by line.
    QStringList outLines()
    {
        collect();
        return m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    /// The same with the blank lines kept, the text after the last line end left out.
    QStringList outLinesWithBlanks()
    {
        collect();
        QStringList lines = m_out.split(QLatin1Char('\n'));
        lines.removeLast();
        return lines;
    }
    QString err()
    {
        collect();
        return m_err;
    }

    /// The tool processes running from its temp folder, by pid.
    QList<qint64> toolPids() const
    {
        QProcess pgrep;
        pgrep.start(QStringLiteral("pgrep"),
                    {QStringLiteral("-f"),
                     QRegularExpression::escape(m_temp.path() + QStringLiteral("/IPerf.exe"))});
        pgrep.waitForFinished(5000);
        QList<qint64> pids;
        for (const QString &pid : QString::fromLatin1(pgrep.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            pids << pid.toLongLong();
        return pids;
    }
    QString tempPath() const { return m_temp.path(); }
    /// What is left in its temp folder.
    QStringList tempFiles() const
    {
        return QDir(m_temp.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
    }

private:
    void collect()
    {
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        m_err += QString::fromUtf8(m_process.readAllStandardError());
    }

    QString m_program;
    QStringList m_arguments;
    QTemporaryDir m_temp;
    QProcess m_process;
    QString m_out;
    QString m_err;
};

namespace HeadlessTest {

using TestNet::freePort;

using TestNet::listening;

/// A headless server on \a port (a free one when empty), listening once this returns; \a asJob
/// starts it in a process group of its own, as a terminal does.
inline void startServer(std::unique_ptr<HeadlessProcess> &server, QString &port, bool asJob = false)
{
    if (port.isEmpty())
        port = QString::number(freePort());
    server = std::make_unique<HeadlessProcess>(
        QStringList{QStringLiteral("--server"), QStringLiteral("--port"), port});
    if (asJob)
        server->startAsJob();
    else
        server->start();
    QTRY_VERIFY_WITH_TIMEOUT(listening(port.toUShort()), 15000);
}

/// Whether the process \a pid has gone.
inline bool gone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace HeadlessTest
