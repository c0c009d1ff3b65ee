#include "engine/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

static_assert(maxTextFileSize == 1 << 20, "fileTooLargeText names the bound");
const char* const fileTooLargeText = "File too large (over 1 MiB)";

TextFile readTextFile(const std::string& path, size_t limit) {
    TextFile file{false, 0, false, std::string()};
    // Non-blocking, so opening a pipe never waits for a writer.
    int fd;
    do {
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    file.opened = true;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        file.bytes.reserve(std::min(static_cast<size_t>(info.st_size), limit));

    char chunk[16384];
    for (;;) {
        const size_t room = limit - file.bytes.size();
        // At the bound, one byte more tells whether the file goes on.
        ssize_t got = read(fd, chunk, room ? std::min(room, sizeof chunk) : 1);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Nothing there yet on a pipe: that is its end.
            if (errno != EAGAIN && errno != EWOULDBLOCK) file.error = errno;
            break;
        }
        if (got == 0) break;
        if (!room) {
            file.tooLarge = true;
            break;
        }
        file.bytes.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return file;
}
