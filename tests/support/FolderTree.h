#pragma once

#include <ftw.h>
#include <sys/stat.h>

#include <cstdio>

// Removes the folder `folder` and everything below it, by the names' bytes: a name that is not
// valid text goes too. Each folder below it is made searchable and writable again first, whatever
// a test took from it. Links are removed, never followed: nothing outside the folder is touched.
inline void removeFolderTree(const char* folder) {
    ::nftw(
        folder,
        [](const char* entry, const struct stat* info, int, FTW*) {
            if (S_ISDIR(info->st_mode)) ::chmod(entry, 0700);
            return 0;
        },
        16, FTW_PHYS);
    ::nftw(
        folder, [](const char* entry, const struct stat*, int, FTW*) { return std::remove(entry); },
        16, FTW_DEPTH | FTW_PHYS);
}
