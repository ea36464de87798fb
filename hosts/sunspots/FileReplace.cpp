/*
 * Reads and writes whole files through POSIX calls, and puts a set of new files in place together
 * with a backup of the first. ReplaceFiles works in stages: it collects the contents, has
 * WriteBeside turn them into synced temporary files, then renames these in a fixed order and syncs
 * the folders. Until the first rename a failure leaves only temporaries to remove. Failures travel
 * up as a false result with the message in `error`.
 */
#include "FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string Reason(const std::string &what, int error) { return what + ": " + std::strerror(error); }

// The mode of an existing file, or what a new one gets under the umask.
mode_t ModeFor(const std::string &path) {
    struct stat status;
    if (stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
    // The mask can only be read by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives a new file 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. Empty content
// succeeds without a write; on failure errno is left for the caller.
bool WriteAll(int descriptor, const std::string &content) {
    const char *bytes = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = write(descriptor, bytes, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes content to a new file with a unique name beside path, synced and
// closed; returns its name in temporary.
bool WriteBeside(const std::string &path, const std::string &content, mode_t mode, std::string &temporary,
                 std::string &error) {
    // The temporary shares the folder of its path because rename cannot cross file systems.
    // mkstemp fills in the X's inside `pattern` itself.
    std::string pattern = FolderOfPath(path) + "/." + NameOfPath(path) + ".new-XXXXXX";
    int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        error = Reason("cannot create a file in " + FolderOfPath(path), errno);
        return false;
    }
    temporary = pattern;
    // mkstemp creates the file with mode 0600, hence the fchmod. The chain stops at the first
    // failing step, so errno belongs to that step.
    bool written = fchmod(descriptor, mode) == 0 && WriteAll(descriptor, content) && fsync(descriptor) == 0;
    // Saved before close, which may overwrite errno. A close error counts only when everything
    // before it went well, so the first cause is the one reported.
    int writeError = errno;
    if (close(descriptor) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        error = Reason("cannot write " + temporary, writeError);
        unlink(temporary.c_str());
        temporary.clear();
        return false;
    }
    return true;
}

bool ReadWhole(const std::string &path, std::string &content, std::string &error) {
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = Reason("cannot read " + path, errno);
        return false;
    }
    // max_size as the limit means that the old file is never refused for its size.
    bool read = ReadAll(descriptor, path, std::string().max_size(), content, error);
    close(descriptor);
    return read;
}

// Syncs a folder, so that the renames in it last; folders that cannot be
// synced (some file systems refuse) are left as they are.
void SyncFolder(const std::string &folder) {
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

bool ReadAll(int descriptor, const std::string &name, std::size_t limit, std::string &content, std::string &error) {
    content.clear();
    char buffer[65536];
    for (;;) {
        ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            error = Reason("cannot read " + name, errno);
            return false;
        }
        if (count == 0) return true;
        // content.size() never exceeds limit, so the subtraction cannot wrap. With a limit of 10
        // and 8 bytes held, 2 more are accepted and 3 are refused.
        if (static_cast<std::size_t>(count) > limit - content.size()) {
            error = name + " is larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

std::string FolderOfPath(const std::string &path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOfPath(const std::string &path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReplaceFiles(const std::vector<FileContent> &files, const std::string &backupPath, std::string &error) {
    // Every new file, and the backup, written in full before anything moves.
    std::vector<FileContent> pending = files;
    bool keepBackup = !backupPath.empty() && !files.empty() && access(files.front().path.c_str(), F_OK) == 0;
    if (keepBackup) {
        std::string old;
        if (!ReadWhole(files.front().path, old, error)) return false;
        // The backup goes last, so that the indexes of `files` are also valid in `pending` and
        // `temporaries`.
        pending.push_back({backupPath, old});
    }
    std::vector<std::string> temporaries;
    // clang-format off
    auto discard = [&] {
        // Removes the temporaries finished so far; the one that failed was already removed by
        // WriteBeside.
        for (const std::string &temporary : temporaries) unlink(temporary.c_str());
        return false;
    };
    // clang-format on
    for (const FileContent &file : pending) {
        std::string temporary;
        // The backup takes the mode of the file it copies, not that of an earlier backup. It is
        // recognised by its address, so the loop must go over references.
        mode_t mode = ModeFor(keepBackup && &file == &pending.back() ? files.front().path : file.path);
        if (!WriteBeside(file.path, file.content, mode, temporary, error)) return discard();
        temporaries.push_back(temporary);
    }

    // The backup first, so that it holds the old numbers before they go.
    std::vector<std::size_t> order;
    // With two files and a backup the order is 2, 0, 1.
    if (keepBackup) order.push_back(pending.size() - 1);
    for (std::size_t i = 0; i < files.size(); ++i) order.push_back(i);
    for (std::size_t step = 0; step < order.size(); ++step) {
        std::size_t i = order[step];
        if (rename(temporaries[i].c_str(), pending[i].path.c_str()) != 0) {
            int renameError = errno;
            error = Reason("cannot rename " + temporaries[i] + " to " + pending[i].path, renameError);
            bool firstReplaced = false;
            // Index 0 is the first file. If the rename of index 1 fails in the order 2, 0, 1, step
            // 1 has already replaced the first file and the message says so.
            for (std::size_t done = 0; done < step; ++done) firstReplaced = firstReplaced || order[done] == 0;
            if (firstReplaced) error += " (" + files.front().path + " was replaced already)";
            // Temporaries before this step have been renamed away; those from here on still exist
            // under their own names.
            for (std::size_t later = step; later < order.size(); ++later) unlink(temporaries[order[later]].c_str());
            return false;
        }
    }
    for (const FileContent &file : pending) SyncFolder(FolderOfPath(file.path));
    return true;
}
