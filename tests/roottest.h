#pragma once

#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

/*!
 * \brief Tests that need root show as skipped without it, never as passed.
 *
 * A test registered with the ROOT flag of torvane_add_test runs with TORVANE_ROOT_RUN set and
 * counts exit code 77 as skipped. Its class calls one of these from a static initMain(), which
 * QtTest runs before anything else. A test with only some cases that need root is registered a
 * second time with the flag; its other run skips those cases with TORVANE_SKIP_UNLESS_ROOT_RUN.
 */
namespace RootTest {

constexpr int SkippedExitCode = 77;

inline bool isRootRun()
{
    return qEnvironmentVariableIsSet("TORVANE_ROOT_RUN");
}

inline void skipUnless(bool runs, const char *reason)
{
    if (runs)
        return;
    std::printf("SKIP: %s\n", reason);
    std::fflush(stdout);
    std::exit(SkippedExitCode);
}

/// For a test whose every case needs root.
inline void requireRoot()
{
    skipUnless(::geteuid() == 0, "needs root");
}

/// For a test with some cases that need root: its root run needs root.
inline void requireRootInRootRun()
{
    skipUnless(!isRootRun() || ::geteuid() == 0, "the root run needs root");
}

} // namespace RootTest

/// In a case that needs root: runs only in the root run, which has root.
#define TORVANE_SKIP_UNLESS_ROOT_RUN()                                                             \
    do {                                                                                           \
        if (!RootTest::isRootRun())                                                                \
            QSKIP("needs root: runs in the test's root run");                                      \
    } while (false)
