#pragma once

#include "metricsaddress.h"

#include <QString>
#include <QStringList>

#include <optional>

/// How the headless client writes its rows and summary.
enum class OutputFormat { Text, Csv, Json };

/*!
 * \brief What the command line asks for: the windows, a headless server or client, a browse
 * for servers, help or the version.
 *
 * Port and size follow the chooser's checks, but a value the chooser would quietly reset is an
 * error here: a script should hear about it instead of measuring something else.
 */
struct HeadlessOptions
{
    enum class Mode { Windows, Server, Client, Browse, Help, Version };

    Mode mode = Mode::Windows;
    QString host;
    QString portText;
    QString sizeText;
    /// Runs to measure; 0 measures until interrupted.
    qint64 count = 0;
    OutputFormat format = OutputFormat::Text;
    /// Failed runs become rows of their own instead of ending the client.
    bool keepGoing = false;
    /// Seconds from one run's start to the next; 0 runs them back to back.
    int intervalSeconds = 0;
    /// Seconds of one run.
    int timeSeconds = 1;
    /// The server sends, the client receives.
    bool reverse = false;
    /// Where the Prometheus metrics are served; none without --metrics.
    std::optional<MetricsAddress> metrics;
};

/// The parsed options, or the message naming what was wrong with them.
struct ParsedArguments
{
    std::optional<HeadlessOptions> options;
    QString error;
};

/// Reads \a arguments (without the program name).
ParsedArguments parseArguments(const QStringList &arguments);

/// The text of --help.
QString usageText();
