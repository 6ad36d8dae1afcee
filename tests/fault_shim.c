// A preloaded library that counts a program's file system calls and, at a chosen one, kills the
// program or makes the call fail, so that the tests meet each failure as it happens on a disk.
//
//   TESSALY_FAULT_CALLS   which calls count: a comma list of write, flush, flushdir, rename,
//                         unlink, open, lock, reserve, mkdir, or "all" (every one of them)
//   TESSALY_FAULT_AT      the counted call to act at, from 1; unset or 0: count only
//   TESSALY_FAULT_ACTION  kill (before the call), killafter (after it), pause (after it, see
//                         TESSALY_FAULT_PAUSE), or an errno name (EIO, ENOSPC, ENOLCK, EINVAL,
//                         EOPNOTSUPP, EACCES) that the call fails with
//   TESSALY_FAULT_PAUSE   for pause: a file's path; once the call is done, the program makes
//                         "<path>.reached" (holding its process number) and waits until <path>
//                         exists (a minute at most), so that a test can run something else at
//                         that very point, or signal the program there
//   TESSALY_FAULT_EVERY   when set, every counted call from TESSALY_FAULT_AT on fails
//   TESSALY_FAULT_PATH    only calls on a path (or a descriptor's file) that holds this text count
//   TESSALY_FAULT_SKIP    calls on a path (or a descriptor's file) that holds this text never count
//   TESSALY_FAULT_COUNT   a file that receives the number of counted calls when the program ends
//   TESSALY_FAULT_LOG     a file that receives a line for each call of the classes, whatever its
//                         path: its class, the byte count of a write, the path (of a rename: the
//                         new name, " <- " and the file renamed)
//   TESSALY_FAULT_SLOW    writes to a file whose path holds this text wait 2 ms first, as on a slow
//                         disk, so that one thread's work lasts long enough for another's failure
//                         to reach it, however the threads are scheduled
//   TESSALY_FAULT_LATER   seconds that the program's clock (clock_gettime of the real time) is
//                         ahead of the system's, so that files the test made a moment ago are as
//                         old to the program as files untouched for that long
//   TESSALY_FAULT_ROOM    a disk with this many bytes free: a write or a reservation (fallocate)
//                         that makes a file longer takes what it adds from them, and one that
//                         needs more than is left fails with ENOSPC, whatever the classes counted;
//                         nothing removed gives room back. Only files that TESSALY_FAULT_PATH and
//                         TESSALY_FAULT_SKIP let count take room
//
// Only calls on regular files and folders count: what the program prints goes to a terminal or
// pipe and never counts.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

enum {
    kWrite = 1 << 0,
    kFlush = 1 << 1,
    kFlushDir = 1 << 2,
    kRename = 1 << 3,
    kUnlink = 1 << 4,
    kOpen = 1 << 5,
    kLock = 1 << 6,
    kReserve = 1 << 7,
    kMkdir = 1 << 8,
};

static int g_classes = -1;  // -1 until the environment is read
static long g_at;
static int g_every;
static int g_errno;
static int g_killBefore, g_killAfter, g_pause;
static const char* g_pathPart;
static const char* g_skipPart;
static atomic_long g_count;
static int g_logFd = -2;          // -2 until opened, -1 when no log is kept
static atomic_llong g_room = -1;  // the bytes left on the disk; -1: no limit

static void* Real(const char* name) {
    return dlsym(RTLD_NEXT, name);
}

static int ErrnoNamed(const char* name) {
    static const struct {
        const char* name;
        int value;
    } kNames[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC}, {"ENOLCK", ENOLCK},
                  {"EINVAL", EINVAL}, {"EACCES", EACCES}, {"EOPNOTSUPP", EOPNOTSUPP},
                  {"EROFS", EROFS},   {"EDQUOT", EDQUOT}};
    for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i)
        if (strcmp(name, kNames[i].name) == 0)
            return kNames[i].value;
    return 0;
}

static void ReadSettings(void) {
    if (g_classes >= 0)
        return;
    int classes = 0;
    const char* calls = getenv("TESSALY_FAULT_CALLS");
    static const struct {
        const char* name;
        int bits;
    } kClasses[] = {{"write", kWrite},   {"flush", kFlush},     {"flushdir", kFlushDir},
                    {"rename", kRename}, {"unlink", kUnlink},   {"open", kOpen},
                    {"lock", kLock},     {"reserve", kReserve}, {"mkdir", kMkdir},
                    {"all", 0x1ff}};
    for (const char* at = calls; at && *at;) {
        const size_t n = strcspn(at, ",");
        for (size_t i = 0; i < sizeof kClasses / sizeof kClasses[0]; ++i)
            if (strlen(kClasses[i].name) == n && strncmp(at, kClasses[i].name, n) == 0)
                classes |= kClasses[i].bits;
        at += n + (at[n] == ',');
    }
    const char* nAt = getenv("TESSALY_FAULT_AT");
    g_at = nAt ? atol(nAt) : 0;
    g_every = getenv("TESSALY_FAULT_EVERY") != NULL;
    const char* action = getenv("TESSALY_FAULT_ACTION");
    if (action && strcmp(action, "kill") == 0)
        g_killBefore = 1;
    else if (action && strcmp(action, "killafter") == 0)
        g_killAfter = 1;
    else if (action && strcmp(action, "pause") == 0)
        g_pause = 1;
    else if (action)
        g_errno = ErrnoNamed(action);
    g_pathPart = getenv("TESSALY_FAULT_PATH");
    g_skipPart = getenv("TESSALY_FAULT_SKIP");
    const char* room = getenv("TESSALY_FAULT_ROOM");
    if (room)
        atomic_store(&g_room, atoll(room));
    g_classes = classes;
}

// Waits before a write to a file whose path holds TESSALY_FAULT_SLOW.
static void SlowDown(int fd) {
    const char* slow = getenv("TESSALY_FAULT_SLOW");
    if (!slow || !*slow)
        return;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0)
        return;
    path[n] = '\0';
    if (strstr(path, slow)) {
        const struct timespec wait = {0, 2 * 1000 * 1000};
        nanosleep(&wait, NULL);
    }
}

// Each reads the settings first: a call's path is matched before DecideOn is entered.
static int PathMatches(const char* path) {
    ReadSettings();
    if (g_skipPart && path && strstr(path, g_skipPart))
        return 0;
    return !g_pathPart || (path && strstr(path, g_pathPart));
}

static int DescriptorMatches(int fd) {
    ReadSettings();
    struct stat st;
    if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return 0;
    if (!g_pathPart && !g_skipPart)
        return 1;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0)
        return 0;
    path[n] = '\0';
    return PathMatches(path);
}

// Takes from the disk's room what a write or reservation of a file, ending at nEnd bytes (at its
// end when nEnd is -1, after nBytes more), adds to the file's length; 0 when the disk has no room
// for it (nothing is taken then), 1 otherwise.
static int TakeRoom(int fd, long long nEnd, long long nBytes) {
    ReadSettings();
    if (atomic_load(&g_room) < 0 || !DescriptorMatches(fd))
        return 1;
    struct stat st;
    if (fstat(fd, &st) != 0)
        return 1;
    if (nEnd < 0) {
        int (*realFcntl)(int, int, ...) = Real("fcntl");
        const off_t at = (realFcntl(fd, F_GETFL) & O_APPEND) ? st.st_size : lseek(fd, 0, SEEK_CUR);
        nEnd = (long long)at + nBytes;
    }
    const long long nAdded = nEnd > st.st_size ? nEnd - st.st_size : 0;
    long long room = atomic_load(&g_room);
    do {
        if (nAdded > room)
            return 0;
    } while (!atomic_compare_exchange_weak(&g_room, &room, room - nAdded));
    return 1;
}

static const char* ClassName(int cls) {
    switch (cls) {
        case kWrite:
            return "write";
        case kFlush:
            return "flush";
        case kFlushDir:
            return "flushdir";
        case kRename:
            return "rename";
        case kUnlink:
            return "unlink";
        case kOpen:
            return "open";
        case kLock:
            return "lock";
        case kReserve:
            return "reserve";
        default:
            return "mkdir";
    }
}

// One line of the log, written with the system's own write so that it counts nothing.
static void Log(int cls, const char* path, int fd, long bytes) {
    if (g_logFd == -2) {
        const char* file = getenv("TESSALY_FAULT_LOG");
        int (*realOpen)(const char*, int, ...) = Real("open");
        g_logFd = file ? realOpen(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    }
    if (g_logFd < 0)
        return;
    char named[4096] = "";
    if (!path && fd >= 0) {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, named, sizeof named - 1);
        named[n > 0 ? n : 0] = '\0';
        path = named;
    }
    char line[8500];
    int n = snprintf(line, sizeof line, "%s %ld %s\n", ClassName(cls), bytes, path ? path : "");
    if (n < 0)
        return;
    if ((size_t)n >= sizeof line)
        n = (int)sizeof line - 1;
    ssize_t (*realWrite)(int, const void*, size_t) = Real("write");
    realWrite(g_logFd, line, (size_t)n);
}

// Tells the test that the chosen call is done, then waits until it lets the program go on.
static void Pause(void) {
    const char* release = getenv("TESSALY_FAULT_PAUSE");
    if (!release)
        return;
    char reached[4200];
    snprintf(reached, sizeof reached, "%s.reached", release);
    int (*realOpen)(const char*, int, ...) = Real("open");
    int (*realClose)(int) = Real("close");
    ssize_t (*realWrite)(int, const void*, size_t) = Real("write");
    // Written under another name and renamed: the test reads the process's number whole.
    char writing[4300], pid[32];
    snprintf(writing, sizeof writing, "%s.writing", reached);
    const int fd = realOpen(writing, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const int n = snprintf(pid, sizeof pid, "%ld\n", (long)getpid());
        realWrite(fd, pid, (size_t)n);
        realClose(fd);
        int (*realRename)(const char*, const char*) = Real("rename");
        realRename(writing, reached);
    }
    const struct timespec wait = {0, 5 * 1000 * 1000};
    for (int i = 0; i < 12000 && access(release, F_OK) != 0; ++i)
        nanosleep(&wait, NULL);
}

// A rename's path for the log: where it goes and what goes there.
static const char* RenamePath(char* buffer, size_t size, const char* from, const char* to) {
    snprintf(buffer, size, "%s <- %s", to, from);
    return buffer;
}

// What to do at a call of this class: 0 go on, 1 fail with g_errno, 2 kill after the call, 3 pause
// after the call.
// path or fd name the file, for the log; bytes is what a write writes.
static int DecideOn(int cls, int matches, const char* path, int fd, long bytes) {
    ReadSettings();
    if (!(g_classes & cls))
        return 0;
    Log(cls, path, fd, bytes);
    if (!matches)
        return 0;
    const long n = atomic_fetch_add(&g_count, 1) + 1;
    if (g_at <= 0 || n < g_at || (n > g_at && !g_every))
        return 0;
    if (g_killBefore)
        kill(getpid(), SIGKILL);
    if (g_killAfter)
        return 2;
    if (g_pause)
        return 3;
    return g_errno ? 1 : 0;
}

static int IsFolderFd(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

#define FAIL_OR_RUN(decision, type, call) \
    do {                                  \
        if ((decision) == 1) {            \
            errno = g_errno;              \
            return (type)-1;              \
        }                                 \
        type result = call;               \
        if ((decision) == 2) {            \
            kill(getpid(), SIGKILL);      \
        }                                 \
        if ((decision) == 3) {            \
            Pause();                      \
        }                                 \
        return result;                    \
    } while (0)

ssize_t write(int fd, const void* p, size_t n) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real)
        real = Real("write");
    SlowDown(fd);
    const int d = DecideOn(kWrite, DescriptorMatches(fd), NULL, fd, (long)n);
    if (d != 1 && !TakeRoom(fd, -1, (long long)n)) {
        errno = ENOSPC;
        return -1;
    }
    FAIL_OR_RUN(d, ssize_t, real(fd, p, n));
}

ssize_t pwrite(int fd, const void* p, size_t n, off_t at) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real)
        real = Real("pwrite");
    SlowDown(fd);
    const int d = DecideOn(kWrite, DescriptorMatches(fd), NULL, fd, (long)n);
    if (d != 1 && !TakeRoom(fd, (long long)at + (long long)n, 0)) {
        errno = ENOSPC;
        return -1;
    }
    FAIL_OR_RUN(d, ssize_t, real(fd, p, n, at));
}

ssize_t pwrite64(int fd, const void* p, size_t n, off_t at) {
    return pwrite(fd, p, n, at);
}

static int Flush(const char* name, int fd) {
    int (*real)(int) = Real(name);
    const int d = DecideOn(IsFolderFd(fd) ? kFlushDir : kFlush, DescriptorMatches(fd), NULL, fd, 0);
    FAIL_OR_RUN(d, int, real(fd));
}

int fsync(int fd) {
    return Flush("fsync", fd);
}

int fdatasync(int fd) {
    return Flush("fdatasync", fd);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real)
        real = Real("rename");
    char named[8300];
    const int d = DecideOn(kRename, PathMatches(from) || PathMatches(to),
                           RenamePath(named, sizeof named, from, to), -1, 0);
    FAIL_OR_RUN(d, int, real(from, to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static int (*real)(int, const char*, int, const char*);
    if (!real)
        real = Real("renameat");
    char named[8300];
    const int d = DecideOn(kRename, PathMatches(from) || PathMatches(to),
                           RenamePath(named, sizeof named, from, to), -1, 0);
    FAIL_OR_RUN(d, int, real(fromDir, from, toDir, to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static int (*real)(int, const char*, int, const char*, unsigned);
    if (!real)
        real = Real("renameat2");
    char named[8300];
    const int d = DecideOn(kRename, PathMatches(from) || PathMatches(to),
                           RenamePath(named, sizeof named, from, to), -1, 0);
    FAIL_OR_RUN(d, int, real(fromDir, from, toDir, to, flags));
}

int mkdir(const char* path, mode_t mode) {
    static int (*real)(const char*, mode_t);
    if (!real)
        real = Real("mkdir");
    const int d = DecideOn(kMkdir, PathMatches(path), path, -1, 0);
    FAIL_OR_RUN(d, int, real(path, mode));
}

int unlink(const char* path) {
    static int (*real)(const char*);
    if (!real)
        real = Real("unlink");
    const int d = DecideOn(kUnlink, PathMatches(path), path, -1, 0);
    FAIL_OR_RUN(d, int, real(path));
}

int unlinkat(int dir, const char* path, int flags) {
    static int (*real)(int, const char*, int);
    if (!real)
        real = Real("unlinkat");
    const int d = DecideOn(kUnlink, PathMatches(path), path, -1, 0);
    FAIL_OR_RUN(d, int, real(dir, path, flags));
}

static int OpenCall(const char* name, int dir, const char* path, int flags, mode_t mode) {
    const int d = DecideOn(kOpen, PathMatches(path), path, -1, 0);
    if (d == 1) {
        errno = g_errno;
        return -1;
    }
    int result;
    if (dir == -1) {
        int (*real)(const char*, int, ...) = Real(name);
        result = real(path, flags, mode);
    } else {
        int (*real)(int, const char*, int, ...) = Real(name);
        result = real(dir, path, flags, mode);
    }
    if (d == 2)
        kill(getpid(), SIGKILL);
    if (d == 3)
        Pause();
    return result;
}

#define OPEN_MODE(flags, mode)             \
    mode_t mode = 0;                       \
    if ((flags) & (O_CREAT | O_TMPFILE)) { \
        va_list args;                      \
        va_start(args, flags);             \
        mode = va_arg(args, mode_t);       \
        va_end(args);                      \
    }

int open(const char* path, int flags, ...) {
    OPEN_MODE(flags, mode);
    return OpenCall("open", -1, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    OPEN_MODE(flags, mode);
    return OpenCall("open64", -1, path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    OPEN_MODE(flags, mode);
    return OpenCall("openat", dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    OPEN_MODE(flags, mode);
    return OpenCall("openat64", dir, path, flags, mode);
}

static int IsLockCommand(int cmd) {
    return cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW;
}

static int FcntlCall(const char* name, int fd, int cmd, void* arg) {
    int (*real)(int, int, ...) = Real(name);
    const int d = IsLockCommand(cmd) ? DecideOn(kLock, DescriptorMatches(fd), NULL, fd, 0) : 0;
    FAIL_OR_RUN(d, int, real(fd, cmd, arg));
}

int fcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    return FcntlCall("fcntl", fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    return FcntlCall("fcntl64", fd, cmd, arg);
}

int flock(int fd, int operation) {
    static int (*real)(int, int);
    if (!real)
        real = Real("flock");
    const int d = DecideOn(kLock, DescriptorMatches(fd), NULL, fd, 0);
    FAIL_OR_RUN(d, int, real(fd, operation));
}

ssize_t copy_file_range(int in, off_t* pIn, int out, off_t* pOut, size_t n, unsigned flags) {
    static ssize_t (*real)(int, off_t*, int, off_t*, size_t, unsigned);
    if (!real)
        real = Real("copy_file_range");
    const int d = DecideOn(kWrite, DescriptorMatches(out), NULL, out, (long)n);
    if (d != 1 && !TakeRoom(out, pOut ? (long long)*pOut + (long long)n : -1, (long long)n)) {
        errno = ENOSPC;
        return -1;
    }
    FAIL_OR_RUN(d, ssize_t, real(in, pIn, out, pOut, n, flags));
}

int fallocate(int fd, int mode, off_t at, off_t n) {
    static int (*real)(int, int, off_t, off_t);
    if (!real)
        real = Real("fallocate");
    const int d = DecideOn(kReserve, DescriptorMatches(fd), NULL, fd, (long)n);
    if (d != 1 && !TakeRoom(fd, (long long)at + (long long)n, 0)) {
        errno = ENOSPC;
        return -1;
    }
    FAIL_OR_RUN(d, int, real(fd, mode, at, n));
}

int fallocate64(int fd, int mode, off_t at, off_t n) {
    return fallocate(fd, mode, at, n);
}

// posix_fallocate answers the error instead of setting errno.
static int Reserve(const char* name, int fd, off_t at, off_t n) {
    int (*real)(int, off_t, off_t) = Real(name);
    const int d = DecideOn(kReserve, DescriptorMatches(fd), NULL, fd, (long)n);
    if (d == 1)
        return g_errno;
    if (!TakeRoom(fd, (long long)at + (long long)n, 0))
        return ENOSPC;
    const int result = real(fd, at, n);
    if (d == 2)
        kill(getpid(), SIGKILL);
    if (d == 3)
        Pause();
    return result;
}

int posix_fallocate(int fd, off_t at, off_t n) {
    return Reserve("posix_fallocate", fd, at, n);
}

int posix_fallocate64(int fd, off_t at, off_t n) {
    return Reserve("posix_fallocate64", fd, at, n);
}

int clock_gettime(clockid_t clock, struct timespec* at) {
    static int (*real)(clockid_t, struct timespec*);
    if (!real)
        real = Real("clock_gettime");
    const int result = real(clock, at);
    const char* later = getenv("TESSALY_FAULT_LATER");
    if (result == 0 && clock == CLOCK_REALTIME && later)
        at->tv_sec += atol(later);
    return result;
}

__attribute__((destructor)) static void WriteCount(void) {
    const char* file = getenv("TESSALY_FAULT_COUNT");
    if (!file)
        return;
    g_classes = 0;  // the count's own file does not count
    FILE* out = fopen(file, "w");
    if (!out)
        return;
    fprintf(out, "%ld\n", (long)atomic_load(&g_count));
    fclose(out);
}
