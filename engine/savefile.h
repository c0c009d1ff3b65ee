#pragma once
#include <string>

struct SaveResult {
    bool saved;
    int error;   // errno of the step that failed; 0 when saved
};

// Replaces the file at path with bytes. A symbolic link is followed and the
// file it leads to replaced, keeping that file's permission bits and, where
// the process may, its owner and group. The bytes go to a temporary file
// beside it which is then renamed over it, so a failed write leaves the old
// file whole; only when that directory refuses the temporary file is the file
// rewritten in place. A device, pipe or socket is never replaced: the bytes
// are written to it, without waiting for a pipe's reader.
SaveResult saveFile(const std::string& path, const std::string& bytes);

