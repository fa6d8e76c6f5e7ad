// Preloaded into a child process (LD_PRELOAD) to end it with SIGKILL at a chosen write, rename or delete of
// a chosen file, so a test can stop a save at an exact point instead of after a guessed time.
//
//   TAGWELL_KILL_PATH   the file watched: its own path, any name that begins with it (a temporary copy
//                       beside it, a database's "-journal"), and unnamed temporary files of its folder
//   TAGWELL_KILL_OP     write (default), rename (the watched file as the new name), unlink or syncfolder
//                       (an fsync of the folder the watched file is in)
//   TAGWELL_KILL_AT     the count of the call to end at, from 1; 0 or none counts only
//   TAGWELL_KILL_AFTER  set: the call is made first (a write only half), then the process ends
//   TAGWELL_KILL_TALLY  a file that holds the count of watched calls so far, for a run that finds the points
//   TAGWELL_KILL_SIGNAL STOP: the process stops itself (SIGSTOP) there instead, and makes the call once a
//                       SIGCONT lets it go on, so a test can run another process in between
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

typedef ssize_t (*write_fn)(int, const void *, size_t);
typedef ssize_t (*pwrite_fn)(int, const void *, size_t, off_t);
typedef ssize_t (*pwrite64_fn)(int, const void *, size_t, off64_t);
typedef int (*fsync_fn)(int);
typedef int (*unlink_fn)(const char *);
typedef int (*rename_fn)(const char *, const char *);
typedef int (*renameat_fn)(int, const char *, int, const char *);
typedef int (*renameat2_fn)(int, const char *, int, const char *, unsigned);

static atomic_long counted;

static const char *env(const char *name)
{
    const char *value = getenv(name);
    return value && *value ? value : NULL;
}

static int opIs(const char *name)
{
    const char *op = env("TAGWELL_KILL_OP");
    return strcmp(op ? op : "write", name) == 0;
}

static int watchedPath(const char *path)
{
    const char *watched = env("TAGWELL_KILL_PATH");
    if (!watched || !path)
        return 0;
    const size_t length = strlen(watched);
    if (strncmp(path, watched, length) == 0)
        return 1;
    // "<folder>/#": the unnamed temporary files of the folder, as the kernel names them.
    const char *slash = strrchr(watched, '/');
    if (!slash)
        return 0;
    const size_t folder = (size_t)(slash - watched) + 1;
    return strncmp(path, watched, folder) == 0 && path[folder] == '#';
}

static int watchedFd(int fd)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t size = readlink(link, target, sizeof target - 1);
    if (size <= 0)
        return 0;
    target[size] = '\0';
    return watchedPath(target);
}

// Whether the descriptor is the folder the watched file is in.
static int watchedFolderFd(int fd)
{
    const char *watched = env("TAGWELL_KILL_PATH");
    const char *slash = watched ? strrchr(watched, '/') : NULL;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t size = readlink(link, target, sizeof target - 1);
    if (!slash || size <= 0)
        return 0;
    target[size] = '\0';
    return (size_t)size == (size_t)(slash - watched) && strncmp(target, watched, (size_t)size) == 0;
}

// Counts a watched call; 1 when it is the one to end at.
static int reached(void)
{
    const long count = ++counted;
    const char *tally = env("TAGWELL_KILL_TALLY");
    if (tally) {
        static write_fn realWrite;
        if (!realWrite)
            realWrite = (write_fn)dlsym(RTLD_NEXT, "write");
        const int fd = open(tally, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char text[32];
            const int length = snprintf(text, sizeof text, "%ld\n", count);
            if (realWrite(fd, text, (size_t)length) < 0)
                perror("tally");
            close(fd);
        }
    }
    const char *at = env("TAGWELL_KILL_AT");
    return at && strtol(at, NULL, 10) == count;
}

static int stopInstead(void)
{
    const char *signal = env("TAGWELL_KILL_SIGNAL");
    return signal && strcmp(signal, "STOP") == 0;
}

static int after(void)
{
    return env("TAGWELL_KILL_AFTER") != NULL;
}

static void end(void)
{
    raise(SIGKILL);
    _exit(137);
}

// What a watched call does at its point: 0 goes on with the call as asked; 1 makes it with half the bytes
// and then ends the process.
static int atPoint(int watched)
{
    if (!watched || !reached())
        return 0;
    if (stopInstead()) {
        raise(SIGSTOP);
        return 0;
    }
    if (!after())
        end();
    return 1;
}

ssize_t write(int fd, const void *buffer, size_t bytes)
{
    static write_fn next;
    if (!next)
        next = (write_fn)dlsym(RTLD_NEXT, "write");
    if (atPoint(opIs("write") && watchedFd(fd))) {
        next(fd, buffer, bytes > 1 ? bytes / 2 : bytes);
        end();
    }
    return next(fd, buffer, bytes);
}

ssize_t pwrite(int fd, const void *buffer, size_t bytes, off_t offset)
{
    static pwrite_fn next;
    if (!next)
        next = (pwrite_fn)dlsym(RTLD_NEXT, "pwrite");
    if (atPoint(opIs("write") && watchedFd(fd))) {
        next(fd, buffer, bytes > 1 ? bytes / 2 : bytes, offset);
        end();
    }
    return next(fd, buffer, bytes, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t bytes, off64_t offset)
{
    static pwrite64_fn next;
    if (!next)
        next = (pwrite64_fn)dlsym(RTLD_NEXT, "pwrite64");
    if (atPoint(opIs("write") && watchedFd(fd))) {
        next(fd, buffer, bytes > 1 ? bytes / 2 : bytes, offset);
        end();
    }
    return next(fd, buffer, bytes, offset);
}

int fsync(int fd)
{
    static fsync_fn next;
    if (!next)
        next = (fsync_fn)dlsym(RTLD_NEXT, "fsync");
    if (atPoint(opIs("syncfolder") && watchedFolderFd(fd))) {
        next(fd);
        end();
    }
    return next(fd);
}

int unlink(const char *path)
{
    static unlink_fn next;
    if (!next)
        next = (unlink_fn)dlsym(RTLD_NEXT, "unlink");
    if (atPoint(opIs("unlink") && watchedPath(path))) {
        next(path);
        end();
    }
    return next(path);
}

int rename(const char *from, const char *to)
{
    static rename_fn next;
    if (!next)
        next = (rename_fn)dlsym(RTLD_NEXT, "rename");
    if (atPoint(opIs("rename") && watchedPath(to))) {
        next(from, to);
        end();
    }
    return next(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    static renameat_fn next;
    if (!next)
        next = (renameat_fn)dlsym(RTLD_NEXT, "renameat");
    if (atPoint(opIs("rename") && watchedPath(to))) {
        next(fromFolder, from, toFolder, to);
        end();
    }
    return next(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    static renameat2_fn next;
    if (!next)
        next = (renameat2_fn)dlsym(RTLD_NEXT, "renameat2");
    if (atPoint(opIs("rename") && watchedPath(to))) {
        next(fromFolder, from, toFolder, to, flags);
        end();
    }
    return next(fromFolder, from, toFolder, to, flags);
}
