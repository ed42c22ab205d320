#pragma once

#include "colorvalue.h"

#include <QList>

/// The columns of a result list row, left to right as a window shows them.
enum class ResultColumn { Time, Speed, Transfer, Buffer, Connection };

/*!
 * \brief What tells the server window's report step from the client window's.
 */
struct ResultWindowKind
{
    QList<ResultColumn> columns;
    /// `GradeColor` at creation and after a full reset.
    ColorValue initialGradeColor = 0;

    /// Time, speed, transfer, connection; black until the first grade.
    static ResultWindowKind server();
    /// Time, speed, transfer, buffer size, connection; green until the first grade.
    static ResultWindowKind client();
};
