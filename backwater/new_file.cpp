#include "backwater/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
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

#ifdef _WIN32
// The errno that tells a Windows error best.
int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION: return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        default: return EIO;
    }
}

// `text` in the wide characters of the system's code page, as the file
// system sees it; false where it does not fit.
bool widen(const char* text, wchar_t (&wide)[STAGED_NAME_SIZE], int& length) {
    length = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, STAGED_NAME_SIZE);
    return length > 0;
}
#endif

// Whether anything stands under `name`, a dangling link included: 1 where
// something does, 0 where the name is free, -1 with errno set where it
// cannot be looked up (too long, a missing folder, no access).
int nameInUse(const char* name) {
#ifdef _WIN32
    if (GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES) return 1;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return 0;
    errno = errnoOf(error);
    return -1;
#else
    struct stat st;
    if (lstat(name, &st) == 0) return 1;
    return errno == ENOENT ? 0 : -1;
#endif
}

CreateOutcome refusal(const char* name) {
    return errno == EEXIST && !isDirectory(name) ? CreateOutcome::NameTaken : CreateOutcome::CannotCreate;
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

bool isSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

// The last component of `name`: what follows its last separator.
const char* lastComponent(const char* name) {
    const char* last = name;
    for (const char* p = name; *p != '\0'; ++p) {
        if (isSeparator(*p)) last = p + 1;
    }
    return last;
}

#ifndef _WIN32
// The folder of `name` as a name of its own: "." for a name without one.
void folderOf(const char* name, char (&folder)[STAGED_NAME_SIZE]) {
    const std::size_t length = static_cast<std::size_t>(lastComponent(name) - name);
    if (length == 0) {
        std::snprintf(folder, STAGED_NAME_SIZE, ".");
    } else {
        std::snprintf(folder, STAGED_NAME_SIZE, "%.*s", static_cast<int>(length), name);
    }
}
#endif

// The temporary files that have a name are remembered here, so that a
// signal that ends the program removes them first. An entry is written
// before it is marked in use and unmarked only after its file is gone, so
// that the handler never reads half a name nor removes a name in use by
// another; the termination signals are blocked while an entry and its file
// come into being together.
constexpr int STAGED_SLOTS = 8;
char stagedNames[STAGED_SLOTS][STAGED_NAME_SIZE];
volatile std::sig_atomic_t stagedInUse[STAGED_SLOTS];

void removeStagedFiles() {
    for (int i = 0; i < STAGED_SLOTS; ++i) {
#ifdef _WIN32
        // Opened with FILE_SHARE_DELETE: the file goes when the ending
        // process closes it.
        if (stagedInUse[i] != 0) DeleteFileA(stagedNames[i]);
#else
        if (stagedInUse[i] != 0) unlink(stagedNames[i]);
#endif
    }
}

#ifdef _WIN32
// Ctrl+C, Ctrl+Break, the closing of the console, logoff, shutdown: the
// staged files go, and the next handler (by default the one that ends the
// process) does the rest.
BOOL WINAPI removeStagedOnConsoleEvent(DWORD) {
    removeStagedFiles();
    return FALSE;
}

void installRemovalOnTermination() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SetConsoleCtrlHandler(removeStagedOnConsoleEvent, TRUE);
}

// Nothing to block: the console handler runs on a thread of its own and
// reads only entries marked in use.
struct TerminationBlocked {
    TerminationBlocked() {}
};
#else
constexpr int TERMINATION_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : TERMINATION_SIGNALS) sigaddset(&set, signal);
    return set;
}

// Removes the staged files, then ends the program as the signal would have:
// the signal, blocked while its handler runs, is raised again with its
// default action and arrives as the handler returns.
void removeStagedAndEnd(int signal) {
    removeStagedFiles();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

// A signal that the program was started to ignore, or that has a handler
// already, is left as it is.
void installRemovalOnTermination() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal : TERMINATION_SIGNALS) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction removal {};
        removal.sa_handler = removeStagedAndEnd;
        removal.sa_mask = terminationSignals();
        sigaction(signal, &removal, nullptr);
    }
}

// The termination signals held back for the life of this object.
struct TerminationBlocked {
    sigset_t previous;
    TerminationBlocked() {
        const sigset_t set = terminationSignals();
        sigprocmask(SIG_BLOCK, &set, &previous);
    }
    ~TerminationBlocked() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
    TerminationBlocked(const TerminationBlocked&) = delete;
    TerminationBlocked& operator=(const TerminationBlocked&) = delete;
};
#endif

// Remembers `temporaryName` for removal on termination; -1 where every
// entry is in use (the file is then removed only by its commit or discard).
int rememberStaged(const char* temporaryName) {
    installRemovalOnTermination();
    for (int i = 0; i < STAGED_SLOTS; ++i) {
        if (stagedInUse[i] != 0) continue;
        std::snprintf(stagedNames[i], STAGED_NAME_SIZE, "%s", temporaryName);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        stagedInUse[i] = 1;
        return i;
    }
    return -1;
}

// Removes the named temporary file and then its entry.
void removeTemporary(StagedFile& staged) {
    if (staged.temporaryName[0] == '\0') return;
    std::remove(staged.temporaryName);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (staged.slot >= 0) stagedInUse[staged.slot] = 0;
    staged.slot = -1;
    staged.temporaryName[0] = '\0';
}

// Creates the named temporary file `name` for writing, exclusively. On
// Windows it is shared for deletion, so that the console handler can
// remove it while it is open.
int openTemporary(const char* name) {
#ifdef _WIN32
    const HANDLE handle = CreateFileA(name, GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoOf(GetLastError());
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        DeleteFileA(name);
        errno = EMFILE;
    }
    return fd;
#else
    return open(name, O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666);
#endif
}

// Gives the closed temporary file `from` the name `to` without replacing
// anything there; `from` is gone when it succeeds. Answers 0 or the errno
// of the failure, EEXIST where `to` is taken.
int moveWithoutReplacing(const char* from, const char* to) {
#ifdef _WIN32
    // Without MOVEFILE_REPLACE_EXISTING the move fails where `to` exists.
    if (!windowsFileNameAllowed(to)) return EINVAL;
    if (MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH)) return 0;
    return errnoOf(GetLastError());
#else
    // A second link fails where `to` exists, a dangling link included; then
    // the first goes.
    if (link(from, to) == 0) {
        unlink(from);
        return 0;
    }
    const int linkError = errno;
    if (linkError == EEXIST) return EEXIST;
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    // A file system without hard links, or without room for a second name
    // (a tmpfs out of inodes): a rename that fails where `to` exists.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // No way that cannot replace a file appearing meanwhile: refused, with
    // the reason the link gave.
    return linkError;
#endif
}

#if defined(__linux__) && defined(O_TMPFILE) && defined(AT_EMPTY_PATH)
#define CHANNEL_UNNAMED_TEMPORARY 1

// An unnamed file in `folder`, or -1 with errno set. A file system that
// cannot make one answers EOPNOTSUPP (EISDIR from kernels older than
// O_TMPFILE); without /proc the file could be named only with a privilege.
int openUnnamed(const char* folder) {
    if (access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(folder, O_TMPFILE | O_WRONLY, 0666);
}

bool unnamedUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Links the unnamed file `fd` to `name`; linkat never replaces what stands
// there. AT_EMPTY_PATH needs a privilege on older kernels (ENOENT without
// it); the file's entry in /proc needs none.
int linkUnnamed(int fd, const char* name) {
    if (linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT) return errno;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, path, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// The commit of an unnamed file: linked while it is open, then closed.
CommitOutcome commitUnnamed(StagedFile& staged, bool written, int& error) {
    const int fd = fileno(staged.file);
    const int linked = written ? linkUnnamed(fd, staged.name) : 0;
    struct stat own;
    const bool known = fstat(fd, &own) == 0;
    errno = 0;
    const bool closed = std::fclose(staged.file) == 0;
    const int closeError = errno != 0 ? errno : EIO;
    staged.file = nullptr;
    if (!written) return CommitOutcome::NotWritten;
    if (linked != 0) {
        error = linked;
        return linked == EEXIST ? CommitOutcome::NameTaken : CommitOutcome::NotNamed;
    }
    if (!closed) {
        // Linked but perhaps incomplete: the name is taken back while it
        // still holds this file.
        struct stat now;
        if (known && lstat(staged.name, &now) == 0 && now.st_dev == own.st_dev && now.st_ino == own.st_ino) {
            unlink(staged.name);
        }
        error = closeError;
        return CommitOutcome::NotWritten;
    }
    return CommitOutcome::Committed;
}
#endif

// Opens `fd` as the staged file's stream.
CreateOutcome adopt(int fd, StagedFile& staged) {
    staged.file = fdopen(fd, "wb");
    if (staged.file == nullptr) {
        close(fd);
        removeTemporary(staged);
        return CreateOutcome::CannotCreate;
    }
    bufferGenerously(staged.file);
    return CreateOutcome::Created;
}

// A temporary file beside the final name, "~PID-N.part" in its folder: a
// name of its own length, whatever the length of the final name.
CreateOutcome stageNamed(const char* name, StagedFile& staged) {
    const int folderLength = static_cast<int>(lastComponent(name) - name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(staged.temporaryName, STAGED_NAME_SIZE, "%.*s~%d-%d.part", folderLength, name, processId(),
                      attempt);
        int fd;
        {
            const TerminationBlocked blocked;
            fd = openTemporary(staged.temporaryName);
            if (fd >= 0) staged.slot = rememberStaged(staged.temporaryName);
        }
        if (fd >= 0) return adopt(fd, staged);
        if (errno != EEXIST) break;
    }
    staged.temporaryName[0] = '\0';
    return CreateOutcome::CannotCreate;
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

bool sameFileName(const char* a, const char* b) {
    if (std::strcmp(a, b) == 0) return true;
#ifdef _WIN32
    // The full paths, with the folder's "." and ".." resolved and the
    // trailing dots and spaces dropped that Windows ignores, compared
    // without regard to case, as the file system compares names.
    char fullA[STAGED_NAME_SIZE], fullB[STAGED_NAME_SIZE];
    if (_fullpath(fullA, a, STAGED_NAME_SIZE) == nullptr || _fullpath(fullB, b, STAGED_NAME_SIZE) == nullptr) return false;
    static wchar_t wideA[STAGED_NAME_SIZE], wideB[STAGED_NAME_SIZE];
    int lengthA = 0, lengthB = 0;
    if (!widen(fullA, wideA, lengthA) || !widen(fullB, wideB, lengthB)) return false;
    return CompareStringOrdinal(wideA, lengthA - 1, wideB, lengthB - 1, TRUE) == CSTR_EQUAL;
#else
    if (std::strcmp(lastComponent(a), lastComponent(b)) != 0) return false;
    char folderA[STAGED_NAME_SIZE], folderB[STAGED_NAME_SIZE];
    folderOf(a, folderA);
    folderOf(b, folderB);
    struct stat statA, statB;
    if (stat(folderA, &statA) != 0 || stat(folderB, &statB) != 0) return std::strcmp(folderA, folderB) == 0;
    return statA.st_dev == statB.st_dev && statA.st_ino == statB.st_ino;
#endif
}

CreateOutcome stageNewFile(const char* name, StagedFile& staged, StagingMethod method) {
    staged.file = nullptr;
    staged.name[0] = staged.temporaryName[0] = '\0';
    staged.slot = -1;
    const std::size_t length = std::strlen(name);
    // Room for the temporary name beside the final one.
    if (length == 0 || length + 32 >= static_cast<std::size_t>(STAGED_NAME_SIZE)) return CreateOutcome::CannotCreate;
#ifdef _WIN32
    if (!windowsFileNameAllowed(name)) return CreateOutcome::CannotCreate;
#endif
    if (isDirectory(name)) return CreateOutcome::CannotCreate;
    switch (nameInUse(name)) {
        case 0: break;
        case 1: return CreateOutcome::NameTaken;
        default: return CreateOutcome::CannotCreate;
    }
    // A name that ends in a separator names a folder, here a missing one.
    if (*lastComponent(name) == '\0') {
        errno = ENOENT;
        return CreateOutcome::CannotCreate;
    }
    std::memcpy(staged.name, name, length + 1);
#ifdef CHANNEL_UNNAMED_TEMPORARY
    if (method == StagingMethod::Best) {
        char folder[STAGED_NAME_SIZE];
        folderOf(name, folder);
        const int fd = openUnnamed(folder);
        if (fd >= 0) return adopt(fd, staged);
        if (!unnamedUnsupported(errno)) return CreateOutcome::CannotCreate;
    }
#else
    (void)method;
#endif
    return stageNamed(name, staged);
}

CommitOutcome commitStagedFile(StagedFile& staged, int& error) {
    // errno tells why the last write failed (a full disk, a file too large).
    error = 0;
    const bool written = std::fflush(staged.file) == 0 && !std::ferror(staged.file);
    if (!written) error = errno != 0 ? errno : EIO;
#ifdef CHANNEL_UNNAMED_TEMPORARY
    if (staged.temporaryName[0] == '\0') return commitUnnamed(staged, written, error);
#endif
    const bool closed = std::fclose(staged.file) == 0;
    if (!closed && error == 0) error = errno != 0 ? errno : EIO;
    staged.file = nullptr;
    if (!written || !closed) {
        removeTemporary(staged);
        return CommitOutcome::NotWritten;
    }
    const int moved = moveWithoutReplacing(staged.temporaryName, staged.name);
    if (moved == 0) {
        // The temporary name is gone with the move: only its entry remains.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (staged.slot >= 0) stagedInUse[staged.slot] = 0;
        staged.slot = -1;
        staged.temporaryName[0] = '\0';
        return CommitOutcome::Committed;
    }
    removeTemporary(staged);
    error = moved;
    return moved == EEXIST ? CommitOutcome::NameTaken : CommitOutcome::NotNamed;
}

void discardStagedFile(StagedFile& staged) {
    if (staged.file == nullptr) return;
    std::fclose(staged.file);
    staged.file = nullptr;
    removeTemporary(staged);
}
