#pragma once
// Runs code in a forked child, for cases a test must not do in its own
// process: giving up root (which ignores file permissions) or lowering a
// resource limit.
//
//   ChildResult r = runInChild([] { HighScoreTable t; return t.writable ? 1 : 0; }, true);
//   EXPECT_EQ(r.code, 0);
//   EXPECT_EQ(r.stderrText, "...");
#include <functional>
#include <string>

struct ChildResult {
    int code;                 // the body's result; 128 + signal when killed
    std::string stderrText;   // everything the child wrote to standard error
};

// With asNobody, a child running as root first becomes uid/gid 65534 with
// no supplementary groups (exit code 125 when it cannot). The body's result
// is the child's exit code.
ChildResult runInChild(const std::function<int()>& body, bool asNobody);
