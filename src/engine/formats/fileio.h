// File access: one small record per open file, little-endian integers,
// lines and blocks, directory scans, and path buffers with "/" joining.
// Every operation returns 1 on success and 0 on failure; a failure is
// reported with the file's name unless the caller passes no message.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace mv {

struct fileinfo {
    char* filename;   // name shown in messages, or null
    std::FILE* stream; // open stream, or null
    uint8_t ownsname; // set when filename is ours to free
};

// Reports a failed file operation (see the report macro below).
int _fileerr(const char* source, unsigned long line, fileinfo* file, const char* message);

// The error number a failed open leaves when the name is there but is no
// regular file (a named pipe, a device, a directory). Such a name is
// refused at once, with its report even when the caller passes no message.
constexpr int ENOTREGULAR = EINVAL;

void clearfileinfo(fileinfo* file);
// Opens without blocking, and only a regular file.
int fileopen(fileinfo* file, const char* name, const char* mode, const char* message);
int openfileindir(fileinfo* file, const char* dir, const char* name, const char* mode,
                  const char* message);
int fileclose(fileinfo* file, const char* message);

int filetestend(fileinfo* file);
int filerewind(fileinfo* file);
int fileskip(fileinfo* file, int offset, const char* message);

int fileread(fileinfo* file, void* buffer, unsigned long size, const char* message);
void* filereadbuf(fileinfo* file, unsigned long size, const char* message);
int filereadint8(fileinfo* file, uint8_t* out, const char* message);
int filereadint16(fileinfo* file, uint16_t* out, const char* message);
int filereadint32(fileinfo* file, uint32_t* out, const char* message);
int filegetline(fileinfo* file, char* buffer, int* length, const char* message);

int filewrite(fileinfo* file, const void* data, unsigned long size, const char* message);
int filewriteint8(fileinfo* file, uint8_t value, const char* message);
int filewriteint16(fileinfo* file, uint16_t value, const char* message);
int filewriteint32(fileinfo* file, uint32_t value, const char* message);

// Directory scan callback: negative stops, 0 continues (the name buffer is
// reused), positive continues and hands the name buffer to the callback.
using namehandler = int (*)(char* name, void* context);

int haspathname(const char* name);
int finddir(const char* dir);
int findfiles(const char* dir, void* context, namehandler handler);

// Path buffers: 4096 characters plus the terminator.
constexpr int PATHBUFLEN = 4096;
int getpathbufferlen();
char* getpathbuffer();
int combinepath(char* dest, const char* dir, const char* name);
char* getpathforfileindir(const char* dir, const char* name);
const char* skippathname(const char* name);

} // namespace mv

#define FILEERR(file, message) mv::_fileerr(errmodule, __LINE__, (file), (message))
