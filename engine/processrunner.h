#pragma once

#include "consolerunner.h"
#include "linesplitter.h"

#include <QProcess>

/// \brief The console runner over QProcess: program and arguments without a shell, merged
/// output channels, stop by kill.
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
    void readOutput();
    void endRun();

    QProcess m_process;
    LineSplitter m_splitter;
    bool m_running = false;
    bool m_stopping = false;
};
