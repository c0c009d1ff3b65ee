/*
 * Filesystem helpers and a fixture for tests that touch files in the working directory.
 * makeStandIn places a file, sparse file, device, FIFO or directory at a path after clearing
 * whatever was there, and nodeAt reports what is there without opening it. holdFifo opens a FIFO
 * made by makeStandIn and keeps it open. ScratchDirTest moves each test into a fresh temporary
 * directory and, afterwards, restores owner permissions before removing it.
 */
#include "support/scratchdir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

// Truncates any existing file; an open or write failure goes unreported.
void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string makeStandIn(const std::string& path, StandIn kind, const std::string& text) {
    std::error_code ignored;
    // Errors are ignored, so a missing path is fine; each kind then starts from an empty place.
    std::filesystem::remove_all(path, ignored);   // never write into a FIFO left here
    switch (kind) {
    case StandIn::Text:
        writeFile(path, text);
        return "";
    case StandIn::SparseGiB:
        writeFile(path, text);
        // Extending with truncate makes the bytes past the text read as zeros without allocating
        // blocks for them.
        if (truncate(path.c_str(), 1L << 30) != 0)
            return std::string("truncate refused a sparse file: ") + strerror(errno);
        return "";
    case StandIn::EndlessDevice:
        // Creating a character device usually needs privileges; without them the reason is
        // returned.
        if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0)
            return std::string("mknod refused a stand-in device (this row needs root): ") +
                   strerror(errno);
        return "";
    case StandIn::SilentFifo:
    // Both FIFO kinds are created the same way; only the later use of holdFifo tells them apart.
    case StandIn::HeldFifo:
        if (mkfifo(path.c_str(), 0666) != 0) return std::string("mkfifo: ") + strerror(errno);
        return "";
    case StandIn::Directory:
        if (mkdir(path.c_str(), 0755) != 0) return std::string("mkdir: ") + strerror(errno);
        return "";
    }
    // Reached only for a value outside the enumerators.
    return "no such stand-in";
}

std::string nodeAt(const std::string& path) {
    struct stat info;
    // lstat does not follow symlinks, and a link is not tested for, so it falls through to "file
    // of N bytes".
    if (lstat(path.c_str(), &info) != 0) return "<missing>";
    if (S_ISCHR(info.st_mode))
        return "char " + std::to_string(major(info.st_rdev)) + "," +
               std::to_string(minor(info.st_rdev));
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISSOCK(info.st_mode)) return "socket";
    if (S_ISDIR(info.st_mode)) return "directory";
    return "file of " + std::to_string(info.st_size) + " bytes";
}

int holdFifo(const std::string& path, const std::string& text) {
    // Read and write: the open never waits, and the pipe keeps a writer.
    int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
    // A failed open returns -1 unchanged; a short write closes the descriptor and also answers -1.
    if (fd >= 0 && write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        close(fd);
        return -1;
    }
    return fd;
}

void ScratchDirTest::SetUp() {
    const char* tmp = getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kro-test-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // A failed assertion returns from SetUp with scratch still empty, which TearDown checks.
    ASSERT_NE(mkdtemp(name.data()), nullptr) << "cannot make a scratch directory";
    scratch = name.data();
    // Saved before chdir, so TearDown can return to the directory the test started in.
    previous = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(scratch.c_str()), 0);
}

void ScratchDirTest::TearDown() {
    // previous is empty when SetUp stopped before saving it.
    if (!previous.empty() && chdir(previous.c_str()) != 0) perror("chdir");
    if (!scratch.empty()) {
        std::error_code ignored;
        // Tests may have taken permissions away; give them back first.
        std::filesystem::permissions(scratch, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        // Owner rights go back on the direct entries too, so remove_all can list and unlink their
        // contents.
        for (auto& entry : std::filesystem::directory_iterator(scratch, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(scratch, ignored);
    }
}
