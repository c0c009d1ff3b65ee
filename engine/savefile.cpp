#include "engine/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace {

// The directory part of path with its slash, or "" for a bare name.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows the whole chain of links by hand rather than with realpath(), which
// fails when the last link leads to a file not made yet.
int resolveLinks(const std::string& path, std::string& target) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(at.c_str(), &info) != 0) {
            if (errno != ENOENT) return errno;
            target = at;   // the file is new
            return 0;
        }
        if (!S_ISLNK(info.st_mode)) {
            target = at;
            return 0;
        }
        char text[PATH_MAX];
        ssize_t got = readlink(at.c_str(), text, sizeof text);
        if (got < 0) return errno;
        if (got == static_cast<ssize_t>(sizeof text)) return ENAMETOOLONG;
        std::string link(text, static_cast<size_t>(got));
        at = !link.empty() && link[0] == '/' ? link : directoryOf(at) + link;
    }
    return ELOOP;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool refusedByDirectory(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The last resort, when the directory takes no new file but the file itself
// may be written. The old bytes are overwritten before the tail is cut, so
// a file that shrinks never needs a new block.
SaveResult rewriteInPlace(const std::string& target, const std::string& bytes) {
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return {false, errno};
    int error = 0;
    if (!writeAll(fd, bytes) || ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error) error = errno;
    return {error == 0, error};
}

// A device, pipe or socket takes the bytes as they are: replacing it would
// put a plain file where the node was (as root even /dev/null). Opened
// without waiting, so a pipe nobody reads fails at once with ENXIO.
SaveResult writeThrough(const std::string& target, const std::string& bytes) {
    int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {false, errno};
    int error = 0;
    // Writes may wait for a slow reader once the pipe is open.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
    // Such a node can't be cut to length, and fsync says EINVAL when it
    // can't be synced: neither means the bytes were lost.
    if (!error && (!writeAll(fd, bytes) || (fsync(fd) != 0 && errno != EINVAL))) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    return {error == 0, error};
}

}  // namespace

SaveResult saveFile(const std::string& path, const std::string& bytes) {
    std::string target;
    if (int error = resolveLinks(path, target)) return {false, error};

    mode_t mode;
    struct stat info;
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists) {
        if (S_ISDIR(info.st_mode)) return {false, EISDIR};
        if (!S_ISREG(info.st_mode)) return writeThrough(target, bytes);
        mode = info.st_mode & 07777;
    } else {
        // What fopen() would have given a new file.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    // mkstemp never reuses a name, so a stale or planted file cannot be
    // written through.
    std::string pattern = target + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        int error = errno;
        if (refusedByDirectory(error)) return rewriteInPlace(target, bytes);
        return {false, error};
    }
    // The old file's owner and group: a player's file saved by a game run as
    // root stays theirs.
    if (exists && fchown(fd, info.st_uid, info.st_gid) != 0) {
        // An ordinary user may not give a file away; the new one is theirs.
    }
    int error = 0;
    // The mode goes after the owner, which may clear set-id bits.
    if (!writeAll(fd, bytes) || fchmod(fd, mode) != 0 || fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (error) {
        // A write that failed part way (a full disk) keeps the old file.
        unlink(temp.data());
        return {false, error};
    }
    if (rename(temp.data(), target.c_str()) != 0) {
        error = errno;
        unlink(temp.data());
        // A sticky directory may forbid replacing a file we may still write.
        if (refusedByDirectory(error)) return rewriteInPlace(target, bytes);
        return {false, error};
    }
    return {true, 0};
}
