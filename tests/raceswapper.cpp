// The attacker of the race tests: swaps names as fast as it can until SIGTERM, and prints the
// number of attempts after every thousand.
//
//   raceswapper UID GID exchange A B        renameat2(RENAME_EXCHANGE) of two folders
//   raceswapper UID GID replace SOURCE FILE  a fresh copy of SOURCE renamed over FILE
//
// It first becomes UID and GID (-1 keeps the caller's).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t s_stop = 0;

extern "C" void stopSwapping(int)
{
    s_stop = 1;
}

std::string readFile(const char *path)
{
    std::string content;
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return content;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, read);
    std::fclose(file);
    return content;
}

bool replaceOnce(const std::string &content, const std::string &target, long attempt)
{
    const std::string copy = target + ".swap" + std::to_string(attempt % 2);
    const int file = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0700);
    if (file < 0)
        return false;
    const bool written = ::write(file, content.data(), content.size()) == ssize_t(content.size());
    ::fchmod(file, 0700);
    ::close(file);
    return written && ::rename(copy.c_str(), target.c_str()) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 6)
        return 2;
    const long uid = std::atol(argv[1]);
    const long gid = std::atol(argv[2]);
    if (gid >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(gid)) != 0))
        return 3;
    if (uid >= 0 && ::setuid(uid_t(uid)) != 0)
        return 3;
    std::signal(SIGTERM, stopSwapping);
    const bool exchange = std::strcmp(argv[3], "exchange") == 0;
    const std::string content = exchange ? std::string() : readFile(argv[4]);
    long attempts = 0;
    while (!s_stop) {
        if (exchange)
            ::renameat2(AT_FDCWD, argv[4], AT_FDCWD, argv[5], RENAME_EXCHANGE);
        else
            replaceOnce(content, argv[5], attempts);
        if (++attempts % 1000 == 0) {
            std::printf("%ld\n", attempts);
            std::fflush(stdout);
        }
    }
    std::printf("%ld\n", attempts);
    return 0;
}
