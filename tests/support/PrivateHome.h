#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FolderTree.h"
#include "Watchdog.h"

// A home, configuration, cache, data and runtime folder of the test process's own, made when it
// starts and removed when it ends, however the test executable is started: by ctest, or by hand
// to run one test. Nothing a test, the program or a library they use writes (the settings file,
// font caches, a printed PDF in the documents folder) reaches the user's own folders, and nothing
// of the user's settings reaches a test. Made first thing in main, before Qt or anything else
// reads the environment. The homes lie in `parent` (below the build folder); where it cannot be
// made, in the temporary folder. A watchdog that ends the process removes it too.
class PrivateHome {
public:
    explicit PrivateHome(const std::string& parent) {
        ::mkdir(parent.c_str(), 0700);
        if (!makeIn(parent)) {
            const char* tmp = std::getenv("TMPDIR");
            if (!makeIn(tmp && *tmp ? tmp : "/tmp")) {
                std::fprintf(stderr, "cannot make a home folder for the tests in %s: %s\n",
                             parent.c_str(), std::strerror(errno));
                std::exit(EXIT_FAILURE);
            }
        }
        ProcessFolders::add(root_);
        folder(".local");
        const std::string runtime = folder("runtime");
        ::chmod(runtime.c_str(), 0700);
        ::setenv("HOME", root_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder(".config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", folder(".cache").c_str(), 1);
        ::setenv("XDG_DATA_HOME", folder(".local/share").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~PrivateHome() {
        ProcessFolders::remove(root_);
        removeFolderTree(root_.c_str());
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    // Makes the home in `parent`, by its absolute path.
    bool makeIn(const std::string& parent) {
        std::string pattern = parent + "/home.XXXXXX";
        if (!::mkdtemp(pattern.data())) return false;
        char absolute[PATH_MAX];
        if (!::realpath(pattern.c_str(), absolute)) {
            ::rmdir(pattern.c_str());
            return false;
        }
        root_ = absolute;
        return true;
    }
    // The folder `name` of the home, made.
    std::string folder(const char* name) const {
        const std::string path = root_ + '/' + name;
        ::mkdir(path.c_str(), 0700);
        return path;
    }

    std::string root_;
};
