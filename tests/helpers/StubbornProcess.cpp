// A program for tests that stands for an application: it waits until it is told to quit. When a
// file named like it plus ".ignore-term" lies beside it, it ignores SIGTERM, as an application
// busy with a question of its own would.

#include <csignal>
#include <string>
#include <unistd.h>

int main(int, char** argv) {
    if (access((std::string(argv[0]) + ".ignore-term").c_str(), F_OK) == 0)
        std::signal(SIGTERM, SIG_IGN);
    for (int i = 0; i < 120; ++i)
        sleep(1);
    return 0;
}
