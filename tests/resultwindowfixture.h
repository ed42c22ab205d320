#pragma once

#include "chooserservices.h"
#include "commandlines.h"
#include "freeport.h"
#include "iperfdeployment.h"
#include "resultsound.h"
#include "torvaneunit.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

/// The chooser as a result window sees it, with its messages noted instead of shown.
class FakeChooser : public ChooserServices
{
public:
    struct Message
    {
        QString caption;
        QString text;
        MessageIcon icon;
    };

    explicit FakeChooser(QString tempDir) : m_tempDir(std::move(tempDir)) {}

    QString portText() const override { return port; }
    QString sizeText() const override { return size; }
    void Show_Message(const QString &Caption, const QString &Text, MessageIcon Flags) override
    {
        messages.push_back({Caption, Text, Flags});
    }
    DeployResult Deploy_IPerf() override
    {
        ++deployCalls;
        return IPerfDeployment::deploy(m_tempDir);
    }

    QString port = QStringLiteral("5020");
    QString size = QStringLiteral("2");
    QList<Message> messages;
    int deployCalls = 0;

private:
    QString m_tempDir;
};

/// Counts the plays instead of sounding.
class CountingSound : public ResultSound
{
public:
    explicit CountingSound(int *plays) : m_plays(plays) {}
    void play() override { ++*m_plays; }

private:
    int *m_plays;
};

namespace ResultWindowFixture {

using TestNet::freePort;

/// Processes still running the tool from \a tempDir.
inline int toolProcesses(const QString &tempDir, const QString &mode = QString())
{
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"),
                {QStringLiteral("-f"),
                 QRegularExpression::escape(toolPath(tempDir)) + QStringLiteral(".*") + mode});
    pgrep.waitForFinished(5000);
    return QString::fromLatin1(pgrep.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .size();
}

/// A temp folder holding the deployed tool, English texts, and a chooser on a free port.
struct Environment
{
    Environment()
    {
        Torvane_Unit::TempDir = dir.path();
        Torvane_Unit::LanguageOffset = Torvane_Unit::English;
        chooser.port = QString::number(freePort());
    }
    bool deployed() const { return dir.isValid() && IPerfDeployment::deploy(dir.path()).ok(); }

    QTemporaryDir dir;
    FakeChooser chooser{dir.path()};
};

} // namespace ResultWindowFixture
