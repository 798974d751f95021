// Test support: the built mras program run in a child process, with its
// exit status and everything it printed.
#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace asmtest {

struct mras_result {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// How the child runs besides its arguments.
struct mras_options {
    std::string program = {};           // this copy of mras instead of the built one
    const char* stdout_path = nullptr;  // standard output to this file instead of the pipe
    long file_size_limit = -1;          // RLIMIT_FSIZE in bytes (SIGXFSZ ignored), -1: none
    bool unprivileged = false;          // when root, run as the user "nobody"
};

inline std::string mras_program() { return std::string(KIT_BIN_DIR) + "/mras"; }

// Runs mras with args in the current folder, standard input from /dev/null.
inline mras_result run_mras(std::vector<std::string> args, const mras_options& options = {}) {
    std::string program = options.program.empty() ? mras_program() : options.program;
    mras_result r;
    if (access(program.c_str(), X_OK) != 0) {
        ADD_FAILURE() << program << " is not built";
        return r;
    }
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        dup2(pipe_fd[1], 1);
        dup2(pipe_fd[1], 2);
        if (options.stdout_path) {
            int fd = open(options.stdout_path, O_WRONLY);
            if (fd < 0) _exit(126);
            dup2(fd, 1);
        }
        close(pipe_fd[0]);
        if (options.file_size_limit >= 0) {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {rlim_t(options.file_size_limit), rlim_t(options.file_size_limit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        if (options.unprivileged && geteuid() == 0) {
            const struct passwd* nobody = getpwnam("nobody");
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(126);
        }
        std::vector<char*> argv{program.data()};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipe_fd[1]);
    char chunk[4096];
    ssize_t n;
    while ((n = read(pipe_fd[0], chunk, sizeof chunk)) > 0) r.output.append(chunk, size_t(n));
    close(pipe_fd[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return r;
}

}  // namespace asmtest
