#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FolderTree.h"

// The folders of the test process's own that outlive any one test (its private home: see
// PrivateHome.h), which a watchdog removes before it ends the process.
class ProcessFolders {
public:
    static void add(std::string folder) {
        const std::lock_guard lock(mutex());
        folders().push_back(std::move(folder));
    }
    static void remove(const std::string& folder) {
        const std::lock_guard lock(mutex());
        std::erase(folders(), folder);
    }
    // Removes each folder and everything in it.
    static void removeAll() {
        const std::lock_guard lock(mutex());
        for (const std::string& folder : folders()) removeFolderTree(folder.c_str());
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& folders() {
        static std::vector<std::string> all;
        return all;
    }
};

// Ends the test's process, naming what it waited for, when the scope it guards has not ended
// within `limit`: a step whose cost runs away then fails its test instead of holding up the
// suite for minutes. The limit is meant for a loaded machine: many times what the step takes on
// an idle one. Before it ends the process, it removes what the test made, which no destructor
// will: the test's own `folders` (its temporary folder) and the process's (ProcessFolders).
class Watchdog {
public:
    Watchdog(std::string what, std::chrono::seconds limit, std::vector<std::string> folders = {})
        : thread_([this, what = std::move(what), limit, folders = std::move(folders)] {
              std::unique_lock lock(mutex_);
              if (ended_.wait_for(lock, limit, [this] { return done_; })) return;
              std::fprintf(stderr, "%s: not done within %lld seconds\n", what.c_str(),
                           static_cast<long long>(limit.count()));
              std::fflush(stderr);
              // The test goes on meanwhile and may make a file in a folder as it goes: twice.
              for (int pass = 0; pass < 2; ++pass) {
                  for (const std::string& folder : folders) removeFolderTree(folder.c_str());
                  ProcessFolders::removeAll();
              }
              std::_Exit(EXIT_FAILURE);
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;  // last: it starts once the members it uses are made
};
