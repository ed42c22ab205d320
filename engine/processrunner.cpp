#include "processrunner.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

extern char **environ;

ProcessRunner::ProcessRunner(QObject *parent) : ConsoleRunner(parent), m_parent(::getpid())
{
    m_process.setChildProcessModifier([this] { prepareChild(); });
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

// The child may share our memory until it execs (vfork): the address sanitizer's bookkeeping
// of this frame would land in ours.
__attribute__((no_sanitize("address"))) void ProcessRunner::prepareChild() const
{
    // The tool dies with us, however we end (a server's tool would keep its port otherwise). A
    // parent that died before prctl() took effect has left the child to another process
    // already. A group of its own keeps a terminal's Ctrl+C from ending the tool behind our
    // back: we stop it ourselves.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != m_parent)
        ::_exit(127);
    ::setpgid(0, 0);
    if (m_executable < 0)
        return;
    ::fexecve(m_executable, m_argv.data(), environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(m_execError[1], &error, sizeof error);
    ::_exit(127);
}

bool ProcessRunner::start()
{
    if (m_running)
        return false;
    m_splitter.reset();
    setCrashed(false);
    m_process.setProgram(command().program);
    m_process.setArguments(command().arguments);

    m_executable = command().executable ? command().executable->descriptor() : -1;
    if (m_executable >= 0) {
        m_argumentBytes = {QFile::encodeName(command().program)};
        for (const QString &argument : command().arguments)
            m_argumentBytes.push_back(argument.toLocal8Bit());
        m_argv.clear();
        for (QByteArray &argument : m_argumentBytes)
            m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);
        if (::pipe2(m_execError, O_CLOEXEC | O_NONBLOCK) != 0) {
            failStart(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    m_running = true;
    m_process.start(QIODevice::ReadOnly);
    const bool started = m_process.waitForStarted(-1);
    const QString execError = executableStartError();
    if (!started || !execError.isEmpty()) {
        m_running = false;
        if (started) // it only has to end: it exits at once
            m_process.waitForFinished(-1);
        failStart(started ? execError : m_process.errorString());
        return false;
    }
    return true;
}

QString ProcessRunner::executableStartError()
{
    if (m_executable < 0)
        return QString();
    ::close(m_execError[1]);
    // Written before the child exits, and so before the start is noticed.
    int error = 0;
    const bool failed = ::read(m_execError[0], &error, sizeof error) == sizeof error;
    ::close(m_execError[0]);
    m_execError[0] = m_execError[1] = -1;
    m_executable = -1;
    return failed ? QStringLiteral("fexecve: ") + QString::fromLocal8Bit(std::strerror(error))
                  : QString();
}

void ProcessRunner::failStart(const QString &reason)
{
    appendLines({QStringLiteral("error: cannot start \"%1\": %2").arg(command().program, reason)});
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
