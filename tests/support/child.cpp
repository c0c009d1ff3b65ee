/*
 * Runs a test body in a forked child whose standard error and output go into pipes, collects both
 * texts and the exit status, and can drop root first. The parent reads both pipes until each
 * reaches end of file, then reaps the child. runQuickLoad wraps a body in a two-second alarm and
 * notes on stderr when it was slow or raised the peak memory too far.
 */
#include "support/child.h"

#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

// ru_maxrss is the peak resident size reached so far, which never falls. A difference taken before
// and after a body therefore measures only how far it raised the peak.
long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

ChildResult runInChild(const std::function<int()>& body, bool asNobody) {
    int errPipe[2], outPipe[2];
    if (pipe(errPipe) != 0) return {-1, "pipe failed", ""};
    if (pipe(outPipe) != 0) {
        close(errPipe[0]);
        close(errPipe[1]);
        return {-1, "pipe failed", ""};
    }
    fflush(nullptr);   // nothing buffered is written twice
    pid_t child = fork();
    if (child < 0) return {-1, "fork failed", ""};
    if (child == 0) {
        close(errPipe[0]);
        close(outPipe[0]);
        dup2(errPipe[1], 2);
        dup2(outPipe[1], 1);
        close(errPipe[1]);
        close(outPipe[1]);
        // Groups and gid are dropped before uid, because once setuid succeeds the process may no
        // longer change them.
        if (asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        int code = body();
        fflush(nullptr);
        // _exit skips the copied test process's atexit handlers and static destructors. Flushing
        // first gets the body's buffered output into the pipes.
        _exit(code);
    }
    close(errPipe[1]);
    close(outPipe[1]);
    ChildResult result{-1, std::string(), std::string()};
    // Both at once: a child that fills one pipe must not wait on the other.
    pollfd ends[2] = {{errPipe[0], POLLIN, 0}, {outPipe[0], POLLIN, 0}};
    std::string* texts[2] = {&result.stderrText, &result.stdoutText};
    int open = 2;
    // An end closes on end of file or on a read error other than EINTR. The loop stops when both
    // ends are closed, or on a poll error other than EINTR.
    while (open > 0) {
        if (poll(ends, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || !ends[i].revents) continue;
            char buffer[4096];
            ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(ends[i].fd);
                ends[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& end : ends)
        if (end.fd >= 0) close(end.fd);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    // A child killed by a signal reports 128 plus its number; an alarm, signal 14, gives 142.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

ChildResult runQuickLoad(const std::function<int()>& body) {
    return runInChild([&body] {
        // SIGALRM's default action ends the child after two seconds, and the alarm never touches
        // the test process.
        alarm(2);
        const long before = peakMemoryKb();
        const auto start = std::chrono::steady_clock::now();
        int code = body();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        const long grew = peakMemoryKb() - before;
        if (took.count() > 500) fprintf(stderr, "took %ld ms\n", static_cast<long>(took.count()));
        if (grew > quickLoadMemoryKb) fprintf(stderr, "peak memory grew by %ld KB\n", grew);
        return code;
    }, false);
}
