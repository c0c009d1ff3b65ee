#include "support/child.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

ChildResult runInChild(const std::function<int()>& body, bool asNobody) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-1, "pipe failed"};
    fflush(nullptr);   // nothing buffered is written twice
    pid_t child = fork();
    if (child < 0) return {-1, "fork failed"};
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[1]);
        if (asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        int code = body();
        fflush(stderr);
        _exit(code);
    }
    close(pipeEnds[1]);
    ChildResult result{-1, std::string()};
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
        if (got > 0) result.stderrText.append(buffer, static_cast<size_t>(got));
        else if (errno != EINTR) break;
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
