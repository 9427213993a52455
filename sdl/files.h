// Where the native program keeps and finds its files: the high scores in
// $XDG_DATA_HOME/fendra (default ~/.local/share/fendra), the tune beside
// the program or in its share folder.
#pragma once

#include <stddef.h>
#include <sys/types.h>

// As long as a path the system opens may be.
const int PATH_SIZE = 4096;

// The file `name` in the data folder, which is made when missing; false
// when the folder cannot be made (`path` still set) or when its path would
// be too long (errno ENAMETOOLONG, `path` empty): a path is never cut.
bool DataFilePath(const char* name, char (&path)[PATH_SIZE]);

// Why a file of the data folder cannot be written, in the player's words.
const int REASON_SIZE = PATH_SIZE + 128;
// As DataFilePath, and `name` may lie in a folder below the data folder,
// which is made too; false with the reason in `reason` (the folder that
// cannot be made and why, a path too long).
bool DataFileToWrite(const char* name, char (&path)[PATH_SIZE], char (&reason)[REASON_SIZE]);

// The tune: wallo.ogg beside the program, else in ../share/games/fendra.
void TunePath(char (&path)[PATH_SIZE]);

// Reads the whole file into `buffer` (at most `capacity` bytes); returns
// the size, or -1 when it cannot be read (a missing file among them), with
// the reason in `why`: the system's, or ours for what is not a plain file
// (a FIFO, a device, a folder), which is opened without waiting for a
// writer and never read.
long ReadWholeFile(const char* path, char* buffer, size_t capacity, const char** why);

// The same for a file opened already (left open).
long ReadOpenFile(int file, char* buffer, size_t capacity, const char** why);

// Why a file of this kind cannot hold the scores: a FIFO, a folder, a
// device, a socket, in our own words.
const char* NotPlainFile(mode_t mode);

// Replaces the file with `size` bytes: written to a temporary file in the
// same folder, flushed to the disk, then renamed over it and the folder
// flushed, so the old file stays whole if anything fails. The new file has
// the old one's rights (and owner and group where they may be set); a
// symbolic link is followed and stays a link; a file without any write
// bit is left alone. False, with the reason in `why`, when it failed.
bool ReplaceFile(const char* path, const char* bytes, size_t size, const char** why);

// Writes `size` bytes as a new file at `path` (rights 0644), never over a
// file that has that name: made whole and flushed under a temporary name
// beside it, then linked to its name (on a file system without links,
// written there in a file opened only if new). False, with errno EEXIST,
// when the name is taken; false with the reason in `why` when it failed.
bool WriteNewFile(const char* path, const char* bytes, size_t size, const char** why);

// The first part of `path` that is there but is not a folder (what makes
// a folder below it impossible to make); `path` itself when there is none.
void FirstNotAFolder(const char* path, char (&part)[PATH_SIZE]);

// The folder `path` lies in ("." for a bare name, "/" for the root's files).
void FolderOf(const char* path, char (&folder)[PATH_SIZE]);
