/* Runs one program as a child and reports what the whole process cost: wall time from
 * spawn to exit and the child's peak resident set (ru_maxrss from wait4).
 *
 *   measure OUTPUT_FILE PROGRAM [ARG...]
 *
 * The child's standard output and error go to OUTPUT_FILE ("-" keeps them on the terminal).
 * One line goes to standard output:
 * "<wall seconds> <peak RSS kilobytes> <exit status> <CPU seconds, user and system>".
 * The CPU time tells a program that works on several threads from one that waits less.
 * posix_spawn starts the child without copying this process's memory, so the peak is the
 * child's own and not that of a fork of the runner. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: measure OUTPUT_FILE PROGRAM [ARG...]\n");
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (strcmp(argv[1], "-") != 0) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, argv[1],
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  const double start = Now();
  pid_t child;
  const int err = posix_spawnp(&child, argv[2], &actions, NULL, argv + 2, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    fprintf(stderr, "measure: cannot start %s: %s\n", argv[2], strerror(err));
    return 2;
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) {
    perror("measure: wait4");
    return 2;
  }
  const double wall = Now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const double cpu = (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 +
                     (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6;
  printf("%.6f %ld %d %.6f\n", wall, usage.ru_maxrss, code, cpu);
  return 0;
}
