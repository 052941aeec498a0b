// Claims the program's one instance as an interactive start does, in the environment it is
// given, and says on standard output what came of it: "instance NAME" or "refused". An instance
// holds its claim until standard input ends. With --wait, a line on standard input first lets
// it go, so that a test can start many at the same moment.
// Usage: claim_instance [--wait]. Status 0 for an instance, 3 for a start refused.
#include <cstdio>
#include <cstring>

#include "SingleInstance.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--wait") == 0) {
        for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
        }
    }
    const auto claim = tav::shell::claimSingleInstance(tav::shell::tavrinInstanceName());
    if (!claim) {
        std::puts("refused");
        return 3;
    }
    std::printf("instance %s\n", claim->serverName().toUtf8().constData());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
