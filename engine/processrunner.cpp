#include "processrunner.h"

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

ProcessRunner::ProcessRunner(QObject *parent) : ConsoleRunner(parent)
{
#ifdef Q_OS_LINUX
    // The tool dies with us, however we end (a server's tool would keep its port otherwise).
    // Between fork and exec: only async-signal-safe calls. A parent that died before prctl()
    // took effect has left the child to another process already. A group of its own keeps a
    // terminal's Ctrl+C from ending the tool behind our back: we stop it ourselves.
    const pid_t us = ::getpid();
    m_process.setChildProcessModifier([us] {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != us)
            ::_exit(127);
        ::setpgid(0, 0);
    });
#endif
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ProcessRunner::readOutput);
    connect(&m_process, &QProcess::finished, this, &ProcessRunner::endRun);
}

ProcessRunner::~ProcessRunner()
{
    // The output list may be gone already; end the child without handing anything over.
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(-1);
    }
}

bool ProcessRunner::start()
{
    if (m_running)
        return false;
    m_splitter.reset();
    setCrashed(false);
    m_process.setProgram(command().program);
    m_process.setArguments(command().arguments);
    m_running = true;
    m_process.start(QIODevice::ReadOnly);
    if (!m_process.waitForStarted(-1)) {
        m_running = false;
        appendLines({QStringLiteral("error: cannot start \"%1\": %2")
                         .arg(command().program, m_process.errorString())});
        return false;
    }
    return true;
}

void ProcessRunner::stop()
{
    if (!m_running)
        return;
    m_stopping = true;
    m_process.kill();
    // Delivers the rest of the output and the end of the run through endRun().
    if (!m_process.waitForFinished(-1))
        endRun();
}

void ProcessRunner::readOutput()
{
    appendLines(m_splitter.feed(m_process.readAllStandardOutput()));
}

void ProcessRunner::endRun()
{
    if (!m_running)
        return;
    readOutput();
    setCrashed(!m_stopping && m_process.exitStatus() == QProcess::CrashExit);
    if (m_stopping)
        m_splitter.reset();
    else
        appendLines(m_splitter.finish());
    m_stopping = false;
    m_running = false;
    emit finished();
}
