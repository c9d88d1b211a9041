// Runs a command as a child and writes its figures to a file: wall
// milliseconds, user + system CPU seconds (of it and of every process it
// waited for) and the largest resident peak among them, in KiB.
//
//   mide_proceso FILE COMMAND [ARG ...]     exits with the command's status
//
// The benchmarks start their sides through it: a child started straight from
// a large process reports that process's resident peak as its own (the kernel
// keeps the larger of the two across exec), while this one stays small.

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: mide_proceso ARCHIVO COMANDO [ARG ...]\n");
        return 2;
    }
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    int estado = 0;
    rusage u{};
    if (wait4(pid, &estado, 0, &u) < 0) {
        std::perror("wait4");
        return 2;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
            .count();
    const double cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                       double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    FILE* f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 2;
    }
    std::fprintf(f, "%.3f %.6f %ld\n", ms, cpu, u.ru_maxrss);
    std::fclose(f);
    if (WIFEXITED(estado)) {
        return WEXITSTATUS(estado);
    }
    return 128 + (WIFSIGNALED(estado) ? WTERMSIG(estado) : 0);
}
