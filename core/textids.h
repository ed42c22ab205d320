#pragma once

// Every text of the bilingual table, found by its number: TextTable::text(Text::Id) gives it in
// the current language, TextTable::entry(German + id) in one chosen language.
namespace Text {
enum Id : int {
    ErrorCaption = 13,

    InitialisationFailed = 356,
    CompactSizeTip = 357,
    StandardSizeTip = 358,
    TransparencyTip = 359,
    TimeColumn = 360,
    SpeedColumn = 361,
    TransferColumn = 362,
    ConnectionColumn = 363,
    ServerNameTip = 364,
    SelectServer = 365,
    SoundOnTip = 366,
    StartTip = 367,
    CloseTip = 368,
    ConnectionFailed = 369, // "The connection to ", then the server name,
    HasFailed = 370,        // then " has failed."
    ServerNameMissing = 371,
    StopTip = 372,
    SoundOffTip = 373,
    CopyAction = 374,
    SelectAllAction = 375,
    ClientModeTip = 376,
    ServerModeTip = 377,
    DropFileTip = 378,
    PortTip = 379,
    SizeLabel = 380,
    SizeTip = 381,
    BufferColumn = 382,

    // Deploying the measuring tool; %1 is a path, %2 the system's reason.
    UnsafeFolder = 390,
    UntrustedExecutable = 391,
    CannotCreate = 392,
    CannotWrite = 393,
    CannotReplace = 394,
    ResourceMissing = 395,
    CannotRead = 396,

    CannotListen = 397,
    ToolEndedSilently = 398,
    TorvaneServerMark = 399,

    // The headless modes: the summary, the server's restarts.
    SummaryNoRows = 400,
    SummaryOneRow = 401,
    SummaryRows = 402,       // %1 the count
    SummaryFigures = 403,    // %1 rows, %2 first, %3 last time, %4 average, %5 min, %6 max
    SummaryFailedRuns = 404, // %1 the count of failed runs
    SummaryServerToClient = 405,
    ToolRestarted = 406,   // %1 port
    ToolKeepsEnding = 407, // %1 times, %2 seconds
    IPv6OnlyListening = 408,

    ServerClosedConnection = 420,
    UnsafeParentFolder = 421,
};

/// A block of identifiers in use, first to last; no text lies just outside it.
struct Range
{
    Id first;
    Id last;
};

/// Every block in use: a text added at a block's end moves its last.
inline constexpr Range Ranges[] = {{ErrorCaption, ErrorCaption},
                                   {InitialisationFailed, BufferColumn},
                                   {UnsafeFolder, IPv6OnlyListening},
                                   {ServerClosedConnection, UnsafeParentFolder}};
} // namespace Text
