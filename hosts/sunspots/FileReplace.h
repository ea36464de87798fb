// Replacing files so that a failure leaves the old ones as they were: each
// new file is written in full beside its old one, synced, and only then
// renamed over it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Returns the folder of a path ("." when it has none, "/" for the root) and
// the name after its last "/": "/opt/zv/yearly.plt" gives "/opt/zv" and
// "yearly.plt".
std::string FolderOfPath(const std::string &path);
std::string NameOfPath(const std::string &path);

// Reads everything from an open descriptor into content; `name` is the
// file's name for the message. Returns false with error set on a read error
// and when there are more than limit bytes.
bool ReadAll(int descriptor, const std::string &name, std::size_t limit, std::string &content, std::string &error);

struct FileContent {
    std::string path;
    std::string content;
};

// Writes every file's content to a new file in the folder of its path, then
// keeps the first file's old content as backupPath (when the first file
// exists and backupPath is not empty) and renames each new file over its
// path, in order. Every new file is synced before any rename, and the
// folders after them. A new file takes the mode of the file it replaces.
//
// Returns false with error set when a file cannot be written: then no path
// has changed and nothing new is left behind. A failure between the renames
// (which the checks before them make unlikely) leaves the files renamed so
// far in place and says which.
bool ReplaceFiles(const std::vector<FileContent> &files, const std::string &backupPath, std::string &error);
