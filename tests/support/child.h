#pragma once
// Runs code in a forked child, for cases a test must not do in its own
// process: giving up root (which ignores file permissions), lowering a
// resource limit, or a load that would hang or eat the memory if it went
// wrong.
//
//   ChildResult r = runInChild([] { HighScoreTable t; return t.writable ? 1 : 0; }, true);
//   EXPECT_EQ(r.code, 0);
//   EXPECT_EQ(r.stderrText, "...");
#include <functional>
#include <string>

struct ChildResult {
    int code;                 // the body's result; 128 + signal when killed
    std::string stderrText;   // everything the child wrote to standard error
    std::string stdoutText;   // and to standard output
};

// With asNobody, a child running as root first becomes uid/gid 65534 with
// no supplementary groups (exit code 125 when it cannot). The body's result
// is the child's exit code.
ChildResult runInChild(const std::function<int()>& body, bool asNobody);

// runInChild for a load that must end at once in little memory, whatever the
// file is. An alarm ends a body still running after two seconds (code 142);
// standard error gains "took N ms" when it took over half a second and "peak
// memory grew by N KB" when it grew by more than quickLoadMemoryKb.
constexpr long quickLoadMemoryKb = 16 * 1024;
ChildResult runQuickLoad(const std::function<int()>& body);
