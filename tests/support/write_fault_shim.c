/* A library preloaded into a whole run that changes one byte of the first
 * sizeable write(2) into a file of the folder named by PIXALTO_FAULT_FOLDER
 * (a prefix of the file's path), as a failing disk or cable might; the rest
 * of the process's writes pass untouched. It writes "corrupted" to the file
 * named by PIXALTO_FAULT_NOTE when it did. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static atomic_int faulted;

static int inFaultFolder(int fd) {
    const char* folder = getenv("PIXALTO_FAULT_FOLDER");
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (!folder || length <= 0) return 0;
    target[length] = '\0';
    return strncmp(target, folder, strlen(folder)) == 0;
}

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (size < 256 || !inFaultFolder(fd) || atomic_exchange(&faulted, 1)) return real(fd, data, size);
    unsigned char* changed = malloc(size);
    if (!changed) return real(fd, data, size);
    memcpy(changed, data, size);
    changed[size - 64] ^= 0x5a; /* past any header, inside the pixels */
    const ssize_t written = real(fd, changed, size);
    free(changed);
    const char* note = getenv("PIXALTO_FAULT_NOTE");
    if (note) {
        const int out = open(note, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out >= 0) {
            real(out, "corrupted", 9);
            close(out);
        }
    }
    return written;
}
