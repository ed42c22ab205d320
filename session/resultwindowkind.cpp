/*
 * Builds the two window kinds. The client's adds the buffer column before the connection column
 * and starts green; the server's starts black.
 */
#include "resultwindowkind.h"

ResultWindowKind ResultWindowKind::server()
{
    return {
        {ResultColumn::Time, ResultColumn::Speed, ResultColumn::Transfer, ResultColumn::Connection},
        RGB(0, 0, 0)};
}

ResultWindowKind ResultWindowKind::client()
{
    return {{ResultColumn::Time, ResultColumn::Speed, ResultColumn::Transfer, ResultColumn::Buffer,
             ResultColumn::Connection},
            RGB(0, 255, 0)};
}
