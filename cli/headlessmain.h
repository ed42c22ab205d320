#pragma once

/// Runs the program without windows on the command line's options (any argument at all) and
/// returns its exit code: 0 done, 1 the measurements failed, 2 bad options. Opens no display.
int runHeadless(int argc, char *argv[]);
