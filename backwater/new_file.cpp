#include "backwater/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <initializer_list>

#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif

namespace {

bool isDirectory(const char* name) {
    struct stat st;
    return stat(name, &st) == 0 && S_ISDIR(st.st_mode);
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether the text at `digit`, `length` bytes, is one digit that Windows
// accepts after COM and LPT: 0 to 9, or a superscript 1, 2 or 3, as one
// Windows-1252 byte or as the two bytes of UTF-8.
bool isPortDigit(const char* digit, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(digit[i]); };
    if (length == 1) return (byte(0) >= '0' && byte(0) <= '9') || byte(0) == 0xB9 || byte(0) == 0xB2 || byte(0) == 0xB3;
    return length == 2 && byte(0) == 0xC2 && (byte(1) == 0xB9 || byte(1) == 0xB2 || byte(1) == 0xB3);
}

// Whether the stem (the last component up to its first '.', without trailing
// spaces, which Windows ignores there) is a device name.
bool isDeviceStem(const char* stem, std::size_t length) {
    while (length > 0 && stem[length - 1] == ' ') --length;
    if (length == 0 || length > 7) return false;
    char word[8] = {};
    for (std::size_t i = 0; i < length; ++i) word[i] = upper(stem[i]);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (std::strcmp(word, device) == 0) return true;
    }
    return length >= 4 && (std::strncmp(word, "COM", 3) == 0 || std::strncmp(word, "LPT", 3) == 0) &&
           isPortDigit(stem + 3, length - 3);
}

// Opens `name` for writing in binary, exclusively, where Windows allows the
// name; -1 with errno set otherwise.
int openNew(const char* name) {
#ifdef _WIN32
    if (!windowsFileNameAllowed(name)) {
        errno = EINVAL;
        return -1;
    }
#endif
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666);
#ifdef _WIN32
    // Whatever the name, the output must land in a file on a disk, not in a
    // device that swallows it.
    if (fd >= 0 && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
#endif
    return fd;
}

// Whether anything stands under `name`, a dangling link included.
bool nameInUse(const char* name) {
    struct stat st;
#ifdef _WIN32
    return stat(name, &st) == 0;
#else
    return lstat(name, &st) == 0;
#endif
}

CreateOutcome refusal(const char* name) {
    return errno == EEXIST && !isDirectory(name) ? CreateOutcome::NameTaken : CreateOutcome::CannotCreate;
}

// Gives the temporary file the final name, never replacing a file there.
// Answers 0 or the errno of the failure.
int moveWithoutReplacing(const char* from, const char* to) {
#ifdef _WIN32
    // Without MOVEFILE_REPLACE_EXISTING the move fails where `to` exists.
    if (!windowsFileNameAllowed(to)) return EINVAL;
    if (MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH)) return 0;
    return GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EIO;
#else
    // A second link fails where `to` exists; then the first goes.
    if (link(from, to) == 0) {
        unlink(from);
        return 0;
    }
    const int error = errno;
    if (error == EEXIST) return EEXIST;
    // A file system without hard links: a rename, once `to` is seen free.
    if (nameInUse(to)) return EEXIST;
    return rename(from, to) == 0 ? 0 : errno;
#endif
}

// A report of 15,000 rows is a megabyte: written through a buffer of 64 KB
// it takes a few dozen writes to the file, where the C library's default
// buffer (1 KB in some) takes a thousand.
constexpr std::size_t WRITE_BUFFER_SIZE = 1 << 16;

void bufferGenerously(std::FILE* file) {
    std::setvbuf(file, nullptr, _IOFBF, WRITE_BUFFER_SIZE);
}

int processId() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

}  // namespace

bool windowsFileNameAllowed(const char* name) {
    const char* component = name;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == ':' && !(p == name + 1 && isLetter(name[0]))) return false;
        if (*p == '/' || *p == '\\' || *p == ':') component = p + 1;
    }
    const char* dot = std::strchr(component, '.');
    const std::size_t stemLength = dot != nullptr ? static_cast<std::size_t>(dot - component) : std::strlen(component);
    return !isDeviceStem(component, stemLength);
}

bool regularFileExists(const char* name) {
#ifdef _WIN32
    // A device opens for reading like a file (NUL, COM1, ...); such a name
    // is no file, and its creation is refused later.
    if (!windowsFileNameAllowed(name)) return false;
#endif
    // Opened without blocking, so that a named pipe cannot stall the program.
    const int fd = open(name, O_RDONLY | O_BINARY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    const bool isFile = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return isFile;
}

CreateOutcome createNewFile(const char* name, std::FILE*& file) {
    file = nullptr;
    const int fd = openNew(name);
    if (fd < 0) return refusal(name);
    file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        std::remove(name);
        return CreateOutcome::CannotCreate;
    }
    bufferGenerously(file);
    return CreateOutcome::Created;
}

CreateOutcome stageNewFile(const char* name, StagedFile& staged) {
    staged.file = nullptr;
    staged.name[0] = staged.temporaryName[0] = '\0';
    const std::size_t length = std::strlen(name);
    // Room for the temporary name's suffix.
    if (length == 0 || length + 32 >= static_cast<std::size_t>(STAGED_NAME_SIZE)) return CreateOutcome::CannotCreate;
#ifdef _WIN32
    if (!windowsFileNameAllowed(name)) return CreateOutcome::CannotCreate;
#endif
    if (isDirectory(name)) return CreateOutcome::CannotCreate;
    if (nameInUse(name)) return CreateOutcome::NameTaken;
    std::memcpy(staged.name, name, length + 1);
    // A name of its own in the same folder, so that the move stays within
    // one file system: the final name, the process and a counter.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(staged.temporaryName, STAGED_NAME_SIZE, "%s.%d-%d.part", name, processId(), attempt);
        const int fd = openNew(staged.temporaryName);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return CreateOutcome::CannotCreate;
        }
        staged.file = fdopen(fd, "wb");
        if (staged.file == nullptr) {
            close(fd);
            std::remove(staged.temporaryName);
            return CreateOutcome::CannotCreate;
        }
        bufferGenerously(staged.file);
        return CreateOutcome::Created;
    }
    return CreateOutcome::CannotCreate;
}

CommitOutcome commitStagedFile(StagedFile& staged, int& error) {
    // errno tells why the last write failed (a full disk, a file too large).
    error = 0;
    const bool written = std::fflush(staged.file) == 0 && !std::ferror(staged.file);
    if (!written) error = errno != 0 ? errno : EIO;
    const bool closed = std::fclose(staged.file) == 0;
    if (!closed && error == 0) error = errno != 0 ? errno : EIO;
    staged.file = nullptr;
    if (!written || !closed) {
        std::remove(staged.temporaryName);
        return CommitOutcome::NotWritten;
    }
    const int moved = moveWithoutReplacing(staged.temporaryName, staged.name);
    if (moved == 0) return CommitOutcome::Committed;
    std::remove(staged.temporaryName);
    error = moved;
    return moved == EEXIST ? CommitOutcome::NameTaken : CommitOutcome::NotWritten;
}

void discardStagedFile(StagedFile& staged) {
    if (staged.file == nullptr) return;
    std::fclose(staged.file);
    staged.file = nullptr;
    std::remove(staged.temporaryName);
}
