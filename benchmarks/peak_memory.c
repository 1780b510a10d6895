/* peak_memory PROGRAM: runs PROGRAM in a session of its own, with this
 * process's standard streams, and writes its peak resident memory in KiB to
 * standard error. A launcher this small carries next to nothing of its own
 * into the figure, which a fork from a large interpreter would. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: peak_memory PROGRAM\n", stderr);
        return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        execl(argv[1], argv[1], (char*)NULL);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return 2;
    fprintf(stderr, "%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
