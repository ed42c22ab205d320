#pragma once

#include "consolerunner.h"
#include "linesplitter.h"

#include <QProcess>

#include <vector>

/// \brief The console runner over QProcess: program and arguments without a shell, merged
/// output channels, stop by kill. A command that carries its checked executable runs that open
/// file, never what its path names at the moment of the start.
class ProcessRunner final : public ConsoleRunner
{
    Q_OBJECT

public:
    explicit ProcessRunner(QObject *parent = nullptr);
    ~ProcessRunner() override;

    bool start() override;
    bool isRunning() const override { return m_running; }
    void stop() override;

private:
    /// Runs in the child between fork and exec: only async-signal-safe calls, nothing
    /// allocated.
    void prepareChild() const;
    /// The reason why the child could not exec the held executable; empty when it did.
    QString executableStartError();
    void failStart(const QString &reason);
    void readOutput();
    void endRun();

    QProcess m_process;
    LineSplitter m_splitter;
    pid_t m_parent;
    // Made before each start for the child, which must not allocate.
    int m_executable = -1;
    std::vector<QByteArray> m_argumentBytes;
    std::vector<char *> m_argv;
    int m_execError[2] = {-1, -1};
    bool m_running = false;
    bool m_stopping = false;
};
