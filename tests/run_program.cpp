/*
 * Runs a built program as a child process and collects its exit status and output. The child's
 * standard output and error go to fresh temporary files, its input comes from /dev/null, it runs
 * in the given folder, and an optional limit caps the size of files it writes. The parent waits,
 * rewinds both files, reads them whole and deletes them.
 */
#include "tests/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Reads from the descriptor's current offset to end of file, so the caller must rewind first.
std::string slurp(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

}  // namespace

ProgramRun runProgram(const std::string& path, const std::vector<std::string>& args, const std::string& folder,
                      long fileSizeLimit) {
    // Output goes to files, not pipes, so a large output cannot block the child.
    char outName[] = "/tmp/run_out_XXXXXX";
    char errName[] = "/tmp/run_err_XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        // Exit codes 126 (folder change failed) and 127 (execv failed) reach the caller as
        // exitCode.
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (fileSizeLimit > 0) {
            // Past the limit the kernel sends SIGXFSZ, which kills a process
            // unless it ignores the signal: the default disposition, so that
            // the program itself must see to it.
            std::signal(SIGXFSZ, SIG_DFL);
            // Soft and hard limits are equal, so the child cannot raise its own limit.
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Forked and duplicated descriptors share one offset, which the child's writes left at the
    // end.
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    // A child killed by a signal is reported as 128 plus the signal number.
    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), slurp(outFd), slurp(errFd)};
    close(outFd);
    close(errFd);
    unlink(outName);
    unlink(errName);
    return run;
}

std::string makeTempFolder() {
    char name[] = "/tmp/channel_test_XXXXXX";
    return mkdtemp(name);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // In "a\nb" only "a" is a line.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    return out;
}
